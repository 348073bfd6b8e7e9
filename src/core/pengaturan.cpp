/*
 * Reads and steps rows of the Pengaturan table on the shared connection. The letterhead readers
 * copy the Nilai columns of one Header row into globals or a KopStruk, and a column that is NULL
 * or absent gets no value. The counter helpers read and rewrite Nilai01 of a Kode's row inside one
 * transaction.
 */
#include "pengaturan.h"

#include "angka.h"
#include "global.h"
#include "platform/db.h"

#include <cmath>

namespace vandrel {

namespace G = ModVariableGlobal;

namespace {

// TambahNomorUrut calls this with langkah 1 and KurangiNomorUrut with -1. Each failure returns
// before tx.commit, so nothing this transaction wrote is committed.
std::optional<QString> langkahNomorUrut(const QString& kode, int langkah) {
    db::Conn& c = G::KoneksiDb();
    // When several rows share one Kode, the oldest row wins.
    G::SQL = QStringLiteral("SELECT rowid, Nilai01 FROM Pengaturan WHERE Kode = ? ORDER BY rowid LIMIT 1");
    db::Transaksi tx(c);
    if (!tx.ok()) return std::nullopt;
    bool ok = false;
    const db::RecordSet rs = c.query(G::SQL, {kode}, &ok);
    if (!ok) return std::nullopt;
    QString hasil;
    if (rs.kosong()) {
        hasil = QStringLiteral("1");
        if (!c.exec(QStringLiteral("INSERT INTO Pengaturan (Kode, Nilai01) VALUES (?, ?)"), {kode, hasil}))
            return std::nullopt;
    } else {
        const QVariant v = rs.nilai(0, 1);
        // A stored 7 with langkah 1 is written back as tulisAngka(8), and a NULL Nilai01 counts as
        // 0.
        const double n = v.isNull() ? 0.0 : bacaAngka(v.toString());
        hasil = tulisAngka(n + langkah);
        // Exactly one changed row is required, so a row deleted between the read and the update
        // makes the call fail.
        if (!c.exec(QStringLiteral("UPDATE Pengaturan SET Nilai01 = ? WHERE rowid = ?"),
                    {hasil, rs.nilai(0, 0)}) ||
            c.changes() != 1)
            return std::nullopt;
    }
    if (!tx.commit()) return std::nullopt;
    return hasil;
}

}  // namespace

void BacaPengaturanHeader() {
    db::Conn& c = G::KoneksiDb();
    bool ok = false;
    db::RecordSet rs = c.query(
        QStringLiteral("SELECT * FROM Pengaturan WHERE Kode = ? ORDER BY rowid LIMIT 1"),
        {QStringLiteral("Header")}, &ok);
    // Falls back to the first row of Jenis Header when no row has Kode Header or when that query
    // failed.
    if (!ok || rs.kosong())
        rs = c.query(QStringLiteral("SELECT * FROM Pengaturan WHERE Jenis = ? ORDER BY rowid LIMIT 1"),
                     {QStringLiteral("Header")}, &ok);
    if (!ok || rs.kosong()) return;
    auto salin = [&rs](QString& tujuan, const char* kolom) {
        const QVariant v = rs.nilai(0, QString::fromLatin1(kolom));
        if (!v.isNull()) tujuan = v.toString();
    };
    salin(G::Header1, "Nilai01");
    salin(G::Header2, "Nilai02");
    salin(G::Header3, "Nilai03");
    salin(G::Header4, "Nilai04");
    salin(G::Header5, "Nilai05");
    salin(G::Footer1, "Nilai11");
    salin(G::Footer2, "Nilai12");
    salin(G::Footer3, "Nilai13");
    salin(G::Footer4, "Nilai14");
    salin(G::Footer5, "Nilai15");
}

std::optional<KopStruk> BacaKopStruk(db::Conn& conn) {
    bool ok = false;
    const auto rs = conn.query(
        QStringLiteral("SELECT * FROM Pengaturan WHERE Jenis = ? LIMIT 1"), {QStringLiteral("Header")}, &ok);
    if (!ok || rs.kosong()) return std::nullopt;
    auto nilai = [&](int n) -> std::optional<QString> {
        // Names are zero-padded, so n 3 gives Nilai03 and n 12 gives Nilai12. An indeks below 0
        // means the table lacks that column.
        const int c = rs.indeks(QStringLiteral("Nilai%1").arg(n, 2, 10, QLatin1Char('0')));
        if (c < 0 || rs.nilai(0, c).isNull()) return std::nullopt;
        return rs.nilai(0, c).toString();
    };
    KopStruk k;
    for (int i = 0; i < 5; ++i) k.kop[i] = nilai(i + 1);
    for (int i = 0; i < 8; ++i) k.kaki[i] = nilai(i + 11);
    return k;
}

std::optional<QString> TambahNomorUrut(const QString& kode) { return langkahNomorUrut(kode, 1); }
std::optional<QString> KurangiNomorUrut(const QString& kode) { return langkahNomorUrut(kode, -1); }

QString FormatNomorUrut(const QString& prefix, const QString& counter) {
    return prefix + (QStringLiteral("0000") + counter).right(4);
}

}  // namespace vandrel
