/*
 * Gives each control its screen's ambient values from its parent widget, falling back to the
 * application's font or palette when the control is null or has no parent.
 */
#include "controls/widgets/host.h"

#include <QApplication>
#include <QWidget>

namespace vandrel {

QFont ControlHost::ambientFont(const QWidget* control) const {
    if (control && control->parentWidget()) return control->parentWidget()->font();
    return QApplication::font();
}

Warna ControlHost::ambientBackColor(const QWidget* control) const {
    if (control && control->parentWidget())
        return dariQColor(control->parentWidget()->palette().color(QPalette::Window));
    return dariQColor(QApplication::palette().color(QPalette::Window));
}

QString ControlHost::displayName(const QWidget* control) const {
    if (!control) return QString();
    if (!control->objectName().isEmpty()) return control->objectName();
    // Keeps only the part after the last "::": "vandrel::GlossButton" gives "GlossButton", and a
    // class name without "::" comes back whole.
    return QString::fromLatin1(control->metaObject()->className()).section(QLatin1String("::"), -1);
}

const ControlHost& ControlHost::standar() {
    static const ControlHost host;
    return host;
}

}  // namespace vandrel
