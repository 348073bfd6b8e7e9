#pragma once
// Who is logged in, and the reads of MasterUser that the way in needs.
#include "core/hakuser.h"  // KodeUserAktif, LoginDilewati
#include "shell/tombolribbon.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vandrel {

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

}  // namespace vandrel
