#include "controls/layar/pascaption.h"

#include "controls/widgets/glossbutton.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace vandrel {

namespace {

// Kept free between a grown box and the neighbour it stops at.
constexpr int kJarak = 2;
// A command button grows to its caption with this much room each side.
constexpr int kTepiTombol = 4;
// Dynamic properties: the widget is under the rule; its tooltip is the
// rule's; a fitting of the window is already waiting.
constexpr char kDijaga[] = "vandrelCaptionDijaga";
constexpr char kTipKita[] = "vandrelCaptionTip";
constexpr char kTertunda[] = "vandrelCaptionTertunda";
// The caption the widget was last fitted to.
constexpr char kTerakhir[] = "vandrelCaptionTerakhir";
// The point size of the widget's own font, before a fitting made it smaller.
constexpr char kUkuranAsli[] = "vandrelCaptionUkuranAsli";
// The smallest size a caption is set in, as a part of its own, and the step.
constexpr double kUkuranTerkecil = 0.85;
constexpr double kLangkahUkuran = 0.25;

// ------------------------------------------------------------------ measure

bool labelTeks(const QLabel* l) {
    if (l->text().isEmpty() || l->wordWrap() || l->text().contains(QLatin1Char('\n'))) return false;
    if (!l->pixmap().isNull() || l->movie()) return false;
    if (l->frameShape() != QFrame::NoFrame) return false;
    const Qt::TextFormat f = l->textFormat();
    return f == Qt::PlainText || (f == Qt::AutoText && !Qt::mightBeRichText(l->text()));
}

// Where QLabel draws its text: the contents less the margin and the indent.
QRect kotakLabel(const QLabel* l) {
    QRect cr = l->contentsRect();
    const int m = l->margin();
    cr.adjust(m, m, -m, -m);
    const int align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    const int indent = l->indent();
    if (indent > 0) {
        if (align & Qt::AlignLeft) cr.setLeft(cr.left() + indent);
        if (align & Qt::AlignRight) cr.setRight(cr.right() - indent);
    }
    return cr;
}

QStyleOptionButton opsiTombol(const QAbstractButton* b) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    o.icon = b->icon();
    o.iconSize = b->iconSize();
    if (b->isDown()) o.state |= QStyle::State_Sunken;
    const auto* c = qobject_cast<const QCheckBox*>(b);
    if (c && c->isTristate() && c->checkState() == Qt::PartiallyChecked) o.state |= QStyle::State_NoChange;
    else o.state |= b->isChecked() ? QStyle::State_On : QStyle::State_Off;
    return o;
}

bool bulat(const QAbstractButton* b) { return qobject_cast<const QRadioButton*>(b) != nullptr; }

// Where a check box or radio button draws its text.
QRect kotakTombol(const QAbstractButton* b) {
    const QStyleOptionButton o = opsiTombol(b);
    return b->style()->subElementRect(bulat(b) ? QStyle::SE_RadioButtonContents
                                               : QStyle::SE_CheckBoxContents,
                                      &o, b);
}

const QAbstractButton* tombolCentang(const QWidget* w) {
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return static_cast<const QAbstractButton*>(w);
    return nullptr;
}

// The widths of a caption's box: the one it grows to (the text's whole
// advance), and the least in which the whole caption shows.
struct Lebar {
    int perlu;
    int cukup;
};

// The width the text's ink needs in a box where it is aligned so: the
// advance, less the blank the glyphs leave at the free end (a trailing blank
// or a glyph's side bearing is not cut), less the one column of a glyph's
// smoothed edge that may pass the box unseen.
int lebarTinta(const QFontMetrics& fm, const QString& teks, int align) {
    const int maju = fm.horizontalAdvance(teks);
    const QRect tinta = fm.tightBoundingRect(teks);
    if (tinta.isEmpty()) return 0;
    if (align & Qt::AlignRight) return maju - std::max(0, tinta.left()) - 1;
    if (align & Qt::AlignHCenter) return maju;
    return std::min(maju, tinta.right());
}

int alignTeks(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w))
        return QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    return Qt::AlignLeft;
}

std::optional<Lebar> ukur(const QWidget* w) {
    const QString teks = CaptionPenuh(w);
    if (teks.isEmpty()) return std::nullopt;
    if (qobject_cast<const GlossButton*>(w)) {
        const int tw = GlossButton::lebarCaption(w->fontMetrics(), teks);
        return Lebar{tw + 2 * kTepiTombol, tw + 2};
    }
    QRect kotak;
    if (auto* l = qobject_cast<const QLabel*>(w)) kotak = kotakLabel(l);
    else if (auto* b = tombolCentang(w)) kotak = kotakTombol(b);
    else return std::nullopt;
    const QFontMetrics fm = w->fontMetrics();
    const int tepi = w->width() - kotak.width();
    return Lebar{tepi + fm.horizontalAdvance(teks), tepi + lebarTinta(fm, teks, alignTeks(w))};
}

// --------------------------------------------------------------------- grow

bool adaDiLayout(const QLayout* lay, const QWidget* w) {
    if (!lay) return false;
    if (lay->indexOf(w) >= 0) return true;
    for (int i = 0; i < lay->count(); ++i)
        if (adaDiLayout(lay->itemAt(i)->layout(), w)) return true;
    return false;
}

enum class Arah { Kanan, Kiri, Tengah };

Arah arahTumbuh(const QWidget* w) {
    const int align = alignTeks(w);
    if (align & Qt::AlignRight) return Arah::Kiri;
    if (align & Qt::AlignHCenter) return Arah::Tengah;
    return Arah::Kanan;
}

// The free room beside the box, left and right, inside its parent and up to
// the nearest sibling on its row, shown or hidden (a panel the box lies on
// does not count).
std::pair<int, int> ruang(const QWidget* w) {
    const QWidget* induk = w->parentWidget();
    const QRect g = w->geometry();
    const QRect isi = induk->contentsRect();
    int kiri = isi.left(), kanan = isi.right() + 1;
    for (const QObject* o : induk->children()) {
        const auto* s = qobject_cast<const QWidget*>(o);
        if (!s || s == w || s->isWindow()) continue;
        const QRect sg = s->geometry();
        if (sg.isEmpty() || sg.contains(g) || sg.bottom() < g.top() || sg.top() > g.bottom()) continue;
        if (sg.center().x() > g.center().x()) kanan = std::min(kanan, sg.left() - kJarak);
        else kiri = std::max(kiri, sg.right() + 1 + kJarak);
    }
    return {std::max(0, g.left() - kiri), std::max(0, kanan - g.right() - 1)};
}

void tumbuhkan(QWidget* w, int perlu) {
    QWidget* induk = w->parentWidget();
    const int tambah = perlu - w->width();
    if (!induk || tambah <= 0 || adaDiLayout(induk->layout(), w)) return;
    const auto [ruangKiri, ruangKanan] = ruang(w);
    int kiri = 0, kanan = 0;
    switch (arahTumbuh(w)) {
    case Arah::Kanan: kanan = std::min(tambah, ruangKanan); break;
    case Arah::Kiri: kiri = std::min(tambah, ruangKiri); break;
    case Arah::Tengah:
        kiri = std::min(tambah / 2, ruangKiri);
        kanan = std::min(tambah - kiri, ruangKanan);
        kiri = std::min(tambah - kanan, ruangKiri);
        break;
    }
    if (kiri + kanan > 0) w->setGeometry(w->geometry().adjusted(-kiri, 0, kanan, 0));
}

// ------------------------------------------------------------ smaller font

// Sets the widget's font back to its own size; returns that size (0 when the
// font is sized in pixels).
double ukuranAsli(QWidget* w) {
    QFont f = w->font();
    const QVariant simpan = w->property(kUkuranAsli);
    if (simpan.isValid() && f.pointSizeF() != simpan.toDouble()) {
        f.setPointSizeF(simpan.toDouble());
        w->setFont(f);
    }
    return f.pointSizeF() > 0 ? f.pointSizeF() : 0;
}

// The largest smaller size of the widget's font in which the caption shows
// whole in its box; the widget keeps its own size when none does.
bool kecilkan(QWidget* w, double asli) {
    if (asli <= 0) return false;
    QFont f = w->font();
    for (double s = asli - kLangkahUkuran; s >= asli * kUkuranTerkecil - 1e-9; s -= kLangkahUkuran) {
        f.setPointSizeF(s);
        w->setFont(f);
        if (CaptionMuat(w)) {
            w->setProperty(kUkuranAsli, asli);
            return true;
        }
    }
    f.setPointSizeF(asli);
    w->setFont(f);
    return false;
}

// -------------------------------------------------------- shorten on paint

// The tooltip shows the whole caption while it is cut short; a tooltip the
// screen set itself is left alone.
void aturTip(QWidget* w, bool muat) {
    const bool kita = w->property(kTipKita).toBool();
    if (!muat && (kita || w->toolTip().isEmpty())) {
        const auto* g = qobject_cast<const GlossButton*>(w);
        const QString penuh = g ? GlossButton::teksCaption(g->caption()) : CaptionPenuh(w);
        if (w->toolTip() != penuh) w->setToolTip(penuh);
        if (!kita) w->setProperty(kTipKita, true);
    } else if (muat && kita) {
        w->setToolTip(QString());
        w->setProperty(kTipKita, false);
    }
}

void lukisLabel(QLabel* l) {
    QPainter p(l);
    const int align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    l->style()->drawItemText(&p, kotakLabel(l), align, l->palette(), l->isEnabled(), CaptionTampil(l),
                             l->foregroundRole());
}

void lukisTombol(QAbstractButton* b) {
    QStylePainter p(b);
    QStyleOptionButton o = opsiTombol(b);
    o.text = CaptionTampil(b);
    p.drawControl(bulat(b) ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, o);
}

// Watches the widgets under the rule: each paint keeps the tooltip in step
// with the text and draws a caption that does not fit cut short (a command
// button shortens its caption itself); a caption new since the last fitting
// is fitted once the paint is done, so it grows where there is room.
class PenjagaCaption : public QObject {
public:
    using QObject::QObject;

    static PenjagaCaption* satu() {
        static QPointer<PenjagaCaption> p;
        if (!p) p = new PenjagaCaption(qApp);
        return p;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        auto* w = static_cast<QWidget*>(o);
        const bool muat = CaptionMuat(w);
        aturTip(w, muat);
        if (!muat && w->property(kTerakhir).toString() != CaptionPenuh(w))
            QTimer::singleShot(0, w, [w] { PasCaption(w); });
        if (muat || qobject_cast<GlossButton*>(w)) return false;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!labelTeks(l)) return false;
            lukisLabel(l);
        } else {
            lukisTombol(static_cast<QAbstractButton*>(w));
        }
        return true;
    }
};

bool layak(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || tombolCentang(w) || qobject_cast<const GlossButton*>(w);
}

void jaga(QWidget* w) {
    if (w->property(kDijaga).toBool()) return;
    w->setProperty(kDijaga, true);
    if (auto* b = qobject_cast<GlossButton*>(w)) b->setElideCaption(true);
    w->installEventFilter(PenjagaCaption::satu());
}

bool dijaga(const QWidget* w) { return w->property(kDijaga).toBool(); }

// ------------------------------------------------------------------ windows

// Widgets made of inner widgets of their own: neither fitted nor entered.
bool majemuk(const QWidget* w) {
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QCalendarWidget*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QMdiSubWindow*>(w);
}

void jalani(QWidget* w) {
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || majemuk(c)) continue;
        PasCaption(c);
        jalani(c);
    }
}

bool jendelaDipantau(const QWidget* w) {
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
    case Qt::SubWindow: return true;
    default: return false;
    }
}

// Fits a window once the events of its show or resize have been handled
// (the screen places its controls in its own resize handler).
class PengamatJendela : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::Resize) return false;
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!jendelaDipantau(w) || !w->isVisible() || w->property(kTertunda).toBool()) return false;
        w->setProperty(kTertunda, true);
        QTimer::singleShot(0, w, [w] {
            w->setProperty(kTertunda, false);
            PasSemuaCaption(w);
        });
        return false;
    }
};

}  // namespace

QString CaptionPenuh(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return labelTeks(l) ? l->text() : QString();
    if (auto* b = tombolCentang(w)) return b->text();
    if (auto* g = qobject_cast<const GlossButton*>(w)) return g->caption();
    return {};
}

bool CaptionMuat(const QWidget* w) {
    const auto u = ukur(w);
    return !u || w->width() >= u->cukup;
}

QString CaptionTampil(const QWidget* w) {
    const QString penuh = CaptionPenuh(w);
    if (!dijaga(w) || CaptionMuat(w)) return penuh;
    if (auto* g = qobject_cast<const GlossButton*>(w)) return g->captionTampil();
    const int ruangTeks = qobject_cast<const QLabel*>(w)
                              ? kotakLabel(static_cast<const QLabel*>(w)).width()
                              : kotakTombol(static_cast<const QAbstractButton*>(w)).width();
    return w->fontMetrics().elidedText(penuh, Qt::ElideRight, std::max(0, ruangTeks));
}

HasilPas PasCaption(QWidget* w) {
    if (!w || !layak(w)) return HasilPas::Lewat;
    w->ensurePolished();
    jaga(w);
    const auto u = ukur(w);
    w->setProperty(kTerakhir, CaptionPenuh(w));
    if (!u) return HasilPas::Lewat;
    const double asli = ukuranAsli(w);
    const auto penuh = ukur(w);
    const int lama = w->width();
    if (lama < penuh->perlu) tumbuhkan(w, penuh->perlu);
    bool muat = w->width() >= penuh->cukup;
    const bool kecil = !muat && kecilkan(w, asli);
    muat = muat || kecil;
    aturTip(w, muat);
    if (!muat) w->update();
    if (!muat) return HasilPas::Dipotong;
    if (kecil) return HasilPas::Kecil;
    return w->width() > lama ? HasilPas::Tumbuh : HasilPas::Muat;
}

void PasSemuaCaption(QWidget* akar) {
    if (!akar) return;
    akar->ensurePolished();
    jalani(akar);
}

void PasangPasCaption() {
    static QPointer<PengamatJendela> pengamat;
    if (pengamat || !qApp) return;
    pengamat = new PengamatJendela(qApp);
    qApp->installEventFilter(pengamat);
}

}  // namespace vandrel
