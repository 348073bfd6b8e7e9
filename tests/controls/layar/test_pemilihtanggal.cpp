// The screens' date box under real mouse presses and keys.
#include "controls/layar/pemilihtanggal.h"

#include "tekantanggal.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

#include <gtest/gtest.h>

using namespace vandrel;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
void PrintTo(const QDateTime& t, std::ostream* os) { *os << t.toString(Qt::ISODate).toStdString(); }

namespace {

// A shown window holding one date box at (10, 10), 180 × 24 pixels.
template <class Kotak>
struct Jendela {
    QWidget w;
    Kotak* kotak;
    explicit Jendela(Kotak* k) : kotak(k) {
        kotak->setParent(&w);
        kotak->setGeometry(10, 10, 180, 24);
        w.resize(300, 80);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};

}  // namespace

// Why the program has a box of its own: Qt's box with the calendar turned on
// takes a press on itself for a press on a step arrow. A press at its text
// that reaches the box (as QTest sends it) steps the date back; a user's
// press on the frame around the text steps it on. Without the calendar
// neither happens.
TEST(KotakTanggalQt, WithTheCalendarAPressOnTheBoxStepsTheDate) {
    auto* bare = new QDateEdit(QDate(2024, 8, 15));
    bare->setDisplayFormat(QStringLiteral("MMMM-yyyy"));
    bare->setCalendarPopup(true);
    Jendela j(bare);
    QTest::mouseClick(bare, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(bare->date(), QDate(2024, 7, 15));
    QTest::mouseClick(bare, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(bare->date(), QDate(2024, 6, 15));
    // On the frame, through the window, as a user's press arrives.
    test::KlikLewatJendela(bare, QPoint(1, 12));
    EXPECT_EQ(bare->date(), QDate(2024, 7, 15));
    test::KlikLewatJendela(bare, QPoint(60, 0));
    EXPECT_EQ(bare->date(), QDate(2024, 8, 15));

    bare->setCalendarPopup(false);
    QTest::mouseClick(bare, Qt::LeftButton, {}, QPoint(20, 12));
    test::KlikLewatJendela(bare, QPoint(60, 0));
    EXPECT_EQ(bare->date(), QDate(2024, 8, 15));
}

TEST(PemilihTanggal, APressInTheTextChoosesTheSectionAndTheButtonOpensTheCalendar) {
    auto* kotak = new PemilihTanggal(nullptr, QStringLiteral("MMMM-yyyy"));
    kotak->setDate(QDate(2024, 8, 15));
    Jendela j(kotak);
    EXPECT_TRUE(kotak->calendarPopup());
    EXPECT_EQ(kotak->text(), "August-2024");
    QTest::mouseClick(kotak, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(kotak->date(), QDate(2024, 8, 15));
    test::UjiTekanTanggal(kotak);
    EXPECT_EQ(kotak->date(), QDate(2024, 8, 15));
}

// The keys step the section the press chose, as before.
TEST(PemilihTanggal, KeysStepThePressedSection) {
    auto* kotak = new PemilihTanggal(nullptr, QStringLiteral("dd/MM/yyyy"));
    kotak->setDate(QDate(2024, 8, 15));
    Jendela j(kotak);
    test::KlikKotak(kotak, test::TengahBagianTanggal(kotak, 2));
    QTest::keyClick(kotak, Qt::Key_Up);
    EXPECT_EQ(kotak->date(), QDate(2025, 8, 15));
    test::KlikLewatJendela(kotak, test::TengahBagianTanggal(kotak, 1));
    QTest::keyClick(kotak, Qt::Key_Down);
    EXPECT_EQ(kotak->date(), QDate(2025, 7, 15));
    test::KlikKotak(kotak, test::TengahBagianTanggal(kotak, 0));
    QTest::keyClick(kotak, Qt::Key_Down);
    EXPECT_EQ(kotak->date(), QDate(2025, 7, 14));
    EXPECT_EQ(kotak->text(), "14/07/2025");
}

// A date is chosen in the calendar that the button opens.
TEST(PemilihTanggal, TheCalendarChoosesADate) {
    auto* kotak = new PemilihTanggal(nullptr, QStringLiteral("dd-MMM-yyyy"));
    kotak->setDate(QDate(2024, 8, 15));
    Jendela j(kotak);
    test::KlikLewatJendela(kotak, QPoint(kotak->width() - 6, 12));
    QCalendarWidget* kalender = kotak->calendarWidget();
    ASSERT_TRUE(kalender->isVisible());
    EXPECT_EQ(kalender->locale().name(), "en_US");
    auto* hari = kalender->findChild<QTableView*>();
    ASSERT_NE(hari, nullptr);
    QTest::keyClick(hari, Qt::Key_Right);
    QTest::keyClick(hari, Qt::Key_Return);
    EXPECT_FALSE(kalender->isVisible());
    EXPECT_EQ(kotak->date(), QDate(2024, 8, 16));
    EXPECT_EQ(kotak->text(), "16-Aug-2024");
}

// A box is cheap to make: its calendar is made when the button is first
// pressed (a screen with two boxes opened a good part slower with theirs),
// still in English.
TEST(PemilihTanggal, MakesItsCalendarWhenTheButtonIsPressed) {
    auto* kotak = new PemilihTanggal(nullptr, QStringLiteral("dd-MMM-yyyy"));
    kotak->setDate(QDate(2024, 8, 15));
    Jendela j(kotak);
    EXPECT_EQ(kotak->findChild<QCalendarWidget*>(), nullptr);
    test::KlikLewatJendela(kotak, QPoint(kotak->width() - 6, 12));
    QCalendarWidget* kalender = kotak->findChild<QCalendarWidget*>();
    ASSERT_NE(kalender, nullptr);
    EXPECT_TRUE(kalender->isVisible());
    EXPECT_EQ(kalender->locale().name(), "en_US");
    EXPECT_EQ(kalender->selectedDate(), QDate(2024, 8, 15));
}

// The date-and-time box keeps the time it was given and takes presses the
// same way.
TEST(PemilihTanggalJam, KeepsItsTimeAndTakesPressesTheSameWay) {
    auto* kotak = new PemilihTanggalJam(nullptr, QStringLiteral("dd-MMM-yyyy"));
    const QDateTime t(QDate(2024, 3, 31), QTime(10, 15, 7));
    kotak->setDateTime(t);
    Jendela j(kotak);
    test::UjiTekanTanggal(kotak);
    EXPECT_EQ(kotak->dateTime(), t);
    test::KlikKotak(kotak, test::TengahBagianTanggal(kotak, 1));
    QTest::keyClick(kotak, Qt::Key_Up);
    EXPECT_EQ(kotak->dateTime(), QDateTime(QDate(2024, 4, 30), QTime(10, 15, 7)))
        << kotak->dateTime().toString(Qt::ISODate).toStdString();
}

// A month typed into the month section: its number or its English or
// Indonesian name, whole or short, in any case; keys that name no month
// change nothing, and the section always shows a whole month.
TEST(PemilihTanggal, AMonthIsTypedByItsNumberOrName) {
    struct Kasus {
        const char* format;
        int bagian;  // the month section's index
        const char* ketik;
        const char* teks;
    };
    const Kasus kasus[] = {
        {"MMMM-yyyy", 0, "11", "November-2024"},
        {"MMMM-yyyy", 0, "1", "January-2024"},
        {"MMMM-yyyy", 0, "08", "August-2024"},
        {"MMMM-yyyy", 0, "Oktober", "October-2024"},
        {"MMMM-yyyy", 0, "OKT", "October-2024"},
        {"MMMM-yyyy", 0, "Desember", "December-2024"},
        {"MMMM-yyyy", 0, "dec", "December-2024"},
        {"MMMM-yyyy", 0, "Mei", "May-2024"},
        {"MMMM-yyyy", 0, "Agt", "August-2024"},
        {"MMMM-yyyy", 0, "Februari", "February-2024"},
        {"MMMM-yyyy", 0, "xyz", "August-2024"},
        {"MMMM-yyyy", 0, "13", "August-2024"},  // "13" names no month
        {"dd/MM/yyyy", 1, "11", "15/11/2024"},
        {"dd/MM/yyyy", 1, "Juni", "15/06/2024"},
        {"dd-MMM-yyyy", 1, "Okt", "15-Oct-2024"},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(std::string(k.format) + " " + k.ketik);
        auto* kotak = new PemilihTanggal(nullptr, QString::fromLatin1(k.format));
        kotak->setDate(QDate(2024, 8, 15));
        Jendela j(kotak);
        test::KlikLewatJendela(kotak, test::TengahBagianTanggal(kotak, k.bagian));
        ASSERT_EQ(kotak->currentSection(), QDateTimeEdit::MonthSection);
        QTest::keyClicks(kotak, QString::fromLatin1(k.ketik));
        EXPECT_EQ(kotak->text(), k.teks);
        QTest::keyClick(kotak, Qt::Key_Backspace);
        EXPECT_EQ(kotak->text(), k.teks);
        kotak->clearFocus();  // leaving keeps what is shown
        EXPECT_EQ(kotak->text(), k.teks);
    }
    // The 31st typed into a 30-day month stays in that month.
    auto* kotak = new PemilihTanggal(nullptr, QStringLiteral("dd/MM/yyyy"));
    kotak->setDate(QDate(2024, 8, 31));
    Jendela j(kotak);
    test::KlikLewatJendela(kotak, test::TengahBagianTanggal(kotak, 1));
    QTest::keyClicks(kotak, QStringLiteral("9"));
    EXPECT_EQ(kotak->date(), QDate(2024, 9, 30));
}

// A date typed into the box from its first section, then Tab: the date typed,
// written as people write it (day first where the box shows the day first),
// or, for a text that names no date, the date the box had.
TEST(PemilihTanggal, ATypedDateIsTheDateTyped) {
    struct Kasus {
        const char* format;
        const char* ketik;
        QDate tanggal;
    };
    const QDate tetap(2024, 8, 15);  // the box's date before the typing
    const QDate juni(2024, 6, 1);
    const Kasus kasus[] = {
        {"dd/MM/yyyy", "20/09/2023", QDate(2023, 9, 20)},
        {"dd/MM/yyyy", "01/06/2024", juni},
        {"dd/MM/yyyy", "1-6-2024", juni},
        {"dd/MM/yyyy", "01062024", juni},
        {"dd/MM/yyyy", "01.06.24", juni},
        {"dd/MM/yyyy", "1 Jun 2024", juni},
        {"dd/MM/yyyy", "01-Jun-2024", juni},
        {"dd/MM/yyyy", "7/3/99", QDate(2099, 3, 7)},
        {"dd/MM/yyyy", "20", QDate(2024, 8, 20)},  // the day alone: the rest kept
        {"dd/MM/yyyy", "31/02/2024", tetap},
        {"dd/MM/yyyy", "99/99/9999", tetap},
        {"dd/MM/yyyy", "1/6/202", tetap},
        {"dd/MM/yyyy", "hello", tetap},
        {"MMMM-yyyy", "062024", QDate(2024, 6, 15)},
        {"MMMM-yyyy", "6-2024", QDate(2024, 6, 15)},
        {"MMMM-yyyy", "June 2024", QDate(2024, 6, 15)},
        {"MMMM-yyyy", "Jun-23", QDate(2023, 6, 15)},
        {"MMMM-yyyy", "1-6-2024", juni},
        {"MMMM-yyyy", "01062024", juni},
        {"MMMM-yyyy", "01.06.24", juni},
        {"MMMM-yyyy", "1 Jun 2024", juni},
        {"MMMM-yyyy", "01-Jun-2024", juni},
        {"MMMM-yyyy", "13-2024", tetap},
        {"MMMM-yyyy", "xyz", tetap},
        {"dd-MM-yyyy", "20-09-2023", QDate(2023, 9, 20)},
        {"dd-MM-yyyy", "01/06/2024", juni},
        {"dd-MM-yyyy", "1-6-2024", juni},
        {"dd-MM-yyyy", "01062024", juni},
        {"dd-MM-yyyy", "01.06.24", juni},
        {"dd-MM-yyyy", "1 Jun 2024", juni},
        {"dd-MM-yyyy", "01-Jun-2024", juni},
        {"dd-MM-yyyy", "--", tetap},
        {"dd-MMM-yyyy", "20-09-2023", QDate(2023, 9, 20)},
        {"dd-MMM-yyyy", "01-06-2024", juni},
        {"dd-MMM-yyyy", "01/06/2024", juni},
        {"dd-MMM-yyyy", "01062024", juni},
        {"dd-MMM-yyyy", "01-Jun-2024", juni},
        {"dd-MMM-yyyy", "01-01-2024", QDate(2024, 1, 1)},
        {"dd-MMM-yyyy", "1-6-2024", juni},
        {"dd-MMM-yyyy", "01.06.24", juni},
        {"dd-MMM-yyyy", "1 Jun 2024", juni},
        {"dd-MMM-yyyy", "1 Juni 2024", juni},
        {"dd-MMM-yyyy", "32-Jun-2024", tetap},
        {"dd-MMM-yyyy", "01-Jux-2024", tetap},
        {"d MMM yyyy", "20-09-2023", QDate(2023, 9, 20)},
        {"d MMM yyyy", "1-6-2024", juni},
        {"d MMM yyyy", "01062024", juni},
        {"d MMM yyyy", "01.06.24", juni},
        {"d MMM yyyy", "1 Jun 2024", juni},
        {"d MMM yyyy", "01-Jun-2024", juni},
        {"d MMM yyyy", "1 6", QDate(2024, 6, 1)},
        {"d MMM yyyy", "a1b2", tetap},
        // A box that shows the month first reads the month first, and the
        // day first where that is no date.
        {"M/d/yy", "6/1/24", juni},
        {"M/d/yy", "6/1/2024", juni},
        {"M/d/yy", "20-09-2023", QDate(2023, 9, 20)},
        {"M/d/yy", "13/13/2024", tetap},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(std::string(k.format) + " " + k.ketik);
        auto* kotak = new PemilihTanggal(nullptr, QString::fromLatin1(k.format));
        kotak->setDate(tetap);
        Jendela j(kotak);
        auto* berikut = new QLineEdit(&j.w);
        berikut->setGeometry(10, 40, 100, 24);
        berikut->show();
        test::KlikLewatJendela(kotak, test::TengahBagianTanggal(kotak, 0));
        ASSERT_EQ(kotak->currentSectionIndex(), 0);
        QTest::keyClicks(kotak, QString::fromLatin1(k.ketik));
        QTest::keyClick(kotak, Qt::Key_Tab);
        EXPECT_EQ(kotak->date(), k.tanggal);
        berikut->setFocus();
        EXPECT_EQ(kotak->date(), k.tanggal);
    }
}

// A whole date typed into another section than the first is the date typed;
// a part typed there changes that part; the time of the date-and-time box
// stays.
TEST(PemilihTanggal, ADateTypedFromAnotherSectionIsTheDateTyped) {
    struct Kasus {
        int bagian;
        const char* ketik;
        QDate tanggal;
    };
    const Kasus kasus[] = {
        {1, "01-01-2024", QDate(2024, 1, 1)},
        {1, "20/09/2023", QDate(2023, 9, 20)},
        {1, "Jun 2023", QDate(2023, 6, 15)},
        {1, "13", QDate(2024, 8, 15)},
        {2, "23", QDate(2023, 8, 15)},
        {2, "1999", QDate(1999, 8, 15)},
        {2, "01062024", QDate(2024, 6, 1)},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(std::to_string(k.bagian) + " " + k.ketik);
        auto* kotak = new PemilihTanggalJam(nullptr, QStringLiteral("dd-MMM-yyyy"));
        kotak->setDateTime(QDateTime(QDate(2024, 8, 15), QTime(10, 15, 7)));
        Jendela j(kotak);
        test::KlikLewatJendela(kotak, test::TengahBagianTanggal(kotak, k.bagian));
        ASSERT_EQ(kotak->currentSectionIndex(), k.bagian);
        QTest::keyClicks(kotak, QString::fromLatin1(k.ketik));
        kotak->clearFocus();
        EXPECT_EQ(kotak->dateTime(), QDateTime(k.tanggal, QTime(10, 15, 7)));
    }
}

// While a date is typed the box shows what it has read so far, and the
// section where the next key goes is chosen: a separator after a section
// that filled itself does not pass over the next one; Backspace keeps what is
// shown and starts the typing again; Esc brings back the date from before the
// typing.
TEST(PemilihTanggal, WhileADateIsTypedTheBoxShowsWhatItRead) {
    auto* kotak = new PemilihTanggal(nullptr, QStringLiteral("dd/MM/yyyy"));
    kotak->setDate(QDate(2024, 8, 15));
    Jendela j(kotak);
    test::KlikLewatJendela(kotak, test::TengahBagianTanggal(kotak, 0));
    struct Langkah {
        const char* ketik;
        const char* teks;
        QDateTimeEdit::Section bagian;
    };
    const Langkah langkah[] = {
        {"2", "02/08/2024", QDateTimeEdit::DaySection},
        {"0", "20/08/2024", QDateTimeEdit::MonthSection},
        {"/", "20/08/2024", QDateTimeEdit::MonthSection},
        {"09", "20/09/2024", QDateTimeEdit::YearSection},
        {"/", "20/09/2024", QDateTimeEdit::YearSection},
        {"2023", "20/09/2023", QDateTimeEdit::YearSection},
    };
    for (const Langkah& l : langkah) {
        SCOPED_TRACE(l.ketik);
        QTest::keyClicks(kotak, QString::fromLatin1(l.ketik));
        EXPECT_EQ(kotak->text(), l.teks);
        EXPECT_EQ(kotak->currentSection(), l.bagian);
    }
    test::KlikLewatJendela(kotak, test::TengahBagianTanggal(kotak, 2));
    QTest::keyClicks(kotak, QStringLiteral("20"));
    QTest::keyClick(kotak, Qt::Key_Backspace);
    EXPECT_EQ(kotak->text(), "20/09/2023");
    QTest::keyClicks(kotak, QStringLiteral("2022"));
    EXPECT_EQ(kotak->text(), "20/09/2022");
    test::KlikLewatJendela(kotak, test::TengahBagianTanggal(kotak, 0));
    QTest::keyClicks(kotak, QStringLiteral("03/1"));
    EXPECT_EQ(kotak->text(), "03/01/2022");
    QTest::keyClick(kotak, Qt::Key_Escape);
    EXPECT_EQ(kotak->text(), "20/09/2022");
    kotak->clearFocus();
    EXPECT_EQ(kotak->date(), QDate(2022, 9, 20));
}

// A box narrower than its widest month sets a smaller font in which every
// month and its year show whole; a wide box keeps its own font.
TEST(PemilihTanggal, ANarrowBoxFitsItsFontToItsWidestDate) {
    for (const int lebar : {105, 180}) {
        SCOPED_TRACE(lebar);
        auto* kotak = new PemilihTanggal(nullptr, QStringLiteral("MMMM-yyyy"));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(10);
        kotak->setFont(f);
        Jendela j(kotak);
        kotak->resize(lebar, 24);
        QLineEdit* teks = kotak->findChild<QLineEdit*>();
        for (int m = 1; m <= 12; ++m) {
            kotak->setDate(QDate(2026, m, 13));
            EXPECT_LE(teks->fontMetrics().horizontalAdvance(kotak->text()), teks->width()) << m;
        }
        if (lebar == 180) {
            EXPECT_EQ(kotak->font().pointSizeF(), 10);
        } else {
            EXPECT_LT(kotak->font().pointSizeF(), 10);
        }
    }
}
