#pragma once
// Settling one unpaid bill of one customer at the counter, and the reads the
// payment screen makes as the cashier types: the customer, the customer's
// unpaid bills and the tariff class's fine. Every value is bound.
#include "payment/hitungbayar.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace vandrel::payment {

inline const QString kStatusLunas = QStringLiteral("Lunas");
inline const QString kStatusBelumLunas = QStringLiteral("Belum Lunas");
inline const QString kPesanTagihanBukanMilik = QStringLiteral(
    "Tagihan ini tidak ada di antara tagihan pelanggan yang belum dibayar !");
inline const QString kPesanGagalSimpan = QStringLiteral("Pembayaran gagal disimpan:\n");
inline const QString kPesanSudahTercatat =
    QStringLiteral("Pembayaran untuk tagihan ini sudah tercatat.");

// The customer as the counter shows it: the name trimmed, the rest as stored.
struct Pelanggan {
    QString kode, nama, alamat, golongan, golonganNama;
    // A customer counts as loaded when the trimmed name has 2 characters or more.
    bool dimuat() const { return nama.trimmed().size() >= 2; }
};
// The customer whose Kode is the trimmed `kode` (read by
// pelanggan::BacaPelangganKode); no value when there is none or the table
// cannot be read (then `gagal` is set).
[[nodiscard]] std::optional<Pelanggan> BacaPelanggan(db::Conn& conn, const QString& kode, bool* gagal = nullptr);

// The message (title "Lunas") for a customer without unpaid bills: the code
// as typed, the name, the address, the class code with its name in
// brackets, an empty line and the closing sentence.
inline const QString kJudulTanpaTagihan = QStringLiteral("Lunas");
QString PesanTanpaTagihan(const QString& kodeDiketik, const Pelanggan& c);

// One unpaid bill of a customer.
struct TagihanTerbuka {
    qint64 rowid = 0;
    QString kode, bulan, tahun, bulanTagihan, total;
    // "Bulan Tahun", as the counter and the payment row show the month.
    QString tagihanBulan() const { return bulan + QLatin1Char(' ') + tahun; }
};
// The unpaid bills ("Belum Lunas") of the customer `pelangganKode` (as given,
// not trimmed), in the database's order; the last one is the one the counter
// chooses. No value when the table cannot be read.
[[nodiscard]] std::optional<std::vector<TagihanTerbuka>> DaftarTagihanBelumLunas(db::Conn& conn,
                                                                 const QString& pelangganKode);

// Denda of the tariff class `golongan` as stored; empty without such a class
// (a fine of 0). No value when the table cannot be read.
[[nodiscard]] std::optional<QString> DendaGolongan(db::Conn& conn, const QString& golongan);

// The counter's computation for one bill of the customer, the fine per
// month as the screen writes numbers ("8e2" is 800).
HasilHitungBayar HitungTagihan(const TagihanTerbuka& t, const QString& dendaGolongan,
                               const QString& pembayaran, const QDate& hariIni);

// What the counter showed of the values the payment is computed from and
// writes.
struct TampilanBayar {
    QString totalRekening;  // the bill's amount (Total)
    QString dendaSatuan;    // the class's fine per month
    QString terlambat;      // the months late
    QString golongan;       // the customer's class code
    QString golonganNama;   // the customer's copy of the class name
    // The open of the file these were read from (db::Conn::nomorBuka): a
    // save right after a read from a file put at the path goes there.
    quint64 nomorBuka = 0;
};

// A payment as the cashier asks for it.
struct PermintaanBayar {
    QString pelangganKode;  // as typed
    QString tagihanKode;    // the chosen bill's Kode
    QString pembayaran;     // the amount paid as typed
    QDate hariIni;          // today (Jam::hariIni())
    // What the screen showed; the payment is saved only while the file
    // still gives these values (see Berubah). nullopt (no screen): computed
    // from the file as it stands.
    std::optional<TampilanBayar> tampil = std::nullopt;
};

enum class StatusBayar {
    Lunas,             // the bill is paid and the payment row written
    Ditolak,           // a check failed: nothing written (pesan says which)
    Berubah,           // the file gives other values than the screen showed: nothing written
    Gagal,             // the database refused: nothing written
};

// The payment row written, by column (PembayaranTagihan).
struct BarisPembayaran {
    QString masterPelangganKode, masterPelangganNama, masterPelangganAlamat;
    QString masterPelangganGolonganKode, masterPelangganGolonganNama;
    QString faktur, tagihanKode, tagihanBulan, totalRekening, denda, terlambat, totalDenda;
    QString totalTagihan, pembayaran, kembali;
    QDate tanggal;
};

struct [[nodiscard]] HasilBayar {
    StatusBayar status = StatusBayar::Ditolak;
    QString pesan;              // empty on Lunas
    IsianTolak isian = IsianTolak::Tagihan;  // on Ditolak: the box the refusal is about
    HasilHitungBayar hitung;    // the amounts computed at the save
    BarisPembayaran baris;      // the row written (on Lunas)
    qint64 tagihanRowid = 0;    // the bill paid (on Lunas)
};

// The message of a payment refused because the file gives other values than
// the screen showed (`file`, `layar`) for the customer `pelangganKode`: each
// value that differs, named with the file's value and the value shown,
// numbers compared as the screen writes them, amounts grouped in thousands.
// A customer moved to another class is said as such: that class's fine is
// not the one shown changed. Empty when nothing differs.
QString PesanBayarBerubah(const QString& pelangganKode, const QString& tagihanKode, const TampilanBayar& file,
                          const TampilanBayar& layar);

// Settles the bill `tagihanKode` of the customer in one transaction: only a
// bill among the customer's unpaid bills can be paid (with a screen, a bill
// that is no longer among them is Berubah: the file changed under it); the
// bill's amount, the class's fine per month, the months late and the
// customer's class code and name are read from the file and, with a
// screen, compared with what it showed (PesanBayarBerubah; any difference:
// Berubah, before any other check of the amounts); the amounts are
// computed afresh, the fine as shown; the bill row (that one row only) gets
// its payment columns and "Lunas" when it is still unpaid, and the payment
// row is added with the bill's code as its number. All or nothing.
HasilBayar BayarTagihan(db::Conn& conn, const PermintaanBayar& p);

}  // namespace vandrel::payment
