/*
 * Tests the program's start-up path: IsiVariabelGlobal filling the global defaults, then
 * MulaiProgram and JalankanProgram reading database.ini from the home folder, opening G::Conn, and
 * choosing between the login screen and the database-location screen. LayarRekam registers itself
 * as the start screen for its lifetime and records which screens were asked for and the reason
 * handed to the location screen. G::Conn and G::LokasiDatabase are shared across tests, so tests
 * put in a fresh db::Conn before a run and clear the location afterwards. Further tests cover
 * BuatDatabaseBaru keyed with KunciInstalasi, and the C library's decimal point after start-up.
 */
#include "db_support.h"
#include "locale_koma.h"

#include <QFile>
#include <functional>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <QDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

// Records each screen the start-up asks for instead of showing it. Registering in the constructor
// and unregistering in the destructor limits it to its scope, so a LayarRekam in a later block
// sees only that block's calls.
struct LayarRekam : LayarAwal {
    QStringList dibuka;
    // The value bukaLogin returns; set it to false to make start-up treat the login as failed,
    // after which the location screen is opened as well.
    bool loginBerhasil = true;
    LayarRekam() { setLayarAwal(this); }
    ~LayarRekam() override { setLayarAwal(nullptr); }
    bool bukaLogin() override {
        dibuka << "login";
        return loginBerhasil;
    }
    // Keeps the reason text given to the location screen; a second call would overwrite the first.
    void bukaLokasiDatabase(const QString& a) override {
        dibuka << "lokasi";
        alasan = a;
    }
    QString alasan;
};

// Writes the text as UTF-8, replacing any earlier content. The ASSERT_TRUE here only returns from
// this helper, so a test that calls it carries on after a failed open.
void tulisIni(const QString& p, const QString& isi) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(isi.toUtf8());
}

}  // namespace

// Every field is preset to a wrong value first, so any field IsiVariabelGlobal left untouched
// would fail its check; the active user must come out empty.
TEST(StartUp, GlobalStartValues) {
    G::WarnaTema = G::WarnaBaris1 = G::WarnaBaris2 = G::NamaProgram = G::LabelVersi = "x";
    G::TemaRibbon = 5;
    IsiVariabelGlobal();
    EXPECT_EQ(G::WarnaTema, "13152406");
    EXPECT_EQ(G::WarnaBaris1, "15132390");
    EXPECT_EQ(G::WarnaBaris2, "16775930");
    EXPECT_EQ(G::TemaRibbon, 1);
    EXPECT_EQ(G::NamaProgram, "Vandrel");
    EXPECT_EQ(G::LabelVersi, "Selasa, 19-09-2023 18:43");
    EXPECT_TRUE(G::UserAktif.isEmpty());
}

// With no database.ini in the home folder, only the location screen opens, the login is never
// tried and the connection stays closed.
TEST(StartUp, NoDatabaseIniOpensTheLocationScreen) {
    test::TempHome home;
    LayarRekam layar;
    MulaiProgram();
    EXPECT_EQ(layar.dibuka, QStringList({"lokasi"}));
    EXPECT_TRUE(G::LokasiDatabase.isEmpty());
    EXPECT_FALSE(G::Conn->terbuka());
}

// database.ini holds the path followed by CRLF, yet the location must equal the bare path, so the
// reader strips the line break. The connection and location are reset first so state from an
// earlier test cannot make this pass.
TEST(StartUp, WorkingDatabaseOpensTheLogin) {
    test::DbHome h;
    G::LokasiDatabase.clear();
    G::Conn = std::make_shared<db::Conn>();
    tulisIni(h.home.file("database.ini"), h.path + "\r\n");
    LayarRekam layar;
    MulaiProgram();
    EXPECT_EQ(layar.dibuka, QStringList({"login"}));
    EXPECT_EQ(G::LokasiDatabase, h.path);
    EXPECT_TRUE(G::Conn->terbuka());
}

// Two runs in separate blocks, so each LayarRekam records only its own run. A path to a missing
// file is still taken as G::LokasiDatabase, though opening it fails.
TEST(StartUp, MissingFileOrFailedLoginOpensTheLocationScreen) {
    test::DbHome h;
    {
        tulisIni(h.home.file("database.ini"), h.home.file("hilang.accdb") + "\r\n");
        LayarRekam layar;
        JalankanProgram();
        EXPECT_EQ(layar.dibuka, QStringList({"lokasi"}));
        EXPECT_EQ(G::LokasiDatabase, h.home.file("hilang.accdb"));
    }
    {
        tulisIni(h.home.file("database.ini"), h.path + "\r\n");
        LayarRekam layar;
        // A refused login is followed by the location screen, so the recorded order is login then
        // lokasi.
        layar.loginBerhasil = false;
        JalankanProgram();
        EXPECT_EQ(layar.dibuka, QStringList({"login", "lokasi"}));
    }
}

// A database that cannot be used says why, instead of the location screen
// opening without a word.
// Another copy keeps the file while the right key is tried: the file is
// said to be locked, not wrongly keyed, though the other copy lets go before
// the other keys could be tried (they would be refused as wrong keys).
TEST(StartUp, ALockedFileIsReportedAsLockedNotAsAWrongKey) {
    test::DbHome h;
    auto pemegang = std::make_shared<db::Conn>();
    ASSERT_TRUE(pemegang->buka(h.path, *KunciInstalasi()));
    ASSERT_TRUE(pemegang->exec("BEGIN EXCLUSIVE"));
    int tunggu = 0;
    G::Conn = std::make_shared<db::Conn>();
    tulisIni(h.home.file("database.ini"), h.path + "\r\n");
    LayarRekam layar;
    {
        // The callback counts each call made with true as a wait; on a call with false it rolls
        // back the holder's transaction, if one is still open, which frees the file.
        test::TungguKunciUji kunci(50, [&](bool menunggu) {
            if (menunggu)
                ++tunggu;
            else if (pemegang->dalamTransaksi()) {
                EXPECT_TRUE(pemegang->exec("ROLLBACK"));  // as soon as the wait has given up
            }
        });
        JalankanProgram();
    }
    // Exactly one wait: the reason must still name the lock, not a wrong key, though the file was
    // free for any later attempt.
    EXPECT_EQ(tunggu, 1);
    EXPECT_EQ(layar.dibuka, QStringList({"lokasi"}));
    EXPECT_EQ(layar.alasan, PesanDatabaseTidakBisaDipakai(h.path, "File database sedang dikunci oleh program lain"));
}

TEST(StartUp, TheReasonADatabaseCannotBeUsedIsGiven) {
    // Runs start-up against h's database, checks that only the location screen opened, and returns
    // the reason without the common prefix. The prefix is the message built with an empty reason,
    // so if it is N characters long, mid(N) leaves just the part that differs between cases.
    const auto alasanAwal = [](test::DbHome& h) {
        G::Conn = std::make_shared<db::Conn>();
        tulisIni(h.home.file("database.ini"), h.path + "\r\n");
        LayarRekam layar;
        JalankanProgram();
        EXPECT_EQ(layar.dibuka, QStringList({"lokasi"}));
        const QString awal = PesanDatabaseTidakBisaDipakai(h.path, QString());
        EXPECT_TRUE(layar.alasan.startsWith(awal)) << layar.alasan.toStdString();
        return layar.alasan.mid(awal.size());
    };
    {
        test::DbHome h;
        // Mode 0444 makes the file read-only and must give the read-only reason; mode 0600 is put
        // back afterwards.
        ASSERT_EQ(::chmod(QFile::encodeName(h.path).constData(), 0444), 0);
        EXPECT_EQ(alasanAwal(h), "File database hanya bisa dibaca");
        ::chmod(QFile::encodeName(h.path).constData(), 0600);
    }
    {
        test::DbHome h;
        auto pemegang = std::make_shared<db::Conn>();
        ASSERT_TRUE(pemegang->buka(h.path, *KunciInstalasi()));
        // The holder takes an exclusive lock and keeps it by writing a table inside an exclusive
        // transaction; nothing releases it before the block ends, so start-up must report the
        // lock.
        ASSERT_TRUE(pemegang->exec("PRAGMA locking_mode = EXCLUSIVE"));
        ASSERT_TRUE(pemegang->exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(pemegang->exec("CREATE TABLE kunci_uji (a)"));
        EXPECT_EQ(alasanAwal(h), "File database sedang dikunci oleh program lain");
    }
    {
        test::DbHome h;
        G::Conn = std::make_shared<db::Conn>();
        QFile f(h.path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Bytes from offset 16 onward, 2000 of them, are zeroed while the file's first 16 bytes
        // are kept; the file must then be reported as damaged.
        ASSERT_TRUE(f.seek(16));
        f.write(QByteArray(2000, '\0'));  // the first page overwritten
        f.close();
        EXPECT_EQ(alasanAwal(h), "File database rusak atau bukan file database");
        // The file is closed here, so size() is read from the file on disk; cutting its last 100
        // bytes must give the same damaged reason.
        ASSERT_TRUE(f.resize(f.size() - 100));  // cut short
        EXPECT_EQ(alasanAwal(h), "File database rusak atau bukan file database");
    }
    {
        test::DbHome h;
        G::Conn = std::make_shared<db::Conn>();
        ASSERT_TRUE(QFile::remove(h.path));
        // The database is made anew with a key other than the installation key, so start-up must
        // report a wrong key; once the file is removed it must report a missing file.
        ASSERT_TRUE(db::Conn::buat(h.path, "kunci-dari-tempat-lain"));
        EXPECT_EQ(alasanAwal(h),
                  "Kunci database salah: file ini dikunci dengan kunci lain (kunci.ini lain)");
        ASSERT_TRUE(QFile::remove(h.path));
        EXPECT_EQ(alasanAwal(h), "File database tidak ditemukan");
    }
    // Leaves the shared connection and location empty for the tests that follow.
    G::Conn = std::make_shared<db::Conn>();
    G::LokasiDatabase.clear();
}

// Each case breaks kunci.ini in one way: an empty file, bytes with no known key line, or a folder
// at its path. The match is by prefix because the folder case's reason goes on after "tidak bisa
// dibaca: ".
TEST(StartUp, AKeyFileThatHoldsNoKeySaysWhatIsWrongWithIt) {
    const QString awal = QStringLiteral("File kunci database (kunci.ini) di folder program ");
    struct Kasus {
        const char* nama;
        std::function<void(const QString&)> rusakkan;  // given the key file's path
        QString alasan;
    } kasus[] = {
        {"kosong", [](const QString& p) { tulisIni(p, QString()); },
         awal + "kosong: tidak ada kunci untuk membuka database"},
        {"sampah", [](const QString& p) { tulisIni(p, "\x01\x02 bukan kunci\r\n==\r\n"); },
         awal + "tidak berisi kunci yang dikenal (baris pasang=, mdb=, accdb=, cadangan= atau tambahan=): isinya rusak"},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); },
         awal + "tidak bisa dibaca: "},
    };
    for (const Kasus& k : kasus) {
        test::DbHome h;
        const QString kunci = h.home.file("kunci.ini");
        // DbHome has already made kunci.ini, so it is removed first and each case starts from no
        // file.
        ASSERT_TRUE(QFile::remove(kunci));
        k.rusakkan(kunci);
        G::Conn = std::make_shared<db::Conn>();
        tulisIni(h.home.file("database.ini"), h.path + "\r\n");
        LayarRekam layar;
        JalankanProgram();
        EXPECT_EQ(layar.dibuka, QStringList({"lokasi"})) << k.nama;
        const QString harap = PesanDatabaseTidakBisaDipakai(h.path, k.alasan);
        EXPECT_TRUE(layar.alasan.startsWith(harap)) << k.nama << ": " << layar.alasan.toStdString();
    }
    G::Conn = std::make_shared<db::Conn>();
    G::LokasiDatabase.clear();
}

// A new database cut short (here: a file size limit, as a full disk or a
// killed run would) leaves nothing under its name, so a second run makes it.
TEST(StartUp, ANewDatabaseCutShortLeavesNoFile) {
    test::TempHome home;
    const QString p = home.file("baru.db");
    // The key file is created before the size limit is set, so the limit can only hit the database
    // being made.
    ASSERT_TRUE(KunciInstalasi());  // kunci.ini made before the limit
    QString e;
    {
        rlimit lama{};
        getrlimit(RLIMIT_FSIZE, &lama);
        // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending
        // the process; only the soft limit is lowered, to 8192 bytes, and both are put back in
        // reverse order.
        const auto sinyal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = lama;
        r.rlim_cur = 8192;
        setrlimit(RLIMIT_FSIZE, &r);
        const bool ok = BuatDatabaseBaru(p, &e);
        setrlimit(RLIMIT_FSIZE, &lama);
        std::signal(SIGXFSZ, sinyal);
        EXPECT_FALSE(ok);
    }
    EXPECT_FALSE(e.isEmpty());
    EXPECT_FALSE(QFile::exists(p));
    // Only kunci.ini may remain: no partly written database and no temporary file under another
    // name.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"kunci.ini"});
    // Without the limit the same path is created, and Koneksi opens it and finds the MasterUser
    // table.
    ASSERT_TRUE(BuatDatabaseBaru(p, &e)) << e.toStdString();
    G::LokasiDatabase = p;
    ASSERT_TRUE(Koneksi());
    EXPECT_TRUE(G::Conn->adaTabel("MasterUser"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList({"baru.db", "kunci.ini"}));
    G::LokasiDatabase.clear();
    G::Conn = std::make_shared<db::Conn>();
}

// BuatDatabaseBaru leaves G::LokasiDatabase unset and refuses both an existing path and an empty
// one. After the location is set by hand, Koneksi must succeed and its last attempt must be the
// installation key.
TEST(StartUp, NewDatabaseRefusesAnExistingFileAndOpensWithTheInstallationKey) {
    test::TempHome home;
    const QString p = home.file("baru.mdb");
    QString e;
    ASSERT_TRUE(BuatDatabaseBaru(p, &e)) << e.toStdString();
    EXPECT_TRUE(G::LokasiDatabase.isEmpty());
    EXPECT_FALSE(BuatDatabaseBaru(p, &e));
    EXPECT_FALSE(e.isEmpty());
    EXPECT_FALSE(BuatDatabaseBaru("", &e));
    G::LokasiDatabase = p;
    ASSERT_TRUE(Koneksi());
    EXPECT_EQ(PercobaanKoneksiTerakhir(), kPercobaanInstalasi);
    EXPECT_TRUE(G::Conn->adaTabel("Pengaturan"));
    G::LokasiDatabase.clear();
    G::Conn = std::make_shared<db::Conn>();
}

// The application object takes the desktop's locale for the C library too;
// under a decimal comma every library that writes or reads numbers with it
// would disagree with the stored texts. The start-up puts "." back.
TEST(StartUp, NumbersUseThePointWhateverTheDesktopsLocale) {
    // Sets a locale with a decimal comma for the test and skips when none can be made. After
    // MulaiProgram, localeconv, snprintf and strtod must all use the point.
    test::LocaleKoma locale;
    if (!locale.ok()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    test::TempHome home;
    LayarRekam layar;
    MulaiProgram();
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ".");
    char teks[32];
    std::snprintf(teks, sizeof teks, "%.2f", 1.5);
    EXPECT_STREQ(teks, "1.50");
    EXPECT_DOUBLE_EQ(std::strtod("2.25", nullptr), 2.25);
}
