// Geometry of the tab strip, the categories and the buttons, in twips, with
// captions measured at 60 twips a character and 180 a line.
#include "controls/ribbon/ribbonlayout.h"
#include "ribbonuji.h"

#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;
using ribbon::Bag;

namespace {

// Each test gets a fresh bar that measures captions with ukurUji and draws from a list of 49
// pictures of 41 x 33 pixels, so every width below can be worked out by hand: 60 twips a
// character, 180 a line.
class RibbonLayout : public ::testing::Test {
protected:
    // Runs before each test body, so the first AddTab and Refresh already use the fake measure and
    // the picture list.
    void SetUp() override {
        rb.setUkurTeks(ukurUji);
        rb.setImageList(&gambar);
    }
    // Goes through el, which throws when the element does not exist, so asking for a part the
    // layout never made fails the test rather than reading through a null pointer.
    const ribbon::Elemen& e(Bag b, int i) const { return el(rb, b, i); }
    QRectF r(Bag b, int i) const { return e(b, i).r; }

    // Declared before rb, so the list is built before SetUp hands its address to the bar and is
    // destroyed after the bar that points to it.
    DaftarGambar gambar = daftarUji(49);
    RibbonBar rb;
};

// k15 is narrower than the 1440 of two buttons and k25 is wider; the category tests turn on that
// difference.
const QString k15 = QStringLiteral("ABCDEFGHIJKLMNO");            // 900 wide
const QString k25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 1500 wide
const QString k7 = QStringLiteral("ABCDEFG");                      // 420 wide

}  // namespace

// Tab 0's middle piece is 4 characters, 240 wide, and " > " counts its blanks, 3 characters, 180;
// each side piece is 150, so tab 1 begins at 90 + 150 + 240 + 150 = 630.
TEST_F(RibbonLayout, DuaTabMenuDanPanah) {
    rb.setTheme(0);
    rb.AddTab("1", "MENU");  // 240 wide
    rb.AddTab("2", " > ");   // 180 wide, blanks measured
    rb.Refresh();
    // Tab 0 spans 90 to 390 + w0, tab 1 from there to 690 + w0 + w1.
    EXPECT_EQ(r(Bag::Tab_left, 0), QRectF(90, 0, 150, 360));
    EXPECT_EQ(r(Bag::Tab_center, 0), QRectF(240, 0, 240, 360));
    EXPECT_EQ(r(Bag::Tab_right, 0), QRectF(480, 0, 150, 360));
    EXPECT_EQ(r(Bag::Tab_caption, 0).topLeft(), QPointF(240, 60));
    // The hit area covers all three pieces of the tab: 150 + 240 + 150 = 540.
    EXPECT_EQ(r(Bag::TabMouse, 0), QRectF(90, 0, 540, 360));
    EXPECT_EQ(r(Bag::Tab_left, 1), QRectF(630, 0, 150, 360));
    EXPECT_EQ(r(Bag::Tab_center, 1), QRectF(780, 0, 180, 360));
    EXPECT_EQ(r(Bag::Tab_right, 1), QRectF(960, 0, 150, 360));
    EXPECT_EQ(r(Bag::TabMouse, 1), QRectF(630, 0, 480, 360));
    EXPECT_EQ(r(Bag::TabMouse, 1).right(), 690 + 240 + 180);
    // Relies on each hover piece's Bag value being three above its plain piece, so that
    // Tab_left_over pairs with Tab_left; reordering the enum breaks this loop.
    for (Bag b : {Bag::Tab_left_over, Bag::Tab_center_over, Bag::Tab_right_over})
        for (int i : {0, 1}) EXPECT_EQ(r(b, i).left(), r(Bag(int(b) - 3), i).left());
    // The hover middle piece is sized to its tab's caption even while hidden.
    EXPECT_EQ(r(Bag::Tab_center_over, 1).width(), 180);

    // Only tab 0 has the current-tab look; with theme 0 its caption is black
    // and the other white.
    EXPECT_TRUE(tampil(rb, Bag::Tab_center, 0));
    EXPECT_TRUE(tampil(rb, Bag::Tab_left, 0));
    EXPECT_FALSE(tampil(rb, Bag::Tab_center, 1));
    EXPECT_FALSE(tampil(rb, Bag::Tab_center_over, 1));
    EXPECT_EQ(e(Bag::Tab_caption, 0).warna, QColor(Qt::black));
    EXPECT_EQ(e(Bag::Tab_caption, 1).warna, QColor(Qt::white));
    EXPECT_TRUE(tampil(rb, Bag::TabMouse, 1));
    EXPECT_TRUE(tampil(rb, Bag::Tab_caption, 1));
    // Stacking: current pieces, hover pieces, caption, hit area in front.
    EXPECT_LT(e(Bag::Tab_center, 1).z, e(Bag::Tab_center_over, 1).z);
    EXPECT_LT(e(Bag::Tab_right_over, 1).z, e(Bag::Tab_caption, 1).z);
    EXPECT_LT(e(Bag::Tab_caption, 1).z, e(Bag::TabMouse, 1).z);
}

// With no theme set both captions are black, unlike theme 0, where only the current tab's caption
// is.
TEST_F(RibbonLayout, TanpaTemaCaptionTabHitam) {
    rb.AddTab("1", "A");
    rb.AddTab("2", "B");
    rb.Refresh();
    EXPECT_EQ(e(Bag::Tab_caption, 0).warna, QColor(Qt::black));
    EXPECT_EQ(e(Bag::Tab_caption, 1).warna, QColor(Qt::black));
}

// Two buttons of 705 with a gap of 30 fill 705 + 30 + 705 = 1440, the middle piece's width; the
// 900-wide caption is centred in it at 180 + (1440 - 900) / 2 = 450, and the right piece ends at
// 1620 + 75 = 1695, where category 1 begins.
TEST_F(RibbonLayout, ContohKategoriDenganDuaTombol) {
    rb.AddTab("t", "T");
    rb.AddCat("c", "t", k15, false);
    rb.AddButton("b1", "c", k7, 1);
    rb.AddButton("b2", "c", k7, 2);
    rb.AddCat("d", "t", "X", false);
    rb.Refresh();
    EXPECT_EQ(r(Bag::Cat_Left_off, 0), QRectF(120, 360, 60, 1335));
    EXPECT_EQ(r(Bag::Cat_Center_off, 0), QRectF(180, 360, 1440, 1335));
    EXPECT_EQ(r(Bag::Cat_Caption, 0).topLeft(), QPointF(450, 1400));
    EXPECT_EQ(r(Bag::Cat_Right_off, 0), QRectF(1620, 360, 75, 1335));
    EXPECT_EQ(r(Bag::CatMouse, 0), QRectF(120, 360, 1575, 1350));
    EXPECT_EQ(r(Bag::Cat_Center_on, 0), r(Bag::Cat_Center_off, 0));
    EXPECT_EQ(r(Bag::Cat_Left_on, 0).left(), 120);
    EXPECT_EQ(r(Bag::Cat_Right_on, 0).left(), 1620);
    // The launcher is placed even when it is not shown.
    EXPECT_EQ(r(Bag::Cat_Dlg, 0).topLeft(), QPointF(1410, 1425));
    EXPECT_FALSE(tampil(rb, Bag::Cat_Dlg, 0));
    EXPECT_EQ(e(Bag::Cat_Caption, 0).tag, "c");
    // The second category touches the first.
    EXPECT_EQ(r(Bag::Cat_Left_off, 1).left(), 1695);
    EXPECT_EQ(r(Bag::ButMouse, 1).left(), 180);
    EXPECT_EQ(r(Bag::ButMouse, 2).right(), 1620);
}

// The 1500-wide caption sets the middle piece's width; the buttons are not centred under it but
// start at 180 and keep their 705 + 30 step, so b2 starts at 915.
TEST_F(RibbonLayout, CaptionLebihLebarDariTombol) {
    rb.AddTab("t", "T");
    rb.AddCat("c", "t", k25, false);
    rb.AddButton("b1", "c", k7, 1);
    rb.AddButton("b2", "c", k7, 2);
    rb.Refresh();
    EXPECT_EQ(r(Bag::Cat_Center_off, 0).width(), 1500);
    EXPECT_EQ(r(Bag::Cat_Caption, 0).left(), 180);
    EXPECT_EQ(r(Bag::ButMouse, 1).left(), 180);
    EXPECT_EQ(r(Bag::ButMouse, 2).left(), 915);
}

// With no buttons the middle piece is just the caption's 900.
TEST_F(RibbonLayout, KategoriTanpaTombolSelebarCaption) {
    rb.AddTab("t", "T");
    rb.AddCat("c", "t", k15, false);
    rb.Refresh();
    EXPECT_EQ(r(Bag::Cat_Center_off, 0).width(), 900);
    EXPECT_EQ(r(Bag::Cat_Caption, 0).left(), 180);
    EXPECT_EQ(rb.model().bagian.tertinggi(Bag::ButMouse), 0);
    ribbon::ModelRibbon m;
    m.ukur = ukurUji;
    EXPECT_EQ(ribbon::DrawButtons(m, "c", 180, 0), -30);
}

// Theme 1's launcher picture of 15 x 14 pixels gives 225 x 210 twips, and the middle piece widens
// by those 225 over the caption's 1500.
TEST_F(RibbonLayout, PeluncurDenganCaptionLebar) {
    rb.setTheme(1);  // the launcher takes its picture's size, 15 x 14 pixels
    rb.AddTab("t", "T");
    rb.AddCat("c", "t", k25, true);
    rb.AddButton("b1", "c", k7, 1);
    rb.Refresh();
    EXPECT_EQ(r(Bag::Cat_Dlg, 0).size(), QSizeF(225, 210));
    EXPECT_EQ(r(Bag::Cat_Center_off, 0).width(), 1500 + 225);
    EXPECT_EQ(r(Bag::Cat_Dlg, 0).left(), r(Bag::Cat_Caption, 0).right() + 15);
    EXPECT_EQ(r(Bag::Cat_Dlg, 0).top(), 1425);
    EXPECT_EQ(r(Bag::Cat_Dlg_on, 0), r(Bag::Cat_Dlg, 0));
    EXPECT_EQ(r(Bag::Cat_Dlg_over, 0), r(Bag::Cat_Dlg, 0));
    EXPECT_TRUE(tampil(rb, Bag::Cat_Dlg, 0));
    EXPECT_FALSE(tampil(rb, Bag::Cat_Dlg_on, 0));
    EXPECT_FALSE(tampil(rb, Bag::Cat_Dlg_over, 0));
}

// Caption and launcher together take 600 + 225 = 825, less than the buttons' 1440, so the buttons
// set the width and the caption sits at 180 + 420 = 600.
TEST_F(RibbonLayout, PeluncurDenganTombolLebihLebar) {
    rb.AddTab("t", "T");
    rb.AddCat("c", "t", "ABCDEFGHIJ", true);  // 600 + 225 < 1440
    rb.AddButton("b1", "c", k7, 1);
    rb.AddButton("b2", "c", k7, 2);
    rb.Refresh();
    EXPECT_EQ(r(Bag::Cat_Center_off, 0).width(), 1440);
    EXPECT_EQ(r(Bag::Cat_Caption, 0).left(), 180 + (1440 - 600) / 2);
}

// Each button is 45 + 615 + 45 = 705 wide; 615 x 495 is the 41 x 33 picture at 15 twips a pixel,
// and the 420-wide caption is centred under it at 225 + (615 - 420) / 2 = 322.5, starting at 510 +
// 495 = 1005.
TEST_F(RibbonLayout, ContohTombolTanpaPemusatan) {
    rb.AddTab("t", "T");
    rb.AddCat("c", "t", "C", false);
    rb.AddButton("b1", "c", k7, 1, true);
    rb.AddButton("b2", "c", k7, 2);
    rb.Refresh();
    EXPECT_EQ(r(Bag::ButMouse, 1), QRectF(180, 420, 705, 990));
    EXPECT_EQ(r(Bag::Button_left, 1), QRectF(180, 420, 45, 990));
    EXPECT_EQ(r(Bag::Button_center, 1), QRectF(225, 420, 615, 990));
    EXPECT_EQ(r(Bag::Button_right, 1), QRectF(840, 420, 45, 990));
    EXPECT_EQ(r(Bag::Button_left_over, 1), r(Bag::Button_left, 1));
    EXPECT_EQ(r(Bag::Button_center_over, 1), r(Bag::Button_center, 1));
    EXPECT_EQ(r(Bag::Button_right_over, 1), r(Bag::Button_right, 1));
    EXPECT_EQ(r(Bag::Button_Icon, 1), QRectF(225, 510, 615, 495));
    EXPECT_EQ(r(Bag::Button_Caption, 1), QRectF(322.5, 1005, 420, 180));
    EXPECT_EQ(r(Bag::Glip_off, 1), QRectF(495, 1245, 75, 60));
    EXPECT_EQ(r(Bag::Glip_on, 1), r(Bag::Glip_off, 1));
    EXPECT_EQ(r(Bag::ButMouse, 2), QRectF(915, 420, 705, 990));
    // Both buttons: row width 1440, so the middle piece is 1440 wide.
    EXPECT_EQ(r(Bag::Cat_Center_off, 0).width(), 1440);
    EXPECT_EQ(e(Bag::ButMouse, 1).tag, "b1");
    // Across these tests the middle piece's tag is the index of the category that holds the
    // button, here 0.
    EXPECT_EQ(e(Bag::Button_center, 1).tag, "0");
    EXPECT_EQ(e(Bag::ButMouse, 1).tooltip, k7);
    EXPECT_TRUE(tampil(rb, Bag::Glip_off, 1));
    EXPECT_FALSE(tampil(rb, Bag::Glip_on, 1));
    // Only a button added with the last argument true gets the small arrow glyph; b2 was added
    // without it.
    EXPECT_FALSE(tampil(rb, Bag::Glip_off, 2));
    for (Bag b : {Bag::Button_Icon, Bag::Button_Caption, Bag::ButMouse}) EXPECT_TRUE(tampil(rb, b, 2));
    for (Bag b : {Bag::Button_left, Bag::Button_center, Bag::Button_right, Bag::Button_left_over,
                  Bag::Button_center_over, Bag::Button_right_over})
        EXPECT_FALSE(tampil(rb, b, 1));
}

// One case of the centred layout: the caption, whether the button has the arrow glyph, and the
// icon's top and left and the hit area's width that are expected.
struct KasusPemusatan {
    const char* caption;
    bool more;
    double atasIkon;
    double kiriIkon;
    double lebarMouse;
};

// Reuses RibbonLayout's SetUp, so each case measures with ukurUji as well.
class RibbonPemusatan : public RibbonLayout, public ::testing::WithParamInterface<KasusPemusatan> {};

TEST_P(RibbonPemusatan, ButtonCenter) {
    const KasusPemusatan& k = GetParam();
    rb.setButtonCenter(true);
    rb.AddTab("t", "T");
    rb.AddCat("c", "t", "C", false);
    rb.AddButton("b1", "c", k.caption, 1, k.more);
    rb.Refresh();
    EXPECT_DOUBLE_EQ(r(Bag::Button_Icon, 1).top(), k.atasIkon);
    EXPECT_DOUBLE_EQ(r(Bag::Button_Icon, 1).left(), k.kiriIkon);
    EXPECT_DOUBLE_EQ(r(Bag::ButMouse, 1).width(), k.lebarMouse);
    // Centring moves icon and caption together; the caption stays 495, one picture height, below
    // the icon.
    EXPECT_DOUBLE_EQ(r(Bag::Button_Caption, 1).top(), k.atasIkon + 495);
}

// In the third case the 900-wide caption is wider than the 615 icon, so the hit area is 45 + 900 +
// 45 = 990 and the icon moves to 225 + (900 - 615) / 2 = 367.5.
INSTANTIATE_TEST_SUITE_P(
    Contoh, RibbonPemusatan,
    ::testing::Values(KasusPemusatan{"ABCDEFG", false, 577.5, 225, 705},           // F = 315
                      KasusPemusatan{"ABCDEFG", true, 532.5, 225, 705},            // (315 - 90) / 2
                      KasusPemusatan{"ABCDEFGHIJKLMNO", false, 577.5, 367.5, 990},  // caption 900 wide
                      KasusPemusatan{"ABC\r\nDEF", true, 397.5, 225, 705}),         // F = 135: 22.5 above
    [](const ::testing::TestParamInfo<KasusPemusatan>& info) { return "Kasus" + std::to_string(info.index); });

// A caption with one line break is measured as two lines, 2 x 180 = 360 high; the text keeps its
// CR LF while the tooltip joins the lines with a blank.
TEST_F(RibbonLayout, CaptionDuaBarisMenurunkanGlyph) {
    rb.AddTab("t", "T");
    rb.AddCat("c", "t", "C", false);
    rb.AddButton("b1", "c", k7, 1, true);
    rb.AddButton("b2", "c", "ABC\r\nDEF", 2, true);
    rb.Refresh();
    EXPECT_EQ(r(Bag::Button_Caption, 2).height(), 360);
    EXPECT_EQ(e(Bag::Button_Caption, 2).teks, "ABC\r\nDEF");
    EXPECT_EQ(r(Bag::Glip_off, 2).top() - r(Bag::Glip_off, 1).top(), 270);
    EXPECT_EQ(e(Bag::ButMouse, 2).tooltip, "ABC DEF");
}

// A measure that makes every caption 615 wide, the icon's own width, so neither one has to be
// centred in the other.
TEST_F(RibbonLayout, CaptionSelebarIkon) {
    // A caption exactly as wide as the icon: both start at the middle
    // piece's left and the content is the icon's width.
    RibbonBar rb2;
    rb2.setUkurTeks([](const QString&, const QFont&) { return QSizeF(615, 180); });
    rb2.setImageList(&gambar);
    rb2.AddTab("t", "T");
    rb2.AddCat("c", "t", "C", false);
    rb2.AddButton("b1", "c", "X", 1);
    rb2.Refresh();
    EXPECT_EQ(el(rb2, Bag::Button_Icon, 1).r.left(), el(rb2, Bag::Button_center, 1).r.left());
    EXPECT_EQ(el(rb2, Bag::Button_Caption, 1).r.left(), el(rb2, Bag::Button_center, 1).r.left());
    EXPECT_EQ(el(rb2, Bag::Button_center, 1).r.width(), 615);
}

// Only categories of the first tab, "t", are laid out; "lain", "kosong" and "besar" (whose tab id
// differs in case) get no elements. Buttons are numbered category by category, so x2, added last,
// comes before y1.
TEST_F(RibbonLayout, NomorElemenBerlanjutAntarKategori) {
    rb.AddTab("t", "T");
    rb.AddTab("u", "U");
    rb.AddCat("c1", "t", "SATU", false);
    rb.AddCat("lain", "u", "LAIN", false);
    rb.AddCat("c2", "t", "DUA", false);
    rb.AddCat("kosong", "", "KOSONG", false);
    rb.AddCat("besar", "T", "BESAR", false);
    rb.AddButton("x1", "c1", "A", 1);
    rb.AddButton("y1", "c2", "B", 2);
    rb.AddButton("x2", "c1", "C", 3);
    rb.AddButton("z", "C1", "D", 4);  // letter case differs: never shown
    rb.Refresh();
    EXPECT_EQ(rb.model().bagian.tertinggi(Bag::CatMouse), 1);
    EXPECT_EQ(e(Bag::Cat_Caption, 0).tag, "c1");
    EXPECT_EQ(e(Bag::Cat_Caption, 1).tag, "c2");
    EXPECT_EQ(rb.model().bagian.tertinggi(Bag::ButMouse), 3);
    EXPECT_EQ(e(Bag::ButMouse, 1).tag, "x1");
    EXPECT_EQ(e(Bag::ButMouse, 2).tag, "x2");
    EXPECT_EQ(e(Bag::ButMouse, 3).tag, "y1");
    EXPECT_EQ(e(Bag::Button_center, 2).tag, "0");
    EXPECT_EQ(e(Bag::Button_center, 3).tag, "1");
    EXPECT_EQ(elemenTombol(rb, "z"), 0);
    // The button lies in front of its category.
    EXPECT_GT(e(Bag::ButMouse, 3).z, e(Bag::CatMouse, 1).z);
    // Buttons lie in front of every category part, so the hit test at the button's centre below
    // finds the button and not its category.
    EXPECT_GT(e(Bag::ButMouse, 1).z, e(Bag::Cat_Dlg_over, 1).z);
    const QPointF tengah = r(Bag::ButMouse, 3).center();
    const ribbon::Elemen* kena = rb.model().bagian.kenaPointer(tengah);
    ASSERT_TRUE(kena);
    EXPECT_EQ(kena->bag, Bag::ButMouse);
    EXPECT_EQ(kena->indeks, 3);
}

// A tab with an empty id still becomes the current tab, but the category whose tab id is empty is
// not shown and index 0 of each part stays hidden.
TEST_F(RibbonLayout, TabKosongDanKategoriTanpaTab) {
    rb.AddTab("", "KOSONG");
    rb.AddCat("c", "", "TANPA TAB", false);
    rb.AddButton("b", "c", "B", 1);
    rb.Refresh();
    EXPECT_EQ(rb.model().tabel.CurrentTab, "");
    EXPECT_EQ(rb.model().bagian.tertinggi(Bag::CatMouse), 0);
    EXPECT_FALSE(tampil(rb, Bag::CatMouse, 0));
    EXPECT_FALSE(tampil(rb, Bag::Cat_Caption, 0));
    EXPECT_FALSE(tampil(rb, Bag::ButMouse, 0));
}

// An empty category id is matched like any other, so the button whose category is empty is shown.
TEST_F(RibbonLayout, KategoriBeridentitasKosongMenampilkanTombolTanpaKategori) {
    rb.AddTab("t", "T");
    rb.AddCat("", "t", "KOSONG", false);
    rb.AddButton("b", "", "B", 1);
    rb.Refresh();
    EXPECT_EQ(e(Bag::ButMouse, 1).tag, "b");
}

// The same category added twice is laid out twice, and its button is shown once in each, with
// category index 1 in the second.
TEST_F(RibbonLayout, DuaKategoriSamaMenampilkanTombolDuaKali) {
    rb.AddTab("t", "T");
    rb.AddCat("c", "t", "SATU", false);
    rb.AddCat("c", "t", "DUA", false);
    rb.AddButton("b", "c", "B", 1);
    rb.Refresh();
    EXPECT_EQ(e(Bag::ButMouse, 1).tag, "b");
    EXPECT_EQ(e(Bag::ButMouse, 2).tag, "b");
    EXPECT_EQ(e(Bag::Button_center, 2).tag, "1");
}

// A second Refresh with nothing changed gives the same elements in the same order, with the same
// boxes, visibility and text.
TEST_F(RibbonLayout, RefreshDuaKaliSama) {
    rb.setTheme(2);
    rb.AddTab("t", "T");
    rb.AddTab("u", "UU");
    rb.AddCat("c1", "t", "SATU", true);
    rb.AddCat("c2", "t", "DUA", false);
    rb.AddButton("x1", "c1", "A", 1, true);
    rb.AddButton("y1", "c2", "B\r\nC", 2);
    rb.Refresh();
    // Takes kind, index, box, visibility and text of every element in the order urutan gives them.
    auto potret = [&] {
        std::vector<std::tuple<int, int, QRectF, bool, QString>> v;
        for (const auto* x : rb.model().bagian.urutan())
            v.emplace_back(int(x->bag), x->indeks, x->r, x->tampil, x->teks);
        return v;
    };
    const auto pertama = potret();
    rb.Refresh();
    EXPECT_EQ(potret(), pertama);
}

// Tabs added after a Refresh are placed at the next one, each touching the one before it.
TEST_F(RibbonLayout, TabBaruSetelahRefresh) {
    rb.AddTab("t", "T");
    rb.Refresh();
    rb.AddTab("u", "U");
    rb.AddTab("v", "V");
    rb.Refresh();
    EXPECT_EQ(rb.model().bagian.tertinggi(Bag::TabMouse), 2);
    EXPECT_EQ(r(Bag::Tab_left, 2).left(), r(Bag::Tab_right, 1).right());
}

// A theme set after Refresh changes only element 0's picture at once; the other tabs take the new
// look at the next Refresh.
TEST_F(RibbonLayout, TemaSetelahRefreshHanyaElemenNol) {
    rb.setTheme(0);
    rb.AddTab("t", "T");
    rb.AddTab("u", "U");
    rb.Refresh();
    const QImage lama = e(Bag::Tab_center, 1).gambar.toImage();
    rb.setTheme(1);
    EXPECT_EQ(e(Bag::Tab_center, 1).gambar.toImage(), lama);  // copies keep the old look
    EXPECT_NE(e(Bag::Tab_center, 0).gambar.toImage(), lama);
    rb.Refresh();
    EXPECT_EQ(e(Bag::Tab_center, 1).gambar.toImage(), e(Bag::Tab_center, 0).gambar.toImage());
}

// setButtonCenter does not move anything that is already laid out; the icon drops from 510 to
// 577.5 only at the next Refresh.
TEST_F(RibbonLayout, ButtonCenterBerlakuPadaTataLetakBerikut) {
    rb.AddTab("t", "T");
    rb.AddCat("c", "t", "C", false);
    rb.AddButton("b1", "c", k7, 1);
    rb.Refresh();
    EXPECT_EQ(r(Bag::Button_Icon, 1).top(), 510);
    rb.setButtonCenter(true);
    EXPECT_EQ(r(Bag::Button_Icon, 1).top(), 510);  // nothing moves yet
    rb.Refresh();
    EXPECT_EQ(r(Bag::Button_Icon, 1).top(), 577.5);
}
