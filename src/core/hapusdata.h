#pragma once
// Confirmed deletion of one row.
#include <QString>
#include <QVariant>
#include <functional>

namespace vandrel::db {
class Conn;
}

namespace vandrel {

// Finds the first row of `tabel` whose `kolomKunci` (default "Kode") equals
// `nilai`, asks "Hapus" (Yes/No, question icon, No as default) listing the
// row's first min(jumlahKolom, 31) values, and on Yes deletes exactly that
// row. True only when exactly one row was deleted. A blank key, an unknown
// table or column, or a key that matches no row deletes nothing (the
// question then holds only its closing line). A delete the database refuses
// shows "Data tidak terhapus." with the reason. Table and column names must
// come from the code's own lists.
//
// `hapus`, when given, deletes the row instead: it gets the connection that
// found the row and the row's rowid, says itself why a row does not go, and
// returns true only when that row went.
//
// `baca`, when given, runs the read of the row the question lists: it gets
// that connection and the read (one try: true when it got through, else the
// reason in the connection's error()), may run it more than once (again
// while another copy keeps the file), says itself why the row could not be
// read, and returns false to go no further (nothing asked, nothing
// deleted). Without it the read runs once, and a failed read asks the
// question without values.
using CaraHapus = std::function<bool(db::Conn& conn, const QVariant& rowid)>;
using CaraBaca = std::function<bool(db::Conn& conn, const std::function<bool()>& baca)>;
[[nodiscard]] bool HapusData(const QString& tabel, const QString& nilai, qint16 jumlahKolom,
               const QString& kolomKunci = QString(), const CaraHapus& hapus = {}, const CaraBaca& baca = {});

// The delete HapusData makes after Yes: the row `rowid` of `tabel`, only
// while its `kolomKunci` (default "Kode") still equals `nilai`. `ok` false
// when the database refused (read-only, locked, full), its reason in
// `alasan`; `terhapus` when exactly one row went. Says nothing itself.
struct HasilHapusBaris {
    bool ok = false;
    bool terhapus = false;
    QString alasan;
};
HasilHapusBaris HapusBarisData(db::Conn& c, const QString& tabel, const QString& kolomKunci, const QVariant& rowid,
                               const QString& nilai);

// Says "Data tidak terhapus." with the reason the database gave.
void LaporTidakTerhapus(const QString& alasan);

}  // namespace vandrel
