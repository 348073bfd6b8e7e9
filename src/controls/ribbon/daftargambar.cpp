/*
 * Backs the image list's range-checked lookup and builds the main window's list: daftarUtama
 * appends ikon(1) to ikon(JumlahIkon) in order, so list number n is resource picture n.png.
 */
#include "controls/ribbon/daftargambar.h"

#include "controls/ribbon/ribbonerror.h"

namespace vandrel {

QPixmap DaftarGambar::item(int nomor) const {
    if (nomor < 1 || nomor > jumlah())
        throw RibbonError(ribbon::ErrNomorGambar, ribbon::sumberError(QStringLiteral(".DaftarGambar")),
                          QStringLiteral("Nomor gambar %1 tidak ada di daftar gambar").arg(nomor));
    // Numbers count from 1, so picture 1 is items_[0].
    return items_[nomor - 1];
}

namespace RibbonGambar {

QPixmap ikon(int nomor) {
    if (nomor < 1 || nomor > JumlahIkon) return QPixmap();
    return QPixmap(QStringLiteral(":/ribbon/ikon/%1.png").arg(nomor));
}

DaftarGambar daftarUtama() {
    DaftarGambar d;
    for (int n = 1; n <= JumlahIkon; ++n) d.tambah(ikon(n));
    return d;
}

}  // namespace RibbonGambar
}  // namespace vandrel
