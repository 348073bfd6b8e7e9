#pragma once
// What the payments register reads besides its list: the opening date
// filter, the bound texts of a date range and its customer codes.
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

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
[[nodiscard]] std::optional<QStringList> DaftarKodePelangganBayar(db::Conn& conn);
// The same codes read in steps (the register reads them while it answers);
// EntriKodePelanggan gives the box's entries once the read is done.
std::unique_ptr<db::LangkahBerbeda> BacaKodePelangganBayar(db::Conn& conn);
QStringList EntriKodePelanggan(const db::LangkahBerbeda& baca);

// The least and greatest Faktur of a date range's payments (both days
// included, as the register's filter has it), as the file holds them, in one
// read of the date index's entries of the range; both null when the range
// holds none, nothing when the read failed.
std::optional<std::pair<QVariant, QVariant>> RentangFakturBayar(db::Conn& c, const QDate& dari, const QDate& sampai);
// Its statement (for checks of its plan).
QString SqlRentangFakturBayar();

// The payments of a date range (both days included, as the register's
// filter has it) read along the date index in steps, each step a statement
// of its own, so that no read lock is kept between two. The register reads
// them so as it opens, before its list of the range (which walks the list's
// index, not this one, between the least and greatest Faktur read here). A step goes on from the last row read by its date and
// Faktur (rows equal in both to it are passed over: their pages came with it).
class LangkahRentang {
public:
    LangkahRentang(db::Conn& c, const QDate& dari, const QDate& sampai);
    // Reads on for about `ms` milliseconds (to the end with 0); false when
    // the read failed (error() tells why).
    bool langkah(int ms = 0);
    bool selesai() const { return selesai_; }
    bool gagal() const { return gagal_; }
    QString error() const { return error_; }
    // The rows read so far.
    qint64 dibaca() const { return dibaca_; }
    // The least and greatest Faktur of the range's payments, once the read
    // is done without failing (both null when the range holds none).
    std::optional<std::pair<QVariant, QVariant>> rentangFaktur() const;
    // The statement a step reads with, and its values, from where the read
    // stands (for checks of its plan).
    QString sql() const;
    QVariantList nilai() const;
    // At most `n` rows a step besides the time (0: no such limit); for tests.
    void setBatasLangkah(int n) { batas_ = n; }

private:
    void catatFaktur(const QVariant& f);
    db::Conn* c_;
    QString dari_, sampai_;
    QVariant tanggal_, faktur_;  // the last row read; none before the first step
    QByteArray fakturMin_, fakturMax_;  // of the rows read (as the file orders them)
    QString error_;
    qint64 dibaca_ = 0;
    int batas_ = 0;
    bool selesai_ = false, gagal_ = false, adaFaktur_ = false;
};

}  // namespace vandrel::payment
