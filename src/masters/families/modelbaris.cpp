#include "masters/families/modelbaris.h"

#include "core/angka.h"
#include "core/format.h"
#include "core/uang.h"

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

bool BlokBaris::bacaStmt(db::Stmt& st, const std::vector<BacaSel>& bentuk) {
    const int n = std::min(sel_, st.columnCount());
    while (st.next()) {
        mulaiBaris(jumlah() + 1);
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

int BlokBaris::posisiUrut(int col, QByteArrayView teks) const {
    int lo = 0, hi = jumlah();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (bandingNocase(sel(mid, col), teks) <= 0)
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

// ----------------------------------------------------------- ModelBaris

ModelBaris::ModelBaris(QObject* parent) : QAbstractTableModel(parent) {}

void ModelBaris::setJudul(const QStringList& judul, bool nomor) {
    beginResetModel();
    judul_ = judul;
    nomor_ = nomor;
    const int sel = std::max<int>(0, static_cast<int>(judul.size()) - (nomor ? 1 : 0));
    tampil_.assign(static_cast<std::size_t>(sel), Tampil::Teks);
    if (blok_.jumlahSel() != sel) blok_ = BlokBaris(sel);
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

void ModelBaris::setBlok(BlokBaris blok) { (void)tukarBlok(std::move(blok)); }

BlokBaris ModelBaris::tukarBlok(BlokBaris blok) {
    beginResetModel();
    std::swap(blok_, blok);
    endResetModel();
    return blok;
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

void ModelBaris::tambahKosong(int n) {
    if (n <= 0) return;
    const int awal = rowCount();
    beginInsertRows({}, awal, awal + n - 1);
    blok_.tambahKosong(n);
    endInsertRows();
}

void ModelBaris::hapusBaris(int row) {
    if (row < 0 || row >= rowCount()) return;
    beginRemoveRows({}, row, row);
    blok_.hapus(row);
    endRemoveRows();
}

void ModelBaris::gantiBaris(int lama, const BlokBaris& baru, int selUrut) {
    if (lama >= 0 && lama < rowCount()) hapusBaris(lama);
    if (!baru.kosong()) {
        const int ke = blok_.posisiUrut(selUrut, baru.sel(0, selUrut));
        beginInsertRows({}, ke, ke);
        blok_.mulaiBaris(0);
        for (int c = 0; c < blok_.jumlahSel(); ++c) {
            const QByteArrayView s = baru.sel(0, c);
            blok_.tambahSel(s.data(), static_cast<int>(s.size()));
        }
        blok_.pindahTerakhir(ke);
        endInsertRows();
    }
    blok_.nomoriUlang();
    if (nomor_ && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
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
    return parent.isValid() ? 0 : blok_.jumlah();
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
