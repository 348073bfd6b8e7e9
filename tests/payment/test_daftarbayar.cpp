#include "core/format.h"
#include "fixture.h"
#include "payment/daftarbayar.h"

#include <gtest/gtest.h>
#include <limits>

namespace vandrel::test {
namespace {

using namespace vandrel::bayar;

const QDate kHariIni(2024, 5, 20);

class DaftarBayarUji : public BasisBayar {
protected:
    void bayar(const QString& faktur, const QString& tanggal, const QString& rekening = QStringLiteral("1000"),
               const QString& kode = QStringLiteral("P001")) {
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal, TagihanKode, MasterPelangganKode, "
                             "TotalRekening, TotalDenda, TotalTagihan) VALUES (?,?,?,?,?,?,?)"),
              {faktur, tanggal, faktur, kode, rekening, QStringLiteral("10"), rekening});
    }
    QStringList faktur(const FilterTanggal& f) {
        const auto d = BacaDaftarBayar(conn(), f);
        EXPECT_TRUE(d.has_value());
        QStringList s;
        if (d)
            for (const auto& b : *d) s << b.faktur;
        return s;
    }
    static QString iso(const QDate& d, const char* jam = "00:00:00") {
        return d.toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(jam);
    }
};

TEST_F(DaftarBayarUji, DateFilterByIsoBounds) {
    bayar(QStringLiteral("C"), iso(kHariIni.addDays(-31)));
    bayar(QStringLiteral("B"), iso(kHariIni.addDays(-30)));
    bayar(QStringLiteral("A"), iso(kHariIni));
    bayar(QStringLiteral("PEM-1"), iso(kHariIni, "10:30:00"));
    bayar(QStringLiteral("202401P001"), iso(QDate(2023, 12, 9)));  // "12/9" sorts after "5/20" as text
    EXPECT_EQ(faktur(FilterAwal(kHariIni)), (QStringList{"A", "B"}));
    EXPECT_EQ(faktur({true, kHariIni, kHariIni.addDays(-1)}), QStringList{});
    EXPECT_EQ(faktur({false, kHariIni, kHariIni.addDays(-1)}),
              (QStringList{"202401P001", "A", "B", "C", "PEM-1"}));
    EXPECT_EQ(faktur({true, QDate(2023, 12, 1), QDate(2023, 12, 31)}), QStringList{"202401P001"});
    EXPECT_EQ(BatasTanggal(QDate(2023, 9, 5)), "2023-09-05 00:00:00");
}

TEST_F(DaftarBayarUji, SearchJoinsTheTenColumnsAndBindsTheText) {
    bayar(QStringLiteral("A1"), iso(QDate(2020, 1, 1)));
    bayar(QStringLiteral("B2"), iso(kHariIni));
    jalan(QStringLiteral("UPDATE PembayaranTagihan SET TagihanBulan = NULL"));
    auto cari = [&](const QString& t) {
        QStringList s;
        const auto d = CariDaftarBayar(conn(), t);
        EXPECT_TRUE(d.has_value());
        if (d)
            for (const auto& b : *d) s << b.faktur;
        return s;
    };
    EXPECT_EQ(cari(QStringLiteral("A1A1")), QStringList{"A1"});  // across Faktur and TagihanKode
    EXPECT_EQ(cari(QStringLiteral("")), (QStringList{"A1", "B2"}));
    EXPECT_EQ(cari(QStringLiteral("x' OR '1'='1")), QStringList{});
    EXPECT_EQ(DaftarKodePelangganBayar(conn()).value(), (QStringList{"SEMUA", "P001"}));
}

TEST(TotalDaftar, HalvesGoToTheEvenNeighbour) {
    std::vector<BarisDaftarBayar> b(2);
    b[0].totalRekening = QStringLiteral("1000.5");
    b[1].totalRekening = QStringLiteral("2000.5");
    b[0].totalDenda = QStringLiteral("abc");
    b[1].totalDenda = QStringLiteral("1.500");  // 1.5
    b[0].totalTagihan = QStringLiteral("-0.5");
    b[1].totalTagihan = QStringLiteral("-1.5");
    const auto t = HitungTotalDaftar(b);
    EXPECT_EQ(t.totalRekening, 3000);
    EXPECT_EQ(t.totalDenda, 2);
    EXPECT_EQ(t.totalTagihan, -2);
}

TEST(TotalDaftar, ExactBeyond32767RowsAnd2Pow31) {
    std::vector<BarisDaftarBayar> b(40000);
    long long harap = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const long long v = 1000000007LL + static_cast<long long>(i);
        b[i].totalRekening = QString::number(v);
        b[i].totalTagihan = QStringLiteral("99999999999999");  // 14 digits
        harap += v;
    }
    const auto t = HitungTotalDaftar(b);
    EXPECT_EQ(t.totalRekening, harap);
    EXPECT_GT(t.totalRekening, std::numeric_limits<int>::max());
    EXPECT_EQ(t.totalTagihan, 99999999999999LL * 40000);
    EXPECT_EQ(FormatRibuan64(t.totalTagihan), "3,999,999,999,999,960,000");
}

TEST(TotalDaftar, GroupedLikeTheProgramsGrouping) {
    for (long long v : {0LL, 950LL, 1250000LL, -3000LL, 123456789LL})
        EXPECT_EQ(FormatRibuan64(v), FormatRibuan(static_cast<double>(v))) << v;
    EXPECT_EQ(FormatRibuan64(1250000), "1,250,000");
}

TEST_F(DaftarBayarUji, SqlSumsAgreeWithTheExactTotals) {
    for (int i = 0; i < 50; ++i)
        bayar(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')), iso(kHariIni), QStringLiteral("123456789012"));
    const auto d = BacaDaftarBayar(conn(), FilterAwal(kHariIni));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(HitungTotalDaftar(*d).totalRekening, 123456789012LL * 50);
}

}  // namespace
}  // namespace vandrel::test
