#include "controls/layar/pemilihtanggal.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <array>

namespace vandrel {

namespace {

// The drop-down calendar in English (United States), made when the user
// first presses the box (the button, or a key that opens it): a calendar
// costs a screen's opening more than all its other boxes together.
class KalenderInggris : public QObject {
public:
    explicit KalenderInggris(QDateTimeEdit* kotak) : QObject(kotak), kotak_(kotak) {
        kotak->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == kotak_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) &&
            kotak_->calendarPopup()) {
            kotak_->calendarWidget()->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
            kotak_->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QDateTimeEdit* kotak_;
};

// English (United States) names, the display format, the calendar.
void siapkan(QDateTimeEdit* kotak, const QString& format) {
    kotak->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    if (!format.isEmpty()) kotak->setDisplayFormat(format);
    kotak->setCalendarPopup(true);
    new KalenderInggris(kotak);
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

// ------------------------------------------------------------ KetikBulan

namespace {

// The names a month is typed by, January first: English and Indonesian,
// whole and short.
const std::array<QStringList, 12>& namaBulan() {
    static const std::array<QStringList, 12> nama = [] {
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const char* indonesia[12] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                     "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
        std::array<QStringList, 12> n;
        for (int m = 1; m <= 12; ++m) {
            const QString id = QString::fromLatin1(indonesia[m - 1]);
            n[m - 1] = {en.standaloneMonthName(m, QLocale::LongFormat), en.standaloneMonthName(m).left(3), id,
                        id.left(3)};
        }
        n[7] << QStringLiteral("Agt");
        return n;
    }();
    return nama;
}

}  // namespace

int KetikBulan::bulanDari(const QString& teks, bool awalan) {
    if (teks.isEmpty()) return 0;
    bool angka = false;
    const int n = teks.toInt(&angka);
    if (angka) return teks.size() <= 2 && n >= 1 && n <= 12 ? n : 0;
    for (int m = 1; m <= 12; ++m)
        for (const QString& nama : namaBulan()[m - 1])
            if (nama.compare(teks, Qt::CaseInsensitive) == 0) return m;
    if (awalan)
        for (int m = 1; m <= 12; ++m)
            for (const QString& nama : namaBulan()[m - 1])
                if (nama.startsWith(teks, Qt::CaseInsensitive)) return m;
    return 0;
}

KetikBulan::KetikBulan(QDateTimeEdit* kotak) : QObject(kotak), kotak_(kotak) {
    kotak->installEventFilter(this);
}

void KetikBulan::ketik(const QString& huruf) {
    // A number may still grow ("1" of "11"); a name is taken by its start.
    auto bulan = [](const QString& t) { return bulanDari(t, true); };
    auto menunggu = [](const QString& t) { return t == QLatin1String("0") || t == QLatin1String("1"); };
    QString t = ketikan_ + huruf;
    if (!bulan(t) && !menunggu(t)) t = huruf;
    const int m = bulan(t);
    if (!m && !menunggu(t)) return;
    ketikan_ = t;
    if (!m) return;
    const QDate d = kotak_->date();
    const QDate awal(d.year(), m, 1);
    kotak_->setDate(QDate(d.year(), m, std::min(d.day(), awal.daysInMonth())));
    kotak_->setSelectedSection(QDateTimeEdit::MonthSection);
}

bool KetikBulan::eventFilter(QObject* o, QEvent* e) {
    if (o != kotak_) return false;
    const QEvent::Type t = e->type();
    if (t == QEvent::FocusIn || t == QEvent::FocusOut || t == QEvent::MouseButtonPress) {
        ketikan_.clear();
        return false;
    }
    if (t != QEvent::KeyPress || kotak_->currentSection() != QDateTimeEdit::MonthSection) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) {
        // The section always shows a whole month.
        ketikan_.clear();
        return true;
    }
    const QString huruf = k->text();
    if (huruf.size() != 1 || !huruf.at(0).isLetterOrNumber()) {
        ketikan_.clear();
        return false;
    }
    ketik(huruf);
    return true;
}

// ------------------------------------------------------------ the font

void PasFontTanggal(QDateTimeEdit* kotak) {
    auto* teks = kotak->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!teks || teks->width() <= 0) return;
    constexpr char kAsli[] = "vandrelUkuranFontAsli";
    QFont f = kotak->font();
    if (!kotak->property(kAsli).isValid()) kotak->setProperty(kAsli, f.pointSizeF());
    const double asli = kotak->property(kAsli).toDouble();
    if (asli <= 0) return;
    // Every month at a two-digit day and a four-digit year.
    QStringList contoh;
    for (int m = 1; m <= 12; ++m)
        contoh << kotak->locale().toString(QDateTime(QDate(2028, m, 28), QTime(23, 58, 58)),
                                           kotak->displayFormat());
    const int ruang = teks->contentsRect().width() - 2 * teks->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 2;
    double ukuran = asli;
    for (; ukuran > asli * 0.7; ukuran -= 0.25) {
        f.setPointSizeF(ukuran);
        const QFontMetrics fm(f);
        int lebar = 0;
        for (const QString& c : contoh) lebar = std::max(lebar, fm.horizontalAdvance(c));
        if (lebar <= ruang) break;
    }
    f.setPointSizeF(std::max(ukuran, asli * 0.7));
    if (f != kotak->font()) kotak->setFont(f);
}

// ------------------------------------------------------------ PemilihTanggal

PemilihTanggal::PemilihTanggal(QWidget* induk, const QString& format) : QDateEdit(induk) {
    siapkan(this, format);
    new TekanTeksTanggal(this);
    new KetikBulan(this);
}

void PemilihTanggal::resizeEvent(QResizeEvent* e) {
    QDateEdit::resizeEvent(e);
    PasFontTanggal(this);
}

// --------------------------------------------------------- PemilihTanggalJam

PemilihTanggalJam::PemilihTanggalJam(QWidget* induk, const QString& format) : QDateTimeEdit(induk) {
    siapkan(this, format);
    new TekanTeksTanggal(this);
    new KetikBulan(this);
}

void PemilihTanggalJam::resizeEvent(QResizeEvent* e) {
    QDateTimeEdit::resizeEvent(e);
    PasFontTanggal(this);
}

}  // namespace vandrel
