#pragma once
// Reading workbooks: the only code in the program that touches libzip and
// pugixml (.xlsx) and, through its helper process vandrel_xls
// (aliranxls.h), FreeXL (.xls), as db.h is for SQLite.
//
//   QString e;
//   auto buku = bukukerja::BukuKerja::buka(path, &tulisAngka, &e);
//   if (!buku) show(e);
//   buku->lembar();                                   // sheet names, in order
//   auto t = buku->baca("Sheet1", {"Kode", "Nama"}, &e);  // those columns
//   for (int b = 0; b < t->jumlahBaris(); ++b) t->sel(b, 0) …
//
// The first row of a sheet holds the column names; every later row is one
// record (blank rows between records are kept as blank records, blank rows
// after the last record are dropped). Cells come out as text, one set of
// rules for every file type:
// - text as it is (leading zeros kept: "007");
// - numbers by the program's number rule, handed in as `TulisAngka`;
// - dates (a number under a date format) as "M/d/yyyy", with
//   " h:mm:ss AM"/" PM" when there is a time of day, a time alone as
//   "h:mm:ss AM"; both the 1900 and the 1904 date systems; serial 60 of the
//   1900 system is the day that calendar lacks, "2/29/1900";
// - booleans as "True" / "False"; errors and empty cells blank.
// Column names are matched without regard to case; a missing column reads
// blank. A blank header cell is named "F" and its column number.
//
// Hostile files get an Indonesian message and nothing else: not a regular
// file, too large, contents not matching the extension, encrypted, truncated
// or corrupt, too much inflated data, absurd declared sizes, too many sheets,
// a huge cell. Memory stays bounded by `Batas`: a shared string is made
// into a cell's text only for the columns asked for, cells of other columns
// are passed over without their text, every cell taken counts its bytes
// against the table of a sheet (`teksMaks`), the header cells are cut to a
// column name's length, a row is looked for in at most `elemenMaks` bytes,
// and what lies between two rows is let go as it is passed. Memory the system refuses ends the reading with the message of a
// damaged file. An .xls file is read by the helper process under a time and
// a memory limit: one that crashes or hangs FreeXL gets the message of a
// damaged file.
//
// The file's type is told by its first bytes, whatever its extension: a
// compound file is an .xls workbook (or, holding an encrypted package, a
// password-protected .xlsx), a zip is an .xlsx workbook.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::bukukerja {

// The most characters a spreadsheet cell holds: the longest cell the reader
// takes, the longest text an export writes into a cell, and so the most a
// memo box takes.
inline constexpr int kKarakterSelMaks = 32767;

// The number rule the cells are written with (the program passes tulisAngka).
using TulisAngka = QString (*)(double);

struct Batas {
    qint64 ukuranFile = 256LL << 20;         // bytes of the file
    qint64 inflasiEntri = 1536LL << 20;      // inflated bytes of one zip entry
    qint64 inflasiTotal = 3LL << 30;         // inflated bytes of one reading
    qint64 xmlKecil = 32LL << 20;            // workbook, relations, styles
    int lembarMaks = 1024;                   // sheets in a workbook
    qint64 selMaks = 16'000'000;             // records × columns of one sheet
    qint64 selXlsMaks = 8'000'000;           // declared rows × columns of all .xls sheets
    qint64 teksMaks = 128LL << 20;           // bytes of the table of one sheet: its cells' text, 4 more a cell
    int panjangSelMaks = kKarakterSelMaks;   // characters of one cell
    qint64 elemenMaks = 8LL << 20;           // bytes of one <row> or <si>
    qint64 teksBersamaMaks = 64LL << 20;     // bytes of the shared strings
    int waktuXlsMs = 60000;                  // time of one run of the .xls helper
    qint64 memoriXls = 1536LL << 20;         // address space of the .xls helper
    qint64 aliranXlsMaks = 1280LL << 20;     // bytes the .xls helper may send
};

// Rows of text cells under column names, kept compactly as UTF-8.
class Tabel {
public:
    QStringList kolom;
    int barisHeader = 1;  // the sheet's row number (from 1) of the header

    // The sheet's row number of record `baris` (from 0).
    int barisLembar(int baris) const { return barisHeader + 1 + baris; }

    int jumlahBaris() const { return kolom.isEmpty() ? 0 : baris_; }
    int jumlahKolom() const { return static_cast<int>(kolom.size()); }
    QString sel(int baris, int k) const { return QString::fromUtf8(selUtf8(baris, k)); }
    std::string_view selUtf8(int baris, int k) const;
    // Whether every cell of the row is empty or blanks.
    bool barisKosong(int baris) const;

    // By column: whether the sheet has it (a column it lacks reads blank).
    // Empty for a table built by hand: every column counts as found.
    std::vector<bool> ditemukan;
    // Whether the sheet has at least one of the columns.
    bool adaKolomDitemukan() const;

    // Number cells that hold no number a column can take: not a number or
    // infinite ("NaN", "inf"), beyond the largest number ("1e309"), or one
    // whose plain decimal text is longer than its column takes (1e308
    // written out is 309 digits). Such a cell keeps the text the file gives;
    // the import refuses its row. In row order.
    enum class AngkaSalah : std::uint8_t { TidakTerbaca, TerlaluBesar };
    struct SelAngkaSalah {
        int baris;   // record, from 0
        int kolom;   // column of the table, from 0
        AngkaSalah jenis;
    };
    std::vector<SelAngkaSalah> angkaSalah;

    // Building: cells of a row from 0 on, then selesaiBaris().
    void tambahSel(std::string_view utf8);
    void selesaiBaris();
    qint64 ukuranTeks() const { return static_cast<qint64>(teks_.size()); }

private:
    std::string teks_;
    std::vector<std::uint32_t> ujung_;  // end of each cell in teks_
    int baris_ = 0;
};

// Told the progress of a reading (done of total, in the reader's units);
// false stops it with pesanDibatalkan().
using Kemajuan = std::function<bool(qint64 selesai, qint64 jumlah)>;

class BukuKerja {
public:
    // Opens `path` (".xls" or ".xlsx" by its extension, any case). nullptr
    // with the message in *error when it cannot be read.
    static std::unique_ptr<BukuKerja> buka(const QString& path, TulisAngka tulis, QString* error,
                                           const Batas& batas = {});
    virtual ~BukuKerja() = default;

    // Sheet names in workbook order.
    const QStringList& lembar() const { return lembar_; }
    // Reads the sheet `nama`: the sheet of exactly that name, else the first
    // whose name differs only in letter case. With `kolom` the table has
    // exactly those columns, in that order; without, every column under its
    // header. nullopt with *error when the sheet is missing or unreadable.
    // `kemajuan` is told the progress now and then, from the calling thread.
    // `panjangMaks[i]` (when > 0): the most characters a cell of kolom[i]
    // may hold once its blanks are trimmed; a longer cell ends the reading
    // there with pesanSelLebih().
    [[nodiscard]] std::optional<Tabel> baca(const QString& nama, const QStringList& kolom, QString* error,
                              const Kemajuan& kemajuan = {}, const std::vector<int>& panjangMaks = {});

protected:
    virtual std::optional<Tabel> bacaIsi(const QString& nama, const QStringList& kolom, QString* error,
                                         const Kemajuan& kemajuan, const std::vector<int>& panjangMaks) = 0;

    QStringList lembar_;
    // The index in lembar_ of the sheet `nama` names (see baca); -1 when none.
    int indeksLembar(const QString& nama) const;

private:
    static std::unique_ptr<BukuKerja> bukaIsi(const QString& path, TulisAngka tulis, QString* error,
                                              const Batas& batas);
};

// Text of a date serial in the given date system (see above).
QString teksTanggalSerial(double serial, bool sistem1904, TulisAngka tulis);
// Whether a number format code shows a date or time.
bool formatTanggal(std::string_view kode);

// Messages.
QString pesanBukanFile();
QString pesanTerlaluBesar();
QString pesanIsiTidakSesuai();
QString pesanJenisTidakDikenal();
QString pesanTerenkripsi();
QString pesanRusak();
QString pesanBom();
QString pesanDimensi();
QString pesanTerlaluBanyakLembar();
QString pesanSelPanjang();
// A cell of column `kolom` at sheet row `baris` longer than `maks` characters.
QString pesanSelLebih(qint64 baris, const QString& kolom, int maks);
QString pesanPembacaXlsTidakAda();
QString pesanDibatalkan();
QString pesanLembarTidakAda(const QString& nama);

}  // namespace vandrel::bukukerja
