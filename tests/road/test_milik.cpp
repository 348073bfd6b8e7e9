// Owned windows in the real main window: a customer picker holds only the
// screen that opened it, so the ribbon and the other screens stay usable
// while it is open, and the screen is usable again however the picker goes;
// an entry form holds the whole main window.
#include "jalan.h"

#include "billing/ccmeterinputadd.h"
#include "controls/widgets/glossbutton.h"
#include "masters/families/formdaftar.h"
#include "masters/families/formisian.h"
#include "masters/families/formpilihpelanggan.h"
#include "payment/ccpembayarantagihan.h"
#include "payment/cctagihanbayar.h"
#include "shell/daftarlayar.h"
#include "shell/frmutama.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace vandrel::test {
namespace {

using masters::FormPilihPelanggan;

// Centre of row 0, column 1 of the picker's list. It relies on the one customer that SetUp inserts
// being row 0.
QPoint tengahBaris(FormPilihPelanggan* p) { return p->LV1->visualRect(p->model->index(0, 1)).center(); }
// The click goes to the viewport because an item view receives its mouse events there, not on the
// view widget.
void klikBaris(FormPilihPelanggan* p) { QTest::mouseClick(p->LV1->viewport(), Qt::LeftButton, {}, tengahBaris(p)); }

// One way of closing a picker, and whether it hands the code over.
struct CaraTutup {
    // Label passed to SCOPED_TRACE, so a failure names the way of closing.
    const char* nama;
    std::function<void(FormPilihPelanggan*)> tutup;
    // True when this way should write the chosen code, "P0001", into the screen's code box; false
    // when the box should stay empty.
    bool memilih;
};

// A function-local static, built on the first call and shared by both picker tests.
const std::vector<CaraTutup>& caraTutup() {
    static const std::vector<CaraTutup> cara{
        {"Pilih", [](FormPilihPelanggan* p) { QTest::mouseClick(p->CmdPilih, Qt::LeftButton); }, true},
        {"Enter in the list",
         [](FormPilihPelanggan* p) {
             // Selects the row first so that Enter has a current row to act on.
             klikBaris(p);
             QTest::keyClick(p->LV1, Qt::Key_Return);
         },
         true},
        {"double click",
         [](FormPilihPelanggan* p) {
             // Same as above: the single click makes the row current before the double click.
             klikBaris(p);
             QTest::mouseDClick(p->LV1->viewport(), Qt::LeftButton, {}, tengahBaris(p));
         },
         true},
        {"Keluar", [](FormPilihPelanggan* p) { QTest::mouseClick(p->CmdKeluar, Qt::LeftButton); }, false},
        {"Esc", [](FormPilihPelanggan* p) { QTest::keyClick(p->TxtCari, Qt::Key_Escape); }, false},
        {"Ctrl+K", [](FormPilihPelanggan* p) { QTest::keyClick(p->TxtCari, Qt::Key_K, Qt::ControlModifier); }, false},
        {"Alt+K", [](FormPilihPelanggan* p) { QTest::keyClick(p->TxtCari, Qt::Key_K, Qt::AltModifier); }, false},
        {"close box", [](FormPilihPelanggan* p) { p->close(); }, false},
    };
    return cara;
}

class Milik : public Jalan {
protected:
    // The order matters: the database and its ini file are written before the program starts, and
    // the customer row is added through the running program's connection.
    void SetUp() override {
        Jalan::SetUp();
        buatDatabase();
        tulisDatabaseIni();
        MulaiProgram();
        ASSERT_NE(FrmUtama::aktif(), nullptr);
        ASSERT_TRUE(koneksi().exec(QStringLiteral("INSERT INTO MasterPelanggan (Kode, Nama, Alamat, Wilayah, "
                                                  "Golongan, Meter) VALUES ('P0001', 'Budi', 'Jl. Mawar', "
                                                  "'W01', 'G1', '100')")));
    }

    // The region list, which a ribbon click opens.
    static void tutupDaftarWilayah() {
        // Closes a region list left from an earlier round, so the check after the ribbon click
        // proves that this round opened it.
        if (QWidget* w = DaftarLayar::cari(QStringLiteral("AbMasterWilayah"))) DaftarLayar::tutup(w);
        // Flushes deferred deletes so the closed list is really destroyed before the next lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // For every way of closing: the screen's "..." opens its picker; the
    // screen alone is disabled; the ribbon opens the region list meanwhile;
    // after the picker goes the screen is enabled again (with the code when
    // the way picks).
    void periksaPemilih(QWidget* layar, GlossButton* cari, QLineEdit* kode,
                        const std::function<FormPilihPelanggan*()>& pemilih) {
        // One screen is reused for every way of closing, so the code box is cleared each round and
        // the last check sees only this round's pick.
        for (const CaraTutup& c : caraTutup()) {
            SCOPED_TRACE(c.nama);
            tutupDaftarWilayah();
            kode->clear();
            klik(cari);
            // A QPointer becomes null when the picker is deleted, which the isNull check relies
            // on.
            QPointer<FormPilihPelanggan> p = pemilih();
            ASSERT_TRUE(p);
            EXPECT_FALSE(layar->isEnabled());
            EXPECT_TRUE(p->isEnabled());
            EXPECT_TRUE(FrmUtama::aktif()->isEnabled());
            // Shows that the main window stays usable while the picker is open.
            ASSERT_NO_FATAL_FAILURE(klikRibbon(QStringLiteral("MasterWilayah")));
            EXPECT_NE(DaftarLayar::cari(QStringLiteral("AbMasterWilayah")), nullptr);
            // The ribbon click must not have closed the picker or re-enabled the screen.
            ASSERT_TRUE(p);
            EXPECT_FALSE(layar->isEnabled());
            c.tutup(p);
            // Deferred deletes are flushed so a picker closed with deleteLater is already gone.
            // Example: "Esc" leaves p null, the screen enabled and the code empty.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(p.isNull());
            EXPECT_TRUE(layar->isEnabled());
            EXPECT_EQ(kode->text(), c.memilih ? QStringLiteral("P0001") : QString());
        }
    }
};

TEST_F(Milik, TheMeterEntryPickerHoldsOnlyTheMeterEntry) {
    ASSERT_NO_FATAL_FAILURE(klikRibbon(QStringLiteral("inputmeter")));
    auto* m = qobject_cast<billing::CcMeterInputAdd*>(DaftarLayar::cari(QStringLiteral("CcMeterInputAdd")));
    ASSERT_NE(m, nullptr);
    periksaPemilih(m, m->CmdPelangganCari, m->TxtPelangganKode, [m] { return m->pemilih(); });
}

TEST_F(Milik, ThePaymentScreenPickerHoldsOnlyThePaymentScreen) {
    ASSERT_NO_FATAL_FAILURE(klikRibbon(QStringLiteral("PembayaranTagihan")));
    // The registry opened by the ribbon does not take the code. CmdTambah opens the payment
    // screen, which is registered under kLayarBayar.
    auto* reg = qobject_cast<payment::CcPembayaranTagihan*>(daftar(QStringLiteral("CcPembayaranTagihan")));
    ASSERT_NE(reg, nullptr);
    klik(reg->CmdTambah);
    auto* b = qobject_cast<payment::CcTagihanBayar*>(DaftarLayar::cari(payment::CcPembayaranTagihan::kLayarBayar));
    ASSERT_NE(b, nullptr);
    periksaPemilih(b, b->CmdPelangganKode, b->TxtPelangganKode, [b] { return b->pemilih(); });
}

TEST_F(Milik, ClosingTheMainWindowWhileAPickerIsOpenTakesEverythingAlong) {
    ASSERT_NO_FATAL_FAILURE(klikRibbon(QStringLiteral("inputmeter")));
    QPointer<QWidget> m = DaftarLayar::cari(QStringLiteral("CcMeterInputAdd"));
    ASSERT_TRUE(m);
    klik(m->findChild<GlossButton*>(QStringLiteral("CmdPelangganCari")));
    // The picker is looked up as a child of the meter screen, so destroying that screen must also
    // destroy the picker.
    QPointer<FormPilihPelanggan> p = m->findChild<FormPilihPelanggan*>();
    ASSERT_TRUE(p);
    FrmUtama::aktif()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FrmUtama::aktif(), nullptr);
    EXPECT_TRUE(m.isNull());
    EXPECT_TRUE(p.isNull());
}

TEST_F(Milik, AnEntryFormHoldsTheWholeMainWindow) {
    ASSERT_NO_FATAL_FAILURE(klikRibbon(QStringLiteral("MasterWilayah")));
    masters::FormDaftar* f = daftar(QStringLiteral("AbMasterWilayah"));
    ASSERT_NE(f, nullptr);
    klik(f->CmdTambah);
    QPointer<masters::FormIsian> i = f->isian();
    ASSERT_TRUE(i);
    // While the entry form is open, this ribbon click opens nothing.
    ASSERT_NO_FATAL_FAILURE(klikRibbon(QStringLiteral("MasterGolongan")));
    EXPECT_EQ(DaftarLayar::cari(QStringLiteral("AbMasterGolongan")), nullptr);
    klik(i->CmdKeluar);
    // The entry form must be really gone before the same ribbon click is tried again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NO_FATAL_FAILURE(klikRibbon(QStringLiteral("MasterGolongan")));
    EXPECT_NE(DaftarLayar::cari(QStringLiteral("AbMasterGolongan")), nullptr);
}

}  // namespace
}  // namespace vandrel::test
