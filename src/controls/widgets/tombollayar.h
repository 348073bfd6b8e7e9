#pragma once
// The look of the program's command buttons: every screen makes its buttons
// here, so they share one style (the glossy Style 6, Tahoma 9 pt).
#include <QString>

class QWidget;

namespace vandrel {

class GlossButton;

// The style and font of the screens' command buttons.
constexpr int kGayaTombolLayar = 6;

// A command button of a screen: object name `nama`, caption `caption`, in
// the program's button style. The screen sets its place and colour.
GlossButton* BuatTombolLayar(QWidget* induk, const QString& nama, const QString& caption);

}  // namespace vandrel
