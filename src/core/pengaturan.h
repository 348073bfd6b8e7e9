#pragma once
// Settings rows of Pengaturan: the letterhead row and the counters behind
// the automatic codes. All work on the shared connection Conn.
#include <QString>
#include <array>
#include <optional>

namespace vandrel {

namespace db {
class Conn;
}

// Loads Header1–Header5 from Nilai01–Nilai05 and Footer1–Footer5 from
// Nilai11–Nilai15 of the letterhead row (Kode "Header"; else the first row of
// Jenis "Header"). A line whose value is NULL, or every line when there is no
// such row or the table cannot be read, keeps its previous value.
void BacaPengaturanHeader();

// The letterhead row as the receipts print it: lines 1–5 (Nilai01–Nilai05)
// and footer lines 1–8 (Nilai11–Nilai18). A column the table lacks, or a
// NULL, has no value.
struct KopStruk {
    std::array<std::optional<QString>, 5> kop;
    std::array<std::optional<QString>, 8> kaki;
};

// The first Pengaturan row whose Jenis is "Header"; no value when there is
// none or the table cannot be read.
[[nodiscard]] std::optional<KopStruk> BacaKopStruk(db::Conn& conn);

// Steps the counter in Nilai01 of the row with Kode = kode up (or down) by
// one and returns the new value as decimal text; a missing row is made with
// "1" and "1" is returned. A Nilai01 without a leading number counts as 0.
// nullopt (and nothing changed) when the table cannot be read or the new
// value cannot be stored: a counter is never silently restarted.
[[nodiscard]] std::optional<QString> TambahNomorUrut(const QString& kode);
[[nodiscard]] std::optional<QString> KurangiNomorUrut(const QString& kode);

// An automatic code: the prefix followed by the last four characters of
// "0000" and the counter's text ("WIL", "7" → "WIL0007"; "10000" → "WIL0000";
// "12346" → "WIL2346"; "-1" → "WIL00-1").
QString FormatNomorUrut(const QString& prefix, const QString& counter);

}  // namespace vandrel
