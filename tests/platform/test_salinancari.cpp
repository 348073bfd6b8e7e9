// The copy of searched text: it finds what SQLite's LIKE finds, before and
// after every kind of write.
#include "dbfile.h"
#include "platform/db.h"
#include "platform/salinancari.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vandrel::db;
using vandrel::test::DbFile;
using vandrel::test::kPw;

namespace {

QString teks(const char* p, std::size_t n) { return QString::fromUtf8(p, static_cast<qsizetype>(n)); }
#define T(s) teks(s, sizeof(s) - 1)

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
            c->exec("INSERT INTO t (rowid, a, b) VALUES (?, ?, ?)",
                    {i, QStringLiteral("PLG%1").arg(i, 6, 10, QLatin1Char('0')), i % 7 ? QVariant(QStringLiteral("Budi x")) : QVariant()});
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
            c->exec("INSERT INTO t (a) VALUES (?)", {QStringLiteral("PLG%1").arg(i, 6, 10, QLatin1Char('0'))});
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
