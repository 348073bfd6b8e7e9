#pragma once
// The bill receipts as documents (cetak::Dokumen): pure functions of the
// saved bill row, the letterhead row and, for the two-part receipt, the
// font-size text; plus the read of those two rows. Every bill value comes
// from the saved row, never from a screen.
#include "platform/cetak.h"
#include "platform/db.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

namespace vandrel::billing {

// One row as read: columns by name (without regard to case). An absent row
// (no bill for the key, no letterhead) has no columns at all.
class BarisData {
public:
    BarisData() = default;
    explicit BarisData(const db::RecordSet& rs);  // its first row, when there is one
    void set(const QString& kolom, const QVariant& nilai) { nilai_.insert(kolom.toLower(), nilai); }
    bool ada() const { return !nilai_.isEmpty(); }
    // The column's text; nullopt when the row or the column is absent.
    std::optional<QString> teks(const QString& kolom) const;

private:
    QHash<QString, QVariant> nilai_;
};

struct DataStruk {
    BarisData tagihan;  // the first MasterTagihan row whose Kode is the key
    BarisData kop;      // the first Pengaturan row whose Jenis is "Header"
};

// Reads both rows with bound values (a key holding a quote works). A read
// that fails leaves its row absent, as a missing row.
DataStruk BacaDataStruk(db::Conn& conn, const QString& kunci);

// The two-part receipt of the five-level screen: the blue stub, the
// letterhead, the full bill in black and the footer; rule of 40 hyphens;
// font size 7, then the leading number of `ukuranFont` (a size the printer
// refuses keeps 7).
cetak::Dokumen StrukTagihan(const DataStruk& d, const QString& ukuranFont);

// The two-part receipt of the three-level screen: size 10, a rule of 150
// hyphens, an italic stub, blank spacer lines, levels 1 to 3, wider columns.
cetak::Dokumen StrukTagihanTigaLevel(const DataStruk& d);

// The single-copy receipt (size 10, 55-hyphen separator, title "TAGIHAN
// REKENING AIR"); the three-level member puts ":" and the value at columns
// 14 and 16 and prints levels 1 to 3 only.
cetak::Dokumen StrukTagihanKecil(const DataStruk& d, bool tigaLevel = false);

// Value forms of the receipts.
// The month of a BulanTagihan text (read by BacaTanggal): "AGUSTUS 2024";
// nullopt when it is not a date.
std::optional<QString> BentukBulan(const QString& bulanTagihan);
// A number printed as a numeric item: " 750 ", "-5 ".
QString AngkaCetak(double nilai);

}  // namespace vandrel::billing
