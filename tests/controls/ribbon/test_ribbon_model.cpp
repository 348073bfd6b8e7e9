// The ribbon's tables: what the add operations store, their limits and
// their failures.
#include "ribbonuji.h"

#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;
using ribbon::Bag;

// The first tab added becomes CurrentTab and later adds leave it unchanged; AddTab gives a false
// result on these successful adds, and a caption such as " > " is stored with its spaces.
TEST(RibbonTabel, TabPertamaMenjadiTabAktif) {
    RibbonBar rb;
    EXPECT_EQ(rb.model().tabel.CurrentTab, "");
    EXPECT_FALSE(rb.AddTab("1", "MENU"));
    EXPECT_EQ(rb.model().tabel.CurrentTab, "1");
    EXPECT_FALSE(rb.AddTab("2", " > "));
    EXPECT_EQ(rb.model().tabel.CurrentTab, "1");
    EXPECT_EQ(rb.model().tabel.TabCount, 2);
    EXPECT_EQ(rb.model().tabel.TabCaption[1], " > ");
}

// Tab and category captions store CR LF as one space, while a button caption keeps it. A button's
// tooltip is the given tip with CR LF made a space, or the caption converted the same way when no
// tip or an empty one is given. Surrounding spaces survive in both.
TEST(RibbonTabel, CrLfPadaCaption) {
    const DaftarGambar gambar = daftarUji(3);
    RibbonBar rb;
    rb.setImageList(&gambar);
    rb.AddTab("t", "DUA\r\nBARIS");
    rb.AddCat("c", "t", "KAT\r\nEGORI", true);
    rb.AddButton("b1", "c", "INPUT\r\nMETER", 1);
    rb.AddButton("b2", "c", "X", 2, true, "TIP\r\nDUA");
    rb.AddButton("b3", "c", "  TAGIHAN  ", 3, false, "");
    const auto& t = rb.model().tabel;
    EXPECT_EQ(t.TabCaption[0], "DUA BARIS");
    EXPECT_EQ(t.CatCaption[0], "KAT EGORI");
    EXPECT_TRUE(t.CatDlgButton[0]);
    EXPECT_EQ(t.ButCaption[0], "INPUT\r\nMETER");
    EXPECT_EQ(t.ButToolTip[0], "INPUT METER");
    EXPECT_FALSE(t.ButMore[0]);
    EXPECT_EQ(t.ButToolTip[1], "TIP DUA");
    EXPECT_TRUE(t.ButMore[1]);
    EXPECT_EQ(t.ButToolTip[2], "  TAGIHAN  ");
    EXPECT_EQ(t.ButCount, 3);
    // Picture number 3 fetches item(3) of a three-picture list, so picture numbers count from 1.
    EXPECT_EQ(t.ButPicture[2].toImage(), gambar.item(3).toImage());
}

// One row of the limit table: a trace name, the most entries the table holds, a call adding entry
// i, and a reader of the stored count.
struct Batas {
    const char* nama;
    int maks;
    std::function<void(RibbonBar&, int)> tambah;
    std::function<int(const RibbonBar&)> jumlah;
};

class RibbonBatas : public ::testing::TestWithParam<int> {};

// The parameter picks a row of kasus: 0 is tabs (31), 1 is categories (31) and 2 is buttons (91).
TEST_P(RibbonBatas, EntriSetelahPenuhGagalDenganNomor9) {
    static const DaftarGambar gambar = daftarUji(1);
    const Batas kasus[] = {
        {"tab", 31, [](RibbonBar& rb, int i) { rb.AddTab(QString::number(i), QString("T%1").arg(i)); },
         [](const RibbonBar& rb) { return rb.model().tabel.TabCount; }},
        {"kategori", 31, [](RibbonBar& rb, int i) { rb.AddCat(QString::number(i), "1", "K", false); },
         [](const RibbonBar& rb) { return rb.model().tabel.CatCount; }},
        {"tombol", 91, [](RibbonBar& rb, int i) { rb.AddButton(QString::number(i), "1", "B", 1); },
         [](const RibbonBar& rb) { return rb.model().tabel.ButCount; }},
    };
    const Batas& b = kasus[GetParam()];
    SCOPED_TRACE(b.nama);
    RibbonBar rb;
    rb.setImageList(&gambar);
    // These adds do not throw even though no tab or category with id "1" was ever added. Every
    // button uses picture 1, which is why the list needs only one image.
    for (int i = 0; i < b.maks; ++i) ASSERT_NO_THROW(b.tambah(rb, i));
    EXPECT_EQ(b.jumlah(rb), b.maks);
    try {
        b.tambah(rb, b.maks);
        FAIL() << "no error";
    } catch (const RibbonError& e) {
        EXPECT_EQ(e.nomor(), ribbon::ErrIndeksDiLuar);
        EXPECT_FALSE(e.keterangan().isEmpty());
    }
    // The rejected add stores nothing, so the count stays at the limit.
    EXPECT_EQ(b.jumlah(rb), b.maks);
}

INSTANTIATE_TEST_SUITE_P(TabKategoriTombol, RibbonBatas, ::testing::Values(0, 1, 2));

// The 32nd tab throws and is not stored. Refresh then lays out exactly 31 tab hit areas, and each
// one is shown.
TEST(RibbonTabel, Tab32TidakDisimpanDanStripTetap31) {
    RibbonBar rb;
    rb.setUkurTeks(ukurUji);
    for (int i = 0; i < 31; ++i) rb.AddTab(QString::number(i), "T");
    EXPECT_THROW(rb.AddTab("lebih", "LEBIH"), RibbonError);
    EXPECT_EQ(rb.model().tabel.TabID[30], "30");
    rb.Refresh();
    EXPECT_EQ(rb.model().bagian.jumlah(Bag::TabMouse), 31);
    for (int i = 0; i < 31; ++i) EXPECT_TRUE(tampil(rb, Bag::TabMouse, i));
}

// Without an image list, AddButton throws ErrObjekKosong but still stores the whole entry, with a
// null picture. The tooltip is still derived from the caption, and ButMore is false even though
// true was passed.
TEST(RibbonTabel, TombolTanpaDaftarGambarTetapTersimpanTanpaGambar) {
    RibbonBar rb;
    try {
        rb.AddButton("b", "c", "SATU\r\nDUA", 1, true, "");
        FAIL() << "no error";
    } catch (const RibbonError& e) {
        EXPECT_EQ(e.nomor(), ribbon::ErrObjekKosong);
    }
    const auto& t = rb.model().tabel;
    EXPECT_EQ(t.ButCount, 1);
    EXPECT_EQ(t.ButID[0], "b");
    EXPECT_EQ(t.ButSubCat[0], "c");
    EXPECT_EQ(t.ButCaption[0], "SATU\r\nDUA");
    EXPECT_EQ(t.ButToolTip[0], "SATU DUA");
    EXPECT_TRUE(t.ButPicture[0].isNull());
    EXPECT_FALSE(t.ButMore[0]);  // the glyph stays off
}

// Picture numbers 0, 3 and -1 are outside 1..2 and throw ErrNomorGambar, yet each failing add is
// still stored, giving a count of 3. Number 2 is accepted.
TEST(RibbonTabel, NomorGambarDiLuarDaftar) {
    const DaftarGambar gambar = daftarUji(2);
    RibbonBar rb;
    rb.setImageList(&gambar);
    for (int nomor : {0, 3, -1}) {
        try {
            rb.AddButton("b", "c", "X", nomor, true);
            FAIL() << nomor;
        } catch (const RibbonError& e) {
            EXPECT_EQ(e.nomor(), ribbon::ErrNomorGambar);
        }
    }
    EXPECT_EQ(rb.model().tabel.ButCount, 3);
    EXPECT_NO_THROW(rb.AddButton("b", "c", "X", 2));
}

// The main list holds 49 pictures of 41 by 33, and ikon returns a null picture for numbers outside
// 1..49.
TEST(RibbonTabel, DaftarUtamaPunya49Gambar) {
    const DaftarGambar d = RibbonGambar::daftarUtama();
    ASSERT_EQ(d.jumlah(), 49);
    for (int n = 1; n <= 49; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(d.item(n).size(), QSize(41, 33));
    }
    EXPECT_TRUE(RibbonGambar::ikon(0).isNull());
    EXPECT_TRUE(RibbonGambar::ikon(50).isNull());
    // The pictures of the eight screen buttons differ from each other.
    const int dipakai[] = {1, 20, 44, 45, 46, 47, 48, 49};
    for (int a : dipakai) {
        for (int b : dipakai) {
            // The a < b check compares each pair of the eight pictures once.
            if (a < b) {
                EXPECT_NE(d.item(a).toImage(), d.item(b).toImage()) << a << " " << b;
            }
        }
    }
}

// The model measures in fifteenths of a pixel: 2130 / 15 = 142 pixels. After Resize, the control
// is 2130 − 390 = 1740, or 116 pixels. The bar is drawn starting at −390, so its top 390 units
// fall outside the control.
TEST(RibbonTabel, TinggiKontrolMengikutiBar) {
    RibbonBar rb;
    EXPECT_EQ(rb.model().tinggi, 2130);  // at creation: the whole bar
    EXPECT_EQ(rb.height(), 142);
    rb.Resize();
    EXPECT_EQ(rb.model().tinggi, 1740);
    EXPECT_EQ(rb.height(), 116);
    const auto& barra = el(rb, Bag::Barra2, 0);
    EXPECT_EQ(barra.r, QRectF(0, -390, 30720, 2130));
    EXPECT_EQ(el(rb, Bag::BarraLeft, 0).r.top(), -390);
    EXPECT_EQ(el(rb, Bag::BarraRight, 0).r.left(), 480);
    rb.resize(600, 300);  // every resize returns to the bar's height less 390
    EXPECT_EQ(rb.height(), 116);
}

// With no tabs, categories or buttons, Refresh shows only the three bar pieces, each at index 0,
// and leaves every other element hidden.
TEST(RibbonTabel, RefreshTanpaIsiHanyaBar) {
    RibbonBar rb;
    rb.Refresh();
    for (const auto* e : rb.model().bagian.urutan()) {
        const bool bar = e->bag == Bag::Barra2 || e->bag == Bag::BarraLeft || e->bag == Bag::BarraRight;
        EXPECT_EQ(e->tampil, bar) << int(e->bag);
        EXPECT_EQ(e->indeks, 0);
    }
}
