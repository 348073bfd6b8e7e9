#pragma once
// The one line per measured workload that bench/run gathers into its table:
//
//   TABEL<TAB>workload<TAB>rows<TAB>bare_ms<TAB>program_ms<TAB>target<TAB>holds
//
// Use:
//
//   #include "tabel.h"                         (bench/ is on the include path)
//   tabel::baris("bills register: full fill", 240000, bare, kita,
//                tabel::kaliDanBawah(1.5, 1000));   // "<=1.5x bare and <1000 ms"
//   tabel::baris("billing: 1000 ticks", 1000, -1, kita, tabel::bawah(50));
//   tabel::baris("db: schema repair", 0, -1, kita, tabel::tanpa());
//   tabel::tulis("bills register: html page", n, -1, kita, "<2000 ms, memory below page/4", ok);
//
// A bare figure below zero prints "-" (no bare figure). Figures print with one
// decimal; whether the target holds is decided on the unrounded figures. The
// line is flushed at once, so a bench that stops later still leaves it.
#include <cstdio>
#include <string>

namespace vandrel::tabel {

// A target: the program's figure at most `kali` times the bare one, and/or
// under `ms` milliseconds (0 = that part is not asked).
struct Target {
    double kali = 0;
    double ms = 0;

    bool ada() const { return kali > 0 || ms > 0; }

    std::string teks() const {
        char b[64];
        std::string t;
        if (kali > 0) {
            std::snprintf(b, sizeof b, "<=%gx bare", kali);
            t = b;
        }
        if (ms > 0) {
            std::snprintf(b, sizeof b, "%s<%g ms", t.empty() ? "" : " and ", ms);
            t += b;
        }
        return t.empty() ? "-" : t;
    }

    // A ratio asked for without a bare figure cannot hold.
    bool tercapai(double bareMs, double programMs) const {
        if (kali > 0 && (bareMs <= 0 || programMs > kali * bareMs)) return false;
        return !(ms > 0 && programMs >= ms);
    }
};

inline Target bawah(double ms) { return {0, ms}; }
inline Target kaliBare(double kali) { return {kali, 0}; }
inline Target kaliDanBawah(double kali, double ms) { return {kali, ms}; }
inline Target tanpa() { return {}; }

// Prints the line with a target of its own wording, whose holding the bench
// decided (a target that a Target cannot say, such as a memory bound).
inline void tulis(const char* workload, long long rows, double bareMs, double programMs,
                  const char* target, const char* holds) {
    char bare[32] = "-";
    if (bareMs >= 0) std::snprintf(bare, sizeof bare, "%.1f", bareMs);
    std::printf("TABEL\t%s\t%lld\t%s\t%.1f\t%s\t%s\n", workload, rows, bare, programMs, target,
                holds);
    std::fflush(stdout);
}

inline void tulis(const char* workload, long long rows, double bareMs, double programMs,
                  const char* target, bool holds) {
    tulis(workload, rows, bareMs, programMs, target, holds ? "yes" : "no");
}

// Prints the line; returns whether the target holds (true without a target).
inline bool baris(const char* workload, long long rows, double bareMs, double programMs,
                  const Target& t) {
    const bool holds = !t.ada() || t.tercapai(bareMs, programMs);
    tulis(workload, rows, bareMs, programMs, t.teks().c_str(), t.ada() ? (holds ? "yes" : "no") : "-");
    return holds;
}

}  // namespace vandrel::tabel
