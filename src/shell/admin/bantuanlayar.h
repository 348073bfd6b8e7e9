#pragma once
// Small pieces the administration screens share: the theme colour, command
// buttons and captioned panels placed in pixels, and the settings right.
#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "controls/widgets/warna.h"
#include "shell/jendela.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace vandrel::admin {

// The screens' colour: the colour value whose decimal text is WarnaTema.
using vandrel::WarnaTemaAktif;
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

// Shows a window and puts it in front.
void TampilDiDepan(QWidget* w);

// One open window of a kind, owned by the main window: `terbuka` holds it
// while it is open (the window clears it as it closes, see LepasJendela).
template <class T>
T* BukaSatuJendela(QPointer<T>& terbuka) {
    if (!terbuka) terbuka = new T(JendelaPemilik());
    TampilDiDepan(terbuka);
    return terbuka;
}
// Called from the window's accepted close: a window on its way out is not
// opened again.
template <class T>
void LepasJendela(QPointer<T>& terbuka, const T* w) {
    if (terbuka == w) terbuka = nullptr;
}

// A child screen's close button sits 1600 twips from the right edge and
// 1000 twips from the bottom edge of the screen.
void LetakkanTombolTutup(GlossButton* tombol, const QWidget* layar);
// Closes the child screen registered as `nama` (or the widget alone when it
// was opened otherwise) and brings the desktop forward.
void TutupLayar(QWidget* layar, const QString& nama);

}  // namespace vandrel::admin
