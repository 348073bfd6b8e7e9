#pragma once
// A fresh database with every table as the shared connection, with helpers
// to write customers, classes and bills directly; and a reader of printed
// documents as lines of text.
#include "basisdata.h"
#include "platform/cetak.h"
#include "platform/cetakrekam.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vandrel::test {

class BasisBayar : public BasisDataUji {
protected:
    void pelanggan(const QString& kode, const QString& nama, const QString& alamat,
                   const QString& gol = QStringLiteral("R1")) {
        jalan(QStringLiteral("INSERT INTO MasterPelanggan (Kode, Nama, Alamat, Golongan, GolonganNama) "
                             "VALUES (?,?,?,?,?)"),
              {kode, nama, alamat, gol, QStringLiteral("Rumah Tangga")});
    }
    void golongan(const QString& kode, const QString& denda) {
        jalan(QStringLiteral("INSERT INTO MasterGolongan (Kode, Nama, Denda) VALUES (?,?,?)"),
              {kode, QStringLiteral("Rumah Tangga"), denda});
    }
    // A bill as meter entry writes it; returns its rowid.
    qint64 tagihan(const QString& kode, const QString& pelangganKode, const QString& bulanTagihan,
                   const QString& total, const QString& status = QStringLiteral("Belum Lunas")) {
        const bool ok = conn().exec(
            QStringLiteral("INSERT INTO MasterTagihan (Faktur, Kode, PelangganKode, PelangganNama, "
                           "PelangganAlamat, Golongan, GolonganNama, BulanTagihan, Bulan, Tahun, "
                           "MeterLama, MeterBaru, Volume, Meter1, Harga1, Total1, Beban, Sumbangan, "
                           "Total, Status) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {kode + QStringLiteral("#") + QString::number(hitung(QStringLiteral("MasterTagihan"))), kode,
             pelangganKode, QStringLiteral("Budi"), QStringLiteral("Jl. Mawar 1"), QStringLiteral("R1"),
             QStringLiteral("Rumah Tangga"), bulanTagihan, QStringLiteral("Januari"),
             QStringLiteral("2024"), QStringLiteral("100"), QStringLiteral("110"), QStringLiteral("10"),
             QStringLiteral("10"), QStringLiteral("800"), QStringLiteral("8000"),
             QStringLiteral("2000"), QStringLiteral("500"), total, status});
        EXPECT_TRUE(ok) << conn().error().toStdString();
        return conn().lastInsertRowid();
    }
};

// A document as the printer seam lays it out, through the test recorder (one
// column per character, a page tall enough for any receipt): its lines as
// text and the lines that hold bold print.
struct Cetakan {
    QStringList baris;
    std::set<int> tebal;
};
inline Cetakan Mainkan(const cetak::Dokumen& doc) {
    cetak::PerekamCetak rekam(1e9);
    EXPECT_TRUE(cetak::Cetak(doc, QStringLiteral("uji")));
    Cetakan c;
    c.baris = rekam.barisTerakhir();
    for (const auto& p : rekam.terakhir().item)
        if (p.gaya.tebal) c.tebal.insert(p.baris - 1);
    return c;
}

}  // namespace vandrel::test
