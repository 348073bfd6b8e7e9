#pragma once
// Confirmed deletion of one row.
#include <QString>

namespace vandrel {

// Finds the first row of `tabel` whose `kolomKunci` (default "Kode") equals
// `nilai`, asks "Hapus" (Yes/No, question icon, No as default) listing the
// row's first min(jumlahKolom, 31) values, and on Yes deletes exactly that
// row. True only when exactly one row was deleted. A blank key, an unknown
// table or column, or a key that matches no row deletes nothing (the
// question then holds only its closing line). A delete the database refuses
// shows "Data tidak terhapus." with the reason. Table and column names must
// come from the code's own lists.
bool HapusData(const QString& tabel, const QString& nilai, qint16 jumlahKolom,
               const QString& kolomKunci = QString());

}  // namespace vandrel
