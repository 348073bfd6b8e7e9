// The .xls helper: opens one workbook with FreeXL and streams its sheet names
// or one sheet's cells to the reader (bukukerja.cpp) in the form of
// aliranxls.h. It runs in its own process under a memory limit, so that a
// damaged workbook that FreeXL cannot survive ends only this process.
#include "aliranxls.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <freexl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace A = vandrel::bukukerja::aliran;

namespace {

std::string keluar;  // written out in pieces of about 64 KiB

void kirim() {
    const char* p = keluar.data();
    std::size_t sisa = keluar.size();
    while (sisa > 0) {
        const ssize_t w = ::write(1, p, sisa);
        if (w <= 0) _exit(3);  // the reader has gone
        p += w;
        sisa -= static_cast<std::size_t>(w);
    }
    keluar.clear();
}

void tulis(const void* p, std::size_t n) {
    keluar.append(static_cast<const char*>(p), n);
    if (keluar.size() >= (1u << 16)) kirim();
}
template <class T> void tulis(T v) { tulis(&v, sizeof v); }
void tulisTeks(const char* s) {
    const std::size_t n = s ? std::strlen(s) : 0;
    tulis(static_cast<std::uint32_t>(n));
    tulis(s, n);
}

[[noreturn]] void selesai(int kode) {
    kirim();
    // _exit: no exit-time work in a process that may hold FreeXL's damage.
    _exit(kode);
}

[[noreturn]] void status(A::Status s) {
    tulis(s);
    selesai(0);
}

void batasiDiri(unsigned long long memori) {
    const rlimit inti{0, 0};
    setrlimit(RLIMIT_CORE, &inti);  // a crash leaves no core file behind
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space for itself; the
    // sanitized build goes without the limit.
    const rlimit as{memori, memori};
    setrlimit(RLIMIT_AS, &as);
#else
    (void)memori;
#endif
}

// The first look, without the cells (FreeXL's full open allocates rows ×
// columns of every sheet): the encryption flag and the declared sizes.
void periksa(const char* path, unsigned long long lembarMaks, unsigned long long selMaks) {
    const void* info = nullptr;
    if (freexl_open_info(path, &info) != FREEXL_OK) status(A::Rusak);
    unsigned int sandi = 0, n = 0;
    freexl_get_info(info, FREEXL_BIFF_PASSWORD, &sandi);
    freexl_get_info(info, FREEXL_BIFF_SHEET_COUNT, &n);
    if (sandi == FREEXL_BIFF_OBFUSCATED) status(A::Terenkripsi);
    if (n > lembarMaks) status(A::BanyakLembar);
    unsigned long long total = 0;
    for (unsigned short i = 0; i < n; ++i) {
        unsigned int baris = 0;
        unsigned short kol = 0;
        if (freexl_select_active_worksheet(info, i) == FREEXL_OK &&
            freexl_worksheet_dimensions(info, &baris, &kol) == FREEXL_OK)
            total += static_cast<unsigned long long>(baris) * kol;
        if (total > selMaks) status(A::Dimensi);
    }
    freexl_close(info);
}

void sel(const void* h, unsigned int r, unsigned short c) {
    FreeXL_CellValue v;
    if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) return tulis(A::Kosong);
    switch (v.type) {
    case FREEXL_CELL_INT:
        tulis(A::Bulat);
        return tulis(static_cast<std::int32_t>(v.value.int_value));
    case FREEXL_CELL_DOUBLE:
        tulis(A::Pecahan);
        return tulis(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        tulis(A::Teks);
        return tulisTeks(v.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        tulis(A::Tanggal);
        return tulisTeks(v.value.text_value);
    default: return tulis(A::Kosong);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s PATH SHEETS_MAX CELLS_MAX MEMORY_BYTES [INDEX]\n", argv[0]);
        return 2;
    }
    batasiDiri(std::strtoull(argv[4], nullptr, 10));
    tulis(A::kAwal, sizeof A::kAwal);
    periksa(argv[1], std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10));
    const void* h = nullptr;
    if (freexl_open(argv[1], &h) != FREEXL_OK) status(A::Rusak);
    unsigned int n = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &n) != FREEXL_OK) status(A::Rusak);
    if (argc == 5) {
        std::string nama;
        for (unsigned short i = 0; i < n; ++i) {
            const char* s = nullptr;
            if (freexl_get_worksheet_name(h, i, &s) != FREEXL_OK || !s) status(A::Rusak);
            const std::uint32_t len = static_cast<std::uint32_t>(std::strlen(s));
            nama.append(reinterpret_cast<const char*>(&len), sizeof len).append(s, len);
        }
        tulis(A::Ok);
        tulis(static_cast<std::uint32_t>(n));
        tulis(nama.data(), nama.size());
    } else {
        const unsigned long idx = std::strtoul(argv[5], nullptr, 10);
        unsigned int baris = 0;
        unsigned short kol = 0;
        if (idx >= n || freexl_select_active_worksheet(h, static_cast<unsigned short>(idx)) != FREEXL_OK ||
            freexl_worksheet_dimensions(h, &baris, &kol) != FREEXL_OK)
            status(A::Rusak);
        tulis(A::Ok);
        tulis(static_cast<std::uint32_t>(baris));
        tulis(static_cast<std::uint16_t>(kol));
        for (unsigned int r = 0; r < baris; ++r)
            for (unsigned short c = 0; c < kol; ++c) sel(h, r, c);
    }
    tulis(A::kAkhir);
    freexl_close(h);
    selesai(0);
}
