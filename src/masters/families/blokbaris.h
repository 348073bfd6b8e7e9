#pragma once
// Rows of text kept compactly: the store under every list's model.
//
// BlokBaris holds the cells of many rows in one UTF-8 buffer, each cell its
// length (one byte below 128) and its bytes: a cell is found by stepping
// over the ones before it in its row. Asked to (setTandaiSama), it writes a
// cell holding the same bytes as one of the row's first 16 cells as one
// byte naming that cell: a row often holds one value twice (a bill's Faktur
// and its Kode, a payment's Faktur and its bill's code), and a long list's
// rows take some 15 bytes less each (the list fills ask for it). Every way
// of appending a row (a row at once, cell by cell, a statement's row) writes
// its cells through one writer, so a row reads the same bytes however it
// came in. A row is a small reference into the buffer (where its cells
// start and its row number). Nothing is a QString until a view asks for a
// cell.
// Removing, replacing or moving a row touches only the references, so the
// update of one row in a list of hundreds of thousands costs a few
// milliseconds; the bytes a replaced row leaves behind are dropped at the
// next full fill.
//
// DeretRowid keeps a rowid beside each row of a list while it fills.
#include "platform/db.h"
#include "platform/memoribesar.h"

#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace vandrel::masters {

// How a cell is taken from a query: as read, or a stored ISO date-time
// turned into the short date text the lists show (TanggalPendekDariIso; a
// text of another form is kept as read). Done in the read itself, as a
// text expression in the query costs more than the rest of the read.
enum class BacaSel { Teks, TanggalPendek };

class BlokBaris {
public:
    explicit BlokBaris(int jumlahSel = 0);
    ~BlokBaris();

    int jumlahSel() const { return sel_; }
    int jumlah() const { return static_cast<int>(baris_.size()); }
    bool kosong() const { return baris_.empty(); }

    // Makes room for `baris` rows of `byte` bytes of text in all (e.g. the
    // size of the previous fill of the same list).
    void siapkan(int baris, qsizetype byte);
    qsizetype ukuranTeks() const { return static_cast<qsizetype>(pakai_); }
    // Rows there is room for without moving.
    qsizetype ruangBaris() const { return static_cast<qsizetype>(baris_.capacity()); }

    // Appends a row: `nomor` is its row number (0 for none), then exactly
    // jumlahSel() cells through tambahSel().
    void mulaiBaris(int nomor);
    // `p` may point into this block (a cell copied from one of its rows).
    void tambahSel(const char* p, int panjang);
    void tambahSel(const QString& teks);
    // Appends a whole row in one step, as mulaiBaris(nomor) and then
    // tambahSel(p[c], len[c]) for each cell would (the same bytes): cell c is
    // the `len[c]` bytes at p[c] for c < n (nullptr: empty), the rest empty.
    void tambahBaris(int nomor, const char* const* p, const int* len, int n);
    // Whether a cell of at least kRujukMin bytes equal to one of the row's
    // first kSelRujuk cells is written as a mark naming that cell (one byte)
    // from now on; off at first. Read back, the cell is the same. Which cell
    // a cell may repeat is learnt from the block's first rows (those after
    // bersihkan()): the rows of a list repeat the same columns.
    void setTandaiSama(bool ya) { tandaiSama_ = ya; }
    static constexpr int kSelRujuk = 16;
    static constexpr std::size_t kRujukMin = 4;
    // Appends `n` rows whose number and cells are all empty.
    void tambahKosong(int n);
    // Appends the statement's current row (its first jumlahSel() columns,
    // Null as empty) numbered `nomor`; `bentuk` gives the read form of the
    // first cells (the rest as read).
    void bacaBaris(const db::Stmt& st, int nomor, const std::vector<BacaSel>& bentuk = {});
    // Reads every row of a stepped statement (its first jumlahSel() columns,
    // Null as empty), numbering them from jumlah() + 1. False when the read
    // failed (the rows read so far stay). `bentuk` gives the read form of
    // the first cells (the rest as read).
    [[nodiscard]] bool bacaStmt(db::Stmt& st, const std::vector<BacaSel>& bentuk = {});

    QByteArrayView sel(int row, int col) const;
    QString teks(int row, int col) const;
    int nomor(int row) const;
    void setNomor(int row, int nomor);
    // A blank row an empty list shows (tambahKosong: no number), not a row
    // of the data: exports and pages leave it out.
    bool pengisi(int row) const { return nomor(row) == 0; }

    void hapus(int row);
    // Moves the last row to position `ke` (0..jumlah()-1).
    void pindahTerakhir(int ke);
    // Numbers every row with cells by its position: 1..N.
    void nomoriUlang();
    // Rows whose cell `col` equals `teks` byte for byte; -1 when none.
    int cari(int col, QByteArrayView teks) const;
    // The first position whose cell `col` sorts after `teks` (text compared
    // as the database compares NOCASE text: ASCII letters without case, the
    // rest byte by byte), among rows [0, jumlah()); rows equal in `col` are
    // then ordered by cell `col2` against `teks2` (when col2 >= 0).
    int posisiUrut(int col, QByteArrayView teks, int col2 = -1, QByteArrayView teks2 = {}) const;

    // The sum of cell `col` over the rows: each text read by the number
    // rule, the running sum taken to the nearest whole number (halves to the
    // even neighbour) after each row. 64-bit.
    qint64 jumlahKolom(int col) const;
    // The same for several cells at once, carried on over the rows
    // [dari, sampai): hasil[i] is the running sum of cell kolom[i]; with
    // `takUtuh`, takUtuh[i] is set where a value of cell kolom[i] is not
    // angkaUtuh() (the sum then depends on the rows' order).
    void tambahJumlah(int dari, int sampai, const std::vector<int>& kolom, std::vector<qint64>& hasil,
                      std::vector<char>* takUtuh = nullptr) const;

    // Puts the rows appended last (ke.size() of them, after mulaiBaris and
    // tambahSel) among the rows before them and takes the rows at the
    // positions `keluar` (ascending, among those before) out, in one pass
    // over the rows: appended row j goes before the row that stood at ke[j]
    // (ascending; jumlah() before the appending: at the end).
    void susunUlang(const std::vector<int>& keluar, const std::vector<int>& ke);

    // Removes every row, keeping the memory for the next rows.
    void bersihkan();
    // Gives back memory far beyond what the rows use (after a list shrank).
    void rapikan();

    BlokBaris(BlokBaris&& o) noexcept;
    BlokBaris& operator=(BlokBaris&& o) noexcept;
    BlokBaris(const BlokBaris& o);
    BlokBaris& operator=(const BlokBaris& o);

private:
    struct Ref {
        quint32 awal;   // where the row's first cell starts in the buffer
        qint32 nomor;   // row number, 0 for none
    };
    // The buffer: written without zeroing, grown by doubling. A small one
    // is the heap's; from memori::kMinBesar bytes on it is a block of its own
    // in huge pages (platform/memoribesar.h), then moved, grown and shrunk by
    // its pages' mapping, never copied.
    struct Bebaskan {
        // Bytes of the block of its own; 0: the heap's (unique_ptr value-
        // initialises its deleter).
        std::size_t peta;
        void operator()(char* p) const;
    };
    std::unique_ptr<char, Bebaskan> buf_;
    std::size_t pakai_ = 0, kapasitas_ = 0;
    void pastikan(std::size_t tambah);
    void aturKapasitas(std::size_t n);
    // The one writer of a cell, for every way a row is appended: cell `c`
    // of the row being built, the `n` bytes at `p` (not in the buffer past
    // `q`), written at `q` (room made before) as its length and bytes, or as
    // a mark naming an earlier cell of the row holding the same bytes
    // (cariSama). Where the cell's bytes end.
    char* tulisSel(char* q, int c, const char* p, std::size_t n);
    const char* mulaiSel(int row, int col) const;

    int sel_ = 0;
    std::vector<Ref, memori::Alokator<Ref>> baris_;
    int diisi_ = 0;               // cells added to the row being built
    // For setTandaiSama: the cell of the row (below kSelRujuk) each cell
    // repeated in the block's first kBarisBelajar rows, -1 for none; a
    // later row compares a cell with that one alone.
    static constexpr int kSelDitimbang = 64;
    static constexpr std::size_t kBarisBelajar = 16;
    std::array<qint8, kSelDitimbang> sama_ = kTanpaSama();
    static constexpr std::array<qint8, kSelDitimbang> kTanpaSama() {
        std::array<qint8, kSelDitimbang> a{};
        a.fill(-1);
        return a;
    }
    // Of the row being built, for each of its first kSelRujuk cells: the
    // cell written out holding its bytes (itself, or the one its mark
    // names), and where that cell starts in the buffer.
    std::array<qint8, kSelRujuk> asal_{};
    std::array<quint32, kSelRujuk> letak_{};
    // Whether the `n` bytes at `p` are those of cell k of the row being
    // built (`k` becomes the cell written out).
    bool samaDengan(int& k, const char* p, std::size_t n) const;
    // The cell of the row being built that cell c (the `n` bytes at `p`,
    // not written yet) may be written as a mark naming; -1 for none.
    int cariSama(int c, const char* p, std::size_t n);
    // cariSama() in the block's first rows: cell c compared with each cell
    // before it, the one it repeats noted in sama_.
    int pelajariSama(int c, const char* p, std::size_t n);
    // Completes a row left short with empty cells.
    void tutupBaris();
    // pastikan(tambah) for a row of `n` cells at p[]: the cells lying in the
    // buffer are given where they are after it moved (in `pindah`).
    const char* const* pastikanBaris(const char* const* p, int n, std::size_t tambah, std::vector<const char*>& pindah);
    // tambahBaris() past the room made: the buffer grown first.
    void tambahBarisTumbuh(int nomor, const char* const* p, const int* len, int n, std::size_t perlu);
    // tambahBaris() with room made: the row's cells written.
    void tulisBaris(int nomor, const char* const* p, const int* len, int n);
    bool tandaiSama_ = false;
};

// Compares two texts as the file's NOCASE collation does (SQLite's: ASCII
// letters folded, the rest by their bytes, a NUL met in both texts ending
// the comparison, a shorter text before a longer one that begins with it):
// <0, 0, >0.
int bandingNocase(QByteArrayView a, QByteArrayView b);

// Whether `nilai` adds to a running sum (BlokBaris::jumlahKolom) without
// rounding and far from its limits: a whole number below 2^40. Over values
// that all are, the running sum is the exact sum whatever the rows' order.
bool angkaUtuh(double nilai);

// The `n` items of `d` without those at the positions `keluar` (ascending)
// and with tambah[j] before the item that stood at ke[j] (ascending; n: at
// the end), in place: one pass forward closing the gaps, one backward
// opening the new ones, each moving only the items after the first change.
// `d` has room for the result; its size is returned. (A block's rows, and
// the rowids kept beside them.)
template <class T>
std::size_t susunDeret(T* d, std::size_t n, const std::vector<int>& keluar, const std::vector<int>& ke,
                       const T* tambah) {
    std::size_t w = keluar.empty() ? n : static_cast<std::size_t>(keluar.front());
    for (std::size_t r = w, h = 0; r < n; ++r) {
        if (h < keluar.size() && static_cast<std::size_t>(keluar[h]) == r) {
            ++h;
            continue;
        }
        d[w++] = d[r];
    }
    std::size_t dari = w, ke_ = w + ke.size();
    for (std::size_t j = ke.size(); j-- > 0;) {
        // Where ke[j] stands once the rows before it left.
        const auto pergi = std::lower_bound(keluar.begin(), keluar.end(), ke[j]) - keluar.begin();
        const std::size_t di = static_cast<std::size_t>(ke[j] - pergi);
        while (dari > di) d[--ke_] = d[--dari];
        d[--ke_] = tambah[j];
    }
    return w + ke.size();
}

// The rowids of a fill's rows, one after another in a block of their own
// (platform/memoribesar.h): appended to in place, grown by moving the
// block's pages (never copied), given back whole to the system when the
// fill ends. Taken from the heap instead, 8 bytes a row of a long list
// would stay in it after the fill as free blocks (the heap keeps small
// blocks it got back), or, as one large block, its release would raise the
// heap's threshold for mapping large blocks and move the next fills' rows
// into the heap.
class DeretRowid {
public:
    DeretRowid() = default;
    DeretRowid(const DeretRowid&) = delete;
    DeretRowid& operator=(const DeretRowid&) = delete;
    ~DeretRowid() { memori::lepasPeta(reinterpret_cast<char*>(p_), kap_ * sizeof(qint64)); }

    std::size_t size() const { return n_; }
    qint64* data() { return p_; }
    // `n` rowids, those beyond size() not yet written.
    void ubahUkuran(std::size_t n) {
        siapkan(n);
        n_ = n;
    }
    // Room for `n` rowids.
    void siapkan(std::size_t n) {
        if (n <= kap_) return;
        const std::size_t kap = std::max({n, kAwal, kap_ * 2});
        p_ = reinterpret_cast<qint64*>(p_ ? memori::ubahPeta(reinterpret_cast<char*>(p_), kap_ * sizeof(qint64),
                                                             kap * sizeof(qint64))
                                          : memori::petakan(kap * sizeof(qint64)));
        kap_ = memori::ukuranPeta(kap * sizeof(qint64)) / sizeof(qint64);
    }
    const qint64* begin() const { return p_; }
    const qint64* end() const { return p_ + n_; }
    qint64 operator[](std::size_t i) const { return p_[i]; }

    // `n` rowids `r` put in before `di`.
    void insert(const qint64* di, std::size_t n, qint64 r) {
        const std::size_t ke = static_cast<std::size_t>(di - p_);
        // A fill's next row: appended.
        if (ke == n_ && n == 1 && n_ < kap_) {
            p_[n_++] = r;
            return;
        }
        siapkan(n_ + n);
        if (ke < n_) std::memmove(p_ + ke + n, p_ + ke, (n_ - ke) * sizeof(qint64));
        std::fill(p_ + ke, p_ + ke + n, r);
        n_ += n;
    }
    void erase(const qint64* di) {
        const std::size_t dari = static_cast<std::size_t>(di - p_);
        std::memmove(p_ + dari, p_ + dari + 1, (n_ - dari - 1) * sizeof(qint64));
        --n_;
    }

private:
    // One huge page first (pages not written to cost nothing), then doubled.
    static constexpr std::size_t kAwal = memori::kHalamanBesar / sizeof(qint64);
    qint64* p_ = nullptr;
    std::size_t n_ = 0, kap_ = 0;
};

}  // namespace vandrel::masters
