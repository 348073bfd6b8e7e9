/*
 * Combines a date picker with a mirror that can show no date. Three fields track the state:
 * kosong_ records whether the box is empty, diubah_ records whether the user changed it, and asli_
 * holds the stored text to give back when unchanged. memuat_ is raised around programmatic picker
 * changes so they are not taken as user choices.
 */
#include "billing/kotaktanggal.h"

#include "controls/layar/pemilihtanggal.h"
#include "core/tanggal.h"
#include "platform/db.h"
#include "platform/twips.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace vandrel::billing {

KotakTanggal::KotakTanggal(QWidget* parent) : QWidget(parent) {
    picker = new PemilihTanggal(this, QStringLiteral("dd-MM-yyyy"));
    picker->setObjectName(QStringLiteral("picker"));
    // A filler date for the picker; the mirror stays blank because kosong_ starts true.
    picker->setDate(QDate(2001, 1, 1));
    cermin = new QLineEdit(this);
    cermin->setObjectName(QStringLiteral("cermin"));
    cermin->setReadOnly(true);
    cermin->installEventFilter(this);
    connect(picker, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // Ignores dateChanged fired by muat or pilih setting the picker themselves.
        if (memuat_) return;
        pilih(d);
    });
    tampilCermin();
}

void KotakTanggal::muat(const QVariant& tersimpan) {
    asli_ = tersimpan.isNull() ? QString() : tersimpan.toString();
    QDateTime t;
    // A stored QDateTime is used as is; anything else is parsed as text, and an unparseable value
    // leaves the box empty.
    if (tersimpan.metaType().id() == QMetaType::QDateTime) t = tersimpan.toDateTime();
    else if (!tersimpan.isNull()) t = BacaTanggalJam(tersimpan.toString());
    kosong_ = !t.isValid();
    // Keeps the stored time of day so that a changed date is saved with it.
    jamAsli_ = t.isValid() ? t.time() : QTime(0, 0);
    diubah_ = false;
    memuat_ = true;
    picker->setDate(t.isValid() ? t.date() : QDate(2001, 1, 1));
    memuat_ = false;
    tampilCermin();
}

void KotakTanggal::pilih(const QDate& tanggal) {
    if (!tanggal.isValid()) return;
    kosong_ = false;
    diubah_ = true;
    if (picker->date() != tanggal) {
        memuat_ = true;
        picker->setDate(tanggal);
        memuat_ = false;
    }
    tampilCermin();
}

void KotakTanggal::kosongkan() {
    kosong_ = true;
    diubah_ = true;
    tampilCermin();
}

// The picker always holds some date, so emptiness comes from kosong_ alone.
QDate KotakTanggal::tanggal() const { return kosong_ ? QDate() : picker->date(); }

QString KotakTanggal::teksSimpan() const {
    // An unchanged box gives back its loaded text verbatim, even when that text did not parse.
    if (!diubah_) return asli_;
    if (kosong_) return {};
    return db::tulisTanggalWaktu(QDateTime(picker->date(), jamAsli_));
}

QString KotakTanggal::teksCermin(const QDate& tanggal) {
    if (!tanggal.isValid()) return {};
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(tanggal, QStringLiteral("dd-MMM-yyyy"));
}

void KotakTanggal::tampilCermin() { cermin->setText(teksCermin(tanggal())); }

void KotakTanggal::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The mirror covers 1800 of the picker's 2050 twips.
    picker->setGeometry(0, 0, width(), height());
    // For example, a box 205 px wide gets a 180 px mirror, leaving the drop-down button's 25 px
    // exposed.
    cermin->setGeometry(0, 0, width() * 1800 / 2050, height());
}

bool KotakTanggal::eventFilter(QObject* o, QEvent* e) {
    if (o == cermin && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // The key is consumed, so the read-only mirror never sees it.
        if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
            kosongkan();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace vandrel::billing
