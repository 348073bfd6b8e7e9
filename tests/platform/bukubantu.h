#pragma once
// Workbooks made by the tests: a zip with the given entries, a minimal
// .xlsx package around sheet XML, and plain text workbooks.
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

namespace vandrel::test {

using EntriZip = std::vector<std::pair<std::string, std::string>>;

// Writes a zip with these entries (deflated). False when it failed.
bool tulisZip(const QString& path, const EntriZip& entri);

struct LembarMentah {
    std::string nama;
    std::string xml;  // the <sheetData> contents
};

// The entries of a minimal .xlsx: the sheets, shared strings (the <si>
// items, none when empty), the cellXfs number format ids and custom formats
// (id, code), and the 1904 flag.
EntriZip paketXlsx(const std::vector<LembarMentah>& lembar, const std::string& sst = {},
                   const std::vector<int>& xf = {},
                   const std::vector<std::pair<int, std::string>>& format = {},
                   bool sistem1904 = false);

// A sheet of text cells written with libxlsxwriter: the first row is the
// header.
bool tulisXlsxTeks(const QString& path, const QString& lembar,
                   const std::vector<QStringList>& baris);

// The program's number rule, as the reader wants it.
QString tulisAngkaUji(double v);

}  // namespace vandrel::test

namespace vandrel::test {

// A tiny .xls (BIFF8 in a compound file) with one sheet: `teks` cells
// (row, column, text) through the shared string table and `angka` cells
// (row, column, number).
struct SelXls {
    int baris, kolom;
    QString teks;
    double angka = 0;
    bool adaAngka = false;
    int logika = -1;  // 0 or 1: a boolean cell instead
};
// `dimensi` > 0 declares that many rows and 256 columns instead of the
// cells' own extent.
bool tulisXls(const QString& path, const QString& lembar, const std::vector<SelXls>& sel, int dimensi = 0);

// A damaged .xls, found by fuzz_bukukerja, that crashes FreeXL inside its
// first look at the file (kept as a file in the tests' folder).
QString xlsMerusakFreexl();

}  // namespace vandrel::test

namespace vandrel::test {

// Workbooks that are small on disk but costly to read carelessly.
enum class Berbahaya {
    StringBersama,   // one long shared string referenced by every cell of a 16,384-column row
    BarisLuar,       // that row repeated, its cells outside the columns an import asks for
    SelKosong,       // a header, then rows of 16,384 blank cells
    BarisTerbuka,    // a <row> that never ends, filled with blank cells
    AntarBaris,      // `baris` MiB of blanks between the header and a row
    StringEuro,      // a shared string of "€" in the first `kolom` columns (headed K1, K2 …) of `baris` rows
};
struct UkuranBerbahaya {
    int panjangString = 131000;  // characters of the shared string
    int baris = 1;               // repeated rows
    bool namaSemua = false;      // the header names every column, not only A
    int kolom = 46;              // columns of StringEuro
};
// The workbook's entries (an .xlsx with one sheet "Data" whose header is
// "Faktur" in A1), and the workbook written; false when it could not be.
EntriZip paketBerbahaya(Berbahaya jenis, const UkuranBerbahaya& u = {});
bool tulisBerbahaya(const QString& path, Berbahaya jenis, const UkuranBerbahaya& u = {});

}  // namespace vandrel::test
