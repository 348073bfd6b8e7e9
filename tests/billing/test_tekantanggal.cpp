// The meter entry screens' date boxes under real mouse presses, and what a
// save makes of them; a reading typed with a blank in it.
#include "bantu.h"
#include "billing/ccmeterinput.h"
#include "billing/ccmeterinputadd.h"
#include "controls/widgets/glossbutton.h"
#include "tekantanggal.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::billing;

namespace {

template <class Layar>
class TekanTanggalMeter : public test::UjiMeterInput<Layar> {
protected:
    void SetUp() override {
        this->db.golonganG1("Rumah");
        this->db.pelanggan("P0001", "Budi", "Jl. Mawar 5", "G1", "1200");
        test::UjiMeterInput<Layar>::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(this->layar.get()));
    }
    // The customer and the reading typed key by key, then "SIMPAN".
    void ketikDanSimpan(const QString& meter) {
        auto& l = *this->layar;
        l.TxtPelangganKode->setFocus();
        QTest::keyClicks(l.TxtPelangganKode, QStringLiteral("P0001"));
        l.TxtMeterBaru->setFocus();
        QTest::keyClicks(l.TxtMeterBaru, meter);
        QTest::mouseClick(l.CmdSimpan, Qt::LeftButton);
    }
};

using Layar = ::testing::Types<CcMeterInputAdd, CcMeterInput>;
TYPED_TEST_SUITE(TekanTanggalMeter, Layar);

}  // namespace

TYPED_TEST(TekanTanggalMeter, BothDateBoxesTakePressesWhereAUserPresses) {
    for (QDateEdit* d : {this->layar->TxtTanggalMeter, this->layar->TxtBulanTagihan}) test::UjiTekanTanggal(d);
    EXPECT_EQ(this->layar->TxtTanggalMeter->date(), QDate(2024, 8, 15));
    EXPECT_EQ(this->layar->TxtBulanTagihan->date(), QDate(2024, 8, 15));
    EXPECT_EQ(this->layar->TxtJudul->text(), "AGUSTUS 2024");
}

// Two presses in "BULAN" (at its text, as the box receives them, and on its
// frame, as a user's press arrives through the window) on an August screen:
// the bill is still August's.
TYPED_TEST(TekanTanggalMeter, TheBillIsSavedUnderTheMonthShownAfterPressesInBulan) {
    QDateEdit* bulan = this->layar->TxtBulanTagihan;
    for (int i = 0; i < 2; ++i) {
        test::KlikKotak(bulan, QPoint(20, 12));
        test::KlikLewatJendela(bulan, QPoint(1, bulan->height() / 2));
        test::KlikLewatJendela(bulan, QPoint(bulan->width() / 3, 0));
    }
    EXPECT_EQ(this->layar->TxtJudul->text(), "AGUSTUS 2024");
    this->ketikDanSimpan(QStringLiteral("1245"));
    EXPECT_EQ(this->jumlahTagihan(), "1");
    EXPECT_EQ(this->tagihan("Kode"), "202408P0001");
    EXPECT_EQ(this->tagihan("TahunBulan"), "202408");
    EXPECT_EQ(this->tagihan("BulanTagihan"), "8/15/2024");
    EXPECT_EQ(this->tagihan("Bulan"), "Agustus");
}

// The number rule skips blanks wherever they stand: "1 245" after 1200 is a
// volume of 45, shown, accepted by Enter and saved.
using AngkaMeter = TekanTanggalMeter<CcMeterInputAdd>;
TEST_F(AngkaMeter, AReadingWithABlankInItIsReadWhole) {
    auto& l = *layar;
    l.TxtPelangganKode->setFocus();
    QTest::keyClicks(l.TxtPelangganKode, QStringLiteral("P0001"));
    QTest::keyClick(l.TxtPelangganKode, Qt::Key_Return);
    QTest::keyClicks(l.TxtMeterBaru, QStringLiteral("1 245"));
    l.AturHitunganMeter();
    EXPECT_EQ(l.TxtVolume->text(), "45");
    EXPECT_EQ(l.TxtTotal->text(), "91000");
    QTest::keyClick(l.TxtMeterBaru, Qt::Key_Return);
    EXPECT_TRUE(pesan.shown().empty());
    EXPECT_EQ(l.focusWidget(), l.CmdSimpan);
    QTest::mouseClick(l.CmdSimpan, Qt::LeftButton);
    EXPECT_TRUE(pesan.shown().empty());
    EXPECT_EQ(tagihan("MeterBaru"), "1245");
    EXPECT_EQ(tagihan("Volume"), "45");
    EXPECT_EQ(tagihan("Total"), "91000");
    EXPECT_EQ(meter("P0001"), "1245");
}

// A month typed into the month section of "BULAN" after a press on it
// through the window: the box shows that month after leaving it, the title
// follows and the bill is saved under it. "TGL INPUT" takes the same keys.
TYPED_TEST(TekanTanggalMeter, AMonthTypedIntoBulanIsTheMonthShownTitledAndSaved) {
    struct Kasus {
        const char* ketik;
        const char* teks;
        const char* judul;
        const char* tahunBulan;
    };
    const Kasus kasus[] = {
        {"11", "November-2024", "NOVEMBER 2024", "202411"},
        {"Oktober", "October-2024", "OKTOBER 2024", "202410"},
        {"Desember", "December-2024", "DESEMBER 2024", "202412"},
        {"mei", "May-2024", "MEI 2024", "202405"},
        {"Sep", "September-2024", "SEPTEMBER 2024", "202409"},
        {"3", "March-2024", "MARET 2024", "202403"},
    };
    QDateEdit* bulan = this->layar->TxtBulanTagihan;
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.ketik);
        test::KlikLewatJendela(bulan, test::TengahBagianTanggal(bulan, 0));
        ASSERT_EQ(bulan->currentSection(), QDateTimeEdit::MonthSection);
        QTest::keyClicks(bulan, QString::fromLatin1(k.ketik));
        QTest::mouseClick(this->layar->TxtPelangganKode, Qt::LeftButton);  // leaving the box
        EXPECT_EQ(bulan->text(), k.teks);
        EXPECT_EQ(this->layar->TxtJudul->text(), k.judul);
    }
    QDateEdit* tanggal = this->layar->TxtTanggalMeter;
    test::KlikLewatJendela(tanggal, test::TengahBagianTanggal(tanggal, 1));
    QTest::keyClicks(tanggal, QStringLiteral("11"));
    QTest::mouseClick(this->layar->TxtPelangganKode, Qt::LeftButton);
    EXPECT_EQ(tanggal->text(), "15/11/2024");

    this->ketikDanSimpan(QStringLiteral("1245"));
    EXPECT_EQ(this->tagihan("TahunBulan", "202403P0001"), "202403");
    EXPECT_EQ(this->tagihan("Bulan", "202403P0001"), "Maret");
    EXPECT_EQ(this->tagihan("TanggalMeter", "202403P0001").left(10), "2024-11-15");
}

// Whole dates typed into both boxes from their first section, then Tab, as an
// operator types them: the bill is saved for the month typed, with the
// reading date typed.
TYPED_TEST(TekanTanggalMeter, DatesTypedWholeAreTheBillsDates) {
    struct Kasus {
        const char* tanggal;
        const char* bulan;
        const char* meter;
        const char* judul;
        const char* kode;
        const char* tanggalMeter;
        const char* bulanTagihan;
    };
    const Kasus kasus[] = {
        {"20/09/2023", "062024", "1245", "JUNI 2024", "202406P0001", "2023-09-20", "6/15/2024"},
        {"01.06.24", "1-6-2023", "1260", "JUNI 2023", "202306P0001", "2024-06-01", "6/1/2023"},
        {"3 Jul 2024", "Jul 24", "1270", "JULI 2024", "202407P0001", "2024-07-03", "7/15/2024"},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.tanggal);
        this->buka();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(this->layar.get()));
        for (const auto& [kotak, teks] : {std::pair{this->layar->TxtTanggalMeter, k.tanggal},
                                          std::pair{this->layar->TxtBulanTagihan, k.bulan}}) {
            test::KlikLewatJendela(kotak, test::TengahBagianTanggal(kotak, 0));
            ASSERT_EQ(kotak->currentSectionIndex(), 0);
            QTest::keyClicks(kotak, QString::fromLatin1(teks));
            QTest::keyClick(kotak, Qt::Key_Tab);
        }
        EXPECT_EQ(this->layar->TxtJudul->text(), k.judul);
        this->ketikDanSimpan(QString::fromLatin1(k.meter));
        EXPECT_EQ(this->tagihan("TanggalMeter", k.kode).left(10), k.tanggalMeter);
        EXPECT_EQ(this->tagihan("BulanTagihan", k.kode), k.bulanTagihan);
    }
}
