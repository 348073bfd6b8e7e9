// Screens no ribbon button opens are reached by name from the command line.
#include "layar.h"
#include "billing/ccmeterinput.h"
#include "masters/families/layarbernama.h"
#include "payment/ccpembayarantagihan.h"
#include "shell/daftarlayar.h"
#include "shellfixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QComboBox>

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

TEST_F(BukaLayarTest, AnUnknownNameOpensNothing) {
    DaftarSemuaLayar();
    BukaLayarSetelahUtama("TidakAda");
    FrmUtama::tampilkan();
    QApplication::processEvents();
    EXPECT_EQ(DaftarLayar::cari("TidakAda"), nullptr);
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
    // A refresh of a closed register opens it.
    ASSERT_EQ(DaftarLayar::cari("CcPembayaranTagihan"), nullptr);
    EXPECT_TRUE(masters::segarkanLayar("CcPembayaranTagihan"));
    EXPECT_NE(DaftarLayar::cari("CcPembayaranTagihan"), nullptr);
    EXPECT_FALSE(masters::segarkanLayar("TidakAda"));
    masters::setPencariLayar({});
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
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_NE(fokus, nullptr);
    EXPECT_TRUE(fokus == r->TxtMasterPelangganKode || fokus->parentWidget() == r->TxtMasterPelangganKode)
        << fokus->objectName().toStdString();
    ASSERT_EQ(r->TxtMasterPelangganKode->count(), 2);
    EXPECT_EQ(r->TxtMasterPelangganKode->itemText(1), "P7");
    EXPECT_EQ(r->TxtMasterPelangganKode->currentText(), "SEMUA");
}
