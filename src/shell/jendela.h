#pragma once
// Window helpers of the way in; centring and the theme colour are in the
// screens' kit (controls/layar/kitlayar.h).
#include "controls/layar/kitlayar.h"

class QLineEdit;
class QWidget;

namespace vandrel {

// A password box: shows "*" for each character typed.
void KotakSandi(QLineEdit* kotak);

}  // namespace vandrel
