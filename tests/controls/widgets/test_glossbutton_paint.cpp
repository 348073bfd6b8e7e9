/*
 * Checks the pixels GlossButton draws for each style and visual state, the window shape of the
 * rounded styles, and where the picture and caption land. Each Tombol holds one button without
 * caption on a shown screen whose background is kLatar, so pixels outside the drawn face read back
 * as that colour. Redraw(state) paints a visual state into the button's surface, with states 0
 * normal, 1 pressed, 2 focused, 3 hot and 4 checked. periksa then compares chosen pixels of that
 * surface with expected Warna values. The caption tests diff whole images to find where text ink
 * lands.
 */
#include "widgettest.h"

#include "controls/widgets/glossbutton.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

using namespace vandrel;
using namespace vandrel::test;

namespace {
constexpr Warna kLatar = 0x336699;  // the holding screen's background

// A button on a screen with a known background, without caption.
struct Tombol {
    // The caption is cleared so that only the face, frame and picture reach the pixels under test.
    explicit Tombol(int style, QSize ukuran = QSize(80, 25)) {
        QPalette pal = layar.palette();
        pal.setColor(QPalette::Window, keQColor(kLatar));
        layar.setPalette(pal);
        layar.resize(300, 200);
        layar.show();
        b = new GlossButton(&layar);
        b->setCaption(QString());
        b->setButtonStyle(style);
        b->show();
        b->resize(ukuran);  // shown, so the size change reaches the button at once
    }
    // Reads one pixel of the last drawn surface.
    Warna di(int x, int y) const { return b->surface().warnaDi(x, y); }
    QWidget layar;
    GlossButton* b;
};

struct Titik {
    int x, y;
    Warna warna;
};

// Every listed pixel has its colour; the failure lists each one that differs.
::testing::AssertionResult periksa(const Tombol& t, std::initializer_list<Titik> titik, const char* apa) {
    ::testing::AssertionResult hasil = ::testing::AssertionSuccess();
    // cocok stays true until the first mismatch, which turns the result into a failure carrying
    // the label. Every later mismatch adds its own line with both colours in hex, so one run lists
    // all bad pixels.
    bool cocok = true;
    for (const auto& p : titik) {
        if (t.di(p.x, p.y) == p.warna) continue;
        if (cocok) hasil = ::testing::AssertionFailure() << apa;
        cocok = false;
        hasil << "\n  at " << p.x << "," << p.y << " got " << QString::number(t.di(p.x, p.y), 16).toStdString()
              << " want " << QString::number(p.warna, 16).toStdString();
    }
    return hasil;
}
}  // namespace

TEST(GlossButtonPaint, Style0AtRest) {
    Tombol t(0);
    t.b->Redraw(0);
    // The three outline colours repeat around the frame, so they are named once. The outer corner
    // pixels read kLatar, which shows the corners are cut.
    const Warna P = warnaRGB(122, 149, 168), D = warnaRGB(37, 87, 131), E = 0x743C00;
    EXPECT_TRUE(periksa(t,
            {{0, 0, kLatar}, {79, 0, kLatar}, {79, 24, kLatar}, {1, 0, P}, {0, 1, P}, {0, 2, D}, {1, 1, D},
             {2, 0, E}, {40, 0, E}, {76, 0, E}, {78, 0, P}, {77, 0, D}, {78, 1, D}, {79, 1, P},
             {79, 12, E}, {0, 12, E}, {40, 24, E}, {1, 24, P}, {0, 23, P},
             // band A row 5 (fraction 5/21), band B rows 21 and 23
             {40, 5, warnaRGB(250, 250, 249)}, {40, 21, warnaRGB(229, 226, 219)},
             {40, 23, warnaRGB(214, 208, 197)}, {40, 1, warnaRGB(254, 254, 254)}},
            "style 0 normal"));
}

TEST(GlossButtonPaint, Style0FocusedAndHotFrames) {
    Tombol t(0);
    // The focused look changes only the inner frame rows and columns; row 0 keeps the outline
    // colour 0x743C00.
    t.b->Redraw(2);
    EXPECT_TRUE(periksa(t,
            {{40, 1, warnaRGB(206, 231, 255)}, {40, 2, warnaRGB(188, 212, 246)},
             {1, 8, warnaRGB(171, 199, 240)}, {2, 8, warnaRGB(171, 199, 240)}, {78, 8, warnaRGB(171, 199, 240)},
             {3, 8, warnaRGB(248, 247, 245)}, {40, 22, warnaRGB(137, 173, 228)},
             {40, 23, warnaRGB(105, 130, 238)}, {40, 0, 0x743C00}},
            "style 0 focused"));
    t.b->Redraw(3);
    EXPECT_TRUE(periksa(t,
            {{40, 1, warnaRGB(255, 240, 202)}, {40, 2, warnaRGB(253, 216, 137)},
             {1, 8, warnaRGB(251, 203, 107)}, {40, 22, warnaRGB(248, 178, 48)},
             {40, 23, warnaRGB(229, 151, 0)}},
            "style 0 hot"));
}

TEST(GlossButtonPaint, Style0PressedAndChecked) {
    Tombol t(0);
    t.b->Redraw(1);
    EXPECT_TRUE(periksa(t,
            {{40, 1, warnaRGB(209, 204, 193)}, {40, 3, warnaRGB(222, 220, 212)},
             {40, 4, warnaRGB(228, 228, 220)},
             // the fifth line of band 3, extrapolated, stays where the outline does not reach
             {0, 24, warnaRGB(247, 246, 245)}, {40, 24, 0x743C00}, {79, 24, kLatar}},
            "style 0 pressed"));
    t.b->Redraw(0);
    // Checking repaints in state 4, and for Style 0 that image is identical to the normal one.
    const QImage biasa = t.b->image();
    t.b->setChecked(true);
    EXPECT_EQ(t.b->lastVisualState(), 4);
    EXPECT_EQ(t.b->image(), biasa);
}

TEST(GlossButtonPaint, Style1States) {
    Tombol t(1);
    // Style 1 draws nothing in states 0 and 2, so every checked pixel is the background; a frame
    // appears only when hot, pressed or checked.
    for (int s : {0, 2}) {
        t.b->Redraw(s);
        EXPECT_TRUE(periksa(t, {{0, 0, kLatar}, {40, 12, kLatar}, {79, 24, kLatar}, {40, 0, kLatar}}, "style 1 flat"));
    }
    t.b->Redraw(3);
    EXPECT_TRUE(periksa(t,
            {{40, 0, warnaRGB(206, 206, 195)}, {1, 0, warnaRGB(232, 232, 221)}, {0, 2, warnaRGB(216, 216, 205)},
             {40, 1, warnaRGB(254, 254, 253)}, {40, 23, warnaRGB(215, 210, 198)}, {79, 24, kLatar}},
            "style 1 hot"));
    t.b->Redraw(1);
    EXPECT_TRUE(periksa(t, {{40, 0, warnaRGB(157, 157, 146)}, {40, 1, warnaRGB(220, 218, 209)}}, "style 1 pressed"));
    t.b->Redraw(4);
    // Checked fills the inside with 0xFFFFFF and rings it with its own outline colours.
    EXPECT_TRUE(periksa(t, {{40, 0, warnaRGB(122, 152, 175)}, {40, 12, 0xFFFFFF}, {2, 2, 0xFFFFFF}, {1, 1, warnaRGB(152, 175, 190)}, {77, 22, 0xFFFFFF}, {78, 23, warnaRGB(152, 175, 190)}},
            "style 1 checked"));
}

TEST(GlossButtonPaint, CornerRadiusByStyleAndSize) {
    // Style 3 gives 12 at both 80x25 and 200x60. Style 6 gives 8 at 80x25 but 6 at 20x90, and
    // style 7 drops from 7 to 3 on a 12-pixel width, so for these styles the radius follows the
    // size.
    const struct { int style; QSize size; int radius; } cases[] = {
        {6, {80, 25}, 8}, {2, {80, 25}, 13}, {7, {80, 25}, 7}, {3, {80, 25}, 12}, {3, {200, 60}, 12},
        {4, {80, 25}, 13}, {5, {30, 40}, 15}, {6, {20, 90}, 6}, {7, {12, 40}, 3}, {2, {1, 1}, 1},
    };
    for (const auto& c : cases) {
        Tombol t(c.style, c.size);
        EXPECT_EQ(t.b->cornerRadius(), c.radius) << c.style << " " << c.size.width() << "x" << c.size.height();
    }
}

TEST(GlossButtonPaint, WindowShapeIsExactlyThePixelsInsideTheShape) {
    const struct { int style; QSize size; } cases[] = {
        {2, {80, 25}}, {3, {80, 25}}, {4, {60, 30}}, {5, {41, 23}}, {6, {80, 25}}, {6, {33, 70}}, {7, {80, 25}},
        {7, {9, 9}},
    };
    for (const auto& c : cases) {
        Tombol t(c.style, c.size);
        // For every pixel, the window mask must agree with IsInsideShape over the whole button at
        // the current radius.
        const QRegion bentuk = t.b->mask();
        const int r = t.b->cornerRadius();
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                ASSERT_EQ(bentuk.contains(QPoint(x, y)),
                          GlossButton::IsInsideShape(x, y, 0, 0, c.size.width(), c.size.height(), r))
                    << c.style << " " << x << "," << y;
        // Row 0 and column 0 are always left out; the corners go, the middle stays.
        EXPECT_FALSE(bentuk.contains(QPoint(0, c.size.height() / 2)));
        EXPECT_FALSE(bentuk.contains(QPoint(c.size.width() / 2, 0)));
        // Only with a radius of 4 or more must pixel 1,1 and the far corner be cut.
        if (r >= 4) {
            EXPECT_FALSE(bentuk.contains(QPoint(1, 1)));
            EXPECT_FALSE(bentuk.contains(QPoint(c.size.width() - 1, c.size.height() - 1)));
        }
        EXPECT_TRUE(bentuk.contains(QPoint(c.size.width() / 2, c.size.height() / 2)));
    }
}

TEST(GlossButtonPaint, Style6ExactPixels) {
    Tombol t(6);
    t.b->Redraw(0);
    const Warna cincin = warnaRGB(40, 76, 116);  // the face 0xE99950 halved
    // The face fills the middle and the ring lies one pixel in, while column 79 and row 24 read
    // white. Row 2 blends the face and bright colours with weight 83.
    EXPECT_TRUE(periksa(t,
            {{40, 12, 0xE99950}, {1, 12, cincin}, {78, 12, cincin}, {79, 12, 0xFFFFFF}, {40, 24, 0xFFFFFF},
             {40, 1, cincin}, {40, 2, blend(0xE99950, 0xFFEDB0, 83)}},
            "style 6"));
    t.b->Redraw(3);
    EXPECT_TRUE(periksa(t, {{40, 12, 0xFFC090}}, "style 6 hot"));
    // Pressed uses ColorButtonDown, and its ring is that colour halved: 0x0000F0 gives 0x000078.
    t.b->setColorButtonDown(0x0000F0);
    t.b->Redraw(1);
    EXPECT_TRUE(periksa(t, {{40, 12, 0x0000F0}, {1, 12, 0x000078}}, "style 6 pressed"));
    // A disabled Style 6 keeps its colours.
    t.b->setEnabled(false);
    t.b->Redraw(0);
    EXPECT_TRUE(periksa(t, {{40, 12, 0xE99950}, {1, 12, cincin}}, "style 6 disabled"));
}

TEST(GlossButtonPaint, RoundStylesBorderAndDisabledFace) {
    // A border brightness of -100 turns the ring pixel 1,12 black and 100 turns it white. The
    // setter repaints at once, so no Redraw is needed before the second read. 1,12 lies outside
    // insideInnerRegion, while 40,12 lies inside it.
    for (int style : {2, 3, 4, 5, 7}) {
        Tombol t(style);
        t.b->setBorderBrightness(-100);
        t.b->Redraw(0);
        EXPECT_EQ(t.di(1, 12), 0x000000u) << style;
        EXPECT_FALSE(t.b->insideInnerRegion(1, 12));
        EXPECT_TRUE(t.b->insideInnerRegion(40, 12));
        t.b->setBorderBrightness(100);
        EXPECT_EQ(t.di(1, 12), 0xFFFFFFu) << style;
        t.b->setBorderBrightness(0);
        // Disabled, these styles draw both edge pixels in 0xB0C0C0 whatever the state.
        t.b->setEnabled(false);
        for (int s : {0, 1, 2, 3, 4}) {
            t.b->Redraw(s);
            EXPECT_EQ(t.di(1, 12), 0xB0C0C0u) << style << " state " << s;
            EXPECT_EQ(t.di(79, 12), 0xB0C0C0u) << style << " state " << s;
        }
    }
}

TEST(GlossButtonPaint, NoFaceForOtherStylesAndARectangularWindow) {
    // Styles outside 0..7 draw no face: the surface is plain white and the window keeps no mask.
    for (int style : {8, -1}) {
        Tombol t(style);
        t.b->Redraw(0);
        EXPECT_TRUE(t.b->mask().isEmpty());
        EXPECT_EQ(t.di(0, 0), 0xFFFFFFu);
        EXPECT_EQ(t.di(40, 12), 0xFFFFFFu);
        EXPECT_EQ(t.di(79, 24), 0xFFFFFFu);
    }
    // From a rounded style back to 0: the shape goes, the radius stays.
    Tombol t(6);
    EXPECT_FALSE(t.b->mask().isEmpty());
    t.b->setButtonStyle(0);
    EXPECT_TRUE(t.b->mask().isEmpty());
    EXPECT_EQ(t.b->cornerRadius(), 8);
}

TEST(GlossButtonPaint, PicturePositions) {
    QPixmap merah(4, 4);
    merah.fill(Qt::red);
    // These are positions for a 4x4 picture on an 80x25 style-8 button. Alignments 2 and 3 sit 8
    // pixels in from the left and right edges (8, and 80 - 4 - 8 = 68), while 5 and -1 sit at the
    // top left corner. Pressing shifts each picture by one pixel right and down.
    const struct { int align; QPoint pos; } cases[] = {
        {0, {39, 11}}, {1, {38, 11}}, {2, {8, 11}}, {3, {68, 11}}, {5, {0, 0}}, {-1, {0, 0}},
    };
    for (const auto& c : cases) {
        for (int state : {0, 1}) {
            Tombol t(8);
            t.b->setPicture(merah);
            t.b->setPictureAlignment(c.align);
            t.b->Redraw(state);
            const QPoint p = c.pos + (state == 1 ? QPoint(1, 1) : QPoint());
            EXPECT_EQ(t.di(p.x(), p.y()), 0x0000FFu) << c.align << " state " << state;
            EXPECT_EQ(t.di(p.x() + 3, p.y() + 3), 0x0000FFu) << c.align;
            EXPECT_EQ(t.di(p.x() + 4, p.y() + 4), 0xFFFFFFu) << c.align;
            // At x 0 there is no top-left neighbour to check.
            if (p.x() > 0) {
                EXPECT_EQ(t.di(p.x() - 1, p.y() - 1), 0xFFFFFFu) << c.align;
            }
        }
    }
    // The margin of a rounded style is its corner radius.
    Tombol t(6);
    t.b->setPicture(merah);
    t.b->setPictureAlignment(2);
    t.b->Redraw(0);
    EXPECT_EQ(t.di(8, 11), 0x0000FFu);
}

TEST(GlossButtonPaint, PictureLooks) {
    QPixmap merah(4, 4);
    merah.fill(Qt::red);
    Tombol t(8);
    t.b->setPicture(merah);
    t.b->setPictureAlignment(5);
    // A highlighted picture is drawn in the highlight colour when hot and in its own colours
    // otherwise; disabled, it shows neither.
    t.b->setIconHighLite(true);
    t.b->setIconHighLiteColor(0x00FF00);
    t.b->Redraw(3);
    EXPECT_EQ(t.di(1, 1), 0x00FF00u);
    t.b->Redraw(0);
    EXPECT_EQ(t.di(1, 1), 0x0000FFu);
    t.b->setEnabled(false);
    t.b->Redraw(3);
    EXPECT_NE(t.di(1, 1), 0x0000FFu);
    EXPECT_NE(t.di(1, 1), 0x00FF00u);
}

TEST(GlossButtonPaint, CaptionMovesWithThePressedStateAndTakesItsHotColour) {
    Tombol t(8);
    t.b->setCaption("Simpan");
    t.b->setForeColor(0x000000);
    t.b->Redraw(0);
    const QImage biasa = t.b->image();
    t.b->Redraw(1);
    const QImage tekan = t.b->image();
    // The pressed image must be the normal one moved by one pixel right and down. Counting dark
    // pixels proves a caption was drawn, so the comparison is not between two blank images.
    int hitam = 0;
    for (int y = 0; y + 1 < biasa.height(); ++y)
        for (int x = 0; x + 1 < biasa.width(); ++x) {
            ASSERT_EQ(tekan.pixel(x + 1, y + 1), biasa.pixel(x, y)) << x << "," << y;
            if (qGray(biasa.pixel(x, y)) < 128) ++hitam;
        }
    EXPECT_GT(hitam, 10);
    // In the hot state a highlighted caption takes its own colour.
    auto hitungMerah = [&] {
        int n = 0;
        const QImage img = t.b->image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                n += qRed(c) > 180 && qGreen(c) < 120 && qBlue(c) < 120;
            }
        return n;
    };
    t.b->setCaptionHighLite(true);
    t.b->setCaptionHighLiteColor(0x0000FF);  // red
    t.b->Redraw(3);
    EXPECT_GT(hitungMerah(), 10);
    t.b->Redraw(0);
    // Outside the hot state the caption keeps its ForeColor, so no red pixels appear.
    EXPECT_EQ(hitungMerah(), 0);
}

TEST(GlossButtonPaint, DegenerateSizesDoNotFail) {
    const QSize sizes[] = {{0, 0}, {1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 1}, {1, 30}, {30, 1}, {3, 7}, {7, 3}};
    // Covers every style from -1 to 8 at sizes down to 0x0, including single rows and columns,
    // through all five states and disabled.
    for (int style = -1; style <= 8; ++style)
        for (const QSize& s : sizes) {
            Tombol t(style, s);
            t.b->setCaption("X");
            for (int state = 0; state <= 4; ++state) t.b->Redraw(state);
            t.b->setEnabled(false);
            t.b->Redraw(0);
            // Every state is drawn on a surface of exactly the button's size.
            EXPECT_EQ(t.b->image().size(), s) << style << " " << s.width() << "x" << s.height();
        }
}

namespace {
// A picker-sized button of the screens' style with the caption, drawn.
QImage gambarCaption(const QString& caption) {
    QWidget w;
    auto* b = new GlossButton(&w);
    b->setButtonStyle(6);
    b->setCaptionFont(QFont(QStringLiteral("Tahoma"), 9));
    // A fixed size and font, so all caption images compare pixel for pixel.
    b->setGeometry(0, 0, 161, 25);
    b->setCaption(caption);
    w.show();
    b->Redraw(GlossButton::Normal);
    // copy() takes a deep copy of the drawn surface before w and its button are destroyed.
    return b->image().copy();
}

// The pixels where two pictures of the same size differ.
QRegion beda(const QImage& a, const QImage& b) {
    // Collects a one-pixel rectangle for each differing pixel; both images must have the same
    // size.
    QRegion r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) r += QRect(x, y, 1, 1);
    return r;
}
}  // namespace

TEST(GlossButtonCaption, AnAmpersandUnderlinesTheLetterAfterItAndIsNotDrawn) {
    // Diffing each caption against an empty button isolates the text ink: polos without an
    // ampersand, amp with one before the P.
    const QString teks = QStringLiteral("Pilih, Enter Atau Dobel Klik");
    const QImage kosong = gambarCaption(QString());
    const QRegion polos = beda(kosong, gambarCaption(teks));
    const QRegion amp = beda(kosong, gambarCaption(QLatin1Char('&') + teks));
    ASSERT_FALSE(polos.isEmpty());
    // The columns of the first letter, the P, and the lowest row of its ink.
    const int lebarP = QFontMetrics(QFont(QStringLiteral("Tahoma"), 9)).horizontalAdvance(QLatin1Char('P'));
    const QRect kolomP(polos.boundingRect().left(), 0, lebarP, kosong.height());
    const int bawahP = (polos & kolomP).boundingRect().bottom();
    // bawah is the band under P's lowest ink, one pixel wider on each side and reaching the bottom
    // of the image.
    const QRect bawah(kolomP.left() - 1, bawahP + 1, lebarP + 2, kosong.height() - bawahP - 1);
    // No "&" drawn: the text stands where it stands without one, as wide.
    const QRect tinta = polos.boundingRect(), tintaAmp = (amp - bawah).boundingRect();
    // Without that band, the ampersand version's ink must span the same columns within a pixel: no
    // ampersand was drawn and the text did not shift.
    EXPECT_LE(std::abs(tintaAmp.left() - tinta.left()), 1);
    EXPECT_LE(std::abs(tintaAmp.right() - tinta.right()), 1);
    // A line under the P: below its ink, as wide as the letter.
    EXPECT_TRUE((polos & bawah).isEmpty());
    // The underline is the ink inside the band: at most 2 rows tall and nearly as wide as the P.
    const QRect garis = (amp & bawah).boundingRect();
    ASSERT_FALSE(garis.isEmpty()) << "no underline drawn";
    EXPECT_GE(garis.width(), lebarP - 2);
    EXPECT_LE(garis.height(), 2);
}

TEST(GlossButtonCaption, TwoAmpersandsDrawOne) {
    const QFontMetrics fm(QFont(QStringLiteral("Tahoma"), 9));
    // The ink for "&&" must be no wider than one ampersand glyph plus a pixel.
    const QRect tinta = beda(gambarCaption(QString()), gambarCaption(QStringLiteral("&&"))).boundingRect();
    ASSERT_FALSE(tinta.isEmpty()) << "no ampersand drawn";
    EXPECT_LE(tinta.width(), fm.horizontalAdvance(QLatin1Char('&')) + 1);
    // Measured as drawn: one "&" wide.
    EXPECT_EQ(GlossButton::lebarCaption(fm, QStringLiteral("&&")), fm.horizontalAdvance(QLatin1Char('&')));
    // The marker ampersand is not counted, so "&Pilih" measures as "Pilih".
    EXPECT_EQ(GlossButton::lebarCaption(fm, QStringLiteral("&Pilih")), fm.horizontalAdvance(QStringLiteral("Pilih")));
    // As it reads (a tooltip of a caption cut short).
    EXPECT_EQ(GlossButton::teksCaption(QStringLiteral("&Pilih, A && B&")), "Pilih, A & B");
}
