#include "payment/daftarbayar.h"

#include "masters/families/datadaftar.h"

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

std::optional<QStringList> DaftarKodePelangganBayar(db::Conn& conn) {
    const auto baca = BacaKodePelangganBayar(conn);
    if (!baca->langkah()) return std::nullopt;
    return EntriKodePelanggan(*baca);
}

}  // namespace vandrel::payment
