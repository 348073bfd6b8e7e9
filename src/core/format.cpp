/*
 * Builds Indonesian display texts: day names, dates, month names, amounts in words, grouped digits
 * and money fields. Terbilang rounds and range-checks a double before the recursive kata spells
 * it, and gabung joins the non-empty parts with single blanks. KelompokRibuan is the shared
 * grouper behind FormatRibuan, FormatUang and FormatUangKanan, while FormatRibuan64 groups a
 * 64-bit value on its own. TanggalPendekDariIso writes into the caller's char buffer.
 */
#include "format.h"

#include "angka.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vandrel {

namespace {

// Empty parts are skipped so a zero remainder adds no double blank: 20 gives "Dua Puluh", not "Dua
// Puluh ".
QString gabung(std::initializer_list<QString> bagian) {
    QString out;
    for (const QString& b : bagian) {
        if (b.isEmpty()) continue;
        if (!out.isEmpty()) out += u' ';
        out += b;
    }
    return out;
}

// Words of a whole amount from 0 to 2147483647.
QString kata(std::int64_t n) {
    static const std::array<const char*, 12> satuan = {
        "", "Satu", "Dua", "Tiga", "Empat", "Lima", "Enam", "Tujuh", "Delapan",
        "Sembilan", "Sepuluh", "Sebelas"};
    if (n <= 0) return QString();
    // 1 to 11 have their own words, so 10 and 11 never reach the "Belas" rule. 12 to 19 are the
    // unit plus "Belas": 17 gives "Tujuh Belas".
    if (n <= 11) return QString::fromLatin1(satuan[static_cast<size_t>(n)]);
    if (n <= 19) return gabung({kata(n % 10), QStringLiteral("Belas")});
    if (n <= 99) return gabung({kata(n / 10), QStringLiteral("Puluh"), kata(n % 10)});
    // 100–199 and 1000–1999 use the fused "Seratus" and "Seribu". Larger groups recurse on the
    // quotient, so 1000000 gives "Satu Juta". For 1500000 the parts are "Satu", "Juta" and
    // kata(500000), which is "Lima Ratus Ribu".
    if (n <= 199) return gabung({QStringLiteral("Seratus"), kata(n - 100)});
    if (n <= 999) return gabung({kata(n / 100), QStringLiteral("Ratus"), kata(n % 100)});
    if (n <= 1999) return gabung({QStringLiteral("Seribu"), kata(n - 1000)});
    if (n <= 999999) return gabung({kata(n / 1000), QStringLiteral("Ribu"), kata(n % 1000)});
    if (n <= 999999999)
        return gabung({kata(n / 1000000), QStringLiteral("Juta"), kata(n % 1000000)});
    if (n <= 2147483647)
        return gabung({kata(n / 1000000000), QStringLiteral("Milyar"), kata(n % 1000000000)});
    return QString();
}

}  // namespace

QString NamaHari(const QDate& tanggal) {
    static const std::array<const char*, 7> hari = {
        "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu"};
    if (!tanggal.isValid()) return QString();
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so index dayOfWeek - 1 starts the table at
    // "Senin".
    return QString::fromLatin1(hari[static_cast<size_t>(tanggal.dayOfWeek() - 1)]);
}

QString FormatHariTanggal(const QDateTime& tanggal) {
    if (!tanggal.isValid()) return QString();
    const QDate d = tanggal.date();
    const QTime t = tanggal.time();
    return QStringLiteral("%1, %2-%3-%4 %5:%6")
        .arg(NamaHari(d))
        .arg(d.day(), 2, 10, QChar(u'0'))
        .arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(t.hour(), 2, 10, QChar(u'0'))
        .arg(t.minute(), 2, 10, QChar(u'0'));
}

QString BulanIndonesia(const QString& teks) {
    static const std::array<std::pair<const char*, const char*>, 12> bulan = {{
        {"january", "Januari"}, {"february", "Februari"}, {"march", "Maret"},
        {"april", "April"}, {"may", "Mei"}, {"june", "Juni"}, {"july", "Juli"},
        {"august", "Agustus"}, {"september", "September"}, {"october", "Oktober"},
        {"november", "November"}, {"december", "Desember"},
    }};
    // Lower-casing first lets a case-sensitive replace of the lower-case English names catch any
    // capitalisation; the rest of the text stays lower case.
    QString out = teks.toLower();
    for (const auto& [inggris, indonesia] : bulan)
        out.replace(QLatin1String(inggris), QLatin1String(indonesia), Qt::CaseSensitive);
    return out;
}

QString Terbilang(double jumlah) {
    if (!std::isfinite(jumlah)) return QString();
    // round sends halves away from zero (2.5 gives 3, -2.5 gives -3). Anything rounding to zero,
    // -0.4 included, yields the empty text because kata(0) is empty.
    const double bulat = std::round(jumlah);
    const double besar = std::fabs(bulat);
    // The limit keeps the cast to int64 and kata's last branch in range.
    if (besar > 2147483647.0) return QString();
    const QString k = kata(static_cast<std::int64_t>(besar));
    if (bulat < 0 && !k.isEmpty()) return QStringLiteral("Minus ") + k;
    return k;
}

QString KelompokRibuan(double nilai, QChar pemisah) {
    // NaN and infinities are shown as 0.
    const double bulat = std::isfinite(nilai) ? std::round(nilai) : 0.0;
    QString angka = tulisAngka(bulat);
    QString tanda;
    // The sign is taken off so it is not counted among the digits, then put back in front.
    if (angka.startsWith(u'-')) {
        tanda = QStringLiteral("-");
        angka.remove(0, 1);
    }
    QString out;
    out.reserve(angka.size() + angka.size() / 3 + 1);
    const qsizetype n = angka.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each position that leaves a multiple of three digits. For
        // "1234567" (n = 7) that is i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += pemisah;
        out += angka[i];
    }
    return tanda + out;
}

QString FormatRibuan(double nilai) { return KelompokRibuan(nilai, u','); }

QString FormatRibuan64(long long nilai) {
    const bool negatif = nilai < 0;
    QString digit = QString::number(nilai).remove(u'-');
    // Commas are inserted right to left, so each insert leaves the positions still to do
    // unchanged: "1234567" gets one at 4, then at 1.
    for (int i = static_cast<int>(digit.size()) - 3; i > 0; i -= 3) digit.insert(i, u',');
    return negatif ? QLatin1Char('-') + digit : digit;
}

QString FormatUang(double nilai) { return KelompokRibuan(nilai, u'.') + QStringLiteral(",-"); }

QString FormatUangKanan(double nilai) {
    // Ten blanks, then the last ten characters: short amounts are padded on the left and longer
    // ones lose leading characters.
    const QString teks = QString(10, u' ') + KelompokRibuan(nilai, u'.');
    return teks.right(10);
}

QString FormatUangKanan(const QString& nilai) { return FormatUangKanan(bacaAngka(nilai)); }

QString TulisTanggalPendek(const QDate& tanggal) {
    if (!tanggal.isValid()) return {};
    return QStringLiteral("%1/%2/%3").arg(tanggal.month()).arg(tanggal.day()).arg(tanggal.year(), 4, 10, QChar(u'0'));
}

namespace {

bool angkaDi(const char* p, int dari, int sampai) {
    for (int i = dari; i < sampai; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

int duaAngka(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// Writes 1 to 99 without a leading zero.
char* tulisKecil(char* o, int n) {
    if (n >= 10) *o++ = static_cast<char>('0' + n / 10);
    *o++ = static_cast<char>('0' + n % 10);
    return o;
}

}  // namespace

int TanggalPendekDariIso(const char* iso, int panjang, char* keluar) {
    // The length is checked before any character is read, and the time form needs exactly 19
    // characters, so short-circuit evaluation never reads past panjang.
    const bool tanggal = panjang >= 10 && angkaDi(iso, 0, 4) && iso[4] == '-' && angkaDi(iso, 5, 7) &&
                         iso[7] == '-' && angkaDi(iso, 8, 10);
    const bool waktu = panjang == 19 && iso[10] == ' ' && angkaDi(iso, 11, 13) && iso[13] == ':' &&
                       angkaDi(iso, 14, 16) && iso[16] == ':' && angkaDi(iso, 17, 19);
    // Length 10 is a bare date; any other length must be the full date-time.
    if (!tanggal || (panjang != 10 && !waktu)) return -1;
    char* o = tulisKecil(keluar, duaAngka(iso + 5));
    *o++ = '/';
    o = tulisKecil(o, duaAngka(iso + 8));
    *o++ = '/';
    for (int i = 0; i < 4; ++i) *o++ = iso[i];
    // Midnight is left out, so "2024-03-31 00:00:00" gives "3/31/2024".
    if (waktu && std::memcmp(iso + 11, "00:00:00", 8) != 0) {
        const int jam = duaAngka(iso + 11);
        *o++ = ' ';
        // (jam + 11) % 12 + 1 maps 0 to 12, 12 to 12 and 13 to 1; hours below 12 get AM.
        o = tulisKecil(o, (jam + 11) % 12 + 1);
        for (int i = 13; i < 19; ++i) *o++ = iso[i];
        std::memcpy(o, jam < 12 ? " AM" : " PM", 3);
        o += 3;
    }
    // The longest result, "12/31/yyyy 12:mm:ss PM", is 22 bytes, within kPanjangTanggalPendekIso.
    // No terminating zero is written.
    return static_cast<int>(o - keluar);
}

}  // namespace vandrel
