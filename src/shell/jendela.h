#pragma once
#include "controls/widgets/warna.h"

class QWidget;

namespace vandrel {

// Puts a top-level window in the middle of the primary screen.
void TengahkanJendela(QWidget* jendela);

// The screens' theme colour (WarnaTema) as a colour value.
Warna WarnaTemaAktif();

}  // namespace vandrel
