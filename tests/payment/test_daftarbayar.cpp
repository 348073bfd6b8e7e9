#include "fixture.h"
#include "payment/daftarbayar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vandrel::test {
namespace {

using namespace vandrel::payment;

TEST(FilterDaftarBayar, OpensOnTheLast30DaysWithIsoBounds) {
    const FilterTanggal f = FilterAwal(QDate(2024, 5, 20));
    EXPECT_TRUE(f.aktif);
    EXPECT_EQ(f.dari, QDate(2024, 4, 20));
    EXPECT_EQ(f.sampai, QDate(2024, 5, 20));
    EXPECT_EQ(BatasTanggal(QDate(2023, 9, 5)), "2023-09-05 00:00:00");
}

TEST_F(BasisBayar, CustomerCodesOfThePaymentsAfterSemua) {
    int faktur = 0;
    for (const char* kode : {"P001", "P002", "P001"})
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, MasterPelangganKode) VALUES (?, ?)"),
              {QString::number(++faktur), QString::fromLatin1(kode)});
    jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur) VALUES ('G')"));
    auto kode = DaftarKodePelangganBayar(conn()).value();
    std::sort(kode.begin() + 1, kode.end());
    EXPECT_EQ(kode, (QStringList{"SEMUA", "P001", "P002"}));
}

}  // namespace
}  // namespace vandrel::test
