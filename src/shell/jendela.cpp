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
    // A password is kept as its hash: any length is stored whole, so no box
    // cuts it short (one rule for the login, the user editor and the change
    // of password).
    kotak->setMaxLength(32767);
    kotak->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

Warna WarnaTemaAktif() {
    return ModVariableGlobal::NilaiWarna(ModVariableGlobal::WarnaTema, 13152406);
}

}  // namespace vandrel
