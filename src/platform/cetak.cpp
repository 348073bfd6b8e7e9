/*
 * Lays a print document's steps (style changes, line and page breaks, text items at columns) out
 * as placed pieces of text, using caller-given metrics, and sends a print request to a printer.
 * TataBaris keeps the current style, x and y, line and page; tataLetak feeds every Langkah to
 * terapkan in order and keeps only the placements it returns. Cetak prefers the printer given to
 * setPencetak over the one given to setPencetakSistem, and returns false with neither.
 */
#include "cetak.h"

#include <QFont>
#include <cmath>

namespace vandrel::cetak {

// ---------------------------------------------------------------- the model

namespace {
// A position this little right of a column still counts as at it.
constexpr double kToleransi = 1e-6;
}  // namespace

TataBaris::TataBaris(const Metrik& metrik, double tinggiHalaman)
    : metrik_(metrik), tinggiHalaman_(tinggiHalaman) {}

void TataBaris::barisBaru() {
    const double tinggi = metrik_.tinggiBaris(gaya_);
    x_ = 0;
    y_ += tinggi;
    ++baris_;
    // Breaks the page when the next line would not fit. Example: line height 12, page 100: lines
    // sit at y 0 to 84 (84 + 12 = 96 fits); at y 96, 108 exceeds 100, so page 2 starts at y 0.
    if (y_ + tinggi > tinggiHalaman_ + kToleransi) {
        ++halaman_;
        baris_ = 1;
        y_ = 0;
    }
}

void TataBaris::aturUkuran(double pt) {
    // A size that is zero, negative, NaN or infinite is ignored and the previous size stays.
    if (std::isfinite(pt) && pt > 0) gaya_.ukuran = pt;
}

QString satuBaris(const QString& teks) {
    if (!teks.contains(u'\n') && !teks.contains(u'\r')) return teks;
    QString s = teks;
    // "\r\n" goes first so it becomes one space, not two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

std::optional<Penempatan> TataBaris::terapkan(const Langkah& l) {
    using J = Langkah::Jenis;
    switch (l.jenis) {
    case J::Font: gaya_.font = l.teks; return std::nullopt;
    case J::Ukuran: aturUkuran(l.angka); return std::nullopt;
    case J::Tebal: gaya_.tebal = l.nyala; return std::nullopt;
    case J::Miring: gaya_.miring = l.nyala; return std::nullopt;
    case J::GarisBawah: gaya_.garisBawah = l.nyala; return std::nullopt;
    case J::Warna: gaya_.warna = l.warna; return std::nullopt;
    case J::Baris: barisBaru(); return std::nullopt;
    case J::HalamanBaru:
        ++halaman_;
        baris_ = 1;
        x_ = y_ = 0;
        return std::nullopt;
    case J::Item: break;
    }
    // Columns count from 1 (0 or less counts as 1), each the average width wide: column 3 at
    // average width 7 starts at x 14. A line already past that start moves to a new line, so items
    // never overlap.
    const double kolomX = (std::max(l.kolom, 1) - 1) * metrik_.lebarRata(gaya_);
    if (x_ > kolomX + kToleransi) barisBaru();
    x_ = kolomX;
    // An empty item still moves x to its column (and may break the line) but places nothing.
    if (l.teks.isEmpty()) return std::nullopt;
    const QString teks = satuBaris(l.teks);
    Penempatan p{halaman_, baris_, l.kolom, x_, y_, teks, gaya_};
    // x ends after the text, so the next item in a column left of this end goes to the next line.
    x_ += metrik_.lebarTeks(gaya_, teks);
    return p;
}

std::vector<Penempatan> tataLetak(const Dokumen& dok, const Metrik& metrik, double tinggiHalaman) {
    TataBaris tata(metrik, tinggiHalaman);
    std::vector<Penempatan> hasil;
    for (const Langkah& l : dok)
        if (auto p = tata.terapkan(l)) hasil.push_back(std::move(*p));
    return hasil;
}

// ------------------------------------------------------------ the printer seam

void pasangFontPengganti() {
    // The static's initializer runs once per process, even with concurrent first calls.
    static const bool sekali = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        // The screens' faces: Tahoma's captions fit their buttons in the
        // narrower Liberation Sans (the wider default face overflows them);
        // titles in "Arial Black" ask for the black weight themselves.
        QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)sekali;
}

namespace {

// Function-local statics; the pointers are not owned here, and the caller must keep each printer
// alive while it stays set.
Pencetak*& terpasang() {
    static Pencetak* p = nullptr;
    return p;
}

Pencetak*& sistem() {
    static Pencetak* p = nullptr;
    return p;
}

}  // namespace

bool Cetak(const Dokumen& dok, const QString& judul) {
    if (Pencetak* p = terpasang()) return p->cetak(dok, judul);
    if (Pencetak* p = sistem()) return p->cetak(dok, judul);
    return false;
}

void setPencetak(Pencetak* p) { terpasang() = p; }

void setPencetakSistem(Pencetak* p) { sistem() = p; }

}  // namespace vandrel::cetak
