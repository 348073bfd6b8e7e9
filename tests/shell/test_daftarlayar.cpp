// The screen table through a real main window: opening by name, one
// instance each, bringing forward, owned windows, and the desktop getting
// the focus back when a screen closes.
#include "controls/ribbon/ribbonbar.h"
#include "shell/daftarlayar.h"
#include "shell/frmmuka.h"
#include "shell/frmutama.h"
#include "shellfixture.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

using namespace vandrel;

namespace {
// The window title matches the text, so the MDI subwindow's title can be checked against it.
struct Layar : QLabel {
    explicit Layar(const QString& judul, QWidget* p) : QLabel(judul, p) { setWindowTitle(judul); }
};

// Registers three screens of the default kind and one of kind Milik. Each factory counts its
// constructions in `dibuat`, which is how tests tell reuse from rebuilding.
class DaftarLayarTest : public test::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        buatDatabase();
        tulisDatabaseIni();
        for (const char* n : {"AbMasterWilayah", "AbMasterGolongan", "CcMasterTagihan"})
            DaftarLayar::daftar(QString::fromLatin1(n), [n, this](QWidget* induk) {
                ++dibuat[QString::fromLatin1(n)];
                return new Layar(QStringLiteral("Judul ") + QString::fromLatin1(n), induk);
            });
        DaftarLayar::daftar("CcMeterInputAdd", [this](QWidget* induk) {
            ++dibuat["CcMeterInputAdd"];
            return new Layar("INPUT METER", induk);
        }, DaftarLayar::Jenis::Milik);
    }
    // Each registered name is removed so that later tests start without these screens.
    void TearDown() override {
        for (const char* n : {"AbMasterWilayah", "AbMasterGolongan", "CcMasterTagihan", "CcMeterInputAdd"})
            DaftarLayar::hapus(QString::fromLatin1(n));
        ShellFixture::TearDown();
    }
    // `value()` gives 0 for a name whose factory never ran.
    QHash<QString, int> dibuat;
};
}  // namespace

TEST_F(DaftarLayarTest, WithoutMainWindowNothingOpens) {
    // Without a shown main window, opening returns null and the factory is not called.
    EXPECT_EQ(DaftarLayar::buka("AbMasterWilayah"), nullptr);
    EXPECT_EQ(DaftarLayar::utama(), nullptr);
    EXPECT_EQ(dibuat.value("AbMasterWilayah"), 0);
}

TEST_F(DaftarLayarTest, OneInstanceBroughtForward) {
    FrmUtama* u = FrmUtama::tampilkan();
    EXPECT_EQ(DaftarLayar::utama(), u);
    QWidget* a = DaftarLayar::buka("AbMasterWilayah");
    ASSERT_NE(a, nullptr);
    // An opened screen sits inside a QMdiSubWindow, which is its parent widget.
    auto* subA = qobject_cast<QMdiSubWindow*>(a->parentWidget());
    ASSERT_NE(subA, nullptr);
    EXPECT_TRUE(subA->isMaximized());
    EXPECT_EQ(subA->windowTitle(), "Judul AbMasterWilayah");
    QWidget* b = DaftarLayar::buka("AbMasterGolongan");
    EXPECT_EQ(u->areaLayar()->activeSubWindow()->widget(), b);
    // Reopening returns the same widget without building it again, and brings its subwindow
    // forward while it stays maximized.
    EXPECT_EQ(DaftarLayar::buka("AbMasterWilayah"), a);
    EXPECT_EQ(dibuat.value("AbMasterWilayah"), 1);
    EXPECT_EQ(u->areaLayar()->activeSubWindow(), subA);
    EXPECT_TRUE(subA->isMaximized());
    // `cari` only looks up an open screen; a registered screen that was never opened gives null.
    EXPECT_EQ(DaftarLayar::cari("AbMasterGolongan"), b);
    EXPECT_EQ(DaftarLayar::cari("CcMasterTagihan"), nullptr);
}

TEST_F(DaftarLayarTest, UnregisteredOpensNothing) {
    FrmUtama* u = FrmUtama::tampilkan();
    const int sebelum = u->areaLayar()->subWindowList().size();
    EXPECT_EQ(DaftarLayar::buka("TidakAda"), nullptr);
    // This button identifier opens nothing registered, so the subwindow count must not change.
    u->tombolDiklik("MasterPelanggan", " PELANGGAN ");
    EXPECT_EQ(u->areaLayar()->subWindowList().size(), sebelum);
}

TEST_F(DaftarLayarTest, ClosingAScreenGivesTheDesktopTheFocus) {
    FrmUtama* u = FrmUtama::tampilkan();
    QPointer<QWidget> a = DaftarLayar::buka("AbMasterWilayah");
    DaftarLayar::tutup(a);
    // Closing defers deletion, so posted deferred deletes are flushed before the QPointer can
    // become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(u->areaLayar()->activeSubWindow(), u->jendelaDesktop());
    // A screen that closes itself takes its child window with it.
    QPointer<QWidget> b = DaftarLayar::buka("AbMasterGolongan");
    QPointer<QMdiSubWindow> subB = qobject_cast<QMdiSubWindow*>(b->parentWidget());
    b->close();
    // Events are processed first so the close reaches the subwindow, and then its pending deletion
    // is flushed.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(subB.isNull());
    EXPECT_EQ(u->areaLayar()->activeSubWindow(), u->jendelaDesktop());
    // Reopened, it is made anew.
    DaftarLayar::buka("AbMasterGolongan");
    // The factory runs a second time because the closed screen was destroyed.
    EXPECT_EQ(dibuat.value("AbMasterGolongan"), 2);
}

TEST_F(DaftarLayarTest, TheDesktopCannotBeClosedAndFillsTheArea) {
    FrmUtama* u = FrmUtama::tampilkan();
    u->resize(900, 700);
    // Lets the resize reach the MDI area before its viewport is compared.
    QCoreApplication::processEvents();
    u->jendelaDesktop()->close();
    // The close request is refused, and the desktop exactly covers the viewport.
    EXPECT_TRUE(u->jendelaDesktop()->isVisible());
    EXPECT_EQ(u->jendelaDesktop()->geometry(), u->areaLayar()->viewport()->rect());
}

TEST_F(DaftarLayarTest, InputMeterOpensTheRegisterThenTheOwnedMeterEntry) {
    FrmUtama* u = FrmUtama::tampilkan();
    u->tombolDiklik("inputmeter", "INPUT METER");
    QWidget* reg = DaftarLayar::cari("CcMasterTagihan");
    QWidget* meter = DaftarLayar::cari("CcMeterInputAdd");
    ASSERT_NE(reg, nullptr);
    ASSERT_NE(meter, nullptr);
    // A Milik screen is a top-level window owned by the main window, not an MDI subwindow.
    EXPECT_TRUE(meter->isWindow());
    EXPECT_EQ(meter->parentWidget(), u);
    EXPECT_TRUE(meter->isVisible());
    // The owned window does not take over the active subwindow, which stays the register screen.
    EXPECT_EQ(u->areaLayar()->activeSubWindow()->widget(), reg);
    u->tombolDiklik("inputmeter", "INPUT METER");
    // A second click brings back both screens without building either again.
    EXPECT_EQ(dibuat.value("CcMeterInputAdd"), 1);
    EXPECT_EQ(dibuat.value("CcMasterTagihan"), 1);
}

TEST_F(DaftarLayarTest, ButtonIdentifiersCompareExactly) {
    FrmUtama* u = FrmUtama::tampilkan();
    // Identifiers are case sensitive, so the lowercase form opens nothing even with an empty
    // caption.
    u->tombolDiklik("masterwilayah", "");
    EXPECT_EQ(DaftarLayar::cari("AbMasterWilayah"), nullptr);
    u->tombolDiklik("MasterWilayah", "");
    EXPECT_NE(DaftarLayar::cari("AbMasterWilayah"), nullptr);
}

TEST_F(DaftarLayarTest, TheRibbonsButtonClickOpensTheScreen) {
    FrmUtama* u = FrmUtama::tampilkan();
    // The ribbon signal is handled like a button click, and the padded caption does not affect
    // which screen opens.
    emit u->RibbonBar1()->ButtonClick("MasterWilayah", "  WILAYAH ");
    EXPECT_NE(DaftarLayar::cari("AbMasterWilayah"), nullptr);
    EXPECT_EQ(dibuat.value("AbMasterWilayah"), 1);
}

// A screen whose construction fails does not open and the user is told
// why; its reason also goes to the error stream. A later opening that works
// opens it.
TEST_F(DaftarLayarTest, AScreenThatFailsToBuildSaysWhy) {
    FrmUtama* u = FrmUtama::tampilkan();
    // Both the child and owned kinds must handle a failing factory the same way.
    for (auto jenis : {DaftarLayar::Jenis::Anak, DaftarLayar::Jenis::Milik}) {
        pesan->clear();
        bool gagal = true;
        // `gagal` is captured by reference, so flipping it later lets the same registration
        // succeed.
        DaftarLayar::daftar("Rusak", [&gagal](QWidget* induk) -> QWidget* {
            if (gagal) throw std::runtime_error("file gambar rusak");
            return new Layar("Rusak", induk);
        }, jenis);
        const int sebelum = static_cast<int>(u->areaLayar()->subWindowList().size());
        test::TangkapPeringatan peringatan;
        EXPECT_EQ(DaftarLayar::buka("Rusak"), nullptr);
        EXPECT_EQ(DaftarLayar::cari("Rusak"), nullptr);
        EXPECT_EQ(static_cast<int>(u->areaLayar()->subWindowList().size()), sebelum);
        ASSERT_EQ(pesan->shown().size(), 1u);
        // The message is "Layar <name> tidak dapat dibuka." followed by CRLF and the exception's
        // text.
        EXPECT_EQ(pesan->last().teks, QStringLiteral("Layar Rusak tidak dapat dibuka.\r\nfile gambar rusak"));
        EXPECT_EQ(pesan->last().ikon, PesanIkon::Exclamation);
        EXPECT_TRUE(peringatan.teks().join('\n').contains("file gambar rusak"));
        gagal = false;
        EXPECT_NE(DaftarLayar::buka("Rusak"), nullptr);
        // A successful open adds no further message.
        EXPECT_EQ(pesan->shown().size(), 1u);
        // Closing, flushing and unregistering lets the next loop round register "Rusak" again from
        // scratch.
        DaftarLayar::tutup(DaftarLayar::cari("Rusak"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DaftarLayar::hapus("Rusak");
    }
}
