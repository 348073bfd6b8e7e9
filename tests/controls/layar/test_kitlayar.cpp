#include "controls/layar/kitlayar.h"

#include "core/global.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

using namespace vandrel;
namespace G = ModVariableGlobal;

TEST(KitLayar, ThemeColourComesFromTheSettingWithOneStartingValue) {
    const QString lama = G::WarnaTema;
    G::WarnaTema = QString::number(10 + 256 * 20 + 65536 * 30);
    EXPECT_EQ(warnaTema(), QColor(10, 20, 30));
    EXPECT_EQ(WarnaTemaAktif(), warnaRGB(10, 20, 30));
    G::WarnaTema = QStringLiteral("bukan warna");
    EXPECT_EQ(warnaTema(), QColor(150, 176, 200));
    EXPECT_EQ(WarnaTemaAktif(), kWarnaTemaAwal);
    G::WarnaTema = lama;
}

TEST(KitLayar, CommandButtonsShareOneStyleAndTakeTheirPlaceAndColour) {
    QWidget w;
    GlossButton* b = BuatTombol(&w, QStringLiteral("CmdSimpan"), QStringLiteral("Simpan"),
                                QRect(10, 20, 73, 25), warnaRGB(1, 2, 3));
    EXPECT_EQ(b->objectName(), "CmdSimpan");
    EXPECT_EQ(b->caption(), "Simpan");
    EXPECT_EQ(b->buttonStyle(), kGayaTombolLayar);
    EXPECT_EQ(b->captionFont().family(), "Tahoma");
    EXPECT_EQ(b->geometry(), QRect(10, 20, 73, 25));
    EXPECT_EQ(b->colorButtonUp(), warnaRGB(1, 2, 3));
    CaptionPanel* p = BuatPanel(&w, QStringLiteral("Frame1"), QStringLiteral("JUDUL"),
                                QRect(0, 0, 200, 100), warnaRGB(4, 5, 6));
    EXPECT_EQ(p->caption(), "JUDUL");
    EXPECT_EQ(p->geometry(), QRect(0, 0, 200, 100));
}

TEST(KitLayar, AnOwnedWindowOpensCentredOverItsOwner) {
    QWidget pemilik;
    pemilik.setGeometry(300, 200, 800, 600);
    pemilik.show();
    auto* jendela = new QWidget(&pemilik, Qt::Dialog);
    jendela->resize(200, 100);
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
    int klik = 0;
    const QMetaObject::Connection c = QObject::connect(tombol, &QPushButton::clicked, [&klik] { ++klik; });
    QTest::mouseClick(utama->windowHandle(), Qt::LeftButton, {}, tombol->mapTo(utama, tombol->rect().center()));
    QObject::disconnect(c);
    return klik == 1;
}

// An entry form blocks the window it belongs to; a picker blocks only its
// opener, and the rest of the owner's window takes clicks.
TEST(KitLayar, AnOwnedWindowBlocksItsOwnerOrOnlyItsOpener) {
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
    for (const CaraBlokir blokir : {CaraBlokir::Pemilik, CaraBlokir::Pembuka})
    for (const auto& [nama, tutup] : cara) {
        QWidget utama;
        utama.resize(600, 400);
        auto* pembuka = new QWidget(&utama);
        auto* kotak = new QLineEdit(pembuka);
        utama.show();
        QApplication::setActiveWindow(&utama);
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
    QPointer<QWidget> pembuka = new QWidget(nullptr, Qt::Window);
    pembuka->show();
    QPointer<QWidget> jendela = new QWidget(pembuka, Qt::Window);
    BukaMilik(jendela, pembuka);
    EXPECT_FALSE(pembuka->isEnabled());
    EXPECT_TRUE(jendela->isEnabled());
    delete pembuka.data();
    EXPECT_TRUE(jendela.isNull());
}

TEST(KitLayar, TheSuccessLabelHidesTwoSecondsAfterItWasShown) {
    QWidget w;
    auto* l = new LabelSukses(&w);
    w.show();
    EXPECT_FALSE(l->isVisible());
    l->tampil(QStringLiteral("Sukses tambah data"));
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->text(), "Sukses tambah data");
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
    EXPECT_TRUE(l->timer()->isActive());
    EXPECT_EQ(l->timer()->interval(), 2000);
    ASSERT_TRUE(QMetaObject::invokeMethod(l->timer(), "timeout"));
    EXPECT_FALSE(l->isVisible());
    EXPECT_FALSE(l->timer()->isActive());
}
