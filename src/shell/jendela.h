#pragma once
#include "controls/widgets/warna.h"

class QLineEdit;
class QWidget;

namespace vandrel {

// Puts a top-level window in the middle of the primary screen.
void TengahkanJendela(QWidget* jendela);

// A password box: shows "*" for each character typed.
void KotakSandi(QLineEdit* kotak);

// The screens' theme colour (WarnaTema) as a colour value.
Warna WarnaTemaAktif();

}  // namespace vandrel
