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

TekanTeksTanggal::TekanTeksTanggal(QDateTimeEdit* kotak) : QObject(kotak), kotak_(kotak) {
    kotak->installEventFilter(this);
}

bool TekanTeksTanggal::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if (o != kotak_ || (t != QEvent::MouseButtonPress && t != QEvent::MouseMove &&
                        t != QEvent::MouseButtonRelease))
        return false;
    auto* m = static_cast<QMouseEvent*>(e);
    if (t == QEvent::MouseButtonPress) {
        keTeks_ = kotak_->calendarPopup() && !diTombol(kotak_, m->position().toPoint());
        if (!keTeks_) return false;
        if ((kotak_->focusPolicy() & Qt::ClickFocus) && !kotak_->hasFocus())
            kotak_->setFocus(Qt::MouseFocusReason);
    } else if (!keTeks_) {
        return false;
    } else if (t == QEvent::MouseButtonRelease && m->buttons() == Qt::NoButton) {
        keTeks_ = false;
    }
    if (auto* teks = kotak_->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) keTeks(kotak_, teks, m);
    return true;
}

// ------------------------------------------------------------ PemilihTanggal

PemilihTanggal::PemilihTanggal(QWidget* induk, const QString& format) : QDateEdit(induk) {
    siapkan(this, format);
    new TekanTeksTanggal(this);
}

// --------------------------------------------------------- PemilihTanggalJam

PemilihTanggalJam::PemilihTanggalJam(QWidget* induk, const QString& format) : QDateTimeEdit(induk) {
    siapkan(this, format);
    new TekanTeksTanggal(this);
}

}  // namespace vandrel
