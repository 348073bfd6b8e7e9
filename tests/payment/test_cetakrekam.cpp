/*
 * Tests for printing one payment record. One path fills an HTML template with letterhead lines and
 * the record's columns, writes the page under the home's htm folder and opens it through a
 * recorded shell. The other path builds a text print document for a named print kind. The fixture
 * stores the sample record as a PembayaranTagihan row before each test, and the tests read it back
 * by its Faktur before printing. Filled pages are compared with the golden file halaman_rekam.htm.
 */
#include "core/fileteks.h"
#include "fixture.h"
#include "payment/cetakrekam.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace vandrel::test {
namespace {

using namespace vandrel::payment;

// Letterhead lines for @DGHeader01 to @DGHeader05; the fourth gives "Kop 4" for @DGHeader04. The
// third line holds @Faktur, and since the letterhead goes in before the columns, it prints as "No
// 202309P001".
const std::array<QString, 5> kKop = {QStringLiteral("PDAM <Tirta> & Co"), QStringLiteral("Jl. Raya 1"),
                                     QStringLiteral("No @Faktur"), QStringLiteral("Kop 4"),
                                     QStringLiteral("Kop 5")};

// Sample record whose columns are all distinct. The name carries quotes and angle brackets so
// escaping shows in the page. Column 11 is null, so @Terlambat keeps its placeholder. The time
// 14:05 prints as "9/19/2023 2:05:00 PM".
RekamBayar rekamContoh() {
    RekamBayar r;
    // Every column gets "v<i>" first, so a column the lines below leave alone still prints a value
    // that names its index, such as "v7".
    for (int i = 0; i < kJumlahKolomBayar; ++i) r.teks[i] = QStringLiteral("v%1").arg(i);
    r.teks[0] = QStringLiteral("P001");
    r.teks[1] = QStringLiteral("Budi \"O'Neil\" <b>");
    r.teks[kKolomFaktur] = QStringLiteral("202309P001");
    r.teks[9] = QStringLiteral("15000");
    r.teks[12] = QStringLiteral("7500");
    r.teks[13] = QStringLiteral("22500");
    r.teks[11].reset();  // Terlambat NULL
    r.tanggal = QDateTime(QDate(2023, 9, 19), QTime(14, 5));
    return r;
}

// A failed open is only an EXPECT, so the test goes on with empty text and the comparison that
// follows fails.
QString bacaGolden(const char* nama) {
    QFile f(QStringLiteral(VANDREL_PAYMENT_DATA "/") + QLatin1String(nama));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nama;
    return QString::fromUtf8(f.readAll());
}

// Splitting on CRLF gives 29 parts because the template opens with a CRLF, which makes part 0
// empty.
TEST(TemplateRekam, DefaultTemplateHasAnEmptyFirstLineAndTwentyEightLines) {
    const QStringList b = TeksTemplateBawaan().split(QStringLiteral("\r\n"));
    ASSERT_EQ(b.size(), 29);
    EXPECT_EQ(b[0], "");
    EXPECT_EQ(b[11], "<table width=\"100%\" border=\"0\">");
    EXPECT_EQ(b[12], "<tr><td>Faktur</td><td>:</td><td>@Faktur</td></tr>");
    EXPECT_EQ(b[27], "<tr><td>MasterPelangganGolonganNama</td><td>:</td><td>@MasterPelangganGolonganNama</td></tr>");
    EXPECT_EQ(b[28], "</table>");
}

// A user template of 9 characters with its CRLF falls back to the default, while one of 10 is
// kept. The fallback applies only when a default is given.
TEST(TemplateRekam, ATooShortUserTemplateFallsBackToTheDefault) {
    const QString bawaan = QStringLiteral("BAWAAN\r\n");
    EXPECT_EQ(PilihTemplate(QStringLiteral("1234567\r\n"), bawaan), bawaan);
    EXPECT_EQ(PilihTemplate(QStringLiteral("12345678\r\n"), bawaan), "12345678\r\n");
    EXPECT_EQ(PilihTemplate(std::nullopt, bawaan), bawaan);
    // No default file beside it: the user's short template is the text filled.
    EXPECT_EQ(PilihTemplate(QStringLiteral("abc\r\n"), std::nullopt), "abc\r\n");
    EXPECT_EQ(PilihTemplate(QString(), std::nullopt), QString());
    // No template file at all: the built-in default.
    EXPECT_EQ(PilihTemplate(std::nullopt, std::nullopt), TeksTemplateBawaan() + "\r\n");
}

TEST(TemplateRekam, FilledDefaultTemplateMatchesTheGoldenPage) {
    // The trailing CRLF matches the default template as it is written to file, so this text equals
    // the golden page.
    const QString isi = IsiTemplateRekam(TeksTemplateBawaan() + "\r\n", kKop, rekamContoh());
    EXPECT_EQ(isi, bacaGolden("halaman_rekam.htm"));
    EXPECT_TRUE(isi.contains(QStringLiteral("<td>@Terlambat</td>")));      // NULL keeps its placeholder
    EXPECT_TRUE(isi.contains(QStringLiteral("<br>No 202309P001")));        // letterhead first, then columns
    EXPECT_TRUE(isi.contains(QStringLiteral("9/19/2023 2:05:00 PM")));
    EXPECT_TRUE(isi.contains(QStringLiteral("<table width=\"100%\" border=\"0\">")));  // own text as is
}

TEST(TemplateRekam, PlaceholdersMatchCaseAndStayWithoutAPayment) {
    const QString t = QStringLiteral("@faktur @Faktur @Faktur @DGHeader04 @Tanggal");
    // Placeholders match case, so @faktur stays. Without a record the letterhead is still filled,
    // but the column and @Tanggal placeholders stay.
    EXPECT_EQ(IsiTemplateRekam(t, kKop, rekamContoh()), "@faktur 202309P001 202309P001 Kop 4 9/19/2023 2:05:00 PM");
    EXPECT_EQ(IsiTemplateRekam(t, kKop, std::nullopt), "@faktur @Faktur @Faktur Kop 4 @Tanggal");
    RekamBayar tengahMalam = rekamContoh();
    tengahMalam.tanggal = QDateTime(QDate(2023, 9, 5), QTime(0, 0));
    // A time of exactly midnight prints the date alone.
    EXPECT_EQ(IsiTemplateRekam(QStringLiteral("@Tanggal"), kKop, tengahMalam), "9/5/2023");
}

// Inserts the sample record as one row. The date column is written with db::tulisTanggalWaktu, an
// unset column becomes a null QVariant, and the VALUES list holds one "?" per column.
class CetakHTMLUji : public BasisBayar {
protected:
    void SetUp() override {
        BasisBayar::SetUp();
        const RekamBayar r = rekamContoh();
        QVariantList p;
        QStringList kol;
        for (int i = 0; i < kJumlahKolomBayar; ++i) {
            kol << QLatin1String(KolomPembayaran()[i]);
            p << (i == kKolomTanggal ? QVariant(db::tulisTanggalWaktu(r.tanggal))
                                     : (r.teks[i] ? QVariant(*r.teks[i]) : QVariant()));
        }
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (%1) VALUES (%2)")
                  .arg(kol.join(u','), QStringList(kJumlahKolomBayar, QStringLiteral("?")).join(u',')),
              p);
    }
    // The tests read the opened paths from dibuka and set the open result through hasil.
    RecordingShell shell_;
};

TEST_F(CetakHTMLUji, FirstPrintFillsTheDefaultAndWritesItToTheLowerCaseFolder) {
    // The Faktur is given with surrounding spaces and the record is still found.
    const auto h = CetakHTMLRekam(BacaRekamCetakHTML(conn(), QStringLiteral(" 202309P001 ")), kKop);
    ASSERT_TRUE(h.ok) << h.pesan.toStdString();
    EXPECT_EQ(h.halaman, home_.file(QStringLiteral("htm/PembayaranTagihanInput.htm")));
    EXPECT_EQ(shell_.dibuka, QStringList{h.halaman});
    // The written page ends with one more CRLF than the filled text.
    EXPECT_EQ(BacaFileTeks(h.halaman).value(), bacaGolden("halaman_rekam.htm") + "\r\n");
    EXPECT_EQ(BacaFileTeks(home_.file(QStringLiteral("template/PembayaranTagihanTemplate.htm"))).value(),
              TeksTemplateBawaan() + "\r\n");
}

// A user template named PembayaranTagihanInput.htm is filled with escaped values and left
// unchanged. The page ends in two CRLFs: one saved with the template, one added on writing.
TEST_F(CetakHTMLUji, TheUsersTemplateIsFilledAndNeverTouched) {
    ASSERT_TRUE(QDir().mkpath(home_.file(QStringLiteral("template"))));
    const QString milik = home_.file(QStringLiteral("template/PembayaranTagihanInput.htm"));
    ASSERT_TRUE(SimpanFileTeks(milik, QStringLiteral("<p>@DGHeader05 @MasterPelangganNama</p>")));
    const auto h = CetakHTMLRekam(BacaRekamCetakHTML(conn(), QStringLiteral("202309P001")), kKop);
    ASSERT_TRUE(h.ok);
    EXPECT_EQ(BacaFileTeks(h.halaman).value(),
              "<p>Kop 5 Budi &quot;O&#39;Neil&quot; &lt;b&gt;</p>\r\n\r\n");
    EXPECT_EQ(BacaFileTeks(milik).value(), "<p>@DGHeader05 @MasterPelangganNama</p>\r\n");
}

// "@Faktur" is too short, but with no default file beside it, it is filled anyway.
TEST_F(CetakHTMLUji, AShortUserTemplateWithoutADefaultBesideItIsFilled) {
    ASSERT_TRUE(QDir().mkpath(home_.file(QStringLiteral("template"))));
    ASSERT_TRUE(SimpanFileTeks(home_.file(QStringLiteral("template/PembayaranTagihanInput.htm")),
                               QStringLiteral("@Faktur")));
    const auto h = CetakHTMLRekam(BacaRekamCetakHTML(conn(), QStringLiteral("202309P001")), kKop);
    ASSERT_TRUE(h.ok);
    EXPECT_EQ(BacaFileTeks(h.halaman).value(), "202309P001\r\n\r\n");
    // The print wrote the default template; the next one fills that.
    const auto h2 = CetakHTMLRekam(BacaRekamCetakHTML(conn(), QStringLiteral("202309P001")), kKop);
    // The first print wrote the default template, so the same short user file now falls back to
    // it.
    ASSERT_TRUE(h2.ok);
    EXPECT_EQ(BacaFileTeks(h2.halaman).value(), bacaGolden("halaman_rekam.htm") + "\r\n");
}

// When the shell fails to open the page, printing still succeeds and shows one message ending with
// the page's native path.
TEST_F(CetakHTMLUji, APageNothingOpensSaysWhereItWasWritten) {
    ScriptedPesan pesan;
    shell_.hasil = false;
    const auto h = CetakHTMLRekam(BacaRekamCetakHTML(conn(), QStringLiteral("202309P001")), kKop);
    EXPECT_TRUE(h.ok);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.endsWith("File telah ditulis di:\r\n" + QDir::toNativeSeparators(h.halaman)));
}

// A plain file named htm blocks the folder, so the page cannot be written and nothing is opened.
TEST_F(CetakHTMLUji, APageThatCannotBeWrittenGivesAMessage) {
    QFile blok(home_.file(QStringLiteral("htm")));
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));
    blok.close();
    const auto h = CetakHTMLRekam(BacaRekamCetakHTML(conn(), QStringLiteral("202309P001")), kKop);
    EXPECT_FALSE(h.ok);
    EXPECT_TRUE(h.pesan.startsWith(QStringLiteral("Halaman tidak dapat ditulis:\n")));
    EXPECT_TRUE(shell_.dibuka.isEmpty());
}

// Here the page is written and opened before the default template fails to be written, and the
// result reports that failure.
TEST_F(CetakHTMLUji, ADefaultTemplateThatCannotBeWrittenGivesAMessage) {
    QFile blok(home_.file(QStringLiteral("template")));
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));
    blok.close();
    const auto h = CetakHTMLRekam(BacaRekamCetakHTML(conn(), QStringLiteral("202309P001")), kKop);
    EXPECT_FALSE(h.ok);
    EXPECT_TRUE(h.pesan.startsWith(QStringLiteral("Template tidak dapat ditulis:\n")));
    EXPECT_EQ(shell_.dibuka.size(), 1);  // the page was written and opened
}

// The font size is kept as text. The empty second letterhead line and the empty footer lines are
// left out of the output.
DataCetakRekam dataCetak(const QString& font = QStringLiteral("9")) {
    return {rekamContoh(), font, {QStringLiteral("Kop 1"), QString(), QStringLiteral("Kop 3")},
            {QStringLiteral("Kaki 1"), QString(), QString()}};
}

TEST(CetakTeksRekam, PrintKindsByLowerCaseName) {
    const Cetakan k58 = Mainkan(DokumenCetakRekam(QStringLiteral("KECIL58"), dataCetak()));
    const QStringList harap58 = {
        "Kop 1", "Kop 3", "     ", "PembayaranTagihan", "Faktur = 202309P001",
        "Tanggal = 9/19/2023 2:05:00 PM", "TagihanKode = v7", "TagihanBulan = v8", "TotalRekening = 15000",
        "Denda = v10", "Terlambat = ", "TotalDenda = 7500", "TotalTagihan = 22500", "Pembayaran = v14",
        "Kembali = v15", QString(15, u'-'), "MasterPelanggan:", "P001 - Budi \"O'Neil\" <b>",
        // colon at column 20, the amount right-aligned in ten characters from column 25
        "TotalRekening      :        15.000", "TotalDenda         :         7.500",
        "TotalTagihan       :        22.500", "Kaki 1"};
    EXPECT_EQ(k58.baris, harap58);
    EXPECT_EQ(k58.tebal, std::set<int>{0});

    const Cetakan k = Mainkan(DokumenCetakRekam(QStringLiteral("kecil "), dataCetak()));
    // "kecil" uses 100-dash rules, six of them, and has five more lines than "kecil58".
    EXPECT_EQ(k.baris.count(QString(100, u'-')), 6);
    EXPECT_EQ(k.baris.size(), harap58.size() + 5);
    EXPECT_EQ(Mainkan(DokumenCetakRekam(QString(), dataCetak())).baris, k.baris);
    EXPECT_TRUE(DokumenCetakRekam(QStringLiteral("Faktur"), dataCetak()).empty());

    const auto sj = DokumenCetakRekam(QStringLiteral("suratjalan"), dataCetak());
    EXPECT_EQ(Mainkan(sj).baris, QStringList{QString(29, u' ') + "SURAT JALAN"});
}

// A size step appears only for a size above zero. "suratjalan" falls back to 8 when none is given,
// and its title is two points larger: 8, 10, 8 or 12, 14, 12.
TEST(CetakTeksRekam, FontSizeOfZeroOrLessKeepsTheCurrentSize) {
    auto ukuran = [](const cetak::Dokumen& d) {
        std::vector<double> v;
        for (const auto& l : d)
            if (l.jenis == cetak::Langkah::Jenis::Ukuran) v.push_back(l.angka);
        return v;
    };
    EXPECT_EQ(ukuran(DokumenCetakRekam(QStringLiteral("kecil"), dataCetak(QStringLiteral("9")))),
              std::vector<double>{9});
    EXPECT_TRUE(ukuran(DokumenCetakRekam(QStringLiteral("kecil"), dataCetak(QString()))).empty());
    EXPECT_TRUE(ukuran(DokumenCetakRekam(QStringLiteral("kecil"), dataCetak(QStringLiteral("-3")))).empty());
    EXPECT_EQ(ukuran(DokumenCetakRekam(QStringLiteral("suratjalan"), dataCetak(QString()))),
              (std::vector<double>{8, 10, 8}));
    EXPECT_EQ(ukuran(DokumenCetakRekam(QStringLiteral("suratjalan"), dataCetak(QStringLiteral("12")))),
              (std::vector<double>{12, 14, 12}));
}

// A name of only spaces drops the customer lines. A null code with a name still prints the line as
// " - Ani".
TEST(CetakTeksRekam, ABlankNameLeavesOutTheCustomerLines) {
    DataCetakRekam d = dataCetak();
    d.rekam.teks[1] = QStringLiteral("  ");
    EXPECT_FALSE(Mainkan(DokumenCetakRekam(QStringLiteral("kecil58"), d)).baris.contains("MasterPelanggan:"));
    d.rekam.teks[0].reset();
    d.rekam.teks[1] = QStringLiteral("Ani");
    EXPECT_TRUE(Mainkan(DokumenCetakRekam(QStringLiteral("kecil58"), d)).baris.contains(" - Ani"));
}

// The jenis setting reads empty before anything is saved. Saving "kecil" reads back as "KECIL",
// and both settings go to ini/CetakPembayaranTagihan under the temporary home.
TEST(CetakTeksRekam, SettingsKeptInCapitals) {
    TempHome home;
    EXPECT_EQ(BacaSettingCetakRekam().jenis, "");
    ASSERT_TRUE(SimpanJenisCetakRekam(QStringLiteral("kecil")));
    ASSERT_TRUE(SimpanUkuranFontRekam(QStringLiteral("10")));
    EXPECT_EQ(BacaSettingCetakRekam().jenis, "KECIL");
    EXPECT_EQ(BacaSettingCetakRekam().ukuranFont, "10");
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("ini/CetakPembayaranTagihan"))));
}

}  // namespace
}  // namespace vandrel::test
