#include "controls/widgets/warna.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

namespace vandrel {

int bulat(double x) { return static_cast<int>(std::nearbyint(x)); }

int ClampLong(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

namespace {
// The desktop's system colour indexes, mapped onto the palette roles that
// play the same part here. Indexes beyond the table cannot be translated.
bool peranSistem(int indeks, QPalette::ColorGroup& grup, QPalette::ColorRole& peran) {
    grup = QPalette::Active;
    switch (indeks) {
    case 0: peran = QPalette::Button; return true;           // scroll bar
    case 1: peran = QPalette::Dark; return true;             // desktop
    case 2: peran = QPalette::Highlight; return true;        // active caption
    case 3: peran = QPalette::Mid; return true;              // inactive caption
    case 4: peran = QPalette::Window; return true;           // menu
    case 5: peran = QPalette::Base; return true;             // window
    case 6: peran = QPalette::Shadow; return true;           // window frame
    case 7: peran = QPalette::WindowText; return true;       // menu text
    case 8: peran = QPalette::Text; return true;             // window text
    case 9: peran = QPalette::HighlightedText; return true;  // caption text
    case 10: peran = QPalette::Button; return true;          // active border
    case 11: peran = QPalette::Button; return true;          // inactive border
    case 12: peran = QPalette::Dark; return true;            // application workspace
    case 13: peran = QPalette::Highlight; return true;       // highlight
    case 14: peran = QPalette::HighlightedText; return true; // highlighted text
    case 15: peran = QPalette::Button; return true;          // button face
    case 16: peran = QPalette::Dark; return true;            // button shadow
    case 17: grup = QPalette::Disabled; peran = QPalette::Text; return true;  // grey text
    case 18: peran = QPalette::ButtonText; return true;      // button text
    case 19: grup = QPalette::Inactive; peran = QPalette::WindowText; return true;
    case 20: peran = QPalette::Light; return true;           // button highlight
    case 21: peran = QPalette::Shadow; return true;          // 3-D dark shadow
    case 22: peran = QPalette::Midlight; return true;        // 3-D light
    case 23: peran = QPalette::ToolTipText; return true;     // tooltip text
    case 24: peran = QPalette::ToolTipBase; return true;     // tooltip background
    default: return false;
    }
}
}  // namespace

Warna terjemahkanWarna(Warna warna) {
    const Warna atas = warna & 0xFF000000u;
    if (atas == 0) return warna;
    if (atas == kWarnaSistem) {
        QPalette::ColorGroup grup;
        QPalette::ColorRole peran;
        if (peranSistem(static_cast<int>(warna & 0x00FFFFFFu), grup, peran)) {
            const QPalette pal = QGuiApplication::palette();
            return dariQColor(pal.color(grup, peran));
        }
    }
    return kWarnaHitam;
}

void GetRGB(int& r, int& g, int& b, Warna warna) {
    const Warna w = terjemahkanWarna(warna);
    r = static_cast<int>(w & 0xFF);
    g = static_cast<int>((w >> 8) & 0xFF);
    b = static_cast<int>((w >> 16) & 0xFF);
}

Warna BlendColors(Warna color1, Warna color2, int& percentage) {
    percentage = ClampLong(percentage, 0, 100);
    int r1, g1, b1, r2, g2, b2;
    GetRGB(r1, g1, b1, color1);
    GetRGB(r2, g2, b2, color2);
    const int p = percentage;
    return warnaRGB(r1 + (r2 - r1) * p / 100, g1 + (g2 - g1) * p / 100, b1 + (b2 - b1) * p / 100);
}

Warna blend(Warna color1, Warna color2, int percentage) {
    return BlendColors(color1, color2, percentage);
}

QColor keQColor(Warna warna) {
    int r, g, b;
    GetRGB(r, g, b, warna);
    return QColor(r, g, b);
}

Warna dariQColor(const QColor& c) { return warnaRGB(c.red(), c.green(), c.blue()); }

}  // namespace vandrel
