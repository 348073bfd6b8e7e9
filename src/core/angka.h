#pragma once
#include <QString>

#include <string_view>

namespace vandrel {

// The one rule for numbers held as text. Reading: blanks, tabs and line feeds
// are skipped wherever they stand; the longest leading decimal number ("." as
// the point, optional sign and exponent) is taken, anything after it ignored;
// a text that begins with "&H" or "&O" is the hexadecimal or octal number of
// the digits after it; a text without a leading number is 0.
// So "1,5" is 1, "1.500" is 1.5, "12abc" is 12, "1 245" is 1245 and "&H1F"
// is 31. A leading number beyond the largest the program holds ("1e400",
// "-1e400") reads as 0; one so small it is 0 ("1e-400") is 0.
double bacaAngka(const QString& teks);
// The same rule on UTF-8 (or Latin-1) bytes, as a list keeps its cells: no
// byte of a character beyond ASCII is a blank, digit, sign or point, so the
// number read is the same.
double bacaAngkaUtf8(std::string_view teks);

// Whether the text is a number in this form and nothing else: blanks aside,
// the whole text is the number that reading takes ("12", " 1 245 ", "-1.5",
// "2e3", "&H1F"). "1x00", "12abc", "1,5", "abc", "." and a blank text are
// not, nor a number the program cannot hold ("1e400", see
// angkaTerlaluBesar). What a box that must hold an amount or a meter
// position accepts.
bool adalahAngka(const QString& teks);

// Whether the number the text begins with lies beyond the largest the
// program holds: "1e400", " -1e400 ", "1e400abc", "&H" followed by 300 "F"s
// ("1e308" does not). Such a number reads as 0 and is not a number; a
// screen that takes a leading number refuses it as too large.
bool angkaTerlaluBesar(const QString& teks);

// Writing: plain decimal text, at most 15 significant digits, no grouping,
// never exponent form and never "-0".
QString tulisAngka(double nilai);
QString tulisAngka(long long nilai);

}  // namespace vandrel
