// Captions that do not fit their box grow to their text where there is room,
// else are drawn cut short with "…" and a tooltip that shows them whole.
#include "controls/layar/pascaption.h"
#include "tunggu.h"

#include "controls/layar/kitlayar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

using namespace vandrel;

namespace {

const QString kPanjang = QStringLiteral("TanggalPembayaran");
const QChar kElipsis(0x2026);

int lebarTeks(const QWidget* w, const QString& teks) { return w->fontMetrics().horizontalAdvance(teks); }

// A form of 400 x 100 with a caption at (20, 10), 40 wide.
struct Form {
    QWidget induk;
    Form() { induk.resize(400, 100); }
    QLabel* label(const QString& teks, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
                  QRect tempat = QRect(20, 10, 40, 20)) {
        auto* l = new QLabel(teks, &induk);
        l->setAlignment(align);
        l->setGeometry(tempat);
        return l;
    }
    // A text box on the caption's row, from x.
    QLineEdit* kotak(int x, int lebar = 100) {
        auto* k = new QLineEdit(&induk);
        k->setGeometry(x, 10, lebar, 20);
        return k;
    }
};

void expectDipendekkan(QWidget* w, const QString& teks) {
    EXPECT_EQ(CaptionPenuh(w), teks);  // what the widget holds stays whole
    EXPECT_TRUE(CaptionTampil(w).endsWith(kElipsis)) << CaptionTampil(w).toStdString();
    EXPECT_LE(lebarTeks(w, CaptionTampil(w)), w->width());
    EXPECT_EQ(w->toolTip(), teks);
}

}  // namespace

TEST(PasCaption, ACaptionThatFitsKeepsItsBoxAndGetsNoTooltip) {
    Form f;
    QLabel* l = f.label(QStringLiteral("Kode"), Qt::AlignLeft | Qt::AlignVCenter, QRect(20, 10, 100, 20));
    EXPECT_EQ(PasCaption(l), HasilPas::Muat);
    EXPECT_EQ(l->geometry(), QRect(20, 10, 100, 20));
    EXPECT_TRUE(l->toolTip().isEmpty());
    EXPECT_EQ(CaptionTampil(l), "Kode");
}

// Where the box grows from: its left edge, its right edge (right-aligned
// text), or its centre.
TEST(PasCaption, ABoxWithRoomGrowsToItsTextFromWhereItStands) {
    struct Kasus {
        const char* nama;
        Qt::Alignment align;
        std::function<void(const QRect& lama, const QRect& baru)> periksa;
    };
    const Kasus kasus[] = {
        {"left", Qt::AlignLeft | Qt::AlignVCenter,
         [](const QRect& lama, const QRect& baru) { EXPECT_EQ(baru.left(), lama.left()); }},
        {"right", Qt::AlignRight | Qt::AlignVCenter,
         [](const QRect& lama, const QRect& baru) { EXPECT_EQ(baru.right(), lama.right()); }},
        {"centre", Qt::AlignCenter,
         [](const QRect& lama, const QRect& baru) {
             EXPECT_LE(std::abs(baru.center().x() - lama.center().x()), 1);
         }},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        Form f;
        const QRect lama(150, 10, 40, 20);
        QLabel* l = f.label(kPanjang, k.align, lama);
        EXPECT_EQ(PasCaption(l), HasilPas::Tumbuh);
        k.periksa(lama, l->geometry());
        EXPECT_EQ(l->width(), lebarTeks(l, kPanjang));
        EXPECT_EQ(l->y(), lama.y());
        EXPECT_EQ(l->height(), lama.height());
        EXPECT_TRUE(l->toolTip().isEmpty());
        EXPECT_EQ(CaptionTampil(l), kPanjang);
    }
}

TEST(PasCaption, ANeighbourOnTheRowStopsTheGrowthAndTheCaptionIsCutShort) {
    Form f;
    QLabel* l = f.label(kPanjang);
    QLineEdit* k = f.kotak(90);
    EXPECT_EQ(PasCaption(l), HasilPas::Dipotong);
    EXPECT_EQ(l->x(), 20);
    EXPECT_GT(l->width(), 40);                    // it took the room there was
    EXPECT_LT(l->geometry().right(), k->x());     // without covering the box
    expectDipendekkan(l, kPanjang);
    EXPECT_EQ(l->text(), kPanjang);

    // A box that already reaches into the caption's end is in the way too.
    QLabel* rapat = f.label(kPanjang, Qt::AlignLeft | Qt::AlignVCenter, QRect(20, 50, 40, 20));
    auto* kotak = new QLineEdit(&f.induk);
    kotak->setGeometry(58, 50, 100, 20);
    EXPECT_EQ(PasCaption(rapat), HasilPas::Dipotong);
    EXPECT_EQ(rapat->geometry(), QRect(20, 50, 40, 20));
}

// A caption a little wider than the room there is takes a smaller size of
// its font (down to 85 %) and shows whole; its own size comes back when a
// later text fits in it.
TEST(PasCaption, ACaptionALittleTooWideTakesASmallerFont) {
    struct Kasus {
        const char* nama;
        double bagian;  // the room there is, as a part of the caption's width
        HasilPas hasil;
    };
    const Kasus kasus[] = {
        {"a twentieth short", 0.95, HasilPas::Kecil},
        {"a tenth short", 0.90, HasilPas::Kecil},
        {"half short", 0.5, HasilPas::Dipotong},
    };
    const QString teks = QStringLiteral("PelangganKode");
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        Form f;
        QLabel* l = f.label(teks);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        l->setFont(font);
        const int lebar = static_cast<int>(lebarTeks(l, teks) * k.bagian);
        l->resize(lebar, 20);
        f.kotak(l->x() + lebar + 1);  // no room to grow
        EXPECT_EQ(PasCaption(l), k.hasil);
        EXPECT_EQ(l->width(), lebar);
        if (k.hasil == HasilPas::Kecil) {
            EXPECT_LT(l->font().pointSizeF(), 10);
            EXPECT_GE(l->font().pointSizeF(), 8.5);
            EXPECT_TRUE(CaptionMuat(l));
            EXPECT_EQ(CaptionTampil(l), teks);
            EXPECT_TRUE(l->toolTip().isEmpty());
            l->setText(QStringLiteral("Kode"));
            EXPECT_EQ(PasCaption(l), HasilPas::Muat);
            EXPECT_EQ(l->font().pointSizeF(), 10);
        } else {
            EXPECT_EQ(l->font().pointSizeF(), 10);
            expectDipendekkan(l, teks);
        }
    }
}

TEST(PasCaption, TheParentsEdgeStopsTheGrowth) {
    Form f;
    QLabel* l = f.label(kPanjang, Qt::AlignLeft | Qt::AlignVCenter, QRect(370, 10, 30, 20));
    EXPECT_EQ(PasCaption(l), HasilPas::Dipotong);
    EXPECT_EQ(l->geometry(), QRect(370, 10, 30, 20));
    expectDipendekkan(l, kPanjang);
}

// Widgets above or below the row, and a frame the caption already lies on,
// are not in the way.
TEST(PasCaption, OnlyWidgetsOnTheRowBesideTheBoxAreInTheWay) {
    Form f;
    auto* bingkai = new QFrame(&f.induk);
    bingkai->setGeometry(0, 0, 400, 100);
    bingkai->lower();
    auto* atas = new QLineEdit(&f.induk);
    atas->setGeometry(70, 40, 100, 20);
    QLabel* l = f.label(kPanjang);
    EXPECT_EQ(PasCaption(l), HasilPas::Tumbuh);
    EXPECT_EQ(l->width(), lebarTeks(l, kPanjang));
}

TEST(PasCaption, CommandButtonsAndCheckBoxesFollowTheSameRule) {
    Form f;
    const QString teks = QStringLiteral("Input Transaksi PembayaranTagihan Baru");
    GlossButton* tumbuh = BuatTombol(&f.induk, QStringLiteral("CmdTambah"), teks, QRect(10, 10, 60, 25), 0);
    EXPECT_EQ(PasCaption(tumbuh), HasilPas::Tumbuh);
    EXPECT_EQ(tumbuh->x(), 10);
    EXPECT_GE(tumbuh->width(), lebarTeks(tumbuh, teks) + 2);
    EXPECT_EQ(tumbuh->captionTampil(), teks);

    GlossButton* sempit = BuatTombol(&f.induk, QStringLiteral("CmdLain"), teks, QRect(10, 60, 60, 25), 0);
    f.kotak(72)->move(72, 60);
    EXPECT_EQ(PasCaption(sempit), HasilPas::Dipotong);
    EXPECT_EQ(sempit->caption(), teks);
    EXPECT_EQ(sempit->captionTampil(), CaptionTampil(sempit));
    expectDipendekkan(sempit, teks);

    auto* opsi = new QCheckBox(QStringLiteral("Filter Tanggal"), &f.induk);
    opsi->setGeometry(350, 10, 40, 20);
    EXPECT_EQ(PasCaption(opsi), HasilPas::Dipotong);  // up to the form's edge only
    expectDipendekkan(opsi, QStringLiteral("Filter Tanggal"));
    opsi->move(200, 40);
    EXPECT_EQ(PasCaption(opsi), HasilPas::Tumbuh);
    EXPECT_TRUE(opsi->toolTip().isEmpty());
    EXPECT_EQ(CaptionTampil(opsi), "Filter Tanggal");
}

// What is painted is the shortened text: the widget looks like one of its
// kind that holds "Tanggal…".
TEST(PasCaption, TheShortenedCaptionIsWhatIsPainted) {
    using Buat = std::function<QWidget*(QWidget* induk, const QString& teks)>;
    const std::pair<const char*, Buat> jenis[] = {
        {"label", [](QWidget* induk, const QString& teks) { return new QLabel(teks, induk); }},
        {"check box",
         [](QWidget* induk, const QString& teks) {
             auto* c = new QCheckBox(teks, induk);
             c->setChecked(true);
             return c;
         }},
        {"command button",
         [](QWidget* induk, const QString& teks) {
             return BuatTombol(induk, QStringLiteral("Cmd"), teks, QRect(), 0);
         }},
    };
    for (const auto& [nama, buat] : jenis) {
        SCOPED_TRACE(nama);
        Form f;
        QWidget* w = buat(&f.induk, kPanjang);
        w->setGeometry(20, 10, 60, 22);
        f.kotak(82);
        ASSERT_EQ(PasCaption(w), HasilPas::Dipotong);
        QWidget lain;
        QWidget* acuan = buat(&lain, CaptionTampil(w));
        acuan->setGeometry(QRect(QPoint(0, 0), w->size()));
        EXPECT_EQ(w->grab().toImage(), acuan->grab().toImage());
    }
}

// A value label whose text changes later is drawn shortened while the text
// does not fit, its tooltip following the text; where there is room it grows.
TEST(PasCaption, ATextChangedLaterIsShortenedAsItPaintsAndGrowsWhereThereIsRoom) {
    Form f;
    QLabel* l = f.label(QStringLiteral("0"), Qt::AlignRight | Qt::AlignVCenter, QRect(20, 10, 40, 20));
    f.kotak(0, 18);
    EXPECT_EQ(PasCaption(l), HasilPas::Muat);
    l->setText(QStringLiteral("1.234.567.890"));
    l->grab();
    expectDipendekkan(l, QStringLiteral("1.234.567.890"));
    l->setText(QStringLiteral("12"));
    l->grab();
    EXPECT_TRUE(l->toolTip().isEmpty());
    EXPECT_EQ(CaptionTampil(l), "12");

    // With room beside it, the new text is fitted once it has been painted.
    QLabel* bebas = f.label(QStringLiteral("0"), Qt::AlignLeft | Qt::AlignVCenter, QRect(20, 50, 40, 20));
    EXPECT_EQ(PasCaption(bebas), HasilPas::Muat);
    bebas->setText(kPanjang);
    bebas->grab();
    EXPECT_EQ(bebas->width(), 40);
    QApplication::processEvents();
    EXPECT_EQ(bebas->width(), lebarTeks(bebas, kPanjang));
    EXPECT_TRUE(bebas->toolTip().isEmpty());
}

TEST(PasCaption, ATooltipTheScreenSetIsKept) {
    Form f;
    QLabel* l = f.label(kPanjang);
    l->setToolTip(QStringLiteral("Tanggal bayar"));
    f.kotak(90);
    EXPECT_EQ(PasCaption(l), HasilPas::Dipotong);
    EXPECT_EQ(l->toolTip(), "Tanggal bayar");
}

TEST(PasCaption, WidgetsPlacedByALayoutKeepTheirBox) {
    QWidget induk;
    auto* lay = new QHBoxLayout(&induk);
    auto* l = new QLabel(kPanjang);
    lay->addWidget(l);
    induk.resize(400, 50);
    induk.show();
    l->setFixedWidth(30);
    QApplication::processEvents();
    const QRect lama = l->geometry();
    EXPECT_EQ(PasCaption(l), HasilPas::Dipotong);
    EXPECT_EQ(l->geometry(), lama);
}

// Installed once: a window is fitted as it shows, and again after a resize
// in which the screen put its caption back.
TEST(PasCaption, EveryWindowIsFittedAsItShowsAndAfterEachResize) {
    PasangPasCaption();
    PasangPasCaption();
    Form f;
    QLabel* l = f.label(kPanjang);
    f.induk.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.induk));
    ASSERT_TRUE(test::Tunggu([&] { return l->width() == lebarTeks(l, kPanjang); }, "the caption's fitting"))
        << l->width();
    l->resize(40, 20);
    f.induk.resize(420, 100);
    ASSERT_TRUE(test::Tunggu([&] { return l->width() == lebarTeks(l, kPanjang); }, "the caption's fitting"))
        << l->width();
}
