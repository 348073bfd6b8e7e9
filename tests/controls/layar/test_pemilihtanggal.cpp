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
        {"MMMM-yyyy", 0, "13", "March-2024"},  // "13" names none; "3" alone does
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
