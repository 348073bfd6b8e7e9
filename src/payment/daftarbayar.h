#pragma once
// What the payments register reads besides its list: the opening date
// filter, the bound texts of a date range and its customer codes.
#include "platform/db.h"
#include "platform/catatanubah.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// The date range's condition, the one form every read of a range takes
// (the register's fill, the read of the range's span of Fakturs a window of
// days at a time, the look-up of a payment written since): " AND <tanggal>
// >= ? AND <tanggal> <= ?", `tanggal` the column as the read writes it
// (kolomLewatDaftar for the fill's walk of the list's index); with
// `sampaiTermasuk` false the last value is left out ("< ?": a window of the
// range that ends before the range does). Its values: NilaiTanggal.
QString SyaratTanggal(const QString& tanggal, bool sampaiTermasuk = true);
// The values of the range from `dari` to `sampai`, both days included: each
// day's midnight (a payment stored with a time of day after midnight of the
// last day falls outside, as the payment screen stores the date alone).
QVariantList NilaiTanggal(const QDate& dari, const QDate& sampai);

// Takes Faktur `f`, as the file holds it, into the span `r` of least and
// greatest Faktur (both null: none yet), compared under the column's own
// collation (NOCASE, masters::bandingNocase), as the fill's bounds are
// compared; a null `f` adds nothing. False, `r` left alone, when `f` is not
// text (a number or bytes another program wrote): it sorts apart from the
// texts, and no span of texts bounds it.
bool PerluasRentangFaktur(std::pair<QVariant, QVariant>& r, const QVariant& f);

// The least and greatest Faktur of a date range's payments (SyaratTanggal),
// as the file holds them and as the column's NOCASE orders them, read from
// the date index in steps, so that the window answers while a long range
// is read. The index keeps the payments of one Tanggal in Faktur order:
// each value of Tanggal in the range is found with one seek, and its least
// and greatest Faktur with one more each, so a range of days costs a few
// pages a day however many payments it holds (a window holding more values
// than kNilaiSehari a day, times of day, has the rest of its entries read
// in one go). Each step sees the file as it is then: a payment written into
// days already read is not in the span (the register widens it by the log
// of changed rows). The register reads it before a fill of the range: the
// fill walks the list's index, not this one, between the two.
// Each step reads the range's next few days with a statement of its own (no
// read lock is kept between two), more days a step while the steps are
// quick, fewer when one took long; a day is never split.
class LangkahRentang {
public:
    LangkahRentang(db::Conn& c, const QDate& dari, const QDate& sampai);
    // Reads on for about `ms` milliseconds (to the end with 0); false when
    // the read failed (error() tells why).
    bool langkah(int ms = 0);
    bool selesai() const { return selesai_; }
    bool gagal() const { return gagal_; }
    // Whether the last step, read inside a db::TungguSingkat, met another
    // copy's lock: nothing failed, the next step reads on from the same
    // window.
    bool terkunci() const { return terkunci_; }
    QString error() const { return error_; }
    // The least and greatest Faktur of the range's payments, once the read
    // is done without failing (both null when the range holds none);
    // nothing when a Faktur of the range is not text (no span of texts
    // bounds it).
    std::optional<std::pair<QVariant, QVariant>> rentangFaktur() const;
    // The statement of the next window of days, and its values (for checks
    // of its plan): its values of Tanggal with their least and greatest
    // Faktur, at most nilaiPaling() of them.
    QString sql() const;
    QVariantList nilai() const;
    // Every window `hari` days and one window a step, whatever the time
    // (0: as the time goes); for tests.
    void setHariLangkah(int hari) { hariTetap_ = hari; }
    // Values of Tanggal walked one by one in a day of a window, at most.
    static constexpr int kNilaiSehari = 16;

private:
    // The last day of the next window.
    QDate akhirJendela() const;
    // The next window's condition (SyaratTanggal) and the most values of
    // Tanggal walked in it.
    QString batasJendela() const;
    int nilaiPaling() const;
    // Reads the next window into the span; false when the read failed.
    bool bacaJendela();
    bool gagalBaca(const db::Stmt& st);
    void catatFaktur(const QVariant& f);
    db::Conn* c_;
    QDate dari_, sampai_;
    QDate berikut_;  // the first day not yet read
    int hari_ = 1;   // the next window's days
    std::pair<QVariant, QVariant> rentang_;  // of the windows read
    QString error_;
    int hariTetap_ = 0;
    bool selesai_ = false, gagal_ = false, bukanTeks_ = false, terkunci_ = false;
};

// A date range's Faktur span (LangkahRentang::rentangFaktur), followed
// through the log of changed rows: every payment written into the range
// since the span was read is taken in (the register's fill walks between
// its bounds before each slice), a payment outside the span among the
// rows read again at each fill's end, up to kLuarMaksFaktur of them (one
// payment of long ago moved into the range would otherwise stretch the
// walk over every payment between), the span widened by any after them.
// The span, with the log's last entry and the mark of the file it takes in:
struct RentangFaktur {
    QDate dari, sampai;
    // None: no span bounds the range (its read failed, found a Faktur
    // that is not text, or the log could not tell what was written
    // since): the walk covers the whole list's index.
    std::optional<std::pair<QVariant, QVariant>> batas;
    db::catatan::Entri catatan;
    db::Tanda tanda;
    // Whether every payment written since the read began is taken in.
    bool ikut = true;
    // Just read, for the fill that waited for it: that fill takes it
    // even when it no longer follows the log (without a bound then), so
    // that writes at every turn never keep the fill from starting.
    bool segar = true;
    // Payments written into the range since, outside that span
    // (ascending rowids).
    std::vector<qint64> luar;
};
inline constexpr std::size_t kLuarMaksFaktur = 2000;
// Takes payment `rowid` of Faktur `f` (as the file holds it), written into
// the span's range, into `r`: nothing when inside the span, else among the
// payments outside it, or the span widened by it (false when it cannot be:
// not text).
bool IkutiFaktur(RentangFaktur& r, qint64 rowid, const QVariant& f);
// Takes into the span every payment of its range that the log names since
// the span's last entry; when the log cannot tell, the span bounds nothing
// and follows the log no more. False when, inside a short wait
// (db::TungguSingkat), a read met another copy's lock: the span may miss
// what was written since (a walk then takes no bound).
bool PerluasRentangFaktur(db::Conn& c, RentangFaktur& r);

}  // namespace vandrel::payment
