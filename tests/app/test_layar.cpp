// Screens no ribbon button opens are reached by name from the command line.
#include "layar.h"
#include "billing/ccmeterinput.h"
#include "shell/daftarlayar.h"
#include "shellfixture.h"

#include <QApplication>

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
