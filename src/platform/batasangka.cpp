#include "batasangka.h"

#include <charconv>
#include <system_error>

namespace vandrel {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// The power of ten just above the number's first significant digit, counted
// from its digits and exponent (1 for "5", 0 for "0.5", 3 for "0.5e3"); a
// number outside a double's range lies beyond its largest exactly when this
// is positive. The exponent is counted only as far as it can matter.
long long ordeDesimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    while (i < s.size() && s[i] == '0') ++i;
    long long orde = 0;
    bool nyata = false;
    while (i < s.size() && digit(s[i])) ++orde, ++i, nyata = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (!nyata && i < s.size() && s[i] == '0') --orde, ++i;
        while (i < s.size() && digit(s[i])) ++i;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool negatif = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        long long e = 0;
        for (; i < s.size() && digit(s[i]); ++i)
            if (e < 1'000'000'000) e = e * 10 + (s[i] - '0');
        orde += negatif ? -e : e;
    }
    return orde;
}

}  // namespace

bool desimalTerlaluBesar(std::string_view desimal) {
    double v = 0.0;
    const auto r = std::from_chars(desimal.data(), desimal.data() + desimal.size(), v,
                                   std::chars_format::general);
    return r.ec == std::errc::result_out_of_range && ordeDesimal(desimal) > 0;
}

}  // namespace vandrel
