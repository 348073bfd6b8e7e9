#include "db_support.h"
#include "locale_koma.h"

#include <QFile>
#include <clocale>
#include <cstdio>
#include <cstdlib>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

struct LayarRekam : LayarAwal {
    QStringList dibuka;
    bool loginBerhasil = true;
    LayarRekam() { setLayarAwal(this); }
    ~LayarRekam() override { setLayarAwal(nullptr); }
    bool bukaLogin() override {
        dibuka << "login";
        return loginBerhasil;
    }
    void bukaLokasiDatabase() override { dibuka << "lokasi"; }
};

void tulisIni(const QString& p, const QString& isi) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(isi.toUtf8());
}

}  // namespace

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

TEST(StartUp, NoDatabaseIniOpensTheLocationScreen) {
    test::TempHome home;
    LayarRekam layar;
    MulaiProgram();
    EXPECT_EQ(layar.dibuka, QStringList({"lokasi"}));
    EXPECT_TRUE(G::LokasiDatabase.isEmpty());
    EXPECT_FALSE(G::Conn->terbuka());
}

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
        layar.loginBerhasil = false;
        JalankanProgram();
        EXPECT_EQ(layar.dibuka, QStringList({"login", "lokasi"}));
    }
}

TEST(StartUp, NewDatabaseRefusesAnExistingFileAndOpensWithAttemptOne) {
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
    EXPECT_EQ(PercobaanKoneksiTerakhir(), 1);
    EXPECT_TRUE(G::Conn->adaTabel("Pengaturan"));
    G::LokasiDatabase.clear();
    G::Conn = std::make_shared<db::Conn>();
}

// The application object takes the desktop's locale for the C library too;
// under a decimal comma every library that writes or reads numbers with it
// would disagree with the stored texts. The start-up puts "." back.
TEST(StartUp, NumbersUseThePointWhateverTheDesktopsLocale) {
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
