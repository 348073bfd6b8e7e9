/*
 * Tests the printed payment receipt. BuatStruk turns a DataStruk into a list of print steps; the
 * DataStruk holds the letterhead and footer lines, a bill row as a map, and values from the
 * payment screen. Mainkan plays those steps into a Cetakan of text lines and bold line indexes.
 * The helpers build a full receipt's data, and each test changes one part of it and compares the
 * resulting lines. The last test reads the letterhead and the bill from the database after a real
 * payment.
 */
#include "fixture.h"
#include "payment/bayartagihan.h"
#include "payment/struk.h"

#include <gtest/gtest.h>

namespace vandrel::test {
namespace {

using namespace vandrel::payment;

// Fills all 5 letterhead lines and all 8 footer lines, each numbered so that a dropped line shows.
KopStruk kopPenuh() {
    KopStruk k;
    for (int i = 0; i < 5; ++i) k.kop[i] = QStringLiteral("Kop %1").arg(i + 1);
    for (int i = 0; i < 8; ++i) k.kaki[i] = QStringLiteral("Kaki %1").arg(i + 1);
    return k;
}

// A paid bill. Levels 1 to 5 each use 2 units at i*100 with total i*200, level 6 is null, and the
// customer code carries blanks that the receipt trims.
QVariantMap tagihanLunas() {
    QVariantMap m;
    const std::pair<const char*, const char*> isi[] = {
        {"BulanTagihan", "1/15/2024"}, {"PelangganKode", " P001 "}, {"PelangganNama", "Budi"},
        {"PelangganAlamat", "Jl. Mawar 1"}, {"Golongan", "R1"}, {"GolonganNama", "Rumah Tangga"},
        {"MeterLama", "100"}, {"MeterBaru", "110"}, {"Volume", "10"},
        {"Beban", "2000"}, {"Sumbangan", "500"}, {"Total", "12500"},
        {"TanggalPembayaran", "2024-05-20 00:00:00"}, {"Pembayaran", "20000"}, {"Kembali", "7500"},
        {"Status", "Lunas"}};
    for (const auto& [k, v] : isi) m.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    for (int i = 1; i <= 5; ++i) {
        m.insert(QStringLiteral("Meter%1").arg(i), QStringLiteral("2"));
        m.insert(QStringLiteral("Harga%1").arg(i), QStringLiteral("%1").arg(i * 100));
        m.insert(QStringLiteral("Total%1").arg(i), QStringLiteral("%1").arg(i * 200));
    }
    m.insert(QStringLiteral("Meter6"), QVariant());
    m.insert(QStringLiteral("Harga6"), QVariant());
    m.insert(QStringLiteral("Total6"), QVariant());
    return m;
}

// The last two values are the months late and the fine, which the receipt prints as given.
DataStruk dataPenuh() { return {kopPenuh(), tagihanLunas(), QStringLiteral("9"), QStringLiteral("3"), QStringLiteral("7500")}; }

TEST(Struk, FullReceiptHasItsFortyThreeLines) {
    const Cetakan c = Mainkan(BuatStruk(dataPenuh()));
    const QString sep(40, u'-');
    // The expected receipt has 43 lines: five letterhead lines, the title between two seven-space
    // lines, the month, the customer block, six levels, the charges, the total with its amount in
    // words, the payment block and eight footer lines, with 40-dash rules between the blocks. The
    // TOTAL line is at index 27. Money amounts take dot thousands and a trailing ,- (12500 prints
    // as 12.500,-), and the null level 6 prints only its label.
    const QStringList harap = {
        "Kop 1", "Kop 2", "Kop 3", "Kop 4", "Kop 5", "       ", "NOTA PEMBAYARAN TAGIHAN", "       ",
        "Bulan    : JANUARI 2024", sep,
        "No. Rek  : P001", "Nama     : Budi", "Alamat   : Jl. Mawar 1", "Gol.     : R1 (Rumah Tangga)", sep,
        "Meter    : 100 - 110  (Volume: 10)",
        "Level 1  : 2 x 100 =  200 ", "Level 2  : 2 x 200 =  400 ", "Level 3  : 2 x 300 =  600 ",
        "Level 4  : 2 x 400 =  800 ", "Level 5  : 2 x 500 =  1000 ", "Level 6  :",
        "Beban    :  2000 ", "Sbgn     :  500 ", "Trlbt    : 3 bulan", "Denda    :  7500 ", sep,
        "TOTAL   : 12.500,-", "Dua Belas Ribu Lima Ratus", sep,
        "T.Bayar  : 20-05-2024", "Bayar    : 20.000,-", "Kembali  : 7.500,-", "Status   : Lunas", sep,
        "Kaki 1", "Kaki 2", "Kaki 3", "Kaki 4", "Kaki 5", "Kaki 6", "Kaki 7", "Kaki 8"};
    EXPECT_EQ(c.baris.size(), 43);
    EXPECT_EQ(c.baris, harap);
    EXPECT_EQ(c.tebal, (std::set<int>{27}));  // TOTAL, line 28
}

TEST(Struk, FontSizeArialBlackBoldOffAtTheStart) {
    const auto doc = BuatStruk(dataPenuh());
    ASSERT_GE(doc.size(), 5u);
    using J = cetak::Langkah::Jenis;
    // The receipt opens by setting sizes 7 and 9, the Arial font, black ink and bold off, in that
    // order.
    EXPECT_EQ(doc[0].jenis, J::Ukuran);
    EXPECT_EQ(doc[0].angka, 7);
    EXPECT_EQ(doc[1].angka, 9);
    EXPECT_EQ(doc[2].teks, "Arial");
    EXPECT_EQ(doc[3].warna, QColor(Qt::black));
    EXPECT_EQ(doc[4].jenis, J::Tebal);
    EXPECT_FALSE(doc[4].nyala);
}

TEST(Struk, EmptyLetterheadAndFooterLinesAreLeftOut) {
    DataStruk d = dataPenuh();
    // Empty and blank-only letterhead and footer lines are dropped rather than printed as blanks;
    // the rule before the footer stays.
    d.kop->kop[1] = QString();
    d.kop->kop[3] = QStringLiteral("  ");
    d.kop->kaki[1] = QString();
    for (int i = 3; i < 8; ++i) d.kop->kaki[i] = QString();
    const Cetakan c = Mainkan(BuatStruk(d));
    EXPECT_EQ(c.baris.mid(0, 4), (QStringList{"Kop 1", "Kop 3", "Kop 5", "       "}));
    EXPECT_EQ(c.baris.mid(c.baris.size() - 3), (QStringList{QString(40, u'-'), "Kaki 1", "Kaki 3"}));
}

TEST(Struk, NoSeparatorBeforeTheFooterWhenItsFirstLineIsEmpty) {
    DataStruk d = dataPenuh();
    // A blank first footer line drops the rule before the footer as well as the line itself. The
    // last eight lines are therefore the status line followed by Kaki 2 to Kaki 8.
    d.kop->kaki[0] = QStringLiteral(" ");
    const Cetakan c = Mainkan(BuatStruk(d));
    EXPECT_EQ(c.baris.mid(c.baris.size() - 8, 2), (QStringList{"Status   : Lunas", "Kaki 2"}));
}

TEST(Struk, WithoutBillOrLetterheadLabelsAndScreenValuesRemain) {
    // With no letterhead, index 3 is the month label, after the blank, title and blank lines. The
    // months late and the fine print exactly as given, negative values included.
    DataStruk d;
    d.terlambat = QStringLiteral("-2");
    d.denda = QStringLiteral("-5000");
    const Cetakan c = Mainkan(BuatStruk(d));
    EXPECT_EQ(c.baris.at(3), "Bulan    :");
    EXPECT_TRUE(c.baris.contains("Trlbt    : -2 bulan"));
    EXPECT_TRUE(c.baris.contains("Denda    : -5000 "));
    EXPECT_TRUE(c.baris.contains("TOTAL   :"));
    EXPECT_EQ(c.baris.last(), QString(40, u'-'));  // the footer's separator counts as met
}

// The class line keeps its form for a bill whose class columns hold no
// value (an imported bill): only number and money items of a null are left
// out.
TEST(Struk, TheClassLineKeepsItsFormForNullClassColumns) {
    const struct {
        QVariant golongan, nama;
        const char* baris;
    } kasus[] = {
        {QVariant(), QVariant(), "Gol.     :  ()"},
        {QStringLiteral(" R1 "), QVariant(), "Gol.     : R1 ()"},
        {QVariant(), QStringLiteral("Rumah Tangga"), "Gol.     :  (Rumah Tangga)"},
        {QStringLiteral("R1"), QStringLiteral("Rumah Tangga"), "Gol.     : R1 (Rumah Tangga)"},
    };
    // Index 13 is the class line. Blanks around the code are trimmed, and a null part leaves its
    // place empty inside the line's form.
    for (const auto& k : kasus) {
        SCOPED_TRACE(k.baris);
        DataStruk d = dataPenuh();
        d.tagihan->insert(QStringLiteral("Golongan"), k.golongan);
        d.tagihan->insert(QStringLiteral("GolonganNama"), k.nama);
        const Cetakan c = Mainkan(BuatStruk(d));
        ASSERT_EQ(c.baris.size(), 43);
        EXPECT_EQ(c.baris.at(13), k.baris);
    }
}

// An address of two lines prints on the receipt's one line, the break a blank.
TEST(Struk, AnAddressOfTwoLinesPrintsOnOneLine) {
    DataStruk d = dataPenuh();
    // The CRLF in the address becomes a single space.
    d.tagihan->insert(QStringLiteral("PelangganAlamat"), QStringLiteral("Jl. Melati No. 1\r\nRT 02/RW 01"));
    const Cetakan c = Mainkan(BuatStruk(d));
    ASSERT_EQ(c.baris.size(), 43);
    EXPECT_EQ(c.baris.at(12), "Alamat   : Jl. Melati No. 1 RT 02/RW 01");
}

TEST(Struk, EmptyLevelSixTextsPrintZeros) {
    DataStruk d = dataPenuh();
    // Empty strings, unlike nulls, print each level 6 value as 0.
    d.tagihan->insert(QStringLiteral("Meter6"), QString());
    d.tagihan->insert(QStringLiteral("Harga6"), QString());
    d.tagihan->insert(QStringLiteral("Total6"), QString());
    EXPECT_TRUE(Mainkan(BuatStruk(d)).baris.contains("Level 6  : 0 x 0 =  0 "));
}

class StrukDb : public BasisBayar {};

TEST_F(StrukDb, LetterheadAndBillAreReadWithBoundValues) {
    // The Header row supplies letterhead lines from Nilai01 and footer lines from Nilai11. Its
    // NULL Nilai02 reads as an absent line, not an empty one.
    jalan(QStringLiteral("INSERT INTO Pengaturan (Kode, Jenis, Nilai01, Nilai02, Nilai11) VALUES "
                         "('Header', 'Header', 'PDAM Tirta', NULL, 'Terima kasih')"));
    const auto k = BacaKopStruk(conn());
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->kop[0].value(), "PDAM Tirta");
    EXPECT_FALSE(k->kop[1].has_value());
    EXPECT_EQ(k->kaki[0].value(), "Terima kasih");

    golongan(QStringLiteral("R1"), QStringLiteral("0"));
    pelanggan(QStringLiteral("P001"), QStringLiteral("Budi"), QStringLiteral("Jl. Mawar 1"));
    tagihan(QStringLiteral("202405P001"), QStringLiteral("P001"), QStringLiteral("5/1/2024"), QStringLiteral("12500"));
    // Paying the whole bill makes the stored row Lunas, and BacaTagihanStruk then reads it back by
    // rowid.
    const auto r = BayarTagihan(conn(), {QStringLiteral("P001"), QStringLiteral("202405P001"),
                                         QStringLiteral("12500"), QDate(2024, 5, 20)});
    ASSERT_EQ(r.status, StatusBayar::Lunas) << r.pesan.toStdString();
    const auto t = BacaTagihanStruk(conn(), r.tagihanRowid);
    ASSERT_TRUE(t.has_value());
    const Cetakan c = Mainkan(BuatStruk({k, t, QStringLiteral("7"), r.hitung.terlambat, r.hitung.denda}));
    EXPECT_TRUE(c.baris.contains("TOTAL   : 12.500,-"));
    EXPECT_TRUE(c.baris.contains("Status   : Lunas"));
    EXPECT_TRUE(c.baris.contains("Level 6  :"));
    // The bill key is trimmed before lookup. A key made of quotes finds no bill, so it is bound as
    // a value and not spliced into the SQL.
    EXPECT_EQ(BacaTagihanStrukKode(conn(), QStringLiteral(" 202405P001 "))->value("Status"), "Lunas");
    EXPECT_FALSE(BacaTagihanStrukKode(conn(), QStringLiteral("' OR ''='")).has_value());
}

}  // namespace
}  // namespace vandrel::test
