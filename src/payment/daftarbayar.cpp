#include "payment/daftarbayar.h"

#include "masters/families/datadaftar.h"

#include <QElapsedTimer>

namespace vandrel::payment {

FilterTanggal FilterAwal(const QDate& hariIni) { return {true, hariIni.addDays(-30), hariIni}; }

QString BatasTanggal(const QDate& d) { return db::tulisTanggalWaktu(QDateTime(d, QTime(0, 0))); }

std::unique_ptr<db::LangkahBerbeda> BacaKodePelangganBayar(db::Conn& conn) {
    // Stepped along the column's index, not a read of every payment.
    return std::make_unique<db::LangkahBerbeda>(conn, QStringLiteral("PembayaranTagihan"),
                                                QStringLiteral("MasterPelangganKode"));
}

QStringList EntriKodePelanggan(const db::LangkahBerbeda& baca) {
    return masters::entriFilter(baca.gagal() ? std::nullopt : std::optional<QStringList>(baca.nilai()));
}

LangkahRentang::LangkahRentang(db::Conn& c, const QDate& dari, const QDate& sampai)
    : c_(&c), dari_(BatasTanggal(dari)), sampai_(BatasTanggal(sampai)) {}

QString LangkahRentang::sql() const {
    // The list's own condition over the date index, in that index's order.
    return QStringLiteral("SELECT Tanggal, Faktur FROM PembayaranTagihan WHERE Faktur <> '' "
                          "AND Tanggal >= ? AND Tanggal <= ?") +
           (tanggal_.isValid() ? QStringLiteral(" AND (Tanggal, Faktur) > (?, ?)") : QString()) +
           QStringLiteral(" ORDER BY Tanggal, Faktur");
}

QVariantList LangkahRentang::nilai() const {
    // From the last row's day on: the index is entered there, not at the
    // range's first day.
    if (!tanggal_.isValid()) return {dari_, sampai_};
    return {tanggal_, sampai_, tanggal_, faktur_};
}

bool LangkahRentang::langkah(int ms) {
    if (gagal_) return false;
    if (selesai_) return true;
    // The clock is read every so many rows.
    constexpr int kSetiap = 16;
    QElapsedTimer jam;
    jam.start();
    db::Stmt st = c_->prepare(sql());
    if (!st.ok() || !st.bindSemua(nilai())) {
        gagal_ = selesai_ = true;
        error_ = st.ok() ? st.error() : c_->error();
        return false;
    }
    for (int n = 0;; ++n) {
        if (batas_ > 0 && n >= batas_) break;
        if (ms > 0 && n > 0 && n % kSetiap == 0 && jam.elapsed() >= ms) break;
        if (!st.next()) {
            gagal_ = st.failed();
            error_ = st.error();
            selesai_ = true;
            break;
        }
        tanggal_ = st.value(0);
        faktur_ = st.value(1);
        catatFaktur(st.nilaiMentah(1));
        ++dibaca_;
    }
    return !gagal_;
}

void LangkahRentang::catatFaktur(const QVariant& f) {
    // Text as the file holds it, compared by its bytes as the index orders
    // it (the list's condition leaves out any Faktur not text: none is '').
    if (f.metaType() != QMetaType::fromType<db::TeksMentah>()) return;
    const QByteArray b = f.value<db::TeksMentah>().bait;
    if (!adaFaktur_ || b < fakturMin_) fakturMin_ = b;
    if (!adaFaktur_ || b > fakturMax_) fakturMax_ = b;
    adaFaktur_ = true;
}

std::optional<std::pair<QVariant, QVariant>> LangkahRentang::rentangFaktur() const {
    if (!selesai_ || gagal_) return std::nullopt;
    if (!adaFaktur_) return std::pair<QVariant, QVariant>{};
    return std::pair<QVariant, QVariant>{QVariant::fromValue(db::TeksMentah{fakturMin_}),
                                         QVariant::fromValue(db::TeksMentah{fakturMax_})};
}

QString SqlRentangFakturBayar() {
    return QStringLiteral("SELECT min(Faktur), max(Faktur) FROM PembayaranTagihan WHERE Faktur <> '' "
                          "AND Tanggal >= ? AND Tanggal <= ?");
}

std::optional<std::pair<QVariant, QVariant>> RentangFakturBayar(db::Conn& c, const QDate& dari, const QDate& sampai) {
    db::Stmt st = c.prepare(SqlRentangFakturBayar());
    if (!st.ok() || !st.bindSemua({BatasTanggal(dari), BatasTanggal(sampai)}) || !st.next()) return std::nullopt;
    if (st.value(0).isNull()) return std::pair<QVariant, QVariant>{};
    return std::pair<QVariant, QVariant>{st.nilaiMentah(0), st.nilaiMentah(1)};
}

std::optional<QStringList> DaftarKodePelangganBayar(db::Conn& conn) {
    const auto baca = BacaKodePelangganBayar(conn);
    if (!baca->langkah()) return std::nullopt;
    return EntriKodePelanggan(*baca);
}

}  // namespace vandrel::payment
