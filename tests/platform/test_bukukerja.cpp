// The workbook reader: cell texts of every cell type, header matching, and
// hostile files that must give a clear message.
#include "bukubantu.h"
#include "platform/bukukerja.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace vandrel;
using namespace vandrel::bukukerja;
using vandrel::test::tulisAngkaUji;

namespace {

// Each test gets its own temporary folder, and the folder is removed with everything in it when
// the Folder goes out of scope. Files made through file() therefore last only as long as the
// Folder.
struct Folder {
    QTemporaryDir dir;
    QString file(const QString& n) const { return dir.filePath(n); }
};

// Every reader in these tests formats numbers with tulisAngkaUji, so the expected texts below
// ("1500", "0.3", "12.5") follow that rule. Limits default to a plain Batas unless a case passes
// its own.
std::unique_ptr<BukuKerja> buka(const QString& p, QString* e, const Batas& b = {}) {
    return BukuKerja::buka(p, &tulisAngkaUji, e, b);
}

// Opens and reads the first sheet; the error text when either fails.
QString galat(const QString& p, const Batas& b = {}) {
    // Opening and reading are checked together, so a case passes if the matching message comes
    // from either step. An empty result means both succeeded. A workbook that opens but lists no
    // sheet gives the marker "(no sheet)", so it can never pass for a case that expects success.
    QString e;
    auto buku = buka(p, &e, b);
    if (!buku) return e;
    if (buku->lembar().isEmpty()) return QStringLiteral("(no sheet)");
    auto t = buku->baca(buku->lembar().first(), {}, &e);
    return t ? QString() : e;
}

// ASSERT_TRUE here only returns from this helper. The calling test goes on, and its later
// expectations then fail on the missing or stale file. QFile closes and flushes the data when f is
// destroyed.
void tulisBerkas(const QString& p, const QByteArray& isi) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(isi);
}

}  // namespace

TEST(BukuKerjaTanggal, SerialsOfBothDateSystems) {
    struct Kasus {
        double serial;
        bool s1904;
        const char* teks;
    } kasus[] = {
        {1, false, "1/1/1900"},          {59, false, "2/28/1900"},
        {60, false, "2/29/1900"},        {61, false, "3/1/1900"},
        {45306, false, "1/15/2024"},     {45306.5, false, "1/15/2024 12:00:00 PM"},
        {45306.75, false, "1/15/2024 6:00:00 PM"}, {45306 + 1.0 / 86400, false, "1/15/2024 12:00:01 AM"},
        {0.25, false, "6:00:00 AM"},     {0, true, "1/1/1904"},
        {43844, true, "1/15/2024"},      {45306.99999999, false, "1/16/2024"},
        {-1, false, "-1"},
    };
    for (const auto& k : kasus)
        EXPECT_EQ(teksTanggalSerial(k.serial, k.s1904, &tulisAngkaUji), QString::fromLatin1(k.teks))
            << k.serial;
}

// Quoted text ("day"), a backslash-escaped letter (\d) and colour brackets do not make a format a
// date, even when they hold date letters. Elapsed-time brackets such as [h] do count as a date.
TEST(BukuKerjaTanggal, DateFormatsAreToldFromNumberFormats) {
    struct Kasus {
        const char* kode;
        bool tanggal;
    } kasus[] = {{"m/d/yyyy", true},        {"dd-mmm-yy", true},  {"h:mm AM/PM", true},
                 {"[h]:mm:ss", true},       {"yyyy\"x\"", true},  {"0.00", false},
                 {"General", false},        {"0.00E+00", false},  {"#,##0 \"day\"", false},
                 {"[Red]0.00;[Blue]-0.00", false}, {"_(* #,##0_)", false}, {"\\d0", false}};
    for (const auto& k : kasus) EXPECT_EQ(formatTanggal(k.kode), k.tanggal) << k.kode;
}

TEST(BukuKerja, CellsOfAWrittenWorkbookByTheirTypes) {
    Folder f;
    const QString p = f.file(QStringLiteral("a.xlsx"));
    // The workbook is written with libxlsxwriter rather than with paketXlsx, so the reader is
    // tested on a package it did not shape. The second sheet, "Kedua", is left empty on purpose.
    lxw_workbook* wb = workbook_new(p.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
    workbook_add_worksheet(wb, "Kedua");
    lxw_format* tgl = workbook_add_format(wb);
    format_set_num_format(tgl, "m/d/yyyy");
    lxw_format* jam = workbook_add_format(wb);
    format_set_num_format(jam, "m/d/yyyy h:mm");
    const char* header[] = {"kode", "NAMA", "Tanggal", "Angka", "Waktu", "Benar"};
    for (int c = 0; c < 6; ++c) worksheet_write_string(ws, 0, c, header[c], nullptr);
    worksheet_write_string(ws, 1, 0, "007", nullptr);
    worksheet_write_string(ws, 1, 1, "x' OR '1'='1", nullptr);
    worksheet_write_number(ws, 1, 2, 45306, tgl);
    worksheet_write_number(ws, 1, 3, 1500, nullptr);
    worksheet_write_number(ws, 1, 4, 45306.5, jam);
    worksheet_write_boolean(ws, 1, 5, 1, nullptr);
    // 0.1 + 0.2 is 0.30000000000000004 as a double and must read back as "0.3". 1e20 must be
    // written out in full, without an exponent. -0.0 must read back as "0".
    worksheet_write_number(ws, 2, 3, 0.1 + 0.2, nullptr);
    worksheet_write_number(ws, 3, 3, 1e20, nullptr);
    worksheet_write_number(ws, 4, 3, -0.0, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    QString e;
    auto buku = buka(p, &e);
    ASSERT_TRUE(buku) << e.toStdString();
    EXPECT_EQ(buku->lembar(), (QStringList{"Data", "Kedua"}));
    // The sheet is asked for as "data" and the columns in different letter case, so both sheet
    // names and headers match whatever the case. "Hilang" is in no header, yet it still gets a
    // column, which is empty in every row. That is why there are 7 columns and why baris1[5] is
    // "".
    auto t = buku->baca(QStringLiteral("data"),
                        {"Kode", "Nama", "Tanggal", "Angka", "waktu", "Hilang", "benar"}, &e);
    ASSERT_TRUE(t) << e.toStdString();
    EXPECT_EQ(t->kolom.size(), 7);
    // Four records: sheet rows 2 to 5. Rows 3 to 5 hold only a number in column D.
    ASSERT_EQ(t->jumlahBaris(), 4);
    const QStringList baris1{"007", "x' OR '1'='1", "1/15/2024", "1500", "1/15/2024 12:00:00 PM", "",
                             "True"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(t->sel(0, k), baris1[k]) << k;
    EXPECT_EQ(t->sel(1, 3), QStringLiteral("0.3"));
    EXPECT_EQ(t->sel(2, 3), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(t->sel(3, 3), QStringLiteral("0"));
    EXPECT_TRUE(t->barisKosong(1) == false);

    // Without a column list: every column under its own header, in order.
    auto semua = buku->baca(QStringLiteral("Data"), {}, &e);
    ASSERT_TRUE(semua);
    EXPECT_EQ(semua->kolom, (QStringList{"kode", "NAMA", "Tanggal", "Angka", "Waktu", "Benar"}));
    // A sheet with nothing at all: no columns, no rows.
    auto kosong = buku->baca(QStringLiteral("Kedua"), {"Kode"}, &e);
    ASSERT_TRUE(kosong);
    EXPECT_EQ(kosong->jumlahBaris(), 0);
    EXPECT_FALSE(buku->baca(QStringLiteral("Ketiga"), {}, &e));
    EXPECT_EQ(e, pesanLembarTidakAda(QStringLiteral("Ketiga")));
}

TEST(BukuKerja, StringKindsBooleansErrorsAnd1904) {
    Folder f;
    // The third string item holds two formatted runs that are joined into "Budi ". The space is
    // kept because of xml:space="preserve", and the phonetic <rPh> text is left out. The fourth
    // item must come back as "A&B\r": the entity and the _x000D_ escape are both undone.
    const std::string sst =
        "<si><t>Kode</t></si><si><t>Nama</t></si>"
        "<si><r><rPr><b/></rPr><t>Bu</t></r><r><t xml:space=\"preserve\">di </t></r><rPh><t>x</t></rPh></si>"
        "<si><t>A&amp;B_x000D_</t></si>";
    // Row 2 is the first row present, so it is the header. C2 has no type attribute but holds
    // text, and it is still read as "Tgl". Cells in row 5 without an r attribute take the column
    // after the previous cell. The error cell #N/A reads as empty. The trailing empty row 9 adds
    // no record.
    const std::string xml =
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c>"
        "<c r=\"C2\"><v>Tgl</v></c><c r=\"D2\" t=\"inlineStr\"><is><t>Lain</t></is></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>007</t></is></c><c r=\"B3\" t=\"s\"><v>2</v></c>"
        "<c r=\"C3\" s=\"1\"><v>0</v></c><c r=\"D3\" t=\"b\"><v>0</v></c></row>"
        "<row r=\"5\"><c r=\"A5\" t=\"e\"><v>#N/A</v></c><c t=\"s\"><v>3</v></c>"
        "<c r=\"C5\" s=\"1\"><v>43844.25</v></c><c t=\"str\"><v>f</v></c></row>"
        "<row r=\"6\"><c r=\"A6\" s=\"0\"><v>12.50</v></c></row>"
        "<row r=\"9\"/>";
    // Style 1 maps to number format 14, a built-in date, so C3 and C5 read as dates. The 1904 flag
    // makes serial 0 read as 1/1/1904, and 43844.25 as 1/15/2024 6:00 AM.
    ASSERT_TRUE(test::tulisZip(f.file("b.xlsx"),
                               test::paketXlsx({{"Lembar 1", xml}}, sst, {0, 14}, {}, true)));
    QString e;
    auto buku = buka(f.file("b.xlsx"), &e);
    ASSERT_TRUE(buku) << e.toStdString();
    auto t = buku->baca(QStringLiteral("Lembar 1"), {}, &e);
    ASSERT_TRUE(t) << e.toStdString();
    EXPECT_EQ(t->kolom, (QStringList{"Kode", "Nama", "Tgl", "Lain"}));
    ASSERT_EQ(t->jumlahBaris(), 4);  // row 4 is a blank record, row 9 dropped
    EXPECT_EQ(t->sel(0, 0), QStringLiteral("007"));
    EXPECT_EQ(t->sel(0, 1), QStringLiteral("Budi "));
    EXPECT_EQ(t->sel(0, 2), QStringLiteral("1/1/1904"));
    EXPECT_EQ(t->sel(0, 3), QStringLiteral("False"));
    EXPECT_TRUE(t->barisKosong(1));
    EXPECT_EQ(t->sel(2, 0), QString());
    EXPECT_EQ(t->sel(2, 1), QStringLiteral("A&B\r"));
    EXPECT_EQ(t->sel(2, 2), QStringLiteral("1/15/2024 6:00:00 AM"));
    EXPECT_EQ(t->sel(2, 3), QStringLiteral("f"));
    EXPECT_EQ(t->sel(3, 0), QStringLiteral("12.5"));
}

TEST(BukuKerja, HostileFilesGetTheirMessage) {
    Folder f;
    // A valid one-sheet package that the damaged variants below are derived from. Its sheet entry
    // comes first.
    const auto bagus = test::paketXlsx({{"S", "<row r=\"1\"><c t=\"inlineStr\"><is><t>Kode</t></is></c></row>"
                                              "<row r=\"2\"><c t=\"inlineStr\"><is><t>abcdefghij</t></is></c></row>"}});
    ASSERT_TRUE(test::tulisZip(f.file("ok.xlsx"), bagus));
    EXPECT_EQ(galat(f.file("ok.xlsx")), QString());

    QFile ok(f.file("ok.xlsx"));
    ASSERT_TRUE(ok.open(QIODevice::ReadOnly));
    const QByteArray isi = ok.readAll();
    // Half of a valid zip, so the container is cut off in the middle.
    tulisBerkas(f.file("potong.xlsx"), isi.left(isi.size() / 2));
    tulisBerkas(f.file("zip.xls"), isi);
    tulisBerkas(f.file("teks.xlsx"), "Kode,Nama\n1,a\n");
    tulisBerkas(f.file("kosong.xlsx"), "");
    tulisBerkas(f.file("data.csv"), "Kode\n");
    // Each of these files starts with the same eight bytes and differs only in what follows. The
    // reader has to tell an encrypted package, garbage and a file with nothing after those bytes
    // apart from one another.
    const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // A password-protected .xlsx: a compound file with the encrypted package.
    const QByteArray paket(reinterpret_cast<const char*>(u"EncryptedPackage"), 32);
    tulisBerkas(f.file("sandi.xlsx"), ole + QByteArray(1024, '\0') + paket + QByteArray(3040, '\0'));
    tulisBerkas(f.file("sandi.xls"), ole + QByteArray(4000, '\0') + paket + QByteArray(64, '\0'));
    tulisBerkas(f.file("sampah.xls"), ole + QByteArray(4096, '\x7f'));
    tulisBerkas(f.file("pendek.xls"), ole);

    auto bom = bagus;
    // Adds 8 MiB of spaces to the sheet entry. That compresses to almost nothing, but with
    // inflasiEntri set to 1 MiB (the kecil limit) it inflates past the limit and must be reported
    // as a bomb.
    bom[0].second.insert(bom[0].second.find("<sheetData>"), std::string(8 << 20, ' '));
    ASSERT_TRUE(test::tulisZip(f.file("bom.xlsx"), bom));
    auto rusak = bagus;
    // The <v> element is closed by </c>, and </worksheet> is missing, so the XML is malformed.
    rusak[0].second = "<worksheet><sheetData><row r=\"1\"><c><v>1</c></row></sheetData>";
    ASSERT_TRUE(test::tulisZip(f.file("xml.xlsx"), rusak));
    auto tanpaBuku = bagus;
    // Drops the package's second entry. Without it, the file must be reported as damaged.
    tanpaBuku.erase(tanpaBuku.begin() + 1);
    ASSERT_TRUE(test::tulisZip(f.file("tanpabuku.xlsx"), tanpaBuku));
    auto refAneh = bagus;
    // ZZZZ1 is a four-letter column reference, and it must be refused as damaged, not stretched
    // into a huge row.
    refAneh[0].second = "<worksheet><sheetData><row r=\"1\"><c r=\"ZZZZ1\"><v>1</v></c></row></sheetData></worksheet>";
    ASSERT_TRUE(test::tulisZip(f.file("ref.xlsx"), refAneh));
    ASSERT_TRUE(test::tulisZip(f.file("tiga.xlsx"), test::paketXlsx({{"A", ""}, {"B", ""}, {"C", ""}})));

    Batas kecil;
    // Each limit below is set low enough for the small test files to cross. The 10-byte file size
    // is smaller than ok.xlsx. Two sheets are allowed against three present. A maximum cell length
    // of 2 is shorter than "Kode". A maximum of 0 cells is below any declared extent.
    kecil.inflasiEntri = 1 << 20;
    Batas duaLembar;
    duaLembar.lembarMaks = 2;
    Batas sel;
    sel.panjangSelMaks = 2;
    Batas dimensi;
    dimensi.selMaks = 0;
    Batas berkas;
    berkas.ukuranFile = 10;

    struct Kasus {
        QString path;
        Batas batas;
        QString pesan;
    } kasus[] = {
        {f.file("tidakada.xlsx"), {}, pesanBukanFile()},
        {f.dir.path(), {}, pesanBukanFile()},
        {f.file("ok.xlsx"), berkas, pesanTerlaluBesar()},
        {f.file("data.csv"), {}, pesanJenisTidakDikenal()},
        {f.file("teks.xlsx"), {}, pesanIsiTidakSesuai()},
        {f.file("kosong.xlsx"), {}, pesanIsiTidakSesuai()},
        {f.file("zip.xls"), {}, QString()},  // read as what it is
        {f.file("sandi.xlsx"), {}, pesanTerenkripsi()},
        {f.file("sandi.xls"), {}, pesanTerenkripsi()},
        {f.file("potong.xlsx"), {}, pesanRusak()},
        {f.file("sampah.xls"), {}, pesanRusak()},
        {f.file("pendek.xls"), {}, pesanRusak()},
        {f.file("bom.xlsx"), kecil, pesanBom()},
        {f.file("xml.xlsx"), {}, pesanRusak()},
        {f.file("tanpabuku.xlsx"), {}, pesanRusak()},
        {f.file("ref.xlsx"), {}, pesanRusak()},
        {f.file("tiga.xlsx"), duaLembar, pesanTerlaluBanyakLembar()},
        {f.file("ok.xlsx"), sel, pesanSelPanjang()},
        {f.file("ok.xlsx"), dimensi, pesanDimensi()},
    };
    // The path is printed on failure because several cases share ok.xlsx and differ only in their
    // limits.
    for (const auto& k : kasus) EXPECT_EQ(galat(k.path, k.batas), k.pesan) << k.path.toStdString();
}

TEST(BukuKerjaXls, TextAndNumberCellsOfATinyWorkbook) {
    Folder f;
    const QString p = f.file(QStringLiteral("kecil.xls"));
    // The last cell of row 2 is left out, so the "nama" cell in that record must read as empty,
    // not shift another value into its place.
    ASSERT_TRUE(test::tulisXls(p, QStringLiteral("Data"),
                               {{0, 0, "Kode"}, {0, 1, "nama"}, {0, 2, "Meter"},
                                {1, 0, "007"}, {1, 1, "Ani"}, {1, 2, {}, 1500, true},
                                {2, 0, "008"}, {2, 2, {}, 0.1 + 0.2, true}}));
    QString e;
    auto buku = buka(p, &e);
    ASSERT_TRUE(buku) << e.toStdString();
    EXPECT_EQ(buku->lembar(), QStringList{"Data"});
    // The requested order differs from the sheet's column order, and the result follows the
    // request. "Telpon" is missing from the header, so its column reads empty.
    auto t = buku->baca(QStringLiteral("DATA"), {"Meter", "Nama", "Kode", "Telpon"}, &e);
    ASSERT_TRUE(t) << e.toStdString();
    ASSERT_EQ(t->jumlahBaris(), 2);
    EXPECT_EQ(t->sel(0, 0), QStringLiteral("1500"));
    EXPECT_EQ(t->sel(0, 1), QStringLiteral("Ani"));
    EXPECT_EQ(t->sel(0, 2), QStringLiteral("007"));
    EXPECT_EQ(t->sel(0, 3), QString());
    EXPECT_EQ(t->sel(1, 0), QStringLiteral("0.3"));
    EXPECT_EQ(t->sel(1, 1), QString());
}

TEST(BukuKerjaXls, BooleansReadAsInAnXlsxWorkbook) {
    Folder f;
    const QString p = f.file(QStringLiteral("logika.xls"));
    // Two boolean cells and a number 1 in the same column. The number must not be mistaken for a
    // boolean.
    test::SelXls benar{1, 0, {}}, salah{2, 0, {}}, satu{3, 0, {}, 1, true};
    benar.logika = 1;
    salah.logika = 0;
    ASSERT_TRUE(test::tulisXls(p, QStringLiteral("Data"), {{0, 0, "Lunas"}, benar, salah, satu}));
    QString e;
    auto buku = buka(p, &e);
    ASSERT_TRUE(buku) << e.toStdString();
    auto t = buku->baca(QStringLiteral("Data"), {"Lunas"}, &e);
    ASSERT_TRUE(t) << e.toStdString();
    ASSERT_EQ(t->jumlahBaris(), 3);
    // A number 1 stays a number.
    EXPECT_EQ((QStringList{t->sel(0, 0), t->sel(1, 0), t->sel(2, 0)}), (QStringList{"True", "False", "1"}));
    // Passed over in a column not asked for.
    t = buku->baca(QStringLiteral("Data"), {"Lain"}, &e);
    ASSERT_TRUE(t) << e.toStdString();
    // All three records hold values only in "Lunas", so once that column is not asked for, every
    // record is blank and none is kept.
    EXPECT_EQ(t->jumlahBaris(), 0);
}

TEST(BukuKerjaXls, AbsurdDeclaredSizeIsRefusedBeforeReading) {
    Folder f;
    const QString p = f.file(QStringLiteral("besar.xls"));
    // Declaring 65536 rows of 256 columns must be refused from the declaration alone, with the
    // dimension message, before any cell is read.
    ASSERT_TRUE(test::tulisXls(p, QStringLiteral("Data"), {{0, 0, "Kode"}}, 65536));
    EXPECT_EQ(galat(p), pesanDimensi());
}

TEST(BukuKerjaXls, AWorkbookThatCrashesTheXlsLibraryIsADamagedFile) {
    Folder f;
    const QString p = f.file(QStringLiteral("merusak.xls"));
    // The damaged file is copied rather than opened in place, so the kept file in the tests'
    // folder is never touched.
    ASSERT_TRUE(QFile::copy(test::xlsMerusakFreexl(), p));
    EXPECT_EQ(galat(p), pesanRusak());
}

namespace {

// The helper replaced by a shell script for one test.
struct PembantuPalsu {
    Folder f;
    QString path = f.file(QStringLiteral("palsu"));
    // The script gets a shell line, owner-only execute permission, and the environment variable
    // that points the reader at it. Because the variable is set for the whole process, the
    // destructor clears it so later cases and tests use the normal helper again.
    explicit PembantuPalsu(const QByteArray& skrip) {
        QFile s(path);
        EXPECT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\n" + skrip + "\n");
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("VANDREL_XLS_HELPER", QFile::encodeName(path));
    }
    ~PembantuPalsu() { qunsetenv("VANDREL_XLS_HELPER"); }
};

}  // namespace

// Whatever the helper does wrong, the reader reports a damaged file (or one
// too large), never a table from a broken answer.
TEST(BukuKerjaXls, AFailingHelperIsADamagedFile) {
    Folder f;
    const QString p = f.file(QStringLiteral("w.xls"));
    ASSERT_TRUE(test::tulisXls(p, QStringLiteral("Data"), {{0, 0, "Kode"}}));
    Batas cepat;
    cepat.waktuXlsMs = 300;
    Batas sempit;
    sempit.aliranXlsMaks = 4096;
    // One sheet "A" (numbers little-endian), then the end byte.
    const QByteArray satuLembar = "printf 'VXL1\\000\\001\\000\\000\\000\\001\\000\\000\\000A\\356'";
    struct Kasus {
        QByteArray skrip;
        Batas batas;
        QString pesan;  // empty: opens
    } kasus[] = {
        {satuLembar, {}, {}},
        {"kill -SEGV $$", {}, pesanRusak()},
        {"exit 1", {}, pesanRusak()},
        {satuLembar + "; exit 3", {}, pesanRusak()},
        {"printf 'bukan'", {}, pesanRusak()},
        {satuLembar + "; printf 'X'", {}, pesanRusak()},
        {"printf 'VXL1\\000\\001\\000\\000\\000\\005\\000\\000\\000A'", {}, pesanRusak()},
        {"printf 'VXL1\\002'", {}, pesanTerenkripsi()},
        {"printf 'VXL1\\000'; exec sleep 30", cepat, pesanRusak()},
        {"printf 'VXL1\\000\\001\\000\\000\\000\\000\\000\\001\\000'; exec cat /dev/zero", sempit, pesanTerlaluBesar()},
        {"printf 'VXL1\\000\\001\\000\\000\\000\\010\\000\\000\\000'; exec cat /dev/zero", sempit, pesanTerlaluBesar()},
    };
    for (const auto& k : kasus) {
        // A new script and a new folder for each case. The variable is cleared when palsu is
        // destroyed at the end of the iteration.
        PembantuPalsu palsu(k.skrip);
        QString e;
        auto buku = buka(p, &e, k.batas);
        EXPECT_EQ(e, k.pesan) << k.skrip.toStdString();
        EXPECT_EQ(buku != nullptr, k.pesan.isEmpty()) << k.skrip.toStdString();
        if (buku) {
            EXPECT_EQ(buku->lembar(), QStringList{"A"});
        }
    }
    // The variable now points at a path with no file, which must give the message for a missing
    // xls reader, not the one for a damaged file.
    qputenv("VANDREL_XLS_HELPER", QFile::encodeName(f.file(QStringLiteral("tidakada"))));
    QString e;
    EXPECT_FALSE(buka(p, &e));
    EXPECT_EQ(e, pesanPembacaXlsTidakAda());
    qunsetenv("VANDREL_XLS_HELPER");
}

TEST(BukuKerja, TheTypeIsToldByTheFirstBytesWhateverTheExtension) {
    Folder f;
    // Each file carries the other format's extension. Both must still read, because the type is
    // taken from the content.
    ASSERT_TRUE(test::tulisXls(f.file("xls-bernama.xlsx"), QStringLiteral("Data"),
                               {{0, 0, "Kode"}, {1, 0, "007"}}));
    ASSERT_TRUE(test::tulisXlsxTeks(f.file("xlsx-bernama.xls"), QStringLiteral("Data"),
                                    {{"Kode"}, {"008"}}));
    for (const auto& [nama, kode] : {std::pair{"xls-bernama.xlsx", "007"}, std::pair{"xlsx-bernama.xls", "008"}}) {
        QString e;
        auto buku = buka(f.file(QString::fromLatin1(nama)), &e);
        ASSERT_TRUE(buku) << nama << ": " << e.toStdString();
        auto t = buku->baca(QStringLiteral("Data"), {QStringLiteral("Kode")}, &e);
        ASSERT_TRUE(t) << nama << ": " << e.toStdString();
        ASSERT_EQ(t->jumlahBaris(), 1) << nama;
        EXPECT_EQ(t->sel(0, 0), QString::fromLatin1(kode)) << nama;
    }
}

// Sheets whose names differ only in letter case: the exact name is read,
// and only a name that none has exactly falls back to the first match.
TEST(BukuKerja, TheSheetOfTheExactNameIsReadFirst) {
    Folder f;
    auto lembar = [](const char* nama, const char* isi) {
        return test::LembarMentah{nama, std::string("<row r=\"1\"><c t=\"inlineStr\"><is><t>Kode</t></is></c></row>"
                                                    "<row r=\"2\"><c t=\"inlineStr\"><is><t>") +
                                            isi + "</t></is></c></row>"};
    };
    // Three sheet names that are equal when letter case is ignored, each with a different first
    // record.
    ASSERT_TRUE(test::tulisZip(f.file("kembar.xlsx"),
                               test::paketXlsx({lembar("data", "kecil"), lembar("DATA", "besar"),
                                                lembar("Data", "campur")})));
    QString e;
    auto buku = buka(f.file("kembar.xlsx"), &e);
    ASSERT_TRUE(buku) << e.toStdString();
    const std::pair<const char*, const char*> kasus[] = {
        {"data", "kecil"}, {"DATA", "besar"}, {"Data", "campur"}, {"dATA", "kecil"}};
    for (const auto& [nama, isi] : kasus) {
        auto t = buku->baca(QString::fromLatin1(nama), {QStringLiteral("Kode")}, &e);
        ASSERT_TRUE(t) << nama << " " << e.toStdString();
        ASSERT_EQ(t->jumlahBaris(), 1) << nama;
        EXPECT_EQ(t->sel(0, 0), QString::fromLatin1(isi)) << nama;
    }
}

TEST(BukuKerja, RecordsKnowTheirSheetRowNumbers) {
    Folder f;
    // The header on sheet row 3, records on rows 4, 5 (blank, kept) and 6.
    const std::string xml =
        "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>Kode</t></is></c></row>"
        "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>a</t></is></c></row>"
        "<row r=\"6\"><c r=\"A6\" t=\"inlineStr\"><is><t>b</t></is></c></row>";
    ASSERT_TRUE(test::tulisZip(f.file("r.xlsx"), test::paketXlsx({{"S", xml}})));
    QString e;
    auto buku = buka(f.file("r.xlsx"), &e);
    ASSERT_TRUE(buku);
    auto t = buku->baca(QStringLiteral("S"), {QStringLiteral("Kode")}, &e);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->jumlahBaris(), 3);
    // barisLembar gives the record's 1-based row on the sheet. Record 0 is sheet row 4, and record
    // 2 is row 6, because the missing row 5 is kept as a blank record.
    EXPECT_EQ(t->barisLembar(0), 4);
    EXPECT_EQ(t->barisLembar(2), 6);
    EXPECT_EQ(t->sel(2, 0), QStringLiteral("b"));
}

TEST(BukuKerja, AReadingCanBeStoppedFromItsProgress) {
    Folder f;
    std::string xml = "<row r=\"1\"><c t=\"inlineStr\"><is><t>Kode</t></is></c></row>";
    // Rows 2 to 2999 make 2998 records, enough for the progress callback to be called many times.
    for (int r = 2; r < 3000; ++r)
        xml += "<row r=\"" + std::to_string(r) + "\"><c t=\"inlineStr\"><is><t>k" + std::to_string(r) + "</t></is></c></row>";
    ASSERT_TRUE(test::tulisZip(f.file("p.xlsx"), test::paketXlsx({{"S", xml}})));
    QString e;
    auto buku = buka(f.file("p.xlsx"), &e);
    ASSERT_TRUE(buku);
    int dipanggil = 0;
    qint64 terakhir = -1, jumlah = 0;
    // The callback gets the amount done and the total. "Done" must never go backwards or end above
    // the total. Returning true keeps the reading going.
    auto t = buku->baca(QStringLiteral("S"), {}, &e, [&](qint64 selesai, qint64 n) {
        ++dipanggil;
        EXPECT_GE(selesai, terakhir);
        terakhir = selesai;
        jumlah = n;
        return true;
    });
    ASSERT_TRUE(t);
    EXPECT_EQ(t->jumlahBaris(), 2998);
    EXPECT_GT(dipanggil, 10);
    EXPECT_LE(terakhir, jumlah);
    // A callback that returns false stops the reading. The result is null, and the message says
    // the reading was cancelled.
    auto batal = buku->baca(QStringLiteral("S"), {}, &e, [](qint64, qint64) { return false; });
    EXPECT_FALSE(batal);
    EXPECT_EQ(e, pesanDibatalkan());
}
