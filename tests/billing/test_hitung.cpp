/*
 * Checks the billing arithmetic as text in and text out. HitungLimaLevel splits a volume over five
 * tariff levels and HitungTigaLevel over three. The key and month helpers format a bill's date and
 * code. Each parameterised case carries its inputs and the exact strings expected, which pins down
 * number parsing and formatting too. The sums are cross-checked against the level totals as
 * doubles, and TarifDariKolom is checked for how it cleans the class columns it is given.
 */
#include "billing/hitung.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <ostream>

namespace vandrel::billing {
namespace {

// Builds a Tarif from short lists. Missing entries become empty strings, and the fifth bound
// copies the fourth, as TarifDariKolom does below.
Tarif tarif(QStringList batas, QStringList harga, QString beban = "5000", QString sumbangan = "1000") {
    Tarif t;
    for (int k = 0; k < 4; ++k) t.batas[k] = batas.value(k);
    t.batas[4] = batas.value(3);
    for (int k = 0; k < 5; ++k) t.harga[k] = harga.value(k);
    t.beban = beban;
    t.sumbangan = sumbangan;
    return t;
}

// The sample class. With volume 45 it gives levels 10, 10, 10, 10, 5 and totals 10000 + 15000 +
// 20000 + 25000 + 15000 = 85000; adding Beban 5000 and Sumbangan 1000 gives 91000.
const Tarif kContoh = tarif({"10", "20", "30", "40"}, {"1000", "1500", "2000", "2500", "3000"});

struct KasusLima {
    const char* nama;
    QString lama, baru;
    Tarif t;
    QString volume;
    QStringList meter, total;
    QString totalTagihan;
};

// Lets gtest name a case by its nama instead of dumping its bytes.
void PrintTo(const KasusLima& k, std::ostream* os) { *os << k.nama; }

class LimaLevel : public ::testing::TestWithParam<KasusLima> {};

TEST_P(LimaLevel, SplitsPricesAndTotalsAsText) {
    const KasusLima& k = GetParam();
    const HasilHitung h = HitungLimaLevel({k.lama, k.baru, k.t});
    EXPECT_EQ(h.volume, k.volume);
    QStringList meter, total;
    double rekening = 0;
    for (int i = 0; i < 5; ++i) {
        meter << h.meter[i];
        total << h.total[i];
        rekening += h.total[i].toDouble();
    }
    EXPECT_EQ(meter, k.meter);
    EXPECT_EQ(total, k.total);
    EXPECT_EQ(h.totalTagihan, k.totalTagihan);
    // Rekening must equal the plain sum of the five level totals read back as doubles, compared
    // exactly.
    EXPECT_EQ(h.rekening.toDouble(), rekening);
    // hingga is expected true for all these finite cases; NonFiniteValueIsFlagged shows when it
    // drops.
    EXPECT_TRUE(h.hingga);
}

const QStringList k0 = {"0", "0", "0", "0", "0"};

// out_of_order splits by the gaps between bounds as given: 10, then 5 - 10 = -5, then 25 - 5 = 20.
// no_class puts the whole 12 in level 5, where empty prices cost 0. An empty reading counts as 0,
// so the volume is 0 - 1200. "1,245" reads only its leading 1, so the volume is 1 - 1200 = -1199.
// "1.500" prices as 1.5 (2 x 1.5 = 3) while "1,500" prices as 1. Empty Beban and Sumbangan add
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Kasus, LimaLevel,
    ::testing::Values(
        KasusLima{"A", "1200", "1245", kContoh, "45", {"10", "10", "10", "10", "5"},
                  {"10000", "15000", "20000", "25000", "15000"}, "91000"},
        KasusLima{"B_bound4", "1200", "1240", kContoh, "40", {"10", "10", "10", "10", "0"},
                  {"10000", "15000", "20000", "25000", "0"}, "76000"},
        KasusLima{"D", "1200", "1220", kContoh, "20", {"10", "10", "0", "0", "0"},
                  {"10000", "15000", "0", "0", "0"}, "31000"},
        KasusLima{"E_fraction", "1200", "1207.5", kContoh, "7.5", {"7.5", "0", "0", "0", "0"},
                  {"7500", "0", "0", "0", "0"}, "13500"},
        KasusLima{"negative", "1200", "1195", kContoh, "-5", {"-5", "0", "0", "0", "0"},
                  {"-5000", "0", "0", "0", "0"}, "1000"},
        KasusLima{"volume0", "1200", "1200", kContoh, "0", k0, k0, "6000"},
        KasusLima{"at_bound1", "0", "10", kContoh, "10", {"10", "0", "0", "0", "0"},
                  {"10000", "0", "0", "0", "0"}, "16000"},
        KasusLima{"fraction_above_bound4", "0", "40.5", kContoh, "40.5", {"10", "10", "10", "10", "0.5"},
                  {"10000", "15000", "20000", "25000", "1500"}, "77500"},
        KasusLima{"fraction_at_bound", "0", "2.5", tarif({"2.5", "5", "7.5", "10"}, {"2", "2", "2", "2", "2"}, "", ""),
                  "2.5", {"2.5", "0", "0", "0", "0"}, {"5", "0", "0", "0", "0"}, "5"},
        KasusLima{"out_of_order", "0", "25", tarif({"10", "5", "30", "40"}, {"1", "1", "1", "1", "1"}, "0", "0"),
                  "25", {"10", "-5", "20", "0", "0"}, {"10", "-5", "20", "0", "0"}, "25"},
        KasusLima{"no_class", "0", "12", Tarif{}, "12", {"0", "0", "0", "0", "12"}, k0, "0"},
        KasusLima{"empty_new_reading", "1200", "", kContoh, "-1200", {"-1200", "0", "0", "0", "0"},
                  {"-1200000", "0", "0", "0", "0"}, "-1194000"},
        KasusLima{"comma_reads_leading", "1200", "1,245", kContoh, "-1199", {"-1199", "0", "0", "0", "0"},
                  {"-1199000", "0", "0", "0", "0"}, "-1193000"},
        KasusLima{"price_with_point", "0", "2", tarif({"10", "20", "30", "40"}, {"1.500", "0", "0", "0", "0"}, "0", "0"),
                  "2", {"2", "0", "0", "0", "0"}, {"3", "0", "0", "0", "0"}, "3"},
        KasusLima{"price_with_comma", "0", "2", tarif({"10", "20", "30", "40"}, {"1,500", "0", "0", "0", "0"}, "0", "0"),
                  "2", {"2", "0", "0", "0", "0"}, {"2", "0", "0", "0", "0"}, "2"}),
    [](const auto& info) { return std::string(info.param.nama); });

TEST(LimaLevel, FifthBoundShowsTheFourthAndPlaysNoPart) {
    // The name is trimmed. The bounds are reparsed as numbers: "1.000" to 1, "abc" to 0, "0040" to
    // 40, and the fifth copies the fourth. An empty Beban becomes "0".
    const Tarif t = TarifDariKolom(" Rumah ", {"1.000", "20", "abc", "0040"}, {"1", "2", "3", "4", "5"}, "", "7");
    EXPECT_EQ(t.nama, "Rumah");
    EXPECT_EQ((QStringList{t.batas[0], t.batas[1], t.batas[2], t.batas[3], t.batas[4]}),
              (QStringList{"1", "20", "0", "40", "40"}));
    EXPECT_EQ(t.beban, "0");
    EXPECT_EQ(t.sumbangan, "7");
    Tarif lain = kContoh;
    lain.batas[4] = "1";  // shown only
    // Level 5 still takes 45 - 40 = 5, so the split reads only the first four bounds.
    EXPECT_EQ(HitungLimaLevel({"0", "45", lain}).meter[4], "5");
}

TEST(LimaLevel, NonFiniteValueIsFlagged) {
    // 0 to 1e308 is a finite volume, but 1e308 x 3000 in level 5 overflows to infinity. -1e308 to
    // 1e308 overflows in the volume itself.
    EXPECT_FALSE(HitungLimaLevel({"0", "1e308", kContoh}).hingga);
    EXPECT_FALSE(HitungTigaLevel({"-1e308", "1e308", Tarif{}}).hingga);
}

struct KasusTiga {
    const char* nama;
    QString baru;
    QStringList batas;
    QStringList meter;
};

void PrintTo(const KasusTiga& k, std::ostream* os) { *os << k.nama; }

class TigaLevel : public ::testing::TestWithParam<KasusTiga> {};

TEST_P(TigaLevel, SplitsAtTheFirstTwoBounds) {
    const KasusTiga& k = GetParam();
    // Prices are 100, 200 and 300 with Beban 50 and Sumbangan 7, so the bill is the level sum plus
    // 57.
    const HasilHitung h =
        HitungTigaLevel({"0", k.baru, tarif(k.batas, {"100", "200", "300", "400", "500"}, "50", "7")});
    EXPECT_EQ((QStringList{h.meter[0], h.meter[1], h.meter[2]}), k.meter);
    // Only three levels are filled; the fourth and fifth stay empty strings.
    EXPECT_TRUE(h.meter[3].isEmpty() && h.meter[4].isEmpty() && h.total[3].isEmpty());
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h.total[i].toDouble(), h.meter[i].toDouble() * (100 * (i + 1)));
        sum += h.total[i].toDouble();
    }
    EXPECT_EQ(h.rekening.toDouble(), sum);
    EXPECT_EQ(h.totalTagihan.toDouble(), sum + 57);
}

// far_above puts 100 - 20 = 80 in level 3 however many bounds follow. With no bounds, all 4 falls
// in level 3. out_of_order gives 20, then 10 - 20 = -10, then 25 - 10 = 15.
INSTANTIATE_TEST_SUITE_P(
    Kasus, TigaLevel,
    ::testing::Values(KasusTiga{"below1", "5", {"10", "20", "30"}, {"5", "0", "0"}},
                      KasusTiga{"at1", "10", {"10", "20", "30"}, {"10", "0", "0"}},
                      KasusTiga{"above1", "15", {"10", "20", "30"}, {"10", "5", "0"}},
                      KasusTiga{"at2", "20", {"10", "20", "30"}, {"10", "10", "0"}},
                      KasusTiga{"above2_third_bound_ignored", "25", {"10", "20", "30"}, {"10", "10", "5"}},
                      KasusTiga{"far_above", "100", {"10", "20", "30", "40"}, {"10", "10", "80"}},
                      KasusTiga{"negative", "-3", {"10", "20"}, {"-3", "0", "0"}},
                      KasusTiga{"no_class", "4", {}, {"0", "0", "4"}},
                      KasusTiga{"out_of_order", "25", {"20", "10"}, {"20", "-10", "15"}}),
    [](const auto& info) { return std::string(info.param.nama); });

TEST(KunciTagihan, KeyAndMonthTexts) {
    const QDate maret(2024, 3, 15);
    // The key is the bill's year and month as yyyyMM followed by the trimmed customer code; an
    // empty code leaves the month alone.
    EXPECT_EQ(KunciTagihan(QDate(2024, 1, 31), "  P0001 "), "202401P0001");
    EXPECT_EQ(KunciTagihan(maret, ""), "202403");
    EXPECT_EQ(TahunBulan(maret), "202403");
    // Bill-month text is month/day/year without zero padding. Month names are Indonesian and the
    // title is upper-case.
    EXPECT_EQ(TeksBulanTagihan(maret), "3/15/2024");
    EXPECT_EQ(TeksBulanTagihan(QDate(2024, 12, 1)), "12/1/2024");
    EXPECT_EQ(NamaBulan(maret), "Maret");
    EXPECT_EQ(TeksTahun(maret), "2024");
    EXPECT_EQ(JudulBulan(QDate(2024, 8, 2)), "AGUSTUS 2024");
    EXPECT_EQ(JudulBulan(QDate(2025, 5, 1)), "MEI 2025");
    const char* nama[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                          "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(NamaBulan(QDate(2023, m, 1)), nama[m - 1]);
}

}  // namespace
}  // namespace vandrel::billing
