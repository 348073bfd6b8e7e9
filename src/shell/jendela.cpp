#include "shell/jendela.h"

#include "core/angka.h"
#include "core/global.h"

#include <QGuiApplication>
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

Warna WarnaTemaAktif() { return static_cast<Warna>(bacaAngka(ModVariableGlobal::WarnaTema)); }

}  // namespace vandrel
