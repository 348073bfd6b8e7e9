// The meter entry screen for real: widgets offscreen, a database file in a
// temporary folder, scripted message boxes and the printer recorder.
#include "bantu.h"
#include "simpanterkunci.h"
#include "tunggu.h"
#include "billing/ccmastertagihan.h"
#include "billing/ccmeterinputadd.h"
#include "controls/widgets/glossbutton.h"
#include "core/koneksi.h"
#include "masters/families/formdaftar.h"
#include "masters/families/inti.h"
#include "payment/bayartagihan.h"
#include "platform/jam.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::billing;

namespace {

class MeterInputTest : public test::UjiMeterInput<CcMeterInputAdd> {
protected:
    // Seeds class G1 and three customers before the base SetUp runs. P0001 has a padded name,
    // P0002's reading "0125" shows as 125, and P0003's name is markup to check plain-text display.
    void SetUp() override {
        db.golonganG1(" Rumah ");
        db.pelanggan("P0001", " Budi ", "Jl. Mawar 5", "G1", "1200");
        db.pelanggan("P0002", "A", "Gang 3", "G1", "0125");
        db.pelanggan("P0003", "<b>Tebal</b>", "Desa", "G1", "0");
        UjiMeterInput::SetUp();
    }
    // Focuses first so the keys go where a user would type them; each key fires the screen's
    // per-key handlers.
    void ketik(QLineEdit* e, const QString& teks) {
        e->setFocus();
        QTest::keyClicks(e, teks);
    }
    void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    void klik(GlossButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Types a customer and a reading, lets the timer compute once.
    void isi(const QString& kode, const QString& meter) {
        // keyClicks appends, so both boxes are cleared first.
        layar->TxtPelangganKode->clear();
        ketik(layar->TxtPelangganKode, kode);
        layar->TxtMeterBaru->clear();
        ketik(layar->TxtMeterBaru, meter);
        // Runs the timer's computation once directly instead of waiting for a 100 ms tick.
        layar->AturHitunganMeter();
    }
    // Locked means every input and SIMPAN are disabled, the state a successful save leaves.
    bool terkunci() const {
        return !layar->TxtPelangganKode->isEnabled() && !layar->CmdPelangganCari->isEnabled() &&
               !layar->TxtMeterBaru->isEnabled() && !layar->TxtTanggalMeter->isEnabled() &&
               !layar->TxtBulanTagihan->isEnabled() && !layar->CmdSimpan->isEnabled();
    }
};

}  // namespace

TEST_F(MeterInputTest, OpensWithTodayTheTitleAndEmptyInputs) {
    EXPECT_EQ(layar->windowTitle(), "INPUT METER");
    // Both dates open on 15 August 2024, and the title follows the bill month.
    EXPECT_EQ(layar->TxtJudul->text(), "AGUSTUS 2024");
    EXPECT_EQ(layar->TxtTanggalMeter->date(), QDate(2024, 8, 15));
    EXPECT_EQ(layar->TxtBulanTagihan->date(), QDate(2024, 8, 15));
    EXPECT_EQ(layar->TxtFontSize->currentText(), "7");
    EXPECT_EQ(layar->TxtFontSize->count(), 8);
    EXPECT_EQ(layar->TxtTotal->text(), "0");
    EXPECT_EQ(layar->TxtPelangganNama->text(), "");
    EXPECT_EQ(layar->focusWidget(), layar->TxtPelangganKode);
    EXPECT_TRUE(layar->TimerHitunganMeter->isActive());
    EXPECT_EQ(layar->TimerHitunganMeter->interval(), 100);
    // Changing the bill month retitles at once, here to MEI 2024.
    layar->TxtBulanTagihan->setDate(QDate(2024, 5, 1));
    EXPECT_EQ(layar->TxtJudul->text(), "MEI 2024");
}

TEST_F(MeterInputTest, DatePickersShowEnglishMonthsWhateverTheDesktopLocale) {
    const QLocale lama;
    // The German default holds only while the screen is built and is restored straight after, so
    // the English texts show the pickers set their own locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CcMeterInputAdd l;
    QLocale::setDefault(lama);
    EXPECT_EQ(l.TxtBulanTagihan->text(), "August-2024");
    EXPECT_EQ(l.TxtTanggalMeter->text(), "15/08/2024");
}

TEST_F(MeterInputTest, LooksTheCustomerUpAtEveryKeyAndShowsDataAsPlainText) {
    layar->TxtPelangganKode->setFocus();
    // " P000" matches no customer. Adding "1 " finds P0001, so the lookup trims the code and runs
    // on every key.
    QTest::keyClicks(layar->TxtPelangganKode, " P000");
    EXPECT_EQ(layar->TxtPelangganNama->text(), "");
    QTest::keyClicks(layar->TxtPelangganKode, "1 ");
    // The name shows trimmed, while the area and the customer's class name keep their spaces.
    EXPECT_EQ(layar->TxtPelangganNama->text(), "Budi");
    EXPECT_EQ(layar->TxtPelangganWilayah->text(), " W01 ");
    EXPECT_EQ(layar->TxtPelangganGolongan->text(), "G1");
    EXPECT_EQ(layar->TxtPelangganGolonganNama->text(), " Rumah Tangga ");  // the customer's copy
    EXPECT_EQ(layar->TxtMeterLama->text(), "1200");
    // The fifth bound shows 40, a copy of the fourth.
    EXPECT_EQ(layar->TxtGolonganMeter[4]->text(), "40");
    EXPECT_EQ(layar->TxtHarga[4]->text(), "3000");
    // A click on the class code reloads the class, edited meanwhile.
    ASSERT_TRUE(db.conn().exec("UPDATE MasterGolongan SET Harga5 = '3500' WHERE Kode = 'G1'"));
    QTest::mouseClick(layar->TxtPelangganGolongan, Qt::LeftButton);
    EXPECT_EQ(layar->TxtHarga[4]->text(), "3500");
    EXPECT_EQ(layar->TxtPelangganGolonganNama->text(), "Rumah");  // the class's own name
    // One more character breaks the match and clears the customer and the class prices.
    QTest::keyClicks(layar->TxtPelangganKode, "9");
    EXPECT_EQ(layar->TxtPelangganNama->text(), "");
    EXPECT_EQ(layar->TxtHarga[0]->text(), "");
    // setText without key presses also triggers the lookup.
    layar->TxtPelangganKode->setText("P0003");
    EXPECT_EQ(layar->TxtPelangganNama->text(), "<b>Tebal</b>");
    EXPECT_EQ(layar->TxtPelangganNama->textFormat(), Qt::PlainText);
    layar->TxtPelangganKode->setText("P0002");
    // The stored "0125" shows as a number, 125.
    EXPECT_EQ(layar->TxtMeterLama->text(), "125");
}

TEST_F(MeterInputTest, TheTimerComputesOnlyForDisplay) {
    isi("P0001", "1245");
    EXPECT_EQ(layar->TxtVolume->text(), "45");
    EXPECT_EQ(layar->TxtMeter[4]->text(), "5");
    EXPECT_EQ(layar->TxtTotalLevel[4]->text(), "15000");
    EXPECT_EQ(layar->TxtTotal->text(), "91000");
    // The tick only fills labels; no bill row is written until SIMPAN.
    EXPECT_EQ(db.satu("SELECT count(*) FROM MasterTagihan"), "0");
}

TEST_F(MeterInputTest, EnterMovesOnAndChecksTheVolumeOfTheInputsAsTheyAre) {
    layar->TxtPelangganKode->setText("P0002");  // a one-letter name
    // With P0002, whose name is one letter, Enter keeps focus in the code box; with P0001 it moves
    // to the reading.
    enter(layar->TxtPelangganKode);
    EXPECT_EQ(layar->focusWidget(), layar->TxtPelangganKode);
    layar->TxtPelangganKode->setText("P0001");
    enter(layar->TxtPelangganKode);
    EXPECT_EQ(layar->focusWidget(), layar->TxtMeterBaru);
    // The last tick saw a positive volume; the box now holds a lower reading.
    ketik(layar->TxtMeterBaru, "1250");
    layar->AturHitunganMeter();
    // The box changes without a tick, so the 50 computed from 1250 is stale. Enter must judge 1100
    // - 1200 = -100 from the text itself.
    layar->TxtMeterBaru->setText("1100");
    enter(layar->TxtMeterBaru);
    ASSERT_EQ(pesan.shown().size(), 1u);
    // This Enter message differs from SIMPAN's refusal in ANegativeVolumeIsRefused and has an
    // empty title.
    EXPECT_EQ(pesan.last().teks, "Volume tidak boleh negatif  ");
    EXPECT_EQ(pesan.last().judul, "");
    EXPECT_EQ(layar->focusWidget(), layar->TxtMeterBaru);
    layar->TxtMeterBaru->setText("1200");  // volume 0
    enter(layar->TxtMeterBaru);
    // A zero volume is accepted and focus moves to SIMPAN.
    EXPECT_EQ(layar->focusWidget(), layar->CmdSimpan);
}

TEST_F(MeterInputTest, APickedCustomerSavedBecomesTheBillAndAdvancesTheMeter) {
    // While picking the screen cannot be closed.
    ASSERT_NO_FATAL_FAILURE(pilihMawar("CcMeterInputAddPelanggan", [this] { EXPECT_FALSE(layar->close()); }));
    EXPECT_EQ(layar->TxtPelangganNama->text(), "Budi");

    // Typed and saved before any tick: the save computes for itself.
    QTest::keyClicks(layar->TxtMeterBaru, "1245");
    klik(layar->CmdSimpan);
    EXPECT_TRUE(pesan.shown().empty());
    // The faktur is the month key 202408 plus the code. Rekening 85000 is the Total 91000 less
    // Beban 5000 and Sumbangan 1000.
    EXPECT_EQ(tagihan("Faktur"), "202408P0001");
    EXPECT_EQ(tagihan("Volume"), "45");
    EXPECT_EQ(tagihan("Meter5"), "5");
    EXPECT_EQ(tagihan("Total"), "91000");
    EXPECT_EQ(tagihan("Rekening"), "85000");
    EXPECT_EQ(tagihan("BulanTagihan"), "8/15/2024");
    EXPECT_EQ(tagihan("Bulan"), "Agustus");
    EXPECT_EQ(tagihan("Status"), "Belum Lunas");
    // The customer's meter moves to the new reading, so next month's volume starts at 1245.
    EXPECT_EQ(meter("P0001"), "1245");
    EXPECT_TRUE(terkunci());
    EXPECT_EQ(layar->TxtTotal->text(), "91000");
    // daftar.isi is 1 after the one save, and focus goes to CETAK.
    EXPECT_EQ(daftar.isi, 1);
    EXPECT_EQ(layar->focusWidget(), layar->CmdCetak);
    // A register built on the list-screen family answers the same call.
    EXPECT_GE(masters::FormDaftar::staticMetaObject.indexOfMethod("IsiLV1()"), 0);
}

// What the screen loaded and shows is what is saved and printed, whatever
// changed since in the database of what the bill does not depend on (the
// customer's name and address; the locked screen keeps showing it too).
TEST_F(MeterInputTest, TheBillSavedIsTheBillShown) {
    // Each case edits the database after the customer is shown, then checks that the screen, the
    // saved row and the receipt agree.
    struct Kasus {
        const char* nama;
        std::function<void()> setelahMuat;  // after the customer is shown
        const char* total;                  // the TOTAL shown and saved
        const char* namaPelanggan;
        const char* namaGolongan;
    };
    // Clicking the class reloads Harga5 as 3500, so level 5 costs 5 x 3500 = 17500 and the total
    // is 85000 - 15000 + 17500 + 6000 = 93500, saved under the class's own name Rumah. Renaming
    // the customer after load changes nothing saved: 91000, Budi, Rumah Tangga.
    const std::vector<Kasus> kasus{
        {"class label clicked",
         [this] {
             ASSERT_TRUE(db.conn().exec("UPDATE MasterGolongan SET Harga5 = '3500' WHERE Kode = 'G1'"));
             QTest::mouseClick(layar->TxtPelangganGolongan, Qt::LeftButton);
             ASSERT_EQ(layar->TxtPelangganGolonganNama->text(), "Rumah");
         },
         "93500", "Budi", "Rumah"},
        {"customer renamed after load",
         [this] {
             ASSERT_TRUE(db.conn().exec("UPDATE MasterPelanggan SET Nama = 'Budi Baru', Alamat = 'Jl. Lain' "
                                        "WHERE Kode = 'P0001'"));
         },
         "91000", "Budi", "Rumah Tangga"},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        // The cases share one database, so each starts by removing bills and restoring the class
        // and customer rows.
        ASSERT_TRUE(db.conn().exec("DELETE FROM MasterTagihan"));
        ASSERT_TRUE(db.conn().exec("UPDATE MasterGolongan SET Harga5 = '3000', Nama = ' Rumah ' WHERE Kode = 'G1'"));
        ASSERT_TRUE(db.conn().exec("UPDATE MasterPelanggan SET Nama = ' Budi ', Alamat = 'Jl. Mawar 5', "
                                   "GolonganNama = ' Rumah Tangga ', Meter = '1200' WHERE Kode = 'P0001'"));
        buka();
        ketik(layar->TxtPelangganKode, "P0001");
        ASSERT_NO_FATAL_FAILURE(k.setelahMuat());
        ketik(layar->TxtMeterBaru, "1245");
        layar->AturHitunganMeter();
        ASSERT_EQ(layar->TxtTotal->text(), k.total);
        klik(layar->CmdSimpan);
        ASSERT_TRUE(terkunci());
        // A click on the class code of the locked screen keeps the saved bill.
        QTest::mouseClick(layar->TxtPelangganGolongan, Qt::LeftButton);
        layar->AturHitunganMeter();

        // Pairs each label with the MasterTagihan column it must match after trimming, including
        // Meter, Harga and Total for levels 1 to 5.
        const std::vector<std::pair<QLabel*, QString>> labelKolom = [&] {
            std::vector<std::pair<QLabel*, QString>> v{
                {layar->TxtPelangganNama, "PelangganNama"}, {layar->TxtPelangganAlamat, "PelangganAlamat"},
                {layar->TxtPelangganWilayah, "Wilayah"},    {layar->TxtPelangganWilayahNama, "WilayahNama"},
                {layar->TxtPelangganGolongan, "Golongan"},  {layar->TxtPelangganGolonganNama, "GolonganNama"},
                {layar->TxtMeterLama, "MeterLama"},         {layar->TxtVolume, "Volume"},
                {layar->TxtBeban, "Beban"},                 {layar->TxtSumbangan, "Sumbangan"},
                {layar->TxtTotal, "Total"}};
            for (int i = 0; i < 5; ++i) {
                const QString n = QString::number(i + 1);
                v.push_back({layar->TxtMeter[i], "Meter" + n});
                v.push_back({layar->TxtHarga[i], "Harga" + n});
                v.push_back({layar->TxtTotalLevel[i], "Total" + n});
            }
            return v;
        }();
        for (const auto& [l, kolom] : labelKolom)
            EXPECT_EQ(l->text().trimmed(), tagihan(kolom)) << kolom.toStdString();
        EXPECT_EQ(tagihan("PelangganNama"), k.namaPelanggan);
        EXPECT_EQ(tagihan("GolonganNama"), k.namaGolongan);
        EXPECT_EQ(tagihan("Total"), k.total);

        klik(layar->CmdCetak);
        const QString struk = printer.barisTerakhir().join('\n');
        // The receipt groups thousands the Indonesian way, so 91000 prints as 91.000.
        const QString total = QLocale(QLocale::Indonesian).toString(QString(k.total).toLongLong());
        EXPECT_TRUE(struk.contains("TOTAL   : " + total + ",-")) << struk.toStdString();
        EXPECT_TRUE(struk.contains(k.namaPelanggan)) << struk.toStdString();
        EXPECT_TRUE(struk.contains(k.namaGolongan)) << struk.toStdString();
        // The name written after load must never reach the receipt.
        EXPECT_FALSE(struk.contains("Budi Baru"));
    }
}

// A reading typed while another program moves the customer's meter (its own
// connection, or another file moved over the open one): the first SIMPAN is
// refused with nothing written and the screen then shows the customer as the
// file holds it, the reading as typed; the next SIMPAN bills from the file's
// position, and the bill and the customer's meter agree.
class MeterInputFileTest : public MeterInputTest, public ::testing::WithParamInterface<test::UbahanFile> {};

// 900 = 2100 - 1200 is the volume against the position the screen loaded, before the file changes
// under it.
TEST_P(MeterInputFileTest, AReadingIsSavedOnlyAgainstThePositionTheFileHolds) {
    ketik(layar->TxtPelangganKode, "P0001");
    ketik(layar->TxtMeterBaru, "2100");
    layar->AturHitunganMeter();
    ASSERT_EQ(layar->TxtMeterLama->text(), "1200");
    ASSERT_EQ(layar->TxtVolume->text(), "900");
    ASSERT_NO_FATAL_FAILURE(ubahDiFile(GetParam(), ubahanPelanggan()));

    // The first SIMPAN sees the file moved and is refused with the message for this kind of
    // change; nothing locks.
    klik(layar->CmdSimpan);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks.toStdString(), pesanUbahan(GetParam()).toStdString());
    EXPECT_FALSE(terkunci());
    // The screen now shows the file's customer, and the reading 2100 as typed is recomputed
    // against it.
    periksaPelangganDariFile();
    EXPECT_EQ(layar->TxtMeter[4]->text(), "60");
    EXPECT_EQ(layar->TxtTotal->text(), "257000");  // 11000 + 15000 + 20000 + 25000 + 180000 + 5000 + 1000

    pesan.clear();
    // The second SIMPAN goes through and the bill matches the recomputed total.
    klik(layar->CmdSimpan);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.last().teks.toStdString();
    EXPECT_TRUE(terkunci());
    periksaTagihanDariFile("257000");
}

// Runs the test for a change made through another connection and for the file replaced on disk.
INSTANTIATE_TEST_SUITE_P(Cara, MeterInputFileTest,
                         ::testing::Values(test::UbahanFile::KoneksiLain, test::UbahanFile::FileDiganti),
                         test::namaUbahan);

// An address of two lines shows on the label's one line (the label is one
// line high); the bill keeps the address as stored.
TEST_F(MeterInputTest, AnAddressOfTwoLinesShowsOnOneLineAndIsSavedAsStored) {
    ASSERT_TRUE(db.conn().exec("UPDATE MasterPelanggan SET Alamat = ? WHERE Kode = 'P0001'",
                               {QStringLiteral("Jl. Melati 3\r\nRT 02/RW 01")}));
    isi("P0001", "1245");
    EXPECT_EQ(layar->TxtPelangganAlamat->text(), "Jl. Melati 3 RT 02/RW 01");
    klik(layar->CmdSimpan);
    EXPECT_EQ(tagihan("PelangganAlamat"), "Jl. Melati 3\r\nRT 02/RW 01");
}

// The bills register open behind the meter entry, filled at once.
class MeterInputRegisterTest : public MeterInputTest {
protected:
    void SetUp() override {
        // Two July bills exist before the screen opens. Each PelangganKode is the last five
        // characters of its faktur, so 202407P0001 gives P0001.
        for (const char* k : {"202407P0001", "202407P0002"})
            ASSERT_TRUE(db.conn().exec("INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, Status, "
                                       "PelangganKode, PelangganNama) VALUES (?, ?, '202407', "
                                       "'Belum Lunas', ?, 'Lama')",
                                       {k, k, QString(k).right(5)}));
        MeterInputTest::SetUp();
        daftarAsli = std::make_unique<CcMasterTagihan>();
        // The register's own load timer is stopped so the fill runs now, through IsiLV1, and the
        // test waits for it to finish.
        daftarAsli->TimerLoad->stop();
        daftarAsli->IsiLV1();
        ASSERT_TRUE(test::TungguIsi(*daftarAsli));
        // The screen finds the register through this hook by its class name; any other name finds
        // nothing.
        CcMeterInputAdd::setPencariLayar([this](const QString& nama) -> QWidget* {
            return nama == "CcMasterTagihan" ? daftarAsli.get() : nullptr;
        });
    }
    void TearDown() override {
        // The base tears down first, so the register outlives the screen that reached it through
        // the hook.
        MeterInputTest::TearDown();
        daftarAsli.reset();
    }
    // Saves reading 1300 for a customer and requires the lock, then BARU unlocks for the next
    // entry.
    void simpan(const QString& kode) {
        isi(kode, "1300");
        klik(layar->CmdSimpan);
        ASSERT_TRUE(terkunci());
        klik(layar->CmdBaru);
    }
    // The register's rows now, then the rows of a full refill.
    std::pair<std::vector<QStringList>, std::vector<QStringList>> sekarangDanPenuh() {
        // Any pending fill is finished before each snapshot so both lists are complete.
        EXPECT_TRUE(daftarAsli->tuntaskanIsi());
        const auto sekarang = daftarAsli->model->baris();
        daftarAsli->IsiLV1();
        EXPECT_TRUE(daftarAsli->tuntaskanIsi());
        return {sekarang, daftarAsli->model->baris()};
    }
    // The bill's status as the register shows it once its fill is over.
    QString status(const QString& faktur) {
        EXPECT_TRUE(test::TungguIsi(*daftarAsli));
        const int r = daftarAsli->model->blok().cari(0, faktur.toUtf8());
        return r < 0 ? QStringLiteral("<none>") : daftarAsli->model->teks(r, 7);
    }
    std::unique_ptr<CcMasterTagihan> daftarAsli;
};

TEST_F(MeterInputRegisterTest, AfterEachSaveTheRegisterShowsWhatAFullRefillShows) {
    // Nothing else wrote since the fill: the saved bill alone is read.
    QSignalSpy reset(daftarAsli->model, &QAbstractItemModel::modelReset);
    ASSERT_NO_FATAL_FAILURE(simpan("P0002"));
    // The save updates the model without a reset. The row count of 3 is the two July bills plus
    // the new one.
    EXPECT_EQ(reset.count(), 0);
    auto [sekarang, penuh] = sekarangDanPenuh();
    EXPECT_EQ(sekarang, penuh);
    ASSERT_EQ(sekarang.size(), 3u);
    // daftar.isi stays 0 here, unlike the saves without this register.
    EXPECT_EQ(daftar.isi, 0);

    // Another program adds, deletes and renames bills before the next save.
    {
        // A second connection on the same file, closed at the end of the block before the next
        // save.
        db::Conn lain;
        const QString path = db.home.file(QStringLiteral("data.db"));
        ASSERT_TRUE(lain.buka(path, BacaKunciDatabase(KunciPercobaan(1, path)).value_or("")))
            << lain.error().toStdString();
        ASSERT_TRUE(lain.exec("INSERT INTO MasterTagihan (Faktur, Kode, Status) VALUES ('202406X', '202406X', 'Lunas')"));
        ASSERT_TRUE(lain.exec("DELETE FROM MasterTagihan WHERE Faktur = '202407P0002'"));
        ASSERT_TRUE(lain.exec("UPDATE MasterTagihan SET PelangganNama = 'Baru' WHERE Faktur = '202407P0001'"));
    }
    ASSERT_NO_FATAL_FAILURE(simpan("P0001"));
    std::tie(sekarang, penuh) = sekarangDanPenuh();
    EXPECT_EQ(sekarang, penuh);
    QStringList fakturnya;
    for (const QStringList& b : sekarang) fakturnya << b.value(1);
    // Column 1 is the faktur. The deleted July P0002 is gone and 202406X, added by the other
    // program, is there, ordered with the two August saves.
    EXPECT_EQ(fakturnya, QStringList({"202406X", "202407P0001", "202408P0001", "202408P0002"}));
    // Column 8 shows the renamed customer name.
    EXPECT_TRUE(sekarang[1].value(8).endsWith("Baru")) << sekarang[1].value(8).toStdString();
}

TEST_F(MeterInputRegisterTest, APaymentBetweenTwoSavesShowsLunasAfterTheSecond) {
    ASSERT_NO_FATAL_FAILURE(simpan("P0001"));
    EXPECT_EQ(status("202408P0001"), "Belum Lunas");
    // Paid at the counter, on the program's own connection.
    const payment::HasilBayar h = payment::BayarTagihan(
        *masters::conn(), {QStringLiteral("P0001"), QStringLiteral("202408P0001"),
                           QStringLiteral("1000000"), QDate(2024, 8, 15)});
    // Paying 1000000, more than the bill, must settle it as Lunas before the next save.
    ASSERT_EQ(h.status, payment::StatusBayar::Lunas) << h.pesan.toStdString();
    ASSERT_NO_FATAL_FAILURE(simpan("P0002"));
    // The second save refreshes the register so the paid first bill shows Lunas.
    EXPECT_EQ(status("202408P0001"), "Lunas");
    const auto [sekarang, penuh] = sekarangDanPenuh();
    EXPECT_EQ(sekarang, penuh);
}

TEST_F(MeterInputTest, TheSameCustomerTwiceInAMonthIsRefused) {
    isi("P0001", "1245");
    klik(layar->CmdSimpan);
    // BARU after a save unlocks and clears the code, with focus back in it.
    klik(layar->CmdBaru);
    EXPECT_FALSE(terkunci());
    EXPECT_EQ(layar->TxtPelangganKode->text(), "");
    EXPECT_EQ(layar->focusWidget(), layar->TxtPelangganKode);
    // Lower-case p0001 still finds the same customer and the same 202408 bill, so the save is
    // refused.
    isi("p0001", "1300");
    klik(layar->CmdSimpan);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks,
              "Pelanggan: \r\np0001 - Budi\r\npada bulan: \r\nAGUSTUS 2024\r\n"
              "data meterannya sudah diinput sehingga tidak bisa diinput dua kali.");
    EXPECT_EQ(pesan.last().judul, "");
    // After the refusal the code and reading are cleared, the earlier bill stays the only one and
    // the meter stays 1245.
    EXPECT_EQ(layar->TxtPelangganKode->text(), "");
    EXPECT_EQ(layar->TxtMeterBaru->text(), "");
    EXPECT_EQ(layar->focusWidget(), layar->TxtPelangganKode);
    EXPECT_FALSE(terkunci());
    EXPECT_EQ(db.satu("SELECT count(*) FROM MasterTagihan"), "1");
    EXPECT_EQ(meter("P0001"), "1245");
    EXPECT_EQ(daftar.isi, 1);
    // Another month is a new bill.
    layar->TxtBulanTagihan->setDate(QDate(2024, 9, 1));
    isi("P0001", "1300");
    klik(layar->CmdSimpan);
    // A September bill is new: 1300 - 1245 = 55.
    EXPECT_EQ(tagihan("Volume", "202409P0001"), "55");
}

TEST_F(MeterInputTest, ANegativeVolumeIsRefusedAndNothingIsCleared) {
    isi("P0001", "1100");
    klik(layar->CmdSimpan);
    ASSERT_EQ(pesan.shown().size(), 1u);
    // SIMPAN's refusal of 1100 - 1200 has its own text and the title Meter Kurang, and the reading
    // stays for correction.
    EXPECT_EQ(pesan.last().teks, "Volume tidak boleh negatif, angka meter baru kurang !");
    EXPECT_EQ(pesan.last().judul, "Meter Kurang");
    EXPECT_EQ(layar->TxtMeterBaru->text(), "1100");
    EXPECT_EQ(layar->focusWidget(), layar->TxtMeterBaru);
    EXPECT_FALSE(terkunci());
}

TEST_F(MeterInputTest, AFailedSaveWritesNothingAndLeavesTheScreenAsTyped) {
    // The trigger makes any update of MasterPelanggan fail with the text disk penuh.
    ASSERT_TRUE(db.conn().exec("CREATE TRIGGER gagal BEFORE UPDATE ON MasterPelanggan "
                               "BEGIN SELECT RAISE(ABORT, 'disk penuh'); END"));
    isi("P0001", "1245");
    klik(layar->CmdSimpan);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.contains("disk penuh")) << pesan.last().teks.toStdString();
    // The bill insert goes back with the failed meter update. There is no bill, the meter is still
    // 1200, the inputs stay as typed and the register is untouched.
    EXPECT_EQ(db.satu("SELECT count(*) FROM MasterTagihan"), "0");
    EXPECT_EQ(meter("P0001"), "1200");
    EXPECT_FALSE(terkunci());
    EXPECT_EQ(layar->TxtPelangganKode->text(), "P0001");
    EXPECT_EQ(layar->TxtMeterBaru->text(), "1245");
    EXPECT_EQ(daftar.isi, 0);
    // CETAK prints nothing while nothing is saved.
    klik(layar->CmdCetak);
    EXPECT_TRUE(printer.dokumen().empty());
}

TEST_F(MeterInputTest, CetakPrintsTheSavedBillOnlyAfterASave) {
    isi("P0001", "1245");
    // Before a save CETAK prints nothing.
    klik(layar->CmdCetak);
    EXPECT_TRUE(printer.dokumen().empty());
    klik(layar->CmdSimpan);
    // The edited font size 10 is what the printed items use.
    layar->TxtFontSize->setEditText("10");
    klik(layar->CmdCetak);
    ASSERT_EQ(printer.dokumen().size(), 1u);
    const QStringList baris = printer.barisTerakhir();
    EXPECT_TRUE(baris.contains("TOTAL   : 91.000,-")) << baris.join('\n').toStdString();
    // Level 5 prints as volume x price = total: 5 x 3000 = 15000.
    EXPECT_TRUE(baris.contains("Level 5  : 5 x 3000 =  15000 ")) << baris.join('\n').toStdString();
    EXPECT_EQ(printer.terakhir().item.front().gaya.ukuran, 10);
    EXPECT_EQ(layar->focusWidget(), layar->CmdBaru);
    // A saved bill can be printed again.
    klik(layar->CmdCetak);
    EXPECT_EQ(printer.dokumen().size(), 2u);
    // BARU unlocks and clears, keeping the dates and the font size.
    klik(layar->CmdBaru);
    EXPECT_FALSE(terkunci());
    EXPECT_EQ(layar->TxtMeterBaru->text(), "");
    EXPECT_EQ(layar->TxtFontSize->currentText(), "10");
    klik(layar->CmdCetak);
    EXPECT_EQ(printer.dokumen().size(), 2u);
}

TEST_F(MeterInputTest, TheSingleCopyReceiptAndThePrintOptionPrintTheCurrentKey) {
    isi("P0001", "1245");
    klik(layar->CmdSimpan);
    layar->CetakStruk();  // option 0: nothing
    EXPECT_TRUE(printer.dokumen().empty());
    layar->OpsiCetak->setChecked(true);
    // With OpsiCetak checked, both receipt routines print the saved bill, one document each.
    layar->CetakStruk();
    layar->CetakStrukKECIL();
    ASSERT_EQ(printer.dokumen().size(), 2u);
    EXPECT_TRUE(printer.barisTerakhir().contains("         TAGIHAN REKENING AIR"));
}

// CETAK after a save while another copy takes the file right after the
// commit and keeps it longer than the old wait: the receipt is read behind
// the wait window, the window answering. When the lock goes it prints what
// a print without a lock prints; given up (Batal, the limit) nothing is
// printed and the locked file is said. The bill stays saved once.
class MeterInputCetakTerkunci : public MeterInputTest, public ::testing::WithParamInterface<test::AkhirTunggu> {};

TEST_P(MeterInputCetakTerkunci, TheReceiptAfterASaveIsReadWhenTheLockGoes) {
    const test::AkhirTunggu akhir = GetParam();
    // Batas runs with a 300 ms wait limit; the other endings use the default test limit.
    test::TungguKunciUji tunggu(akhir == test::AkhirTunggu::Batas ? 300 : test::kBatasTungguUjiMs);
    isi("P0001", "1245");
    klik(layar->CmdSimpan);
    ASSERT_TRUE(terkunci());
    const QString path = db.conn().path();
    {
        // Holds the database file locked with its key while CETAK is clicked.
        test::TahanKunci kunci(path, BacaKunciDatabase(KunciPercobaan(1, path)).value_or(QString()));
        ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
        const test::HasilTunggu h = test::SimpanSaatTerkunci(kunci, akhir, [&] { klik(layar->CmdCetak); });
        // The wait window showed and the lock was released only in the Lepas ending. The event
        // loop never stalled longer than kBatasMs, and no wait window remains open.
        EXPECT_TRUE(h.tampak);
        EXPECT_EQ(h.dilepas, akhir == test::AkhirTunggu::Lepas);
        EXPECT_LT(h.celahMs, test::CelahLoop::kBatasMs);
        EXPECT_EQ(test::JendelaTungguTampil(), nullptr);
    }
    const std::size_t tercetak = printer.dokumen().size();
    const QStringList harap = akhir == test::AkhirTunggu::Lepas
                                  ? QStringList{}
                                  : QStringList{"Data tidak dapat dibaca dari database.\r\n"
                                                "File database sedang dikunci oleh program lain"};
    // Lepas prints one receipt with no message; Batal and Batas print nothing and report the
    // locked file.
    EXPECT_EQ(pesan.texts(), harap);
    EXPECT_EQ(tercetak, akhir == test::AkhirTunggu::Lepas ? 1u : 0u);
    // The bill stays saved once and the meter stays advanced in every ending.
    EXPECT_EQ(jumlahTagihan(), "1");
    EXPECT_EQ(meter("P0001"), "1245");
    // The same receipt printed with the file free.
    klik(layar->CmdCetak);
    ASSERT_EQ(printer.dokumen().size(), tercetak + 1);
    if (tercetak == 1) {
        // A receipt printed after the lock went matches one printed with the file free, line for
        // line.
        EXPECT_EQ(printer.baris(0), printer.baris(1));
    }
    EXPECT_TRUE(printer.barisTerakhir().contains("TOTAL   : 91.000,-"));
}

INSTANTIATE_TEST_SUITE_P(Akhir, MeterInputCetakTerkunci,
                         ::testing::Values(test::AkhirTunggu::Lepas, test::AkhirTunggu::Batal,
                                           test::AkhirTunggu::Batas),
                         [](const auto& i) { return test::namaAkhir(i.param); });

TEST(MeterInputPdf, AReceiptPrintsToARealPdf) {
    // Runs without the fixture, with its own fixed clock, database and scripted messages.
    test::FixedClock jam{QDateTime(QDate(2024, 8, 15), QTime(9, 30))};
    test::DbTagihan db;
    test::ScriptedPesan pesan;
    db.golonganG1("Rumah");
    db.pelanggan("P0001", "Budi", "Jl. Mawar 5", "G1", "1200");
    const QString pdf = db.home.file("struk.pdf");
    // VANDREL_PRINT_PDF sends printing to this PDF file; it is unset once the screen is gone.
    qputenv("VANDREL_PRINT_PDF", pdf.toUtf8());
    {
        // The screen lives only in this block, so it is destroyed before the PDF is read.
        CcMeterInputAdd layar;
        layar.TxtPelangganKode->setText("P0001");
        layar.TxtMeterBaru->setText("1245");
        // Simpan() is called directly, without the timer or a click.
        ASSERT_TRUE(layar.Simpan().ok());
        QTest::mouseClick(layar.CmdCetak, Qt::LeftButton);
    }
    qunsetenv("VANDREL_PRINT_PDF");
    EXPECT_TRUE(pesan.shown().empty());
    const QString teks = test::teksPdf(pdf);
    EXPECT_TRUE(teks.contains("TOTAL")) << teks.toStdString();
    // The PDF text must carry the total with Indonesian grouping.
    EXPECT_TRUE(teks.contains("91.000,-")) << teks.toStdString();
}
