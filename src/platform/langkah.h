#pragma once
// Steps that a sequence passes over when they fail (the start-up's, the main
// window's and a screen's load): the failing step is skipped and the next
// one runs, as the screens' rule says, but the failure is never silent:
// its reason goes to the error stream.
//
//     LangkahLewati("Koneksi", [] { return Koneksi(); }, AlasanKoneksiGagal);
//
// Where the user is left without what they asked for (a screen that does
// not open), the caller says so through the message seam as well.
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <exception>
#include <type_traits>
#include <utility>

namespace vandrel {

// Runs `langkah`. An exception it throws, or a false it returns (a step
// that returns bool), is written to the error stream under the step's name
// `nama`; for a false, with the reason `alasan()` gives when `alasan` is
// given. True when the step ran through. The failure is written already,
// so a sequence that goes on may ignore the result.
template <class F, class A = std::nullptr_t>
bool LangkahLewati(const char* nama, F&& langkah, A&& alasan = nullptr) {
    try {
        if constexpr (std::is_same_v<std::invoke_result_t<F&&>, bool>) {
            if (!std::forward<F>(langkah)()) {
                if constexpr (std::is_null_pointer_v<std::remove_cvref_t<A>>)
                    qWarning("Langkah %s gagal dan dilewati.", nama);
                else
                    qWarning("Langkah %s gagal dan dilewati: %s", nama, qUtf8Printable(QString(alasan())));
                return false;
            }
        } else {
            std::forward<F>(langkah)();
        }
        return true;
    } catch (const std::exception& e) {
        qWarning("Langkah %s gagal dan dilewati: %s", nama, e.what());
    } catch (...) {
        qWarning("Langkah %s gagal dan dilewati.", nama);
    }
    return false;
}

}  // namespace vandrel
