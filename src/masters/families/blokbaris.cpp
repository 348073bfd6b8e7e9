#include "masters/families/blokbaris.h"

#include "core/angka.h"
#include "core/format.h"
#include "core/uang.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace vandrel::masters {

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
// amount, a name beside its code): copied here with a few loads and stores
// of the bytes themselves, rather than through a call that weighs their
// length first: made for every cell of a long fill, between the
// database's own steps, that call took a good part of the fill's time.
inline void salinSel(char* q, const char* p, std::size_t n) {
    if (n > 64) {
        std::memcpy(q, p, n);
    } else if (n > 16) {
        // 16 bytes at a time, the last 16 ending at the cell's end.
        for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(q + i, p + i, 16);
        std::memcpy(q + n - 16, p + n - 16, 16);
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
    : sel_(o.sel_), baris_(o.baris_), diisi_(o.diisi_), sama_(o.sama_), asal_(o.asal_), letak_(o.letak_),
      tandaiSama_(o.tandaiSama_) {
    aturKapasitas(o.pakai_);
    if (o.pakai_) std::memcpy(buf_.get(), o.buf_.get(), o.pakai_);
    pakai_ = o.pakai_;
}

BlokBaris::BlokBaris(BlokBaris&& o) noexcept
    : buf_(std::move(o.buf_)), pakai_(std::exchange(o.pakai_, 0)), kapasitas_(std::exchange(o.kapasitas_, 0)),
      sel_(o.sel_), baris_(std::move(o.baris_)), diisi_(std::exchange(o.diisi_, 0)), sama_(o.sama_),
      asal_(o.asal_), letak_(o.letak_), tandaiSama_(o.tandaiSama_) {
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

namespace {

// A cell's length as kept: nothing for a null pointer, cut at kPanjangMaks.
inline std::size_t panjangSel(const char* p, int panjang) {
    return p && panjang > 0 ? std::min(static_cast<std::size_t>(panjang), kPanjangMaks) : std::size_t{0};
}

}  // namespace

inline bool BlokBaris::samaDengan(int& k, const char* p, std::size_t n) const {
    k = asal_[static_cast<std::size_t>(k)];
    const char* isi = nullptr;
    return bacaAwalan(buf_.get() + letak_[static_cast<std::size_t>(k)], &isi) == n && std::memcmp(isi, p, n) == 0;
}

int BlokBaris::pelajariSama(int c, const char* p, std::size_t n) {
    for (int j = 0; j < std::min(c, kSelRujuk); ++j) {
        int k = j;
        if (samaDengan(k, p, n)) {
            sama_[static_cast<std::size_t>(c)] = static_cast<qint8>(k);
            return k;
        }
    }
    return -1;
}

inline int BlokBaris::cariSama(int c, const char* p, std::size_t n) {
    // The cell this one repeated in the block's first rows: after them, the
    // only one it is compared with.
    int k = sama_[static_cast<std::size_t>(c)];
    if (k >= 0 && samaDengan(k, p, n)) return k;
    return baris_.size() > kBarisBelajar ? -1 : pelajariSama(c, p, n);
}

inline char* BlokBaris::tulisSel(char* q, int c, const char* p, std::size_t n) {
    const int k = tandaiSama_ && n >= kRujukMin && c < kSelDitimbang ? cariSama(c, p, n) : -1;
    if (c < kSelRujuk) {
        asal_[static_cast<std::size_t>(c)] = static_cast<qint8>(k >= 0 ? k : c);
        letak_[static_cast<std::size_t>(c)] = static_cast<quint32>(q - buf_.get());
    }
    if (k >= 0) {
        *q = static_cast<char>(0xF0 | k);
        return q + 1;
    }
    q = tulisAwalan(q, n);
    salinSel(q, p, n);
    return q + n;
}

void BlokBaris::tambahSel(const char* p, int panjang) {
    if (diisi_ >= sel_) return;
    const std::size_t n = panjangSel(p, panjang);
    // `p` may lie in the buffer, which may move as it grows.
    const char* awal = buf_.get();
    const bool dalam = p && awal && p >= awal && p < awal + pakai_;
    const std::size_t letak = dalam ? static_cast<std::size_t>(p - awal) : 0;
    pastikan(ukuranAwalan(n) + n);
    if (dalam) p = buf_.get() + letak;
    pakai_ = static_cast<std::size_t>(tulisSel(buf_.get() + pakai_, diisi_++, p, n) - buf_.get());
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
    // Room for the row, the empty cells the row before still lacks
    // included, made before anything is written: at most each cell's bytes
    // and the longest length prefix.
    std::size_t perlu = static_cast<std::size_t>(sel_ - n) + (baris_.empty() ? 0 : static_cast<std::size_t>(sel_ - diisi_)) +
                        static_cast<std::size_t>(n) * ukuranAwalan(kPanjangMaks);
    for (int c = 0; c < n; ++c) perlu += static_cast<std::size_t>(std::max(len[c], 0));
    // Growing is rare: the usual row keeps nothing on its stack to set up
    // and tear down (a vector there cost more than the row's cells).
    if (pakai_ + perlu > kapasitas_) return tambahBarisTumbuh(nomor, p, len, n, perlu);
    tulisBaris(nomor, p, len, n);
}

void BlokBaris::tambahBarisTumbuh(int nomor, const char* const* p, const int* len, int n, std::size_t perlu) {
    std::vector<const char*> pindah;
    tulisBaris(nomor, pastikanBaris(p, n, perlu, pindah), len, n);
}

void BlokBaris::tulisBaris(int nomor, const char* const* p, const int* len, int n) {
    tutupBaris();
    baris_.push_back({static_cast<quint32>(pakai_), nomor});
    diisi_ = sel_;
    char* q = buf_.get() + pakai_;
    for (int c = 0; c < n; ++c) q = tulisSel(q, c, p[c], panjangSel(p[c], len[c]));
    // The cells not given: empty.
    for (int c = n; c < sel_; ++c) q = tulisSel(q, c, nullptr, 0);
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
        if (x == 0) break;  // both at a NUL: the lengths decide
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
            if (angkaPolos(isi, n, bulat)) {
                // A whole value adds as it is (what the rounding step gives it).
                for (std::size_t i = 0; i < kolom.size(); ++i)
                    if (kolom[i] == c) hasil[i] = tambahUtuh(hasil[i], bulat);
                continue;
            }
            const double v = bacaAngkaUtf8(std::string_view(isi, n));
            for (std::size_t i = 0; i < kolom.size(); ++i) {
                if (kolom[i] != c) continue;
                hasil[i] = tambahBulat(hasil[i], v);
                if (takUtuh && !angkaUtuh(v)) (*takUtuh)[i] = 1;
            }
        }
    }
}

bool angkaUtuh(double nilai) {
    constexpr double kBatasUtuh = static_cast<double>(qint64{1} << 40);
    return std::isfinite(nilai) && std::trunc(nilai) == nilai && std::fabs(nilai) < kBatasUtuh;
}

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
}

void BlokBaris::rapikan() {
    // A block of its own gives back every page past its end (nothing is
    // copied).
    if (buf_.get_deleter().peta ? memori::ukuranPeta(pakai_) < kapasitas_ : kapasitas_ > 2 * pakai_ + 4096)
        aturKapasitas(pakai_);
    if (baris_.capacity() > 2 * baris_.size() + 4096) baris_.shrink_to_fit();
}

}  // namespace vandrel::masters
