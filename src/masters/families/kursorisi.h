#pragma once
// Where a fill in slices stands between two slices, and which rows it has
// taken.
//
// A fill that ends its statement after each slice (so that it holds the
// file's read lock only while it reads) reads the next slice with a new
// statement from the last row read on: by the values that order the list
// and, among rows equal in them, the rowids already taken (TitikLanjut).
// Order values are not fixed: Kode and Faktur are listed, ordered by and
// edited on the entry forms, and another program may change any of them
// between two slices. A row whose values moved past the place the fill
// goes on from comes again in a later statement; the fill knows it by its
// rowid (every rowid it listed is kept, one bit each up to the table's
// largest rowid) and lists it once, as it is now (below).
// A rowid is a row's only while the row exists: a new row takes one more
// than the largest rowid in the file, so after the newest rows are deleted
// a new one may take a rowid the fill listed. The fill goes in the list's
// order from where the last slice ended, and rows equal in the order
// values to the last one taken are told apart by the rowids taken
// (TitikLanjut::dibaca): a row it meets under a rowid it listed before is
// therefore never the row listed there, unchanged. It is that row with
// order values moved past the fill (listed with its old values) or a new
// row that took a deleted row's rowid (listed is a row that is gone):
// either way the row listed under that rowid leaves the list and the row
// is listed as it is now, at the fill's place (Ambil::Ganti). A row whose
// values moved to sort before that place is not met again: it stays as
// listed.
//
// KursorIsi is that knowledge, apart from the rows and the views: the
// model steps a statement, asks ambil() for each row whether it replaces a
// row listed before, calls catatAkhir() where a slice ends and lanjutkan()
// for the statement of the next one. A row that reaches the list another
// way (a save shown in place while the fill runs) is marked with tandai():
// met by the fill, it is replaced as a row the fill listed; one the fill is
// to list when it comes, with lepas(). Where the row listed under a rowid
// stands is the model's to know (ModelBaris keeps the rowid of each row
// while it fills, 8 bytes a row).
#include "platform/db.h"

#include <QByteArrayView>
#include <QVariantList>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace vandrel::masters {

class BlokBaris;
enum class BacaSel;

// Where a fill in slices goes on (see Lanjutan).
struct TitikLanjut {
    // The order values of the row the last slice ended on, as the file
    // holds them (db::Stmt::nilaiMentah: text as its bytes); empty: from the
    // first row.
    QVariantList nilai;
    // Rowids of rows taken already (listed, or passed by a search): at
    // least every such row with those values, maybe a few more.
    std::vector<qint64> dibaca;
};

// How a fill goes on after a slice with a new statement.
struct Lanjutan {
    // The statement's last `kunci` + 1 columns: `kunci` values that order
    // the rows, ascending, then the rowid. Rows equal in the `kunci` values
    // may come in any order (that of an index's further columns): a slice
    // that ends among them goes on with those it has not taken. Order
    // values are text, compared as NOCASE or BINARY text is, or NULL; they
    // may change between two slices (a row taken is not listed again).
    int kunci = 0;
    // A column (or -1) telling whether a row is listed: 1 (or any other
    // value) for a row to list; 0 for the row a search stopped at when its
    // time was up (tenggat()), decided and not listed; NULL for a row whose
    // time ran out before it was decided: the slice ends before it and the
    // next one begins at it again.
    int cocok = -1;
    // For a fill that lists every row it reads (cocok -1): for each order
    // value, the cell (0-based) that shows the same column read as text, or
    // -1. When every order value has one, the rows' order values are
    // compared only where a slice ends, from the cells kept: a row costs
    // the read of its rowid alone.
    std::vector<int> selKunci;
    // A prepared and bound statement giving, in the same order, the rows
    // whose order values come after dari.nilai (one value per column, a null
    // QVariant for NULL), and the rows equal to them whose rowid is not in
    // dari.dibaca.
    std::function<db::Stmt(const TitikLanjut& dari)> buat;
};

// A set of rowids: one bit each from 0 up to a bound, the rest hashed.
// The bits are kept in pages of 64 KiB, each made when a rowid first falls
// in it and never moved: 16 MiB at most (kBatasBit bits, 256 pages), and a
// page table of 2 KiB at most. A rowid beyond the bound (or below 0) is
// hashed, some 32-48 bytes each.
class HimpunanRowid {
public:
    bool ada(qint64 r) const;
    void tambah(qint64 r);
    // tambah(); whether `r` was not in the set before.
    bool tambahBaru(qint64 r);
    void hapus(qint64 r);
    // The memory the bits and the page table take, in bytes (the hashed
    // rowids aside).
    qint64 baitBit() const;
    static constexpr qint64 kBatasBit = qint64{1} << 27;
    static constexpr int kBitHalaman = 19;  // 2^19 bits: 64 KiB a page

private:
    std::vector<std::unique_ptr<quint64[]>> halaman_;
    std::unordered_set<qint64> lain_;
};

// What the fill does with the row a statement stands on (KursorIsi::ambil).
enum class Ambil {
    Daftar,  // listed
    // Listed, and the row listed under its rowid before (by the fill or
    // marked with tandai()), if still in the list, leaves it (see the top).
    Ganti,
};

// The rowid of a row whose rowid is not known (a blank row, a fill without
// rowids): SQLite never gives it to a row by itself.
inline constexpr qint64 kTanpaRowid = std::numeric_limits<qint64>::min();

class KursorIsi {
public:
    KursorIsi() = default;
    // `bentuk`, `jumlahSel`: how the fill reads its cells (whether the order
    // values can be compared from them: Lanjutan::selKunci).
    KursorIsi(Lanjutan lanjut, const std::vector<BacaSel>& bentuk, int jumlahSel);

    // Whether the fill reads each slice with a statement of its own.
    bool bertahap() const { return static_cast<bool>(lanjut_.buat); }
    const Lanjutan& lanjutan() const { return lanjut_; }
    const TitikLanjut& titik() const { return titik_; }

    // Notes the row `st` stands on as taken: to be listed (`daftar`) or
    // passed by a search. Ganti for a row to list under a rowid this fill
    // listed (or marked) before, whatever its values are now.
    [[nodiscard]] Ambil ambil(const db::Stmt& st, bool daftar);
    // The rowid of the row last taken; kTanpaRowid for a fill that reads
    // no rowids (without a Lanjutan).
    qint64 rowid() const { return rowid_; }
    // Notes where the next statement begins: at the row `st` stands on
    // (taken or not), without the rows taken among those equal to it.
    // `blok`: the rows listed so far, this slice's last; `rowidBlok` the
    // rowid of each of them.
    void catatAkhir(const db::Stmt& st, const BlokBaris& blok, std::span<const qint64> rowidBlok);
    // The statement that goes on from there.
    db::Stmt lanjutkan() const { return lanjut_.buat(titik_); }

    // A row put in the list otherwise: met by the fill, it replaces itself
    // (Ganti) rather than being listed twice.
    void tandai(qint64 rowid) { diambil_.tambah(rowid); }
    // A row the fill lists when it comes to it, even when taken before.
    void lepas(qint64 rowid);

private:
    Lanjutan lanjut_;
    TitikLanjut titik_;
    HimpunanRowid diambil_;  // rowids listed or marked
    qint64 rowid_ = kTanpaRowid;  // rowid()
    // The order values of the last row taken, as their bytes (db::Stmt::
    // baitMentah): titik_.dibaca holds the rowids of every row taken with
    // values equal to them.
    struct Nilai {
        bool ada = false;  // not NULL
        std::string bait;
        void atur(QByteArrayView v, bool bukanNull);
    };
    std::vector<Nilai> kunciAkhir_;
    // With cells showing the order values (dariSel_): how many rows this
    // slice listed, the last rows of the block; where the slice ends their
    // order values are compared from the cells, and kunciAkhir_ holds those
    // cells' bytes.
    bool dariSel_ = false;
    std::size_t barisIrisan_ = 0;
    int awal_ = -2;  // awalKunci(), once known

    // The statement's first column of the order values (-1: none).
    int awalKunci(const db::Stmt& st);
    // Whether the row `st` stands on may equal the last row taken in the
    // order values; with `simpan` these become the row's.
    bool samaAkhir(const db::Stmt& st, int awal, bool simpan);
    // catatAkhir() of a fill dariSel_: the rows this slice listed that equal
    // the last one in the cells of the order values join titik_.dibaca.
    void catatDariSel(const BlokBaris& blok, std::span<const qint64> rowidBlok);
};

}  // namespace vandrel::masters
