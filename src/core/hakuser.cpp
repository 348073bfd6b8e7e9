/*
 * Reads user rights from MasterUser into HakUser values and decides the current session's rights.
 * bacaHak runs the lookup for each key column. BacaHakUserAktif picks the user by row id, then by
 * Kode. It grants every right when the login was skipped or the table is readable and empty.
 */
#include "hakuser.h"

#include "global.h"
#include "platform/db.h"

namespace vandrel {

namespace G = ModVariableGlobal;

const QStringList& DaftarHak() {
    // Built once on first use: "Pengaturan", then each of five tables with the suffixes "", A, B
    // and C, 21 names in all.
    static const QStringList daftar = [] {
        QStringList l{QStringLiteral("Pengaturan")};
        for (const char* t : {"MasterTagihan", "MasterPelanggan", "MasterWilayah", "MasterGolongan",
                              "PembayaranTagihan"})
            for (const char* s : {"", "A", "B", "C"}) l << QString::fromLatin1(t) + QLatin1String(s);
        return l;
    }();
    return daftar;
}

bool HakUser::boleh(const QString& hak) const {
    // Right names compare without regard to case, as the database's columns do.
    return ada_ && granted_.contains(hak, Qt::CaseInsensitive);
}

HakUser HakUser::dariHak(const QStringList& hak) {
    HakUser h;
    h.ada_ = true;
    h.granted_ = hak;
    return h;
}

HakUser bacaHak(const QString& kolom, const QString& nilai) {
    HakUser h;
    // kolom is "Kode", "Nama" or "rowid", fixed below.
    G::SQL = QStringLiteral("SELECT * FROM MasterUser WHERE ") + kolom +
             QStringLiteral(" = ? ORDER BY rowid LIMIT 1");
    bool ok = false;
    // Only the value is bound. A failed query or a missing row leaves ada_ false, so every boleh
    // answers false.
    const db::RecordSet rs = G::KoneksiDb().query(G::SQL, {nilai}, &ok);
    if (!ok || rs.kosong()) return h;
    h.ada_ = true;
    for (const QString& hak : DaftarHak()) {
        const QVariant v = rs.nilai(0, hak);
        // A right is granted only when the column's text is exactly "1".
        if (!v.isNull() && v.toString() == QLatin1String("1")) h.granted_ << hak;
    }
    return h;
}

HakUser BacaHakUserBaris(qint64 baris) {
    return bacaHak(QStringLiteral("rowid"), QString::number(baris));
}

HakUser BacaHakUser(const QString& kode) { return bacaHak(QStringLiteral("Kode"), kode); }
HakUser BacaHakUserNama(const QString& nama) { return bacaHak(QStringLiteral("Nama"), nama); }

std::optional<long long> JumlahUser() {
    const auto v = G::KoneksiDb().scalar(QStringLiteral("SELECT count(*) FROM MasterUser"));
    if (!v) return std::nullopt;
    return v->toLongLong();
}

QString& KodeUserAktif() {
    // These function-local statics live for the whole process and start as empty, 0 and false.
    static QString kode;
    return kode;
}

qint64& BarisUserAktif() {
    static qint64 baris = 0;
    return baris;
}

bool& LoginDilewati() {
    static bool dilewati = false;
    return dilewati;
}

HakAktif BacaHakUserAktif() {
    HakAktif hak;
    if (ModVariableGlobal::UserAktif.isEmpty() && KodeUserAktif().isEmpty() &&
        BarisUserAktif() == 0) {
        if (LoginDilewati()) {
            hak.semua = true;
        } else {
            const auto n = JumlahUser();
            // Every right only when the count was read and is zero; an unreadable table grants
            // none.
            hak.semua = n && *n == 0;
        }
        return hak;
    }
    // When UserAktif is set but neither the row nor Kode is, baris stays default and nothing is
    // granted.
    if (BarisUserAktif() != 0)
        hak.baris = BacaHakUserBaris(BarisUserAktif());
    else if (!KodeUserAktif().isEmpty())
        hak.baris = BacaHakUser(KodeUserAktif());
    return hak;
}

}  // namespace vandrel
