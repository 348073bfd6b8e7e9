/*
 * Inserts one customer row into the masters' test database, taking the values in MasterPelanggan's
 * column order and reporting a failed insert with the connection's error text.
 */
#include "bantupelanggan.h"

#include <gtest/gtest.h>

namespace vandrel::test {

void tambahPelanggan(const DbMaster& db, const QVariantList& nilai) {
    // Padding with null QVariants means a short list such as {"P1", "Budi"} binds Null to the
    // remaining seven columns.
    QVariantList v = nilai;
    while (v.size() < 9) v << QVariant();
    EXPECT_TRUE(db.conn()->exec(QStringLiteral("INSERT INTO MasterPelanggan (Kode, Nama, Alamat, "
                                               "Telpon, Wilayah, WilayahNama, Golongan, "
                                               "GolonganNama, Meter) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                v))
        << db.conn()->error().toStdString();
}

}  // namespace vandrel::test
