#pragma once
// Small pieces every benchmark uses: milliseconds of a timer, and a shell
// that opens nothing (exports would otherwise start the desktop's program).
#include "platform/shell.h"

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

namespace vandrel::bench {

inline double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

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

class ShellDiam : public Shell {
public:
    bool bukaFile(const QString&) override { return true; }
    bool jalankan(const QString&, const QStringList&, bool) override { return true; }
    bool mulaiUlang() override { return true; }
};

}  // namespace vandrel::bench
