#include "bantu.h"
#include "billing/simpan.h"
#include "billing/struk.h"
#include "core/format.h"

#include <gtest/gtest.h>

namespace vandrel::billing {
namespace {

// The steps as short texts: "size 7", "font Arial", "bold 1", "italic 0",
// "colour #0000ff", "@12 text".
QStringList langkah(const cetak::Dokumen& d) {
    QStringList out;
    for (const auto& l : d) {
        using J = cetak::Langkah::Jenis;
        switch (l.jenis) {
        case J::Font: out << "font " + l.teks; break;
        case J::Ukuran: out << QString("size %1").arg(l.angka); break;
        case J::Tebal: out << QString("bold %1").arg(l.nyala); break;
        case J::Miring: out << QString("italic %1").arg(l.nyala); break;
        case J::GarisBawah: out << QString("underline %1").arg(l.nyala); break;
        case J::Warna: out << "colour " + l.warna.name(); break;
        case J::Item: out << QString("@%1 %2").arg(l.kolom).arg(l.teks); break;
        case J::Baris: out << "newline"; break;
        case J::HalamanBaru: out << "page"; break;
        }
    }
    return out;
}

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

BarisData kop() {
    BarisData b;
    const QList<std::pair<const char*, const char*>> kolom = {
        {"Nilai01", "PDAM Tirta"}, {"Nilai02", ""}, {"Nilai03", "  Jl. Air 3"}, {"Nilai04", "   "},
        {"Nilai05", "Telp 123"}, {"Nilai11", "Terima kasih"}, {"Nilai12", "Bayar tepat waktu"},
        {"Nilai13", "-"}, {"Nilai14", ""}};  // Nilai15 missing: that line is not printed
    for (const auto& [k, v] : kolom) b.set(k, QString::fromUtf8(v));
    return b;
}

QStringList label(const QString& l, const QString& nilai, int titik = 10, int kolom = 12) {
    return {"@0 " + l, QString("@%1 :").arg(titik), QString("@%1 %2").arg(kolom).arg(nilai)};
}

TEST(Struk, TwoPartReceiptStepByStep) {
    const QString rule = "@0 " + QString(40, '-');
    const QString kata = Terbilang(1234567.4).trimmed();
    ASSERT_FALSE(kata.isEmpty());
    QStringList e = {"size 7", "size 10", "font Arial", "colour #000000", "bold 0", "italic 0", "colour #0000ff",
                     rule};
    e << label("Bulan", "MARET 2024") << label("No. Rek", "P0001") << label("Nama", "Budi")
      << label("Alamat", "Jl. Mawar 1") << label("Wilayah", "W01 (Kota)") << label("Gol.", "G1 (Rumah)")
      << "bold 1" << "@0 TOTAL" << "@9 :" << "@11 1.234.567,-" << "bold 0" << rule << "italic 0"
      << "colour #000000" << "@0 PDAM Tirta" << "@0 " << "@0   Jl. Air 3" << "@0 Telp 123" << rule;
    e << label("Bulan", "MARET 2024") << rule << label("No.Rek", "P0001") << label("Nama", "Budi")
      << label("Alamat", "Jl. Mawar 1") << label("Wilayah", "W01 (Kota)") << label("Gol.", "G1 (Rumah)") << rule
      << label("Meter", "1200 - 1245  (Volume: 45)") << label("Level 1", "10 x 1000 =  10000 ")
      << label("Level 2", "10 x 1500 =  15000 ") << label("Level 3", "10 x 2000 =  20000 ")
      << label("Level 4", "10 x 2500 =  25000 ") << label("Level 5", "5 x 3000 =  15000 ")
      << label("Beban", " 5000 ") << label("Sbgn", "-1000 ") << rule << "bold 1" << "@0 TOTAL" << "@9 :"
      << "@11 1.234.567,-" << "bold 0" << "@0 " + kata << rule << "@0 Terima kasih" << "@0 Bayar tepat waktu"
      << "@0 -";
    EXPECT_EQ(langkah(StrukTagihan({tagihan(), kop()}, " 10abc")), e);
}

TEST(Struk, MissingBillAndLetterheadLeaveValuesAndLinesOut) {
    const QStringList s = langkah(StrukTagihan({BarisData(), BarisData()}, "\x01"));
    EXPECT_EQ(s.mid(0, 2), (QStringList{"size 7", "size 0"}));  // the printer keeps 7 for a size of 0
    EXPECT_EQ(s.count("@0 TOTAL"), 2);
    EXPECT_EQ(s.count("@9 :"), 2);
    EXPECT_EQ(s.count("@10 :"), 20);
    for (const QString& x : s) EXPECT_FALSE(x.startsWith("@11") || x.startsWith("@12")) << x.toStdString();
    // The stub's closing rule is followed by the full bill's first rule.
    const int i = s.indexOf("colour #000000", 4);
    EXPECT_EQ(s.value(i - 2), "@0 " + QString(40, '-'));
    EXPECT_EQ(s.value(i + 1), "@0 " + QString(40, '-'));
    EXPECT_EQ(s.last(), "@0 " + QString(40, '-'));
}

TEST(Struk, ZeroTotalPrintsNoWords) {
    BarisData b = tagihan();
    b.set("Total", "0");
    const QStringList s = langkah(StrukTagihan({b, BarisData()}, "7"));
    EXPECT_EQ(s.count("@11 0,-"), 2);
    EXPECT_EQ(s.count("@0 "), 1);  // the empty words item only
}

TEST(Struk, ThreeLevelReceipt) {
    const QString rule = "@0 " + QString(150, '-');
    const QStringList s = langkah(StrukTagihanTigaLevel({tagihan(), kop()}));
    EXPECT_EQ(s.mid(0, 8), (QStringList{"size 10", "font Arial", "colour #000000", "bold 0", "italic 1",
                                        "colour #0000ff", "@0    ", rule}));
    EXPECT_EQ(s.count("size 10"), 1);
    EXPECT_EQ(s.filter(QRegularExpression("^size")).size(), 1);
    // Stub closing rule, italic off, four blank lines, italic off, black, letterhead.
    const int i = s.indexOf("@0 PDAM Tirta");
    EXPECT_EQ(s.mid(i - 9, 9), (QStringList{"bold 0", rule, "italic 0", "@0    ", "@0    ", "@0    ", "@0    ",
                                            "italic 0", "colour #000000"}));
    EXPECT_EQ(s.count("@0 No. Rek"), 2);
    EXPECT_EQ(s.count("@0 Golongan"), 2);
    EXPECT_EQ(s.count("@0 Sumbangan"), 1);
    EXPECT_EQ(s.count("@13 :"), 2);
    EXPECT_EQ(s.count("@15 1.234.567,-"), 2);
    EXPECT_TRUE(s.contains("@16 10 x 2000 =  20000 "));
    EXPECT_FALSE(s.contains("@0 Level 4") || s.contains("@0 Level 5") || s.contains("@0 Gol.") ||
                 s.contains("@0 Sbgn") || s.contains("@10 :"));
    EXPECT_EQ(s.count("@14 :"), 2 * 6 + 1 + 3 + 2);  // 6 label lines twice, meter, 3 levels, charges
}

TEST(Struk, SingleCopyReceipt) {
    const QString sep = "@0 " + QString(55, '-');
    const QStringList s = langkah(StrukTagihanKecil({tagihan(), kop()}));
    EXPECT_EQ(s.mid(0, 11), (QStringList{"font Arial", "size 10", "bold 0", "colour #000000", "@0 PDAM Tirta",
                                         "@0 ", "@0   Jl. Air 3", "@0 Telp 123", "@0        ",
                                         "@0          TAGIHAN REKENING AIR", "@0        "}));
    EXPECT_EQ(s.count(sep), 4);
    EXPECT_TRUE(s.contains("@0 Level 5"));
    EXPECT_EQ(s.count("@0 Golongan") + s.count("@0 Sumbangan"), 2);
    const int t = s.indexOf("@0 TOTAL");
    EXPECT_EQ(s.mid(t - 1, 5), (QStringList{"bold 1", "@0 TOTAL", "@13 :", "@15 1.234.567,-", "bold 0"}));
    EXPECT_EQ(s.count("@10 :"), 14);  // 6 customer lines, meter, 5 levels, 2 charges

    const QStringList tiga = langkah(StrukTagihanKecil({tagihan(), kop()}, true));
    EXPECT_EQ(tiga.count("@14 :"), 12);
    EXPECT_EQ(tiga.count("@13 :"), 1);
    EXPECT_FALSE(tiga.contains("@0 Level 4"));
}

TEST(Struk, ReadsBothRowsWithBoundValues) {
    test::DbTagihan db;
    db.golongan("G1", {"Rumah", "10", "20", "30", "40", "1", "1", "1", "1", "1", "0", "0"});
    db.pelanggan("O'Neil", "Neil", "Jl", "G1", "0");
    ASSERT_TRUE(SimpanBacaan(db.conn(), {QDate(2024, 8, 1), QDate(2024, 8, 9), "O'Neil", "0", "12"}).ok());
    ASSERT_TRUE(db.conn().exec("INSERT INTO Pengaturan (Kode, Jenis, Nilai01) VALUES ('Header', 'Header', 'Kop')"));
    const DataStruk d = BacaDataStruk(db.conn(), "202408o'neil");
    ASSERT_TRUE(d.tagihan.ada());
    EXPECT_EQ(d.tagihan.teks("total1"), "10");
    EXPECT_EQ(d.kop.teks("nilai01"), "Kop");
    const QStringList s = langkah(StrukTagihan(d, "7"));
    EXPECT_EQ(s.count("@12 AGUSTUS 2024"), 2);
    EXPECT_TRUE(s.contains("@0 Kop"));
    EXPECT_FALSE(BacaDataStruk(db.conn(), "202409O'Neil").tagihan.ada());
}

TEST(Struk, ValueForms) {
    EXPECT_EQ(AngkaCetak(750), " 750 ");
    EXPECT_EQ(AngkaCetak(-2.5), "-2.5 ");
    EXPECT_EQ(AngkaCetak(0), " 0 ");
    EXPECT_EQ(BentukBulan("5/31/2024"), "MEI 2024");
    // An imported bill's month in another form reads by the same date rule.
    EXPECT_EQ(BentukBulan("2024-11-01"), "NOVEMBER 2024");
    EXPECT_EQ(BentukBulan(" 1-Nov-2024 "), "NOVEMBER 2024");
    EXPECT_FALSE(BentukBulan("kemarin").has_value());
}

}  // namespace
}  // namespace vandrel::billing
