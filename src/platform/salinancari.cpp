#include "platform/salinancari.h"

#include <zstd.h>

#include <algorithm>
#include <cstring>

namespace vandrel::db {

namespace {

// Blocks of about 1 MiB of text pack to about a twelfth of it (a block of
// 256 KiB to a seventh); one is unpacked in about a millisecond.
constexpr std::uint32_t kBarisBlok = 8192;          // rows in a block at most
constexpr std::size_t kByteBlok = 1024u * 1024u;    // text in a block, about
constexpr int kTingkatPadat = 3;

char kecil(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view sampaiNul(std::string_view t) {
    const std::size_t n = t.find('\0');
    return n == std::string_view::npos ? t : t.substr(0, n);
}

// SQLite's reading of UTF-8 (sqlite3Utf8Read): a lead byte (0xc0 and up)
// takes every continuation byte after it, however many; any other byte is a
// character alone, its value the byte (a stray continuation byte reads as
// U+0080..U+00BF). A lead byte's value that is below 0x80 (an overlong form),
// a surrogate, U+FFFE or U+FFFF reads as U+FFFD. `i` moves past the
// character; 0 at the end of the text.
constexpr unsigned char kAwalLead[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};

std::uint32_t bacaHuruf(const unsigned char* s, std::size_t n, std::size_t& i) {
    if (i >= n) return 0;
    std::uint32_t c = s[i++];
    if (c < 0xc0) return c;
    c = kAwalLead[c - 0xc0];
    while (i < n && (s[i] & 0xc0) == 0x80) c = (c << 6) + (0x3fu & s[i++]);
    if (c < 0x80 || (c & 0xFFFFF800u) == 0xD800u || (c & 0xFFFFFFFEu) == 0xFFFEu) c = 0xFFFD;
    return c;
}

bool polaAscii(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string hurufKecil(std::string_view teks) {
    std::string t(teks);
    for (char& c : t) c = kecil(c);
    return t;
}

std::optional<std::uint32_t> satuHuruf(std::string_view teks) {
    const std::string_view t = sampaiNul(teks);
    const auto* s = reinterpret_cast<const unsigned char*>(t.data());
    std::size_t i = 0;
    const std::uint32_t c = bacaHuruf(s, t.size(), i);
    if (t.empty() || i != t.size()) return std::nullopt;
    return c;
}

PolaSuka::PolaSuka(std::string_view teks) : asli_(teks) { siapkan(sampaiNul("%" + asli_ + "%"), 0); }

PolaSuka PolaSuka::utuh(std::string_view pola, std::uint32_t escape) {
    PolaSuka p;
    p.asli_ = std::string(pola);
    p.huruf_.clear();
    p.wajib_.clear();
    p.jumlahRuntun_ = 0;
    p.siapkan(sampaiNul(pola), escape);
    return p;
}

void PolaSuka::siapkan(std::string_view pola, std::uint32_t escape) {
    baca(pola, escape);
    // '%' literal '%' with an ASCII literal and no escape: a plain search for
    // its bytes (an ASCII byte is always a character of its own in the text).
    const std::string k = hurufKecil(pola);
    polos_ = k.size() >= 2 && k.front() == '%' && k.back() == '%' && k.find_first_of("%_", 1) == k.size() - 1 &&
             polaAscii(k) && (escape == 0 || (escape < 0x80 && pola.find(static_cast<char>(escape)) == pola.npos));
    inti_ = polos_ ? k.substr(1, k.size() - 2) : std::string();
}

// The pattern as SQLite's walk reads it (patternCompare): '%' first, then
// the escape character (its next character taken as it is; none after it
// fails), then '_', else a character; in a run of '%', a '_' is always a
// wildcard and the character after the run may be escaped. The reading
// does not depend on the text, so it is done once. ASCII letters of the
// characters are in lower case (the texts are too).
void PolaSuka::baca(std::string_view pola, std::uint32_t escape) {
    const auto* p = reinterpret_cast<const unsigned char*>(pola.data());
    const std::size_t n = pola.size();
    std::size_t i = 0;
    auto huruf = [&](std::uint32_t c) {
        if (c < 0x80) {
            c = static_cast<std::uint32_t>(kecil(static_cast<char>(c)));
            wajib_.push_back(static_cast<char>(c));
        }
        huruf_.push_back({c, Jenis::Huruf});
    };
    auto lolos = [&]() {  // the character after an escape
        const std::uint32_t c = bacaHuruf(p, n, i);
        if (c == 0) {
            huruf_.push_back({0, Jenis::Gagal});
            return false;
        }
        huruf(c);
        return true;
    };
    while (i < n) {
        std::uint32_t c = bacaHuruf(p, n, i);
        if (c == '%') {
            huruf_.push_back({c, Jenis::Semua});
            for (;;) {
                if (i >= n) return;
                c = bacaHuruf(p, n, i);
                if (c == '%') continue;
                if (c != '_') break;
                huruf_.push_back({c, Jenis::Satu});
            }
            ++jumlahRuntun_;
            if (c == escape) {
                if (!lolos()) return;
            } else {
                huruf(c);
            }
        } else if (c == escape) {
            if (!lolos()) return;
        } else if (c == '_') {
            huruf_.push_back({c, Jenis::Satu});
        } else {
            huruf(c);
        }
    }
}

bool PolaSuka::cocok(std::string_view t) const {
    t = sampaiNul(t);
    if (polos_) {
        ++langkah_;
        return inti_.empty() ||
               (t.size() >= inti_.size() && memmem(t.data(), t.size(), inti_.data(), inti_.size()) != nullptr);
    }
    return cocokUmum(t);
}

// SQLite's walk of a LIKE pattern (patternCompare), step for step: the
// same characters compared at the same places, so the same answer. After a
// run of '%' (taking one character for each '_' in it) it scans the text
// for the character that follows the run: byte by byte when that character
// is below 0x81 (so a 0x80 is found inside a multi-byte character, as SQLite
// finds it), else character by character; at each place it finds, it
// matches the rest of the pattern from there, and the whole text matches
// as soon as one such rest does.
//
// SQLite tries the rest again from every place of every scan, which takes
// time exponential in the number of '%'. The places a scan went through
// lead nowhere once that scan has failed, and a scan from a given place
// goes through the same places, finding the same things, each time: so a
// scan stops at a place an earlier scan of the same run went through. Each
// run then scans each place of the text at most once, and matching the
// characters after a run from a place costs at most the pattern's length:
// the time grows at most with the text's length times the pattern's.
bool PolaSuka::cocokUmum(std::string_view teks) const {
    // Each ASCII character of the pattern matches that very byte of the
    // text, at places further on one after another: a text without them in
    // that order does not match (most texts, found by memchr alone).
    const char* cari = teks.data();
    const char* akhir = teks.data() + teks.size();
    for (const char c : wajib_) {
        ++langkah_;
        const void* q = std::memchr(cari, c, static_cast<std::size_t>(akhir - cari));
        if (!q) return false;
        cari = static_cast<const char*>(q) + 1;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(teks.data());
    const std::size_t n = teks.size();
    const std::size_t m = huruf_.size();
    const std::size_t kata = (n + 63) / 64;
    dilalui_.assign(jumlahRuntun_ * kata, 0);
    tumpuk_.clear();
    std::size_t pi = 0, si = 0;
    std::size_t runtun = 0;  // runs passed on the way to pi
    for (;;) {
        // The characters up to the next '%' (or the end) at the place si.
        bool gagal = false;
        while (pi < m && huruf_[pi].jenis != Jenis::Semua) {
            ++langkah_;
            const Huruf h = huruf_[pi];
            const std::uint32_t c2 = h.jenis == Jenis::Gagal ? 0 : bacaHuruf(s, n, si);
            if (c2 == 0 || (h.c != c2 && h.jenis != Jenis::Satu)) {
                gagal = true;
                break;
            }
            ++pi;
        }
        if (!gagal && pi == m) {
            if (si >= n) return true;
            gagal = true;
        }
        if (!gagal) {
            // A run of '%' and '_'.
            while (pi < m && (huruf_[pi].jenis == Jenis::Semua || huruf_[pi].jenis == Jenis::Satu)) {
                ++langkah_;
                if (huruf_[pi].jenis == Jenis::Satu && bacaHuruf(s, n, si) == 0) {
                    gagal = true;
                    break;
                }
                ++pi;
            }
            if (!gagal) {
                if (pi == m) return true;
                if (huruf_[pi].jenis == Jenis::Gagal)
                    ++runtun;
                else
                    tumpuk_.push_back({runtun++, huruf_[pi].c, pi + 1, si});
            }
        }
        // On with the innermost scan that has not failed.
        for (;;) {
            if (tumpuk_.empty()) return false;
            Pindai& p = tumpuk_.back();
            std::uint64_t* lalu = dilalui_.data() + p.runtun * kata;
            bool ketemu = false;
            while (p.di < n) {
                ++langkah_;
                const std::size_t di = p.di;
                if (lalu[di / 64] >> (di % 64) & 1) break;  // scanned before: leads nowhere
                lalu[di / 64] |= std::uint64_t{1} << (di % 64);
                const std::uint32_t c2 = p.c <= 0x80 ? s[p.di++] : bacaHuruf(s, n, p.di);
                if (c2 == p.c) {
                    ketemu = true;
                    break;
                }
            }
            if (ketemu) {
                pi = p.sesudah;
                si = p.di;
                runtun = p.runtun + 1;
                break;
            }
            tumpuk_.pop_back();
        }
    }
}

// Rows' texts one after another, each ended by a NUL (a text holds none):
// a literal never matches across two rows, and the rows are found again by
// their NULs.
struct SalinanCari::Blok {
    std::string data;                // the texts, or the texts packed
    bool padat = false;
    std::size_t ukuranBuka = 0;      // bytes of the unpacked texts
    std::uint32_t baris = 0;         // rows in the block
    std::vector<std::uint64_t> bit;  // the rows found for `generasi`
    std::uint64_t generasi = 0;
    std::uint32_t dinilai = 0;       // rows matched for `generasi`
    std::size_t posDinilai = 0;      // where the first row not matched starts
    std::size_t memori() const {
        return data.capacity() + bit.capacity() * sizeof(std::uint64_t) + sizeof(Blok);
    }
};

SalinanCari::SalinanCari(std::size_t batasByte) : batas_(batasByte) {}

SalinanCari::~SalinanCari() {
    ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(dctx_));
    ZSTD_freeCCtx(static_cast<ZSTD_CCtx*>(cctx_));
}

std::size_t SalinanCari::memori() const {
    return memoriBlok_ + letak_.capacity() * sizeof(std::uint32_t) + blok_.capacity() * sizeof(void*) +
           buka_.capacity();
}

void SalinanCari::kosongkan() {
    std::vector<std::uint32_t>().swap(letak_);
    std::vector<std::unique_ptr<Blok>>().swap(blok_);
    std::string().swap(buka_);
    bukaDari_ = nullptr;
    hidup_ = mati_ = memoriBlok_ = 0;
    ++generasi_;
}

void SalinanCari::lupakan(std::int64_t rowid) {
    if (!ada(rowid)) return;
    letak_[static_cast<std::size_t>(rowid)] = 0;
    --hidup_;
    ++mati_;
    // Texts left behind take more than the rows kept: start again.
    if (mati_ > std::max<std::size_t>(hidup_, 65536)) kosongkan();
}

bool SalinanCari::simpan(std::int64_t rowid, std::string_view teks) {
    if (rowid < 0) return false;
    const auto r = static_cast<std::uint64_t>(rowid);
    // The place of every rowid up to the largest is kept: a rowid far beyond
    // the rows there are would cost more than it saves.
    if (r >= letak_.size() && r >= 4 * static_cast<std::uint64_t>(hidup_) + (1u << 20)) return false;
    if (memori() > batas_) return false;
    if (blok_.size() >= (UINT32_MAX / kBarisBlok) - 1) return false;
    lupakan(rowid);
    if (r >= letak_.size()) {
        if (r >= letak_.capacity()) letak_.reserve(std::max<std::size_t>(r + 1, letak_.capacity() * 5 / 4));
        letak_.resize(r + 1, 0);
    }
    if (blok_.empty() || blok_.back()->padat) blok_.push_back(std::make_unique<Blok>());
    Blok& b = *blok_.back();
    const std::size_t sebelum = b.memori();
    const std::string_view t = sampaiNul(teks);
    const std::size_t awal = b.data.size();
    b.data.append(t);
    for (std::size_t i = awal; i < b.data.size(); ++i) b.data[i] = kecil(b.data[i]);
    b.data.push_back('\0');
    b.ukuranBuka = b.data.size();
    const std::uint32_t tempat = b.baris++;
    letak_[r] = static_cast<std::uint32_t>(blok_.size() - 1) * kBarisBlok + tempat + 1;
    ++hidup_;
    memoriBlok_ += b.memori() - sebelum;
    if (b.baris >= kBarisBlok || b.data.size() >= kByteBlok) tutupBlok();
    return true;
}

void SalinanCari::tutupBlok() {
    Blok& b = *blok_.back();
    const std::size_t sebelum = b.memori();
    if (!cctx_) cctx_ = ZSTD_createCCtx();
    std::string padat(ZSTD_compressBound(b.data.size()), '\0');
    const std::size_t n = cctx_ ? ZSTD_compressCCtx(static_cast<ZSTD_CCtx*>(cctx_), padat.data(), padat.size(),
                                                    b.data.data(), b.data.size(), kTingkatPadat)
                                : 0;
    if (cctx_ && !ZSTD_isError(n) && n < b.data.size()) {
        padat.resize(n);
        padat.shrink_to_fit();
        b.data = std::move(padat);
    } else {
        b.data.shrink_to_fit();  // kept as it is (hardly packable)
    }
    b.padat = true;
    memoriBlok_ = memoriBlok_ - sebelum + b.memori();
}

void SalinanCari::setPola(std::string_view teks) {
    if (teks == pola_.teks()) return;
    pola_ = PolaSuka(teks);
    ++generasi_;
}

// The block's texts, unpacked when packed; empty when they cannot be read.
std::string_view SalinanCari::teksBlok(Blok& b) {
    if (!b.padat || b.ukuranBuka == b.data.size()) return b.data;
    if (bukaDari_ == &b) return buka_;
    bukaDari_ = nullptr;
    if (!dctx_) dctx_ = ZSTD_createDCtx();
    buka_.resize(b.ukuranBuka);
    const std::size_t k = dctx_ ? ZSTD_decompressDCtx(static_cast<ZSTD_DCtx*>(dctx_), buka_.data(), buka_.size(),
                                                      b.data.data(), b.data.size())
                                : 0;
    if (!dctx_ || ZSTD_isError(k) || k != b.ukuranBuka) return {};
    bukaDari_ = &b;
    return buka_;
}

void SalinanCari::nilaiBlok(Blok& b, std::chrono::steady_clock::time_point tenggat) {
    if (b.generasi != generasi_) {
        b.generasi = generasi_;
        b.dinilai = 0;
        b.posDinilai = 0;
        b.bit.assign((b.baris + 63) / 64, 0);
    }
    if (b.dinilai >= b.baris) return;
    b.bit.resize((b.baris + 63) / 64, 0);
    const std::string_view teks = teksBlok(b);
    if (teks.empty()) {
        // Unreadable: no row of the block is found.
        std::fill(b.bit.begin(), b.bit.end(), 0);
        b.dinilai = b.baris;
        return;
    }
    // The clock is read every few rows, and sooner after a row of many
    // steps (a pattern of many '%' against a long text).
    constexpr std::uint32_t kBarisPeriksa = 16;
    constexpr std::uint64_t kLangkahPeriksa = 1u << 16;
    const bool adaTenggat = tenggat != std::chrono::steady_clock::time_point::max();
    std::uint64_t langkahPeriksa = pola_.langkah();
    std::size_t pos = b.posDinilai;
    std::uint32_t i = b.dinilai;
    for (std::uint32_t n = 0; i < b.baris; ++i, ++n) {
        if (adaTenggat && n > 0 &&
            (n % kBarisPeriksa == 0 || pola_.langkah() - langkahPeriksa >= kLangkahPeriksa)) {
            langkahPeriksa = pola_.langkah();
            if (std::chrono::steady_clock::now() >= tenggat) break;
        }
        const std::size_t nul = teks.find('\0', pos);
        if (nul == std::string_view::npos) {
            i = b.baris;
            break;
        }
        if (pola_.cocok(teks.substr(pos, nul - pos))) b.bit[i / 64] |= std::uint64_t{1} << (i % 64);
        pos = nul + 1;
    }
    b.dinilai = i;
    b.posDinilai = pos;
}

bool SalinanCari::cocok(std::int64_t rowid) {
    return cocokSebelum(rowid, std::chrono::steady_clock::time_point::max()).value_or(false);
}

std::optional<bool> SalinanCari::cocokSebelum(std::int64_t rowid, std::chrono::steady_clock::time_point tenggat) {
    const std::uint32_t l = lokasi(rowid);
    if (l == 0) return false;
    Blok& b = *blok_[(l - 1) / kBarisBlok];
    const std::uint32_t i = (l - 1) % kBarisBlok;
    if (b.generasi != generasi_ || i >= b.dinilai) nilaiBlok(b, tenggat);
    if (i >= b.dinilai) return std::nullopt;
    return (b.bit[i / 64] >> (i % 64)) & 1;
}

}  // namespace vandrel::db
