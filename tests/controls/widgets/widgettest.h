/*
 * Supplies the owner-drawn control tests with three things: a host whose mode, font, back colour
 * and display name are public fields, a recorder that turns a GlossButton's signals into lines of
 * text, and helpers that hand mouse and leave events straight to a widget. A test makes the host
 * and button, attaches a Rekam, sends events with kirimMouse, kirimGerak or kirimKeluar, and
 * compares Rekam::take() with the lines it expects. take() empties the log, so each step is
 * checked on its own.
 */
#pragma once
// Helpers for the owner-drawn control tests: a host in either mode and a
// recorder of a button's events and repaints.
#include "controls/widgets/glossbutton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

namespace vandrel::test {

// Each override returns its field as it stands at the moment of the call, so a test changes what
// the control sees just by assigning a field between steps.
class TestHost : public ControlHost {
public:
    bool run = true;
    QFont font{QStringLiteral("DejaVu Sans"), 10};
    Warna back = 0x123456;
    QString name = QStringLiteral("CmdSimpan");
    bool userMode() const override { return run; }
    QFont ambientFont(const QWidget*) const override { return font; }
    Warna ambientBackColor(const QWidget*) const override { return back; }
    QString displayName(const QWidget*) const override { return name; }
};

// Records a button's events as text ("Click", "MouseDown 1 0 0 0", ...),
// its repaints ("draw 2") and its property notices ("prop Caption").
class Rekam {
public:
    // The lambdas capture this, so every connection is given ctx as its context and none can fire
    // into a recorder that is gone, even if the button outlives it.
    explicit Rekam(GlossButton* b) {
        QObject::connect(b, &GlossButton::Click, &ctx, [this] { log << QStringLiteral("Click"); });
        QObject::connect(b, &GlossButton::DblClick, &ctx, [this] { log << QStringLiteral("DblClick"); });
        QObject::connect(b, &GlossButton::MouseEnter, &ctx, [this] { log << QStringLiteral("MouseEnter"); });
        QObject::connect(b, &GlossButton::MouseLeave, &ctx, [this] { log << QStringLiteral("MouseLeave"); });
        // mouse builds one handler per signal name; nama is kept as a pointer, so only string
        // literals, which live for the whole program, are passed to it. For example, MouseDown
        // with button 1, shift 0 at (0, 0) logs "MouseDown 1 0 0 0".
        auto mouse = [this](const char* nama) {
            return [this, nama](int button, int shift, float x, float y) {
                log << QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(nama)).arg(button).arg(shift).arg(x).arg(y);
            };
        };
        QObject::connect(b, &GlossButton::MouseDown, &ctx, mouse("MouseDown"));
        QObject::connect(b, &GlossButton::MouseUp, &ctx, mouse("MouseUp"));
        // Move lines keep only button and shift, so a test need not match pointer coordinates
        // while the pointer travels.
        QObject::connect(b, &GlossButton::MouseMove, &ctx, [this](int button, int shift, float, float) {
            log << QStringLiteral("MouseMove %1 %2").arg(button).arg(shift);
        });
        QObject::connect(b, &GlossButton::visualStateDrawn, &ctx,
                         [this](int s) { log << QStringLiteral("draw %1").arg(s); });
        QObject::connect(b, &GlossButton::propertyChanged, &ctx,
                         [this](const QString& n) { log << QStringLiteral("prop ") + n; });
    }
    // Returns everything logged since the last take and clears it, so each check sees only the
    // events of the step just made.
    QStringList take() {
        QStringList l = log;
        log.clear();
        return l;
    }
    QStringList log;
    QObject ctx;  // disconnects the recorder when it goes
};

// sendEvent delivers at once, so the button's handlers have run and their signals are logged when
// this returns; the global position is mapped from the widget, so handlers reading either position
// agree.
inline void kirimMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                       Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// A move carries no changed button, only the held ones in buttons, as a real move event does.
inline void kirimGerak(QWidget* w, QPointF pos, Qt::MouseButtons buttons = Qt::NoButton,
                       Qt::KeyboardModifiers mods = Qt::NoModifier) {
    kirimMouse(w, QEvent::MouseMove, pos, Qt::NoButton, buttons, mods);
}

// A bare Leave event lets a test check MouseLeave without moving the pointer off the widget.
inline void kirimKeluar(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

}  // namespace vandrel::test
