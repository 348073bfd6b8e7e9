#pragma once
// Sums of money amounts, held in 64 bits.
namespace vandrel {

// One step of a running sum kept in whole units, as the lists total a
// column: jumlah + nilai brought to the nearest whole number, a half to the
// even neighbour (1000.5 + 2000.5 gives 1000, then 3000). Exact over the
// whole 64-bit range; a sum beyond it stays at the limit; a value that is not
// finite adds nothing.
long long tambahBulat(long long jumlah, double nilai);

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
