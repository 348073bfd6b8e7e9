#pragma once
// The payments register without widgets: its list read with the date
// filter, its search, its customer codes and its three totals.
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vandrel::bayar {

// One listed payment: the 11 columns the register shows, as stored
// (Tanggal as its stored ISO text).
struct BarisDaftarBayar {
    QString faktur, tanggal, tagihanKode, tagihanBulan, totalRekening, denda, terlambat;
    QString totalDenda, totalTagihan, pembayaran, kembali;
};

// The date filter: both days included, compared with the stored ISO Tanggal
// (a payment stored with a time of day after midnight of the last day falls
// outside, as the payment screen stores the date alone).
struct FilterTanggal {
    bool aktif = true;
    QDate dari, sampai;
};
// The filter the register opens with: today − 30 days to today, ticked.
FilterTanggal FilterAwal(const QDate& hariIni);
// The bound ISO texts of the range ("yyyy-MM-dd 00:00:00").
QString BatasTanggal(const QDate& d);

// Every payment whose Faktur is not empty (within the range when the filter
// is ticked), ordered by Faktur. No value when the table cannot be read.
std::optional<std::vector<BarisDaftarBayar>> BacaDaftarBayar(db::Conn& conn, const FilterTanggal& f);

// Payments whose joined ten texts (Faktur … Kembali, a NULL as empty text)
// contain `cari`; ignores the date filter; ordered by Faktur.
std::optional<std::vector<BarisDaftarBayar>> CariDaftarBayar(db::Conn& conn, const QString& cari);

// "SEMUA" followed by the distinct customer codes of the payments (a row
// without a code adds nothing). No value when the table cannot be read.
std::optional<QStringList> DaftarKodePelangganBayar(db::Conn& conn);

// The three totals of a list, whole units: each partial sum is rounded to
// the nearest whole number (a half to the even neighbour), kept in 64 bits.
struct TotalDaftarBayar {
    long long totalRekening = 0;
    long long totalDenda = 0;
    long long totalTagihan = 0;
};
TotalDaftarBayar HitungTotalDaftar(const std::vector<BarisDaftarBayar>& baris);
// One step of such a sum: `jumlah` + the leading number of `teks`, rounded
// (halves to even). A text whose number is not finite or does not fit adds 0.
long long TambahBulat(long long jumlah, const QString& teks);
// A whole amount grouped by thousands with ",": "1,250,000", "-3,000".
QString FormatRibuan64(long long nilai);

}  // namespace vandrel::bayar
