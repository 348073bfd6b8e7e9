#pragma once
// The two exports of the list screens: the HTML page of the rows a list shows
// and the spreadsheet (.xlsx) of a table's rows.
#include "platform/bukukerja.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vandrel::masters {

// The HTML page of a list, every value escaped, lines joined by CR LF (the
// last line's CR LF is added when the file is written):
//   (empty line), <strong>HEADER1</strong>, <br>Header2, <br>Header3, <br>,
//   <br>, <strong>table</strong>, <br>, <pre>, date line, </pre>, <hr>,
//   <table>, one row block per list row (a cell for each of its cells
//   1..20, an empty one too), </table>, <hr>.
// `baris`: per row, the cells of the columns the list shows (the row
// number excluded).
// `blokLain`: further preformatted blocks after the date's, each
//   <pre>, its text, </pre> (a screen's totals).
QString halamanHTML(const QString& header1, const QString& header2, const QString& header3,
                    const QString& namaTabel, const QString& barisTanggal,
                    const std::vector<QStringList>& baris, const QStringList& blokLain = {});

// The same page written as a stream into the file `path` (its last line
// ends with CR LF): `berikut` hands over one list row at a time (the cells
// of the columns the list shows, the row number excluded) and returns false
// after the last. The page is written beside the file and takes its place only when complete:
// on failure the file of that name is gone (never an older page) and false
// comes back with the reason in `alasan`.
[[nodiscard]] bool tulisHalamanHTML(const QString& path, const QString& header1, const QString& header2,
                      const QString& header3, const QString& namaTabel,
                      const QString& barisTanggal,
                      const std::function<bool(QStringList&)>& berikut,
                      QString* alasan = nullptr, const QStringList& blokLain = {});

// A new file name in `folder` for an export of `dasar` at the given moment:
// "<dasar>_yyyyMMdd_HHmmss.xlsx", with "_2", "_3" … when already taken.
QString namaFileBaru(const QString& folder, const QString& dasar, const QString& cap,
                     const QString& akhiran);

// How a column's cells are written.
enum class JenisSel {
    Teks,     // text, never a formula
    Angka,    // a number by the number rule
    Tanggal,  // a date cell (dd-mmm-yyyy) from "yyyy-MM-dd[ HH:mm:ss]"; any
              // other text stays text
};

// The most characters a spreadsheet cell holds.
inline constexpr int kPanjangSelXlsx = bukukerja::kKarakterSelMaks;

// The reason, in Indonesian, of a failed write with the system's error
// number ("disk penuh" for a full disk).
QString alasanTulis(int errnoSistem);
// Said after an export that cut `n` cells to kPanjangSelXlsx characters.
QString pesanSelTerpotong(qint64 n);

// Writes one worksheet: a header row (bold, blue, A1:Z1 styled), then rows.
// Text cells are written as text (never a formula), at most kPanjangSelXlsx
// characters (a longer text is cut and counted: selTerpotong()); cells
// marked as numbers are written as numbers by the number rule, date columns
// as dates. Column widths follow the longest text of each column unless
// tanpaLebar() is called.
//
// The workbook is written under a temporary name beside `path` and takes
// that name only when tutup() has written it whole; a failure, batal() or
// the writer going without tutup() leaves nothing behind, and error() says
// why in Indonesian ("disk penuh" when the disk is full).
class PenulisXlsx {
public:
    explicit PenulisXlsx(const QString& path);
    ~PenulisXlsx();
    PenulisXlsx(const PenulisXlsx&) = delete;
    PenulisXlsx& operator=(const PenulisXlsx&) = delete;

    bool ok() const;
    // Text rows above the header (A1, A2, …), written before header(); the
    // header then goes on the row after them. An empty text leaves its row empty.
    void awalan(const QStringList& baris);
    void header(const QStringList& judul, const std::vector<bool>& angka = {});
    // The header with a kind per column; `kolomGaya` header cells carry the
    // header style (A1:Z1 by default, however many columns there are).
    void header(const QStringList& judul, const std::vector<JenisSel>& jenis, int kolomGaya = 26);
    // One cell of the current data row (column c from 0); `adaNilai` false
    // leaves the cell empty.
    void sel(int c, const QString& nilai, bool adaNilai = true);
    void sel(int c, const QByteArray& utf8, int panjang);
    // Moves to the next data row.
    void barisBerikut();
    // Keeps the spreadsheet's default column widths.
    void tanpaLebar();
    // Sets the widths and writes the file; false with `error()` on failure.
    [[nodiscard]] bool tutup();
    // Drops the workbook: nothing is written.
    void batal();
    // Cells cut to kPanjangSelXlsx characters so far.
    qint64 selTerpotong() const;
    QString error() const { return error_; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString error_;
};

}  // namespace vandrel::masters
