/*
 * Tests the bill receipts. StrukTagihan prints a stub and a bill part; StrukTagihanTigaLevel and
 * StrukTagihanKecil print the other forms. Each lays out a DataStruk of one bill row and one
 * letterhead row. cetakUji prints through a cetak::PerekamCetak recorder and returns each line's
 * text and each item's font state, so tests check both layout and styling. tagihan() and kop()
 * supply rows with mixed-case column names and padded values, showing that reading ignores case
 * and trims. The last tests read both rows from a database with BacaDataStruk and check the number
 * and month forms.
 */
#include "dbtagihan.h"
#include "billing/simpan.h"
#include "billing/struk.h"
#include "core/format.h"
#include "platform/cetakrekam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace vandrel::billing {
namespace {

// A receipt as the printer seam lays it out (one column per character, one
// page): its lines as text, and which lines (from 1) hold an item printed in
// a given font state.
struct Tercetak {
    QStringList baris;
    std::vector<cetak::Penempatan> item;
    // Returns the 1-based lines where at least one item matches, so a line of mixed styles counts
    // if any item on it matches.
    std::set<int> barisDengan(const std::function<bool(const cetak::Gaya&)>& cocok) const {
        std::set<int> n;
        for (const auto& i : item)
            if (cocok(i.gaya)) n.insert(i.baris);
        return n;
    }
    // A one-element result shows the whole receipt used one font size.
    std::set<double> ukuran() const {
        std::set<double> u;
        for (const auto& i : item) u.insert(i.gaya.ukuran);
        return u;
    }
};
Tercetak cetakUji(const cetak::Dokumen& d) {
    // The recorder exists before Cetak runs and captures that print. The result takes its last
    // recorded lines and placed items.
    cetak::PerekamCetak rekam(1e9);
    EXPECT_TRUE(cetak::Cetak(d, QStringLiteral("uji")));
    return {rekam.barisTerakhir(), rekam.terakhir().item};
}
// The range includes both ends.
std::set<int> dari(int awal, int akhir) {
    std::set<int> n;
    for (int i = awal; i <= akhir; ++i) n.insert(i);
    return n;
}
// Only exact pure blue counts, not a near shade.
bool biru(const cetak::Gaya& g) { return g.warna == QColor(0, 0, 255); }
bool tebal(const cetak::Gaya& g) { return g.tebal; }
bool miring(const cetak::Gaya& g) { return g.miring; }

// Lower-case "total1", "MeterLAMA", the padded code and the leading zero in "01245" still print as
// 10000, 1200, P0001 and 1245. The negative Sumbangan and fractional Total test the number forms.
BarisData tagihan() {
    BarisData b;
    const QList<std::pair<const char*, const char*>> kolom = {
        {"BulanTagihan", "3/15/2024"}, {"PelangganKode", " P0001 "}, {"PelangganNama", "Budi "},
        {"PelangganAlamat", " Jl. Mawar 1"}, {"Wilayah", "W01"}, {"WilayahNama", "Kota"},
        {"Golongan", "G1"}, {"GolonganNama", "Rumah"}, {"MeterLAMA", "1200"}, {"MeterBaru", "01245"},
        {"Volume", "45"}, {"Meter1", "10"}, {"Harga1", "1000"}, {"total1", "10000"},
        {"Meter2", "10"}, {"Harga2", "1500"}, {"Total2", "15000"}, {"Meter3", "10"},
        {"Harga3", "2000"}, {"Total3", "20000"}, {"Meter4", "10"}, {"Harga4", "2500"},
        {"Total4", "25000"}, {"Meter5", "5"}, {"Harga5", "3000"}, {"Total5", "15000"},
        {"Beban", "5000"}, {"Sumbangan", "-1000"}, {"Total", "1234567.4"}};
    for (const auto& [k, v] : kolom) b.set(k, QString::fromUtf8(v));
    return b;
}

// The empty Nilai02 prints nothing, and the blank Nilai04 and empty Nilai14 are left out. The
// leading blanks of Nilai03 are kept.
BarisData kop() {
    BarisData b;
    const QList<std::pair<const char*, const char*>> kolom = {
        {"Nilai01", "PDAM Tirta"}, {"Nilai02", ""}, {"Nilai03", "  Jl. Air 3"}, {"Nilai04", "   "},
        {"Nilai05", "Telp 123"}, {"Nilai11", "Terima kasih"}, {"Nilai12", "Bayar tepat waktu"},
        {"Nilai13", "-"}, {"Nilai14", ""}};  // Nilai15 missing: that line is not printed
    for (const auto& [k, v] : kolom) b.set(k, QString::fromUtf8(v));
    return b;
}

TEST(Struk, TwoPartReceiptAsPrinted) {
    const QString garis(40, u'-');
    // The words come from Terbilang of the same total, trimmed, so the test pins placement rather
    // than wording.
    const QString kata = Terbilang(1234567.4).trimmed();
    ASSERT_FALSE(kata.isEmpty());
    const Tercetak c = cetakUji(StrukTagihan({tagihan(), kop()}, " 10abc"));
    EXPECT_EQ(c.baris, (QStringList{
        // The stub.
        garis, "Bulan    : MARET 2024", "No. Rek  : P0001", "Nama     : Budi", "Alamat   : Jl. Mawar 1",
        "Wilayah  : W01 (Kota)", "Gol.     : G1 (Rumah)", "TOTAL   : 1.234.567,-", garis,
        // The bill: the letterhead (an empty line prints nothing, a blank
        // fourth line is left out), the customer, the levels, the total in
        // figures and words, the footer.
        "PDAM Tirta", "  Jl. Air 3", "Telp 123", garis, "Bulan    : MARET 2024", garis, "No.Rek   : P0001",
        "Nama     : Budi", "Alamat   : Jl. Mawar 1", "Wilayah  : W01 (Kota)", "Gol.     : G1 (Rumah)", garis,
        "Meter    : 1200 - 1245  (Volume: 45)", "Level 1  : 10 x 1000 =  10000 ", "Level 2  : 10 x 1500 =  15000 ",
        "Level 3  : 10 x 2000 =  20000 ", "Level 4  : 10 x 2500 =  25000 ", "Level 5  : 5 x 3000 =  15000 ",
        "Beban    :  5000 ", "Sbgn     : -1000 ", garis, "TOTAL   : 1.234.567,-", kata, garis, "Terima kasih",
        "Bayar tepat waktu", "-"}));
    EXPECT_EQ(c.barisDengan(biru), dari(1, 9));
    EXPECT_EQ(c.barisDengan(tebal), (std::set<int>{8, 31}));
    EXPECT_TRUE(c.barisDengan(miring).empty());
    EXPECT_EQ(c.ukuran(), std::set<double>{10});  // the size box read as its leading number
}

// An address of two lines prints on each part's one line, the break a blank.
TEST(Struk, AnAddressOfTwoLinesPrintsOnOneLine) {
    BarisData b = tagihan();
    // The CRLF inside the address is replaced by a single blank.
    b.set("PelangganAlamat", QStringLiteral("Jl. Melati No. 1\r\nRT 02/RW 01"));
    const Tercetak c = cetakUji(StrukTagihan({b, kop()}, "10"));
    EXPECT_EQ(c.baris.count(QStringLiteral("Alamat   : Jl. Melati No. 1 RT 02/RW 01")), 2) << c.baris.join(u'\n').toStdString();
    // Index 5 is the sixth line. Wilayah being there shows the address took one line.
    EXPECT_EQ(c.baris.at(5), "Wilayah  : W01 (Kota)");
}

TEST(Struk, MissingBillAndLetterheadLeaveValuesAndLinesOut) {
    const QString garis(40, u'-');
    // With both rows empty, every label prints without a value. The letterhead, the words and the
    // footer are left out, and "\x01" reads as a size of 0.
    const Tercetak c = cetakUji(StrukTagihan({BarisData(), BarisData()}, "\x01"));
    EXPECT_EQ(c.baris, (QStringList{
        garis, "Bulan    :", "No. Rek  :", "Nama     :", "Alamat   :", "Wilayah  :", "Gol.     :", "TOTAL   :",
        garis, garis, "Bulan    :", garis, "No.Rek   :", "Nama     :", "Alamat   :", "Wilayah  :", "Gol.     :",
        garis, "Meter    :", "Level 1  :", "Level 2  :", "Level 3  :", "Level 4  :", "Level 5  :", "Beban    :",
        "Sbgn     :", garis, "TOTAL   :", garis}));
    EXPECT_EQ(c.ukuran(), std::set<double>{7});  // the printer keeps 7 for a size of 0
}

TEST(Struk, ZeroTotalPrintsNoWords) {
    BarisData b = tagihan();
    b.set("Total", "0");
    // With an empty letterhead there is no footer, so the closing rule follows the total directly.
    const QStringList s = cetakUji(StrukTagihan({b, BarisData()}, "7")).baris;
    EXPECT_EQ(s.count("TOTAL   : 0,-"), 2);
    const int t = static_cast<int>(s.lastIndexOf("TOTAL   : 0,-"));
    EXPECT_EQ(s.mid(t + 1), QStringList{QString(40, u'-')});  // no words before the closing rule
}

TEST(Struk, ThreeLevelReceiptAsPrinted) {
    // This form takes no size argument yet prints at 10. Its rule is 150 characters wide.
    const QString garis(150, u'-');
    const QString kata = Terbilang(1234567.4).trimmed();
    const Tercetak c = cetakUji(StrukTagihanTigaLevel({tagihan(), kop()}));
    EXPECT_EQ(c.baris, (QStringList{
        // The stub, then four blank lines before the bill.
        "   ", garis, "Bulan        : MARET 2024", "No. Rek      : P0001", "Nama         : Budi",
        "Alamat       : Jl. Mawar 1", "Wilayah      : W01 (Kota)", "Golongan     : G1 (Rumah)",
        "TOTAL       : 1.234.567,-", garis, "   ", "   ", "   ", "   ",
        "PDAM Tirta", "  Jl. Air 3", "Telp 123", garis, "Bulan        : MARET 2024", garis,
        "No. Rek      : P0001", "Nama         : Budi", "Alamat       : Jl. Mawar 1", "Wilayah      : W01 (Kota)",
        "Golongan     : G1 (Rumah)", garis, "Meter        : 1200 - 1245  (Volume: 45)",
        "Level 1      : 10 x 1000 =  10000 ", "Level 2      : 10 x 1500 =  15000 ",
        "Level 3      : 10 x 2000 =  20000 ", "Beban        :  5000 ", "Sumbangan    : -1000 ", garis,
        "TOTAL       : 1.234.567,-", kata, garis, "Terima kasih", "Bayar tepat waktu", "-"}));
    EXPECT_EQ(c.barisDengan(miring), dari(1, 10));  // the stub
    EXPECT_EQ(c.barisDengan(biru), dari(1, 14));    // the stub and the blank lines after it
    EXPECT_EQ(c.barisDengan(tebal), (std::set<int>{9, 34}));
    EXPECT_EQ(c.ukuran(), std::set<double>{10});
}

TEST(Struk, SingleCopyReceiptAsPrinted) {
    const QString garis(55, u'-');
    const QString kata = Terbilang(1234567.4).trimmed();
    const Tercetak c = cetakUji(StrukTagihanKecil({tagihan(), kop()}));
    EXPECT_EQ(c.baris, (QStringList{
        "PDAM Tirta", "  Jl. Air 3", "Telp 123", "       ", "         TAGIHAN REKENING AIR", "       ",
        "Bulan    : MARET 2024", garis, "No. Rek  : P0001", "Nama     : Budi", "Alamat   : Jl. Mawar 1",
        "Wilayah  : W01 (Kota)", "Golongan : G1 (Rumah)", garis, "Meter    : 1200 - 1245  (Volume: 45)",
        "Level 1  : 10 x 1000 =  10000 ", "Level 2  : 10 x 1500 =  15000 ", "Level 3  : 10 x 2000 =  20000 ",
        "Level 4  : 10 x 2500 =  25000 ", "Level 5  : 5 x 3000 =  15000 ", "Beban    :  5000 ",
        "Sumbangan: -1000 ", garis, "TOTAL       : 1.234.567,-", kata, garis, "Terima kasih",
        "Bayar tepat waktu", "-"}));
    EXPECT_TRUE(c.barisDengan(biru).empty());
    EXPECT_EQ(c.barisDengan(tebal), std::set<int>{24});
    EXPECT_EQ(c.ukuran(), std::set<double>{10});

    // The three-level form: three levels, the labels wider.
    const QStringList tiga = cetakUji(StrukTagihanKecil({tagihan(), kop()}, true)).baris;
    EXPECT_TRUE(tiga.contains("Level 3      : 10 x 2000 =  20000 ")) << tiga.join('\n').toStdString();
    EXPECT_TRUE(tiga.contains("Sumbangan    : -1000 ")) << tiga.join('\n').toStdString();
    EXPECT_FALSE(tiga.join('\n').contains("Level 4"));
    // Counts the lines that have ": " at column i, which shows where the labels end.
    auto titikDi = [&tiga](int i) {
        return std::count_if(tiga.begin(), tiga.end(), [i](const QString& l) { return l.mid(i, 2) == ": "; });
    };
    EXPECT_EQ(titikDi(13), 12);  // 6 customer lines, meter, 3 levels, 2 charges
    EXPECT_EQ(titikDi(12), 1);   // the total
}

TEST(Struk, ReadsBothRowsWithBoundValues) {
    test::DbTagihan db;
    db.golongan("G1", {"Rumah", "10", "20", "30", "40", "1", "1", "1", "1", "1", "0", "0"});
    db.pelanggan("O'Neil", "Neil", "Jl", "G1", "0");
    // The key saved is 202408O'Neil. The read below asks for it in lower case.
    ASSERT_TRUE(SimpanBacaan(db.conn(), {QDate(2024, 8, 1), QDate(2024, 8, 9), "O'Neil", "0", "12"}).ok());
    ASSERT_TRUE(db.conn().exec("INSERT INTO Pengaturan (Kode, Jenis, Nilai01) VALUES ('Header', 'Header', 'Kop')"));
    // Finding the bill by "202408o'neil" shows the key is compared ignoring case and bound despite
    // the apostrophe.
    const DataStruk d = BacaDataStruk(db.conn(), "202408o'neil");
    ASSERT_TRUE(d.tagihan.ada());
    // Column names also read ignoring case.
    EXPECT_EQ(d.tagihan.teks("total1"), "10");
    EXPECT_EQ(d.kop.teks("nilai01"), "Kop");
    const QStringList s = cetakUji(StrukTagihan(d, "7")).baris;
    EXPECT_EQ(s.count("Bulan    : AGUSTUS 2024"), 2);
    EXPECT_TRUE(s.contains("Kop"));
    // A key with no bill gives an empty bill row rather than a failure.
    EXPECT_FALSE(BacaDataStruk(db.conn(), "202409O'Neil").tagihan.ada());
}

TEST(Struk, ValueForms) {
    // A non-negative number gets a blank on each side; a negative one gets a blank only after.
    EXPECT_EQ(AngkaCetak(750), " 750 ");
    EXPECT_EQ(AngkaCetak(-2.5), "-2.5 ");
    EXPECT_EQ(AngkaCetak(0), " 0 ");
    // Month/day/year, ISO and day-month-name dates all read into the Indonesian month name in
    // capitals with the year. Text that is no date gives nullopt.
    EXPECT_EQ(BentukBulan("5/31/2024"), "MEI 2024");
    // An imported bill's month in another form reads by the same date rule.
    EXPECT_EQ(BentukBulan("2024-11-01"), "NOVEMBER 2024");
    EXPECT_EQ(BentukBulan(" 1-Nov-2024 "), "NOVEMBER 2024");
    EXPECT_FALSE(BentukBulan("kemarin").has_value());
}

}  // namespace
}  // namespace vandrel::billing
