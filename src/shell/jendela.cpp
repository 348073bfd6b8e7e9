#include "shell/jendela.h"

#include <QLineEdit>

namespace vandrel {

void KotakSandi(QLineEdit* kotak) {
    if (!kotak) return;
    kotak->setEchoMode(QLineEdit::Password);
    // A password is kept as its hash: any length is stored whole, so no box
    // cuts it short (one rule for the login, the user editor and the change
    // of password).
    kotak->setMaxLength(32767);
    kotak->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

}  // namespace vandrel
