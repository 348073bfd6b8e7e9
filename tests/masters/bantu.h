#pragma once
// A keyed database file in a temporary program folder with the repaired
// tables, and a small reader of .xlsx files.
#include "platform/db.h"
#include "testsupport.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace vandrel::masters {
class FormDaftar;
}

namespace vandrel::test {

// Shows a list screen and runs its first fill at once (instead of 20 ms
// later), returning once every row is in.
std::unique_ptr<masters::FormDaftar> bukaDaftar(masters::FormDaftar* f);

class DbMaster {
public:
    DbMaster();
    ~DbMaster();
    TempHome home;
    QString path;
    std::shared_ptr<db::Conn> conn() const;

    void wilayah(const QVariant& kode, const QVariant& nama);
    // Values in table order (missing ones stay Null).
    void golongan(const QVariantList& nilai);
    void user(const QString& nama, const QString& a, const QString& b, const QString& c,
              const QString& tabel = QStringLiteral("MasterWilayah"));
    // One column of every row of a query ("<null>" for Null).
    QStringList kolom(const QString& sql, const QVariantList& param = {}) const;
};

// What a test reads back of an .xlsx file.
struct IsiXlsx {
    bool ok = false;
    QStringList sheet;                     // sheet names
    QMap<QString, QString> nilai;          // "A1" -> text or number as written
    QMap<QString, QString> jenis;          // "A1" -> "s" (text) or "n" (number)
    QMap<QString, bool> tebal;             // "A1" -> bold
    QMap<QString, QString> warna;          // "A1" -> font colour "FF0000FF"
    QMap<int, double> lebar;               // column (1-based) -> width
    bool adaRumus = false;                 // any <f> element
};
IsiXlsx bacaXlsx(const QString& path);

}  // namespace vandrel::test
