#pragma once
// Small pieces every benchmark uses: milliseconds of a timer, and a shell
// that opens nothing (exports would otherwise start the desktop's program).
#include "platform/shell.h"

#include <QElapsedTimer>

namespace vandrel::bench {

inline double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

class ShellDiam : public Shell {
public:
    bool bukaFile(const QString&) override { return true; }
    bool jalankan(const QString&, const QStringList&, bool) override { return true; }
    bool mulaiUlang() override { return true; }
};

}  // namespace vandrel::bench
