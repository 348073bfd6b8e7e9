#pragma once
// Who is logged in, and the reads of MasterUser that the way in needs.
#include "shell/tombolribbon.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vandrel {

// The Kode of the logged-in user's MasterUser row, kept beside UserAktif;
// rights are looked up by it. Empty when nobody logged in.
QString& KodeUserAktif();

// Whether this session began with a skipped login (MasterUser was empty).
// Such a session keeps every right until a login window opens again, also
// after the first users have been added in it.
bool& LoginDilewati();

struct BarisPengguna {
    QString kode;
    QString nama;
    QString password;  // as stored
};

// The Nama of every MasterUser row in the order the database gives them; no
// value when the table cannot be read.
std::optional<QStringList> BacaNamaPengguna();

// The first row whose Nama equals `nama` (letter case ignored); no value
// when there is none or the table cannot be read.
std::optional<BarisPengguna> CariPenggunaNama(const QString& nama);

// Whether `diketik` is the password kept as `tersimpan`: an argon2id hash is
// checked as such; an older stored form is unscrambled and compared exactly.
// An empty stored value is the empty password.
bool CocokPassword(const QString& diketik, const QString& tersimpan);

// The ribbon's rights of the logged-in user (UserAktif / KodeUserAktif):
// the user's row; nobody logged in after a skipped login, or while
// MasterUser exists and is empty: every right; otherwise none.
HakPengguna BacaHakPenggunaAktif();

}  // namespace vandrel
