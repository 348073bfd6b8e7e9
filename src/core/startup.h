#pragma once
// The start-up sequence, run once from main().
#include <QString>

namespace vandrel {

// The two screens the start-up can end on. The application shell installs
// the real ones; until then a stand-in prints "login" or "database location"
// on standard output.
struct LayarAwal {
    virtual ~LayarAwal() = default;
    // Opens the login window on the connected database; false when it could
    // not (its load failed to read the database).
    virtual bool bukaLogin() = 0;
    // Opens the database-location screen; `alasan`, when not empty, is the
    // message telling why the database held in "database.ini" cannot be used.
    virtual void bukaLokasiDatabase(const QString& alasan) = 0;
};
// Installs the screens (not owned; nullptr restores the stand-in).
void setLayarAwal(LayarAwal* layar);

// IsiVariabelGlobal then JalankanProgram; first puts the C library's number
// form back to "." (the application object takes the desktop's locale).
void MulaiProgram();
// Gives the globals their start values.
void IsiVariabelGlobal();
// Reads "database.ini", connects, and opens the login window or, when the
// connection or the login fails, the database-location screen with the
// reason (read-only, locked, damaged, wrong key …).
void JalankanProgram();
// The message telling that the database at `lokasi` cannot be used, and why.
QString PesanDatabaseTidakBisaDipakai(const QString& lokasi, const QString& alasan);

// Makes a new database file at `path`, keyed with the password that the
// first connection attempt chooses for that path, and builds every table of
// the schema repair in it. Refuses an existing file. Leaves LokasiDatabase
// as it was. False with a message in *error on failure.
[[nodiscard]] bool BuatDatabaseBaru(const QString& path, QString* error = nullptr);

}  // namespace vandrel
