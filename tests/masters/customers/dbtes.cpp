/*
 * Builds a keyed database file in a temporary folder for the customer tests and fills it row by
 * row. The constructor creates the file with a fixed key and then opens its own connection with
 * the same key. After that, the insert helpers and kolom() all run through that one shared
 * connection. Failures are recorded as non-fatal expectations, so a test keeps running and reports
 * the error text.
 */
#include "dbtes.h"

#include <gtest/gtest.h>

namespace vandrel::test {

namespace {
// The same key is used to create the file and to open it, so the two must stay equal.
const QString kSandi = QStringLiteral("tes-pelanggan");
}

DbPelanggan::DbPelanggan(bool buatTabel) {
    path = dir_.filePath(QStringLiteral("data.db"));
    QString err;
    EXPECT_TRUE(db::Conn::buat(path, kSandi, &err)) << err.toStdString();
    conn = std::make_shared<db::Conn>();
    EXPECT_TRUE(conn->buka(path, kSandi)) << conn->error().toStdString();
    // With buatTabel false the connection is still open, but on a file with no tables.
    if (!buatTabel) return;
    // Every column is case-insensitive text. Because a unique index uses its column's collation,
    // the Kode indexes refuse "w01" beside "W01".
    const QString t = QStringLiteral("TEXT COLLATE NOCASE");
    for (const QString& sql : {
             QStringLiteral("CREATE TABLE MasterWilayah (Kode %1, Nama %1)").arg(t),
             QStringLiteral("CREATE UNIQUE INDEX MasterWilayah_PK ON MasterWilayah (Kode)"),
             QStringLiteral("CREATE TABLE MasterGolongan (Kode %1, Nama %1)").arg(t),
             QStringLiteral("CREATE UNIQUE INDEX MasterGolongan_PK ON MasterGolongan (Kode)"),
             QStringLiteral("CREATE TABLE MasterPelanggan (Kode %1, Nama %1, Alamat %1, Telpon %1, "
                            "Wilayah %1, WilayahNama %1, Golongan %1, GolonganNama %1, Meter %1)")
                 .arg(t),
             QStringLiteral("CREATE UNIQUE INDEX MasterPelanggan_PK ON MasterPelanggan (Kode)"),
         })
        EXPECT_TRUE(conn->exec(sql)) << conn->error().toStdString();
}

void DbPelanggan::wilayah(const QString& kode, const QString& nama) {
    EXPECT_TRUE(conn->exec(QStringLiteral("INSERT INTO MasterWilayah (Kode, Nama) VALUES (?, ?)"),
                           {kode, nama}));
}

void DbPelanggan::golongan(const QString& kode, const QString& nama) {
    EXPECT_TRUE(conn->exec(QStringLiteral("INSERT INTO MasterGolongan (Kode, Nama) VALUES (?, ?)"),
                           {kode, nama}));
}

// Short lists are padded to the nine columns, so any value not given is stored as Null.
void DbPelanggan::pelanggan(const QVariantList& nilai) {
    QVariantList v = nilai;
    while (v.size() < 9) v << QVariant();
    EXPECT_TRUE(conn->exec(QStringLiteral("INSERT INTO MasterPelanggan (Kode, Nama, Alamat, Telpon, "
                                          "Wilayah, WilayahNama, Golongan, GolonganNama, Meter) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           v))
        << conn->error().toStdString();
}

// Reads only column 0 of each row. Null becomes "<null>" so that it stays distinct from an empty
// string.
QStringList DbPelanggan::kolom(const QString& sql, const QVariantList& param) {
    QStringList hasil;
    db::Stmt st = conn->prepare(sql);
    EXPECT_TRUE(st.ok()) << st.error().toStdString();
    st.bindSemua(param);
    while (st.next()) hasil << (st.isNull(0) ? QStringLiteral("<null>") : st.value(0).toString());
    return hasil;
}

}  // namespace vandrel::test
