#pragma once
// A keyed database in a temporary program folder with the repaired tables,
// a tariff class and a customer, for the billing tests. Without widgets.
#include "platform/db.h"
#include "testsupport.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vandrel::test {

class DbTagihan {
public:
    DbTagihan();
    ~DbTagihan();
    TempHome home;
    db::Conn& conn() const;

    void golongan(const QString& kode, const QStringList& nilai);  // Nama, Meter1..4, Harga1..5, Beban, Sumbangan
    // Class G1 named `nama`: bounds 10, 20, 30, 40; prices 1000, 1500, 2000,
    // 2500, 3000; Beban 5000, Sumbangan 1000.
    void golonganG1(const QString& nama);
    void pelanggan(const QString& kode, const QString& nama, const QString& alamat, const QString& golongan,
                   const QString& meter);
    // One column of every row of a query ("<null>" for Null).
    QStringList kolom(const QString& sql, const QVariantList& param = {}) const;
    QString satu(const QString& sql, const QVariantList& param = {}) const;
};

}  // namespace vandrel::test
