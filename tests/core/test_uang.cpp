#include "core/format.h"
#include "core/uang.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vandrel;

namespace {
constexpr long long kMaks = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();
}  // namespace

TEST(TambahBulat, EachStepToTheNearestWholeHalvesToEven) {
    const struct { long long jumlah; double nilai; long long hasil; } cases[] = {
        {0, 1000.5, 1000},
        {1000, 2000.5, 3000},
        {0, 0.5, 0},
        {0, 1.5, 2},
        {1, 0.5, 2},
        {0, -0.5, 0},
        {0, -1.5, -2},
        {-1, -0.5, -2},
        {10, 0.4, 10},
        {10, 0.6, 11},
        {10, -0.6, 9},
        {0, NAN, 0},
        {7, INFINITY, 7},
        {7, -INFINITY, 7},
        // Exact where a double is not: 2^53 + 1 keeps its last unit.
        {9007199254740992LL, 1, 9007199254740993LL},
        {9007199254740993LL, 0.5, 9007199254740994LL},
        // Beyond the range the sum stays at the limit.
        {kMaks - 1, 5, kMaks},
        {kMin + 1, -5, kMin},
        {0, 1e19, kMaks},
        {0, -1e19, kMin},
        {kMaks, -1, kMaks - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tambahBulat(c.jumlah, c.nilai), c.hasil) << c.jumlah << " + " << c.nilai;
}

// A handful of large amounts shows what 40,000 rows showed: the sum passes
// 2^31 and 2^53 and keeps every unit.
TEST(TambahBulat, SumsLargeAmountsExactly) {
    long long t = 0;
    for (int i = 0; i < 4; ++i) t = tambahBulat(t, 99999999999999.0);
    EXPECT_EQ(t, 399999999999996LL);
    long long u = 0;
    for (double v : {3000000000.0, 4000000000000000.0, 4000000000000001.0}) u = tambahBulat(u, v);
    EXPECT_EQ(u, 8000003000000001LL);
}

TEST(JumlahUang, FourDecimalsThenWholeHalvesAwayFromZero) {
    const struct { std::initializer_list<double> nilai; long long bulat; } cases[] = {
        {{}, 0},
        {{0.5, 0.5}, 1},  // summed before rounding
        {{0.5}, 1},
        {{-0.5}, -1},
        {{1.49994}, 1},
        {{1.49996}, 2},  // to four places first: 1.5
        {{-2.5, 0.00001}, -3},
        {{1e14, 1e14, 0.25}, 200000000000000LL},
        {{1e16}, 0},  // does not fit four decimal places in 64 bits: adds nothing
        {{NAN, 3}, 3},
    };
    for (const auto& c : cases) {
        JumlahUang j;
        for (double v : c.nilai) j.tambah(v);
        EXPECT_EQ(j.bulat(), c.bulat);
    }
}

TEST(FormatRibuan64, GroupsEveryDigit) {
    const struct { long long in; const char* out; } cases[] = {
        {0, "0"},
        {950, "950"},
        {1250000, "1,250,000"},
        {-3000, "-3,000"},
        {399999999999996LL, "399,999,999,999,996"},
        {3999999999999960000LL, "3,999,999,999,999,960,000"},
        {kMin, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatRibuan64(c.in), QString::fromLatin1(c.out)) << c.in;
    for (long long v : {0LL, 950LL, 1250000LL, -3000LL, 123456789LL})
        EXPECT_EQ(FormatRibuan64(v), FormatRibuan(static_cast<double>(v))) << v;
}
