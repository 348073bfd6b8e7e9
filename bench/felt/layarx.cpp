/*
 * Provides the probe's process plumbing and its X connection: one millisecond clock, a signal-safe
 * table of child pids killed on termination signals, and an Xvfb launcher that reads its display
 * number from -displayfd. LayarX needs buka first; after that baca drains the queue into event,
 * which keeps jendela_ current from the root's child notifications and passes drawings, maps,
 * unmaps and ping answers to the pada* callbacks. Pointer and key input goes through XTest and is
 * flushed at once.
 */
#include "layarx.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vandrel::felt {

namespace {
std::chrono::steady_clock::time_point awal() {
    // The zero point is fixed by the first call to kini or dariMonotonik.
    static const auto a = std::chrono::steady_clock::now();
    return a;
}
}  // namespace

double kini() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - awal()).count();
}

double dariMonotonik(double ms) {
    // Subtracts the zero point's own steady_clock reading: zero at 5000 ms on that clock and ms
    // 5250 give 250.
    return ms - std::chrono::duration<double, std::milli>(awal().time_since_epoch()).count();
}

// ------------------------------------------------------------------ children

namespace {
// Four slots; a pid passed to ikutiAnak when all are taken is not tracked.
volatile sig_atomic_t gAnak[4] = {0, 0, 0, 0};

// Uses only kill and _exit, which may be called in a signal handler; the status follows the shell
// convention, so SIGTERM (15) exits with 143.
void hentikan(int sinyal) {
    for (auto& a : gAnak)
        if (a > 0) ::kill(static_cast<pid_t>(a), SIGKILL);
    ::_exit(128 + sinyal);
}
}  // namespace

void ikutiAnak(pid_t pid) {
    for (auto& a : gAnak)
        if (a == 0) {
            a = pid;
            return;
        }
}

void lepasAnak(pid_t pid) {
    for (auto& a : gAnak)
        if (a == pid) a = 0;
}

void pasangPenghentian() {
    for (int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, hentikan);
}

// ------------------------------------------------------------------ Xvfb

bool Xvfb::mulai(int lebar, int tinggi, std::string* pesan) {
    int pipa[2];
    if (::pipe(pipa) != 0) {
        *pesan = "pipe";
        return false;
    }
    // Screen geometry with depth 24, e.g. 1280x800x24.
    const std::string layar = std::to_string(lebar) + "x" + std::to_string(tinggi) + "x24";
    pid_ = ::fork();
    if (pid_ < 0) {
        *pesan = "fork";
        return false;
    }
    // In the child: stdout and stderr go to /dev/null, and status 127 reports that exec failed.
    if (pid_ == 0) {
        ::close(pipa[0]);
        const int buang = ::open("/dev/null", O_WRONLY);
        if (buang >= 0) {
            ::dup2(buang, 1);
            ::dup2(buang, 2);
        }
        const std::string fd = std::to_string(pipa[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", layar.c_str(), "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipa[1]);
    // Tracked before the wait, so a signal during startup still kills the server.
    ikutiAnak(pid_);
    // The display number arrives on the pipe once the server listens.
    std::string nomor;
    // A 20 s limit, polled in 100 ms slices so the loop also notices a server that exits.
    const double batas = kini() + 20000;
    pollfd p{pipa[0], POLLIN, 0};
    while (kini() < batas) {
        if (::poll(&p, 1, 100) > 0) {
            char b[16];
            const ssize_t n = ::read(pipa[0], b, sizeof b);
            // End of file or error: the write end is closed, no number will come.
            if (n <= 0) break;
            nomor.append(b, static_cast<std::size_t>(n));
            if (nomor.find('\n') != std::string::npos) break;
        }
        int status = 0;
        // A reaped child is marked gone so berhenti does not signal a pid that may be reused.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
    }
    ::close(pipa[0]);
    while (!nomor.empty() && (nomor.back() == '\n' || nomor.back() == ' ')) nomor.pop_back();
    // Without a number the start failed; berhenti kills a server that is still running.
    if (nomor.empty()) {
        *pesan = "Xvfb did not start (is it installed? scripts/setup installs xvfb)";
        berhenti();
        return false;
    }
    // E.g. "1\n" trimmed to "1" gives ":1".
    display_ = ":" + nomor;
    return true;
}

void Xvfb::berhenti() {
    if (pid_ <= 0) return;
    lepasAnak(pid_);
    ::kill(pid_, SIGTERM);
    // SIGTERM, then up to 100 checks 20 ms apart (about 2 s) before SIGKILL and a blocking wait.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        ::usleep(20000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// ------------------------------------------------------------------ the connection

namespace {
// A window may be gone by the time the probe asks about it (a program
// ended, a menu closed): such a request fails without ending the probe.
int abaikanJendelaHilang(Display* d, XErrorEvent* e) {
    // Returning 0 lets Xlib carry on; other errors are printed but do not end the probe either.
    if (e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code == BadMatch) return 0;
    char teks[256];
    XGetErrorText(d, e->error_code, teks, sizeof teks);
    std::fprintf(stderr, "X error (request %d): %s\n", e->request_code, teks);
    return 0;
}
}  // namespace

LayarX::~LayarX() {
    if (d_) XCloseDisplay(d_);
}

bool LayarX::buka(const std::string& display, std::string* pesan) {
    d_ = XOpenDisplay(display.c_str());
    if (!d_) {
        *pesan = "cannot open display " + display;
        return false;
    }
    XSetErrorHandler(abaikanJendelaHilang);
    root_ = DefaultRootWindow(d_);
    int a, b, c, dd;
    // XTEST is needed for input and DAMAGE for drawings; on failure d_ stays open and the
    // destructor closes it.
    if (!XTestQueryExtension(d_, &a, &b, &c, &dd)) {
        *pesan = "the display has no XTEST";
        return false;
    }
    if (!XDamageQueryExtension(d_, &damageEvent_, &damageError_)) {
        *pesan = "the display has no DAMAGE";
        return false;
    }
    // Raw rectangles report every drawn area as its own event, with no repair requests needed
    // between reports.
    damage_ = XDamageCreate(d_, root_, XDamageReportRawRectangles);
    // Windows coming and going, and the answers to pings (sent to the root
    // window for whoever hears its structure).
    XSelectInput(d_, root_, SubstructureNotifyMask | StructureNotifyMask);
    wmProtocols_ = XInternAtom(d_, "WM_PROTOCOLS", False);
    netWmPing_ = XInternAtom(d_, "_NET_WM_PING", False);
    netWmState_ = XInternAtom(d_, "_NET_WM_STATE", False);
    netWmStateModal_ = XInternAtom(d_, "_NET_WM_STATE_MODAL", False);
    netWmType_ = XInternAtom(d_, "_NET_WM_WINDOW_TYPE", False);
    tooltip_ = XInternAtom(d_, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
    // Makes the selection and atoms take effect before the first events are read.
    XSync(d_, False);
    return true;
}

void LayarX::gerak(int x, int y) {
    // Screen -1 is the current screen; CurrentTime sends with no delay.
    XTestFakeMotionEvent(d_, -1, x, y, CurrentTime);
    XFlush(d_);
}

void LayarX::klik(int x, int y) {
    XTestFakeMotionEvent(d_, -1, x, y, CurrentTime);
    // Button 1 pressed and released at the spot the pointer was moved to.
    XTestFakeButtonEvent(d_, 1, True, CurrentTime);
    XTestFakeButtonEvent(d_, 1, False, CurrentTime);
    XFlush(d_);
}

void LayarX::tekanKunci(unsigned long keysym, bool shift) {
    const KeyCode k = XKeysymToKeycode(d_, keysym);
    // A keysym with no key in the current keymap sends nothing.
    if (k == 0) return;
    const KeyCode s = XKeysymToKeycode(d_, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(d_, s, True, CurrentTime);
    XTestFakeKeyEvent(d_, k, True, CurrentTime);
    XTestFakeKeyEvent(d_, k, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(d_, s, False, CurrentTime);
    XFlush(d_);
}

void LayarX::ketik(const std::string& teks) {
    for (const char c : teks) {
        // The byte is used as the keysym: printable ASCII keysyms equal their character codes.
        const KeySym sym = static_cast<unsigned char>(c);
        const KeyCode k = XKeysymToKeycode(d_, sym);
        // Shift is pressed when the key's unshifted symbol differs: 'A' shares its key with 'a',
        // so it is typed with shift.
        const bool shift = k != 0 && XkbKeycodeToKeysym(d_, k, 0, 0) != sym;
        tekanKunci(sym, shift);
        ::usleep(3000);
    }
}

std::vector<char> LayarX::ambil(const Kotak& k) {
    XImage* img = XGetImage(d_, root_, k.x, k.y, static_cast<unsigned>(k.w), static_cast<unsigned>(k.h), AllPlanes,
                            ZPixmap);
    if (!img) return {};
    // Copies bytes_per_line times height, padding included, so only captures of the same area
    // compare equal; an empty vector means XGetImage failed.
    std::vector<char> v(img->data, img->data + static_cast<std::size_t>(img->bytes_per_line) * img->height);
    XDestroyImage(img);
    return v;
}

void LayarX::ping(Window w, long nomor) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = wmProtocols_;
    e.xclient.format = 32;
    // The ping layout: l[0] the ping atom, l[1] carries nomor, which the answer echoes, l[2] the
    // window.
    e.xclient.data.l[0] = static_cast<long>(netWmPing_);
    e.xclient.data.l[1] = nomor;
    e.xclient.data.l[2] = static_cast<long>(w);
    XSendEvent(d_, w, False, NoEventMask, &e);
    XFlush(d_);
}

void LayarX::sinkron() { XSync(d_, False); }

bool LayarX::adaPenahan() const {
    for (const auto& [w, j] : jendela_)
        if (j.terpeta && j.menahan) return true;
    return false;
}

Window LayarX::utama() const {
    Window terbesar = 0;
    long luas = 0;
    for (const auto& [w, j] : jendela_)
        if (j.terpeta && !j.menahan && static_cast<long>(j.r.w) * j.r.h > luas) {
            luas = static_cast<long>(j.r.w) * j.r.h;
            terbesar = w;
        }
    return terbesar;
}

void LayarX::periksa(Window w) {
    // operator[] creates the entry first; if the attribute request fails it keeps its defaults.
    JendelaX& j = jendela_[w];
    XWindowAttributes a;
    if (!XGetWindowAttributes(d_, w, &a)) return;
    j.r = {a.x, a.y, a.width, a.height};
    j.menahan = false;
    Atom jenis;
    int format;
    unsigned long n, sisa;
    unsigned char* data = nullptr;
    // Reads up to 64 state atoms; only the modal flag is looked for.
    if (XGetWindowProperty(d_, w, netWmState_, 0, 64, False, XA_ATOM, &jenis, &format, &n, &sisa, &data) ==
            Success &&
        data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < n; ++i)
            if (atoms[i] == netWmStateModal_) j.menahan = true;
        XFree(data);
    }
    data = nullptr;
    bool tooltip = false;
    // The window type is read only for override-redirect windows.
    if (a.override_redirect &&
        XGetWindowProperty(d_, w, netWmType_, 0, 64, False, XA_ATOM, &jenis, &format, &n, &sisa, &data) ==
            Success &&
        data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < n; ++i)
            if (atoms[i] == tooltip_) tooltip = true;
        XFree(data);
    }
    // A window beyond the window manager's reach that is no tooltip: a
    // drop-down list or a menu, which takes the pointer while it is open.
    if (a.override_redirect && !tooltip) j.menahan = true;
    // The title as Qt writes it (UTF-8, whatever type the property has).
    data = nullptr;
    if (XGetWindowProperty(d_, w, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &jenis, &format, &n, &sisa,
                           &data) == Success &&
        data) {
        // Format 8 means n counts bytes.
        if (format == 8) j.judul.assign(reinterpret_cast<const char*>(data), n);
        XFree(data);
    }
}

void LayarX::event(XEvent& e, double t) {
    // Damage's event numbers are assigned when the extension is queried, so the type is
    // damageEvent_ plus the offset.
    if (e.type == damageEvent_ + XDamageNotify) {
        const auto& d = reinterpret_cast<XDamageNotifyEvent&>(e);
        if (padaGambar) padaGambar({d.area.x, d.area.y, d.area.width, d.area.height}, t);
        return;
    }
    switch (e.type) {
    case MapNotify:
        // Only maps reported through the root's substructure are tracked.
        if (e.xmap.event != root_) return;
        periksa(e.xmap.window);
        // Set after periksa, whose operator[] would otherwise create the entry with terpeta false.
        jendela_[e.xmap.window].terpeta = true;
        if (std::getenv("VANDREL_FELT_DEBUG")) {
            const JendelaX& j = jendela_[e.xmap.window];
            std::fprintf(stderr, "%9.1f map 0x%lx \"%s\" %dx%d+%d+%d%s\n", t, e.xmap.window, j.judul.c_str(), j.r.w,
                         j.r.h, j.r.x, j.r.y, j.menahan ? " holds" : "");
        }
        if (padaPeta) padaPeta(e.xmap.window, t);
        break;
    case UnmapNotify:
        if (e.xunmap.event != root_) return;
        jendela_[e.xunmap.window].terpeta = false;
        if (padaLepas) padaLepas(e.xunmap.window, t);
        break;
    // Not filtered by parent; erasing a window never tracked does nothing.
    case DestroyNotify: jendela_.erase(e.xdestroywindow.window); break;
    case ConfigureNotify:
        if (e.xconfigure.event != root_) return;
        // find rather than operator[], so moves of untracked windows add no entries.
        if (auto it = jendela_.find(e.xconfigure.window); it != jendela_.end())
            it->second.r = {e.xconfigure.x, e.xconfigure.y, e.xconfigure.width, e.xconfigure.height};
        break;
    case ClientMessage:
        if (std::getenv("VANDREL_FELT_DEBUG") && e.xclient.message_type != wmProtocols_)
            std::fprintf(stderr, "%9.1f client message 0x%lx type %lu %ld %ld\n", t, e.xclient.window,
                         e.xclient.message_type, e.xclient.data.l[0], e.xclient.data.l[1]);
        // An answer comes back as WM_PROTOCOLS carrying the ping atom in l[0] and the sent nomor
        // in l[1].
        if (e.xclient.message_type == wmProtocols_ && static_cast<Atom>(e.xclient.data.l[0]) == netWmPing_ &&
            padaJawabPing)
            padaJawabPing(e.xclient.data.l[1], t);
        break;
    default: break;
    }
}

void LayarX::baca(double tunggu) {
    // Waits only when nothing is queued; tunggu 1500 gives 1 s plus 500000000 ns.
    if (XPending(d_) == 0 && tunggu > 0) {
        pollfd p{ConnectionNumber(d_), POLLIN, 0};
        timespec ts{static_cast<time_t>(tunggu / 1000), static_cast<long>(std::fmod(tunggu, 1000.0) * 1e6)};
        ::ppoll(&p, 1, &ts, nullptr);
    }
    // Every queued event is handled, each stamped with kini() when it is dispatched rather than
    // when it arrived.
    while (XPending(d_) > 0) {
        XEvent e;
        XNextEvent(d_, &e);
        event(e, kini());
    }
}

}  // namespace vandrel::felt
