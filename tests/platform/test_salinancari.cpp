// The copy of searched text: it finds what SQLite's LIKE finds, before and
// after every kind of write.
#include "dbfile.h"
#include "platform/catatanubah.h"
#include "platform/db.h"
#include "platform/salinancari.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QFile>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace vandrel::db;
using vandrel::test::DbFile;
using vandrel::test::kPw;

namespace {

QString teks(const char* p, std::size_t n) { return QString::fromUtf8(p, static_cast<qsizetype>(n)); }
#define T(s) teks(s, sizeof(s) - 1)
#define B(s) std::string(s, sizeof(s) - 1)

// SQLite's own "text LIKE '%' || pattern || '%'" for any bytes (invalid
// UTF-8 and NULs included: the values travel as blobs made text).
class LikeSqlite {
public:
    explicit LikeSqlite(Conn& c)
        : st_(c.prepare("SELECT CAST(?1 AS TEXT) LIKE '%' || CAST(?2 AS TEXT) || '%'")) {}
    bool operator()(const std::string& teks, const std::string& pola) {
        st_.reset();
        EXPECT_TRUE(st_.bindSemua({QByteArray::fromStdString(teks), QByteArray::fromStdString(pola)}));
        EXPECT_TRUE(st_.next()) << st_.error().toStdString();
        return st_.value(0).toInt() == 1;
    }

private:
    Stmt st_;
};

// The rowids a query gives, in order.
QStringList rowid(Conn& c, const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    bool ok = false;
    for (const auto& r : c.query(sql, params, &ok).baris) out << r.at(0).toString();
    EXPECT_TRUE(ok) << c.error().toStdString();
    return out;
}

}  // namespace

// Every text against every pattern, the copy beside SQLite's own
// "text LIKE '%' || pattern || '%'".
TEST(SalinanCari, FindsWhatLikeFinds) {
    DbFile f;
    auto c = f.buka();
    const std::vector<QString> teksList = {
        T("PLG001234 Budi Santoso"), T("Jl. Mawar No. 5, RT 2"), T("\xc3\x89" "COLE \xc3\xa9" "cole"),
        T("Stra\xc3\x9f" "e"), T("a_b%c"), T(""), T("\xe6\xb0\xb4\xe9\x81\x93 air"), T("ABCabc"),
        T("a\\b"), T("ab"),
    };
    const std::vector<QString> polaList = {
        T(""), T("plg001234"), T("PLG"), T("mawar NO"), T("\xc3\xa9"), T("\xc3\x89"), T("_cole"), T("a\\_b"),
        T("a\\b"), T("%"), T("_"), T("a_b%c"), T("a%c"), T("%%"), T("__"), T("\xe6\xb0\xb4_"), T("_\xe9\x81\x93"),
        T("STRA\xc3\x9f" "E"), T("strasse"), T("x"), T("abc_"), T("_____"), T("c%"),
        T("%b%c"), T("ab_"), T("r_"),
    };
    SalinanCari s;
    for (std::size_t i = 0; i < teksList.size(); ++i)
        ASSERT_TRUE(s.simpan(static_cast<std::int64_t>(i) + 1, teksList[i].toUtf8().toStdString()));
    for (const QString& pola : polaList) {
        const QByteArray p = pola.toUtf8();
        s.setPola(std::string_view(p.constData(), static_cast<std::size_t>(p.size())));
        for (std::size_t i = 0; i < teksList.size(); ++i) {
            Stmt st = c->prepare("SELECT ? LIKE '%' || ? || '%'");
            ASSERT_TRUE(st.bindSemua({teksList[i], pola}) && st.next()) << st.error().toStdString();
            EXPECT_EQ(s.cocok(static_cast<std::int64_t>(i) + 1), st.value(0).toInt() == 1)
                << "text \"" << teksList[i].toStdString() << "\" pattern \"" << pola.toStdString() << "\"";
        }
    }
}

// Bytes SQLite reads in its own way: a stray continuation byte is the
// character of its value (0x80 is U+0080), a lead byte takes every
// continuation byte after it, overlong forms read as U+FFFD, and a 0x80
// after '%' is looked for byte by byte (found inside a character).
TEST(SalinanCari, OddBytesAreMatchedAsSqliteReadsThem) {
    DbFile f;
    auto c = f.buka();
    LikeSqlite like(*c);
    const std::vector<std::pair<std::string, std::string>> kasus = {
        {B("\x80"), B("\xc2\x80")},         {B("\xa9"), B("\xc2\xa9")},
        {B("\xc3\x80" "b"), B("\x80" "b")},  {B("x\xc3\x80" "b"), B("_\x80" "b")},
        {B("\xc3\xa9\x80"), B("\xc3\xa9")}, {B("\xc1\x81"), B("\xef\xbf\xbd")},
        {B("\xc0\x80"), B("\xc1\x81")},     {B("a\x80"), B("a_")},
        {B("\xc3"), B("\xef\xbf\xbd")},     {B("\xed\xa0\x80"), B("\xc0\xaf")},
        {B("\xff\xbf"), B("_")},             {B("ab\0cd"), B("cd")},
        {B("abcd"), B("b\0zz")},              {B("\xc3\xa9" "a"), B("%\xa9" "a")},
        {B("\xe2\x80\x80" "x"), B("%\x80\x80" "x")}, {B("\xe2\x80\x80" "x"), B("\xe2%\x80" "x")},
        {B("\xc3\x80\xc3\x80"), B("\x80_\x80")}, {B("A\xc3\x89"), B("a\xc3\xa9")},
    };
    SalinanCari s;
    for (std::size_t i = 0; i < kasus.size(); ++i) ASSERT_TRUE(s.simpan(static_cast<std::int64_t>(i), kasus[i].first));
    for (std::size_t i = 0; i < kasus.size(); ++i)
        for (std::size_t j = 0; j < kasus.size(); ++j) {
            s.setPola(kasus[j].second);
            EXPECT_EQ(s.cocok(static_cast<std::int64_t>(i)), like(kasus[i].first, kasus[j].second))
                << "text " << i << ", pattern " << j;
        }
}

// Random short texts and patterns over a small alphabet of wildcards,
// letters in both cases, multi-byte characters and odd bytes: the copy
// finds exactly what SQLite finds.
TEST(SalinanCari, RandomTextsAndPatternsMatchAsLike) {
    DbFile f;
    auto c = f.buka();
    LikeSqlite like(*c);
    const std::vector<std::string> abjad = {
        "%", "%", "_", "_", "a", "a", "A", "b", "\xc3\xa9", "\xc3\x89", "\xe6\xb0\xb4", "\x80", "\xc3",
        "\xc2\x80", "\xbf", "\xf0\x9f\x98\x80", "\xff", "\xc1\x81", std::string(1, '\0'),
    };
    std::mt19937 acak(40);
    auto buat = [&](int maks) {
        std::string t;
        const int n = std::uniform_int_distribution<int>(0, maks)(acak);
        for (int i = 0; i < n; ++i)
            t += abjad[std::uniform_int_distribution<std::size_t>(0, abjad.size() - 1)(acak)];
        return t;
    };
    std::vector<std::string> teksList, polaList;
    for (int i = 0; i < 300; ++i) teksList.push_back(buat(10));
    for (int i = 0; i < 300; ++i) polaList.push_back(buat(6));
    SalinanCari s;
    for (std::size_t i = 0; i < teksList.size(); ++i) ASSERT_TRUE(s.simpan(static_cast<std::int64_t>(i), teksList[i]));
    int beda = 0, cocok = 0;
    for (const std::string& pola : polaList) {
        s.setPola(pola);
        for (std::size_t i = 0; i < teksList.size(); ++i) {
            const bool harap = like(teksList[i], pola);
            cocok += harap;
            if (s.cocok(static_cast<std::int64_t>(i)) != harap && ++beda <= 10)
                ADD_FAILURE() << "text " << QByteArray::fromStdString(teksList[i]).toHex().toStdString()
                              << " pattern " << QByteArray::fromStdString(pola).toHex().toStdString()
                              << ": LIKE " << harap;
        }
    }
    EXPECT_EQ(beda, 0);
    EXPECT_GT(cocok, 1000);  // the cases are not all misses
}

// Many '%' against a long text: the matcher takes steps in proportion to
// the text's length times the pattern's (SQLite's walk, and this one's as
// it was, take time exponential in the '%').
TEST(SalinanCari, ManyWildcardsTakeStepsBoundedByTextTimesPattern) {
    const std::string a200(200, 'a');
    std::string e200;
    for (int i = 0; i < 200; ++i) e200 += "\xc3\xa9";
    struct Kasus {
        std::string pola, teks;
        bool cocok;
    };
    // Every character the patterns name is in the texts, in order: only the
    // last '_' finds nothing after the "b".
    const std::string a200b = a200 + "b";
    const std::vector<Kasus> kasus = {
        {"a%a%a%a%b_", a200b, false},
        {"a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%b_", a200b, false},
        {"a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a", a200, true},
        {"%_%_%_%_%_%_%_%_%_%_%_%_b_", a200b, false},
        {"\xc3\xa9%\xc3\xa9%\xc3\xa9%\xc3\xa9%\xc3\xa9%\xc3\xa9%\xc3\xa9%b_", e200 + "b", false},
        {"a%a%a%a%b", a200b, true},
    };
    for (const Kasus& k : kasus) {
        PolaSuka p(k.pola);
        EXPECT_EQ(p.cocok(k.teks), k.cocok) << k.pola;
        const std::uint64_t batas = 4 * (k.teks.size() + 2) * (k.pola.size() + 2);
        EXPECT_LE(p.langkah(), batas) << k.pola;
        EXPECT_GT(p.langkah(), 0u);
    }
}

// With a deadline the copy matches a block of rows only until it passes
// (at least one row a call) and goes on from there the next time; a row
// not reached is undecided.
TEST(SalinanCari, MatchingStopsAtTheDeadlineAndGoesOn) {
    SalinanCari s;
    constexpr int kBaris = 12000;  // a packed block and an open one
    for (int i = 1; i <= kBaris; ++i) ASSERT_TRUE(s.simpan(i, "plg" + std::to_string(i * 7919 % 100000) + " budi"));
    s.setPola("1%2%3");
    const auto lalu = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    for (const int r : {kBaris / 2, kBaris}) {
        EXPECT_FALSE(s.cocokSebelum(r, lalu).has_value()) << r;
        int panggilan = 1;
        std::optional<bool> hasil;
        while (!(hasil = s.cocokSebelum(r, lalu)) && panggilan <= kBaris) ++panggilan;
        ASSERT_TRUE(hasil.has_value()) << r;
        EXPECT_GT(panggilan, 1);
        EXPECT_EQ(*hasil, PolaSuka("1%2%3").cocok("plg" + std::to_string(r * 7919 % 100000) + " budi"));
    }
    // Decided rows stay decided; the others are decided without a deadline.
    int ditemukan = 0;
    for (int i = 1; i <= kBaris; ++i) {
        const auto h = s.cocokSebelum(i, std::chrono::steady_clock::time_point::max());
        ASSERT_TRUE(h.has_value());
        ditemukan += *h;
        EXPECT_EQ(*h, PolaSuka("1%2%3").cocok("plg" + std::to_string(i * 7919 % 100000) + " budi")) << i;
    }
    EXPECT_GT(ditemukan, 0);
}

// "cari_salinan()" in a query gives the rows LIKE gives, after writes of
// this connection and of another, a rolled back write, a delete of every
// row, a table made again; and with a copy too small to keep every row.
TEST(SalinanCari, TheSearchFollowsEveryWrite) {
    DbFile f;
    auto c = f.buka();
    auto lain = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a TEXT, b TEXT)"));
    auto isi = [&](int awal) {
        Transaksi tr(*c);
        for (int i = awal; i < awal + 3000; ++i)
            EXPECT_TRUE(c->exec("INSERT INTO t (rowid, a, b) VALUES (?, ?, ?)",
                    {i, QStringLiteral("PLG%1").arg(i, 6, 10, QLatin1Char('0')), i % 7 ? QVariant(QStringLiteral("Budi x")) : QVariant()}));
        ASSERT_TRUE(tr.commit());
    };
    isi(1);
    const QString teksSql = QStringLiteral("printf('%s%s', a, b)");
    const std::vector<QString> polaList = {"", "plg00012", "budi", "x_y", "%999", "Budi%x", "zz"};
    auto periksa = [&](const char* langkah) {
        for (const char* nama : {"Uji", "Kecil"}) {
            ASSERT_TRUE(c->daftarSalinanCari(nama, "t", teksSql, std::string(nama) == "Kecil" ? 64 * 1024 : 0));
            for (const QString& pola : polaList) {
                QStringList salinan, like;
                for (const auto& r : c->query(QStringLiteral("SELECT rowid FROM t WHERE cari_salinan('%1', rowid, ?) ORDER BY rowid").arg(nama), {pola}).baris)
                    salinan << r.at(0).toString();
                for (const auto& r : c->query("SELECT rowid FROM t WHERE " + teksSql + " LIKE '%' || ? || '%' ORDER BY rowid", {pola}).baris)
                    like << r.at(0).toString();
                EXPECT_EQ(salinan, like) << langkah << ", copy " << nama << ", pattern \"" << pola.toStdString() << "\"";
            }
        }
    };
    periksa("first read");
    periksa("read again");
    ASSERT_TRUE(c->exec("UPDATE t SET a = 'x_y Budi' WHERE rowid = 7"));
    periksa("a row written");
    ASSERT_TRUE(c->exec("DELETE FROM t WHERE rowid = 9"));
    ASSERT_TRUE(c->exec("INSERT INTO t (rowid, a, b) VALUES (9, 'zz', '')"));
    periksa("a rowid taken again");
    ASSERT_TRUE(lain->exec("UPDATE t SET b = 'zz' WHERE rowid = 11"));
    periksa("another connection wrote");
    {
        Transaksi tr(*c);
        ASSERT_TRUE(c->exec("UPDATE t SET a = 'zz' WHERE rowid = 13"));
        periksa("inside a transaction");
    }
    periksa("the transaction rolled back");
    ASSERT_TRUE(c->exec("DELETE FROM t"));
    isi(1000);
    periksa("every row deleted and others written");
    ASSERT_TRUE(c->exec("DROP TABLE t"));
    ASSERT_TRUE(c->exec("CREATE TABLE t (a TEXT, b TEXT)"));
    isi(1);
    periksa("the table made again");
    EXPECT_GT(c->memoriSalinanCari(), 0);
}

// A copy not made ready is an error of the query, not a silent "not found".
TEST(SalinanCari, AnUnknownCopyFailsTheQuery) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a TEXT)"));
    ASSERT_TRUE(c->exec("INSERT INTO t VALUES ('x')"));
    bool ok = true;
    c->query("SELECT rowid FROM t WHERE cari_salinan('Tidak', rowid, 'x')", {}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(c->daftarSalinanCari("bukan nama", "t", "a"));
}

// While a search holds its read lock, another copy of the program that
// waits to commit keeps new readers out: the rows the copy lacks are then
// read on the searching connection itself, and the search finds what LIKE
// finds.
TEST(SalinanCari, RowsAreReadOnTheSearchingConnectionWhileAWriterWaits) {
    DbFile f;
    auto c = f.buka();
    auto lain = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a TEXT)"));
    {
        Transaksi tr(*c);
        for (int i = 1; i <= 5000; ++i)
            EXPECT_TRUE(c->exec("INSERT INTO t (a) VALUES (?)", {QStringLiteral("PLG%1").arg(i, 6, 10, QLatin1Char('0'))}));
        ASSERT_TRUE(tr.commit());
    }
    ASSERT_TRUE(c->daftarSalinanCari("Uji", "t", "a"));
    QStringList salinan;
    const vandrel::test::TungguKunciUji tunggu(0);
    {
        Stmt st = c->prepare("SELECT rowid FROM t WHERE cari_salinan('Uji', rowid, ?) ORDER BY rowid");
        ASSERT_TRUE(st.bindSemua({QStringLiteral("plg00_5")}));
        ASSERT_TRUE(st.next());
        salinan << st.value(0).toString();
        // The writer asks for the file while the search reads it: its commit
        // waits, and holds the lock that keeps new readers out.
        ASSERT_TRUE(lain->exec("BEGIN"));
        ASSERT_TRUE(lain->exec("UPDATE t SET a = 'x' WHERE rowid = 1"));
        EXPECT_FALSE(lain->exec("COMMIT"));
        Conn ketiga;
        EXPECT_FALSE(ketiga.buka(f.path, kPw));
        EXPECT_TRUE(ketiga.sibuk());
        while (st.next()) salinan << st.value(0).toString();
        EXPECT_FALSE(st.failed()) << st.error().toStdString();
    }
    EXPECT_TRUE(lain->exec("ROLLBACK"));
    QStringList like;
    for (const auto& r : c->query("SELECT rowid FROM t WHERE a LIKE '%plg00_5%' ORDER BY rowid").baris)
        like << r.at(0).toString();
    EXPECT_EQ(salinan, like);
    EXPECT_EQ(like.size(), 500);
}

namespace {

// A table of `n` rows "PLG<number> <name>" searched through the copy "Uji".
void isiTabel(Conn& c, int n) {
    ASSERT_TRUE(c.exec("CREATE TABLE t (a TEXT, b TEXT)"));
    Transaksi tr(c);
    for (int i = 1; i <= n; ++i)
        ASSERT_TRUE(c.exec("INSERT INTO t (rowid, a, b) VALUES (?, ?, ?)",
                           {i, QStringLiteral("PLG%1").arg(i, 6, 10, QLatin1Char('0')),
                            i % 3 ? QStringLiteral("Budi") : QStringLiteral("Sari")}));
    ASSERT_TRUE(tr.commit());
    ASSERT_TRUE(c.daftarSalinanCari("Uji", "t", "printf('%s %s', a, b)"));
}

QStringList cariSalinan(Conn& c, const QString& pola) {
    return rowid(c, "SELECT rowid FROM t WHERE cari_salinan('Uji', rowid, ?) ORDER BY rowid", {pola});
}

QStringList cariLike(Conn& c, const QString& pola) {
    return rowid(c, "SELECT rowid FROM t WHERE printf('%s %s', a, b) LIKE '%' || ? || '%' ORDER BY rowid", {pola});
}

}  // namespace

// A read whose deadline has passed while the copy matched the rows before
// the one asked for gets NULL for it (undecided); asked again without the
// deadline, the row is decided as LIKE decides it.
TEST(SalinanCari, ARowNotReachedByTheDeadlineIsUndecided) {
    DbFile f;
    auto c = f.buka();
    isiTabel(*c, 5000);
    ASSERT_EQ(cariSalinan(*c, "budi").size(), cariLike(*c, "budi").size());  // every row in the copy
    Stmt st = c->prepare("SELECT cari_salinan('Uji', rowid, ?), printf('%s %s', a, b) LIKE '%' || ? || '%' "
                         "FROM t WHERE rowid = ?");
    ASSERT_TRUE(st.bindSemua({QStringLiteral("0%5%sari"), QStringLiteral("0%5%sari"), 4500}));
    st.setTenggat(std::chrono::steady_clock::now() - std::chrono::seconds(1));
    ASSERT_TRUE(st.next()) << st.error().toStdString();
    EXPECT_TRUE(st.isNull(0));
    EXPECT_FALSE(st.isNull(1));
    st.reset();
    st.hapusTenggat();
    ASSERT_TRUE(st.next()) << st.error().toStdString();
    ASSERT_FALSE(st.isNull(0));
    EXPECT_EQ(st.value(0).toInt(), st.value(1).toInt());
    EXPECT_EQ(st.value(0).toInt(), 1);  // PLG004500 Sari
}

// Rows written in a savepoint that is rolled back (no rollback hook tells
// it) are not found by a later search: the copy holds the rows as they are.
TEST(SalinanCari, ARollbackToASavepointLeavesNoRowInTheCopy) {
    DbFile f;
    auto c = f.buka();
    isiTabel(*c, 3000);
    EXPECT_EQ(cariSalinan(*c, "tagihan baru"), QStringList());
    {
        Transaksi luar(*c);
        ASSERT_TRUE(luar.ok());
        {
            Transaksi dalam(*c);
            ASSERT_TRUE(dalam.ok());
            ASSERT_TRUE(c->exec("UPDATE t SET b = 'tagihan baru' WHERE rowid BETWEEN 100 AND 102"));
            ASSERT_TRUE(c->exec("INSERT INTO t (rowid, a, b) VALUES (3001, 'x', 'tagihan baru'), "
                                "(3002, 'y', 'tagihan baru')"));
            EXPECT_EQ(cariSalinan(*c, "tagihan baru"), QStringList({"100", "101", "102", "3001", "3002"}));
        }  // rolled back to its savepoint
        EXPECT_EQ(cariSalinan(*c, "tagihan baru"), QStringList());
        ASSERT_TRUE(luar.commit());
    }
    EXPECT_EQ(cariSalinan(*c, "tagihan baru"), QStringList());
    EXPECT_EQ(cariSalinan(*c, "PLG0001"), cariLike(*c, "PLG0001"));
}

// Another file renamed over the open one (a backup put back with mv): the
// next search reads the file at the path; the first save after it is
// refused with the reason, and the next one goes to that file.
TEST(SalinanCari, AFileRenamedOverTheOpenOneIsUsedInItsPlace) {
    DbFile f;
    auto c = f.buka();
    isiTabel(*c, 2000);
    EXPECT_EQ(cariSalinan(*c, "lunas"), QStringList());  // the copy warm
    const QString cadangan = f.dir.filePath("cadangan.db");
    ASSERT_TRUE(QFile::copy(f.path, cadangan));
    {
        Conn baru;
        ASSERT_TRUE(baru.buka(cadangan, kPw)) << baru.error().toStdString();
        ASSERT_TRUE(baru.exec("UPDATE t SET b = 'Lunas' WHERE rowid <= 1000"));
    }
    ASSERT_EQ(std::rename(QFile::encodeName(cadangan).constData(), QFile::encodeName(f.path).constData()), 0);
    EXPECT_FALSE(c->masihFileYangSama());
    for (const QString& pola : {QStringLiteral("lunas"), QStringLiteral("budi"), QStringLiteral("PLG0015")})
        EXPECT_EQ(cariSalinan(*c, pola), cariLike(*c, pola)) << pola.toStdString();
    EXPECT_EQ(cariLike(*c, "lunas").size(), 1000);
    EXPECT_TRUE(c->masihFileYangSama());
    {
        Transaksi tr(*c);
        EXPECT_FALSE(tr.ok());
        EXPECT_TRUE(c->error().startsWith("File database sudah diganti dengan file lain")) << c->error().toStdString();
    }
    {
        Transaksi tr(*c);
        ASSERT_TRUE(tr.ok()) << c->error().toStdString();
        ASSERT_TRUE(c->exec("UPDATE t SET b = 'Baru' WHERE rowid = 1500"));
        ASSERT_TRUE(tr.commit());
    }
    EXPECT_EQ(cariSalinan(*c, "baru"), QStringList{"1500"});
    EXPECT_EQ(f.buka()->scalar("SELECT count(*) FROM t WHERE b IN ('Lunas', 'Baru')").value_or(0).toInt(), 1001);
    // Another copy renamed over it again: a plain write is refused once too.
    ASSERT_TRUE(QFile::copy(f.path, cadangan));
    ASSERT_EQ(std::rename(QFile::encodeName(cadangan).constData(), QFile::encodeName(f.path).constData()), 0);
    EXPECT_FALSE(c->exec("UPDATE t SET b = 'Lagi' WHERE rowid = 1"));
    EXPECT_TRUE(c->error().startsWith("File database sudah diganti dengan file lain")) << c->error().toStdString();
    EXPECT_TRUE(c->exec("UPDATE t SET b = 'Lagi' WHERE rowid = 1")) << c->error().toStdString();
    EXPECT_EQ(f.buka()->scalar("SELECT b FROM t WHERE rowid = 1").value_or(QVariant()).toString(), "Lagi");
}

// A file renamed over the open one that does not open with its key: the
// open file is kept for reads, and a write is refused saying the file was
// replaced (not that it is read-only).
TEST(SalinanCari, AForeignFileRenamedOverTheOpenOneIsSaidSo) {
    DbFile f;
    auto c = f.buka();
    isiTabel(*c, 10);
    const QString asing = f.dir.filePath("asing.db");
    {
        QFile a(asing);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        ASSERT_EQ(a.write(QByteArray(4096, 'q')), 4096);
    }
    ASSERT_EQ(std::rename(QFile::encodeName(asing).constData(), QFile::encodeName(f.path).constData()), 0);
    EXPECT_EQ(cariSalinan(*c, "sari"), (QStringList{"3", "6", "9"}));
    EXPECT_FALSE(c->exec("UPDATE t SET b = 'x'"));
    EXPECT_EQ(c->error(), "File database sudah diganti dengan file lain");
}

// "text LIKE pattern [ESCAPE e]" on a connection gives what SQLite's own
// LIKE gives (which "PRAGMA case_sensitive_like" puts back): the answers,
// the NULLs and the errors, for random texts, patterns and escapes.
TEST(SalinanCari, TheConnectionsLikeAnswersAsSqlitesLike) {
    DbFile f;
    auto c = f.buka();
    const std::vector<std::string> abjad = {
        "%", "%", "_", "\\", "a", "A", "b", "\xc3\xa9", "\xc3\x89", "\x80", "\xc3", "\xc2\x80", "\xff",
    };
    const std::vector<QVariant> escape = {
        QVariant(), QByteArray("\\"), QByteArray("_"), QByteArray("%"), QByteArray("a"), QByteArray("A"),
        QByteArray("\xc3\xa9"), QByteArray("\x80"), QByteArray("ab"), QByteArray(""),
    };
    std::mt19937 acak(41);
    auto buat = [&](int maks) {
        std::string t;
        const int n = std::uniform_int_distribution<int>(0, maks)(acak);
        for (int i = 0; i < n; ++i)
            t += abjad[std::uniform_int_distribution<std::size_t>(0, abjad.size() - 1)(acak)];
        return QByteArray::fromStdString(t);
    };
    std::vector<QVariantList> kasus;
    for (int i = 0; i < 20000; ++i)
        kasus.push_back({buat(8), buat(6), escape[std::uniform_int_distribution<std::size_t>(0, escape.size())(acak) %
                                                   escape.size()]});
    kasus.push_back({QByteArray(200, 'a'), QByteArray("%a%a%a%a%a%a%a%a%a%a%a%b"), QVariant()});
    kasus.push_back({QByteArray("x"), QByteArray(50001, '%'), QVariant()});  // too long a pattern
    auto jawab = [&] {
        std::vector<std::string> out;
        Stmt dua = c->prepare("SELECT CAST(?1 AS TEXT) LIKE CAST(?2 AS TEXT)");
        Stmt tiga = c->prepare("SELECT CAST(?1 AS TEXT) LIKE CAST(?2 AS TEXT) ESCAPE CAST(?3 AS TEXT)");
        for (std::size_t i = 0; i < kasus.size(); ++i) {
            const QVariantList& k = kasus[i];
            Stmt& st = i % 2 ? tiga : dua;
            st.reset();
            EXPECT_TRUE(st.bindSemua(i % 2 ? k : QVariantList{k[0], k[1]}));
            if (!st.next())
                out.push_back("error: " + st.error().toStdString());
            else
                out.push_back(st.isNull(0) ? "NULL" : st.value(0).toString().toStdString());
        }
        return out;
    };
    const std::vector<std::string> kita = jawab();
    ASSERT_TRUE(c->exec("PRAGMA case_sensitive_like = 0"));  // SQLite's own LIKE again
    kasus.pop_back();
    kasus.pop_back();  // SQLite's own walk would not end on the first
    const std::vector<std::string> sqlite = jawab();
    int beda = 0;
    for (std::size_t i = 0; i < sqlite.size(); ++i)
        if (kita[i] != sqlite[i] && ++beda <= 10)
            ADD_FAILURE() << "text " << kasus[i][0].toByteArray().toHex().toStdString() << " pattern "
                          << kasus[i][1].toByteArray().toHex().toStdString() << " escape "
                          << (i % 2 ? kasus[i][2].toByteArray().toHex().toStdString() : "(none)") << ": "
                          << kita[i] << " against " << sqlite[i];
    EXPECT_EQ(beda, 0);
    EXPECT_EQ(kita[kita.size() - 2], "0");
    EXPECT_NE(kita.back().find("pattern too complex"), std::string::npos) << kita.back();
}

namespace {

// A table of 5,000 rows whose changes go into the log of changed rows, a
// connection `c` that searches it through a copy, and `lain`, another copy
// of the program on the same file.
struct DuaSalinan {
    DbFile f;
    std::shared_ptr<Conn> c = f.buka();
    std::shared_ptr<Conn> lain = f.buka();
    static constexpr int kBaris = 5000;

    DuaSalinan() {
        EXPECT_TRUE(c->exec("CREATE TABLE t (a TEXT, b TEXT)"));
        EXPECT_TRUE(buatCatatanUbah(*c, "t")) << c->error().toStdString();
        Transaksi tr(*c);
        for (int i = 1; i <= kBaris; ++i)
            EXPECT_TRUE(c->exec("INSERT INTO t (a, b) VALUES (?, 'Belum')",
                                {QStringLiteral("PLG%1").arg(i, 6, 10, QLatin1Char('0'))}));
        EXPECT_TRUE(tr.commit());
        EXPECT_TRUE(c->daftarSalinanCari("Uji", "t", "ifnull(a, '') || ifnull(b, '')"));
    }
    QStringList cari(const QString& pola) {
        QStringList r;
        for (const auto& b : c->query("SELECT rowid FROM t WHERE cari_salinan('Uji', rowid, ?) ORDER BY rowid", {pola}).baris)
            r << b.at(0).toString();
        return r;
    }
    QStringList like(const QString& pola) {
        QStringList r;
        for (const auto& b : c->query("SELECT rowid FROM t WHERE ifnull(a, '') || ifnull(b, '') LIKE '%' || ? || '%' ORDER BY rowid", {pola}).baris)
            r << b.at(0).toString();
        return r;
    }
    // Rows the search read into the copy: it gives what LIKE gives.
    qint64 dibaca(const QString& pola) {
        const qint64 sebelum = c->barisDibacaSalinanCari();
        EXPECT_EQ(cari(pola), like(pola)) << "pattern \"" << pola.toStdString() << "\"";
        return c->barisDibacaSalinanCari() - sebelum;
    }
    qint64 jumlahCatatan() { return lain->scalar("SELECT count(*) FROM CatatanUbah").value_or(-1).toLongLong(); }
};

}  // namespace

// Another copy pays one row and adds one: the next search reads only those
// two into the copy and finds what LIKE finds; a commit that changes no
// logged row costs the copy nothing.
TEST(SalinanCari, AnotherCopysSaveCostsOnlyTheRowsItChanged) {
    DuaSalinan d;
    EXPECT_EQ(d.dibaca("lunas"), DuaSalinan::kBaris);
    EXPECT_EQ(d.dibaca("lunas"), 0);
    {
        Transaksi tr(*d.lain);
        ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'Lunas' WHERE rowid = 1234"));
        ASSERT_TRUE(d.lain->exec("INSERT INTO t (a, b) VALUES ('PLG999999', 'Lunas')"));
        ASSERT_TRUE(tr.commit());
    }
    EXPECT_EQ(d.dibaca("lunas"), 2);
    EXPECT_EQ(d.cari("lunas"), (QStringList{"1234", "5001"}));
    ASSERT_TRUE(d.lain->exec("CREATE TABLE u (x)"));  // the schema moves: the copy starts again
    EXPECT_EQ(d.dibaca("PLG0012"), DuaSalinan::kBaris + 1);
    ASSERT_TRUE(d.lain->exec("INSERT INTO u VALUES (1)"));
    EXPECT_EQ(d.dibaca("PLG0012"), 0);
    // A delete needs no entry: the row is not asked for again.
    ASSERT_TRUE(d.lain->exec("DELETE FROM t WHERE rowid = 1200"));
    EXPECT_EQ(d.dibaca("PLG0012"), 0);
}

// A write the other copy rolls back leaves no entry and costs nothing; a
// plain statement's write is logged as any other.
TEST(SalinanCari, ARollbackLeavesNoEntryAndEveryWriterIsLogged) {
    DuaSalinan d;
    EXPECT_EQ(d.dibaca("zz"), DuaSalinan::kBaris);
    const qint64 awal = d.jumlahCatatan();
    {
        Transaksi tr(*d.lain);
        ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'zz' WHERE rowid < 100"));
    }
    EXPECT_EQ(d.jumlahCatatan(), awal);
    EXPECT_EQ(d.dibaca("zz"), 0);
    ASSERT_TRUE(d.lain->exec("UPDATE t SET a = 'zz' WHERE rowid IN (7, 4999)"));
    EXPECT_EQ(d.jumlahCatatan(), awal + 2);
    EXPECT_EQ(d.dibaca("zz"), 2);
    EXPECT_EQ(d.cari("zz"), (QStringList{"7", "4999"}));
}

// The copy starts again when it cannot tell which rows moved: the log
// trimmed past its last entry, more rows changed than are worth reading
// one by one, the whole table logged as changed (a bulk add), the log gone.
TEST(SalinanCari, TheCopyStartsAgainWhenTheLogCannotTell) {
    DuaSalinan d;
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris);
    ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'x' WHERE rowid = 10"));
    ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'x' WHERE rowid = 11"));
    ASSERT_TRUE(d.lain->exec("DELETE FROM CatatanUbah WHERE Nomor < (SELECT max(Nomor) FROM CatatanUbah)"));
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris);

    ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'x' WHERE rowid <= 1100"));
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris);

    {
        Transaksi tr(*d.lain);
        ASSERT_TRUE(hentikanCatatanTambah(*d.lain, "t"));
        ASSERT_TRUE(d.lain->exec("INSERT INTO t (a, b) VALUES ('x', 'x')"));
        ASSERT_TRUE(lanjutkanCatatanTambah(*d.lain, "t"));
        ASSERT_TRUE(tr.commit());
    }
    EXPECT_EQ(d.lain->scalar("SELECT count(*) FROM CatatanUbah WHERE Baris IS NULL").value_or(0).toInt(), 1);
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris + 1);
    // The triggers are back: one row changed is one row read.
    ASSERT_TRUE(d.lain->exec("INSERT INTO t (a, b) VALUES ('x', 'y')"));
    EXPECT_EQ(d.dibaca("x"), 1);
    // An entry for every row, written by another program.
    ASSERT_TRUE(d.lain->exec("INSERT INTO CatatanUbah (Tabel, Baris) VALUES ('T', NULL)"));
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris + 2);

    // A file without the log (an older one): every commit elsewhere.
    for (const char* sql : {"DROP TRIGGER t_catat_tambah", "DROP TRIGGER t_catat_ubah", "DROP TABLE CatatanUbah"})
        ASSERT_TRUE(d.lain->exec(sql));
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris + 2);
    ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'x' WHERE rowid = 12"));
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris + 2);
}

// The log keeps itself small whoever writes: the oldest entries go, the
// newest stay, and a copy that saw an entry that is gone starts again.
TEST(SalinanCari, TheLogIsTrimmedAsItGrows) {
    DuaSalinan d;
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'x' WHERE rowid <= 4000"));
    const qint64 n = d.jumlahCatatan();
    EXPECT_GE(n, kCatatanDisimpan);
    EXPECT_LT(n, kCatatanDisimpan + 1024);
    EXPECT_EQ(d.lain->scalar("SELECT max(Nomor) FROM CatatanUbah").value_or(0).toLongLong(), DuaSalinan::kBaris + 12000);
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris);
}

// The log's triggers are made again when they are not as the program makes
// them, and a table whose trigger was changed is not trusted meanwhile.
TEST(SalinanCari, ATriggerNotAsMadeIsNotTrusted) {
    DuaSalinan d;
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris);
    ASSERT_TRUE(d.lain->exec("DROP TRIGGER t_catat_ubah"));
    ASSERT_TRUE(d.lain->exec("CREATE TRIGGER t_catat_ubah AFTER UPDATE OF a ON t BEGIN "
                             "INSERT INTO CatatanUbah (Tabel, Baris) VALUES ('t', NEW.rowid); END"));
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris);
    ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'x' WHERE rowid = 3"));
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris);
    ASSERT_TRUE(buatCatatanUbah(*d.lain, "t"));
    const qint64 skema = d.lain->scalar("PRAGMA schema_version").value_or(-1).toLongLong();
    ASSERT_TRUE(buatCatatanUbah(*d.lain, "t"));  // as made: kept
    EXPECT_EQ(d.lain->scalar("PRAGMA schema_version").value_or(-2).toLongLong(), skema);
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris);
    ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'x' WHERE rowid = 4"));
    EXPECT_EQ(d.dibaca("x"), 1);
}

// This connection's own save, in a transaction or as a plain statement, on
// a table whose changes are logged or not: the next search reads only the
// rows it wrote (the log's entries its triggers wrote are no unexplained
// change), and finds what LIKE finds.
TEST(SalinanCari, ThisCopysOwnSaveCostsOnlyTheRowsItWrote) {
    for (const bool dicatat : {true, false}) {
        DuaSalinan d;
        if (!dicatat) {
            for (const char* sql : {"DROP TRIGGER t_catat_tambah", "DROP TRIGGER t_catat_ubah"})
                ASSERT_TRUE(d.c->exec(sql));
        }
        EXPECT_EQ(d.dibaca("lunas"), DuaSalinan::kBaris) << dicatat;
        ASSERT_TRUE(d.c->exec("UPDATE t SET b = 'Lunas' WHERE rowid = 1234"));
        EXPECT_EQ(d.dibaca("lunas"), 1) << dicatat;
        {
            Transaksi tr(*d.c);
            ASSERT_TRUE(d.c->exec("UPDATE t SET b = 'Lunas' WHERE rowid IN (7, 8)"));
            ASSERT_TRUE(d.c->exec("INSERT INTO t (a, b) VALUES ('PLG999999', 'Lunas')"));
            ASSERT_TRUE(tr.commit());
        }
        EXPECT_EQ(d.dibaca("lunas"), 3) << dicatat;
        EXPECT_EQ(d.cari("lunas"), (QStringList{"7", "8", "1234", "5001"})) << dicatat;
        // Then another copy's save: only its row, the own entries passed over.
        ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'Lunas' WHERE rowid = 99"));
        EXPECT_EQ(d.dibaca("lunas"), dicatat ? 1 : DuaSalinan::kBaris + 1) << dicatat;
    }
}

// A rollback, whichever way it comes, makes the copy forget only the rows
// this connection wrote since the transaction or savepoint began: a save
// refused before it wrote (a code already used, a row gone) or that wrote
// only to another table leaves the copy warm. Each case then searches for
// "x" (what the writes put in) and finds what LIKE finds, reading into the
// copy only the rows it names.
TEST(SalinanCari, ARollbackForgetsOnlyTheRowsWrittenSinceItBegan) {
    using Langkah = std::function<void(DuaSalinan&)>;
    auto ubah = [](DuaSalinan& d, const char* rowid) {
        ASSERT_TRUE(d.c->exec(QStringLiteral("UPDATE t SET b = 'x' WHERE rowid IN (%1)").arg(rowid)))
            << d.c->error().toStdString();
    };
    struct Kasus {
        const char* nama;
        Langkah langkah;
        qint64 dibaca;  // rows the next search reads into the copy
    };
    const std::vector<Kasus> kasus = {
        {"a save refused: code already used", [](DuaSalinan& d) {
             Transaksi tr(*d.c);
             ASSERT_TRUE(tr.ok());
             EXPECT_EQ(d.c->scalar("SELECT count(*) FROM t WHERE a = 'PLG000001'").value_or(0).toInt(), 1);
         }, 0},
        {"a save refused: row gone", [](DuaSalinan& d) {
             Transaksi tr(*d.c);
             ASSERT_TRUE(tr.ok());
             EXPECT_TRUE(d.c->scalar("SELECT rowid FROM t WHERE a = 'PLG777777'").value_or(0).isNull());
         }, 0},
        {"a write to another table rolled back", [](DuaSalinan& d) {
             Transaksi tr(*d.c);
             ASSERT_TRUE(d.c->exec("INSERT INTO u VALUES (1), (2)"));
         }, 0},
        {"a nested transaction gives up", [&](DuaSalinan& d) {
             Transaksi luar(*d.c);
             ubah(d, "10");
             {
                 Transaksi dalam(*d.c);
                 ubah(d, "20, 21");
                 EXPECT_EQ(d.dibaca("x"), 3);
             }
             EXPECT_EQ(d.cari("x"), QStringList{"10"});
             ASSERT_TRUE(luar.commit());
         }, 0},
        {"a whole transaction rolled back after a search", [&](DuaSalinan& d) {
             Transaksi tr(*d.c);
             ubah(d, "30");
             ASSERT_TRUE(d.c->exec("INSERT INTO t (a, b) VALUES ('PLG999999', 'x')"));
             EXPECT_EQ(d.dibaca("x"), 2);
         }, 1},
        {"savepoints by plain statements, quoted names", [&](DuaSalinan& d) {
             ASSERT_TRUE(d.c->exec("SAVEPOINT \"Titik 1\""));
             ubah(d, "40");
             ASSERT_TRUE(d.c->exec("SAVEPOINT [b]"));
             ubah(d, "41");
             ASSERT_TRUE(d.c->exec("SAVEPOINT c"));
             ubah(d, "42");
             EXPECT_EQ(d.dibaca("x"), 3);
             ASSERT_TRUE(d.c->exec("ROLLBACK TRANSACTION TO SAVEPOINT `B`"));
             EXPECT_EQ(d.dibaca("x"), 2);  // 41 and 42 forgotten, 40 kept
             ubah(d, "43");
             ASSERT_TRUE(d.c->exec("RELEASE b"));
             EXPECT_EQ(d.dibaca("x"), 1);
             ASSERT_TRUE(d.c->exec("rollback to 'titik 1'"));
             ASSERT_TRUE(d.c->exec("RELEASE SAVEPOINT \"Titik 1\""));
         }, 4},
        {"SQLite rolls the transaction back itself", [&](DuaSalinan& d) {
             Transaksi tr(*d.c);
             ubah(d, "50");
             EXPECT_EQ(d.dibaca("x"), 1);
             ASSERT_TRUE(d.c->exec("INSERT INTO u VALUES (7)"));
             EXPECT_FALSE(d.c->exec("INSERT OR ROLLBACK INTO u VALUES (7)"));
             EXPECT_FALSE(d.c->dalamTransaksi());
         }, 1},
    };
    for (const Kasus& k : kasus) {
        DuaSalinan d;
        ASSERT_TRUE(d.c->exec("CREATE TABLE u (v UNIQUE)"));
        EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris) << k.nama;
        k.langkah(d);
        EXPECT_FALSE(d.c->dalamTransaksi()) << k.nama;
        EXPECT_EQ(d.dibaca("x"), k.dibaca) << k.nama;
        EXPECT_EQ(d.dibaca("x"), 0) << k.nama;
        EXPECT_EQ(d.dibaca("PLG00002"), 0) << k.nama;
    }
}

// A savepoint run as plain statements and rolled back, by every form of the
// statement: the copy does not keep what was written under it.
TEST(SalinanCari, ARollbackToASavepointByAnyStatementLeavesNoRowInTheCopy) {
    const std::vector<const char*> batal = {
        "ROLLBACK TO s1",
        "rollback transaction to savepoint s1",
        " /* kembali */ -- ke titik\n\tRollBack To s1",
    };
    for (const char* sql : batal) {
        DbFile f;
        auto c = f.buka();
        isiTabel(*c, 3000);
        EXPECT_EQ(cariSalinan(*c, "tagihan baru"), QStringList());
        ASSERT_TRUE(c->exec("SAVEPOINT s1"));
        ASSERT_TRUE(c->exec("UPDATE t SET b = 'tagihan baru' WHERE rowid BETWEEN 100 AND 102"));
        EXPECT_EQ(cariSalinan(*c, "tagihan baru"), QStringList({"100", "101", "102"})) << sql;
        ASSERT_TRUE(c->exec(sql)) << sql;
        ASSERT_TRUE(c->exec("RELEASE s1"));
        EXPECT_EQ(cariSalinan(*c, "tagihan baru"), cariLike(*c, "tagihan baru")) << sql;
        EXPECT_EQ(cariSalinan(*c, "PLG00010"), cariLike(*c, "PLG00010")) << sql;
    }
}

// Another copy of the file put back over the open one (cp: the same inode)
// and saved on by another copy of the program: its log's entries follow
// numbers the copy saw in the old file, but are not those entries. The copy
// starts again and finds what LIKE finds.
TEST(SalinanCari, AFileCopiedOverTheOpenOneMakesTheCopyStartAgain) {
    DuaSalinan d;
    EXPECT_EQ(d.dibaca("x"), DuaSalinan::kBaris);
    const QString cadangan = d.f.dir.filePath("cadangan.db");
    ASSERT_TRUE(QFile::copy(d.f.path, cadangan));
    // Two saves after the backup: the copy follows them.
    ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'x' WHERE rowid = 10"));
    ASSERT_TRUE(d.lain->exec("UPDATE t SET b = 'x' WHERE rowid = 11"));
    EXPECT_EQ(d.dibaca("x"), 2);
    // The backup copied over the file, and five saves on it.
    {
        QFile dari(cadangan), ke(d.f.path);
        ASSERT_TRUE(dari.open(QIODevice::ReadOnly));
        ASSERT_TRUE(ke.open(QIODevice::ReadWrite));
        const QByteArray isi = dari.readAll();
        ASSERT_EQ(ke.write(isi), isi.size());
        ASSERT_TRUE(ke.resize(isi.size()));
    }
    EXPECT_TRUE(d.c->masihFileYangSama());
    {
        auto baru = d.f.buka();
        for (int r = 20; r < 25; ++r)
            ASSERT_TRUE(baru->exec("UPDATE t SET b = 'y' WHERE rowid = ?", {r}));
    }
    for (const QString& pola : {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("PLG00002")})
        EXPECT_EQ(d.cari(pola), d.like(pola)) << pola.toStdString();
    EXPECT_EQ(d.like("y").size(), 5);
    EXPECT_EQ(d.like("x"), QStringList());
}

// A log made before its entries were signed: the copy does not follow it
// (it starts again after each commit elsewhere); the tables' repair adds
// the sign, and the copy follows the log again.
TEST(SalinanCari, AnOlderLogIsFollowedOnceRepaired) {
    DbFile f;
    auto c = f.buka();
    auto lain = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a TEXT, b TEXT)"));
    for (const char* sql : {
             "CREATE TABLE \"CatatanUbah\" (\"Nomor\" INTEGER PRIMARY KEY, \"Tabel\" TEXT, \"Baris\" INTEGER)",
             "CREATE TRIGGER \"t_catat_tambah\" AFTER INSERT ON \"t\" BEGIN INSERT INTO \"CatatanUbah\" "
             "(\"Tabel\", \"Baris\") VALUES ('t', NEW.rowid); END",
             "CREATE TRIGGER \"t_catat_ubah\" AFTER UPDATE ON \"t\" BEGIN INSERT INTO \"CatatanUbah\" "
             "(\"Tabel\", \"Baris\") VALUES ('t', NEW.rowid); END"})
        ASSERT_TRUE(c->exec(sql)) << sql;
    {
        Transaksi tr(*c);
        for (int i = 1; i <= 2000; ++i)
            ASSERT_TRUE(c->exec("INSERT INTO t (a, b) VALUES (?, 'Belum')", {QStringLiteral("PLG%1").arg(i)}));
        ASSERT_TRUE(tr.commit());
    }
    ASSERT_TRUE(c->daftarSalinanCari("Uji", "t", "ifnull(a, '') || ifnull(b, '')"));
    const QString cari = "SELECT rowid FROM t WHERE cari_salinan('Uji', rowid, ?) ORDER BY rowid";
    const QString like = "SELECT rowid FROM t WHERE ifnull(a, '') || ifnull(b, '') LIKE '%' || ? || '%' ORDER BY rowid";
    auto dibaca = [&] {
        const qint64 awal = c->barisDibacaSalinanCari();
        EXPECT_EQ(rowid(*c, cari, {"lunas"}), rowid(*c, like, {"lunas"}));
        return c->barisDibacaSalinanCari() - awal;
    };
    EXPECT_EQ(dibaca(), 2000);
    ASSERT_TRUE(lain->exec("UPDATE t SET b = 'Lunas' WHERE rowid = 5"));
    EXPECT_EQ(dibaca(), 2000);
    ASSERT_TRUE(buatCatatanUbah(*lain, "t")) << lain->error().toStdString();
    EXPECT_EQ(dibaca(), 2000);  // the schema moved
    ASSERT_TRUE(lain->exec("UPDATE t SET b = 'Lunas' WHERE rowid = 6"));
    EXPECT_EQ(dibaca(), 1);
    EXPECT_EQ(lain->scalar("SELECT count(*) FROM CatatanUbah WHERE Acak IS NOT NULL").value_or(0).toInt(), 1);
}

// One row's match of a pattern of many '%' against a long text: with its
// deadline passed, a call stops after a bounded number of steps and leaves
// the row undecided; the calls after it go on where it stopped, and the row
// is decided as LIKE decides it, in no more steps than one match without a
// deadline.
TEST(SalinanCari, OneLongRowsMatchStopsAtTheDeadlineAndGoesOn) {
    const auto lalu = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    auto ulang = [](const char* s, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += s;
        return t;
    };
    // 2,500 '%' against 60,000 characters: some 150 million steps.
    {
        SalinanCari s;
        ASSERT_TRUE(s.simpan(1, ulang("\xc3\xa9", 60000)));  // é
        s.setPola(ulang("\xc3\xa9%", 2500) + "\xc3\xbc");      // ... ü, which the text lacks
        EXPECT_FALSE(s.cocokSebelum(1, lalu).has_value());
        EXPECT_LE(s.pola().langkah(), 4 * SalinanCari::kLangkahPeriksa);
        EXPECT_FALSE(s.cocokSebelum(1, lalu).has_value());
        EXPECT_LE(s.pola().langkah(), 8 * SalinanCari::kLangkahPeriksa);
    }
    // 300 '%' against 6,000 characters, asked until decided.
    const std::string teks = ulang("\xc3\xa9", 6000);
    const std::string pola = ulang("\xc3\xa9%", 300) + "\xc3\xbc";
    for (const bool cocok : {false, true}) {
        SalinanCari s;
        ASSERT_TRUE(s.simpan(1, cocok ? teks + "\xc3\xbc" : teks));
        s.setPola(pola);
        std::optional<bool> hasil;
        int panggilan = 1;
        while (!(hasil = s.cocokSebelum(1, lalu)) && panggilan < 100000) ++panggilan;
        ASSERT_TRUE(hasil.has_value());
        EXPECT_EQ(*hasil, cocok);
        if (!cocok) {
            EXPECT_GT(panggilan, 20);
        }
        PolaSuka utuh(pola);
        EXPECT_EQ(utuh.cocok(cocok ? teks + "\xc3\xbc" : teks), cocok);
        EXPECT_LE(s.pola().langkah(), utuh.langkah() + 2 * SalinanCari::kLangkahPeriksa);
    }
}

// Rows of long remarks: a row asked for with the read's deadline passed
// reads that row and few after it (the clock looked at by the bytes read),
// not a run of a thousand rows; without a deadline, a run of rows is read
// up to a bound of bytes. Every search finds what LIKE finds.
TEST(SalinanCari, LongTextsAreReadByTheirBytes) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a TEXT, b TEXT)"));
    {
        Transaksi tr(*c);
        for (int i = 1; i <= 300; ++i)
            ASSERT_TRUE(c->exec("INSERT INTO t (rowid, a, b) VALUES (?, ?, ?)",
                                {i, QStringLiteral("PLG%1").arg(i), QString(30 * 1024, QLatin1Char('k'))}));
        ASSERT_TRUE(tr.commit());
    }
    ASSERT_TRUE(c->daftarSalinanCari("Uji", "t", "printf('%s %s', a, b)"));
    Stmt st = c->prepare("SELECT cari_salinan('Uji', rowid, ?) FROM t WHERE rowid = ?");
    ASSERT_TRUE(st.bindSemua({QStringLiteral("plg1 "), 1}));
    st.setTenggat(std::chrono::steady_clock::now() - std::chrono::seconds(1));
    ASSERT_TRUE(st.next()) << st.error().toStdString();
    const qint64 denganTenggat = c->barisDibacaSalinanCari();
    EXPECT_GE(denganTenggat, 1);
    EXPECT_LE(denganTenggat, 3);  // 64 KiB of 30 KiB rows
    st.reset();
    st.hapusTenggat();
    ASSERT_TRUE(st.bind(2, 200));
    ASSERT_TRUE(st.next()) << st.error().toStdString();
    const qint64 tanpa = c->barisDibacaSalinanCari() - denganTenggat;
    EXPECT_GT(tanpa, 3);
    EXPECT_LE(tanpa, 10);  // 256 KiB of them
    st = Stmt();
    for (const QString& pola : {QStringLiteral("plg12 k"), QStringLiteral("kk%plg"), QStringLiteral("PLG3")})
        EXPECT_EQ(cariSalinan(*c, pola), cariLike(*c, pola)) << pola.toStdString();
}

// A text whose pattern ('%' text '%') is longer than SQLite's LIKE takes
// gets LIKE's answer: the error, not a search.
TEST(SalinanCari, APatternLongerThanLikeTakesFailsAsLike) {
    DbFile f;
    auto c = f.buka();
    isiTabel(*c, 10);
    for (const int n : {49998, 49999}) {
        const QString teks(n, QLatin1Char('a'));
        bool okSalinan = true, okLike = true;
        const auto salinan = c->query("SELECT rowid FROM t WHERE cari_salinan('Uji', rowid, ?)", {teks}, &okSalinan);
        const QString eSalinan = c->error();
        const auto like = c->query("SELECT rowid FROM t WHERE printf('%s %s', a, b) LIKE '%' || ? || '%'", {teks}, &okLike);
        EXPECT_EQ(okSalinan, okLike) << n;
        EXPECT_EQ(okLike, n == 49998) << n;
        if (!okSalinan) {
            EXPECT_NE(eSalinan.indexOf("pattern too complex"), -1) << eSalinan.toStdString();
        }
        EXPECT_EQ(salinan.jumlah(), like.jumlah());
    }
}

namespace {

// The rowids "cari_salinan_urut()" gives from `mulai` on: its rows found
// ('1'), and whether more follow ('0').
struct Urut {
    QStringList rowid;
    bool lagi = false;
    bool tunda = false;
};

Urut cariUrut(Conn& c, const QString& pola, const QString& dibaca, const QVariantList& mulai) {
    QVariantList p{pola, dibaca};
    p << mulai;
    bool ok = false;
    const QString teks = c.query("SELECT cari_salinan_urut('Uji', ?, ?, ?, ?, ?)", p, &ok).nilai(0, 0).toString();
    EXPECT_TRUE(ok) << c.error().toStdString();
    Urut u;
    for (qsizetype i = 0; i + 21 <= teks.size(); i += 21) {
        const QChar tanda = teks.at(i);
        const QString r = QString::number(teks.mid(i + 1, 20).toLongLong());
        if (tanda == '1') u.rowid << r;
        u.lagi = u.lagi || tanda == '0';
        u.tunda = u.tunda || tanda == 'S';
    }
    return u;
}

// The order values of a row as the file holds them.
QVariantList nilaiUrut(Conn& c, const QString& rowid) {
    Stmt st = c.prepare("SELECT k1, k2, k3 FROM t WHERE rowid = ?");
    EXPECT_TRUE(st.bindSemua({rowid.toLongLong()}) && st.next());
    return {st.nilaiMentah(0), st.nilaiMentah(1), st.nilaiMentah(2)};
}

}  // namespace

// The copy with the list's order values gives the rows LIKE finds in the
// order ORDER BY gives (NULL, numbers, text by each column's collation:
// NOCASE, BINARY, RTRIM, NULs and bytes that are not UTF-8 included, blobs),
// from the first row and from every row on, rows equal in the order values
// passed by their rowids taken; and the same after rows are written here and
// by another connection.
TEST(SalinanCari, TheOrderedSearchGivesLikesRowsInTheListsOrder) {
    DbFile f;
    auto c = f.buka();
    auto lain = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a TEXT, k1 TEXT COLLATE NOCASE, k2 TEXT COLLATE RTRIM, k3)"));
    ASSERT_TRUE(buatCatatanUbah(*c, "t"));
    const std::vector<QVariant> v1 = {QVariant(), "abc", "ABC", "abd", "ab", QVariant(QByteArray("Ab\0x", 4)),
                                      QVariant(QByteArray("\xC9t")), "", "5"};
    const std::vector<QVariant> v2 = {"x", "x ", "X", QVariant(), QVariant(QByteArray("a\0b", 3)), "a"};
    const std::vector<QVariant> v3 = {1, 2.5, -3, QVariant(), "t", QVariant(QByteArray("\x01")), 2, 2.0, "T"};
    {
        Transaksi tr(*c);
        for (int i = 1; i <= 420; ++i) {
            // Texts made from blobs: the bytes as they are (a NUL, not UTF-8).
            const QVariant k1 = v1[static_cast<std::size_t>(i * 7 % v1.size())];
            const QVariant k2 = v2[static_cast<std::size_t>(i * 5 % v2.size())];
            const QVariant k3 = v3[static_cast<std::size_t>(i % v3.size())];
            ASSERT_TRUE(c->exec("INSERT INTO t (a, k1, k2, k3) VALUES (?, CAST(? AS TEXT), CAST(? AS TEXT), ?)",
                                {QStringLiteral("Budi %1").arg(i % 13), k1, k2, k3}))
                << c->error().toStdString();
        }
        ASSERT_TRUE(tr.commit());
    }
    ASSERT_TRUE(c->daftarSalinanCari("Uji", "t", "a", 0, {"k1", "k2", "k3"}));
    auto periksa = [&](const char* langkah) {
        for (const QString& pola : {QString(), QStringLiteral("budi 1"), QStringLiteral("7"), QStringLiteral("zz")}) {
            SCOPED_TRACE(std::string(langkah) + ", pattern \"" + pola.toStdString() + "\"");
            const QStringList like =
                rowid(*c, "SELECT rowid FROM t WHERE a LIKE '%' || ? || '%' ORDER BY k1, k2, k3, rowid", {pola});
            // A copy that holds no row decides nothing: a scan reads it first.
            (void)rowid(*c, "SELECT rowid FROM t WHERE cari_salinan('Uji', rowid, ?)", {pola});
            Urut u = cariUrut(*c, pola, ",", {QVariant(), QVariant(), QVariant()});
            ASSERT_FALSE(u.tunda);
            EXPECT_EQ(u.rowid, like.mid(0, 200));
            EXPECT_EQ(u.lagi, like.size() > 200);
            for (qsizetype i = 0; i < like.size(); i += 7) {
                // Taken: the rows up to this one that are equal to it in the order.
                const QVariantList mulai = nilaiUrut(*c, like.at(i));
                const QStringList sama = rowid(*c, "SELECT rowid FROM t WHERE k1 IS ? AND k2 IS ? AND k3 IS ?", mulai);
                QString dibaca = ",";
                for (qsizetype j = 0; j <= i; ++j)
                    if (sama.contains(like.at(j))) dibaca += like.at(j) + ",";
                u = cariUrut(*c, pola, dibaca, mulai);
                EXPECT_EQ(u.rowid, like.mid(i + 1, 200)) << "from row " << i;
            }
        }
    };
    periksa("first read");
    ASSERT_TRUE(c->exec("UPDATE t SET k1 = 'aaa', a = 'Budi 7' WHERE rowid = 9"));
    ASSERT_TRUE(c->exec("DELETE FROM t WHERE rowid = 10"));
    periksa("rows written here");
    ASSERT_TRUE(lain->exec("UPDATE t SET k2 = NULL WHERE rowid % 11 = 0"));
    ASSERT_TRUE(lain->exec("INSERT INTO t (a, k1, k2, k3) VALUES ('Budi 7', 'abc', 'x', 1)"));
    ASSERT_TRUE(lain->exec("DELETE FROM t WHERE rowid = 12"));
    periksa("rows written by another connection");
}
