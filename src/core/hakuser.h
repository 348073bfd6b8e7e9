#pragma once
// Users' rights. A right is granted exactly when its MasterUser column holds
// the text "1"; "0", empty, NULL and any other text grant nothing. A user
// without a row, or a MasterUser that cannot be read, has no rights.
#include <QString>
#include <QStringList>
#include <optional>

namespace vandrel {

// The 21 right columns of MasterUser in table order: "Pengaturan", then for
// MasterTagihan, MasterPelanggan, MasterWilayah, MasterGolongan and
// PembayaranTagihan the screen right and its A (add), B (edit) and C (delete)
// rights.
const QStringList& DaftarHak();

class HakUser {
public:
    HakUser() = default;
    // Whether a user row was found.
    bool ada() const { return ada_; }
    // Whether `hak` (one of DaftarHak) is granted.
    bool boleh(const QString& hak) const;
    // The rights of a table's list screen: "" (open), "A", "B" or "C".
    bool boleh(const QString& tabel, const QString& huruf) const { return boleh(tabel + huruf); }
    // A found row granting exactly the rights `hak`.
    static HakUser dariHak(const QStringList& hak);

private:
    friend HakUser bacaHak(const QString&, const QString&);
    bool ada_ = false;
    QStringList granted_;
};

// The rights of the first user row whose Kode (or Nama) equals the value.
HakUser BacaHakUser(const QString& kode);
HakUser BacaHakUserNama(const QString& nama);
// The rights of the row `baris` (its rowid).
HakUser BacaHakUserBaris(qint64 baris);

// Number of rows in MasterUser; nullopt when the table cannot be read (then
// the login must not be skipped).
[[nodiscard]] std::optional<long long> JumlahUser();

// The Kode of the logged-in user's MasterUser row, kept beside UserAktif;
// rights are looked up by it. Empty when nobody logged in.
QString& KodeUserAktif();
// The rowid of the logged-in user's MasterUser row, set by the login; when
// set, rights are looked up by it rather than by KodeUserAktif. 0: not set.
qint64& BarisUserAktif();

// Whether this session began with a skipped login (MasterUser was empty).
// Such a session keeps every right until a login window opens again, also
// after the first users have been added in it.
bool& LoginDilewati();

// The rights of whoever works at the program now; the one rights type of
// the ribbon, the list screens and the administration screens.
struct HakAktif {
    bool semua = false;  // a skipped login, or nobody logged in and no users
    HakUser baris;       // otherwise the logged-in user's row (by Kode)
    // An empty right is one every user has.
    bool boleh(const QString& hak) const { return hak.isEmpty() || semua || baris.boleh(hak); }
};
// Nobody logged in: every right in a session whose login was skipped, or
// while MasterUser exists and is empty; none otherwise. Someone logged in:
// the rights of the row with their Kode (none without a row).
HakAktif BacaHakUserAktif();

}  // namespace vandrel
