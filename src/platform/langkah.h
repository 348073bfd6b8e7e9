#pragma once
// Steps that a sequence passes over when they fail (the start-up's, the main
// window's and a screen's load): the failing step is skipped and the next
// one runs, as the screens' rule says, but the failure is never silent:
// its reason goes to the error stream.
//
//     LangkahLewati("Koneksi", [] { Koneksi(); });
//
// Where the user is left without what they asked for (a screen that does
// not open), the caller says so through the message seam as well.
#include <QtGlobal>
#include <exception>
#include <utility>

namespace vandrel {

// Runs `langkah`; an exception it throws is caught and written to the error
// stream under the step's name `nama`. True when the step ran through.
template <class F>
bool LangkahLewati(const char* nama, F&& langkah) {
    try {
        std::forward<F>(langkah)();
        return true;
    } catch (const std::exception& e) {
        qWarning("Langkah %s gagal dan dilewati: %s", nama, e.what());
    } catch (...) {
        qWarning("Langkah %s gagal dan dilewati.", nama);
    }
    return false;
}

}  // namespace vandrel
