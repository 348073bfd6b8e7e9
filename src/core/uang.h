#pragma once
// Sums of money amounts, held in 64 bits.
namespace vandrel {

inline constexpr long long kJumlahMaks = 0x7fffffffffffffffLL;
inline constexpr long long kJumlahMin = -kJumlahMaks - 1;

// One step of a running sum kept in whole units, as the lists total a
// column: jumlah + nilai brought to the nearest whole number, a half to the
// even neighbour (1000.5 + 2000.5 gives 1000, then 3000). Exact over the
// whole 64-bit range; a sum beyond it stays at the limit; a value that is not
// finite adds nothing.
long long tambahBulat(long long jumlah, double nilai);
// The same step for a whole `nilai`: the plain sum, kept at the limit past it.
inline long long tambahUtuh(long long jumlah, long long nilai) {
    long long hasil = 0;
    if (__builtin_add_overflow(jumlah, nilai, &hasil)) return nilai > 0 ? kJumlahMaks : kJumlahMin;
    return hasil;
}

// A sum in the money type: each amount taken to four decimal places and
// added exactly; an amount that does not fit adds nothing.
class JumlahUang {
public:
    void tambah(double nilai);
    // The sum in whole units, a half away from zero.
    long long bulat() const;

private:
    long long perSepuluhRibu_ = 0;
};

}  // namespace vandrel
