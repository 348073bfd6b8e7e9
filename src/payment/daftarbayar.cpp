#include "payment/daftarbayar.h"

#include "masters/families/datadaftar.h"

namespace vandrel::payment {

FilterTanggal FilterAwal(const QDate& hariIni) { return {true, hariIni.addDays(-30), hariIni}; }

QString BatasTanggal(const QDate& d) { return db::tulisTanggalWaktu(QDateTime(d, QTime(0, 0))); }

std::optional<QStringList> DaftarKodePelangganBayar(db::Conn& conn) {
    // Stepped along the column's index, not a read of every payment.
    const auto kode = db::nilaiBerbeda(conn, QStringLiteral("PembayaranTagihan"),
                                       QStringLiteral("MasterPelangganKode"));
    if (!kode) return std::nullopt;
    return masters::entriFilter(kode);
}

}  // namespace vandrel::payment
