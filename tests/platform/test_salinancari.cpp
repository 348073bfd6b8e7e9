// The copy of searched text: it finds what SQLite's LIKE finds, before and
// after every kind of write.
#include "dbfile.h"
#include "platform/db.h"
#include "platform/salinancari.h"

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
    const int batas = batasTungguKunci();
    setBatasTungguKunci(0);
    QStringList salinan;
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
    setBatasTungguKunci(batas);
    QStringList like;
    for (const auto& r : c->query("SELECT rowid FROM t WHERE a LIKE '%plg00_5%' ORDER BY rowid").baris)
        like << r.at(0).toString();
    EXPECT_EQ(salinan, like);
    EXPECT_EQ(like.size(), 500);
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
            c->exec("INSERT INTO t (a, b) VALUES (?, 'Belum')", {QStringLiteral("PLG%1").arg(i, 6, 10, QLatin1Char('0'))});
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
