#pragma once
// What the administration screens share beyond the screens' kit
// (controls/layar/kitlayar.h): the settings right, the windows' owner and the
// closing of a child screen.
#include "controls/layar/kitlayar.h"

#include <QString>

class QWidget;

namespace vandrel::admin {

// Whether the logged-in user may use the settings screen (the Pengaturan
// right). When not, says so in a message box and returns false. Read as
// BacaMenunggu reads: another copy's lock is waited for behind the wait
// window, and a read given up says so and returns false.
bool CekHakPengaturan();

// The window that owns the administration windows: the open main window, or
// none.
QWidget* JendelaPemilik();

// Closes the child screen registered as `nama` (or the widget alone when it
// was opened otherwise) and brings the desktop forward.
void TutupLayar(QWidget* layar, const QString& nama);

}  // namespace vandrel::admin
