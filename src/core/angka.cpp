#include "angka.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

// Numbers are read and written with <charconv>, which always uses "." as the
// point: the desktop's number locale (a decimal comma under an Indonesian
// one, put in place for the whole process when the application starts) must
// never change what a stored amount reads or writes as.

namespace vandrel {

namespace {

// The text of `nilai` with `presisi` digits in `format`; empty on failure.
std::string keTeks(double nilai, std::chars_format format, int presisi) {
    std::string buf(400, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), nilai, format, presisi);
    if (r.ec != std::errc()) return std::string();
    buf.resize(static_cast<size_t>(r.ptr - buf.data()));
    return buf;
}

}  // namespace

double bacaAngka(const QString& teks) {
    const QByteArray b = teks.toLatin1();
    return bacaAngkaUtf8(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
}

double bacaAngkaUtf8(std::string_view teks) {
    const char* s = teks.data();
    const int n = static_cast<int>(teks.size());
    int i = 0;
    while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
    int start = i;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '+') ++start;  // the reader below takes "-" only
        ++i;
    }
    int digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    // Whole numbers (most amounts and meter readings) of up to 15 digits are
    // exact in a double: read directly, without the general reader.
    if (digits > 0 && digits <= 15 && (i == n || (s[i] != '.' && s[i] != 'e' && s[i] != 'E'))) {
        long long w = 0;
        for (int k = i - digits; k < i; ++k) w = w * 10 + (s[k] - '0');
        return s[start] == '-' && w != 0 ? -static_cast<double>(w) : static_cast<double>(w);
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    int end = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        int j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        int expDigits = 0;
        while (j < n && s[j] >= '0' && s[j] <= '9') ++j, ++expDigits;
        if (expDigits > 0) end = j;
    }
    double v = 0.0;
    const auto r = std::from_chars(s + start, s + end, v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;  // out of range reads as 0
    if (v == 0.0) v = 0.0;  // no negative zero
    return v;
}

QString tulisAngka(double nilai) {
    if (!std::isfinite(nilai)) return QStringLiteral("0");
    std::string out = keTeks(nilai, std::chars_format::general, 15);
    double rounded = 0.0;
    if (out.empty() ||
        std::from_chars(out.data(), out.data() + out.size(), rounded).ec != std::errc() ||
        rounded == 0.0)
        return QStringLiteral("0");
    if (const auto e = out.find_first_of("eE"); e != std::string::npos) {
        size_t a = e + 1;
        if (a < out.size() && out[a] == '+') ++a;
        int exp10 = 0;
        std::from_chars(out.data() + a, out.data() + out.size(), exp10);
        if (exp10 >= 15) {
            // A whole number of 16 digits or more: its 15 digits, then zeros
            // (the binary value's own tail digits carry no meaning).
            std::string digits;
            for (size_t k = 0; k < e; ++k)
                if (out[k] >= '0' && out[k] <= '9') digits += out[k];
            digits.append(static_cast<size_t>(exp10) + 1 - digits.size(), '0');
            return QString::fromLatin1((rounded < 0 ? "-" : "") + digits);
        }
        const int decimals = std::max(0, 14 - exp10);
        out = keTeks(rounded, std::chars_format::fixed, decimals);
        if (out.find('.') != std::string::npos) {
            while (!out.empty() && out.back() == '0') out.pop_back();
            if (!out.empty() && out.back() == '.') out.pop_back();
        }
    }
    if (out.empty() || out == "-0") return QStringLiteral("0");
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString tulisAngka(long long nilai) { return QString::number(nilai); }

}  // namespace vandrel
