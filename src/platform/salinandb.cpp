#include "platform/salinandb.h"

#include "platform/catatanubah.h"
#include "platform/db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>
#include <vector>

namespace vandrel::db::detail {

struct SalinanDb::Salinan {
    std::string tabel;
    QByteArray sqlBaca;  // rowid and text of the rows from a rowid on
    sqlite3_stmt* baca = nullptr;      // on the connection
    sqlite3_stmt* bacaLain = nullptr;  // on the second connection
    sqlite3_stmt* ada = nullptr;       // whether a rowid is in the table, on the connection
    // The last entry of the log the rows kept are known to follow (nothing:
    // unknown, the copy starts again when another connection commits).
    std::optional<catatan::Entri> catatan;
    // Whether the table's rows are logged, as seen under the schema
    // version `skemaCatatan`.
    bool dicatat = false;
    qint64 skemaCatatan = -1;
    int jumlahKunci = 0;  // order values read after the text (see SalinanCari::setSusunan)
    SalinanCari isi;
    explicit Salinan(std::size_t batas) : isi(batas) {}
    ~Salinan() {
        sqlite3_finalize(baca);
        sqlite3_finalize(bacaLain);
        sqlite3_finalize(ada);
    }
    void kosongkan() {
        isi.kosongkan();
        catatan.reset();
    }
};

namespace {

// An integer PRAGMA read on the connection; -1 when it fails.
qint64 pragmaAngka(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// The read statement of a copy on the connection `db`, prepared once.
sqlite3_stmt* pernyataanBaca(sqlite3* db, const QByteArray& sql, sqlite3_stmt*& st) {
    if (!st && sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    return st;
}

// Reads the words of an SQL text that concern savepoints: blanks and
// comments are passed over, a word is read as SQLite reads an identifier
// (quoted by "", '', `` or [], or bare), and compared without regard to
// ASCII case.
class BacaSql {
public:
    explicit BacaSql(const char* sql) : p_(sql ? sql : "") {}
    // The next word in lower case (unquoted); nothing at the end or on a
    // quote left open.
    std::optional<std::string> kata() {
        lewati();
        const char c = *p_;
        if (c == '"' || c == '\'' || c == '`' || c == '[') return kutipan(c == '[' ? ']' : c);
        std::string k;
        for (; bagianNama(*p_); ++p_) k += kecil(*p_);
        if (k.empty()) return std::nullopt;
        return k;
    }
    // Whether nothing but blanks, comments and ';' is left.
    bool habis() {
        for (;;) {
            lewati();
            if (*p_ != ';') return *p_ == '\0';
            ++p_;
        }
    }

private:
    static char kecil(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static bool bagianNama(char c) {
        return c == '_' || c == '$' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               static_cast<unsigned char>(c) >= 0x80;
    }
    void lewati() {
        for (;;) {
            while (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r' || *p_ == '\f' || *p_ == '\v') ++p_;
            if (p_[0] == '-' && p_[1] == '-') {
                while (*p_ && *p_ != '\n') ++p_;
            } else if (p_[0] == '/' && p_[1] == '*') {
                const char* akhir = std::strstr(p_ + 2, "*/");
                p_ = akhir ? akhir + 2 : p_ + std::strlen(p_);
            } else {
                return;
            }
        }
    }
    std::optional<std::string> kutipan(char tutup) {
        std::string k;
        for (++p_; *p_; ++p_) {
            if (*p_ != tutup) {
                k += kecil(*p_);
            } else if (tutup != ']' && p_[1] == tutup) {
                k += tutup;
                ++p_;
            } else {
                ++p_;
                return k;
            }
        }
        return std::nullopt;
    }
    const char* p_;
};

// What a statement does to the savepoints of the connection's transaction.
struct PerintahTitik {
    enum Jenis { Lain, Buat, Lepas, BatalKe } jenis = Lain;
    std::optional<std::string> nama;  // nothing when it could not be read
};

// "SAVEPOINT nm", "RELEASE [SAVEPOINT] nm" and "ROLLBACK [TRANSACTION [nm]]
// TO [SAVEPOINT] nm"; a ROLLBACK that is not a plain one (anything but
// "ROLLBACK [TRANSACTION]") counts as a rollback to a savepoint not named.
PerintahTitik bacaPerintahTitik(const char* sql) {
    BacaSql b(sql);
    const std::optional<std::string> awal = b.kata();
    if (awal == "savepoint") return {PerintahTitik::Buat, b.kata()};
    if (awal == "release") {
        std::optional<std::string> k = b.kata();
        if (k == "savepoint") {
            BacaSql sisa = b;
            if (std::optional<std::string> nama = sisa.kata()) k = std::move(nama);
        }
        return {PerintahTitik::Lepas, k};
    }
    if (awal != "rollback") return {};
    BacaSql ke = b;
    if (b.habis()) return {};
    std::optional<std::string> k = ke.kata();
    if (k == "transaction") {
        BacaSql setelah = ke;
        if (setelah.habis()) return {};
        k = ke.kata();
        if (k && k != "to") k = ke.kata();  // the transaction's name
    }
    if (k != "to") return {PerintahTitik::BatalKe, std::nullopt};
    k = ke.kata();
    if (k == "savepoint") {
        BacaSql sisa = ke;
        if (std::optional<std::string> nama = sisa.kata()) k = std::move(nama);
    }
    return {PerintahTitik::BatalKe, k};
}

// Rows this connection's transaction may write before a rollback empties
// every copy instead of forgetting them one by one.
constexpr std::size_t kTulisanMaks = std::size_t{1} << 16;

// Text read into a copy at once beyond the row asked for, at most; the
// clock is looked at every kBytePeriksa bytes of it, so that no text's
// length holds a read long past its deadline.
constexpr int kBarisBaca = 1024;
constexpr std::size_t kByteBaca = 256 * 1024;
constexpr std::size_t kBytePeriksa = 64 * 1024;
// Rows found that one call of "cari_salinan_urut()" gives at most.
constexpr std::size_t kBatasUrut = 200;
// Its entries: a mark ('1' found, '0' the last one again, undecided: more
// follow; 'S' nothing decided) and the rowid in kLebarRowid characters.
constexpr int kLebarRowid = 20;

// A value appended to a row's packed order values as the file holds it.
void tambahKunci(std::string& k, sqlite3_value* v) {
    const auto bait = [v] {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        return std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
    };
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            KunciUrut::tambahBulat(k, sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            KunciUrut::tambahPecahan(k, sqlite3_value_double(v));
            break;
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            KunciUrut::tambahTeks(k, std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))));
            break;
        }
        case SQLITE_BLOB:
            KunciUrut::tambahBlob(k, bait());
            break;
        default:
            KunciUrut::tambahNull(k);
    }
}

// The collations of a table's columns as SQLite orders them; empty when
// one is not known or of another kind.
std::vector<Susun> susunanKolom(sqlite3* db, const QString& tabel, const QStringList& kolom) {
    std::vector<Susun> susun;
    for (const QString& k : kolom) {
        const char* nama = nullptr;
        if (!namaAman(k) || sqlite3_table_column_metadata(db, nullptr, tabel.toUtf8().constData(),
                                                          k.toUtf8().constData(), nullptr, &nama, nullptr, nullptr,
                                                          nullptr) != SQLITE_OK || !nama)
            return {};
        if (strcasecmp(nama, "BINARY") == 0)
            susun.push_back(Susun::Biner);
        else if (strcasecmp(nama, "NOCASE") == 0)
            susun.push_back(Susun::TanpaHuruf);
        else if (strcasecmp(nama, "RTRIM") == 0)
            susun.push_back(Susun::Rtrim);
        else
            return {};
    }
    return susun;
}

// The rowids of a bound ",r1,r2," text, sorted.
std::vector<std::int64_t> rowidDaftar(sqlite3_value* v) {
    std::vector<std::int64_t> r;
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    for (const char* c = p ? p : ""; *c;) {
        char* akhir = nullptr;
        const long long n = std::strtoll(c, &akhir, 10);
        if (akhir != c) r.push_back(n);
        c = akhir != c ? akhir : c + 1;
    }
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace

struct SalinanDb::Panggilan {
    static void hookUbah(void* arg, int, const char*, const char* tabel, sqlite3_int64 rowid);
    static void hookBatal(void* arg);
    static int jejak(unsigned jenis, void* arg, void* p, void* x);
    static void fungsiCari(sqlite3_context* ctx, int, sqlite3_value** a);
    static void fungsiUrut(sqlite3_context* ctx, int n, sqlite3_value** a);
    static Salinan* salinanDari(sqlite3_context* ctx, sqlite3_value* nama);
    static bool polaSah(sqlite3_context* ctx, sqlite3_value* teks);
};

SalinanDb::SalinanDb(sqlite3* db, const std::chrono::steady_clock::time_point* tenggat,
                     std::function<sqlite3*()> bukaKedua)
    : db_(db), tenggat_(tenggat), bukaKedua_(std::move(bukaKedua)) {
    sqlite3_create_function_v2(db_, "cari_salinan", 3, SQLITE_UTF8, this, Panggilan::fungsiCari, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db_, "cari_salinan_urut", -1, SQLITE_UTF8, this, Panggilan::fungsiUrut, nullptr,
                               nullptr, nullptr);
    sqlite3_update_hook(db_, Panggilan::hookUbah, this);
    sqlite3_rollback_hook(db_, Panggilan::hookBatal, this);
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, Panggilan::jejak, this);
}

SalinanDb::~SalinanDb() {
    sqlite3_create_function_v2(db_, "cari_salinan", 3, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "cari_salinan_urut", -1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                               nullptr);
    sqlite3_update_hook(db_, nullptr, nullptr);
    sqlite3_rollback_hook(db_, nullptr, nullptr);
    sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    salinan_.clear();  // its statements before the connections
    if (dbBaca_) sqlite3_close_v2(dbBaca_);
}

bool SalinanDb::daftar(const QString& nama, const QString& tabel, const QString& teks, qint64 batasByte,
                       const QStringList& urutan, QString* error) {
    if (!namaAman(nama) || !namaAman(tabel)) {
        *error = QStringLiteral("Nama salinan pencarian atau tabel tidak sah");
        return false;
    }
    std::vector<Susun> susun = susunanKolom(db_, tabel, urutan);
    QString kunci;
    for (int i = 0; i < static_cast<int>(susun.size()); ++i) kunci += QStringLiteral(", ") + kutipNama(urutan.at(i));
    const QByteArray sql = (QStringLiteral("SELECT rowid, ") + teks + kunci + QStringLiteral(" FROM ") +
                            kutipNama(tabel) + QStringLiteral(" WHERE rowid >= ? ORDER BY rowid"))
                               .toUtf8();
    auto& s = salinan_[nama.toStdString()];
    if (!s || s->sqlBaca != sql) {
        // Three years of bills (720,000) take about 23 MB.
        s = std::make_unique<Salinan>(batasByte > 0 ? static_cast<std::size_t>(batasByte) : std::size_t{96} << 20);
        s->tabel = tabel.toStdString();
        s->sqlBaca = sql;
        s->jumlahKunci = static_cast<int>(susun.size());
        s->isi.setSusunan(std::move(susun));
    }
    return true;
}

bool SalinanDb::bisaUrut(const QString& nama, const QString& teks) const {
    const auto it = salinan_.find(nama.toStdString());
    if (it == salinan_.end()) return false;
    const SalinanCari& isi = it->second->isi;
    return isi.adaKunci() && !isi.penuh() && isi.jumlahBaris() > 0 &&
           !(isi.banyak() && isi.pola().teks() == teks.toStdString());
}

qint64 SalinanDb::memori() const {
    qint64 n = 0;
    for (const auto& [nama, s] : salinan_) n += static_cast<qint64>(s->isi.memori());
    return n;
}

void SalinanDb::kosongkanSemua() {
    for (auto& [nama, s] : salinan_) s->kosongkan();
}

// Every row this connection writes (the log's entries its triggers write
// included: sqlite3_total_changes counts them too) is forgotten by the
// copies of its table, counted, and kept in the list of rows written in
// the transaction, for a rollback.
void SalinanDb::Panggilan::hookUbah(void* arg, int, const char*, const char* tabel, sqlite3_int64 rowid) {
    auto* d = static_cast<SalinanDb*>(arg);
    ++d->terhook_;
    if (!tabel) return;
    for (auto& [nama, s] : d->salinan_)
        if (strcasecmp(tabel, s->tabel.c_str()) == 0) s->isi.lupakan(rowid);
    if (d->tulisanPenuh_) return;
    if (d->tulisan_.size() >= kTulisanMaks) {
        d->tulisanPenuh_ = true;
        return;
    }
    std::size_t i = 0;
    while (i < d->tabelTulis_.size() && strcasecmp(tabel, d->tabelTulis_[i].c_str()) != 0) ++i;
    if (i == d->tabelTulis_.size()) d->tabelTulis_.emplace_back(tabel);
    d->tulisan_.emplace_back(static_cast<std::uint32_t>(i), rowid);
}

// The copies forget the rows written from the `dari`th on (a copy may have
// read them as they were before the rollback that comes); every row when
// the list of rows written is not whole.
void SalinanDb::lupakanTulisan(std::size_t dari) {
    if (tulisanPenuh_) {
        kosongkanSemua();
        return;
    }
    for (std::size_t i = dari; i < tulisan_.size(); ++i) {
        const char* tabel = tabelTulis_[tulisan_[i].first].c_str();
        for (auto& [nama, s] : salinan_)
            if (strcasecmp(tabel, s->tabel.c_str()) == 0) s->isi.lupakan(tulisan_[i].second);
    }
}

// A new transaction: no row written in it yet, no savepoint.
void SalinanDb::mulaiLagiTulisan() {
    tulisan_.clear();
    tabelTulis_.clear();
    titik_.clear();
    tulisanPenuh_ = false;
    titikPasti_ = true;
}

// "ROLLBACK TO titik": the rows written since the savepoint began are read
// back from the journal (no hook tells it), and the savepoints opened after
// it end. The list keeps those rows: the statement may fail, and a later
// rollback forgets them again at no harm. A savepoint not known (or not
// surely known) forgets every row the transaction wrote.
void SalinanDb::batalSampai(const std::string& titik) {
    auto it = std::find_if(titik_.rbegin(), titik_.rend(), [&](const auto& t) { return t.first == titik; });
    if (!titikPasti_ || it == titik_.rend()) {
        lupakanTulisan(0);
        return;
    }
    lupakanTulisan(it->second);
    titik_.erase(it.base(), titik_.end());
}

// "RELEASE titik": it and the savepoints opened after it end; their rows
// stay the transaction's.
void SalinanDb::lepasTitik(const std::string& titik) {
    auto it = std::find_if(titik_.rbegin(), titik_.rend(), [&](const auto& t) { return t.first == titik; });
    if (it == titik_.rend()) {
        titikPasti_ = false;
        return;
    }
    titik_.erase(std::prev(it.base()), titik_.end());
}

// Whether a statement of the connection other than `ini` is running (a
// statement started inside a running one may fail where it would not alone).
bool SalinanDb::adaPernyataanLain(sqlite3_stmt* ini) const {
    for (sqlite3_stmt* st = sqlite3_next_stmt(db_, nullptr); st; st = sqlite3_next_stmt(db_, st))
        if (st != ini && sqlite3_stmt_busy(st)) return true;
    return false;
}

// A rollback of the whole transaction (a ROLLBACK, or one SQLite makes
// itself: an error, a constraint ON CONFLICT ROLLBACK, RAISE(ROLLBACK)):
// the rows read back from the journal are told by no hook; the copies
// forget those the transaction wrote.
void SalinanDb::Panggilan::hookBatal(void* arg) {
    auto* d = static_cast<SalinanDb*>(arg);
    d->lupakanTulisan(0);
    d->mulaiLagiTulisan();
}

// A statement that begins to run. Outside a transaction, with no other
// statement running, the last transaction has ended (committed, or rolled
// back: told by hookBatal): the list of rows written starts again. A
// savepoint statement (whoever runs it: a nested transaction, a repair, a
// plain statement) moves the list's savepoints; a rollback to one reads
// rows back from the journal as a rollback does, and tells no hook either:
// the copies forget the rows written since, before it runs (it runs in one
// step).
int SalinanDb::Panggilan::jejak(unsigned jenis, void* arg, void* p, void* x) {
    if (jenis != SQLITE_TRACE_STMT) return 0;
    auto* d = static_cast<SalinanDb*>(arg);
    auto* st = static_cast<sqlite3_stmt*>(p);
    const auto* sql = static_cast<const char*>(x);
    // A trigger's statements are told with a comment as their text.
    if (sql != sqlite3_sql(st)) return 0;
    const bool adaTulisan = !d->tulisan_.empty() || !d->titik_.empty() || d->tulisanPenuh_ || !d->titikPasti_;
    if (adaTulisan && sqlite3_get_autocommit(d->db_) && !d->adaPernyataanLain(st)) d->mulaiLagiTulisan();
    const PerintahTitik perintah = bacaPerintahTitik(sql);
    if (perintah.jenis == PerintahTitik::Lain) return 0;
    if (d->adaPernyataanLain(st)) d->titikPasti_ = false;
    const std::string nama = perintah.nama.value_or(std::string());
    switch (perintah.jenis) {
    case PerintahTitik::Buat:
        d->titik_.emplace_back(perintah.nama ? nama : std::string(1, '\0'), d->tulisan_.size());
        break;
    case PerintahTitik::Lepas: d->lepasTitik(nama); break;
    case PerintahTitik::BatalKe:
        if (!perintah.nama) d->titikPasti_ = false;
        d->batalSampai(nama);
        break;
    case PerintahTitik::Lain: break;
    }
    return 0;
}

// Another connection has committed: each copy forgets the rows the log
// names after the last entry it saw; a copy that cannot tell which rows
// moved (its table not logged, no log, the log trimmed past its entry or
// of another file, more rows changed than are worth reading one by one)
// starts again.
void SalinanDb::lupakanDariCatatan() {
    const std::optional<catatan::Entri> akhir = catatan::terakhir(db_);
    std::vector<Salinan*> ikut;
    const catatan::Entri* dari = nullptr;
    for (auto& [nama, s] : salinan_) {
        if (s->isi.jumlahBaris() == 0) continue;
        const qint64 batas = std::max<qint64>(1024, static_cast<qint64>(s->isi.jumlahBaris()) / 16);
        if (!akhir || !s->dicatat || !s->catatan || s->catatan->nomor > akhir->nomor ||
            akhir->nomor - s->catatan->nomor > batas) {
            s->kosongkan();
            continue;
        }
        ikut.push_back(s.get());
        if (!dari || s->catatan->nomor < dari->nomor) dari = &*s->catatan;
    }
    if (ikut.empty()) return;
    // Each copy's own last entry must be there with its sign.
    std::vector<char> dikenal(ikut.size());
    for (std::size_t i = 0; i < ikut.size(); ++i) dikenal[i] = ikut[i]->catatan->nomor == 0;
    const catatan::Entri awal = *dari;
    const bool utuh = catatan::bacaSejak(db_, awal, akhir->nomor, [&](const catatan::Entri& e, const char* tabel,
                                                                     qint64 baris) {
        for (std::size_t i = 0; i < ikut.size(); ++i) {
            Salinan* s = ikut[i];
            if (e.nomor == s->catatan->nomor) dikenal[i] = e == *s->catatan;
            if (e.nomor <= s->catatan->nomor || strcasecmp(tabel, s->tabel.c_str()) != 0) continue;
            if (baris < 0)
                s->isi.kosongkan();
            else
                s->isi.lupakan(baris);
        }
    });
    // Inside this connection's own transaction the log holds its entries
    // not yet committed, which a rollback would hand to the next writer:
    // the mark moves only outside one (the entries are then read again).
    const bool majukan = sqlite3_get_autocommit(db_) != 0;
    for (std::size_t i = 0; i < ikut.size(); ++i) {
        if (!utuh || !dikenal[i])
            ikut[i]->kosongkan();
        else if (majukan)
            ikut[i]->catatan = *akhir;
    }
}

// Makes the copies follow the file before a search reads them: what this
// connection wrote the update hook told already (and, outside a
// transaction, the log's entries it wrote are passed over); what other
// connections committed (data_version moved) the log of changed rows
// tells; anything else (the schema moved, rows written that no hook told,
// the file unreadable) empties every copy.
void SalinanDb::periksa() {
    const qint64 data = pragmaAngka(db_, "PRAGMA data_version");
    const qint64 skema = pragmaAngka(db_, "PRAGMA schema_version");
    const qint64 total = sqlite3_total_changes(db_);
    const bool terbaca = data >= 0 && skema >= 0;
    const bool luar = sqlite3_get_autocommit(db_) != 0;
    // The log's last entry, read once when needed (none inside a
    // transaction of this connection: see lupakanDariCatatan).
    std::optional<catatan::Entri> akhir;
    bool akhirDibaca = false;
    auto akhirCatatan = [&] {
        if (!akhirDibaca && luar) akhir = catatan::terakhir(db_);
        akhirDibaca = true;
        return akhir;
    };
    if (!terbaca || skema != versiSkema_ || total - perubahan_ > terhook_) {
        kosongkanSemua();
    } else if (data != versiData_) {
        lupakanDariCatatan();
    } else if (total != perubahan_ && luar) {
        // Only this connection wrote, and committed: the log's new entries
        // are its own, whose rows the hook told.
        for (auto& [nama, s] : salinan_)
            if (s->catatan && s->isi.jumlahBaris() > 0) s->catatan = akhirCatatan();
    }
    // An empty copy follows the log from its present end on (outside a
    // transaction of this connection: see lupakanDariCatatan).
    for (auto& [nama, s] : salinan_) {
        if (!terbaca) continue;
        if (s->skemaCatatan != skema) {
            s->dicatat = catatan::tabelDicatat(db_, s->tabel);
            s->skemaCatatan = skema;
        }
        if (s->isi.jumlahBaris() > 0) continue;
        s->catatan = s->dicatat ? akhirCatatan() : std::nullopt;
    }
    versiData_ = data;
    versiSkema_ = skema;
    perubahan_ = total;
    terhook_ = 0;
}

// The second connection; nullptr when it cannot be had. It never waits
// for a lock: while the scan that asks holds its read lock, only a writer
// waiting for that very lock can keep it out, and then the rows are read
// on the first connection.
sqlite3* SalinanDb::pembaca() {
    if (dbBaca_ || dbBacaGagal_) return dbBaca_;
    dbBacaGagal_ = true;
    dbBaca_ = bukaKedua_ ? bukaKedua_() : nullptr;
    dbBacaGagal_ = dbBaca_ == nullptr;
    return dbBaca_;
}

// Reads into the copy the text of row `rowid` and of the rows after it the
// copy lacks (a run in rowid order: the next rows a scan asks for), as
// many as kBarisBaca and kByteBaca allow and until the read's deadline.
// The row's match when the copy could not keep it; nullopt when kept, or
// when the read failed (`*gagal`: the connection it failed on).
// The read statement of a copy bound to `rowid` and stepped once (`*rc`),
// on the second connection when it can be, else on `db` (`*dari`: the one
// used); nullptr when it cannot be prepared.
sqlite3_stmt* SalinanDb::mulaiBaca(Salinan& s, long long rowid, sqlite3** dari, int* rc) {
    // Inside a transaction of `db`, only `db` sees what it wrote.
    sqlite3* lain = sqlite3_get_autocommit(db_) ? pembaca() : nullptr;
    sqlite3_stmt* st = lain ? pernyataanBaca(lain, s.sqlBaca, s.bacaLain) : nullptr;
    *dari = lain;
    if (st) {
        sqlite3_bind_int64(st, 1, rowid);
        *rc = sqlite3_step(st);
        if (*rc == SQLITE_ROW || *rc == SQLITE_DONE) return st;
        sqlite3_reset(st);
    }
    *dari = db_;
    st = pernyataanBaca(db_, s.sqlBaca, s.baca);
    if (!st) return nullptr;
    sqlite3_bind_int64(st, 1, rowid);
    *rc = sqlite3_step(st);
    return st;
}

namespace {

// The text (column 1) and packed order values (the columns after it) of
// the row a copy's read statement stands on.
std::string_view teksBaris(sqlite3_stmt* st) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    return {p ? p : "", p ? static_cast<std::size_t>(sqlite3_column_bytes(st, 1)) : 0};
}

std::string kunciBaris(sqlite3_stmt* st, int jumlah) {
    std::string k;
    for (int i = 0; i < jumlah; ++i) tambahKunci(k, sqlite3_column_value(st, 2 + i));
    return k;
}

}  // namespace

std::optional<bool> SalinanDb::bacaKeSalinan(Salinan& s, long long rowid, sqlite3** gagal) {
    sqlite3* dari = nullptr;
    int rc = SQLITE_DONE;
    sqlite3_stmt* st = mulaiBaca(s, rowid, &dari, &rc);
    if (!st) {
        *gagal = db_;
        return std::nullopt;
    }
    std::optional<bool> hasil = false;
    std::size_t dibaca = 0, dilihat = 0;  // bytes read, and at the last look at the clock
    long long akhir = rowid - 1;          // every row up to it is kept
    for (int n = 1; rc == SQLITE_ROW; ++n, rc = sqlite3_step(st)) {
        const sqlite3_int64 r = sqlite3_column_int64(st, 0);
        const std::string_view teks = teksBaris(st);
        if (r != rowid && s.isi.ada(r)) {
            akhir = r;
            break;
        }
        if (!s.isi.simpan(r, teks, kunciBaris(st, s.jumlahKunci))) {
            if (r == rowid) hasil = s.isi.pola().cocok(hurufKecil(teks));
            break;
        }
        akhir = r;
        ++barisDibaca_;
        if (r == rowid) hasil.reset();
        dibaca += teks.size();
        if (n >= kBarisBaca || dibaca >= kByteBaca) break;
        if (dibaca - dilihat >= kBytePeriksa) {
            dilihat = dibaca;
            if (std::chrono::steady_clock::now() >= *tenggat_) break;
        }
    }
    if (rc == SQLITE_DONE) akhir = std::numeric_limits<long long>::max();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        *gagal = dari;
    else if (s.isi.adaKunci())
        s.isi.tercakup(rowid, akhir);
    sqlite3_reset(st);
    return hasil;
}

// SalinanCari::cariUrut() of rows the table still holds: the log of changed
// rows names no deleted row (a scan never asks for one), so the rows found
// are looked up by rowid on the connection (the rows the search reads
// next), and those gone leave the copy. False when not decided (see
// cariUrut) or a look-up failed (`*gagal`).
bool SalinanDb::temukanUrut(Salinan& s, const std::string& mulai, const std::vector<std::int64_t>& dibaca,
                            std::vector<std::int64_t>& temu, bool* lagi, sqlite3** gagal) {
    if (!s.ada) {
        const QByteArray sql = QByteArrayLiteral("SELECT 1 FROM ") + kutipNama(QString::fromStdString(s.tabel)).toUtf8() +
                               QByteArrayLiteral(" WHERE rowid = ?");
        if (!pernyataanBaca(db_, sql, s.ada)) {
            *gagal = db_;
            return false;
        }
    }
    for (bool hilang = true; hilang;) {
        temu.clear();
        if (s.isi.cariUrut(mulai, dibaca, kBatasUrut, *tenggat_, temu, lagi) != SalinanCari::HasilUrut::Siap)
            return false;
        hilang = false;
        for (const std::int64_t r : temu) {
            sqlite3_bind_int64(s.ada, 1, r);
            const int rc = sqlite3_step(s.ada);
            sqlite3_reset(s.ada);
            if (rc == SQLITE_ROW) continue;
            if (rc != SQLITE_DONE) {
                *gagal = db_;
                return false;
            }
            s.isi.lupakan(r);
            s.isi.hilang(r);
            hilang = true;
        }
    }
    return true;
}

// Makes a copy with order values hold every row of its table: the ranges
// of rowids not read whole, then the rows written since they were read.
// False when the read's deadline passed first (after some of the work: the
// next call goes on), the copy cannot take every row, or a read failed
// (`*gagal`).
bool SalinanDb::lengkapi(Salinan& s, sqlite3** gagal) {
    const auto lewat = [this] { return std::chrono::steady_clock::now() >= *tenggat_; };
    for (bool pertama = true; const auto celah = s.isi.celah(); pertama = false) {
        if (s.isi.penuh() || (!pertama && lewat())) return false;
        sqlite3* dari = nullptr;
        int rc = SQLITE_DONE;
        sqlite3_stmt* st = mulaiBaca(s, celah->first, &dari, &rc);
        if (!st) {
            *gagal = db_;
            return false;
        }
        // The last rowid the read covers; none yet (the range may begin at
        // the smallest rowid, which has no rowid before it).
        std::optional<long long> akhir;
        std::size_t dibaca = 0;
        for (int n = 1; rc == SQLITE_ROW; ++n, rc = sqlite3_step(st)) {
            const sqlite3_int64 r = sqlite3_column_int64(st, 0);
            if (r > celah->second) {
                rc = SQLITE_DONE;  // the range ends before this row
                break;
            }
            if (!s.isi.ada(r)) {
                const std::string_view teks = teksBaris(st);
                if (!s.isi.simpan(r, teks, kunciBaris(st, s.jumlahKunci))) break;
                ++barisDibaca_;
                dibaca += teks.size();
            }
            akhir = r;
            if (n >= kBarisBaca || dibaca >= kByteBaca) break;
        }
        if (rc == SQLITE_DONE) akhir = celah->second;
        sqlite3_reset(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            *gagal = dari;
            return false;
        }
        if (akhir) s.isi.tercakup(celah->first, *akhir);
    }
    const std::vector<std::int64_t> ulang(s.isi.ulang().begin(), s.isi.ulang().end());
    for (std::size_t i = 0; i < ulang.size(); ++i) {
        if (i % 64 == 63 && lewat()) return false;
        sqlite3* dari = nullptr;
        int rc = SQLITE_DONE;
        sqlite3_stmt* st = mulaiBaca(s, ulang[i], &dari, &rc);
        if (!st) {
            *gagal = db_;
            return false;
        }
        bool ok = true;
        if (rc == SQLITE_ROW && sqlite3_column_int64(st, 0) == ulang[i]) {
            ok = s.isi.simpan(ulang[i], teksBaris(st), kunciBaris(st, s.jumlahKunci));
            barisDibaca_ += ok ? 1 : 0;
        } else if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            s.isi.hilang(ulang[i]);
        } else {
            *gagal = dari;
        }
        sqlite3_reset(st);
        if (!ok || *gagal) return false;
    }
    return !s.isi.penuh();
}

// "cari_salinan(nama, rowid, teks)": 1 when the searched text of the row
// holds `teks` as "text LIKE '%' || teks || '%'" would find it, else 0;
// read from the copy `nama` (Conn::daftarSalinanCari), which takes the
// rows it lacks from the table as they are asked for. NULL (undecided)
// when the read's deadline ("tenggat()") passed while the copy matched the
// rows before this one. A pattern longer than LIKE takes is LIKE's error.
// The copy a call names (an error of the call when none has that name).
SalinanDb::Salinan* SalinanDb::Panggilan::salinanDari(sqlite3_context* ctx, sqlite3_value* nama) {
    auto* d = static_cast<SalinanDb*>(sqlite3_user_data(ctx));
    const auto* n = reinterpret_cast<const char*>(sqlite3_value_text(nama));
    const auto it = d->salinan_.find(n ? n : "");
    if (it != d->salinan_.end()) return it->second.get();
    sqlite3_result_error(ctx, "cari_salinan: salinan tidak terdaftar", -1);
    return nullptr;
}

// Whether the searched text is one LIKE takes: the pattern it would be
// given, '%' || teks || '%', within SQLite's limit (else LIKE's error).
bool SalinanDb::Panggilan::polaSah(sqlite3_context* ctx, sqlite3_value* teks) {
    auto* d = static_cast<SalinanDb*>(sqlite3_user_data(ctx));
    if (static_cast<qint64>(sqlite3_value_bytes(teks)) + 2 <= sqlite3_limit(d->db_, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
        return true;
    sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
    return false;
}

void SalinanDb::Panggilan::fungsiCari(sqlite3_context* ctx, int, sqlite3_value** a) {
    auto* d = static_cast<SalinanDb*>(sqlite3_user_data(ctx));
    auto* s = static_cast<Salinan*>(sqlite3_get_auxdata(ctx, 0));
    if (!s) {
        s = salinanDari(ctx, a[0]);
        if (!s) return;
        sqlite3_set_auxdata(ctx, 0, s, nullptr);
    }
    if (sqlite3_value_type(a[2]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!sqlite3_get_auxdata(ctx, 2)) {
        // The first row of this read (the text is a bound value: its mark
        // lasts as long as the statement runs).
        if (!polaSah(ctx, a[2])) return;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(a[2]));
        d->periksa();
        s->isi.setPola(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(a[2]))));
        sqlite3_set_auxdata(ctx, 2, d, nullptr);
    }
    const sqlite3_int64 rowid = sqlite3_value_int64(a[1]);
    if (!s->isi.ada(rowid)) {
        sqlite3* gagal = nullptr;
        const std::optional<bool> langsung = d->bacaKeSalinan(*s, rowid, &gagal);
        if (gagal) {
            // The reason of the connection the read failed on.
            sqlite3_result_error(ctx, sqlite3_errmsg(gagal), -1);
            sqlite3_result_error_code(ctx, sqlite3_extended_errcode(gagal));
            return;
        }
        if (langsung) {
            sqlite3_result_int(ctx, *langsung ? 1 : 0);
            return;
        }
    }
    const std::optional<bool> cocok = s->isi.cocokSebelum(rowid, *d->tenggat_);
    if (cocok)
        sqlite3_result_int(ctx, *cocok ? 1 : 0);
    else
        sqlite3_result_null(ctx);
}

// "cari_salinan_urut(nama, teks, dibaca, k1, …, kn)": the rows of the copy
// `nama` (registered with its list's n order values) whose text holds
// `teks` as cari_salinan() finds them, in the list's order, that come after
// the order values k1 … kn (as the file holds them): those greater, and
// those equal whose rowid is not in `dibaca` (",r1,r2,"). At most
// kBatasUrut entries of kLebarRowid + 1 characters: '1' and the rowid of a
// row found; then, when more rows come after them, '0' and the last rowid
// again. 'S' alone when the copy could not decide within the read's
// deadline ("tenggat()": it goes on in the next call) or cannot take every
// row, or when too many rows are found to be worth ordering: the caller
// reads on from where it stood. An empty text when no row comes; NULL for a
// NULL `teks`. Before it decides, the copy reads from the table the rows it
// lacks: the rows written since (often none) and any range of rows it never
// read; an empty copy (one that started again) decides nothing.
void SalinanDb::Panggilan::fungsiUrut(sqlite3_context* ctx, int n, sqlite3_value** a) {
    auto* d = static_cast<SalinanDb*>(sqlite3_user_data(ctx));
    Salinan* s = n >= 3 ? salinanDari(ctx, a[0]) : nullptr;
    if (!s) {
        if (n < 3) sqlite3_result_error(ctx, "cari_salinan_urut: argumen kurang", -1);
        return;
    }
    if (!s->isi.adaKunci() || n - 3 != s->jumlahKunci) {
        sqlite3_result_error(ctx, "cari_salinan_urut: salinan tanpa nilai urutan", -1);
        return;
    }
    if (sqlite3_value_type(a[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!polaSah(ctx, a[1])) return;
    d->periksa();
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(a[1]));
    s->isi.setPola(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(a[1]))));
    std::string mulai;
    for (int i = 3; i < n; ++i) tambahKunci(mulai, a[i]);
    sqlite3* gagal = nullptr;
    std::vector<std::int64_t> temu;
    bool lagi = false;
    // A copy that started again (empty) is not read whole first: the scan
    // that reads it as it goes shows rows sooner (the caller reads on with
    // it, Conn::salinanCariUrut being false then).
    const bool siap = s->isi.jumlahBaris() > 0 && d->lengkapi(*s, &gagal) &&
                      d->temukanUrut(*s, mulai, rowidDaftar(a[2]), temu, &lagi, &gagal);
    if (gagal) {
        sqlite3_result_error(ctx, sqlite3_errmsg(gagal), -1);
        sqlite3_result_error_code(ctx, sqlite3_extended_errcode(gagal));
        return;
    }
    std::string hasil;
    auto tambah = [&](char tanda, std::int64_t r) {
        char b[kLebarRowid + 2];
        std::snprintf(b, sizeof b, "%c%0*lld", tanda, kLebarRowid, static_cast<long long>(r));
        hasil += b;
    };
    if (!siap) tambah('S', 0);
    for (const std::int64_t r : temu) tambah('1', r);
    if (lagi && !temu.empty()) tambah('0', temu.back());
    sqlite3_result_text(ctx, hasil.data(), static_cast<int>(hasil.size()), SQLITE_TRANSIENT);
}

}  // namespace vandrel::db::detail
