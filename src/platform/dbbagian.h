#pragma once
// What the files of the connection itself share with each other (the key,
// the file's identity and the follow, the lock's wait, the failures'
// texts, statements, the connection, transactions); nothing for the units
// beside it (see dbdalam.h) or for callers (see db.h).
#include "platform/dbdalam.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace vandrel::db::detail {

// ---------------------------------------------------------------- the key (dbkunci.cpp)

constexpr int kSaltBytes = 16;  // SQLCipher keeps the file's salt in its first 16 bytes
constexpr int kKeyBytes = 32;
using Kunci = std::array<unsigned char, kKeyBytes>;

bool sodiumSiap();
// The raw key of the file with `salt` for `password` (derived once per
// process for each pair); nothing when it cannot be made.
std::optional<Kunci> turunkanKunci(const QByteArray& salt, const QString& password);
// Gives `db` the raw key (with the salt of a file to be made, else the
// file's own).
bool pasangKunci(sqlite3* db, const Kunci& k, const QByteArray& salt = {});
// The salt of the file at `path` (its first bytes; fewer when it cannot be read).
QByteArray bacaSalt(const QString& path);

// ---------------------------------------------------------------- the file (dbfile.cpp)

// Whether the file at `path` has device `dev` and inode `ino`. For the file
// a handle holds open that tells it is still at the path: no other file can
// have its device and inode while it is open.
bool fileDiPath(const QByteArray& path, quint64 dev, quint64 ino);
// Whether the file at the connection's path is the file `db` opened.
bool fileYangSama(const Handle* h);
// Writable for this process, and not marked read-only.
bool bisaDitulis(const QString& path);

// What tells a file from any other: its device and inode, which another
// file can take only once this one is gone, together with its salt (its
// first 16 bytes, made at random for every keyed file), which such a file
// does not share by chance.
struct IdentitasFile {
    quint64 dev = 0, ino = 0;
    QByteArray salt;
};
bool samaFile(const IdentitasFile& a, const IdentitasFile& b);
// A file at the path that failed to open in place of the open one, and
// when it was tried (Jam's clock, ms since the epoch).
struct FileGagal {
    IdentitasFile id;
    qint64 kapanMs = 0;
};

// The file at `path` opened by SQLite read-write, not read yet (no key, no
// lock taken, so no journal looked at), with its identity (Handle::dev, ino,
// salt, pathFile) taken from the file the handle opened; `ukuran` (optional)
// its size. nullptr with `*error` when it cannot be opened.
std::shared_ptr<Handle> bukaFile(const QString& path, QString* error, qint64* ukuran = nullptr);
// The text that says the file at `path` is gone when nothing is there,
// else `lain` (the file there is another, or cannot be used).
QString pesanFileHilang(const QByteArray& path, const QString& lain);

// What the connection objects on one SQLite connection (Conn::bersama)
// share: the handle they use now, the path they follow and what the follow
// knows. One follow swaps the handle for all of them.
struct Sambungan {
    std::shared_ptr<Handle> h;
    QString path;
    // Opened by path and password: follows the file at the path (see
    // Conn::buka); `diganti`: the first write after following is refused.
    bool ikutiPath = false, diganti = false;
    // The file at the path that last failed to open in place of this one,
    // and when (see Conn::buka): tried again only after a while.
    std::shared_ptr<const FileGagal> gagal;
};

// ---------------------------------------------------------------- write transactions (dbfile.cpp)

// The program's write transactions, listed for the whole process by the
// file they were begun on (its path as SQLite names it, device and inode):
// while one is open its rollback journal lies at that path's "-journal",
// where SQLite would take it for a journal of any other file put at the
// path and play it back into that file. Told on the handle's own thread:
// a statement that writes begins (mulaiTulis), a statement or transaction
// ended (akhirTulis: listed no more once the handle is out of its
// transaction), the handle closed (lupakanTulis).
void mulaiTulis(Handle& h);
void akhirTulis(Handle& h);
void lupakanTulis(Handle& h);
// Whether a write transaction of the program is open on another file than
// the one `baru` opened at the same path (`baru` must not be read then).
bool tulisFileLainDiPath(const Handle& baru);

// ---------------------------------------------------------------- the lock's wait (dbtunggu.cpp)

// SQLite's busy handler of every connection (`arg`: its Handle).
int tungguKunci(void* arg, int kali);
// The watcher asked every `langkah` steps of a running statement and by
// the lock's wait (none when empty).
void pasangPengawas(Handle* h, std::function<bool()> berhenti, int langkah);
// The end of a call that waited for a lock (taken or given up).
void selesaiTunggu(Handle* h);

// ---------------------------------------------------------------- failures (dbpesan.cpp)

// A save refused because the file it was begun on is no longer at `path`:
// gone when nothing is there, else replaced; `diikuti`: the connection
// reads the new file now.
QString pesanTulisDitolak(const QByteArray& path, bool diikuti);
// The Indonesian text of a SQLite result.
QString pesanSqlite(sqlite3* db, int rc);
// Whether a result code is a fault of a statement's values rather than of the file.
bool rcNilai(int rc);
// Why the file `db` has open, whose first page cannot be read, is not usable.
QString alasanTidakTerbaca(sqlite3* db);

// ---------------------------------------------------------------- the connection (db.cpp)

// sqlite3_open_v2 with the program's page cache in place (see cachehalaman.h).
int bukaSqlite(const char* path, sqlite3** db, int flags);

}  // namespace vandrel::db::detail
