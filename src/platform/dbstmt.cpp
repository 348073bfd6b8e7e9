// Prepared statements (Stmt): binding values, stepping, reading columns,
// the read's deadline; and the rows read at once (RecordSet).
#include "platform/dbbagian.h"

#include <algorithm>
#include <sqlite3.h>

namespace vandrel::db {

using namespace detail;

namespace {

// Turns the column's current storage class into a QVariant: INTEGER becomes qlonglong, FLOAT
// becomes double, TEXT is decoded from UTF-8 with its byte count (so an inner NUL is kept), BLOB
// becomes QByteArray, and NULL becomes an invalid QVariant. The pointer is fetched before the byte
// count, so the count is that of the form just made.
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

// A NUL refused in a bound text: a save's fault only where the statement
// writes; a read says what the text holds and its caller that it read.
QString pesanNul(sqlite3_stmt* st) {
    // A read-only statement gets the short text; one that writes adds that the value cannot be
    // saved.
    return sqlite3_stmt_readonly(st) ? QStringLiteral("Teks berisi karakter NUL (kode 0)")
                                     : QStringLiteral("Teks berisi karakter NUL (kode 0) dan tidak bisa disimpan");
}

}  // namespace

// ---------------------------------------------------------------- RecordSet

int RecordSet::indeks(const QString& nama) const {
    // A case-insensitive linear search in which the first of duplicate names wins; -1 for an
    // unknown name makes nilai() return an invalid QVariant.
    for (int i = 0; i < kolom.size(); ++i)
        if (kolom[i].compare(nama, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant RecordSet::nilai(int row, int col) const {
    if (row < 0 || row >= jumlah()) return QVariant();
    const auto& r = baris[static_cast<size_t>(row)];
    // Each row is checked against its own length, so a row shorter than kolom gives an invalid
    // QVariant for the missing columns.
    if (col < 0 || col >= r.size()) return QVariant();
    return r[col];
}

QVariant RecordSet::nilai(int row, const QString& nama) const { return nilai(row, indeks(nama)); }

// ---------------------------------------------------------------- Stmt

Stmt::Stmt(Stmt&& o) noexcept
    : h_(std::move(o.h_)), st_(o.st_), failed_(o.failed_), gagalNilai_(o.gagalNilai_), error_(std::move(o.error_)) {
    // The source gives up its statement, so its destructor neither finalizes it nor calls
    // akhirTulis a second time.
    o.st_ = nullptr;
}

Stmt& Stmt::operator=(Stmt&& o) noexcept {
    if (this != &o) {
        // The statement held now is finished as the destructor would, before the other's is taken
        // over.
        if (st_) {
            sqlite3_finalize(st_);
            akhirTulis(*h_);
        }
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
    if (!st_) return;
    sqlite3_finalize(st_);
    akhirTulis(*h_);
}

// Chooses the SQLite type from the QVariant's meta type. Every text or blob is bound with
// SQLITE_TRANSIENT, so SQLite copies it and the local arrays may go at once. On a refusal, gagalRc
// records the failure on the statement and false is returned.
bool Stmt::bind(int idx, const QVariant& v) {
    if (!st_) return false;
    int rc;
    if (v.isNull()) {
        rc = sqlite3_bind_null(st_, idx);
    } else if (v.metaType() == QMetaType::fromType<TeksMentah>()) {
        // Bytes kept as read (see nilaiMentah) go back unchanged, without the NUL check.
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
            // The value is reinterpreted as signed 64 bits: 18446744073709551615 is stored as -1.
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
            // A QDate becomes that day at midnight and is written as yyyy-MM-dd 00:00:00; an
            // invalid date or date-time binds NULL.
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
            if (teks.contains(QChar(u'\0'))) return gagalNul();
            const QByteArray u = teks.toUtf8();
            rc = sqlite3_bind_text(st_, idx, u.constData(), static_cast<int>(u.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
    }
    return rc == SQLITE_OK || gagalRc(rc);
}

// The bytes are bound with SQLITE_STATIC, so SQLite keeps the caller's pointer: they must stay
// unchanged until the parameter is rebound or the statement is finalized.
bool Stmt::bindTeksTetap(int idx, std::string_view utf8) {
    if (!st_) return false;
    if (utf8.find('\0') != std::string_view::npos) return gagalNul();
    const int rc = sqlite3_bind_text(st_, idx, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    return rc == SQLITE_OK || gagalRc(rc);
}

bool Stmt::bindSemua(const QVariantList& params) {
    if (!st_) return false;
    // A count that differs from the statement's parameters fails before anything is bound.
    // Otherwise the values are bound 1-based in list order, stopping at the first one refused.
    if (params.size() != sqlite3_bind_parameter_count(st_)) {
        failed_ = true;
        error_ = QStringLiteral("Jumlah nilai tidak sesuai dengan perintah database");
        return false;
    }
    for (int i = 0; i < params.size(); ++i)
        if (!bind(i + 1, params[i])) return false;
    return true;
}

// Steps once, returning true when a row is ready and false at the end or on a failure, which
// failed() tells apart. Any lock wait is ended right after the step, and any result but a row also
// calls akhirTulis on the connection.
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
    akhirTulis(*h_);
    if (rc == SQLITE_DONE) return false;
    return gagalRc(rc);
}

// Records the failure with SQLite's message for rc and returns false, so a caller can end with rc
// == SQLITE_OK || gagalRc(rc).
bool Stmt::gagalRc(int rc) {
    failed_ = true;
    gagalNilai_ = rcNilai(rc);
    error_ = pesanSqlite(h_ ? h_->db : nullptr, rc);
    return false;
}

bool Stmt::gagalNul() {
    failed_ = true;
    gagalNilai_ = true;
    error_ = pesanNul(st_);
    return false;
}

// Steps through every row, discarding each one; the result is true only if no step failed.
bool Stmt::exec() {
    if (!st_) return false;
    while (next()) {
    }
    return !failed_;
}

// Clears the failure flags but keeps the last error text; the result is false when sqlite3_reset
// reports the last step's error.
bool Stmt::reset() {
    if (!st_) return false;
    failed_ = false;
    gagalNilai_ = false;
    const bool ok = sqlite3_reset(st_) == SQLITE_OK;
    akhirTulis(*h_);
    return ok;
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

// Gives 0 both for an out-of-range column and for a NULL; isNull() tells these apart.
qint64 Stmt::bulat(int i) const {
    if (!st_ || i < 0 || i >= columnCount()) return 0;
    return sqlite3_column_int64(st_, i);
}

bool Stmt::isNull(int i) const {
    if (!st_ || i < 0 || i >= columnCount()) return true;
    return sqlite3_column_type(st_, i) == SQLITE_NULL;
}

// The number of virtual machine steps the statement has run; with ulang, the counter is set back
// to zero after it is read.
int Stmt::langkahMesin(bool ulang) {
    return st_ ? sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_VM_STEP, ulang ? 1 : 0) : 0;
}

// The pointer belongs to SQLite and holds only until the next step, reset or finalize; len is 0
// when the pointer is null.
const char* Stmt::teksMentah(int col, int* len) const {
    *len = 0;
    if (!st_ || col < 0 || col >= columnCount()) return nullptr;
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    if (t) *len = sqlite3_column_bytes(st_, col);
    return t;
}

// Fills p and len, which must each hold n entries, for at most the statement's column count; a
// negative n fills nothing and returns 0.
int Stmt::teksMentahBaris(int n, const char** p, int* len) const {
    if (!st_) return 0;
    n = std::min(n, sqlite3_column_count(st_));
    for (int c = 0; c < n; ++c) {
        // The column's value looked up once for its text and its length
        // (the connection is this thread's alone: see the rules above).
        sqlite3_value* v = sqlite3_column_value(st_, c);
        p[c] = reinterpret_cast<const char*>(sqlite3_value_text(v));
        // A value whose text could not be made: read again through the
        // statement, which then keeps the failure for its next step.
        if (!p[c] && sqlite3_value_type(v) != SQLITE_NULL)
            p[c] = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
        // The length is read after the text was made, so it counts the text's bytes; a NULL column
        // gets a null pointer and a length of 0.
        len[c] = p[c] ? sqlite3_value_bytes(v) : 0;
    }
    return std::max(n, 0);
}

// Non-text columns go through nilaiKolom. A TEXT column keeps its stored bytes as TeksMentah, so
// bind() puts them back unchanged.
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

// Only a column stored as TEXT gives bytes, so nullopt sets NULL, numbers and blobs apart from an
// empty text.
std::optional<QByteArrayView> Stmt::teksTersimpan(int i) const {
    if (!st_ || i < 0 || i >= columnCount() || sqlite3_column_type(st_, i) != SQLITE_TEXT) return std::nullopt;
    return baitMentah(i);
}

// The deadline is kept on the handle, so it holds for every Stmt that shares that handle.
void Stmt::setTenggat(std::chrono::steady_clock::time_point t) {
    if (h_) h_->tenggat = t;
}

void Stmt::hapusTenggat() { setTenggat(std::chrono::steady_clock::time_point::max()); }

}  // namespace vandrel::db
