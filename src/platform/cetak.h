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
// - An item whose text is empty moves nothing: an empty item at column 0 on
//   a line where nothing was printed yet leaves the position where it is.
// - `baris()` ends the current line (the next item starts a new one).
// - A line is as high as the font in use; past the bottom of the page the
//   next line starts a new page.
// - A font size the printer refuses (0 or less, or not a number) keeps the
//   size in force.
// - Texts are drawn as plain text.
#include <QColor>
#include <QString>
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

}  // namespace vandrel::cetak
