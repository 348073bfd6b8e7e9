/*
 * Tests HitungBayar, which takes a bill's month, amount, fine per month and amount paid, plus
 * today's date, and returns each screen box as text together with a message and whether the entry
 * may be saved. One table of cases runs through a single parameterized test that checks every box.
 * Separate tests cover an unreadable bill month, the amount due in words, and how BulanTerlambat
 * counts months across calendar boundaries.
 */
#include "payment/hitungbayar.h"

#include <gtest/gtest.h>
#include <ostream>

namespace vandrel::payment {
namespace {

// Fixed "today" so the months late never depend on the clock; a bill of 2/10/2024 counts February
// to May, 3 months.
const QDate kHariIni(2024, 5, 20);

// One case: the four inputs as typed, then the boxes expected back; an empty kembali leaves the
// change unchecked.
struct Kasus {
    const char* nama;
    const char* bulanTagihan;
    const char* total;
    const char* denda;
    const char* bayar;
    const char* terlambat;
    const char* totalDenda;
    const char* totalDue;
    const char* kembali;
    const char* pesan;  // "" when it may be saved
};

// Worked row "three months": 15000 + 3 × 2500 = 22500 due, and 30000 paid leaves 7500 change. In
// "fine 2.500 reads 2.5", 3 × 2.5 = 7.5, so 15000 + 7.5 = 15007.5 is due.
const Kasus kKasus[] = {
    {"current month", "5/1/2024", "15000", "2500", "15000", "0", "0", "15000", "0", ""},
    {"three months", "2/10/2024", "15000", "2500", "30000", "3", "7500", "22500", "7500", ""},
    {"day of month ignored", "2/29/2024", "15000", "2500", "22500", "3", "7500", "22500", "0", ""},
    {"previous year", "12/31/2023", "1000", "100", "2000", "5", "500", "1500", "500", ""},
    {"future month is 0", "8/1/2024", "15000", "2500", "15000", "0", "0", "15000", "0", ""},
    {"fine 2.500 reads 2.5", "2/1/2024", "15000", "2.500", "15007.5", "3", "7.5", "15007.5", "0", ""},
    {"no class, fine 0", "1/1/2024", "15000", "", "15000", "4", "0", "15000", "0", ""},
    {"one short", "5/1/2024", "15000", "2500", "14999", "0", "0", "15000", "-1",
     "Pembayaran belum cukup !"},
    {"50.000 reads 50", "5/1/2024", "15000", "2500", "50.000", "0", "0", "15000", "-14950",
     "Pembayaran belum cukup !"},
    {"nothing paid", "5/1/2024", "15000", "2500", "", "0", "0", "15000", "-15000",
     "Pembayaran belum cukup !"},
    {"amount 0", "5/1/2024", "0", "2500", "10", "0", "0", "0", "10", "Isikan data tagihan "},
    {"paid 1e15 refused", "5/1/2024", "15000", "2500", "1e15", "0", "0", "15000", "",
     "Jumlah pembayaran tidak masuk akal."},
    {"paid minus 1e15 refused", "5/1/2024", "15000", "2500", "-1e15", "0", "0", "15000", "",
     "Jumlah pembayaran tidak masuk akal."},
    // A number too large for a double reads as 0, but is refused as too
    // large, not taken as nothing paid.
    {"paid 1e400 refused", "5/1/2024", "15000", "2500", "1e400", "0", "0", "15000", "",
     "Jumlah pembayaran tidak masuk akal."},
    {"paid minus 1e400 refused", "5/1/2024", "15000", "2500", " -1e400 ", "0", "0", "15000", "",
     "Jumlah pembayaran tidak masuk akal."},
};

// Failure output and test listings show the case's name rather than the struct's raw bytes.
void PrintTo(const Kasus& k, std::ostream* os) { *os << k.nama; }

class HitungBayarTabel : public ::testing::TestWithParam<Kasus> {};

TEST_P(HitungBayarTabel, ComputesTheBoxes) {
    const Kasus& k = GetParam();
    const auto h = HitungBayar({QString::fromUtf8(k.bulanTagihan), QString::fromUtf8(k.total),
                                QString::fromUtf8(k.denda), QString::fromUtf8(k.bayar)},
                               kHariIni);
    EXPECT_TRUE(h.bulanTerbaca);
    EXPECT_EQ(h.terlambat, QString::fromUtf8(k.terlambat));
    // The fine per month echoes the typed text, even empty, as in "no class, fine 0".
    EXPECT_EQ(h.dendaSatuan, QString::fromUtf8(k.denda));
    EXPECT_EQ(h.denda, QString::fromUtf8(k.totalDenda));
    EXPECT_EQ(h.totalRekening, QString::fromUtf8(k.total));
    EXPECT_EQ(h.total, QString::fromUtf8(k.totalDue));
    // The refused amounts give no expected change, so it is skipped there.
    if (*k.kembali) {
        EXPECT_EQ(h.kembali, QString::fromUtf8(k.kembali));
    }
    EXPECT_EQ(h.pesan, QString::fromUtf8(k.pesan));
    // May be saved exactly when no message is expected.
    EXPECT_EQ(h.bisaDisimpan(), *k.pesan == 0);
}

INSTANTIATE_TEST_SUITE_P(Kasus, HitungBayarTabel, ::testing::ValuesIn(kKasus),
                         [](const auto& info) {
                             std::string n = info.param.nama;
                             // gtest takes only letters, digits and '_' in names, so "fine 2.500
                             // reads 2.5" becomes "fine_2_500_reads_2_5".
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(HitungBayar, UnreadableBillMonthIsRefusedWithAMessage) {
    const auto h = HitungBayar({QStringLiteral("Januari 2024"), QStringLiteral("15000"),
                                QStringLiteral("2500"), QStringLiteral("20000")},
                               kHariIni);
    EXPECT_FALSE(h.bulanTerbaca);
    EXPECT_EQ(h.terlambat, QString());
    EXPECT_FALSE(h.bisaDisimpan());
    // The message is the fixed text followed by the month exactly as stored.
    EXPECT_EQ(h.pesan, kPesanBulanTakTerbaca + QStringLiteral("Januari 2024"));
}

TEST(HitungBayar, AmountDueInWordsIsTrimmed) {
    const auto h = HitungBayar({QStringLiteral("5/1/2024"), QStringLiteral("12500"), QString(),
                                QStringLiteral("12500")},
                               kHariIni);
    EXPECT_EQ(h.terbilang, QStringLiteral("Dua Belas Ribu Lima Ratus"));
}

TEST(HitungBayar, MonthsLateCountCalendarMonthBoundaries) {
    // Counting is by calendar month: one day across a month end counts 1, a whole month within
    // February counts 0, and a bill month after today gives 0 rather than a negative count.
    EXPECT_EQ(BulanTerlambat(QDate(2024, 1, 31), QDate(2024, 2, 1)), 1);
    EXPECT_EQ(BulanTerlambat(QDate(2024, 2, 1), QDate(2024, 2, 29)), 0);
    EXPECT_EQ(BulanTerlambat(QDate(2025, 2, 1), QDate(2024, 2, 29)), 0);
}

}  // namespace
}  // namespace vandrel::payment
