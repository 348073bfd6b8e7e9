/*
 * Maps Qt events of hooked widgets onto message numbers and runs them through per-window before
 * and after tables. WindowHook keeps a directory of HookBlocks, each installed as the event filter
 * and child of its window; hk_Subclass comes first, and hk_MapWindow selects the current block
 * that zAddMsg and zDelMsg edit. For each event the filter numbers it with nomorPesan, offers
 * before-table matches to the owner's onHookedMessage, runs the window's own event() unless the
 * handler set handled, then offers after-table matches. Two function statics hold shared state:
 * pending pointer-leave requests and the available platform functions.
 */
#include "controls/widgets/hook.h"

#include "platform/apppaths.h"
#include "platform/jam.h"
#include "platform/pesan.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QMouseEvent>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace vandrel {

namespace {
// Windows with one pending pointer-leave request; nomorPesan removes an entry when it reports the
// notice, and ~HookBlock removes it when the hook goes.
QSet<const QWidget*>& permintaanKeluar() {
    static QSet<const QWidget*> s;
    return s;
}

// Keys are lowercased "library!function", so lookups ignore case: ("TrackMouseEvent", "User32")
// reads the "user32!trackmouseevent" entry.
QHash<QString, bool>& fungsiTersedia() {
    static QHash<QString, bool> h{
        {QStringLiteral("user32!trackmouseevent"), true},
        {QStringLiteral("comctl32!_trackmouseevent"), true},
    };
    return h;
}

QString namaFungsi(const QString& function, const QString& library) {
    return library.toLower() + QLatin1Char('!') + function.toLower();
}

// Left gives the base number, right base + 3, middle base + 6, so a right release is 0x0202 + 3 =
// 0x0205; every other button shares kPesanLain + 0xFFFF.
int nomorTombol(Qt::MouseButton b, int kiri) {
    switch (b) {
    case Qt::LeftButton: return kiri;
    case Qt::RightButton: return kiri + 3;
    case Qt::MiddleButton: return kiri + 6;
    default: return kPesanLain + 0xFFFF;
    }
}

// Mouse state in the form the handlers read: 1 left, 2 right, 4 Shift,
// 8 Ctrl, 16 middle button.
qintptr keadaanMouse(const QMouseEvent* me) {
    qintptr w = 0;
    if (me->buttons() & Qt::LeftButton) w |= 0x1;
    if (me->buttons() & Qt::RightButton) w |= 0x2;
    if (me->modifiers() & Qt::ShiftModifier) w |= 0x4;
    if (me->modifiers() & Qt::ControlModifier) w |= 0x8;
    if (me->buttons() & Qt::MiddleButton) w |= 0x10;
    return w;
}

// x in the low 16 bits and y in the high 16 bits.
qintptr posisiMouse(const QMouseEvent* me) {
    // Coordinates are floored, then masked to 16 bits, so a position left of or above the window
    // wraps: x = -0.5 floors to -1 and is stored as 0xFFFF.
    const int x = static_cast<int>(std::floor(me->position().x()));
    const int y = static_cast<int>(std::floor(me->position().y()));
    return static_cast<qintptr>((static_cast<quint32>(y & 0xFFFF) << 16) | static_cast<quint32>(x & 0xFFFF));
}
}  // namespace

int nomorPesan(QWidget* window, const QEvent* ev) {
    switch (ev->type()) {
    case QEvent::Paint: return kPesanGambar;
    case QEvent::MouseMove: return kPesanGerakMouse;
    case QEvent::Leave:
        // Only a Leave of the same window spends the request; a later Leave without a new request
        // gets the generic number.
        if (permintaanKeluar().remove(window)) return kPesanMouseKeluar;
        return kPesanLain + QEvent::Leave;
    case QEvent::MouseButtonPress:
        return nomorTombol(static_cast<const QMouseEvent*>(ev)->button(), 0x0201);
    case QEvent::MouseButtonRelease:
        return nomorTombol(static_cast<const QMouseEvent*>(ev)->button(), 0x0202);
    case QEvent::MouseButtonDblClick:
        return nomorTombol(static_cast<const QMouseEvent*>(ev)->button(), 0x0203);
    case QEvent::KeyPress: return 0x0100;
    case QEvent::KeyRelease: return 0x0101;
    case QEvent::FocusIn: return 0x0007;
    case QEvent::FocusOut: return 0x0008;
    case QEvent::Resize: return 0x0005;
    // A Qt event type is never negative, so these numbers lie at kPesanLain or above, past every
    // named number here.
    default: return kPesanLain + static_cast<int>(ev->type());
    }
}

void mintaPemberitahuanKeluar(QWidget* window) {
    if (window) permintaanKeluar().insert(window);
}

bool HasExportedFunction(const QString& function, const QString& library) {
    return fungsiTersedia().value(namaFungsi(function, library), false);
}

void setExportedFunction(const QString& function, const QString& library, bool available) {
    fungsiTersedia().insert(namaFungsi(function, library), available);
}

bool MessageTable::cocok(int message) const {
    // ALL_MESSAGES matches every number; otherwise only entries 1..count are scanned, capped at
    // MSG_ENTRIES, so count 0 matches nothing.
    if (count == ALL_MESSAGES) return true;
    for (int i = 1; i <= count && i <= MSG_ENTRIES; ++i)
        if (entry[static_cast<size_t>(i)] == message) return true;
    return false;
}

HookBlock::HookBlock(QWidget* w, HookHandler* o, qintptr uv)
    : QObject(w), window(w), owner(o), userValue(uv) {}

// A leave notice still asked for dies with the window's hook.
HookBlock::~HookBlock() { permintaanKeluar().remove(window); }

bool HookBlock::eventFilter(QObject* obj, QEvent* ev) {
    if (obj != window) return false;
    // Any call from here may delete the window, and this block with it as
    // its child (a "Tutup" button whose Click deletes its screen), or the
    // hook: after each call nothing is touched that may have gone, and the
    // event counts as handled.
    const QPointer<HookBlock> blok(this);
    const QPointer<QWidget> jendela(window);
    const auto masihAda = [&] { return blok && jendela; };
    // The window's own handling runs from here, so that the after table is
    // called once it has returned.
    const int pesan = nomorPesan(window, ev);
    // Mouse state and position are filled in only for the four mouse event types; every other
    // message gets 0 in both.
    qintptr wParam = 0, lParam = 0;
    if (ev->type() == QEvent::MouseMove || ev->type() == QEvent::MouseButtonPress ||
        ev->type() == QEvent::MouseButtonRelease || ev->type() == QEvent::MouseButtonDblClick) {
        const auto* me = static_cast<const QMouseEvent*>(ev);
        wParam = keadaanMouse(me);
        lParam = posisiMouse(me);
    }
    qintptr result = 0;
    bool handled = false;
    // A before handler may set handled to skip the window's own handling; the after table is still
    // offered the event, with handled true.
    if (owner && before.cocok(pesan)) {
        owner->onHookedMessage(true, handled, result, window, pesan, wParam, lParam, userValue);
        if (!masihAda()) return true;
    }
    if (!handled) {
        // nesting makes an hk_UnSubclass issued inside this call, nested events included, take
        // effect only once the outermost call returns.
        ++nesting;
        // Calling event() directly skips event filters, so this filter is not entered again for
        // the same event; the cast reaches QObject's public event(), which dispatches to the
        // widget's protected override.
        result = static_cast<QObject*>(window)->event(ev) ? 1 : 0;
        if (!blok) return true;
        --nesting;
        if (!jendela) return true;
        // The deferred removal: the filter comes off, the block is deleted later, and the after
        // table is not offered this event.
        if (nesting == 0 && removal) {
            window->removeEventFilter(this);
            deleteLater();
            return true;
        }
    }
    if (owner && after.cocok(pesan))
        owner->onHookedMessage(false, handled, result, window, pesan, wParam, lParam, userValue);
    // Returning true keeps Qt from delivering the event to the window a second time, since its own
    // handling already ran above or the before handler skipped it.
    return true;
}

WindowHook::WindowHook(QString className, HookHandler* defaultOwner)
    : className_(std::move(className)), defaultOwner_(defaultOwner) {}

WindowHook::~WindowHook() { hk_StopAll(); }

QString WindowHook::kunci(QWidget* window) {
    return QString::number(reinterpret_cast<quintptr>(window)) + QLatin1Char('h');
}

// Checks run in order: null window, window of another thread, no owner and no default owner; each
// failure is reported and returns false.
bool WindowHook::hk_Subclass(QWidget* window, qintptr userValue, HookHandler* owner) {
    const QString rutin = QStringLiteral("hk_Subclass");
    if (!window) {
        zReport(rutin, QStringLiteral("Invalid window handle"));
        return false;
    }
    if (window->thread() != QThread::currentThread()) {
        zReport(rutin, QStringLiteral("Window handle belongs to another process"));
        return false;
    }
    HookHandler* pemilik = owner ? owner : defaultOwner_;
    if (!pemilik) {
        zReport(rutin, QStringLiteral("Callback method not found"));
        return false;
    }
    // started_ is set before the duplicate check, so a rejected duplicate still leaves the hook
    // started.
    started_ = true;
    buangYangHilang();
    const QString k = kunci(window);
    if (cari(k) != direktori_.end()) {
        zReport(rutin, QStringLiteral("Window handle is already subclassed"));
        return false;
    }
    auto* blok = new HookBlock(window, pemilik, userValue);
    direktori_.emplace_back(k, blok);
    window->installEventFilter(blok);
    return true;
}

// Making the block current_ is a side effect zAddMsg and zDelMsg rely on; a failed lookup leaves
// current_ unchanged.
HookBlock* WindowHook::hk_MapWindow(QWidget* window) {
    const QString rutin = QStringLiteral("hk_MapWindow");
    if (!started_) {
        zReport(rutin, QStringLiteral("Subclassing hasn't been started"));
        return nullptr;
    }
    const auto it = cari(kunci(window));
    if (it != direktori_.end()) {
        current_ = it->second;
        return it->second;
    }
    zReport(rutin, QStringLiteral("Window handle isn't subclassed"));
    return nullptr;
}

// Without a current block, or for any other table number, this gives nullptr and the table
// operations do nothing, without a report.
MessageTable* WindowHook::tabel(int table) {
    if (!current_) return nullptr;
    if (table == kTabelSebelum) return &current_->before;
    if (table == kTabelSesudah) return &current_->after;
    return nullptr;
}

void WindowHook::zAddMsg(int message, int table) {
    MessageTable* t = tabel(table);
    if (!t) return;
    if (message == ALL_MESSAGES) {
        t->count = ALL_MESSAGES;
        return;
    }
    if (t->count >= MSG_ENTRIES) {
        zReport(QStringLiteral("zAddMsg"),
                QStringLiteral("Message table overflow. Either increase the value of Const MSG_ENTRIES "
                               "or use ALL_MESSAGES instead of specific message values"));
        return;
    }
    // On a table set to ALL_MESSAGES count is -1, so n is 0: the message goes to entry[1] with
    // count 1, and the table then matches only that message.
    const int n = t->count < 0 ? 0 : t->count;
    // A freed slot is reused before the table grows: with {15, 0, 675} and count 3, adding 512
    // fills entry[2] and count stays 3.
    for (int i = 1; i <= n; ++i) {
        int& e = t->entry[static_cast<size_t>(i)];
        if (e == 0) {
            e = message;
            return;
        }
        if (e == message) return;
    }
    t->entry[static_cast<size_t>(n + 1)] = message;
    t->count = n + 1;
}

void WindowHook::zDelMsg(int message, int table) {
    MessageTable* t = tabel(table);
    if (!t) return;
    // Count 0 leaves the old entries in place; cocok and zAddMsg look no further than count.
    if (message == ALL_MESSAGES) {
        t->count = 0;
        return;
    }
    // A found entry is freed without shrinking count; on an ALL_MESSAGES table count is -1, so the
    // loop does not run and the message is reported as not found.
    for (int i = 1; i <= t->count && i <= MSG_ENTRIES; ++i) {
        int& e = t->entry[static_cast<size_t>(i)];
        if (e == message) {
            e = 0;
            return;
        }
    }
    zReport(QStringLiteral("zDelMsg"), QStringLiteral("Message &H") +
                                           QString::number(static_cast<quint32>(message), 16).toUpper() +
                                           QStringLiteral(" not found in table"));
}

// current_ is put back afterwards, so watching does not change the block a caller selected; bit 1
// of when picks the before table, bit 2 the after table.
void WindowHook::ubahTabel(QWidget* window, int message, int when, bool tambah) {
    const QPointer<HookBlock> sebelumnya = current_;
    if (hk_MapWindow(window)) {
        for (const int tabel : {kTabelSebelum, kTabelSesudah}) {
            if (!(when & (tabel == kTabelSebelum ? 1 : 2))) continue;
            if (tambah)
                zAddMsg(message, tabel);
            else
                zDelMsg(message, tabel);
        }
    }
    current_ = sebelumnya;
}

void WindowHook::hk_WatchMsg(QWidget* window, int message, int when) { ubahTabel(window, message, when, true); }

void WindowHook::hk_UnwatchMsg(QWidget* window, int message, int when) { ubahTabel(window, message, when, false); }

// Clearing both tables stops handler calls at once; the filter comes off at the window's next
// event, while the directory entry is erased right here.
void WindowHook::hk_UnSubclass(QWidget* window) {
    if (!started_) {
        zReport(QStringLiteral("hk_UnSubclass"), QStringLiteral("Window handle isn't subclassed"));
        return;
    }
    const QPointer<HookBlock> sebelumnya = current_;
    if (HookBlock* blok = hk_MapWindow(window)) {
        blok->removal = true;
        zDelMsg(ALL_MESSAGES, kTabelSebelum);
        zDelMsg(ALL_MESSAGES, kTabelSesudah);
    }
    current_ = sebelumnya;
    const auto it = cari(kunci(window));
    if (it != direktori_.end()) direktori_.erase(it);
}

void WindowHook::hk_StopAll() {
    if (!started_) return;
    // Walking from the back with a size check keeps the index valid while hk_UnSubclass erases
    // entries; entries of deleted windows are skipped and dropped by the clear.
    for (auto i = direktori_.size(); i-- > 0;) {
        if (i >= direktori_.size()) continue;
        const QPointer<HookBlock> blok = direktori_[i].second;
        if (blok) hk_UnSubclass(blok->window);
    }
    direktori_.clear();
    started_ = false;
}

// Runs the window's own handling directly, so neither table sees this event; an unhooked window or
// null event gives false without running it.
bool WindowHook::hk_CallPrevious(QWidget* window, QEvent* ev) {
    const HookBlock* b = blok(window);
    if (!b || !ev) return false;
    return static_cast<QObject*>(window)->event(ev);
}

// An unhooked window reads as 0, the same as a hook made with the default userValue.
qintptr WindowHook::hk_UserValue(QWidget* window) {
    const HookBlock* b = blok(window);
    return b ? b->userValue : 0;
}

void WindowHook::setHk_UserValue(QWidget* window, qintptr value) {
    const auto it = cari(kunci(window));
    if (it != direktori_.end() && it->second) it->second->userValue = value;
}

const HookBlock* WindowHook::blok(QWidget* window) const {
    const auto it = const_cast<WindowHook*>(this)->cari(kunci(window));
    return it != direktori_.end() ? it->second.data() : nullptr;
}

// Only live hooks: the entry of a window deleted while still hooked stays
// until the next new hook, and a later window at the same address is not
// taken for it.
WindowHook::Direktori::iterator WindowHook::cari(const QString& k) {
    return std::find_if(direktori_.begin(), direktori_.end(),
                        [&](const auto& e) { return e.first == k && e.second; });
}

void WindowHook::buangYangHilang() {
    direktori_.erase(std::remove_if(direktori_.begin(), direktori_.end(), [](const auto& e) { return !e.second; }),
                     direktori_.end());
}

// The log line holds a timestamp, "ERROR" and "class.routine: text"; if the log can't be opened
// the line is dropped, but the warning box still shows.
void WindowHook::zReport(const QString& routine, const QString& text) const {
    const QString entri = className_ + QLatin1Char('.') + routine + QStringLiteral(": ") + text;
    QFile log(AppPaths::file(QStringLiteral("event.log")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        const QString baris = Jam::sekarang().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                              QStringLiteral(" ERROR ") + entri + QLatin1Char('\n');
        log.write(baris.toUtf8());
    }
    Pesan::tampil(text + QLatin1Char('.'), PesanTombol::Ok,
                  QStringLiteral("Error in ") + className_ + QLatin1Char('.') + routine,
                  PesanIkon::Exclamation);
}

}  // namespace vandrel
