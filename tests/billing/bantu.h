#pragma once
// A keyed database in a temporary program folder with the repaired tables,
// a tariff class and a customer, for the billing tests.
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
    void pelanggan(const QString& kode, const QString& nama, const QString& alamat, const QString& golongan,
                   const QString& meter);
    // One column of every row of a query ("<null>" for Null).
    QStringList kolom(const QString& sql, const QVariantList& param = {}) const;
    QString satu(const QString& sql, const QVariantList& param = {}) const;
};

}  // namespace vandrel::test
