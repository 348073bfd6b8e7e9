// The date boxes of the payment screen, the payments register and the
// payment record form under real mouse presses.
#include "controls/layar/pemilihtanggal.h"
#include "controls/widgets/glossbutton.h"
#include "fixture.h"
#include "masters/families/layarbernama.h"
#include "payment/ccpembayarantagihan.h"
#include "payment/ccpembayarantagihaninput.h"
#include "payment/cctagihanbayar.h"
#include "registerpalsu.h"
#include "tekantanggal.h"
#include "tunggu.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <functional>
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

// What the cashier sees in the payment screen's boxes.
QStringList isiLayarBayar(const CcTagihanBayar& layar) {
    QStringList isi;
    for (const QLineEdit* e : layar.findChildren<QLineEdit*>()) isi << e->objectName() + "=" + e->text();
    for (const QPlainTextEdit* e : layar.findChildren<QPlainTextEdit*>())
        isi << e->objectName() + "=" + e->toPlainText();
    for (const QComboBox* c : layar.findChildren<QComboBox*>()) isi << c->objectName() + "=" + c->currentText();
    isi << layar.TxtTanggalPembayaran->date().toString(Qt::ISODate);
    return isi;
}

// A press on the payment date's text (drawn over the date box) and keys
// typed after it change no box: the keys go where the press put the focus,
// never into the box that had it before.
TEST_F(TekanTanggalBayar, KeysAfterAPressOnThePaymentDateChangeNoBox) {
    jalan(QStringLiteral("INSERT INTO MasterGolongan (Kode, Nama, Denda) VALUES ('R1','Rumah Tangga','2500')"));
    pelanggan(QStringLiteral("PLG0008"), QStringLiteral("Sari"), QStringLiteral("Jl. Melati 2"));
    tagihan(QStringLiteral("202403PLG0008"), QStringLiteral("PLG0008"), QStringLiteral("3/1/2024"),
            QStringLiteral("15000"));
    CcTagihanBayar layar;
    layar.show();
    QApplication::setActiveWindow(&layar);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layar));
    layar.TxtPelangganKode->setFocus();
    QTest::keyClicks(layar.TxtPelangganKode, "PLG0008");
    layar.TxtPembayaran->setFocus();
    QTest::keyClicks(layar.TxtPembayaran, "50000");
    ASSERT_EQ(layar.TxtKembali->text(), "35000");

    QLineEdit* label = layar.LblTanggalPembayaran;
    const int y = label->height() / 2;
    // The day, the month, the year of the text, and the empty part after it.
    const QPoint tekan[] = {{8, y}, {label->width() * 3 / 10, y},
                            {label->width() / 2, y}, {label->width() * 9 / 10, y}};
    struct Ketik {
        const char* nama;
        std::function<void(QWidget*)> kirim;
    };
    const Ketik ketik[] = {
        {"digits", [](QWidget* w) { QTest::keyClicks(w, "15"); }},
        {"letters", [](QWidget* w) { QTest::keyClicks(w, "ab"); }},
        {"Backspace", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); }},
        {"Delete", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Delete); }},
    };
    const QStringList awal = isiLayarBayar(layar);
    for (const QPoint& p : tekan)
        for (const Ketik& k : ketik) {
            SCOPED_TRACE(QStringLiteral("press at %1,%2 then %3").arg(p.x()).arg(p.y()).arg(k.nama).toStdString());
            layar.TxtPembayaran->setFocus();
            QTest::mouseClick(layar.windowHandle(), Qt::LeftButton, Qt::NoModifier, label->mapTo(&layar, p));
            QWidget* fokus = QApplication::focusWidget();
            ASSERT_NE(fokus, nullptr);
            EXPECT_NE(fokus, layar.TxtPembayaran);
            k.kirim(fokus);
            EXPECT_EQ(isiLayarBayar(layar), awal);
        }
}

// The register's two range boxes: presses change neither the range nor the
// list.
TEST_F(TekanTanggalBayar, TheRegistersRangeBoxesKeepTheRangeAndTheList) {
    bayar(QStringLiteral("A-31"), QStringLiteral("2024-02-29 00:00:00"));
    bayar(QStringLiteral("B-30"), QStringLiteral("2024-03-01 00:00:00"));
    bayar(QStringLiteral("C-00"), QStringLiteral("2024-03-31 00:00:00"));
    CcPembayaranTagihan r;
    r.show();
    ASSERT_TRUE(TungguIsi(r));
    ASSERT_EQ(r.model->rowCount(), 2);
    for (QDateEdit* d : {r.TxtTanggal1, r.TxtTanggal2}) test::UjiTekanTanggal(d);
    EXPECT_EQ(r.TxtTanggal1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(r.TxtTanggal2->date(), QDate(2024, 3, 31));
    EXPECT_EQ(r.InfoTanggal1->text(), "01-Mar-2024");
    ASSERT_TRUE(TungguIsi(r));
    EXPECT_EQ(r.model->rowCount(), 2);
    EXPECT_EQ(r.model->teks(0, 1), "B-30");
}

// The register's first date typed after a press on the part of the box its
// date text leaves open: the date typed is the range's first day, shown and
// listed; a text that names no date leaves the range as it was.
TEST_F(TekanTanggalBayar, ADateTypedIntoTheRegistersFirstDateIsTheRangesFirstDay) {
    bayar(QStringLiteral("A-01"), QStringLiteral("2024-01-01 00:00:00"));
    bayar(QStringLiteral("B-15"), QStringLiteral("2024-02-15 00:00:00"));
    bayar(QStringLiteral("C-10"), QStringLiteral("2024-03-10 00:00:00"));
    CcPembayaranTagihan r;
    r.show();
    QApplication::setActiveWindow(&r);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    ASSERT_TRUE(TungguIsi(r));
    ASSERT_EQ(r.model->rowCount(), 1);
    QDateEdit* d = r.TxtTanggal1;
    // The first point right of the date text that is the box and not its button.
    QPoint titik;
    for (int x = r.InfoTanggal1->geometry().right() + 1 - d->x(); x < d->width() && titik.isNull(); ++x) {
        const QPoint p(x, d->height() / 2);
        QWidget* di = r.childAt(d->mapTo(&r, p));
        if ((di == d || (di && di->parentWidget() == d)) && !TekanTeksTanggal::diTombol(d, p)) titik = p;
    }
    ASSERT_FALSE(titik.isNull());
    struct Kasus {
        const char* ketik;
        QDate tanggal;
        const char* info;
        int baris;
    };
    const Kasus kasus[] = {
        {"01-01-2024", QDate(2024, 1, 1), "01-Jan-2024", 3},
        {"15.2.24", QDate(2024, 2, 15), "15-Feb-2024", 2},
        {"1 Mar 2024", QDate(2024, 3, 1), "01-Mar-2024", 1},
        {"31-02-2024", QDate(2024, 3, 1), "01-Mar-2024", 1},
        {"01/01/2024", QDate(2024, 1, 1), "01-Jan-2024", 3},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.ketik);
        test::KlikLewatJendela(d, titik);
        ASSERT_TRUE(d->hasFocus());
        QTest::keyClicks(d, QString::fromLatin1(k.ketik));
        QTest::keyClick(d, Qt::Key_Tab);
        EXPECT_EQ(d->date(), k.tanggal);
        ASSERT_TRUE(TungguIsi(r));
        EXPECT_EQ(r.InfoTanggal1->text(), k.info);
        EXPECT_EQ(r.model->rowCount(), k.baris);
    }
}

// The record form's date box, then a save: the stored payment date stays.
TEST_F(TekanTanggalBayar, TheRecordFormsDateBoxKeepsTheStoredDateThroughASave) {
    pelanggan(QStringLiteral("P1"), QStringLiteral("Budi"), QStringLiteral("Jl. Mawar"));
    bayar(QStringLiteral("202403P1"), QStringLiteral("2024-03-30 10:15:07"));
    CcPembayaranTagihan r;
    r.show();
    ASSERT_TRUE(TungguIsi(r));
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
