#pragma once
#include <QDateTime>
#include <functional>

namespace vandrel {

// The clock. Screens ask it for "now" so that tests can fix the time.
class Jam {
public:
    static QDateTime sekarang();
    static QDate hariIni() { return sekarang().date(); }
    // Tests fix the time; an empty function restores the real clock.
    static void setSumber(std::function<QDateTime()> sumber);
};

}  // namespace vandrel
