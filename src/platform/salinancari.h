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
// matching of a block stops once the deadline has passed, even inside one
// long row's match, and goes on from there the next time.
//
// The copy knows nothing of the database: its owner stores rows as it reads
// them (simpan), forgets a row when it is written (lupakan), and empties the
// copy when it cannot tell which rows moved (kosongkan). A row written again
// leaves its old text behind in its block until the copy is emptied; the
// copy empties itself when those texts outweigh the rows it holds.
//
// The matching is that of SQLite's "text LIKE '%' || pattern || '%'"
// without ESCAPE (see PolaSuka).
#include "platform/polasuka.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::db {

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
    // then, and the next call goes on from where this one stopped (inside a
    // row's match too). The clock is looked at by the steps the matching
    // takes (kLangkahPeriksa: bytes looked through, places walked), so that
    // no text's length holds a call long past `tenggat`; each call takes at
    // least that many steps before its first look, so asking again always
    // gets further.
    std::optional<bool> cocokSebelum(std::int64_t rowid, std::chrono::steady_clock::time_point tenggat);
    static constexpr std::uint64_t kLangkahPeriksa = 1u << 14;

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
    // The row whose match stopped on the way (pola_ keeps where).
    struct Tunda {
        const Blok* blok = nullptr;
        std::uint64_t generasi = 0;
        std::uint32_t baris = 0;
    } tunda_;
    std::string buka_;            // an unpacked block (reused)
    const Blok* bukaDari_ = nullptr;  // the block buka_ holds
    void* dctx_ = nullptr;        // the decompressor (reused)
    void* cctx_ = nullptr;        // the compressor (reused)
};

}  // namespace vandrel::db
