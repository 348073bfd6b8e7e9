#pragma once
// What the payments register reads besides its list: the opening date
// filter, the bound texts of a date range and its customer codes.
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vandrel::payment {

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

// "SEMUA" followed by the distinct customer codes of the payments (a row
// without a code adds nothing). No value when the table cannot be read.
std::optional<QStringList> DaftarKodePelangganBayar(db::Conn& conn);
// The same codes read in steps (the register reads them while it answers);
// EntriKodePelanggan gives the box's entries once the read is done.
std::unique_ptr<db::LangkahBerbeda> BacaKodePelangganBayar(db::Conn& conn);
QStringList EntriKodePelanggan(const db::LangkahBerbeda& baca);

}  // namespace vandrel::payment
