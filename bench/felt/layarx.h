#pragma once
// The probe's side of a virtual display: an Xvfb of its own, and a
// connection to it that moves the real pointer and presses keys (XTest),
// hears every drawing on the screen (Damage on the root window), reads small
// areas of the screen's pixels, sees the windows the program maps (which of
// them hold the main window: modal dialogs, drop-down lists) and pings a
// window (_NET_WM_PING, answered by the program's interface thread).
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vandrel::felt {

// Milliseconds on the probe's one clock (monotonic), from its start.
double kini();
// The same clock's reading for a time another process took on the system's
// monotonic clock (ms since its start, as std::chrono::steady_clock gives).
double dariMonotonik(double ms);

// Processes this probe started (Xvfb, the program): ended when the probe is
// stopped by a signal (SIGTERM, SIGINT, SIGHUP), so that none is left behind.
void ikutiAnak(pid_t pid);
void lepasAnak(pid_t pid);
void pasangPenghentian();

struct Kotak {
    int x = 0, y = 0, w = 0, h = 0;
    bool ada() const { return w > 0 && h > 0; }
    bool potong(int ax, int ay, int aw, int ah) const {
        return ada() && ax < x + w && x < ax + aw && ay < y + h && y < ay + ah;
    }
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

// An Xvfb started on a free display number; stopped with the object.
class Xvfb {
public:
    Xvfb() = default;
    ~Xvfb() { berhenti(); }
    bool mulai(int lebar, int tinggi, std::string* pesan);
    void berhenti();
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A window of the program on the screen (a child of the root window).
struct JendelaX {
    bool terpeta = false;
    bool menahan = false;  // modal, or a drop-down list holding the pointer
    std::string judul;
    Kotak r;
};

class LayarX {
public:
    ~LayarX();
    bool buka(const std::string& display, std::string* pesan);

    // XTest: the pointer, its buttons, keys (a text as typed on a US
    // keyboard, or one key by its keysym).
    void gerak(int x, int y);
    void klik(int x, int y);
    void ketik(const std::string& teks);
    void tekanKunci(unsigned long keysym, bool shift = false);

    // The pixels of an area, as bytes to compare.
    std::vector<char> ambil(const Kotak& k);

    // Sends a ping to window `w`; its answer reaches the handler.
    void ping(Window w, long nomor);

    // Reads every event waiting, up to `tunggu` ms for the first.
    void baca(double tunggu);
    void sinkron();

    // Every drawing reported: the area, when heard.
    std::function<void(const Kotak&, double)> padaGambar;
    std::function<void(long, double)> padaJawabPing;
    std::function<void(Window, double)> padaPeta;    // a window mapped
    std::function<void(Window, double)> padaLepas;   // a window unmapped

    const std::map<Window, JendelaX>& jendela() const { return jendela_; }
    bool adaPenahan() const;
    // The largest window mapped (the main window); 0 when none.
    Window utama() const;
    Display* dpy() const { return d_; }

private:
    void periksa(Window w);
    void event(XEvent& e, double t);

    Display* d_ = nullptr;
    Window root_ = 0;
    int damageEvent_ = 0, damageError_ = 0;
    Damage damage_ = 0;
    Atom wmProtocols_ = 0, netWmPing_ = 0, netWmState_ = 0, netWmStateModal_ = 0, netWmType_ = 0;
    Atom tooltip_ = 0;
    std::map<Window, JendelaX> jendela_;
};

}  // namespace vandrel::felt
