// The date boxes of the payment screen, the payments register and the
// payment record form under real mouse presses.
#include "controls/widgets/glossbutton.h"
#include "fixture.h"
#include "masters/families/layarbernama.h"
#include "payment/ccpembayarantagihan.h"
#include "payment/ccpembayarantagihaninput.h"
#include "payment/cctagihanbayar.h"
#include "registerpalsu.h"
#include "tekantanggal.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace vandrel::test {
using namespace vandrel::payment;

namespace {

class TekanTanggalBayar : public BasisBayar {
protected:
    void SetUp() override {
        BasisBayar::SetUp();
        masters::setPencariLayar([this](const QString& nama) -> QWidget* {
            return nama == QLatin1String("CcPembayaranTagihan") ? &daftar : nullptr;
        });
    }
    void TearDown() override {
        masters::setPencariLayar({});
        BasisBayar::TearDown();
    }
    // A payment row paid on `tanggalIso`.
    void bayar(const QString& faktur, const QString& tanggalIso) {
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (MasterPelangganKode, MasterPelangganNama, "
                             "MasterPelangganAlamat, MasterPelangganGolonganKode, MasterPelangganGolonganNama, "
                             "Faktur, Tanggal, TagihanKode, TotalRekening, TotalTagihan, Pembayaran, Kembali) "
                             "VALUES ('P1','Budi','Jl. Mawar','R1','Rumah Tangga',?,?,'T','1000','1000','1000','0')"),
              {faktur, tanggalIso});
    }
    QString tanggal(const QString& faktur) {
        return conn().scalar(QStringLiteral("SELECT Tanggal FROM PembayaranTagihan WHERE Faktur = ?"), {faktur})
            ->toString();
    }

    FixedClock jam{QDateTime(QDate(2024, 3, 31), QTime(12, 5))};
    ScriptedPesan pesan;
    RegisterPalsu daftar;
};

}  // namespace

TEST_F(TekanTanggalBayar, ThePaymentScreensDateBoxChangesOnlyByItsCalendar) {
    CcTagihanBayar layar;
    layar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layar));
    layar.TxtTanggalPembayaran->setDate(QDate(2024, 3, 31));
    EXPECT_EQ(layar.LblTanggalPembayaran->text(), "31-Mar-2024");
    test::UjiTekanTanggal(layar.TxtTanggalPembayaran);
    EXPECT_EQ(layar.TxtTanggalPembayaran->date(), QDate(2024, 3, 31));
    EXPECT_EQ(layar.LblTanggalPembayaran->text(), "31-Mar-2024");
}

// The register's two range boxes: presses change neither the range nor the
// list.
TEST_F(TekanTanggalBayar, TheRegistersRangeBoxesKeepTheRangeAndTheList) {
    bayar(QStringLiteral("A-31"), QStringLiteral("2024-02-29 00:00:00"));
    bayar(QStringLiteral("B-30"), QStringLiteral("2024-03-01 00:00:00"));
    bayar(QStringLiteral("C-00"), QStringLiteral("2024-03-31 00:00:00"));
    CcPembayaranTagihan r;
    r.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    ASSERT_EQ(r.model->rowCount(), 2);
    for (QDateEdit* d : {r.TxtTanggal1, r.TxtTanggal2}) test::UjiTekanTanggal(d);
    EXPECT_EQ(r.TxtTanggal1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(r.TxtTanggal2->date(), QDate(2024, 3, 31));
    EXPECT_EQ(r.InfoTanggal1->text(), "01-Mar-2024");
    EXPECT_EQ(r.model->rowCount(), 2);
    EXPECT_EQ(r.model->teks(0, 1), "B-30");
}

// The record form's date box, then a save: the stored payment date stays.
TEST_F(TekanTanggalBayar, TheRecordFormsDateBoxKeepsTheStoredDateThroughASave) {
    pelanggan(QStringLiteral("P1"), QStringLiteral("Budi"), QStringLiteral("Jl. Mawar"));
    bayar(QStringLiteral("202403P1"), QStringLiteral("2024-03-30 10:15:07"));
    CcPembayaranTagihan r;
    r.show();
    r.LV1->selectRow(0);
    QTest::mouseClick(r.CmdRubah, Qt::LeftButton);
    CcPembayaranTagihanInput* f = r.rekam();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_EQ(f->InfotxtTanggal->text(), "30-Mar-2024");
    test::UjiTekanTanggal(f->txtTanggal);
    EXPECT_EQ(f->InfotxtTanggal->text(), "30-Mar-2024");
    QTest::mouseClick(f->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_TRUE(pesan.shown().empty());
    EXPECT_FALSE(f->txtTanggal->isEnabled());  // saved: the form is locked
    EXPECT_EQ(tanggal(QStringLiteral("202403P1")), "2024-03-30 10:15:07");
}

}  // namespace vandrel::test
