#pragma once
// What the bills register reads, apart from any widget: the register's
// description as a list of the family (its cells, the 46 columns its
// spreadsheet takes in order, the 44 its search joins), the conditions of
// its four filter boxes and the entries of those boxes. A bill is known by
// its Faktur, the table's unique key: the register opens, saves and deletes
// by it.
#include "masters/families/datadaftar.h"
#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vandrel::billing {

// The 46 columns of a bill that the edit form, the spreadsheet and the bill
// import take: the bill table's columns in the table's order (KolomTabel),
// without Kode, TagihanBulan, Golongan, GolonganKode and GolonganNama.
extern const QStringList kKolomTagihan;
// The two date columns among them.
bool kolomTanggalTagihan(const QString& kolom);

// The four filter boxes, in the order their conditions are added.
enum class FilterTagihan { TahunBulan = 0, Status, PelangganKode, WilayahKode };
QString kolomFilter(FilterTagihan f);

// " AND <column> = ?" per active box (in the boxes' order; the status's and
// the region's column as masters::kolomLewatDaftar writes it) and the values.
struct KlausaTagihan {
    QString teks;
    QVariantList nilai;
};
// `teks`: the four boxes' texts in FilterTagihan order.
KlausaTagihan klausaFilterTagihan(const QStringList& teks);

// A box's entries: "SEMUA", then the distinct values of its column over the
// whole table (a missing value gives no entry). Just "SEMUA" when the query
// fails.
QStringList isiFilterTagihan(db::Conn& c, FilterTagihan f);

// The register as a member of the list family: "No", ten cells (Faktur ..
// Golongan, the last three joined as code, blanks, name), then the bill's
// Kode as a hidden cell (the list's order); fill condition Kode <> '' in
// Kode order; key Faktur.
masters::AnggotaDaftar anggotaCcMasterTagihan();

}  // namespace vandrel::billing
