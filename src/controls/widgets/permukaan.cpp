/*
 * Keeps one RGB32 image as the control's surface and draws on it pixel by pixel. Every primitive
 * turns its colour value into RGB through GetRGB, so system colours follow the current palette,
 * and each one clips against the image bounds itself. Until ubahUkuran gives the surface a size
 * the image is null: drawing then changes nothing and warnaDi reads black.
 */
#include "controls/widgets/permukaan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vandrel {

namespace {
QRgb keRgb(Warna w) {
    int r, g, b;
    GetRGB(r, g, b, w);
    return qRgb(r, g, b);
}
}  // namespace

void Permukaan::ubahUkuran(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    // An unchanged size keeps the existing pixels; a null image of 0 by 0 does not return here and
    // goes on to be rebuilt.
    if (img_.width() == w && img_.height() == h && !img_.isNull()) return;
    img_ = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    // A zero side leaves a null image, which every primitive treats as nothing to draw on; a new
    // non-empty image starts white.
    if (w == 0 || h == 0) img_ = QImage();
    if (!img_.isNull()) img_.fill(Qt::white);
}

void Permukaan::isi(Warna warna) {
    if (!img_.isNull()) img_.fill(keRgb(warna));
}

void Permukaan::titik(int x, int y, Warna warna) {
    if (x < 0 || y < 0 || x >= img_.width() || y >= img_.height()) return;
    reinterpret_cast<QRgb*>(img_.scanLine(y))[x] = keRgb(warna);
}

void Permukaan::garis(int x1, int y1, int x2, int y2, Warna warna) {
    const int dx = x2 - x1, dy = y2 - y1;
    const int langkah = std::max(std::abs(dx), std::abs(dy));
    // A zero-length line draws nothing, not even its start point.
    if (langkah == 0) return;
    const QRgb c = keRgb(warna);
    const int w = img_.width(), h = img_.height();
    for (int i = 0; i < langkah; ++i) {
        // Horizontal, vertical and diagonal lines are exact; other slopes
        // take the nearest pixel.
        const int px = x1 + static_cast<int>(std::lround(static_cast<double>(dx) * i / langkah));
        const int py = y1 + static_cast<int>(std::lround(static_cast<double>(dy) * i / langkah));
        if (px >= 0 && py >= 0 && px < w && py < h) reinterpret_cast<QRgb*>(img_.scanLine(py))[px] = c;
    }
}

void Permukaan::kotak(int x1, int y1, int x2, int y2, Warna warna) {
    // Turns inclusive corners in any order into isiPersegi's half-open edges: kotak(2,3,0,1) fills
    // columns 0 to 2 and rows 1 to 3.
    isiPersegi(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1, warna);
}

void Permukaan::isiPersegi(int x1, int y1, int x2, int y2, Warna warna) {
    if (img_.isNull()) return;
    const int l = std::max(x1, 0), t = std::max(y1, 0);
    // Clips the half-open rectangle to the image; an empty or fully outside one fills nothing.
    const int r = std::min(x2, img_.width()), b = std::min(y2, img_.height());
    if (l >= r || t >= b) return;
    const QRgb c = keRgb(warna);
    for (int y = t; y < b; ++y) {
        auto* baris = reinterpret_cast<QRgb*>(img_.scanLine(y));
        std::fill(baris + l, baris + r, c);
    }
}

void Permukaan::bingkai(int x, int y, int w, int h, Warna warna) {
    // Each side leaves out its end point, but the next side starts there, so every corner is drawn
    // exactly once.
    garis(x, y, x + w, y, warna);
    garis(x + w, y, x + w, y + h, warna);
    garis(x + w, y + h, x, y + h, warna);
    garis(x, y + h, x, y, warna);
}

Warna Permukaan::warnaDi(int x, int y) const {
    if (x < 0 || y < 0 || x >= img_.width() || y >= img_.height()) return kWarnaHitam;
    const QRgb p = img_.pixel(x, y);
    return warnaRGB(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace vandrel
