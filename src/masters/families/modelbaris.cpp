#include "masters/families/modelbaris.h"

#include "core/angka.h"
#include "core/format.h"
#include "core/uang.h"
#include "masters/families/kursorisi.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>

#include <malloc.h>

namespace vandrel::masters {

// ----------------------------------------------------------- ModelBaris

namespace {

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

ModelBaris::ModelBaris(QObject* parent) : QAbstractTableModel(parent) {}

ModelBaris::~ModelBaris() { hentikanIsi(); }

void ModelBaris::hentikanIsi() {
    if (penjaga_) penjaga_->hentikanIsi();
}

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

void ModelBaris::mulaiIsian(PenjagaIsi& penjaga, bool rowid) {
    hentikanIsi();
    beginResetModel();
    blok_.bersihkan();
    blok_.setTandaiSama(true);
    jumlahTampil_ = 0;
    nomorIsi_ = 0;
    lupakanJumlah();
    endResetModel();
    penjaga_ = &penjaga;
    if (rowid) rowid_ = std::make_unique<DeretRowid>();
}

void ModelBaris::lepasIsian() {
    // The rows read so far stay, shown.
    umumkan();
    penjaga_ = nullptr;
    rowid_.reset();
}

void ModelBaris::rapikan(bool panjang) {
    blok_.rapikan();
    if (panjang) kembalikanBebas();
}

void ModelBaris::bacaBaris(db::Stmt& st, const std::vector<BacaSel>& bentuk, qint64 rowid) {
    blok_.bacaBaris(st, ++nomorIsi_, bentuk);
    sisipRowid(blok_.jumlah() - 1, rowid);
}

void ModelBaris::gantiDiIsi(qint64 rowid) {
    if (buangRowid(rowid)) nomoriUlang();
}

std::span<const qint64> ModelBaris::rowidIsi() const {
    return rowid_ ? std::span<const qint64>(rowid_->begin(), rowid_->end()) : std::span<const qint64>();
}

bool ModelBaris::siapkanRuang(qint64 perkiraan) {
    if (perkiraan <= blok_.ruangBaris() || blok_.jumlah() == 0) return false;
    // Room for every row that can come, sized by the rows read so far:
    // a list that grew by doubling would copy all its rows now and then,
    // a pause that grows with the list.
    // Not beyond 1 GiB (a table whose largest rowid is far above its row
    // count): the rows then grow their memory as they come.
    const double perBaris = static_cast<double>(blok_.ukuranTeks()) / blok_.jumlah();
    const qint64 n = std::min<qint64>(perkiraan, std::numeric_limits<int>::max() / 2);
    // A row's reference and, while rowids are kept, its rowid: 8 bytes each.
    const double perRef = static_cast<double>(sizeof(qint64) * (rowid_ ? 2 : 1));
    const double bait = (perBaris * 1.25 + perRef) * static_cast<double>(n);
    if (bait >= static_cast<double>(qint64{1} << 30)) return true;
    blok_.siapkan(static_cast<int>(n), static_cast<qsizetype>(perBaris * 1.25 * static_cast<double>(n)) + 4096);
    if (rowid_) rowid_->siapkan(static_cast<std::size_t>(n));
    return true;
}

void ModelBaris::sisipRowid(int ke, qint64 r, int n) {
    if (!rowid_) return;
    const auto di = rowid_->begin() + std::min<std::ptrdiff_t>(ke, std::ssize(*rowid_));
    rowid_->insert(di, static_cast<std::size_t>(n), r);
}

std::vector<int> ModelBaris::cariRowid(const std::vector<qint64>& r) const {
    std::vector<int> hasil;
    if (r.empty() || !rowid_) return hasil;
    int i = 0;
    for (const qint64 x : *rowid_) {
        if (x >= r.front() && x <= r.back() && std::binary_search(r.begin(), r.end(), x)) hasil.push_back(i);
        ++i;
    }
    return hasil;
}

void ModelBaris::umumkan() {
    const int n = blok_.jumlah();
    if (n <= jumlahTampil_) return;
    beginInsertRows({}, jumlahTampil_, n - 1);
    jumlahTampil_ = n;
    endInsertRows();
}

void ModelBaris::tambahKosong(int n) {
    if (n <= 0) return;
    // After the rows a running fill read but has not shown yet.
    umumkan();
    const int awal = rowCount();
    beginInsertRows({}, awal, awal + n - 1);
    sisipRowid(blok_.jumlah(), kTanpaRowid, n);
    blok_.tambahKosong(n);
    jumlahTampil_ = blok_.jumlah();
    endInsertRows();
}

void ModelBaris::hapusBaris(int row) {
    if (row < 0 || row >= blok_.jumlah()) return;
    // The views are told of a row they know of; one read but not yet shown
    // just goes.
    const bool tampil = row < jumlahTampil_;
    if (rowid_ && static_cast<std::size_t>(row) < rowid_->size()) rowid_->erase(rowid_->begin() + row);
    if (tampil) beginRemoveRows({}, row, row);
    // The sums follow the row that goes (a long list is not summed again
    // for each row another connection changed behind a fill).
    std::vector<qint64> geser;
    const bool ikut = geserJumlah({row}, blok_, 0, geser);
    blok_.hapus(row);
    terapkanGeser(ikut, geser);
    if (!tampil) return;
    --jumlahTampil_;
    endRemoveRows();
}

void ModelBaris::sisipkan(int ke, const BlokBaris& baru, qint64 rowid, int dari) {
    // Among the rows shown (or right after them) the views are told of it;
    // further on it is shown with the fill's rows around it.
    const bool tampil = ke <= jumlahTampil_;
    sisipRowid(ke, rowid);
    if (tampil) beginInsertRows({}, ke, ke);
    std::vector<qint64> geser;
    const bool ikut = geserJumlah({}, baru, 0, geser) && tambahGeser(baru, dari, 1, geser);
    salinBaris(blok_, baru, dari);
    blok_.pindahTerakhir(ke);
    terapkanGeser(ikut, geser);
    if (!tampil) return;
    ++jumlahTampil_;
    endInsertRows();
}

int ModelBaris::gantiBaris(int lama, const BlokBaris& baru, int selUrut, int selUrut2, std::optional<qint64> rowid) {
    hapusBaris(lama);
    // A row still listed under that rowid is not this row as it is now (its
    // key was changed elsewhere, or it is gone and this one took its
    // rowid): it leaves.
    if (rowid) (void)buangRowid(*rowid);
    int ke = -1;
    if (!baru.kosong()) {
        ke = blok_.posisiUrut(selUrut, baru.sel(0, selUrut), selUrut2,
                              selUrut2 >= 0 ? baru.sel(0, selUrut2) : QByteArrayView());
        // Past every row read, a running fill may list it at its place.
        if (penjaga_ && rowid && !penjaga_->terimaBaris(*rowid, ke == blok_.jumlah()))
            ke = -1;
        else
            sisipkan(ke, baru, rowid.value_or(kTanpaRowid));
    }
    nomoriUlang();
    return ke;
}

bool ModelBaris::gantiRowid(const std::vector<qint64>& keluar, const BlokBaris& baru,
                            const std::vector<qint64>& rowidBaru, int selUrut, int selUrut2) {
    if (!penjaga_ || !rowid_) return false;
    umumkan();
    DeretRowid& rowid = *rowid_;
    const int lama = blok_.jumlah();
    if (rowid.size() != static_cast<std::size_t>(lama)) return false;
    const int n = std::min<int>(baru.jumlah(), static_cast<int>(rowidBaru.size()));
    const std::vector<int> hapus = cariRowid(keluar);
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
    nomorIsi_ = blok_.jumlah();
    jumlahTampil_ = blok_.jumlah();
    terapkanGeser(ikutJumlah, geser);
    changePersistentIndexList(dari, kePindah);
    emit layoutChanged();
    return true;
}

bool ModelBaris::geserJumlah(const std::vector<int>& keluar, const BlokBaris& baru, int n,
                             std::vector<qint64>& geser) const {
    susulJumlah();
    geser.assign(kolomJumlah_.size(), 0);
    for (const int r : keluar)
        if (!tambahGeser(blok_, r, -1, geser)) return false;
    for (int r = 0; r < n; ++r)
        if (!tambahGeser(baru, r, 1, geser)) return false;
    return true;
}

bool ModelBaris::tambahGeser(const BlokBaris& b, int row, qint64 tanda, std::vector<qint64>& geser) const {
    for (std::size_t i = 0; i < kolomJumlah_.size(); ++i) {
        if (takUtuh_[i]) return false;
        const QByteArrayView sel = b.sel(row, kolomJumlah_[i]);
        const double v = bacaAngkaUtf8(std::string_view(sel.data(), static_cast<std::size_t>(sel.size())));
        if (!angkaUtuh(v)) return false;
        geser[i] += tanda * static_cast<qint64>(v);
    }
    return true;
}

void ModelBaris::terapkanGeser(bool ikut, const std::vector<qint64>& geser) {
    if (!ikut) {
        // A value with a fraction (rare: amounts are whole) makes the
        // running sum depend on the rows' order: summed again over every
        // row when next asked for.
        lupakanJumlah();
        return;
    }
    for (std::size_t i = 0; i < geser.size(); ++i) jumlah_[i] += geser[i];
    dijumlah_ = blok_.jumlah();
}

void ModelBaris::nomoriUlang() {
    blok_.nomoriUlang();
    // The fill's next rows are numbered on from the rows in.
    nomorIsi_ = blok_.jumlah();
    if (nomor_ && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

bool ModelBaris::buangRowid(qint64 rowid) {
    // None: the row went already (deleted here), or the fill lists no rowids.
    if (!rowid_) return false;
    const auto it = std::find(rowid_->begin(), rowid_->end(), rowid);
    if (it == rowid_->end()) return false;
    const int row = static_cast<int>(it - rowid_->begin());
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
