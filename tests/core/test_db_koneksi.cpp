/*
 * Tests how the program opens its database. It checks which key each attempt uses for which file
 * ending, how the key file is made, kept owner-only and carried beside a database, how
 * database.ini is read and written, and how Koneksi replaces G::Conn. Each test works in a
 * TempHome, so key and ini files start afresh. Koneksi reads G::LokasiDatabase, tries keys in a
 * fixed order and records the attempt that worked in PercobaanKoneksiTerakhir. Tests reset G::Conn
 * and G::LokasiDatabase because these globals outlive each test.
 */
#include "db_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

// Fails the current test when the key cannot be had and returns an empty string, so the caller
// keeps running.
QString kunci(JenisKunci j) {
    auto k = BacaKunciDatabase(j);
    EXPECT_TRUE(k.has_value());
    return k.value_or(QString());
}

// A missing or unreadable file reads as empty, so the comparison that follows fails instead of the
// helper.
QByteArray isiFile(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file, so a test controls every line of kunci.ini or database.ini.
void tulisFile(const QString& p, const QByteArray& isi) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(isi);
}

}  // namespace

// Attempt 1 chooses by the trimmed, case-blind ending: .mdb takes the Mdb key, and anything else,
// even an empty path, takes the Accdb key. For both endings attempt 2 gives Mdb and attempt 3
// gives Cadangan.
TEST(Koneksi, KeyChoiceByFileEnding) {
    struct Case { const char* lokasi; int percobaan; JenisKunci jenis; };
    const Case cases[] = {
        {"/d/data.mdb", 1, JenisKunci::Mdb},       {"/d/data.MDB", 1, JenisKunci::Mdb},
        {"/d/data.mdb  ", 1, JenisKunci::Mdb},     {"/d/data.Mdb", 1, JenisKunci::Mdb},
        {"/d/data.accdb", 1, JenisKunci::Accdb},   {"/d/vandrel.db", 1, JenisKunci::Accdb},
        {"", 1, JenisKunci::Accdb},                {"/d/data.accdb", 2, JenisKunci::Mdb},
        {"/d/data.mdb", 2, JenisKunci::Mdb},       {"/d/data.accdb", 3, JenisKunci::Cadangan},
        {"/d/data.mdb", 3, JenisKunci::Cadangan},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KunciPercobaan(c.percobaan, c.lokasi), c.jenis) << c.lokasi << " " << c.percobaan;
}

// The Mdb key is 12 characters and the other two are 20 and differ; reading again returns the same
// Mdb key, so the file is made once and then reused, with mode 0600.
TEST(Koneksi, KeyFileIsMadeOnceWithOwnerOnlyAccess) {
    test::TempHome home;
    const QString mdb = kunci(JenisKunci::Mdb);
    EXPECT_EQ(mdb.size(), 12);
    EXPECT_EQ(kunci(JenisKunci::Accdb).size(), 20);
    EXPECT_EQ(kunci(JenisKunci::Cadangan).size(), 20);
    EXPECT_NE(kunci(JenisKunci::Accdb), kunci(JenisKunci::Cadangan));
    // Codes 33 to 126: printable ASCII with no space.
    for (QChar ch : mdb) EXPECT_TRUE(ch.unicode() > 32 && ch.unicode() < 127);
    EXPECT_EQ(kunci(JenisKunci::Mdb), mdb);  // not made anew
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(home.file("kunci.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A database this program makes is keyed with the installation's own random
// key, none of the fixed ones; on another installation it opens once the
// "kunci.ini" that travelled with it lies beside it, whose keys are then
// adopted.
TEST(Koneksi, NewDatabaseUsesTheInstallationKeyAndTravelsWithItsKeyFile) {
    // The database lies outside both TempHomes, so it survives from the first installation into
    // the second.
    QTemporaryDir dataDir;
    const QString path = dataDir.filePath("bersama.db");
    QString pasang;
    {
        test::TempHome home;
        QString error;
        ASSERT_TRUE(BuatDatabaseBaru(path, &error)) << error.toStdString();
        pasang = kunci(JenisKunci::Pasang);
        // The installation key is 64 characters, and none of the three fixed keys opens the new
        // file.
        EXPECT_EQ(pasang.size(), 64);
        for (JenisKunci j : {JenisKunci::Mdb, JenisKunci::Accdb, JenisKunci::Cadangan})
            EXPECT_FALSE(db::Conn().buka(path, kunci(j)));
        G::LokasiDatabase = path;
        ASSERT_TRUE(Koneksi());
        // Only the installation key gets in, reported as kPercobaanInstalasi.
        EXPECT_EQ(PercobaanKoneksiTerakhir(), kPercobaanInstalasi);
        G::Conn = std::make_shared<db::Conn>();
        // SalinKunciKe writes kunci.ini into the data folder, owner-only like the copy at home.
        ASSERT_TRUE(SalinKunciKe(dataDir.path()));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(dataDir.filePath("kunci.ini")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Renamed away, so the second installation first meets the database without its key file.
        ASSERT_TRUE(QFile::rename(dataDir.filePath("kunci.ini"), dataDir.filePath("simpan.ini")));
    }
    {
        test::TempHome lain;  // another installation: another key
        EXPECT_NE(kunci(JenisKunci::Pasang), pasang);
        G::LokasiDatabase = path;
        // Without the key file beside it, none of the new installation's keys opens the file.
        EXPECT_FALSE(Koneksi());
        ASSERT_TRUE(QFile::rename(dataDir.filePath("simpan.ini"), dataDir.filePath("kunci.ini")));
        ASSERT_TRUE(Koneksi()) << G::Conn->error().toStdString();
        // The key found beside the database counts as its own attempt, and its installation key is
        // added to KunciTambahan.
        EXPECT_EQ(PercobaanKoneksiTerakhir(), kPercobaanDiSamping);
        EXPECT_TRUE(KunciTambahan().contains(pasang));
        // Adopted: it opens without the file beside it, and is added once.
        ASSERT_TRUE(QFile::remove(dataDir.filePath("kunci.ini")));
        ASSERT_TRUE(Koneksi());
        // Once adopted, the key is tried from KunciTambahan, and this second success does not add
        // it again.
        EXPECT_EQ(PercobaanKoneksiTerakhir(), kPercobaanTambahan);
        EXPECT_EQ(KunciTambahan().count(pasang), 1);
        G::Conn = std::make_shared<db::Conn>();
    }
    G::LokasiDatabase.clear();
}

// A key file from before installations had their own key gets one added,
// its other lines kept.
TEST(Koneksi, AnOlderKeyFileGetsAnInstallationKey) {
    test::TempHome home;
    // A file of the older kind holds only an mdb line.
    tulisFile(home.file("kunci.ini"), "mdb=abcdefghijkl\r\n");
    const auto k = KunciInstalasi();
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->size(), 64);
    EXPECT_EQ(KunciInstalasi(), k);
    // The pasang line is appended after the kept line with CRLF, and the second call returned the
    // same key, so it is written once.
    EXPECT_EQ(isiFile(home.file("kunci.ini")), "mdb=abcdefghijkl\r\npasang=" + k->toLatin1() + "\r\n");
}

// "database.ini" holding a bare file name means the file in the program
// folder, whatever the current folder is.
TEST(Koneksi, RelativePathIsInTheProgramFolder) {
    test::TempHome home;
    QString error;
    ASSERT_TRUE(BuatDatabaseBaru(home.file("relatif.db"), &error)) << error.toStdString();
    QTemporaryDir lain;
    const QString awal = QDir::currentPath();
    // Running from another folder shows the bare name is not taken relative to the current one.
    ASSERT_TRUE(QDir::setCurrent(lain.path()));
    G::LokasiDatabase = "relatif.db";
    const bool ok = Koneksi();
    QDir::setCurrent(awal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(G::LokasiDatabase, "relatif.db");  // held as written
    // No file appears in the current folder, so Koneksi neither opened nor created one there.
    EXPECT_FALSE(QFile::exists(QDir(lain.path()).filePath("relatif.db")));
}

TEST(Koneksi, AKeyFileOpenToOthersIsMadeOwnerOnlyWhenRead) {
    test::TempHome home;
    tulisFile(home.file("kunci.ini"), "mdb=abcdefghijkl\r\n");
    const QByteArray p = QFile::encodeName(home.file("kunci.ini"));
    // 0644 lets others read the file; reading a key tightens it to 0600 and leaves AlasanFileKunci
    // with no reason.
    ASSERT_EQ(::chmod(p.constData(), 0644), 0);
    EXPECT_EQ(kunci(JenisKunci::Mdb), "abcdefghijkl");
    struct stat st {};
    ASSERT_EQ(::stat(p.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(AlasanFileKunci().isEmpty());
}

TEST(Koneksi, DamagedKeyFileIsNotReplaced) {
    test::TempHome home;
    tulisFile(home.file("kunci.ini"), "mdb=abcdefghijkl\r\n");
    EXPECT_EQ(kunci(JenisKunci::Mdb), "abcdefghijkl");
    // The file has no accdb line, so that key has no value, yet the file is left as it was rather
    // than rewritten with new keys.
    EXPECT_FALSE(BacaKunciDatabase(JenisKunci::Accdb).has_value());
    EXPECT_EQ(isiFile(home.file("kunci.ini")), "mdb=abcdefghijkl\r\n");
}

TEST(Koneksi, AttemptsInOrder) {
    struct Case { const char* file; const char* lokasi; JenisKunci dikunci; int percobaan; };
    // Each case keys a file with one key and checks the attempt Koneksi succeeds on, where 0 means
    // none. For example, a.mdb keyed with the Accdb key fails: for .mdb attempts 1 and 2 both give
    // Mdb and attempt 3 gives Cadangan.
    const Case cases[] = {
        {"a.accdb", "a.accdb", JenisKunci::Accdb, 1},
        {"a.accdb", "a.accdb", JenisKunci::Mdb, 2},
        {"a.accdb", "a.accdb", JenisKunci::Cadangan, 3},
        {"a.mdb", "a.mdb", JenisKunci::Mdb, 1},
        {"a.MDB", "a.MDB", JenisKunci::Mdb, 1},
        {"a.mdb", "a.mdb", JenisKunci::Accdb, 0},  // the accdb key is never tried for .mdb
        {"a.mdb", "a.mdb", JenisKunci::Cadangan, 3},
        // Ending tested after trimming; the path is used as held.
        {"a.mdb ", "a.mdb ", JenisKunci::Mdb, 1},
        {"a.mdb", "a.mdb ", JenisKunci::Mdb, 0},
    };
    for (const auto& c : cases) {
        // A fresh TempHome for each case, so each starts with keys made anew.
        test::TempHome home;
        const QString file = home.file(c.file);
        ASSERT_TRUE(db::Conn::buat(file, kunci(c.dikunci)));
        G::LokasiDatabase = home.file(c.lokasi);
        EXPECT_EQ(Koneksi(), c.percobaan != 0) << c.file << "|" << c.lokasi;
        EXPECT_EQ(PercobaanKoneksiTerakhir(), c.percobaan) << c.file << "|" << c.lokasi;
        EXPECT_EQ(G::Conn->terbuka(), c.percobaan != 0);
        // Every case, failed ones included, leaves the user name as admin.
        EXPECT_EQ(G::UserDatabase, "admin");
        G::Conn = std::make_shared<db::Conn>();
    }
    G::LokasiDatabase.clear();
}

TEST(Koneksi, WrongKeyFailsAndMissingFileIsNotCreated) {
    test::TempHome home;
    // A key that is none of the program's: every attempt fails and the error is kept on Conn.
    ASSERT_TRUE(db::Conn::buat(home.file("x.accdb"), "bukan-kunci-program"));
    G::LokasiDatabase = home.file("x.accdb");
    EXPECT_FALSE(Koneksi());
    EXPECT_FALSE(G::Conn->terbuka());
    EXPECT_FALSE(G::Conn->error().isEmpty());
    G::LokasiDatabase = home.file("tidakada.accdb");
    // A missing path is not opened as a new empty file.
    EXPECT_FALSE(Koneksi());
    EXPECT_FALSE(QFile::exists(G::LokasiDatabase));
    G::LokasiDatabase.clear();
    EXPECT_FALSE(Koneksi());
    bool ok = true;
    // After a failed Koneksi, Conn is a closed object whose queries report failure through ok.
    G::Conn->query("SELECT 1", {}, &ok);
    EXPECT_FALSE(ok);
}

TEST(Koneksi, ConnIsANewObjectAfterEveryCall) {
    test::DbHome h;
    const auto a = G::Conn;
    ASSERT_TRUE(Koneksi());
    const auto b = G::Conn;
    // Even a successful reconnection to the same file installs a new Conn object.
    EXPECT_NE(a.get(), b.get());
    G::LokasiDatabase = h.home.file("tidakada.accdb");
    EXPECT_FALSE(Koneksi());
    // A failure also installs a new, closed object, while b, held here, still answers queries.
    EXPECT_NE(G::Conn.get(), b.get());
    EXPECT_FALSE(G::Conn->terbuka());
    // The old connection still works for whoever holds it.
    EXPECT_TRUE(b->scalar("SELECT count(*) FROM MasterUser").has_value());
}

TEST(Koneksi, ConnectionTextHoldsPathAndDriverButNoPassword) {
    test::TempHome home;
    // The trailing blank stays in the path as held, while the .mdb ending is read after trimming
    // and picks the driver for that ending alone.
    G::LokasiDatabase = home.file("tidakada.mdb ");
    EXPECT_FALSE(Koneksi());
    EXPECT_EQ(G::StringKoneksi,
              "Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=DBQ=" +
                  home.file("tidakada.mdb ") +
                  ";Driver={Microsoft Access Driver (*.mdb)};DriverId=25;FIL=MS Access;FILEDSN=;"
                  "MaxBufferSize=2048;MaxScanRows=8;PageTimeout=5;SafeTransactions=0;Threads=3;"
                  "UID=admin;UserCommitSync=Yes;\"");
    // Without an .mdb ending, attempt 1 names the driver that covers both file kinds.
    EXPECT_TRUE(BuatStringKoneksi("p", 1).contains("Driver={Microsoft Access Driver (*.mdb, *.accdb)};"));
    // None of the keys appears in the text, so it can be shown or logged without giving a key
    // away.
    for (auto j : {JenisKunci::Mdb, JenisKunci::Accdb, JenisKunci::Cadangan})
        EXPECT_FALSE(G::StringKoneksi.contains(kunci(j)));
    G::LokasiDatabase.clear();
}

TEST(Koneksi, ReadOnlyDatabaseFails) {
    test::DbHome h;
    // A read-only file fails to connect; putting 0600 back lets the next call succeed.
    ASSERT_EQ(::chmod(QFile::encodeName(h.path).constData(), 0444), 0);
    EXPECT_FALSE(Koneksi());
    ::chmod(QFile::encodeName(h.path).constData(), 0600);
    EXPECT_TRUE(Koneksi());
}

TEST(LokasiDatabase, Reading) {
    struct Case { const char* name; QByteArray isi; const char* hasil; };
    // Each case writes database.ini and reads it over a preset value. The last non-blank line
    // wins, trimmed and stripped of surrounding quotes, whether lines end in CRLF or LF. A file
    // with no such line, or no file at all, leaves the value as it was.
    const Case cases[] = {
        {"one line", "/data/vandrel.db\r\n", "/data/vandrel.db"},
        {"no line end", "/data/vandrel.db", "/data/vandrel.db"},
        {"blanks trimmed", "   /data/vandrel.db  \r\n", "/data/vandrel.db"},
        {"last line wins", "/lama/a.db\r\n/baru/b.db\r\n", "/baru/b.db"},
        {"LF only", "/lama/a.db\n/baru/b.db\n", "/baru/b.db"},
        {"empty lines after", "/data/a.db\r\n\r\n   \r\n", "/data/a.db"},
        {"comma survives", "/data/PDAM, Kota/vandrel.db\r\n", "/data/PDAM, Kota/vandrel.db"},
        {"quotes stripped", "\"/data/PDAM, Kota/vandrel.db\"\r\n", "/data/PDAM, Kota/vandrel.db"},
        {"blank in name", "/data/air bersih.db\r\n", "/data/air bersih.db"},
        {"empty file", "", "sebelumnya"},
        {"blank lines only", "\r\n  \r\n", "sebelumnya"},
    };
    for (const auto& c : cases) {
        test::TempHome home;
        tulisFile(home.file("database.ini"), c.isi);
        G::LokasiDatabase = "sebelumnya";
        BacaLokasiDatabase();
        EXPECT_EQ(G::LokasiDatabase, QString::fromUtf8(c.hasil)) << c.name;
    }
    {
        test::TempHome home;  // no database.ini
        G::LokasiDatabase = "sebelumnya";
        BacaLokasiDatabase();
        EXPECT_EQ(G::LokasiDatabase, "sebelumnya");
    }
    G::LokasiDatabase.clear();
}

TEST(LokasiDatabase, WritingAndReadingBack) {
    test::TempHome home;
    G::LokasiDatabase = "/data/PDAM, Kota/Ülkü.db";
    ASSERT_TRUE(SimpanLokasiDatabase());
    // Written as UTF-8 on one CRLF-ended line; commas and non-ASCII letters read back intact.
    EXPECT_EQ(isiFile(home.file("database.ini")), QString("/data/PDAM, Kota/Ülkü.db\r\n").toUtf8());
    G::LokasiDatabase.clear();
    BacaLokasiDatabase();
    EXPECT_EQ(G::LokasiDatabase, "/data/PDAM, Kota/Ülkü.db");
    G::LokasiDatabase = "/lain.db";
    ASSERT_TRUE(SimpanLokasiDatabase());  // overwritten, one line
    EXPECT_EQ(isiFile(home.file("database.ini")), "/lain.db\r\n");
    G::LokasiDatabase.clear();
}

namespace {

// A TEMP table lives on one SQLite connection only: it tells whether Conn is
// still on the connection that made it.
void tandai(db::Conn& c) { ASSERT_TRUE(c.exec("CREATE TEMP TABLE penanda (x)")); }
// count(*) on a table that is not there gives no value, so false means Conn is on another SQLite
// connection.
bool bertanda(db::Conn& c) { return c.scalar("SELECT count(*) FROM temp.penanda").has_value(); }

}  // namespace

// A screen's reconnection keeps the open connection, with what it has read,
// as a new Conn object; the one before keeps working for whoever holds it.
TEST(Koneksi, ReconnectingKeepsTheOpenConnection) {
    test::DbHome h;
    const auto a = G::Conn;
    const int percobaan = PercobaanKoneksiTerakhir();
    const QString teks = G::StringKoneksi;
    // Marks the open connection, so the next Koneksi can be seen to reuse it.
    tandai(*a);
    // Cleared so the test can show that a reused connection still sets the connection text and
    // user as a full connection does.
    G::StringKoneksi.clear();
    G::UserDatabase.clear();
    ASSERT_TRUE(Koneksi());
    const auto b = G::Conn;
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(bertanda(*b));
    // The attempt number carries over from the connection being reused.
    EXPECT_EQ(PercobaanKoneksiTerakhir(), percobaan);
    EXPECT_EQ(G::StringKoneksi, teks);
    EXPECT_EQ(G::UserDatabase, "admin");
    ASSERT_TRUE(Koneksi());
    EXPECT_TRUE(bertanda(*G::Conn));
    // a and the new objects share one SQLite connection, so the mark shows through each of them.
    EXPECT_TRUE(bertanda(*a));
    a->tutup();  // closing one object leaves the others open
    EXPECT_TRUE(bertanda(*G::Conn));
}

// Whatever a full reconnection would find different opens a connection anew.
// The connection before stays for whoever holds it; after a file renamed
// over its own, it follows the file at the path (its temporary table gone).
TEST(Koneksi, ReconnectsAnewWhenAnythingChanged) {
    struct Case {
        const char* name;
        // ubah changes one thing after the mark is set; berhasil is what Koneksi must return;
        // lamaTetap tells whether the old object still sees its mark.
        std::function<void(test::DbHome&)> ubah;
        bool berhasil;
        bool lamaTetap = true;
    };
    const Case cases[] = {
        {"another location", [](test::DbHome& h) {
             QString e;
             ASSERT_TRUE(BuatDatabaseBaru(h.home.file("lain.accdb"), &e));
             G::LokasiDatabase = h.home.file("lain.accdb");
         }, true},
        {"the same file written otherwise", [](test::DbHome& h) {
             // Only the file name: reaching the same file by another spelling of its path still
             // opens anew.
             G::LokasiDatabase = QFileInfo(h.path).fileName();
         }, true},
        {"the file replaced by a copy", [](test::DbHome& h) {
             ASSERT_TRUE(QFile::copy(h.path, h.path + ".salin"));
             // rename puts a different file under the same name; this is the only case where the
             // old object loses its mark.
             ASSERT_EQ(::rename(QFile::encodeName(h.path + ".salin").constData(),
                                QFile::encodeName(h.path).constData()), 0);
         }, true, false},
        {"the file removed", [](test::DbHome& h) { ASSERT_TRUE(QFile::remove(h.path)); }, false},
        {"the file made read-only", [](test::DbHome& h) {
             ASSERT_EQ(::chmod(QFile::encodeName(h.path).constData(), 0444), 0);
         }, false},
        {"a transaction open", [](test::DbHome&) { ASSERT_TRUE(G::Conn->exec("BEGIN")); }, true},
        {"Conn replaced by someone else", [](test::DbHome& h) {
             auto c = std::make_shared<db::Conn>();
             // A Conn someone else opened and installed is not the one Koneksi last opened, so it
             // is not reused.
             ASSERT_TRUE(c->buka(h.path, kunci(JenisKunci::Pasang)));
             G::Conn = c;
         }, true},
        {"the key no longer held", [](test::DbHome& h) {
             // Rewriting kunci.ini drops the installation key, so the file can no longer be
             // opened.
             tulisFile(h.home.file("kunci.ini"), "mdb=abcdefghijkl\r\n");
         }, false},
    };
    for (const auto& c : cases) {
        test::DbHome h;
        const auto lama = G::Conn;
        tandai(*lama);
        c.ubah(h);
        EXPECT_EQ(Koneksi(), c.berhasil) << c.name;
        // In every case a new Conn object is installed, open only when Koneksi succeeded and
        // without the mark.
        EXPECT_NE(G::Conn.get(), lama.get()) << c.name;
        EXPECT_EQ(G::Conn->terbuka(), c.berhasil) << c.name;
        EXPECT_FALSE(bertanda(*G::Conn)) << c.name;
        EXPECT_EQ(bertanda(*lama), c.lamaTetap) << c.name;  // still there for whoever holds it
        EXPECT_TRUE(lama->terbuka()) << c.name;
        ::chmod(QFile::encodeName(h.path).constData(), 0600);
    }
}

// After a failed reconnection the next one opens anew.
TEST(Koneksi, AfterAFailureTheNextReconnectionOpensAnew) {
    // A failed Koneksi drops the connection it could reuse; the next success opens anew, and only
    // the call after that reuses it again.
    test::DbHome h;
    tandai(*G::Conn);
    const QString path = h.path;
    G::LokasiDatabase = h.home.file("tidakada.accdb");
    EXPECT_FALSE(Koneksi());
    G::LokasiDatabase = path;
    ASSERT_TRUE(Koneksi());
    EXPECT_FALSE(bertanda(*G::Conn));
    tandai(*G::Conn);
    ASSERT_TRUE(Koneksi());
    EXPECT_TRUE(bertanda(*G::Conn));
}
