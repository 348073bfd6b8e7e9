#pragma once
#include <QString>

namespace vandrel {

// The one rule for numbers held as text. Reading: leading blanks, tabs and
// line feeds skipped, the longest leading decimal number ("." as the point,
// optional sign and exponent), anything after it ignored; a text without a
// leading number is 0.
// So "1,5" is 1, "1.500" is 1.5 and "12abc" is 12.
double bacaAngka(const QString& teks);

// Writing: plain decimal text, at most 15 significant digits, no grouping,
// never exponent form and never "-0".
QString tulisAngka(double nilai);
QString tulisAngka(long long nilai);

}  // namespace vandrel
