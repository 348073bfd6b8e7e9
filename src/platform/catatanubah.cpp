/*
 * Builds the SQL text for the change log's table, its per-table triggers (rows added, changed,
 * deleted) and its trim trigger, and checks whether a file's schema still holds exactly that text.
 * buatCatatanUbah makes or remakes each object through pastikanPemicu, and tabelDicatat and
 * dicatatLewat compare the stored trigger text byte for byte with the same builders, so a trigger
 * changed by any other writer counts as not logged. A reader takes a starting Entri from terakhir
 * or terakhirDicatat, then after another connection's commit walks the entries from it with
 * bacaSejak or barisSejak, which require consecutive numbers and the starting entry's own sign.
 * The hentikan/lanjutkan pairs drop one per-row trigger for bulk work, log the whole table instead
 * (Baris NULL), and make the trigger again.
 */
#include "platform/catatanubah.h"

#include "platform/db.h"
#include "platform/dbdalam.h"

#include <sqlite3.h>

namespace vandrel::db {

namespace catatan {

namespace {

// Used as the trim trigger's WHEN Nomor % 1024 = 0: at entry 9216 it deletes every entry up to
// 9216 - 8192 = 1024, leaving 8192, and the log grows to at most 8192 + 1023 before the next trim.
constexpr int kLangkahPangkas = 1024;  // every this many entries, the old ones go

QByteArray namaTabel() { return QByteArray(kTabel); }

// A NULL sign stays nullopt, not 0, so an entry written before the Acak column existed does not
// match a signed entry whose value happens to be 0.
std::optional<qint64> acakDari(sqlite3_stmt* st, int kolom) {
    if (sqlite3_column_type(st, kolom) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(st, kolom);
}

}  // namespace

// Only the name; it is used unquoted to look the trigger up in the schema and quoted by kutipNama
// where SQL is built. Table "X" gives "X_catat_tambah" or "X_catat_ubah".
QByteArray namaPemicu(const QByteArray& tabel, bool tambah) {
    return tabel + (tambah ? "_catat_tambah" : "_catat_ubah");
}

// A trigger's text can hold no bound value: the table's name stands in its
// body as a quoted literal (kutipTeks). Only a plain identifier (namaAman)
// is let in, as it also names the table; any other name gives no text.
QByteArray sqlPemicu(const QByteArray& tabel, bool tambah) {
    const QString t = QString::fromUtf8(tabel);
    const QString pemicu = kutipNama(QString::fromUtf8(namaPemicu(tabel, tambah)));
    // The exact text matters: tabelDicatat and pastikanPemicu compare the schema's stored SQL to
    // it by equality, so any change to spacing or wording here makes every existing file's
    // triggers count as not logged until buatCatatanUbah remakes them.
    if (!namaAman(t) || pemicu.isEmpty()) return {};
    return (QStringLiteral("CREATE TRIGGER ") + pemicu + QStringLiteral(" AFTER ") +
            (tambah ? QStringLiteral("INSERT") : QStringLiteral("UPDATE")) + QStringLiteral(" ON ") + kutipNama(t) +
            QStringLiteral(" BEGIN INSERT INTO ") + kutipNama(QLatin1String(kTabel)) +
            QStringLiteral(" (\"Tabel\", \"Baris\", \"Acak\") VALUES (") + kutipTeks(t) +
            QStringLiteral(", NEW.rowid, random()); END"))
        .toUtf8();
}

QByteArray namaPemicuHapus(const QByteArray& tabel) { return tabel + "_catat_hapus"; }

// As sqlPemicu, but AFTER DELETE, which has no NEW row: the deleted row's rowid comes from OLD.
QByteArray sqlPemicuHapus(const QByteArray& tabel) {
    const QString t = QString::fromUtf8(tabel);
    const QString pemicu = kutipNama(QString::fromUtf8(namaPemicuHapus(tabel)));
    if (!namaAman(t) || pemicu.isEmpty()) return {};
    return (QStringLiteral("CREATE TRIGGER ") + pemicu + QStringLiteral(" AFTER DELETE ON ") + kutipNama(t) +
            QStringLiteral(" BEGIN INSERT INTO ") + kutipNama(QLatin1String(kTabel)) +
            QStringLiteral(" (\"Tabel\", \"Baris\", \"Acak\") VALUES (") + kutipTeks(t) +
            QStringLiteral(", OLD.rowid, random()); END"))
        .toUtf8();
}

QByteArray namaPemicuPangkas() { return namaTabel() + "_pangkas"; }

// Runs in the same statement as the insert that fires it, so trimming commits or rolls back with
// the entry that caused it.
QByteArray sqlPemicuPangkas() {
    return "CREATE TRIGGER \"" + namaPemicuPangkas() + "\" AFTER INSERT ON \"" + kTabel + "\" WHEN NEW.\"Nomor\" % " +
           QByteArray::number(kLangkahPangkas) + " = 0 BEGIN DELETE FROM \"" + kTabel +
           "\" WHERE \"Nomor\" <= NEW.\"Nomor\" - " + QByteArray::number(kCatatanDisimpan) + "; END";
}

// Nomor as INTEGER PRIMARY KEY is the rowid, so each new entry gets one more than the largest
// Nomor present; trimming the oldest does not disturb the sequence, but an emptied log starts
// again at 1.
QByteArray sqlTabel() {
    return "CREATE TABLE \"" + namaTabel() + "\" (\"Nomor\" INTEGER PRIMARY KEY, \"Tabel\" TEXT, \"Baris\" INTEGER, " +
           "\"Acak\" INTEGER)";
}

// Checks the log table and the add and change triggers only; the delete trigger is not required
// here. A schema read that fails (nullopt) counts as not logged.
bool tabelDicatat(sqlite3* db, const std::string& tabel) {
    const QByteArray t = QByteArray::fromStdString(tabel);
    const auto log = detail::objekSkema(db, "table", namaTabel());
    if (!log || !log->ada) return false;
    for (const bool tambah : {true, false}) {
        const auto p = detail::objekSkema(db, "trigger", namaPemicu(t, tambah));
        if (!p || p->sql != sqlPemicu(t, tambah)) return false;
    }
    return true;
}

// A failed prepare (no log, or no Acak column, which the query names) or a failed step leaves
// nullopt; SQLITE_DONE on an empty log gives Entri{} with nomor 0. Finalizing a null statement is
// a no-op in SQLite.
std::optional<Entri> terakhir(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    std::optional<Entri> e;
    const QByteArray sql = "SELECT \"Nomor\", \"Acak\" FROM \"" + namaTabel() + "\" ORDER BY \"Nomor\" DESC LIMIT 1";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            e = Entri{sqlite3_column_int64(st, 0), acakDari(st, 1)};
        else if (rc == SQLITE_DONE)
            e = Entri{};
    }
    sqlite3_finalize(st);
    return e;
}

bool bacaSejak(sqlite3* db, const Entri& dari, qint64 sampai,
               const std::function<void(const Entri& e, const char* tabel, qint64 baris)>& f) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT \"Nomor\", \"Tabel\", \"Baris\", \"Acak\" FROM \"" + namaTabel() +
                           "\" WHERE \"Nomor\" >= ? ORDER BY \"Nomor\"";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    // The entry `dari` first (an empty log had none), then each after it.
    const bool adaAwal = dari.nomor > 0;
    // An empty log had no entry, so reading starts at 1 and the first entry has no sign to check.
    sqlite3_bind_int64(st, 1, adaAwal ? dari.nomor : 1);
    qint64 berikut = adaAwal ? dari.nomor : 1;
    bool sama = true;
    int rc;
    // The loop stops at the first gap in the numbers with rc still SQLITE_ROW, which makes the
    // result false. Example: dari 5, sampai 7, log 5, 6, 8: after 6 the row 8 is not 7, so false.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW && sqlite3_column_int64(st, 0) == berikut) {
        const Entri e{berikut, acakDari(st, 3)};
        // `dari` itself is passed to f like the others; only its sign is checked.
        if (adaAwal && berikut == dari.nomor && e.acak != dari.acak) {
            sama = false;
            break;
        }
        const auto* tabel = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        f(e, tabel ? tabel : "", sqlite3_column_type(st, 2) == SQLITE_NULL ? -1 : sqlite3_column_int64(st, 2));
        ++berikut;
    }
    sqlite3_finalize(st);
    // sampai must be the log's last number: with dari 5, sampai 7 and log 5 to 8, the walk reaches
    // 9 and the result is false.
    return sama && rc == SQLITE_DONE && berikut == sampai + 1;
}

namespace {

// Always gives a value; the optional only matches the callers' types, which is why barisSejak
// dereferences it unchecked.
std::optional<Entri> entriDari(const Stmt& st, int nomor, int acak) {
    return Entri{st.bulat(nomor), st.isNull(acak) ? std::nullopt : std::optional<qint64>(st.bulat(acak))};
}

// Whether `tabel`'s rows are logged as this program logs them (through
// `c`), with `hapus` the rows deleted too.
bool dicatatLewat(Conn& c, const QString& tabel, bool hapus) {
    const QByteArray t = tabel.toUtf8();
    const auto log = objekSkema(c, "table", QLatin1String(kTabel));
    if (!log || !log->ada) return false;
    for (const bool tambah : {true, false}) {
        const auto p = objekSkema(c, "trigger", QString::fromUtf8(namaPemicu(t, tambah)));
        if (!p || p->sql != sqlPemicu(t, tambah)) return false;
    }
    if (!hapus) return true;
    const auto p = objekSkema(c, "trigger", QString::fromUtf8(namaPemicuHapus(t)));
    return p && p->sql == sqlPemicuHapus(t);
}

}  // namespace

std::optional<Entri> terakhirDicatat(Conn& c, const QString& tabel, bool hapus) {
    if (!dicatatLewat(c, tabel, hapus)) return std::nullopt;
    Stmt st = c.prepare(QStringLiteral("SELECT \"Nomor\", \"Acak\" FROM \"") + QLatin1String(kTabel) +
                        QStringLiteral("\" ORDER BY \"Nomor\" DESC LIMIT 1"));
    if (!st.ok()) return std::nullopt;
    if (st.next()) return entriDari(st, 0, 1);
    // No row and no error means an empty log: Entri{} rather than nothing.
    return st.failed() ? std::nullopt : std::optional<Entri>(Entri{});
}

// Unlike bacaSejak there is no upper bound: it reads to the log's end and returns the last entry
// read. Example: dari {5, s}, entries 6 (tabel, row 42), 7 (another table), 8 (tabel, row 42):
// f(42) twice, and entry 8 is returned.
std::optional<Entri> barisSejak(Conn& c, const QString& tabel, const Entri& dari,
                                const std::function<void(qint64 baris)>& f, bool hapus) {
    if (!dicatatLewat(c, tabel, hapus)) return std::nullopt;
    Stmt st = c.prepare(QStringLiteral("SELECT \"Nomor\", \"Tabel\", \"Baris\", \"Acak\" FROM \"") +
                        QLatin1String(kTabel) + QStringLiteral("\" WHERE \"Nomor\" >= ? ORDER BY \"Nomor\""));
    // The entry `dari` first (an empty log had none), then each after it
    // with no number missing.
    const bool adaAwal = dari.nomor > 0;
    Entri akhir = dari;
    qint64 berikut = adaAwal ? dari.nomor : 1;
    if (!st.ok() || !st.bind(1, berikut)) return std::nullopt;
    while (st.next()) {
        const Entri e = *entriDari(st, 0, 3);
        if (e.nomor != berikut) return std::nullopt;
        ++berikut;
        akhir = e;
        // `dari` itself names rows the reader already had, so after its sign check it is not
        // passed to f.
        if (adaAwal && e.nomor == dari.nomor) {
            if (e.acak != dari.acak) return std::nullopt;
            continue;
        }
        // Compared ignoring case, as SQLite table names are.
        if (st.value(1).toString().compare(tabel, Qt::CaseInsensitive) != 0) continue;
        if (st.isNull(2)) return std::nullopt;  // every row of the table
        f(st.bulat(2));
    }
    // The entry `dari` is still there (a log emptied since is another one).
    if (st.failed() || (adaAwal && berikut == dari.nomor)) return std::nullopt;
    return akhir;
}

}  // namespace catatan

namespace {

// The trigger `nama` as `sql` makes it: kept when it is so, else made again.
bool pastikanPemicu(Conn& c, const QByteArray& nama, const QByteArray& sql) {
    // Empty text means the table name was not a plain identifier. An existing trigger with other
    // text is dropped first, as CREATE TRIGGER fails on a name in use.
    if (sql.isEmpty()) return false;
    const auto ada = objekSkema(c, "trigger", QString::fromUtf8(nama));
    if (!ada) return false;
    if (ada->sql == sql) return true;
    return (!ada->ada || c.exec(QStringLiteral("DROP TRIGGER ") + kutipNama(QString::fromUtf8(nama)))) &&
           c.exec(QString::fromUtf8(sql));
}

}  // namespace

// The table and its Acak column come first, as every trigger writes Acak into it; the trim trigger
// comes before the per-table ones. The first failure stops the chain with the rest untouched.
bool buatCatatanUbah(Conn& c, const QString& tabel) {
    if (!c.terbuka() || !namaAman(tabel)) return false;
    const QByteArray t = tabel.toUtf8();
    const auto log = objekSkema(c, "table", QLatin1String(catatan::kTabel));
    if (!log) return false;
    if (!log->ada && !c.exec(QString::fromUtf8(catatan::sqlTabel()))) return false;
    // A log made before its entries were signed gets the column.
    const auto kolom = c.kolomTabel(QLatin1String(catatan::kTabel));
    if (!kolom) return false;
    bool acak = false;
    // Compared ignoring case, as SQLite column names are.
    for (const InfoKolom& k : *kolom) acak = acak || k.nama.compare(QLatin1String("Acak"), Qt::CaseInsensitive) == 0;
    if (!acak && !c.exec(QStringLiteral("ALTER TABLE ") + kutipNama(QLatin1String(catatan::kTabel)) +
                         QStringLiteral(" ADD COLUMN \"Acak\" INTEGER")))
        return false;
    return pastikanPemicu(c, catatan::namaPemicuPangkas(), catatan::sqlPemicuPangkas()) &&
           pastikanPemicu(c, catatan::namaPemicu(t, true), catatan::sqlPemicu(t, true)) &&
           pastikanPemicu(c, catatan::namaPemicu(t, false), catatan::sqlPemicu(t, false)) &&
           pastikanPemicu(c, catatan::namaPemicuHapus(t), catatan::sqlPemicuHapus(t));
}

namespace {

// Drops the trigger `nama` that logs each row of `tabel` one by one, and
// logs every row of the table as changed instead.
bool hentikanPemicu(Conn& c, const QString& tabel, const QByteArray& nama) {
    // A trigger already gone returns true with no new entry, so a second call logs nothing more.
    // The entry with Baris NULL makes barisSejak give nothing and bacaSejak pass -1 for it.
    if (!c.terbuka() || !namaAman(tabel)) return false;
    const auto ada = objekSkema(c, "trigger", QString::fromUtf8(nama));
    if (!ada) return false;
    if (!ada->ada) return true;
    return c.exec(QStringLiteral("DROP TRIGGER ") + kutipNama(QString::fromUtf8(nama))) &&
           c.exec(QStringLiteral("INSERT INTO ") + kutipNama(QLatin1String(catatan::kTabel)) +
                      QStringLiteral(" (\"Tabel\", \"Baris\", \"Acak\") VALUES (?, NULL, random())"),
                  {tabel});
}

// Makes the trigger `nama` (text `sql`) again when the table's changes are
// logged (its trigger for changed rows is there).
bool lanjutkanPemicu(Conn& c, const QString& tabel, const QByteArray& nama, const QByteArray& sql) {
    // The change trigger marks the table as logged: without it nothing is made again and the
    // result is true.
    if (!c.terbuka() || !namaAman(tabel)) return false;
    const auto ada = objekSkema(c, "trigger", QString::fromUtf8(catatan::namaPemicu(tabel.toUtf8(), false)));
    if (!ada) return false;
    return !ada->ada || pastikanPemicu(c, nama, sql);
}

}  // namespace

bool hentikanCatatanTambah(Conn& c, const QString& tabel) {
    return hentikanPemicu(c, tabel, catatan::namaPemicu(tabel.toUtf8(), true));
}

bool lanjutkanCatatanTambah(Conn& c, const QString& tabel) {
    const QByteArray t = tabel.toUtf8();
    return lanjutkanPemicu(c, tabel, catatan::namaPemicu(t, true), catatan::sqlPemicu(t, true));
}

bool hentikanCatatanHapus(Conn& c, const QString& tabel) {
    return hentikanPemicu(c, tabel, catatan::namaPemicuHapus(tabel.toUtf8()));
}

bool lanjutkanCatatanHapus(Conn& c, const QString& tabel) {
    const QByteArray t = tabel.toUtf8();
    return lanjutkanPemicu(c, tabel, catatan::namaPemicuHapus(t), catatan::sqlPemicuHapus(t));
}

}  // namespace vandrel::db
