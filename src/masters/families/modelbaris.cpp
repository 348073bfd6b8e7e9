#include "masters/families/modelbaris.h"

#include "core/angka.h"
#include "core/format.h"
#include "core/uang.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vandrel::masters {

// ------------------------------------------------------------ BlokBaris

void BlokBaris::siapkan(int baris, qsizetype byte) {
    if (baris <= 0) return;
    buf_.reserve(static_cast<std::size_t>(byte));
    batas_.reserve(static_cast<std::size_t>(baris) * static_cast<std::size_t>(sel_ + 1));
    baris_.reserve(static_cast<std::size_t>(baris));
}

void BlokBaris::mulaiBaris(int nomor) {
    baris_.push_back({static_cast<quint32>(batas_.size()), nomor});
    batas_.push_back(static_cast<quint32>(buf_.size()));
    diisi_ = 0;
}

void BlokBaris::tambahSel(const char* p, int panjang) {
    if (diisi_ >= sel_) return;
    if (p && panjang > 0) buf_.append(p, static_cast<std::size_t>(panjang));
    batas_.push_back(static_cast<quint32>(buf_.size()));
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
    const int n = std::min(sel_, st.columnCount());
    mulaiBaris(nomor);
    for (int c = 0; c < n; ++c) {
        int len = 0;
        const char* p = st.teksMentah(c, &len);
        if (static_cast<std::size_t>(c) < bentuk.size() && bentuk[static_cast<std::size_t>(c)] == BacaSel::TanggalPendek &&
            len > 0) {
            char t[kPanjangTanggalPendekIso];
            const int m = TanggalPendekDariIso(p, len, t);
            if (m >= 0) {
                tambahSel(t, m);
                continue;
            }
        }
        tambahSel(p, len);
    }
    for (int c = n; c < sel_; ++c) tambahSel(nullptr, 0);
}

bool BlokBaris::bacaStmt(db::Stmt& st, const std::vector<BacaSel>& bentuk) {
    while (st.next()) bacaBaris(st, jumlah() + 1, bentuk);
    return !st.failed();
}

QByteArrayView BlokBaris::sel(int row, int col) const {
    if (row < 0 || row >= jumlah() || col < 0 || col >= sel_) return {};
    const std::size_t i = baris_[static_cast<std::size_t>(row)].awal + static_cast<std::size_t>(col);
    return QByteArrayView(buf_.data() + batas_[i], batas_[i + 1] - batas_[i]);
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
    qint64 jumlah = 0;
    for (int r = 0; r < this->jumlah(); ++r) {
        const QByteArrayView s = sel(r, col);
        // Read from the bytes: no text is made per cell.
        const double x = bacaAngkaUtf8(std::string_view(s.data(), static_cast<std::size_t>(s.size())));
        jumlah = tambahBulat(jumlah, x);
    }
    return jumlah;
}

void BlokBaris::bersihkan() {
    buf_.clear();
    batas_.clear();
    baris_.clear();
    diisi_ = 0;
}

void BlokBaris::rapikan() {
    auto rapi = [](auto& v) {
        if (v.capacity() > 2 * v.size() + 4096) v.shrink_to_fit();
    };
    rapi(buf_);
    rapi(batas_);
    rapi(baris_);
}

// ----------------------------------------------------------- ModelBaris

struct ModelBaris::Isi {
    db::Stmt st;
    std::vector<BacaSel> bentuk;
    int nomor = 0;        // rows read: the next row's number less one
    bool siap = false;    // the statement stands on a row not yet read
    qint64 perkiraan = 0; // at most this many rows (0: unknown)
};

ModelBaris::ModelBaris(QObject* parent) : QAbstractTableModel(parent) {
    irisan_ = new QTimer(this);
    irisan_->setInterval(0);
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
                          qint64 perkiraanBaris) {
    hentikanIsi();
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
    beginResetModel();
    // The new rows go into the memory of the rows they replace.
    blok_.bersihkan();
    jumlahTampil_ = 0;
    endResetModel();
    langkah();
    return true;
}

void ModelBaris::langkah(bool semua) {
    if (!isi_) return;
    // The clock is read every 256 rows; a slice reads at least 1024 rows.
    constexpr int kMinimum = 1024, kSetiap = 256;
    QElapsedTimer jam;
    jam.start();
    bool habis = false;
    for (int dibaca = 0;; ++dibaca) {
        if (!semua && batasIrisan_ > 0 && dibaca >= batasIrisan_) break;
        if (!semua && batasIrisan_ <= 0 && dibaca >= kMinimum && dibaca % kSetiap == 0 &&
            jam.elapsed() >= kIrisanMs)
            break;
        if (!isi_->siap && !isi_->st.next()) {
            habis = true;
            break;
        }
        isi_->siap = false;
        blok_.bacaBaris(isi_->st, ++isi_->nomor, isi_->bentuk);
    }
    if (isi_->perkiraan > blok_.ruangBaris() && blok_.jumlah() > 0) {
        // Room for every row that can come, sized by the rows read so far:
        // a list that grew by doubling would copy all its rows now and then,
        // a pause that grows with the list.
        const double perBaris = static_cast<double>(blok_.ukuranTeks()) / blok_.jumlah();
        const qint64 n = std::min<qint64>(isi_->perkiraan, std::numeric_limits<int>::max() / 2);
        blok_.siapkan(static_cast<int>(n), static_cast<qsizetype>(perBaris * 1.25 * static_cast<double>(n)) + 4096);
        isi_->perkiraan = 0;
    }
    umumkan();
    if (!habis) {
        if (!irisan_->isActive()) irisan_->start();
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
        endInsertRows();
    }
    blok_.nomoriUlang();
    if (nomor_ && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
    return ke;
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
