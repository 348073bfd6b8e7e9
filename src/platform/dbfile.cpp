// Which file a connection has open (device and inode), whether the file at
// its path is still that one, and the following of another file renamed
// over it (Conn::buka).
#include "platform/dbbagian.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::db {

namespace detail {

// Whether the file at `path` is the one of device `dev` and inode `ino`
// (not removed, not replaced by another).
bool fileDiPath(const QByteArray& path, quint64 dev, quint64 ino) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && static_cast<quint64>(st.st_dev) == dev &&
           static_cast<quint64>(st.st_ino) == ino;
}

// Whether the file at the connection's path is the file `db` opened.
bool fileYangSama(const detail::Handle* h) { return fileDiPath(h->pathFile, h->dev, h->ino); }

// See dbdalam.h.
sqlite3* bukaKedua(const detail::Handle* h) {
    if (!fileYangSama(h)) return nullptr;
    sqlite3* db = nullptr;
    // SQLite opens the file itself at once (its pages are read through that
    // opening), between two looks at the path: both must find the file `db`
    // has.
    if (bukaSqlite(h->pathFile.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX) !=
            SQLITE_OK ||
        !fileYangSama(h) || !pasangKunci(db, h->kunci) ||
        sqlite3_exec(db, "PRAGMA cache_size = -2048", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// Writable for this process, and not marked read-only: a file or folder
// without any write permission bit counts as read-only even for root.
bool bisaDitulis(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0 || (st.st_mode & 0222) == 0) return false;
    return ::access(p.constData(), W_OK) == 0;
}

}  // namespace detail

using namespace detail;

// Another file renamed over the open one (a backup put back with mv, a
// sync tool's new file): it is opened in its place with the same key, its
// copies of searched text made ready as the old ones were (empty), and the
// next write is refused once (diganti_) so the operator hears of it. A
// file at the path that cannot be opened (another key) is left alone and
// not tried again; the old file stays open, and SQLite refuses to write
// to it (kFileDiganti).
void Conn::ikutiFileDiPath() {
    if (!ikutiPath_ || !terbuka() || dalamTransaksi()) return;
    struct stat st {};
    if (::stat(h_->pathFile.constData(), &st) != 0) return;  // nothing at the path to follow
    const auto dev = static_cast<quint64>(st.st_dev), ino = static_cast<quint64>(st.st_ino);
    if ((dev == h_->dev && ino == h_->ino) || (dev == devGagal_ && ino == inoGagal_)) return;
    const std::shared_ptr<detail::Handle> lama = h_;
    const QString error = error_;
    const bool sibuk = sibuk_;
    const bool buka = bukaDengan(path_, lama->kunci);
    if (!buka) {
        qWarning("File database %s diganti dengan file lain yang tidak bisa dibuka: %s", qUtf8Printable(path_),
                 qUtf8Printable(error_));
        if (!sibuk_) {  // busy: tried again later
            devGagal_ = dev;
            inoGagal_ = ino;
        }
    }
    error_ = error;
    sibuk_ = sibuk;
    if (!buka) return;
    for (const auto& l : lama->lampiran) l->ikutiKe(*h_);
    diganti_ = true;
}

bool Conn::tolakTulisPertama() {
    if (!diganti_) return false;
    diganti_ = false;
    error_ = kFileDiganti + QStringLiteral(": data belum disimpan. Data sekarang dibaca dari file yang baru; "
                                           "periksa lalu simpan lagi.");
    return true;
}

bool Conn::masihFileYangSama() const {
    return terbuka() && fileDiPath(QFile::encodeName(path_), dev_, ino_) && bisaDitulis(path_) &&
           bisaDitulis(QFileInfo(path_).absolutePath());
}

}  // namespace vandrel::db
