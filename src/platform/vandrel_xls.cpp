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
#include <unordered_map>
#include <vector>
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

// ---------------------------------------------------------------- booleans
// FreeXL reads a boolean cell (a BOOLERR record) as the number 1 or 0. The
// cells that hold a boolean are found in the workbook stream itself: the
// compound file is walked to its "Workbook" (or "Book") stream, and the
// sheet's records to its BOOLERR cells. Anything out of place there gives
// no booleans (the cells then stay numbers); nothing is read outside the file.

std::uint32_t le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}
unsigned le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8);
}

constexpr std::uint32_t kAkhirRantai = 0xFFFFFFFA;  // and above: no sector

std::string isiFile(const char* path) {
    std::string s;
    FILE* f = std::fopen(path, "rb");
    if (!f) return s;
    char buf[1 << 16];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
}

// The workbook stream of the compound file `f`; empty when it cannot be found.
std::string aliranBuku(const std::string& f) {
    if (f.size() < 512) return {};
    const unsigned geser = le16(f.data() + 0x1E);
    if ((geser != 9 && geser != 12) || le16(f.data() + 0x20) != 6) return {};
    const std::size_t ss = std::size_t{1} << geser;
    auto sektor = [&](std::uint32_t n) -> const char* {
        const std::size_t awal = (static_cast<std::size_t>(n) + 1) * ss;
        return awal + ss <= f.size() ? f.data() + awal : nullptr;
    };
    const std::size_t sektorMaks = f.size() / ss;
    std::vector<std::uint32_t> difat;
    for (int i = 0; i < 109; ++i)
        if (const std::uint32_t v = le32(f.data() + 0x4C + 4 * i); v < kAkhirRantai) difat.push_back(v);
    std::uint32_t d = le32(f.data() + 0x44);
    for (std::size_t langkah = 0; d < kAkhirRantai; ++langkah) {
        const char* p = sektor(d);
        if (!p || langkah > sektorMaks) return {};
        for (std::size_t i = 0; i + 1 < ss / 4; ++i)
            if (const std::uint32_t v = le32(p + 4 * i); v < kAkhirRantai) difat.push_back(v);
        d = le32(p + ss - 4);
    }
    std::vector<std::uint32_t> fat;
    for (std::uint32_t n : difat) {
        const char* p = sektor(n);
        if (!p || fat.size() > sektorMaks + ss) return {};
        for (std::size_t i = 0; i < ss / 4; ++i) fat.push_back(le32(p + 4 * i));
    }
    // The sectors of a chain, at most `maks` bytes.
    auto rantai = [&](std::uint32_t n, std::size_t maks, std::string& out) {
        for (std::size_t langkah = 0; n < kAkhirRantai && out.size() < maks; ++langkah) {
            const char* p = sektor(n);
            if (!p || n >= fat.size() || langkah > sektorMaks) return false;
            out.append(p, ss);
            n = fat[n];
        }
        return true;
    };
    std::string dir;
    if (!rantai(le32(f.data() + 0x30), f.size(), dir)) return {};
    std::uint32_t akarMulai = kAkhirRantai, mulai = kAkhirRantai;
    std::size_t akarUkuran = 0, ukuran = 0;
    for (std::size_t i = 0; i + 128 <= dir.size(); i += 128) {
        const char* e = dir.data() + i;
        const unsigned panjang = le16(e + 64);
        std::string nama;
        for (unsigned k = 0; k + 2 < panjang && k < 64; k += 2) nama += static_cast<char>(le16(e + k) < 0x80 ? le16(e + k) : '?');
        if (e[66] == 5 && i == 0) {
            akarMulai = le32(e + 116);
            akarUkuran = le32(e + 120);
        } else if (e[66] == 2 && (nama == "Workbook" || nama == "Book") && mulai == kAkhirRantai) {
            mulai = le32(e + 116);
            ukuran = le32(e + 120);
        }
    }
    if (mulai == kAkhirRantai || ukuran > f.size()) return {};
    std::string out;
    if (ukuran >= le32(f.data() + 0x38)) {
        if (!rantai(mulai, ukuran, out) || out.size() < ukuran) return {};
        out.resize(ukuran);
        return out;
    }
    // A small stream lives in 64-byte sectors of the root's stream.
    std::string mini, minifat;
    if (akarUkuran > f.size() || !rantai(akarMulai, akarUkuran, mini) ||
        !rantai(le32(f.data() + 0x3C), f.size(), minifat))
        return {};
    for (std::size_t langkah = 0; mulai < kAkhirRantai && out.size() < ukuran; ++langkah) {
        const std::size_t awal = static_cast<std::size_t>(mulai) * 64;
        if (awal + 64 > mini.size() || static_cast<std::size_t>(mulai) * 4 + 4 > minifat.size() ||
            langkah > mini.size() / 64)
            return {};
        out.append(mini, awal, 64);
        mulai = le32(minifat.data() + static_cast<std::size_t>(mulai) * 4);
    }
    if (out.size() < ukuran) return {};
    out.resize(ukuran);
    return out;
}

// The boolean cells of sheet `idx` (row << 16 | column → 0 or 1).
std::unordered_map<std::uint64_t, unsigned char> logika;

void cariLogika(const char* path, unsigned long idx) {
    const std::string w = aliranBuku(isiFile(path));
    std::vector<std::uint32_t> awalLembar;  // the BOUNDSHEET offsets, in sheet order
    std::size_t pos = 0;
    while (pos + 4 <= w.size()) {
        const unsigned jenis = le16(w.data() + pos), n = le16(w.data() + pos + 2);
        if (pos + 4 + n > w.size()) return;
        if (jenis == 0x0085 && n >= 4) awalLembar.push_back(le32(w.data() + pos + 4));
        if (jenis == 0x000A) break;
        pos += 4 + n;
    }
    if (idx >= awalLembar.size()) return;
    int dalam = 0;  // BOF … EOF depth (a chart inside a sheet has its own)
    for (pos = awalLembar[idx]; pos + 4 <= w.size();) {
        const unsigned jenis = le16(w.data() + pos), n = le16(w.data() + pos + 2);
        const char* isi = w.data() + pos + 4;
        if (pos + 4 + n > w.size()) return;
        if (jenis == 0x0809) ++dalam;
        if (jenis == 0x000A && --dalam <= 0) return;
        if (dalam == 1 && jenis == 0x0205 && n >= 8 && isi[7] == 0)
            logika[(static_cast<std::uint64_t>(le16(isi)) << 16) | le16(isi + 2)] = isi[6] ? 1 : 0;
        pos += 4 + n;
    }
}

void sel(const void* h, unsigned int r, unsigned short c) {
    FreeXL_CellValue v;
    if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) return tulis(A::Kosong);
    switch (v.type) {
    case FREEXL_CELL_INT:
        if (const auto it = logika.find((static_cast<std::uint64_t>(r) << 16) | c); it != logika.end()) {
            tulis(A::Logika);
            return tulis(it->second);
        }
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
        cariLogika(argv[1], idx);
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
