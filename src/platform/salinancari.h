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
//
// Given the collations of a list's order values (setSusunan), the copy also
// keeps each row's order values (KunciUrut: as the file holds them), so
// that a search finds its rows in the list's order from the copy alone
// (cariUrut) and the table is read only for the rows found. For that the
// copy must hold every row of the table: its owner tells which ranges of
// rowids it has read whole (tercakup); a row written after (lupakan) is to
// be read again (ulang) before such a search.
#include "platform/polasuka.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::db {

// How text order values compare: SQLite's BINARY, NOCASE and RTRIM.
enum class Susun : std::uint8_t { Biner, TanpaHuruf, Rtrim };

// A row's order values packed one after another, each as SQLite orders it:
// NULL, then numbers, then text (by its column's collation), then blobs.
struct KunciUrut {
    static void tambahNull(std::string& k);
    static void tambahBulat(std::string& k, std::int64_t v);
    static void tambahPecahan(std::string& k, double v);
    static void tambahTeks(std::string& k, std::string_view v);
    static void tambahBlob(std::string& k, std::string_view v);
    // <0, 0, >0 as ORDER BY of the values in turn would put a before b.
    static int banding(std::string_view a, std::string_view b, const std::vector<Susun>& susun);
};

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
    bool simpan(std::int64_t rowid, std::string_view teks, std::string_view kunci = {});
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

    // The collations of the order values each row is stored with from now
    // on (KunciUrut); empty: none kept. The copy starts again when they change.
    void setSusunan(std::vector<Susun> susun);
    bool adaKunci() const { return !susun_.empty(); }
    // Every row of the table whose rowid lies in [dari, sampai] is kept or
    // waits in ulang().
    void tercakup(std::int64_t dari, std::int64_t sampai);
    // The first range of rowids not known to be read whole ([dari, sampai]);
    // nothing when every row is.
    std::optional<std::pair<std::int64_t, std::int64_t>> celah() const;
    // Rows written since they were read whole (kept or not): to be read again.
    const std::set<std::int64_t>& ulang() const { return ulang_; }
    // A row to be read again is gone from the table.
    void hilang(std::int64_t rowid) { ulang_.erase(rowid); }
    // Whether a row was refused for want of memory since the copy started.
    bool penuh() const { return penuh_; }

    // The rows whose text matches the pattern, in the order of their order
    // values and rowid, that come after `mulai` (packed order values): those
    // greater, and those equal whose rowid is not in `dibaca` (sorted); at
    // most `batas` into `keluar`. Needs every row (celah() and ulang()
    // empty). Tunda when `tenggat` passed before every row was matched (the
    // next call goes on); Banyak when more than kBanyak rows match (the
    // order is not worth building).
    enum class HasilUrut { Siap, Tunda, Banyak };
    HasilUrut cariUrut(std::string_view mulai, const std::vector<std::int64_t>& dibaca, std::size_t batas,
                       std::chrono::steady_clock::time_point tenggat, std::vector<std::int64_t>& keluar,
                       bool* lagi);
    static constexpr std::size_t kBanyak = 20000;
    // The pattern for which the last cariUrut() found too many rows.
    bool banyak() const { return banyakGenerasi_ == generasi_; }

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

    // Order values: packed one row after another in kunci_, found by
    // rowid through kunciDi_ (offset + 1; 0: none).
    std::vector<Susun> susun_;
    std::string kunci_;
    std::vector<std::uint32_t> kunciDi_;
    std::string_view kunciBaris(std::int64_t rowid) const;
    std::map<std::int64_t, std::int64_t> cakup_;  // ranges read whole: start -> end
    std::set<std::int64_t> ulang_;
    bool penuh_ = false;
    std::uint64_t ubah_ = 0;  // moves with every row kept or forgotten
    // The rows found for a pattern in order, for (generasi, ubah).
    std::vector<std::int64_t> urut_;
    std::uint64_t urutGenerasi_ = 0, urutUbah_ = 0;
    std::uint64_t banyakGenerasi_ = 0;
    bool nilaiSemua(std::chrono::steady_clock::time_point tenggat);
};

}  // namespace vandrel::db
