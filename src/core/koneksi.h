#pragma once
// Opening the shared connection and keeping the database file's path.
//
// "database.ini" in the program folder holds the path (one line + CR LF).
// The keys of database files live in "kunci.ini" in the program folder (mode
// 0600, made the first time it is needed; one found open to others is made
// owner-only when it is read) and are never logged or shown:
// - "pasang": a random key made for this installation; every database this
//   program makes is keyed with it;
// - "mdb", "accdb", "cadangan": the three fixed file passwords older files
//   were keyed with, still tried in their fixed order;
// - "tambahan" (any number): keys adopted from a "kunci.ini" that lay beside
//   a database file which opened with none of the keys above.
// A database file moved to another computer travels with this "kunci.ini".
#include <QString>
#include <optional>

namespace vandrel {

// The three file passwords: 12, 20 and 20 printable characters.
enum class JenisKunci { Mdb, Accdb, Cadangan, Pasang };

// The password that attempt `percobaan` (1–3) uses for `lokasi`: attempt 1
// the mdb password when the trimmed path ends in "mdb" (any case), else the
// accdb password; attempt 2 the mdb password; attempt 3 the fallback.
JenisKunci KunciPercobaan(int percobaan, const QString& lokasi);
// The password of that kind from "kunci.ini" (created when missing);
// nullopt when the file cannot be read or made or lacks the value.
[[nodiscard]] std::optional<QString> BacaKunciDatabase(JenisKunci jenis);

// What is wrong with this installation's "kunci.ini" (made when missing):
// it cannot be made or read, it is empty, or it holds no key line; empty
// when it holds at least one key.
QString AlasanFileKunci();
// Why the last Koneksi failed: the key file's fault when it has one (before
// the connection's own reason), else the connection's error().
QString AlasanKoneksiGagal();

// The installation's own key ("pasang"), made and added to "kunci.ini" when
// that file lacks it; nullopt when the file cannot be read or written.
[[nodiscard]] std::optional<QString> KunciInstalasi();
// The keys adopted from elsewhere, in the order they were added.
QStringList KunciTambahan();
// Every key value held in the "kunci.ini" at `path` (any of the names above).
QStringList BacaSemuaKunci(const QString& path);
// Copies this installation's "kunci.ini" into `folder` (mode 0600), beside a
// copy of the database taken there. False when it could not be written.
[[nodiscard]] bool SalinKunciKe(const QString& folder);

// Replaces Conn with a new connection and opens it on LokasiDatabase. Tries
// the installation's key, then the three fixed passwords in their attempts
// 1–3, then the adopted keys, then the keys of a "kunci.ini" lying beside the
// database file (adopted into this installation's "kunci.ini" when one of
// them opens it). True on success; false when every attempt failed, Conn
// then being the new, unopened connection (its error() tells why). Never
// shows a message. Sets StringKoneksi and UserDatabase ("admin").
// When Conn is still the connection the last call opened, on the same
// LokasiDatabase, the same file (not replaced, still writable) and a key this
// installation still holds, and no transaction is open on it, the new Conn
// is a new object on that same open connection (Conn::bersama): the pages it
// has read and decrypted stay, and a screen's reconnection costs nothing.
[[nodiscard]] bool Koneksi();
// The body of Koneksi.
[[nodiscard]] bool BukaKoneksiDatabase();
// The attempt that opened the last Koneksi: 1–3 the fixed passwords, 4 the
// installation's key, 5 an adopted key, 6 a key from beside the file; 0 when
// all failed.
int PercobaanKoneksiTerakhir();
inline constexpr int kPercobaanInstalasi = 4;
inline constexpr int kPercobaanTambahan = 5;
inline constexpr int kPercobaanDiSamping = 6;

// Reads "database.ini" into LokasiDatabase: the last non-empty line, trimmed,
// without enclosing double quotes (so a path with a comma survives). A
// missing, unreadable or empty file leaves LokasiDatabase as it is.
void BacaLokasiDatabase();
// The path of "database.ini" in the program folder.
QString FileLokasiDatabase();
// Writes LokasiDatabase and CR LF to "database.ini". False when it could not
// be written (nothing is shown); `alasan` then holds why (AlasanFileGagal).
[[nodiscard]] bool SimpanLokasiDatabase(QString* alasan = nullptr);

// The connection description of an attempt: the classic driver keywords with
// the path as held and the attempt's driver name; never a password.
QString BuatStringKoneksi(const QString& lokasi, int percobaan);

}  // namespace vandrel
