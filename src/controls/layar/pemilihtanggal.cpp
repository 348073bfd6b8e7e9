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
#include <optional>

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

// ------------------------------------------------------------ KetikTanggal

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

// A date's fields as a typed text fills them.
enum Bidang { Hari, Bulan, Tahun };
using Urutan = QList<Bidang>;

std::optional<Bidang> bidangBagian(QDateTimeEdit::Section s) {
    switch (s) {
    case QDateTimeEdit::DaySection: return Hari;
    case QDateTimeEdit::MonthSection: return Bulan;
    case QDateTimeEdit::YearSection: return Tahun;
    default: return std::nullopt;
    }
}

QDateTimeEdit::Section bagianBidang(Bidang b) {
    return b == Hari ? QDateTimeEdit::DaySection : b == Bulan ? QDateTimeEdit::MonthSection
                                                               : QDateTimeEdit::YearSection;
}

// The fields the box shows from its section `awal` on, in its order.
Urutan urutanDari(const QDateTimeEdit* kotak, int awal) {
    Urutan u;
    for (int i = awal; i < kotak->sectionCount(); ++i)
        if (const auto b = bidangBagian(kotak->sectionAt(i)); b && !u.contains(*b)) u << *b;
    return u;
}

// The digits that fill a field by themselves.
qsizetype lebar(Bidang b) { return b == Tahun ? 4 : 2; }

bool pemisah(QChar c) { return c == u'-' || c == u'/' || c == u'.' || c == u',' || c.isSpace(); }
bool angka(QChar c) { return c >= u'0' && c <= u'9'; }

// A typed text laid on an order of fields: each field's part (empty where
// none was typed), whether the text goes into no more than those fields with
// a name only where the month goes, the field whose part may still grow
// (the last one, not yet parted off) and the field the next key goes to.
struct Letak {
    std::array<QString, 3> isi;
    bool muat = true;
    std::optional<Bidang> terbuka;
    Bidang berikut = Hari;

    bool utuh() const { return !isi[Hari].isEmpty() && !isi[Bulan].isEmpty() && !isi[Tahun].isEmpty(); }
};

Letak letakkan(const QString& teks, const Urutan& urutan) {
    Letak l;
    qsizetype i = 0;
    QString bagian;
    const auto tutup = [&] {
        l.isi[urutan[i]] = bagian;
        bagian.clear();
        ++i;
    };
    for (const QChar c : teks) {
        if (pemisah(c)) {
            // Only ends a part: right after a field filled itself it passes
            // over nothing.
            if (!bagian.isEmpty()) tutup();
            continue;
        }
        const bool huruf = c.isLetter();
        if (!huruf && !angka(c)) {
            l.muat = false;
            return l;
        }
        if (!bagian.isEmpty() && huruf != bagian.back().isLetter()) tutup();
        // A month's name where the day goes: no day was typed.
        if (huruf && bagian.isEmpty() && i + 1 < urutan.size() && urutan[i] == Hari && urutan[i + 1] == Bulan) ++i;
        if (i >= urutan.size() || (huruf && urutan[i] != Bulan)) {
            l.muat = false;
            return l;
        }
        bagian += c;
        if (!huruf && bagian.size() == lebar(urutan[i])) tutup();
    }
    if (!bagian.isEmpty()) {
        l.isi[urutan[i]] = bagian;
        l.terbuka = urutan[i];
    }
    if (!urutan.isEmpty()) l.berikut = urutan[std::min(i, urutan.size() - 1)];
    return l;
}

// The date a laid text names over `dasar` (the fields it leaves keep their
// value; a day kept goes no further than its month's last day), or nothing.
// While typing (`akhir` false), a part that may still grow and is no value
// yet ("0", a year short of four digits) is left out.
std::optional<QDate> tanggalDari(const Letak& l, const QDate& dasar, bool akhir) {
    std::array<int, 3> nilai{};
    for (const Bidang b : {Hari, Bulan, Tahun}) {
        const QString& isi = l.isi[b];
        if (isi.isEmpty()) continue;
        const bool tumbuh = !akhir && l.terbuka == b;
        const int n = isi.toInt();
        int v = 0;
        if (b == Hari) v = n >= 1 && n <= 31 ? n : 0;
        if (b == Bulan) v = KetikTanggal::bulanDari(isi, true);
        if (b == Tahun && !tumbuh) v = isi.size() == 4 && n > 0 ? n : isi.size() == 2 ? 2000 + n : 0;
        if (v == 0 && !(tumbuh && (isi == u"0" || b == Tahun))) return std::nullopt;
        nilai[b] = v;
    }
    const int y = nilai[Tahun] ? nilai[Tahun] : dasar.year();
    const int m = nilai[Bulan] ? nilai[Bulan] : dasar.month();
    const int d = nilai[Hari] ? nilai[Hari] : std::min(dasar.day(), QDate(y, m, 1).daysInMonth());
    const QDate t(y, m, d);
    if (!t.isValid()) return std::nullopt;
    return t;
}

struct Bacaan {
    std::optional<QDate> tanggal;
    Bidang berikut;
};

// What `teks`, typed from section `awal`, names: laid on the fields from
// that section on; else, when it holds a whole date, in the box's order (the
// day first where the box shows no day) or day first.
Bacaan baca(const QDateTimeEdit* kotak, int awal, const QString& teks, const QDate& dasar, bool akhir) {
    const Urutan dariAwal = urutanDari(kotak, awal);
    const Letak l = letakkan(teks, dariAwal);
    if (l.muat)
        if (const auto t = tanggalDari(l, dasar, akhir)) return {t, l.berikut};
    const Urutan hariDulu{Hari, Bulan, Tahun};
    Urutan utuh = urutanDari(kotak, 0);
    if (utuh.size() < 3) utuh = hariDulu;
    for (const Urutan& u : {utuh, hariDulu}) {
        if (u == dariAwal) continue;
        const Letak lu = letakkan(teks, u);
        if (!lu.muat || !lu.utuh()) continue;
        if (const auto t = tanggalDari(lu, dasar, akhir)) return {t, lu.berikut};
    }
    return {std::nullopt, l.berikut};
}

}  // namespace

int KetikTanggal::bulanDari(const QString& teks, bool awalan) {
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

KetikTanggal::KetikTanggal(QDateTimeEdit* kotak) : QObject(kotak), kotak_(kotak) {
    kotak->installEventFilter(this);
    // A press that the window gives straight to the text ends the typing too.
    if (auto* teks = kotak->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) teks->installEventFilter(this);
}

void KetikTanggal::tampilkan(const QDate& tanggal) {
    const bool dalam = tanggal >= kotak_->minimumDate() && tanggal <= kotak_->maximumDate();
    const QDate t = dalam ? tanggal : dasar_;
    if (t != kotak_->date()) kotak_->setDate(t);
    tampil_ = kotak_->date();
}

void KetikTanggal::ketik(QChar huruf) {
    // A date the program set meanwhile begins the typing afresh.
    if (!ketikan_.isEmpty() && kotak_->date() != tampil_) ketikan_.clear();
    if (ketikan_.isEmpty()) {
        awal_ = kotak_->currentSectionIndex();
        dasar_ = kotak_->date();
    }
    ketikan_ += huruf;
    const Bacaan b = baca(kotak_, awal_, ketikan_, dasar_, false);
    tampilkan(b.tanggal.value_or(dasar_));
    const QDateTimeEdit::Section s = bagianBidang(b.berikut);
    if (kotak_->displayedSections() & s) kotak_->setSelectedSection(s);
}

void KetikTanggal::selesai() {
    if (ketikan_.isEmpty()) return;
    if (kotak_->date() == tampil_) tampilkan(baca(kotak_, awal_, ketikan_, dasar_, true).tanggal.value_or(dasar_));
    ketikan_.clear();
}

bool KetikTanggal::eventFilter(QObject* o, QEvent* e) {
    if (o != kotak_) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) selesai();
        return false;
    }
    switch (e->type()) {
    case QEvent::FocusIn:
        ketikan_.clear();
        return false;
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        selesai();
        return false;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    auto* k = static_cast<QKeyEvent*>(e);
    const bool polos = !(k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!polos || kotak_->isReadOnly() || !bidangBagian(kotak_->currentSection())) {
        selesai();
        return false;
    }
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) {
        // A section always shows a whole value.
        ketikan_.clear();
        return true;
    }
    if (k->key() == Qt::Key_Escape && !ketikan_.isEmpty()) {
        if (kotak_->date() == tampil_) tampilkan(dasar_);
        ketikan_.clear();
        return true;
    }
    const QString teks = k->text();
    if (teks.size() == 1 && teks.at(0).isPrint()) {
        ketik(teks.at(0));
        return true;
    }
    selesai();
    return false;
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
    new KetikTanggal(this);
}

void PemilihTanggal::resizeEvent(QResizeEvent* e) {
    QDateEdit::resizeEvent(e);
    PasFontTanggal(this);
}

// --------------------------------------------------------- PemilihTanggalJam

PemilihTanggalJam::PemilihTanggalJam(QWidget* induk, const QString& format) : QDateTimeEdit(induk) {
    siapkan(this, format);
    new TekanTeksTanggal(this);
    new KetikTanggal(this);
}

void PemilihTanggalJam::resizeEvent(QResizeEvent* e) {
    QDateTimeEdit::resizeEvent(e);
    PasFontTanggal(this);
}

}  // namespace vandrel
