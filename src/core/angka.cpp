#include "angka.h"

#include "platform/batasangka.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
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

// Walks a text with its blanks, tabs and line feeds skipped wherever they
// stand, and gathers the characters taken. While no blank was skipped inside
// the number, the taken characters are a slice of the text itself and nothing
// is copied.
class Bacaan {
public:
    explicit Bacaan(std::string_view teks) : s_(teks) {}

    // The next character that is not a blank; '\0' at the end.
    char lihat() {
        while (i_ < s_.size() && kosong(s_[i_])) ++i_;
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    // Passes over the next character without taking it.
    void maju() {
        lihat();
        ++i_;
    }
    // Takes the next character into the number.
    void ambil() {
        lihat();
        if (salin_.empty() && (awal_ == kTidakAda || awal_ + panjang_ == i_)) {
            if (awal_ == kTidakAda) awal_ = i_;
            ++panjang_;
        } else {
            if (salin_.empty()) salin_.assign(s_.substr(awal_, panjang_));
            salin_ += s_[i_];
        }
        ++i_;
    }
    std::string_view diambil() const {
        if (!salin_.empty()) return salin_;
        return awal_ == kTidakAda ? std::string_view() : s_.substr(awal_, panjang_);
    }

private:
    static bool kosong(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    static constexpr std::size_t kTidakAda = std::string_view::npos;

    std::string_view s_;
    std::size_t i_ = 0;
    std::size_t awal_ = kTidakAda;
    std::size_t panjang_ = 0;
    std::string salin_;
};

bool angka(char c) { return c >= '0' && c <= '9'; }

// The digits of base 16 or 8 after "&H" / "&O", up to the first other
// character; none reads as 0.
double bacaBasis(Bacaan& b, int basis) {
    double v = 0.0;
    for (;;) {
        const char c = b.lihat();
        int d = -1;
        if (angka(c)) d = c - '0';
        else if (basis == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (basis == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0 || d >= basis) break;
        v = v * basis + d;
        b.maju();
    }
    return v;  // infinite when the digits go beyond the largest number
}

}  // namespace

double bacaAngka(const QString& teks) {
    const QByteArray b = teks.toLatin1();
    return bacaAngkaUtf8(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
}

namespace {

bool sela(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The value of a decimal number text; nothing for one beyond the largest
// number (see desimalTerlaluBesar), 0 for one so small it is 0.
std::optional<double> dariTeks(std::string_view angkaTeks) {
    double v = 0.0;
    const auto r = std::from_chars(angkaTeks.data(), angkaTeks.data() + angkaTeks.size(), v,
                                   std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range && desimalTerlaluBesar(angkaTeks)) return std::nullopt;
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    if (v == 0.0) v = 0.0;  // no negative zero
    return v;
}

// The common case read in place: a decimal number with no blank inside it.
// Nothing when the text needs the walk below.
std::optional<double> bacaLangsung(std::string_view teks) {
    const char* s = teks.data();
    const std::size_t n = teks.size();
    std::size_t i = 0;
    while (i < n && sela(s[i])) ++i;
    std::size_t awal = i;
    auto lihat = [&](std::size_t k) { return k < n ? s[k] : '\0'; };
    if (lihat(i) == '&') return std::nullopt;
    if (lihat(i) == '+' || lihat(i) == '-') {
        if (s[i] == '+') ++awal;  // from_chars takes "-" only
        ++i;
    }
    int digits = 0;
    while (angka(lihat(i))) ++i, ++digits;
    if (lihat(i) == '.') {
        ++i;
        while (angka(lihat(i))) ++i, ++digits;
    }
    std::size_t akhir = i;
    if (digits > 0 && (lihat(i) == 'e' || lihat(i) == 'E')) {
        std::size_t j = i + 1;
        if (lihat(j) == '+' || lihat(j) == '-') ++j;
        if (angka(lihat(j))) {
            while (angka(lihat(j))) ++j;
            akhir = j;
        } else {
            i = j;  // a blank here might still lead to the exponent's digits
        }
    }
    // After blanks, a character that could go on with the number: the walk
    // decides.
    std::size_t k = std::max(i, akhir);
    if (sela(lihat(k))) {
        while (sela(lihat(k))) ++k;
        const char c = lihat(k);
        if (angka(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') return std::nullopt;
    }
    if (digits == 0) return 0.0;
    return dariTeks(teks.substr(awal, akhir - awal)).value_or(0.0);
}

}  // namespace

namespace {

// The rule's walk over a whole text: the number the text begins with,
// whether the text is that number and nothing else (blanks aside), and
// whether that number is beyond the largest the program holds (then read as
// 0).
struct HasilJalan {
    double nilai = 0.0;
    bool utuh = false;
    bool terlaluBesar = false;
};

HasilJalan hasil(std::optional<double> v, bool utuh) {
    if (!v || !std::isfinite(*v)) return {0.0, utuh, true};
    return {*v, utuh, false};
}

HasilJalan jalan(std::string_view teks) {
    Bacaan b(teks);
    if (b.lihat() == '&') {
        b.maju();
        const char r = b.lihat();
        const int basis = (r == 'H' || r == 'h') ? 16 : (r == 'O' || r == 'o') ? 8 : 0;
        if (basis == 0) return {};
        b.maju();
        const bool adaDigit = std::isxdigit(static_cast<unsigned char>(b.lihat())) != 0;
        const double v = bacaBasis(b, basis);
        return hasil(v, adaDigit && b.lihat() == '\0');
    }
    if (b.lihat() == '-') b.ambil();
    else if (b.lihat() == '+') b.maju();  // from_chars takes "-" only
    int digits = 0;
    while (angka(b.lihat())) b.ambil(), ++digits;
    if (b.lihat() == '.') {
        b.ambil();
        while (angka(b.lihat())) b.ambil(), ++digits;
    }
    if (digits == 0) return {};
    if (b.lihat() == 'e' || b.lihat() == 'E') {
        // Taken only when digits follow: "2e" is 2.
        Bacaan coba = b;
        coba.ambil();
        if (coba.lihat() == '+' || coba.lihat() == '-') coba.ambil();
        if (angka(coba.lihat())) {
            while (angka(coba.lihat())) coba.ambil();
            b = std::move(coba);
        }
    }
    return hasil(dariTeks(b.diambil()), b.lihat() == '\0');
}

}  // namespace

double bacaAngkaUtf8(std::string_view teks) {
    if (const std::optional<double> v = bacaLangsung(teks)) return *v;
    return jalan(teks).nilai;
}

namespace {
HasilJalan jalan(const QString& teks) {
    const QByteArray b = teks.toUtf8();
    return jalan(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
}
}  // namespace

bool adalahAngka(const QString& teks) {
    const HasilJalan h = jalan(teks);
    return h.utuh && !h.terlaluBesar;
}

bool angkaTerlaluBesar(const QString& teks) { return jalan(teks).terlaluBesar; }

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
