// The payment screen for real: widgets offscreen, a database file in a
// temporary folder, scripted message boxes, a fixed clock two months after
// the bill and the printer recorder.
#include "controls/widgets/glossbutton.h"
#include "core/format.h"
#include "core/koneksi.h"
#include "fixture.h"
#include "masters/families/layarbernama.h"
#include "payment/cctagihanbayar.h"
#include "platform/cetakrekam.h"
#include "registerpalsu.h"
#include "simpanterkunci.h"
#include "tunggu.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace vandrel::test {
namespace {

using namespace vandrel::payment;

const QString kKode = QStringLiteral("202403P001");

class LayarBayar : public BasisBayar {
protected:
    void SetUp() override {
        BasisBayar::SetUp();
        golongan(QStringLiteral("R1"), QStringLiteral("2500"));
        pelanggan(QStringLiteral("P001"), QStringLiteral(" Budi Santoso "), QStringLiteral("Jl. Mawar 1"));
        pelanggan(QStringLiteral("P002"), QStringLiteral("Sari"), QStringLiteral("Jl. Melati 2"));
        idTagihan = tagihan(kKode, QStringLiteral("P001"), QStringLiteral("3/1/2024"), QStringLiteral("15000"));
        masters::setPencariLayar([this](const QString& nama) -> QWidget* {
            return nama == QLatin1String("CcPembayaranTagihan") ? &daftar : nullptr;
        });
        layar = std::make_unique<CcTagihanBayar>();
        layar->show();
    }
    void TearDown() override {
        layar.reset();
        masters::setPencariLayar({});
        BasisBayar::TearDown();
    }
    void ketik(QLineEdit* e, const QString& teks) {
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, teks);
    }
    void klik(GlossButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Types the customer and the amount paid.
    void isi(const QString& kode, const QString& bayar) {
        ketik(layar->TxtPelangganKode, kode);
        ketik(layar->TxtPembayaran, bayar);
    }
    QString nilai(const QString& sql, const QVariantList& p = {}) {
        return conn().scalar(sql, p).value_or(QVariant()).toString();
    }
    bool fokusTagihan() const {
        QWidget* f = layar->focusWidget();
        return f && (f == layar->TxtTagihanKode || f == layar->TxtTagihanKode->lineEdit());
    }
    // Another program's change of the file under the open screen: through a
    // connection of its own, or by a changed copy moved over the file.
    void ubahLain(const QStringList& sql) {
        db::Conn lain;
        ASSERT_TRUE(lain.buka(path_, KunciInstalasi().value_or(QString()))) << lain.error().toStdString();
        for (const QString& q : sql) ASSERT_TRUE(lain.exec(q)) << lain.error().toStdString();
    }
    void gantiFile(const QStringList& sql) {
        ASSERT_TRUE(gantiDenganSalinan(path_, KunciInstalasi().value_or(QString()), sql));
    }
    // Nothing written of the payment of `kode`.
    void belumDibayar(const QString& kode = kKode) {
        EXPECT_EQ(nilai("SELECT Status || '/' || ifnull(Pembayaran, 'null') FROM MasterTagihan WHERE Kode = ?", {kode}),
                  "Belum Lunas/null");
        EXPECT_EQ(hitung("PembayaranTagihan"), 0);
    }
    // P001 and 25000 typed (the fixture's bill shown), then `sql` run by
    // another counter: "Simpan" is refused with `teks` and the screen's
    // read again said, and nothing is written.
    void ditolakSetelahUbahan(const char* sql, const QString& teks) {
        isi("P001", "25000");
        ASSERT_EQ(layar->TxtKembali->text(), "5000");
        ASSERT_EQ(layar->TxtPelangganGolongan->text(), "R1");
        ubahLain({QString::fromUtf8(sql)});
        klik(layar->CmdSimpan);
        EXPECT_EQ(pesan.texts(), QStringList{teks + kPesanDibacaUlang});
        belumDibayar();
    }
    bool dalamIsian() const {
        return layar->CmdSimpan->isEnabled() && layar->TxtPelangganKode->isEnabled() &&
               layar->TxtPembayaran->isEnabled() && !layar->CmdCetak->isEnabled() &&
               layar->TxtStatus->text() == "STATUS";
    }
    void tagihanBelumBerubah() {
        EXPECT_EQ(nilai("SELECT Status FROM MasterTagihan WHERE rowid = ?", {idTagihan}), "Belum Lunas");
        EXPECT_EQ(nilai("SELECT Total FROM MasterTagihan WHERE rowid = ?", {idTagihan}), "15000");
        EXPECT_EQ(nilai("SELECT ifnull(Pembayaran, 'null') FROM MasterTagihan WHERE rowid = ?", {idTagihan}), "null");
        EXPECT_EQ(hitung("PembayaranTagihan"), 0);
    }

    FixedClock jam{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    ScriptedPesan pesan;
    std::optional<cetak::PerekamCetak> printer{std::in_place};
    RegisterPalsu daftar;
    qint64 idTagihan = 0;
    std::unique_ptr<CcTagihanBayar> layar;
};

TEST_F(LayarBayar, TypingTheCustomerShowsTheLastUnpaidBillWithItsFine) {
    ketik(layar->TxtPelangganKode, "P001");
    EXPECT_EQ(layar->TxtPelangganNama->text(), "Budi Santoso");
    EXPECT_EQ(layar->TxtPelangganAlamat->toPlainText(), "Jl. Mawar 1");
    EXPECT_EQ(layar->TxtPelangganGolongan->text(), "R1");
    EXPECT_EQ(layar->TxtTagihanKode->currentText(), kKode);
    EXPECT_EQ(layar->TxtBulan->text(), "Januari 2024");
    EXPECT_EQ(layar->TxtTotalRekening->text(), "15000");
    EXPECT_EQ(layar->TxtTerlambat->text(), "2");
    EXPECT_EQ(layar->TxtDendaSatuan->text(), "2500");
    EXPECT_EQ(layar->TxtDenda->text(), "5000");
    EXPECT_EQ(layar->TxtTotal->text(), "20000");
    EXPECT_EQ(layar->LblTotal->toPlainText(), Terbilang(20000).trimmed());
    EXPECT_EQ(layar->TxtKembali->text(), "-20000");
    EXPECT_EQ(layar->focusWidget(), layar->TxtPembayaran);
    QTest::keyClicks(layar->TxtPembayaran, "25000");
    EXPECT_EQ(layar->TxtKembali->text(), "5000");
    EXPECT_TRUE(pesan.shown().empty());
}

TEST_F(LayarBayar, SavePaysTheBillLocksRefreshesTheRegisterAndPrintsTheReceipt) {
    jalan("INSERT INTO Pengaturan (Kode, Jenis, Nilai01, Nilai02, Nilai03, Nilai04, Nilai05, Nilai11, Nilai12, "
          "Nilai13, Nilai14, Nilai15, Nilai16, Nilai17, Nilai18) VALUES ('Header', 'Header', 'PDAM', 'Jl. 1', "
          "'Kota', 'Telp', 'NPWP', 'K1', 'K2', 'K3', 'K4', 'K5', 'K6', 'K7', 'K8')");
    isi("P001", "25000");
    klik(layar->CmdSimpan);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();

    const auto bill = conn().query(QStringLiteral("SELECT * FROM MasterTagihan WHERE rowid = ?"), {idTagihan});
    const std::pair<const char*, const char*> tagihanHarap[] = {
        {"Terlambat", "2"}, {"DendaSatuan", "2500"}, {"Denda", "5000"}, {"TotalRekening", "15000"},
        {"Total", "20000"}, {"Pembayaran", "25000"}, {"Kembali", "5000"}, {"Status", "Lunas"},
        {"TanggalPembayaran", "2024-05-15 00:00:00"}};
    for (const auto& [k, v] : tagihanHarap) EXPECT_EQ(bill.nilai(0, k).toString(), v) << k;
    const auto pay = conn().query(QStringLiteral("SELECT * FROM PembayaranTagihan"));
    ASSERT_EQ(pay.jumlah(), 1);
    const std::pair<const char*, const char*> bayarHarap[] = {
        {"MasterPelangganKode", "P001"}, {"MasterPelangganNama", "Budi Santoso"},
        {"MasterPelangganAlamat", "Jl. Mawar 1"}, {"MasterPelangganGolonganKode", "R1"},
        {"MasterPelangganGolonganNama", "Rumah Tangga"}, {"Faktur", "202403P001"},
        {"Tanggal", "2024-05-15 00:00:00"}, {"TagihanKode", "202403P001"}, {"TagihanBulan", "Januari 2024"},
        {"TotalRekening", "15000"}, {"Denda", "2500"}, {"Terlambat", "2"}, {"TotalDenda", "5000"},
        {"TotalTagihan", "20000"}, {"Pembayaran", "25000"}, {"Kembali", "5000"}};
    for (const auto& [k, v] : bayarHarap) EXPECT_EQ(pay.nilai(0, k).toString(), v) << k;

    // Locked after the commit, the register refreshed once.
    EXPECT_EQ(layar->TxtStatus->text(), "Lunas");
    for (QWidget* w : std::initializer_list<QWidget*>{layar->TxtPelangganKode, layar->TxtTagihanKode,
                                                      layar->TxtPembayaran})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The buttons by their own Enabled, left out of the Tab order.
    for (GlossButton* b : {layar->CmdPelangganKode, layar->CmdSimpan}) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(b->focusPolicy() & Qt::TabFocus) << b->objectName().toStdString();
    }
    EXPECT_TRUE(layar->CmdCetak->isEnabled());
    EXPECT_TRUE(layar->TxtFontSize->isEnabled());
    EXPECT_EQ(daftar.isi, 1);
    EXPECT_TRUE(DaftarTagihanBelumLunas(conn(), "P001")->empty());

    klik(layar->CmdCetak);
    ASSERT_EQ(printer->dokumen().size(), 1u);
    const QStringList b = printer->barisTerakhir();
    ASSERT_EQ(b.size(), 43) << b.join('\n').toStdString();
    EXPECT_EQ(b.at(6), "NOTA PEMBAYARAN TAGIHAN");
    EXPECT_EQ(b.at(8), "Bulan    : MARET 2024");
    EXPECT_EQ(b.at(24), "Trlbt    : 2 bulan");
    EXPECT_EQ(b.at(27), "TOTAL   : 20.000,-");
    EXPECT_EQ(b.at(28), Terbilang(20000).trimmed());
    EXPECT_EQ(b.at(33), "Status   : Lunas");
    EXPECT_EQ(b.at(42), "K8");
    bool totalTebal = false, kataTebal = false;
    for (const auto& it : printer->terakhir().item) {
        if (it.teks == "TOTAL" || it.teks == "20.000,-") totalTebal = it.gaya.tebal;
        if (it.teks == Terbilang(20000).trimmed()) kataTebal = it.gaya.tebal;
    }
    EXPECT_TRUE(totalTebal);
    EXPECT_FALSE(kataTebal);
    EXPECT_EQ(layar->focusWidget(), layar->CmdBaru);

    // "Baru" starts the next payment.
    klik(layar->CmdBaru);
    EXPECT_TRUE(dalamIsian());
    EXPECT_TRUE(layar->TxtPelangganKode->text().isEmpty());
    EXPECT_TRUE(layar->TxtTotal->text().isEmpty());
}

// A save just before midnight at the turn of the year: the locked screen
// keeps what was saved when the next tick comes in the new month, and the
// receipt prints it.
TEST_F(LayarBayar, TheLockedScreenAndItsReceiptKeepWhatWasSavedAcrossAMonthBoundary) {
    jam.set(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    const QString kode = QStringLiteral("202612P002");
    tagihan(kode, QStringLiteral("P002"), QStringLiteral("12/1/2026"), QStringLiteral("10000"));
    isi("P002", "10000");
    ASSERT_EQ(layar->TxtTagihanKode->currentText(), kode);
    klik(layar->CmdSimpan);
    ASSERT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    ASSERT_EQ(layar->TxtStatus->text(), "Lunas");

    jam.set(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 30)));
    ASSERT_TRUE(QMetaObject::invokeMethod(layar->Timer1, "timeout"));  // one tick
    const std::pair<QLineEdit*, const char*> kotak[] = {
        {layar->TxtTerlambat, "0"}, {layar->TxtDenda, "0"}, {layar->TxtTotal, "10000"},
        {layar->TxtKembali, "0"}, {layar->TxtPembayaran, "10000"}, {layar->TxtTotalRekening, "10000"}};
    for (const auto& [k, v] : kotak) EXPECT_EQ(k->text(), v) << k->objectName().toStdString();
    EXPECT_EQ(nilai("SELECT Terlambat || '/' || Denda || '/' || Total FROM MasterTagihan WHERE Kode = ?", {kode}),
              "0/0/10000");

    klik(layar->CmdCetak);
    ASSERT_EQ(printer->dokumen().size(), 1u);
    const QStringList b = printer->barisTerakhir();
    for (const char* baris : {"Trlbt    : 0 bulan", "Denda    :  0 ", "TOTAL   : 10.000,-", "Kembali  : 0,-"})
        EXPECT_TRUE(b.contains(QString::fromLatin1(baris))) << baris << "\n" << b.join('\n').toStdString();
}

TEST_F(LayarBayar, AFailedSaveWritesNothingAndKeepsTheEntry) {
    jalan("CREATE TRIGGER gagal BEFORE INSERT ON PembayaranTagihan BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    isi("P001", "25000");
    const HasilBayar h = layar->Simpan();
    EXPECT_EQ(h.status, StatusBayar::Gagal);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.contains("disk penuh")) << pesan.last().teks.toStdString();
    tagihanBelumBerubah();
    EXPECT_TRUE(dalamIsian());
    EXPECT_EQ(layar->TxtPelangganKode->text(), "P001");
    EXPECT_EQ(layar->TxtTagihanKode->currentText(), kKode);
    EXPECT_EQ(layar->TxtPembayaran->text(), "25000");
    EXPECT_EQ(daftar.isi, 0);
    klik(layar->CmdCetak);
    EXPECT_TRUE(printer->dokumen().empty());

    // Once the database takes it again, the same entry saves.
    jalan("DROP TRIGGER gagal");
    EXPECT_EQ(layar->Simpan().status, StatusBayar::Lunas);
    EXPECT_EQ(hitung("PembayaranTagihan"), 1);
}

struct KodeAsing {
    const char* nama;
    const char* kode;
};
void PrintTo(const KodeAsing& k, std::ostream* os) { *os << k.nama; }

class TagihanAsing : public LayarBayar, public ::testing::WithParamInterface<KodeAsing> {};

TEST_P(TagihanAsing, ClearsTheAmountsAndTheSaveAsksForABill) {
    tagihan("202402P001", "P001", "2/1/2024", "7000", "Lunas");
    tagihan("202403P002", "P002", "3/1/2024", "9000");
    isi("P001", "25000");
    layar->TxtTagihanKode->setFocus();
    layar->TxtTagihanKode->lineEdit()->selectAll();
    QTest::keyClicks(layar->TxtTagihanKode->lineEdit(), GetParam().kode);
    EXPECT_FALSE(layar->tagihan().has_value());
    EXPECT_TRUE(layar->TxtTotal->text().isEmpty());
    EXPECT_TRUE(layar->TxtTotalRekening->text().isEmpty());
    EXPECT_TRUE(layar->TxtBulan->text().isEmpty());
    EXPECT_EQ(layar->TxtPembayaran->text(), "25000");
    EXPECT_TRUE(pesan.shown().empty());
    klik(layar->CmdSimpan);
    EXPECT_EQ(pesan.texts(), QStringList{"Isikan data tagihan "});
    EXPECT_TRUE(fokusTagihan());
    tagihanBelumBerubah();
    EXPECT_EQ(nilai("SELECT Status FROM MasterTagihan WHERE Kode = '202403P002'"), "Belum Lunas");
    EXPECT_TRUE(dalamIsian());
}

INSTANTIATE_TEST_SUITE_P(Kasus, TagihanAsing,
                         ::testing::Values(KodeAsing{"paid_bill", "202402P001"},
                                           KodeAsing{"another_customers_bill", "202403P002"},
                                           KodeAsing{"no_bill", "XYZ' OR '1'='1"}),
                         [](const auto& i) { return std::string(i.param.nama); });

struct Tolakan {
    const char* nama;
    const char* pelanggan;
    const char* bulanTagihan;
    const char* bayar;
    QString pesan;
};
void PrintTo(const Tolakan& k, std::ostream* os) { *os << k.nama; }

class Tolak : public LayarBayar, public ::testing::WithParamInterface<Tolakan> {};

TEST_P(Tolak, SaysWhyAndWritesNothing) {
    jalan("UPDATE MasterTagihan SET BulanTagihan = ?", {QString::fromUtf8(GetParam().bulanTagihan)});
    isi(GetParam().pelanggan, GetParam().bayar);
    klik(layar->CmdSimpan);
    EXPECT_EQ(pesan.texts(), QStringList{GetParam().pesan});
    tagihanBelumBerubah();
    EXPECT_TRUE(dalamIsian());
}

INSTANTIATE_TEST_SUITE_P(
    Kasus, Tolak,
    ::testing::Values(Tolakan{"no_code", "", "3/1/2024", "25000", kPesanTanpaPelanggan},
                      // A code no customer has is said so, as the meter entry says it.
                      Tolakan{"no_customer", "P00", "3/1/2024", "25000",
                              "Pelanggan dengan kode \"P00\" tidak ditemukan."},
                      Tolakan{"one_unit_short", "P001", "3/1/2024", "19999", kPesanBelumCukup},
                      Tolakan{"thousands_point_reads_20", "P001", "3/1/2024", "20.000", kPesanBelumCukup},
                      Tolakan{"absurd_amount", "P001", "3/1/2024", "1e15", kPesanBayarTakWajar},
                      // Beyond what a number holds (read as 0): not a short payment.
                      Tolakan{"amount_largest_number", "P001", "3/1/2024", "1e308", kPesanBayarTakWajar},
                      Tolakan{"amount_beyond_any_number", "P001", "3/1/2024", "1e400", kPesanBayarTakWajar},
                      Tolakan{"amount_below_any_number", "P001", "3/1/2024", "-1e400", kPesanBayarTakWajar},
                      Tolakan{"amount_beyond_any_number_blanks", "P001", "3/1/2024", " 1e400 ",
                              kPesanBayarTakWajar},
                      Tolakan{"unreadable_month", "P001", "bukan tanggal", "25000",
                              kPesanBulanTakTerbaca + "bukan tanggal"}),
    [](const auto& i) { return std::string(i.param.nama); });

// Another counter changes what the payment is computed from between the
// screen's read and the click: the save is refused and writes nothing, the
// screen shows the file's amounts with the amount typed kept, and the next
// save writes what the screen then shows (or finds it short, as shown).
struct Ubahan {
    const char* nama;
    const char* sql;
    QString pesan;
    const char* rekening;  // Total Rekening, fine per month, months late, amount due and change shown after
    const char* dendaSatuan;
    const char* terlambat;
    const char* total;
    const char* kembali;
};
void PrintTo(const Ubahan& u, std::ostream* os) { *os << u.nama; }

class UbahSebelumSimpan : public LayarBayar, public ::testing::WithParamInterface<Ubahan> {};

TEST_P(UbahSebelumSimpan, IsRefusedShownAsTheFileHoldsAndSavedAsShown) {
    const Ubahan& u = GetParam();
    ASSERT_NO_FATAL_FAILURE(ditolakSetelahUbahan(u.sql, u.pesan));
    const std::pair<QLineEdit*, const char*> kotak[] = {
        {layar->TxtTotalRekening, u.rekening}, {layar->TxtDendaSatuan, u.dendaSatuan},
        {layar->TxtTerlambat, u.terlambat},    {layar->TxtTotal, u.total},
        {layar->TxtKembali, u.kembali},        {layar->TxtPembayaran, "25000"}};
    for (const auto& [k, v] : kotak) EXPECT_EQ(k->text(), v) << k->objectName().toStdString();
    EXPECT_EQ(layar->TxtTagihanKode->currentText(), kKode);
    EXPECT_EQ(layar->focusWidget(), layar->TxtPembayaran);
    EXPECT_TRUE(dalamIsian());

    pesan.clear();
    klik(layar->CmdSimpan);
    if (QString::fromLatin1(u.kembali).startsWith('-')) {
        EXPECT_EQ(pesan.texts(), QStringList{kPesanBelumCukup});
        belumDibayar();
        return;
    }
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    EXPECT_EQ(nilai("SELECT TotalRekening || '/' || DendaSatuan || '/' || Terlambat || '/' || Total || '/' || "
                    "Kembali || '/' || Status FROM MasterTagihan WHERE Kode = ?", {kKode}),
              QStringList({u.rekening, u.dendaSatuan, u.terlambat, u.total, u.kembali, "Lunas"}).join('/'));
    EXPECT_EQ(nilai("SELECT TotalRekening || '/' || Denda || '/' || Terlambat || '/' || TotalTagihan || '/' || "
                    "Pembayaran || '/' || Kembali FROM PembayaranTagihan"),
              QStringList({u.rekening, u.dendaSatuan, u.terlambat, u.total, "25000", u.kembali}).join('/'));
}

INSTANTIATE_TEST_SUITE_P(
    Kasus, UbahSebelumSimpan,
    ::testing::Values(
        Ubahan{"bill_amount", "UPDATE MasterTagihan SET Total = '19000'",
               "Total tagihan 202403P001 di file sekarang 19.000, bukan 15.000 seperti di layar: pembayaran belum "
               "disimpan.",
               "19000", "2500", "2", "24000", "1000"},
        Ubahan{"fine_per_month", "UPDATE MasterGolongan SET Denda = '3000'",
               "Denda per bulan golongan R1 di file sekarang 3.000, bukan 2.500 seperti di layar: pembayaran belum "
               "disimpan.",
               "15000", "3000", "2", "21000", "4000"},
        Ubahan{"months_late", "UPDATE MasterTagihan SET BulanTagihan = '2/1/2024'",
               "Keterlambatan tagihan 202403P001 di file sekarang 3 bulan, bukan 2 bulan seperti di layar: "
               "pembayaran belum disimpan.",
               "15000", "2500", "3", "22500", "2500"},
        // The cash no longer covers the new amount: the change is said first,
        // the short payment at the next save, as shown.
        Ubahan{"bill_amount_beyond_the_cash", "UPDATE MasterTagihan SET Total = '24000'",
               "Total tagihan 202403P001 di file sekarang 24.000, bukan 15.000 seperti di layar: pembayaran belum "
               "disimpan.",
               "24000", "2500", "2", "29000", "-4000"}),
    [](const auto& i) { return std::string(i.param.nama); });

// A save refused because another file was put in place says that the data
// is read from the new file now: the screen reads it, so a bill paid there
// is no longer offered. The file is replaced after the customer was
// loaded, or before (the customer then loaded from the new file, where
// another counter pays the bill before the click: the refusal says that the
// bill is no longer unpaid, and the screen reads the bills again as well).
class FileDiganti : public LayarBayar, public ::testing::WithParamInterface<bool> {};

TEST_P(FileDiganti, TheRefusalReadsTheCustomersUnpaidBillsAgain) {
    const bool sebelumKetik = GetParam();
    const QString lain = QStringLiteral("202402P001");
    jalan("DELETE FROM MasterTagihan");
    tagihan(lain, "P001", "2/1/2024", "9000");
    tagihan(kKode, "P001", "3/1/2024", "15000");
    const QString lunasi = QStringLiteral("UPDATE MasterTagihan SET Status = 'Lunas' WHERE Kode = '202403P001'");
    if (sebelumKetik) gantiFile({});
    isi("P001", "25000");
    ASSERT_EQ(layar->TxtTagihanKode->count(), 2);
    ASSERT_EQ(layar->TxtTagihanKode->currentText(), kKode);
    if (sebelumKetik) ubahLain({lunasi});
    else gantiFile({lunasi});
    klik(layar->CmdSimpan);
    ASSERT_EQ(pesan.shown().size(), 1u) << pesan.texts().join('|').toStdString();
    // Loaded from the new file, the screen showed its data: the bill paid
    // there is what is said.
    if (sebelumKetik) EXPECT_EQ(pesan.last().teks, kPesanTagihanBukanMilik + kPesanDibacaUlang);
    else
        EXPECT_TRUE(pesan.last().teks.endsWith("Data sekarang dibaca dari file yang baru; periksa lalu simpan lagi."))
            << pesan.last().teks.toStdString();
    EXPECT_EQ(hitung("PembayaranTagihan"), 0);
    EXPECT_EQ(nilai("SELECT Status FROM MasterTagihan WHERE Kode = ?", {lain}), "Belum Lunas");
    ASSERT_EQ(layar->TxtTagihanKode->count(), 1);
    EXPECT_EQ(layar->TxtTagihanKode->currentText(), lain);
    EXPECT_EQ(layar->TxtTotalRekening->text(), "9000");
    EXPECT_EQ(layar->TxtTerlambat->text(), "3");
    EXPECT_EQ(layar->TxtKembali->text(), "8500");
    EXPECT_EQ(layar->TxtPembayaran->text(), "25000");
    EXPECT_TRUE(dalamIsian());
}

INSTANTIATE_TEST_SUITE_P(Kasus, FileDiganti, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "BeforeTheLookup" : "AfterTheLookup"); });

// The customer read from another file put at the path (a backup put back):
// the first save writes there what the screen shows.
TEST_F(LayarBayar, ASaveRightAfterAReadFromAFilePutAtThePathIsNotRefused) {
    gantiFile({"UPDATE MasterTagihan SET Total = '16000'"});
    isi("P001", "25000");
    ASSERT_EQ(layar->TxtTotalRekening->text(), "16000");
    klik(layar->CmdSimpan);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    EXPECT_EQ(layar->TxtStatus->text(), "Lunas");
    EXPECT_EQ(nilai("SELECT TotalRekening || '/' || Kembali || '/' || Status FROM MasterTagihan WHERE Kode = ?",
                    {kKode}),
              "16000/4000/Lunas");
    EXPECT_EQ(hitung("PembayaranTagihan"), 1);
}

// Another counter moves the customer to another class, or renames the class
// the customer carries, between the screen's read and the click: the save
// is refused naming it as a change of the customer's class (not as a fine
// of the other class that the screen never showed), the screen shows the
// file's class, and the next save writes and prints the class shown.
struct UbahanGolongan {
    const char* nama;
    const char* sql;
    QString pesan;
    const char* golongan;  // the class code, name and fine shown after
    const char* golonganNama;
    const char* dendaSatuan;
};
void PrintTo(const UbahanGolongan& u, std::ostream* os) { *os << u.nama; }

class GolonganBerubah : public LayarBayar, public ::testing::WithParamInterface<UbahanGolongan> {};

TEST_P(GolonganBerubah, IsRefusedAsAClassChangeThenSavedAndPrintedAsShown) {
    const UbahanGolongan& u = GetParam();
    jalan("INSERT INTO MasterGolongan (Kode, Nama, Denda) VALUES ('R2', 'Golongan 2', '2500'), "
          "('R3', 'Golongan 3', '1000')");
    ASSERT_NO_FATAL_FAILURE(ditolakSetelahUbahan(u.sql, u.pesan));
    EXPECT_EQ(layar->TxtPelangganGolongan->text(), u.golongan);
    EXPECT_EQ(layar->TxtPelangganGolonganNama->text(), u.golonganNama);
    EXPECT_EQ(layar->TxtDendaSatuan->text(), u.dendaSatuan);
    EXPECT_EQ(layar->TxtPembayaran->text(), "25000");
    EXPECT_TRUE(dalamIsian());

    pesan.clear();
    klik(layar->CmdSimpan);
    ASSERT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    EXPECT_EQ(nilai("SELECT MasterPelangganGolonganKode || '/' || MasterPelangganGolonganNama || '/' || Denda "
                    "FROM PembayaranTagihan"),
              QStringList({u.golongan, u.golonganNama, u.dendaSatuan}).join('/'));
    klik(layar->CmdCetak);
    ASSERT_EQ(printer->dokumen().size(), 1u);
    const QString gol = QStringLiteral("Gol.     : %1 (%2)").arg(u.golongan, u.golonganNama);
    EXPECT_TRUE(printer->barisTerakhir().contains(gol)) << printer->barisTerakhir().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kasus, GolonganBerubah,
    ::testing::Values(
        UbahanGolongan{"moved_to_a_class_of_the_same_fine",
                       "UPDATE MasterPelanggan SET Golongan = 'R2', GolonganNama = 'Golongan 2' WHERE Kode = 'P001'",
                       "Golongan pelanggan P001 di file sekarang R2, bukan R1 seperti di layar: pembayaran belum "
                       "disimpan.",
                       "R2", "Golongan 2", "2500"},
        UbahanGolongan{"class_name_changed", "UPDATE MasterPelanggan SET GolonganNama = 'Rumah Besar'",
                       "Nama golongan pelanggan P001 di file sekarang Rumah Besar, bukan Rumah Tangga seperti di "
                       "layar: pembayaran belum disimpan.",
                       "R1", "Rumah Besar", "2500"},
        UbahanGolongan{"moved_to_a_class_of_another_fine",
                       "UPDATE MasterPelanggan SET Golongan = 'R3', GolonganNama = 'Golongan 3' WHERE Kode = 'P001'",
                       "Golongan pelanggan P001 di file sekarang R3, bukan R1 seperti di layar: pembayaran belum "
                       "disimpan.",
                       "R3", "Golongan 3", "1000"}),
    [](const auto& i) { return std::string(i.param.nama); });

// A bill whose Total holds more digits than a number is written with (an
// imported cell, old data) is the amount the screen shows: paid on the
// first save, its change computed from what is shown.
TEST_F(LayarBayar, ABillStoredWithMoreDigitsThanShownIsPaidOnTheFirstSave) {
    jalan("UPDATE MasterTagihan SET Total = '15000.000000000007'");
    isi("P001", "25000");
    ASSERT_EQ(layar->TxtTotalRekening->text(), "15000");
    EXPECT_EQ(layar->TxtKembali->text(), "5000");
    klik(layar->CmdSimpan);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    EXPECT_EQ(layar->TxtStatus->text(), "Lunas");
    EXPECT_EQ(nilai("SELECT TotalRekening || '/' || Total || '/' || Kembali FROM MasterTagihan WHERE Kode = ?",
                    {kKode}),
              "15000/20000/5000");
    EXPECT_EQ(nilai("SELECT TotalRekening || '/' || TotalTagihan || '/' || Kembali FROM PembayaranTagihan"),
              "15000/20000/5000");
}

// The bill shown is paid or deleted by another counter before the click:
// the save is refused, the screen reads the customer's unpaid bills again
// (the bill gone from the box and its list), and the next save pays the
// bill then shown.
class TagihanHilang : public LayarBayar, public ::testing::WithParamInterface<const char*> {};

TEST_P(TagihanHilang, TheScreenReadsTheUnpaidBillsAgainAndTheNextSavePaysTheOneShown) {
    const QString lain = QStringLiteral("202402P001");
    jalan("DELETE FROM MasterTagihan");
    tagihan(lain, "P001", "2/1/2024", "9000");
    tagihan(kKode, "P001", "3/1/2024", "15000");
    isi("P001", "25000");
    ASSERT_EQ(layar->TxtTagihanKode->currentText(), kKode);
    ubahLain({QString::fromUtf8(GetParam())});
    klik(layar->CmdSimpan);
    EXPECT_EQ(pesan.texts(), QStringList{kPesanTagihanBukanMilik + kPesanDibacaUlang});
    EXPECT_EQ(hitung("PembayaranTagihan"), 0);
    ASSERT_EQ(layar->TxtTagihanKode->count(), 1);
    EXPECT_EQ(layar->TxtTagihanKode->currentText(), lain);
    EXPECT_EQ(layar->TxtTotalRekening->text(), "9000");
    EXPECT_EQ(layar->TxtPembayaran->text(), "25000");
    EXPECT_TRUE(dalamIsian());

    pesan.clear();
    klik(layar->CmdSimpan);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    EXPECT_EQ(nilai("SELECT TagihanKode || '/' || TotalRekening || '/' || Kembali FROM PembayaranTagihan"),
              lain + "/9000/8500");
    EXPECT_EQ(nilai("SELECT Status FROM MasterTagihan WHERE Kode = ?", {lain}), "Lunas");
}

INSTANTIATE_TEST_SUITE_P(Kasus, TagihanHilang,
                         ::testing::Values("UPDATE MasterTagihan SET Status = 'Lunas' WHERE Kode = '202403P001'",
                                           "DELETE FROM MasterTagihan WHERE Kode = '202403P001'"),
                         [](const auto& i) { return std::string(i.index == 0 ? "PaidElsewhere" : "Deleted"); });

// A code typed while the file is away, or kept locked by another program,
// says so instead of showing a blank customer; once the file is back the
// same code shows the customer.
struct Halangan {
    const char* nama;
    bool dikunci;  // else moved away
    const char* alasan;
};
void PrintTo(const Halangan& h, std::ostream* os) { *os << h.nama; }

class FileTerhalang : public LayarBayar, public ::testing::WithParamInterface<Halangan> {};

TEST_P(FileTerhalang, ACodeTypedSaysWhyAndReadsOnceTheFileIsBack) {
    const QString jauh = path_ + QStringLiteral(".jauh");
    TungguKunciUji tunggu(50);
    db::Conn lain;
    if (GetParam().dikunci) {
        ASSERT_TRUE(lain.buka(path_, KunciInstalasi().value_or(QString()))) << lain.error().toStdString();
        ASSERT_TRUE(lain.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << lain.error().toStdString();
    } else {
        ASSERT_TRUE(QFile::rename(path_, jauh));
    }
    // Nothing is said while the code is typed (a message box would take the
    // next keys); Enter says why.
    ketik(layar->TxtPelangganKode, "P001");
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    EXPECT_EQ(layar->TxtPelangganKode->text(), "P001");
    QTest::keyClick(layar->TxtPelangganKode, Qt::Key_Return);
    // A locked file is looked up again until the wait's limit, then said
    // once the typing pauses; a file away is said at Enter.
    ASSERT_TRUE(Tunggu([&] { return !pesan.shown().empty(); }, "the look-up's end"));
    ASSERT_EQ(pesan.shown().size(), 1u);
    for (const QString& t : pesan.texts()) {
        EXPECT_TRUE(t.startsWith(kPesanPelangganTakTerbaca)) << t.toStdString();
        EXPECT_TRUE(t.contains(GetParam().alasan)) << t.toStdString();
    }
    EXPECT_TRUE(layar->TxtPelangganNama->text().isEmpty());

    if (GetParam().dikunci) ASSERT_TRUE(lain.exec(QStringLiteral("ROLLBACK"))) << lain.error().toStdString();
    else ASSERT_TRUE(QFile::rename(jauh, path_));
    pesan.clear();
    ketik(layar->TxtPelangganKode, "P001");
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    EXPECT_EQ(layar->TxtPelangganNama->text(), "Budi Santoso");
    EXPECT_EQ(layar->TxtTotal->text(), "20000");
}

INSTANTIATE_TEST_SUITE_P(Kasus, FileTerhalang,
                         ::testing::Values(Halangan{"moved_away", false, "tidak ditemukan lagi di lokasinya"},
                                           Halangan{"locked", true, "sedang dikunci oleh program lain"}),
                         [](const auto& i) { return std::string(i.param.nama); });

// The file away, a code typed: once the typing pauses the screen says why
// no customer shows, once, the code as typed in the box.
TEST_F(LayarBayar, ACodeThatCannotBeLookedUpIsSaidWhenTheTypingPauses) {
    const QString jauh = path_ + QStringLiteral(".jauh");
    ASSERT_TRUE(QFile::rename(path_, jauh));
    ketik(layar->TxtPelangganKode, "P001");
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    ASSERT_TRUE(Tunggu([this] { return !pesan.shown().empty(); }, "the message after the typing paused"));
    EXPECT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.startsWith(kPesanPelangganTakTerbaca)) << pesan.last().teks.toStdString();
    EXPECT_EQ(layar->TxtPelangganKode->text(), "P001");
    EXPECT_FALSE(layar->TimerJedaKetik->isActive());
    ASSERT_TRUE(QFile::rename(jauh, path_));
}

// A class fine stored in exponent form is shown and saved as the screen
// writes numbers.
TEST_F(LayarBayar, AFineStoredInExponentFormIsShownAndSavedAsANumber) {
    jalan("UPDATE MasterGolongan SET Denda = '8e2'");
    isi("P001", "25000");
    EXPECT_EQ(layar->TxtDendaSatuan->text(), "800");
    EXPECT_EQ(layar->TxtDenda->text(), "1600");
    klik(layar->CmdSimpan);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    EXPECT_EQ(nilai("SELECT Denda || '/' || TotalDenda || '/' || Kembali FROM PembayaranTagihan"), "800/1600/8400");
    EXPECT_EQ(nilai("SELECT DendaSatuan FROM MasterTagihan WHERE Kode = ?", {kKode}), "800");
}

TEST_F(LayarBayar, PaymentEqualToTheAmountDueSaves) {
    isi("P001", "20000");
    EXPECT_EQ(layar->TxtKembali->text(), "0");
    EXPECT_EQ(layar->Simpan().status, StatusBayar::Lunas);
    EXPECT_EQ(nilai("SELECT Kembali FROM MasterTagihan WHERE rowid = ?", {idTagihan}), "0");
}

TEST_F(LayarBayar, AFutureBillMonthIsNotLate) {
    jalan("UPDATE MasterTagihan SET BulanTagihan = '8/1/2024'");
    isi("P001", "15000");
    EXPECT_EQ(layar->TxtTerlambat->text(), "0");
    EXPECT_EQ(layar->TxtTotal->text(), "15000");
}

TEST_F(LayarBayar, TwoUnpaidBillsTheLastIsChosenAndSwitchingRecomputes) {
    tagihan("202402P001", "P001", "2/1/2024", "9000");
    ketik(layar->TxtPelangganKode, "P001");
    ASSERT_EQ(layar->TxtTagihanKode->count(), 2);
    EXPECT_EQ(layar->TxtTagihanKode->itemText(0), kKode);
    EXPECT_EQ(layar->TxtTagihanKode->currentText(), "202402P001");
    EXPECT_EQ(layar->TxtTerlambat->text(), "3");
    EXPECT_EQ(layar->TxtTotal->text(), "16500");
    layar->TxtTagihanKode->setCurrentIndex(0);
    EXPECT_EQ(layar->TxtTerlambat->text(), "2");
    EXPECT_EQ(layar->TxtTotalRekening->text(), "15000");
    EXPECT_EQ(layar->TxtTotal->text(), "20000");
    EXPECT_EQ(layar->LblTotal->toPlainText(), Terbilang(20000).trimmed());
    ketik(layar->TxtPembayaran, "20000");
    ASSERT_EQ(layar->Simpan().status, StatusBayar::Lunas);
    EXPECT_EQ(nilai("SELECT Status FROM MasterTagihan WHERE Kode = ?", {kKode}), "Lunas");
    EXPECT_EQ(nilai("SELECT Status FROM MasterTagihan WHERE Kode = '202402P001'"), "Belum Lunas");
}

TEST_F(LayarBayar, ACustomerWithoutUnpaidBillsIsToldSo) {
    ketik(layar->TxtPelangganKode, "P002");
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().judul, "Lunas");
    EXPECT_EQ(pesan.last().teks, "P002\nSari\nJl. Melati 2\nR1  (Rumah Tangga)\n\n"
                                 "Tidak ada tagihan yang belum dibayar oleh pelanggan ini !  ");
    EXPECT_TRUE(layar->TxtTotal->text().isEmpty());
    EXPECT_EQ(layar->focusWidget(), layar->TxtPembayaran);
}

// A bill whose month is empty (Bulan and Tahun missing) is computed as no
// bill: the amounts are cleared and the "Lunas" message shows at once.
// The customer's unpaid bills cannot be read (the bills table is damaged):
// only that is said; the cashier is not told there is nothing to pay, and
// the screen stays as it was before the lookup.
TEST_F(LayarBayar, BillsThatCannotBeReadAreSaidAndNothingElse) {
    jalan(QStringLiteral("DROP TABLE MasterTagihan"));
    ketik(layar->TxtPelangganKode, "P001");
    ASSERT_EQ(pesan.shown().size(), 1u) << pesan.texts().join('|').toStdString();
    EXPECT_TRUE(pesan.last().teks.startsWith(kPesanTagihanTakTerbaca)) << pesan.last().teks.toStdString();
    EXPECT_TRUE(pesan.last().teks.contains("MasterTagihan")) << pesan.last().teks.toStdString();
    EXPECT_NE(pesan.last().judul, kJudulTanpaTagihan);
    for (QLineEdit* e : {layar->TxtPelangganNama, layar->TxtPelangganGolongan, layar->TxtBulan,
                         layar->TxtTotalRekening, layar->TxtTotal})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(layar->TxtTagihanKode->count(), 0);
    EXPECT_TRUE(layar->TxtTagihanKode->currentText().isEmpty());
    EXPECT_TRUE(dalamIsian());
    EXPECT_EQ(layar->focusWidget(), layar->TxtPelangganKode);
}

TEST_F(LayarBayar, ABillWithoutItsMonthShowsTheLunasMessageAtOnce) {
    jalan("UPDATE MasterTagihan SET Bulan = NULL, Tahun = ' '");
    ketik(layar->TxtPelangganKode, "P001");
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().judul, "Lunas");
    EXPECT_TRUE(pesan.last().teks.endsWith("Tidak ada tagihan yang belum dibayar oleh pelanggan ini !  "));
    EXPECT_EQ(layar->TxtTagihanKode->currentText(), kKode);
    EXPECT_TRUE(layar->TxtBulan->text().isEmpty());
    EXPECT_TRUE(layar->TxtTotal->text().isEmpty());
    EXPECT_FALSE(layar->tagihan().has_value());
    EXPECT_EQ(layar->focusWidget(), layar->TxtPembayaran);
    // Emptying the bill box by hand: the same message.
    layar->TxtTagihanKode->setFocus();
    layar->TxtTagihanKode->lineEdit()->selectAll();
    QTest::keyClick(layar->TxtTagihanKode->lineEdit(), Qt::Key_Delete);
    ASSERT_EQ(pesan.shown().size(), 2u);
    EXPECT_EQ(pesan.last().judul, "Lunas");
    tagihanBelumBerubah();
}

TEST_F(LayarBayar, EnterMovesOnOnlyWithACustomer) {
    ketik(layar->TxtPelangganKode, "P00");
    QTest::keyClick(layar->TxtPelangganKode, Qt::Key_Return);
    EXPECT_EQ(layar->focusWidget(), layar->TxtPelangganKode);
    QTest::keyClicks(layar->TxtPelangganKode, "1");
    layar->TxtPelangganKode->setFocus();
    QTest::keyClick(layar->TxtPelangganKode, Qt::Key_Return);
    EXPECT_TRUE(fokusTagihan());
    QTest::keyClick(layar->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(layar->focusWidget(), layar->TxtPembayaran);
    QTest::keyClick(layar->TxtPembayaran, Qt::Key_Return);
    EXPECT_EQ(layar->focusWidget(), layar->TxtPembayaran);
    QTest::keyClicks(layar->TxtPembayaran, "5");
    QTest::keyClick(layar->TxtPembayaran, Qt::Key_Return);
    EXPECT_EQ(layar->focusWidget(), layar->CmdSimpan);
}

TEST_F(LayarBayar, OneReceiptToARealPdf) {
    printer.reset();  // the real printer seam, on the file named below
    const QString pdf = home_.file("nota.pdf");
    qputenv("VANDREL_PRINT_PDF", pdf.toUtf8());
    isi("P001", "25000");
    ASSERT_EQ(layar->Simpan().status, StatusBayar::Lunas);
    klik(layar->CmdCetak);
    qunsetenv("VANDREL_PRINT_PDF");
    EXPECT_TRUE(pesan.shown().empty());
    const QString teks = teksPdf(pdf);
    EXPECT_TRUE(teks.contains("NOTA PEMBAYARAN TAGIHAN")) << teks.toStdString();
    EXPECT_TRUE(teks.contains("20.000,-")) << teks.toStdString();
    EXPECT_TRUE(teks.contains(Terbilang(20000).trimmed())) << teks.toStdString();
}

// The payment screen's picker labels its search box "Cari", beside it and
// clear of the hint.
TEST_F(LayarBayar, ThePickersSearchBoxIsLabelledCari) {
    klik(layar->CmdPelangganKode);
    QPointer<masters::FormPilihPelanggan> p = layar->pemilih();
    ASSERT_TRUE(p);
    ASSERT_NE(p->LblCari, nullptr);
    EXPECT_EQ(p->LblCari->text(), "Cari");
    EXPECT_TRUE(p->LblCari->isVisible());
    const int celah = p->TxtCari->x() - (p->LblCari->geometry().right() + 1);
    EXPECT_GE(celah, 0);
    EXPECT_LE(celah, 8);
    EXPECT_LE(QFontMetrics(p->Label2->font()).horizontalAdvance(p->Label2->text()), p->Label2->width())
        << "hint cut";
    EXPECT_EQ(p->LblCari->geometry().center().y(), p->TxtCari->geometry().center().y());
    EXPECT_LE(p->Label2->geometry().right(), p->LblCari->x());
    EXPECT_TRUE(p->windowTitle().isEmpty());
    QTest::keyClick(p->TxtCari, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(LayarBayar, ThePickerBlocksTheScreenAndItsKeysCloseIt) {
    for (auto tutup : {+[](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
                       +[](QWidget* w) { QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier); },
                       +[](QWidget* w) { QTest::keyClick(w, Qt::Key_K, Qt::AltModifier); }}) {
        klik(layar->CmdPelangganKode);
        QPointer<masters::FormPilihPelanggan> p = layar->pemilih();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->objectName(), "CcTagihanBayarPelanggan");
        EXPECT_FALSE(layar->isEnabled());
        EXPECT_EQ(p->model->rowCount(), 2);
        // The screen cannot be closed under its picker.
        EXPECT_FALSE(layar->close());
        p->TxtCari->setFocus();
        tutup(p->TxtCari);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.isNull());
        EXPECT_TRUE(layar->isEnabled());
        EXPECT_TRUE(layar->TxtPelangganKode->text().isEmpty());
    }
    EXPECT_TRUE(pesan.shown().empty());
}

TEST_F(LayarBayar, APickWritesTheCodeAndFocusesTheAmountPaid) {
    klik(layar->CmdPelangganKode);
    QPointer<masters::FormPilihPelanggan> p = layar->pemilih();
    ASSERT_TRUE(p);
    p->TxtCari->setFocus();
    QTest::keyClicks(p->TxtCari, "1R");  // the end of the address and the start of the class code
    QTest::keyClick(p->TxtCari, Qt::Key_Return);
    ASSERT_EQ(p->model->rowCount(), 1);
    p->TxtCari->setFocus();
    QTest::keyClick(p->TxtCari, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(p->focusWidget(), p->LV1);
    QTest::keyClick(p->LV1, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE(layar->isEnabled());
    EXPECT_EQ(layar->TxtPelangganKode->text(), "P001");
    EXPECT_EQ(layar->TxtTotal->text(), "20000");
    EXPECT_EQ(layar->focusWidget(), layar->TxtPembayaran);
}

TEST_F(LayarBayar, WhileTheLunasBoxIsOpenThePickerCannotBePickedAgain) {
    int dalam = 0;
    Pesan::setHandler([&](const PesanPermintaan& r) {
        ++dalam;
        // While the message is up: pick again, open another picker, close it.
        if (auto* p = layar->pemilih()) {
            p->Pilih();
            layar->BukaPemilih();
            EXPECT_EQ(layar->pemilih(), p);
            p->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return Pesan::jawabanDefault(r);
    });
    klik(layar->CmdPelangganKode);
    QPointer<masters::FormPilihPelanggan> p = layar->pemilih();
    ASSERT_TRUE(p);
    p->LV1->selectRow(1);  // Sari: no unpaid bills
    p->Pilih();
    EXPECT_EQ(dalam, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE(layar->isEnabled());
    EXPECT_EQ(layar->TxtPelangganKode->text(), "P002");
    EXPECT_EQ(layar->focusWidget(), layar->TxtPembayaran);
}

TEST_F(LayarBayar, TheTimerShowsTodayFromTheClock) {
    isi("P001", "0");
    EXPECT_EQ(layar->LblTanggalPembayaran->text(), "15-May-2024");
    jam.set(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    layar->Hitung();
    EXPECT_EQ(layar->TxtTerlambat->text(), "3");
    EXPECT_EQ(layar->TxtTotal->text(), "22500");
    // The date picker changes only its label.
    layar->TxtTanggalPembayaran->setDate(QDate(2024, 1, 2));
    EXPECT_EQ(layar->LblTanggalPembayaran->text(), "02-Jan-2024");
    layar->Hitung();
    EXPECT_EQ(layar->TxtTerlambat->text(), "3");
    // The register's add button sets it to today again.
    ASSERT_TRUE(QMetaObject::invokeMethod(layar.get(), "akakakaka"));
    EXPECT_EQ(layar->LblTanggalPembayaran->text(), "01-Jun-2024");
}

// The payment screen and its picker: fixed size, a close button, no minimise
// or maximise button; both owned (the screen by its owner, the picker by the
// screen).
TEST_F(LayarBayar, TheScreenAndItsPickerHaveNoMinimiseOrMaximiseButton) {
    QWidget utama;
    utama.show();
    auto* l = new CcTagihanBayar(&utama);
    l->setAttribute(Qt::WA_DeleteOnClose);
    l->show();
    l->BukaPemilih();
    ASSERT_NE(l->pemilih(), nullptr);
    for (QWidget* w : {static_cast<QWidget*>(l), static_cast<QWidget*>(l->pemilih())}) {
        SCOPED_TRACE(w->objectName().toStdString());
        const Qt::WindowFlags f = w->windowFlags();
        EXPECT_TRUE(w->isWindow());
        EXPECT_NE(w->parentWidget(), nullptr);
        EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
    }
    l->pemilih()->close();
    l->close();
}

TEST_F(LayarBayar, ClosingEnablesTheOwner) {
    QWidget utama;
    auto* l = new CcTagihanBayar(&utama);
    l->setAttribute(Qt::WA_DeleteOnClose);
    utama.show();
    l->show();
    utama.setEnabled(false);
    l->setEnabled(true);
    klik(l->CmdClose);
    EXPECT_TRUE(utama.isEnabled());
}

// ---------------------------------------------------------------- another copy's lock

// A code typed while another copy keeps the file locked longer than the
// old wait: the window keeps answering, the typed code stays, nothing is
// said or shown as no customer; once the lock goes the customer shows.
TEST_F(LayarBayar, ACodeTypedUnderAnotherCopysLockIsLookedUpWhenTheLockGoes) {
    TungguKunciUji tunggu(kBatasTungguUjiMs);
    ketik(layar->TxtPelangganKode, "P00");
    TahanKunci kunci(path_, KunciInstalasi().value_or(QString()));
    ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
    CelahLoop celah;
    QTest::keyClicks(layar->TxtPelangganKode, "1");
    ASSERT_TRUE(Tunggu([&] { return celah.lamaMs() >= kTahanKunciMs; }, "the lock held"));
    EXPECT_EQ(layar->TxtPelangganKode->text(), "P001");
    EXPECT_TRUE(layar->TxtPelangganNama->text().isEmpty());
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    kunci.lepas();
    celah.lewati();  // the test's own wait for the other connection
    ASSERT_TRUE(Tunggu([&] { return !layar->TxtPelangganNama->text().isEmpty(); }, "the look-up"));
    EXPECT_LT(celah.terbesarMs(), CelahLoop::kBatasMs);
    EXPECT_EQ(layar->TxtPelangganKode->text(), "P001");
    EXPECT_EQ(layar->TxtPelangganNama->text(), "Budi Santoso");
    EXPECT_EQ(layar->TxtTotal->text(), "20000");
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
}

// Simpan while another copy keeps the file locked longer than the old wait:
// a wait window, the window answering, and the payment saved once when the
// lock goes.
TEST_F(LayarBayar, ASaveUnderAnotherCopysLockWaitsAndSavesOnceWhenTheLockGoes) {
    TungguKunciUji tunggu(kBatasTungguUjiMs);
    isi("P001", "25000");
    TahanKunci kunci(path_, KunciInstalasi().value_or(QString()));
    ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
    const HasilTunggu h = SimpanSaatTerkunci(kunci, AkhirTunggu::Lepas, [&] { klik(layar->CmdSimpan); });
    EXPECT_TRUE(h.tampak);
    EXPECT_TRUE(h.dilepas);
    EXPECT_LT(h.celahMs, CelahLoop::kBatasMs);
    EXPECT_EQ(JendelaTungguTampil(), nullptr);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
    EXPECT_EQ(layar->TxtStatus->text(), "Lunas");
    EXPECT_EQ(hitung("PembayaranTagihan"), 1);
    EXPECT_EQ(nilai("SELECT Status || '/' || Pembayaran FROM MasterTagihan WHERE rowid = ?", {idTagihan}),
              "Lunas/25000");
}

// Batal in the wait, or the wait's limit: nothing written, the file said
// to be locked, the screen left in entry as typed.
class SimpanTerkunci : public LayarBayar, public ::testing::WithParamInterface<AkhirTunggu> {};

TEST_P(SimpanTerkunci, GivenUpTheSaveWritesNothingAndSaysTheFileIsLocked) {
    const bool batal = GetParam() == AkhirTunggu::Batal;
    TungguKunciUji tunggu(batal ? kBatasTungguUjiMs : 300);
    isi("P001", "25000");
    TahanKunci kunci(path_, KunciInstalasi().value_or(QString()));
    ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
    const HasilTunggu h = SimpanSaatTerkunci(kunci, GetParam(), [&] { klik(layar->CmdSimpan); });
    EXPECT_TRUE(h.tampak);
    EXPECT_EQ(h.batal, batal);
    EXPECT_LT(h.celahMs, CelahLoop::kBatasMs);
    EXPECT_EQ(JendelaTungguTampil(), nullptr);
    EXPECT_EQ(pesan.texts(), QStringList{kPesanGagalSimpan + "File database sedang dikunci oleh program lain"});
    EXPECT_TRUE(dalamIsian());
    EXPECT_EQ(layar->TxtPelangganNama->text(), "Budi Santoso");
    EXPECT_EQ(layar->TxtPembayaran->text(), "25000");
    kunci.lepas();
    belumDibayar();
}

INSTANTIATE_TEST_SUITE_P(Akhir, SimpanTerkunci, ::testing::Values(AkhirTunggu::Batal, AkhirTunggu::Batas),
                         [](const auto& i) { return namaAkhir(i.param); });

// Cetak after Simpan while another copy takes the file right after the
// commit and keeps it longer than the old wait: the receipt is read behind
// the wait window, the window answering. When the lock goes it prints what
// a print without a lock prints; given up (Batal, the limit) nothing is
// printed and the locked file is said. The payment stays saved once.
class CetakTerkunci : public LayarBayar, public ::testing::WithParamInterface<AkhirTunggu> {};

TEST_P(CetakTerkunci, TheReceiptAfterASaveIsReadWhenTheLockGoes) {
    const AkhirTunggu akhir = GetParam();
    TungguKunciUji tunggu(akhir == AkhirTunggu::Batas ? 300 : kBatasTungguUjiMs);
    isi("P001", "25000");
    klik(layar->CmdSimpan);
    ASSERT_EQ(layar->TxtStatus->text(), "Lunas");
    {
        TahanKunci kunci(path_, KunciInstalasi().value_or(QString()));
        ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
        const HasilTunggu h = SimpanSaatTerkunci(kunci, akhir, [&] { klik(layar->CmdCetak); });
        EXPECT_TRUE(h.tampak);
        EXPECT_EQ(h.dilepas, akhir == AkhirTunggu::Lepas);
        EXPECT_LT(h.celahMs, CelahLoop::kBatasMs);
        EXPECT_EQ(JendelaTungguTampil(), nullptr);
    }
    const std::size_t tercetak = printer->dokumen().size();
    const QStringList harap = akhir == AkhirTunggu::Lepas
                                  ? QStringList{}
                                  : QStringList{kPesanTagihanTakTerbaca + "File database sedang dikunci oleh program lain"};
    EXPECT_EQ(pesan.texts(), harap);
    EXPECT_EQ(tercetak, akhir == AkhirTunggu::Lepas ? 1u : 0u);
    EXPECT_EQ(hitung("PembayaranTagihan"), 1);
    EXPECT_EQ(nilai("SELECT Status || '/' || Pembayaran FROM MasterTagihan WHERE rowid = ?", {idTagihan}),
              "Lunas/25000");
    // The same receipt printed with the file free.
    klik(layar->CmdCetak);
    ASSERT_EQ(printer->dokumen().size(), tercetak + 1);
    if (tercetak == 1) {
        EXPECT_EQ(printer->baris(0), printer->baris(1));
    }
    EXPECT_TRUE(printer->barisTerakhir().contains("TOTAL   : 20.000,-"));
}

INSTANTIATE_TEST_SUITE_P(Akhir, CetakTerkunci,
                         ::testing::Values(AkhirTunggu::Lepas, AkhirTunggu::Batal, AkhirTunggu::Batas),
                         [](const auto& i) { return namaAkhir(i.param); });

}  // namespace
}  // namespace vandrel::test
