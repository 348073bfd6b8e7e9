#pragma once
// A per-window message hook on Qt's event dispatch: chosen events of one
// window reach a handler before and/or after the window's own handling.
//
// Events are known by message numbers; the ones the command button watches
// are the paint message (15), the mouse move (512) and the pointer-leave
// notice (675). Each hooked window has a before table and an after table of
// up to MSG_ENTRIES message numbers (or ALL_MESSAGES). Removing a hook is
// deferred until the window's next event, once no call into the window's own
// handling is still running. A handler, or the window's own handling, may
// delete the window (its hook goes with it) or the hook's owner; the dispatch
// of that event then stops there. Failures are reported through zReport: an
// entry in the program folder's event log and a warning box.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

namespace vandrel {

constexpr int MSG_ENTRIES = 32;
constexpr int ALL_MESSAGES = -1;

// Message numbers of the events the hook knows by name. Any other event has
// kPesanLain plus its Qt event type.
constexpr int kPesanGambar = 0x000F;       // paint
constexpr int kPesanGerakMouse = 0x0200;   // mouse move
constexpr int kPesanMouseKeluar = 0x02A3;  // pointer left (only when asked for)
constexpr int kPesanLain = 0x10000;

// The two tables of a hook, as the table operations name them.
constexpr int kTabelSebelum = 11;
constexpr int kTabelSesudah = 12;

// The message number of an event for a window. A leave event is the
// pointer-leave notice only when one was asked for (mintaPemberitahuanKeluar),
// and that request is used up by it.
int nomorPesan(QWidget* window, const class QEvent* ev);
// Asks for one pointer-leave notice for the window.
void mintaPemberitahuanKeluar(QWidget* window);

// Whether the platform offers a function of a library. The pointer-leave
// service is offered as "TrackMouseEvent" of "User32" and as
// "_TrackMouseEvent" of "Comctl32" (both served by Qt's leave events).
bool HasExportedFunction(const QString& function, const QString& library);
// Tests take either name away (or give it back) to check the fallbacks.
void setExportedFunction(const QString& function, const QString& library, bool available);

// Receives the hooked events.
class HookHandler {
public:
    virtual ~HookHandler() = default;
    virtual void onHookedMessage(bool before, bool& handled, qintptr& result, QWidget* window,
                                 int message, qintptr wParam, qintptr lParam, qintptr& userValue) = 0;
};

struct MessageTable {
    int count = 0;                        // 0 none, ALL_MESSAGES, or entries used
    std::array<int, MSG_ENTRIES + 1> entry{};  // entry[1..count]; 0 is a free slot
    bool cocok(int message) const;
};

// One hooked window: its tables and state. A child of the window, so that it
// goes with the window.
class HookBlock : public QObject {
    Q_OBJECT
public:
    HookBlock(QWidget* window, HookHandler* owner, qintptr userValue);
    ~HookBlock() override;

    int nesting = 0;        // calls into the window's own handling still running
    bool removal = false;   // remove at the next event
    QWidget* window;
    HookHandler* owner;
    qintptr userValue;
    MessageTable before;
    MessageTable after;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
};

// The hooks of one owner (the hook directory), keyed by the window handle
// written as a decimal number followed by "h".
class WindowHook {
public:
    // className names the owner in error reports; defaultOwner handles the
    // events of hooks made without an owner of their own.
    WindowHook(QString className, HookHandler* defaultOwner);
    ~WindowHook();
    WindowHook(const WindowHook&) = delete;
    WindowHook& operator=(const WindowHook&) = delete;

    bool hk_Subclass(QWidget* window, qintptr userValue = 0, HookHandler* owner = nullptr);
    void hk_UnSubclass(QWidget* window);
    void hk_StopAll();
    // when: 1 before, 2 after, 3 both.
    void hk_WatchMsg(QWidget* window, int message, int when);
    void hk_UnwatchMsg(QWidget* window, int message, int when);
    // The window's own handling of an event, past the hook; false when the
    // window is not hooked.
    bool hk_CallPrevious(QWidget* window, QEvent* ev);
    qintptr hk_UserValue(QWidget* window);
    void setHk_UserValue(QWidget* window, qintptr value);
    // The window's hook (now the current block), or nullptr with a report.
    HookBlock* hk_MapWindow(QWidget* window);

    // Table operations on the current block (table kTabelSebelum or kTabelSesudah).
    void zAddMsg(int message, int table);
    void zDelMsg(int message, int table);
    void zReport(const QString& routine, const QString& text) const;

    bool started() const { return started_; }
    // The tables of a hooked window, without reports (nullptr when none).
    const HookBlock* blok(QWidget* window) const;

private:
    using Direktori = std::vector<std::pair<QString, QPointer<HookBlock>>>;
    static QString kunci(QWidget* window);
    Direktori::iterator cari(const QString& k);
    // Drops the entries of windows deleted while hooked.
    void buangYangHilang();
    MessageTable* tabel(int table);
    void ubahTabel(QWidget* window, int message, int when, bool tambah);

    QString className_;
    HookHandler* defaultOwner_;
    bool started_ = false;
    Direktori direktori_;
    QPointer<HookBlock> current_;
};

}  // namespace vandrel
