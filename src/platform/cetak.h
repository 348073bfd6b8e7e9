#pragma once
// Printed documents (the bill and payment receipts) as data: a list of steps
// that the printer seam plays on the default printer, on a PDF file, or on a
// recorder in tests. A receipt is built by a plain function that returns a
// `Dokumen`; printing it is one call of the seam.
//
// The print model the steps follow:
// - An item is printed at a column. A column is the width of one average
//   character of the font in use; column n begins n - 1 such widths from the
//   left edge, and column 0 is the same place as column 1.
// - When the print position lies left of or at the item's column, the item
//   goes on the current line at its column; when it lies right of it, the
//   item goes to its column on the next line. An item never ends its line.
// - An item whose text is empty moves the position only to its column (by
//   the rule above) and prints nothing: an empty item at column 0 on a line
//   where nothing was printed yet leaves the position where it is, and after
//   a printed line it leaves the position at the start of the next line, so
//   the next item at column 0 prints there and no blank line appears.
// - `baris()` ends the current line (the next item starts a new one).
// - A line is as high as the font in use; past the bottom of the page the
//   next line starts a new page.
// - A font size the printer refuses (0 or less, or not a number) keeps the
//   size in force.
// - Texts are drawn as plain text. A line break in an item's text (CR LF, LF
//   or CR) prints as one blank: an item never leaves its line.
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace vandrel::cetak {

struct Langkah {
    enum class Jenis { Font, Ukuran, Tebal, Miring, GarisBawah, Warna, Item, Baris, HalamanBaru };
    Jenis jenis = Jenis::Item;
    QString teks;      // Font: the family name; Item: the text
    double angka = 0;  // Ukuran: the size in points
    bool nyala = false;  // Tebal, Miring, GarisBawah
    QColor warna;      // Warna
    int kolom = 0;     // Item

    static Langkah font(const QString& nama) { return {Jenis::Font, nama, 0, false, {}, 0}; }
    static Langkah ukuran(double pt) { return {Jenis::Ukuran, {}, pt, false, {}, 0}; }
    static Langkah tebal(bool on) { return {Jenis::Tebal, {}, 0, on, {}, 0}; }
    static Langkah miring(bool on) { return {Jenis::Miring, {}, 0, on, {}, 0}; }
    static Langkah garisBawah(bool on) { return {Jenis::GarisBawah, {}, 0, on, {}, 0}; }
    static Langkah warnaTeks(const QColor& c) { return {Jenis::Warna, {}, 0, false, c, 0}; }
    static Langkah item(int kolom, const QString& teks) { return {Jenis::Item, teks, 0, false, {}, kolom}; }
    static Langkah baris() { return {Jenis::Baris, {}, 0, false, {}, 0}; }
    static Langkah halamanBaru() { return {Jenis::HalamanBaru, {}, 0, false, {}, 0}; }
};

using Dokumen = std::vector<Langkah>;

// The font state in force: what each printed item is drawn with.
struct Gaya {
    QString font = QStringLiteral("Arial");
    double ukuran = 10;  // points
    bool tebal = false;
    bool miring = false;
    bool garisBawah = false;
    QColor warna = QColor(0, 0, 0);
    bool operator==(const Gaya&) const = default;
};

// Sizes of a font state, in the units of the page.
class Metrik {
public:
    virtual ~Metrik() = default;
    virtual double lebarRata(const Gaya& g) const = 0;    // one average character
    virtual double tinggiBaris(const Gaya& g) const = 0;  // one line
    virtual double lebarTeks(const Gaya& g, const QString& teks) const = 0;
};

// Every character exactly one average width; the average width is half the
// size and a line is as high as the size. Makes layouts exact in tests: an
// item's text covers as many columns as it has characters.
class MetrikTetap : public Metrik {
public:
    double lebarRata(const Gaya& g) const override { return g.ukuran / 2; }
    double tinggiBaris(const Gaya& g) const override { return g.ukuran; }
    double lebarTeks(const Gaya& g, const QString& t) const override {
        return lebarRata(g) * t.size();
    }
};

// One printed item where the model put it. Pages and lines count from 1
// (lines on their page); x and y are the top-left corner in page units.
struct Penempatan {
    int halaman = 1;
    int baris = 1;
    int kolom = 0;  // as the step asked for it
    double x = 0;
    double y = 0;
    QString teks;
    Gaya gaya;
};

// An item's text as it prints: each line break (CR LF, LF or CR) one blank.
QString satuBaris(const QString& teks);

// The print model as a plain state machine over the steps of a document.
class TataBaris {
public:
    TataBaris(const Metrik& metrik, double tinggiHalaman);
    // Applies one step; a printed item (non-empty text) comes back placed.
    std::optional<Penempatan> terapkan(const Langkah& l);
    const Gaya& gaya() const { return gaya_; }
    int halaman() const { return halaman_; }
    int baris() const { return baris_; }
    double x() const { return x_; }
    double y() const { return y_; }

private:
    void barisBaru();
    void aturUkuran(double pt);

    const Metrik& metrik_;
    double tinggiHalaman_;
    Gaya gaya_;
    int halaman_ = 1;
    int baris_ = 1;
    double x_ = 0;
    double y_ = 0;
};

std::vector<Penempatan> tataLetak(const Dokumen& dok, const Metrik& metrik, double tinggiHalaman);

// Where a document goes. The program's own sends it to the default printer
// or to PDF; tests install a recorder (`PerekamCetak`, cetakrekam.h).
class Pencetak {
public:
    virtual ~Pencetak() = default;
    virtual bool cetak(const Dokumen& dok, const QString& judul) = 0;
};

// Prints a document: on the file that VANDREL_PRINT_PDF names when set;
// else on the default printer; with no printer, on a new time-stamped PDF
// in the program folder's "pdf" folder, then opened with the desktop's
// program. A failure is told through `Pesan` and gives false. `judul` names
// the print job and the PDF file.
bool Cetak(const Dokumen& dok, const QString& judul);

// Tests put their own printer in place; nullptr restores the real one.
void setPencetak(Pencetak* p);

// The real one: it draws with the printing module, so the screens' side of
// the platform puts it here when the program starts (seamlayar.cpp); without
// it nothing is printed and `Cetak` gives false.
void setPencetakSistem(Pencetak* p);

// Makes the common Windows font names resolve to the metric-compatible
// faces installed with the program (Arial -> Liberation Sans, ...).
void pasangFontPengganti();

}  // namespace vandrel::cetak
