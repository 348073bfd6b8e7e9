// The bill edit form's date boxes under real mouse presses: the presses
// change no date, the drop-down button's calendar does, and the save writes
// what the boxes show.
#include "../masters/bantu.h"
#include "billing/ccmastertagihan.h"
#include "billing/ccmastertagihaninput.h"
#include "billing/kotaktanggal.h"
#include "controls/widgets/glossbutton.h"
#include "tekantanggal.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::billing;

namespace {

// The register over one bill with these two stored dates, and its edit form
// opened by "Ubah".
struct EditTanggal {
    // Holds the single MasterTagihan row that the constructor inserts; kolom reads it back.
    test::DbMaster db;
    // Owns the register form. f is the same object cast down, so f is valid only while daftar
    // lives.
    std::unique_ptr<masters::FormDaftar> daftar;
    CcMasterTagihan* f = nullptr;

    // Inserts one bill, "F1" for month "202401", before the register opens, so the register's row
    // 0 is this bill. A null QVariant leaves that date column empty.
    EditTanggal(const QVariant& tanggalMeter, const QVariant& tanggalPembayaran) {
        EXPECT_TRUE(db.conn()->exec(QStringLiteral("INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, "
                                                   "TanggalMeter, TanggalPembayaran) VALUES (?,?,?,?,?)"),
                                    {"F1", "F1", "202401", tanggalMeter, tanggalPembayaran}));
        daftar = test::bukaDaftar(new CcMasterTagihan);
        f = static_cast<CcMasterTagihan*>(daftar.get());
    }
    // Selects row 0 and presses "Ubah". Returns the edit form once it is exposed, or null when
    // isian() holds no CcMasterTagihanInput; callers assert on null before using it.
    CcMasterTagihanInput* buka() {
        f->LV1->selectRow(0);
        QTest::mouseClick(f->CmdRubah, Qt::LeftButton);
        auto* e = qobject_cast<CcMasterTagihanInput*>(f->isian());
        if (e) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(e));
        }
        return e;
    }
    // Has no WHERE clause, so it relies on the fixture's single row. The value comes back as text,
    // so dates are compared as stored strings.
    QString kolom(const char* nama) {
        return db.conn()->scalar(QStringLiteral("SELECT %1 FROM MasterTagihan").arg(QLatin1String(nama)))->toString();
    }
};

}  // namespace

// UjiTekanTanggal presses each picker the way a user would; the mirrors still read the stored
// dates afterwards, and saving with nothing changed writes back the exact stored texts, times
// included.
TEST(TekanTanggalEdit, PressesChangeNoDateAndAnUnchangedSaveKeepsTheStoredTexts) {
    EditTanggal t(QStringLiteral("2024-01-15 10:30:00"), QStringLiteral("2024-01-20 09:00:00"));
    CcMasterTagihanInput* e = t.buka();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TxtTanggalMeter->cermin->text(), "15-Jan-2024");
    EXPECT_EQ(e->TxtTanggalPembayaran->cermin->text(), "20-Jan-2024");
    for (KotakTanggal* k : {e->TxtTanggalMeter, e->TxtTanggalPembayaran}) test::UjiTekanTanggal(k->picker);
    EXPECT_EQ(e->TxtTanggalMeter->cermin->text(), "15-Jan-2024");
    EXPECT_EQ(e->TxtTanggalPembayaran->cermin->text(), "20-Jan-2024");
    QTest::mouseClick(e->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_FALSE(t.f->isianTerbuka());
    EXPECT_EQ(t.kolom("TanggalMeter"), "2024-01-15 10:30:00");
    EXPECT_EQ(t.kolom("TanggalPembayaran"), "2024-01-20 09:00:00");
}

TEST(TekanTanggalEdit, ADateChosenInTheCalendarIsSavedWithItsStoredTime) {
    EditTanggal t(QStringLiteral("2024-01-15 10:30:00"), QVariant());
    CcMasterTagihanInput* e = t.buka();
    ASSERT_NE(e, nullptr);
    QDateEdit* picker = e->TxtTanggalMeter->picker;
    // A press 6 px inside the right edge, at mid-height, lands on the drop-down button and opens
    // the calendar.
    test::KlikLewatJendela(picker, QPoint(picker->width() - 6, picker->height() / 2));
    QCalendarWidget* kalender = picker->calendarWidget();
    ASSERT_TRUE(kalender->isVisible());
    auto* hari = kalender->findChild<QTableView*>();
    ASSERT_NE(hari, nullptr);
    // Right moves the current day from 15 to 16, and Return picks it and closes the popup. The
    // save keeps the stored 10:30:00 with the new day.
    QTest::keyClick(hari, Qt::Key_Right);
    QTest::keyClick(hari, Qt::Key_Return);
    EXPECT_FALSE(kalender->isVisible());
    EXPECT_EQ(e->TxtTanggalMeter->cermin->text(), "16-Jan-2024");
    QTest::mouseClick(e->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_EQ(t.kolom("TanggalMeter"), "2024-01-16 10:30:00");
}
