#pragma once
// Small pieces the administration screens share: the theme colour, command
// buttons and captioned panels placed in pixels, and the settings right.
#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "controls/widgets/warna.h"

#include <QRect>
#include <QString>

class QWidget;

namespace vandrel::admin {

// The screens' colour: the colour value whose decimal text is WarnaTema.
Warna WarnaTemaAktif();
// Paints the widget's background in the colour.
void AturLatar(QWidget* w, Warna warna);

// A command button with its caption and face colour at rest.
GlossButton* BuatTombol(QWidget* induk, const QString& nama, const QString& caption,
                        const QRect& tempat, Warna warna);
// A captioned panel whose gradient runs in the colour.
CaptionPanel* BuatPanel(QWidget* induk, const QString& nama, const QString& caption,
                        const QRect& tempat, Warna warna);

// Whether the logged-in user may use the settings screen (the Pengaturan
// right). When not, says so in a message box and returns false.
bool CekHakPengaturan();

// The window that owns the administration windows: the open main window, or
// none.
QWidget* JendelaPemilik();

}  // namespace vandrel::admin
