// The connection (Conn): opening and making a file, the hooks it offers to
// what attaches to its handle, statements prepared and run on it, and the
// marks of what it has seen of its file.
#include "db.h"

#include "platform/cachehalaman.h"
#include "platform/dbbagian.h"
#include "platform/suka.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <sodium.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::db {

namespace detail {

// sqlite3_open_v2 with the program's page cache in place (see cachehalaman.h).
int bukaSqlite(const char* path, sqlite3** db, int flags) {
    (void)detail::pasangCacheHalaman();  // without it SQLite's own cache serves
    return sqlite3_open_v2(path, db, flags, nullptr);
}

}  // namespace detail

using namespace detail;

namespace {

// "tenggat()": 1 once the connection's time for a read has passed.
void fungsiTenggat(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* h = static_cast<const detail::Handle*>(sqlite3_user_data(ctx));
    sqlite3_result_int(ctx, std::chrono::steady_clock::now() >= h->tenggat ? 1 : 0);
}

// The SQLite hooks the connection offers to what attached to it (`arg`:
// its Handle), each telling them in the order they attached.
void hookUbah(void* arg, int jenis, const char* db, const char* tabel, sqlite3_int64 rowid) {
    for (const auto& l : static_cast<Handle*>(arg)->lampiran) l->diubah(jenis, db, tabel, rowid);
}

void hookBatal(void* arg) {
    for (const auto& l : static_cast<Handle*>(arg)->lampiran) l->dibatalkan();
}

int jejak(unsigned jenis, void* arg, void* p, void* x) {
    if (jenis != SQLITE_TRACE_STMT) return 0;
    for (const auto& l : static_cast<Handle*>(arg)->lampiran)
        l->mulaiPernyataan(static_cast<sqlite3_stmt*>(p), static_cast<const char*>(x));
    return 0;
}

// The hooks set on a handle something attached to.
void pasangHook(Handle& h) {
    if (h.lampiran.empty()) return;
    sqlite3_update_hook(h.db, hookUbah, &h);
    sqlite3_rollback_hook(h.db, hookBatal, &h);
    sqlite3_trace_v2(h.db, SQLITE_TRACE_STMT, jejak, &h);
}

}  // namespace

Handle::~Handle() {
    if (db && !lampiran.empty()) {
        sqlite3_update_hook(db, nullptr, nullptr);
        sqlite3_rollback_hook(db, nullptr, nullptr);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
    }
    lampiran.clear();  // their statements and connections before this one
    sodium_memzero(kunci.data(), kunci.size());
    if (db) sqlite3_close_v2(db);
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
    pasangLampiran(*h);  // the copies of searched text (see salinandb.h)
    pasangHook(*h);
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

}  // namespace vandrel::db
