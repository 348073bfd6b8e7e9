#include "controls/ribbon/ribbonbar.h"

#include "controls/ribbon/ribbonlayout.h"
#include "platform/twips.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QToolTip>
#include <cmath>
#include <vector>

namespace vandrel {

using ribbon::Bag;
using ribbon::Elemen;

namespace {

QRect kePiksel(const QRectF& t) {
    const int x0 = qRound(t.left() / kTwipsPerPixel);
    const int y0 = qRound(t.top() / kTwipsPerPixel);
    const int x1 = qRound(t.right() / kTwipsPerPixel);
    const int y1 = qRound(t.bottom() / kTwipsPerPixel);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// What a move of the pointer may change of a part: whether it shows, its
// caption's colour and where it lies in the stacking order (the parts
// listed back to front).
struct Tampak {
    const Elemen* e;
    bool tampil;
    QColor warna;
    quint64 z;
};

std::vector<Tampak> tampak(const ribbon::Bagian& b) {
    std::vector<Tampak> t;
    for (const Elemen* e : b.urutan()) t.push_back({e, e->tampil, e->warna, e->z});
    return t;
}

// The area to draw again after the parts changed from `sebelum`: the boxes
// of the pictures that came or went; the whole bar when a caption did (its
// text may reach past its box) or the parts changed order.
QRegion berubah(const std::vector<Tampak>& sebelum, const ribbon::Bagian& b, const QRect& semua) {
    const std::vector<Tampak> kini = tampak(b);
    if (kini.size() != sebelum.size()) return semua;
    QRegion r;
    for (std::size_t i = 0; i < kini.size(); ++i) {
        if (kini[i].e != sebelum[i].e || kini[i].z != sebelum[i].z || kini[i].warna != sebelum[i].warna)
            return semua;
        if (kini[i].tampil == sebelum[i].tampil) continue;
        if (ribbon::sifat(kini[i].e->bag).label) return semua;
        r += kePiksel(kini[i].e->r);
    }
    return r;
}

}  // namespace

RibbonBar::RibbonBar(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(qRound(model_.tinggi / kTwipsPerPixel));
}

QSize RibbonBar::sizeHint() const { return QSize(800, qRound(model_.tinggi / kTwipsPerPixel)); }

void RibbonBar::setUkurTeks(ribbon::UkurTeks ukur) {
    model_.ukur = ukur ? std::move(ukur) : ribbon::ukurDenganFont();
}

void RibbonBar::Refresh() {
    Resize();
    ribbon::DrawTabs(model_);
    ribbon::DrawCats(model_);
    tekan_.reset();
    update();
}

bool RibbonBar::AddTab(const QString& zID, const QString& zCaption) { return model_.AddTab(zID, zCaption); }

bool RibbonBar::AddCat(const QString& zID, const QString& zTab, const QString& zCaption, bool zDlgButton) {
    return model_.AddCat(zID, zTab, zCaption, zDlgButton);
}

bool RibbonBar::AddButton(const QString& zID, const QString& zSubCat, const QString& zCaption, int zPicture,
                          bool zMore, const QString& zToolTip) {
    return model_.AddButton(zID, zSubCat, zCaption, zPicture, zMore, zToolTip);
}

void RibbonBar::setTheme(int New_Theme) {
    const int tema = New_Theme < 0 || New_Theme > 2 ? 0 : New_Theme;
    model_.mTheme = tema;
    emit PropertyChanged(QStringLiteral("Theme"));
    try {
        ribbon::ApplyTheme(model_, tema, sumber_);
    } catch (...) {
        update();
        throw;
    }
    update();
}

std::optional<bool> RibbonBar::keBoolean(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok) return d != 0.0;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

void RibbonBar::setButtonCenter(const QVariant& New_BC) {
    const std::optional<bool> b = keBoolean(New_BC);
    if (!b)
        throw RibbonError(ribbon::ErrTipeTidakCocok, ribbon::sumberError(QStringLiteral(".RibbonBar")),
                          QStringLiteral("Tipe tidak cocok: ButtonCenter harus benar atau salah"));
    model_.mButtonCenter = *b;
    emit PropertyChanged(QStringLiteral("ButtonCenter"));
}

QPixmap RibbonBar::LoadBackground() const {
    return ribbon::LoadResourcePicture(141, ribbon::jenisTema(model_.mTheme), sumber_);
}

void RibbonBar::Resize() {
    regangan_.clear();
    model_.Resize();
    const int tinggi = qRound(model_.tinggi / kTwipsPerPixel);
    if (height() != tinggi || minimumHeight() != tinggi || maximumHeight() != tinggi) setFixedHeight(tinggi);
}

void RibbonBar::bacaProperti(const PropertyBag& bag) {
    model_.mTheme = bag.baca(QStringLiteral("Theme"), 0).toInt();
    model_.mButtonCenter = keBoolean(bag.baca(QStringLiteral("ButtonCenter"), false)).value_or(false);
}

void RibbonBar::simpanProperti(PropertyBag& bag) const {
    bag.tulis(QStringLiteral("Theme"), model_.mTheme, 0);
    bag.tulis(QStringLiteral("ButtonCenter"), model_.mButtonCenter, false);
    bag.tulis(QStringLiteral("BackColor"), qint64(model_.backColor), qint64(0x464646));
    bag.tulis(QStringLiteral("ForeColor"), qint64(model_.foreColor), qint64(0xFFFFFF));
}

// ---------------------------------------------------------------------------
// Drawing: every shown part from back to front.

void RibbonBar::paintEvent(QPaintEvent* ev) {
    // Only what the area to draw holds: a move of the pointer redraws the
    // pieces it lit or put out, not the bar's stretched pictures.
    const QRegion daerah = ev->region();
    QPainter p(this);
    p.fillRect(ev->rect(), BackColor());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Elemen* e : model_.bagian.urutan()) {
        if (!e->tampil) continue;
        const ribbon::SifatBag s = ribbon::sifat(e->bag);
        const QRect r = kePiksel(e->r);
        if (!s.label && !daerah.intersects(r)) continue;
        if (s.label) {
            if (e->teks.isEmpty()) continue;
            const QFont f = model_.font(e->bag);
            const QFontMetricsF fm(f);
            const double tinggiBaris = std::ceil(fm.height());
            p.setFont(f);
            p.setPen(e->warna);
            const QStringList baris =
                QString(e->teks).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
            for (int i = 0; i < baris.size(); ++i) {
                const QRectF kotak(r.left(), r.top() + i * tinggiBaris, std::max(r.width(), 1), tinggiBaris);
                const Qt::Alignment rata = s.barisTengah ? Qt::AlignHCenter : Qt::AlignLeft;
                p.drawText(kotak, int(rata | Qt::AlignTop | Qt::TextDontClip), baris[i]);
            }
        } else if (!e->gambar.isNull()) {
            if (s.regang) {
                p.drawPixmap(r.topLeft(), regangan(e->gambar, r.size()));
            } else {
                p.save();
                p.setClipRect(r);
                p.drawPixmap(r.topLeft(), e->gambar);
                p.restore();
            }
        }
    }
}

QPixmap RibbonBar::regangan(const QPixmap& gambar, const QSize& ukuran) const {
    // Stretched as a painter on the bar stretches it: the same pixels,
    // made once for each size instead of at every paint.
    const auto kunci = std::make_tuple(gambar.cacheKey(), ukuran.width(), ukuran.height());
    if (const auto it = regangan_.find(kunci); it != regangan_.end()) return it->second;
    const qreal dpr = devicePixelRatioF();
    QPixmap pm(ukuran * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(QPoint(0, 0), ukuran), gambar);
    }
    return regangan_.emplace(kunci, pm).first->second;
}

// ---------------------------------------------------------------------------
// The pointer. Each event goes to the frontmost shown part under the pointer
// that takes pointer events; while a mouse button is held down it goes to
// the part where it was pressed.

const Elemen* RibbonBar::diBawah(const QPointF& pos) const {
    const QPointF t((pos.x() + 0.5) * kTwipsPerPixel, (pos.y() + 0.5) * kTwipsPerPixel);
    return model_.bagian.kenaPointer(t);
}

void RibbonBar::mouseMoveEvent(QMouseEvent* e) {
    const Elemen* sasaran = tekan_ ? model_.bagian.cari(tekan_->bag, tekan_->indeks) : diBawah(e->position());
    const std::vector<Tampak> sebelum = tampak(model_.bagian);
    ribbon::GerakPointer(model_, sasaran);
    const QRegion r = berubah(sebelum, model_.bagian, rect());
    // Drawn now, not at a later turn: while a list fills in slices the
    // event loop runs the next slice before a paint asked for here, and
    // the button would light up a slice late.
    if (!r.isEmpty()) repaint(r);
}

void RibbonBar::mousePressEvent(QMouseEvent* e) {
    if (tekan_) {
        // Another button is still held: its press goes on.
        if (tekan_->tombol != e->button()) return;
        // The same button pressed again: the release of the earlier press
        // never came (the window lost the pointer meanwhile). That press
        // ends here, without a click, and this one starts afresh.
        if (tekan_->bag == Bag::ButMouse) ribbon::TekanButton(model_, tekan_->indeks, false);
        tekan_.reset();
    }
    const Elemen* sasaran = diBawah(e->position());
    if (!sasaran) return;
    tekan_ = Tekan{sasaran->bag, sasaran->indeks, e->button()};
    if (sasaran->bag == Bag::ButMouse) ribbon::TekanButton(model_, sasaran->indeks, true);
    update();
}

void RibbonBar::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click neither presses nor clicks.
    e->accept();
}

void RibbonBar::mouseReleaseEvent(QMouseEvent* e) {
    if (!tekan_ || e->button() != tekan_->tombol) return;
    const Tekan t = *tekan_;
    tekan_.reset();
    if (t.bag == Bag::ButMouse) ribbon::TekanButton(model_, t.indeks, false);
    update();

    const Elemen* lepas = diBawah(e->position());
    if (t.tombol != Qt::LeftButton || !lepas || lepas->bag != t.bag || lepas->indeks != t.indeks) return;
    const int i = t.indeks;
    switch (t.bag) {
    case Bag::TabMouse: {
        if (i < 0 || i >= model_.tabel.TabCount) return;
        ribbon::KlikTab(model_, i);
        update();
        const QString id = model_.tabel.TabID[i];
        const QString caption = model_.tabel.TabCaption[i];
        emit TabClick(id, caption);
        break;
    }
    case Bag::Cat_Dlg_over: {
        const Elemen* cap = model_.bagian.cari(Bag::Cat_Caption, i);
        if (cap) emit CatClick(cap->tag, cap->teks);
        break;
    }
    case Bag::ButMouse: {
        const Elemen* cap = model_.bagian.cari(Bag::Button_Caption, i);
        emit ButtonClick(lepas->tag, cap ? cap->teks : QString());
        break;
    }
    default: break;
    }
}

void RibbonBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Resize();
}

bool RibbonBar::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const Elemen* sasaran = diBawah(h->pos());
        if (sasaran && sasaran->bag == Bag::ButMouse && !sasaran->tooltip.isEmpty())
            QToolTip::showText(h->globalPos(), sasaran->tooltip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

}  // namespace vandrel
