#pragma once
// The payment receipt "NOTA PEMBAYARAN TAGIHAN" as a printed document: the
// letterhead, the bill's month, customer and meter data, the six levels, the
// fixed charges, months late and fine, the amount due in figures and words,
// the payment and the footer. Building it is pure; printing is the seam's.
#include "core/pengaturan.h"
#include "platform/cetak.h"
#include "platform/db.h"

#include <QString>
#include <QVariantMap>
#include <array>
#include <optional>

namespace vandrel::payment {

// The bill row as the receipt reads it (column name → value; NULL columns
// hold a null QVariant). By the payment's bill rowid, or the first row whose
// Kode is the trimmed `kode`. No value when there is no such row.
[[nodiscard]] std::optional<QVariantMap> BacaTagihanStruk(db::Conn& conn, qint64 rowid);
[[nodiscard]] std::optional<QVariantMap> BacaTagihanStrukKode(db::Conn& conn, const QString& kode);

struct DataStruk {
    std::optional<KopStruk> kop;
    std::optional<QVariantMap> tagihan;
    QString ukuranFont = QStringLiteral("7");  // the font-size box
    QString terlambat;                         // the months-late box
    QString denda;                             // the total-fine box
    // The customer's class code and name as the payment saved them; none:
    // the bill row's.
    std::optional<QString> golongan = std::nullopt, golonganNama = std::nullopt;
};

// The receipt's printed steps.
cetak::Dokumen BuatStruk(const DataStruk& d);

}  // namespace vandrel::payment
