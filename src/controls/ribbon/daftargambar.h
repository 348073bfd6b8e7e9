#pragma once
#include <QPixmap>
#include <QVector>

namespace vandrel {

// An image list: pictures numbered from 1, from which the ribbon's buttons
// take their pictures. The ribbon keeps a pointer to it and does not copy it.
class DaftarGambar {
public:
    void tambah(const QPixmap& gambar) { items_.push_back(gambar); }
    int jumlah() const { return int(items_.size()); }
    // Picture number `nomor` (1 to jumlah()); throws RibbonError
    // (ribbon::ErrNomorGambar) for a number outside the list.
    QPixmap item(int nomor) const;

private:
    QVector<QPixmap> items_;
};

// The pictures drawn for this program and compiled in.
namespace RibbonGambar {

// The main window's button picture `nomor` (1 to 49): 1 password,
// 20 settings, 44 regions, 45 tariff classes, 46 customers, 47 meter entry,
// 48 bills, 49 payments; the other numbers hold a plain picture. A null
// pixmap outside 1 to 49.
QPixmap ikon(int nomor);

// The main window's image list: pictures 1 to 49 above, in order.
DaftarGambar daftarUtama();

// How many pictures the main window's image list holds.
constexpr int JumlahIkon = 49;

}  // namespace RibbonGambar
}  // namespace vandrel
