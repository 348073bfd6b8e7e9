/*
 * Drives a QDateTimeEdit with synthetic mouse presses and checks that none of them changes its
 * date. TengahBagianTanggal finds a point over a section by matching each section's text in order
 * inside the line edit's text, then scans the middle row for a pixel whose cursor position falls
 * in that section. UjiTekanTanggal presses each section, three points on the frame and the
 * drop-down button. Each press goes to the box directly, and also through its window where terbuka
 * shows nothing lies over the point. Every check compares against the dateTime() read at the
 * start.
 */
#include "tekantanggal.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace vandrel::test {

QPoint TengahBagianTanggal(QDateTimeEdit* kotak, int i) {
    QLineEdit* teks = kotak->findChild<QLineEdit*>();
    const QString semua = teks->text();
    // The sections stand in order in the text: find each after the last.
    qsizetype awal = 0;
    // Each search starts after the previous match, so a repeated text such as day 05 and month 05
    // cannot match the earlier section twice.
    for (int k = 0; k <= i; ++k) {
        const QString bagian = kotak->sectionText(kotak->sectionAt(k));
        const qsizetype di = semua.indexOf(bagian, awal);
        if (di < 0) return {};
        if (k == i) {
            // The target is a character position inside the section rather than its start. For a
            // two-digit section found at index 3, tengah is 3 + 1 = 4. The max keeps a
            // one-character section at least one past its start.
            const int tengah = static_cast<int>(di + std::max<qsizetype>(1, bagian.size() / 2));
            const int y = teks->height() / 2;
            // Takes the first pixel column on the middle row whose nearest cursor position equals
            // tengah, then maps it from line-edit to box coordinates. A null point means no column
            // matched.
            for (int x = 0; x < teks->width(); ++x)
                if (teks->cursorPositionAt(QPoint(x, y)) == tengah) return teks->mapTo(kotak, QPoint(x, y));
            return {};
        }
        awal = di + bagian.size();
    }
    return {};
}

void KlikKotak(QDateTimeEdit* kotak, const QPoint& titik) {
    QTest::mouseClick(kotak, Qt::LeftButton, Qt::NoModifier, titik);
}

void KlikLewatJendela(QDateTimeEdit* kotak, const QPoint& titik) {
    QWidget* jendela = kotak->window();
    QTest::mouseClick(jendela->windowHandle(), Qt::LeftButton, Qt::NoModifier, kotak->mapTo(jendela, titik));
}

namespace {

// Whether a press through the window at `titik` reaches the box (its text
// included) and no widget laid over it.
bool terbuka(QDateTimeEdit* kotak, const QPoint& titik) {
    QWidget* jendela = kotak->window();
    QWidget* di = jendela->childAt(kotak->mapTo(jendela, titik));
    // A hit on the box's inner line edit counts as the box, because that widget's direct parent is
    // the box.
    return di == kotak || (di && di->parentWidget() == kotak);
}

}  // namespace

void UjiTekanTanggal(QDateTimeEdit* kotak) {
    SCOPED_TRACE(kotak->objectName().toStdString());
    ASSERT_TRUE(kotak->isVisible() && kotak->isEnabled());
    ASSERT_NE(kotak->window()->windowHandle(), nullptr);
    // This value, read once, is what every later press is compared against.
    const QDateTime awal = kotak->dateTime();
    ASSERT_GE(kotak->sectionCount(), 2);
    for (int i = 0; i < kotak->sectionCount(); ++i) {
        SCOPED_TRACE("section " + std::to_string(i));
        const QPoint p = TengahBagianTanggal(kotak, i);
        ASSERT_FALSE(p.isNull());
        KlikKotak(kotak, p);
        // A press may only change which section is current; the value itself must not step.
        EXPECT_EQ(kotak->dateTime(), awal);
        EXPECT_EQ(kotak->currentSectionIndex(), i);
        KlikKotak(kotak, p);  // a second press changes nothing either
        EXPECT_EQ(kotak->dateTime(), awal);
        // The window route is tried only where the box is uncovered, because the window hands the
        // press to whatever widget lies on top at that point.
        if (terbuka(kotak, p)) {
            KlikLewatJendela(kotak, p);
            EXPECT_EQ(kotak->dateTime(), awal);
            EXPECT_EQ(kotak->currentSectionIndex(), i);
        }
    }
    // The frame: left edge, top edge, bottom edge.
    for (const QPoint& p : {QPoint(1, kotak->height() / 2), QPoint(kotak->width() / 4, 0),
                            QPoint(kotak->width() / 3, kotak->height() - 1)}) {
        KlikKotak(kotak, p);
        EXPECT_EQ(kotak->dateTime(), awal);
        if (terbuka(kotak, p)) {
            KlikLewatJendela(kotak, p);
            EXPECT_EQ(kotak->dateTime(), awal);
        }
    }
    // The drop-down button, at the right end of the box.
    const QPoint tombol(kotak->width() - 6, kotak->height() / 2);
    // The window route is preferred because it goes through the same routing as a desktop press;
    // the direct send is used where something covers the button.
    if (terbuka(kotak, tombol)) KlikLewatJendela(kotak, tombol);
    else KlikKotak(kotak, tombol);
    QCalendarWidget* kalender = kotak->calendarWidget();
    EXPECT_TRUE(kalender->isVisible());
    EXPECT_EQ(kotak->dateTime(), awal);
    // Escape on the calendar must close it and leave the date as read at the start.
    QTest::keyClick(kalender, Qt::Key_Escape);
    EXPECT_FALSE(kalender->isVisible());
    EXPECT_EQ(kotak->dateTime(), awal);
}

}  // namespace vandrel::test
