// Reads of the file's schema: an object as sqlite_master keeps it, whether
// a table is there, and a table's columns.
#include "platform/dbbagian.h"

#include <sqlite3.h>

namespace vandrel::db {

namespace {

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

}  // namespace

using namespace detail;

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
    const auto o = bacaObjekSkema(c.h()->db, jenis, nama.toUtf8());
    selesaiTunggu(c.h().get());  // reading the schema may have waited
    if (!o) c.setError(pesanSqlite(c.h()->db, sqlite3_errcode(c.h()->db)));
    return o;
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

}  // namespace vandrel::db
