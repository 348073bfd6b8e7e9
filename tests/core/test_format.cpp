/*
 * Tests number and date formatting: Terbilang spells whole amounts in Indonesian words,
 * FormatUangKanan, FormatUang and FormatRibuan group thousands, and FormatHariTanggal,
 * BulanIndonesia, TulisTanggalPendek and TanggalPendekDariIso write dates. Each test runs a table
 * of inputs and expected outputs and prints the input with any failure.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vandrel;

// The amount is rounded first, then spelled; zero, and any amount whose rounded size is past
// 2147483647, gives an empty text. So 2147483647.6 rounds to 2147483648 and gives nothing, and
// -0.4 rounds to 0. Ten, eleven, a hundred and a thousand take the "Se" form, while a million and
// a billion are spelled with "Satu".
TEST(Terbilang, WordsOfWholeAmounts) {
    const struct { double in; const char* out; } cases[] = {
        {0, ""},
        {1, "Satu"},
        {10, "Sepuluh"},
        {11, "Sebelas"},
        {12, "Dua Belas"},
        {19, "Sembilan Belas"},
        {20, "Dua Puluh"},
        {25, "Dua Puluh Lima"},
        {100, "Seratus"},
        {111, "Seratus Sebelas"},
        {115, "Seratus Lima Belas"},
        {210, "Dua Ratus Sepuluh"},
        {1000, "Seribu"},
        {1001, "Seribu Satu"},
        {1234, "Seribu Dua Ratus Tiga Puluh Empat"},
        {2000, "Dua Ribu"},
        {100000, "Seratus Ribu"},
        {111000, "Seratus Sebelas Ribu"},
        {1000000, "Satu Juta"},
        {1500000, "Satu Juta Lima Ratus Ribu"},
        {1000000000, "Satu Milyar"},
        {2000000000, "Dua Milyar"},
        {2147483647,
         "Dua Milyar Seratus Empat Puluh Tujuh Juta Empat Ratus Delapan Puluh Tiga Ribu "
         "Enam Ratus Empat Puluh Tujuh"},
        {2147483648.0, ""},
        {1e15, ""},
        // Amounts are rounded to whole units first, halves away from zero.
        {11.5, "Dua Belas"},
        {11.4, "Sebelas"},
        {0.4, ""},
        {2147483647.6, ""},
        // A negative amount is spelled by its size with "Minus" in front.
        {-5, "Minus Lima"},
        {-1500, "Minus Seribu Lima Ratus"},
        {-0.4, ""},
        {-2147483648.0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Terbilang(c.in).toStdString(), c.out) << c.in;
}

// Reads the leading number of the text and rounds it: "12abc" gives 12, "1,5" stops at the comma
// and gives 1, and "1.500" is read as 1.5 and gives 2. Empty or unreadable text gives 0. The
// result is grouped with dots and padded to ten characters; longer results keep their last ten, so
// "123456789" grouped to eleven characters loses its first digit.
TEST(FormatUangKanan, RightAlignedInTenCharacters) {
    const struct { const char* in; const char* out; } cases[] = {
        {"1234567", " 1.234.567"},
        {"12500", "    12.500"},
        {"0", "         0"},
        {"", "         0"},
        {"abc", "         0"},
        {"12abc", "        12"},
        {"1,5", "         1"},
        {"1.500", "         2"},
        {"999.4", "       999"},
        {"-950", "      -950"},
        {"123456789", "23.456.789"},       // eleven once grouped: left end cut
        {"12345678", "12.345.678"},         // exactly ten characters
        {"1234567891", "34.567.891"},       // longer: keeps its last ten
        {" 7", "         7"},
    };
    for (const auto& c : cases) {
        const QString r = FormatUangKanan(QString::fromUtf8(c.in));
        EXPECT_EQ(r.size(), 10) << c.in;
        EXPECT_EQ(r.toStdString(), c.out) << c.in;
    }
    EXPECT_EQ(FormatUangKanan(1192500.0).toStdString(), " 1.192.500");
}

// FormatUang rounds, groups with dots and appends ",-"; 999.5 becomes "1.000,-" and -0.4 loses its
// minus. FormatRibuan groups with commas and rounds halves away from zero, so -1234.5 gives
// "-1,235".
TEST(FormatUang, MoneyTextOfReceiptsAndScreens) {
    const struct { double in; const char* out; } cases[] = {
        {1234567, "1.234.567,-"}, {12500, "12.500,-"}, {950, "950,-"}, {0, "0,-"},
        {-950, "-950,-"}, {-1234567, "-1.234.567,-"}, {999.5, "1.000,-"},
        {-0.4, "0,-"}, {1192500, "1.192.500,-"}, {100000, "100.000,-"},
        {1e15, "1.000.000.000.000.000,-"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatUang(c.in).toStdString(), c.out) << c.in;
    EXPECT_EQ(FormatRibuan(1250000).toStdString(), "1,250,000");
    EXPECT_EQ(FormatRibuan(-1234.5).toStdString(), "-1,235");
    EXPECT_EQ(FormatRibuan(999).toStdString(), "999");
}

// The time keeps hours and minutes and drops the seconds without rounding, so 14:07:59 is written
// 14:07; an invalid date and time gives an empty text.
TEST(FormatHariTanggal, EachWeekdayAndMidnight) {
    // 5 to 11 March 2010: Friday to Thursday.
    const struct { int day; const char* out; } cases[] = {
        {5, "Jumat, 05-03-2010 14:07"},  {6, "Sabtu, 06-03-2010 14:07"},
        {7, "Minggu, 07-03-2010 14:07"}, {8, "Senin, 08-03-2010 14:07"},
        {9, "Selasa, 09-03-2010 14:07"}, {10, "Rabu, 10-03-2010 14:07"},
        {11, "Kamis, 11-03-2010 14:07"},
    };
    for (const auto& c : cases) {
        const QDateTime t(QDate(2010, 3, c.day), QTime(14, 7, 59));
        EXPECT_EQ(FormatHariTanggal(t).toStdString(), c.out) << c.day;
    }
    EXPECT_EQ(FormatHariTanggal(QDateTime(QDate(2024, 1, 1), QTime(0, 0))).toStdString(),
              "Senin, 01-01-2024 00:00");
    EXPECT_EQ(FormatHariTanggal(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)))
                  .toStdString(),
              "Minggu, 31-12-2023 23:59");
    EXPECT_EQ(FormatHariTanggal(QDateTime()).toStdString(), "");
}

// The whole text is lower-cased, then each full English month name, in any case, becomes its
// Indonesian name with a capital letter. So "MONDAY" gives "monday", "maymay" gives "MeiMei", and
// the short form "Mar" is only lower-cased.
TEST(BulanIndonesia, EveryMonthAndSubstrings) {
    const struct { const char* in; const char* out; } cases[] = {
        {"January 2010", "Januari 2010"},   {"February 2010", "Februari 2010"},
        {"March 2010", "Maret 2010"},       {"April 2010", "April 2010"},
        {"May 2010", "Mei 2010"},           {"June 2010", "Juni 2010"},
        {"July 2010", "Juli 2010"},         {"August 2010", "Agustus 2010"},
        {"September 2010", "September 2010"}, {"October 2010", "Oktober 2010"},
        {"November 2010", "November 2010"}, {"December 2010", "Desember 2010"},
        {"MONDAY", "monday"},
        {"mayday", "Meiday"},
        {"AUGUST", "Agustus"},
        {"maymay", "MeiMei"},
        {"junejuly", "JuniJuli"},
        {"Mar", "mar"},
        {"", ""},
        {"01 MAY 2010 x", "01 Mei 2010 x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BulanIndonesia(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
    // Upper-cased for receipts: a bill of August 2024 shows AGUSTUS 2024.
    EXPECT_EQ(BulanIndonesia("August 2024").toUpper().toStdString(), "AGUSTUS 2024");
}

// Month, day and year with no leading zeros; an invalid date gives an empty text.
TEST(TanggalPendek, WritesMonthDayYear) {
    EXPECT_EQ(TulisTanggalPendek(QDate(2024, 3, 15)), "3/15/2024");
    EXPECT_EQ(TulisTanggalPendek(QDate(2024, 12, 1)), "12/1/2024");
    EXPECT_EQ(TulisTanggalPendek(QDate()), "");
}

// The lists' date cell from the stored text: the date alone at midnight, the
// time of day on a 12-hour clock otherwise; other texts are not converted.
TEST(TanggalPendek, FromStoredIsoText) {
    const struct { const char* in; const char* out; } cases[] = {
        {"2024-03-31", "3/31/2024"},
        {"2024-03-31 00:00:00", "3/31/2024"},
        {"2024-12-01 10:00:00", "12/1/2024 10:00:00 AM"},
        {"2024-01-05 00:00:01", "1/5/2024 12:00:01 AM"},
        {"2024-01-05 12:30:00", "1/5/2024 12:30:00 PM"},
        {"2024-01-05 23:59:59", "1/5/2024 11:59:59 PM"},
        {"2024-01-05T10:00:00", nullptr},
        {"2024-1-5", nullptr},
        {"3/31/2024", nullptr},
        {"2024-01-05 10:00", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        char t[kPanjangTanggalPendekIso];
        // The result is built from the returned length, so the test relies on no terminating zero
        // in the buffer.
        const int n = TanggalPendekDariIso(c.in, static_cast<int>(std::strlen(c.in)), t);
        if (!c.out) {
            EXPECT_EQ(n, -1) << c.in;
            continue;
        }
        ASSERT_GE(n, 0) << c.in;
        EXPECT_EQ(std::string(t, static_cast<std::size_t>(n)), c.out) << c.in;
    }
}
