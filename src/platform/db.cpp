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
#include <cstring>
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
    auto* h = static_cast<Handle*>(arg);
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (!h->menulis && !sqlite3_stmt_readonly(st)) mulaiTulis(*h);
    for (const auto& l : h->lampiran) l->mulaiPernyataan(st, static_cast<const char*>(x));
    return 0;
}

// Whether the statement `sql` uses the main database (the connection's
// file): the program it compiles to begins a transaction on database 0.
// Asked only where that file is gone.
bool pakaiFileUtama(sqlite3* db, const QByteArray& sql) {
    const QByteArray e = "EXPLAIN " + sql;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, e.constData(), static_cast<int>(e.size()), &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return true;
    }
    bool pakai = false;
    while (!pakai && sqlite3_step(st) == SQLITE_ROW) {
        const auto* op = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        pakai = op && std::strcmp(op, "Transaction") == 0 && sqlite3_column_int(st, 2) == 0;
    }
    sqlite3_finalize(st);
    return pakai;
}

// The hooks set on a handle: the statements' start on every one (the
// program's write transactions are listed by it), the rest where something
// attached.
void pasangHook(Handle& h) {
    sqlite3_trace_v2(h.db, SQLITE_TRACE_STMT, jejak, &h);
    if (h.lampiran.empty()) return;
    sqlite3_update_hook(h.db, hookUbah, &h);
    sqlite3_rollback_hook(h.db, hookBatal, &h);
}

}  // namespace

Handle::~Handle() {
    if (db) {
        sqlite3_update_hook(db, nullptr, nullptr);
        sqlite3_rollback_hook(db, nullptr, nullptr);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
    }
    lampiran.clear();  // their statements and connections before this one
    sodium_memzero(kunci.data(), kunci.size());
    if (db) sqlite3_close_v2(db);  // rolls back what is open, its journal gone
    lupakanTulis(*this);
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

std::uint64_t cacheDikosongkan() { return detail::jumlahCacheDikosongkan(); }

// ---------------------------------------------------------------- Conn

Conn::Conn() = default;
Conn::~Conn() = default;

const std::shared_ptr<Handle>& Conn::h() const {
    static const std::shared_ptr<Handle> tidakAda;
    return s_ ? s_->h : tidakAda;
}

bool Conn::terbuka() const { return s_ && s_->h && s_->h->db; }

QString Conn::path() const { return s_ ? s_->path : QString(); }

void Conn::tutup() { s_.reset(); }

std::shared_ptr<Conn> Conn::bersama(const Conn& lain) {
    if (!lain.terbuka()) return nullptr;
    auto c = std::make_shared<Conn>();
    c->s_ = lain.s_;
    return c;
}

struct KunciBuka {
    QString path;
    std::array<unsigned char, 32> kunci{};
    IdentitasFile id;
    ~KunciBuka() { sodium_memzero(kunci.data(), kunci.size()); }
};

std::shared_ptr<const KunciBuka> Conn::kunciBuka() const {
    if (!terbuka()) return nullptr;
    auto k = std::make_shared<KunciBuka>();
    k->path = s_->path;
    k->kunci = h()->kunci;
    k->id = {h()->dev, h()->ino, h()->salt};
    return k;
}

bool Conn::buka(const KunciBuka& k, std::function<bool()> pengawas) {
    tutup();
    error_.clear();
    sibuk_ = false;
    qint64 ukuran = 0;
    std::shared_ptr<Handle> h = bukaFile(k.path, &error_, &ukuran);
    if (!h) return false;
    // Nothing is read of a file that is not the one the key was taken from.
    if (!samaFile({h->dev, h->ino, h->salt}, k.id)) {
        error_ = pesanFileHilang(h->pathFile, kFileDiganti);
        return false;
    }
    if (!siapkan(*h, k.kunci, std::move(pengawas), true, ukuran)) return false;
    s_ = std::make_shared<Sambungan>();
    s_->h = std::move(h);
    s_->path = k.path;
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
    qint64 ukuran = 0;
    std::shared_ptr<Handle> h = bukaFile(path, &error_, &ukuran);
    if (!h) return false;
    if (h->salt.size() != kSaltBytes) {
        error_ = alasanTidakTerbaca(h->db);
        return false;
    }
    const auto kunci = turunkanKunci(h->salt, password);
    if (!kunci) {
        error_ = QStringLiteral("Kunci database tidak bisa dibuat");
        return false;
    }
    if (!siapkan(*h, *kunci, {}, true, ukuran)) return false;
    s_ = std::make_shared<Sambungan>();
    s_->h = std::move(h);
    s_->path = path;
    s_->ikutiPath = true;
    return true;
}

bool Conn::siapkan(Handle& h, const Kunci& kunci, std::function<bool()> pengawas, bool menunggu, qint64 ukuran) {
    if (!pasangKunci(h.db, kunci)) {
        error_ = QStringLiteral("Kunci database tidak bisa dipasang");
        return false;
    }
    if (menunggu) sqlite3_busy_handler(h.db, tungguKunci, &h);
    pasangPengawas(&h, std::move(pengawas), 1000);
    h.kunci = kunci;
    sqlite3_create_function_v2(h.db, "tenggat", 0, SQLITE_UTF8, &h, fungsiTenggat, nullptr, nullptr, nullptr);
    detail::pasangSuka(h.db);
    pasangLampiran(h);  // the copies of searched text (see salinandb.h)
    pasangHook(h);
    // The first read looks for a journal at the path: one of the program's
    // own write transactions on the file that was there would be played
    // into this one. Waited for as for a lock.
    int rc = SQLITE_OK;
    for (int kali = 0; tulisFileLainDiPath(h); ++kali) {
        if (!menunggu || tungguKunci(&h, kali) == 0) {
            rc = SQLITE_BUSY;
            break;
        }
    }
    selesaiTunggu(&h);
    if (rc != SQLITE_OK) {
        sibuk_ = true;
        error_ = kFileSedangDiganti;
        return false;
    }
    // The key is right when the schema can be read.
    rc = sqlite3_exec(h.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    selesaiTunggu(&h);
    if (rc != SQLITE_OK) {
        sibuk_ = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        error_ = (rc & 0xff) == SQLITE_NOTADB ? alasanTidakTerbaca(h.db) : pesanSqlite(h.db, rc);
        return false;
    }
    if (!menunggu) sqlite3_busy_handler(h.db, tungguKunci, &h);
    const QByteArray cache = "PRAGMA cache_size = -" + QByteArray::number(cacheKiB(ukuran));
    sqlite3_exec(h.db, cache.constData(), nullptr, nullptr, nullptr);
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
    const bool hilang = !ikutiFileDiPath();
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* sisa = nullptr;
    const int rc = sqlite3_prepare_v2(h()->db, u.constData(), static_cast<int>(u.size()), &st,
                                      &sisa);
    selesaiTunggu(h().get());  // reading the schema may have waited
    // One statement per call: anything but blanks and comments behind it
    // would otherwise be dropped without a word.
    bool lebih = false;
    const char* akhir = u.constData() + u.size();
    if (rc == SQLITE_OK && st && sisa && sisa < akhir) {
        sqlite3_stmt* kedua = nullptr;
        const int rc2 = sqlite3_prepare_v2(h()->db, sisa, static_cast<int>(akhir - sisa), &kedua,
                                           nullptr);
        lebih = rc2 != SQLITE_OK || kedua != nullptr;
        if (kedua) sqlite3_finalize(kedua);
    }
    // Nothing at the path: nothing is read of a file no longer there (the
    // connection's temporary tables stay).
    if (rc == SQLITE_OK && st && !lebih && hilang && pakaiFileUtama(h()->db, u)) {
        sqlite3_finalize(st);
        s.failed_ = true;
        s.error_ = error_ = kFileHilang;
        return s;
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
        s.error_ = rc != SQLITE_OK ? pesanSqlite(h()->db, rc)
                   : lebih         ? QStringLiteral("Hanya satu perintah database per panggilan")
                                   : QStringLiteral("Perintah database kosong");
        error_ = s.error_;
        return s;
    }
    s.h_ = h();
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

int Conn::changes() const { return terbuka() ? sqlite3_changes(h()->db) : 0; }

qint64 Conn::lastInsertRowid() const {
    return terbuka() ? static_cast<qint64>(sqlite3_last_insert_rowid(h()->db)) : 0;
}

bool Conn::dalamTransaksi() const { return terbuka() && sqlite3_get_autocommit(h()->db) == 0; }

Tanda Conn::tanda() {
    Tanda t;
    if (!terbuka()) return t;
    const auto data = scalar(QStringLiteral("PRAGMA data_version"));
    const auto skema = scalar(QStringLiteral("PRAGMA schema_version"));
    if (!data || !skema) return t;
    t.sambungan = h()->nomor;
    t.versiData = data->toLongLong();
    t.versiSkema = skema->toLongLong();
    t.perubahan = sqlite3_total_changes(h()->db);
    t.transaksi = h()->transaksi;
    return t;
}

bool Conn::hanyaTransaksiTerakhirSejak(const Tanda& dulu) {
    if (dulu.sambungan == 0 || !terbuka() || dulu.sambungan != h()->nomor) return false;
    const Tanda kini = tanda();
    return kini.sambungan == dulu.sambungan && kini.versiData == dulu.versiData &&
           kini.versiSkema == dulu.versiSkema && kini.transaksi == dulu.transaksi + 1 &&
           h()->perubahanAwal == dulu.perubahan && h()->perubahanAkhir == kini.perubahan;
}

bool Conn::tidakBerubahSejak(const Tanda& dulu) {
    if (dulu.sambungan == 0 || !terbuka() || dulu.sambungan != h()->nomor) return false;
    const Tanda kini = tanda();
    return kini.sambungan == dulu.sambungan && kini.versiData == dulu.versiData &&
           kini.versiSkema == dulu.versiSkema && kini.transaksi == dulu.transaksi &&
           kini.perubahan == dulu.perubahan;
}

}  // namespace vandrel::db
