/*
 * Checks the screen kit's helpers, each test on widgets it builds itself. It covers the theme
 * colour read from the global setting, command buttons and captioned panels made at given
 * rectangles, buttons switched off and on, and the success label's text, placement and two-second
 * timer. It also covers owned windows that open centred and block either their owner or only their
 * opener until they go. Button and panel tests compare grabbed images and childAt hits. Window
 * tests deliver presses through the window handle, so that blocking windows are honoured as the
 * window system would honour them.
 */
#include "controls/layar/kitlayar.h"

#include "core/global.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include <QLabel>
#include <vector>
#include <gtest/gtest.h>

using namespace vandrel;
namespace G = ModVariableGlobal;

TEST(KitLayar, ThemeColourComesFromTheSettingWithOneStartingValue) {
    // The setting is global, so it is saved here and put back at the end for the other tests.
    const QString lama = G::WarnaTema;
    // The setting packs red + 256*green + 65536*blue: 10 + 5120 + 1966080 = 1971210 reads back as
    // (10, 20, 30).
    G::WarnaTema = QString::number(10 + 256 * 20 + 65536 * 30);
    EXPECT_EQ(warnaTema(), QColor(10, 20, 30));
    EXPECT_EQ(WarnaTemaAktif(), warnaRGB(10, 20, 30));
    // Text that is not a number falls back to the starting colour, in both the QColor and the
    // Warna form.
    G::WarnaTema = QStringLiteral("bukan warna");
    EXPECT_EQ(warnaTema(), QColor(150, 176, 200));
    EXPECT_EQ(WarnaTemaAktif(), kWarnaTemaAwal);
    G::WarnaTema = lama;
}

TEST(KitLayar, CommandButtonsAnswerWhereTheyArePlacedAndAreDrawnAlike) {
    QWidget w;
    w.resize(300, 200);
    // Every button made here is 73x25 at (x, y), so the hit tests below can be worked out from
    // those numbers.
    auto tombol = [&w](const char* nama, const char* caption, int x, int y, Warna warna) {
        return BuatTombol(&w, QString::fromLatin1(nama), QString::fromLatin1(caption), QRect(x, y, 73, 25), warna);
    };
    GlossButton* b = tombol("CmdSimpan", "Simpan", 10, 20, warnaRGB(1, 2, 3));
    GlossButton* sama = tombol("CmdSama", "Simpan", 100, 20, warnaRGB(1, 2, 3));
    GlossButton* warnaLain = tombol("CmdWarna", "Simpan", 100, 60, warnaRGB(200, 120, 3));
    GlossButton* teksLain = tombol("CmdTeks", "Batal", 100, 100, warnaRGB(1, 2, 3));
    w.show();
    // One style: buttons made alike are drawn alike; the colour and the
    // caption show.
    const QImage gambar = b->grab().toImage();
    // Equal images for the same caption and colour, and different ones when either changes, show
    // that the colour and caption are what the drawing depends on.
    EXPECT_EQ(gambar, sama->grab().toImage());
    EXPECT_NE(gambar, warnaLain->grab().toImage());
    EXPECT_NE(gambar, teksLain->grab().toImage());
    // A press where the button stands reaches it, and only there.
    EXPECT_EQ(w.childAt(QPoint(46, 32)), b);  // the middle
    EXPECT_EQ(w.childAt(QPoint(14, 24)), b);
    EXPECT_EQ(w.childAt(QPoint(78, 40)), b);
    EXPECT_EQ(w.childAt(QPoint(83, 45)), nullptr);
    EXPECT_EQ(w.childAt(QPoint(9, 19)), nullptr);
    int klik = 0;
    // Click is GlossButton's own signal, and the counter checks that one press sends it once.
    QObject::connect(b, &GlossButton::Click, [&klik] { ++klik; });
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(klik, 1);
    EXPECT_EQ(w.findChild<GlossButton*>(QStringLiteral("CmdSimpan")), b);
}

// A command button switched off through the kit: its own Enabled, drawn
// disabled, no clicks, skipped by Tab; switched on again, a tab stop as it
// was made (a button that was never one stays out of the Tab order).
TEST(KitLayar, ADisabledCommandButtonTakesNoClickAndIsSkippedByTab) {
    // Both starting focus policies are run, so switching the button on again is shown to restore
    // the policy it had, not to force a tab stop.
    for (const Qt::FocusPolicy asli : {Qt::StrongFocus, Qt::NoFocus}) {
        SCOPED_TRACE(asli == Qt::StrongFocus ? "tab stop" : "no tab stop");
        QWidget w;
        auto* depan = new QLineEdit(&w);
        GlossButton* b = BuatTombol(&w, QStringLiteral("CmdCetak"), QStringLiteral("Cetak"), QRect(10, 40, 73, 25),
                                    kWarnaTemaAwal);
        b->setFocusPolicy(asli);
        auto* belakang = new QLineEdit(&w);
        belakang->move(10, 80);
        w.show();
        // Activating the window lets focus and the Tab key be handled without a real user.
        QApplication::setActiveWindow(&w);
        const QImage aktifGambar = b->grab().toImage();
        int klik = 0;
        QObject::connect(b, &GlossButton::Click, [&klik] { ++klik; });
        // Focuses the front box, presses Tab and returns where focus lands. That is the back box
        // whenever the button is skipped.
        auto tabDariDepan = [&] {
            depan->setFocus(Qt::TabFocusReason);
            QTest::keyClick(depan, Qt::Key_Tab);
            return QApplication::focusWidget();
        };

        AktifkanTombol(b, false);
        // This calls GlossButton's own isEnabled, which can differ from QWidget's, as the next
        // line shows.
        EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(static_cast<QWidget*>(b)->isEnabled());  // Qt's flag is left alone
        EXPECT_NE(b->grab().toImage(), aktifGambar);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(klik, 0);
        EXPECT_EQ(tabDariDepan(), belakang);

        AktifkanTombol(b, true);
        EXPECT_TRUE(b->isEnabled());
        EXPECT_EQ(b->grab().toImage(), aktifGambar);
        // The exact policy set before switching off is back, which decides whether Tab reaches the
        // button in the last check.
        EXPECT_EQ(b->focusPolicy(), asli);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(klik, 1);
        EXPECT_EQ(tabDariDepan(), asli == Qt::StrongFocus ? static_cast<QWidget*>(b) : belakang);
    }
}

// The success label may stand over a box: a press on it reaches the box.
TEST(KitLayar, APressOnTheSuccessLabelReachesTheBoxUnderIt) {
    QWidget w;
    w.resize(300, 100);
    auto* lain = new QLineEdit(&w);
    lain->setGeometry(10, 60, 100, 22);
    auto* kotak = new QLineEdit(&w);
    kotak->setGeometry(10, 10, 200, 22);
    // Placed at (12, 12), the label lies over kotak, which spans (10, 10) to (209, 31).
    auto* l = new LabelSukses(&w);
    l->move(12, 12);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    l->tampil(QStringLiteral("Sukses tambah data"));
    lain->setFocus();
    // (20, 20) is inside both the label and kotak. Sending the press through the window handle
    // routes it as a real press, and focus must move from lain to kotak.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(QApplication::focusWidget(), kotak);
    QTest::keyClicks(QApplication::focusWidget(), "15");
    EXPECT_EQ(kotak->text(), "15");
    EXPECT_TRUE(lain->text().isEmpty());
}

TEST(KitLayar, APanelStandsWhereItIsPlacedWithItsCaption) {
    QWidget w;
    w.resize(300, 200);
    CaptionPanel* p = BuatPanel(&w, QStringLiteral("Frame1"), QStringLiteral("JUDUL"), QRect(20, 30, 200, 100),
                                warnaRGB(4, 5, 6));
    // Same rectangle as Frame1 but hidden, so childAt can only find p. Its different caption is
    // what makes the two grabbed images differ.
    CaptionPanel* lain = BuatPanel(&w, QStringLiteral("Frame2"), QStringLiteral("LAIN"), QRect(20, 30, 200, 100),
                                   warnaRGB(4, 5, 6));
    lain->hide();
    w.show();
    // The panel covers x 20..219 and y 30..129, so both corners hit it and (19, 30) falls outside.
    EXPECT_EQ(w.childAt(QPoint(20, 30)), p);
    EXPECT_EQ(w.childAt(QPoint(219, 129)), p);
    EXPECT_EQ(w.childAt(QPoint(19, 30)), nullptr);
    EXPECT_EQ(w.findChild<CaptionPanel*>(QStringLiteral("Frame1")), p);
    EXPECT_NE(p->grab().toImage(), lain->grab().toImage());
}

TEST(KitLayar, AnOwnedWindowOpensCentredOverItsOwner) {
    QWidget pemilik;
    pemilik.setGeometry(300, 200, 800, 600);
    pemilik.show();
    auto* jendela = new QWidget(&pemilik, Qt::Dialog);
    jendela->resize(200, 100);
    // With no opener, the window is centred over its parent. The 8 px allowance covers the frame
    // it gets once shown.
    BukaMilik(jendela, nullptr);
    const QPoint beda = jendela->frameGeometry().center() - pemilik.frameGeometry().center();
    // Within the frame the window gets once shown.
    EXPECT_LE(beda.manhattanLength(), 8);
    EXPECT_EQ(jendela->windowModality(), Qt::WindowModal);
}

// A window centred as it first shows keeps the place it was moved to when it
// shows again.
TEST(KitLayar, AWindowIsCentredOnItsFirstShowOnly) {
    QWidget w(nullptr, Qt::Dialog);
    w.resize(200, 100);
    // Centring applies to the first show only; after hide and move, the second show keeps the
    // moved position.
    TengahkanSaatTampilPertama(&w);
    w.show();
    const QRect layar = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((w.frameGeometry().center() - layar.center()).manhattanLength(), 8);
    w.hide();
    w.move(layar.topLeft() + QPoint(10, 10));
    const QPoint tempat = w.pos();
    w.show();
    EXPECT_EQ(w.pos(), tempat);
}

// A click on the owner's window as the window system delivers it, which
// honours the windows that block it.
static bool klikSampai(QWidget* utama, QPushButton* tombol) {
    // True only when exactly one click reached the button. The press goes in at the button's
    // centre, mapped into utama's window, so a blocking window can refuse it.
    int klik = 0;
    const QMetaObject::Connection c = QObject::connect(tombol, &QPushButton::clicked, [&klik] { ++klik; });
    QTest::mouseClick(utama->windowHandle(), Qt::LeftButton, {}, tombol->mapTo(utama, tombol->rect().center()));
    QObject::disconnect(c);
    return klik == 1;
}

// An entry form blocks the window it belongs to; a picker blocks only its
// opener, and the rest of the owner's window takes clicks.
TEST(KitLayar, AnOwnedWindowBlocksItsOwnerOrOnlyItsOpener) {
    // In both modes the opener is disabled. Pemilik also blocks utama's ribbon, while Pembuka
    // leaves the ribbon taking clicks.
    for (const CaraBlokir cara : {CaraBlokir::Pemilik, CaraBlokir::Pembuka}) {
        const bool hanyaPembuka = cara == CaraBlokir::Pembuka;
        QWidget utama;
        utama.resize(600, 400);
        auto* ribbon = new QPushButton(QStringLiteral("Ribbon"), &utama);
        ribbon->setGeometry(10, 10, 100, 30);
        auto* pembuka = new QWidget(&utama, Qt::Window);
        pembuka->resize(300, 200);
        utama.show();
        pembuka->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&utama));
        QPointer<QWidget> jendela = new QWidget(pembuka, Qt::Dialog);
        jendela->setAttribute(Qt::WA_DeleteOnClose);
        jendela->resize(200, 100);
        BukaMilik(jendela, pembuka, cara);
        EXPECT_FALSE(pembuka->isEnabled()) << hanyaPembuka;
        EXPECT_TRUE(jendela->isEnabled()) << hanyaPembuka;
        EXPECT_EQ(klikSampai(&utama, ribbon), hanyaPembuka);
        jendela->close();
        // Flushes the deferred delete that WA_DeleteOnClose posted, so the QPointer is null before
        // the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(jendela.isNull());
        EXPECT_TRUE(pembuka->isEnabled()) << hanyaPembuka;
        EXPECT_TRUE(klikSampai(&utama, ribbon)) << hanyaPembuka;
    }
}

// Every way an owned window goes gives its opener back.
TEST(KitLayar, TheOpenerIsBlockedUntilTheOwnedWindowGoesWhicheverWay) {
    const std::vector<std::pair<const char*, std::function<void(QDialog*)>>> cara{
        {"close()", [](QDialog* d) { d->close(); }},
        {"Esc", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"hide()", [](QDialog* d) { d->hide(); }},
        {"deleted", [](QDialog* d) { delete d; }},
        {"a button that closes it",
         [](QDialog* d) {
             QTest::mouseClick(d->findChild<GlossButton*>(), Qt::LeftButton);
         }},
    };
    // Every way of closing is run under both blocking modes: 2 x 5 = 10 rounds, each on fresh
    // widgets.
    for (const CaraBlokir blokir : {CaraBlokir::Pemilik, CaraBlokir::Pembuka})
    for (const auto& [nama, tutup] : cara) {
        QWidget utama;
        utama.resize(600, 400);
        auto* pembuka = new QWidget(&utama);
        auto* kotak = new QLineEdit(pembuka);
        utama.show();
        QApplication::setActiveWindow(&utama);
        // Focus is placed in the opener's box before the dialog opens, so the last check can see
        // that it returns there.
        kotak->setFocus();
        QPointer<QDialog> d = new QDialog(&utama);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->resize(200, 100);
        GlossButton* keluar = BuatTombol(d, QStringLiteral("CmdKeluar"), QStringLiteral("Keluar"),
                                         QRect(10, 10, 73, 25), WarnaTemaAktif());
        QObject::connect(keluar, &GlossButton::Click, d, &QDialog::close);
        BukaMilik(d, pembuka, blokir);
        EXPECT_FALSE(pembuka->isEnabled()) << nama;
        EXPECT_TRUE(d->isEnabled()) << nama;
        tutup(d);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pembuka->isEnabled()) << nama;
        EXPECT_EQ(utama.focusWidget(), kotak) << nama;
    }
}

TEST(KitLayar, AWindowThatIsItsOpenersChildGoesWithIt) {
    // jendela is pembuka's child, so deleting pembuka deletes it too and the QPointer turns null.
    QPointer<QWidget> pembuka = new QWidget(nullptr, Qt::Window);
    pembuka->show();
    QPointer<QWidget> jendela = new QWidget(pembuka, Qt::Window);
    BukaMilik(jendela, pembuka);
    EXPECT_FALSE(pembuka->isEnabled());
    EXPECT_TRUE(jendela->isEnabled());
    delete pembuka.data();
    EXPECT_TRUE(jendela.isNull());
}

// The success text stands where the screen put it, unless it would cover a
// caption shown there: then on the same row where it covers nothing.
TEST(KitLayar, TheSuccessLabelCoversNoCaption) {
    struct Kasus {
        const char* nama;
        std::vector<QRect> caption;  // shown labels on the screen
    };
    const std::vector<Kasus> kasus{
        {"nothing there", {}},
        {"a caption under its place", {QRect(224, 8, 90, 17)}},
        {"captions under its place and to its left",
         {QRect(100, 5, 120, 17), QRect(224, 8, 90, 17), QRect(320, 8, 90, 17)}},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        QWidget w;
        w.resize(800, 300);
        std::vector<QLabel*> caption;
        for (const QRect& r : k.caption) {
            auto* c = new QLabel(QStringLiteral("PelangganKode"), &w);
            c->setGeometry(r);
            caption.push_back(c);
        }
        auto* l = new LabelSukses(&w);
        // (224, 0) is the label's own place. The second and third cases put a caption at (224, 8)
        // under it, so the label must slide along row 0.
        l->move(224, 0);
        w.show();
        l->tampil(QStringLiteral("Sukses update data"));
        EXPECT_EQ(l->y(), 0);
        for (QLabel* c : caption) EXPECT_FALSE(l->geometry().intersects(c->geometry())) << l->x();
        if (caption.empty()) {
            EXPECT_EQ(l->pos(), QPoint(224, 0));
        }
        // Shown again with nothing in the way, it is back at its place.
        for (QLabel* c : caption) c->hide();
        // Shown again after the captions are hidden, the label is back at (224, 0), so each
        // showing places it from its own place rather than from where it last stood.
        l->tampil(QStringLiteral("Data telah dihapus"));
        EXPECT_EQ(l->pos(), QPoint(224, 0));
    }
}

TEST(KitLayar, TheSuccessLabelHidesTwoSecondsAfterItWasShown) {
    QWidget w;
    auto* l = new LabelSukses(&w);
    w.show();
    EXPECT_FALSE(l->isVisible());
    l->tampil(QStringLiteral("Sukses tambah data"));
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->text(), "Sukses tambah data");
    // Plain text keeps any markup in a message from being interpreted.
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
    EXPECT_TRUE(l->timer()->isActive());
    EXPECT_EQ(l->timer()->interval(), 2000);
    // Emitting timeout directly stands in for the two-second wait; the label hides and the timer
    // stops.
    ASSERT_TRUE(QMetaObject::invokeMethod(l->timer(), "timeout"));
    EXPECT_FALSE(l->isVisible());
    EXPECT_FALSE(l->timer()->isActive());
}
