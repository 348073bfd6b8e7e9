// The way in with real database files: start-up, database location, login,
// the main window's ribbon and title, and the backup programs at the exits.
#include "shell/pasang.h"
#include "shellfixture.h"
#include "simpanterkunci.h"
#include "tunggu.h"

#include "controls/widgets/glossbutton.h"
#include "core/skema.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

const QString kKombinasiSalah = "         Kombinasi Nama dan Password Salah        ";
const QString kIsikanUsername = "        Isikan Username Anda         ";
const QString kKoneksiGagal = "Lokasi database yang anda pilih tidak bisa diakses, koneksi gagal !         ";

QStringList backup(const QString& home, const QString& huruf) {
    QStringList out;
    for (QChar h : huruf) out << QDir(home).filePath(QStringLiteral("AutoBackup%1.exe").arg(h));
    return out;
}

// Puts backup programs of these letters into the program folder (only the
// ones there are started).
void pasangBackup(const QString& home, const QString& huruf) {
    for (const QString& p : backup(home, huruf)) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
    }
}

void klik(GlossButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); }

class Alur : public test::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        PasangLayarShell();
    }
    void TearDown() override {
        setLayarAwal(nullptr);
        ShellFixture::TearDown();
    }
    // Types a name into the open login's name box and leaves it with Tab,
    // then a password, and presses Enter.
    void masuk(const QString& nama, const QString& password) {
        FrmLogin* l = FrmLogin::aktif();
        ASSERT_NE(l, nullptr);
        QLineEdit* kotak = l->TxtNama()->lineEdit();
        QApplication::setActiveWindow(l);
        QTest::mouseClick(kotak, Qt::LeftButton, {}, kotak->rect().center());
        kotak->selectAll();
        if (kotak->hasSelectedText()) QTest::keyClick(kotak, Qt::Key_Delete);
        QTest::keyClicks(kotak, nama);
        QTest::keyClick(kotak, Qt::Key_Tab);
        l->TxtPassword()->clear();
        QTest::keyClicks(l->TxtPassword(), password);
        QTest::keyClick(l->TxtPassword(), Qt::Key_Return);
    }
    // Logs "Budi" in with "rahasia", another copy taking the file (and the
    // event loop's gaps measured from then) at the main window's first
    // event of type `saat`: ChildAdded before it reads anything,
    // PaletteChange as its ribbon is built.
    void masukLaluKunci(QEvent::Type saat, std::unique_ptr<test::TahanKunci>& kunci,
                        std::unique_ptr<test::CelahLoop>& celah) {
        struct Saat : QObject {
            QEvent::Type jenis;
            std::function<void()> f;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (f && e->type() == jenis && o->objectName() == "FrmUtama") std::exchange(f, {})();
                return false;
            }
        } filter;
        filter.jenis = saat;
        filter.f = [&] {
            kunci = std::make_unique<test::TahanKunci>(pathDb(), KunciInstalasi().value_or(QString()));
            celah = std::make_unique<test::CelahLoop>();
        };
        qApp->installEventFilter(&filter);
        masuk("Budi", "rahasia");
        qApp->removeEventFilter(&filter);
    }
    const QMap<QString, QString> hakWilayah{{"MasterWilayah", "1"},   {"MasterGolongan", "0"},
                                            {"MasterPelanggan", "0"}, {"MasterTagihan", "0"},
                                            {"PembayaranTagihan", "0"}, {"Pengaturan", "0"}};
};

}  // namespace

TEST_F(Alur, WithoutDatabaseIniTheLocationScreenOpensAndNeverTheLogin) {
    buatDatabase();
    MulaiProgram();
    ASSERT_NE(FrmLokasiDatabase::aktif(), nullptr);
    EXPECT_TRUE(FrmLokasiDatabase::aktif()->isVisible());
    EXPECT_EQ(FrmLokasiDatabase::aktif()->windowTitle(), "Select Database Location");
    EXPECT_TRUE(FrmLokasiDatabase::aktif()->TxtLokasi()->text().isEmpty());
    EXPECT_EQ(FrmLogin::aktif(), nullptr);
    EXPECT_EQ(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(pengamat.tampil.value("frmLogin"), 0);
}

TEST_F(Alur, AMissingFileInDatabaseIniShowsItsPath) {
    tulisDatabaseIni(home->file("hilang.db"));
    MulaiProgram();
    ASSERT_NE(FrmLokasiDatabase::aktif(), nullptr);
    EXPECT_EQ(FrmLokasiDatabase::aktif()->TxtLokasi()->text(), home->file("hilang.db"));
    EXPECT_EQ(pengamat.tampil.value("frmLogin"), 0);
}

TEST_F(Alur, NoUsersOpensTheMainWindowAtOnceWithEveryButton) {
    buatDatabase();
    tulisDatabaseIni();
    MulaiProgram();
    FrmUtama* u = FrmUtama::aktif();
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->isVisible());
    EXPECT_TRUE(u->isMaximized());
    EXPECT_TRUE(G::UserAktif.isEmpty());
    EXPECT_EQ(pengamat.tampil.value("frmLogin"), 0);
    EXPECT_EQ(captionRibbon(u), QStringList({"PASSWORD", "  WILAYAH ", " GOLONGAN ", " PELANGGAN ",
                                             "INPUT METER", "  TAGIHAN  ", "  PEMBAYARAN  ", "PENGATURAN"}));
    const auto& t = u->RibbonBar1()->model().tabel;
    EXPECT_EQ(t.TabCount, 2);
    EXPECT_EQ(t.TabCaption[1], " > ");
    EXPECT_EQ(t.CatCaption[2], "PENGATURAN");
    EXPECT_EQ(u->windowTitle(), "Vandrel");
    EXPECT_EQ(u->areaLayar()->activeSubWindow(), u->jendelaDesktop());
}

TEST_F(Alur, TheUsersRightsDecideTheRibbon) {
    struct Kasus {
        const char* nama;
        QMap<QString, QString> hak;
        QStringList harap;
    };
    const std::vector<Kasus> kasus{
        {"region only", hakWilayah, {"PASSWORD", "  WILAYAH ", "INPUT METER"}},
        {"rights never set", {}, {"PASSWORD", "INPUT METER"}},
        {"only 1 grants",
         {{"MasterGolongan", "True"}, {"MasterPelanggan", "-1"}, {"MasterTagihan", "1"},
          {"PembayaranTagihan", "1"}, {"Pengaturan", "1"}},
         {"PASSWORD", "INPUT METER", "  TAGIHAN  ", "  PEMBAYARAN  ", "PENGATURAN"}},
    };
    for (const auto& k : kasus) {
        SCOPED_TRACE(k.nama);
        TearDown();
        SetUp();
        buatDatabase();
        tulisDatabaseIni();
        tambahUser("budi", "Budi", "rahasia", k.hak);
        MulaiProgram();
        ASSERT_NE(FrmLogin::aktif(), nullptr);
        masuk("Budi", "rahasia");
        ASSERT_NE(FrmUtama::aktif(), nullptr);
        EXPECT_EQ(captionRibbon(FrmUtama::aktif()), k.harap);
    }
}

// A login while another copy takes the file as the main window builds its
// ribbon (after the login's own check) and keeps it longer than the old
// wait: the window answers and no button that needs a right shows
// meanwhile. When the lock goes the buttons are those the user's rights
// give and the title is the title row's; past the limit, those of a failed
// read (no rights, the program's name), as before.
TEST_F(Alur, TheRibbonsRightsReadUnderAnotherCopysLockComeWhenTheLockGoes) {
    struct Kasus {
        test::AkhirTunggu akhir;
        QStringList harap;
        QString judul;
    };
    const Kasus kasus[] = {{test::AkhirTunggu::Lepas, {"PASSWORD", "  WILAYAH ", "INPUT METER"}, "Air Kita"},
                           {test::AkhirTunggu::Batas, {"PASSWORD", "INPUT METER"}, "Vandrel"}};
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(test::namaAkhir(k.akhir));
        TearDown();
        SetUp();
        buatDatabase();
        tulisDatabaseIni();
        tambahUser("budi", "Budi", "rahasia", hakWilayah);
        ASSERT_TRUE(sambung().exec("INSERT INTO Pengaturan (Kode, Jenis, Nilai01) VALUES ('Judul', 'TitleBar', "
                                   "'Air Kita')"));
        const bool lepas = k.akhir == test::AkhirTunggu::Lepas;
        test::TungguKunciUji tunggu(lepas ? test::kBatasTungguUjiMs : 300);
        MulaiProgram();
        ASSERT_NE(FrmLogin::aktif(), nullptr);
        std::unique_ptr<test::TahanKunci> kunci;
        std::unique_ptr<test::CelahLoop> celah;
        masukLaluKunci(QEvent::PaletteChange, kunci, celah);
        FrmUtama* u = FrmUtama::aktif();
        ASSERT_NE(u, nullptr);
        ASSERT_TRUE(kunci && kunci->ok());
        // No button that needs a right, and no title but the first, for as
        // long as the reads wait.
        auto tanpaHak = [&] {
            for (const TombolRibbon& t : SemuaTombolRibbon())
                if (!t.kolomHak.isEmpty() && captionRibbon(u).contains(t.caption)) return false;
            return true;
        };
        bool aman = true;
        ASSERT_TRUE(test::Tunggu([&] {
            aman = aman && tanpaHak() && (!lepas || u->windowTitle() == "-");
            return lepas ? celah->lamaMs() >= test::kTahanKunciMs : !u->menungguHak();
        }, "the lock held"));
        EXPECT_TRUE(aman);
        if (lepas) {
            EXPECT_TRUE(u->menungguHak());
            kunci->lepas();
            celah->lewati();  // the test's own wait for the other connection
        }
        ASSERT_TRUE(test::Tunggu([&] { return !u->menungguHak() && u->windowTitle() == k.judul; }, "the reads"));
        EXPECT_LT(celah->terbesarMs(), test::CelahLoop::kBatasMs);
        EXPECT_EQ(captionRibbon(u), k.harap);
        EXPECT_EQ(u->desktop()->TxtJudul()->text(), k.judul);
        EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
    }
}

// A login pressed while another copy keeps the file longer than the old
// wait, the name and password typed key by key and Enter: the window
// answers and the wait window shows. When the lock goes the user is let in,
// or told the password is wrong when it is; Batal or the limit lets nobody
// in and says the file is locked, never a wrong password.
TEST_F(Alur, ALoginUnderAnotherCopysLockWaitsForTheFile) {
    const QString dikunci = "Data tidak dapat dibaca dari database.\r\nFile database sedang dikunci oleh program lain";
    struct Kasus {
        test::AkhirTunggu akhir;
        QString password;
        QStringList pesan;  // empty: let in
    };
    const Kasus kasus[] = {{test::AkhirTunggu::Lepas, "rahasia", {}},
                           {test::AkhirTunggu::Lepas, "salah", {kKombinasiSalah}},
                           {test::AkhirTunggu::Batal, "rahasia", {dikunci}},
                           {test::AkhirTunggu::Batas, "rahasia", {dikunci}}};
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(test::namaAkhir(k.akhir) + " " + k.password.toStdString());
        TearDown();
        SetUp();
        buatDatabase();
        tulisDatabaseIni();
        tambahUser("budi", "Budi", "rahasia", hakWilayah);
        test::TungguKunciUji tunggu(k.akhir == test::AkhirTunggu::Batas ? 300 : test::kBatasTungguUjiMs);
        MulaiProgram();
        ASSERT_NE(FrmLogin::aktif(), nullptr);
        test::TahanKunci kunci(pathDb(), KunciInstalasi().value_or(QString()));
        ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
        const test::HasilTunggu h = test::SimpanSaatTerkunci(kunci, k.akhir, [&] { masuk("Budi", k.password); });
        kunci.lepas();
        EXPECT_TRUE(h.tampak);
        EXPECT_EQ(h.dilepas, k.akhir == test::AkhirTunggu::Lepas);
        EXPECT_LT(h.celahTungguMs, test::CelahLoop::kBatasMs);
        EXPECT_EQ(test::JendelaTungguTampil(), nullptr);
        EXPECT_EQ(pesan->texts(), k.pesan);
        const bool masuk = k.pesan.isEmpty();
        EXPECT_EQ(FrmUtama::aktif() != nullptr, masuk);
        EXPECT_EQ(G::UserAktif, masuk ? "Budi" : "");
        if (!masuk) {
            EXPECT_TRUE(FrmLogin::aktif() && FrmLogin::aktif()->isVisible());
        }
    }
}

// The login opened while another copy keeps the file longer than the old
// wait: the window answers, the name box shows no names meanwhile and
// nothing is said. When the lock goes the names come, the last one
// preselected, or the name typed meanwhile kept.
TEST_F(Alur, TheLoginsNamesReadUnderAnotherCopysLockComeWhenTheLockGoes) {
    struct Kasus {
        QString diketik, harap;
    };
    for (const Kasus& k : {Kasus{"", "Ani"}, Kasus{"Bu", "Bu"}}) {
        SCOPED_TRACE(k.diketik.toStdString());
        TearDown();
        SetUp();
        buatDatabase();
        tulisDatabaseIni();
        tambahUser("b", "Budi", "x");
        tambahUser("a", "Ani", "y");
        test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
        MulaiProgram();
        ASSERT_NE(FrmLogin::aktif(), nullptr);
        test::TahanKunci kunci(pathDb(), KunciInstalasi().value_or(QString()));
        ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
        test::CelahLoop celah;
        QPointer<FrmLogin> l = FrmLogin::buka();
        ASSERT_NE(l, nullptr);
        QTest::keyClicks(l->TxtNama()->lineEdit(), k.diketik);
        bool kosong = true;
        ASSERT_TRUE(test::Tunggu([&] {
            kosong = kosong && l->TxtNama()->count() == 0;
            return celah.lamaMs() >= test::kTahanKunciMs;
        }, "the lock held"));
        EXPECT_TRUE(kosong);
        EXPECT_TRUE(l->menungguNama());
        kunci.lepas();
        celah.lewati();  // the test's own wait for the other connection
        ASSERT_TRUE(test::Tunggu([&] { return !l->menungguNama(); }, "the names"));
        EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
        ASSERT_EQ(l->TxtNama()->count(), 2);
        EXPECT_EQ(l->TxtNama()->itemText(0), "Budi");
        EXPECT_EQ(l->TxtNama()->itemText(1), "Ani");
        EXPECT_EQ(l->TxtNama()->currentText(), k.harap);
        EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
    }
}

// The main window built while another copy keeps the file (taken after the
// login's own check) longer than the old wait: the window answers, the
// letterhead lines held stay meanwhile and are the file's once the lock
// goes.
TEST_F(Alur, TheLetterheadReadUnderAnotherCopysLockComesWhenTheLockGoes) {
    buatDatabase();
    tulisDatabaseIni();
    tambahUser("budi", "Budi", "rahasia");
    ASSERT_TRUE(sambung().exec("INSERT INTO Pengaturan (Kode, Jenis, Nilai01, Nilai11) VALUES ('Header', 'Header', "
                               "'Kop Satu', 'Kaki Satu')"));
    G::Header1 = G::Footer1 = "lama";
    // The main window made once first: the one-time costs of the process's
    // first main window (its pictures and fonts), not the lock's, stay out of
    // the gaps measured below.
    sambung();
    FrmUtama::tampilkan()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FrmUtama::aktif(), nullptr);
    G::Header1 = G::Footer1 = "lama";
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    MulaiProgram();
    ASSERT_NE(FrmLogin::aktif(), nullptr);
    std::unique_ptr<test::TahanKunci> kunci;
    std::unique_ptr<test::CelahLoop> celah;
    masukLaluKunci(QEvent::ChildAdded, kunci, celah);
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    ASSERT_TRUE(kunci && kunci->ok());
    bool lama = true;
    ASSERT_TRUE(test::Tunggu([&] {
        lama = lama && G::Header1 == "lama" && G::Footer1 == "lama";
        return celah->lamaMs() >= test::kTahanKunciMs;
    }, "the lock held"));
    EXPECT_TRUE(lama);
    kunci->lepas();
    celah->lewati();  // the test's own wait for the other connection
    ASSERT_TRUE(test::Tunggu([&] { return G::Header1 == "Kop Satu"; }, "the letterhead"));
    EXPECT_EQ(G::Footer1, "Kaki Satu");
    EXPECT_LT(celah->terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
}

// A file made before users were kept apart may hold two rows with one name
// and one code: each logs in with its own password and gets its own row's
// rights.
TEST_F(Alur, TwinUsersOfAnOlderFileEachGetTheirOwnRow) {
    buatDatabase();
    tulisDatabaseIni();
    ASSERT_TRUE(sambung().exec("DROP INDEX MasterUser_Kode_unik"));
    ASSERT_TRUE(sambung().exec("DROP INDEX MasterUser_Nama_unik"));
    tambahUser("kasir", "Sari", "satu", {{"Pengaturan", "1"}});
    tambahUser("kasir", "sari", "dua", {{"PembayaranTagihan", "1"}});
    MulaiProgram();
    masuk("SARI", "dua");
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(G::UserAktif, "sari");
    EXPECT_EQ(captionRibbon(FrmUtama::aktif()), QStringList({"PASSWORD", "INPUT METER", "  PEMBAYARAN  "}));
}

TEST_F(Alur, RightsFollowTheUsersKodeNotAnotherRowWithTheSameName) {
    buatDatabase();
    tulisDatabaseIni();
    tambahUser("admin", "Sari", "satu", {{"Pengaturan", "1"}});
    MulaiProgram();
    masuk("SARI", "satu");
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(G::UserAktif, "Sari");
    EXPECT_EQ(KodeUserAktif(), "admin");
    EXPECT_EQ(captionRibbon(FrmUtama::aktif()), QStringList({"PASSWORD", "INPUT METER", "PENGATURAN"}));
}

TEST_F(Alur, LoginListsNamesInRowOrderWithTheLastPreselected) {
    buatDatabase();
    tulisDatabaseIni();
    tambahUser("b", "Budi", "x");
    tambahUser("a", "Ani", "y");
    MulaiProgram();
    FrmLogin* l = FrmLogin::aktif();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->windowTitle(), "Login User");
    ASSERT_EQ(l->TxtNama()->count(), 2);
    EXPECT_EQ(l->TxtNama()->itemText(0), "Budi");
    EXPECT_EQ(l->TxtNama()->itemText(1), "Ani");
    EXPECT_EQ(l->TxtNama()->currentText(), "Ani");
    EXPECT_EQ(l->TxtPassword()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(l->TxtPassword()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, l->TxtPassword()),
              int('*'));
    EXPECT_EQ(l->CmdLogin()->caption(), "Login");
    EXPECT_EQ(l->CmdBatal()->caption(), "Keluar");
}

TEST_F(Alur, WrongAndRightPasswords) {
    buatDatabase();
    tulisDatabaseIni();
    tambahUser("budi", "Budi", "Rahasia", hakWilayah);
    MulaiProgram();
    struct Kasus {
        QString nama, password, pesan;
    };
    const std::vector<Kasus> salah{
        {"Budi", "rahasia", kKombinasiSalah},  // another case
        {"Budi", "", kKombinasiSalah},
        {"Tono", "Rahasia", kKombinasiSalah},  // no such row
        {"Bu", "Rahasia", kKombinasiSalah},    // the beginning of a name is no name
        {"   ", "Rahasia", kIsikanUsername},
        {"", "Rahasia", kIsikanUsername},
    };
    for (const auto& k : salah) {
        pesan->clear();
        masuk(k.nama, k.password);
        ASSERT_EQ(pesan->texts(), QStringList{k.pesan}) << k.nama.toStdString();
        EXPECT_TRUE(pesan->last().judul.isEmpty());
        EXPECT_EQ(pesan->last().tombol, PesanTombol::Ok);
        EXPECT_EQ(FrmUtama::aktif(), nullptr);
        EXPECT_TRUE(G::UserAktif.isEmpty());
        ASSERT_NE(FrmLogin::aktif(), nullptr);
    }
    EXPECT_EQ(FrmLogin::aktif()->focusWidget(), FrmLogin::aktif()->TxtPassword());
    pesan->clear();
    masuk("bUDI", "Rahasia");
    EXPECT_TRUE(pesan->texts().isEmpty());
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    EXPECT_TRUE(FrmUtama::aktif()->isVisible());
    EXPECT_EQ(G::UserAktif, "Budi");
    EXPECT_EQ(KodeUserAktif(), "budi");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FrmLogin::aktif(), nullptr);
}

TEST_F(Alur, TheLoginButtonChecksToo) {
    buatDatabase();
    tulisDatabaseIni();
    tambahUser("budi", "Budi", "pw");
    MulaiProgram();
    FrmLogin* l = FrmLogin::aktif();
    ASSERT_NE(l, nullptr);
    l->TxtNama()->setEditText("Budi");
    QTest::keyClicks(l->TxtPassword(), "pw");
    klik(l->CmdLogin());
    EXPECT_NE(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(G::UserAktif, "Budi");
}

TEST_F(Alur, ANameWithAnApostropheLogsIn) {
    buatDatabase();
    tulisDatabaseIni();
    tambahUser("obrien", "O'Brien", "x'y");
    MulaiProgram();
    masuk("O'Brien", "x'y");
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(G::UserAktif, "O'Brien");
}

TEST_F(Alur, APasswordInTheOlderScrambledFormStillWorks) {
    buatDatabase();
    tulisDatabaseIni();
    const QString lama = EnkripsiTeks("Lama123");
    tambahUser("lama", "Lama", "", {}, &lama);
    const QString kosong;
    tambahUser("kosong", "Kosong", "", {}, &kosong);
    MulaiProgram();
    masuk("Lama", "lama123");
    EXPECT_EQ(pesan->texts(), QStringList{kKombinasiSalah});
    masuk("Kosong", "x");
    EXPECT_EQ(FrmUtama::aktif(), nullptr);
    // A wrong password leaves the older form in place.
    EXPECT_EQ(sambung().scalar("SELECT Password FROM MasterUser WHERE Kode = 'lama'")->toString(), lama);
    masuk("Lama", "Lama123");
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(G::UserAktif, "Lama");
    // The first good login replaces the older form by its hash.
    const QString baru = sambung().scalar("SELECT Password FROM MasterUser WHERE Kode = 'lama'")->toString();
    EXPECT_TRUE(baru.startsWith("$argon2id$")) << baru.toStdString();
    EXPECT_TRUE(checkPassword("Lama123", baru));
    EXPECT_FALSE(checkPassword("lama123", baru));
}

TEST_F(Alur, AnUnreadableUserTableLetsNobodyIn) {
    buatDatabase();
    tulisDatabaseIni();
    ASSERT_TRUE(sambung().exec("DROP TABLE MasterUser"));
    // At start-up it is not this program's database: the location screen,
    // and the reason.
    MulaiProgram();
    EXPECT_NE(FrmLokasiDatabase::aktif(), nullptr);
    EXPECT_EQ(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(pesan->texts(),
              QStringList{PesanDatabaseTidakBisaDipakai(
                  pathDb(), "Tabel pengguna (MasterUser) tidak bisa dibaca: file ini bukan database "
                            "program ini, atau rusak")});
    EXPECT_EQ(pesan->last().judul, "Koneksi Gagal");
    pesan->clear();
    // Opened all the same, the login shows and nobody gets past it.
    FrmLogin* l = FrmLogin::buka();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    masuk("admin", "");
    EXPECT_EQ(pesan->texts(), QStringList{kKombinasiSalah});
    EXPECT_EQ(FrmUtama::aktif(), nullptr);
}

TEST_F(Alur, KeluarStartsBackupsDAndEAndEnds) {
    buatDatabase();
    tulisDatabaseIni();
    tambahUser("budi", "Budi", "pw");
    pasangBackup(home->path(), "DEFGHIJ");
    MulaiProgram();
    ASSERT_NE(FrmLogin::aktif(), nullptr);
    klik(FrmLogin::aktif()->CmdBatal());
    EXPECT_EQ(shell->dijalankan, backup(home->path(), "DE"));
    EXPECT_EQ(berakhir, std::vector<int>{0});
}

TEST_F(Alur, ClosingTheMainWindowStartsBackupsDToJ) {
    buatDatabase();
    tulisDatabaseIni();
    pasangBackup(home->path(), "DEGJ");  // F, H and I are not there
    MulaiProgram();
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    EXPECT_TRUE(shell->dijalankan.isEmpty());
    FrmUtama::aktif()->close();
    EXPECT_EQ(shell->dijalankan, backup(home->path(), "DEGJ"));
    EXPECT_EQ(FrmUtama::aktif(), nullptr);
}

TEST_F(Alur, TitleFromTheTitleRowOrJudulIni) {
    buatDatabase();
    tulisDatabaseIni();
    {
        QFile f(home->file("Judul.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PDAM\r\nTirta\r\n");
    }
    MulaiProgram();
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(FrmUtama::aktif()->windowTitle(), "PDAM Tirta ");
    EXPECT_EQ(G::JudulAktif, "PDAM Tirta ");
    db::Conn& c = *G::Conn;
    ASSERT_TRUE(c.exec("INSERT INTO Pengaturan (Kode, Jenis, Nilai01) VALUES (?, ?, ?)", {"Judul", "TitleBar", "AB"}));
    FrmUtama::aktif()->BacaJudulIni();
    EXPECT_EQ(FrmUtama::aktif()->windowTitle(), "PDAM Tirta ");
    ASSERT_TRUE(c.exec("UPDATE Pengaturan SET Nilai01 = ? WHERE Jenis = ?", {"Air Kita", "TitleBar"}));
    FrmUtama::aktif()->BacaJudulIni();
    EXPECT_EQ(FrmUtama::aktif()->windowTitle(), "Air Kita");
    FrmUtama::aktif()->desktop()->BacaJudulIni();
    EXPECT_EQ(FrmUtama::aktif()->desktop()->TxtJudul()->text(), "Air Kita");
}

TEST_F(Alur, LocationOkOnAGoodFileWritesDatabaseIniAndOpensTheLogin) {
    buatDatabase();
    tambahUser("budi", "Budi", "pw");
    G::Conn = std::make_shared<db::Conn>();
    G::LokasiDatabase.clear();
    MulaiProgram();
    FrmLokasiDatabase* f = FrmLokasiDatabase::aktif();
    ASSERT_NE(f, nullptr);
    f->TxtLokasi()->setText("  " + pathDb() + " ");
    klik(f->CmdOK());
    EXPECT_TRUE(pesan->texts().isEmpty());
    EXPECT_EQ(bacaDatabaseIni(), pathDb().toUtf8() + "\r\n");
    ASSERT_NE(FrmLogin::aktif(), nullptr);
    EXPECT_TRUE(FrmLogin::aktif()->isVisible());
    EXPECT_EQ(shell->ulang, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FrmLokasiDatabase::aktif(), nullptr);
}

// A "database.ini" that cannot be written would make the next start open
// the previous database: "Ok" says so, with the file and the reason, and
// the screen stays open until the path is kept.
TEST_F(Alur, LocationOkWhereDatabaseIniCannotBeWrittenSaysSoAndStaysOpen) {
    buatDatabase();
    tambahUser("budi", "Budi", "pw");
    G::Conn = std::make_shared<db::Conn>();
    G::LokasiDatabase.clear();
    ASSERT_TRUE(QDir(home->path()).mkdir("database.ini"));  // a folder in the file's place
    MulaiProgram();
    FrmLokasiDatabase* f = FrmLokasiDatabase::aktif();
    ASSERT_NE(f, nullptr);
    pesan->clear();
    f->TxtLokasi()->clear();
    QTest::keyClicks(f->TxtLokasi(), pathDb());
    klik(f->CmdOK());
    EXPECT_EQ(pesan->texts(), QStringList{"Lokasi database tidak dapat disimpan ke file\r\n" +
                                          home->file("database.ini") +
                                          "\r\nSudah ada folder dengan nama file itu."});
    EXPECT_EQ(pesan->last().ikon, PesanIkon::Exclamation);
    EXPECT_EQ(FrmLokasiDatabase::aktif(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(FrmLogin::aktif(), nullptr);
    EXPECT_EQ(shell->ulang, 0);

    // Once the file can be written, "Ok" keeps the path and goes on.
    ASSERT_TRUE(QDir(home->path()).rmdir("database.ini"));
    pesan->clear();
    klik(f->CmdOK());
    EXPECT_TRUE(pesan->texts().isEmpty());
    EXPECT_EQ(bacaDatabaseIni(), pathDb().toUtf8() + "\r\n");
    EXPECT_NE(FrmLogin::aktif(), nullptr);
}

// The login and the main window go on when their reconnection fails, as
// their loads pass a failed step over, but the reason is written.
TEST_F(Alur, AFailedReconnectionOfTheLoginOrTheMainWindowIsWritten) {
    buatDatabase();
    tambahUser("budi", "Budi", "pw");
    G::LokasiDatabase = home->file("hilang.db");
    const QString alasan = "Langkah Koneksi gagal dan dilewati: File database tidak ditemukan";
    {
        test::TangkapPeringatan peringatan;
        ASSERT_NE(FrmLogin::buka(), nullptr);
        EXPECT_EQ(peringatan.teks().count(alasan), 1) << peringatan.teks().join('\n').toStdString();
    }
    test::TangkapPeringatan peringatan;
    ASSERT_NE(FrmUtama::tampilkan(), nullptr);
    EXPECT_EQ(peringatan.teks().count(alasan), 1) << peringatan.teks().join('\n').toStdString();
}

TEST_F(Alur, LocationOkWithoutUsersOpensTheMainWindow) {
    buatDatabase();
    MulaiProgram();
    ASSERT_NE(FrmLokasiDatabase::aktif(), nullptr);
    FrmLokasiDatabase::aktif()->TxtLokasi()->setText(pathDb());
    FrmLokasiDatabase::aktif()->ok();
    EXPECT_NE(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(pengamat.tampil.value("frmLogin"), 0);
}

TEST_F(Alur, LocationOkOnABadFileFailsAndRestarts) {
    tulisDatabaseIni(home->file("lama.db"));
    {
        QFile f(home->file("bukan.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    MulaiProgram();
    FrmLokasiDatabase* f = FrmLokasiDatabase::aktif();
    ASSERT_NE(f, nullptr);
    const struct {
        QString path;
        QString alasan;
    } kasus[] = {
        {home->file("bukan.db"), "File database rusak atau bukan file database"},
        {"   ", "Lokasi database kosong"},
        {home->file("tidakada.db"), "File database tidak ditemukan"},
    };
    for (const auto& [path, alasan] : kasus) {
        pesan->clear();
        berakhir.clear();
        const int ulang = shell->ulang;
        f->TxtLokasi()->setText(path);
        f->ok();
        // The fixed text, then the connection's own reason.
        ASSERT_EQ(pesan->texts(), QStringList{kKoneksiGagal + "\r\n\r\n" + alasan});
        EXPECT_EQ(pesan->last().judul, "Koneksi Gagal");
        EXPECT_EQ(pesan->last().ikon, PesanIkon::Exclamation);
        EXPECT_EQ(shell->ulang, ulang + 1);
        EXPECT_EQ(berakhir, std::vector<int>{0});
        EXPECT_EQ(bacaDatabaseIni(), home->file("lama.db").toUtf8() + "\r\n");
        EXPECT_EQ(FrmLogin::aktif(), nullptr);
    }
}

TEST_F(Alur, LocationEmptyBoxBrowseAndCancel) {
    MulaiProgram();
    FrmLokasiDatabase* f = FrmLokasiDatabase::aktif();
    ASSERT_NE(f, nullptr);
    f->ok();
    EXPECT_EQ(pesan->texts(), QStringList{"Please select the database location"});
    EXPECT_TRUE(pesan->last().judul.isEmpty());
    EXPECT_EQ(shell->ulang, 0);
    // A cancelled dialog at its first use empties the box.
    f->TxtLokasi()->setText("sesuatu");
    klik(f->CmdCari());
    ASSERT_EQ(dialog->shown().size(), 1u);
    EXPECT_EQ(dialog->shown()[0].judul, "Lokasi File Database");
    EXPECT_EQ(dialog->shown()[0].folderAwal, home->path());
    EXPECT_TRUE(f->TxtLokasi()->text().isEmpty());
    dialog->jawab(home->file("pilihan.db"));
    f->cari();
    EXPECT_EQ(f->TxtLokasi()->text(), home->file("pilihan.db"));
    // Cancelled again: the dialog's last name stays.
    f->TxtLokasi()->setText("lain");
    f->cari();
    EXPECT_EQ(f->TxtLokasi()->text(), home->file("pilihan.db"));
    // The close box does nothing; "Cancel" ends the program.
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(berakhir.empty());
    klik(f->CmdKeluar());
    EXPECT_EQ(berakhir, std::vector<int>{0});
}

TEST_F(Alur, OpeningTheLocationScreenClosesTheMainWindowAndItsScreens) {
    buatDatabase();
    tulisDatabaseIni();
    pasangBackup(home->path(), "DEFGHIJ");
    MulaiProgram();
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    FrmLokasiDatabase::buka();
    EXPECT_EQ(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(shell->dijalankan, backup(home->path(), "DEFGHIJ"));
    ASSERT_NE(FrmLokasiDatabase::aktif(), nullptr);
    EXPECT_EQ(FrmLokasiDatabase::aktif()->TxtLokasi()->text(), pathDb());
}
