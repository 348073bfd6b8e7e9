#pragma once
// The payment computation of the counter: months late, fine, amount due and
// change, from the bill's texts, the tariff class's fine and the amount paid.
// Pure: today is passed in (screens take it from Jam).
#include <QDate>
#include <QString>

namespace vandrel::payment {

// Message texts of the payment.
inline const QString kPesanTanpaPelanggan = QStringLiteral("Isikan data pelanggan ");
inline const QString kPesanTanpaTagihan = QStringLiteral("Isikan data tagihan ");
inline const QString kPesanBelumCukup = QStringLiteral("Pembayaran belum cukup !");
inline const QString kPesanBulanTakTerbaca =
    QStringLiteral("Bulan tagihan tidak dapat dibaca sebagai tanggal: ");
inline const QString kPesanBayarTakWajar =
    QStringLiteral("Jumlah pembayaran tidak masuk akal.");
inline const QString kPesanTagihanTakWajar =
    QStringLiteral("Jumlah tagihan tidak masuk akal.");

// What the counter needs of the bill and the customer, as texts.
struct MasukanBayar {
    QString bulanTagihan;   // the bill's BulanTagihan, read by BacaTanggal
    QString totalTagihan;   // the bill's Total before the payment
    QString dendaGolongan;  // Denda of the customer's tariff class as stored; empty without one
    QString pembayaran;     // the amount paid as typed
};

// The boxes of the payment, as texts (numbers by tulisAngka).
// The box a refusal is about: where the counter puts the cursor.
enum class IsianTolak { Tagihan, Pelanggan, Pembayaran };

struct HasilHitungBayar {
    bool bulanTerbaca = false;  // BulanTagihan read as a date
    QString terlambat;          // whole months late, never below 0 ("" when unread)
    QString dendaSatuan;        // the class's fine as given (not converted)
    QString denda;              // months late × fine per month
    QString totalRekening;      // the bill's Total as a number
    QString total;              // amount due: bill amount + fine
    QString kembali;            // amount paid − amount due
    QString terbilang;          // the amount due in words, trimmed
    // Empty when the payment may be saved; else the reason, in the order the
    // counter checks: unreadable month, no amount due, absurd amounts, short.
    QString pesan;
    IsianTolak isian = IsianTolak::Tagihan;  // the box pesan is about
    bool bisaDisimpan() const { return pesan.isEmpty(); }
};

// Calendar months from the month of `bulan` to the month of `hariIni`; the
// day does not count; a later month gives 0.
int BulanTerlambat(const QDate& bulan, const QDate& hariIni);

HasilHitungBayar HitungBayar(const MasukanBayar& m, const QDate& hariIni);

// Whether an amount paid, as typed, is one the counter can take: a finite
// number of sensible size (else kPesanBayarTakWajar). A text naming a number
// no double holds ("1e400") is not, though it reads as 0.
bool PembayaranWajar(const QString& pembayaran);

}  // namespace vandrel::payment
