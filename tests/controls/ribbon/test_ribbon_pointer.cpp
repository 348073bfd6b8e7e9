// Hover, press and click driven through real mouse events on the main
// window's ribbon.
#include "ribbonuji.h"

#include <QBackingStore>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QToolTip>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;
using ribbon::Bag;

namespace {

class RibbonPointer : public ::testing::Test {
protected:
    void SetUp() override {
        rb.setUkurTeks(ukurUji);
        rb.setTheme(0);
        rb.setImageList(&gambar);
        rb.setButtonCenter(false);
        rb.AddTab("1", "MENU");
        rb.AddTab("2", " > ");
        rb.AddCat("1", "1", "MASTER", false);
        rb.AddCat("2", "1", "TRANSAKSI", true);
        rb.AddCat("3", "2", "PENGATURAN", false);
        rb.AddButton("rubahpassword", "3", "PASSWORD", 1);
        rb.AddButton("MasterWilayah", "1", "  WILAYAH ", 44, true);
        rb.AddButton("MasterGolongan", "1", " GOLONGAN ", 45);
        rb.AddButton("MasterPelanggan", "1", " PELANGGAN ", 46);
        rb.AddButton("inputmeter", "2", "INPUT METER", 47);
        rb.AddButton("MasterTagihan", "2", "  TAGIHAN  ", 48);
        rb.AddButton("PembayaranTagihan", "2", "  PEMBAYARAN  ", 49);
        rb.AddButton("pengaturan", "3", "PENGATURAN", 20);
        rb.resize(900, rb.height());
        rb.Refresh();
        rb.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rb));
    }

    // A pixel inside element i of part b.
    QPoint titik(Bag b, int i) const {
        const QPointF c = el(rb, b, i).r.center();
        return QPoint(int(c.x() / 15), int(c.y() / 15));
    }
    QPoint tombol(const QString& id) const { return titik(Bag::ButMouse, elemenTombol(rb, id)); }
    void gerak(QPoint p) { QTest::mouseMove(&rb, p); }

    DaftarGambar gambar = RibbonGambar::daftarUtama();
    RibbonBar rb;
};

// What a widget it filters was painted, all paints together.
struct CatatLukisan : QObject {
    QRegion dilukis;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) dilukis += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

}  // namespace

TEST_F(RibbonPointer, TabAktifTidakPernahHover) {
    gerak(titik(Bag::TabMouse, 1));
    EXPECT_TRUE(tampil(rb, Bag::Tab_center_over, 1));
    EXPECT_TRUE(tampil(rb, Bag::Tab_left_over, 1));
    EXPECT_TRUE(tampil(rb, Bag::Tab_right_over, 1));
    gerak(titik(Bag::TabMouse, 0));
    EXPECT_FALSE(tampil(rb, Bag::Tab_center_over, 0));
    EXPECT_FALSE(tampil(rb, Bag::Tab_center_over, 1));
}

TEST_F(RibbonPointer, DariTabLangsungKeTombol) {
    gerak(titik(Bag::TabMouse, 1));
    const int k = elemenTombol(rb, "inputmeter");
    gerak(tombol("inputmeter"));
    EXPECT_FALSE(tampil(rb, Bag::Tab_center_over, 1));
    for (Bag b : {Bag::Button_left, Bag::Button_center, Bag::Button_right}) EXPECT_TRUE(tampil(rb, b, k));
    // Its category (element 1, "TRANSAKSI") lights with it, and only that one.
    EXPECT_TRUE(tampil(rb, Bag::Cat_Center_on, 1));
    EXPECT_FALSE(tampil(rb, Bag::Cat_Center_on, 0));
    // Its launcher switches to the lit look with the category.
    EXPECT_TRUE(tampil(rb, Bag::Cat_Dlg_on, 1));

    // From the button onto the bar: everything goes out.
    gerak(QPoint(rb.width() - 5, 5));
    EXPECT_FALSE(tampil(rb, Bag::Button_center, k));
    EXPECT_FALSE(tampil(rb, Bag::Cat_Center_on, 1));
    EXPECT_FALSE(tampil(rb, Bag::Cat_Dlg_on, 1));
    EXPECT_FALSE(tampil(rb, Bag::Tab_center_over, 1));
}

TEST_F(RibbonPointer, GlyphMenyalaBersamaTombol) {
    const int k = elemenTombol(rb, "MasterWilayah");
    EXPECT_TRUE(tampil(rb, Bag::Glip_off, k));
    EXPECT_FALSE(tampil(rb, Bag::Glip_on, k));
    gerak(tombol("MasterWilayah"));
    EXPECT_TRUE(tampil(rb, Bag::Glip_on, k));
    // Onto its own category's hit area, below the buttons.
    const QRectF cat = el(rb, Bag::CatMouse, 0).r;
    gerak(QPoint(int(cat.left() / 15) + 2, int(cat.bottom() / 15) - 1));
    EXPECT_FALSE(tampil(rb, Bag::Glip_on, k));
    EXPECT_FALSE(tampil(rb, Bag::Button_center, k));
    EXPECT_TRUE(tampil(rb, Bag::Cat_Center_on, 0));
}

TEST_F(RibbonPointer, PeluncurMemberiCatClick) {
    QSignalSpy klik(&rb, &RibbonBar::CatClick);
    ASSERT_TRUE(tampil(rb, Bag::Cat_Dlg, 1));
    const QPoint p = titik(Bag::Cat_Dlg, 1);
    gerak(p);  // on the launcher at rest: its category lights
    EXPECT_TRUE(tampil(rb, Bag::Cat_Center_on, 1));
    EXPECT_TRUE(tampil(rb, Bag::Cat_Dlg_on, 1));
    EXPECT_FALSE(tampil(rb, Bag::Cat_Dlg_over, 1));
    gerak(p + QPoint(1, 0));  // now on the lit launcher
    EXPECT_TRUE(tampil(rb, Bag::Cat_Dlg_over, 1));
    QTest::mouseClick(&rb, Qt::LeftButton, {}, p);
    ASSERT_EQ(klik.count(), 1);
    EXPECT_EQ(klik.at(0).at(0).toString(), "2");
    EXPECT_EQ(klik.at(0).at(1).toString(), "TRANSAKSI");
    // Leaving for the category's hit area puts the launcher's light out.
    gerak(titik(Bag::Cat_Caption, 0));
    EXPECT_FALSE(tampil(rb, Bag::Cat_Dlg_over, 1));
    EXPECT_FALSE(tampil(rb, Bag::Cat_Dlg_on, 1));
}

TEST_F(RibbonPointer, KategoriTanpaPeluncurTidakMenerimaPointerPeluncur) {
    EXPECT_FALSE(tampil(rb, Bag::Cat_Dlg, 0));
    const ribbon::Elemen* kena = rb.model().bagian.kenaPointer(el(rb, Bag::Cat_Dlg, 0).r.center());
    ASSERT_TRUE(kena);
    EXPECT_EQ(kena->bag, Bag::CatMouse);
}

TEST_F(RibbonPointer, KlikTombolMemberiIdDanCaption) {
    QSignalSpy klik(&rb, &RibbonBar::ButtonClick);
    QTest::mouseClick(&rb, Qt::LeftButton, {}, tombol("inputmeter"));
    QTest::mouseClick(&rb, Qt::LeftButton, {}, tombol("MasterTagihan"));
    ASSERT_EQ(klik.count(), 2);
    EXPECT_EQ(klik.at(0).at(0).toString(), "inputmeter");
    EXPECT_EQ(klik.at(0).at(1).toString(), "INPUT METER");
    EXPECT_EQ(klik.at(1).at(0).toString(), "MasterTagihan");
    EXPECT_EQ(klik.at(1).at(1).toString(), "  TAGIHAN  ");
}

TEST_F(RibbonPointer, TombolSekunderTanpaKlik) {
    QSignalSpy klik(&rb, &RibbonBar::ButtonClick);
    const int k = elemenTombol(rb, "inputmeter");
    const QPoint p = tombol("inputmeter");
    QTest::mousePress(&rb, Qt::RightButton, {}, p);
    for (Bag b : {Bag::Button_left_over, Bag::Button_center_over, Bag::Button_right_over})
        EXPECT_TRUE(tampil(rb, b, k));
    QTest::mouseRelease(&rb, Qt::RightButton, {}, p);
    for (Bag b : {Bag::Button_left_over, Bag::Button_center_over, Bag::Button_right_over})
        EXPECT_FALSE(tampil(rb, b, k));
    EXPECT_EQ(klik.count(), 0);
}

TEST_F(RibbonPointer, LepasDiLuarTombolTanpaKlik) {
    QSignalSpy klik(&rb, &RibbonBar::ButtonClick);
    const int k = elemenTombol(rb, "inputmeter");
    QTest::mousePress(&rb, Qt::LeftButton, {}, tombol("inputmeter"));
    EXPECT_TRUE(tampil(rb, Bag::Button_center_over, k));
    QTest::mouseRelease(&rb, Qt::LeftButton, {}, tombol("MasterTagihan"));
    EXPECT_FALSE(tampil(rb, Bag::Button_center_over, k));
    EXPECT_EQ(klik.count(), 0);
}

TEST_F(RibbonPointer, LepasYangHilangTidakMenelanKlikBerikut) {
    // The release of a press never arrives (the window lost the pointer):
    // the next click still clicks, and the earlier button's pressed look goes.
    QSignalSpy klik(&rb, &RibbonBar::ButtonClick);
    const int lama = elemenTombol(rb, "inputmeter");
    QTest::mousePress(&rb, Qt::LeftButton, {}, tombol("inputmeter"));
    ASSERT_TRUE(tampil(rb, Bag::Button_center_over, lama));
    QTest::mouseClick(&rb, Qt::LeftButton, {}, tombol("MasterTagihan"));
    EXPECT_FALSE(tampil(rb, Bag::Button_center_over, lama));
    ASSERT_EQ(klik.count(), 1);
    EXPECT_EQ(klik.at(0).at(0).toString(), "MasterTagihan");
    // A second button pressed while the first is held still waits for it.
    QTest::mousePress(&rb, Qt::LeftButton, {}, tombol("inputmeter"));
    QTest::mousePress(&rb, Qt::RightButton, {}, tombol("MasterTagihan"));
    EXPECT_FALSE(tampil(rb, Bag::Button_center_over, elemenTombol(rb, "MasterTagihan")));
    QTest::mouseRelease(&rb, Qt::RightButton, {}, tombol("MasterTagihan"));
    QTest::mouseRelease(&rb, Qt::LeftButton, {}, tombol("inputmeter"));
    ASSERT_EQ(klik.count(), 2);
    EXPECT_EQ(klik.at(1).at(0).toString(), "inputmeter");
}

TEST_F(RibbonPointer, KlikGandaSatuKlik) {
    // A double click arrives as press, release, double click, release: the
    // second press neither presses nor clicks.
    QSignalSpy klik(&rb, &RibbonBar::ButtonClick);
    const QPointF p = tombol("inputmeter");
    const int k = elemenTombol(rb, "inputmeter");
    auto kirim = [&](QEvent::Type jenis, Qt::MouseButtons ditekan) {
        QMouseEvent ev(jenis, p, rb.mapToGlobal(p), Qt::LeftButton, ditekan, Qt::NoModifier);
        QCoreApplication::sendEvent(&rb, &ev);
    };
    kirim(QEvent::MouseButtonPress, Qt::LeftButton);
    kirim(QEvent::MouseButtonRelease, Qt::NoButton);
    kirim(QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_FALSE(tampil(rb, Bag::Button_center_over, k));
    kirim(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(klik.count(), 1);
}

TEST_F(RibbonPointer, KlikTabKedua) {
    QSignalSpy klik(&rb, &RibbonBar::TabClick);
    QTest::mouseClick(&rb, Qt::LeftButton, {}, titik(Bag::TabMouse, 1));
    ASSERT_EQ(klik.count(), 1);
    EXPECT_EQ(klik.at(0).at(0).toString(), "2");
    EXPECT_EQ(klik.at(0).at(1).toString(), " > ");
    EXPECT_EQ(rb.model().tabel.CurrentTab, "2");
    EXPECT_TRUE(tampil(rb, Bag::Tab_center, 1));
    EXPECT_FALSE(tampil(rb, Bag::Tab_center, 0));
    EXPECT_FALSE(tampil(rb, Bag::Tab_center_over, 1));
    EXPECT_EQ(el(rb, Bag::Tab_caption, 1).warna, QColor(Qt::black));
    EXPECT_EQ(el(rb, Bag::Tab_caption, 0).warna, QColor(Qt::white));
    // The categories and buttons of tab "2".
    EXPECT_EQ(rb.model().bagian.tertinggi(Bag::CatMouse), 0);
    EXPECT_EQ(el(rb, Bag::Cat_Caption, 0).teks, "PENGATURAN");
    EXPECT_EQ(rb.model().bagian.tertinggi(Bag::ButMouse), 2);
    EXPECT_NE(elemenTombol(rb, "pengaturan"), 0);
    EXPECT_EQ(elemenTombol(rb, "inputmeter"), 0);

    // The current tab clicked again: laid out again, raised again.
    QTest::mouseClick(&rb, Qt::LeftButton, {}, titik(Bag::TabMouse, 1));
    EXPECT_EQ(klik.count(), 2);

    // A later Refresh gives tab 0 the current-tab look; the body stays.
    rb.Refresh();
    EXPECT_TRUE(tampil(rb, Bag::Tab_center, 0));
    EXPECT_EQ(rb.model().tabel.CurrentTab, "2");
    EXPECT_EQ(el(rb, Bag::Cat_Caption, 0).teks, "PENGATURAN");
}

TEST_F(RibbonPointer, KlikSaatTataLetakMenungguSampaiSelesai) {
    // A click that waits in the queue while the ribbon lays itself out is
    // handled after the layout, never inside it.
    QSignalSpy klik(&rb, &RibbonBar::TabClick);
    const QPointF p = titik(Bag::TabMouse, 1);
    QCoreApplication::postEvent(&rb, new QMouseEvent(QEvent::MouseButtonPress, p, rb.mapToGlobal(p),
                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&rb, new QMouseEvent(QEvent::MouseButtonRelease, p, rb.mapToGlobal(p),
                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    rb.Refresh();
    EXPECT_EQ(klik.count(), 0);
    EXPECT_EQ(rb.model().tabel.CurrentTab, "1");
    QCoreApplication::processEvents();
    EXPECT_EQ(klik.count(), 1);
    EXPECT_EQ(rb.model().tabel.CurrentTab, "2");
}

TEST_F(RibbonPointer, GambarDigambarSesuaiTema) {
    // The painted ribbon shows the theme's pictures: the current tab's left
    // piece and the bar's left end.
    const QImage layar = rb.grab().toImage();
    const QImage kiriTab(QStringLiteral(":/ribbon/BLACK/127.png"));
    EXPECT_EQ(el(rb, Bag::Tab_left, 0).r.left(), 90);  // pixel 6
    EXPECT_EQ(layar.pixelColor(12, 12), kiriTab.pixelColor(6, 12));
    EXPECT_EQ(layar.pixelColor(5, 0), QImage(QStringLiteral(":/ribbon/BLACK/102.png")).pixelColor(5, 26));
}

TEST_F(RibbonPointer, TooltipTombol) {
    const QPoint p = tombol("MasterTagihan");
    QHelpEvent ev(QEvent::ToolTip, p, rb.mapToGlobal(p));
    QCoreApplication::sendEvent(&rb, &ev);
    EXPECT_EQ(QToolTip::text(), "  TAGIHAN  ");
    QToolTip::hideText();
}

// The button a move lights is drawn by the move itself, before the event
// loop turns again: a list filling in slices runs its next slice first,
// and a paint left to a later turn showed the button a slice late.
TEST_F(RibbonPointer, TombolYangMenyalaDigambarSaatGerakanItuJuga) {
    CatatLukisan catat;
    gerak(tombol("inputmeter"));
    QCoreApplication::processEvents();
    rb.installEventFilter(&catat);
    gerak(tombol("MasterTagihan"));
    EXPECT_FALSE(catat.dilukis.isEmpty());
    rb.removeEventFilter(&catat);
}

// A move of the pointer draws again only the pieces it lit or put out, and
// what the window then shows is what a whole new paint of the bar shows.
TEST_F(RibbonPointer, GerakanMenggambarUlangBagianYangBerubahSaja) {
    CatatLukisan catat;
    QCoreApplication::processEvents();
    rb.installEventFilter(&catat);
    auto gerakDanLukis = [&](QPoint p) {
        catat.dilukis = QRegion();
        gerak(p);
        QCoreApplication::processEvents();
        return catat.dilukis;
    };
    const int a = elemenTombol(rb, "inputmeter"), b = elemenTombol(rb, "MasterTagihan");
    auto kotak = [&](int k) {
        QRegion r;
        for (Bag bag : {Bag::Button_left, Bag::Button_center, Bag::Button_right, Bag::Glip_on}) {
            const QRectF t = el(rb, bag, k).r;
            r += QRect(qRound(t.left() / 15), qRound(t.top() / 15), qRound(t.right() / 15) - qRound(t.left() / 15),
                       qRound(t.bottom() / 15) - qRound(t.top() / 15));
        }
        return r;
    };
    (void)gerakDanLukis(tombol("inputmeter"));
    // From one button of a category to another: those two only.
    const QRegion dilukis = gerakDanLukis(tombol("MasterTagihan"));
    EXPECT_FALSE(dilukis.isEmpty());
    EXPECT_TRUE((dilukis - (kotak(a) + kotak(b))).isEmpty());
    // Within the same button: nothing.
    EXPECT_TRUE(gerakDanLukis(tombol("MasterTagihan") + QPoint(1, 0)).isEmpty());
    // Across tabs, categories, buttons and the bar: the window shows what
    // a whole paint shows.
    for (const QPoint p : {titik(Bag::TabMouse, 1), tombol("MasterWilayah"), titik(Bag::CatMouse, 1),
                           tombol("PembayaranTagihan"), QPoint(rb.width() - 3, rb.height() - 3), tombol("inputmeter")})
        (void)gerakDanLukis(p);
    auto* layar = dynamic_cast<QImage*>(rb.backingStore()->paintDevice());
    ASSERT_NE(layar, nullptr);
    const QImage utuh = rb.grab().toImage().convertToFormat(layar->format());
    EXPECT_EQ(layar->copy(rb.rect()), utuh);
    rb.removeEventFilter(&catat);
}
