#pragma once
// Mouse presses on a date box where a user would press, for the tests of
// every screen that has one.
#include <QPoint>

class QDateTimeEdit;

namespace vandrel::test {

// The middle of section `i` (0 for the first) of a date box's text, in the
// box's coordinates.
QPoint TengahBagianTanggal(QDateTimeEdit* kotak, int i);

// A left press and release on a date box at `titik` (the box's coordinates):
// sent to the box itself, or through its window, which gives it to the
// widget under the point as the desktop does.
void KlikKotak(QDateTimeEdit* kotak, const QPoint& titik);
void KlikLewatJendela(QDateTimeEdit* kotak, const QPoint& titik);

// Presses on every part of a date box and checks what each does: a press in
// each section of its text (sent to the box, and through the window where the
// box is not covered there) and a press on its frame leave the date as it was
// and choose the pressed section; a press on the drop-down button opens the
// calendar and leaves the date; Esc closes the calendar. The box must be
// shown and enabled; it ends with its date unchanged.
void UjiTekanTanggal(QDateTimeEdit* kotak);

}  // namespace vandrel::test
