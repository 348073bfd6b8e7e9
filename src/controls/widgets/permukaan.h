#pragma once
// The persistent drawing surface of an owner-drawn control and the exact
// primitives its painters use. Coordinates are pixels of the client area;
// everything outside the surface is clipped.
#include "controls/widgets/warna.h"

#include <QImage>

namespace vandrel {

class Permukaan {
public:
    void ubahUkuran(int w, int h);
    int lebar() const { return img_.width(); }
    int tinggi() const { return img_.height(); }
    QImage& gambar() { return img_; }
    const QImage& gambar() const { return img_; }

    void isi(Warna warna);
    // One pixel.
    void titik(int x, int y, Warna warna);
    // A one-pixel straight line that covers (x1, y1) and stops short of (x2, y2).
    void garis(int x1, int y1, int x2, int y2, Warna warna);
    // A filled rectangle covering both corners.
    void kotak(int x1, int y1, int x2, int y2, Warna warna);
    // A filled rectangle without its right column and bottom row.
    void isiPersegi(int x1, int y1, int x2, int y2, Warna warna);
    // The outline through (x, y), (x + w, y), (x + w, y + h), (x, y + h) and
    // back to (x, y), each stretch leaving out its end point.
    void bingkai(int x, int y, int w, int h, Warna warna);
    // Colour of a pixel as a colour value (tests and painters).
    Warna warnaDi(int x, int y) const;

private:
    QImage img_;
};

}  // namespace vandrel
