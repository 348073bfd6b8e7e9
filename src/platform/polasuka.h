#pragma once
// SQLite's LIKE, matched in time that grows at most with the text's length
// times the pattern's (SQLite's own walk takes time exponential in the
// number of '%'), and in parts: a long match can stop after a number of
// steps and go on later from where it stopped.
//
// The matching is that of SQLite's "text LIKE pattern [ESCAPE e]": '%' any
// run of characters, '_' one UTF-8 character, ASCII letters without case,
// every other character as it is; the text and the pattern end at their
// first NUL byte, and odd bytes (invalid UTF-8, stray continuation bytes)
// are read as SQLite reads them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::db {

// A LIKE pattern made ready for many texts. Not for use from two threads at
// once.
class PolaSuka {
public:
    // The pattern "'%' || teks || '%'" (a search for `teks` anywhere).
    explicit PolaSuka(std::string_view teks = {});
    // A whole pattern, as "text LIKE pola [ESCAPE escape]" reads it (0: no
    // escape character).
    static PolaSuka utuh(std::string_view pola, std::uint32_t escape);
    // Whether `teksKecil` (ASCII letters already in lower case) matches.
    bool cocok(std::string_view teksKecil) const;
    // The same in part: nothing once about `batas` more steps were taken
    // without an answer. Called again with `lanjut` and the same text, it
    // goes on from where it stopped (without `lanjut`, or after a match of
    // another text, it starts afresh).
    std::optional<bool> cocokSebagian(std::string_view teksKecil, std::uint64_t batas, bool lanjut) const;
    const std::string& teks() const { return asli_; }
    // Steps taken since the pattern was made: bytes of the texts looked
    // through, characters of the pattern and places of the text the walk
    // went through.
    std::uint64_t langkah() const { return langkah_; }

private:
    enum class Jenis : std::uint8_t { Huruf, Satu, Semua, Gagal };
    struct Huruf {
        std::uint32_t c;  // the character (ASCII letters in lower case)
        Jenis jenis;      // a character, '_', '%', or an escape at the end (no match)
    };
    struct Pindai {
        std::size_t runtun;   // which run of '%' (its places in dilalui_)
        std::uint32_t c;      // the character scanned for
        std::size_t sesudah;  // the pattern after that character
        std::size_t di;       // the next place of the scan
    };
    // Where a walk stopped: in the characters up to a '%', in a run of '%'
    // and '_', or in the scans under way.
    enum class Fase : std::uint8_t { Huruf, Runtun, Pindai };
    void siapkan(std::string_view pola, std::uint32_t escape);
    void baca(std::string_view pola, std::uint32_t escape);
    bool mulaiUmum(std::string_view teks) const;
    std::optional<bool> jalan(std::string_view teks, std::uint64_t akhir) const;
    bool selesai(bool hasil) const {
        tertunda_ = false;
        return hasil;
    }

    std::string asli_;   // the pattern as given
    std::string inti_;   // the literal between the two '%', when it has no wildcard
    bool polos_ = false; // the pattern is '%' literal '%' (an ASCII literal)
    std::vector<Huruf> huruf_;          // the pattern as SQLite reads it
    std::size_t jumlahRuntun_ = 0;      // runs of '%' followed by a character
    std::string wajib_;                 // the pattern's ASCII characters, in order
    mutable std::vector<std::uint64_t> dilalui_;  // places each run's scans went through
    mutable std::vector<Pindai> tumpuk_;          // the scans under way
    mutable std::uint64_t langkah_ = 0;
    // A walk stopped before its answer, and where.
    mutable bool tertunda_ = false;
    mutable Fase fase_ = Fase::Huruf;
    mutable std::size_t pi_ = 0, si_ = 0, runtun_ = 0;
};

// The character a text of exactly one character (as SQLite counts them,
// up to a NUL) holds; nothing for another text.
std::optional<std::uint32_t> satuHuruf(std::string_view teks);

// `teks` with ASCII letters in lower case (other bytes as they are).
std::string hurufKecil(std::string_view teks);
constexpr char kecil(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// `teks` up to its first NUL byte (where SQLite's text ends for LIKE).
std::string_view sampaiNul(std::string_view teks);

}  // namespace vandrel::db
