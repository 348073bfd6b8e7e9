// The three-level meter entry screen for real: widgets offscreen, a database
// file in a temporary folder, scripted message boxes and the printer recorder.
#include "bantu.h"
#include "core/koneksi.h"
#include "tunggu.h"
#include "simpanterkunci.h"
#include "tekantanggal.h"
#include "billing/ccmeterinput.h"
#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "masters/families/modelbaris.h"
#include "platform/jam.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::billing;

namespace {

const QString kSimpan = QStringLiteral("Data berhasil disimpan, silakan lanjutkan");

class MeterInput3Test : public test::UjiMeterInput<CcMeterInput> {
protected:
    void SetUp() override {
        db.golonganG1("Rumah");
        db.pelanggan("P0001", "Budi", "Jl. Mawar 5", "G1", "1200");
        db.pelanggan("P0002", "Ani", "Gang 3", "G1", "0");
        db.pelanggan("P0003", "Tanpa", "Desa", "GX", "0");
        UjiMeterInput::SetUp();
    }
    void isi(const QString& kode, const QString& meter) {
        layar->TxtPelangganKode->setText(kode);
        layar->TxtMeterBaru->setText(meter);
        layar->AturHitunganMeter();
    }
    void simpan() { QTest::mouseClick(layar->CmdSimpan, Qt::LeftButton); }
    // A bill as another screen or an import would have stored it.
    void tagihanLangsung(const QString& kode, const QString& tahunBulan, const QVariantList& angka) {
        ASSERT_TRUE(db.conn().exec(
            "INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, PelangganKode, PelangganNama, MeterLama, "
            "MeterBaru, Volume, Rekening, Beban, Sumbangan, Total) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
            QVariantList{kode, kode, tahunBulan, kode.mid(6), "Nama"} + angka));
    }
    QStringList kolomDaftar(int kolom) {
        QStringList l;
        for (int r = 0; r < layar->modelLV1()->rowCount(); ++r)
            l << layar->modelLV1()->data(layar->modelLV1()->index(r, kolom)).toString();
        return l;
    }
    QStringList total() {
        return {layar->TxtTotalRekening->text(), layar->TxtTotalBeban->text(), layar->TxtTotalSumbangan->text(),
                layar->TxtTotalNominal->text(), layar->TxtTotalVolume->text()};
    }
};

}  // namespace

TEST_F(MeterInput3Test, OpensMaximisedSizableWithThreeLevelsAndAnEmptyMonth) {
    EXPECT_EQ(layar->windowTitle(), "INPUT METER");
    EXPECT_TRUE(layar->isWindow());
    EXPECT_TRUE(layar->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(layar->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(layar->CmdSimpan->caption(), "SIMPAN -->");
    EXPECT_EQ(layar->TxtJudul->text(), "AGUSTUS 2024");
    EXPECT_EQ(layar->modelLV1()->rowCount(), 0);
    EXPECT_EQ(total(), QStringList({"", "", "", "", ""}));  // an empty month shows no totals
    EXPECT_TRUE(layar->LV1->isColumnHidden(0));
    EXPECT_TRUE(layar->LV1->isColumnHidden(1));
    EXPECT_EQ(layar->modelLV1()->headerData(12, Qt::Horizontal).toString(), "TOTAL");
    EXPECT_EQ(layar->findChild<QLabel*>("TxtTotal4"), nullptr);
}

TEST_F(MeterInput3Test, ShowsTheClassThirdBoundAndSplitsOverThreeLevels) {
    isi("P0001", "1225");  // volume 25: 10, 10, 5
    EXPECT_EQ(layar->TxtGolonganMeter[2]->text(), "30");
    EXPECT_EQ(layar->TxtVolume->text(), "25");
    EXPECT_EQ(layar->TxtMeter[0]->text(), "10");
    EXPECT_EQ(layar->TxtMeter[1]->text(), "10");
    EXPECT_EQ(layar->TxtMeter[2]->text(), "5");
    EXPECT_EQ(layar->TxtTotal->text(), "41000");  // 10000 + 15000 + 10000 + 5000 + 1000
}

TEST_F(MeterInput3Test, SaveWritesTheBillWithItsKeyAdvancesTheMeterAndConfirmsAfterwards) {
    layar->TxtPelangganKode->setFocus();
    isi("P0001", "1245");  // volume 45: 10, 10, 25
    pesan.clear();
    simpan();
    EXPECT_EQ(tagihan("Faktur"), "202408P0001");
    EXPECT_EQ(tagihan("Kode"), "202408P0001");
    EXPECT_EQ(tagihan("Meter3"), "25");
    EXPECT_EQ(tagihan("Total3"), "50000");
    EXPECT_EQ(tagihan("Rekening"), "75000");
    EXPECT_EQ(tagihan("Total"), "81000");
    EXPECT_EQ(tagihan("Status"), "Belum Lunas");
    for (const char* k : {"Meter4", "Harga4", "Total4", "Meter5", "Harga5", "Total5"})
        EXPECT_EQ(tagihan(QString::fromLatin1(k)), "<null>") << k;
    EXPECT_EQ(db.satu("SELECT Meter FROM MasterPelanggan WHERE Kode = 'P0001'"), "1245");
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, kSimpan);
    EXPECT_EQ(pesan.last().judul, "");
    EXPECT_EQ(pesan.last().ikon, PesanIkon::Information);
    // Cleared for the next customer; the new bill listed; the bills register
    // left as it was.
    EXPECT_EQ(layar->TxtPelangganKode->text(), "");
    EXPECT_EQ(layar->TxtMeterBaru->text(), "");
    EXPECT_EQ(layar->focusWidget(), layar->TxtPelangganKode);
    EXPECT_EQ(kolomDaftar(1), QStringList({"202408P0001"}));
    EXPECT_EQ(total(), QStringList({"75,000", "5,000", "1,000", "81,000", "45"}));
    EXPECT_EQ(daftar.isi, 0);
    EXPECT_TRUE(printer.dokumen().empty());  // the print option is off
}

TEST_F(MeterInput3Test, ASecondBillForTheMonthIsRefusedAndNothingMoves) {
    isi("P0001", "1245");
    simpan();
    pesan.clear();
    isi("P0001", "1300");
    simpan();
    EXPECT_EQ(jumlahTagihan(), "1");
    EXPECT_EQ(db.satu("SELECT Meter FROM MasterPelanggan WHERE Kode = 'P0001'"), "1245");
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, "Pelanggan: \r\nP0001 - Budi\r\npada bulan: \r\nAGUSTUS 2024\r\n"
                                 "data meterannya sudah diinput sehingga tidak bisa diinput dua kali.");
    EXPECT_EQ(layar->TxtPelangganKode->text(), "");
}

// A reading typed while another program moves the customer's meter (its own
// connection, or another file moved over the open one): the first SIMPAN is
// refused with nothing written and the screen then shows the customer as the
// file holds it, the reading as typed; the next SIMPAN bills from the file's
// position, and the bill and the customer's meter agree.
class MeterInput3FileTest : public MeterInput3Test, public ::testing::WithParamInterface<test::UbahanFile> {};

TEST_P(MeterInput3FileTest, AReadingIsSavedOnlyAgainstThePositionTheFileHolds) {
    layar->TxtPelangganKode->setFocus();
    QTest::keyClicks(layar->TxtPelangganKode, "P0001");
    layar->TxtMeterBaru->setFocus();
    QTest::keyClicks(layar->TxtMeterBaru, "2100");
    layar->AturHitunganMeter();
    ASSERT_EQ(layar->TxtMeterLama->text(), "1200");
    ASSERT_EQ(layar->TxtVolume->text(), "900");
    ASSERT_NO_FATAL_FAILURE(ubahDiFile(GetParam(), ubahanPelanggan()));

    pesan.clear();
    simpan();
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks.toStdString(), pesanUbahan(GetParam()).toStdString());
    periksaPelangganDariFile();
    EXPECT_EQ(layar->TxtMeter[2]->text(), "80");
    EXPECT_EQ(layar->TxtTotal->text(), "192000");  // 11000 + 15000 + 160000 + 5000 + 1000

    pesan.clear();
    simpan();
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, kSimpan);
    EXPECT_EQ(tagihan("Meter3"), "80");
    periksaTagihanDariFile("192000");
    EXPECT_EQ(kolomDaftar(1), QStringList({"202408P0001"}));
}

INSTANTIATE_TEST_SUITE_P(Cara, MeterInput3FileTest,
                         ::testing::Values(test::UbahanFile::KoneksiLain, test::UbahanFile::FileDiganti),
                         test::namaUbahan);

TEST_F(MeterInput3Test, RefusalsAndFailuresShowWhyAndWriteNothing) {
    // A customer whose bill key (month + code) is longer than 250 characters.
    const QString panjang(245, 'K');
    db.pelanggan(panjang, "Panjang", "Desa", "G1", "0");
    const struct {
        QString kode, meter, teks;
    } kasus[] = {
        {"", "5", "Kode pelanggan belum diisi."},
        {"P9999", "5", "Pelanggan dengan kode \"P9999\" tidak ditemukan."},
        {"P0003", "5", "Golongan tarif \"GX\" dari pelanggan P0003 tidak ditemukan; tagihan tidak disimpan."},
        {"P0001", "100", "Volume tidak boleh negatif, angka meter baru kurang !"},
        {"P0002", "1e308", "Angka meter atau tarif terlalu besar; tagihan tidak bisa dihitung."},
        {panjang, "5", "Kode tagihan lebih dari 250 karakter; tagihan tidak disimpan."},
    };
    for (const auto& k : kasus) {
        pesan.clear();
        isi(k.kode, k.meter);
        simpan();
        ASSERT_EQ(pesan.shown().size(), 1u) << k.kode.toStdString();
        EXPECT_EQ(pesan.last().teks, k.teks) << k.kode.toStdString();
        EXPECT_EQ(jumlahTagihan(), "0") << k.kode.toStdString();
    }
    // The meter cannot be advanced: the bill is rolled back with it.
    ASSERT_TRUE(db.conn().exec("CREATE TRIGGER tolak BEFORE UPDATE ON MasterPelanggan "
                               "BEGIN SELECT RAISE(ABORT, 'terkunci'); END"));
    pesan.clear();
    isi("P0001", "1245");
    simpan();
    EXPECT_EQ(jumlahTagihan(), "0");
    EXPECT_EQ(db.satu("SELECT Meter FROM MasterPelanggan WHERE Kode = 'P0001'"), "1200");
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, "Tagihan gagal disimpan:\nterkunci");
    EXPECT_EQ(layar->TxtPelangganKode->text(), "P0001");  // kept as typed
    EXPECT_EQ(daftar.isi, 0);
}

TEST_F(MeterInput3Test, TheMonthListShowsNumbersInFullAndSumsThemIn64Bits) {
    tagihanLangsung("202408A1", "202408", {"0", "3.5", "3.5", "3000000000.4", "5000", "abc", "3000005000.4"});
    tagihanLangsung("202408A2", "202408", {"0", "2.25", "2.25", "3000000000.4", "", "1000", "3000001000.4"});
    tagihanLangsung("202407A3", "202407", {"0", "9", "9", "9", "9", "9", "9"});
    layar->IsiLV1();
    EXPECT_EQ(kolomDaftar(8), QStringList({"3.5", "2.25"}));
    EXPECT_EQ(kolomDaftar(11), QStringList({"0", "1000"}));
    EXPECT_EQ(kolomDaftar(0), QStringList({"1", "2"}));
    EXPECT_EQ(total(), QStringList({"6,000,000,001", "5,000", "1,000", "6,000,006,001", "6"}));
    // Another month lists its own bills; a month without bills empties the totals.
    const int muat = layar->jumlahMuat();
    int sinyal = 0;
    QObject::connect(layar->TxtBulanTagihan, &QDateEdit::dateChanged, [&sinyal] { ++sinyal; });
    layar->TxtBulanTagihan->setDate(QDate(2024, 7, 1));
    EXPECT_EQ(sinyal, 1);
    EXPECT_EQ(layar->jumlahMuat(), muat + 1);  // one reload for one change
    EXPECT_EQ(kolomDaftar(1), QStringList({"202407A3"}));
    layar->TxtBulanTagihan->setDate(QDate(2024, 6, 1));
    EXPECT_EQ(layar->modelLV1()->rowCount(), 0);
    EXPECT_EQ(total(), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(layar->TxtJudul->text(), "JUNI 2024");
}

// The month's list read while another copy keeps the file locked longer
// than the old wait: the rows shown stay and nothing is said, the window
// answers; once the lock goes the list is the new month's.
TEST_F(MeterInput3Test, TheMonthsListReadUnderAnotherCopysLockWaitsForTheFile) {
    tagihanLangsung("202408A1", "202408", {"0", "1", "1", "1", "1", "1", "1"});
    tagihanLangsung("202407A3", "202407", {"0", "9", "9", "9", "9", "9", "9"});
    layar->TxtBulanTagihan->setDate(QDate(2024, 8, 1));
    ASSERT_EQ(kolomDaftar(1), QStringList({"202408A1"}));
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    const QString path = db.conn().path();
    test::TahanKunci kunci(path, BacaKunciDatabase(KunciPercobaan(1, path)).value_or(QString()));
    ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
    pesan.clear();
    test::CelahLoop celah;
    // A month back, as the operator steps the month box.
    layar->TxtBulanTagihan->setFocus();
    layar->TxtBulanTagihan->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(layar->TxtBulanTagihan, Qt::Key_Down);
    ASSERT_EQ(layar->TxtBulanTagihan->date().month(), 7);
    bool tetap = true;
    ASSERT_TRUE(test::Tunggu([&] {
        tetap = tetap && kolomDaftar(1) == QStringList({"202408A1"});
        return celah.lamaMs() >= test::kTahanKunciMs;
    }, "the lock held"));
    EXPECT_TRUE(tetap);
    EXPECT_TRUE(layar->membacaDaftar());
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    kunci.lepas();
    celah.lewati();  // the test's own wait for the other connection
    ASSERT_TRUE(test::Tunggu([&] { return !layar->membacaDaftar(); }, "the month's list"));
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_EQ(kolomDaftar(1), QStringList({"202407A3"}));
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
}

// A bill of the month saved elsewhere shows up at each of the billing
// month's events: a change (another day of the month), a click in the box
// (its drop-down button, its text through the window) and leaving the box.
TEST_F(MeterInput3Test, EachBillingMonthEventReadsTheMonthAgain) {
    QApplication::setActiveWindow(layar.get());
    QDateEdit* bulan = layar->TxtBulanTagihan;
    const std::vector<std::pair<const char*, std::function<void()>>> peristiwa{
        {"change", [bulan] { bulan->setDate(QDate(2024, 8, 20)); }},
        {"click",
         [bulan] {
             QTest::mouseClick(bulan, Qt::LeftButton, {}, QPoint(bulan->width() - 6, bulan->height() / 2));
             if (QWidget* kalender = QApplication::activePopupWidget()) kalender->close();
         }},
        {"leaving",
         [this, bulan] {
             bulan->setFocus(Qt::TabFocusReason);
             ASSERT_TRUE(bulan->hasFocus());
             QTest::mouseClick(layar->TxtPelangganKode, Qt::LeftButton);
             EXPECT_TRUE(layar->TxtPelangganKode->hasFocus());
         }},
        {"click in the text",
         [bulan] {
             // The window active as on a desktop: the press moves no focus
             // out of the box, so only the press itself can reload.
             bulan->window()->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(bulan->window()));
             test::KlikLewatJendela(bulan, test::TengahBagianTanggal(bulan, 1));
             EXPECT_EQ(bulan->currentSection(), QDateTimeEdit::YearSection);
         }},
    };
    QStringList harap;
    for (const auto& [nama, jalankan] : peristiwa) {
        SCOPED_TRACE(nama);
        const QString kode = QStringLiteral("202408L") + QString::number(harap.size());
        tagihanLangsung(kode, "202408", {"0", "5", "5", "7000", "5000", "1000", "13000"});
        harap << kode;
        jalankan();
        EXPECT_EQ(bulan->date().month(), 8);
        EXPECT_EQ(kolomDaftar(1), harap);
    }
}

TEST_F(MeterInput3Test, ReprintPrintsTheSelectedBillsThreeLevelReceipt) {
    isi("P0001", "1245");
    simpan();
    // Nothing selected: nothing printed, the screen stays usable.
    layar->LV1->clearSelection();
    QTest::mouseClick(layar->CmdCetakUlang, Qt::LeftButton);
    EXPECT_TRUE(printer.dokumen().empty());
    layar->TxtPelangganKode->setText("P0002");  // whatever the entry side shows
    layar->LV1->selectRow(0);
    QTest::mouseClick(layar->CmdCetakUlang, Qt::LeftButton);
    ASSERT_EQ(printer.dokumen().size(), 1u);
    const auto& item = printer.terakhir().item;
    const QStringList baris = printer.barisTerakhir();
    EXPECT_TRUE(baris.contains(QString(150, '-'))) << baris.join('\n').toStdString();
    for (const auto& i : item) EXPECT_EQ(i.gaya.ukuran, 10) << i.teks.toStdString();
    ASSERT_FALSE(item.empty());
    EXPECT_TRUE(item.front().gaya.miring);  // the stub
    auto ada = [&item](const QString& teks, int kolom) {
        for (const auto& i : item)
            if (i.teks == teks && i.kolom == kolom) return true;
        return false;
    };
    EXPECT_TRUE(ada(":", 14));
    EXPECT_TRUE(ada(":", 13));
    EXPECT_TRUE(ada("Golongan", 0));
    EXPECT_TRUE(ada("Sumbangan", 0));
    EXPECT_FALSE(baris.join('\n').contains("Level 4"));
    // The selected bill's customer and month, not what the entry side shows.
    EXPECT_TRUE(baris.contains("No. Rek      : P0001")) << baris.join('\n').toStdString();
    EXPECT_TRUE(baris.contains("Bulan        : AGUSTUS 2024")) << baris.join('\n').toStdString();
}

TEST_F(MeterInput3Test, ThePrintOptionPrintsEachSaveAndIsKept) {
    QTest::mouseClick(layar->OpsiCetak, Qt::LeftButton);
    ASSERT_TRUE(layar->OpsiCetak->isChecked());
    isi("P0001", "1245");
    // The receipt is printed and the list reloaded before the confirmation.
    std::size_t tercetak = 0;
    int baris = -1;
    Pesan::setHandler([&](const PesanPermintaan&) {
        tercetak = printer.dokumen().size();
        baris = layar->modelLV1()->rowCount();
        return PesanJawab::Ok;
    });
    simpan();
    Pesan::setHandler({});
    EXPECT_EQ(tercetak, 1u);
    EXPECT_EQ(baris, 1);
    ASSERT_EQ(printer.dokumen().size(), 1u);
    EXPECT_EQ(printer.terakhir().judul, "Tagihan 202408P0001");
    buka();
    EXPECT_TRUE(layar->OpsiCetak->isChecked());
    QTest::mouseClick(layar->OpsiCetak, Qt::LeftButton);
    buka();
    EXPECT_FALSE(layar->OpsiCetak->isChecked());
}

TEST_F(MeterInput3Test, ThePickerIsThisScreensMemberAndReturnsTheCode) {
    ASSERT_NO_FATAL_FAILURE(pilihMawar("CcMeterInputPelanggan"));
}

TEST_F(MeterInput3Test, ResizeKeepsTheListShortOfTheEdgeAndNeverNegative) {
    layar->showNormal();
    layar->resize(1200, 800);
    QApplication::processEvents();
    const QRect lv = layar->LV1->geometry();
    EXPECT_EQ(lv.left(), 384);
    EXPECT_EQ(lv.right() + 1, 1200 - 33);  // 500 twips short of the edge
    EXPECT_EQ(layar->FrameTotal->geometry().right(), lv.right());
    EXPECT_EQ(layar->ImageBack->size(), QSize(1200, 800));
    EXPECT_EQ(layar->CaptionPanel1->pos(), QPoint(8, 40));  // the entry side does not move
    layar->resize(50, 40);
    QApplication::processEvents();
    EXPECT_EQ(layar->LV1->width(), 0);
    EXPECT_EQ(layar->FrameTotal->x(), layar->LV1->x());
}
