#include "masters/families/kursorisi.h"

#include "masters/families/blokbaris.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vandrel::masters {

// ------------------------------------------------------------ HimpunanRowid

namespace {
constexpr qint64 kMaskHalaman = (qint64{1} << HimpunanRowid::kBitHalaman) - 1;
constexpr std::size_t kKataHalaman = static_cast<std::size_t>((kMaskHalaman + 1) / 64);
}  // namespace

bool HimpunanRowid::ada(qint64 r) const {
    if (r < 0 || r >= kBatasBit) return lain_.count(r) > 0;
    const auto h = static_cast<std::size_t>(r >> kBitHalaman);
    if (h >= halaman_.size() || !halaman_[h]) return false;
    const auto w = static_cast<std::size_t>((r & kMaskHalaman) >> 6);
    return (halaman_[h][w] >> (r & 63) & 1) != 0;
}

void HimpunanRowid::tambah(qint64 r) { (void)tambahBaru(r); }

bool HimpunanRowid::tambahBaru(qint64 r) {
    if (r < 0 || r >= kBatasBit) return lain_.insert(r).second;
    const auto h = static_cast<std::size_t>(r >> kBitHalaman);
    if (h >= halaman_.size()) halaman_.resize(h + 1);
    if (!halaman_[h]) halaman_[h] = std::make_unique<quint64[]>(kKataHalaman);  // zeroed
    const auto w = static_cast<std::size_t>((r & kMaskHalaman) >> 6);
    const quint64 bit = quint64{1} << (r & 63);
    const bool baru = (halaman_[h][w] & bit) == 0;
    halaman_[h][w] |= bit;
    return baru;
}

void HimpunanRowid::hapus(qint64 r) {
    if (r < 0 || r >= kBatasBit) {
        lain_.erase(r);
        return;
    }
    const auto h = static_cast<std::size_t>(r >> kBitHalaman);
    if (h >= halaman_.size() || !halaman_[h]) return;
    const auto w = static_cast<std::size_t>((r & kMaskHalaman) >> 6);
    halaman_[h][w] &= ~(quint64{1} << (r & 63));
}

qint64 HimpunanRowid::baitBit() const {
    qint64 n = static_cast<qint64>(halaman_.capacity() * sizeof(halaman_[0]));
    for (const auto& h : halaman_)
        if (h) n += static_cast<qint64>(kKataHalaman * sizeof(quint64));
    return n;
}

// ------------------------------------------------------------ KursorIsi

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

void KursorIsi::Nilai::atur(QByteArrayView v, bool bukanNull) {
    ada = bukanNull;
    bait.assign(v.data() ? v.data() : "", static_cast<std::size_t>(v.size()));
}

KursorIsi::KursorIsi(Lanjutan lanjut, const std::vector<BacaSel>& bentuk, int jumlahSel)
    : lanjut_(std::move(lanjut)), dariSel_(kunciDariSel(lanjut_, bentuk, jumlahSel)) {}

int KursorIsi::awalKunci(const db::Stmt& st) {
    // Every statement of a fill has the same columns.
    if (awal_ == -2) {
        const int k = lanjut_.kunci;
        awal_ = lanjut_.buat && k > 0 ? std::max(-1, st.columnCount() - k - 1) : -1;
    }
    return awal_;
}

bool KursorIsi::samaAkhir(const db::Stmt& st, int awal, bool simpan) {
    const int k = lanjut_.kunci;
    bool sama = static_cast<int>(kunciAkhir_.size()) == k;
    if (!sama && !simpan) return false;
    kunciAkhir_.resize(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) {
        const QByteArrayView v = st.baitMentah(awal + i);
        Nilai& n = kunciAkhir_[static_cast<std::size_t>(i)];
        // The same bytes (most rows among equal ones): nothing to keep anew.
        if (sama && n.ada == !v.isNull() && pandang(n.bait) == v) continue;
        sama = sama && mungkinSama(v, n.bait, n.ada);
        if (simpan) n.atur(v, !v.isNull());
    }
    return sama;
}

Ambil KursorIsi::ambil(const db::Stmt& st, bool daftar) {
    rowid_ = kTanpaRowid;
    const int awal = awalKunci(st);
    if (awal < 0) return Ambil::Daftar;
    rowid_ = st.bulat(awal + lanjut_.kunci);
    Ambil a = Ambil::Daftar;
    // Listed before: what is listed under that rowid is stale (see the top
    // of kursorisi.h).
    if (daftar && !diambil_.tambahBaru(rowid_)) a = Ambil::Ganti;
    if (dariSel_) {
        // The slice's rows, the block's last: a row passed by a search is
        // not among them.
        if (daftar) ++barisIrisan_;
        return a;
    }
    if (!samaAkhir(st, awal, true)) titik_.dibaca.clear();
    titik_.dibaca.push_back(rowid_);
    return a;
}

void KursorIsi::catatDariSel(const BlokBaris& blok, std::span<const qint64> rowidBlok) {
    const int n = static_cast<int>(
        std::min({barisIrisan_, static_cast<std::size_t>(blok.jumlah()), rowidBlok.size()}));
    barisIrisan_ = 0;
    if (n == 0) return;
    const int akhir = blok.jumlah() - 1;
    auto samaDenganAkhir = [&](int r) {
        for (const int c : lanjut_.selKunci)
            if (!mungkinSamaSel(blok.sel(r, c), blok.sel(akhir, c))) return false;
        return true;
    };
    // The run of rows equal to the last one ends the slice (the order keeps
    // them together); it goes on from the slice before when the slice's
    // first row equals that slice's last.
    int awalSama = akhir;
    while (awalSama > akhir - n + 1 && samaDenganAkhir(awalSama - 1)) --awalSama;
    bool lanjutSebelum = awalSama == akhir - n + 1 && kunciAkhir_.size() == lanjut_.selKunci.size();
    for (std::size_t i = 0; lanjutSebelum && i < kunciAkhir_.size(); ++i)
        lanjutSebelum = mungkinSamaSel(blok.sel(akhir, lanjut_.selKunci[i]), pandang(kunciAkhir_[i].bait));
    if (!lanjutSebelum) titik_.dibaca.clear();
    titik_.dibaca.insert(titik_.dibaca.end(), rowidBlok.end() - (akhir - awalSama + 1), rowidBlok.end());
    kunciAkhir_.resize(lanjut_.selKunci.size());
    for (std::size_t i = 0; i < kunciAkhir_.size(); ++i)
        kunciAkhir_[i].atur(blok.sel(akhir, lanjut_.selKunci[i]), true);
}

void KursorIsi::catatAkhir(const db::Stmt& st, const BlokBaris& blok, std::span<const qint64> rowidBlok) {
    const int awal = awalKunci(st);
    if (awal < 0) return;
    if (dariSel_) {
        catatDariSel(blok, rowidBlok);
    } else if (!samaAkhir(st, awal, false)) {
        // A row not taken (a search's undecided row) past the last one
        // taken: no row equal to it was taken yet.
        titik_.dibaca.clear();
        (void)samaAkhir(st, awal, true);
    }
    // As stored (text as its bytes, number, blob or NULL), so that the next
    // statement compares them as the order does.
    titik_.nilai.clear();
    for (int i = 0; i < lanjut_.kunci; ++i) titik_.nilai << st.nilaiMentah(awal + i);
}

void KursorIsi::lepas(qint64 rowid) {
    diambil_.hapus(rowid);
    std::erase(titik_.dibaca, rowid);
}

}  // namespace vandrel::masters
