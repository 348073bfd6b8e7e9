// Screens no ribbon button opens are reached by name from the command line.
#include "layar.h"
#include "simpanterkunci.h"
#include "tahankunci.h"
#include "testsupport.h"
#include "tunggu.h"
#include "billing/ccmeterinput.h"
#include "masters/families/layarbernama.h"
#include "payment/ccpembayarantagihan.h"
#include "shell/daftarlayar.h"
#include "shellfixture.h"
#include "core/hakuser.h"
#include "masters/families/formdaftar.h"
#include "controls/widgets/glossbutton.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include "masters/families/formisian.h"
#include "shell/frmmuka.h"
#include "controls/ribbon/ribbonbar.h"

using namespace vandrel;

namespace {
class BukaLayarTest : public test::ShellFixture {};
}  // namespace

TEST_F(BukaLayarTest, TheNamedScreenOpensOnceTheMainWindowShows) {
    buatDatabase();
    sambung();
    DaftarSemuaLayar();
    ASSERT_TRUE(DaftarLayar::terdaftar("CcMeterInput"));
    EXPECT_EQ(DaftarLayar::jenis("CcMeterInput"), DaftarLayar::Jenis::Milik);
    BukaLayarSetelahUtama("CcMeterInput");
    QApplication::processEvents();
    EXPECT_EQ(DaftarLayar::cari("CcMeterInput"), nullptr);  // not before the main window
    FrmUtama* u = FrmUtama::tampilkan();
    QApplication::processEvents();
    auto* layar = qobject_cast<billing::CcMeterInput*>(DaftarLayar::cari("CcMeterInput"));
    ASSERT_NE(layar, nullptr);
    EXPECT_TRUE(layar->isWindow());
    EXPECT_TRUE(layar->isVisible());
    EXPECT_TRUE(layar->isMaximized());
    EXPECT_EQ(layar->parentWidget(), u);
    // Once only: showing the main window again opens nothing new.
    u->hide();
    u->show();
    QApplication::processEvents();
    EXPECT_EQ(DaftarLayar::cari("CcMeterInput"), layar);
}

TEST_F(BukaLayarTest, AnUnknownNameOpensNothingAndIsSaidUnknown) {
    DaftarSemuaLayar();
    BukaLayarSetelahUtama("TidakAda");
    test::TangkapPeringatan peringatan;
    FrmUtama::tampilkan();
    QApplication::processEvents();
    EXPECT_EQ(DaftarLayar::cari("TidakAda"), nullptr);
    ASSERT_EQ(pesan->shown().size(), 1u);
    EXPECT_EQ(pesan->last().teks, QStringLiteral("Layar TidakAda tidak dikenal."));
    EXPECT_TRUE(peringatan.teks().join('\n').contains(QStringLiteral("Layar TidakAda tidak dikenal.")))
        << peringatan.teks().join('\n').toStdString();
}

// A screen named on the command line while another copy keeps the file
// longer than the old wait: the window answers behind the wait window, and
// the screen opens once the lock goes; Batal or the limit opens nothing and
// says the file is locked, never a missing right.
TEST_F(BukaLayarTest, ANamedScreenUnderAnotherCopysLockOpensWhenTheLockGoes) {
    const QString dikunci = "Data tidak dapat dibaca dari database.\r\nFile database sedang dikunci oleh program lain";
    for (const test::AkhirTunggu akhir : {test::AkhirTunggu::Lepas, test::AkhirTunggu::Batal, test::AkhirTunggu::Batas}) {
        SCOPED_TRACE(test::namaAkhir(akhir));
        TearDown();
        SetUp();
        buatDatabase();
        sambung();
        QMap<QString, QString> hak;
        for (const QString& h : DaftarHak()) hak.insert(h, "1");
        tambahUser("kasir", "kasir", "rahasia", hak);
        ModVariableGlobal::UserAktif = QStringLiteral("kasir");
        KodeUserAktif() = QStringLiteral("kasir");
        DaftarSemuaLayar();
        test::TungguKunciUji tunggu(akhir == test::AkhirTunggu::Batas ? 300 : test::kBatasTungguUjiMs);
        BukaLayarSetelahUtama("CcMeterInput");
        // The main window shown (its own reads done) and the lock taken
        // before the event loop turns: the screen's opening, due at the next
        // turn, is what meets the lock.
        FrmUtama::tampilkan();
        test::TahanKunci kunci(pathDb(), KunciInstalasi().value_or(QString()));
        ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
        ASSERT_EQ(DaftarLayar::cari("CcMeterInput"), nullptr);
        const test::HasilTunggu h = test::SimpanSaatTerkunci(kunci, akhir, [] { QApplication::processEvents(); });
        kunci.lepas();
        EXPECT_TRUE(h.tampak);
        EXPECT_LT(h.celahTungguMs, test::CelahLoop::kBatasMs);
        EXPECT_EQ(test::JendelaTungguTampil(), nullptr);
        const bool buka = akhir == test::AkhirTunggu::Lepas;
        EXPECT_EQ(DaftarLayar::cari("CcMeterInput") != nullptr, buka);
        EXPECT_EQ(pesan->texts(), buka ? QStringList() : QStringList{dikunci});
    }
}

// The one finder of a screen by name that the program sets: the open screen
// as it is, else the screen opened through the screen table.
TEST_F(BukaLayarTest, TheFinderGivesTheOpenScreenOrOpensItThroughTheTable) {
    buatDatabase();
    sambung();
    DaftarSemuaLayar();
    FrmUtama* u = FrmUtama::tampilkan();
    QApplication::processEvents();
    ASSERT_EQ(DaftarLayar::cari("CcMasterTagihan"), nullptr);
    QWidget* daftar = masters::cariLayar("CcMasterTagihan");
    ASSERT_NE(daftar, nullptr);
    EXPECT_EQ(DaftarLayar::cari("CcMasterTagihan"), daftar);
    // Open: the same screen, not brought forward.
    QWidget* wilayah = DaftarLayar::buka("AbMasterWilayah");
    ASSERT_NE(wilayah, nullptr);
    QMdiSubWindow* depan = u->areaLayar()->activeSubWindow();
    EXPECT_EQ(masters::cariLayar("CcMasterTagihan"), daftar);
    EXPECT_EQ(u->areaLayar()->activeSubWindow(), depan);
    EXPECT_EQ(masters::cariLayar("TidakAda"), nullptr);
    EXPECT_FALSE(masters::segarkanLayar("TidakAda"));
    masters::setPencariLayar({});
    masters::setPemuatLayar({});
}

// A refresh by name (the payment screen's after a payment) loads a closed
// payments register without showing it; the ribbon's next opening shows it
// with its list.
TEST_F(BukaLayarTest, ARefreshByNameLoadsAClosedRegisterUnseen) {
    buatDatabase();
    db::Conn& c = sambung();
    ASSERT_TRUE(c.exec("INSERT INTO PembayaranTagihan (Faktur, Tanggal, TotalRekening) "
                       "VALUES ('PEM-1', '2026-12-13 00:00:00', '1000')"));
    DaftarSemuaLayar();
    FrmUtama* u = FrmUtama::tampilkan();
    QApplication::processEvents();
    QMdiSubWindow* depan = u->areaLayar()->activeSubWindow();
    ASSERT_EQ(DaftarLayar::cari("CcPembayaranTagihan"), nullptr);
    EXPECT_TRUE(masters::segarkanLayar("CcPembayaranTagihan"));
    auto* daftar = qobject_cast<payment::CcPembayaranTagihan*>(DaftarLayar::cari("CcPembayaranTagihan"));
    ASSERT_NE(daftar, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(daftar->isVisible());
    EXPECT_FALSE(daftar->parentWidget()->isVisible());
    EXPECT_EQ(u->areaLayar()->activeSubWindow(), depan);
    // A second refresh finds the same screen, still unseen.
    EXPECT_TRUE(masters::segarkanLayar("CcPembayaranTagihan"));
    EXPECT_EQ(DaftarLayar::cari("CcPembayaranTagihan"), daftar);
    EXPECT_FALSE(daftar->isVisible());

    u->tombolDiklik("PembayaranTagihan", "  PEMBAYARAN  ");
    QApplication::processEvents();
    EXPECT_EQ(DaftarLayar::cari("CcPembayaranTagihan"), daftar);
    EXPECT_TRUE(daftar->isVisible());
    EXPECT_TRUE(daftar->parentWidget()->isMaximized());
    EXPECT_EQ(u->areaLayar()->activeSubWindow(), daftar->parentWidget());
    ASSERT_TRUE(daftar->tuntaskanIsi());
    EXPECT_EQ(daftar->model->teks(0, 1), "PEM-1");
    masters::setPencariLayar({});
    masters::setPemuatLayar({});
}

// Inside the main window the payments register's first stop is its
// customer-code box, which fills its entries as it takes the focus.
TEST_F(BukaLayarTest, ThePaymentsRegisterOpensWithTheFocusInItsCustomerCodeBox) {
    buatDatabase();
    db::Conn& c = sambung();
    ASSERT_TRUE(c.exec("INSERT INTO PembayaranTagihan (Faktur, MasterPelangganKode) VALUES ('F1', 'P7')"));
    DaftarSemuaLayar();
    FrmUtama* u = FrmUtama::tampilkan();
    QApplication::processEvents();
    u->tombolDiklik("PembayaranTagihan", "PEMBAYARAN");
    QApplication::processEvents();
    auto* r = qobject_cast<payment::CcPembayaranTagihan*>(DaftarLayar::cari("CcPembayaranTagihan"));
    ASSERT_NE(r, nullptr);
    // Its entries are read once the screen is drawn.
    ASSERT_TRUE(test::TungguIsi(*r));
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_NE(fokus, nullptr);
    EXPECT_TRUE(fokus == r->TxtMasterPelangganKode || fokus->parentWidget() == r->TxtMasterPelangganKode)
        << fokus->objectName().toStdString();
    ASSERT_EQ(r->TxtMasterPelangganKode->count(), 2);
    EXPECT_EQ(r->TxtMasterPelangganKode->itemText(1), "P7");
    EXPECT_EQ(r->TxtMasterPelangganKode->currentText(), "SEMUA");
}

// A screen named on the command line opens only where the ribbon would let
// the logged-in user reach it, with the refusal of the missing right; an
// opened list shows only the buttons the user's rights give.
struct KasusHakLayar {
    const char* layar;
    QStringList hak;       // rights granted ("1"); every other right "0"
    const char* kurang;    // the right named in the refusal; nullptr: opens
};

class BukaLayarHakTest : public test::ShellFixture, public ::testing::WithParamInterface<KasusHakLayar> {};

TEST_P(BukaLayarHakTest, OpensOnlyWhereTheRibbonWould) {
    const KasusHakLayar& k = GetParam();
    buatDatabase();
    sambung();
    QMap<QString, QString> hak;
    for (const QString& h : DaftarHak()) hak.insert(h, k.hak.contains(h) ? "1" : "0");
    tambahUser("kasir", "kasir", "rahasia", hak);
    ModVariableGlobal::UserAktif = QStringLiteral("kasir");
    KodeUserAktif() = QStringLiteral("kasir");
    DaftarSemuaLayar();
    BukaLayarSetelahUtama(QString::fromLatin1(k.layar));
    FrmUtama::tampilkan();
    QApplication::processEvents();
    QWidget* layar = DaftarLayar::cari(QString::fromLatin1(k.layar));
    if (k.kurang) {
        EXPECT_EQ(layar, nullptr);
        ASSERT_EQ(pesan->shown().size(), 1u);
        EXPECT_EQ(pesan->last().teks,
                  QStringLiteral("Anda tidak mempunyai hak akses ") + QLatin1String(k.kurang) + QStringLiteral("."));
        return;
    }
    ASSERT_NE(layar, nullptr);
    EXPECT_TRUE(pesan->shown().empty());
    if (auto* daftar = qobject_cast<masters::FormDaftar*>(layar)) {
        const QString tabel = daftar->anggota().tabel;
        EXPECT_EQ(!daftar->CmdTambah->isHidden(), k.hak.contains(tabel + "A"));
        EXPECT_EQ(!daftar->CmdRubah->isHidden(), k.hak.contains(tabel + "B"));
        EXPECT_EQ(!daftar->CmdHapus->isHidden(), k.hak.contains(tabel + "C"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layar, BukaLayarHakTest,
    ::testing::Values(
        KasusHakLayar{"CcMasterTagihanImport", {}, "MasterTagihanA"},
        KasusHakLayar{"CcTagihanBayar", {}, "PembayaranTagihan"},
        KasusHakLayar{"AdMasterPelanggan", {}, "MasterPelanggan"},
        KasusHakLayar{"CcPembayaranTagihan", {}, "PembayaranTagihan"},
        KasusHakLayar{"AbMASTERGOLONGANImport", {}, "MasterGolongan"},
        KasusHakLayar{"AbMasterWilayahImport", {}, "MasterWilayah"},
        KasusHakLayar{"AdMasterPelangganImport", {}, "MasterPelanggan"},
        KasusHakLayar{"AbMasterWilayah", {}, "MasterWilayah"},
        KasusHakLayar{"AbMasterGolongan", {}, "MasterGolongan"},
        KasusHakLayar{"FfPengaturan", {}, "Pengaturan"},
        // The screen's right without the button's: the import and the
        // payment screen stay closed.
        KasusHakLayar{"AbMasterWilayahImport", {"MasterWilayah"}, "MasterWilayahA"},
        KasusHakLayar{"CcTagihanBayar", {"PembayaranTagihan", "PembayaranTagihanB"}, "PembayaranTagihanA"},
        // Open to every user, as the ribbon's INPUT METER and PASSWORD are.
        KasusHakLayar{"CcMasterTagihan", {}, nullptr},
        KasusHakLayar{"CcMeterInput", {}, nullptr},
        KasusHakLayar{"FfRubahPassword", {}, nullptr},
        // Opened, its buttons follow the rights.
        KasusHakLayar{"AbMasterWilayah", {"MasterWilayah", "MasterWilayahB"}, nullptr},
        KasusHakLayar{"CcPembayaranTagihan", {"PembayaranTagihan", "PembayaranTagihanC"}, nullptr},
        KasusHakLayar{"AbMasterWilayahImport", {"MasterWilayah", "MasterWilayahA"}, nullptr},
        KasusHakLayar{"CcTagihanBayar", {"PembayaranTagihan", "PembayaranTagihanA"}, nullptr}));

// While an entry form blocks the main window, a click on the main window
// (its ribbon, the desktop's empty spot) leaves the blocked list where it
// is: in front of the desktop, the active screen.
TEST_F(BukaLayarTest, AClickBehindAnEntryFormLeavesTheListInFront) {
    buatDatabase();
    db::Conn& c = sambung();
    ASSERT_TRUE(c.exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('R01', 'Utara')"));
    DaftarSemuaLayar();
    FrmUtama* u = FrmUtama::tampilkan();
    QApplication::processEvents();
    auto* daftar = qobject_cast<masters::FormDaftar*>(DaftarLayar::buka("AbMasterWilayah"));
    ASSERT_NE(daftar, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(daftar->parentWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(daftar->tuntaskanIsi());
    QApplication::processEvents();
    QTest::mouseClick(daftar->TxtCari, Qt::LeftButton);
    ASSERT_TRUE(daftar->TxtCari->hasFocus());

    QTest::mouseClick(daftar->CmdTambah, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(daftar->isian(), nullptr);
    ASSERT_TRUE(daftar->isian()->isVisible());
    auto diDepan = [&] {
        const QList<QMdiSubWindow*> tumpuk = u->areaLayar()->subWindowList(QMdiArea::StackingOrder);
        return !tumpuk.isEmpty() && tumpuk.last() == sub;
    };
    EXPECT_TRUE(diDepan());
    // A click on the ribbon, then on the desktop, each as the window system
    // brings it: the main window activated, then the press.
    for (QWidget* tempat : {static_cast<QWidget*>(u->RibbonBar1()), static_cast<QWidget*>(u->desktop())}) {
        u->activateWindow();
        QApplication::processEvents();
        QTest::mouseClick(tempat, Qt::LeftButton, {}, QPoint(tempat->width() - 20, tempat->height() - 10));
        QApplication::processEvents();
        EXPECT_TRUE(diDepan()) << tempat->objectName().toStdString();
        EXPECT_EQ(u->areaLayar()->activeSubWindow(), sub) << tempat->objectName().toStdString();
        EXPECT_TRUE(daftar->isVisible());
        EXPECT_FALSE(daftar->isEnabled());
        EXPECT_EQ(QApplication::activeWindow(), daftar->isian());
    }
    daftar->isian()->close();
    QApplication::processEvents();
    EXPECT_TRUE(daftar->isEnabled());
    EXPECT_TRUE(diDepan());
}
