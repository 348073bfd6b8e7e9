/*
 * Reads MasterUser through the shared connection, leaving each query text in the global SQL, and
 * checks typed passwords against either stored form. CocokLogin goes through CocokPassword and, on
 * a match with an older stored form, rewrites that row with a fresh hash from hashPassword.
 */
#include "shell/sesi.h"

#include "core/global.h"
#include "core/hakuser.h"
#include "core/sandi.h"

namespace vandrel {

namespace G = ModVariableGlobal;

std::optional<QStringList> BacaNamaPengguna() {
    G::SQL = QStringLiteral("SELECT Nama FROM MasterUser ORDER BY rowid");
    bool ok = false;
    const db::RecordSet rs = G::KoneksiDb().query(G::SQL, {}, &ok);
    // A failed query gives no value, unlike an empty table, which gives an empty list.
    if (!ok) return std::nullopt;
    QStringList nama;
    for (int i = 0; i < rs.jumlah(); ++i) nama << rs.nilai(i, 0).toString();
    return nama;
}

std::optional<BarisPengguna> CariPenggunaNama(const QString& nama) {
    G::SQL = QStringLiteral("SELECT Kode, Nama, Password FROM MasterUser WHERE Nama = ? ORDER BY rowid");
    bool ok = false;
    const db::RecordSet rs = G::KoneksiDb().query(G::SQL, {nama}, &ok);
    if (!ok) return std::nullopt;
    // The column ignores ASCII case; other letters are compared here too.
    for (int i = 0; i < rs.jumlah(); ++i) {
        const QString n = rs.nilai(i, 1).toString();
        if (n.compare(nama, Qt::CaseInsensitive) != 0) continue;
        return BarisPengguna{rs.nilai(i, 0).toString(), n, rs.nilai(i, 2).toString()};
    }
    return std::nullopt;
}

std::optional<BarisPengguna> CocokLogin(const QString& nama, const QString& password) {
    G::SQL = QStringLiteral(
        "SELECT Kode, Nama, Password, rowid FROM MasterUser WHERE Nama = ? ORDER BY rowid");
    bool ok = false;
    const db::RecordSet rs = G::KoneksiDb().query(G::SQL, {nama}, &ok);
    if (!ok) return std::nullopt;
    for (int i = 0; i < rs.jumlah(); ++i) {
        const QString n = rs.nilai(i, 1).toString();
        const QString tersimpan = rs.nilai(i, 2).toString();
        // A row with the right name but another password does not end the search: a later row with
        // the same name may still match.
        if (n.compare(nama, Qt::CaseInsensitive) != 0 || !CocokPassword(password, tersimpan)) continue;
        // baris keeps the rowid so the rewrite below updates exactly this row even when several
        // rows share the name.
        BarisPengguna b{rs.nilai(i, 0).toString(), n, tersimpan, rs.nilai(i, 3).toLongLong()};
        if (!tersimpan.startsWith(QLatin1String("$argon2"))) {
            const QString hash = hashPassword(password);
            // An empty hash or a failed UPDATE keeps the old stored value in the returned row, and
            // the login still succeeds.
            if (!hash.isEmpty() &&
                G::KoneksiDb().exec(QStringLiteral("UPDATE MasterUser SET Password = ? WHERE rowid = ?"),
                                    {hash, b.baris}))
                b.password = hash;
        }
        return b;
    }
    return std::nullopt;
}

bool CocokPassword(const QString& diketik, const QString& tersimpan) {
    if (tersimpan.startsWith(QLatin1String("$argon2"))) return checkPassword(diketik, tersimpan);
    // A password kept in the older scrambled form.
    return diketik == DekripsiTeks(tersimpan);
}

}  // namespace vandrel
