#pragma once
// The payment record form without widgets: reading one payment, checking the
// required boxes, rewriting the row and the automatic payment number.
#include "platform/db.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace vandrel::payment {

// The 16 columns of a payment row, in the table's order (the schema's
// PembayaranTagihan).
constexpr int kJumlahKolomBayar = 16;
const std::array<const char*, kJumlahKolomBayar>& KolomPembayaran();
constexpr int kKolomFaktur = 5;   // position of Faktur
constexpr int kKolomTanggal = 6;  // position of Tanggal

// A payment as the form holds it: every column as text in the table's order
// (the Tanggal slot unused), and the date. A column holding NULL reads as
// no value.
struct RekamBayar {
    std::array<std::optional<QString>, kJumlahKolomBayar> teks;
    QDateTime tanggal;
    QString faktur() const { return teks[kKolomFaktur].value_or(QString()); }
};

inline const QString kPesanRekamTidakAda =
    QStringLiteral("Data pembayaran ini sudah tidak ada di database.");

// The payment whose Faktur is `faktur` (as given); no value when there is no
// such row or the table cannot be read.
[[nodiscard]] std::optional<RekamBayar> BacaRekamBayar(db::Conn& conn, const QString& faktur);

// The required boxes in the order the form tests them: the first empty one
// (length 0; blanks count as content) as its column position and message.
struct IsianKosong {
    int kolom;
    QString pesan;
};
std::optional<IsianKosong> PeriksaRekamBayar(const RekamBayar& r);

enum class StatusRekam {
    Tersimpan,       // the row was rewritten
    TidakDitemukan,  // no row with the old Faktur: nothing written
    Ditolak,         // a value the table refuses: nothing written
    Gagal,           // the database refused: nothing written
};
struct [[nodiscard]] HasilRekam {
    StatusRekam status = StatusRekam::Gagal;
    QString pesan;      // empty on Tersimpan
    QString kunci;      // the Faktur the next rewrite must look for
};

// Rewrites the 16 columns of the row whose Faktur is `fakturLama` in one
// statement. On success `kunci` is the new Faktur; otherwise it stays
// `fakturLama`.
HasilRekam UbahRekamBayar(db::Conn& conn, const QString& fakturLama, const RekamBayar& r);

// The automatic payment number: the counter "PembayaranTagihanFaktur" one
// up (naik) or down, then "PEM-" + yyyyMMddhhmm of `sekarang` + "-" + the
// last four characters of "0000" and the counter (FormatNomorUrut: 7 gives
// 0007, 12345 gives 2345). No value when the counter cannot be stepped.
// Works on the shared connection.
inline const QString kKodeCounterBayar = QStringLiteral("PembayaranTagihanFaktur");
[[nodiscard]] std::optional<QString> NomorBayarOtomatis(bool naik, const QDateTime& sekarang);

}  // namespace vandrel::payment
