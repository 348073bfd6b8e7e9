#pragma once
// Positions and sizes of the screens are given in twips: 1440 to the inch,
// 15 to a pixel at 96 dots per inch.
#include <cmath>

namespace vandrel {

constexpr double kTwipsPerPixel = 15.0;

// Twips to whole pixels, to the nearest pixel.
inline int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

}  // namespace vandrel
