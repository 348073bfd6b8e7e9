/*
 * Builds the shared pieces every screen uses: theme colours read from the global colour texts with
 * fallbacks, command buttons and captioned panels, the close-button place of child screens,
 * centring and blocking of owned windows, the row list, a keeper of empty window titles and the
 * success label. The window helpers work by attaching small QObject children to the window as
 * event filters, so each one lives and dies with its window. The blocking and title keepers are
 * found again by object name, which keeps at most one of each per window. BukaMilik ties the
 * pieces together: modality and centring before the first show, then the opener's block, then the
 * window in front.
 */
#include "controls/layar/kitlayar.h"

#include "platform/judulsistem.h"

#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "core/global.h"
#include "platform/twips.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace vandrel {

namespace G = ModVariableGlobal;

// ------------------------------------------------------------------ colours

QColor warnaDariTeks(const QString& teks, const QColor& bawaan) {
    // Used as NilaiWarna's fallback. By the header's rule (red + 256 * green + 65536 * blue) no
    // colour goes above 0xFFFFFF, so getting this value back means the text held no colour and
    // `bawaan` is used.
    constexpr quint32 kTidakAda = 0xFFFFFFFF;
    const quint32 v = G::NilaiWarna(teks, kTidakAda);
    return v == kTidakAda ? bawaan : keQColor(v);
}

QColor warnaTema() { return warnaDariTeks(G::WarnaTema, keQColor(kWarnaTemaAwal)); }
Warna WarnaTemaAktif() { return dariQColor(warnaTema()); }
QColor warnaBaris1() { return warnaDariTeks(G::WarnaBaris1, QColor(230, 230, 230)); }
QColor warnaBaris2() { return warnaDariTeks(G::WarnaBaris2, QColor(250, 250, 255)); }

void AturLatar(QWidget* w, const QColor& warna) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, warna);
    w->setPalette(pal);
    // Without auto-fill the palette's Window colour is not painted behind the widget, and the
    // parent's background shows through.
    w->setAutoFillBackground(true);
}

void AturLatarKotak(QWidget* w, const QColor& warna) {
    QPalette pal = w->palette();
    // Base is the face the text stands on, while Window and Button cover the frame and the
    // drop-down arrow, so both parts take the colour. No auto-fill is set, because the box paints
    // itself.
    for (const auto peran : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(peran, warna);
    w->setPalette(pal);
}

// -------------------------------------------------------------------- fonts

QFont HurufArialBlack(double pt) {
    QFont f(QStringLiteral("Arial Black"));
    // The weight is asked for explicitly, so a substituted family is still drawn heavy.
    f.setWeight(QFont::Black);
    f.setPointSizeF(pt);
    return f;
}

// ------------------------------------------------------- buttons and panels

GlossButton* BuatTombol(QWidget* induk, const QString& nama, const QString& caption) {
    auto* b = new GlossButton(induk);
    b->setObjectName(nama);
    b->setButtonStyle(kGayaTombolLayar);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9);
    b->setCaptionFont(f);
    b->setCaption(caption);
    return b;
}

GlossButton* BuatTombol(QWidget* induk, const QString& nama, const QString& caption,
                        const QRect& tempat, Warna warna) {
    auto* b = BuatTombol(induk, nama, caption);
    b->setColorButtonUp(warna);
    b->setGeometry(tempat);
    return b;
}

void AktifkanTombol(GlossButton* tombol, bool aktif) {
    // The focus policy the button had before it was first disabled.
    static const char* const kFokusAsli = "vandrelFokusTombol";
    // The original policy is stored once, as a dynamic property, on the first call. Otherwise a
    // second disable would save the already stripped policy, and enabling again could never bring
    // back the Tab stop.
    QVariant asli = tombol->property(kFokusAsli);
    if (!asli.isValid()) {
        asli = static_cast<int>(tombol->focusPolicy());
        tombol->setProperty(kFokusAsli, asli);
    }
    const auto kebijakan = static_cast<Qt::FocusPolicy>(asli.toInt());
    // Only the TabFocus bit is cleared while the button is disabled. For example, StrongFocus
    // keeps its click bits, and the saved value comes back whole on enable.
    tombol->setFocusPolicy(aktif ? kebijakan : static_cast<Qt::FocusPolicy>(kebijakan & ~Qt::TabFocus));
    tombol->setEnabled(aktif);
}

CaptionPanel* BuatPanel(QWidget* induk, const QString& nama, const QString& caption,
                        const QRect& tempat, Warna warna) {
    auto* p = new CaptionPanel(induk);
    p->setObjectName(nama);
    p->setCaption(caption);
    p->setColorFrom(warna);
    p->setColorTo(warna);
    p->setGeometry(tempat);
    return p;
}

CaptionPanel* BuatPanel(QWidget* induk, const QString& nama, const PropertyBag& desain, const QRect& tempat) {
    auto* p = new CaptionPanel(induk, desain);
    p->setObjectName(nama);
    p->setGeometry(tempat);
    return p;
}

QStringList KontrolDiBawahPita(QWidget* akar) {
    QStringList hasil;
    for (CaptionPanel* p : akar->findChildren<CaptionPanel*>()) {
        // A panel hidden within `akar` cannot cover anything, so it is skipped along with its
        // children.
        if (!p->isVisibleTo(akar)) continue;
        const int pita = p->captionBandHeight();
        for (QWidget* c : p->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!c->isHidden() && c->y() < pita) {
                const auto* l = qobject_cast<QLabel*>(c);
                hasil << p->objectName() + QStringLiteral(" / ") + c->objectName() +
                             (l ? QStringLiteral(" \"") + l->text() + QLatin1Char('"') : QString());
            }
    }
    return hasil;
}

// ------------------------------------------------------------ child screens

QSize UkuranLuar(const QWidget* layar) {
    // A screen shown in an MDI area is held by a sub-window, whose size includes its frame and
    // title, so that size is taken first.
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(layar->parentWidget())) return sub->size();
    if (layar->isWindow()) return layar->frameGeometry().size();
    return layar->size();
}

void LetakkanTombolTutup(GlossButton* tombol, const QWidget* layar) {
    const QSize luar = UkuranLuar(layar);
    // The outer size is turned into twips, the offsets are taken off, and px converts back. For
    // example, a width of 800 pixels gives 800 * kTwipsPerPixel - 1600 twips from the left.
    tombol->move(px(luar.width() * kTwipsPerPixel - 1600), px(luar.height() * kTwipsPerPixel - 1000));
}

// ------------------------------------------------------------ owned windows

namespace {

void pindahkanKeTengah(QWidget* jendela, const QRect& area, const QRect& batas) {
    QRect r = jendela->frameGeometry();
    r.moveCenter(area.center());
    // Kept on the screen: the title bar never leaves it.
    if (!batas.isEmpty()) {
        // Right and bottom are clamped before left and top, so a window larger than the screen
        // ends up at the top-left. For example, a window 1000 tall on an 800-high area is moved up
        // by its bottom, then pushed back down to the top, and its title bar stays reachable.
        if (r.right() > batas.right()) r.moveRight(batas.right());
        if (r.bottom() > batas.bottom()) r.moveBottom(batas.bottom());
        if (r.left() < batas.left()) r.moveLeft(batas.left());
        if (r.top() < batas.top()) r.moveTop(batas.top());
    }
    jendela->move(r.topLeft());
}

// Keeps an opener blocked while its owned window is shown.
class PenjagaPembuka : public QObject {
public:
    // Parented to the window, so deleting the window deletes the guard, and its destructor
    // releases the opener.
    PenjagaPembuka(QWidget* jendela, QWidget* pembuka)
        : QObject(jendela), jendela_(jendela), pembuka_(pembuka) {
        setObjectName(QStringLiteral("PenjagaPembuka"));
        jendela->installEventFilter(this);
        pembuka->installEventFilter(this);
        // A window already shown gets no further Show event, so the block is applied now.
        if (jendela->isVisible()) blokir();
    }
    ~PenjagaPembuka() override { lepas(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == jendela_) {
            if (e->type() == QEvent::Show) blokir();
            else if (e->type() == QEvent::Hide) lepas();
        } else if (o == pembuka_ && e->type() == QEvent::Hide && pembuka_->isWindow()) {
            // An opener window that goes (and takes its owned windows along)
            // is let go before it is torn down.
            lepas();
            // With the opener gone, later Show and Hide events of the window do nothing to it.
            pembuka_ = nullptr;
        }
        return false;
    }

private:
    void blokir() {
        if (terblokir_ || !pembuka_) return;
        terblokir_ = true;
        // The focus is read before disabling, because disabling the opener moves the focus away
        // from it.
        fokus_ = pembuka_->window()->focusWidget();
        pembuka_->setEnabled(false);
        // A window of its own under a disabled owner stays usable.
        if (jendela_) jendela_->setEnabled(true);
    }
    void lepas() {
        if (!terblokir_) return;
        terblokir_ = false;
        if (!pembuka_) return;
        pembuka_->setEnabled(true);
        // The focus goes back only to a widget that still exists and is enabled.
        if (fokus_ && fokus_->isEnabled()) fokus_->setFocus(Qt::ActiveWindowFocusReason);
    }

    QPointer<QWidget> jendela_, pembuka_, fokus_;
    bool terblokir_ = false;
};

// Centres its window as it first shows, then goes.
class PenengahPertama : public QObject {
public:
    explicit PenengahPertama(QWidget* jendela) : QObject(jendela) { jendela->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parent() && e->type() == QEvent::Show) {
            // The filter is removed before centring, so this runs once even if more Show events
            // arrive before deletion.
            o->removeEventFilter(this);
            TengahkanJendela(static_cast<QWidget*>(o));
            // The deletion is deferred to the event loop, so the object is not destroyed while its
            // own filter call is still running.
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void TengahkanSaatTampilPertama(QWidget* jendela) {
    if (jendela) new PenengahPertama(jendela);
}

void TengahkanJendela(QWidget* jendela) {
    const QScreen* layar = QGuiApplication::primaryScreen();
    if (!jendela || !layar) return;
    pindahkanKeTengah(jendela, layar->availableGeometry(), layar->availableGeometry());
}

void TengahkanDiAtasPemilik(QWidget* jendela) {
    if (!jendela) return;
    // The owner is the top-level window of the parent. A window with no parent, or whose owner is
    // hidden, is centred on the primary screen instead.
    QWidget* pemilik = jendela->parentWidget() ? jendela->parentWidget()->window() : nullptr;
    if (!pemilik || !pemilik->isVisible()) return TengahkanJendela(jendela);
    const QScreen* layar = pemilik->screen();
    // Without a screen the bounds are empty, and pindahkanKeTengah then skips the clamping.
    const QRect batas = layar ? layar->availableGeometry() : QRect();
    pindahkanKeTengah(jendela, pemilik->frameGeometry(), batas);
}

void TampilDiDepan(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

void BlokirPembuka(QWidget* jendela, QWidget* pembuka) {
    // A second call on the same window is ignored, even when it names a different opener.
    if (!jendela || !pembuka || jendela->findChild<PenjagaPembuka*>(
                                    QStringLiteral("PenjagaPembuka"), Qt::FindDirectChildrenOnly))
        return;
    new PenjagaPembuka(jendela, pembuka);
}

void BukaMilik(QWidget* jendela, QWidget* pembuka, CaraBlokir cara) {
    if (!jendela) return;
    if (!jendela->isVisible()) {
        // Qt applies modality as a window shows, so it is set only for a window not yet visible. A
        // window brought forward again keeps the modality it was opened with.
        jendela->setWindowModality(cara == CaraBlokir::Pemilik ? Qt::WindowModal : Qt::NonModal);
        jendela->ensurePolished();
        TengahkanDiAtasPemilik(jendela);
    }
    BlokirPembuka(jendela, pembuka);
    TampilDiDepan(jendela);
}

// -------------------------------------------------------------------- lists

QTableView* BuatDaftarBaris(QWidget* induk, QAbstractItemModel* model, const QFont& huruf, int tinggiBaris) {
    auto* lv = new QTableView(induk);
    lv->setObjectName(QStringLiteral("LV1"));
    lv->setModel(model);
    lv->setFont(huruf);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control, as from any other box;
    // the arrow keys move along it.
    lv->setTabKeyNavigation(false);
    lv->setWordWrap(false);
    lv->verticalHeader()->hide();
    lv->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum of 1 lets `tinggiBaris` go below the style's minimum row height. A Fixed resize
    // mode keeps every row at that height.
    lv->verticalHeader()->setMinimumSectionSize(1);
    lv->verticalHeader()->setDefaultSectionSize(tinggiBaris);
    lv->horizontalHeader()->setHighlightSections(false);
    return lv;
}

// ----------------------------------------------------------- empty titles

namespace {

// Tells the window system its window's empty title again each time Qt has
// told it the program's name instead: when the window gets its native
// window, as it shows, and after each change of its title.
class PenjagaJudul : public QObject {
public:
    explicit PenjagaJudul(QWidget* jendela) : QObject(jendela), jendela_(jendela) {
        setObjectName(QStringLiteral("PenjagaJudul"));
        jendela->installEventFilter(this);
        // A window whose title is already empty is written at once, without waiting for an event.
        tulis();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == jendela_) {
            switch (e->type()) {
            case QEvent::WinIdChange:
            case QEvent::Show:
            case QEvent::WindowTitleChange: tulis(); break;
            default: break;
            }
        }
        // Returns the base result, so the events still reach the window.
        return QObject::eventFilter(o, e);
    }

private:
    void tulis() {
        // Only top-level windows have a title bar, and a non-empty title is left for Qt to pass
        // on.
        if (jendela_->isWindow() && jendela_->windowTitle().isEmpty())
            JudulSistem::tulis(jendela_->windowHandle(), QString());
    }
    QWidget* jendela_;
};

}  // namespace

void JagaJudulKosong(QWidget* jendela) {
    if (!jendela || jendela->findChild<QObject*>(QStringLiteral("PenjagaJudul"), Qt::FindDirectChildrenOnly))
        return;
    new PenjagaJudul(jendela);
}

// ------------------------------------------------------------ success label

LabelSukses::LabelSukses(QWidget* induk) : QLabel(induk), timer_(new QTimer(this)) {
    setTextFormat(Qt::PlainText);
    // It may stand over a box for its two seconds: a press goes to the box.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_->setObjectName(QStringLiteral("TimerInformasi"));
    timer_->setInterval(kTampilMs);
    connect(timer_, &QTimer::timeout, this, &LabelSukses::sembunyikan);
    hide();
}

void LabelSukses::tampil(const QString& teks) {
    // start() restarts a running timer, so each tampil gives a full two seconds from now.
    timer_->start();
    setVisible(true);
    // The text is set before adjustSize, so both the size and the placement below fit the new
    // text.
    setText(teks);
    adjustSize();
    tempatkan();
    raise();
}

void LabelSukses::tempatkan() {
    QWidget* induk = parentWidget();
    if (!induk) return;
    // The first position the screen gave is kept. Later calls start from it, not from where an
    // earlier call moved the label.
    if (!tempat_) tempat_ = pos();
    // The shown controls a rectangle would cover (not a panel it lies on).
    auto halangan = [this, induk](const QRect& r) {
        std::optional<QRect> kena;
        for (QObject* o : induk->children()) {
            auto* s = qobject_cast<QWidget*>(o);
            if (!s || s == this || s->isWindow() || !s->isVisible()) continue;
            const QRect g = s->geometry();
            // Siblings that contain the whole rectangle (the panel it lies on) do not count. Of
            // those that overlap, the one reaching furthest right is returned, so a step past it
            // clears all of them.
            if (!g.intersects(r) || g.contains(r)) continue;
            if (!kena || g.right() > kena->right()) kena = g;
        }
        return kena;
    };
    const QSize ukuran = size();
    QRect r(*tempat_, ukuran);
    if (!halangan(r)) return move(*tempat_);
    // The left place ends 2 pixels before the original start. For example, with the place at x=100
    // and a label 80 wide, it starts at x=18, and it is used only when it does not go off the
    // parent's left edge.
    const QRect kiri(QPoint(tempat_->x() - ukuran.width() - 2, tempat_->y()), ukuran);
    if (kiri.left() >= 0 && !halangan(kiri)) return move(kiri.topLeft());
    while (const auto h = halangan(r)) {
        // The label moves to 3 pixels past the obstacle and is checked again. If it would run past
        // the parent's right edge, it falls back to its original place, covering the control.
        r.moveLeft(h->right() + 3);
        if (r.right() >= induk->width()) return move(*tempat_);
    }
    move(r.topLeft());
}

void LabelSukses::sembunyikan() {
    // Stopping here also ends a count still running when the label is hidden early.
    timer_->stop();
    setVisible(false);
}

}  // namespace vandrel
