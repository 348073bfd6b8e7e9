#include "shell/jendela.h"

#include <QLineEdit>

namespace vandrel {

void KotakSandi(QLineEdit* kotak) {
    if (!kotak) return;
    kotak->setEchoMode(QLineEdit::Password);
    kotak->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

}  // namespace vandrel
