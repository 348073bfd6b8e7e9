#pragma once
// What the connection gives the units beside it that work on its SQLite
// handle (the log of changed rows, the search copies, LIKE): the handle, the
// hooks it offers to whatever attaches to it, the schema's objects and a
// second connection on the same file.
#include "platform/db.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vandrel::db::detail {

struct Handle;

// What attaches to a connection's SQLite handle (Handle::lampiran): told by
// the handle's hooks, each hook telling what attached in the order they
// attached, from the moment the handle opened (pasangLampiran) until they
// end: as the handle is closed (they end first), or as it is given up for
// another file put at its path (after ikutiKe, while statements kept on the
// handle may still keep it open).
class Lampiran {
public:
    virtual ~Lampiran() = default;
    // A row this connection wrote (SQLite's update hook): the kind of write
    // (SQLITE_INSERT, …), the database's and the table's names, the rowid.
    virtual void diubah(int /*jenis*/, const char* /*db*/, const char* /*tabel*/, qint64 /*rowid*/) {}
    // The connection's transaction was rolled back (SQLite's rollback hook):
    // by a statement, or by SQLite itself on an error.
    virtual void dibatalkan() {}
    // A statement begins to run (SQLite's trace, SQLITE_TRACE_STMT): `sql`
    // as told (the statement's own text; a comment for a trigger's
    // statements).
    virtual void mulaiPernyataan(sqlite3_stmt* /*st*/, const char* /*sql*/) {}
    // The connection followed another file at its path, opened as `baru`
    // (what attaches to every handle attached there already): this one
    // hands over what holds for the new file too.
    virtual void ikutiKe(Handle& /*baru*/) {}
};

// A connection's SQLite handle, shared by its statements and by the
// connection objects made on it (Conn::bersama).
struct Handle {
    sqlite3* db = nullptr;
    quint64 nomor = 0;       // which open of the process (1, 2, ...)
    quint64 transaksi = 0;   // write transactions committed on it
    // Rows written (sqlite3_total_changes) as the last of them began and as
    // it committed.
    qint64 perubahanAwal = -1, perubahanAkhir = -1;
    // When "tenggat()" in a query turns true (see Stmt::setTenggat).
    std::chrono::steady_clock::time_point tenggat = std::chrono::steady_clock::time_point::max();
    // Since when a call waits for another connection's lock (0: not waiting).
    qint64 tungguSejakMs = 0;
    // Asked every so many steps of a running statement (Conn::setPengawasLangkah).
    std::function<bool()> pengawas;
    // What attached to the handle as it opened (pasangLampiran), in that
    // order: the copies of searched text and what keeps them true (see
    // salinandb.h).
    std::vector<std::unique_ptr<Lampiran>> lampiran;
    QByteArray pathFile;
    // The file `db` opened (device and inode) and its salt, taken from the
    // file the handle has open (see bukaFile in dbfile.cpp).
    quint64 dev = 0, ino = 0;
    QByteArray salt;
    // A write transaction of this handle may be open (see mulaiTulis in
    // dbfile.cpp): listed for the whole process.
    bool menulis = false;
    // Another file was put at the path and the connection reads that one
    // now: nothing reads this one any more (see tinggalkan).
    bool diganti = false;
    std::array<unsigned char, 32> kunci{};
    ~Handle();  // what attached ends first, then the handle is closed
};

// What attaches to every connection as it opens, in this order; put
// together beside the layer (rakitdb.cpp), so that the connection knows
// nothing of what attaches.
void pasangLampiran(Handle& h);

// A second connection on the file `h` has open, with its key and a small
// cache (for the search copies); nullptr when it cannot be had. It is
// opened by path: a file put at the path since `h` opened its own (a backup
// put back) is another file, and is not used.
sqlite3* bukaKedua(const Handle* h);

// objekSkema (db.h) on a handle.
std::optional<ObjekSkema> objekSkema(sqlite3* db, const char* jenis, const QByteArray& nama);

// The failure of a call on a connection that is not open.
inline const QString kBelumBuka = QStringLiteral("Koneksi database belum dibuka");
// The failure of a call on a file another was put in place of.
inline const QString kFileDiganti = QStringLiteral("File database sudah diganti dengan file lain");
// The failure of a call on a file no longer at its path (removed or moved).
inline const QString kFileHilang =
    QStringLiteral("File database tidak ditemukan lagi di lokasinya: file itu sudah dihapus atau dipindahkan");
// The failure of an open while the file at the path is being replaced, or
// the program's own write on the file that was there has not ended yet.
inline const QString kFileSedangDiganti =
    QStringLiteral("File database sedang diganti dengan file lain; coba lagi sebentar lagi");

}  // namespace vandrel::db::detail
