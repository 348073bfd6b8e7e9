// A button whose own handler closes or deletes its screen (the usual
// "Keluar"/"Tutup" button), or deletes the button itself: every way of
// pressing it must come back without touching what is gone.
#include "widgettest.h"

#include "controls/widgets/glossbutton.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

using namespace vandrel;
using namespace vandrel::test;

namespace {
// How the button is pressed; each way has the event whose handler does the
// deleting.
enum class Jalur {
    KlikMouse,     // Click, from a left click
    LepasMouse,    // MouseUp, the release before the Click
    TekanMouse,    // MouseDown, the left press
    KlikGanda,     // DblClick, the second press of a double click
    LepasEnter,    // Click, from Enter pressed and released on the button
    TekanEnter,    // MouseDown, from the Enter press
    MouseMasuk,    // MouseEnter, raised by the hook after the move
    MouseKeluar,   // MouseLeave, raised by the hook for the leave notice
    SeretKeluar,   // MouseMove, the left button dragged off the button
};

// What the handler does.
enum class Aksi {
    HapusLayar,   // delete the screen window
    HapusTombol,  // delete the button itself
    TutupLayar,   // close() a screen that deletes itself on close
};

void hapusTertunda() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A screen window of its own, as a program screen is: one button and a box.
struct LayarSendiri {
    explicit LayarSendiri(bool hapusSaatTutup) {
        w = new QWidget;
        if (hapusSaatTutup) w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(300, 200);
        b = new GlossButton(w, {}, &host);
        b->setCaption(QStringLiteral("Keluar"));
        b->setGeometry(20, 20, 80, 25);
        lain = new QLineEdit(w);
        lain->setGeometry(20, 100, 100, 24);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        b->setFocus();
    }
    ~LayarSendiri() { delete w.data(); }
    TestHost host;  // outlives the button
    QPointer<QWidget> w;
    QPointer<GlossButton> b;
    QPointer<QLineEdit> lain;
};

void sambung(GlossButton* b, Jalur jalur, const std::function<void()>& aksi) {
    switch (jalur) {
    case Jalur::KlikMouse:
    case Jalur::LepasEnter: QObject::connect(b, &GlossButton::Click, aksi); break;
    case Jalur::LepasMouse:
        QObject::connect(b, &GlossButton::MouseUp, [aksi](int, int, float, float) { aksi(); });
        break;
    case Jalur::TekanMouse:
    case Jalur::TekanEnter:
        QObject::connect(b, &GlossButton::MouseDown, [aksi](int, int, float, float) { aksi(); });
        break;
    case Jalur::KlikGanda: QObject::connect(b, &GlossButton::DblClick, aksi); break;
    case Jalur::MouseMasuk: QObject::connect(b, &GlossButton::MouseEnter, aksi); break;
    case Jalur::MouseKeluar: QObject::connect(b, &GlossButton::MouseLeave, aksi); break;
    case Jalur::SeretKeluar:
        QObject::connect(b, &GlossButton::MouseMove, [aksi](int button, int, float x, float) {
            if (button == 1 && x > 100) aksi();
        });
        break;
    }
}

// Presses the button the given way, stopping once the button is gone.
void tekan(const QPointer<GlossButton>& b, Jalur jalur) {
    const QPoint p(10, 12);
    switch (jalur) {
    case Jalur::KlikMouse:
    case Jalur::LepasMouse: QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, p); break;
    case Jalur::TekanMouse:
        kirimMouse(b, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        if (b) kirimMouse(b, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        break;
    case Jalur::KlikGanda:
        kirimMouse(b, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        kirimMouse(b, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        kirimMouse(b, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        if (b) kirimMouse(b, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        break;
    case Jalur::LepasEnter:
    case Jalur::TekanEnter: QTest::keyClick(b, Qt::Key_Return); break;
    case Jalur::MouseMasuk: kirimGerak(b, p); break;
    case Jalur::MouseKeluar:
        kirimGerak(b, p);
        if (b) kirimKeluar(b);
        break;
    case Jalur::SeretKeluar:
        kirimMouse(b, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        kirimGerak(b, QPointF(200, 12), Qt::LeftButton);
        if (b) kirimMouse(b, QEvent::MouseButtonRelease, QPointF(200, 12), Qt::LeftButton, Qt::NoButton);
        break;
    }
}

const char* namaJalur(Jalur j) {
    static const char* const nama[] = {"KlikMouse",  "LepasMouse", "TekanMouse", "KlikGanda",  "LepasEnter",
                                       "TekanEnter", "MouseMasuk", "MouseKeluar", "SeretKeluar"};
    return nama[static_cast<int>(j)];
}

const char* namaAksi(Aksi a) {
    static const char* const nama[] = {"HapusLayar", "HapusTombol", "TutupLayar"};
    return nama[static_cast<int>(a)];
}
}  // namespace

TEST(GlossButtonTutup, HandlerThatDeletesTheScreenOrTheButton) {
    const Jalur semuaJalur[] = {Jalur::KlikMouse,  Jalur::LepasMouse, Jalur::TekanMouse,
                                Jalur::KlikGanda,  Jalur::LepasEnter, Jalur::TekanEnter,
                                Jalur::MouseMasuk, Jalur::MouseKeluar, Jalur::SeretKeluar};
    for (const Jalur jalur : semuaJalur) {
        for (const Aksi aksi : {Aksi::HapusLayar, Aksi::HapusTombol, Aksi::TutupLayar}) {
            SCOPED_TRACE(std::string(namaJalur(jalur)) + " " + namaAksi(aksi));
            LayarSendiri l(aksi == Aksi::TutupLayar);
            ASSERT_TRUE(l.b->hoverTracking());
            int dipanggil = 0;
            sambung(l.b, jalur, [&] {
                ++dipanggil;
                switch (aksi) {
                case Aksi::HapusLayar: delete l.w.data(); break;
                case Aksi::HapusTombol: delete l.b.data(); break;
                case Aksi::TutupLayar: l.w->close(); break;
                }
            });
            tekan(l.b, jalur);
            hapusTertunda();
            EXPECT_EQ(dipanggil, 1);
            EXPECT_FALSE(l.b);
            if (aksi == Aksi::HapusTombol) {
                // The screen stays and goes on taking input.
                ASSERT_TRUE(l.w);
                l.lain->setFocus();
                QTest::keyClicks(l.lain, QStringLiteral("ok"));
                EXPECT_EQ(l.lain->text(), QStringLiteral("ok"));
            } else {
                EXPECT_FALSE(l.w);
            }
        }
    }
}

TEST(GlossButtonTutup, ScreenDeletedLaterFromTheClickCloses) {
    // The gentle form a screen may use: the screen goes once the click is
    // over, and the click itself is seen whole.
    LayarSendiri l(false);
    Rekam r(l.b);
    QObject::connect(l.b, &GlossButton::Click, l.w, [&] { l.w->deleteLater(); });
    QTest::mouseClick(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    ASSERT_TRUE(l.b);
    const QStringList log = r.take();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QStringLiteral("Click"));
    hapusTertunda();
    EXPECT_FALSE(l.w);
    EXPECT_FALSE(l.b);
}

TEST(GlossButtonTutup, OtherButtonsOfTheScreenGoOnWorking) {
    // One button deletes another of the same screen from its Click: the
    // second button's hook goes with it and the first clicks again.
    LayarSendiri l(false);
    QPointer<GlossButton> kedua = new GlossButton(l.w, {}, &l.host);
    kedua->setGeometry(120, 20, 80, 25);
    kedua->show();
    int klik = 0;
    QObject::connect(l.b, &GlossButton::Click, [&] {
        ++klik;
        delete kedua.data();
    });
    kirimGerak(kedua, QPointF(10, 10));
    ASSERT_TRUE(kedua->isHot());
    QTest::mouseClick(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    EXPECT_FALSE(kedua);
    QTest::mouseClick(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    EXPECT_EQ(klik, 2);
}
