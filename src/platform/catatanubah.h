#pragma once
// The log of changed rows (see buatCatatanUbah in db.h) as a connection
// reads it: whether a table's rows are logged, the last entry, the entries
// after one a reader saw. Each entry carries a random number written with
// it ("Acak"): a reader keeps the number of the last entry it saw, and an
// entry of that number with another sign is of another file (one put in
// place of the open one: a backup copied back over it), whose entries say
// nothing of the rows the reader holds.
#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <string>

struct sqlite3;

namespace vandrel::db::catatan {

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

}  // namespace vandrel::db::catatan
