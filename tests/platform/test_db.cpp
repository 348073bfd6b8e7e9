#include "dbfile.h"
#include "platform/cachehalaman.h"
#include "platform/db.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vandrel;
using db::Conn;

using test::DbFile;
using test::kPw;

TEST(Db, CreateThenOpenWithTheRightKeyOnly) {
    DbFile f;
    EXPECT_TRUE(f.buka()->terbuka());
    Conn wrong;
    EXPECT_FALSE(wrong.buka(f.path, "lain"));
    EXPECT_FALSE(wrong.terbuka());
    EXPECT_FALSE(wrong.error().isEmpty());
    // The file is encrypted: no plain SQLite header.
    QFile raw(f.path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));
}

// The cache holds a year's bill table (about half its file); a file whose
// bill table cannot fit gets a smaller one.
TEST(Db, ThePageCacheHoldsAYearOfBillsAndShrinksForLargerFiles) {
    DbFile f;
    EXPECT_EQ(f.buka()->scalar("PRAGMA cache_size").value_or(0).toInt(), -196608);
    constexpr qint64 kMiB = 1024 * 1024;
    EXPECT_EQ(vandrel::db::cacheKiB(384 * kMiB), 192 * 1024);
    EXPECT_EQ(vandrel::db::cacheKiB(384 * kMiB + 1), 128 * 1024);
}

// Another connection's commit empties a connection's page cache at its
// next read: a cache holding many pages goes whole to the worker (a new
// empty one takes its place at once), a small one is emptied on the spot;
// either way the reads see the file as it is now.
TEST(Db, AnotherCommitHandsALargePageCacheToTheWorker) {
    namespace d = vandrel::db::detail;
    DbFile f;
    auto a = f.buka();
    auto b = f.buka();
    ASSERT_TRUE(d::pasangCacheHalaman());
    ASSERT_TRUE(a->exec("CREATE TABLE kecil(x)"));
    ASSERT_TRUE(a->exec("INSERT INTO kecil VALUES ('lama')"));
    const auto baca = [&](const char* sql) { return a->scalar(sql).value_or(QVariant()).toString(); };
    const auto tulisLain = [&](const char* sql) { ASSERT_TRUE(b->exec(sql)) << b->error().toStdString(); };

    // A few pages: emptied on the spot (and counted as emptied).
    const std::uint64_t awal = d::jumlahCacheDibuangLatar();
    EXPECT_EQ(baca("SELECT x FROM kecil"), "lama");
    const std::uint64_t kosong = d::jumlahCacheDikosongkan();
    tulisLain("UPDATE kecil SET x = 'baru'");
    EXPECT_EQ(baca("SELECT x FROM kecil"), "baru");
    EXPECT_EQ(d::jumlahCacheDibuangLatar(), awal);
    EXPECT_GT(d::jumlahCacheDikosongkan(), kosong);

    // Rows of three kilobytes, one a page, more pages than the bound: to
    // the worker.
    const int baris = d::kHalamanDibuangLatar * 5 / 4;
    ASSERT_TRUE(a->exec("CREATE TABLE besar(x)"));
    ASSERT_TRUE(a->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                       "SELECT i + 1 FROM n WHERE i < %1) INSERT INTO besar SELECT zeroblob(3000) FROM n")
                            .arg(baris)));
    EXPECT_EQ(baca("SELECT count(*) FROM besar WHERE x = zeroblob(3000)"), QString::number(baris));
    tulisLain("UPDATE besar SET x = 'baru' WHERE rowid = 7");
    EXPECT_EQ(baca("SELECT x FROM besar WHERE rowid = 7"), "baru");
    EXPECT_EQ(d::jumlahCacheDibuangLatar(), awal + 1);
    d::tungguCacheDibuang();
    // The new cache serves as the old did, at the same size.
    EXPECT_EQ(baca("SELECT count(*) FROM besar WHERE x = zeroblob(3000)"), QString::number(baris - 1));
    EXPECT_EQ(baca("SELECT x FROM kecil"), "baru");
    tulisLain("UPDATE besar SET x = 'lagi' WHERE rowid = 8");
    EXPECT_EQ(baca("SELECT group_concat(x) FROM besar WHERE rowid IN (7, 8)"), "baru,lagi");
    EXPECT_EQ(d::jumlahCacheDibuangLatar(), awal + 2);
    d::tungguCacheDibuang();
}

TEST(Db, CreateRefusesAnExistingFile) {
    DbFile f;
    QString err;
    EXPECT_FALSE(Conn::buat(f.path, kPw, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_TRUE(f.buka()->terbuka());  // the old file is untouched
}

TEST(Db, NewFileHasOwnerOnlyMode) {
    DbFile f;
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(f.path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Db, MissingFileFailsAndIsNotCreated) {
    QTemporaryDir dir;
    const QString p = dir.filePath("tidakada.db");
    Conn c;
    EXPECT_FALSE(c.buka(p, kPw));
    EXPECT_EQ(c.error(), "File database tidak ditemukan");
    EXPECT_FALSE(QFile::exists(p));
    EXPECT_FALSE(c.buka(QString(), kPw));
}

TEST(Db, EmptyOrPlainFilesAreNotDatabases) {
    QTemporaryDir dir;
    const QString kosong = dir.filePath("kosong.db");
    { QFile f(kosong); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    Conn c;
    EXPECT_FALSE(c.buka(kosong, kPw));
    const QString teks = dir.filePath("teks.db");
    {
        QFile f(teks);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3\0 bukan database sama sekali, hanya teks biasa.");
    }
    EXPECT_FALSE(c.buka(teks, kPw));
}

TEST(Db, ReadOnlyFileFails) {
    DbFile f;
    ASSERT_EQ(::chmod(QFile::encodeName(f.path).constData(), 0444), 0);
    Conn c;
    EXPECT_FALSE(c.buka(f.path, kPw));
    EXPECT_EQ(c.error(), "File database hanya bisa dibaca");
    ::chmod(QFile::encodeName(f.path).constData(), 0600);
}

TEST(Db, LockedFileFails) {
    DbFile f;
    auto holder = f.buka();
    ASSERT_TRUE(holder->exec("PRAGMA locking_mode = EXCLUSIVE"));
    ASSERT_TRUE(holder->exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(holder->exec("CREATE TABLE t (a)"));
    Conn c;
    EXPECT_FALSE(c.buka(f.path, kPw));
    EXPECT_EQ(c.error(), "File database sedang dikunci oleh program lain");
    ASSERT_TRUE(holder->exec("COMMIT"));
    holder->tutup();
    EXPECT_TRUE(c.buka(f.path, kPw));
}

// A test's lock wait and waiting hook go back to what they were when its
// guard goes, however the test ends (a failing ASSERT returns early), and
// guards inside guards put back their own.
TEST(Db, TheLockWaitGuardPutsBackTheWaitAndTheHook) {
    const int awal = db::batasTungguKunci();
    ASSERT_FALSE(db::penungguKunci());
    int luar = 0, dalam = 0;
    [&] {
        test::TungguKunciUji a(100, [&](bool) { ++luar; });
        {
            test::TungguKunciUji b(5, [&](bool) { ++dalam; });
            EXPECT_EQ(db::batasTungguKunci(), 5);
            db::penungguKunci()(true);
        }
        EXPECT_EQ(db::batasTungguKunci(), 100);
        db::penungguKunci()(true);
        test::TungguKunciUji c(0);  // the wait alone: the hook stays
        EXPECT_EQ(db::batasTungguKunci(), 0);
        db::penungguKunci()(false);
        return;  // as a failing assertion leaves the test
    }();
    EXPECT_EQ(luar, 2);
    EXPECT_EQ(dalam, 1);
    EXPECT_EQ(db::batasTungguKunci(), awal);
    EXPECT_FALSE(db::penungguKunci());
}

// A write meeting another connection's lock waits for it (telling the
// waiting hook) and goes through once it is let go; it fails as locked only
// when the lock is kept past the wait.
TEST(Db, AWriteWaitsForAnotherConnectionsShortWork) {
    DbFile f;
    auto a = f.buka();
    auto b = f.buka();
    ASSERT_TRUE(a->exec("CREATE TABLE t (x)"));
    ASSERT_TRUE(a->exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(a->exec("INSERT INTO t VALUES (1)"));
    QStringList jejak;
    int ditunggu = 0;
    // b waits on this thread: a ends its transaction from the hook, as b
    // begins to wait.
    test::TungguKunciUji tunggu(100000, [&](bool menunggu) {
        jejak << (menunggu ? "tunggu" : "selesai");
        if (menunggu && ++ditunggu == 1) {
            EXPECT_TRUE(a->exec("COMMIT")) << a->error().toStdString();
        }
    });
    EXPECT_TRUE(b->exec("INSERT INTO t VALUES (2)")) << b->error().toStdString();
    EXPECT_EQ(jejak, QStringList({"tunggu", "selesai"}));
    EXPECT_EQ(b->scalar("SELECT count(*) FROM t")->toInt(), 2);
    // Kept past the wait: locked.
    jejak.clear();
    tunggu.setBatas(30);
    tunggu.setPenunggu([&](bool menunggu) { jejak << (menunggu ? "tunggu" : "selesai"); });
    ASSERT_TRUE(a->exec("BEGIN IMMEDIATE"));
    EXPECT_FALSE(b->exec("INSERT INTO t VALUES (3)"));
    EXPECT_EQ(b->error(), "File database sedang dikunci oleh program lain");
    EXPECT_EQ(jejak, QStringList({"tunggu", "selesai"}));
    ASSERT_TRUE(a->exec("ROLLBACK"));
}

// Inside a short-wait scope a call meeting another connection's lock gives
// up at once (the long wait is never reached: the test would hang for it),
// tells no waiting hook and marks the scope and the scopes around it; a
// read a writer holds the pending lock against fails the same way. Out of
// the scope the long wait holds again.
TEST(Db, AShortWaitScopeGivesUpOnALockAndSaysSo) {
    DbFile f;
    auto a = f.buka();
    auto b = f.buka();
    ASSERT_TRUE(a->exec("CREATE TABLE t (x)"));
    ASSERT_TRUE(a->exec("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(b->scalar("SELECT count(*) FROM t")->toInt(), 1);  // b knows the table
    int dipanggil = 0;
    test::TungguKunciUji tunggu(3600000, [&](bool) { ++dipanggil; });
    ASSERT_TRUE(a->exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(a->exec("INSERT INTO t VALUES (2)"));
    {
        db::TungguSingkat luar;
        {
            db::TungguSingkat dalam;
            EXPECT_EQ(db::TungguSingkat::aktif(), &dalam);
            bool ok = true;
            b->query("SELECT count(*) FROM t", {}, &ok);
            EXPECT_FALSE(ok);
            EXPECT_EQ(b->error(), "File database sedang dikunci oleh program lain");
            EXPECT_TRUE(dalam.terkunci());
            EXPECT_FALSE(b->exec("INSERT INTO t VALUES (3)"));
            dalam.lupakan();
            EXPECT_FALSE(dalam.terkunci());
            EXPECT_FALSE(b->exec("INSERT INTO t VALUES (3)"));
        }
        EXPECT_EQ(db::TungguSingkat::aktif(), &luar);
        EXPECT_TRUE(luar.terkunci());
    }
    EXPECT_EQ(db::TungguSingkat::aktif(), nullptr);
    EXPECT_EQ(dipanggil, 0);
    ASSERT_TRUE(a->exec("COMMIT"));
    // Free again: the scope's calls run as any other and it stays unmarked.
    db::TungguSingkat t;
    EXPECT_EQ(b->scalar("SELECT count(*) FROM t")->toInt(), 2);
    EXPECT_FALSE(t.terkunci());
}

// "tenggat()" in a condition turns true once the time set on the
// statement's connection has passed: a scan that finds nothing stops there.
TEST(Db, TheDeadlineFunctionStopsAScanOnTime) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (x)"));
    ASSERT_TRUE(c->exec("INSERT INTO t VALUES (1), (2), (3)"));
    db::Stmt st = c->prepare("SELECT x FROM t WHERE x = 99 OR tenggat()");
    EXPECT_FALSE(st.next());  // no time set: nothing is found
    ASSERT_FALSE(st.failed()) << st.error().toStdString();
    st.reset();
    st.setTenggat(std::chrono::steady_clock::now());
    ASSERT_TRUE(st.next());  // the time is up: the first row scanned is given
    EXPECT_EQ(st.value(0).toInt(), 1);
    st.hapusTenggat();
    EXPECT_FALSE(st.next());
}

TEST(Db, UnopenedConnectionFailsQueries) {
    Conn c;
    bool ok = true;
    auto rs = c.query("SELECT 1", {}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(rs.kosong());
    EXPECT_FALSE(c.exec("SELECT 1"));
    EXPECT_EQ(c.error(), "Koneksi database belum dibuka");
    EXPECT_FALSE(c.scalar("SELECT 1").has_value());
    EXPECT_FALSE(c.terbuka());
}

TEST(Db, BoundValuesRoundTrip) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a TEXT COLLATE NOCASE, b INTEGER, c REAL, d BLOB, e TEXT)"));
    const QString aneh = QStringLiteral("O'Neil \"kutip\"; DROP TABLE t; -- Ülkü 水");
    ASSERT_TRUE(c->exec("INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                        {aneh, 42, 2.5, QByteArray("\x01\x02", 2),
                         QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))}));
    EXPECT_EQ(c->changes(), 1);
    ASSERT_TRUE(c->exec("INSERT INTO t (a) VALUES (?)", {QVariant()}));
    // NOCASE folds the letters A-Z only.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t WHERE a = ?", {QStringLiteral("o'nEIL \"kutip\"; drop TABLE t; -- Ülkü 水")})->toInt(), 1);
    auto rs = c->query("SELECT * FROM t WHERE a = ?", {aneh});
    ASSERT_EQ(rs.jumlah(), 1);
    EXPECT_EQ(rs.kolom, QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(rs.nilai(0, "A").toString(), aneh);
    EXPECT_EQ(rs.nilai(0, "b").toLongLong(), 42);
    EXPECT_DOUBLE_EQ(rs.nilai(0, "c").toDouble(), 2.5);
    EXPECT_EQ(rs.nilai(0, "d").toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(rs.nilai(0, "e").toString(), "2024-02-29 13:05:09");
    EXPECT_TRUE(rs.nilai(0, "tidakada").isNull());
    EXPECT_TRUE(rs.nilai(5, 0).isNull());
    auto st = c->prepare("SELECT a, b FROM t WHERE a IS NULL");
    ASSERT_TRUE(st.ok());
    ASSERT_TRUE(st.next());
    EXPECT_TRUE(st.isNull(0));
    EXPECT_TRUE(st.value("a").isNull());
    EXPECT_EQ(st.columnName(1), "b");
    EXPECT_EQ(st.declType(0), "TEXT");
    EXPECT_EQ(st.columnIndex("B"), 1);
    EXPECT_FALSE(st.next());
    EXPECT_FALSE(st.failed());
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t")->toLongLong(), 2);
    EXPECT_TRUE(c->scalar("SELECT a FROM t WHERE b = 7")->isNull());
}

TEST(Db, WrongParameterCountAndBadSqlFail) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a)"));
    EXPECT_FALSE(c->exec("INSERT INTO t VALUES (?)", {}));
    EXPECT_FALSE(c->exec("INSERT INTO t VALUES (?)", {1, 2}));
    EXPECT_FALSE(c->exec("INSERT INTO nope VALUES (1)"));
    EXPECT_FALSE(c->error().isEmpty());
    bool ok = true;
    c->query("SELEC", {}, &ok);
    EXPECT_FALSE(ok);

    // One call runs one statement: a second one is refused, not dropped.
    EXPECT_FALSE(c->exec("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)"));
    EXPECT_FALSE(c->exec("INSERT INTO t VALUES (?); DELETE FROM t", {3}));
    EXPECT_FALSE(c->prepare("SELECT 1; SELECT 2").ok());
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t")->toLongLong(), 0);
    // A closing semicolon, blanks or a comment behind the statement are fine.
    EXPECT_TRUE(c->exec("INSERT INTO t VALUES (4);"));
    EXPECT_TRUE(c->exec("INSERT INTO t VALUES (5);  \n -- akhir"));
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t")->toLongLong(), 2);
}

// SQLite's length() and LIKE stop at a NUL: a text holding one is refused
// at the binding, so it can neither slip past a length check nor hide its
// tail from a search.
TEST(Db, TextWithANulIsRefused) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a TEXT CHECK(length(a) <= 5))"));
    const QString nul = QStringLiteral("ab") + QChar(u'\0') + QString(300, QLatin1Char('x'));
    EXPECT_FALSE(c->exec("INSERT INTO t VALUES (?)", {nul}));
    EXPECT_TRUE(c->error().contains("NUL")) << c->error().toStdString();
    bool ok = true;
    c->query("SELECT * FROM t WHERE a LIKE '%' || ? || '%'", {nul}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t")->toLongLong(), 0);
    EXPECT_TRUE(c->exec("INSERT INTO t VALUES (?)", {QStringLiteral("abc")}));
}

// A value read as the file holds it binds again as that very value, also
// after its bytes were read: text
// that is not UTF-8 or holds a NUL (written by another program), a blob,
// numbers, NULL. A NUL in a text bound to a read is refused without calling
// the read a save.
TEST(Db, AValueReadAsStoredBindsAgainAsTheSameValue) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a)"));
    ASSERT_TRUE(c->exec("INSERT INTO t VALUES (CAST(x'41C9' AS TEXT)), (CAST(x'FF' AS TEXT)), "
                        "(CAST(x'410042' AS TEXT)), (CAST(x'410043' AS TEXT)), (x'C9'), (7), (2.5), (NULL), ('abc')"));
    db::Stmt st = c->prepare("SELECT a, rowid, hex(a) FROM t");
    int n = 0;
    for (; st.next(); ++n) {
        // Its bytes as stored (a number's as its text), no bytes for NULL.
        const QByteArrayView b = st.baitMentah(0);
        EXPECT_EQ(b.toByteArray(), QByteArray::fromHex(st.value(2).toByteArray()));
        EXPECT_EQ(b.isNull(), st.isNull(0));
        const QVariant v = st.nilaiMentah(0);
        const auto sama = c->scalar("SELECT group_concat(rowid) FROM t WHERE a IS ?1 AND typeof(a) = typeof(?1)", {v});
        ASSERT_TRUE(sama) << c->error().toStdString();
        EXPECT_EQ(sama->toString(), st.value(1).toString());
    }
    EXPECT_FALSE(st.failed());
    EXPECT_EQ(n, 9);
    const QString nul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    bool ok = true;
    c->query("SELECT * FROM t WHERE a = ?", {nul}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(c->error().contains("NUL")) << c->error().toStdString();
    EXPECT_FALSE(c->error().contains("disimpan")) << c->error().toStdString();
    EXPECT_FALSE(c->exec("INSERT INTO t VALUES (?)", {nul}));
    EXPECT_TRUE(c->error().contains("disimpan")) << c->error().toStdString();
}

// A row's cells read at once are each cell's text read on its own, over
// every kind of stored value: numbers made text, NULL, a blob, text with a
// NUL inside or bytes that are not UTF-8, an empty and a long text.
TEST(Db, ARowReadAtOnceIsEachCellReadOnItsOwn) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a, b, c)"));
    ASSERT_TRUE(c->exec("INSERT INTO t VALUES (7, 2.5, NULL), (-9223372036854775808, 1e300, x'C900FF'), "
                        "(CAST(x'410042' AS TEXT), CAST(x'FF' AS TEXT), ''), (NULL, 'Ülkü 水', 0.1), "
                        "(printf('%.*c', 3000, 'x'), x'', -0.0)"));
    db::Stmt sekaligus = c->prepare("SELECT a, b, c FROM t ORDER BY rowid");
    db::Stmt satu = c->prepare("SELECT a, b, c FROM t ORDER BY rowid");
    int n = 0;
    for (; sekaligus.next(); ++n) {
        ASSERT_TRUE(satu.next());
        const char* p[4] = {};
        int len[4] = {};
        // More cells asked for than the row has: its own three.
        ASSERT_EQ(sekaligus.teksMentahBaris(4, p, len), 3);
        for (int i = 0; i < 3; ++i) {
            int l = 0;
            const char* q = satu.teksMentah(i, &l);
            EXPECT_EQ(p[i] == nullptr, q == nullptr) << n << "," << i;
            EXPECT_EQ(QByteArrayView(p[i], len[i]), QByteArrayView(q, l)) << n << "," << i;
        }
    }
    EXPECT_EQ(n, 5);
    EXPECT_FALSE(sekaligus.failed());
}

// A statement that ends the whole transaction (a full disk, a trigger's
// RAISE(ROLLBACK)) leaves its own reason; no ROLLBACK is sent for a
// transaction that no longer exists.
TEST(Db, AFailedStatementKeepsItsReasonPastTheRollback) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a)"));
    ASSERT_TRUE(c->exec("CREATE TRIGGER tolak BEFORE INSERT ON t WHEN NEW.a = 'x' "
                        "BEGIN SELECT RAISE(ROLLBACK, 'alasan asli'); END"));
    {
        db::Transaksi t(*c);
        ASSERT_TRUE(t.ok());
        ASSERT_TRUE(c->exec("INSERT INTO t VALUES (1)"));
        EXPECT_FALSE(c->exec("INSERT INTO t VALUES ('x')"));
        EXPECT_EQ(c->error(), "alasan asli");
        EXPECT_FALSE(t.commit());
        EXPECT_EQ(c->error(), "alasan asli");
    }
    EXPECT_EQ(c->error(), "alasan asli");
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t")->toLongLong(), 0);

    // A full database: the reason in Indonesian, and it outlives the
    // transaction's end.
    ASSERT_TRUE(c->exec("DROP TRIGGER tolak"));
    const qint64 halaman = c->scalar("PRAGMA page_count")->toLongLong();
    ASSERT_TRUE(c->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(halaman + 1)));
    {
        db::Transaksi t(*c);
        ASSERT_TRUE(t.ok());
        bool gagal = false;
        for (int i = 0; i < 200 && !gagal; ++i)
            gagal = !c->exec("INSERT INTO t VALUES (?)", {QString(500, QLatin1Char('y'))});
        ASSERT_TRUE(gagal);
        EXPECT_EQ(c->error(), "Disk penuh: data tidak bisa ditulis ke file database");
    }
    EXPECT_EQ(c->error(), "Disk penuh: data tidak bisa ditulis ke file database");
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t")->toLongLong(), 0);
}

TEST(Db, TransactionCommitsOrRollsBack) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a)"));
    {
        db::Transaksi t(*c);
        ASSERT_TRUE(t.ok());
        EXPECT_TRUE(c->exec("INSERT INTO t VALUES (1)"));
        EXPECT_TRUE(c->exec("INSERT INTO t VALUES (2)"));
    }  // no commit: rolled back
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t")->toInt(), 0);
    {
        db::Transaksi t(*c);
        EXPECT_TRUE(c->exec("INSERT INTO t VALUES (1)"));
        EXPECT_TRUE(t.commit());
    }
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t")->toInt(), 1);
    // The data is there for a new connection too.
    EXPECT_EQ(f.buka()->scalar("SELECT count(*) FROM t")->toInt(), 1);
}

TEST(Db, NestedTransactionsBecomeSavepoints) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE t (a)"));
    {
        db::Transaksi luar(*c);
        ASSERT_TRUE(luar.ok());
        EXPECT_TRUE(c->dalamTransaksi());
        EXPECT_TRUE(c->exec("INSERT INTO t VALUES (1)"));
        {
            db::Transaksi dalam(*c);
            ASSERT_TRUE(dalam.ok());
            EXPECT_TRUE(c->exec("INSERT INTO t VALUES (2)"));
        }  // inner part undone only
        {
            db::Transaksi dalam(*c);
            EXPECT_TRUE(c->exec("INSERT INTO t VALUES (3)"));
            EXPECT_TRUE(dalam.commit());
        }
        EXPECT_TRUE(c->dalamTransaksi());
        EXPECT_TRUE(luar.commit());
    }
    EXPECT_FALSE(c->dalamTransaksi());
    auto rs = c->query("SELECT a FROM t ORDER BY a");
    ASSERT_EQ(rs.jumlah(), 2);
    EXPECT_EQ(rs.nilai(1, 0).toInt(), 3);
    {
        db::Transaksi luar(*c);
        {
            db::Transaksi dalam(*c);
            EXPECT_TRUE(c->exec("INSERT INTO t VALUES (4)"));
            EXPECT_TRUE(dalam.commit());
        }
    }  // the outer one rolls the committed inner part back too
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t")->toInt(), 2);
}

TEST(Db, StatementsOutliveTheirConnectionObject) {
    DbFile f;
    db::Stmt st;
    {
        auto c = f.buka();
        ASSERT_TRUE(c->exec("CREATE TABLE t (a)"));
        ASSERT_TRUE(c->exec("INSERT INTO t VALUES ('x')"));
        st = c->prepare("SELECT a FROM t");
    }
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toString(), "x");
}

TEST(Db, SchemaReads) {
    DbFile f;
    auto c = f.buka();
    ASSERT_TRUE(c->exec("CREATE TABLE Satu (Kode TEXT PRIMARY KEY, Nilai INTEGER NOT NULL)"));
    EXPECT_TRUE(c->adaTabel("Satu"));
    EXPECT_TRUE(c->adaTabel("satu"));
    EXPECT_FALSE(c->adaTabel("Dua"));
    auto k = c->kolomTabel("Satu");
    ASSERT_TRUE(k.has_value());
    ASSERT_EQ(k->size(), 2u);
    EXPECT_EQ((*k)[0].nama, "Kode");
    EXPECT_TRUE((*k)[0].primaryKey);
    EXPECT_EQ((*k)[1].tipe, "INTEGER");
    EXPECT_TRUE((*k)[1].notNull);
    EXPECT_TRUE(c->kolomTabel("Dua")->empty());
    EXPECT_FALSE(c->kolomTabel("x'); DROP TABLE Satu; --").has_value());
}

TEST(Db, SafeNames) {
    struct Case { const char* nama; bool aman; };
    const Case cases[] = {{"MasterWilayah", true}, {"_a1", true}, {"Nilai00", true},
                          {"", false}, {"1abc", false}, {"a b", false}, {"a'b", false},
                          {"a\"b", false}, {"a;b", false}, {"tabel-x", false},
                          {"Ülkü", false}, {"Kode\n", false}, {"Kode\r\n", false},
                          {"\nKode", false}};
    for (const auto& k : cases) {
        EXPECT_EQ(db::namaAman(QString::fromUtf8(k.nama)), k.aman) << k.nama;
        EXPECT_EQ(db::kutipNama(QString::fromUtf8(k.nama)).isEmpty(), !k.aman) << k.nama;
    }
    EXPECT_EQ(db::kutipNama("Kode"), "\"Kode\"");
    EXPECT_FALSE(db::namaAman(QString(65, 'a')));
}

// A literal made by kutipTeks reads back, through SQLite, as the text it
// was made of, whatever quotes it holds; a text with a NUL makes none.
TEST(Db, QuotedTextReadsBackAsItself) {
    DbFile f;
    auto c = f.buka();
    for (const QString& t : {QString(), QStringLiteral("MasterTagihan"), QStringLiteral("O'Brien"),
                             QStringLiteral("''"), QStringLiteral("a'); DROP TABLE t; --"), QStringLiteral("\u00E9\"x\"")}) {
        const QString lit = db::kutipTeks(t);
        const auto v = c->scalar("SELECT " + lit);
        ASSERT_TRUE(v) << lit.toStdString();
        EXPECT_EQ(v->toString(), t) << lit.toStdString();
    }
    EXPECT_EQ(db::kutipTeks(QStringLiteral("MasterTagihan")), "'MasterTagihan'");
    EXPECT_TRUE(db::kutipTeks(QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")).isEmpty());
}

TEST(Db, DateTimeText) {
    const QDateTime t(QDate(2023, 9, 19), QTime(18, 43, 7));
    EXPECT_EQ(db::tulisTanggalWaktu(t), "2023-09-19 18:43:07");
    EXPECT_EQ(db::bacaTanggalWaktu("2023-09-19 18:43:07"), t);
    EXPECT_EQ(db::bacaTanggalWaktu("2023-09-19"), QDateTime(QDate(2023, 9, 19), QTime(0, 0)));
    EXPECT_FALSE(db::bacaTanggalWaktu("19/09/2023").isValid());
    EXPECT_FALSE(db::bacaTanggalWaktu(QVariant()).isValid());
    EXPECT_EQ(db::tulisTanggalWaktu(QDateTime()), "");
}

// A column's values read in steps, each step going on from the last value
// read, are its DISTINCT values: mixed case under NOCASE counted once (and
// not under BINARY), `_` `[` `{` (between the cases) in their place, text
// not UTF-8 or holding a NUL passed once (not met again for ever), numbers
// and an empty text kept, NULL left out, a value held by many rows (past
// them with a seek) once; values another connection writes between two
// steps are there when they sort after the place the read stands.
TEST(Db, DistinctValuesInStepsAreTheColumnsDistinctValues) {
    for (const char* kolom : {"a", "b"}) {
        SCOPED_TRACE(kolom);
        DbFile f;
        auto c = f.buka();
        ASSERT_TRUE(c->exec("CREATE TABLE t (a TEXT COLLATE NOCASE, b TEXT)"));
        ASSERT_TRUE(c->exec("CREATE INDEX t_a ON t (a)"));
        ASSERT_TRUE(c->exec("CREATE INDEX t_b ON t (b)"));
        ASSERT_TRUE(c->exec("INSERT INTO t (a) VALUES ('abc'), ('ABC'), ('aBc'), ('a_b'), ('A_B'), ('a[b'), ('a{b'), "
                            "('A{B'), (CAST(X'FF41' AS TEXT)), (CAST(X'C3' AS TEXT)), (CAST(X'410042' AS TEXT)), "
                            "(CAST(X'410043' AS TEXT)), (CAST(X'FF41' AS TEXT)), (NULL), (12), (12.5), (''), "
                            "('Z'), ('z'), ('y')"));
        // A value of many rows: the values after it are sought one by one.
        for (int i = 0; i < 400; ++i) ASSERT_TRUE(c->exec(i % 2 ? "INSERT INTO t (a) VALUES ('m')" : "INSERT INTO t (a) VALUES ('M')"));
        ASSERT_TRUE(c->exec("UPDATE t SET b = a"));
        auto lain = f.buka();
        db::LangkahBerbeda l(*c, "t", kolom);
        l.setBatasLangkah(1);
        int langkah = 0;
        while (!l.selesai() && langkah < 100) {
            ASSERT_TRUE(l.langkah()) << l.error().toStdString();
            // Past "A_B" (a few steps in): a duplicate of a value passed,
            // one after every value, one of a value to come.
            if (++langkah == 4) {
                ASSERT_TRUE(lain->exec("INSERT INTO t VALUES ('ABC', 'ABC'), ('zz', 'zz'), ('Y', 'Y')"));
            }
        }
        ASSERT_TRUE(l.selesai()) << "not ended after " << langkah << " steps";
        QStringList sql;
        db::Stmt st = c->prepare(QStringLiteral("SELECT DISTINCT %1 FROM t WHERE %1 IS NOT NULL ORDER BY %1").arg(kolom));
        while (st.next()) sql << QString::fromUtf8(st.baitMentah(0));
        ASSERT_EQ(l.nilai().size(), sql.size()) << l.nilai().join('|').toStdString() << " / "
                                                << sql.join('|').toStdString();
        // Values equal in the order (NOCASE: without case, up to a NUL) may
        // be listed as any of them.
        const bool nocase = QLatin1String(kolom) == QLatin1String("a");
        auto sama = [nocase](QString t) { return nocase ? t.left(t.indexOf(QChar(0))).toCaseFolded() : t; };
        for (int i = 0; i < sql.size(); ++i) EXPECT_EQ(sama(l.nilai()[i]), sama(sql[i])) << i;
        // At once, as the boxes read it.
        const auto semua = db::nilaiBerbeda(*c, "t", kolom);
        ASSERT_TRUE(semua);
        EXPECT_EQ(semua->size(), sql.size());
    }
}
