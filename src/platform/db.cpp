#define SQLITE_HAS_CODEC 1
#include "db.h"

#include "platform/cachehalaman.h"
#include "platform/dbdalam.h"
#include "platform/jam.h"
#include "platform/salinandb.h"
#include "platform/suka.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <sodium.h>
#include <sqlite3.h>
#include <cstring>
#include <strings.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::db {

namespace detail {
// What tells a file from any other: its device and inode, which another
// file can take only once this one is gone, together with its salt (its
// first 16 bytes, made at random for every keyed file), which such a file
// does not share by chance.
struct IdentitasFile {
    quint64 dev = 0, ino = 0;
    QByteArray salt;
};
// A file at the path that failed to open in place of the open one, and
// when it was tried (Jam's clock, ms since the epoch).
struct FileGagal {
    IdentitasFile id;
    qint64 kapanMs = 0;
};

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
    // The copies of searched text and what keeps them true (see salinandb.h),
    // and what each was made ready with (Conn::daftarSalinanCari), for the
    // connection opened again on the file at its path.
    std::unique_ptr<SalinanDb> salinan;
    struct DaftarSalinan {
        QString nama, tabel, teks;
        qint64 batasByte = 0;
        QStringList urutan;
    };
    std::vector<DaftarSalinan> daftarSalinan;
    QByteArray pathFile;
    quint64 dev = 0, ino = 0;  // the file `db` opened (device and inode)
    QByteArray salt;           // and its salt
    // Another file was put at the path and the connection reads that one
    // now: nothing reads this one any more (see tinggalkan).
    bool diganti = false;
    std::array<unsigned char, 32> kunci{};
    ~Handle() {
        salinan.reset();  // its statements and its connection before this one
        sodium_memzero(kunci.data(), kunci.size());
        if (db) sqlite3_close_v2(db);
    }
};
}  // namespace detail

namespace {

// sqlite3_open_v2 with the program's page cache in place (see cachehalaman.h).
int bukaSqlite(const char* path, sqlite3** db, int flags) {
    (void)detail::pasangCacheHalaman();  // without it SQLite's own cache serves
    return sqlite3_open_v2(path, db, flags, nullptr);
}

// How long a call waits for another connection's lock before it says the
// file is locked: far longer than another copy's save or a slice of its fill
// holds it, so that only a copy that really keeps the file is reported.
// Read by the busy handler of every connection, on whatever thread uses it.
std::atomic<int>& batasTungguMs() {
    static std::atomic<int> ms{5000};
    return ms;
}

std::function<void(bool)>& penungguLayar() {
    static std::function<void(bool)> f;
    return f;
}

// The waiting hook is the screens' (their pointer): it is set, read and
// told only on the thread the application runs on, never by a connection of
// a worker, which does not even look at it.
void beritahuTunggu(bool menunggu) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) return;
    if (penungguLayar()) penungguLayar()(menunggu);
}

qint64 sekarangMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// SQLite's busy handler: short sleeps, so that a lock let go is taken at
// once (a writer holding the pending lock keeps new readers out meanwhile).
int tungguKunci(void* arg, int kali) {
    auto* h = static_cast<detail::Handle*>(arg);
    const qint64 kini = sekarangMs();
    (void)kali;
    if (h->tungguSejakMs == 0) {
        h->tungguSejakMs = kini;
        beritahuTunggu(true);
    }
    // Given up at once when the connection's watcher says stop (Batal).
    if (kini - h->tungguSejakMs >= batasTungguMs() || (h->pengawas && h->pengawas())) {
        h->tungguSejakMs = 0;
        beritahuTunggu(false);
        return 0;
    }
    sqlite3_sleep(kini - h->tungguSejakMs < 20 ? 1 : 5);
    return 1;
}

int tanyaPengawas(void* arg) {
    const auto* h = static_cast<const detail::Handle*>(arg);
    return h->pengawas && h->pengawas() ? 1 : 0;
}

// The watcher asked every `langkah` steps of a running statement and by
// the lock's wait (none when empty).
void pasangPengawas(detail::Handle* h, std::function<bool()> berhenti, int langkah) {
    h->pengawas = std::move(berhenti);
    if (h->pengawas)
        sqlite3_progress_handler(h->db, std::max(1, langkah), tanyaPengawas, h);
    else
        sqlite3_progress_handler(h->db, 0, nullptr, nullptr);
}

// The end of a call that waited for a lock (taken or given up).
void selesaiTunggu(detail::Handle* h) {
    if (!h || h->tungguSejakMs == 0) return;
    h->tungguSejakMs = 0;
    beritahuTunggu(false);
}

// The SQL text the schema keeps for the object `nama` of the kind `jenis`;
// nothing when the schema cannot be read.
std::optional<ObjekSkema> bacaObjekSkema(sqlite3* db, const char* jenis, const QByteArray& nama) {
    sqlite3_stmt* st = nullptr;
    std::optional<ObjekSkema> o;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, jenis, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, nama.constData(), static_cast<int>(nama.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            o = ObjekSkema{true, QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                            sqlite3_column_bytes(st, 0))};
        else if (rc == SQLITE_DONE)
            o = ObjekSkema{};
    }
    sqlite3_finalize(st);
    return o;
}

// Whether the file at `path` is the one of device `dev` and inode `ino`
// (not removed, not replaced by another).
bool fileDiPath(const QByteArray& path, quint64 dev, quint64 ino) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && static_cast<quint64>(st.st_dev) == dev &&
           static_cast<quint64>(st.st_ino) == ino;
}

// Whether the file at the connection's path is the file `db` opened.
bool fileYangSama(const detail::Handle* h) { return fileDiPath(h->pathFile, h->dev, h->ino); }

// "tenggat()": 1 once the connection's time for a read has passed.
void fungsiTenggat(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* h = static_cast<const detail::Handle*>(sqlite3_user_data(ctx));
    sqlite3_result_int(ctx, std::chrono::steady_clock::now() >= h->tenggat ? 1 : 0);
}
constexpr int kSaltBytes = 16;  // SQLCipher keeps the file's salt in its first 16 bytes
constexpr int kKeyBytes = 32;
// Argon2id cost of turning a file password into its raw key (about 30–60 ms
// once per file and password in a process).
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 32u * 1024u * 1024u;

using Kunci = std::array<unsigned char, kKeyBytes>;

bool sodiumSiap() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Derived keys by (salt, hash of password); in memory only.
std::map<QByteArray, Kunci>& cacheKunci() {
    static std::map<QByteArray, Kunci> c;
    return c;
}

std::optional<Kunci> turunkanKunci(const QByteArray& salt, const QString& password) {
    if (!sodiumSiap() || salt.size() != kSaltBytes) return std::nullopt;
    QByteArray pw = password.toUtf8();
    std::array<unsigned char, 32> ph{};
    crypto_generichash(ph.data(), ph.size(), reinterpret_cast<const unsigned char*>(pw.constData()),
                       static_cast<unsigned long long>(pw.size()),
                       reinterpret_cast<const unsigned char*>(salt.constData()),
                       static_cast<size_t>(salt.size()));
    QByteArray id = salt + QByteArray(reinterpret_cast<const char*>(ph.data()), ph.size());
    sodium_memzero(ph.data(), ph.size());
    auto& cache = cacheKunci();
    if (auto it = cache.find(id); it != cache.end()) {
        sodium_memzero(pw.data(), static_cast<size_t>(pw.size()));
        return it->second;
    }
    Kunci k{};
    const int rc = crypto_pwhash(k.data(), k.size(), pw.constData(),
                                 static_cast<unsigned long long>(pw.size()),
                                 reinterpret_cast<const unsigned char*>(salt.constData()),
                                 kOpsLimit, kMemLimit, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(pw.data(), static_cast<size_t>(pw.size()));
    if (rc != 0) return std::nullopt;
    cache.emplace(id, k);
    return k;
}

// The raw-key form SQLCipher understands: x'<key hex>' or x'<key hex><salt hex>'.
QByteArray teksKunci(const Kunci& k, const QByteArray& salt = {}) {
    QByteArray hex = QByteArray(reinterpret_cast<const char*>(k.data()), k.size()).toHex();
    if (!salt.isEmpty()) hex += salt.toHex();
    return "x'" + hex + "'";
}

bool pasangKunci(sqlite3* db, const Kunci& k, const QByteArray& salt = {}) {
    QByteArray t = teksKunci(k, salt);
    const int rc = sqlite3_key(db, t.constData(), static_cast<int>(t.size()));
    sodium_memzero(t.data(), static_cast<size_t>(t.size()));
    return rc == SQLITE_OK;
}

// A second connection on the file `h` has open, with its key and a small
// cache, for the search copies (see salinandb.h); nullptr when it cannot be
// had. It is opened by path: a file put at the path since `db` opened its
// own (a backup put back) is another file, and is not used.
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

QByteArray bacaSalt(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(kSaltBytes);
}

// ---- The file at the path, and another put in its place.

// How long a file at the path that failed to open in place of the open one
// (locked by another program, another key, damaged, still being copied) is
// left alone before it is tried again.
constexpr qint64 kCobaLagiMs = 3000;

// The file at `path`: its device and inode, and its salt when `salt` is
// asked for; nothing when there is none.
std::optional<detail::IdentitasFile> identitasDiPath(const QString& path, bool salt) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    detail::IdentitasFile id{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), {}};
    if (salt) id.salt = bacaSalt(path);
    return id;
}

bool samaFile(const detail::IdentitasFile& a, const detail::IdentitasFile& b) {
    return a.dev == b.dev && a.ino == b.ino && a.salt == b.salt;
}

// Whether the file `baru` at the path is to be tried now, `gagal` the file
// that failed last (none: null): any other file at once, that same file
// once kCobaLagiMs have passed since its try (or the clock went back).
bool cobaSekarang(const detail::FileGagal* gagal, const detail::IdentitasFile& baru, qint64 kiniMs) {
    if (!gagal || !samaFile(gagal->id, baru)) return true;
    return kiniMs - gagal->kapanMs >= kCobaLagiMs || kiniMs < gagal->kapanMs;
}

// The handle of a file the connection no longer reads, another having been
// put at its path and opened: the statements its holders keep fail from now
// on (Stmt::next), none stays running (the old file's read lock let go), and
// its copies of searched text and the unused pages of its cache are freed.
// It is closed when the last statement on it is gone.
void tinggalkan(detail::Handle& h) {
    h.diganti = true;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h.db, nullptr); st; st = sqlite3_next_stmt(h.db, st))
        if (sqlite3_stmt_busy(st)) sqlite3_reset(st);
    h.salinan.reset();
    sqlite3_db_release_memory(h.db);
}

// Writable for this process, and not marked read-only: a file or folder
// without any write permission bit counts as read-only even for root.
bool bisaDitulis(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0 || (st.st_mode & 0222) == 0) return false;
    return ::access(p.constData(), W_OK) == 0;
}

const QString kFileDiganti = QStringLiteral("File database sudah diganti dengan file lain");

// A save refused because the file was replaced; `diikuti`: the connection
// reads the new file now.
QString pesanTulisDitolak(bool diikuti) {
    QString p = kFileDiganti + QStringLiteral(": data belum disimpan.");
    if (diikuti) p += QStringLiteral(" Data sekarang dibaca dari file yang baru; periksa lalu simpan lagi.");
    return p;
}

QString pesanSqlite(sqlite3* db, int rc) {
    // SQLite writes no more to a file whose path names another now.
    if ((rc & 0xff) == SQLITE_READONLY && db && sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED)
        return kFileDiganti;
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("Kunci database salah atau file bukan file database");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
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

const QString kBelumBuka = QStringLiteral("Koneksi database belum dibuka");

// Why a file whose first page cannot be read is not usable: what its size
// and first bytes tell; a whole file of pages that still cannot be read was
// keyed with another key.
QString alasanTidakTerbaca(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("File database tidak bisa dibaca");
    const qint64 ukuran = f.size();
    if (ukuran == 0) return QStringLiteral("File database kosong (0 byte): bukan file database atau rusak");
    const QByteArray awal = f.read(1024);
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

QVariant nilaiKolom(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    default: return QVariant();
    }
}

}  // namespace

// ---------------------------------------------------------------- helpers

QString tulisTanggalWaktu(const QDateTime& t) {
    if (!t.isValid()) return QString();
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime bacaTanggalWaktu(const QVariant& v) {
    if (v.isNull()) return QDateTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    const QString s = v.toString().trimmed();
    QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (t.isValid()) return t;
    const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return QDateTime(d, QTime(0, 0));
    return QDateTime();
}

bool namaAman(const QString& nama) {
    // Anchored at the very end: a "$" would also let a trailing line feed in.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]{0,63}")));
    return re.match(nama).hasMatch();
}

QString kutipNama(const QString& nama) {
    return namaAman(nama) ? QLatin1Char('"') + nama + QLatin1Char('"') : QString();
}

QString kutipTeks(const QString& teks) {
    if (teks.contains(QChar(0))) return {};
    return QLatin1Char('\'') + QString(teks).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

std::optional<QStringList> nilaiBerbeda(Conn& c, const QString& tabel, const QString& kolom) {
    LangkahBerbeda l(c, tabel, kolom);
    if (!l.langkah()) return std::nullopt;
    return l.nilai();
}

LangkahBerbeda::LangkahBerbeda(Conn& c, const QString& tabel, const QString& kolom)
    : c_(&c), tabel_(tabel), kolom_(kolom) {
    siapkan();
}

bool LangkahBerbeda::siapkan() {
    const QString k = kutipNama(kolom_);
    const QString dasar = QStringLiteral("SELECT ") + k + QStringLiteral(" FROM ") + kutipNama(tabel_) +
                          QStringLiteral(" WHERE ") + k;
    const QString urut = QStringLiteral(" ORDER BY ") + k + QStringLiteral(" LIMIT 1");
    pertama_ = c_->prepare(dasar + QStringLiteral(" IS NOT NULL") + urut);
    berikut_ = c_->prepare(dasar + QStringLiteral(" > ?") + urut);
    mulai_ = false;
    terakhir_ = QVariant();
    nilai_.clear();
    if (pertama_.ok() && berikut_.ok()) return true;
    gagal_ = selesai_ = true;
    error_ = c_->error();
    return false;
}

bool LangkahBerbeda::gagal(const Stmt& st) {
    gagal_ = selesai_ = true;
    error_ = st.error();
    return false;
}

bool LangkahBerbeda::langkah(int ms) {
    if (gagal_) return false;
    if (selesai_) return true;
    // Another file put at the path since the last step: read from the start
    // of that one.
    if (!c_->masihBerlaku(pertama_) && !siapkan()) return false;
    // One read transaction a step: the file's read lock is taken once for
    // the step's thousands of look-ups, not once each (every taking checks
    // the file again), and let go when the step ends.
    const bool transaksi = !c_->dalamTransaksi() && c_->exec(QStringLiteral("BEGIN"));
    const bool ok = baca(ms);
    pertama_.reset();
    berikut_.reset();
    if (transaksi && !c_->exec(QStringLiteral("COMMIT")) && !c_->exec(QStringLiteral("ROLLBACK")))
        qWarning("Transaksi baca tidak dapat diakhiri: %s", qUtf8Printable(c_->error()));
    return ok;
}

bool LangkahBerbeda::baca(int ms) {
    QElapsedTimer jam;
    jam.start();
    int dibaca = 0;
    if (!mulai_) {
        mulai_ = true;
        ++dibaca;
        const bool ada = pertama_.next();
        if (pertama_.failed()) return gagal(pertama_);
        if (!ada) {
            selesai_ = true;
            return true;
        }
        terakhir_ = pertama_.value(0);
        pertama_.reset();
        nilai_ << terakhir_.toString();
    }
    // "> the value before" in the column's own order (NOCASE for text): a
    // value differing only in case is the same value, as DISTINCT has it.
    for (; ms <= 0 || (jam.elapsed() < ms && (batas_ <= 0 || dibaca < batas_)); ++dibaca) {
        berikut_.reset();
        if (!berikut_.bind(1, terakhir_)) return gagal(berikut_);
        if (!berikut_.next()) {
            if (berikut_.failed()) return gagal(berikut_);
            selesai_ = true;
            break;
        }
        terakhir_ = berikut_.value(0);
        nilai_ << terakhir_.toString();
    }
    // Nothing stays open between two steps.
    berikut_.reset();
    return true;
}

// ---------------------------------------------------------------- RecordSet

int RecordSet::indeks(const QString& nama) const {
    for (int i = 0; i < kolom.size(); ++i)
        if (kolom[i].compare(nama, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant RecordSet::nilai(int row, int col) const {
    if (row < 0 || row >= jumlah()) return QVariant();
    const auto& r = baris[static_cast<size_t>(row)];
    if (col < 0 || col >= r.size()) return QVariant();
    return r[col];
}

QVariant RecordSet::nilai(int row, const QString& nama) const { return nilai(row, indeks(nama)); }

// ---------------------------------------------------------------- Stmt

Stmt::Stmt(Stmt&& o) noexcept
    : h_(std::move(o.h_)), st_(o.st_), failed_(o.failed_), gagalNilai_(o.gagalNilai_), error_(std::move(o.error_)) {
    o.st_ = nullptr;
}

Stmt& Stmt::operator=(Stmt&& o) noexcept {
    if (this != &o) {
        if (st_) sqlite3_finalize(st_);
        h_ = std::move(o.h_);
        st_ = o.st_;
        failed_ = o.failed_;
        gagalNilai_ = o.gagalNilai_;
        error_ = std::move(o.error_);
        o.st_ = nullptr;
    }
    return *this;
}

Stmt::~Stmt() {
    if (st_) sqlite3_finalize(st_);
}

namespace {

// A NUL refused in a bound text: a save's fault only where the statement
// writes; a read says what the text holds and its caller that it read.
QString pesanNul(sqlite3_stmt* st) {
    return sqlite3_stmt_readonly(st) ? QStringLiteral("Teks berisi karakter NUL (kode 0)")
                                     : QStringLiteral("Teks berisi karakter NUL (kode 0) dan tidak bisa disimpan");
}

}  // namespace

bool Stmt::bind(int idx, const QVariant& v) {
    if (!st_) return false;
    int rc;
    if (v.isNull()) {
        rc = sqlite3_bind_null(st_, idx);
    } else if (v.metaType() == QMetaType::fromType<TeksMentah>()) {
        const QByteArray b = v.value<TeksMentah>().bait;
        rc = sqlite3_bind_text(st_, idx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    } else {
        switch (v.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(st_, idx, v.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(st_, idx, static_cast<sqlite3_int64>(v.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st_, idx, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(st_, idx, b.constData(), static_cast<int>(b.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            const QDateTime t = v.metaType().id() == QMetaType::QDate
                                    ? QDateTime(v.toDate(), QTime(0, 0))
                                    : v.toDateTime();
            if (!t.isValid()) {
                rc = sqlite3_bind_null(st_, idx);
                break;
            }
            const QByteArray u = tulisTanggalWaktu(t).toUtf8();
            rc = sqlite3_bind_text(st_, idx, u.constData(), static_cast<int>(u.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString teks = v.toString();
            // SQLite's length() and LIKE stop at a NUL: such a text would pass
            // the length checks and the searches without its tail.
            if (teks.contains(QChar(u'\0'))) {
                failed_ = true;
                gagalNilai_ = true;
                error_ = pesanNul(st_);
                return false;
            }
            const QByteArray u = teks.toUtf8();
            rc = sqlite3_bind_text(st_, idx, u.constData(), static_cast<int>(u.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) {
        failed_ = true;
        gagalNilai_ = rcNilai(rc);
        error_ = pesanSqlite(h_ ? h_->db : nullptr, rc);
        return false;
    }
    return true;
}

bool Stmt::bindTeksTetap(int idx, std::string_view utf8) {
    if (!st_) return false;
    if (utf8.find('\0') != std::string_view::npos) {
        failed_ = true;
        gagalNilai_ = true;
                error_ = pesanNul(st_);
                return false;
    }
    const int rc = sqlite3_bind_text(st_, idx, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) {
        failed_ = true;
        gagalNilai_ = rcNilai(rc);
        error_ = pesanSqlite(h_ ? h_->db : nullptr, rc);
        return false;
    }
    return true;
}

bool Stmt::bindSemua(const QVariantList& params) {
    if (!st_) return false;
    if (params.size() != sqlite3_bind_parameter_count(st_)) {
        failed_ = true;
        error_ = QStringLiteral("Jumlah nilai tidak sesuai dengan perintah database");
        return false;
    }
    for (int i = 0; i < params.size(); ++i)
        if (!bind(i + 1, params[i])) return false;
    return true;
}

bool Stmt::next() {
    if (!st_) {
        failed_ = true;
        return false;
    }
    // Its connection reads another file put at the path now.
    if (h_->diganti) {
        failed_ = true;
        gagalNilai_ = false;
        error_ = kFileDiganti;
        return false;
    }
    const int rc = sqlite3_step(st_);
    selesaiTunggu(h_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    failed_ = true;
    gagalNilai_ = rcNilai(rc);
    error_ = pesanSqlite(h_->db, rc);
    return false;
}

bool Stmt::exec() {
    if (!st_) return false;
    while (next()) {
    }
    return !failed_;
}

bool Stmt::reset() {
    if (!st_) return false;
    failed_ = false;
    gagalNilai_ = false;
    return sqlite3_reset(st_) == SQLITE_OK;
}

int Stmt::columnCount() const { return st_ ? sqlite3_column_count(st_) : 0; }

QString Stmt::columnName(int i) const {
    if (!st_) return QString();
    const char* n = sqlite3_column_name(st_, i);
    return n ? QString::fromUtf8(n) : QString();
}

QString Stmt::declType(int i) const {
    if (!st_) return QString();
    const char* n = sqlite3_column_decltype(st_, i);
    return n ? QString::fromUtf8(n) : QString();
}

int Stmt::columnIndex(const QString& name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Stmt::value(int i) const {
    if (!st_ || i < 0 || i >= columnCount()) return QVariant();
    return nilaiKolom(st_, i);
}

QVariant Stmt::value(const QString& name) const { return value(columnIndex(name)); }

qint64 Stmt::bulat(int i) const {
    if (!st_ || i < 0 || i >= columnCount()) return 0;
    return sqlite3_column_int64(st_, i);
}

bool Stmt::isNull(int i) const {
    if (!st_ || i < 0 || i >= columnCount()) return true;
    return sqlite3_column_type(st_, i) == SQLITE_NULL;
}

const char* Stmt::teksMentah(int col, int* len) const {
    *len = 0;
    if (!st_ || col < 0 || col >= columnCount()) return nullptr;
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    if (t) *len = sqlite3_column_bytes(st_, col);
    return t;
}

int Stmt::teksMentahBaris(int n, const char** p, int* len) const {
    if (!st_) return 0;
    n = std::min(n, sqlite3_column_count(st_));
    for (int c = 0; c < n; ++c) {
        p[c] = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
        len[c] = p[c] ? sqlite3_column_bytes(st_, c) : 0;
    }
    return std::max(n, 0);
}

QVariant Stmt::nilaiMentah(int i) const {
    if (!st_ || i < 0 || i >= columnCount()) return QVariant();
    if (sqlite3_column_type(st_, i) != SQLITE_TEXT) return nilaiKolom(st_, i);
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
    return QVariant::fromValue(TeksMentah{QByteArray(p, sqlite3_column_bytes(st_, i))});
}

QByteArrayView Stmt::baitMentah(int i) const {
    if (!st_ || i < 0 || i >= columnCount()) return {};
    // A blob read as text would be a text from then on (nilaiMentah).
    const void* p = sqlite3_column_type(st_, i) == SQLITE_BLOB ? sqlite3_column_blob(st_, i)
                                                              : sqlite3_column_text(st_, i);
    return p ? QByteArrayView(static_cast<const char*>(p), sqlite3_column_bytes(st_, i)) : QByteArrayView();
}

qint64 cacheKiB(qint64 ukuranFile) {
    // The page cache keeps the registers' pages in memory, decrypted: a
    // search reads every bill, and with a cache smaller than the bill table
    // each search decrypts the whole table again (a year's 240,000 bills
    // take ~150 MB, about half the file). When the file is so large that its
    // bill table cannot fit, no search finds its pages in the cache whatever
    // its size (a table read through a smaller cache leaves none of its pages
    // for the next read), and a smaller cache keeps the program's memory
    // down. The cache grows only as pages are read.
    constexpr qint64 kMiB = 1024 * 1024;
    return ukuranFile <= 384 * kMiB ? 192 * 1024 : 128 * 1024;
}

void setPenungguKunci(std::function<void(bool)> f) { penungguLayar() = std::move(f); }

std::function<void(bool)> penungguKunci() { return penungguLayar(); }

void setBatasTungguKunci(int ms) { batasTungguMs().store(std::max(0, ms)); }

int batasTungguKunci() { return batasTungguMs().load(); }

void Stmt::setTenggat(std::chrono::steady_clock::time_point t) {
    if (h_) h_->tenggat = t;
}

void Stmt::hapusTenggat() { setTenggat(std::chrono::steady_clock::time_point::max()); }

qint64 memoriSqlite() { return static_cast<qint64>(sqlite3_memory_used()); }

// ---------------------------------------------------------------- Conn

Conn::Conn() = default;
Conn::~Conn() = default;

bool Conn::terbuka() const { return h_ && h_->db; }

void Conn::tutup() {
    h_.reset();
    path_.clear();
    dev_ = ino_ = 0;
    ikutiPath_ = diganti_ = false;
    gagal_.reset();
}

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
    const auto baru = identitasDiPath(path_, true);
    if (!baru) return;  // nothing at the path to follow
    const qint64 kini = Jam::sekarang().toMSecsSinceEpoch();
    if (!cobaSekarang(gagal_.get(), *baru, kini)) return;
    if (cobaIkuti())
        gagal_.reset();
    else
        gagal_ = std::make_shared<detail::FileGagal>(detail::FileGagal{*baru, kini});
}

// The file at the path opened in place of the open one with the same key,
// without waiting for another program's lock on it (a lock makes it fail, to
// be tried again later): its copies of searched text made ready as the old
// ones were (empty), the old handle given up (tinggalkan), and the next
// write refused once (diganti_) so the operator hears of it. False when it
// could not be opened (the connection unchanged, error() as it was).
bool Conn::cobaIkuti() {
    const std::shared_ptr<detail::Handle> lama = h_;
    const QString error = error_;
    const bool sibuk = sibuk_;
    const bool buka = bukaDengan(path_, lama->kunci, {}, false);
    if (!buka)
        qWarning("File database %s diganti dengan file lain yang tidak bisa dibuka: %s", qUtf8Printable(path_),
                 qUtf8Printable(error_));
    error_ = error;
    sibuk_ = sibuk;
    if (!buka) return false;
    tinggalkan(*lama);
    for (const auto& d : lama->daftarSalinan) {
        QString e;
        if (!h_->salinan->daftar(d.nama, d.tabel, d.teks, d.batasByte, d.urutan, &e)) continue;
        h_->daftarSalinan.push_back(d);
    }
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
    const std::shared_ptr<detail::Handle> lama = h_;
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

void Conn::hentikan() const {
    if (terbuka()) sqlite3_interrupt(h_->db);
}

void Conn::setPengawasLangkah(std::function<bool()> berhenti, int langkah) {
    if (terbuka()) pasangPengawas(h_.get(), std::move(berhenti), langkah);
}

bool Conn::daftarSalinanCari(const QString& nama, const QString& tabel, const QString& teks, qint64 batasByte,
                             const QStringList& urutan) {
    if (!terbuka()) {
        error_ = kBelumBuka;
        return false;
    }
    if (!h_->salinan) {  // given up for another file at the path (by a connection sharing it)
        error_ = kFileDiganti;
        return false;
    }
    if (!h_->salinan->daftar(nama, tabel, teks, batasByte, urutan, &error_)) return false;
    auto& daftar = h_->daftarSalinan;
    const auto it = std::find_if(daftar.begin(), daftar.end(), [&](const auto& d) { return d.nama == nama; });
    if (it == daftar.end())
        daftar.push_back({nama, tabel, teks, batasByte, urutan});
    else
        *it = {nama, tabel, teks, batasByte, urutan};
    return true;
}

bool Conn::salinanCariUrut(const QString& nama, const QString& teks) const {
    return terbuka() && h_->salinan && h_->salinan->bisaUrut(nama, teks);
}

qint64 Conn::memoriSalinanCari() const { return terbuka() && h_->salinan ? h_->salinan->memori() : 0; }

qint64 Conn::barisDibacaSalinanCari() const {
    return terbuka() && h_->salinan ? h_->salinan->barisDibaca() : 0;
}

namespace detail {

std::optional<ObjekSkema> objekSkema(sqlite3* db, const char* jenis, const QByteArray& nama) {
    return bacaObjekSkema(db, jenis, nama);
}

}  // namespace detail

std::optional<ObjekSkema> objekSkema(Conn& c, const char* jenis, const QString& nama) {
    if (!c.terbuka()) {
        c.setError(kBelumBuka);
        return std::nullopt;
    }
    const auto o = bacaObjekSkema(c.h_->db, jenis, nama.toUtf8());
    selesaiTunggu(c.h_.get());  // reading the schema may have waited
    if (!o) c.setError(pesanSqlite(c.h_->db, sqlite3_errcode(c.h_->db)));
    return o;
}

std::shared_ptr<Conn> Conn::bersama(const Conn& lain) {
    if (!lain.terbuka()) return nullptr;
    auto c = std::make_shared<Conn>();
    c->h_ = lain.h_;
    c->path_ = lain.path_;
    c->dev_ = lain.dev_;
    c->ino_ = lain.ino_;
    c->ikutiPath_ = lain.ikutiPath_;
    return c;
}

bool Conn::masihFileYangSama() const {
    return terbuka() && fileDiPath(QFile::encodeName(path_), dev_, ino_) && bisaDitulis(path_) &&
           bisaDitulis(QFileInfo(path_).absolutePath());
}

struct KunciBuka {
    QString path;
    std::array<unsigned char, 32> kunci{};
    quint64 dev = 0, ino = 0;
    QByteArray salt;
    ~KunciBuka() { sodium_memzero(kunci.data(), kunci.size()); }
};

std::shared_ptr<const KunciBuka> Conn::kunciBuka() const {
    if (!terbuka()) return nullptr;
    auto k = std::make_shared<KunciBuka>();
    k->path = path_;
    k->kunci = h_->kunci;
    k->dev = dev_;
    k->ino = ino_;
    k->salt = h_->salt;
    return k;
}

bool Conn::buka(const KunciBuka& k, std::function<bool()> pengawas) {
    tutup();
    error_.clear();
    sibuk_ = false;
    if (!bukaDengan(k.path, k.kunci, std::move(pengawas))) return false;
    if (!samaFile({dev_, ino_, h_->salt}, {k.dev, k.ino, k.salt})) {
        tutup();
        error_ = kFileDiganti;
        return false;
    }
    return true;
}

bool Conn::buka(const QString& path, const QString& password) {
    tutup();
    error_.clear();
    sibuk_ = false;
    if (path.isEmpty()) {
        error_ = QStringLiteral("Lokasi database kosong");
        return false;
    }
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) {
        error_ = QStringLiteral("File database tidak ditemukan");
        return false;
    }
    // SQLite quietly opens a write-protected file read-only, and needs the
    // folder for its journal: both count as a file that cannot be used.
    if (!bisaDitulis(path) || !bisaDitulis(fi.absolutePath())) {
        error_ = QStringLiteral("File database hanya bisa dibaca");
        return false;
    }
    const QByteArray salt = bacaSalt(path);
    if (salt.size() != kSaltBytes) {
        error_ = alasanTidakTerbaca(path);
        return false;
    }
    const auto kunci = turunkanKunci(salt, password);
    if (!kunci) {
        error_ = QStringLiteral("Kunci database tidak bisa dibuat");
        return false;
    }
    ikutiPath_ = bukaDengan(path, *kunci);
    return ikutiPath_;
}

bool Conn::bukaDengan(const QString& path, const std::array<unsigned char, 32>& kunci,
                      std::function<bool()> pengawas, bool menunggu) {
    auto h = std::make_shared<detail::Handle>();
    static std::atomic<quint64> jumlahBuka{0};
    h->nomor = ++jumlahBuka;
    const QByteArray p = QFile::encodeName(path);
    // One thread per connection (see db.h): SQLite's own lock around every
    // call, twice per cell read, buys nothing.
    int rc = bukaSqlite(p.constData(), &h->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        error_ = pesanSqlite(h->db, rc);
        return false;
    }
    if (sqlite3_db_readonly(h->db, "main") != 0) {
        error_ = QStringLiteral("File database hanya bisa dibaca");
        return false;
    }
    if (!pasangKunci(h->db, kunci)) {
        error_ = QStringLiteral("Kunci database tidak bisa dipasang");
        return false;
    }
    if (menunggu) sqlite3_busy_handler(h->db, tungguKunci, h.get());
    pasangPengawas(h.get(), std::move(pengawas), 1000);
    h->pathFile = p;
    h->kunci = kunci;
    sqlite3_create_function_v2(h->db, "tenggat", 0, SQLITE_UTF8, h.get(), fungsiTenggat, nullptr,
                               nullptr, nullptr);
    detail::pasangSuka(h->db);
    h->salinan = std::make_unique<detail::SalinanDb>(h->db, &h->tenggat,
                                                     [hp = h.get()] { return bukaKedua(hp); });
    // The key is right when the schema can be read.
    rc = sqlite3_exec(h->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    selesaiTunggu(h.get());
    if (rc != SQLITE_OK) {
        sibuk_ = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        error_ = (rc & 0xff) == SQLITE_NOTADB ? alasanTidakTerbaca(path) : pesanSqlite(h->db, rc);
        return false;
    }
    struct stat st {};
    if (::stat(p.constData(), &st) != 0) {
        error_ = alasanTidakTerbaca(path);
        return false;
    }
    if (!menunggu) sqlite3_busy_handler(h->db, tungguKunci, h.get());
    const QByteArray cache = "PRAGMA cache_size = -" + QByteArray::number(cacheKiB(st.st_size));
    sqlite3_exec(h->db, cache.constData(), nullptr, nullptr, nullptr);
    h->dev = static_cast<quint64>(st.st_dev);
    h->ino = static_cast<quint64>(st.st_ino);
    h->salt = bacaSalt(path);
    h_ = std::move(h);
    path_ = path;
    dev_ = h_->dev;
    ino_ = h_->ino;
    return true;
}

bool Conn::buat(const QString& path, const QString& password, QString* error) {
    auto gagal = [&](const QString& e) {
        if (error) *error = e;
        return false;
    };
    if (path.isEmpty()) return gagal(QStringLiteral("Lokasi database kosong"));
    if (!sodiumSiap()) return gagal(QStringLiteral("Kunci database tidak bisa dibuat"));
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (QFileInfo::exists(path)) return gagal(QStringLiteral("File sudah ada: ") + path);
        return gagal(QStringLiteral("File database tidak bisa dibuat: ") + path);
    }
    ::close(fd);

    QByteArray salt(kSaltBytes, '\0');
    randombytes_buf(salt.data(), static_cast<size_t>(salt.size()));
    const auto kunci = turunkanKunci(salt, password);
    sqlite3* db = nullptr;
    bool ok = kunci.has_value() &&
              bukaSqlite(p.constData(), &db, SQLITE_OPEN_READWRITE) == SQLITE_OK &&
              pasangKunci(db, *kunci, salt) &&
              // Writing the header makes the file: marks it as this program's.
              sqlite3_exec(db, "PRAGMA application_id = 1447382604", nullptr, nullptr,
                           nullptr) == SQLITE_OK;
    QString e = ok ? QString() : (db ? pesanSqlite(db, sqlite3_errcode(db))
                                     : QStringLiteral("File database tidak bisa dibuat"));
    if (db) sqlite3_close_v2(db);
    if (ok && bacaSalt(path) != salt) {
        ok = false;
        e = QStringLiteral("File database tidak bisa dibuat");
    }
    if (!ok) {
        QFile::remove(path);
        return gagal(e);
    }
    return true;
}

Stmt Conn::prepare(const QString& sql) {
    Stmt s;
    if (!terbuka()) {
        s.failed_ = true;
        s.error_ = kBelumBuka;
        error_ = kBelumBuka;
        return s;
    }
    ikutiFileDiPath();
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* sisa = nullptr;
    const int rc = sqlite3_prepare_v2(h_->db, u.constData(), static_cast<int>(u.size()), &st,
                                      &sisa);
    selesaiTunggu(h_.get());  // reading the schema may have waited
    // One statement per call: anything but blanks and comments behind it
    // would otherwise be dropped without a word.
    bool lebih = false;
    const char* akhir = u.constData() + u.size();
    if (rc == SQLITE_OK && st && sisa && sisa < akhir) {
        sqlite3_stmt* kedua = nullptr;
        const int rc2 = sqlite3_prepare_v2(h_->db, sisa, static_cast<int>(akhir - sisa), &kedua,
                                           nullptr);
        lebih = rc2 != SQLITE_OK || kedua != nullptr;
        if (kedua) sqlite3_finalize(kedua);
    }
    if (rc == SQLITE_OK && st && !lebih && !sqlite3_stmt_readonly(st) && tolakTulisPertama()) {
        sqlite3_finalize(st);
        s.failed_ = true;
        s.error_ = error_;
        return s;
    }
    if (rc != SQLITE_OK || !st || lebih) {
        if (st) sqlite3_finalize(st);
        s.failed_ = true;
        s.error_ = rc != SQLITE_OK ? pesanSqlite(h_->db, rc)
                   : lebih         ? QStringLiteral("Hanya satu perintah database per panggilan")
                                   : QStringLiteral("Perintah database kosong");
        error_ = s.error_;
        return s;
    }
    s.h_ = h_;
    s.st_ = st;
    return s;
}

bool Conn::exec(const QString& sql, const QVariantList& params) {
    Stmt s = prepare(sql);
    if (!s.ok()) return false;
    if (!s.bindSemua(params) || !s.exec()) {
        error_ = s.error();
        return false;
    }
    return true;
}

RecordSet Conn::query(const QString& sql, const QVariantList& params, bool* ok) {
    RecordSet rs;
    if (ok) *ok = false;
    Stmt s = prepare(sql);
    if (!s.ok()) return rs;
    if (!s.bindSemua(params)) {
        error_ = s.error();
        return rs;
    }
    const int n = s.columnCount();
    for (int i = 0; i < n; ++i) rs.kolom << s.columnName(i);
    while (s.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << s.value(i);
        rs.baris.push_back(std::move(row));
    }
    if (s.failed()) {
        error_ = s.error();
        rs.baris.clear();
        return rs;
    }
    if (ok) *ok = true;
    return rs;
}

std::optional<QVariant> Conn::scalar(const QString& sql, const QVariantList& params) {
    Stmt s = prepare(sql);
    if (!s.ok()) return std::nullopt;
    if (!s.bindSemua(params)) {
        error_ = s.error();
        return std::nullopt;
    }
    if (s.next()) return s.value(0);
    if (s.failed()) {
        error_ = s.error();
        return std::nullopt;
    }
    return QVariant();
}

int Conn::changes() const { return terbuka() ? sqlite3_changes(h_->db) : 0; }

qint64 Conn::lastInsertRowid() const {
    return terbuka() ? static_cast<qint64>(sqlite3_last_insert_rowid(h_->db)) : 0;
}

bool Conn::dalamTransaksi() const { return terbuka() && sqlite3_get_autocommit(h_->db) == 0; }

Tanda Conn::tanda() {
    Tanda t;
    if (!terbuka()) return t;
    const auto data = scalar(QStringLiteral("PRAGMA data_version"));
    const auto skema = scalar(QStringLiteral("PRAGMA schema_version"));
    if (!data || !skema) return t;
    t.sambungan = h_->nomor;
    t.versiData = data->toLongLong();
    t.versiSkema = skema->toLongLong();
    t.perubahan = sqlite3_total_changes(h_->db);
    t.transaksi = h_->transaksi;
    return t;
}

bool Conn::hanyaTransaksiTerakhirSejak(const Tanda& dulu) {
    if (dulu.sambungan == 0 || !terbuka() || dulu.sambungan != h_->nomor) return false;
    const Tanda kini = tanda();
    return kini.sambungan == dulu.sambungan && kini.versiData == dulu.versiData &&
           kini.versiSkema == dulu.versiSkema && kini.transaksi == dulu.transaksi + 1 &&
           h_->perubahanAwal == dulu.perubahan && h_->perubahanAkhir == kini.perubahan;
}

bool Conn::tidakBerubahSejak(const Tanda& dulu) {
    if (dulu.sambungan == 0 || !terbuka() || dulu.sambungan != h_->nomor) return false;
    const Tanda kini = tanda();
    return kini.sambungan == dulu.sambungan && kini.versiData == dulu.versiData &&
           kini.versiSkema == dulu.versiSkema && kini.transaksi == dulu.transaksi &&
           kini.perubahan == dulu.perubahan;
}

bool Conn::adaTabel(const QString& tabel) {
    const auto o = objekSkema(*this, "table", tabel);
    return o && o->ada;
}

std::optional<std::vector<InfoKolom>> Conn::kolomTabel(const QString& tabel) {
    if (!namaAman(tabel)) {
        error_ = QStringLiteral("Nama tabel tidak sah");
        return std::nullopt;
    }
    Stmt s = prepare(QStringLiteral("PRAGMA table_info(") + kutipNama(tabel) + QLatin1Char(')'));
    if (!s.ok()) return std::nullopt;
    std::vector<InfoKolom> out;
    while (s.next()) {
        InfoKolom k;
        k.nama = s.value(1).toString();
        k.tipe = s.value(2).toString();
        k.notNull = s.value(3).toLongLong() != 0;
        k.primaryKey = s.value(5).toLongLong() != 0;
        out.push_back(k);
    }
    if (s.failed()) {
        error_ = s.error();
        return std::nullopt;
    }
    return out;
}

// ---------------------------------------------------------------- Transaksi

Transaksi::Transaksi(Conn& c) : c_(c) {
    if (c_.dalamTransaksi()) {
        // Transactions run on several threads, each on its own connection.
        static std::atomic<int> nomor{0};
        savepoint_ = QStringLiteral("transaksi_%1").arg(++nomor);
        begun_ = c_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    } else {
        c_.ikutiFileDiPath();
        if (c_.tolakTulisPertama()) return;
        perubahanAwal_ = c_.terbuka() ? sqlite3_total_changes(c_.h_->db) : -1;
        begun_ = c_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

Transaksi::~Transaksi() {
    if (!begun_ || done_) return;
    batalkan();
}

void Transaksi::batalkan() {
    done_ = true;
    // A failed statement may already have ended the whole transaction (a
    // full disk, RAISE(ROLLBACK)): nothing is left to roll back, and the
    // error text keeps the real cause.
    if (!c_.dalamTransaksi()) return;
    const QString sebab = c_.error();
    bool batal = false;
    if (savepoint_.isEmpty()) {
        batal = c_.exec(QStringLiteral("ROLLBACK"));
    } else {
        batal = c_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        batal = c_.exec(QStringLiteral("RELEASE ") + savepoint_) && batal;
    }
    if (!batal) qWarning("Transaksi tidak dapat dibatalkan: %s", qUtf8Printable(c_.error()));
    c_.setError(sebab);
}

bool Transaksi::commit() {
    if (!begun_ || done_) return false;
    if (!c_.dalamTransaksi()) {
        // Ended under us by a failed statement: nothing of it was kept.
        done_ = true;
        if (c_.error().isEmpty()) c_.setError(QStringLiteral("Transaksi database sudah dibatalkan"));
        return false;
    }
    // Begun on the file at the path: never committed into one put away.
    if (savepoint_.isEmpty() && c_.tolakCommitFileLain([this] { batalkan(); })) return false;
    const QString sql = savepoint_.isEmpty() ? QStringLiteral("COMMIT")
                                             : QStringLiteral("RELEASE ") + savepoint_;
    if (!c_.exec(sql)) {
        // A failed COMMIT may leave the transaction open: end it.
        batalkan();
        return false;
    }
    done_ = true;
    if (savepoint_.isEmpty() && c_.terbuka()) {
        detail::Handle& h = *c_.h_;
        ++h.transaksi;
        h.perubahanAwal = perubahanAwal_;
        h.perubahanAkhir = sqlite3_total_changes(h.db);
    }
    return true;
}

}  // namespace vandrel::db
