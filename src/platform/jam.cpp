/*
 * Gives the current time from a replaceable function when one is set, otherwise from the system
 * clock.
 */
#include "jam.h"

namespace vandrel {

namespace {
std::function<QDateTime()>& sumber() {
    static std::function<QDateTime()> s;
    return s;
}
}  // namespace

QDateTime Jam::sekarang() { return sumber() ? sumber()() : QDateTime::currentDateTime(); }

void Jam::setSumber(std::function<QDateTime()> s) { sumber() = std::move(s); }

}  // namespace vandrel
