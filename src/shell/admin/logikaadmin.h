#pragma once
// What the administration screens do to the database, apart from any widget:
// the user list, one user's row with its 21 rights, the change of password,
// the letterhead row and the emptying of a whole table. Every function works
// on the connection it is given (the screens pass the shared one) and binds
// every value; table and column names come only from the fixed lists here.
#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vandrel::admin {

// The 21 right columns of MasterUser (DaftarHak(), in the order the user
// editor reads and writes them).
constexpr int kJumlahHak = 21;

// A right is granted exactly when its column holds the text "1".
QString TeksHak(bool diberi);
bool HakDiberi(const QVariant& tersimpan);

// One item of the settings screen's user list.
struct BarisDaftarUser {
    QString kode;            // trimmed of leading and trailing blanks
    QString nama;            // as stored
    QVariant kodeTersimpan;  // the code as the file holds it (db::Stmt::nilaiMentah), bytes not UTF-8 included
    qint64 baris = 0;        // the row's identity (rowid): edits and deletes find it by this
};

// Every MasterUser row in the database's order; no value when the table
// cannot be read.
[[nodiscard]] std::optional<std::vector<BarisDaftarUser>> DaftarUser(db::Conn& conn);

// A user as the editor shows it. The stored password is never part of it.
struct DataUser {
    QString kode;
    QString nama;
    std::array<bool, kJumlahHak> hak{};  // in the order of DaftarHak()
};

// The row `baris` (its rowid); no value when there is none or the table
// cannot be read.
[[nodiscard]] std::optional<DataUser> BacaUser(db::Conn& conn, qint64 baris);
// The first row whose Kode is `kode`.
[[nodiscard]] std::optional<DataUser> BacaUser(db::Conn& conn, const QString& kode);

enum class [[nodiscard]] HasilSimpan {
    Tersimpan,       // the row was written
    TidakDitemukan,  // an edit whose row no longer exists: nothing written
    Gagal,           // the database refused the write: nothing written
    Kembar,          // another row has the same Kode or Nama (letter case ignored)
    TanpaPengaturan, // users would be left of whom none has the Pengaturan right: nothing written
};

// Nobody may be locked out of the settings screen: a change after which
// MasterUser has rows but none of them grants Pengaturan is refused with
// HasilSimpan::TanpaPengaturan, inside the change's own transaction (taken
// with BEGIN IMMEDIATE, so two copies cannot each take the right from a
// different last holder). An empty table (no login at all) is allowed.
// What the screens say then:
QString PesanTanpaPengaturan();
// What the settings screen says when asked to delete the last holder of the
// right while other users remain (before it asks anything).
QString PesanHapusTanpaPengaturan();

// Kode and Nama are each unique among the users, compared trimmed and
// without regard to letter case: TambahUser and UbahUser refuse a
// duplicate with HasilSimpan::Kembar.
// Adds a row: Kode is the code trimmed, Nama as given, Password the hash of
// `password`, every right "1" or "0".
HasilSimpan TambahUser(db::Conn& conn, const DataUser& data, const QString& password);

// Rewrites the row `baris` (its rowid): Kode, Nama and the 21 rights; the
// password only when `passwordBaru` holds a value. A rename keeps the row.
HasilSimpan UbahUser(db::Conn& conn, qint64 baris, const DataUser& data,
                     const std::optional<QString>& passwordBaru);
// The same for the first row whose Kode is `kodeLama`.
HasilSimpan UbahUser(db::Conn& conn, const QString& kodeLama, const DataUser& data,
                     const std::optional<QString>& passwordBaru);
// TambahUser and UbahUser with the password's stored form (hashPassword)
// made beforehand, for a save tried again while another copy keeps the
// file: the slow hash is made once, not at every try. An empty `hash` is a
// failed hashing: Gagal.
HasilSimpan TambahUserDenganHash(db::Conn& conn, const DataUser& data, const QString& hash);
HasilSimpan UbahUserDenganHash(db::Conn& conn, qint64 baris, const DataUser& data,
                               const std::optional<QString>& hash);

// Deletes the user of the row `baris` (its rowid) whose Kode, as stored, is
// `kode` (no Kode counts as the empty text; the list's kodeTersimpan matches
// whatever bytes the file holds). TidakDitemukan when that row is gone or
// now holds another user.
HasilSimpan HapusUser(db::Conn& conn, qint64 baris, const QVariant& kode);
// What the settings screen says when a user to delete was not found.
QString PesanHapusUserTidakDitemukan();
// Whether deleting the row `baris` would leave users of whom none has the
// Pengaturan right (HapusUser then refuses with TanpaPengaturan); no value
// when the table cannot be read.
[[nodiscard]] std::optional<bool> HapusMenyisakanTanpaPengaturan(db::Conn& conn, qint64 baris);

// The change of password of the account named `nama`.
enum class [[nodiscard]] HasilGantiPassword {
    Berhasil,      // the new password is stored
    LamaSalah,     // the name (letter case included) or the old password does not match
    BaruBeda,      // the two new entries differ: nothing stored
    TidakBisa,     // no such account, an unreadable row or a refused write
};
HasilGantiPassword GantiPassword(db::Conn& conn, const QString& nama, const QString& lama,
                                 const QString& baru1, const QString& baru2);
// GantiPassword in its two steps, for a screen that tries the write again
// while another copy keeps the file: the check (the rows read, the old
// password checked and the new one hashed, the slow part, done once) and
// the write of what was checked. The write changes the row only while it
// still holds the stored password that was checked (TidakBisa otherwise:
// another copy changed it meanwhile).
struct CekGantiPassword {
    HasilGantiPassword hasil = HasilGantiPassword::TidakBisa;
    QVariant baris;      // the account's rowid (Berhasil only)
    QString tersimpan;   // its stored password as checked
    QString hash;        // the new password's stored form
};
CekGantiPassword PeriksaGantiPassword(db::Conn& conn, const QString& nama, const QString& lama,
                                      const QString& baru1, const QString& baru2);
HasilGantiPassword TulisGantiPassword(db::Conn& conn, const CekGantiPassword& cek);

// The letterhead row of Pengaturan: lines 1 to 5 go to Nilai01..Nilai05, the
// footer lines to Nilai11..Nilai15; Kode and Jenis become "Header". The row
// is found by Kode "Header", else by Jenis "Header", else added. A column the
// table lacks is passed over. False when nothing could be written.
constexpr int kJumlahBarisKop = 10;
[[nodiscard]] bool SimpanKopSurat(db::Conn& conn, const std::array<QString, kJumlahBarisKop>& baris);

// The five tables that can be emptied as a whole, in the screen's order.
const QStringList& TabelBisaDikosongkan();

// The number of rows of one of those tables; no value when it cannot be read
// or the name is not one of them.
[[nodiscard]] std::optional<qint64> JumlahBaris(db::Conn& conn, const QString& tabel);

// Empties one of the five tables row by row inside one transaction.
// `kemajuan(i, n)` is called after row i of n; returning false stops the
// pass, which then changes nothing. All or nothing: the rows are gone only
// when every one was deleted and the table is empty at the end. `fase`
// (optional) is told as each part of the pass begins: the rows' reading,
// the deletes, the check that none is left, and the commit; returning false
// stops the pass there as `kemajuan` does.
struct [[nodiscard]] HasilKosongkan {
    bool berhasil = false;
    std::optional<qint64> n;  // the rows the pass set out to delete
    QString alasan;           // why the database refused (empty when it did not, or the pass was stopped)
};
enum class FaseKosongkan { Membaca, Menghapus, Memeriksa, Menyimpan };
HasilKosongkan KosongkanTabel(db::Conn& conn, const QString& tabel,
                              const std::function<bool(qint64, qint64)>& kemajuan = {},
                              const std::function<bool(FaseKosongkan)>& fase = {});

}  // namespace vandrel::admin
