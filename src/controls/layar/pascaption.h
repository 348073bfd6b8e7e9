#pragma once
// Captions that fit their box. The screens keep the geometry they were
// designed with, but with this platform's fonts some captions are wider than
// their label, check box or command button. Such a caption
//   - grows its box to the text, from where the box stands (a right-aligned
//     label toward the left, a centred one both ways, any other toward the
//     right), as far as nothing stands in the way: no sibling is covered and
//     the box stays inside its parent;
//   - when that room is not enough, is set in a smaller size of its own
//     font, down to 85 % of it, the smallest size that shows it whole;
//   - and when even that is not enough, keeps its font and is drawn cut
//     short with "…", its tooltip showing it whole.
// A caption that fits keeps its box as it is.
//
//     PasangPasCaption();   // once, before the first window: every window and
//                           // child screen is fitted when it shows or resizes
//
// What the widgets hold is never changed: text() and caption() stay whole.
// The shortening is done as the widget paints, so a label whose text changes
// later (a total, a counter, a clock) is drawn shortened with its tooltip
// whenever its new text does not fit, and whole again when it does; a new
// text that does not fit is fitted (grown where there is room) right after
// its first paint. A box never shrinks back.
//
// Fitted: QLabel (one line of plain text, no picture, not wrapped),
// QCheckBox, QRadioButton and GlossButton, not placed by a Qt layout, and not
// inside a compound widget (lists, spin and combo boxes, calendars).
#include <QString>

class QWidget;

namespace vandrel {

// What fitting did to one widget.
enum class HasilPas {
    Lewat,    // not a caption this rule fits (empty, rich text, in a layout...)
    Muat,     // the caption fits its box: nothing changed
    Tumbuh,   // the box grew and the caption now fits
    Kecil,    // the box grew where it could; a smaller font shows the caption whole
    Dipotong  // no room for the whole caption: drawn cut short, tooltip whole
};

// Fits one widget's caption (see above).
HasilPas PasCaption(QWidget* w);
// Fits every caption in `akar` and below.
void PasSemuaCaption(QWidget* akar);
// Fits every window and every child screen of the program when it first shows
// and after each resize (after the screen has placed its controls). Once per
// program; calling again does nothing.
void PasangPasCaption();

// The caption the widget shows: its whole text, or the text cut short with
// "…" when the widget's rule shortens it.
QString CaptionTampil(const QWidget* w);
// The widget's whole caption (text of a label or check box, caption of a
// command button); empty for any other widget.
QString CaptionPenuh(const QWidget* w);
// Whether the widget's whole caption fits its box as it stands now.
bool CaptionMuat(const QWidget* w);

}  // namespace vandrel
