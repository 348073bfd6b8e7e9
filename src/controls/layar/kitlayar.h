#pragma once
// What every screen is built from: the theme colours, the command buttons and
// captioned panels, owned windows (entry forms, editors, pickers) and the
// success label.
//
//     auto* simpan = BuatTombol(this, "CmdSimpan", "Simpan", QRect(...), WarnaTemaAktif());
//     BukaMilik(editor, this);   // centred over its owner; `this` blocked until it closes
//     BukaMilik(pemilih, this, CaraBlokir::Pembuka);  // the main window stays usable
#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "controls/widgets/warna.h"
#include "core/global.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QAbstractItemModel;
class QTableView;
class QTimer;
class QWidget;

namespace vandrel {

// ------------------------------------------------------------------ colours

// The theme colour the program starts with, as a colour value.
constexpr Warna kWarnaTemaAwal = ModVariableGlobal::kWarnaTemaAwal;

// A colour held as decimal text of red + 256 * green + 65536 * blue;
// `bawaan` when the text holds none.
QColor warnaDariTeks(const QString& teks, const QColor& bawaan);
// The screens' theme colour (WarnaTema) and the list stripes (WarnaBaris1,
// WarnaBaris2).
QColor warnaTema();
Warna WarnaTemaAktif();
QColor warnaBaris1();
QColor warnaBaris2();

// Paints the widget's background in the colour.
void AturLatar(QWidget* w, const QColor& warna);
inline void AturLatar(QWidget* w, Warna warna) { AturLatar(w, keQColor(warna)); }
// Paints a box (text box, drop-down list) in the colour: the face the text
// stands on as well as the area around it.
void AturLatarKotak(QWidget* w, const QColor& warna);

// -------------------------------------------------------------------- fonts

// The screens' "Arial Black" titles and step numbers, `pt` points: a heavy
// face (the black weight is asked for, so a machine without Arial Black
// draws them in the heaviest weight its substitute has, never regular).
QFont HurufArialBlack(double pt);

// ------------------------------------------------------- buttons and panels

// The style of the screens' command buttons (the glossy Style 6, Tahoma 9 pt).
constexpr int kGayaTombolLayar = 6;

// A command button of a screen: object name `nama`, caption `caption`, in
// the program's button style. The screen sets its place and colour.
GlossButton* BuatTombol(QWidget* induk, const QString& nama, const QString& caption);
// The same, placed (pixels) and with its face colour at rest.
GlossButton* BuatTombol(QWidget* induk, const QString& nama, const QString& caption,
                        const QRect& tempat, Warna warna);
// Enables or disables a command button: its own Enabled (a disabled button
// is drawn disabled and takes no clicks) and its place in the Tab order (a
// disabled button is skipped by Tab; enabled again, it is a tab stop as it
// was). Screens switch their command buttons only through this, and ask the
// button's own isEnabled() whether they are locked.
void AktifkanTombol(GlossButton* tombol, bool aktif);
// A captioned panel whose gradient runs in the colour.
CaptionPanel* BuatPanel(QWidget* induk, const QString& nama, const QString& caption,
                        const QRect& tempat, Warna warna);
// A captioned panel of its own saved design (the keys of CaptionPanel's
// design; a missing one reads as its default), placed (pixels).
CaptionPanel* BuatPanel(QWidget* induk, const QString& nama, const PropertyBag& desain, const QRect& tempat);

// What lies under a captioned panel's caption band (captionBandHeight) in
// `akar` and below, shown controls only, as "Panel / Control": a screen
// keeps nothing of a label or box there.
QStringList KontrolDiBawahPita(QWidget* akar);

// ------------------------------------------------------------ child screens

// The outer size of a screen: the child window holding it, or its frame when
// it is a window of its own.
QSize UkuranLuar(const QWidget* layar);
// A child screen's close button ("Keluar", "Tutup") stands 1600 twips from
// the right and 1000 twips from the bottom of the screen's outer size.
void LetakkanTombolTutup(GlossButton* tombol, const QWidget* layar);

// ------------------------------------------------------------ owned windows

// Puts a top-level window in the middle of the primary screen.
void TengahkanJendela(QWidget* jendela);
// Puts a top-level window in the middle of the primary screen the first time
// it shows; later shows keep the place the user moved it to.
void TengahkanSaatTampilPertama(QWidget* jendela);
// Puts an owned window in the middle of its owner's window (the primary
// screen when it has none), kept on the owner's screen.
void TengahkanDiAtasPemilik(QWidget* jendela);
// Shows a window and puts it in front.
void TampilDiDepan(QWidget* w);

// A window whose title may be empty: while it is, the desktop shows an empty
// title bar, not the program's name (which Qt gives the window system for an
// empty title). Holds for the window's life, whenever its title becomes
// empty again; calling again does nothing more.
void JagaJudulKosong(QWidget* jendela);

// Blocks `pembuka` (disabled, and the owner chain modal) while `jendela` is
// shown, and releases it however the window goes: its close button, Esc,
// closing the window, hiding or deleting it. The focus the opener's window
// had returns to it on release. Calling again on the same window does nothing.
void BlokirPembuka(QWidget* jendela, QWidget* pembuka);

// What an owned window holds still while it is open.
enum class CaraBlokir {
    // The window it belongs to and everything in it (window-modal): the
    // entry forms and editors block the main window, ribbon included.
    Pemilik,
    // Only its opener (disabled); the main window, its ribbon and the other
    // screens stay usable: the pickers.
    Pembuka,
};

// Opens an owned window centred over its owner, with its opener blocked (see
// BlokirPembuka; none when `pembuka` is null), in front; `cara` says whether
// its owner's window is blocked too.
void BukaMilik(QWidget* jendela, QWidget* pembuka, CaraBlokir cara = CaraBlokir::Pemilik);

// One open window of a kind, owned by `pemilik`: `terbuka` holds it while it
// is open (the window clears it as it closes, see LepasJendela). A new one is
// centred over its owner.
template <class T>
T* BukaSatuJendela(QPointer<T>& terbuka, QWidget* pemilik) {
    if (!terbuka) {
        terbuka = new T(pemilik);
        TengahkanDiAtasPemilik(terbuka);
    }
    TampilDiDepan(terbuka);
    return terbuka;
}
// Called from the window's accepted close: a window on its way out is not
// opened again.
template <class T>
void LepasJendela(QPointer<T>& terbuka, const T* w) {
    if (terbuka == w) terbuka = nullptr;
}

// -------------------------------------------------------------------- lists

// The list of rows of a screen (object name "LV1") over `model`, in `huruf`:
// whole rows chosen one at a time, nothing edited in place, no wrapping, no
// row headers, every row `tinggiBaris` pixels high, headers not highlighted;
// Tab moves on to the next control.
QTableView* BuatDaftarBaris(QWidget* induk, QAbstractItemModel* model, const QFont& huruf, int tinggiBaris);

// ------------------------------------------------------------ success label

// The label that reports a success ("Sukses tambah data") and hides itself
// 2 seconds after it was shown.
class LabelSukses : public QLabel {
    Q_OBJECT
public:
    static constexpr int kTampilMs = 2000;
    explicit LabelSukses(QWidget* induk);
    // Shows the text (sized to it) and starts the 2 seconds afresh. It
    // stands where the screen put it; where that would cover a control
    // shown there (the caption of a filter box), it stands on the same row
    // as near as it is free: ending where its place begins, else past the
    // controls in the way to the right.
    void tampil(const QString& teks);
    // Hides the label now.
    void sembunyikan();
    QTimer* timer() const { return timer_; }

private:
    void tempatkan();
    QTimer* timer_;
    std::optional<QPoint> tempat_;  // where the screen put it
};

}  // namespace vandrel
