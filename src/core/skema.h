#pragma once
// The program makes and completes its tables itself, one column at a time.
//
// How the column types come out in the database file:
// - Text(250) (type words "", "text", "uang"): TEXT COLLATE NOCASE with
//   CHECK(length(col) <= 250).
// - Memo: TEXT COLLATE NOCASE.
// - DateTime: declared DATETIME; holds NULL or "yyyy-MM-dd HH:mm:ss" text
//   (db::tulisTanggalWaktu), anything else is refused.
// - YesNo ("boolean"): INTEGER.
// Other type words are refused: the column is not made.
// Text comparisons (=, <, ORDER BY) ignore the case of A–Z.
//
// The key column of a table is a unique index named "<table>_kunci" (SQLite
// cannot add a primary key to an existing table, and the key is not always
// a table's first column), with two triggers that refuse a row whose key is
// NULL or blank. A table has at most one key: asking for a second one makes
// the column fail. An existing column is never changed.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vandrel {

namespace db {
class Conn;
}

// The most characters a Text(250) column takes.
constexpr int kPanjangTeks = 250;

struct DefinisiKolom {
    const char* nama;
    const char* jenis;  // type word: "" (Text(250)), "Memo", "DateTime"
    bool kunci;
};

struct DefinisiTabel {
    const char* nama;
    std::vector<DefinisiKolom> kolom;
};

// The seven main tables with every column in order (MasterUser,
// MasterTagihan, MasterPelanggan, MasterWilayah, MasterGolongan,
// PembayaranTagihan, Pengaturan).
const std::vector<DefinisiTabel>& DaftarTabel();
const DefinisiTabel* CariTabel(const QString& nama);
// The column names of a table of DaftarTabel in the table's order, without
// the names in `kecuali` (compared without regard to case). The other column
// lists of the program (a form's boxes, an export's or an import's columns,
// an INSERT's names) are taken from here. Empty for a table not in the list.
QStringList KolomTabel(const QString& tabel, const QStringList& kecuali = {});

// Whether `kolom` of `tabel` is one of the date-and-time columns of
// DaftarTabel (names compared without regard to case).
bool KolomTanggalWaktu(const QString& tabel, const QString& kolom);

// Makes sure that `tabel` exists and has `kolom`: the first call for a
// missing table creates it with that column; a missing column is added after
// the existing ones. Replaces Conn with a new connection first (Koneksi).
// True when the column is there afterwards. Names must be plain identifiers.
[[nodiscard]] bool TambahKolom(const QString& tabel, const QString& kolom, bool kunci = false,
                 const QString& jenis = QString());
// The same on a given open connection, without reconnecting.
[[nodiscard]] bool PastikanKolom(db::Conn& conn, const QString& tabel, const QString& kolom, bool kunci = false,
                   const QString& jenis = QString());

// The key column of a table (its "<table>_kunci" index), nullopt when none.
[[nodiscard]] std::optional<QString> KolomKunci(db::Conn& conn, const QString& tabel);

// Schema repair: each routine reconnects once (Koneksi) and ensures every
// column of its table in one transaction, its indexes, and for the bills
// the log of changed rows (db::buatCatatanUbah). Nothing is shown; failures are
// reported through the result only.
[[nodiscard]] bool PerbaikiSemuaTabel();  // the six tables but Pengaturan
[[nodiscard]] bool PerbaikiTabelMasterUser();
[[nodiscard]] bool PerbaikiTabelMasterTagihan();
[[nodiscard]] bool PerbaikiTabelMasterPelanggan();
[[nodiscard]] bool PerbaikiTabelMasterWilayah();
[[nodiscard]] bool PerbaikiTabelMasterGolongan();
[[nodiscard]] bool PerbaikiTabelPembayaranTagihan();
[[nodiscard]] bool BuatKolum();  // Pengaturan
// The repair of one table of DaftarTabel on an open connection.
[[nodiscard]] bool PerbaikiTabel(db::Conn& conn, const DefinisiTabel& t);

// The lookup indexes "ix_<table>_<columns>" that the repair makes (not the
// key's unique index). A bulk add drops them inside its transaction and
// makes them again before it commits: one sort instead of an index insert
// per row. HapusIndeksCari drops those of `tabel` the file holds and gives
// the SQL texts they were made with (from sqlite_master), nullopt on a
// failure (the reason in conn.error()); BuatIndeksCari runs those exact texts
// again, so that an index kept from an older file or changed by hand comes
// back as it was.
[[nodiscard]] std::optional<QStringList> HapusIndeksCari(db::Conn& conn, const QString& tabel);
[[nodiscard]] bool BuatIndeksCari(db::Conn& conn, const QStringList& sql);
// The columns, in order, of the first of those indexes of `tabel` whose
// first columns are `awal` (names compared without regard to case); empty
// when none starts so.
QStringList KolomIndeksDaftar(const QString& tabel, const QStringList& awal);
// The name of the lookup index of `tabel` whose columns are exactly `kolom`,
// in order, when the file holds it; empty when none is defined so or the
// file has not got it (a file made before it, until the tables' repair).
QString IndeksTepat(db::Conn& conn, const QString& tabel, const QStringList& kolom);

// The trigger that refuses an added row with a blank key runs as a program of
// its own for every INSERT, and a statement with a trigger keeps a copy of
// every page it changes (encrypted) until it ends: a bulk add whose rows
// were checked for blank keys drops it inside its transaction and makes it
// again before it commits. The trigger that logs added rows of a logged
// table (the bills, see db::buatCatatanUbah) goes and comes back with it,
// the whole table logged as changed instead. HapusPemicuTambah gives the SQL
// texts those it dropped were made with (from sqlite_master; an empty text
// for one the table has not got), nullopt on a failure (the reason in
// conn.error()); BuatPemicuTambah runs those exact texts again, so each
// comes back when and only when it was there.
struct PemicuTambah {
    QString kunci;    // the key's insert trigger
    QString catatan;  // the log's insert trigger
};
[[nodiscard]] std::optional<PemicuTambah> HapusPemicuTambah(db::Conn& conn, const QString& tabel);
[[nodiscard]] bool BuatPemicuTambah(db::Conn& conn, const PemicuTambah& pemicu);

}  // namespace vandrel
