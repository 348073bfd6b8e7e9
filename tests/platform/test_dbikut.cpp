// Another file put at the path of the open one, as the program's several
// connections meet it: objects on one SQLite connection following it as one,
// an open that waited for a lock meanwhile, a write of the program still
// open on the old file, and a file removed or emptied under the connection.
#include "dbfile.h"
#include "platform/db.h"
#include "testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdio>

using namespace vandrel;
using namespace vandrel::db;
using vandrel::test::DbFile;
using vandrel::test::kDiganti;
using vandrel::test::kDitolak;
using vandrel::test::kPw;

namespace {

const QString kHilang = QStringLiteral("File database tidak ditemukan lagi");

// A file with table t: row 1 whose b is "lama", and `lagi` rows more of
// some 200 bytes each (so that a write over all of them outgrows a small
// cache).
std::shared_ptr<Conn> bukaDenganBaris(DbFile& f, int lagi = 0) {
    auto c = f.buka();
    EXPECT_TRUE(c->exec("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
    EXPECT_TRUE(c->exec("INSERT INTO t VALUES (1, 'lama')"));
    if (lagi > 0) {
        EXPECT_TRUE(c->exec("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                            "INSERT INTO t SELECT i, 'baris ' || i || ' ' || hex(randomblob(96)) FROM n",
                            {lagi + 1}));
    }
    return c;
}

QString bacaB(Conn& c) { return c.scalar("SELECT b FROM t WHERE a = 1").value_or("<gagal>").toString(); }

bool pindah(const QString& dari, const QString& ke) {
    return std::rename(QFile::encodeName(dari).constData(), QFile::encodeName(ke).constData()) == 0;
}

}  // namespace

// Two objects on one SQLite connection (as every screen's reconnect hands
// out) across a file renamed over theirs: both read the new file through
// one connection, so one sees what the other wrote in its open transaction
// and writes beside it without waiting for a lock; the copy of searched text
// made ready through one is searched through both; the first write after it
// is refused once, not once per object.
TEST(FileDigantiBersama, ObjectsOnOneConnectionFollowTheNewFileAsOne) {
    int tunggu = 0;
    test::TungguKunciUji batas(50, [&tunggu](bool mulai) { tunggu += mulai ? 1 : 0; });
    DbFile f;
    auto a = bukaDenganBaris(f);
    ASSERT_TRUE(a->exec("INSERT INTO t VALUES (2, 'air bersih')"));
    auto b = Conn::bersama(*a);
    ASSERT_TRUE(b);
    ASSERT_TRUE(a->daftarSalinanCari("s", "t", "b")) << a->error().toStdString();
    const QString cari = QStringLiteral("SELECT count(*) FROM t WHERE cari_salinan('s', rowid, ?) = 1");
    ASSERT_EQ(b->scalar(cari, {"bersih"}).value_or(-1).toInt(), 1) << b->error().toStdString();
    ASSERT_TRUE(test::gantiDenganSalinan(f.path, kPw,
                                         {"UPDATE t SET b = 'baru' WHERE a = 1",
                                          "INSERT INTO t VALUES (3, 'air bersih lagi')"}));
    EXPECT_EQ(bacaB(*a), "baru");
    EXPECT_EQ(bacaB(*b), "baru");
    for (Conn* c : {b.get(), a.get()})
        EXPECT_EQ(c->scalar(cari, {"bersih"}).value_or(-1).toInt(), 2) << c->error().toStdString();
    EXPECT_FALSE(b->exec("UPDATE t SET b = 'x' WHERE a = 1"));
    EXPECT_EQ(b->error(), kDitolak);
    EXPECT_TRUE(a->exec("UPDATE t SET b = 'disimpan' WHERE a = 1")) << a->error().toStdString();
    {
        Transaksi tr(*a);
        ASSERT_TRUE(tr.ok()) << a->error().toStdString();
        ASSERT_TRUE(a->exec("UPDATE t SET b = 'dalam' WHERE a = 1"));
        EXPECT_EQ(bacaB(*b), "dalam");
        EXPECT_TRUE(b->exec("UPDATE t SET b = 'di samping' WHERE a = 2")) << b->error().toStdString();
        EXPECT_TRUE(tr.commit()) << a->error().toStdString();
    }
    EXPECT_EQ(tunggu, 0);
    auto baca = f.buka();
    EXPECT_EQ(bacaB(*baca), "dalam");
    EXPECT_EQ(baca->scalar("SELECT b FROM t WHERE a = 2").value_or("<gagal>").toString(), "di samping");
    EXPECT_EQ(a->scalar(cari, {"bersih"}).value_or(-1).toInt(), 1) << a->error().toStdString();
}

// An open that waits for another connection's lock while a copy is renamed
// over the path (the rename and the lock's end made by the wait itself, so
// in that order): the connection knows the file it opened, not the one at
// the path after it, and so follows the copy: reads it, refuses the first
// write as the file replaced, and writes the next into it.
TEST(FileDiganti, AFileRenamedOverWhileTheOpenWaitsForALockIsFollowed) {
    DbFile f;
    bukaDenganBaris(f);
    const QString salinan = test::salinanDiubah(f.path, kPw, {"UPDATE t SET b = 'baru'"});
    ASSERT_FALSE(salinan.isEmpty());
    Conn pengunci;
    ASSERT_TRUE(pengunci.buka(f.path, kPw)) << pengunci.error().toStdString();
    ASSERT_TRUE(pengunci.exec("BEGIN EXCLUSIVE"));
    int menunggu = 0;
    test::TungguKunciUji tunggu(20000, [&](bool mulai) {
        if (!mulai || menunggu++ > 0) return;
        EXPECT_TRUE(pindah(salinan, f.path));
        EXPECT_TRUE(pengunci.exec("ROLLBACK")) << pengunci.error().toStdString();
    });
    Conn c;
    ASSERT_TRUE(c.buka(f.path, kPw)) << c.error().toStdString();
    ASSERT_EQ(menunggu, 1);
    EXPECT_EQ(bacaB(c), "baru");
    EXPECT_FALSE(c.exec("UPDATE t SET b = 'x'"));
    EXPECT_EQ(c.error(), kDitolak);
    EXPECT_TRUE(c.exec("UPDATE t SET b = 'disimpan'")) << c.error().toStdString();
    EXPECT_EQ(bacaB(*f.buka()), "disimpan");
}

// A write transaction of the program's on the old file (a worker's, grown
// beyond its cache, so its journal lies at the path's "-journal") while a
// backup is renamed over the path: neither the main connection's next
// statements nor a new open read the backup while that journal would be
// played into it; once the worker's commit is refused (rolled back, the
// journal gone) the main connection follows the backup, which holds every
// row it held, unharmed.
TEST(FileDiganti, TheProgramsWriteOnTheOldFileIsNeverPlayedIntoTheNewOne) {
    test::TungguKunciUji batas(50);
    DbFile f;
    auto utama = bukaDenganBaris(f, 3000);
    // The backup holds more than the file it replaces: a journal played
    // into it would cut it back to the old file's size.
    const QString cadangan = test::salinanDiubah(
        f.path, kPw, {"UPDATE t SET b = 'cadangan' WHERE a = 1", "INSERT INTO t SELECT a + 10000, b FROM t WHERE a > 1"});
    ASSERT_FALSE(cadangan.isEmpty());
    const QString jurnal = f.path + QStringLiteral("-journal");
    Conn pekerja;
    ASSERT_TRUE(pekerja.buka(*utama->kunciBuka())) << pekerja.error().toStdString();
    ASSERT_TRUE(pekerja.exec("PRAGMA cache_size = 8"));
    {
        Transaksi tr(pekerja);
        ASSERT_TRUE(tr.ok()) << pekerja.error().toStdString();
        ASSERT_TRUE(pekerja.exec("UPDATE t SET b = b || ' diubah'")) << pekerja.error().toStdString();
        ASSERT_GT(QFileInfo(jurnal).size(), 0);
        ASSERT_TRUE(pindah(cadangan, f.path));
        // The main connection's next statements: reads of the old file
        // (locked by the worker meanwhile) and a write refused.
        (void)utama->scalar("SELECT count(*) FROM t");
        (void)utama->query("SELECT b FROM t WHERE a = 1");
        EXPECT_FALSE(utama->exec("UPDATE t SET b = 'z' WHERE a = 1"));
        Conn baru;
        EXPECT_FALSE(baru.buka(f.path, kPw));
        EXPECT_TRUE(baru.sibuk()) << baru.error().toStdString();
        EXPECT_FALSE(tr.commit());
        EXPECT_EQ(pekerja.error(), kDiganti + QStringLiteral(": data belum disimpan."));
    }
    EXPECT_FALSE(QFile::exists(jurnal));
    EXPECT_EQ(bacaB(*utama), "cadangan");
    Conn periksa;
    ASSERT_TRUE(periksa.buka(f.path, kPw)) << periksa.error().toStdString();
    EXPECT_EQ(periksa.scalar("PRAGMA integrity_check").value_or("<gagal>").toString(), "ok");
    EXPECT_EQ(bacaB(periksa), "cadangan");
    EXPECT_EQ(periksa.scalar("SELECT count(*) FROM t").value_or(-1).toInt(), 6001);
    EXPECT_EQ(periksa.scalar("SELECT count(*) FROM t WHERE b LIKE '% diubah'").value_or(-1).toInt(), 0);
    EXPECT_EQ(periksa.scalar("SELECT count(*) FROM t WHERE b LIKE 'baris %'").value_or(-1).toInt(), 6000);
}

// A file removed from under the open connection: a save, a save in a
// transaction and a refill say it is gone (no row of it shown as data);
// put back, it is read again.
TEST(FileDiganti, ARemovedFileIsSaidToBeGoneOnASaveAndARefill) {
    DbFile f;
    auto c = bukaDenganBaris(f);
    const QString simpan = f.dir.filePath("dipindah.db");
    ASSERT_TRUE(pindah(f.path, simpan));
    EXPECT_FALSE(c->exec("UPDATE t SET b = 'x'"));
    EXPECT_TRUE(c->error().startsWith(kHilang)) << c->error().toStdString();
    {
        Transaksi tr(*c);
        EXPECT_FALSE(tr.ok());
        EXPECT_TRUE(c->error().startsWith(kHilang)) << c->error().toStdString();
    }
    bool ok = true;
    const RecordSet rs = c->query("SELECT b FROM t", {}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(rs.kosong());
    EXPECT_TRUE(c->error().startsWith(kHilang)) << c->error().toStdString();
    // Removed while a save's transaction is open: its commit says so.
    ASSERT_TRUE(pindah(simpan, f.path));
    EXPECT_EQ(bacaB(*c), "lama");
    {
        Transaksi tr(*c);
        ASSERT_TRUE(tr.ok()) << c->error().toStdString();
        ASSERT_TRUE(c->exec("UPDATE t SET b = 'disimpan'"));
        ASSERT_TRUE(pindah(f.path, simpan));
        EXPECT_FALSE(tr.commit());
        EXPECT_TRUE(c->error().startsWith(kHilang)) << c->error().toStdString();
    }
    ASSERT_TRUE(pindah(simpan, f.path));
    EXPECT_EQ(bacaB(*c), "lama");
}

// A file being copied over the open one: emptied where it lies (a copy
// written into it from its start), or an empty file renamed over it. A
// save and a read say so in the program's own words, never in SQLite's.
TEST(FileDiganti, AFileCaughtMidCopyIsSaidSoInIndonesian) {
    for (const bool diTempat : {true, false}) {
        SCOPED_TRACE(diTempat ? "emptied in place" : "an empty file renamed over it");
        DbFile f;
        auto c = bukaDenganBaris(f);
        if (diTempat) {
            ASSERT_TRUE(QFile::resize(f.path, 0));
        } else {
            const QString kosong = f.dir.filePath("kosong.db");
            QFile k(kosong);
            ASSERT_TRUE(k.open(QIODevice::WriteOnly));
            k.close();
            ASSERT_TRUE(pindah(kosong, f.path));
        }
        EXPECT_FALSE(c->exec("UPDATE t SET b = 'x'"));
        EXPECT_TRUE(c->error().startsWith(QStringLiteral("File database "))) << c->error().toStdString();
        bool ok = false;
        (void)c->query("SELECT b FROM t", {}, &ok);
        if (!ok) {
            EXPECT_TRUE(c->error().startsWith(QStringLiteral("File database "))) << c->error().toStdString();
        }
        EXPECT_FALSE(c->error().contains(QStringLiteral("no such"))) << c->error().toStdString();
        // What is at the path is not taken for a database: nothing was written into it.
        EXPECT_EQ(QFileInfo(f.path).size(), 0);
    }
}
