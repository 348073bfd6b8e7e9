/*
 * Tests the reversible text encoding and the password hash. EnkripsiTeks maps each of 93 known
 * characters to a distinct three-character printable code and leaves any other character as
 * itself. It refuses texts of kBatasSandi characters or more with an overflow message.
 * DekripsiTeks reads three-character groups back and leaves unknown groups unchanged. hashPassword
 * gives salted argon2id strings, which checkPassword verifies.
 */
#include "core/sandi.h"

#include "testsupport.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vandrel;
using vandrel::test::ScriptedPesan;

namespace {
// The 93 characters that have a code: letters, digits, space and ASCII punctuation without
// backslash and backquote.
const QString kSemua = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "
    "!\"#$%&'()*+,-./:;<=>?@[]^_{|}~");
}

TEST(Sandi, TableHasNinetyThreeUniqueThreeCharacterCodes) {
    ASSERT_EQ(kSemua.size(), 93);
    QSet<QString> kode;
    for (const QChar c : kSemua) {
        const QString k = EnkripsiTeks(QString(c));
        ASSERT_EQ(k.size(), 3) << QString(c).toStdString();
        // Every code character lies strictly between space and DEL, so codes are printable ASCII
        // without blanks.
        for (const QChar x : k) EXPECT_TRUE(x.unicode() > 0x20 && x.unicode() < 0x7f);
        kode.insert(k);
        EXPECT_EQ(DekripsiTeks(k), QString(c));
    }
    EXPECT_EQ(kode.size(), 93);
}

TEST(Sandi, RoundTripAndPassThrough) {
    ScriptedPesan pesan;
    // Stored length is three times the plain length: 7 characters give 21, 93 give 279.
    const struct { QString plain; qsizetype stored; } cases[] = {
        {QString(), 0},
        {QStringLiteral("rahasia"), 21},
        {QStringLiteral("Admin 123!"), 30},
        {kSemua, 279},
        {QString(83, u'x'), 249},
        {QString(84, u'Z'), 252},
    };
    for (const auto& c : cases) {
        const QString s = EnkripsiTeks(c.plain);
        EXPECT_EQ(s.size(), c.stored) << c.plain.toStdString();
        EXPECT_EQ(DekripsiTeks(s), c.plain) << c.plain.toStdString();
    }
    EXPECT_NE(EnkripsiTeks("A"), EnkripsiTeks("a"));

    // A character without an entry stays itself and shifts the groups.
    const QString t = QStringLiteral("aéb");
    const QString s = EnkripsiTeks(t);
    ASSERT_EQ(s.size(), 7);
    EXPECT_EQ(s.mid(3, 1), QStringLiteral("é"));
    EXPECT_EQ(DekripsiTeks(s), QStringLiteral("a") + s.mid(3));
    EXPECT_EQ(DekripsiTeks(EnkripsiTeks("ab") + "\\`é"), QStringLiteral("ab\\`é"));
    // Groups that are no code stay as they are.
    EXPECT_EQ(DekripsiTeks(QStringLiteral("\\\\\\``")), QStringLiteral("\\\\\\``"));
    EXPECT_TRUE(pesan.shown().empty());
}

TEST(Sandi, OverlongTextsAreRefusedWithAMessage) {
    ScriptedPesan pesan;
    // kBatasSandi - 1 characters is the longest text accepted. A 10922-character text, 32766 when
    // encoded, still decodes.
    const QString batas(kBatasSandi - 1, u'a');
    EXPECT_EQ(EnkripsiTeks(batas).size(), 3 * (kBatasSandi - 1));
    EXPECT_EQ(DekripsiTeks(EnkripsiTeks(QString(10922, u'a'))), QString(10922, u'a'));
    EXPECT_EQ(DekripsiTeks(batas), batas);
    EXPECT_TRUE(pesan.shown().empty());

    // Past the limit, both directions return an empty string and each shows one critical Program
    // Error! message.
    EXPECT_EQ(EnkripsiTeks(QString(kBatasSandi, u'a')), QString());
    EXPECT_EQ(DekripsiTeks(QString(kBatasSandi + 5, u'a')), QString());
    ASSERT_EQ(pesan.shown().size(), 2u);
    for (const auto& p : pesan.shown()) {
        EXPECT_EQ(p.judul, QStringLiteral("Program Error!"));
        EXPECT_EQ(p.ikon, PesanIkon::Critical);
        EXPECT_EQ(p.tombol, PesanTombol::Ok);
        EXPECT_TRUE(p.teks.startsWith(QStringLiteral("Error# = 6\r\nDescription = Overflow\r\n"
                                                     "Source = ")));
    }
}

TEST(PasswordHash, VerifiesAndSalts) {
    const QString h1 = hashPassword(QStringLiteral("rahasia é"));
    const QString h2 = hashPassword(QStringLiteral("rahasia é"));
    ASSERT_FALSE(h1.isEmpty());
    EXPECT_TRUE(h1.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(h1.contains(QStringLiteral("rahasia")));
    EXPECT_NE(h1, h2);
    EXPECT_TRUE(checkPassword(QStringLiteral("rahasia é"), h1));
    EXPECT_TRUE(checkPassword(QStringLiteral("rahasia é"), h2));
    EXPECT_FALSE(checkPassword(QStringLiteral("rahasia e"), h1));
    EXPECT_FALSE(checkPassword(QStringLiteral("Rahasia é"), h1));
    EXPECT_FALSE(checkPassword(QString(), h1));
    EXPECT_FALSE(checkPassword(QStringLiteral("rahasia é"), QString()));
    // A string that is no argon2id hash, plain or encoded, never verifies.
    EXPECT_FALSE(checkPassword(QStringLiteral("x"), QStringLiteral("x")));
    EXPECT_FALSE(checkPassword(QStringLiteral("x"), EnkripsiTeks("x")));

    // Even an empty password gets a real hash, which only the empty password matches.
    const QString kosong = hashPassword(QString());
    ASSERT_FALSE(kosong.isEmpty());
    EXPECT_TRUE(checkPassword(QString(), kosong));
    EXPECT_FALSE(checkPassword(QStringLiteral(" "), kosong));
}
