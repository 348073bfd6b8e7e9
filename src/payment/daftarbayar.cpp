#include "payment/daftarbayar.h"

namespace vandrel::payment {

FilterTanggal FilterAwal(const QDate& hariIni) { return {true, hariIni.addDays(-30), hariIni}; }

QString BatasTanggal(const QDate& d) { return db::tulisTanggalWaktu(QDateTime(d, QTime(0, 0))); }

std::optional<QStringList> DaftarKodePelangganBayar(db::Conn& conn) {
    db::Stmt st = conn.prepare(QStringLiteral("SELECT DISTINCT MasterPelangganKode FROM PembayaranTagihan"));
    if (!st.ok()) return std::nullopt;
    QStringList kode{QStringLiteral("SEMUA")};
    while (st.next())
        if (!st.isNull(0)) kode << st.value(0).toString();
    if (st.failed()) return std::nullopt;
    return kode;
}

}  // namespace vandrel::payment
