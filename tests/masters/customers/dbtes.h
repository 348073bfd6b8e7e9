#pragma once
// A fresh database file in a temporary folder with the customer screens'
// tables, and a few rows to fill it with.
#include "platform/db.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace vandrel::test {

class DbPelanggan {
public:
    // buatTabel false: an empty database file (no tables).
    explicit DbPelanggan(bool buatTabel = true);
    std::shared_ptr<db::Conn> conn;
    QString path;

    void wilayah(const QString& kode, const QString& nama);
    void golongan(const QString& kode, const QString& nama);
    // Kode, Nama, Alamat, Telpon, Wilayah, WilayahNama, Golongan, GolonganNama,
    // Meter; a null QVariant stores Null.
    void pelanggan(const QVariantList& nilai);
    // One column of every row of a query, as text ("<null>" for Null).
    QStringList kolom(const QString& sql, const QVariantList& param = {});

private:
    QTemporaryDir dir_;
};

}  // namespace vandrel::test
