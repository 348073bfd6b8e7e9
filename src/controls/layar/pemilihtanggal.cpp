#include "controls/layar/pemilihtanggal.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace vandrel {

namespace {

// English (United States) names, the display format, the calendar.
void siapkan(QDateTimeEdit* kotak, const QString& format) {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    kotak->setLocale(en);
    if (!format.isEmpty()) kotak->setDisplayFormat(format);
    kotak->setCalendarPopup(true);
    kotak->calendarWidget()->setLocale(en);
}

// Sends `e` on to the text, at the nearest point inside it: a press on the
// frame around the text counts as a press at the text's edge.
void keTeks(QDateTimeEdit* kotak, QLineEdit* teks, QMouseEvent* e) {
    const QPoint p = teks->mapFrom(kotak, e->position().toPoint());
    const QPoint dalam(std::clamp(p.x(), 0, std::max(0, teks->width() - 1)),
                       std::clamp(p.y(), 0, std::max(0, teks->height() - 1)));
    QMouseEvent salinan(e->type(), QPointF(dalam), e->scenePosition(), e->globalPosition(), e->button(),
                        e->buttons(), e->modifiers(), e->pointingDevice());
    QApplication::sendEvent(teks, &salinan);
    e->setAccepted(true);
}

}  // namespace

bool TekanTeksTanggal::diTombol(const QDateTimeEdit* kotak, const QPoint& titik) {
    // The box lays itself out as an editable combo box when its calendar is on.
    QStyleOptionComboBox opsi;
    opsi.initFrom(kotak);
    opsi.editable = true;
    opsi.frame = kotak->hasFrame();
    opsi.subControls = QStyle::SC_All;
    return kotak->style()->hitTestComplexControl(QStyle::CC_ComboBox, &opsi, titik, kotak) ==
           QStyle::SC_ComboBoxArrow;
}

bool TekanTeksTanggal::tekan(QDateTimeEdit* kotak, QLineEdit* teks, QMouseEvent* e) {
    keTeks_ = kotak->calendarPopup() && !diTombol(kotak, e->position().toPoint());
    if (!keTeks_) return false;
    if ((kotak->focusPolicy() & Qt::ClickFocus) && !kotak->hasFocus()) kotak->setFocus(Qt::MouseFocusReason);
    keTeks(kotak, teks, e);
    return true;
}

bool TekanTeksTanggal::gerak(QDateTimeEdit* kotak, QLineEdit* teks, QMouseEvent* e) {
    if (!keTeks_) return false;
    keTeks(kotak, teks, e);
    return true;
}

bool TekanTeksTanggal::lepas(QDateTimeEdit* kotak, QLineEdit* teks, QMouseEvent* e) {
    if (!keTeks_) return false;
    if (e->buttons() == Qt::NoButton) keTeks_ = false;
    keTeks(kotak, teks, e);
    return true;
}

// ------------------------------------------------------------ PemilihTanggal

PemilihTanggal::PemilihTanggal(QWidget* induk, const QString& format) : QDateEdit(induk) {
    siapkan(this, format);
}

void PemilihTanggal::mousePressEvent(QMouseEvent* e) {
    if (!tekan_.tekan(this, lineEdit(), e)) QDateEdit::mousePressEvent(e);
}

void PemilihTanggal::mouseMoveEvent(QMouseEvent* e) {
    if (!tekan_.gerak(this, lineEdit(), e)) QDateEdit::mouseMoveEvent(e);
}

void PemilihTanggal::mouseReleaseEvent(QMouseEvent* e) {
    if (!tekan_.lepas(this, lineEdit(), e)) QDateEdit::mouseReleaseEvent(e);
}

// --------------------------------------------------------- PemilihTanggalJam

PemilihTanggalJam::PemilihTanggalJam(QWidget* induk, const QString& format) : QDateTimeEdit(induk) {
    siapkan(this, format);
}

void PemilihTanggalJam::mousePressEvent(QMouseEvent* e) {
    if (!tekan_.tekan(this, lineEdit(), e)) QDateTimeEdit::mousePressEvent(e);
}

void PemilihTanggalJam::mouseMoveEvent(QMouseEvent* e) {
    if (!tekan_.gerak(this, lineEdit(), e)) QDateTimeEdit::mouseMoveEvent(e);
}

void PemilihTanggalJam::mouseReleaseEvent(QMouseEvent* e) {
    if (!tekan_.lepas(this, lineEdit(), e)) QDateTimeEdit::mouseReleaseEvent(e);
}

}  // namespace vandrel
