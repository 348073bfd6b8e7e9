// What the operator feels, timed from outside the program: the real vandrel
// under a virtual display of its own (Xvfb), on a copy of the seed database,
// driven and watched through the X server only.
//
// The probe moves the real pointer (XTest) back and forth between two ribbon
// buttons (WILAYAH and GOLONGAN): each move waits until the button under the
// pointer shows its hover picture on the screen's pixels (the drawing is
// heard through DAMAGE, the pixels read with XGetImage), the next move
// follows 4 ms after the answer; a move to a button lands a pixel beside
// the one before it on that button. The time from a move to its answer is the
// time the window left the operator unanswered. Beside the pointer, the
// probe pings the program (_NET_WM_PING, answered by its interface thread)
// every 3 ms whether or not the pings before were answered, so that a stall
// that begins just after a move was answered is seen whole too: a line's
// figure is the longer of the pointer's and the pings' longest wait. While a
// window holds the main window (a modal dialog, a drop-down list) the
// pointer gets no answer there by design, and the pings alone count. The
// log also gives the longest stretch in which the program's interface
// thread never slept (its scheduler statistics): a bound from above.
// The operator's clicks and keys go through XTest on the same clock; a step
// is timed from its last key or click to the moment the program is quiet
// again (its processor time stays low for 600 ms) or the window it ends on
// appears, with its longest unanswered time and the first and last drawing
// on the area that shows its effect (the list).
//
// The program sees "today" as the day of the last payment in the seed
// (libfaketime), as the operator at the counter would: the payments
// register opens on the last 30 days' payments. The seed's users are
// removed from the copy, so the program opens without its login.
//
//   bench_felt            every line (1 year, then 3 years)
//
// For comparisons and a look inside: VANDREL_FELT_PROGRAM runs another build
// of vandrel; VANDREL_FELT_JEJAK prints every answer's time; VANDREL_FELT_DEBUG
// the windows mapped; VANDREL_FELT_SIMPAN keeps the program folders (with the
// program's log); VANDREL_FELT_BULAN filters another month than 202412;
// VANDREL_FELT_LANGKAH=cari runs only the bills register's steps up to the
// search after another copy's save (each measured as in a whole run);
// VANDREL_FELT_LANGKAH=hapus only "Hapus Data" on the bills (its session as
// in a whole run); VANDREL_FELT_LANGKAH=bayar only the payments register's
// opening and its year through the date filter, at both seeds;
// VANDREL_FELT_LANGKAH=tulis only the Refreshes with writes behind the fill;
// VANDREL_FELT_LANGKAH=kunci only the actions under another copy's lock.
//
// Writes behind the fill (three-year seed, a session of its own): the
// payments register over a year's range and whole, and the bills register
// whole, each Refreshed twice alone, twice right after another connection
// committed a write (a fill that reads its pages anew, as one with writes
// behind it does: the base its time is judged against), then with 1, 30
// and 200 rows written by another connection (a thread of the probe on a
// connection of its own) while the fill runs (see tulisan.h). A fill's end
// is the first drawing of its totals (of its rows, for the bills) after the
// program's record says the list is ready (VANDREL_PETA_DAFTAR, see
// app/petadaftar.h); each run
// then compares the list, its rows in order and its totals, with a plain
// SQL query of the same list, and a difference fails its lines. A fill
// that ends before its last writes are in is run again with the writes
// earlier (twice at most); lines with fewer writes than named fail.
//
// Under another copy's write lock (three-year seed when there is one, a
// session of its own): a thread of the probe on a connection of its own
// takes BEGIN EXCLUSIVE right before the action and lets it go 3 s after
// (see kunci.h), for a customer code typed on the payment screen, its
// Simpan, the registers' Refresh (the lock ending with a write committed)
// and a search in the bills register. Each step runs until the lock went,
// the action's effect came and the program is quiet; its figure is the
// longest unanswered time. Then the list must equal plain SQL, the
// customer be shown as the file holds it, the bill be paid once. A message
// the program leaves up after the lock went (such as "dikunci") is read,
// answered with Enter and fails the line.
//
// "Hapus Data" ignores clicks and keys while its pass runs, as it should:
// that step is timed instead by the window's repaint of an expose (the
// probe clears a small part of the window with exposures every few ms, as
// a window moved away from it would, and waits for the drawing there) and
// by the pings.
//
// VANDREL_SEED_DB and VANDREL_SEED_DB3 as bench/run gives them. The whole
// run takes about a minute and a half; it exits non-zero with a message
// when something cannot be found.
#include "core/global.h"
#include "core/koneksi.h"
#include "core/skema.h"
#include "import/impor.h"
#include "kunci.h"
#include "masters/families/eksport.h"
#include "payment/bayartagihan.h"
#include "platform/db.h"
#include "seed.h"
#include "tabel.h"
#include "tulisan.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <tuple>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// After Qt's headers: Xlib's macros (None, Status, Bool) would clash with them.
#include "layarx.h"
#include <X11/keysym.h>

using namespace vandrel;
using namespace vandrel::felt;
namespace G = vandrel::ModVariableGlobal;

namespace {

[[noreturn]] void gagal(const std::string& pesan) {
    std::fprintf(stderr, "bench_felt: %s\n", pesan.c_str());
    std::fflush(stdout);
    throw std::runtime_error(pesan);
}

std::string muatan() {
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

// ------------------------------------------------------------------ the program

struct Unsur {
    std::string path, kelas, teks;
    Kotak r;
};

class Program {
public:
    ~Program() { berhenti(); }

    bool mulai(const QString& home, const std::string& display, const QString& hariIni) {
        home_ = home;
        peta_ = QDir(home).filePath(QStringLiteral("peta.txt")).toStdString();
        daftar_ = QDir(home).filePath(QStringLiteral("daftar.txt")).toStdString();
        const std::string log = QDir(home).filePath(QStringLiteral("vandrel.log")).toStdString();
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            ::setenv("DISPLAY", display.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            ::unsetenv("QT_QPA_PLATFORMTHEME");
            ::setenv("VANDREL_HOME", home.toLocal8Bit().constData(), 1);
            ::setenv("VANDREL_PETA_LAYAR", peta_.c_str(), 1);
            ::setenv("VANDREL_PETA_DAFTAR", daftar_.c_str(), 1);
            if (QFile::exists(QStringLiteral(VANDREL_FAKETIME)) && !hariIni.isEmpty()) {
                ::setenv("LD_PRELOAD", VANDREL_FAKETIME, 1);
                ::setenv("FAKETIME", ("@" + hariIni.toStdString() + " 12:00:00").c_str(), 1);
                ::setenv("DONT_FAKE_MONOTONIC", "1", 1);
            }
            // Another build of the program to compare with, when given.
            const char* program = std::getenv("VANDREL_FELT_PROGRAM");
            if (!program || !*program) program = VANDREL_PROGRAM;
            ::execl(program, program, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ikutiAnak(pid_);
        return true;
    }

    void berhenti() {
        if (pid_ <= 0) return;
        lepasAnak(pid_);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    bool hidup() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    // The interface thread's time on a processor, and on one or waiting for
    // one, in ms (its scheduler statistics, nanoseconds).
    std::pair<double, double> sibukUtama() const {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/schedstat");
        double jalan = 0, antre = 0;
        f >> jalan >> antre;
        return {jalan / 1e6, (jalan + antre) / 1e6};
    }

    // The processor time used so far, in clock ticks (10 ms).
    long detik() const {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
        std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const auto tutup = s.rfind(')');
        if (tutup == std::string::npos) return 0;
        std::istringstream in(s.substr(tutup + 2));
        std::string x;
        long u = 0, k = 0;
        for (int i = 3; i <= 13; ++i) in >> x;
        in >> u >> k;
        return u + k;
    }

    // Asks the program for its screen map and reads it (empty when the
    // program did not answer within `batas` ms).
    std::vector<Unsur> peta(LayarX& x, double batas = 10000) {
        ::unlink(peta_.c_str());
        ::kill(pid_, SIGUSR1);
        const double akhir = kini() + batas;
        while (kini() < akhir && ::access(peta_.c_str(), R_OK) != 0) x.baca(5);
        std::vector<Unsur> v;
        std::ifstream f(peta_);
        std::string baris;
        while (std::getline(f, baris)) {
            const std::vector<std::string> k = pisah(baris);
            if (k.size() != 7) continue;
            v.push_back({k[0], k[1], k[6], {std::stoi(k[2]), std::stoi(k[3]), std::stoi(k[4]), std::stoi(k[5])}});
        }
        return v;
    }

    // The lists' record: the whole lines written to it from byte `*dari`
    // on (which moves past them), each split at its tabs.
    std::vector<std::vector<std::string>> barisDaftar(std::streamoff* dari) const {
        std::vector<std::vector<std::string>> v;
        std::ifstream f(daftar_, std::ios::binary);
        if (!f) return v;
        f.seekg(*dari);
        std::string baris;
        while (std::getline(f, baris)) {
            if (f.eof()) break;  // a line not yet whole
            *dari += static_cast<std::streamoff>(baris.size()) + 1;
            v.push_back(pisah(baris));
        }
        return v;
    }
    const std::string& pathDaftar() const { return daftar_; }
    std::streamoff ujungDaftar() const {
        std::ifstream f(daftar_, std::ios::binary | std::ios::ate);
        return f ? static_cast<std::streamoff>(f.tellg()) : 0;
    }

    // What the list screen `layar` holds now (its record on SIGUSR2): none
    // when the program did not answer within `batas` ms or has no such list.
    std::optional<IsiDaftar> isiDaftar(LayarX& x, const std::string& layar, double batas = 30000) {
        std::streamoff dari = ujungDaftar();
        ::kill(pid_, SIGUSR2);
        std::optional<IsiDaftar> isi;
        const double akhir = kini() + batas;
        while (kini() < akhir) {
            for (const auto& k : barisDaftar(&dari)) {
                if (k.size() == 1 && k[0] == "akhir") return isi;
                if (k.size() < 9 || k[0] != "isi" || k[1] != layar) continue;
                IsiDaftar i;
                i.baris = std::stoll(k[2]);
                i.total.assign(k.begin() + 4, k.begin() + 9);
                for (std::size_t j = 9; j < k.size(); ++j)
                    if (const auto sama = k[j].rfind('='); sama != std::string::npos)
                        i.ringkasan[k[j].substr(0, sama)] = k[j].substr(sama + 1);
                if (k[3] == "1") i.baris = -2;  // still filling: no list to compare
                isi = std::move(i);
            }
            x.baca(5);
        }
        return std::nullopt;
    }

    static std::vector<std::string> pisah(const std::string& baris) {
        std::vector<std::string> k;
        std::size_t a = 0;
        for (std::size_t b; (b = baris.find('\t', a)) != std::string::npos; a = b + 1) k.push_back(baris.substr(a, b - a));
        k.push_back(baris.substr(a));
        return k;
    }

private:
    QString home_;
    std::string peta_, daftar_;
    pid_t pid_ = -1;
};

// The largest shown widget whose path holds `bagian` and ends with `akhir`.
const Unsur* cari(const std::vector<Unsur>& peta, const std::string& bagian, const std::string& akhir) {
    const Unsur* terbaik = nullptr;
    for (const Unsur& u : peta) {
        if (u.path.find(bagian) == std::string::npos) continue;
        if (u.path.size() < akhir.size() || u.path.compare(u.path.size() - akhir.size(), akhir.size(), akhir) != 0)
            continue;
        if (!terbaik || u.r.w * u.r.h > terbaik->r.w * terbaik->r.h) terbaik = &u;
    }
    return terbaik;
}

const Unsur& harus(const std::vector<Unsur>& peta, const std::string& bagian, const std::string& akhir) {
    const Unsur* u = cari(peta, bagian, akhir);
    if (!u) gagal("not on the screen: " + bagian + " ... " + akhir);
    return *u;
}

// A list's rows and its vertical scroll bar beside them (which grows as
// rows arrive below the ones shown).
Kotak denganGeser(const Unsur& viewport) {
    Kotak k = viewport.r;
    k.w += 18;
    return k;
}

// ------------------------------------------------------------------ the probe

struct HasilLangkah {
    double unanswered = 0;  // longest, ms
    double pertama = -1;    // first drawing on the watched area, from the step's start
    double terakhir = -1;   // last drawing there
    double lama = 0;        // the step, to its end
    double ping = 0;        // longest ping while the pointer was the measure (pings every 3 ms)
    double sibuk = 0;       // longest stretch the interface thread never slept
    double sibukCpu = 0;    // the processor time it ran in such a stretch, at most
    double kerja = -1;      // the program's work ended (its processor share fell)
    // Until the effect is whole: its last drawing, or the work's end after it.
    double utuh() const { return std::max(terakhir, kerja); }
    // What the line reports: the pointer's longest wait, or a ping's when
    // one waited longer (a stall that fell between two pointer moves).
    double terasa() const { return std::max(unanswered, ping); }
    bool selesai = false;
};

class Probe {
public:
    Probe(LayarX& x, Program& p) : x_(x), p_(p) {
        x_.padaGambar = [this](const Kotak& k, double t) { gambar(k, t); };
        x_.padaJawabPing = [this](long n, double t) {
            if (jawab_) *jawab_ = t;
            const auto it = pingTerbang_.find(n);
            if (it == pingTerbang_.end()) return;
            const auto [kirim, ditahan] = it->second;
            pingTerbang_.erase(it);
            // A ping counts while a window held the main window; else the
            // pointer's answer does, and the ping is the second measure.
            if (ditahan) catat(kirim, t);
            else pingTerlama_ = std::max(pingTerlama_, t - std::max(kirim, t0_));
            if (jejak_ && (ditahan || t - kirim >= 20))
                std::fprintf(stderr, "  ping   %9.1f +%6.1f%s\n", kirim - t0_, t - kirim, ditahan ? " held" : "");
        };
        x_.padaPeta = [this](Window, double t) { ubahTahan(t); };
        x_.padaLepas = [this](Window, double t) { ubahTahan(t); };
    }

    // The two buttons; their pictures without and with the pointer.
    void siapkan(const Kotak& a, const Kotak& b) {
        tombol_[0] = a;
        tombol_[1] = b;
        // The upper part of each: the pointer stands on the caption, below.
        for (int i = 0; i < 2; ++i) {
            const Kotak& t = tombol_[i];
            patch_[i] = {t.x + 2, t.y + 2, t.w - 4, t.h * 3 / 5};
        }
        x_.gerak(5, 790);
        tidur(300);
        std::vector<char> dingin[2];
        for (int i = 0; i < 2; ++i) dingin[i] = x_.ambil(patch_[i]);
        for (int i = 0; i < 2; ++i) {
            const Kotak& t = tombol_[i];
            x_.gerak(t.cx(), t.y + t.h * 4 / 5);
            const double batas = kini() + 5000;
            while (kini() < batas && x_.ambil(patch_[i]) == dingin[i]) x_.baca(5);
            if (x_.ambil(patch_[i]) == dingin[i]) gagal("the ribbon button does not answer the pointer");
            tidur(200);
            panas_[i] = x_.ambil(patch_[i]);
        }
        // From one button to the other, each shows the picture it showed.
        for (int k = 0; k < 4; ++k) {
            const int i = k % 2;
            x_.gerak(tombol_[i].cx(), tombol_[i].y + tombol_[i].h * 4 / 5);
            const double batas = kini() + 5000;
            while (kini() < batas && x_.ambil(patch_[i]) != panas_[i]) x_.baca(5);
            if (x_.ambil(patch_[i]) != panas_[i]) gagal("the ribbon button's hover picture is not the same each time");
        }
        x_.gerak(5, 790);
        tidur(200);
        aktif_ = false;
    }

    // Runs the probe for `ms` with nothing else happening.
    HasilLangkah diam(double ms) {
        mulaiLangkah(nullptr);
        jalan(kini() + ms, [] { return false; });
        return akhiri();
    }

    // Lets the program settle (a short probe, not counted).
    void tidur(double ms) {
        const double akhir = kini() + ms;
        while (kini() < akhir) x_.baca(std::min(5.0, akhir - kini()));
    }

    // For a window that ignores input while it works: from the next step on,
    // instead of the pointer's moves, an expose of `dalam` (in the
    // coordinates of window `w`; `layar` on the screen) whenever the one
    // before was answered by drawing there, kJeda ms after; a ping counts
    // whole as while a window holds the main one. 0 ends it.
    void ekspos(Window w, const Kotak& layar = {}, const Kotak& dalam = {}) {
        eksposW_ = w;
        eksposLayar_ = layar;
        eksposDalam_ = dalam;
        eksposKirim_ = -1;
    }

    // Stops the pointer's moves (after the last one was answered) to let the
    // probe press, click or type elsewhere.
    void jeda() {
        const double batas = kini() + 30000;
        while (aktif_ && gerakan_ >= 0 && kini() < batas) langkahSatu(kini() + 2);
        aktif_ = false;
    }

    // From now: the step's clock, and the area that shows its effect. With
    // `diamIkut` the step is quiet only once that area stopped changing too
    // (not for an area with a blinking text cursor).
    void mulaiLangkah(const Kotak* diamati, bool diamIkut = true) {
        diamati_ = diamati ? *diamati : Kotak{};
        diamIkut_ = diamIkut;
        x_.sinkron();
        x_.baca(0);
        sampel_.clear();
        t0_ = kini();
        // On the system's monotonic clock too, to line up with a profile
        // of the program (perf record -k CLOCK_MONOTONIC).
        if (jejak_)
            std::fprintf(stderr, "step at monotonic %.3f s\n",
                         std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
        pertama_ = terakhir_ = -1;
        aktif_ = true;
        gerakan_ = -1;
        berikut_ = kini();
        pingTerbang_.clear();
        pingBerikut_ = kini();
        pingTerlama_ = 0;
        eksposKirim_ = -1;
        eksposBerikut_ = kini();
        sibuk_.clear();
        cpu_.clear();
        cpuBerikut_ = kini();
    }

    // Within the step: from now on watches `diamati` (its drawing counted
    // from now), and the step is quiet only once it stopped changing.
    void amati(const Kotak& diamati) {
        diamati_ = diamati;
        diamIkut_ = true;
        pertama_ = terakhir_ = kini();
    }

    // Runs until `selesai` says so or the program is quiet for 600 ms (when
    // `sampaiTenang`), at most `batas` ms.
    HasilLangkah sampai(const std::function<bool()>& selesai, bool sampaiTenang, double batas = 60000) {
        const double akhir = kini() + batas;
        bool ok = jalan(akhir, [&] {
            if (selesai && selesai()) return true;
            return sampaiTenang && tenang();
        });
        HasilLangkah h = akhiri();
        h.selesai = ok;
        return h;
    }

    // Runs until `syarat` holds and the program is quiet for 600 ms, at
    // most `batas` ms.
    HasilLangkah sampaiTenangSetelah(const std::function<bool()>& syarat, double batas) {
        const bool ok = jalan(kini() + batas, [&] { return syarat() && tenang(); });
        HasilLangkah h = akhiri();
        h.selesai = ok;
        return h;
    }

    // From now on, every drawing on `k` is kept (its time) for
    // gambarSetelah(); an empty area ends it.
    void pantauGambar(const Kotak& k) {
        pantau_ = k;
        gambarPantau_.clear();
    }
    // The first drawing on that area at or after `t`; -1 when none.
    double gambarSetelah(double t) const {
        const auto it = std::lower_bound(gambarPantau_.begin(), gambarPantau_.end(), t);
        return it == gambarPantau_.end() ? -1 : *it;
    }
    // Where each ping's answer is told (its time), for another thread;
    // nullptr ends it.
    void pantauJawab(std::atomic<double>* jawab) { jawab_ = jawab; }

    // The processor share of the probe alone (nothing happening).
    void setDasarCpu(double bagian) { dasarCpu_ = bagian; }
    double cpuBagian(double jendela) const {
        if (cpu_.size() < 2) return 0;
        const auto& [tAkhir, cAkhir] = cpu_.back();
        for (auto it = cpu_.rbegin(); it != cpu_.rend(); ++it)
            if (tAkhir - it->first >= jendela) return (cAkhir - it->second) * 10.0 / (tAkhir - it->first);
        return 1;
    }

private:
    static constexpr double kJeda = 4;
    static constexpr double kSelaPing = 3;

    // The longest stretch in which the interface thread never slept (it
    // ran, or waited for a processor, all but 1 ms between two samples), and
    // the processor time it ran in the stretch that ran longest: what such
    // a stall would last on a machine with a processor free for it. Both
    // bound from above what it left unanswered (work in slices with nothing
    // to wait for between them counts whole).
    std::pair<double, double> bentangSibuk() const {
        double terlama = 0, jalanTerlama = 0, mulai = -1;
        std::size_t awal = 0;
        for (std::size_t i = 1; i < sibuk_.size(); ++i) {
            const Sibuk& a = sibuk_[i - 1];
            const Sibuk& b = sibuk_[i];
            const double tidur = (b.t - a.t) - (b.sibuk - a.sibuk);
            if (tidur < 1) {
                if (mulai < 0) {
                    mulai = a.t;
                    awal = i - 1;
                }
                terlama = std::max(terlama, b.t - mulai);
                jalanTerlama = std::max(jalanTerlama, b.jalan - sibuk_[awal].jalan);
            } else {
                mulai = -1;
            }
        }
        return {terlama, jalanTerlama};
    }

    bool tenang() const {
        const double jendela = 600;
        if (kini() - t0_ < 400 || cpu_.size() < 2) return false;
        // A dialog still up (a progress) is work going on.
        if (x_.adaPenahan()) return false;
        // A list still drawing its rows (or its scroll bar growing) works.
        if (diamIkut_ && terakhir_ >= 0 && kini() - terakhir_ < jendela) return false;
        if (cpu_.back().first - cpu_.front().first < jendela) return false;
        return cpuBagian(jendela) <= batasTenang();
    }
    double batasTenang() const { return std::min(0.9, dasarCpu_ + 0.25); }

    bool jalan(double akhir, const std::function<bool()>& selesai) {
        while (kini() < akhir) {
            if (selesai()) return true;
            if (!p_.hidup()) gagal("the program ended");
            langkahSatu(std::min(akhir, kini() + 5));
        }
        return false;
    }

    void langkahSatu(double sampai) {
        const double t = kini();
        const bool ditahan = x_.adaPenahan();
        if (aktif_ && !eksposW_ && !ditahan && gerakan_ < 0 && t >= berikut_) {
            target_ = 1 - target_;
            const Kotak& b = tombol_[target_];
            // Each visit to a button lands one pixel beside the visit before
            // it. The program drops a move to the very point it last heard of,
            // and it hears of moves it does not act on too (those made while a
            // window held the main one), while moves that queue up while it is
            // busy reach it as their last one only: a move back to the point
            // of such a held move would then never be heard, and the probe,
            // which moves on only once answered, would wait for it forever.
            if (target_ == 0) goyang_ ^= 1;
            x_.gerak(b.cx() + goyang_, b.y + b.h * 4 / 5);
            gerakan_ = kini();
            cekBerikut_ = gerakan_ + 10;
        }
        // A ping every few milliseconds whether or not the ones before were
        // answered: a stall of the interface thread is seen whenever it
        // starts, not only when a pointer move happens to wait on it.
        if (aktif_ && t >= pingBerikut_) {
            if (const Window w = x_.utama()) {
                pingTerbang_[++pingNomor_] = {kini(), ditahan || eksposW_ != 0};
                x_.ping(w, pingNomor_);
            }
            pingBerikut_ = t + kSelaPing;
        }
        if (aktif_ && eksposW_ && eksposKirim_ < 0 && t >= eksposBerikut_) {
            XClearArea(x_.dpy(), eksposW_, eksposDalam_.x, eksposDalam_.y, static_cast<unsigned>(eksposDalam_.w),
                       static_cast<unsigned>(eksposDalam_.h), True);
            XFlush(x_.dpy());
            eksposKirim_ = kini();
        }
        {
            const auto [jalan, sibuk] = p_.sibukUtama();
            sibuk_.push_back({t, jalan, sibuk});
        }
        if (t >= cpuBerikut_) {
            cpu_.emplace_back(t, p_.detik());
            cpuBerikut_ = t + 50;
        }
        double tunggu = sampai - kini();
        if (gerakan_ < 0 && aktif_) tunggu = std::min(tunggu, berikut_ - kini());
        if (aktif_) tunggu = std::min(tunggu, pingBerikut_ - kini());
        if (aktif_ && eksposW_ && eksposKirim_ < 0) tunggu = std::min(tunggu, eksposBerikut_ - kini());
        if (gerakan_ >= 0) tunggu = std::min(tunggu, cekBerikut_ - kini());
        perluCek_ = false;
        x_.baca(std::max(0.0, tunggu));
        // Drawing on the button, or no word from the screen for 10 ms: look.
        if (gerakan_ >= 0 && (perluCek_ || kini() >= cekBerikut_)) {
            cekBerikut_ = kini() + 10;
            const double dilihat = kini();
            if (x_.ambil(patch_[target_]) == panas_[target_]) {
                catat(gerakan_, dilihat);
                gerakan_ = -1;
                berikut_ = dilihat + kJeda;
            }
        }
    }

    void gambar(const Kotak& k, double t) {
        if (pantau_.potong(k.x, k.y, k.w, k.h)) gambarPantau_.push_back(t);
        if (diamati_.potong(k.x, k.y, k.w, k.h)) {
            if (pertama_ < 0) pertama_ = t;
            terakhir_ = t;
        }
        if (gerakan_ >= 0 && patch_[target_].potong(k.x, k.y, k.w, k.h)) perluCek_ = true;
        if (eksposKirim_ >= 0 && eksposLayar_.potong(k.x, k.y, k.w, k.h)) {
            catat(eksposKirim_, t);
            eksposKirim_ = -1;
            eksposBerikut_ = t + kJeda;
        }
    }

    // A window came or went: a move waiting on a held window is answered by
    // nothing; its time counts to this moment.
    void ubahTahan(double t) {
        if (gerakan_ >= 0 && x_.adaPenahan()) {
            catat(gerakan_, t);
            gerakan_ = -1;
            berikut_ = t + kJeda;
        }
    }

    void catat(double mulai, double akhir) {
        sampel_.push_back({std::max(mulai, t0_), akhir});
        if (jejak_) std::fprintf(stderr, "  sample %9.1f +%6.1f\n", mulai - t0_, akhir - mulai);
    }

    HasilLangkah akhiri() {
        const double t = kini();
        HasilLangkah h;
        for (const Sampel& s : sampel_) h.unanswered = std::max(h.unanswered, s.akhir - s.mulai);
        // Still waiting at the end: counted to here.
        if (gerakan_ >= 0 && !x_.adaPenahan()) h.unanswered = std::max(h.unanswered, t - std::max(gerakan_, t0_));
        if (eksposKirim_ >= 0) h.unanswered = std::max(h.unanswered, t - std::max(eksposKirim_, t0_));
        for (const auto& [n, p] : pingTerbang_) {
            const double tunggu = t - std::max(p.first, t0_);
            if (p.second) h.unanswered = std::max(h.unanswered, tunggu);
            else pingTerlama_ = std::max(pingTerlama_, tunggu);
        }
        h.pertama = pertama_ < 0 ? -1 : pertama_ - t0_;
        h.terakhir = terakhir_ < 0 ? -1 : terakhir_ - t0_;
        h.lama = t - t0_;
        h.ping = pingTerlama_;
        std::tie(h.sibuk, h.sibukCpu) = bentangSibuk();
        // The work's end: the last 100 ms in which the program used more of
        // a processor than the probe alone makes it use.
        for (std::size_t i = cpu_.size(); i-- > 2;) {
            const double dt = cpu_[i].first - cpu_[i - 2].first;
            if (dt > 0 && (cpu_[i].second - cpu_[i - 2].second) * 10.0 / dt > batasTenang()) {
                h.kerja = cpu_[i].first - t0_;
                break;
            }
        }
        return h;
    }

    struct Sampel {
        double mulai, akhir;
    };

    LayarX& x_;
    Program& p_;
    Kotak tombol_[2], patch_[2], diamati_;
    std::vector<char> panas_[2];  // each button's picture under the pointer
    int target_ = 1, goyang_ = 0;
    bool aktif_ = false, perluCek_ = false, diamIkut_ = true;
    const bool jejak_ = !qEnvironmentVariableIsEmpty("VANDREL_FELT_JEJAK");  // every sample to stderr
    double gerakan_ = -1, berikut_ = 0, cekBerikut_ = 0;
    // Pings sent and not yet answered: their time and whether a window held
    // the main window then.
    std::map<long, std::pair<double, bool>> pingTerbang_;
    double pingBerikut_ = 0, pingTerlama_ = 0;
    // The expose sent and not yet answered (-1: none), and when the next goes.
    Window eksposW_ = 0;
    Kotak eksposLayar_, eksposDalam_;
    double eksposKirim_ = -1, eksposBerikut_ = 0;
    // The interface thread's time running or waiting to run (ms) as sampled.
    struct Sibuk {
        double t, jalan, sibuk;
    };
    std::vector<Sibuk> sibuk_;
    long pingNomor_ = 0;
    double t0_ = 0, pertama_ = -1, terakhir_ = -1;
    std::vector<Sampel> sampel_;
    std::vector<std::pair<double, long>> cpu_;
    double cpuBerikut_ = 0, dasarCpu_ = 0.3;
    Kotak pantau_;
    std::vector<double> gambarPantau_;  // in the order heard
    std::atomic<double>* jawab_ = nullptr;
};

// ------------------------------------------------------------------ the database copy

// Copies the seed and its kunci.ini into `home`, takes its users out (the
// program then opens without the login), repairs its bills table (the log
// of changed bills, the indexes) and writes database.ini. Returns
// the day of the last payment ("yyyy-MM-dd"), or empty on failure.
QString siapkanSalinan(const QString& seed, const QString& home, QString* salinan) {
    *salinan = QDir(home).filePath(QStringLiteral("bills.db"));
    if (!QFile::copy(seed, *salinan)) return {};
    const QString kunci = QFileInfo(seed).absoluteDir().filePath(QStringLiteral("kunci.ini"));
    if (QFile::exists(kunci) && !QFile::copy(kunci, QDir(home).filePath(QStringLiteral("kunci.ini")))) return {};
    QFile ini(QDir(home).filePath(QStringLiteral("database.ini")));
    if (!ini.open(QIODevice::WriteOnly)) return {};
    ini.write(salinan->toUtf8() + "\r\n");
    ini.close();
    G::LokasiDatabase = *salinan;
    G::Conn = std::make_shared<db::Conn>();
    if (!Koneksi()) return {};
    // The bills table as PENGATURAN's repair leaves a file made before the
    // log of changed bills and the search's index (a new file has both).
    const bool ok = G::Conn->exec(QStringLiteral("DELETE FROM MasterUser")) && PerbaikiTabelMasterTagihan();
    const auto v = G::Conn->scalar(QStringLiteral("SELECT max(Tanggal) FROM PembayaranTagihan"));
    G::Conn = std::make_shared<db::Conn>();
    if (!ok || !v) return {};
    return v->toString().left(10);
}

// Another copy of the program saves: one unpaid bill paid through the
// payment operation, in this process, on its own connection.
bool bayarSatu(const QString& path, const QString& hari) {
    G::LokasiDatabase = path;
    G::Conn = std::make_shared<db::Conn>();
    if (!Koneksi()) return false;
    bool ok = false;
    db::Stmt st = G::Conn->prepare(
        QStringLiteral("SELECT PelangganKode, Kode FROM MasterTagihan WHERE Status = ? LIMIT 1"));
    if (st.ok() && st.bindSemua({payment::kStatusBelumLunas}) && st.next()) {
        const payment::PermintaanBayar p{st.value(0).toString(), st.value(1).toString(), QStringLiteral("100000000"),
                                         QDate::fromString(hari, Qt::ISODate)};
        st = db::Stmt();
        ok = payment::BayarTagihan(*G::Conn, p).status == payment::StatusBayar::Lunas;
    }
    G::Conn = std::make_shared<db::Conn>();
    return ok;
}

// An unpaid bill (its customer and its code) that another copy would not
// pay first: the last one in the file.
std::optional<std::pair<QString, QString>> tagihanBelumLunas(const QString& path) {
    G::LokasiDatabase = path;
    G::Conn = std::make_shared<db::Conn>();
    if (!Koneksi()) return {};
    std::optional<std::pair<QString, QString>> hasil;
    db::Stmt st = G::Conn->prepare(QStringLiteral(
        "SELECT PelangganKode, Kode FROM MasterTagihan WHERE Status = ? ORDER BY rowid DESC LIMIT 1"));
    if (st.ok() && st.bindSemua({payment::kStatusBelumLunas}) && st.next())
        hasil = std::pair{st.value(0).toString(), st.value(1).toString()};
    st = db::Stmt();
    G::Conn = std::make_shared<db::Conn>();
    return hasil;
}

// Whether the bill `kode` is paid in the file.
bool sudahLunas(const QString& path, const QString& kode) {
    G::LokasiDatabase = path;
    G::Conn = std::make_shared<db::Conn>();
    if (!Koneksi()) return false;
    const auto v = G::Conn->scalar(QStringLiteral("SELECT Status FROM MasterTagihan WHERE Kode = ?"), {kode});
    G::Conn = std::make_shared<db::Conn>();
    return v && v->toString() == payment::kStatusLunas;
}

// The seed's bills as a workbook of the year after ("2024" read as "2028"),
// made once and kept in the temporary folder.
QString bukuImpor(const QString& seed) {
    const QFileInfo fi(seed);
    const QString path = QDir::temp().filePath(QStringLiteral("vandrel-felt-%1-%2.xlsx")
                                                    .arg(fi.completeBaseName())
                                                    .arg(fi.lastModified().toSecsSinceEpoch()));
    if (QFile::exists(path)) return path;
    G::LokasiDatabase = seed;
    G::Conn = std::make_shared<db::Conn>();
    if (!Koneksi()) return {};
    const import::Anggota& a = import::AnggotaTagihan();
    QStringList kolom;
    for (const auto& k : a.kolom) kolom << db::kutipNama(k.kolomTabel.last());
    db::Stmt st = G::Conn->prepare(QStringLiteral("SELECT ") + kolom.join(QLatin1Char(',')) +
                                   QStringLiteral(" FROM MasterTagihan ORDER BY rowid"));
    const QString baru = path + QStringLiteral(".baru");
    bool ok = false;
    {
        masters::PenulisXlsx w(baru);
        w.header(a.kolomLembar());
        while (st.next()) {
            for (int c = 0; c < kolom.size(); ++c)
                w.sel(c, st.value(c).toString().replace(QLatin1String("2024"), QLatin1String("2028")));
            w.barisBerikut();
        }
        ok = !st.failed() && w.tutup();
    }
    st = db::Stmt();
    G::Conn = std::make_shared<db::Conn>();
    if (!ok || !QFile::rename(baru, path)) {
        QFile::remove(baru);
        return {};
    }
    return path;
}

// ------------------------------------------------------------------ the steps

struct Sesi {
    LayarX& x;
    Program& p;
    Probe& probe;

    std::vector<Unsur> peta() {
        auto v = p.peta(x);
        if (v.empty()) gagal("the program wrote no screen map");
        return v;
    }

    // Clicks a ribbon button; the step runs until the program is quiet.
    HasilLangkah klikRibbon(const std::string& id, const std::string& layar) {
        const auto v = peta();
        const Unsur& b = harus(v, "RibbonBar1#", "#" + id);
        const Unsur& area = harus(v, "MdiArea", "MdiArea");
        probe.jeda();
        x.klik(b.r.cx(), b.r.y + b.r.h / 2);
        probe.mulaiLangkah(&area.r, false);
        probe.sampai({}, true);
        // The step goes on until the screen's list has stopped growing (its
        // scroll bar grows while rows arrive): a busy machine can make the
        // program's processor share look quiet before.
        const auto sesudah = peta();
        if (!cari(sesudah, layar, layar)) gagal(layar + " did not open from the ribbon");
        probe.amati(denganGeser(harus(sesudah, layar, "qt_scrollarea_viewport")));
        return probe.sampai({}, true);
    }

    // Enter on a message box, once it has the keyboard (again each second).
    void tutupDenganEnter(const std::string& judul) {
        probe.jeda();
        const double batas = kini() + 10000;
        double tekan = kini() + 300;
        while (kini() < batas) {
            if (!terpeta(judul)) return;
            if (kini() >= tekan) {
                x.tekanKunci(XK_Return);
                tekan = kini() + 1000;
            }
            x.baca(10);
        }
        gagal("the window \"" + judul + "\" did not close");
    }

    // Clicks a widget of the screen map; the step runs until the program is
    // quiet (not timed).
    void klikTenang(const std::string& bagian, const std::string& akhir) {
        const auto v = peta();
        const Unsur& u = harus(v, bagian, akhir);
        probe.jeda();
        x.klik(u.r.cx(), u.r.cy());
        probe.mulaiLangkah(nullptr);
        probe.sampai({}, true);
    }

    bool terpeta(const std::string& judul) const {
        for (const auto& [w, j] : x.jendela())
            if (j.terpeta && j.judul.find(judul) != std::string::npos) return true;
        return false;
    }

    void tungguPenahan(bool ada, double batas = 10000) {
        const double akhir = kini() + batas;
        while (kini() < akhir && x.adaPenahan() != ada) x.baca(5);
        if (x.adaPenahan() != ada) gagal(ada ? "no dialog or list opened" : "a dialog or list stayed open");
    }
};

void cetak(const char* nama, const HasilLangkah& h) {
    std::printf("%-52s unanswered %7.1f ms (ping %6.1f, busy %6.1f, its cpu %6.1f)  first drawn %7.1f  "
                "last drawn %7.1f  work ended %7.1f  step %7.1f ms  load %s\n",
                nama, h.unanswered, h.ping, h.sibuk, h.sibukCpu, h.pertama, h.terakhir, h.kerja, h.lama,
                muatan().c_str());
    std::fflush(stdout);
}

void baris(const std::string& nama, const HasilLangkah& h, long rows = 0) {
    tabel::baris(nama.c_str(), rows, -1, h.terasa(), tabel::bawah(100));
}

// The payments register (in front) given a year through its date filter as
// the operator gives it: the first day's drop-down calendar opened, a month
// back with Page Up at a time (each day chosen refills the list), Enter.
// The step is the last month's: from its key to the year's list whole.
HasilLangkah pilihSetahun(Sesi& s) {
    constexpr int kBulan = 11;  // from today − 30 days: a year back
    const auto v = s.peta();
    const Unsur& tanggal = harus(v, "CcPembayaranTagihan", "/TxtTanggal1");
    const Kotak daftar = denganGeser(harus(v, "CcPembayaranTagihan", "qt_scrollarea_viewport"));
    s.probe.jeda();
    s.x.klik(tanggal.r.x + tanggal.r.w - 6, tanggal.r.cy());
    s.tungguPenahan(true);
    s.probe.tidur(300);
    for (int i = 1; i < kBulan; ++i) {
        s.x.tekanKunci(XK_Prior);
        s.probe.tidur(40);
    }
    // The months before (not timed) filled to their end.
    s.probe.mulaiLangkah(nullptr);
    s.probe.sampai({}, true);
    s.x.tekanKunci(XK_Prior);
    s.x.tekanKunci(XK_Return);
    s.probe.mulaiLangkah(&daftar);
    const HasilLangkah h = s.probe.sampai({}, true);
    s.tungguPenahan(false);
    return h;
}

void rentangTanggal(Sesi& s, const std::string& akhir) {
    const HasilLangkah h = pilihSetahun(s);
    cetak(("payments register date filter over a year" + akhir).c_str(), h);
    const std::vector<Unsur> v = s.peta();
    const Unsur* dari = cari(v, "CcPembayaranTagihan", "/InfoTanggal1");
    std::printf("  from %s: the list whole after %.1f ms\n", dari ? dari->teks.c_str() : "?", h.utuh());
    baris("payments register date filter over a year: longest unanswered felt from outside" + akhir, h);
}

// The bills register's search box: `kode` typed over what it held (Enter
// not pressed yet). Returns the list's area.
Kotak ketikCari(Sesi& s, const char* kode) {
    const auto v = s.peta();
    const Unsur& kotak = harus(v, "CcMasterTagihan", "/TxtCari");
    const Kotak daftar = denganGeser(harus(v, "CcMasterTagihan", "qt_scrollarea_viewport"));
    s.probe.jeda();
    s.x.klik(kotak.r.cx(), kotak.r.cy());
    s.probe.tidur(50);
    s.x.tekanKunci(XK_End);
    for (int i = 0; i < 24; ++i) s.x.tekanKunci(XK_BackSpace);
    s.x.ketik(kode);
    s.probe.tidur(50);
    return daftar;
}

// The search of `kode`: typed, then Enter; the step runs until the list is
// filled.
HasilLangkah cariTagihan(Sesi& s, const char* kode) {
    const Kotak daftar = ketikCari(s, kode);
    s.x.tekanKunci(XK_Return);
    s.probe.mulaiLangkah(&daftar);
    return s.probe.sampai({}, true);
}

// The search right after a save, then a later one of the same kind: the
// first is judged against the second.
HasilLangkah cariSetelahSimpan(Sesi& s, const char* kode, const char* kodeNanti, const std::string& nama,
                               const char* ukuran) {
    const HasilLangkah setelah = cariTagihan(s, kode);
    cetak(("bills register search after " + nama).c_str(), setelah);
    const HasilLangkah nanti = cariTagihan(s, kodeNanti);
    cetak("bills register search, a later one", nanti);
    tabel::baris(("bills register search after " + nama + ": whole (" + ukuran + ")").c_str(), 12, nanti.utuh(),
                 setelah.utuh(), tabel::kaliBare(2));
    return setelah;
}

// With the bills register open: a search, another copy's save (a bill
// paid), the same kind of search judged against a later one, and its
// longest unanswered stretch.
void cariSetelahSimpanLain(Sesi& s, const QString& salinan, const QString& hari, const char* ukuran) {
    const HasilLangkah h = cariTagihan(s, "PLG000777");
    cetak("bills register search, the first", h);
    if (!bayarSatu(salinan, hari)) gagal("another copy could not pay a bill");
    const HasilLangkah setelah = cariSetelahSimpan(s, "PLG001234", "PLG002345", "another copy's save", ukuran);
    const std::string akhir = std::string(ukuran) == "1 year" ? "" : std::string(" (") + ukuran + ")";
    baris("bills register search after another copy's save: longest unanswered" + akhir, setelah);
}

// The X window of the program that shows the screen-map rectangle `r`: the
// smallest mapped one holding its middle.
Window jendelaDari(const LayarX& x, const Kotak& r) {
    Window terkecil = 0;
    long luas = 0;
    for (const auto& [w, j] : x.jendela()) {
        if (!j.terpeta || !j.r.potong(r.cx(), r.cy(), 1, 1)) continue;
        const long l = static_cast<long>(j.r.w) * j.r.h;
        if (!terkecil || l < luas) {
            terkecil = w;
            luas = l;
        }
    }
    return terkecil;
}

// "Hapus Data" on the bills of a year: the settings hub from the ribbon, its
// button "Hapus Data", the bills' button in the window that opens and Yes.
// The step runs from Yes until the closing message shows, timed by the
// window's repaint of an expose and by the pings.
void hapusTagihan(Sesi& s) {
    s.klikTenang("RibbonBar1#", "#tab1");  // the ribbon's second tab holds PENGATURAN
    s.klikTenang("RibbonBar1#", "#pengaturan");
    s.klikTenang("FfPengaturan", "/CmdHapusData");
    // The window's first count (half a second after it opens) done.
    s.probe.mulaiLangkah(nullptr);
    s.probe.sampai({}, true);
    const auto v = s.peta();
    const Unsur& jendela = harus(v, "FfDbHapus", "FfDbHapus");
    const Unsur& tombol = harus(v, "FfDbHapus", "/CmdMasterTagihan");
    const Window w = jendelaDari(s.x, jendela.r);
    if (!w) gagal("the window of \"Hapus Data\" is not on the screen");
    const JendelaX& jx = s.x.jendela().at(w);
    // A strip along the window's foot, below its buttons.
    const Kotak dalam{10, jx.r.h - 14, 60, 10};
    const Kotak layar{jx.r.x + dalam.x, jx.r.y + dalam.y, dalam.w, dalam.h};
    s.probe.jeda();
    s.x.klik(tombol.r.cx(), tombol.r.cy());
    s.tungguPenahan(true);
    s.probe.tidur(300);
    s.probe.ekspos(w, layar, dalam);
    // Yes ("y"), again after a second while the question stays.
    for (int i = 0; i < 5 && s.terpeta("HAPUS DATA"); ++i) {
        s.x.tekanKunci('y');
        s.probe.mulaiLangkah(nullptr);
        s.probe.sampai([&] { return !s.terpeta("HAPUS DATA"); }, false, 1000);
    }
    if (s.terpeta("HAPUS DATA")) gagal("the question of \"Hapus Data\" does not take Yes");
    const HasilLangkah h = s.probe.sampai([&] { return s.terpeta("Info"); }, false, 300000);
    s.probe.ekspos(0);
    if (!h.selesai) gagal("no closing message after \"Hapus Data\"");
    cetak("Hapus Data, the bills of a year emptied", h);
    baris("Hapus Data, the bills of a year emptied: longest unanswered felt from outside", h, 240000);
    s.tutupDenganEnter("Info");
}

// The program started on a copy of a seed in a folder of its own (kept
// with VANDREL_FELT_SIMPAN), the probe on it.
struct Jalan {
    Jalan(const std::string& display, LayarX& x, const QString& seed) : probe(x, p), s{x, p, probe} {
        home.setAutoRemove(qEnvironmentVariableIsEmpty("VANDREL_FELT_SIMPAN"));  // kept for a look at its log
        hari = siapkanSalinan(seed, home.path(), &salinan);
        if (hari.isEmpty()) gagal("the seed copy cannot be prepared: " + seed.toStdString());
        if (!p.mulai(home.path(), display, hari)) gagal("vandrel cannot be started");
    }
    QTemporaryDir home;
    QString salinan, hari;
    Program p;
    Probe probe;
    Sesi s;
};

// Waits for the program's main window with its ribbon, readies the probe
// on its two buttons, and runs it with nothing happening: the probe's own
// figure, and the program's processor share then (the quiet threshold).
HasilLangkah siapkanProbe(Sesi& s, const QString& home) {
    std::vector<Unsur> v;
    const double batas = kini() + 60000;
    while (kini() < batas) {
        s.probe.tidur(200);
        if (!s.p.hidup()) gagal("vandrel ended at its start (its log: " + home.toStdString() + "/vandrel.log)");
        // Asked only once it shows a window (the signal's handler is in by then).
        if (!s.x.utama()) continue;
        v = s.p.peta(s.x, 2000);
        if (cari(v, "RibbonBar1#", "#MasterGolongan")) break;
    }
    const Unsur* a = cari(v, "RibbonBar1#", "#MasterWilayah");
    const Unsur* b = cari(v, "RibbonBar1#", "#MasterGolongan");
    if (!a || !b) gagal("the ribbon's WILAYAH and GOLONGAN buttons are not on the screen");
    s.probe.siapkan(a->r, b->r);
    HasilLangkah h = s.probe.diam(2000);
    s.probe.setDasarCpu(s.probe.cpuBagian(1500));
    return h;
}

// ------------------------------------------------------------------ writes behind a fill

// A register whose Refresh is timed while another connection writes behind
// its fill: its name in the table, its screen, the list the SQL check
// queries, and whether it shows totals (their drawing ends the fill; else
// the rows' drawing does).
struct RegisterUji {
    std::string nama;
    std::string layar;
    DaftarUji daftar;
    bool adaTotal = false;
};

struct HasilRefresh {
    HasilLangkah h;
    double lama = -1;  // from the click to the end drawn
    long long baris = -1;
    int ditulis = 0;
    std::string beda;      // why the list is not what SQL gives; empty when it is
    bool dinilai = true;   // false: a write's commit ended after the list was ready
    bool samaSql() const { return !dinilai || beda.empty(); }
};

// The bench's own connection on the program's file, and what its writes
// draw on.
struct KonteksTulis {
    std::shared_ptr<db::Conn> conn;
    std::mt19937 acak{20261215};
    int urut = 0;
};

// The area whose drawing shows a fill's end: the totals, or the rows.
Kotak areaAkhir(const std::vector<Unsur>& v, const RegisterUji& r) {
    if (!r.adaTotal) return denganGeser(harus(v, r.layar, "qt_scrollarea_viewport"));
    Kotak k = harus(v, r.layar, "/total0").r;
    for (const char* t : {"/total1", "/total2"}) {
        const Kotak& b = harus(v, r.layar, t).r;
        const int x2 = std::max(k.x + k.w, b.x + b.w), y2 = std::max(k.y + k.h, b.y + b.h);
        k.x = std::min(k.x, b.x);
        k.y = std::min(k.y, b.y);
        k.w = x2 - k.x;
        k.h = y2 - k.y;
    }
    return k;
}

// The moments (kini() ms) at which the lists' record, from byte *dari on,
// says that the list `layar` was ready; one outside [klik, now] (read on
// another clock than the probe's) is taken as now, when it was seen.
std::vector<double> siapDiCatatan(Program& p, std::streamoff* dari, const std::string& layar, double klik) {
    std::vector<double> v;
    for (const auto& k : p.barisDaftar(dari))
        if (k.size() >= 4 && k[0] == "siap" && k[2] == layar) {
            const double dilihat = kini();
            const double siap = dariMonotonik(std::stod(k[1]));
            v.push_back(siap < klik - 1 || siap > dilihat + 1 ? dilihat : siap);
        }
    return v;
}

// Why what the list `layar` holds now is not what plain SQL on `c` gives
// for `d` (empty when it is); SQL's count of rows in *baris.
std::string bedaSql(Sesi& s, db::Conn& c, const std::string& layar, const DaftarUji& d, long long* baris) {
    const std::optional<IsiDaftar> isi = s.p.isiDaftar(s.x, layar);
    IsiDaftar sql;
    std::string alasan;
    if (!isi)
        alasan = "the program gave no record of its list";
    else if (isi->baris == -2)
        alasan = "the list was filling again";
    else if (!isiMenurutSql(c, d, &sql))
        alasan = "the SQL query failed: " + c.error().toStdString();
    else
        alasan = beda(*isi, sql);
    *baris = sql.baris;
    return alasan;
}

// Refresh clicked while `n` rows are written behind the fill (none: the
// same Refresh alone), planned to fall within `lamaTanpa` ms (the fill
// without writes). The step runs until the list is ready, its end drawn
// and the program quiet; then the list is checked against plain SQL.
HasilRefresh refresh(Sesi& s, KonteksTulis& kt, const RegisterUji& r, int n, double lamaTanpa) {
    // No fill of the list still under way (the step before may have looked
    // quiet while one ran on a busy machine).
    for (const double batas = kini() + 120000;;) {
        const std::optional<IsiDaftar> isi = s.p.isiDaftar(s.x, r.layar);
        if (!isi) gagal(r.nama + ": the program gives no record of its list");
        if (isi->baris != -2) break;
        if (kini() > batas) gagal(r.nama + ": the list is still filling after two minutes");
        s.probe.tidur(200);
    }
    const auto v = s.peta();
    const Unsur& tombol = harus(v, r.layar, "/CmdRefresh");
    const Kotak akhir = areaAkhir(v, r);
    const Kotak daftar = denganGeser(harus(v, r.layar, "qt_scrollarea_viewport"));
    std::vector<std::vector<Tulisan>> kelompok;
    if (n > 0) {
        std::vector<Tulisan> t = rencanakan(*kt.conn, r.daftar, n, kt.acak, &kt.urut);
        if (std::ssize(t) != n) gagal("the writes behind the fill cannot be planned: " + r.nama);
        kelompok = kelompokkan(std::move(t));
    }
    // The groups spread over the fill, a fifth of them kept for its end (a
    // single write too: the last moment is the one a take-in may miss).
    const int g = static_cast<int>(kelompok.size());
    const int diAkhir = g <= 1 ? g : std::max(1, g / 5);
    const int tersebar = g - diAkhir;
    std::streamoff dari = s.p.ujungDaftar();
    s.probe.jeda();
    s.probe.pantauGambar(akhir);
    s.x.klik(tombol.r.cx(), tombol.r.cy());
    const double klik = kini();
    s.probe.mulaiLangkah(&daftar);
    std::vector<double> waktu;
    for (int i = 0; i < tersebar; ++i)
        waktu.push_back(klik + lamaTanpa * (tersebar == 1 ? 0.5 : 0.1 + 0.65 * i / (tersebar - 1)));
    Penulis penulis(kt.conn->kunciBuka(), std::move(kelompok), std::move(waktu), diAkhir, klik, lamaTanpa);
    penulis.setCatatanSiap(s.p.pathDaftar(), dari);
    s.probe.pantauJawab(&penulis.jawabTerakhir);
    if (n > 0) penulis.mulai();
    double siap = -1, dilihat = -1;
    HasilRefresh hasil;
    hasil.h = s.probe.sampaiTenangSetelah(
        [&] {
            if (siap < 0)
                if (const std::vector<double> t = siapDiCatatan(s.p, &dari, r.layar, klik); !t.empty()) {
                    penulis.siap = true;
                    dilihat = kini();
                    siap = t.front();
                }
            return siap >= 0 && (s.probe.gambarSetelah(siap) >= 0 || kini() > dilihat + 5000);
        },
        120000);
    penulis.siap = true;
    penulis.tunggu();
    s.probe.pantauJawab(nullptr);
    if (siap < 0) gagal(r.nama + ": the list was not ready within two minutes of Refresh");
    const double gambar = s.probe.gambarSetelah(siap);
    s.probe.pantauGambar({});
    hasil.lama = (gambar >= 0 ? gambar : siap) - klik;
    hasil.ditulis = penulis.barisDitulis();
    hasil.dinilai = penulis.commitTerakhir() <= siap;
    if (!penulis.galat().empty()) std::printf("  a write failed: %s\n", penulis.galat().c_str());
    hasil.beda = bedaSql(s, *kt.conn, r.layar, r.daftar, &hasil.baris);
    std::printf("  %d of %d rows written behind the fill in %d of %d groups; the list ready %.1f ms after the click, "
                "its end drawn after %.1f ms%s; %lld rows; %s\n",
                hasil.ditulis, n, penulis.kelompokDitulis(), g, siap - klik, hasil.lama,
                gambar >= 0 ? "" : " (not seen drawn: the ready moment counts)", hasil.baris,
                hasil.beda.empty() ? "the list and its totals equal SQL"
                                   : ("NOT equal to SQL: " + hasil.beda).c_str());
    if (!hasil.dinilai)
        std::printf("  a write's commit ended %.1f ms after the list was ready: the check is not judged\n",
                    penulis.commitTerakhir() - siap);
    return hasil;
}

// A line whose target holds only with the list equal to SQL.
void barisSql(const std::string& nama, long long rows, double bare, double kita, const tabel::Target& t,
              bool samaSql) {
    tabel::tulis(nama.c_str(), rows, bare, kita, (t.teks() + ", list = SQL").c_str(),
                 t.tercapai(bare, kita) && samaSql);
}

// Another connection commits one write (the costliest kind for the list)
// before the click: SQLite then drops the whole page cache of every other
// connection to the file, so the next fill reads (and decrypts) its pages
// anew, as does every fill that starts after, or goes on behind, another
// connection's commit.
void tulisSebelumKlik(KonteksTulis& kt, const RegisterUji& r) {
    const std::vector<Tulisan> t = rencanakan(*kt.conn, r.daftar, 1, kt.acak, &kt.urut);
    if (t.size() != 1) gagal("the write before the click cannot be planned: " + r.nama);
    db::Transaksi tr(*kt.conn);
    if (!tr.ok() || !kt.conn->exec(t[0].sql, t[0].nilai) || !tr.commit())
        gagal("the write before the click failed: " + kt.conn->error().toStdString());
}

// The register's Refresh twice without writes (their mean spreads the
// writes over the fill), twice right after another connection's write
// (their mean is the figure the fills with writes are judged against: those
// read their pages anew too), then with 1, 30 and 200 rows written behind
// the fill.
void seriTulisan(Sesi& s, KonteksTulis& kt, const RegisterUji& r) {
    HasilRefresh tanpa[2];
    for (HasilRefresh& t : tanpa) {
        t = refresh(s, kt, r, 0, 0);
        cetak((r.nama + ", Refresh without writes").c_str(), t.h);
    }
    const double lamaTanpa = (tanpa[0].lama + tanpa[1].lama) / 2;
    barisSql(r.nama + ", Refresh without writes: longest unanswered", tanpa[1].baris, -1,
             std::max(tanpa[0].h.terasa(), tanpa[1].h.terasa()), tabel::bawah(100),
             tanpa[0].samaSql() && tanpa[1].samaSql());
    HasilRefresh dingin[2];
    for (HasilRefresh& d : dingin) {
        tulisSebelumKlik(kt, r);
        d = refresh(s, kt, r, 0, 0);
        cetak((r.nama + ", Refresh after another connection's write").c_str(), d.h);
    }
    const double lamaDingin = (dingin[0].lama + dingin[1].lama) / 2;
    barisSql(r.nama + ", Refresh after another connection's write \u00f7 without", dingin[1].baris, lamaTanpa,
             lamaDingin, tabel::tanpa(), dingin[0].samaSql() && dingin[1].samaSql());
    for (const int n : {1, 30, 200}) {
        const std::string nama = r.nama + ", with " + std::to_string(n) + " writes behind the fill";
        // A fill quicker than the ones without writes ends before the last
        // writes: again with them earlier (at most twice).
        HasilRefresh h;
        double skala = 1;
        for (int coba = 0; coba < 3; ++coba, skala *= 0.6) {
            h = refresh(s, kt, r, n, skala * lamaTanpa);
            cetak(nama.c_str(), h.h);
            if (h.ditulis == n) break;
            std::printf("  only %d of %d rows were written before the list was ready\n", h.ditulis, n);
        }
        // Lines of fewer writes than their name says do not hold.
        const bool ok = h.samaSql() && h.ditulis == n;
        barisSql(nama + ": longest unanswered", h.baris, -1, h.h.terasa(), tabel::bawah(100), ok);
        barisSql(nama + " \u00f7 after another connection's write", h.baris, lamaDingin, h.lama,
                 tabel::kaliBare(1.25), ok);
        // Against the warm Refresh, as it was judged before: shown only.
        tabel::baris((nama + " \u00f7 without").c_str(), h.baris, lamaTanpa, h.lama, tabel::tanpa());
    }
}

// The registers' Refresh with another connection writing behind the fill,
// on the three-year seed: the payments register over a year's range and
// whole, then the bills register whole.
// The bench's own connection on the program's file (the one `salinan`),
// for the SQL side of the checks and the writes it plans.
std::shared_ptr<db::Conn> bukaSendiri(const QString& salinan) {
    G::LokasiDatabase = salinan;
    G::Conn = std::make_shared<db::Conn>();
    if (!Koneksi()) gagal("the bench cannot open the program's file");
    std::shared_ptr<db::Conn> c = G::Conn;
    G::Conn = std::make_shared<db::Conn>();
    return c;
}

// The payments register's list as its date filter shows it now.
DaftarUji rentangLayar(Sesi& s) {
    const auto v = s.peta();
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const auto tanggal = [&](const char* nama) {
        return en.toDate(QString::fromStdString(harus(v, "CcPembayaranTagihan", nama).teks),
                         QStringLiteral("dd-MMM-yyyy"));
    };
    const DaftarUji rentang{DaftarUji::Jenis::BayarRentang, tanggal("/InfoTanggal1"), tanggal("/InfoTanggal2"), {}};
    if (!rentang.dari.isValid() || !rentang.sampai.isValid()) gagal("the payments register's dates cannot be read");
    return rentang;
}

void sesiTulisan(const std::string& display, LayarX& x, const QString& seed) {
    Jalan j(display, x, seed);
    Sesi& s = j.s;
    cetak("the same probe, nothing happening (3 years, writes behind the fill)", siapkanProbe(s, j.home.path()));
    KonteksTulis kt{bukaSendiri(j.salinan)};

    s.klikRibbon("PembayaranTagihan", "CcPembayaranTagihan");
    (void)pilihSetahun(s);
    seriTulisan(s, kt, {"payments register, a year's range", "CcPembayaranTagihan", rentangLayar(s), true});

    // The filter off: the whole list.
    s.klikTenang("CcPembayaranTagihan", "/OpsiFilterTanggal");
    seriTulisan(s, kt, {"payments register, whole list", "CcPembayaranTagihan", {}, true});

    s.klikRibbon("MasterTagihan", "CcMasterTagihan");
    seriTulisan(s, kt,
                {"bills register, whole list", "CcMasterTagihan", {DaftarUji::Jenis::Tagihan, {}, {}, {}}, false});
}

// ------------------------------------------------------------------ under another copy's write lock

// How long another copy holds the write lock over an action; how long after
// it let go a window may still hold the main one before the probe takes it
// for a message left for the operator (and answers it); and how long after
// it let go the action's effect may take to come.
constexpr double kTahanKunciMs = 3000;
constexpr double kPesanTertinggalMs = 2000;
constexpr double kEfekSetelahLepasMs = 20000;
constexpr double kSelaTenangMs = 700;

// A step done while another copy held the write lock: its figures, and the
// text of a message the program left up after the lock went (answered;
// empty when none).
struct HasilKunci {
    HasilLangkah h;
    std::string pesan;
};

// What a window holding the main one says: a message box's text, else its
// title.
std::string teksPenahan(Sesi& s) {
    const std::vector<Unsur> v = s.p.peta(s.x);
    if (const Unsur* u = cari(v, "qt_msgbox_label", "qt_msgbox_label")) return u->teks;
    for (const auto& [w, j] : s.x.jendela())
        if (j.terpeta && j.menahan) return "a window \"" + j.judul + "\"";
    return "a window";
}

// Enter on whatever window holds the main one (Escape after five tries),
// until none does.
void jawabPenahan(Sesi& s) {
    s.probe.jeda();
    for (int i = 0; i < 10 && s.x.adaPenahan(); ++i) {
        s.x.tekanKunci(i < 5 ? XK_Return : XK_Escape);
        const double batas = kini() + 1000;
        while (kini() < batas && s.x.adaPenahan()) s.x.baca(10);
    }
    if (s.x.adaPenahan()) gagal("a window left up after another copy's lock went does not close");
}

// `aksi` (the operator's click or keys) done right after another connection
// took the write lock (with `tulisan` made inside it, committed as it lets
// go), held kTahanKunciMs. The step runs until the lock went and
// `selesai(when it went)` says the action's effect came (or a window still
// holds the main one kPesanTertinggalMs after, or kEfekSetelahLepasMs
// passed), then until the program is quiet (at least kSelaTenangMs after
// the lock went).
HasilKunci diBawahKunci(Sesi& s, const std::shared_ptr<const db::KunciBuka>& kb, const Kotak* diamati,
                        const std::function<void()>& aksi, const std::function<bool(double)>& selesai,
                        std::vector<Tulisan> tulisan = {}) {
    s.probe.jeda();
    PemegangKunci kunci(kb, kTahanKunciMs, std::move(tulisan));
    if (!kunci.mulai()) gagal("another connection cannot take the write lock: " + kunci.galat());
    aksi();
    s.probe.mulaiLangkah(diamati);
    double ditahan = -1;
    const auto tertinggal = [&] {
        const double lepas = kunci.dilepas();
        if (lepas < 0 || !s.x.adaPenahan()) {
            ditahan = -1;
            return false;
        }
        if (ditahan < 0) ditahan = kini();
        return kini() - std::max(ditahan, lepas) >= kPesanTertinggalMs;
    };
    HasilKunci r;
    r.h = s.probe.sampai(
        [&] {
            const double lepas = kunci.dilepas();
            return lepas >= 0 && (tertinggal() || selesai(lepas) || kini() > lepas + kEfekSetelahLepasMs);
        },
        false, kTahanKunciMs + kEfekSetelahLepasMs + 10000);
    // Quiet only from a processor share measured after the lock went (the
    // program slept while it waited for it).
    r.h = s.probe.sampai([&] { return tertinggal() || kini() > kunci.dilepas() + kSelaTenangMs; }, false);
    if (!tertinggal()) r.h = s.probe.sampai(tertinggal, true, 30000);
    if (kunci.dilepas() >= 0 && !kunci.galat().empty()) std::printf("  the lock: %s\n", kunci.galat().c_str());
    if (s.x.adaPenahan()) {
        r.pesan = teksPenahan(s);
        std::printf("  left up after the lock went: %s (answered)\n", r.pesan.c_str());
        jawabPenahan(s);
    }
    return r;
}

// `a`, then `b` after a semicolon when there is a `b`.
std::string gabungAlasan(const std::string& a, const std::string& b) { return b.empty() ? a : a + "; " + b; }

// The line of an action done under another copy's write lock: it holds
// when the window answered within 100 ms all the while, no message was
// left up, and what `syarat` asks of the action's effect came (`alasan`
// empty; else why not).
void barisKunci(const std::string& aksi, long long rows, const HasilKunci& r, const std::string& syarat,
                std::string alasan) {
    if (!r.pesan.empty()) alasan = gabungAlasan("a message left up: " + r.pesan, alasan);
    std::printf("  %s: %s\n", syarat.c_str(), alasan.empty() ? "yes" : ("no, " + alasan).c_str());
    tabel::tulis((aksi + " while another copy holds the write lock: longest unanswered").c_str(), rows, -1,
                 r.h.terasa(), ("<100 ms, " + syarat).c_str(), r.h.terasa() < 100 && alasan.empty());
}

// A list's Refresh or search (`aksi`: its click, or the Enter that starts
// it) under another copy's write lock, with `tulisan` committed as the lock
// goes; the list must be ready after the lock went and then equal plain
// SQL's `d`.
void daftarDiBawahKunci(Sesi& s, db::Conn& c, const std::string& nama, const std::string& layar, const DaftarUji& d,
                        const std::function<void()>& aksi, std::vector<Tulisan> tulisan = {}) {
    const Kotak daftar = denganGeser(harus(s.peta(), layar, "qt_scrollarea_viewport"));
    std::streamoff dari = s.p.ujungDaftar();
    double klik = -1, siap = -1;
    const HasilKunci r = diBawahKunci(
        s, c.kunciBuka(), &daftar,
        [&] {
            aksi();
            klik = kini();
        },
        [&](double lepas) {
            for (const double t : siapDiCatatan(s.p, &dari, layar, klik))
                if (siap < 0 && t >= lepas) siap = t;
            return siap >= 0;
        },
        std::move(tulisan));
    cetak(nama.c_str(), r.h);
    long long baris = -1;
    std::string alasan = bedaSql(s, c, layar, d, &baris);
    if (siap < 0) alasan = gabungAlasan("the list was not ready after the lock went", alasan);
    std::printf("  the list ready %.1f ms after the action; %lld rows\n", siap < 0 ? -1 : siap - klik, baris);
    barisKunci(nama, baris, r, "list = SQL", alasan);
}

// The payment screen, open on an empty entry: `kode` typed into its
// customer box under another copy's write lock. The customer must be shown
// (the name the file holds) after the lock went, the typed code whole.
void kodeDiBawahKunci(Sesi& s, db::Conn& c, const QString& kode) {
    s.klikTenang("CcTagihanBayar", "/TxtPelangganKode");
    const Kotak nama = harus(s.peta(), "CcTagihanBayar", "/TxtPelangganNama").r;
    s.probe.pantauGambar(nama);
    const HasilKunci r = diBawahKunci(
        s, c.kunciBuka(), nullptr, [&] { s.x.ketik(kode.toStdString()); },
        [&](double lepas) { return s.probe.gambarSetelah(lepas) >= 0; });
    s.probe.pantauGambar({});
    const std::string judul = "payment screen, a typed customer code";
    cetak(judul.c_str(), r.h);
    const auto v = s.peta();
    const Unsur* kotak = cari(v, "CcTagihanBayar", "/TxtPelangganKode");
    const Unsur* tampil = cari(v, "CcTagihanBayar", "/TxtPelangganNama");
    const auto sql = c.scalar(QStringLiteral("SELECT Nama FROM MasterPelanggan WHERE Kode = ?"), {kode});
    std::string alasan;
    if (!sql) alasan = "the SQL query failed: " + c.error().toStdString();
    else if (!kotak || kotak->teks != kode.toStdString())
        alasan = "the box holds \"" + (kotak ? kotak->teks : std::string()) + "\", not the code typed";
    else if (!tampil || QString::fromStdString(tampil->teks).trimmed() != sql->toString().trimmed())
        alasan = "the name shown is \"" + (tampil ? tampil->teks : std::string()) + "\", the file holds \"" +
                 sql->toString().toStdString() + "\"";
    barisKunci(judul, 0, r, "customer shown", alasan);
}

// Simpan on the payment screen (a customer and an amount in) under another
// copy's write lock: the bill it shows must be paid once after the lock
// went.
void simpanDiBawahKunci(Sesi& s, db::Conn& c) {
    const auto v = s.peta();
    const Unsur& tombol = harus(v, "CcTagihanBayar", "/CmdSimpan");
    const QString tagihan = QString::fromStdString(harus(v, "CcTagihanBayar", "/TxtTagihanKode").teks);
    // The save's end is the program quiet after the lock went (a drawing
    // would not tell it: a text cursor blinks on the screen).
    const HasilKunci r = diBawahKunci(
        s, c.kunciBuka(), nullptr, [&] { s.x.klik(tombol.r.cx(), tombol.r.cy()); }, [](double) { return true; });
    const std::string judul = "payment screen, Simpan";
    cetak(judul.c_str(), r.h);
    const auto n = c.scalar(QStringLiteral("SELECT count(*) FROM PembayaranTagihan WHERE TagihanKode = ?"), {tagihan});
    std::string alasan;
    if (tagihan.isEmpty()) alasan = "no bill was on the screen";
    else if (!n) alasan = "the SQL query failed: " + c.error().toStdString();
    else if (n->toLongLong() != 1)
        alasan = "the bill " + tagihan.toStdString() + " has " + std::to_string(n->toLongLong()) + " payments";
    barisKunci(judul, 1, r, "paid once", alasan);
}

// Each action while another copy holds the file's write lock (another
// connection's BEGIN EXCLUSIVE, taken right before it and held
// kTahanKunciMs): a customer code typed on the payment screen and its
// Simpan, then the payments register's Refresh (whole list), the bills
// register's Refresh and a search there (after another search). A
// Refresh's lock ends with a write committed, as another copy's long write
// does, that the list must show.
void sesiKunci(const std::string& display, LayarX& x, const QString& seed, const char* ukuran) {
    Jalan j(display, x, seed);
    Sesi& s = j.s;
    cetak((std::string("the same probe, nothing happening (") + ukuran + ", the write lock held)").c_str(),
          siapkanProbe(s, j.home.path()));
    const auto bayar = tagihanBelumLunas(j.salinan);
    if (!bayar) gagal("the seed copy has no unpaid bill");
    KonteksTulis kt{bukaSendiri(j.salinan)};
    db::Conn& c = *kt.conn;

    s.klikRibbon("PembayaranTagihan", "CcPembayaranTagihan");
    s.klikTenang("CcPembayaranTagihan", "/CmdTambah");
    kodeDiBawahKunci(s, c, bayar->first);
    s.klikTenang("CcTagihanBayar", "/TxtPembayaran");
    x.ketik("100000000");
    s.probe.mulaiLangkah(nullptr);
    s.probe.sampai({}, true);
    simpanDiBawahKunci(s, c);
    s.klikTenang("CcTagihanBayar", "/CmdClose");

    // The filter off: the whole list.
    s.klikTenang("CcPembayaranTagihan", "/OpsiFilterTanggal");
    const auto refresh = [&](const std::string& nama, const std::string& layar, const DaftarUji& d) {
        std::vector<Tulisan> t = rencanakan(c, d, 1, kt.acak, &kt.urut);
        if (t.size() != 1) gagal("the write under the lock cannot be planned: " + nama);
        const Unsur tombol = harus(s.peta(), layar, "/CmdRefresh");
        daftarDiBawahKunci(s, c, nama + " Refresh", layar, d, [&] { s.x.klik(tombol.r.cx(), tombol.r.cy()); },
                           std::move(t));
    };
    refresh("payments register", "CcPembayaranTagihan", {});

    s.klikRibbon("MasterTagihan", "CcMasterTagihan");
    refresh("bills register", "CcMasterTagihan", {DaftarUji::Jenis::Tagihan, {}, {}, {}});
    // A search before (not timed): the copy of searched text made, as it
    // is after the operator's first search.
    (void)cariTagihan(s, "PLG000777");
    const char* dicari = "PLG000123";
    (void)ketikCari(s, dicari);
    daftarDiBawahKunci(s, c, "bills register search", "CcMasterTagihan",
                       {DaftarUji::Jenis::TagihanCari, {}, {}, QString::fromLatin1(dicari)},
                       [&] { s.x.tekanKunci(XK_Return); });
}

// One program on one seed. `lengkap`: the one-year run with the search after
// another copy's save and the import; the other runs end with the search
// after another copy's save.
void satuSesi(const std::string& display, LayarX& x, const QString& seed, const char* ukuran, bool lengkap,
              const QString& buku, bool hapus = false) {
    Jalan j(display, x, seed);
    Sesi& s = j.s;
    Probe& probe = j.probe;
    const QString& salinan = j.salinan;
    const QString& hari = j.hari;
    std::vector<Unsur> v;
    const std::string akhir = std::string(" (") + ukuran + ")";

    // Nothing happening: the probe's own figure and the program's share of
    // a processor while only the probe moves the pointer.
    {
        const HasilLangkah h = siapkanProbe(s, j.home.path());
        std::printf("probe alone: program's processor share %.0f%%\n", probe.cpuBagian(1500) * 100);
        cetak(("the same probe, nothing happening" + akhir).c_str(), h);
        if (lengkap) tabel::baris("the same probe, nothing happening", 0, -1, h.terasa(), tabel::tanpa());
    }
    if (hapus) {
        hapusTagihan(s);
        return;
    }

    const QString langkah = qEnvironmentVariable("VANDREL_FELT_LANGKAH");
    const bool hanyaCari = langkah == QLatin1String("cari");
    HasilLangkah h;
    if (!hanyaCari) {
        h = s.klikRibbon("PembayaranTagihan", "CcPembayaranTagihan");
        cetak(("PEMBAYARAN opened from the ribbon" + akhir).c_str(), h);
        baris("PEMBAYARAN opened from the ribbon: longest unanswered felt from outside" + akhir, h);
        rentangTanggal(s, akhir);
    }
    if (langkah == QLatin1String("bayar")) return;

    h = s.klikRibbon("MasterTagihan", "CcMasterTagihan");
    cetak(("TAGIHAN opened from the ribbon" + akhir).c_str(), h);
    baris("TAGIHAN opened from the ribbon: longest unanswered felt from outside" + akhir, h);

    // The month filter: the month box's drop-down list opened with the
    // pointer, the month typed (the list's search), Enter.
    {
        v = s.peta();
        const Unsur& bulan = harus(v, "CcMasterTagihan", "/TxtTahunBulan");
        const Kotak daftar = denganGeser(harus(v, "CcMasterTagihan", "qt_scrollarea_viewport"));
        probe.jeda();
        x.klik(bulan.r.x + bulan.r.w - 6, bulan.r.cy());
        s.tungguPenahan(true);
        probe.tidur(300);
        x.ketik(qEnvironmentVariable("VANDREL_FELT_BULAN", QStringLiteral("202412")).toStdString());
        probe.tidur(100);
        x.tekanKunci(XK_Return);
        probe.mulaiLangkah(&daftar);
        h = probe.sampai({}, true);
        v = s.peta();
        const Unsur* hasil = cari(v, "CcMasterTagihan", "/TxtTahunBulan");
        const std::string harap = qEnvironmentVariable("VANDREL_FELT_BULAN", QStringLiteral("202412")).toStdString();
        if (!hasil || hasil->teks != harap)
            gagal("the month box shows \"" + (hasil ? hasil->teks : std::string()) + "\", not " + harap);
        cetak(("bills register month filter" + akhir).c_str(), h);
        baris("bills register month filter: longest unanswered felt from outside" + akhir, h);
    }
    if (!lengkap || hanyaCari) {
        cariSetelahSimpanLain(s, salinan, hari, ukuran);
        return;
    }

    // A search, another copy's save, the same kind of search, a later one.
    {
        cariSetelahSimpanLain(s, salinan, hari, ukuran);

        // This copy's own save: a bill paid on the payment screen, opened
        // from the payments register's add button; then the same kind of
        // search in the bills register, and a later one.
        const auto bayar = tagihanBelumLunas(salinan);
        if (!bayar) gagal("the seed copy has no unpaid bill");
        s.klikRibbon("PembayaranTagihan", "CcPembayaranTagihan");
        s.klikTenang("CcPembayaranTagihan", "/CmdTambah");
        s.klikTenang("CcTagihanBayar", "/TxtPelangganKode");
        x.ketik(bayar->first.toStdString());
        probe.mulaiLangkah(nullptr);
        probe.sampai({}, true);
        s.klikTenang("CcTagihanBayar", "/TxtPembayaran");
        x.ketik("100000000");
        probe.mulaiLangkah(nullptr);
        probe.sampai({}, true);
        s.klikTenang("CcTagihanBayar", "/CmdSimpan");
        if (!sudahLunas(salinan, bayar->second))
            gagal("the payment screen did not pay the bill " + bayar->second.toStdString());
        s.klikTenang("CcTagihanBayar", "/CmdClose");
        s.klikRibbon("MasterTagihan", "CcMasterTagihan");
        (void)cariSetelahSimpan(s, "PLG003456", "PLG004567", "this copy's own save", ukuran);
    }

    // The import: from the register's button, the file dialog typed into,
    // the sheet chosen, PROSES and Yes.
    if (buku.isEmpty()) return;
    {
        v = s.peta();
        const Unsur& tombol = harus(v, "CcMasterTagihan", "/CmdImport");
        probe.jeda();
        x.klik(tombol.r.cx(), tombol.r.cy());
        probe.mulaiLangkah(nullptr);
        probe.sampai({}, true);
        v = s.peta();
        const Unsur& cariFile = harus(v, "CcMasterTagihanImport", "/CmdCari");
        probe.jeda();
        x.klik(cariFile.r.cx(), cariFile.r.cy());
        s.tungguPenahan(true);
        probe.tidur(500);
        x.ketik(buku.toStdString());
        probe.tidur(100);
        x.tekanKunci(XK_Return);
        s.tungguPenahan(false);
        probe.mulaiLangkah(nullptr);
        probe.sampai({}, true);
        v = s.peta();
        const Unsur& lembar = harus(v, "CcMasterTagihanImport", "/cmbSheets");
        const Kotak pratinjau = denganGeser(harus(v, "CcMasterTagihanImport", "qt_scrollarea_viewport"));
        probe.jeda();
        x.klik(lembar.r.cx(), lembar.r.cy());
        s.tungguPenahan(true);
        probe.tidur(300);
        x.tekanKunci(XK_Down);
        probe.tidur(50);
        x.tekanKunci(XK_Return);
        probe.mulaiLangkah(&pratinjau);
        h = probe.sampai({}, true);
        cetak("import: sheet handed to the preview", h);
        if (h.terakhir < 0) gagal("the preview was not drawn");
        baris("import: sheet handed to the preview: longest unanswered", h, 240000);

        v = s.peta();
        const Unsur& proses = harus(v, "CcMasterTagihanImport", "/CmdProses");
        probe.jeda();
        x.klik(proses.r.cx(), proses.r.cy());
        s.tungguPenahan(true);
        probe.tidur(300);
        // Yes ("y"), again after a second while the question stays (its
        // window may not have had the keyboard yet).
        for (int i = 0; i < 5 && s.terpeta("Konfirmasi"); ++i) {
            x.tekanKunci('y');
            probe.mulaiLangkah(nullptr);
            probe.sampai([&] { return !s.terpeta("Konfirmasi"); }, false, 1000);
        }
        if (s.terpeta("Konfirmasi")) gagal("the import's question does not take Yes");
        h = probe.sampai([&] { return s.terpeta("Status Import"); }, false, 300000);
        if (!h.selesai) gagal("no \"Status Import\" after the import");
        cetak("import bills into a year", h);
        baris("import bills into a year: longest unanswered (1 year)", h, 240000);
        s.tutupDenganEnter("Status Import");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString seed1 = qEnvironmentVariable("VANDREL_SEED_DB");
    const QString seed3 = qEnvironmentVariable("VANDREL_SEED_DB3");
    if (seed1.isEmpty() || !QFile::exists(seed1)) {
        std::fprintf(stderr, "bench_felt: no seed (VANDREL_SEED_DB); run it through bench/run\n");
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    pasangPenghentian();
    Xvfb xvfb;
    std::string pesan;
    if (!xvfb.mulai(1280, 800, &pesan)) {
        std::fprintf(stderr, "bench_felt: %s\n", pesan.c_str());
        return 1;
    }
    try {
        LayarX x;
        if (!x.buka(xvfb.display(), &pesan)) gagal(pesan);
        std::printf("load at start: %s\n", muatan().c_str());
        // "Hapus Data" empties the bills: a session of its own, on a copy
        // of the one-year seed.
        const QString langkah = qEnvironmentVariable("VANDREL_FELT_LANGKAH");
        const bool hanyaHapus = langkah == QLatin1String("hapus");
        const bool hanyaTulis = langkah == QLatin1String("tulis");
        const bool hanyaKunci = langkah == QLatin1String("kunci");
        const bool ada3 = !seed3.isEmpty() && QFile::exists(seed3);
        if (!hanyaHapus && !hanyaTulis && !hanyaKunci) {
            const QString buku = bukuImpor(seed1);
            if (buku.isEmpty()) std::printf("the import workbook could not be made: no import lines\n");
            satuSesi(xvfb.display(), x, seed1, "1 year", true, buku);
            if (ada3) satuSesi(xvfb.display(), x, seed3, "3 years", false, {});
            else std::printf("no three-year seed (VANDREL_SEED_DB3)\n");
        }
        if (ada3 && (langkah.isEmpty() || hanyaTulis)) sesiTulisan(xvfb.display(), x, seed3);
        if (langkah.isEmpty() || hanyaKunci)
            sesiKunci(xvfb.display(), x, ada3 ? seed3 : seed1, ada3 ? "3 years" : "1 year");
        if (langkah != QLatin1String("bayar") && !hanyaTulis && !hanyaKunci)
            satuSesi(xvfb.display(), x, seed1, "1 year", false, {}, true);
        std::printf("load at end: %s\n", muatan().c_str());
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}
