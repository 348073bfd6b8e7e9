#pragma once
// The database layer: the only code in the program that talks to SQLite
// (SQLCipher, an encrypted SQLite 3.15). Everything else reads and writes the
// database through the small types below.
//
//   auto conn = std::make_shared<db::Conn>();       // unopened
//   if (!conn->buka(path, password)) show(conn->error());
//   conn->exec("UPDATE MasterWilayah SET Nama = ? WHERE Kode = ?", {nama, kode});
//   db::RecordSet rs = conn->query("SELECT * FROM MasterWilayah WHERE Kode = ?", {kode});
//   for (const auto& row : rs.baris) … rs.nilai(0, "Nama") …
//   db::Stmt st = conn->prepare("SELECT Kode, Nama FROM MasterPelanggan");
//   while (st.next()) { st.value(0); st.value("Nama"); }
//   { db::Transaksi t(*conn); …writes…; if (!t.commit()) report(); }  // else rolled back
//
// Rules the layer keeps for every caller:
// - Values always travel as bound parameters (positional "?"). Text is bound
//   as UTF-8 text (a TeksMentah as its bytes); a null QVariant binds NULL; bool and integers bind as
//   integers; QDateTime and QDate bind as "yyyy-MM-dd HH:mm:ss" text (see
//   tulisTanggalWaktu). Table and column names never come from outside: they
//   come from fixed lists in the code, and namaAman() tells a plain
//   identifier.
// - Reading: INTEGER columns give qlonglong, REAL give double, TEXT give
//   QString, BLOB give QByteArray, NULL gives a null QVariant (isNull()).
// - A connection opens an existing file read-write and never creates one. A
//   missing, read-only (the file or its folder), locked or wrongly keyed file
//   is a failed open with an Indonesian error text in error().
// - Several programs may use one file. A call that meets another
//   connection's lock waits for it (another copy's save, a slice of its
//   fill) and says "dikunci" only after batasTungguKunci() ms; meanwhile
//   the waiting hook (setPenungguKunci: the screens' wait cursor) is told.
//   A fill reads in slices and ends its statement between them (see
//   IrisanIsi), so no read lock is held while a screen paints.
// - The file key: SQLCipher would stretch the password on every open
//   (tens of ms). Instead the layer derives a 256-bit raw key from the
//   password and the file's own 16-byte salt (the file's first 16 bytes) with
//   Argon2id (libsodium) once per process, keeps it in memory only, and opens
//   with the raw key; a repeated open then costs about a millisecond. Keys
//   and passwords are never logged, shown or written anywhere.
// - "text LIKE pattern [ESCAPE e]" answers exactly as SQLite's LIKE, but in
//   time that grows at most with the text's length times the pattern's
//   (SQLite's own takes time exponential in the number of '%', so that a
//   typed search like "a%a%a%a%b" could hold a window for seconds per row).
//   Being a function of the program's, it uses no index: a LIKE whose
//   pattern begins with a constant prefix is not looked up along an index.
// - Single-threaded: use a connection on the thread that made it
//   (Conn::hentikan excepted).
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vandrel::db {

// Texts of date-time columns: "yyyy-MM-dd HH:mm:ss", so that ranges compare
// as text. An invalid QDateTime writes as the empty text; reading accepts
// the same form (and "yyyy-MM-dd" alone, as midnight) and gives an invalid
// QDateTime for anything else.
QString tulisTanggalWaktu(const QDateTime& t);
QDateTime bacaTanggalWaktu(const QVariant& v);

// True for a plain identifier [A-Za-z_][A-Za-z0-9_]* of at most 64
// characters: the only table and column names the layer lets into SQL text.
bool namaAman(const QString& nama);
// The identifier in double quotes, for SQL text; empty when not namaAman.
QString kutipNama(const QString& nama);
// `teks` as an SQL string literal ('…', a quote inside doubled), only for
// text that cannot be bound: a value in the body of a trigger. Empty when
// `teks` holds a NUL (SQL text ends there).
QString kutipTeks(const QString& teks);

class Conn;

// An object of the file's schema as sqlite_master keeps it.
struct ObjekSkema {
    bool ada = false;  // an object of that kind and name is there
    QByteArray sql;    // the SQL text it was made with (empty for one SQLite made itself)
};
// The object of the kind `jenis` ("table", "index", "trigger", "view")
// named `nama` (without regard to ASCII case, as SQLite compares names);
// nothing when the schema cannot be read (the reason in c.error()).
[[nodiscard]] std::optional<ObjekSkema> objekSkema(Conn& c, const char* jenis, const QString& nama);

// Every value of `kolom` in `tabel` once (no NULL), in the column's order: a
// DISTINCT read of the column along its index, going on from the last value
// read. While values are held by few rows each (customers' codes) SQLite
// walks the index entries and passes over the equal ones; once a value took
// many entries (months, statuses: thousands of rows each) every next value
// is one seek past the last (a few page reads) instead of a walk over its
// rows. Nothing when the read failed. LangkahBerbeda (below) reads the same
// in steps.
[[nodiscard]] std::optional<QStringList> nilaiBerbeda(Conn& c, const QString& tabel, const QString& kolom);

// Bytes SQLite holds in memory now, over every connection (mostly their
// caches of decrypted pages).
qint64 memoriSqlite();
// How many times a connection's page cache was emptied whole since the
// program started (SQLite empties it at the next read after another
// connection's commit): the memory its pages held is free in the heap, and
// the cache takes as much again as it reads on.
std::uint64_t cacheDikosongkan();
// The page cache a connection keeps, in KiB, for a database file of
// `ukuranFile` bytes.
qint64 cacheKiB(qint64 ukuranFile);

// How long a call waits for a lock another connection holds before it
// fails as locked (5000 ms unless set).
void setBatasTungguKunci(int ms);
int batasTungguKunci();
// Told true when a call begins to wait for another connection's lock, and
// false when that wait ends (the lock taken or given up). One for the
// process; none by default. Told only for calls on the application's own
// thread (a worker's connection waits without it).
void setPenungguKunci(std::function<void(bool)> f);
// The waiting hook set now (empty when none).
std::function<void(bool)> penungguKunci();

// While one lives on a thread, a call there that meets another
// connection's lock gives up within `batasMs` instead of batasTungguKunci()
// and tells no waiting hook: work on the interface thread that tries again
// from the event loop (a fill's slice, a look-up, a save behind its wait
// window) runs its statements under one, so that another copy's long write
// never holds the window. terkunci() tells whether a call in its scope
// failed on a lock (given up, or SQLite's busy at once): the work then
// tries again later instead of showing the failure. Scopes nest; an inner
// one's lock failure counts for the outer ones too.
//
//   db::TungguSingkat t;
//   if (!bacaIrisan(conn)) { if (t.terkunci()) cobaLagiNanti(); else lapor(); }
class TungguSingkat {
public:
    static constexpr int kBatasMs = 5;
    explicit TungguSingkat(int batasMs = kBatasMs);
    ~TungguSingkat();
    TungguSingkat(const TungguSingkat&) = delete;
    TungguSingkat& operator=(const TungguSingkat&) = delete;
    bool terkunci() const { return terkunci_; }
    // Forgets a lock failure met so far (before the next try).
    void lupakan() { terkunci_ = false; }
    int batasMs() const { return batasMs_; }
    // The innermost scope living on this thread (none: nullptr).
    static TungguSingkat* aktif();
    // Marks the scopes living on this thread: a call failed on a lock.
    static void catatTerkunci();

private:
    TungguSingkat* luar_;
    int batasMs_;
    bool terkunci_ = false;
};

// The rule of every work on the interface thread that tries again after
// another copy's lock (a save, a look-up, a list's fill): the next try
// comes jedaMs() later from the event loop, and the work gives up once the
// limit (batasTungguKunci() unless set) has passed since its first try that
// met the lock. One per work; lupakan() once a try got through, so that a
// later lock counts anew.
//
//   if (!baca() && t.terkunci()) { if (jam.lagi()) timer.start(jam.jedaMs()); else lapor(); }
class JamCoba {
public:
    // The wait before the next try: kJedaAwalMs while the lock has been met
    // for less than kAwalMs, then kJedaMs. Most locks met are another
    // copy's commit, which keeps the file for a few milliseconds (its
    // journal and pages written and synced): a fill that waited kJedaMs for
    // each lost that much per commit of a writer behind it. A long lock
    // (an import) costs a few quick tries first, the window answering
    // between two (each try gives up within TungguSingkat's few ms).
    static constexpr int kJedaMs = 20;
    static constexpr int kJedaAwalMs = 1;
    static constexpr int kAwalMs = 40;
    int jedaMs() const;
    explicit JamCoba(int batasMs = -1) : batasMs_(batasMs) {}
    // A try met the lock: whether the work tries again (the clock starts
    // at the first such try).
    bool lagi();
    // Whether the limit has passed since the first try that met the lock
    // (false before any): the next try is then the last one.
    bool habis() const;
    bool berjalan() const { return mulaiMs_ >= 0; }
    void lupakan() { mulaiMs_ = -1; }
    void setBatas(int ms) { batasMs_ = ms; }

private:
    int batas() const;
    int batasMs_;
    qint64 mulaiMs_ = -1;  // the steady clock at the first lock met (-1: none)
};

namespace detail {
struct Handle;
struct Sambungan;
}

// What opens another connection on the file a connection has open, with
// its key: taken on the connection's own thread (Conn::kunciBuka) and used
// on another (Conn::buka), for long work beside the screen on a connection
// of its own. The raw key stays in memory only and is wiped with it.
struct KunciBuka;

// Rows read at once: column names and rows of values, for small reads.
struct RecordSet {
    QStringList kolom;
    std::vector<QVariantList> baris;

    bool kosong() const { return baris.empty(); }
    int jumlah() const { return static_cast<int>(baris.size()); }
    // Column position by name (case-insensitive), -1 when there is none.
    int indeks(const QString& nama) const;
    // The value of one cell; a null QVariant when the row or column is absent.
    QVariant nilai(int row, int col) const;
    QVariant nilai(int row, const QString& nama) const;
};

// Text as the file holds it, byte for byte: not always UTF-8 (another
// program may have written any bytes), a NUL kept. Read by
// Stmt::nilaiMentah and bound by Stmt::bind as that same text, never turned
// into a QString on the way, so that a read can go on from a value it read
// (the next slice of a list). Text typed or imported is bound as QString.
struct TeksMentah {
    QByteArray bait;
    // Equal by their bytes (so also as QVariants).
    friend bool operator==(const TeksMentah&, const TeksMentah&) = default;
};

// A prepared statement. Move-only; it keeps its connection's handle alive.
class Stmt {
public:
    Stmt() = default;
    Stmt(Stmt&& o) noexcept;
    Stmt& operator=(Stmt&& o) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt();

    // False when preparing failed (see error()).
    bool ok() const { return st_ != nullptr; }
    // Binds the value at position idx (1-based). False on failure. A text
    // holding a NUL is refused (SQLite's length() and LIKE would stop at
    // it), but not a TeksMentah, which binds its bytes as they are.
    [[nodiscard]] bool bind(int idx, const QVariant& v);
    // Binds UTF-8 text that is not copied: it must stay unchanged until the
    // statement is reset and bound anew or destroyed (for bulk writes from a
    // table kept in memory). Refuses a NUL as bind() does.
    [[nodiscard]] bool bindTeksTetap(int idx, std::string_view utf8);
    // Binds all values from position 1 on.
    [[nodiscard]] bool bindSemua(const QVariantList& params);
    // Steps to the next row: true when a row is ready. False at the end or on
    // failure; failed() tells them apart. Fails, saying that the file was
    // replaced, once its connection reads another file put at its path (see
    // Conn::buka): a statement never reads the old file after that.
    bool next();
    // Runs the statement to its end (for writes); true on success.
    [[nodiscard]] bool exec();
    // Back to the start, keeping the bound values. Its false repeats the
    // last step's failure, already reported by that step: callers that only
    // end the statement may ignore it.
    bool reset();
    bool failed() const { return failed_; }
    // Whether the last failure was of the values bound (a constraint, a
    // value too large or of the wrong kind, a NUL in text), not of the file.
    bool gagalNilai() const { return gagalNilai_; }

    int columnCount() const;
    QString columnName(int i) const;
    // The column's declared type as written in its table ("TEXT", …), empty
    // for an expression.
    QString declType(int i) const;
    // Column position by name (case-insensitive), -1 when there is none.
    int columnIndex(const QString& name) const;
    QVariant value(int i) const;
    QVariant value(const QString& name) const;
    // The column's value as a whole number, without a QVariant (0 for NULL;
    // text as SQLite turns it into a number): for rowids read row by row.
    qint64 bulat(int i) const;
    bool isNull(int i) const;
    // The steps of SQLite's program this statement has run since the last
    // call that asked them reset (`ulang`): the work a row took, to choose
    // between two ways of reading.
    int langkahMesin(bool ulang);
    // The column's value of the current row as UTF-8 text, without a copy:
    // valid until the next step, reset or read of the same column in
    // another form. Null gives nullptr with *len 0.
    const char* teksMentah(int col, int* len) const;
    // teksMentah() of the first `n` columns at once (at most columnCount()):
    // p[i] and len[i] for column i. The number of columns read.
    int teksMentahBaris(int n, const char** p, int* len) const;
    // The column's value as the file holds it, to be bound again unchanged:
    // text as a TeksMentah (its stored bytes), the rest as value() gives it.
    // Nothing is converted: a blob stays a blob for later reads of the row.
    QVariant nilaiMentah(int i) const;
    // The bytes of the column's value as the file holds them, without a
    // copy or a conversion (valid until the next step or reset): text (not
    // always UTF-8, NULs kept) and blob as stored, a number as its text; a
    // null view for NULL. For comparing values row by row at little cost.
    QByteArrayView baitMentah(int i) const;
    // The column's stored bytes when its value is a text, without a copy or
    // a conversion (valid until the next step or reset); std::nullopt for
    // any other value, read nothing.
    std::optional<QByteArrayView> teksTersimpan(int i) const;
    QString error() const { return error_; }

    // A query's condition may call "tenggat()": 1 once the time `t` set here
    // (on the statement's connection) has passed, else 0. A read that finds
    // few rows ends its scan on time that way (the row it stopped at is
    // given as a row) and goes on later from that row.
    void setTenggat(std::chrono::steady_clock::time_point t);
    void hapusTenggat();

private:
    friend class Conn;
    // Notes a failure of SQLite's code `rc`, or of a text value holding a
    // NUL; false.
    bool gagalRc(int rc);
    bool gagalNul();
    std::shared_ptr<detail::Handle> h_;
    sqlite3_stmt* st_ = nullptr;
    bool failed_ = false;
    bool gagalNilai_ = false;
    QString error_;
};

// What a connection has seen of its file and written to it at one moment.
// Rows read under one mark are what a new read gives as long as nothing
// moved since; Conn::hanyaTransaksiTerakhirSejak tells the one case where
// something moved in a known way.
struct Tanda {
    quint64 sambungan = 0;   // the open it belongs to; 0: none (never matches)
    qint64 versiData = -1;   // PRAGMA data_version: moves when another connection commits
    qint64 versiSkema = -1;  // PRAGMA schema_version
    qint64 perubahan = -1;   // rows this connection has written since it opened
    quint64 transaksi = 0;   // write transactions (Transaksi) it has committed
};

// Column description from the table's schema.
struct InfoKolom {
    QString nama;
    QString tipe;        // declared type
    bool notNull = false;
    bool primaryKey = false;
};

// One connection to a database file. Held by std::shared_ptr; a
// default-constructed connection is unopened and every query on it fails
// with an error text.
class Conn {
public:
    Conn();
    ~Conn();
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;

    // Opens an existing keyed database file read-write (see the rules at the
    // top). Closes what was open before. False with error() on failure.
    // A connection opened so follows the file at its path: when another file
    // is renamed over the open one (a backup put back with mv, a sync tool
    // writing a new file and renaming it), the next statement outside a
    // transaction (prepare, exec, query, a Transaksi begun, masihBerlaku)
    // notices it and opens that file in its place with the same key. From
    // then on nothing of the connection reads the old file: a statement
    // prepared on it before fails as the file replaced (its holder prepares
    // it again, see masihBerlaku), its copies of searched text are dropped
    // and start again on the new file, and a mark taken before matches
    // nothing after. The first write after it is refused once, saying that
    // the file was replaced: what a screen shows was read from the old file.
    // A file there that does not open (another key, damaged, kept locked by
    // another program) is not followed: the connection goes on reading the
    // old file and SQLite refuses every write to it as the file replaced.
    // Such a file is tried again without waiting for its lock, and no sooner
    // than a few seconds (by Jam's clock) after its last try, unless another
    // file (another device, inode or salt) is put at the path meanwhile.
    // A transaction begun on the old file never commits into it: its commit
    // fails, rolled back, saying that the file was replaced (see Transaksi).
    // The file is known by its device, inode and salt, taken from the file
    // the handle opened (not from the path afterwards: a file renamed over
    // the path while the open waited for a lock is followed). While a write
    // transaction of the program (any connection, any thread) is open on
    // the file that was at the path, its journal lies there: no connection
    // opens the new file until that transaction has ended (the follow reads
    // the old file meanwhile; an open waits as for a lock, then fails as
    // busy). Nothing at the path any more (the file removed or moved away):
    // statements and saves fail saying the file is gone, until a file is
    // there again.
    [[nodiscard]] bool buka(const QString& path, const QString& password);
    // Opens the file `k` was taken from, with its key (no key derivation):
    // false with error() as above, and when the file at that path is no
    // longer that file (removed, or another put in its place; nothing of
    // such a file is read). `pengawas`
    // (optional) is the connection's watcher (setPengawasLangkah) from its
    // first statement on: a true gives the opening up, a wait for another
    // connection's lock included (failed as locked).
    [[nodiscard]] bool buka(const KunciBuka& k, std::function<bool()> pengawas = {});
    // For another connection on this file (nullptr when not open).
    std::shared_ptr<const KunciBuka> kunciBuka() const;
    // Creates a new, empty keyed database file at path (mode 0600). Refuses
    // an existing file. Does not open it: call buka() afterwards.
    [[nodiscard]] static bool buat(const QString& path, const QString& password, QString* error = nullptr);

    bool terbuka() const;
    void tutup();
    // A new connection object on the SQLite connection `lain` has open: its
    // pages already read and decrypted; one connection for both, so a
    // transaction begun through one is the other's too (it sees what that
    // one wrote, and writes into it without a wait for its lock). They
    // follow the file at the path as one (see buka): the first of them to
    // notice another file there opens it for all, hands the copies of
    // searched text over once, and the first write after it is refused once,
    // through whichever object it comes. Each keeps its own error(). It stays
    // open as long as any object on it does (tutup closes only the object).
    // nullptr when `lain` is not open.
    static std::shared_ptr<Conn> bersama(const Conn& lain);

    // A copy of searched text for "cari_salinan(nama, rowid, ?)" in a query
    // on `tabel`: 1 for a row whose text `teks` (an SQL expression over the
    // row's columns, made by the program, never from outside) holds the
    // bound text as "teks LIKE '%' || ? || '%'" finds it, else 0 (NULL for
    // a NULL text). The copy keeps each row's text compressed in memory,
    // read from the table the first time the row is asked for: a search
    // asked again reads only the rowids of the rows it walks, not the wide
    // rows themselves. Rows this connection writes (told by its update
    // hook) are the only ones read again after its own save; when another
    // connection has committed, the copy forgets the rows the log of
    // changed rows names (buatCatatanUbah, in catatanubah.h), or starts again when it
    // cannot tell which rows moved (no log, the log trimmed past what it
    // saw or of another file put in place of this one, many rows changed,
    // the schema changed); when a transaction is rolled back (by any
    // statement, or by SQLite itself on an error), or any statement rolls
    // back to a savepoint (a Transaksi inside another, or "ROLLBACK TO" run
    // as a statement of its own), the copy forgets only the rows this
    // connection wrote since the transaction or the savepoint began: a
    // refused save that wrote nothing costs it nothing.
    // A name given again with another `teks` starts again too. False when
    // the connection is not open or a name is not a plain identifier. A
    // bound text longer than LIKE takes (its pattern '%' || text || '%' over
    // SQLite's limit) fails the query with LIKE's error.
    // Undecided rows: when the read has a deadline (Stmt::setTenggat) that
    // passes while the copy is reading or matching the rows before the row
    // asked for, "cari_salinan()" gives NULL for that row: neither found nor
    // not found. The row is to be asked for again (by a later read, after
    // the deadline was moved or cleared); the copy goes on from where it
    // stopped (inside one long row's match too), and each call gets further,
    // so asking again always ends. Reading and matching look at the clock by
    // the bytes they handle, so no text's length holds a read long past its
    // deadline. Without a deadline, or once it is cleared, every row gets 1
    // or 0.
    // The rows are read on a second connection of the file's own (so the
    // wide rows do not push the list's index out of the first one's cache),
    // opened when first needed and only when the file at the path is still
    // the one this connection opened; otherwise, and inside a transaction,
    // on this connection. A read that fails gives the reason of the
    // connection it failed on.
    // `batasByte` (> 0) bounds the copy's memory (rows beyond are read from
    // the table each time).
    // `urutan` (optional): the columns a list of the table orders by (then
    // the rowid): the copy keeps each row's values of them too, and
    // "cari_salinan_urut(nama, ?, dibaca, k1, …)" gives the rows found in
    // that order, read from the copy alone (see SalinanDb), so that a search
    // reads from the table only the rows it finds.
    [[nodiscard]] bool daftarSalinanCari(const QString& nama, const QString& tabel, const QString& teks,
                                         qint64 batasByte = 0, const QStringList& urutan = {});
    // Whether "cari_salinan_urut()" of the copy `nama` is worth asking for
    // the text `teks`: the copy keeps order values, holds rows already, has
    // memory for every row and did not find too many rows for that text.
    bool salinanCariUrut(const QString& nama, const QString& teks) const;
    // Bytes the copies hold.
    qint64 memoriSalinanCari() const;
    // Rows read from the tables into the copies since the connection opened.
    qint64 barisDibacaSalinanCari() const;
    // Whether the open file can still be used as opened: the file at path()
    // has the device and inode of the file the connection reads (no other
    // file can have them while that one is open, so it is neither removed
    // nor replaced), and it and its folder can still be written. Looks only;
    // follows nothing.
    bool masihFileYangSama() const;
    // Which open of a file the connection reads now: a number of the
    // process's own for each file opened or followed at the path, never
    // given twice; 0 when not open. A screen keeps it with what it read.
    quint64 nomorBuka() const;
    // What a screen shows was read from the open `nomor` (nomorBuka() after
    // its read). When that is the file the connection reads now, its first
    // write there is not refused for the file put in place of the old one
    // (see bersama): the screen shows the new file's data already.
    void terimaFileBaru(quint64 nomor);
    QString path() const;
    QString error() const { return error_; }
    // The last buka() failed because another connection kept the file
    // locked for longer than batasTungguKunci().
    bool sibuk() const { return sibuk_; }

    // Ends the statement running on this connection now (it fails as
    // interrupted; a write inside a transaction rolls the whole transaction
    // back), and any other this connection starts before that one has
    // ended. Nothing when none runs. The one call that may be made from
    // another thread than the connection's, while the connection stays open
    // (the caller keeps it from being opened, closed or destroyed meanwhile).
    void hentikan() const;
    // `berhenti` is asked on the connection's own thread every `langkah`
    // steps of a running statement (a long CREATE INDEX included); true ends
    // the statement as hentikan() does. An empty function stops the asking.
    // Unlike hentikan(), nothing set between two statements is missed. A
    // wait for another connection's lock asks it too, and gives up (busy)
    // on a true.
    void setPengawasLangkah(std::function<bool()> berhenti, int langkah = 1000);

    Stmt prepare(const QString& sql);
    // Whether `st`, prepared on this connection before and kept across
    // calls, still reads the file the connection reads: false once the
    // connection has followed another file at its path (looked at now, as
    // prepare does), and for a failed statement or one of another open. Its
    // holder prepares it again on a false.
    bool masihBerlaku(const Stmt& st);
    // Runs one statement with bound values; true on success.
    [[nodiscard]] bool exec(const QString& sql, const QVariantList& params = {});
    // Reads every row of one query. ok (optional) tells success; a failed
    // query gives an empty record set.
    RecordSet query(const QString& sql, const QVariantList& params = {}, bool* ok = nullptr);
    // The first column of the first row; nullopt when the query failed, a
    // null QVariant when it gave no row.
    [[nodiscard]] std::optional<QVariant> scalar(const QString& sql, const QVariantList& params = {});
    // Rows changed by the last write.
    int changes() const;
    qint64 lastInsertRowid() const;
    // Whether a transaction is open on this connection.
    bool dalamTransaksi() const;

    // The mark of this moment (an unmatched one when the connection is not
    // open or the file cannot be read).
    Tanda tanda();
    // True when, since `dulu` (a mark of this same open), the file changed
    // only through the write transaction (Transaksi) this connection
    // committed last: no other connection committed (their commits move
    // data_version; ours do not), the schema stayed, and this connection
    // wrote nothing outside that one transaction. Rows read at `dulu` plus
    // what that transaction wrote are then what a new read would give.
    bool hanyaTransaksiTerakhirSejak(const Tanda& dulu);
    // True when nothing moved since `dulu` (a mark of this same open): no
    // commit of another connection, the same schema, no row written here.
    // Rows read at `dulu` are what a new read gives.
    bool tidakBerubahSejak(const Tanda& dulu);

    // Schema reads: whether a table exists, and its columns in order (nullopt
    // when the name is not an identifier or the read fails; empty when the
    // table does not exist).
    bool adaTabel(const QString& tabel);
    [[nodiscard]] std::optional<std::vector<InfoKolom>> kolomTabel(const QString& tabel);

private:
    friend class Stmt;
    friend class Transaksi;
    friend std::optional<ObjekSkema> objekSkema(Conn& c, const char* jenis, const QString& nama);
    void setError(const QString& e) const { error_ = e; }
    // The handle `h` (bukaFile) made ready with the key `kunci`, its first
    // read done. `tungguKunci` false: a lock another connection keeps, or a
    // write transaction of the program on the file that was at the path,
    // fails the open as busy at once, without the wait. False with error().
    bool siapkan(detail::Handle& h, const std::array<unsigned char, 32>& kunci, std::function<bool()> pengawas,
                 bool tungguKunci, qint64 ukuran);
    // The handle now (shared with the objects made by bersama).
    const std::shared_ptr<detail::Handle>& h() const;
    // Follows another file put at the path (see buka); false when nothing
    // is at the path any more.
    bool ikutiFileDiPath();
    bool cobaIkuti(std::shared_ptr<detail::Handle> baru, qint64 ukuran);
    // After the connection followed another file at its path: true once,
    // with the reason in error(), for the write that is refused.
    bool tolakTulisPertama();
    // At the commit of a transaction: true when the file at the path is no
    // longer the open one, the transaction rolled back by `batalkan` and
    // the reason in error().
    bool tolakCommitFileLain(const std::function<void()>& batalkan);
    // The handle and the follow of the file at the path, shared by the
    // objects on one SQLite connection (bersama).
    std::shared_ptr<detail::Sambungan> s_;
    mutable QString error_;
    bool sibuk_ = false;
};

// BEGIN IMMEDIATE … COMMIT; rolled back in the destructor unless committed.
// A commit finds the file at the connection's path first: when another file
// was put there since the transaction began (or the file was removed), the
// transaction is rolled back instead, commit() is false and the error says
// that the file was replaced (a connection that follows its path then reads
// the new file, and the save may be tried again there).
// Inside an open transaction it becomes a savepoint of that transaction, so
// routines that write in one transaction can be called from another. A
// savepoint may also be run as plain statements ("SAVEPOINT s", "ROLLBACK TO
// s", "RELEASE s"): whichever way a connection's rows are rolled back, its
// copies of searched text follow (see Conn::daftarSalinanCari).
class Transaksi {
public:
    explicit Transaksi(Conn& c);
    ~Transaksi();
    Transaksi(const Transaksi&) = delete;
    Transaksi& operator=(const Transaksi&) = delete;
    bool ok() const { return begun_; }   // BEGIN succeeded
    [[nodiscard]] bool commit();                        // true when COMMIT succeeded

private:
    void batalkan();  // rolls back what is still open, keeping the error text
    Conn& c_;
    qint64 perubahanAwal_ = -1;  // rows written on the connection before BEGIN
    QString savepoint_;  // empty for a transaction of its own
    bool begun_ = false;
    bool done_ = false;
};

// nilaiBerbeda in steps: each langkah() goes on along the column's index
// for about `ms` milliseconds (to the end with 0) and leaves no statement
// open after it, so the window can answer and other connections can write
// between two steps. The values are those a read of the column at the last
// step gives from where the walk stood (a value added behind it is not seen).
// When the connection reads another file put at its path, the next step
// starts the read again on that file.
class LangkahBerbeda {
public:
    LangkahBerbeda(Conn& c, const QString& tabel, const QString& kolom);
    // Reads on; false when the read failed (error() tells why).
    bool langkah(int ms = 0);
    bool selesai() const { return selesai_; }
    bool gagal() const { return gagal_; }
    QString error() const { return error_; }
    // The values read so far, in the column's order.
    const QStringList& nilai() const { return nilai_; }
    // The values read, handed over whole (the walk keeps none of them).
    QStringList ambilNilai() { return std::exchange(nilai_, {}); }
    // At most `n` values a step besides the time (0: no such limit); for tests.
    void setBatasLangkah(int n) { batas_ = n; }

private:
    bool siapkan();  // the statements prepared, the read at its start
    bool gagal(const Stmt& st);
    bool baca(int ms);
    // The value `st` stands on, listed; kept as the last one too when the
    // next read binds it (`simpan`).
    void catat(const Stmt& st, bool simpan);
    Conn* c_;
    QString tabel_, kolom_;
    Stmt pertama_, berikut_;
    // The last value listed, as the file holds it (Stmt::nilaiMentah).
    QVariant terakhir_;
    // The way the next values are read: berjalan_ while a statement bound
    // to the last value runs within the step; jarang_ once a value took many
    // index entries (one seek each from then on, berikut_; before, the walk,
    // jalan_).
    Stmt jalan_;
    bool berjalan_ = false, jarang_ = false;
    QStringList nilai_;
    QString error_;
    int batas_ = 0;
    bool mulai_ = false, selesai_ = false, gagal_ = false;
};

}  // namespace vandrel::db
