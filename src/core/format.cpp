#include "format.h"

#include "angka.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstdint>

namespace vandrel {

namespace {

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
    if (n <= 11) return QString::fromLatin1(satuan[static_cast<size_t>(n)]);
    if (n <= 19) return gabung({kata(n % 10), QStringLiteral("Belas")});
    if (n <= 99) return gabung({kata(n / 10), QStringLiteral("Puluh"), kata(n % 10)});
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
    QString out = teks.toLower();
    for (const auto& [inggris, indonesia] : bulan)
        out.replace(QLatin1String(inggris), QLatin1String(indonesia), Qt::CaseSensitive);
    return out;
}

QString Terbilang(double jumlah) {
    if (!std::isfinite(jumlah)) return QString();
    const double bulat = std::round(jumlah);
    const double besar = std::fabs(bulat);
    if (besar > 2147483647.0) return QString();
    const QString k = kata(static_cast<std::int64_t>(besar));
    if (bulat < 0 && !k.isEmpty()) return QStringLiteral("Minus ") + k;
    return k;
}

QString KelompokRibuan(double nilai, QChar pemisah) {
    const double bulat = std::isfinite(nilai) ? std::round(nilai) : 0.0;
    QString angka = tulisAngka(bulat);
    QString tanda;
    if (angka.startsWith(u'-')) {
        tanda = QStringLiteral("-");
        angka.remove(0, 1);
    }
    QString out;
    out.reserve(angka.size() + angka.size() / 3 + 1);
    const qsizetype n = angka.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += pemisah;
        out += angka[i];
    }
    return tanda + out;
}

QString FormatRibuan(double nilai) { return KelompokRibuan(nilai, u','); }

QString FormatUang(double nilai) { return KelompokRibuan(nilai, u'.') + QStringLiteral(",-"); }

QString FormatUangKanan(double nilai) {
    const QString teks = QString(10, u' ') + KelompokRibuan(nilai, u'.');
    return teks.right(10);
}

QString FormatUangKanan(const QString& nilai) { return FormatUangKanan(bacaAngka(nilai)); }

QString TulisTanggalPendek(const QDate& tanggal) {
    if (!tanggal.isValid()) return {};
    return QStringLiteral("%1/%2/%3").arg(tanggal.month()).arg(tanggal.day()).arg(tanggal.year(), 4, 10, QChar(u'0'));
}

QDate BacaTanggalPendek(const QString& teks) {
    static const QRegularExpression pola(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(\s.*)?$)"));
    const QRegularExpressionMatch m = pola.match(teks);
    if (!m.hasMatch()) return {};
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

}  // namespace vandrel
