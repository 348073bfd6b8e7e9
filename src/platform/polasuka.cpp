#include "platform/polasuka.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vandrel::db {

namespace {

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

std::string_view sampaiNul(std::string_view t) {
    const std::size_t n = t.find('\0');
    return n == std::string_view::npos ? t : t.substr(0, n);
}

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
    return *cocokSebagian(t, std::numeric_limits<std::uint64_t>::max(), false);
}

std::optional<bool> PolaSuka::cocokSebagian(std::string_view t, std::uint64_t batas, bool lanjut) const {
    t = sampaiNul(t);
    const std::uint64_t akhir =
        batas > std::numeric_limits<std::uint64_t>::max() - langkah_ ? std::numeric_limits<std::uint64_t>::max()
                                                                    : langkah_ + batas;
    if (!lanjut || !tertunda_) {
        tertunda_ = false;
        if (polos_) {
            langkah_ += t.size() + 1;
            return inti_.empty() ||
                   (t.size() >= inti_.size() && memmem(t.data(), t.size(), inti_.data(), inti_.size()) != nullptr);
        }
        if (!mulaiUmum(t)) return false;
    }
    return jalan(t, akhir);
}

// Each ASCII character of the pattern matches that very byte of the text,
// at places further on one after another: a text without them in that
// order does not match (most texts, found by memchr alone). Otherwise the
// walk below is made ready from the start; false when the text cannot match.
bool PolaSuka::mulaiUmum(std::string_view teks) const {
    const char* cari = teks.data();
    const char* akhir = teks.data() + teks.size();
    for (const char c : wajib_) {
        const void* q = std::memchr(cari, c, static_cast<std::size_t>(akhir - cari));
        langkah_ += static_cast<std::uint64_t>((q ? static_cast<const char*>(q) : akhir) - cari) + 1;
        if (!q) return false;
        cari = static_cast<const char*>(q) + 1;
    }
    dilalui_.assign(jumlahRuntun_ * ((teks.size() + 63) / 64), 0);
    tumpuk_.clear();
    pi_ = si_ = runtun_ = 0;
    fase_ = Fase::Huruf;
    tertunda_ = true;
    return true;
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
//
// The walk stops, keeping where it stood, once the steps reach `akhir`.
std::optional<bool> PolaSuka::jalan(std::string_view teks, std::uint64_t akhir) const {
    const auto* s = reinterpret_cast<const unsigned char*>(teks.data());
    const std::size_t n = teks.size();
    const std::size_t m = huruf_.size();
    const std::size_t kata = (n + 63) / 64;
    std::size_t pi = pi_, si = si_;
    std::size_t runtun = runtun_;  // runs passed on the way to pi
    Fase fase = fase_;
    auto jeda = [&]() -> std::optional<bool> {
        pi_ = pi;
        si_ = si;
        runtun_ = runtun;
        fase_ = fase;
        return std::nullopt;
    };
    for (;;) {
        bool gagal = false;
        if (fase == Fase::Huruf) {
            // The characters up to the next '%' (or the end) at the place si.
            while (pi < m && huruf_[pi].jenis != Jenis::Semua) {
                if (langkah_ >= akhir) return jeda();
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
                if (si >= n) return selesai(true);
                gagal = true;
            }
            fase = Fase::Runtun;
        }
        if (fase == Fase::Runtun && !gagal) {
            // A run of '%' and '_'.
            while (pi < m && (huruf_[pi].jenis == Jenis::Semua || huruf_[pi].jenis == Jenis::Satu)) {
                if (langkah_ >= akhir) return jeda();
                ++langkah_;
                if (huruf_[pi].jenis == Jenis::Satu && bacaHuruf(s, n, si) == 0) {
                    gagal = true;
                    break;
                }
                ++pi;
            }
            if (!gagal) {
                if (pi == m) return selesai(true);
                if (huruf_[pi].jenis == Jenis::Gagal)
                    ++runtun;
                else
                    tumpuk_.push_back({runtun++, huruf_[pi].c, pi + 1, si});
            }
        }
        fase = Fase::Pindai;
        // On with the innermost scan that has not failed.
        for (;;) {
            if (tumpuk_.empty()) return selesai(false);
            Pindai& p = tumpuk_.back();
            std::uint64_t* lalu = dilalui_.data() + p.runtun * kata;
            bool ketemu = false;
            while (p.di < n) {
                if (langkah_ >= akhir) return jeda();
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
        fase = Fase::Huruf;
    }
}

}  // namespace vandrel::db
