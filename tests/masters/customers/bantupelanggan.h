#pragma once
// Customer rows for the tests, on top of the masters' test database.
#include "bantu.h"

#include <QVariantList>

namespace vandrel::test {

// Kode, Nama, Alamat, Telpon, Wilayah, WilayahNama, Golongan, GolonganNama,
// Meter; missing or null values store Null.
void tambahPelanggan(const DbMaster& db, const QVariantList& nilai);

}  // namespace vandrel::test
