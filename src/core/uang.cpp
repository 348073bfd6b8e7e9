/*
 * Keeps money sums in 64 bits: tambahBulat adds a double to a whole-unit total, rounding ties to
 * even and stopping at the limits through tambahUtuh, while JumlahUang adds amounts exactly in
 * ten-thousandths and rounds only when read.
 */
#include "core/uang.h"

#include <cmath>
#include <limits>

namespace vandrel {

namespace {
constexpr long long kMaks = kJumlahMaks;
constexpr long long kMin = kJumlahMin;
// Below 2^63 with room to spare: a double under it converts exactly.
constexpr double kBatas = 9.2e18;

long long tambahJenuh(long long a, long long b) { return tambahUtuh(a, b); }
}  // namespace

long long tambahBulat(long long jumlah, double nilai) {
    if (!std::isfinite(nilai)) return jumlah;
    if (std::fabs(nilai) >= kBatas) return nilai > 0 ? tambahJenuh(jumlah, kMaks) : tambahJenuh(jumlah, kMin);
    const double utuh = std::trunc(nilai);
    const double pecahan = nilai - utuh;  // exact, in (-1, 1)
    const long long hasil = tambahJenuh(jumlah, static_cast<long long>(utuh));
    // An exact half goes to the even result: 2.5 gives hasil 2, kept; 3.5 gives 3, odd, so 4; -3.5
    // gives -3, then -4.
    if (std::fabs(pecahan) == 0.5) return hasil % 2 == 0 ? hasil : tambahJenuh(hasil, pecahan > 0 ? 1 : -1);
    return tambahJenuh(hasil, std::llround(pecahan));
}

void JumlahUang::tambah(double nilai) {
    const double v = std::round(nilai * 10000.0);
    if (std::fabs(v) < kBatas) perSepuluhRibu_ += static_cast<long long>(v);
}

long long JumlahUang::bulat() const {
    long long utuh = perSepuluhRibu_ / 10000;
    const long long sisa = perSepuluhRibu_ % 10000;
    // Division truncates toward zero, so sisa keeps the sum's sign: -25000 gives utuh -2 and sisa
    // -5000, hence -3.
    if (sisa >= 5000)
        ++utuh;
    else if (sisa <= -5000)
        --utuh;
    return utuh;
}

}  // namespace vandrel
