// Which file a connection has open (device, inode and salt), whether the
// file at its path is still that one, and the following of another file
// put at its path (Conn::buka): statements and transactions begun on the
// old file end there, and a file that cannot be opened yet is tried again
// after a few seconds.
#include "platform/dbbagian.h"
#include "platform/jam.h"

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

bool samaFile(const IdentitasFile& a, const IdentitasFile& b) {
    return a.dev == b.dev && a.ino == b.ino && a.salt == b.salt;
}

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

// How long a file at the path that failed to open in place of the open one
// (locked by another program, another key, damaged, still being copied) is
// left alone before it is tried again.
constexpr qint64 kCobaLagiMs = 3000;

namespace {

// The file at `path`: its device and inode, and its salt; nothing when
// there is none.
std::optional<IdentitasFile> identitasDiPath(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return IdentitasFile{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), bacaSalt(path)};
}

// Whether the file `baru` at the path is to be tried now, `gagal` the file
// that failed last (none: null): any other file at once, that same file
// once kCobaLagiMs have passed since its try (or the clock went back).
bool cobaSekarang(const FileGagal* gagal, const IdentitasFile& baru, qint64 kiniMs) {
    if (!gagal || !samaFile(gagal->id, baru)) return true;
    return kiniMs - gagal->kapanMs >= kCobaLagiMs || kiniMs < gagal->kapanMs;
}

// The handle of a file the connection no longer reads, another having been
// put at its path and opened (what attached to it handed over already): the
// statements its holders keep fail from now on (Stmt::next), none stays
// running (the old file's read lock let go), and what attached to it (the
// copies of searched text) and the unused pages of its cache are freed. It
// is closed when the last statement on it is gone.
void tinggalkan(Handle& h) {
    h.diganti = true;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h.db, nullptr); st; st = sqlite3_next_stmt(h.db, st))
        if (sqlite3_stmt_busy(st)) sqlite3_reset(st);
    h.lampiran.clear();
    sqlite3_db_release_memory(h.db);
}

}  // namespace

// Another file put at the path of the open one (a backup put back with mv,
// a sync tool's new file), noticed by its device and inode: it is tried in
// its place (cobaIkuti) unless it is the file that failed last and was
// tried only a moment ago (cobaSekarang; the salt tells a new file at a
// reused inode). A file that fails is remembered with the time; meanwhile
// the old file stays open for reads, and SQLite refuses to write to it
// (kFileDiganti).
void Conn::ikutiFileDiPath() {
    if (!ikutiPath_ || !terbuka() || dalamTransaksi()) return;
    // The open file's inode cannot be another's while it is held open: the
    // device and inode alone tell whether it is still at the path.
    if (fileYangSama(h_.get())) return;
    const auto baru = identitasDiPath(path_);
    if (!baru) return;  // nothing at the path to follow
    const qint64 kini = Jam::sekarang().toMSecsSinceEpoch();
    if (!cobaSekarang(gagal_.get(), *baru, kini)) return;
    if (cobaIkuti())
        gagal_.reset();
    else
        gagal_ = std::make_shared<FileGagal>(FileGagal{*baru, kini});
}

// The file at the path opened in place of the open one with the same key,
// without waiting for another program's lock on it (a lock makes it fail, to
// be tried again later): what attached to the old handle handed over to the
// new one (the copies of searched text made ready as the old ones were,
// empty), the old handle given up (tinggalkan), and the next write refused
// once (diganti_) so the operator hears of it. False when it could not be
// opened (the connection unchanged, error() as it was).
bool Conn::cobaIkuti() {
    const std::shared_ptr<Handle> lama = h_;
    const QString error = error_;
    const bool sibuk = sibuk_;
    const bool buka = bukaDengan(path_, lama->kunci, {}, false);
    if (!buka)
        qWarning("File database %s diganti dengan file lain yang tidak bisa dibuka: %s", qUtf8Printable(path_),
                 qUtf8Printable(error_));
    error_ = error;
    sibuk_ = sibuk;
    if (!buka) return false;
    for (const auto& l : lama->lampiran) l->ikutiKe(*h_);
    tinggalkan(*lama);
    diganti_ = true;
    return true;
}

bool Conn::tolakTulisPertama() {
    if (!diganti_) return false;
    diganti_ = false;
    error_ = pesanTulisDitolak(true);
    return true;
}

bool Conn::tolakCommitFileLain(const std::function<void()>& batalkan) {
    if (!terbuka() || fileYangSama(h_.get())) return false;
    batalkan();
    const std::shared_ptr<Handle> lama = h_;
    ikutiFileDiPath();
    const bool diikuti = h_ != lama;
    // This refusal is the one the operator hears of: the save tried again
    // goes to the new file.
    if (diikuti) diganti_ = false;
    error_ = pesanTulisDitolak(diikuti);
    return true;
}

bool Conn::masihBerlaku(const Stmt& st) {
    if (!terbuka() || !st.ok()) return false;
    ikutiFileDiPath();
    return st.h_ == h_;
}

bool Conn::masihFileYangSama() const {
    return terbuka() && fileDiPath(QFile::encodeName(path_), dev_, ino_) && bisaDitulis(path_) &&
           bisaDitulis(QFileInfo(path_).absolutePath());
}

}  // namespace vandrel::db
