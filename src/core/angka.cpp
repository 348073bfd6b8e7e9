#include "angka.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vandrel {

double bacaAngka(const QString& teks) {
    const QByteArray b = teks.toLatin1();
    const char* s = b.constData();
    const int n = b.size();
    int i = 0;
    while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
    const int start = i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    int digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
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
    const std::string part(s + start, s + end);
    double v = std::strtod(part.c_str(), nullptr);
    if (!std::isfinite(v)) return 0.0;
    if (v == 0.0) v = 0.0;  // no negative zero
    return v;
}

QString tulisAngka(double nilai) {
    if (!std::isfinite(nilai)) return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", nilai);
    double rounded = std::strtod(buf, nullptr);
    if (rounded == 0.0) return QStringLiteral("0");
    QString out = QString::fromLatin1(buf);
    if (out.contains('e') || out.contains('E')) {
        const int exp10 = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
        const int decimals = std::max(0, 14 - exp10);
        std::string big(400, '\0');
        std::snprintf(big.data(), big.size(), "%.*f", decimals, rounded);
        out = QString::fromLatin1(big.c_str());
        if (out.contains('.')) {
            while (out.endsWith('0')) out.chop(1);
            if (out.endsWith('.')) out.chop(1);
        }
    }
    if (out == "-0") return QStringLiteral("0");
    return out;
}

QString tulisAngka(long long nilai) { return QString::number(nilai); }

}  // namespace vandrel
