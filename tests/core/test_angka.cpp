#include "core/angka.h"

#include "locale_koma.h"

#include <gtest/gtest.h>

using namespace vandrel;

TEST(Angka, ReadsTheLeadingNumber) {
    const struct { const char* in; double out; } cases[] = {
        {"0012", 12}, {"1,5", 1}, {"12abc", 12}, {"1.500", 1.5}, {" 7", 7},
        {"", 0}, {"abc", 0}, {"-0", 0}, {"-3.25x", -3.25}, {"1e3", 1000},
        {"2e", 2}, {".5", 0.5}, {"-", 0}, {"15.000", 15},
        {"\n\t 7", 7}, {"7 8", 7}, {"+4", 4}, {"1e400", 0}, {"x1", 0},
        {"999999999999999", 999999999999999.0}, {"1234567890123456789", 1234567890123456789.0},
        {"-0012", -12}, {"12.", 12}, {"+12e1", 120}, {"-45 m3", -45},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(bacaAngka(c.in), c.out) << c.in;
    EXPECT_FALSE(std::signbit(bacaAngka("-0")));
}

TEST(Angka, WritesPlainDecimal) {
    const struct { double in; const char* out; } cases[] = {
        {1192500, "1192500"}, {0, "0"}, {-0.0, "0"}, {1.5, "1.5"}, {-40, "-40"},
        {1e15, "1000000000000000"}, {123456789012345678.0, "123456789012346000"},
        {0.1 + 0.2, "0.3"}, {1e-7, "0.0000001"}, {2147483648.0, "2147483648"},
        {1.23456789012346e20, "123456789012346000000"}, {-1.5e30, "-1500000000000000000000000000000"},
        {12345678.9, "12345678.9"}, {-2.5e-9, "-0.0000000025"},
    };
    for (const auto& c : cases) EXPECT_EQ(tulisAngka(c.in).toStdString(), c.out) << c.in;
}

TEST(Angka, TheDesktopsNumberLocaleChangesNothing) {
    test::LocaleKoma locale;
    if (!locale.ok()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    const struct { const char* in; double out; } baca[] = {
        {"1.5", 1.5}, {"1,5", 1}, {"-3.25x", -3.25}, {"2.5e2", 250}, {"15.000", 15},
    };
    for (const auto& c : baca) EXPECT_DOUBLE_EQ(bacaAngka(c.in), c.out) << c.in;
    const struct { double in; const char* out; } tulis[] = {
        {1.5, "1.5"}, {0.1 + 0.2, "0.3"}, {1e-7, "0.0000001"}, {-40.25, "-40.25"},
        {123456789012345678.0, "123456789012346000"},
    };
    for (const auto& c : tulis) EXPECT_EQ(tulisAngka(c.in).toStdString(), c.out) << c.in;
}
