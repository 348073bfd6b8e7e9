#pragma once
// Small pieces every benchmark uses: milliseconds of a timer, a shell that
// opens nothing (exports would otherwise start the desktop's program), and
// keeping a run on one processor.
#include "platform/shell.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sched.h>
#include <time.h>
#include <string>

namespace vandrel::bench {

// Every fill of the two registers (first fill, refill, full fill, a range,
// the customer box's refill) against its bare query.
inline constexpr double kIsiKaliBare = 1.3;

// A step of a benchmark's setup or run that failed says so on the error
// stream (the figures after it measure less than they claim); gives `ok`.
inline bool lapor(bool ok, const char* langkah) {
    if (!ok) std::fprintf(stderr, "%s gagal\n", langkah);
    return ok;
}

inline double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// The processor time this process has used, in ms: beside a figure of the
// clock on the wall, what a busy machine does not add to.
inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The best of `kali` runs of `f`, each timed whole; `pertama` gets the first.
inline double terbaik(int kali, const std::function<void()>& f, double* pertama = nullptr) {
    double best = 1e300;
    for (int k = 0; k < kali; ++k) {
        QElapsedTimer t;
        t.start();
        f();
        const double satu = ms(t);
        best = std::min(best, satu);
        if (k == 0 && pertama) *pertama = satu;
    }
    return best;
}

// The best of `kali` runs each of the bare query `bare` and of the
// program's `kita`, run by turns (the bare one first). The machines these run
// on change pace over seconds (a virtual machine beside others: the same
// bare query took 130 ms, then 200 ms, a minute apart), and a figure taken
// while the other waits measured the machine as much as the program: by
// turns, both meet each pace. `pertama` gets the program's first run.
inline void terbaikBergantian(int kali, const std::function<void()>& bare, const std::function<void()>& kita,
                              double* bareMs, double* kitaMs, double* pertama = nullptr) {
    *bareMs = *kitaMs = 1e300;
    for (int k = 0; k < kali; ++k) {
        QElapsedTimer t;
        t.start();
        bare();
        *bareMs = std::min(*bareMs, ms(t));
        t.restart();
        kita();
        const double satu = ms(t);
        *kitaMs = std::min(*kitaMs, satu);
        if (k == 0 && pertama) *pertama = satu;
    }
}

// Keeps the calling process on the processor it runs on. Moved between the
// machine's processors (each move leaving the caches behind) the same run
// of a list fill measured up to a third slower, the bare query and the
// program alike, which hid any change under the noise. For benchmarks whose
// work runs on one thread.
inline void satuProsesor() {
    cpu_set_t cpu;
    CPU_ZERO(&cpu);
    CPU_SET(sched_getcpu(), &cpu);
    sched_setaffinity(0, sizeof cpu, &cpu);
}

// A figure of this process's /proc/self/status in kB ("VmRSS:", "VmHWM:"),
// 0 when it cannot be read.
inline long statusKb(const char* kunci) {
    std::ifstream f("/proc/self/status");
    std::string baris;
    const std::size_t n = std::strlen(kunci);
    while (std::getline(f, baris))
        if (baris.compare(0, n, kunci) == 0) return std::stol(baris.substr(n));
    return 0;
}

// The process's peak resident memory so far, in MB.
inline long puncakMb() { return statusKb("VmHWM:") / 1024; }

class ShellDiam : public Shell {
public:
    bool bukaFile(const QString&) override { return true; }
    bool jalankan(const QString&, const QStringList&, bool) override { return true; }
    bool mulaiUlang() override { return true; }
};

}  // namespace vandrel::bench
