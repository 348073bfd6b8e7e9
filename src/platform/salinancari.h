#pragma once
// A compact copy of the text a search reads of each row of a table, so that
// searching again does not read and decrypt every row of the table.
//
// The text of a row (its searched columns joined, as the query would join
// them) is kept with ASCII letters in lower case, compressed in blocks of
// rows, found by the row's rowid. A search sets its pattern once (setPola)
// and asks row by row (cocok): a block is unpacked and matched the first
// time one of its rows is asked for a pattern, and the answers of its rows
// kept until the pattern changes. Asked with a deadline (cocokSebelum), the
// matching of a block stops once the deadline has passed and goes on from
// there the next time.
//
// The copy knows nothing of the database: its owner stores rows as it reads
// them (simpan), forgets a row when it is written (lupakan), and empties the
// copy when it cannot tell which rows moved (kosongkan). A row written again
// leaves its old text behind in its block until the copy is emptied; the
// copy empties itself when those texts outweigh the rows it holds.
//
// The matching is that of SQLite's "text LIKE '%' || pattern || '%'"
// without ESCAPE: '%' any run of characters, '_' one UTF-8 character, ASCII
// letters without case, every other character as it is; the text and the
// pattern end at their first NUL byte, and odd bytes (invalid UTF-8, stray
// continuation bytes) are read, as SQLite reads them (see PolaSuka).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::db {

// A LIKE pattern "'%' || teks || '%'" made ready for many texts. Matching
// a text takes time at most in proportion to the text's length times the
// pattern's, whatever the pattern (SQLite's own walk takes time exponential
// in the number of '%'). Not for use from two threads at once.
class PolaSuka {
public:
    explicit PolaSuka(std::string_view teks = {});
    // A whole pattern, as "text LIKE pola [ESCAPE escape]" reads it (0: no
    // escape character).
    static PolaSuka utuh(std::string_view pola, std::uint32_t escape);
    // Whether `teksKecil` (ASCII letters already in lower case) matches.
    bool cocok(std::string_view teksKecil) const;
    const std::string& teks() const { return asli_; }
    // Steps taken by cocok() since the pattern was made: characters of the
    // pattern and places of the text it went through.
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
    void siapkan(std::string_view pola, std::uint32_t escape);
    void baca(std::string_view pola, std::uint32_t escape);
    bool cocokUmum(std::string_view teks) const;

    std::string asli_;   // the pattern as given
    std::string inti_;   // the literal between the two '%', when it has no wildcard
    bool polos_ = false; // the pattern is '%' literal '%' (an ASCII literal)
    std::vector<Huruf> huruf_;          // the pattern as SQLite reads it
    std::size_t jumlahRuntun_ = 0;      // runs of '%' followed by a character
    std::string wajib_;                 // the pattern's ASCII characters, in order
    mutable std::vector<std::uint64_t> dilalui_;  // places each run's scans went through
    mutable std::vector<Pindai> tumpuk_;          // the scans under way
    mutable std::uint64_t langkah_ = 0;
};

// The character a text of exactly one character (as SQLite counts them,
// up to a NUL) holds; nothing for another text.
std::optional<std::uint32_t> satuHuruf(std::string_view teks);

// `teks` with ASCII letters in lower case (other bytes as they are).
std::string hurufKecil(std::string_view teks);

class SalinanCari {
public:
    // At most `batasByte` of memory; rows beyond are not kept.
    explicit SalinanCari(std::size_t batasByte = 96u * 1024u * 1024u);
    ~SalinanCari();
    SalinanCari(const SalinanCari&) = delete;
    SalinanCari& operator=(const SalinanCari&) = delete;

    bool ada(std::int64_t rowid) const { return lokasi(rowid) != 0; }
    // Keeps the text of a row (replacing what the copy had for it); false
    // when the copy cannot take it (its memory is spent, or the rowid lies
    // far beyond the rows it holds).
    bool simpan(std::int64_t rowid, std::string_view teks);
    // The row was written: its text is no longer known.
    void lupakan(std::int64_t rowid);
    void kosongkan();

    // The pattern the next cocok() calls match.
    void setPola(std::string_view teks);
    const PolaSuka& pola() const { return pola_; }
    // Whether the kept text of the row matches the pattern; false when the
    // row is not kept.
    bool cocok(std::int64_t rowid);
    // The same, but nothing (undecided) when `tenggat` passed before the
    // row's turn came: the rows of its block before it are matched until
    // then (at least one of them each call), and the next call goes on from
    // where this one stopped.
    std::optional<bool> cocokSebelum(std::int64_t rowid, std::chrono::steady_clock::time_point tenggat);

    std::size_t jumlahBaris() const { return hidup_; }
    std::size_t memori() const;

private:
    struct Blok;
    std::uint32_t lokasi(std::int64_t rowid) const {
        return rowid >= 0 && static_cast<std::uint64_t>(rowid) < letak_.size()
                   ? letak_[static_cast<std::size_t>(rowid)]
                   : 0;
    }
    void tutupBlok();
    void nilaiBlok(Blok& b, std::chrono::steady_clock::time_point tenggat);
    std::string_view teksBlok(Blok& b);

    std::size_t batas_;
    // rowid -> block * kBarisBlok + place + 1 (0: not kept).
    std::vector<std::uint32_t> letak_;
    std::vector<std::unique_ptr<Blok>> blok_;
    std::size_t hidup_ = 0, mati_ = 0;  // rows kept, texts left behind
    std::size_t memoriBlok_ = 0;
    PolaSuka pola_;
    std::uint64_t generasi_ = 1;  // moves with the pattern
    std::string buka_;            // an unpacked block (reused)
    const Blok* bukaDari_ = nullptr;  // the block buka_ holds
    void* dctx_ = nullptr;        // the decompressor (reused)
    void* cctx_ = nullptr;        // the compressor (reused)
};

}  // namespace vandrel::db
