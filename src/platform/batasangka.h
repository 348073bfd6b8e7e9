#pragma once
#include <string_view>

namespace vandrel {

// Whether a decimal number written as std::from_chars reads it (optional
// "-", digits with an optional ".", an optional exponent: "-1.5e3") lies
// beyond the largest number the program holds (a double): "1e400" and
// "-1e400" do; "1e308" does not, nor a number so small it is 0 ("1e-400").
// A text that is no such number is not beyond it. The one rule for a number
// too large, typed or imported.
bool desimalTerlaluBesar(std::string_view desimal);

}  // namespace vandrel
