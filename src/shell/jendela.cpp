#include "shell/jendela.h"

#include "core/global.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace vandrel {

void TengahkanJendela(QWidget* jendela) {
    const QScreen* layar = QGuiApplication::primaryScreen();
    if (!jendela || !layar) return;
    QRect r = jendela->frameGeometry();
    r.moveCenter(layar->availableGeometry().center());
    jendela->move(r.topLeft());
}

void KotakSandi(QLineEdit* kotak) {
    if (!kotak) return;
    kotak->setEchoMode(QLineEdit::Password);
    kotak->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

Warna WarnaTemaAktif() {
    return ModVariableGlobal::NilaiWarna(ModVariableGlobal::WarnaTema, 13152406);
}

}  // namespace vandrel
