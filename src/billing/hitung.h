#pragma once
// The bill of one reading, worked out from texts as the meter entry screens
// show them. Every step reads the texts it needs as numbers (bacaAngka),
// computes in double precision and writes its result as number text
// (tulisAngka); the next step reads that text again. No rounding beyond that
// round trip: quantities may be fractional or negative.
//
// Also the bill key and the month texts of a bill, as pure functions of the
// billing month's date and the customer code.
#include <QDate>
#include <QString>
#include <array>

namespace vandrel::billing {

// A tariff class as the screen shows it: number texts of the stored bounds,
// prices and charges ("1.000" shows as "1", "abc" as "0"), all empty when no
// class has the code.
struct Tarif {
    QString nama;
    std::array<QString, 5> batas;  // Meter1..Meter4; [4] shows Meter4 again (row "M5  >")
    std::array<QString, 5> harga;  // Harga1..Harga5
    QString beban;
    QString sumbangan;
};

// The inputs of one computation: the old reading shown, the new reading as
// typed and the class.
struct InputHitung {
    QString meterLama;
    QString meterBaru;
    Tarif tarif;
};

// The computed texts. A level the volume does not reach is "0". For the
// three-level split only the first three levels are filled (levels 4 and 5
// stay empty texts).
struct HasilHitung {
    QString volume;
    std::array<QString, 5> meter;
    std::array<QString, 5> total;
    QString rekening;     // the sum of the level amounts
    QString totalTagihan; // the level amounts, then Beban, then Sumbangan
    // False when a step met a value that is not a finite number (a reading
    // such as "1e308" times a price): such a bill cannot be saved.
    bool hingga = true;
};

// Five levels: level k holds the volume above bound k-1 up to and including
// bound k (Meter1..Meter4); level 5 everything above Meter4. Strict
// comparisons, tested from the top bound down; bounds out of order are used
// as they are, and the quantities still add up to the volume.
HasilHitung HitungLimaLevel(const InputHitung& in);

// Three levels bounded by Meter1 and Meter2 only: level 3 takes everything
// above Meter2 (the class's third bound plays no part).
HasilHitung HitungTigaLevel(const InputHitung& in);

// The display texts of a class from its stored column texts (number text of
// each read as a number); `batas` gets Meter1..Meter4 and Meter4 again.
Tarif TarifDariKolom(const QString& nama, const std::array<QString, 4>& meter,
                     const std::array<QString, 5>& harga, const QString& beban,
                     const QString& sumbangan);

// ---- The bill key and month texts.

// "yyyyMM" of the billing month: 202401.
QString TahunBulan(const QDate& bulanTagihan);
// The bill key: "yyyyMM" directly followed by the trimmed customer code, the
// whole trimmed: January 2024 and " P0001 " give "202401P0001". Written into
// both Kode and Faktur of a new bill.
QString KunciTagihan(const QDate& bulanTagihan, const QString& kodePelanggan);
// Bulan of a bill: the Indonesian month name, "Januari" … "Desember".
QString NamaBulan(const QDate& bulanTagihan);
// BulanTagihan of a bill: the picker's full date as "M/d/yyyy" (3/15/2024).
QString TeksBulanTagihan(const QDate& bulanTagihan);
// Tahun of a bill: the four-digit year.
QString TeksTahun(const QDate& bulanTagihan);
// The screens' title and the receipts' month: "AGUSTUS 2024".
QString JudulBulan(const QDate& bulanTagihan);

}  // namespace vandrel::billing
