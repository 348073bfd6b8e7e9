// The Indonesian texts of the database's failures: of a SQLite result,
// and of a file that cannot be read as a database.
#include "platform/dbbagian.h"

#include <QByteArray>
#include <sqlite3.h>

#include <algorithm>

namespace vandrel::db::detail {

namespace {

// Whether the file `db` has open holds nothing (0 bytes).
bool fileKosong(sqlite3* db) {
    sqlite3_file* f = nullptr;
    sqlite3_int64 ukuran = -1;
    return db && sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods &&
           f->pMethods->xFileSize(f, &ukuran) == SQLITE_OK && ukuran == 0;
}

}  // namespace

// A save refused because the file it was begun on is no longer at `path`:
// gone when nothing is there, else replaced; `diikuti`: the connection
// reads the new file now.
QString pesanTulisDitolak(const QByteArray& path, bool diikuti) {
    const QString sebab = pesanFileHilang(path, kFileDiganti);
    QString p = sebab + QStringLiteral(": data belum disimpan.");
    if (diikuti && sebab == kFileDiganti)
        p += QStringLiteral(" Data sekarang dibaca dari file yang baru; periksa lalu simpan lagi.");
    return p;
}

QString pesanSqlite(sqlite3* db, int rc) {
    // SQLite writes no more to a file whose path names another now, or none.
    if ((rc & 0xff) == SQLITE_READONLY && db && sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED) {
        const char* file = sqlite3_db_filename(db, "main");
        return file ? pesanFileHilang(QByteArray(file), kFileDiganti) : kFileDiganti;
    }
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("Kunci database salah atau file bukan file database");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        TungguSingkat::catatTerkunci();
        return QStringLiteral("File database sedang dikunci oleh program lain");
    case SQLITE_READONLY:
        return QStringLiteral("File database hanya bisa dibaca");
    case SQLITE_CORRUPT:
        return QStringLiteral("File database rusak");
    case SQLITE_FULL:
        return QStringLiteral("Disk penuh: data tidak bisa ditulis ke file database");
    case SQLITE_IOERR:
        return QStringLiteral("File database tidak bisa dibaca atau ditulis (kesalahan disk)");
    case SQLITE_CANTOPEN:
        return QStringLiteral("File database tidak bisa dibuka");
    case SQLITE_PERM:
        return QStringLiteral("Tidak ada izin untuk memakai file database");
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
        // A statement that does not fit the file: one emptied under the
        // connection (a copy written into it from its start) has no tables.
        if (fileKosong(db))
            return QStringLiteral("File database kosong atau belum lengkap (mungkin sedang disalin): "
                                  "data tidak bisa dibaca atau disimpan");
        break;
    default:
        break;
    }
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// Whether a result code is a fault of the values of a statement rather
// than of the file: a constraint, a value too big, of the wrong kind or out
// of range.
bool rcNilai(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE: return true;
    default: return false;
    }
}

// Why a file whose first page cannot be read is not usable: what its size
// and first bytes tell; a whole file of pages that still cannot be read was
// keyed with another key.
// Read through the handle's own opening of the file: another opening of it
// closed again would let go of the locks the program's other connections
// hold on it.
QString alasanTidakTerbaca(sqlite3* db) {
    sqlite3_file* f = nullptr;
    sqlite3_int64 ukuran = 0;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
        f->pMethods->xFileSize(f, &ukuran) != SQLITE_OK)
        return QStringLiteral("File database tidak bisa dibaca");
    if (ukuran == 0) return QStringLiteral("File database kosong (0 byte): bukan file database atau rusak");
    QByteArray awal(static_cast<int>(std::min<sqlite3_int64>(ukuran, 1024)), '\0');
    if (f->pMethods->xRead(f, awal.data(), static_cast<int>(awal.size()), 0) != SQLITE_OK)
        return QStringLiteral("File database tidak bisa dibaca");
    if (awal.startsWith(QByteArray("SQLite format 3\0", 16)))
        return QStringLiteral("File ini database tanpa kunci, bukan file database program ini");
    // A keyed first page looks like noise: nearly every byte value occurs in
    // it. Text, zeros or a pattern there are damage or another kind of file.
    bool ada[256] = {};
    int beda = 0;
    for (const char c : awal) {
        const auto b = static_cast<unsigned char>(c);
        if (!ada[b]) ++beda;
        ada[b] = true;
    }
    if (ukuran < 1024 || ukuran % 1024 != 0 || beda < 200)
        return QStringLiteral("File database rusak atau bukan file database");
    return QStringLiteral("Kunci database salah: file ini dikunci dengan kunci lain (kunci.ini lain)");
}

}  // namespace vandrel::db::detail
