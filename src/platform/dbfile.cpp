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

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::db {

namespace detail {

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

QString pesanFileHilang(const QByteArray& path, const QString& lain) {
    struct stat st {};
    return ::stat(path.constData(), &st) != 0 && errno == ENOENT ? kFileHilang : lain;
}

namespace {

// The identity of the file `db` has open (as "main"), from that file itself:
// the salt read through SQLite's own opening of it, the device and inode
// from the path, looked at on both sides of SQLite's own look at whether
// the path still names the file it opened (SQLITE_FCNTL_HAS_MOVED, by the
// inode it took from the file it opened). Nothing when the path names
// another file or none, or is changing meanwhile.
std::optional<IdentitasFile> identitasTerbuka(sqlite3* db, const QByteArray& path, qint64* ukuran) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return std::nullopt;
    struct stat a {}, b {};
    int pindah = 1;
    if (::stat(path.constData(), &a) != 0 ||
        sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &pindah) != SQLITE_OK || pindah != 0 ||
        ::stat(path.constData(), &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino)
        return std::nullopt;
    IdentitasFile id{static_cast<quint64>(a.st_dev), static_cast<quint64>(a.st_ino), QByteArray(kSaltBytes, '\0')};
    // A file shorter than the salt reads short: no salt.
    if (f->pMethods->xRead(f, id.salt.data(), kSaltBytes, 0) != SQLITE_OK) id.salt.clear();
    sqlite3_int64 n = 0;
    if (ukuran) *ukuran = f->pMethods->xFileSize(f, &n) == SQLITE_OK ? static_cast<qint64>(n) : 0;
    return id;
}

}  // namespace

std::shared_ptr<Handle> bukaFile(const QString& path, QString* error, qint64* ukuran) {
    static std::atomic<quint64> jumlahBuka{0};
    const QByteArray p = QFile::encodeName(path);
    // A path that names another file at each look is being changed right
    // now (a rename over it, a copy): looked at again a few times.
    for (int coba = 0; coba < 3; ++coba) {
        auto h = std::make_shared<Handle>();
        h->nomor = ++jumlahBuka;
        // One thread per connection (see db.h): SQLite's own lock around
        // every call, twice per cell read, buys nothing.
        const int rc = bukaSqlite(p.constData(), &h->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        if (rc != SQLITE_OK) {
            *error = pesanFileHilang(p, pesanSqlite(h->db, rc));
            return nullptr;
        }
        if (sqlite3_db_readonly(h->db, "main") != 0) {
            *error = QStringLiteral("File database hanya bisa dibaca");
            return nullptr;
        }
        if (const auto id = identitasTerbuka(h->db, p, ukuran)) {
            h->pathFile = p;
            h->dev = id->dev;
            h->ino = id->ino;
            h->salt = id->salt;
            return h;
        }
    }
    *error = pesanFileHilang(p, kFileSedangDiganti);
    return nullptr;
}

// ---------------------------------------------------------------- write transactions

namespace {

struct TulisTerbuka {
    const Handle* h;
    QByteArray file;  // the path as SQLite names it: its journal is this + "-journal"
    quint64 dev, ino;
};

// Never destroyed: a handle closed at the program's end (after the
// statics' destructors began) may still be listed.
std::mutex& kunciTulis() {
    static auto* m = new std::mutex;
    return *m;
}

std::vector<TulisTerbuka>& daftarTulis() {
    static auto* d = new std::vector<TulisTerbuka>;
    return *d;
}

QByteArray namaFile(const Handle& h) {
    const char* f = sqlite3_db_filename(h.db, "main");
    return f ? QByteArray(f) : h.pathFile;
}

}  // namespace

void mulaiTulis(Handle& h) {
    if (h.menulis || !h.db) return;
    const std::lock_guard<std::mutex> g(kunciTulis());
    daftarTulis().push_back({&h, namaFile(h), h.dev, h.ino});
    h.menulis = true;
}

void lupakanTulis(Handle& h) {
    if (!h.menulis) return;
    const std::lock_guard<std::mutex> g(kunciTulis());
    auto& d = daftarTulis();
    d.erase(std::remove_if(d.begin(), d.end(), [&h](const TulisTerbuka& t) { return t.h == &h; }), d.end());
    h.menulis = false;
}

void akhirTulis(Handle& h) {
    if (h.menulis && h.db && sqlite3_get_autocommit(h.db) != 0) lupakanTulis(h);
}

bool tulisFileLainDiPath(const Handle& baru) {
    const QByteArray file = namaFile(baru);
    const std::lock_guard<std::mutex> g(kunciTulis());
    for (const TulisTerbuka& t : daftarTulis())
        if (t.file == file && (t.dev != baru.dev || t.ino != baru.ino)) return true;
    return false;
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
// copies of searched text) ends now, before the handle is closed (when the
// last statement on it is gone); the unused pages of its cache are freed.
void tinggalkan(Handle& h) {
    h.diganti = true;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h.db, nullptr); st; st = sqlite3_next_stmt(h.db, st))
        if (sqlite3_stmt_busy(st)) sqlite3_reset(st);
    akhirTulis(h);
    h.lampiran.clear();
    sqlite3_db_release_memory(h.db);
}

}  // namespace

// Another file put at the path of the open one (a backup put back with mv,
// a sync tool's new file), noticed by its device and inode: it is opened
// (not read yet) to know it, and made ready in the old one's place
// (cobaIkuti) unless it is the file that failed last and was tried only a
// moment ago (cobaSekarang; the salt tells a new file at a reused inode), or
// a write transaction of the program on the file that was there still
// keeps its journal at the path. A file that fails is remembered with the
// time; meanwhile the old file stays open for reads, and SQLite refuses to
// write to it (kFileDiganti). Nothing at the path: false (the caller says
// the file is gone, kFileHilang, and reads nothing of it).
bool Conn::ikutiFileDiPath() {
    if (!s_ || !s_->ikutiPath || !terbuka() || dalamTransaksi()) return true;
    // The open file's inode cannot be another's while it is held open: the
    // device and inode alone tell whether it is still at the path.
    if (fileYangSama(h().get())) return true;
    QString e;
    qint64 ukuran = 0;
    std::shared_ptr<Handle> baru = bukaFile(s_->path, &e, &ukuran);
    if (!baru) {
        // Being changed: looked at again by the next statement.
        return e != kFileHilang;
    }
    const qint64 kini = Jam::sekarang().toMSecsSinceEpoch();
    const IdentitasFile id{baru->dev, baru->ino, baru->salt};
    if (!cobaSekarang(s_->gagal.get(), id, kini)) return true;
    // Its journal at the path would be played into the new file: the new
    // one waits for that transaction's end (its commit refused).
    if (tulisFileLainDiPath(*baru)) return true;
    if (cobaIkuti(std::move(baru), ukuran))
        s_->gagal.reset();
    else
        s_->gagal = std::make_shared<FileGagal>(FileGagal{id, kini});
    return true;
}

// The file at the path made ready in place of the open one with the same
// key, without waiting for another program's lock on it (a lock makes it
// fail, to be tried again later): what attached to the old handle handed
// over to the new one (the copies of searched text made ready as the old
// ones were, empty), the old handle given up (tinggalkan), and the next
// write refused once (diganti) so the operator hears of it. All the
// connection objects on the old handle (bersama) read the new one from now
// on. False when it could not be made ready (the connection unchanged,
// error() as it was).
bool Conn::cobaIkuti(std::shared_ptr<Handle> baru, qint64 ukuran) {
    const std::shared_ptr<Handle> lama = h();
    const QString error = error_;
    const bool sibuk = sibuk_;
    // A file without its salt (empty, its copy only begun) is not one yet:
    // made ready, it would read as an empty database.
    bool buka = baru->salt.size() == kSaltBytes;
    if (!buka)
        error_ = alasanTidakTerbaca(baru->db);
    else
        buka = siapkan(*baru, lama->kunci, {}, false, ukuran);
    if (!buka)
        qWarning("File database %s diganti dengan file lain yang tidak bisa dibuka: %s", qUtf8Printable(s_->path),
                 qUtf8Printable(error_));
    error_ = error;
    sibuk_ = sibuk;
    if (!buka) return false;
    s_->h = std::move(baru);
    for (const auto& l : lama->lampiran) l->ikutiKe(*s_->h);
    tinggalkan(*lama);
    s_->diganti = true;
    return true;
}

bool Conn::tolakTulisPertama() {
    if (!s_ || !s_->diganti) return false;
    s_->diganti = false;
    error_ = pesanTulisDitolak(h()->pathFile, true);
    return true;
}

quint64 Conn::nomorBuka() const { return terbuka() ? h()->nomor : 0; }

void Conn::terimaFileBaru(quint64 nomor) {
    if (nomor != 0 && nomor == nomorBuka()) s_->diganti = false;
}

bool Conn::tolakCommitFileLain(const std::function<void()>& batalkan) {
    if (!terbuka() || fileYangSama(h().get())) return false;
    batalkan();
    const std::shared_ptr<Handle> lama = h();
    // A new file at the path is followed; the text below tells whether
    // anything is there at all.
    (void)ikutiFileDiPath();
    const bool diikuti = h() != lama;
    // This refusal is the one the operator hears of: the save tried again
    // goes to the new file.
    if (diikuti) s_->diganti = false;
    error_ = pesanTulisDitolak(lama->pathFile, diikuti);
    return true;
}

bool Conn::masihBerlaku(const Stmt& st) {
    if (!terbuka() || !st.ok()) return false;
    return ikutiFileDiPath() && st.h_ == h();
}

bool Conn::masihFileYangSama() const {
    return terbuka() && fileYangSama(h().get()) && bisaDitulis(s_->path) &&
           bisaDitulis(QFileInfo(s_->path).absolutePath());
}

}  // namespace vandrel::db
