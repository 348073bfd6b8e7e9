#include "core/angka.h"
#include "platform/batasangka.h"

#include "locale_koma.h"

#include <gtest/gtest.h>

using namespace vandrel;

TEST(Angka, ReadsTheLeadingNumber) {
    const struct { const char* in; double out; } cases[] = {
        {"0012", 12}, {"1,5", 1}, {"12abc", 12}, {"1.500", 1.5}, {" 7", 7},
        {"", 0}, {"abc", 0}, {"-0", 0}, {"-3.25x", -3.25}, {"1e3", 1000},
        {"2e", 2}, {".5", 0.5}, {"-", 0}, {"15.000", 15},
        {"\n\t 7", 7}, {"+4", 4}, {"1e400", 0}, {"x1", 0},
        // Blanks, tabs and line feeds are skipped wherever they stand.
        {"7 8", 78}, {"1 245", 1245}, {" 1 2\t3\n4 ", 1234}, {"- 5", -5}, {"1 . 5", 1.5},
        {"2 e 3", 2000}, {"2e -1", 0.2}, {"2e- 1", 0.2}, {"1 2,5", 12}, {"1\r2", 1}, {"1 2e", 12},
        {"1e3 ", 1000}, {"12 abc", 12}, {"5 x 3", 5}, {"3 - 4", 3}, {"1 e", 1}, {". 5", 0.5},
        {"4.\t25", 4.25}, {"7 \n", 7},
        // "&H" hexadecimal, "&O" octal, either case, blanks anywhere.
        {"&H1F", 31}, {"&hff", 255}, {"& H 1 0", 16}, {"&O17", 15}, {"&o8", 0},
        {"&H", 0}, {"&HFFFF", 65535}, {"&H1G", 1}, {"&X1", 0}, {"&", 0}, {"-&H10", 0},
        {"999999999999999", 999999999999999.0}, {"1234567890123456789", 1234567890123456789.0},
        {"-0012", -12}, {"12.", 12}, {"+12e1", 120}, {"-45 m3", -45},
        // Beyond the largest number: 0; so small it is zero: 0.
        {"-1e400", 0}, {" 1e400 ", 0}, {"1 e 4 0 0", 0}, {"1e400abc", 0}, {"1e-400", 0},
        {"1e308", 1e308}, {"-1.7976931348623157e308", -1.7976931348623157e308},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(bacaAngka(c.in), c.out) << c.in;
    // The reader of bytes gives the same for every case.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(bacaAngkaUtf8(c.in), c.out) << c.in;
    EXPECT_FALSE(std::signbit(bacaAngka("-0")));
    EXPECT_FALSE(std::signbit(bacaAngka(" - 0 ")));
    // A long number split by blanks is read whole.
    EXPECT_DOUBLE_EQ(bacaAngka("1 000 000 000 000.25"), 1000000000000.25);
    EXPECT_DOUBLE_EQ(bacaAngka(QStringLiteral("12\u00A03")), 12);  // a no-break space is no blank
}

// A box that must hold a number takes a text only when reading it leaves
// nothing over: a typo is not a number.
TEST(Angka, TellsWhetherTheWholeTextIsANumber) {
    const struct { const char* in; bool angka; } cases[] = {
        {"12", true}, {"0012", true}, {" 1 245 ", true}, {"-1.5", true}, {"+4", true}, {".5", true},
        {"1.", true}, {"1.500", true}, {"2e3", true}, {"2e-1", true}, {"&H1F", true}, {"&o17", true},
        {"\n\t 7", true},
        {"1x00", false}, {"x12", false}, {"12abc", false}, {"1,5", false}, {"abc", false},
        {".", false}, {"-", false}, {"", false}, {"   ", false}, {"2e", false}, {"1e+", false},
        {"&H", false}, {"&O8", false}, {"&X1", false}, {"1\r2", false}, {"~", false}, {"1.2.3", false},
        {"12 abc", false}, {"Rp 100", false}, {"100\xc2\xa0", false},
        // A number the program cannot hold is no number; one so small it is
        // zero is 0; no word stands for a number.
        {"1e400", false}, {"-1e400", false}, {" 1e400 ", false}, {"1 e 4 0 0", false}, {"1.8e308", false},
        {"1e308", true}, {"-1e308", true}, {"1e-400", true}, {"0e999999", true},
        {"inf", false}, {"-inf", false}, {"nan", false}, {"Infinity", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adalahAngka(QString::fromUtf8(c.in)), c.angka) << c.in;
}

// A leading number beyond the largest the program holds is told apart, typed
// with blanks or signs, decimal or hexadecimal, and so is a plain decimal
// number (as a sheet gives it) by the same rule.
TEST(Angka, TellsANumberTooLargeToHold) {
    const QString hex300 = QStringLiteral("&H") + QString(300, u'F');
    const struct { QString in; bool besar; } cases[] = {
        {"1e400", true}, {"-1e400", true}, {" 1e400 ", true}, {"1e400abc", true}, {"- 1 e 4 0 0", true},
        {"1.8e308", true}, {"100000e304", true}, {"0.01e311", true}, {hex300, true},
        {"1e308", false}, {"1.7976931348623157e308", false}, {"0.0001e311", false}, {"1e-400", false},
        {"100e-330", false}, {"0e99999", false}, {"12abc", false}, {"inf", false}, {"", false},
        {"&H" + QString(200, u'F'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(angkaTerlaluBesar(c.in), c.besar) << c.in.toStdString();
        EXPECT_FALSE(adalahAngka(c.in) && c.besar) << c.in.toStdString();
    }
    EXPECT_FALSE(adalahAngka(hex300));
    EXPECT_TRUE(adalahAngka("&H" + QString(200, u'F')));
    const struct { const char* in; bool besar; } desimal[] = {
        {"1e400", true}, {"-1e400", true}, {"1E309", true}, {"1000e306", true}, {"0.001e312", true},
        {"1e308", false}, {"-1e308", false}, {"1e-400", false}, {"-0.001e-400", false}, {"1000e-330", false},
        {"0", false}, {"12", false}, {"x", false}, {"", false},
    };
    for (const auto& c : desimal) EXPECT_EQ(desimalTerlaluBesar(c.in), c.besar) << c.in;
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
