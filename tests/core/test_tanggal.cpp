// The one rule for dates held as text: every form it reads, and what it
// refuses.
#include "core/tanggal.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace vandrel;

namespace {

struct Kasus {
    const char* teks;
    QDateTime hasil;  // invalid: refused
};

QDateTime dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::UTC);
}

}  // namespace

TEST(AturanTanggal, ReadsEveryFormAndRefusesTheRest) {
    const Kasus kasus[] = {
        // The program's own "M/d/yyyy", with an optional time of day.
        {"3/15/2024", dt(2024, 3, 15)},
        {"03/05/2024", dt(2024, 3, 5)},
        {"12/1/2024", dt(2024, 12, 1)},
        {"3/15/2024 10:30:00 AM", dt(2024, 3, 15, 10, 30)},
        {"3/15/2024 12:05 AM", dt(2024, 3, 15, 0, 5)},
        {"3/15/2024 12:00:00 PM", dt(2024, 3, 15, 12)},
        {"3/15/2024 6:00:07 pm", dt(2024, 3, 15, 18, 0, 7)},
        {"3/15/2024 6:00PM", dt(2024, 3, 15, 18)},
        {"3/15/2024 14:30", dt(2024, 3, 15, 14, 30)},
        // Two-digit years: 00-29 in the 2000s, 30-99 in the 1900s.
        {"11/1/24", dt(2024, 11, 1)},
        {"1/15/00", dt(2000, 1, 15)},
        {"1/15/29", dt(2029, 1, 15)},
        {"1/15/30", dt(1930, 1, 15)},
        {"1/15/99", dt(1999, 1, 15)},
        // Month first where both orders are dates, day first where only it is.
        {"2/3/2024", dt(2024, 2, 3)},
        {"12/11/2024", dt(2024, 12, 11)},
        {"13/1/2024", dt(2024, 1, 13)},
        {"15/3/2024", dt(2024, 3, 15)},
        // ISO, with an optional time.
        {"2024-11-01", dt(2024, 11, 1)},
        {"2024-11-01 08:30", dt(2024, 11, 1, 8, 30)},
        {"2024-11-01 18:43:07", dt(2024, 11, 1, 18, 43, 7)},
        {"2024-11-01T18:43:07", dt(2024, 11, 1, 18, 43, 7)},
        // "d-MMM-yyyy", English and Indonesian names, whole or three letters.
        {"1-Nov-2024", dt(2024, 11, 1)},
        {"15-jan-2024", dt(2024, 1, 15)},
        {"15-JAN-24", dt(2024, 1, 15)},
        {"17-Agustus-1945", dt(1945, 8, 17)},
        {"5-Mei-2024", dt(2024, 5, 5)},
        {"5-Okt-2024", dt(2024, 10, 5)},
        {"25-Des-2024 10:00", dt(2024, 12, 25, 10)},
        {"1-Agu-2024", dt(2024, 8, 1)},
        // "MMM d, yyyy".
        {"Jan 15, 2024", dt(2024, 1, 15)},
        {"January 15, 2024", dt(2024, 1, 15)},
        {"Maret 3, 2024", dt(2024, 3, 3)},
        {"Dec 31 1999", dt(1999, 12, 31)},
        {"Feb 29, 2024 11:59:59 PM", dt(2024, 2, 29, 23, 59, 59)},
        // A time alone is that time on 12/30/1899.
        {"10:30:00 AM", dt(1899, 12, 30, 10, 30)},
        {"18:05", dt(1899, 12, 30, 18, 5)},
        // Blanks around are allowed.
        {"  3/15/2024  ", dt(2024, 3, 15)},
        {"\t2024-11-01\r\n", dt(2024, 11, 1)},
        {" Jan 15, 2024 ", dt(2024, 1, 15)},
        // Impossible dates and times.
        {"2/30/2024", {}},
        {"13/13/2024", {}},
        {"2/29/2023", {}},
        {"0/1/2024", {}},
        {"2024-02-30", {}},
        {"2024-13-01", {}},
        {"31-Apr-2024", {}},
        {"Feb 30, 2024", {}},
        {"3/15/2024 25:00", {}},
        {"3/15/2024 13:00 PM", {}},
        {"3/15/2024 0:30 AM", {}},
        {"3/15/2024 10:60", {}},
        {"24:00", {}},
        // Not a date of any form.
        {"", {}},
        {"   ", {}},
        {"besok", {}},
        {"3/15", {}},
        {"3/15/202", {}},
        {"3/15/20245", {}},
        {"24-11-01", {}},
        {"1-Nop-2024", {}},
        {"1-Ja-2024", {}},
        {"Juni", {}},
        {"3/15/2024 pagi", {}},
        {"3/15/2024 10:3", {}},
        {"202411", {}},
        {"3 / 15 / 2024", {}},
    };
    for (const Kasus& k : kasus) {
        const QDateTime t = BacaTanggalJam(QString::fromUtf8(k.teks));
        EXPECT_EQ(t, k.hasil) << k.teks << " gave " << t.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(BacaTanggal(QString::fromUtf8(k.teks)), k.hasil.date()) << k.teks;
    }
}

// Whatever the zone, the date and time are those the text names: a clock
// time that the zone's change to summer time skips is still read as written.
TEST(AturanTanggal, TheTimeZoneChangesNothing) {
    const bool ada = qEnvironmentVariableIsSet("TZ");
    const QByteArray lama = qgetenv("TZ");
    qputenv("TZ", "Europe/Amsterdam");
    tzset();
    const QDateTime t = BacaTanggalJam(QStringLiteral("3/31/2024 2:30 AM"));
    if (ada) qputenv("TZ", lama);
    else qunsetenv("TZ");
    tzset();
    ASSERT_TRUE(t.isValid());
    EXPECT_EQ(t.date(), QDate(2024, 3, 31));
    EXPECT_EQ(t.time(), QTime(2, 30));
}
