#pragma once
// The lists' record for a program that drives this one from outside (a
// timing probe that compares what a list shows with the file). Inert unless
// the environment variable VANDREL_PETA_DAFTAR names a file; then lines are
// appended there, tab separated:
//   - each time a list screen has every row in (FormDaftar::daftarSiap):
//       siap  <ms on the monotonic clock>  <screen>  <rows>  <total0> … <total4>
//   - on each SIGUSR2, for every list screen that exists:
//       isi  <screen>  <rows>  <filling: 0 or 1>  <total0> … <total4>  <header>=<digest> …
//     then one line "akhir".
// Rows are those the list holds with a number (blank rows left out). A
// column's digest is RingkasanKolom over its cells as the list holds them,
// from the first row down, in hexadecimal.
#include <cstdint>
#include <string_view>

namespace vandrel {

// FNV-1a (64 bits) over each cell's bytes followed by the byte 0x1F.
struct RingkasanKolom {
    std::uint64_t h = 14695981039346656037ull;
    void tambah(std::string_view sel) {
        for (const char c : sel) aduk(static_cast<unsigned char>(c));
        aduk(0x1f);
    }

private:
    void aduk(unsigned char b) {
        h ^= b;
        h *= 1099511628211ull;
    }
};

// Installs the record when VANDREL_PETA_DAFTAR is set; returns whether it
// did. BatalPetaDaftar takes it away (SIGUSR2's former handling back).
bool PasangPetaDaftar();
void BatalPetaDaftar();

}  // namespace vandrel
