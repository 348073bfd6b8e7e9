/*
 * Checks a caption panel control: its defaults from an empty design, how it saves and reads its
 * design, how theme numbers set its dark, light and border colours, how each panel style resets
 * other properties, and where each style draws its frame, caption box, text and picture. The Panel
 * helper builds one control at 200x100 against a TestHost named Frame1 with back colour 0x00C0FF,
 * and it records the name of each propertyChanged notice, so tests can check both values and
 * notices. Pixels read with di() are Warna values with red in the low byte, so the host's 0x00C0FF
 * shows as the Window colour QColor(0xFF, 0xC0, 0x00).
 */
#include "widgettest.h"

#include "controls/widgets/captionpanel.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

using namespace vandrel;
using namespace vandrel::test;

namespace {
// Builds the control from the given design, resizes it afterwards and collects notice names. host
// is declared before p, so it is built first and destroyed last, outliving the control that holds
// its address; the lambda holds this, so a Panel must stay where it was made.
struct Panel {
    explicit Panel(const PropertyBag& design = {}, QSize ukuran = QSize(200, 100)) {
        host.name = "Frame1";
        host.back = 0x00C0FF;
        p = std::make_unique<CaptionPanel>(nullptr, design, &host);
        p->resize(ukuran);
        QObject::connect(p.get(), &CaptionPanel::propertyChanged, [this](const QString& n) { notices << n; });
    }
    Warna di(int x, int y) const { return p->surface().warnaDi(x, y); }
    TestHost host;
    std::unique_ptr<CaptionPanel> p;
    QStringList notices;
};

// Compares the colour at each (x, y) with the one given and prints both in hex on a mismatch,
// tagged with apa.
void periksa(const Panel& t, std::initializer_list<std::tuple<int, int, Warna>> titik, const char* apa) {
    for (const auto& [x, y, w] : titik)
        EXPECT_EQ(t.di(x, y), w) << apa << " at " << x << "," << y << std::hex << " got " << t.di(x, y)
                                 << " want " << w;
}
}  // namespace

// An empty design takes the caption from the host name and both BackColor and FillColor from the
// host's back colour; under theme 0, the dark and light colours differ from ColorFrom and ColorTo.
TEST(CaptionPanel, EmptyDesignLoadsTheDefaults) {
    Panel t;
    CaptionPanel& p = *t.p;
    EXPECT_EQ(p.panelStyle(), 1);
    EXPECT_EQ(p.themeColor(), 0);
    EXPECT_EQ(p.textBoxHeight(), 22);
    EXPECT_EQ(p.alignment(), 2);
    EXPECT_EQ(p.caption(), "Frame1");
    EXPECT_EQ(p.colorFrom(), 0x9E9EFFu);
    EXPECT_EQ(p.colorTo(), 0xF0F0FFu);
    EXPECT_EQ(p.backColor(), 0x00C0FFu);
    EXPECT_EQ(p.fillColor(), 0x00C0FFu);
    EXPECT_TRUE(p.roundedCorner());
    EXPECT_FALSE(p.roundedCornerTxtBox());
    EXPECT_EQ(p.textBoxColor(), 0xFFFFFFu);
    EXPECT_EQ(p.iconSize(), 16);
    EXPECT_EQ(p.iconAlignment(), 0);
    EXPECT_EQ(p.frameColor(), 0u);
    EXPECT_EQ(p.textColor(), 0u);
    EXPECT_TRUE(p.picture().isNull());
    EXPECT_EQ(p.captionFont().family(), t.host.font.family());
    EXPECT_EQ(p.darkColor(), warnaRGB(129, 169, 226));
    EXPECT_EQ(p.lightColor(), warnaRGB(221, 236, 254));
    EXPECT_EQ(p.borderColor(), warnaRGB(0, 0, 128));
    EXPECT_EQ(p.textFlags() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
    EXPECT_EQ(p.palette().color(QPalette::Window), QColor(0xFF, 0xC0, 0x00));
}

// createNew starts without saved settings: the caption and back colour still come from the host,
// but ColorFrom and ColorTo are 0 instead of 0x9E9EFF and 0xF0F0FF.
TEST(CaptionPanel, NewPanelWithoutSavedSettings) {
    TestHost host;
    host.name = "CaptionPanel3";
    std::unique_ptr<CaptionPanel> p(CaptionPanel::createNew(nullptr, &host));
    EXPECT_EQ(p->caption(), "CaptionPanel3");
    EXPECT_EQ(p->panelStyle(), 1);
    EXPECT_EQ(p->backColor(), host.back);
    EXPECT_EQ(p->colorFrom(), 0u);
    EXPECT_EQ(p->colorTo(), 0u);
}

TEST(CaptionPanel, SavedDesignRoundTrip) {
    Panel t;
    PropertyBag kosong;
    // A panel left at its defaults writes no keys at all.
    t.p->writeProperties(kosong);
    EXPECT_TRUE(kosong.isEmpty()) << kosong.nilai().keys().join(",").toStdString();

    QPixmap gambar(8, 8);
    gambar.fill(Qt::blue);
    CaptionPanel& p = *t.p;
    p.setFrameColor(0x010203);
    p.setBackColor(0x111111);
    p.setFillColor(0x222222);
    p.setTextBoxColor(0x333333);
    p.setRoundedCorner(false);
    p.setRoundedCornerTxtBox(true);
    p.setCaption("MasterPelanggan");
    p.setTextBoxHeight(30);
    p.setTextColor(0x808080);
    p.setAlignment(0);
    p.setIconAlignment(1);
    p.setCaptionFont(QFont("DejaVu Serif", 8));
    p.setPicture(gambar);
    p.setIconSize(24);
    p.setThemeColor(5);
    p.setColorFrom(0x444444);
    p.setColorTo(0x555555);
    PropertyBag bag;
    p.writeProperties(bag);
    EXPECT_EQ(bag.nilai().size(), 17);  // every key differs from its default but Style
    EXPECT_FALSE(bag.ada("Style"));

    // Reading the bag into a new panel restores each value; because theme 5 is among them, the
    // dark, light and border colours follow ColorFrom, ColorTo and FrameColor, and alignment 0
    // gives left-aligned text flags.
    Panel u(bag);
    CaptionPanel& q = *u.p;
    EXPECT_EQ(q.frameColor(), 0x010203u);
    EXPECT_EQ(q.backColor(), 0x111111u);
    EXPECT_EQ(q.fillColor(), 0x222222u);
    EXPECT_EQ(q.textBoxColor(), 0x333333u);
    EXPECT_FALSE(q.roundedCorner());
    EXPECT_TRUE(q.roundedCornerTxtBox());
    EXPECT_EQ(q.caption(), "MasterPelanggan");
    EXPECT_EQ(q.textBoxHeight(), 30);
    EXPECT_EQ(q.textColor(), 0x808080u);
    EXPECT_EQ(q.alignment(), 0);
    EXPECT_EQ(q.iconAlignment(), 1);
    EXPECT_EQ(q.captionFont().family(), "DejaVu Serif");
    EXPECT_EQ(q.picture().size(), QSize(8, 8));
    EXPECT_EQ(q.iconSize(), 24);
    EXPECT_EQ(q.themeColor(), 5);
    EXPECT_EQ(q.darkColor(), 0x444444u);
    EXPECT_EQ(q.lightColor(), 0x555555u);
    EXPECT_EQ(q.borderColor(), 0x010203u);
    EXPECT_EQ(q.textFlags() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
}

TEST(CaptionPanel, ReadingTheDesignAppliesNoPreset) {
    Panel t;
    t.notices.clear();
    // Reading a design sets Style and ThemeColor directly, without notices and without the style
    // preset, while theme 2's colours still take effect.
    t.p->readProperties(PropertyBag({{"Style", 0}, {"ThemeColor", 2}}));
    EXPECT_TRUE(t.notices.isEmpty());
    EXPECT_EQ(t.p->panelStyle(), 0);
    EXPECT_EQ(t.p->textColor(), 0u);          // the Style 0 preset would make it 0xCF3603
    EXPECT_EQ(t.p->alignment(), 2);
    EXPECT_EQ(t.p->darkColor(), warnaRGB(181, 197, 143));  // the theme is applied
}

TEST(CaptionPanel, Themes) {
    // Theme 1 and numbers outside 0 to 5, such as -4 and 9, give the same colours; theme 5 uses
    // the panel's ColorFrom, ColorTo and FrameColor, whose defaults are 0x9E9EFF, 0xF0F0FF and 0.
    const struct { int theme; Warna dark, light, border; } cases[] = {
        {2, warnaRGB(181, 197, 143), warnaRGB(247, 249, 225), warnaRGB(63, 93, 56)},
        {3, warnaRGB(194, 194, 171), warnaRGB(248, 248, 242), warnaRGB(145, 145, 115)},
        {4, warnaRGB(217, 172, 1), warnaRGB(255, 239, 165), warnaRGB(117, 91, 30)},
        {5, 0x9E9EFF, 0xF0F0FF, 0x000000},
        {1, warnaRGB(153, 151, 180), warnaRGB(244, 244, 251), warnaRGB(75, 75, 111)},
        {-4, warnaRGB(153, 151, 180), warnaRGB(244, 244, 251), warnaRGB(75, 75, 111)},
        {9, warnaRGB(153, 151, 180), warnaRGB(244, 244, 251), warnaRGB(75, 75, 111)},
    };
    for (const auto& c : cases) {
        Panel t;
        t.p->setThemeColor(c.theme);
        EXPECT_EQ(t.p->darkColor(), c.dark) << c.theme;
        EXPECT_EQ(t.p->lightColor(), c.light) << c.theme;
        EXPECT_EQ(t.p->borderColor(), c.border) << c.theme;
        // Changing the theme sends exactly one ThemeColor notice, and going back to 0 restores
        // theme 0's dark colour rgb(129, 169, 226).
        EXPECT_EQ(t.notices, QStringList{"ThemeColor"});
        t.p->setThemeColor(0);
        EXPECT_EQ(t.p->darkColor(), warnaRGB(129, 169, 226));
    }
}

TEST(CaptionPanel, ThemeColourWritesAndTheirEdgeCases) {
    Panel t;
    CaptionPanel& p = *t.p;
    // ColorFrom under theme 0 changes the dark colour at once; writing the
    // unchanged ThemeColor does nothing.
    p.setColorFrom(0x0A0B0C);
    EXPECT_EQ(p.darkColor(), 0x0A0B0Cu);
    t.notices.clear();
    p.setThemeColor(0);
    EXPECT_TRUE(t.notices.isEmpty());
    EXPECT_EQ(p.darkColor(), 0x0A0B0Cu);
    p.setColorTo(0x0D0E0F);
    EXPECT_EQ(p.lightColor(), 0x0D0E0Fu);
    // FrameColor changes the border only under theme 5.
    p.setFrameColor(0x123456);
    EXPECT_EQ(p.borderColor(), warnaRGB(0, 0, 128));
    p.setThemeColor(5);
    EXPECT_EQ(p.borderColor(), 0x123456u);
    p.setFrameColor(0x654321);
    EXPECT_EQ(p.borderColor(), 0x654321u);
    // Style 1 after theme 2: ThemeColor reads 0, the colours stay theme 2's.
    p.setThemeColor(2);
    p.setPanelStyle(1);
    EXPECT_EQ(p.themeColor(), 0);
    EXPECT_EQ(p.darkColor(), warnaRGB(181, 197, 143));
}

TEST(CaptionPanel, StylePresets) {
    const struct {
        int style;
        Warna text, frame, box;
        int align;
        Warna fill;
        bool rounded, roundedBox;
    } cases[] = {
        {0, 0xCF3603, warnaRGB(195, 195, 195), 0xFFFFFF, 0, 0x00C0FF, false, false},
        {2, 0, 0x6A6A6A, 0xB0EFF0, 2, 0x777777, false, true},
        {3, 0, 0, 0xB0EFF0, 2, 0xE0FFFF, true, false},
        {4, 0, 0, 0xFFFFFF, 2, 0x777777, false, false},
        {1, 0, 0, 0xFFFFFF, 2, 0x777777, false, false},
    };
    for (const auto& c : cases) {
        Panel t;
        CaptionPanel& p = *t.p;
        // Each case first moves every property that a preset may touch away from its preset value,
        // so the expectations show what the preset writes; the theme is set to 3 to see which
        // styles reset it.
        p.setRoundedCorner(false);
        p.setFillColor(0x777777);
        p.setTextColor(0x999999);
        p.setFrameColor(0x999999);
        p.setTextBoxColor(0x999999);
        p.setTextBoxHeight(40);
        p.setAlignment(1);
        p.setThemeColor(3);
        t.notices.clear();
        p.setPanelStyle(c.style);
        // Only one Style notice is sent, even though the preset changes several other properties.
        EXPECT_EQ(t.notices, QStringList{"Style"});
        EXPECT_EQ(p.textColor(), c.text) << c.style;
        EXPECT_EQ(p.frameColor(), c.frame) << c.style;
        EXPECT_EQ(p.textBoxColor(), c.box) << c.style;
        // Every listed style resets TextBoxHeight from 40 to 22; the fill is left at 0x777777
        // except by style 0, which takes the host's 0x00C0FF, and style 3, which sets 0xE0FFFF.
        EXPECT_EQ(p.textBoxHeight(), 22) << c.style;
        EXPECT_EQ(p.alignment(), c.align) << c.style;
        EXPECT_EQ(p.fillColor(), c.fill) << c.style;
        EXPECT_EQ(p.roundedCorner(), c.rounded) << c.style;
        EXPECT_EQ(p.roundedCornerTxtBox(), c.roundedBox) << c.style;
        EXPECT_EQ(p.textFlags() & Qt::AlignHorizontal_Mask,
                  int(c.align == 0 ? Qt::AlignLeft : Qt::AlignHCenter));
        // Styles 1 and 4 set ThemeColor back to 0 and styles 0, 2 and 3 keep 3, but none of them
        // reapplies theme colours.
        EXPECT_EQ(p.themeColor(), (c.style == 1 || c.style == 4) ? 0 : 3);
        EXPECT_EQ(p.darkColor(), warnaRGB(194, 194, 171));  // theme 3's colours stay
    }
    // Any other style changes nothing, not even the text flags.
    Panel t;
    t.p->setAlignment(1);
    t.p->setTextColor(0x999999);
    t.p->setPanelStyle(7);
    EXPECT_EQ(t.p->textColor(), 0x999999u);
    EXPECT_EQ(t.p->textFlags() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
}

TEST(CaptionPanel, PropertyWritesNotifyUnderTheirNames) {
    Panel t;
    CaptionPanel& p = *t.p;
    // Changing the caption sends no notice; every other setter sends its own property name, with
    // the caption font reported as Font.
    p.setCaption("TARIF");
    EXPECT_TRUE(t.notices.isEmpty());
    p.setFrameColor(1);
    p.setFillColor(1);
    p.setRoundedCornerTxtBox(true);
    p.setRoundedCorner(false);
    p.setAlignment(0);
    p.setTextBoxHeight(20);
    p.setTextColor(1);
    p.setTextBoxColor(1);
    p.setBackColor(0x00FF00);
    p.setCaptionFont(QFont("DejaVu Sans", 9));
    p.setPicture(QPixmap());
    p.setIconSize(20);
    p.setIconAlignment(1);
    p.setColorFrom(1);
    p.setColorTo(1);
    EXPECT_EQ(t.notices, (QStringList{"FrameColor", "FillColor", "RoundedCornerTxtBox", "RoundedCorner",
                                      "Alignment", "TextBoxHeight", "TextColor", "TextBoxColor", "BackColor",
                                      "Font", "Picture", "IconSize", "IconAlignment", "ColorFrom", "ColorTo"}));
    // BackColor 0x00FF00 is green in either byte order, and it becomes the palette's Window
    // colour.
    EXPECT_EQ(p.palette().color(QPalette::Window), QColor(0, 255, 0));
    // Alignment: 0 left, 1 right, anything else centred.
    for (auto [a, f] : {std::pair{0, Qt::AlignLeft}, {1, Qt::AlignRight}, {2, Qt::AlignHCenter},
                        {-1, Qt::AlignHCenter}, {5, Qt::AlignHCenter}}) {
        p.setAlignment(a);
        EXPECT_EQ(p.textFlags() & Qt::AlignHorizontal_Mask, int(f)) << a;
        // The vertical centring flag is kept whatever horizontal alignment is chosen.
        EXPECT_TRUE(p.textFlags() & Qt::AlignVCenter);
    }
}

TEST(CaptionPanel, FontCopiesOnlyBoldItalicNameAndSize) {
    Panel t;
    QFont f("DejaVu Serif", 13);
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    f.setStrikeOut(true);
    // Only the family, point size, bold and italic are taken over; underline and strike-out are
    // dropped.
    t.p->setCaptionFont(f);
    const QFont g = t.p->captionFont();
    EXPECT_EQ(g.family(), "DejaVu Serif");
    EXPECT_EQ(g.pointSizeF(), 13);
    EXPECT_TRUE(g.bold());
    EXPECT_TRUE(g.italic());
    EXPECT_FALSE(g.underline());
    EXPECT_FALSE(g.strikeOut());
}

TEST(CaptionPanel, Style1Pixels) {
    Panel t;
    t.p->setCaption(QString());
    const Warna border = warnaRGB(0, 0, 128), body = warnaRGB(192, 212, 240);
    // With no caption in the default style 1, the border runs along rows 0, 3, 25, 28 and 99 with
    // lighter rows inside, and the rounded bottom corners leave the host's back colour at (0, 99)
    // and (199, 99).
    periksa(t,
            {{100, 0, border}, {0, 10, border}, {199, 12, border}, {100, 3, border}, {100, 25, border},
             {100, 28, border}, {100, 4, warnaRGB(217, 233, 253)}, {100, 29, warnaRGB(238, 246, 254)},
             {100, 80, body}, {100, 90, body}, {100, 99, border}, {0, 60, border}, {199, 60, border},
             {0, 99, 0x00C0FF}, {200 - 1, 99, 0x00C0FF}},
            "style 1");
    EXPECT_EQ(t.p->frameTop(), 11);
    // With a caption the text goes into the band.
    t.p->setCaption("PELANGGAN");
    // The text sits inside the band, 6 pixels in from each side: x 6 to 193 of 200, rows 4 to 23.
    EXPECT_EQ(t.p->textRect(), QRect(QPoint(6, 4), QPoint(193, 23)));
}

TEST(CaptionPanel, Style0FrameOpenBehindTheCaption) {
    for (int align : {0, 1, 2}) {
        Panel t;
        CaptionPanel& p = *t.p;
        p.setPanelStyle(0);
        p.setRoundedCorner(false);
        p.setAlignment(align);
        p.setFillColor(0x202020);
        p.setCaption("METERAN");
        const int ft = p.frameTop();
        const QRect r = p.textRect();
        const int tw = r.width();
        // The gap in the top frame starts 3 pixels left of the text rect.
        const int x = r.left() - 3;
        // Left alignment puts the gap at 15, right alignment at 200 - tw - 21 and centring at
        // round((200 - tw) / 2); e.g. tw = 60 gives 15, 119 or 70.
        const int harapX = align == 0 ? 15 : align == 1 ? 200 - tw - 21 : bulat((200 - tw) / 2.0);
        EXPECT_EQ(x, harapX);
        EXPECT_GT(ft, 0);
        const Warna frame = warnaRGB(195, 195, 195);
        // On row frameTop, the fill colour runs from x through x + tw + 5 and the frame colour
        // resumes at x - 1 and x + tw + 6; for tw = 60 and x = 119, the gap is 119 to 184. Rows
        // above frameTop show the host colour.
        periksa(t,
                {{x - 1, ft, frame}, {x, ft, 0x202020}, {x + 2, ft, 0x202020}, {x + tw + 4, ft, 0x202020},
                 {x + tw + 5, ft, 0x202020}, {x + tw + 6, ft, frame}, {0, ft, frame}, {199, ft, frame},
                 {0, 99, frame}, {199, 99, frame}, {0, ft - 1, 0x00C0FF}, {100, 60, 0x202020}},
                "style 0");
    }
    // Without a caption the frame starts at the top.
    Panel t;
    t.p->setPanelStyle(0);
    t.p->setCaption(QString());
    EXPECT_EQ(t.p->frameTop(), 0);
    EXPECT_TRUE(t.p->textRect().isNull());
}

TEST(CaptionPanel, Style2And3CaptionBoxes) {
    for (int style : {2, 3}) {
        Panel t;
        CaptionPanel& p = *t.p;
        p.setPanelStyle(style);
        p.setRoundedCorner(false);
        p.setRoundedCornerTxtBox(false);
        p.setFrameColor(0x010101);
        p.setFillColor(0x202020);
        p.setTextBoxColor(0x303030);
        p.setCaption(QString());
        // Style 2's caption box is inset 15 pixels on each side, while style 3's spans the full
        // width; both run from row 0 to row 21, the 22 rows of TextBoxHeight.
        const int kiri = style == 2 ? 15 : 0;
        periksa(t,
                {{kiri, 0, 0x010101}, {199 - kiri, 21, 0x010101}, {kiri + 1, 1, 0x303030},
                 {100, 21, 0x010101}, {0, 50, 0x010101}, {199, 50, 0x010101}, {100, 99, 0x010101},
                 {100, 60, 0x202020}},
                "caption box");
        // Beside style 2's box, the host colour shows above the panel frame, which is already
        // drawn at row 11.
        if (style == 2) periksa(t, {{5, 5, 0x00C0FF}, {5, 11, 0x010101}}, "style 2 outside the box");
        p.setCaption("X");
        // Style 2's text runs from 24 to 175, 9 pixels inside its box from 15 to 184, and style
        // 3's runs from 6 to 193; both use rows 0 to 20.
        EXPECT_EQ(p.textRect(), style == 2 ? QRect(QPoint(24, 0), QPoint(175, 20)) : QRect(QPoint(6, 0), QPoint(193, 20)));
    }
}

TEST(CaptionPanel, Style4HeaderAndGrip) {
    Panel t;
    CaptionPanel& p = *t.p;
    p.setPanelStyle(4);
    p.setRoundedCorner(false);
    p.setCaption(QString());
    // The 34-pixel-wide grip is centred: round(166 / 2) = 83.
    const int x0 = bulat((200 - 34) / 2.0);
    const Warna gelap = CaptionPanel::MixColors(0, warnaRGB(129, 169, 226));
    // The expected mix with 0 is each channel halved and rounded down: 129, 169 and 226 give 64,
    // 84 and 113.
    EXPECT_EQ(gelap, warnaRGB(64, 84, 113));
    // Frame colour 0 lines the edges and rows 0, 6 and 28; the grip's points use the darker mix
    // and white.
    periksa(t,
            {{0, 0, 0}, {100, 0, 0}, {100, 6, 0}, {100, 28, 0}, {199, 50, 0}, {100, 99, 0},
             {x0, 2, gelap}, {x0 + 1, 3, gelap}, {x0 + 2, 4, 0xFFFFFF}, {x0 + 32, 2, gelap},
             {x0 + 34, 4, 0xFFFFFF}},
            "style 4");
}

TEST(CaptionPanel, OtherStylesDrawOnlyTheBackground) {
    Panel t;
    t.p->setPanelStyle(7);
    // An unknown style fills every pixel with the host's back colour and draws neither caption nor
    // frame.
    t.p->setCaption("Tidak tampil");
    const QImage img = t.p->image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_EQ(img.pixel(x, y), qRgb(0xFF, 0xC0, 0x00)) << x << "," << y;
}

TEST(CaptionPanel, PicturePlacement) {
    QPixmap merah(8, 8);
    merah.fill(Qt::red);
    // Each case gives the picture's top-left corner for a style, an icon side (0 left, 1 right;
    // another value puts it at x 0), an icon size and a TextBoxHeight.
    const struct { int style, iconAlign, iconSize, tbh; QPoint pos; } cases[] = {
        {1, 0, 16, 22, {6, 6}},     // round((28 - 16) / 2) = 6
        {1, 0, 32, 22, {6, 5}},     // -2 raised to 5
        {1, 1, 16, 22, {178, 6}},
        {2, 0, 16, 22, {27, 3}},
        {2, 1, 16, 22, {157, 3}},
        {2, 0, 40, 22, {27, 3}},    // negative: 3
        {3, 1, 16, 22, {178, 3}},
        {4, 0, 32, 22, {6, 8}},     // computed 1, raised to 8
        {4, 0, 16, 40, {6, 18}},
        {1, 5, 16, 22, {0, 6}},
    };
    for (const auto& c : cases) {
        Panel t;
        CaptionPanel& p = *t.p;
        p.setPanelStyle(c.style);
        p.setTextBoxHeight(c.tbh);
        p.setIconSize(c.iconSize);
        p.setIconAlignment(c.iconAlign);
        p.setPicture(merah);
        EXPECT_EQ(p.picturePos(), c.pos) << c.style << " " << c.iconAlign << " " << c.iconSize;
        // The 8x8 red picture is drawn scaled to iconSize, so the icon's centre must read red,
        // which as a Warna is 0x0000FF.
        EXPECT_EQ(t.di(c.pos.x() + c.iconSize / 2, c.pos.y() + c.iconSize / 2), 0x0000FFu) << c.style;
    }
    // The caption makes room for the picture.
    Panel t;
    t.p->setPicture(merah);
    // Centred text leaves 22 pixels for the picture on both sides, giving 28 to 171 whichever side
    // the icon is on; left-aligned text gives up room only on the icon's side.
    EXPECT_EQ(t.p->textRect(), QRect(QPoint(28, 4), QPoint(171, 23)));
    t.p->setIconAlignment(1);
    EXPECT_EQ(t.p->textRect(), QRect(QPoint(28, 4), QPoint(171, 23)));
    t.p->setAlignment(0);
    EXPECT_EQ(t.p->textRect(), QRect(QPoint(6, 4), QPoint(171, 23)));
    t.p->setIconAlignment(0);
    EXPECT_EQ(t.p->textRect(), QRect(QPoint(28, 4), QPoint(193, 23)));
    // A picture in Style 0 is never drawn.
    t.p->setPanelStyle(0);
    t.p->setCaption(QString());
    const QImage img = t.p->image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_NE(img.pixel(x, y), qRgb(255, 0, 0));
}

TEST(CaptionPanel, SmallSizesDoNotFail) {
    for (int style = -1; style <= 5; ++style)
        for (QSize s : {QSize(0, 0), QSize(1, 1), QSize(10, 36), QSize(200, 36), QSize(30, 5)}) {
            // Every style from -1 to 5, at sizes down to 0x0, with TextBoxHeight briefly 0 and a
            // picture set, must draw without failing and keep its size and settings.
            Panel t({}, s);
            t.p->setPanelStyle(style);
            t.p->setTextBoxHeight(0);
            t.p->setPicture(QPixmap(4, 4));
            t.p->setTextBoxHeight(22);
            // Drawn at every size, the panel keeps its size and settings.
            EXPECT_EQ(t.p->size(), s);
            EXPECT_EQ(t.p->textBoxHeight(), 22);
        }
}
