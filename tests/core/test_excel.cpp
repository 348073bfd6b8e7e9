// The shared workbook connection of the import screens.
#include "bukubantu.h"
#include "core/excel.h"
#include "core/global.h"

#include <QTemporaryDir>
#include <thread>
#include <gtest/gtest.h>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

// Resets the shared workbook connection before and after each test, since it is global and would
// carry one test's workbook into the next. It writes two workbooks: satu with sheet Pelanggan and
// one data row under its header, and dua with sheet Wilayah and two data rows.
struct ExcelTest : ::testing::Test {
    QTemporaryDir dir;
    QString satu, dua;
    void SetUp() override {
        G::KoneksiExcel.reset();
        satu = dir.filePath(QStringLiteral("satu.xlsx"));
        dua = dir.filePath(QStringLiteral("dua.xlsx"));
        ASSERT_TRUE(test::tulisXlsxTeks(satu, QStringLiteral("Pelanggan"), {{"Kode", "Nama"}, {"007", "Ani"}}));
        ASSERT_TRUE(test::tulisXlsxTeks(dua, QStringLiteral("Wilayah"), {{"kode"}, {"W1"}, {"W2"}}));
    }
    void TearDown() override { G::KoneksiExcel.reset(); }
};

}  // namespace

TEST_F(ExcelTest, ReadsASheetThroughTheSharedConnection) {
    // BukaKoneksiExcel returns 0 when the workbook opens and 1 when it cannot.
    EXPECT_EQ(BukaKoneksiExcel(satu), 0);
    ASSERT_TRUE(G::KoneksiExcel);
    EXPECT_EQ(G::KoneksiExcel->lembar(), QStringList{"Pelanggan"});
    // The requested columns are matched case-insensitively and returned in the order asked for, so
    // NAMA is column 0. A column the sheet lacks gives empty cells, the header row is not counted,
    // and "007" keeps its leading zeros.
    auto t = BukaRecordsetExcel(QStringLiteral("Select * From [Pelanggan]"), {"NAMA", "Kode", "Telpon"});
    ASSERT_TRUE(t);
    ASSERT_EQ(t->jumlahBaris(), 1);
    EXPECT_EQ(t->sel(0, 0), QStringLiteral("Ani"));
    EXPECT_EQ(t->sel(0, 1), QStringLiteral("007"));
    EXPECT_EQ(t->sel(0, 2), QString());
}

// The second workbook replaces the first: its sheet is no longer found, the message names the
// missing sheet, and sheet names match case-insensitively.
TEST_F(ExcelTest, ASecondWorkbookReplacesTheFirst) {
    ASSERT_EQ(BukaKoneksiExcel(satu), 0);
    ASSERT_EQ(BukaKoneksiExcel(dua), 0);
    EXPECT_EQ(G::KoneksiExcel->lembar(), QStringList{"Wilayah"});
    EXPECT_FALSE(BukaRecordsetExcel(QStringLiteral("Select * From [Pelanggan]")));
    EXPECT_TRUE(PesanKoneksiExcel().contains(QStringLiteral("Pelanggan")));
    auto t = BukaRecordsetExcel(QStringLiteral("select * from [wilayah]"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->jumlahBaris(), 2);
}

// With no connection no record set is given. A failed open drops the previous connection instead
// of keeping it, and leaves a message.
TEST_F(ExcelTest, AMissingFileOrNoConnectionGivesNoRecordSet) {
    EXPECT_FALSE(BukaRecordsetExcel(QStringLiteral("Select * From [Pelanggan]")));
    ASSERT_EQ(BukaKoneksiExcel(satu), 0);
    EXPECT_EQ(BukaKoneksiExcel(dir.filePath(QStringLiteral("tidakada.xls"))), 1);
    EXPECT_FALSE(G::KoneksiExcel);
    EXPECT_FALSE(PesanKoneksiExcel().isEmpty());
    EXPECT_FALSE(BukaRecordsetExcel(QStringLiteral("Select * From [Pelanggan]")));
}

// BacaLembarExcel reads from the workbook it is given and returns its table and message in a
// LembarExcel, so it can run on a thread without touching the shared connection. A missing sheet,
// a query other than a select, or a null workbook give no table and a message.
TEST_F(ExcelTest, ASheetReadOnAHandedWorkbookTouchesNoGlobal) {
    ASSERT_EQ(BukaKoneksiExcel(dua), 0);
    auto* bersama = G::KoneksiExcel.get();
    ASSERT_FALSE(BukaRecordsetExcel(QStringLiteral("Select * From [Pelanggan]")));
    const QString pesan = PesanKoneksiExcel();
    QString e;
    auto sendiri = bukukerja::BukuKerja::buka(satu, &test::tulisAngkaUji, &e);
    ASSERT_TRUE(sendiri) << e.toStdString();
    // Read on a thread of its own, as the import screen reads.
    LembarExcel baik, salah, buruk, tanpa;
    std::thread kerja([&] {
        baik = BacaLembarExcel(sendiri.get(), QStringLiteral("Select * From [Pelanggan]"), {"Nama"});
        salah = BacaLembarExcel(sendiri.get(), QStringLiteral("Select * From [Wilayah]"));
        buruk = BacaLembarExcel(sendiri.get(), QStringLiteral("Delete From [Pelanggan]"));
        tanpa = BacaLembarExcel(nullptr, QStringLiteral("Select * From [Pelanggan]"));
    });
    kerja.join();
    EXPECT_FALSE(tanpa.tabel);
    EXPECT_FALSE(tanpa.pesan.isEmpty());
    ASSERT_TRUE(baik.tabel);
    EXPECT_TRUE(baik.pesan.isEmpty());
    EXPECT_EQ(baik.tabel->sel(0, 0), QStringLiteral("Ani"));
    EXPECT_FALSE(salah.tabel);
    EXPECT_EQ(salah.pesan, bukukerja::pesanLembarTidakAda(QStringLiteral("Wilayah")));
    EXPECT_FALSE(buruk.tabel);
    EXPECT_FALSE(buruk.pesan.isEmpty());
    // The shared workbook and its message are as they were.
    EXPECT_EQ(G::KoneksiExcel.get(), bersama);
    EXPECT_EQ(PesanKoneksiExcel(), pesan);
}

// Only "Select * From [name]" yields a name, with keywords in any case. The name runs to the last
// closing bracket, so an inner "]" is kept; a column list or a name without brackets gives no
// value.
TEST(ExcelQuery, SheetNameOfTheQuery) {
    EXPECT_EQ(NamaLembarQuery(QStringLiteral("Select * From [Sheet1]")), QStringLiteral("Sheet1"));
    EXPECT_EQ(NamaLembarQuery(QStringLiteral("SELECT * FROM [a ] b]")), QStringLiteral("a ] b"));
    EXPECT_FALSE(NamaLembarQuery(QStringLiteral("Select Kode From [Sheet1]")));
    EXPECT_FALSE(NamaLembarQuery(QStringLiteral("Select * From Sheet1")));
}
