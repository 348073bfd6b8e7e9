#include "payment/daftarbayar.h"

#include "core/angka.h"

#include <cmath>

namespace vandrel::bayar {

namespace {
const QString kKolomDaftar = QStringLiteral(
    "Faktur, Tanggal, TagihanKode, TagihanBulan, TotalRekening, Denda, Terlambat, TotalDenda, "
    "TotalTagihan, Pembayaran, Kembali");

std::optional<std::vector<BarisDaftarBayar>> baca(db::Conn& conn, const QString& sql,
                                                  const QVariantList& p) {
    db::Stmt st = conn.prepare(sql);
    if (!st.ok() || !st.bindSemua(p)) return std::nullopt;
    std::vector<BarisDaftarBayar> hasil;
    while (st.next()) {
        auto v = [&](int i) { return st.value(i).toString(); };
        hasil.push_back({v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10)});
    }
    if (st.failed()) return std::nullopt;
    return hasil;
}
}  // namespace

FilterTanggal FilterAwal(const QDate& hariIni) { return {true, hariIni.addDays(-30), hariIni}; }

QString BatasTanggal(const QDate& d) { return db::tulisTanggalWaktu(QDateTime(d, QTime(0, 0))); }

std::optional<std::vector<BarisDaftarBayar>> BacaDaftarBayar(db::Conn& conn, const FilterTanggal& f) {
    QString sql = QStringLiteral("SELECT ") + kKolomDaftar +
                  QStringLiteral(" FROM PembayaranTagihan WHERE Faktur <> ''");
    QVariantList p;
    if (f.aktif) {
        sql += QStringLiteral(" AND Tanggal >= ? AND Tanggal <= ?");
        p = {BatasTanggal(f.dari), BatasTanggal(f.sampai)};
    }
    return baca(conn, sql + QStringLiteral(" ORDER BY Faktur"), p);
}

std::optional<std::vector<BarisDaftarBayar>> CariDaftarBayar(db::Conn& conn, const QString& cari) {
    return baca(conn,
                QStringLiteral("SELECT ") + kKolomDaftar +
                    QStringLiteral(
                        " FROM PembayaranTagihan WHERE ifnull(Faktur,'') || ifnull(TagihanKode,'') || "
                        "ifnull(TagihanBulan,'') || ifnull(TotalRekening,'') || ifnull(Denda,'') || "
                        "ifnull(Terlambat,'') || ifnull(TotalDenda,'') || ifnull(TotalTagihan,'') || "
                        "ifnull(Pembayaran,'') || ifnull(Kembali,'') LIKE '%' || ? || '%' "
                        "ORDER BY Faktur"),
                {cari});
}

std::optional<QStringList> DaftarKodePelangganBayar(db::Conn& conn) {
    db::Stmt st = conn.prepare(QStringLiteral("SELECT DISTINCT MasterPelangganKode FROM PembayaranTagihan"));
    if (!st.ok()) return std::nullopt;
    QStringList kode{QStringLiteral("SEMUA")};
    while (st.next())
        if (!st.isNull(0)) kode << st.value(0).toString();
    if (st.failed()) return std::nullopt;
    return kode;
}

long long TambahBulat(long long jumlah, const QString& teks) {
    const double v = bacaAngka(teks);
    if (!std::isfinite(v) || std::fabs(v) >= 9.0e18) return jumlah;
    const double utuh = std::trunc(v);
    const double pecahan = v - utuh;  // exact, in (-1, 1)
    long long hasil = jumlah + static_cast<long long>(utuh);
    if (std::fabs(pecahan) == 0.5) {
        // A half: to the even neighbour of hasil + pecahan.
        if (hasil % 2 != 0) hasil += pecahan > 0 ? 1 : -1;
    } else {
        hasil += std::llround(pecahan);
    }
    return hasil;
}

TotalDaftarBayar HitungTotalDaftar(const std::vector<BarisDaftarBayar>& baris) {
    TotalDaftarBayar t;
    for (const auto& b : baris) {
        t.totalRekening = TambahBulat(t.totalRekening, b.totalRekening);
        t.totalDenda = TambahBulat(t.totalDenda, b.totalDenda);
        t.totalTagihan = TambahBulat(t.totalTagihan, b.totalTagihan);
    }
    return t;
}

QString FormatRibuan64(long long nilai) {
    const bool negatif = nilai < 0;
    QString digit = QString::number(nilai).remove(u'-');
    for (int i = digit.size() - 3; i > 0; i -= 3) digit.insert(i, u',');
    return negatif ? QLatin1Char('-') + digit : digit;
}

}  // namespace vandrel::bayar
