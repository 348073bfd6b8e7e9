/*
 * Tests of the print module: the layout of a document of steps into placed texts, the recorder
 * that stands in for the printer, and PDF output. In the layout tests, `tata` puts each document
 * through `tataLetak` with the fixed metrics, and `cocok` compares every placement field by field.
 * The recorder tests hold a `PerekamCetak` alive while `Cetak` runs; once it is gone, `Cetak`
 * prints to the file named by `VANDREL_PRINT_PDF`, or with no printer to a PDF it makes and opens.
 * The last test checks that `pasangFontPengganti` resolves the named faces.
 */
#include "platform/cetak.h"
#include "platform/cetakrekam.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace vandrel;
using namespace vandrel::cetak;
using L = Langkah;

namespace {

// Size 10 under MetrikTetap: a column is 5 wide, a line 10 high.
std::vector<Penempatan> tata(const Dokumen& dok, double tinggiHalaman = 1000) {
    // The document is prefixed with size 10 so every case starts from one style: a 5-wide column
    // and a 10-high line. A page 1000 high keeps the cases on page 1 unless they pass a height.
    Dokumen semua{L::ukuran(10)};
    semua.insert(semua.end(), dok.begin(), dok.end());
    return tataLetak(semua, MetrikTetap(), tinggiHalaman);
}

struct Tempat {
    int halaman, baris;
    double x, y;
    QString teks;
};

// A failing ASSERT_EQ here returns from this helper only, so every caller wraps it in
// ASSERT_NO_FATAL_FAILURE; otherwise a size mismatch would go on to index past the end.
void cocok(const std::vector<Penempatan>& hasil, const std::vector<Tempat>& harap) {
    ASSERT_EQ(hasil.size(), harap.size());
    for (std::size_t i = 0; i < harap.size(); ++i) {
        SCOPED_TRACE(harap[i].teks.toStdString());
        EXPECT_EQ(hasil[i].halaman, harap[i].halaman);
        EXPECT_EQ(hasil[i].baris, harap[i].baris);
        EXPECT_DOUBLE_EQ(hasil[i].x, harap[i].x);
        EXPECT_DOUBLE_EQ(hasil[i].y, harap[i].y);
        EXPECT_EQ(hasil[i].teks, harap[i].teks);
    }
}

}  // namespace

TEST(CetakModel, ColumnsStartOneAverageWidthApartAndColumnZeroIsColumnOne) {
    ASSERT_NO_FATAL_FAILURE(cocok(tata({L::item(0, "a"), L::item(1, "b"), L::item(3, "c"), L::item(12, "d")}),
          {{1, 1, 0, 0, "a"}, {1, 2, 0, 10, "b"}, {1, 2, 10, 10, "c"}, {1, 2, 55, 10, "d"}}));
}

TEST(CetakModel, ItemLeftOfThePositionGoesToItsColumnOnTheNextLine) {
    // "Wilayah" reaches column 8; ":" at column 10 stays, a value at column 5
    // after "ABCDEFGHIJ" (past column 5) moves down; at exactly the column it stays.
    ASSERT_NO_FATAL_FAILURE(cocok(tata({L::item(0, "Wilayah"), L::item(10, ":"), L::item(0, "ABCDEFGHIJ"), L::item(5, "x"),
                L::item(0, "abcd"), L::item(5, "y")}),
          {{1, 1, 0, 0, "Wilayah"},
           {1, 1, 45, 0, ":"},
           {1, 2, 0, 10, "ABCDEFGHIJ"},
           {1, 3, 20, 20, "x"},
           {1, 4, 0, 30, "abcd"},
           {1, 4, 20, 30, "y"}}));
}

TEST(CetakModel, EmptyItemsPrintNothingAndLeaveNoBlankLine) {
    // An empty item at column 0 first on the page moves nothing; after a
    // printed line it takes the position to the next line, where the next
    // column-0 item prints. Blanks do make a line.
    ASSERT_NO_FATAL_FAILURE(cocok(tata({L::item(0, ""), L::item(0, "satu"), L::item(0, ""), L::item(0, "tiga"),
                L::item(0, "   "), L::item(0, "lima")}),
          {{1, 1, 0, 0, "satu"}, {1, 2, 0, 10, "tiga"}, {1, 3, 0, 20, "   "}, {1, 4, 0, 30, "lima"}}));
    // An empty value leaves its line with label and colon only.
    ASSERT_NO_FATAL_FAILURE(cocok(tata({L::item(0, "Alamat"), L::item(10, ":"), L::item(12, ""), L::item(0, "Wilayah")}),
          {{1, 1, 0, 0, "Alamat"}, {1, 1, 45, 0, ":"}, {1, 2, 0, 10, "Wilayah"}}));
}

// A value of several lines (an address) prints on its one line, each line
// break a blank, and the next item follows it there.
TEST(CetakModel, ALineBreakInAnItemPrintsAsABlank) {
    const struct {
        const char* teks;
        const char* tercetak;
    } kasus[] = {
        {"Jl. Melati No. 1\r\nRT 02/RW 01", "Jl. Melati No. 1 RT 02/RW 01"},
        {"Jl. Melati No. 1\nRT 02/RW 01", "Jl. Melati No. 1 RT 02/RW 01"},
        {"Jl. Melati No. 1\rRT 02/RW 01", "Jl. Melati No. 1 RT 02/RW 01"},
        {"a\r\n\r\nb\n", "a  b "},
        {"tanpa baris", "tanpa baris"},
    };
    for (const auto& k : kasus) {
        SCOPED_TRACE(k.teks);
        const QString tercetak = QString::fromLatin1(k.tercetak);
        // "Alamat" ends at 30, so the value at column 12 prints at x 55 on the same line. CR LF, a
        // lone LF and a lone CR each become one blank, so "a\r\n\r\nb\n" prints two blanks between
        // the letters and one after.
        ASSERT_NO_FATAL_FAILURE(cocok(tata({L::item(0, "Alamat"), L::item(12, QString::fromLatin1(k.teks)),
                                            L::item(0, "Wilayah")}),
                                      {{1, 1, 0, 0, "Alamat"}, {1, 1, 55, 0, tercetak}, {1, 2, 0, 10, "Wilayah"}}));
    }
}

TEST(CetakModel, BarisEndsTheLineAndLinesFollowTheFontInUse) {
    ASSERT_NO_FATAL_FAILURE(cocok(tata({L::item(0, "a"), L::baris(), L::baris(), L::ukuran(20), L::item(3, "b"),
                L::item(0, "c")}),
          {{1, 1, 0, 0, "a"}, {1, 3, 0 + 20, 20, "b"}, {1, 4, 0, 40, "c"}}));
}

// A fourth line would span y 30 to 40, past 35, so "4" starts page 2. `halamanBaru` then opens
// page 3, where column 4 is x 15.
TEST(CetakModel, PastTheBottomANewPageBegins) {
    // Lines 10 high on a page 35 high: three lines a page.
    ASSERT_NO_FATAL_FAILURE(cocok(tata({L::item(0, "1"), L::item(0, "2"), L::item(0, "3"), L::item(0, "4"),
                L::halamanBaru(), L::item(4, "5")},
               35),
          {{1, 1, 0, 0, "1"}, {1, 2, 0, 10, "2"}, {1, 3, 0, 20, "3"}, {2, 1, 0, 0, "4"},
           {3, 1, 15, 0, "5"}}));
}

TEST(CetakModel, ARefusedSizeKeepsTheSizeInForce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, a negative size, NaN and infinity are each ignored, leaving size 7 in force.
    for (double refused : {0.0, -3.0, nan, inf}) {
        TataBaris t(MetrikTetap(), 1000);
        t.terapkan(L::ukuran(7));
        t.terapkan(L::ukuran(refused));
        EXPECT_EQ(t.gaya().ukuran, 7) << refused;
    }
}

TEST(CetakRekam, RecordsStylesAndLinesAsText) {
    // While `rekam` exists, `Cetak` hands its document to it rather than to a printer.
    PerekamCetak rekam;
    const QColor biru(0, 0, 255);
    ASSERT_TRUE(Cetak({L::font("Arial"), L::ukuran(7), L::warnaTeks(biru), L::item(0, "-----"),
                       L::tebal(true), L::item(0, "TOTAL"), L::item(9, ":"), L::item(11, "1.000,-"),
                       L::tebal(false), L::miring(true), L::garisBawah(true),
                       L::warnaTeks(Qt::black), L::item(0, "seribu")},
                      "Struk"));
    ASSERT_EQ(rekam.dokumen().size(), 1u);
    const DokumenTercetak& d = rekam.terakhir();
    EXPECT_EQ(d.judul, "Struk");
    // Only `item` steps are recorded; font, size, colour and emphasis steps only change the style
    // the later items carry.
    ASSERT_EQ(d.item.size(), 5u);
    EXPECT_EQ(d.item[0].gaya, (Gaya{"Arial", 7, false, false, false, biru}));
    EXPECT_EQ(d.item[3].gaya, (Gaya{"Arial", 7, true, false, false, biru}));
    EXPECT_EQ(d.item[3].kolom, 11);
    EXPECT_EQ(d.item[4].gaya, (Gaya{"Arial", 7, false, true, true, QColor(Qt::black)}));
    // The recorded line puts each item at its 1-based column: ":" at 9 follows "TOTAL" and three
    // blanks, and "1.000,-" at 11 follows ": ".
    EXPECT_EQ(rekam.barisTerakhir(), QStringList({"-----", "TOTAL   : 1.000,-", "seribu"}));
}

TEST(CetakRekam, FailureIsPassedOnAndTheRealPrinterComesBack) {
    {
        PerekamCetak rekam;
        // With `hasil` false the recorder reports failure, and `Cetak` returns it.
        rekam.hasil = false;
        EXPECT_FALSE(Cetak({L::item(0, "x")}, "x"));
    }
    // With the recorder gone, a file named by VANDREL_PRINT_PDF is written.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("a.pdf");
    // The variable is set only around the call and unset before the checks.
    qputenv("VANDREL_PRINT_PDF", pdf.toUtf8());
    EXPECT_TRUE(Cetak({L::item(0, "x")}, "x"));
    qunsetenv("VANDREL_PRINT_PDF");
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

TEST(CetakPdf, WritesTheTextsToTheNamedFile) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("struk.pdf");
    qputenv("VANDREL_PRINT_PDF", pdf.toUtf8());
    Dokumen dok{L::font("Arial"), L::ukuran(10), L::item(0, "TAGIHAN REKENING AIR"),
                L::item(0, "Nama"), L::item(10, ":"), L::item(12, "Budi <b>& Ani</b>"),
                L::halamanBaru(), L::item(0, "halaman dua")};
    const bool ok = Cetak(dok, "Struk");
    qunsetenv("VANDREL_PRINT_PDF");
    ASSERT_TRUE(ok);
    const QString teks = test::teksPdf(pdf);
    EXPECT_TRUE(teks.contains("TAGIHAN REKENING AIR")) << teks.toStdString();
    EXPECT_TRUE(teks.contains("Budi <b>& Ani</b>")) << teks.toStdString();  // plain text
    EXPECT_TRUE(teks.contains("halaman dua"));
    // The extracted text carries one form feed per page, so two mean the page break gave a second
    // page.
    EXPECT_EQ(teks.count(u'\f'), 2);  // two pages
}

TEST(CetakPdf, AnUnwritableFileIsToldAndGivesFalse) {
    test::ScriptedPesan pesan;
    QTemporaryDir dir;
    // The folders in this path do not exist, so the PDF cannot be created.
    const QString pdf = dir.filePath("tidak/ada/struk.pdf");
    qputenv("VANDREL_PRINT_PDF", pdf.toUtf8());
    const bool ok = Cetak({L::item(0, "x")}, "Struk");
    qunsetenv("VANDREL_PRINT_PDF");
    EXPECT_FALSE(ok);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, "Dokumen tidak dapat ditulis ke file PDF:\n" + pdf);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(CetakPdf, WithoutAPrinterATimeStampedPdfIsMadeAndOpened) {
    // These cases take the path used when no default printer is found, so they skip on a machine
    // that has one.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
    test::TempHome home;
    test::RecordingShell shell;
    // Both calls see the same second: the title's blank becomes "_", the time is written as
    // yyyyMMdd-HHmmss, and the second file, whose name is taken, gets "-2".
    test::FixedClock jam(QDateTime(QDate(2024, 8, 1), QTime(9, 5, 7)));
    ASSERT_TRUE(Cetak({L::item(0, "NOTA")}, "Struk Bayar"));
    ASSERT_TRUE(Cetak({L::item(0, "NOTA")}, "Struk Bayar"));
    const QString folder = QDir(home.path()).filePath("pdf");
    EXPECT_EQ(shell.dibuka, QStringList({folder + "/Struk_Bayar-20240801-090507.pdf",
                                         folder + "/Struk_Bayar-20240801-090507-2.pdf"}));
    EXPECT_TRUE(test::teksPdf(shell.dibuka.value(0)).contains("NOTA"));
}

TEST(CetakPdf, AReceiptPdfNothingOpensSaysWhereItWasWritten) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
    test::TempHome home;
    test::RecordingShell shell;
    test::ScriptedPesan pesan;
    // The shell fails to open the file, so the user is told where it was written instead.
    shell.hasil = false;
    ASSERT_TRUE(Cetak({L::item(0, "NOTA")}, "Struk Bayar"));
    ASSERT_EQ(shell.dibuka.size(), 1);
    EXPECT_TRUE(QFileInfo(shell.dibuka.first()).size() > 0);
    ASSERT_EQ(pesan.shown().size(), 1u);
    // The message ends with a CR LF and the path in native separators.
    EXPECT_TRUE(pesan.last().teks.endsWith("File telah ditulis di:\r\n" +
                                           QDir::toNativeSeparators(shell.dibuka.first())));
}

TEST(CetakFont, ArialResolvesToAMetricCompatibleFace) {
    // The replacement faces are installed before any QFontInfo query. Arial Black must still come
    // out at least bold.
    pasangFontPengganti();
    EXPECT_EQ(QFontInfo(QFont("Arial")).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(QFont("Tahoma")).family(), "Liberation Sans");
    QFont judul("Arial Black");
    judul.setWeight(QFont::Black);
    EXPECT_GE(QFontInfo(judul).weight(), static_cast<int>(QFont::Bold));
}
