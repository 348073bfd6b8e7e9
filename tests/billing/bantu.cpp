/*
 * Builds the billing tests' database and reads it back as text. The constructor creates the
 * database file in the test home with the key read for it, points the global location at that
 * file, then connects and repairs the tables and columns. The destructor puts a fresh connection
 * in the global slot and clears the location. The insert helpers fill MasterGolongan and
 * MasterPelanggan, and kolom and satu return query results as strings.
 */
#include "dbtagihan.h"

#include "core/global.h"
#include "core/koneksi.h"
#include "core/skema.h"

#include <gtest/gtest.h>

namespace vandrel::test {

namespace G = ModVariableGlobal;

// The order matters: the file is created with its key before Koneksi opens it through
// G::LokasiDatabase, and the tables are repaired only once the connection is up.
DbTagihan::DbTagihan() {
    const QString path = home.file(QStringLiteral("data.db"));
    const auto sandi = BacaKunciDatabase(KunciPercobaan(1, path));
    EXPECT_TRUE(sandi.has_value());
    QString err;
    EXPECT_TRUE(db::Conn::buat(path, sandi.value_or(QString()), &err)) << err.toStdString();
    G::LokasiDatabase = path;
    EXPECT_TRUE(Koneksi()) << G::Conn->error().toStdString();
    EXPECT_TRUE(PerbaikiSemuaTabel());
    EXPECT_TRUE(BuatKolum());
}

DbTagihan::~DbTagihan() {
    // Replacing the shared pointer drops this fixture's hold on the test connection, so the next
    // test does not inherit it.
    G::Conn = std::make_shared<db::Conn>();
    G::LokasiDatabase.clear();
}

db::Conn& DbTagihan::conn() const { return *G::Conn; }

// n must give the twelve values after Kode, in the column order below, to fill the thirteen
// placeholders.
void DbTagihan::golongan(const QString& kode, const QStringList& n) {
    QVariantList v{kode};
    for (const QString& s : n) v << s;
    EXPECT_TRUE(conn().exec(QStringLiteral("INSERT INTO MasterGolongan (Kode, Nama, Meter1, Meter2, Meter3, "
                                           "Meter4, Harga1, Harga2, Harga3, Harga4, Harga5, Beban, Sumbangan) "
                                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                            v))
        << conn().error().toStdString();
}

void DbTagihan::golonganG1(const QString& nama) {
    // By column order: Meter1–4 are 10, 20, 30, 40; Harga1–5 are 1000 to 3000; Beban is 5000;
    // Sumbangan is 1000.
    golongan(QStringLiteral("G1"), {nama, QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                                    QStringLiteral("40"), QStringLiteral("1000"), QStringLiteral("1500"),
                                    QStringLiteral("2000"), QStringLiteral("2500"), QStringLiteral("3000"),
                                    QStringLiteral("5000"), QStringLiteral("1000")});
}

void DbTagihan::pelanggan(const QString& kode, const QString& nama, const QString& alamat,
                          const QString& golongan, const QString& meter) {
    // Wilayah, WilayahNama and GolonganNama are fixed, and the blanks around them are part of the
    // value.
    EXPECT_TRUE(conn().exec(QStringLiteral("INSERT INTO MasterPelanggan (Kode, Nama, Alamat, Wilayah, "
                                           "WilayahNama, Golongan, GolonganNama, Meter) VALUES (?,?,?,?,?,?,?,?)"),
                            {kode, nama, alamat, QStringLiteral(" W01 "), QStringLiteral("Kota "), golongan,
                             QStringLiteral(" Rumah Tangga "), meter}))
        << conn().error().toStdString();
}

// Takes the first column of every row; a NULL becomes "<null>" so it stays apart from an empty
// string.
QStringList DbTagihan::kolom(const QString& sql, const QVariantList& param) const {
    QStringList out;
    bool ok = false;
    const auto rs = conn().query(sql, param, &ok);
    EXPECT_TRUE(ok) << conn().error().toStdString();
    for (int i = 0; i < rs.jumlah(); ++i) {
        const QVariant v = rs.nilai(i, 0);
        out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return out;
}

QString DbTagihan::satu(const QString& sql, const QVariantList& param) const {
    // With no rows, value(0) gives an empty string.
    return kolom(sql, param).value(0);
}

}  // namespace vandrel::test
