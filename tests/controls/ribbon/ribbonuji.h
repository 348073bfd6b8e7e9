#pragma once
// Shared helpers of the ribbon tests.
#include "controls/ribbon/daftargambar.h"
#include "controls/ribbon/ribbonbar.h"

#include <QPixmap>
#include <QSizeF>
#include <QStringList>

namespace vandrel::test {

// Captions measured without fonts: 60 twips a character, 180 twips a line.
inline QSizeF ukurUji(const QString& teks, const QFont&) {
    const QStringList baris = QString(teks).replace(QLatin1String("\r\n"), QLatin1String("\n")).split('\n');
    qsizetype panjang = 0;
    for (const QString& b : baris) panjang = std::max(panjang, b.size());
    return QSizeF(double(panjang) * 60.0, double(baris.size()) * 180.0);
}

// An image list of n plain pictures.
inline DaftarGambar daftarUji(int n) {
    DaftarGambar d;
    for (int i = 0; i < n; ++i) {
        QPixmap p(41, 33);
        p.fill(QColor(10 * i % 255, 100, 200));
        d.tambah(p);
    }
    return d;
}

// The element index of the button with this identifier (0: not shown).
inline int elemenTombol(const RibbonBar& rb, const QString& id) {
    const auto& p = rb.model().bagian;
    for (int k = 1; k <= p.tertinggi(ribbon::Bag::ButMouse); ++k)
        if (const auto* e = p.cari(ribbon::Bag::ButMouse, k); e && e->tag == id) return k;
    return 0;
}

inline const ribbon::Elemen& el(const RibbonBar& rb, ribbon::Bag b, int i) {
    const ribbon::Elemen* e = rb.model().bagian.cari(b, i);
    if (!e) throw std::runtime_error("missing element");
    return *e;
}

inline bool tampil(const RibbonBar& rb, ribbon::Bag b, int i) { return rb.model().bagian.tampil(b, i); }

}  // namespace vandrel::test
