/*
 * Tests the desktop window in two layers. HitungTataLetakDesktop is a pure function from the
 * desktop, clock, title and box sizes to their rectangles, and it is checked against its formula.
 * FrmMuka is then built inside a TempHome, so any wallpaper.jpg or Judul.ini a test writes there
 * is what the window finds, and under a FixedClock, so the clock text can be predicted. Those
 * tests read back the window's labels, timer and painted pixels, and check that the layout formula
 * still holds after resizes.
 */
#include "shell/frmmuka.h"

#include "core/global.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vandrel;

// The title is centred in the width left after a strip of one sixth of the desktop, which shifts
// it w/12 left of centre. The box hangs half its width to the left of the title's left edge, and
// both are centred vertically.
TEST(TataLetakDesktop, Formula) {
    struct Kasus {
        QSize desktop, jam, judul, kotak;
    };
    const std::vector<Kasus> kasus{
        {{1200, 600}, {200, 20}, {300, 24}, {27, 27}},
        {{800, 500}, {150, 22}, {120, 30}, {27, 27}},
        {{1366, 700}, {260, 21}, {400, 23}, {20, 20}},
    };
    for (const auto& k : kasus) {
        const auto t = HitungTataLetakDesktop(k.desktop, k.jam, k.judul, k.kotak);
        const double w = k.desktop.width(), h = k.desktop.height();
        // Whatever the clock's size, it touches the right edge at a fixed top of 16.
        EXPECT_EQ(t.jam.topLeft(), QPoint(k.desktop.width() - k.jam.width(), 16));  // 240 twips
        EXPECT_EQ(t.jam.size(), k.jam);
        EXPECT_EQ(t.wallpaper, QRect(QPoint(0, 0), k.desktop));
        // Worked for the second case: (800 - (133.33 + 120)) / 2 = 273.33, which qRound makes 273.
        EXPECT_EQ(t.judul.left(), qRound((w - (w / 6 + k.judul.width())) / 2));
        EXPECT_EQ(t.judul.top(), qRound((h - k.judul.height()) / 2));
        EXPECT_EQ(t.judul.size(), k.judul);
        EXPECT_EQ(t.kotak.top(), qRound((h - k.kotak.height()) / 2));
        // Integer halving: a 27-wide box starts 13 pixels left of the title.
        EXPECT_EQ(t.kotak.left(), t.judul.left() - k.kotak.width() / 2);
    }
    // 1200 wide, title 300: (1200 - 200 - 300) / 2 = 350, i.e. W / 12 left of centre.
    const auto t = HitungTataLetakDesktop({1200, 600}, {10, 10}, {300, 24}, {20, 20});
    EXPECT_EQ(t.judul.left(), 350);
    // QRect::center gives left + (width - 1) / 2 = 350 + 149 = 499, hence the + 1 to reach 500.
    EXPECT_EQ(t.judul.center().x() + 1, 600 - 100);
}

TEST(FrmMuka, WithoutWallpaperShowsTitleAndClock) {
    test::TempHome home;
    // 5 March 2010 is a Friday, so the label shows that weekday's name, then dd-MM-yyyy and HH:mm.
    test::FixedClock jam(QDateTime(QDate(2010, 3, 5), QTime(14, 7)));
    FrmMuka muka;
    muka.resize(1000, 600);
    muka.show();
    // The temporary home has no wallpaper.jpg, so nothing is loaded.
    EXPECT_TRUE(muka.wallpaper().isNull());
    EXPECT_EQ(muka.LblLihatSekarang()->text(), "Jumat, 05-03-2010 14:07");
    EXPECT_TRUE(muka.LblLihatSekarang()->isVisible());
    EXPECT_EQ(muka.TxtJudul()->text(), "Vandrel");
    EXPECT_TRUE(muka.TxtJudul()->isVisible());
    EXPECT_EQ(muka.TimerJam()->interval(), 500);
    EXPECT_TRUE(muka.TimerJam()->isActive());
    const QImage img = muka.grab().toImage();
    // The bottom-left pixel shows the plain background colour painted when there is no wallpaper.
    EXPECT_EQ(img.pixelColor(5, muka.height() - 5), QColor(142, 176, 218));
}

TEST(FrmMuka, ClockTicksAndStaysTopRight) {
    test::TempHome home;
    test::FixedClock jam(QDateTime(QDate(2010, 3, 7), QTime(9, 1)));
    FrmMuka muka;
    muka.resize(900, 500);
    muka.show();
    EXPECT_TRUE(muka.LblLihatSekarang()->text().startsWith("Minggu, "));
    // Moving the fixed clock alone changes nothing until the timer ticks.
    jam.set(QDateTime(QDate(2010, 3, 8), QTime(23, 59)));
    // Emitting timeout directly runs the tick at once, so the new text is read without waiting 500
    // ms.
    ASSERT_TRUE(QMetaObject::invokeMethod(muka.TimerJam(), "timeout", Qt::DirectConnection));
    EXPECT_EQ(muka.LblLihatSekarang()->text(), "Senin, 08-03-2010 23:59");
    const QRect r = muka.LblLihatSekarang()->geometry();
    // QRect::right is left + width - 1, so right() + 1 is the window width.
    EXPECT_EQ(r.right() + 1, 900);
    EXPECT_EQ(r.top(), 16);
    // Flush right: the text ends at the label's edge.
    EXPECT_EQ(muka.LblLihatSekarang()->contentsMargins(), QMargins());
    // With no margins and the width equal to the size hint, the text ends exactly at the window's
    // edge.
    EXPECT_EQ(r.width(), muka.LblLihatSekarang()->sizeHint().width());
}

TEST(FrmMuka, TitleIsSizedToItsText) {
    test::TempHome home;
    FrmMuka muka;
    muka.resize(900, 500);
    muka.show();
    const QLabel* j = muka.TxtJudul();
    EXPECT_EQ(j->contentsMargins(), QMargins());
    // The label's width is the width of its text, so it is the title width the layout formula
    // centres.
    EXPECT_EQ(j->width(), j->sizeHint().width());
}

TEST(FrmMuka, ResizeKeepsTheTitleInPlace) {
    test::TempHome home;
    FrmMuka muka;
    muka.show();
    for (QSize s : {QSize(800, 500), QSize(1366, 700), QSize(640, 480)}) {
        muka.resize(s);
        // Lets the resize event reach the window so the layout is redone before the geometry is
        // read.
        QCoreApplication::processEvents();
        const QRect j = muka.TxtJudul()->geometry();
        const double w = s.width();
        EXPECT_EQ(j.left(), qRound((w - (w / 6 + j.width())) / 2));
        // Dividing by 2.0 keeps the division in double, matching the qRound formula.
        EXPECT_EQ(j.top(), qRound((s.height() - j.height()) / 2.0));
        const QRect k = muka.imgKotak()->geometry();
        EXPECT_EQ(k.left(), j.left() - k.width() / 2);
        EXPECT_EQ(muka.LblLihatSekarang()->geometry().right() + 1, s.width());
    }
}

TEST(FrmMuka, WallpaperFromTheProgramFolderIsStretched) {
    test::TempHome home;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    // Saved as JPG at quality 100; the checks below still allow a drift of 12 per channel.
    ASSERT_TRUE(img.save(home.file("wallpaper.jpg"), "JPG", 100));
    FrmMuka muka;
    muka.resize(400, 300);
    muka.show();
    ASSERT_FALSE(muka.wallpaper().isNull());
    // The pixel lies far outside the 4x4 source, near the bottom-left of the 400x300 window, so
    // green there shows the image was stretched.
    const QColor c = muka.grab().toImage().pixelColor(3, 290);
    EXPECT_NEAR(c.green(), 200, 12);
    EXPECT_NEAR(c.red(), 10, 12);
}

TEST(FrmMuka, BrokenWallpaperLeavesThePlainBackground) {
    test::TempHome home;
    QFile f(home.file("wallpaper.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes do not decode as an image, so the window keeps no wallpaper.
    f.write("not a picture");
    f.close();
    FrmMuka muka;
    EXPECT_TRUE(muka.wallpaper().isNull());
}

TEST(FrmMuka, JudulIniOfSeveralLinesOnOneLine) {
    test::TempHome home;
    QFile f(home.file("Judul.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line break becomes one space, the trailing one included, so the title ends with a
    // space.
    f.write("PDAM Tirta\r\nSejahtera\r\n");
    f.close();
    FrmMuka muka;
    QString dapat;
    QObject::connect(&muka, &FrmMuka::judulBerubah, [&](const QString& j) { dapat = j; });
    muka.BacaJudulIni();
    EXPECT_EQ(muka.TxtJudul()->text(), "PDAM Tirta Sejahtera ");
    EXPECT_EQ(dapat, "PDAM Tirta Sejahtera ");
    // The same text is also kept in the global JudulAktif.
    EXPECT_EQ(ModVariableGlobal::JudulAktif, "PDAM Tirta Sejahtera ");
}
