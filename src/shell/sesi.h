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
    qint64 baris = 0;  // rowid
};

// The Nama of every MasterUser row in the order the database gives them; no
// value when the table cannot be read.
[[nodiscard]] std::optional<QStringList> BacaNamaPengguna();

// The first row whose Nama equals `nama` (letter case ignored); no value
// when there is none or the table cannot be read.
[[nodiscard]] std::optional<BarisPengguna> CariPenggunaNama(const QString& nama);

// The login: the first row whose Nama equals `nama` (letter case ignored)
// and whose password is `password`. A password still kept in the older
// scrambled form is replaced by its argon2id hash on the way (a failed
// rewrite does not stop the login). No value when nothing matches.
[[nodiscard]] std::optional<BarisPengguna> CocokLogin(const QString& nama, const QString& password);

// Whether `diketik` is the password kept as `tersimpan`: an argon2id hash is
// checked as such; an older stored form is unscrambled and compared exactly.
// An empty stored value is the empty password.
bool CocokPassword(const QString& diketik, const QString& tersimpan);

}  // namespace vandrel
