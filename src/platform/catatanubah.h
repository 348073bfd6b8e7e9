#pragma once
// The log of changed rows: how a file gets it (buatCatatanUbah below) and
// how a connection reads it: whether a table's rows are logged, the last
// entry, the entries after one a reader saw. Each entry carries a random number written with
// it ("Acak"): a reader keeps the number of the last entry it saw, and an
// entry of that number with another sign is of another file (one put in
// place of the open one: a backup copied back over it), whose entries say
// nothing of the rows the reader holds.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <string>

struct sqlite3;

namespace vandrel::db {

class Conn;

// The log of changed rows: the table "CatatanUbah" (Nomor INTEGER PRIMARY
// KEY, Tabel, Baris, Acak), filled by triggers on a logged table with the
// rowid of every row added to it, changed in it or deleted from it, by this program or any
// other that writes the file, and a random number (Acak) that tells the
// entry of this file from the entry of that number in another copy of it
// (a backup put back over the open file). A connection that keeps a copy
// of a table's searched text (Conn::daftarSalinanCari) reads the entries
// after the last one it saw when another connection has committed, and
// forgets only those rows. An entry whose Baris is NULL stands for every row of Tabel.
// A row deleted has an entry too (its rowid): a list that has it listed
// takes it out at its fill's end. A search's copy forgets it as any other
// (it asks only for rows that exist). A trigger on the log
// keeps it small: every 1024th entry drops those older than the last
// kCatatanDisimpan. A rollback leaves no entry (the triggers write inside
// the same transaction); older files without the log keep working, their
// copies starting again after every commit of another connection.
constexpr qint64 kCatatanDisimpan = 8192;
// Makes the log (when missing; an older log without Acak gets the column)
// and its triggers on `tabel`, for rows added, changed and deleted (made again when they are not as this program
// makes them); a plain identifier. Inside the caller's transaction, if any.
// False with conn.error() on failure. Until then an older file's copies
// start again after every commit of another connection.
[[nodiscard]] bool buatCatatanUbah(Conn& conn, const QString& tabel);
// For a bulk add inside the caller's transaction: drops the trigger that
// logs each row added to `tabel` (it would cost the add a copy of every page
// it changes) and logs every row of the table as changed instead. Nothing
// when the table's rows are not logged. lanjutkanCatatanTambah makes the
// trigger again (nothing when the table's rows are not logged). False on
// failure.
[[nodiscard]] bool hentikanCatatanTambah(Conn& conn, const QString& tabel);
[[nodiscard]] bool lanjutkanCatatanTambah(Conn& conn, const QString& tabel);
// The same for deleting most of a table's rows (emptying it): the trigger
// that logs each row deleted goes, every row is logged as changed instead;
// lanjutkanCatatanHapus makes it again.
[[nodiscard]] bool hentikanCatatanHapus(Conn& conn, const QString& tabel);
[[nodiscard]] bool lanjutkanCatatanHapus(Conn& conn, const QString& tabel);

namespace catatan {

inline constexpr char kTabel[] = "CatatanUbah";

// An entry of the log as a reader saw it: its number (0: the log was
// empty) and its sign (nothing for an entry written without one).
struct Entri {
    qint64 nomor = 0;
    std::optional<qint64> acak;
    bool operator==(const Entri&) const = default;
};

// The trigger text that logs each row added to (`tambah`) or changed in
// `tabel`, as this program makes it; empty when `tabel` is not a plain
// identifier. Its name is namaPemicu().
QByteArray namaPemicu(const QByteArray& tabel, bool tambah);
QByteArray sqlPemicu(const QByteArray& tabel, bool tambah);
// The same for each row deleted from `tabel` (its rowid).
QByteArray namaPemicuHapus(const QByteArray& tabel);
QByteArray sqlPemicuHapus(const QByteArray& tabel);
// The trigger that keeps the log small, and its name.
QByteArray namaPemicuPangkas();
QByteArray sqlPemicuPangkas();
// The log's table as this program makes it.
QByteArray sqlTabel();

// Whether every row added to `tabel` or changed in it is logged: the log
// and the table's triggers are as this program makes them.
bool tabelDicatat(sqlite3* db, const std::string& tabel);
// The log's last entry as the connection sees the file now; nothing when
// the log cannot be read (no log, or an older one without signs).
std::optional<Entri> terakhir(sqlite3* db);
// The entries from `dari` (itself included, when not 0) up to `sampai`
// given in order to `f(entry, tabel, rowid or -1 for every row)`. False
// when they cannot be told: the entry `dari` is not there with its sign
// (the log trimmed past it, or another file's log), an entry is missing
// between them, or the read failed.
bool bacaSejak(sqlite3* db, const Entri& dari, qint64 sampai,
               const std::function<void(const Entri& e, const char* tabel, qint64 baris)>& f);

// The same through a connection, for a reader that follows one table's
// rows (a span of values read from them). The log's last entry as `c` sees
// the file now; nothing when `tabel`'s rows are not logged (no log, or its
// triggers not as this program makes them; with `hapus`, the rows deleted
// from it too) or the log cannot be read.
std::optional<Entri> terakhirDicatat(Conn& c, const QString& tabel, bool hapus = false);
// The rows of `tabel` the log names after the entry `dari` (one that
// terakhirDicatat or this gave), each given to `f` (a row may come more
// than once), and the log's last entry now. Nothing when they cannot be
// told: `tabel`'s rows are no longer logged (as `hapus` asks), the log was trimmed past
// `dari` or is another file's, an entry stands for every row of the table,
// or the read failed.
std::optional<Entri> barisSejak(Conn& c, const QString& tabel, const Entri& dari,
                                const std::function<void(qint64 baris)>& f, bool hapus = false);

}  // namespace catatan

}  // namespace vandrel::db
