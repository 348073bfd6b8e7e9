/*
 * Writes a map of every shown widget and ribbon button through a QSaveFile, and runs such work on
 * a signal by way of a self-pipe: the handler only writes a byte to the signal's pipe, and a
 * QSocketNotifier on the read end calls the work inside the Qt event loop. gPendengar keeps each
 * signal's pipe, notifier and former action so the install can be undone.
 */
#include "shell/petalayar.h"

#include "controls/ribbon/ribbonbar.h"
#include "controls/widgets/glossbutton.h"
#include "platform/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vandrel {

namespace {

QString bersih(QString s) {
    // Tabs and line breaks would split a field or a line of the map, so each becomes one blank.
    for (const char c : {'\t', '\n', '\r'}) s.replace(QLatin1Char(c), QLatin1Char(' '));
    return s;
}

QString teksWidget(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (const auto* g = qobject_cast<const GlossButton*>(w)) return g->caption();
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* k = qobject_cast<const QComboBox*>(w)) return k->currentText();
    // Text of a box in password or no-echo mode is left out, so a typed password never reaches the
    // file.
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->echoMode() == QLineEdit::Normal ? e->text() : QString();
    return {};
}

void baris(QTextStream& out, const QString& path, const char* kelas, const QRect& r, const QString& teks) {
    out << path << '\t' << kelas << '\t' << r.x() << '\t' << r.y() << '\t' << r.width() << '\t' << r.height()
        << '\t' << bersih(teks) << '\n';
}

// Ribbon element rectangles are kept in twips; each edge and size is divided by kTwipsPerPixel and
// rounded on its own.
QRect piksel(const QRectF& twips) {
    return QRect(qRound(twips.left() / kTwipsPerPixel), qRound(twips.top() / kTwipsPerPixel),
                 qRound(twips.width() / kTwipsPerPixel), qRound(twips.height() / kTwipsPerPixel));
}

void tulisRibbon(QTextStream& out, const QString& path, const RibbonBar& rb) {
    const QPoint asal = rb.mapToGlobal(QPoint(0, 0));
    const auto& bagian = rb.model().bagian;
    // Buttons count from 1 to the highest ButMouse index; a missing or hidden one is skipped, and
    // its caption is the Button_Caption part of the same index.
    for (int i = 1; i <= bagian.tertinggi(ribbon::Bag::ButMouse); ++i) {
        const ribbon::Elemen* e = bagian.cari(ribbon::Bag::ButMouse, i);
        if (!e || !e->tampil) continue;
        const ribbon::Elemen* cap = bagian.cari(ribbon::Bag::Button_Caption, i);
        baris(out, path + QLatin1Char('#') + e->tag, "RibbonButton", piksel(e->r).translated(asal),
              cap ? cap->teks : QString());
    }
    for (int i = 0; i < rb.model().tabel.TabCount; ++i) {
        const ribbon::Elemen* e = bagian.cari(ribbon::Bag::TabMouse, i);
        if (!e || !e->tampil) continue;
        baris(out, path + QStringLiteral("#tab%1").arg(i), "RibbonTab", piksel(e->r).translated(asal),
              rb.model().tabel.TabCaption[i]);
    }
}

void tulisWidget(QTextStream& out, const QString& induk, const QWidget* w) {
    if (!w->isVisible()) return;
    QString path = induk;
    // An unnamed widget keeps its parent's path, so its named children attach under the nearest
    // named ancestor.
    if (!w->objectName().isEmpty()) {
        path = induk.isEmpty() ? w->objectName() : induk + QLatin1Char('/') + w->objectName();
        baris(out, path, w->metaObject()->className(), QRect(w->mapToGlobal(QPoint(0, 0)), w->size()),
              teksWidget(w));
        if (const auto* rb = qobject_cast<const RibbonBar*>(w)) tulisRibbon(out, path, *rb);
    } else if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)) {
        // An unnamed button or label (a message box's) is known by its text.
        baris(out, induk + QStringLiteral("/?"), w->metaObject()->className(),
              QRect(w->mapToGlobal(QPoint(0, 0)), w->size()), teksWidget(w));
    }
    for (const QObject* o : w->children())
        if (o->isWidgetType()) tulisWidget(out, path, static_cast<const QWidget*>(o));
}

// A signal handed to the event loop: its handler writes a byte to a pipe
// that a socket notifier of the loop reads.
struct Pendengar {
    int pipa[2] = {-1, -1};
    struct sigaction lama {};
    QSocketNotifier* notifier = nullptr;
};
Pendengar gPendengar[NSIG];

// Runs in signal context, so it only calls write(), which is async-signal-safe; a full pipe
// already holds a pending wake-up.
void tanganiSinyal(int sinyal) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(gPendengar[sinyal].pipa[1], &c, 1);
}

}  // namespace

bool TulisPetaLayar(const QString& path) {
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and only replaces `path` at commit, which also reports
    // any write error.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream out(&f);
    for (const QWidget* w : QApplication::topLevelWidgets()) tulisWidget(out, QString(), w);
    out.flush();
    return f.commit();
}

bool PasangSinyalKeLoop(int sinyal, std::function<void()> tangani) {
    if (sinyal <= 0 || sinyal >= NSIG) return false;
    Pendengar& p = gPendengar[sinyal];
    if (p.notifier) return false;
    // Non-blocking so neither the handler's write nor the drain can stall.
    if (::pipe2(p.pipa, O_NONBLOCK | O_CLOEXEC) != 0) {
        qWarning("Sinyal %d tidak dapat dipasang: pipa gagal dibuat", sinyal);
        return false;
    }
    p.notifier = new QSocketNotifier(p.pipa[0], QSocketNotifier::Read);
    QObject::connect(p.notifier, &QSocketNotifier::activated, p.notifier, [&p, tangani = std::move(tangani)] {
        char buang[64];
        // Drains the pipe until empty, so several signals arriving before the loop runs give one
        // call of tangani.
        while (::read(p.pipa[0], buang, sizeof buang) > 0) {
        }
        tangani();
    });
    struct sigaction sa {};
    sa.sa_handler = tanganiSinyal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(sinyal, &sa, &p.lama);
    return true;
}

// Restores the former action before deleting the notifier and closing the pipe, so no later signal
// reaches the closed pipe.
void BatalSinyalKeLoop(int sinyal) {
    if (sinyal <= 0 || sinyal >= NSIG || !gPendengar[sinyal].notifier) return;
    Pendengar& p = gPendengar[sinyal];
    ::sigaction(sinyal, &p.lama, nullptr);
    delete p.notifier;
    p.notifier = nullptr;
    ::close(p.pipa[0]);
    ::close(p.pipa[1]);
    p.pipa[0] = p.pipa[1] = -1;
}

bool PasangPetaLayar() {
    const QString path = qEnvironmentVariable("VANDREL_PETA_LAYAR");
    // Unset or empty variable: nothing is installed. The path is read once here.
    if (path.isEmpty()) return false;
    return PasangSinyalKeLoop(SIGUSR1, [path] {
        if (!TulisPetaLayar(path)) qWarning("Peta layar tidak dapat ditulis ke %s", qPrintable(path));
    });
}

void BatalPetaLayar() { BatalSinyalKeLoop(SIGUSR1); }

}  // namespace vandrel
