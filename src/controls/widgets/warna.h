#pragma once
// Colour values of the owner-drawn controls and the small arithmetic their
// painters share.
//
// A colour value is a 32-bit number: a plain colour is
// red + 256 * green + 65536 * blue (0x00BBGGRR); a system colour is
// 0x80000000 plus a system colour index, which is looked up in the
// application's palette when it is painted.
#include <QColor>
#include <QVariant>
#include <QtGlobal>

namespace vandrel {

using Warna = quint32;

// The system colour indexes that the controls understand.
constexpr Warna kWarnaSistem = 0x80000000u;
constexpr Warna kWarnaPutih = 0xFFFFFFu;
constexpr Warna kWarnaHitam = 0x000000u;

// red + 256 * green + 65536 * blue, each part taken as its low byte.
constexpr Warna warnaRGB(int r, int g, int b) {
    return static_cast<Warna>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int bulat(double x);

// min when value < min, else max when value > max, else value.
int ClampLong(int value, int min, int max);

// A plain colour for a colour value: system colours become their current
// palette value; a value that cannot be translated becomes black.
Warna terjemahkanWarna(Warna warna);

// Splits a colour value (translated first) into red, green and blue.
void GetRGB(int& r, int& g, int& b, Warna warna);

// Blends Color1 towards Color2 by Percentage (clamped to 0..100, and the
// clamped value is written back): each channel is c1 + (c2 - c1) * p / 100,
// the division truncating towards zero.
Warna BlendColors(Warna color1, Warna color2, int& percentage);
// The same for a percentage that need not be written back.
Warna blend(Warna color1, Warna color2, int percentage);

// The Qt colour of a colour value (translated), and back.
QColor keQColor(Warna warna);
Warna dariQColor(const QColor& c);

// A colour value as a saved-design value (always the same type, so that a
// value equal to its default compares equal).
inline QVariant varianWarna(Warna w) { return QVariant::fromValue<quint32>(w); }

}  // namespace vandrel
