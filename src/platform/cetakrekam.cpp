/*
 * Records each document as its title and the print model's placements instead of printing,
 * registering itself as the printer while it lives; `baris` rebuilds a document's lines as text
 * from those placements.
 */
#include "cetakrekam.h"

namespace vandrel::cetak {

PerekamCetak::PerekamCetak(double tinggiHalaman) : tinggiHalaman_(tinggiHalaman) {
    setPencetak(this);
}

PerekamCetak::~PerekamCetak() { setPencetak(nullptr); }

bool PerekamCetak::cetak(const Dokumen& dok, const QString& judul) {
    dokumen_.push_back({judul, tataLetak(dok, metrik_, tinggiHalaman_)});
    return hasil;
}

QStringList PerekamCetak::baris(std::size_t indeks) const {
    QStringList hasilBaris;
    int halaman = 1;
    int nomor = 0;
    for (const Penempatan& p : dokumen_.at(indeks).item) {
        for (; halaman < p.halaman; ++halaman) {
            hasilBaris << QStringLiteral("\f");
            nomor = 0;
        }
        // Adds empty lines until the item's line exists, so a skipped line stays blank.
        while (nomor < p.baris) {
            hasilBaris << QString();
            ++nomor;
        }
        QString& teks = hasilBaris.last();
        // Column 5 gives mulai 4: the line is padded to four blanks, then cut there, so the text
        // overwrites anything printed from that point on.
        const int mulai = std::max(p.kolom, 1) - 1;
        if (teks.size() < mulai) teks += QString(mulai - teks.size(), u' ');
        teks = teks.left(mulai) + p.teks;
    }
    return hasilBaris;
}

}  // namespace vandrel::cetak
