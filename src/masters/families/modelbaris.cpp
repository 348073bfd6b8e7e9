#include "masters/families/modelbaris.h"

#include "core/angka.h"
#include "core/format.h"
#include "core/uang.h"

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <limits>

namespace vandrel::masters {

// ------------------------------------------------------------ BlokBaris
//
// A cell in the buffer: its length, then its bytes.
//   0xxxxxxx                          length below 128
//   10xxxxxx xxxxxxxx                 below 2^14
//   110xxxxx xxxxxxxx xxxxxxxx        below 2^21
//   1110xxxx + 3 bytes                below 2^28 (longer text is cut there)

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
    *isi = p + 4;
    return (std::size_t{u[0] & 0x0Fu} << 24) | (std::size_t{u[1]} << 16) | (std::size_t{u[2]} << 8) | u[3];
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

BlokBaris::BlokBaris(const BlokBaris& o) : sel_(o.sel_), baris_(o.baris_), diisi_(o.diisi_) {
    aturKapasitas(o.pakai_);
    if (o.pakai_) std::memcpy(buf_.get(), o.buf_.get(), o.pakai_);
    pakai_ = o.pakai_;
}

BlokBaris::BlokBaris(BlokBaris&& o) noexcept
    : buf_(std::move(o.buf_)), pakai_(std::exchange(o.pakai_, 0)), kapasitas_(std::exchange(o.kapasitas_, 0)),
      sel_(o.sel_), baris_(std::move(o.baris_)), diisi_(std::exchange(o.diisi_, 0)) {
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

void BlokBaris::Bebaskan::operator()(char* p) const { std::free(p); }

void BlokBaris::aturKapasitas(std::size_t n) {
    n = std::max(n, pakai_);
    if (n == kapasitas_) return;
    if (n == 0) {
        buf_.reset();
        kapasitas_ = 0;
        return;
    }
    // The bytes in use stay; a shrink never copies them.
    char* baru = static_cast<char*>(std::realloc(buf_.get(), n));
    if (!baru) throw std::bad_alloc();
    (void)buf_.release();
    buf_.reset(baru);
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

void BlokBaris::mulaiBaris(int nomor) {
    // A row left short is completed with empty cells.
    while (!baris_.empty() && diisi_ < sel_) tambahSel(nullptr, 0);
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
    tulisSel(p, p && panjang > 0 ? static_cast<std::size_t>(panjang) : 0);
    ++diisi_;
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
    mulaiBaris(nomor);
    auto tambah = [&](int c, const char* p, int len) {
        if (static_cast<std::size_t>(c) < bentuk.size() &&
            bentuk[static_cast<std::size_t>(c)] == BacaSel::TanggalPendek && len > 0) {
            char t[kPanjangTanggalPendekIso];
            const int m = TanggalPendekDariIso(p, len, t);
            if (m >= 0) return tambahSel(t, m);
        }
        tambahSel(p, len);
    };
    // The row's columns in one call (the first kSekaligus), the rest singly.
    constexpr int kSekaligus = 64;
    const char* p[kSekaligus];
    int len[kSekaligus];
    const int n = st.teksMentahBaris(std::min(sel_, kSekaligus), p, len);
    for (int c = 0; c < n; ++c) tambah(c, p[c], len[c]);
    for (int c = n; c < std::min(sel_, st.columnCount()); ++c) {
        int l = 0;
        const char* q = st.teksMentah(c, &l);
        tambah(c, q, l);
    }
    while (diisi_ < sel_) tambahSel(nullptr, 0);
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
    const char* isi = nullptr;
    const std::size_t n = bacaAwalan(mulaiSel(row, col), &isi);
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

void BlokBaris::tambahJumlah(int dari, int sampai, const std::vector<int>& kolom, std::vector<qint64>& hasil) const {
    int akhir = -1;
    for (int k : kolom)
        if (k >= 0 && k < sel_) akhir = std::max(akhir, k);
    if (akhir < 0) return;
    sampai = std::min(sampai, this->jumlah());
    for (int r = std::max(dari, 0); r < sampai; ++r) {
        // One walk along the row for all the cells; read from the bytes, no
        // text is made per cell.
        if (r == this->jumlah() - 1 && diisi_ <= akhir) break;
        const char* p = buf_.get() + baris_[static_cast<std::size_t>(r)].awal;
        for (int c = 0; c <= akhir; ++c) {
            const char* isi = nullptr;
            const std::size_t n = bacaAwalan(p, &isi);
            for (std::size_t i = 0; i < kolom.size(); ++i)
                if (kolom[i] == c) hasil[i] = tambahBulat(hasil[i], bacaAngkaUtf8(std::string_view(isi, n)));
            p = isi + n;
        }
    }
}

void BlokBaris::bersihkan() {
    pakai_ = 0;
    baris_.clear();
    diisi_ = 0;
}

void BlokBaris::rapikan() {
    if (kapasitas_ > 2 * pakai_ + 4096) aturKapasitas(pakai_);
    if (baris_.capacity() > 2 * baris_.size() + 4096) baris_.shrink_to_fit();
}

// ----------------------------------------------------------- ModelBaris

struct ModelBaris::Isi {
    db::Stmt st;
    std::vector<BacaSel> bentuk;
    int nomor = 0;        // rows read: the next row's number less one
    int irisan = 0;       // slices read
    bool siap = false;    // the statement stands on a row not yet read
    qint64 perkiraan = 0; // at most this many rows (0: unknown)
    QElapsedTimer jamPertama;  // the first slice's clock, from before its first row
    Lanjutan lanjut;
    // Where the next statement begins.
    TitikLanjut titik;
    // The order values of the last row taken, as their bytes (db::Stmt::
    // baitMentah): titik.dibaca holds the rowids of every row taken with
    // values equal to them.
    struct Nilai {
        bool ada = false;  // not NULL
        std::string bait;
        void atur(QByteArrayView v, bool bukanNull) {
            ada = bukanNull;
            bait.assign(v.data() ? v.data() : "", static_cast<std::size_t>(v.size()));
        }
    };
    std::vector<Nilai> kunciAkhir;
    // With cells showing the order values (dariSel): the rowids of the rows
    // this slice listed, the last rows of the block; where the slice ends
    // their order values are compared from the cells, and kunciAkhir holds
    // those cells' bytes.
    bool dariSel = false;
    std::vector<qint64> rowidIrisan;

    // The statement's first column of the order values (-1: none).
    int awalKunci();
    int awal = -2;  // awalKunci(), once known
    // Whether the row the statement stands on may equal the last row taken
    // in the order values; with `simpan` these become the row's.
    bool samaAkhir(int awal, bool simpan);
    // Notes the row the statement stands on as taken (listed, or passed by
    // a search).
    void ambil();
    // Notes where the next statement begins: at the row the statement
    // stands on (taken or not), without the rows taken among those equal to
    // it. `blok`: the rows listed so far.
    void catatAkhir(const BlokBaris& blok);
    // catatAkhir() of a fill dariSel: the rows this slice listed that equal
    // the last one in the cells of the order values join titik.dibaca.
    void catatDariSel(const BlokBaris& blok);
    // Ends the statement and makes the next one from there.
    void lanjutkan();
};

namespace {

QByteArrayView sampaiNul(QByteArrayView t) {
    const void* nul = t.isEmpty() ? nullptr : std::memchr(t.data(), '\0', static_cast<std::size_t>(t.size()));
    return nul ? t.first(static_cast<const char*>(nul) - t.data()) : t;
}

QByteArrayView pandang(const std::string& s) { return {s.data(), static_cast<qsizetype>(s.size())}; }

// Whether two order values may be equal in the order, as two cells show
// them. Never false for two equal ones: equal NOCASE or BINARY text has the
// same bytes up to its first NUL (where SQLite's NOCASE stops comparing),
// letters A-Z taken as a-z. True now and then for two that differ (their
// rowids are then remembered together, which costs nothing): NULL shows as
// an empty cell, and two cells cut at their longest are alike when they
// begin alike.
bool mungkinSamaSel(QByteArrayView a, QByteArrayView b) {
    return a == b || bandingNocase(sampaiNul(a), sampaiNul(b)) == 0;
}

// Whether a fill's order values can be compared from the cells of its rows
// (Lanjutan::selKunci).
bool kunciDariSel(const Lanjutan& l, const std::vector<BacaSel>& bentuk, int jumlahSel) {
    if (!l.buat || l.cocok >= 0 || l.kunci <= 0 || static_cast<int>(l.selKunci.size()) != l.kunci) return false;
    for (const int c : l.selKunci)
        if (c < 0 || c >= jumlahSel ||
            (static_cast<std::size_t>(c) < bentuk.size() && bentuk[static_cast<std::size_t>(c)] != BacaSel::Teks))
            return false;
    return true;
}

// The same for a value read from the statement (its bytes, a null view for
// NULL) and one kept (`ada` false for NULL).
bool mungkinSama(QByteArrayView a, const std::string& b, bool ada) {
    if (a.isNull() || !ada) return a.isNull() && !ada;
    return mungkinSamaSel(a, pandang(b));
}

}  // namespace

int ModelBaris::Isi::awalKunci() {
    // Every statement of a fill has the same columns.
    if (awal == -2) {
        const int k = lanjut.kunci;
        awal = lanjut.buat && k > 0 ? std::max(-1, st.columnCount() - k - 1) : -1;
    }
    return awal;
}

bool ModelBaris::Isi::samaAkhir(int awal, bool simpan) {
    const int k = lanjut.kunci;
    bool sama = static_cast<int>(kunciAkhir.size()) == k;
    if (!sama && !simpan) return false;
    kunciAkhir.resize(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) {
        const QByteArrayView v = st.baitMentah(awal + i);
        Nilai& n = kunciAkhir[static_cast<std::size_t>(i)];
        // The same bytes (most rows among equal ones): nothing to keep anew.
        if (sama && n.ada == !v.isNull() && pandang(n.bait) == v) continue;
        sama = sama && mungkinSama(v, n.bait, n.ada);
        if (simpan) n.atur(v, !v.isNull());
    }
    return sama;
}

void ModelBaris::Isi::ambil() {
    const int awal = awalKunci();
    if (awal < 0) return;
    if (dariSel) {
        rowidIrisan.push_back(st.bulat(awal + lanjut.kunci));
        return;
    }
    if (!samaAkhir(awal, true)) titik.dibaca.clear();
    titik.dibaca.push_back(st.bulat(awal + lanjut.kunci));
}

void ModelBaris::Isi::catatDariSel(const BlokBaris& blok) {
    const int n = static_cast<int>(std::min<std::size_t>(rowidIrisan.size(), static_cast<std::size_t>(blok.jumlah())));
    if (n == 0) return;
    const int akhir = blok.jumlah() - 1;
    auto samaDenganAkhir = [&](int r) {
        for (const int c : lanjut.selKunci)
            if (!mungkinSamaSel(blok.sel(r, c), blok.sel(akhir, c))) return false;
        return true;
    };
    // The run of rows equal to the last one ends the slice (the order keeps
    // them together); it goes on from the slice before when the slice's
    // first row equals that slice's last.
    int awalSama = akhir;
    while (awalSama > akhir - n + 1 && samaDenganAkhir(awalSama - 1)) --awalSama;
    bool lanjutSebelum = awalSama == akhir - n + 1 && kunciAkhir.size() == lanjut.selKunci.size();
    for (std::size_t i = 0; lanjutSebelum && i < kunciAkhir.size(); ++i)
        lanjutSebelum = mungkinSamaSel(blok.sel(akhir, lanjut.selKunci[i]), pandang(kunciAkhir[i].bait));
    if (!lanjutSebelum) titik.dibaca.clear();
    titik.dibaca.insert(titik.dibaca.end(), rowidIrisan.end() - (akhir - awalSama + 1), rowidIrisan.end());
    rowidIrisan.clear();
    kunciAkhir.resize(lanjut.selKunci.size());
    for (std::size_t i = 0; i < kunciAkhir.size(); ++i)
        kunciAkhir[i].atur(blok.sel(akhir, lanjut.selKunci[i]), true);
}

void ModelBaris::Isi::catatAkhir(const BlokBaris& blok) {
    const int awal = awalKunci();
    if (awal < 0) return;
    if (dariSel) {
        catatDariSel(blok);
    } else if (!samaAkhir(awal, false)) {
        // A row not taken (a search's undecided row) past the last one
        // taken: no row equal to it was taken yet.
        titik.dibaca.clear();
        (void)samaAkhir(awal, true);
    }
    // As stored (text as its bytes, number, blob or NULL), so that the next
    // statement compares them as the order does.
    titik.nilai.clear();
    for (int i = 0; i < lanjut.kunci; ++i) titik.nilai << st.nilaiMentah(awal + i);
}

void ModelBaris::Isi::lanjutkan() {
    st = db::Stmt();
    st = lanjut.buat(titik);
    siap = false;
}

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
    isi_->lanjut = std::move(lanjut);
    isi_->dariSel = kunciDariSel(isi_->lanjut, isi_->bentuk, blok_.jumlahSel());
    beginResetModel();
    // The new rows go into the memory of the rows they replace.
    blok_.bersihkan();
    jumlahTampil_ = 0;
    lupakanJumlah();
    endResetModel();
    langkah();
    return true;
}

void ModelBaris::langkah(bool semua) {
    if (!isi_) return;
    // The clock is read every kSetiap rows stepped through.
    constexpr int kSetiap = 16;
    const bool pertama = isi_->irisan++ == 0;
    const int lama = lamaIrisan(pertama);
    QElapsedTimer jam;
    jam.start();
    if (pertama && isi_->jamPertama.isValid()) jam = isi_->jamPertama;
    const Lanjutan& l = isi_->lanjut;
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
                isi_->catatAkhir(blok_);
                isi_->lanjutkan();
                isi_->st.hapusTenggat();
                continue;
            }
            // The row the search's time ran out on: the slice ends there.
            if (!c || (len == 1 && c[0] == '0')) {
                isi_->ambil();
                if (semua) continue;
                break;
            }
        }
        blok_.bacaBaris(isi_->st, ++isi_->nomor, isi_->bentuk);
        isi_->ambil();
    }
    isi_->st.hapusTenggat();
    const bool gagal = isi_->st.failed() || !isi_->st.ok();
    if (!habis && !gagal && l.buat) {
        isi_->catatAkhir(blok_);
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
        const double bait = (perBaris * 1.25 + sizeof(qint64)) * static_cast<double>(n);
        if (bait < static_cast<double>(qint64{1} << 30))
            blok_.siapkan(static_cast<int>(n), static_cast<qsizetype>(perBaris * 1.25 * static_cast<double>(n)) + 4096);
        isi_->perkiraan = 0;
    }
    // The view lays itself out and paints again for every announcement:
    // after the first slice the rows are shown every kUmumkanMs, and at the
    // end.
    if (pertama || habis || !umumkanJam_.isValid() || umumkanJam_.elapsed() >= kUmumkanMs) {
        umumkan();
        umumkanJam_.start();
    }
    susulJumlah();
    if (!habis) {
        irisan_->start();
        return;
    }
    const bool ok = !isi_->st.failed();
    const QString alasan = ok ? QString() : isi_->st.error();
    hentikanIsi();
    blok_.rapikan();
    emit isiSelesai(ok, alasan);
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
    const int awal = rowCount();
    beginInsertRows({}, awal, awal + n - 1);
    blok_.tambahKosong(n);
    jumlahTampil_ = blok_.jumlah();
    endInsertRows();
}

void ModelBaris::hapusBaris(int row) {
    if (row < 0 || row >= rowCount()) return;
    beginRemoveRows({}, row, row);
    blok_.hapus(row);
    jumlahTampil_ = blok_.jumlah();
    lupakanJumlah();
    endRemoveRows();
}

int ModelBaris::gantiBaris(int lama, const BlokBaris& baru, int selUrut, int selUrut2) {
    if (lama >= 0 && lama < rowCount()) hapusBaris(lama);
    int ke = -1;
    if (!baru.kosong()) {
        ke = blok_.posisiUrut(selUrut, baru.sel(0, selUrut), selUrut2,
                              selUrut2 >= 0 ? baru.sel(0, selUrut2) : QByteArrayView());
        beginInsertRows({}, ke, ke);
        blok_.mulaiBaris(0);
        for (int c = 0; c < blok_.jumlahSel(); ++c) {
            const QByteArrayView s = baru.sel(0, c);
            blok_.tambahSel(s.data(), static_cast<int>(s.size()));
        }
        blok_.pindahTerakhir(ke);
        jumlahTampil_ = blok_.jumlah();
        lupakanJumlah();
        endInsertRows();
    }
    blok_.nomoriUlang();
    if (nomor_ && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
    return ke;
}

void ModelBaris::setKolomJumlah(std::vector<int> sel) {
    kolomJumlah_ = std::move(sel);
    lupakanJumlah();
}

void ModelBaris::lupakanJumlah() {
    jumlah_.assign(kolomJumlah_.size(), 0);
    dijumlah_ = 0;
}

void ModelBaris::susulJumlah() const {
    // Row by row in order, as BlokBaris::jumlahKolom sums (each step rounded),
    // the rows read but not yet shown as well.
    const int n = blok_.jumlah();
    if (n > dijumlah_) blok_.tambahJumlah(dijumlah_, n, kolomJumlah_, jumlah_);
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
