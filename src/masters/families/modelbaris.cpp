#include "masters/families/modelbaris.h"

#include "core/angka.h"
#include "core/format.h"
#include "core/uang.h"

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <limits>

#include <malloc.h>

namespace vandrel::masters {

// ------------------------------------------------------------ BlokBaris
//
// A cell in the buffer: its length, then its bytes.
//   0xxxxxxx                          length below 128
//   10xxxxxx xxxxxxxx                 below 2^14
//   110xxxxx xxxxxxxx xxxxxxxx        below 2^21
//   1110xxxx + 3 bytes                below 2^28 (longer text is cut there)
//   1111kkkk                          the same bytes as cell k (0-15) of the
//                                     row, written out there (setTandaiSama)

namespace {

constexpr std::size_t kPanjangMaks = (std::size_t{1} << 28) - 1;

inline std::size_t ukuranAwalan(std::size_t n) {
    return n < 0x80 ? 1 : n < 0x4000 ? 2 : n < 0x200000 ? 3 : 4;
}

inline char* tulisAwalan(char* q, std::size_t n) {
    auto* u = reinterpret_cast<unsigned char*>(q);
    if (n < 0x80) {
        u[0] = static_cast<unsigned char>(n);
        return q + 1;
    }
    if (n < 0x4000) {
        u[0] = static_cast<unsigned char>(0x80 | (n >> 8));
        u[1] = static_cast<unsigned char>(n);
        return q + 2;
    }
    if (n < 0x200000) {
        u[0] = static_cast<unsigned char>(0xC0 | (n >> 16));
        u[1] = static_cast<unsigned char>(n >> 8);
        u[2] = static_cast<unsigned char>(n);
        return q + 3;
    }
    u[0] = static_cast<unsigned char>(0xE0 | (n >> 24));
    u[1] = static_cast<unsigned char>(n >> 16);
    u[2] = static_cast<unsigned char>(n >> 8);
    u[3] = static_cast<unsigned char>(n);
    return q + 4;
}

// The length of the cell at `p`; `*isi` gets its bytes.
// A cell written as "the same as cell k": its length reads 0 (bacaAwalan),
// its bytes are cell k's.
inline bool rujukan(const char* p) { return (static_cast<unsigned char>(*p) & 0xF0u) == 0xF0u; }
inline int selRujukan(const char* p) { return static_cast<unsigned char>(*p) & 0x0F; }

inline std::size_t bacaAwalan(const char* p, const char** isi) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    if (u[0] < 0x80) {
        *isi = p + 1;
        return u[0];
    }
    if (u[0] < 0xC0) {
        *isi = p + 2;
        return (std::size_t{u[0] & 0x3Fu} << 8) | u[1];
    }
    if (u[0] < 0xE0) {
        *isi = p + 3;
        return (std::size_t{u[0] & 0x1Fu} << 16) | (std::size_t{u[1]} << 8) | u[2];
    }
    if (u[0] >= 0xF0) {
        *isi = p + 1;
        return 0;
    }
    *isi = p + 4;
    return (std::size_t{u[0] & 0x0Fu} << 24) | (std::size_t{u[1]} << 16) | (std::size_t{u[2]} << 8) | u[3];
}

// Copies a cell's `n` bytes. Most cells are short (a code, a date, an
// amount): copied here with a few loads and stores of the bytes themselves,
// rather than through a call that weighs their length first.
inline void salinSel(char* q, const char* p, std::size_t n) {
    if (n > 16) {
        std::memcpy(q, p, n);
    } else if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
        std::memcpy(q, &a, 8);
        std::memcpy(q + n - 8, &b, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        std::memcpy(q, &a, 4);
        std::memcpy(q + n - 4, &b, 4);
    } else if (n > 0) {
        const char a = p[0], b = p[n / 2], c = p[n - 1];
        q[0] = a;
        q[n / 2] = b;
        q[n - 1] = c;
    }
}

// The cell after the one at `p`.
inline const char* lewatiSel(const char* p) {
    const char* isi = nullptr;
    const std::size_t n = bacaAwalan(p, &isi);
    return isi + n;
}

}  // namespace

BlokBaris::BlokBaris(int jumlahSel) : sel_(std::max(0, jumlahSel)) {}

BlokBaris::~BlokBaris() = default;

BlokBaris::BlokBaris(const BlokBaris& o)
    : sel_(o.sel_), baris_(o.baris_), diisi_(o.diisi_), sama_(o.sama_), selSama_(o.selSama_),
      jumlahSama_(o.jumlahSama_), asal_(o.asal_), letak_(o.letak_), tandaiSama_(o.tandaiSama_) {
    aturKapasitas(o.pakai_);
    if (o.pakai_) std::memcpy(buf_.get(), o.buf_.get(), o.pakai_);
    pakai_ = o.pakai_;
}

BlokBaris::BlokBaris(BlokBaris&& o) noexcept
    : buf_(std::move(o.buf_)), pakai_(std::exchange(o.pakai_, 0)), kapasitas_(std::exchange(o.kapasitas_, 0)),
      sel_(o.sel_), baris_(std::move(o.baris_)), diisi_(std::exchange(o.diisi_, 0)), sama_(o.sama_),
      selSama_(o.selSama_), jumlahSama_(o.jumlahSama_), asal_(o.asal_), letak_(o.letak_),
      tandaiSama_(o.tandaiSama_) {
    o.baris_.clear();
}

BlokBaris& BlokBaris::operator=(BlokBaris&& o) noexcept {
    if (this != &o) {
        buf_ = std::move(o.buf_);
        pakai_ = std::exchange(o.pakai_, 0);
        kapasitas_ = std::exchange(o.kapasitas_, 0);
        sel_ = o.sel_;
        baris_ = std::move(o.baris_);
        o.baris_.clear();
        diisi_ = std::exchange(o.diisi_, 0);
        sama_ = o.sama_;
        selSama_ = o.selSama_;
        jumlahSama_ = o.jumlahSama_;
        asal_ = o.asal_;
        letak_ = o.letak_;
        tandaiSama_ = o.tandaiSama_;
    }
    return *this;
}

BlokBaris& BlokBaris::operator=(const BlokBaris& o) {
    if (this != &o) {
        BlokBaris salinan(o);
        *this = std::move(salinan);
    }
    return *this;
}

void BlokBaris::Bebaskan::operator()(char* p) const {
    if (peta)
        memori::lepasPeta(p, peta);
    else
        std::free(p);
}

void BlokBaris::aturKapasitas(std::size_t n) {
    n = std::max(n, pakai_);
    if (n == kapasitas_) return;
    std::size_t& peta = buf_.get_deleter().peta;
    if (n == 0) {
        buf_.reset();
        peta = 0;
        kapasitas_ = 0;
        return;
    }
    // The bytes in use stay; a shrink never copies them.
    char* baru = nullptr;
    if (peta) {
        // A block of its own stays one: moved, grown or shrunk by its pages.
        baru = memori::ubahPeta(buf_.get(), peta, n);
        n = memori::ukuranPeta(n);
        if (n == kapasitas_) return;
        (void)buf_.release();
    } else if (n >= memori::kMinBesar) {
        baru = memori::petakan(n);
        if (pakai_) std::memcpy(baru, buf_.get(), pakai_);
        buf_.reset();
        n = memori::ukuranPeta(n);
    } else {
        baru = static_cast<char*>(std::realloc(buf_.get(), n));
        if (!baru) throw std::bad_alloc();
        (void)buf_.release();
    }
    buf_.reset(baru);
    peta = peta || n >= memori::kMinBesar ? n : 0;
    kapasitas_ = n;
}

void BlokBaris::pastikan(std::size_t tambah) {
    if (pakai_ + tambah <= kapasitas_) return;
    aturKapasitas(std::max(pakai_ + tambah, std::max<std::size_t>(4096, kapasitas_ * 2)));
}

void BlokBaris::siapkan(int baris, qsizetype byte) {
    if (baris <= 0) return;
    if (static_cast<std::size_t>(std::max<qsizetype>(byte, 0)) > kapasitas_)
        aturKapasitas(static_cast<std::size_t>(byte));
    baris_.reserve(static_cast<std::size_t>(baris));
}

void BlokBaris::tutupBaris() {
    while (!baris_.empty() && diisi_ < sel_) tambahSel(nullptr, 0);
}

void BlokBaris::mulaiBaris(int nomor) {
    tutupBaris();
    baris_.push_back({static_cast<quint32>(pakai_), nomor});
    diisi_ = 0;
}

void BlokBaris::tulisSel(const char* p, std::size_t panjang) {
    panjang = std::min(panjang, kPanjangMaks);
    // `p` may lie in the buffer, which may move as it grows.
    const char* awal = buf_.get();
    const bool dalam = p && awal && p >= awal && p < awal + pakai_;
    const std::size_t letak = dalam ? static_cast<std::size_t>(p - awal) : 0;
    pastikan(ukuranAwalan(panjang) + panjang);
    if (dalam) p = buf_.get() + letak;
    char* q = tulisAwalan(buf_.get() + pakai_, panjang);
    if (panjang) std::memcpy(q, p, panjang);
    pakai_ = static_cast<std::size_t>(q - buf_.get()) + panjang;
}

void BlokBaris::tambahSel(const char* p, int panjang) {
    if (diisi_ >= sel_) return;
    const std::size_t n = p && panjang > 0 ? std::min(static_cast<std::size_t>(panjang), kPanjangMaks) : 0;
    const int c = diisi_++;
    // Compared before anything is written: `p` may lie in the buffer, which
    // may move as it grows.
    const int k = tandaiSama_ && n >= kRujukMin && c < kSelDitimbang ? cariSama(c, p, n) : -1;
    if (c < kSelRujuk) {
        asal_[static_cast<std::size_t>(c)] = static_cast<qint8>(k >= 0 ? k : c);
        letak_[static_cast<std::size_t>(c)] = static_cast<quint32>(pakai_);
    }
    if (k < 0) {
        tulisSel(p, n);
        return;
    }
    pastikan(1);
    buf_.get()[pakai_++] = static_cast<char>(0xF0 | k);
}

int BlokBaris::cariSama(int c, const char* p, std::size_t n) {
    // The cell this one repeated in the block's first rows: after them, the
    // only one it is compared with.
    int k = sama_[static_cast<std::size_t>(c)];
    if (k >= 0 && samaDengan(k, p, n)) return k;
    // In the first rows a cell is compared with each cell before it.
    if (baris_.size() > kBarisBelajar) return -1;
    for (int j = 0; j < std::min(c, kSelRujuk); ++j) {
        k = j;
        if (samaDengan(k, p, n)) {
            aturSama(c, k);
            return k;
        }
    }
    return -1;
}

void BlokBaris::aturSama(int c, int k) {
    sama_[static_cast<std::size_t>(c)] = static_cast<qint8>(k);
    jumlahSama_ = 0;
    for (int i = 0; i < kSelDitimbang; ++i)
        if (sama_[static_cast<std::size_t>(i)] >= 0)
            selSama_[static_cast<std::size_t>(jumlahSama_++)] = static_cast<qint8>(i);
}

bool BlokBaris::samaDengan(int& k, const char* p, std::size_t n) const {
    k = asal_[static_cast<std::size_t>(k)];
    const char* isi = nullptr;
    return bacaAwalan(buf_.get() + letak_[static_cast<std::size_t>(k)], &isi) == n && std::memcmp(isi, p, n) == 0;
}

const char* const* BlokBaris::pastikanBaris(const char* const* p, int n, std::size_t tambah,
                                            std::vector<const char*>& pindah) {
    const auto awal = reinterpret_cast<std::uintptr_t>(buf_.get());
    const std::size_t dipakai = pakai_;
    pastikan(tambah);
    const auto baru = reinterpret_cast<std::uintptr_t>(buf_.get());
    if (baru == awal) return p;
    // Cells in the buffer that moved: where they are now.
    for (int c = 0; c < n; ++c) {
        const auto u = reinterpret_cast<std::uintptr_t>(p[c]);
        if (!p[c] || u < awal || u >= awal + dipakai) continue;
        if (pindah.empty()) pindah.assign(p, p + n);
        pindah[static_cast<std::size_t>(c)] = buf_.get() + (u - awal);
    }
    return pindah.empty() ? p : pindah.data();
}

void BlokBaris::tambahBaris(int nomor, const char* const* p, const int* len, int n) {
    n = std::clamp(n, 0, sel_);
    auto panjang = [&](int c) {
        return p[c] && len[c] > 0 ? std::min(static_cast<std::size_t>(len[c]), kPanjangMaks) : std::size_t{0};
    };
    // Room for the row, the empty cells the row before still lacks
    // included, made before anything is written: at most each cell's bytes
    // and the longest length prefix.
    std::size_t perlu = static_cast<std::size_t>(sel_ - n) + (baris_.empty() ? 0 : static_cast<std::size_t>(sel_ - diisi_)) +
                        static_cast<std::size_t>(n) * ukuranAwalan(kPanjangMaks);
    for (int c = 0; c < n; ++c) perlu += static_cast<std::size_t>(std::max(len[c], 0));
    std::vector<const char*> pindah;
    if (pakai_ + perlu > kapasitas_) p = pastikanBaris(p, n, perlu, pindah);
    tutupBaris();
    // The block's first rows learn which cells repeat: cell by cell.
    if (tandaiSama_ && baris_.size() < kBarisBelajar) {
        mulaiBaris(nomor);
        for (int c = 0; c < n; ++c) tambahSel(p[c], len[c]);
        tutupBaris();
        return;
    }
    baris_.push_back({static_cast<quint32>(pakai_), nomor});
    diisi_ = sel_;
    char* q = buf_.get() + pakai_;
    // Cells compared with an earlier one (ascending), and for each of the
    // first cells the one written out holding its bytes.
    const int jumlahSama = tandaiSama_ ? jumlahSama_ : 0;
    int s = 0;
    int ulang = jumlahSama > 0 ? selSama_[0] : sel_;
    qint8 asal[kSelRujuk];
    for (int c = 0; c < n; ++c) {
        const std::size_t m = panjang(c);
        if (c == ulang) {
            const int k = sama_[static_cast<std::size_t>(c)];
            ulang = ++s < jumlahSama ? selSama_[static_cast<std::size_t>(s)] : sel_;
            if (m >= kRujukMin && panjang(k) == m && std::memcmp(p[c], p[k], m) == 0) {
                if (c < kSelRujuk) asal[c] = asal[k];
                *q++ = static_cast<char>(0xF0 | asal[k]);
                continue;
            }
        }
        if (c < kSelRujuk) asal[c] = static_cast<qint8>(c);
        q = tulisAwalan(q, m);
        salinSel(q, p[c], m);
        q += m;
    }
    // The cells not given: empty.
    if (n < sel_) std::memset(q, 0, static_cast<std::size_t>(sel_ - n));
    q += sel_ - n;
    pakai_ = static_cast<std::size_t>(q - buf_.get());
}

void BlokBaris::tambahSel(const QString& teks) {
    const QByteArray u = teks.toUtf8();
    tambahSel(u.constData(), static_cast<int>(u.size()));
}

void BlokBaris::tambahKosong(int n) {
    for (int i = 0; i < n; ++i) {
        mulaiBaris(0);
        for (int c = 0; c < sel_; ++c) tambahSel(nullptr, 0);
    }
}

void BlokBaris::bacaBaris(const db::Stmt& st, int nomor, const std::vector<BacaSel>& bentuk) {
    // A date cell read in the short form, written into `t`.
    auto baca = [&](int c, const char*& q, int& l, char* t) {
        if (static_cast<std::size_t>(c) >= bentuk.size() || bentuk[static_cast<std::size_t>(c)] != BacaSel::TanggalPendek ||
            l <= 0)
            return;
        const int m = TanggalPendekDariIso(q, l, t);
        if (m < 0) return;
        q = t;
        l = m;
    };
    // The row's columns in one call (the first kSekaligus), appended at
    // once; the rest singly.
    constexpr int kSekaligus = 64;
    const char* p[kSekaligus];
    int len[kSekaligus];
    char tanggal[kSekaligus][kPanjangTanggalPendekIso];
    const int n = st.teksMentahBaris(std::min(sel_, kSekaligus), p, len);
    for (int c = 0; c < std::min(n, static_cast<int>(bentuk.size())); ++c) baca(c, p[c], len[c], tanggal[c]);
    if (sel_ <= kSekaligus) return tambahBaris(nomor, p, len, n);
    mulaiBaris(nomor);
    for (int c = 0; c < n; ++c) tambahSel(p[c], len[c]);
    for (int c = n; c < std::min(sel_, st.columnCount()); ++c) {
        int l = 0;
        const char* q = st.teksMentah(c, &l);
        baca(c, q, l, tanggal[0]);
        tambahSel(q, l);
    }
    tutupBaris();
}

bool BlokBaris::bacaStmt(db::Stmt& st, const std::vector<BacaSel>& bentuk) {
    while (st.next()) bacaBaris(st, jumlah() + 1, bentuk);
    return !st.failed();
}

const char* BlokBaris::mulaiSel(int row, int col) const {
    const char* p = buf_.get() + baris_[static_cast<std::size_t>(row)].awal;
    for (int c = 0; c < col; ++c) p = lewatiSel(p);
    return p;
}

QByteArrayView BlokBaris::sel(int row, int col) const {
    if (row < 0 || row >= jumlah() || col < 0 || col >= sel_) return {};
    // The row being built has no cell `col` yet.
    if (row == jumlah() - 1 && col >= diisi_) return {};
    const char* p = mulaiSel(row, col);
    if (rujukan(p)) p = mulaiSel(row, selRujukan(p));
    const char* isi = nullptr;
    const std::size_t n = bacaAwalan(p, &isi);
    return QByteArrayView(isi, static_cast<qsizetype>(n));
}

QString BlokBaris::teks(int row, int col) const { return QString::fromUtf8(sel(row, col)); }

int BlokBaris::nomor(int row) const {
    return row >= 0 && row < jumlah() ? baris_[static_cast<std::size_t>(row)].nomor : 0;
}

void BlokBaris::setNomor(int row, int nomor) {
    if (row >= 0 && row < jumlah()) baris_[static_cast<std::size_t>(row)].nomor = nomor;
}

void BlokBaris::hapus(int row) {
    if (row >= 0 && row < jumlah()) baris_.erase(baris_.begin() + row);
}

void BlokBaris::pindahTerakhir(int ke) {
    if (ke < 0 || ke >= jumlah()) return;
    std::rotate(baris_.begin() + ke, baris_.end() - 1, baris_.end());
}

void BlokBaris::timpaTerakhir(int row) {
    if (row < 0 || row >= jumlah() - 1) return;
    baris_[static_cast<std::size_t>(row)].awal = baris_.back().awal;
    baris_.pop_back();
}

void BlokBaris::nomoriUlang() {
    for (std::size_t i = 0; i < baris_.size(); ++i) baris_[i].nomor = static_cast<qint32>(i + 1);
}

int BlokBaris::cari(int col, QByteArrayView teks) const {
    for (int r = 0; r < jumlah(); ++r)
        if (sel(r, col) == teks) return r;
    return -1;
}

int bandingNocase(QByteArrayView a, QByteArrayView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        auto lipat = [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 'A' && u <= 'Z' ? u + 32 : u;
        };
        const int x = lipat(a[i]), y = lipat(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int BlokBaris::posisiUrut(int col, QByteArrayView teks, int col2, QByteArrayView teks2) const {
    int lo = 0, hi = jumlah();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        int b = bandingNocase(sel(mid, col), teks);
        if (b == 0 && col2 >= 0) b = bandingNocase(sel(mid, col2), teks2);
        if (b <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

qint64 BlokBaris::jumlahKolom(int col) const {
    std::vector<qint64> jumlah(1, 0);
    tambahJumlah(0, this->jumlah(), {col}, jumlah);
    return jumlah[0];
}

namespace {

// A cell of plain digits, a minus sign before them at most (most amounts):
// its value without the number rule's walk, the very value that walk gives
// (fifteen digits at most are exact in a double).
inline bool angkaPolos(const char* p, std::size_t n, qint64& v) {
    const bool minus = n > 0 && p[0] == '-';
    if (n == std::size_t{minus} || n > 15) return false;
    qint64 x = 0;
    for (std::size_t i = minus; i < n; ++i) {
        const unsigned d = static_cast<unsigned char>(p[i]) - unsigned{'0'};
        if (d > 9) return false;
        x = x * 10 + d;
    }
    v = minus ? -x : x;
    return true;
}

}  // namespace

void BlokBaris::tambahJumlah(int dari, int sampai, const std::vector<int>& kolom, std::vector<qint64>& hasil,
                             std::vector<char>* takUtuh) const {
    int akhir = -1;
    for (int k : kolom)
        if (k >= 0 && k < sel_) akhir = std::max(akhir, k);
    if (akhir < 0) return;
    // For each cell up to the last one summed: whether a sum takes it.
    std::vector<char> dijumlah(static_cast<std::size_t>(akhir) + 1, 0);
    for (int k : kolom)
        if (k >= 0 && k <= akhir) dijumlah[static_cast<std::size_t>(k)] = 1;
    sampai = std::min(sampai, this->jumlah());
    for (int r = std::max(dari, 0); r < sampai; ++r) {
        // One walk along the row for all the cells; read from the bytes, no
        // text is made per cell.
        if (r == this->jumlah() - 1 && diisi_ <= akhir) break;
        const char* p = buf_.get() + baris_[static_cast<std::size_t>(r)].awal;
        const char* di[kSelRujuk];  // where the row's first cells start
        for (int c = 0; c <= akhir; ++c) {
            const char* sel = p;
            if (c < kSelRujuk) di[c] = sel;
            const char* isi = nullptr;
            std::size_t n = bacaAwalan(sel, &isi);
            p = isi + n;
            if (!dijumlah[static_cast<std::size_t>(c)]) continue;
            if (rujukan(sel)) n = bacaAwalan(di[selRujukan(sel)], &isi);
            qint64 bulat = 0;
            const bool polos = angkaPolos(isi, n, bulat);
            const double v = polos ? static_cast<double>(bulat) : bacaAngkaUtf8(std::string_view(isi, n));
            for (std::size_t i = 0; i < kolom.size(); ++i) {
                if (kolom[i] != c) continue;
                hasil[i] = tambahBulat(hasil[i], v);
                if (takUtuh && !polos && !angkaUtuh(v)) (*takUtuh)[i] = 1;
            }
        }
    }
}

bool angkaUtuh(double nilai) {
    constexpr double kBatasUtuh = static_cast<double>(qint64{1} << 40);
    return std::isfinite(nilai) && std::trunc(nilai) == nilai && std::fabs(nilai) < kBatasUtuh;
}

// ------------------------------------------- rows rearranged in one pass

namespace {

// The `n` items of `d` without those at the positions `keluar` (ascending)
// and with tambah[j] before the item that stood at ke[j] (ascending; n: at
// the end), in place: one pass forward closing the gaps, one backward
// opening the new ones, each moving only the items after the first change.
// `d` has room for the result; its size is returned.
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

}  // namespace

void BlokBaris::susunUlang(const std::vector<int>& keluar, const std::vector<int>& ke) {
    const std::size_t tambah = std::min(ke.size(), baris_.size());
    const std::size_t n = baris_.size() - tambah;
    const std::vector<Ref> baru(baris_.end() - static_cast<std::ptrdiff_t>(tambah), baris_.end());
    // The result is no longer than the rows with those appended.
    baris_.resize(susunDeret(baris_.data(), n, keluar, ke, baru.data()));
}

void BlokBaris::bersihkan() {
    pakai_ = 0;
    baris_.clear();
    diisi_ = 0;
    sama_.fill(-1);
    jumlahSama_ = 0;
}

void BlokBaris::rapikan() {
    // A block of its own gives back every page past its end (nothing is
    // copied).
    if (buf_.get_deleter().peta ? memori::ukuranPeta(pakai_) < kapasitas_ : kapasitas_ > 2 * pakai_ + 4096)
        aturKapasitas(pakai_);
    if (baris_.capacity() > 2 * baris_.size() + 4096) baris_.shrink_to_fit();
}

// ----------------------------------------------------------- ModelBaris

namespace {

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

// Appends row `row` of `dari` to `ke` (cells as many as `ke` takes).
void salinBaris(BlokBaris& ke, const BlokBaris& dari, int row) {
    ke.mulaiBaris(0);
    for (int c = 0; c < ke.jumlahSel(); ++c) {
        const QByteArrayView v = dari.sel(row, c);
        ke.tambahSel(v.data(), static_cast<int>(v.size()));
    }
}

// After a long fill: what the heap holds free (the blocks the fill's
// statements, slices and the pages SQLite read meanwhile went through)
// goes back to the system, a whole page at a time. The heap keeps such
// blocks otherwise, however long the program runs; giving them back takes
// well under a millisecond against the fill's hundreds.
void kembalikanBebas() {
#ifdef __GLIBC__
    (void)malloc_trim(0);
#endif
}

}  // namespace

struct ModelBaris::Isi {
    db::Stmt st;
    std::vector<BacaSel> bentuk;
    int nomor = 0;        // rows read: the next row's number less one
    int irisan = 0;       // slices read
    bool siap = false;    // the statement stands on a row not yet read
    qint64 perkiraan = 0; // at most this many rows (0: unknown)
    QElapsedTimer jamPertama;  // the first slice's clock, from before its first row
    KursorIsi kursor;     // where the next statement begins, the rows taken
    // The last row is read (the statement's end and whether it failed are
    // kept); whether the end waits (tundaSelesai) and how long.
    bool habis = false, gagal = false, tunda = false;
    int tundaMs = 0;
    QString alasan;
    // Since when the slices meet another copy's lock (invalid: they do not).
    QElapsedTimer jamKunci;
    // In a fill in slices, the rowid of each row of the block (kTanpaRowid
    // where not known), kept as rows are added, put in and removed: where
    // the row a later one under the same rowid replaces stands. In pages of
    // its own (DeretRowid): nothing of it stays when the fill ends.
    DeretRowid rowid;

    void sisipRowid(int ke, qint64 r, int n = 1) {
        if (!kursor.bertahap()) return;
        const auto di = rowid.begin() + std::min<std::ptrdiff_t>(ke, std::ssize(rowid));
        rowid.insert(di, static_cast<std::size_t>(n), r);
    }
    void hapusRowid(int row) {
        if (static_cast<std::size_t>(row) < rowid.size()) rowid.erase(rowid.begin() + row);
    }
    // Where the row listed under `r` stands (-1: nowhere).
    int cariRowid(qint64 r) const {
        const auto it = std::find(rowid.begin(), rowid.end(), r);
        return it == rowid.end() ? -1 : static_cast<int>(it - rowid.begin());
    }
    // Where the rows listed under the rowids `r` (ascending) stand, in
    // order: one pass over the rows.
    std::vector<int> cariRowid(const std::vector<qint64>& r) const {
        std::vector<int> hasil;
        if (r.empty()) return hasil;
        int i = 0;
        for (const qint64 x : rowid) {
            if (x >= r.front() && x <= r.back() && std::binary_search(r.begin(), r.end(), x)) hasil.push_back(i);
            ++i;
        }
        return hasil;
    }

    // Ends the statement and makes the next one from where the fill stands.
    void lanjutkan() {
        st = db::Stmt();
        st = kursor.lanjutkan();
        siap = false;
    }
};

ModelBaris::ModelBaris(QObject* parent) : QAbstractTableModel(parent) {
    irisan_ = new QTimer(this);
    // Started again after each slice, so that what waited during the slice
    // (input, painting, other timers) runs before the next one: a repeating
    // timer could run two slices back to back.
    irisan_->setInterval(0);
    irisan_->setSingleShot(true);
    connect(irisan_, &QTimer::timeout, this, [this] { langkah(); });
}

ModelBaris::~ModelBaris() = default;

void ModelBaris::setJudul(const QStringList& judul, bool nomor) {
    hentikanIsi();
    beginResetModel();
    judul_ = judul;
    nomor_ = nomor;
    const int sel = std::max<int>(0, static_cast<int>(judul.size()) - (nomor ? 1 : 0));
        tampil_.assign(static_cast<std::size_t>(sel), Tampil::Teks);
    if (blok_.jumlahSel() != sel) blok_ = BlokBaris(sel);
    jumlahTampil_ = blok_.jumlah();
    lupakanJumlah();
    endResetModel();
}

void ModelBaris::setTampil(int sel, Tampil t) {
    if (sel >= 0 && sel < static_cast<int>(tampil_.size())) tampil_[static_cast<std::size_t>(sel)] = t;
}

void ModelBaris::setWarna(const QColor& warna1, const QColor& warna2) {
    warna1_ = warna1;
    warna2_ = warna2;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

void ModelBaris::setBlok(BlokBaris blok) {
    hentikanIsi();
    beginResetModel();
    std::swap(blok_, blok);
    jumlahTampil_ = blok_.jumlah();
    lupakanJumlah();
    endResetModel();
    // `blok` (the rows replaced) goes here: one copy of the rows is kept.
}

bool ModelBaris::isiDariStmt(db::Stmt& st, QString* alasan) {
    BlokBaris b(blok_.jumlahSel());
    if (!st.ok() || !b.bacaStmt(st)) {
        if (alasan) *alasan = st.error();
        return false;
    }
    setBlok(std::move(b));
    return true;
}

bool ModelBaris::mulaiIsi(db::Stmt st, std::vector<BacaSel> bentuk, QString* alasan,
                          qint64 perkiraanBaris, Lanjutan lanjut) {
    hentikanIsi();
    // The first row within the first slice's time: a search that finds
    // nothing for long stops at the row its time ran out on. The time to it
    // (a sort before the first row, say) is part of that slice.
    QElapsedTimer jamPertama;
    jamPertama.start();
    st.setTenggat(std::chrono::steady_clock::now() + std::chrono::milliseconds(lamaIrisan(true)));
    const bool ada = st.ok() && st.next();
    if (!st.ok() || st.failed()) {
        if (alasan) *alasan = st.error();
        return false;
    }
    isi_ = std::make_unique<Isi>();
    isi_->st = std::move(st);
    isi_->bentuk = std::move(bentuk);
    isi_->siap = ada;
    isi_->perkiraan = perkiraanBaris;
    isi_->jamPertama = jamPertama;
    isi_->kursor = KursorIsi(std::move(lanjut), isi_->bentuk, blok_.jumlahSel());
    beginResetModel();
    // The new rows go into the memory of the rows they replace; a cell
    // repeating an earlier one of its row costs a byte.
    blok_.bersihkan();
    blok_.setTandaiSama(true);
    jumlahTampil_ = 0;
    lupakanJumlah();
    endResetModel();
    langkah();
    return true;
}

void ModelBaris::langkah(bool semua) {
    if (!isi_) return;
    if (isi_->habis) return akhiriIsi(semua);
    // The clock is read every kSetiap rows stepped through.
    constexpr int kSetiap = 16;
    const bool pertama = isi_->irisan++ == 0;
    const int lama = lamaIrisan(pertama);
    QElapsedTimer jam;
    jam.start();
    if (pertama && isi_->jamPertama.isValid()) jam = isi_->jamPertama;
    KursorIsi& k = isi_->kursor;
    const Lanjutan& l = k.lanjutan();
    // Read from the event loop, a slice does not sleep on another copy's
    // lock: it is read again at a later turn (cobaLagi).
    std::optional<db::TungguSingkat> singkat;
    if (!semua && l.buat) singkat.emplace();
    // On from the last row read, with a new statement.
    if (!isi_->st.ok() && l.buat) isi_->lanjutkan();
    if (semua)
        isi_->st.hapusTenggat();
    else if (!pertama)
        isi_->st.setTenggat(std::chrono::steady_clock::now() + std::chrono::milliseconds(lama));
    bool habis = false;
    // Where the slice ends, the statement stands on the last row taken (or
    // on an undecided row): the next slice goes on from it.
    for (int dilangkahi = 0;; ++dilangkahi) {
        if (!semua && batasIrisan_ > 0 && dilangkahi >= batasIrisan_) break;
        if (!semua && batasIrisan_ <= 0 && dilangkahi % kSetiap == 0 && dilangkahi > 0 && jam.elapsed() >= lama)
            break;
        if (!isi_->siap && (isi_->st.failed() || !isi_->st.next())) {
            habis = true;
            break;
        }
        isi_->siap = false;
        if (l.cocok >= 0) {
            int len = 0;
            const char* c = isi_->st.teksMentah(l.cocok, &len);
            if (!c && l.buat) {
                // Not decided when the time ran out: read again from this row.
                if (!semua) break;
                k.catatAkhir(isi_->st, blok_, {isi_->rowid.begin(), isi_->rowid.end()});
                isi_->lanjutkan();
                isi_->st.hapusTenggat();
                continue;
            }
            // The row the search's time ran out on: the slice ends there.
            if (!c || (len == 1 && c[0] == '0')) {
                (void)k.ambil(isi_->st, false);
                if (semua) continue;
                break;
            }
        }
        if (k.ambil(isi_->st, true) == Ambil::Ganti && buangRowid(k.rowid())) nomoriUlang();
        blok_.bacaBaris(isi_->st, ++isi_->nomor, isi_->bentuk);
        isi_->sisipRowid(blok_.jumlah() - 1, k.rowid());
    }
    isi_->st.hapusTenggat();
    const bool gagal = isi_->st.failed() || !isi_->st.ok();
    if (gagal && singkat && singkat->terkunci() && cobaLagi()) return;
    // Read, or given up past the limit: the wait is over.
    if (isi_->jamKunci.isValid()) {
        isi_->jamKunci.invalidate();
        emit menungguKunci(false);
    }
    if (!habis && !gagal && l.buat) {
        k.catatAkhir(isi_->st, blok_, {isi_->rowid.begin(), isi_->rowid.end()});
        // No statement is kept between slices: the file's read lock ends
        // here, before the screen paints.
        isi_->st = db::Stmt();
    }
    if (isi_->perkiraan > blok_.ruangBaris() && blok_.jumlah() > 0) {
        // Room for every row that can come, sized by the rows read so far:
        // a list that grew by doubling would copy all its rows now and then,
        // a pause that grows with the list.
        // Not beyond 1 GiB (a table whose largest rowid is far above its row
        // count): the rows then grow their memory as they come.
        const double perBaris = static_cast<double>(blok_.ukuranTeks()) / blok_.jumlah();
        const qint64 n = std::min<qint64>(isi_->perkiraan, std::numeric_limits<int>::max() / 2);
        // A row's reference and, in a fill in slices, its rowid: 8 bytes each.
        const double perRef = static_cast<double>(sizeof(qint64) * (k.bertahap() ? 2 : 1));
        const double bait = (perBaris * 1.25 + perRef) * static_cast<double>(n);
        if (bait < static_cast<double>(qint64{1} << 30)) {
            blok_.siapkan(static_cast<int>(n), static_cast<qsizetype>(perBaris * 1.25 * static_cast<double>(n)) + 4096);
            if (k.bertahap()) isi_->rowid.siapkan(static_cast<std::size_t>(n));
        }
        isi_->perkiraan = 0;
    }
    // The view lays itself out and paints again for every announcement:
    // after the first slice the rows are shown every kUmumkanMs, and at the
    // end.
    if (pertama || habis || !umumkanJam_.isValid() || umumkanJam_.elapsed() >= (lamaUmumkan_ >= 0 ? lamaUmumkan_ : kUmumkanMs)) {
        umumkan();
        umumkanJam_.start();
    }
    susulJumlah();
    if (!habis) {
        irisan_->start(0);
        return;
    }
    isi_->habis = true;
    isi_->gagal = isi_->st.failed();
    isi_->alasan = isi_->gagal ? isi_->st.error() : QString();
    // No statement is kept while the end waits.
    isi_->st = db::Stmt();
    akhiriIsi(semua);
}

bool ModelBaris::cobaLagi() {
    // The slice read nothing: the statement is made again from where the
    // fill stands (KursorIsi), the rows read so far shown meanwhile.
    if (!isi_->jamKunci.isValid()) {
        isi_->jamKunci.start();
        emit menungguKunci(true);
    } else if (isi_->jamKunci.elapsed() >= db::batasTungguKunci()) {
        return false;
    }
    isi_->st = db::Stmt();
    isi_->siap = false;
    umumkan();
    irisan_->start(kCobaLagiMs);
    return true;
}

void ModelBaris::akhiriIsi(bool semua) {
    while (!isi_->gagal) {
        isi_->tunda = false;
        isi_->tundaMs = 0;
        emit isiAkanSelesai();
        if (!isi_->tunda || isi_->gagal) break;
        if (!semua) {
            irisan_->start(isi_->tundaMs);
            return;
        }
    }
    const bool ok = !isi_->gagal;
    const QString alasan = isi_->alasan;
    const bool panjang = isi_->kursor.bertahap() && blok_.jumlah() >= kBarisKembalikan;
    hentikanIsi();
    blok_.rapikan();
    if (panjang) kembalikanBebas();
    emit isiSelesai(ok, alasan);
}

void ModelBaris::tundaSelesai(int ms) {
    if (!isi_ || !isi_->habis) return;
    isi_->tunda = true;
    isi_->tundaMs = std::max(isi_->tundaMs, ms);
}

void ModelBaris::gagalkanSelesai(const QString& alasan) {
    if (!isi_ || !isi_->habis) return;
    isi_->gagal = true;
    isi_->alasan = alasan;
}

void ModelBaris::umumkan() {
    const int n = blok_.jumlah();
    if (n <= jumlahTampil_) return;
    beginInsertRows({}, jumlahTampil_, n - 1);
    jumlahTampil_ = n;
    endInsertRows();
}

bool ModelBaris::tuntaskanIsi() {
    if (!isi_) return true;
    bool hasil = true;
    auto sambung = connect(this, &ModelBaris::isiSelesai, this,
                           [&hasil](bool ok, const QString&) { hasil = ok; });
    langkah(true);
    disconnect(sambung);
    return hasil;
}

void ModelBaris::hentikanIsi() {
    if (irisan_) irisan_->stop();
    // The rows read so far stay, shown.
    if (isi_) umumkan();
    isi_.reset();
}

void ModelBaris::tambahKosong(int n) {
    if (n <= 0) return;
    // After the rows a running fill read but has not shown yet.
    umumkan();
    const int awal = rowCount();
    beginInsertRows({}, awal, awal + n - 1);
    if (isi_) isi_->sisipRowid(blok_.jumlah(), kTanpaRowid, n);
    blok_.tambahKosong(n);
    jumlahTampil_ = blok_.jumlah();
    endInsertRows();
}

void ModelBaris::hapusBaris(int row) {
    if (row < 0 || row >= blok_.jumlah()) return;
    // The views are told of a row they know of; one read but not yet shown
    // just goes.
    const bool tampil = row < jumlahTampil_;
    if (isi_) isi_->hapusRowid(row);
    if (tampil) beginRemoveRows({}, row, row);
    blok_.hapus(row);
    lupakanJumlah();
    if (!tampil) return;
    --jumlahTampil_;
    endRemoveRows();
}

void ModelBaris::sisipkan(int ke, const BlokBaris& baru, qint64 rowid, int dari) {
    // Among the rows shown (or right after them) the views are told of it;
    // further on it is shown with the fill's rows around it.
    const bool tampil = ke <= jumlahTampil_;
    if (isi_) isi_->sisipRowid(ke, rowid);
    if (tampil) beginInsertRows({}, ke, ke);
    salinBaris(blok_, baru, dari);
    blok_.pindahTerakhir(ke);
    lupakanJumlah();
    if (!tampil) return;
    ++jumlahTampil_;
    endInsertRows();
}

int ModelBaris::gantiBaris(int lama, const BlokBaris& baru, int selUrut, int selUrut2, std::optional<qint64> rowid) {
    hapusBaris(lama);
    // A row still listed under that rowid is not this row as it is now (its
    // key was changed elsewhere, or it is gone and this one took its
    // rowid): it leaves.
    if (isi_ && rowid) (void)buangRowid(*rowid);
    int ke = -1;
    if (!baru.kosong()) {
        ke = blok_.posisiUrut(selUrut, baru.sel(0, selUrut), selUrut2,
                              selUrut2 >= 0 ? baru.sel(0, selUrut2) : QByteArrayView());
        if (isi_ && rowid && ke == blok_.jumlah() && !isi_->habis) {
            // Past every row read: the fill lists it at its place.
            isi_->kursor.lepas(*rowid);
            ke = -1;
        } else {
            if (isi_ && rowid) isi_->kursor.tandai(*rowid);
            sisipkan(ke, baru, rowid.value_or(kTanpaRowid));
        }
    }
    nomoriUlang();
    return ke;
}

bool ModelBaris::gantiRowid(const std::vector<qint64>& keluar, const BlokBaris& baru,
                            const std::vector<qint64>& rowidBaru, int selUrut, int selUrut2) {
    if (!isi_ || !isi_->kursor.bertahap()) return false;
    umumkan();
    DeretRowid& rowid = isi_->rowid;
    const int lama = blok_.jumlah();
    if (rowid.size() != static_cast<std::size_t>(lama)) return false;
    const int n = std::min<int>(baru.jumlah(), static_cast<int>(rowidBaru.size()));
    const std::vector<int> hapus = isi_->cariRowid(keluar);
    if (hapus.empty() && n == 0) return true;
    // Each new row goes before the first row that sorts after it among the
    // rows as they stand (in order: those leaving still hold the values
    // they were sorted by); new rows of one place in their own order.
    const auto kunci2 = [&](const BlokBaris& b, int row) {
        return selUrut2 >= 0 ? b.sel(row, selUrut2) : QByteArrayView();
    };
    std::vector<int> ke(static_cast<std::size_t>(n)), urut(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ke[static_cast<std::size_t>(i)] = blok_.posisiUrut(selUrut, baru.sel(i, selUrut), selUrut2, kunci2(baru, i));
        urut[static_cast<std::size_t>(i)] = i;
    }
    std::sort(urut.begin(), urut.end(), [&](int i, int j) {
        if (ke[static_cast<std::size_t>(i)] != ke[static_cast<std::size_t>(j)])
            return ke[static_cast<std::size_t>(i)] < ke[static_cast<std::size_t>(j)];
        int b = bandingNocase(baru.sel(i, selUrut), baru.sel(j, selUrut));
        if (b == 0) b = bandingNocase(kunci2(baru, i), kunci2(baru, j));
        return b != 0 ? b < 0 : rowidBaru[static_cast<std::size_t>(i)] < rowidBaru[static_cast<std::size_t>(j)];
    });
    std::vector<int> keUrut;
    std::vector<qint64> rowidUrut;
    for (const int i : urut) {
        keUrut.push_back(ke[static_cast<std::size_t>(i)]);
        rowidUrut.push_back(rowidBaru[static_cast<std::size_t>(i)]);
    }
    std::vector<qint64> geser;
    const bool ikutJumlah = geserJumlah(hapus, baru, n, geser);

    emit layoutAboutToBeChanged();
    // Where a row that stood at `row` stands after: a row replaced (its
    // rowid among the new rows) where its new values put it, a row gone
    // nowhere (-1).
    const auto sebelum = [&](int row) {
        return static_cast<int>(std::lower_bound(hapus.begin(), hapus.end(), row) - hapus.begin());
    };
    const auto barisBaru = [&](int row) {
        if (!std::binary_search(hapus.begin(), hapus.end(), row)) {
            const auto didepan = std::upper_bound(keUrut.begin(), keUrut.end(), row) - keUrut.begin();
            return row - sebelum(row) + static_cast<int>(didepan);
        }
        const auto j = std::find(rowidUrut.begin(), rowidUrut.end(), rowid[static_cast<std::size_t>(row)]) - rowidUrut.begin();
        if (j == std::ssize(rowidUrut)) return -1;
        const int k = keUrut[static_cast<std::size_t>(j)];
        return k - sebelum(k) + static_cast<int>(j);
    };
    const QModelIndexList dari = persistentIndexList();
    QModelIndexList kePindah;
    for (const QModelIndex& x : dari) {
        const int row = x.row() < lama ? barisBaru(x.row()) : -1;
        kePindah << (row >= 0 ? createIndex(row, x.column()) : QModelIndex());
    }
    for (const int i : urut) salinBaris(blok_, baru, i);
    blok_.susunUlang(hapus, keUrut);
    rowid.ubahUkuran(std::max<std::size_t>(static_cast<std::size_t>(lama), rowid.size() + keUrut.size()));
    rowid.ubahUkuran(susunDeret(rowid.data(), static_cast<std::size_t>(lama), hapus, keUrut, rowidUrut.data()));
    blok_.nomoriUlang();
    isi_->nomor = blok_.jumlah();
    jumlahTampil_ = blok_.jumlah();
    if (ikutJumlah) {
        for (std::size_t i = 0; i < geser.size(); ++i) jumlah_[i] += geser[i];
        dijumlah_ = blok_.jumlah();
    } else {
        // A value with a fraction (rare: amounts are whole) makes the
        // running sum depend on the rows' order: summed again over every
        // row when next asked for.
        lupakanJumlah();
    }
    changePersistentIndexList(dari, kePindah);
    emit layoutChanged();
    return true;
}

bool ModelBaris::geserJumlah(const std::vector<int>& keluar, const BlokBaris& baru, int n,
                             std::vector<qint64>& geser) const {
    susulJumlah();
    geser.assign(kolomJumlah_.size(), 0);
    const auto nilai = [](QByteArrayView v) {
        return bacaAngkaUtf8(std::string_view(v.data(), static_cast<std::size_t>(v.size())));
    };
    for (std::size_t i = 0; i < kolomJumlah_.size(); ++i) {
        if (takUtuh_[i]) return false;
        const int k = kolomJumlah_[i];
        for (const int r : keluar) {
            const double v = nilai(blok_.sel(r, k));
            if (!angkaUtuh(v)) return false;
            geser[i] -= static_cast<qint64>(v);
        }
        for (int r = 0; r < n; ++r) {
            const double v = nilai(baru.sel(r, k));
            if (!angkaUtuh(v)) return false;
            geser[i] += static_cast<qint64>(v);
        }
    }
    return true;
}

void ModelBaris::nomoriUlang() {
    blok_.nomoriUlang();
    // The fill's next rows are numbered on from the rows in.
    if (isi_) isi_->nomor = blok_.jumlah();
    if (nomor_ && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

bool ModelBaris::buangRowid(qint64 rowid) {
    // None: the row went already (deleted here), or the fill lists no rowids.
    const int row = isi_->cariRowid(rowid);
    if (row < 0) return false;
    hapusBaris(row);
    return true;
}

void ModelBaris::setKolomJumlah(std::vector<int> sel) {
    kolomJumlah_ = std::move(sel);
    lupakanJumlah();
}

void ModelBaris::lupakanJumlah() {
    jumlah_.assign(kolomJumlah_.size(), 0);
    takUtuh_.assign(kolomJumlah_.size(), 0);
    dijumlah_ = 0;
}

void ModelBaris::susulJumlah() const {
    // Row by row in order, as BlokBaris::jumlahKolom sums (each step rounded),
    // the rows read but not yet shown as well.
    const int n = blok_.jumlah();
    if (n > dijumlah_) blok_.tambahJumlah(dijumlah_, n, kolomJumlah_, jumlah_, &takUtuh_);
    dijumlah_ = std::max(dijumlah_, n);
}

qint64 ModelBaris::jumlahKolom(int sel) const {
    const auto it = std::find(kolomJumlah_.begin(), kolomJumlah_.end(), sel);
    if (it == kolomJumlah_.end() || jumlahTampil_ != blok_.jumlah()) return blok_.jumlahKolom(sel);
    susulJumlah();
    return jumlah_[static_cast<std::size_t>(it - kolomJumlah_.begin())];
}

QString ModelBaris::teks(int row, int col) const {
    if (row < 0 || row >= rowCount() || col < 0) return {};
    if (nomor_ && col == 0) {
        const int n = blok_.nomor(row);
        return n > 0 ? QString::number(n) : QString();
    }
    return blok_.teks(row, selDariKolom(col));
}

int ModelBaris::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : jumlahTampil_;
}

int ModelBaris::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(judul_.size());
}

QVariant ModelBaris::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: {
        const int s = selDariKolom(index.column());
        if (s >= 0 && s < static_cast<int>(tampil_.size()) &&
            tampil_[static_cast<std::size_t>(s)] == Tampil::Uang) {
            const QByteArrayView v = blok_.sel(index.row(), s);
            return v.isEmpty() ? QString() : FormatRibuan(bacaAngka(QString::fromUtf8(v)));
        }
        return teks(index.row(), index.column());
    }
    case Qt::BackgroundRole: {
        const QColor& c = index.row() % 2 == 0 ? warna1_ : warna2_;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant ModelBaris::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < judul_.size())
        return judul_.at(section);
    return {};
}

}  // namespace vandrel::masters
