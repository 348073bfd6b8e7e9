#pragma once
// The program's global state: the variables every screen shares. They live
// for the whole process and are touched only on the user-interface thread.
// Use them as plain variables: ModVariableGlobal::UserAktif,
// ModVariableGlobal::Conn->query(…), and so on.
#include "platform/db.h"

#include <QString>
#include <memory>

namespace vandrel::bukukerja {
class BukuKerja;
}

namespace vandrel::ModVariableGlobal {

// The logged-in user's Nama; empty until a login succeeds or is skipped.
extern QString UserAktif;
// Product name (default window title) and the current window title.
extern QString NamaProgram;
extern QString JudulAktif;
// Version text shown on the settings hub.
extern QString LabelVersi;
// The ribbon's theme number.
extern qint16 TemaRibbon;
// Letterhead and footer lines, loaded by BacaPengaturanHeader.
extern QString Header1, Header2, Header3, Header4, Header5;
extern QString Footer1, Footer2, Footer3, Footer4, Footer5;
// Colours as decimal text of red + 256 × green + 65536 × blue.
extern QString WarnaTema;
// The theme colour the program starts with: red 150, green 176, blue 200.
constexpr quint32 kWarnaTemaAwal = 150 + 256 * 176 + 65536 * 200;
extern QString WarnaBaris1;
extern QString WarnaBaris2;
// The one database connection. Never null: it starts as a fresh, unopened
// connection (queries on it fail) and Koneksi() replaces it with a new
// object at every call.
extern std::shared_ptr<db::Conn> Conn;
// (There is no separate command object: the table builder runs its
// statements on Conn.)
// The database file's path, the description of the last connection attempt
// (never holding a password) and the database user name.
extern QString LokasiDatabase;
extern QString StringKoneksi;
extern QString UserDatabase;
// The text of the last query built. Values never go into it: it holds the
// statement with its "?" places.
extern QString SQL;
// The spreadsheet being imported and its open workbook (core/excel.h);
// empty until a workbook is connected or when the last connection failed.
extern QString LokasiFileExcel;
extern std::shared_ptr<bukukerja::BukuKerja> KoneksiExcel;

// Conn, made a fresh unopened connection first when it was left empty.
db::Conn& KoneksiDb();

// A colour held as decimal text (WarnaTema, WarnaBaris1, WarnaBaris2) as its
// value red + 256 * green + 65536 * blue; `bawaan` when the text holds no
// colour.
quint32 NilaiWarna(const QString& teks, quint32 bawaan);

}  // namespace vandrel::ModVariableGlobal
