// Another file put at the path of the open one: what the connection reads
// and writes after it, and how often it tries a file there that will not
// open.
#include "dbfile.h"
#include "platform/db.h"
#include "testsupport.h"

#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace vandrel;
using namespace vandrel::db;
using vandrel::test::DbFile;
using vandrel::test::kDiganti;
using vandrel::test::kDitolak;
using vandrel::test::kPw;

namespace {


// A file with table t holding one row whose b is "lama".
std::shared_ptr<Conn> bukaDenganBaris(DbFile& f) {
    auto c = f.buka();
    EXPECT_TRUE(c->exec("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
    EXPECT_TRUE(c->exec("INSERT INTO t VALUES (1, 'lama')"));
    return c;
}

QString bacaB(Conn& c) { return c.scalar("SELECT b FROM t WHERE a = 1").value_or("<gagal>").toString(); }

QByteArray isiFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tries of a file at the path that would not open (each is logged).
int jumlahCoba(const test::TangkapPeringatan& p) {
    return static_cast<int>(p.teks().filter("yang tidak bisa dibuka").size());
}

const QDateTime kAwal(QDate(2026, 3, 2), QTime(8, 0), QTimeZone::utc());

}  // namespace

// A statement kept from before the rename, stepped once the connection has
// read the new file: it fails saying so, and gives no row of the old file.
TEST(FileDiganti, AStatementKeptFromBeforeGivesNothingOfTheOldFile) {
    DbFile f;
    auto c = bukaDenganBaris(f);
    Stmt disimpan = c->prepare("SELECT b FROM t WHERE a = 1");
    ASSERT_TRUE(disimpan.next());
    EXPECT_EQ(disimpan.value(0).toString(), "lama");
    disimpan.reset();
    Stmt berjalan = c->prepare("SELECT b FROM t");
    ASSERT_TRUE(berjalan.next());  // left standing on its row
    ASSERT_TRUE(test::gantiDenganSalinan(f.path, kPw, {"UPDATE t SET b = 'baru'"}));
    EXPECT_EQ(bacaB(*c), "baru");
    for (Stmt* st : {&disimpan, &berjalan}) {
        EXPECT_FALSE(st->next());
        EXPECT_TRUE(st->failed());
        EXPECT_EQ(st->error(), kDiganti);
    }
}

// A transaction begun before the rename: its commit is refused and rolled
// back, neither file holds what it wrote, and the save tried again goes to
// the new file.
TEST(FileDiganti, ATransactionBegunOnTheOldFileIsNotCommittedIntoIt) {
    DbFile f;
    auto c = bukaDenganBaris(f);
    const QString lama = f.dir.filePath("lama.db");  // the old file, still reachable
    ASSERT_EQ(::link(QFile::encodeName(f.path).constData(), QFile::encodeName(lama).constData()), 0);
    {
        Transaksi tr(*c);
        ASSERT_TRUE(tr.ok()) << c->error().toStdString();
        ASSERT_TRUE(c->exec("UPDATE t SET b = 'disimpan'"));
        ASSERT_TRUE(test::gantiDenganSalinan(f.path, kPw, {"UPDATE t SET b = 'baru'"}));
        EXPECT_FALSE(tr.commit());
        EXPECT_EQ(c->error(), kDitolak);
    }
    EXPECT_FALSE(c->dalamTransaksi());
    Conn bacaLama;
    ASSERT_TRUE(bacaLama.buka(lama, kPw)) << bacaLama.error().toStdString();
    EXPECT_EQ(bacaB(bacaLama), "lama");
    EXPECT_EQ(bacaB(*c), "baru");
    {
        Transaksi tr(*c);
        ASSERT_TRUE(tr.ok()) << c->error().toStdString();
        ASSERT_TRUE(c->exec("UPDATE t SET b = 'disimpan'"));
        ASSERT_TRUE(tr.commit()) << c->error().toStdString();
    }
    EXPECT_EQ(bacaB(*f.buka()), "disimpan");
    EXPECT_EQ(bacaB(bacaLama), "lama");
}

// A file that would not open (another kind of file) renamed over the open
// one, and then the right backup written into that same file (its inode
// taken again, as a copy to the path may get it): the backup is another file
// by its salt and is followed at once, the clock standing still.
TEST(FileDiganti, AGoodFileAtTheInodeOfOneThatWouldNotOpenIsFollowed) {
    test::FixedClock jam(kAwal);
    DbFile f;
    auto c = bukaDenganBaris(f);
    const QString cadangan = f.dir.filePath("cadangan.db");
    ASSERT_TRUE(QFile::copy(f.path, cadangan));
    {
        Conn k;
        ASSERT_TRUE(k.buka(cadangan, kPw));
        ASSERT_TRUE(k.exec("UPDATE t SET b = 'cadangan'"));
    }
    const QString asing = f.dir.filePath("asing.db");
    {
        QFile a(asing);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        ASSERT_EQ(a.write(QByteArray(4096, 'q')), 4096);
    }
    ASSERT_EQ(::rename(QFile::encodeName(asing).constData(), QFile::encodeName(f.path).constData()), 0);
    EXPECT_EQ(bacaB(*c), "lama");
    EXPECT_FALSE(c->exec("UPDATE t SET b = 'x'"));
    EXPECT_EQ(c->error(), kDiganti);
    {
        QFile a(f.path);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray isi = isiFile(cadangan);
        ASSERT_EQ(a.write(isi), isi.size());
    }
    EXPECT_EQ(bacaB(*c), "cadangan");
}

// A new file another connection keeps locked: the statements read the old
// file without waiting for that lock, the new file is tried once and again
// only after a few seconds by the clock, and read once it opens.
TEST(FileDiganti, ALockedNewFileIsTriedAgainOnlyAfterSomeSecondsWithoutAWait) {
    test::FixedClock jam(kAwal);
    int tunggu = 0;
    test::TungguKunciUji batas(200, [&tunggu](bool mulai) { tunggu += mulai ? 1 : 0; });
    test::TangkapPeringatan catatan;
    DbFile f;
    auto c = bukaDenganBaris(f);
    const QString baru = f.dir.filePath("baru.db");
    ASSERT_TRUE(QFile::copy(f.path, baru));
    Conn pengunci;
    ASSERT_TRUE(pengunci.buka(baru, kPw));
    ASSERT_TRUE(pengunci.exec("UPDATE t SET b = 'baru'"));
    ASSERT_TRUE(pengunci.exec("BEGIN EXCLUSIVE"));
    ASSERT_EQ(::rename(QFile::encodeName(baru).constData(), QFile::encodeName(f.path).constData()), 0);
    // Each statement at the clock's time after it moved on (ms); a write
    // is refused meanwhile as the file replaced.
    struct Langkah {
        int majuMs;
        bool lepas;        // the lock let go before the statement
        const char* baca;  // what it reads
        int coba;          // tries of the new file so far
    };
    const Langkah langkah[] = {
        {0, false, "lama", 1},    {0, false, "lama", 1},     {0, false, "lama", 1}, {2999, false, "lama", 1},
        {1, false, "lama", 2},    {1000, true, "lama", 2},   {2000, false, "baru", 2},
    };
    qint64 ms = 0;
    for (const Langkah& l : langkah) {
        const auto i = &l - langkah;
        ms += l.majuMs;
        jam.set(kAwal.addMSecs(ms));
        if (l.lepas) {
            ASSERT_TRUE(pengunci.exec("ROLLBACK")) << pengunci.error().toStdString();
        }
        EXPECT_EQ(bacaB(*c), l.baca) << i;
        EXPECT_EQ(jumlahCoba(catatan), l.coba) << i;
        if (QString(l.baca) == "baru") continue;
        EXPECT_FALSE(c->exec("UPDATE t SET b = 'x'")) << i;
        EXPECT_EQ(c->error(), kDiganti) << i;
    }
    EXPECT_EQ(tunggu, 0);
}
