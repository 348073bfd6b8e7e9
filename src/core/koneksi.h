#pragma once
// Opening the shared connection and keeping the database file's path.
//
// "database.ini" in the program folder holds the path (one line + CR LF).
// The database file is keyed with one of three file passwords, tried in a
// fixed order; their values live in "kunci.ini" in the program folder (made
// with the program's starting values, mode 0600, the first time it is
// needed) and are never logged or shown. A database made on one installation
// opens on another as long as neither "kunci.ini" was changed.
#include <QString>
#include <optional>

namespace vandrel {

// The three file passwords: 12, 20 and 20 printable characters.
enum class JenisKunci { Mdb, Accdb, Cadangan };

// The password that attempt `percobaan` (1–3) uses for `lokasi`: attempt 1
// the mdb password when the trimmed path ends in "mdb" (any case), else the
// accdb password; attempt 2 the mdb password; attempt 3 the fallback.
JenisKunci KunciPercobaan(int percobaan, const QString& lokasi);
// The password of that kind from "kunci.ini" (created when missing);
// nullopt when the file cannot be read or made or lacks the value.
std::optional<QString> BacaKunciDatabase(JenisKunci jenis);

// Replaces Conn with a new connection and opens it on LokasiDatabase, in up
// to three attempts. True on success; false when the last attempt failed,
// Conn then being the new, unopened connection (its error() tells why). Never
// shows a message. Sets StringKoneksi and UserDatabase ("admin").
bool Koneksi();
// The body of Koneksi.
bool BukaKoneksiDatabase();
// The attempt (1–3) that opened the last Koneksi, 0 when all failed.
int PercobaanKoneksiTerakhir();

// Reads "database.ini" into LokasiDatabase: the last non-empty line, trimmed,
// without enclosing double quotes (so a path with a comma survives). A
// missing, unreadable or empty file leaves LokasiDatabase as it is.
void BacaLokasiDatabase();
// Writes LokasiDatabase and CR LF to "database.ini". False when it could not
// be written (nothing is shown).
bool SimpanLokasiDatabase();

// The connection description of an attempt: the classic driver keywords with
// the path as held and the attempt's driver name; never a password.
QString BuatStringKoneksi(const QString& lokasi, int percobaan);

}  // namespace vandrel
