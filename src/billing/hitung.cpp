/*
 * Works out a reading's bill from the screen's texts and builds the bill key and month texts. Each
 * intermediate value is written as text and then read back, so each step works from the text the
 * previous step wrote, not from the raw double. One Langkah is passed through every write of a
 * computation, and its finiteness flag ends up in HasilHitung. HitungLimaLevel and HitungTigaLevel
 * each split the volume into levels and then share hitungJumlah for the amounts and totals.
 */
#include "hitung.h"

#include "core/angka.h"
#include "core/format.h"

#include <QLocale>
#include <cmath>

namespace vandrel::billing {

namespace {

// One step of the round trip through text, remembering whether every value
// met was a finite number.
struct Langkah {
    // Starts true and only turns false, so a single non-finite write marks the whole computation.
    bool hingga = true;
    QString tulis(double v) {
        if (!std::isfinite(v)) hingga = false;
        return tulisAngka(v);
    }
};

double N(const QString& t) { return bacaAngka(t); }

// Amounts, the sum of the level amounts and the bill total, for `levels`
// levels whose quantities are already in `h.meter`.
void hitungJumlah(const InputHitung& in, int levels, Langkah& s, HasilHitung& h) {
    double rekening = 0;
    for (int k = 0; k < levels; ++k) {
        // Each level amount is written as text first, and the text is what gets summed, so the sum
        // matches the amounts shown.
        h.total[k] = s.tulis(N(h.meter[k]) * N(in.tarif.harga[k]));
        rekening += N(h.total[k]);
    }
    h.rekening = s.tulis(rekening);
    double total = 0;
    // The total is summed again from the level texts, not from the unrounded rekening.
    for (int k = 0; k < levels; ++k) total += N(h.total[k]);
    total += N(in.tarif.beban);
    total += N(in.tarif.sumbangan);
    h.totalTagihan = s.tulis(total);
    h.hingga = s.hingga;
}

QString volume(const InputHitung& in, Langkah& s) { return s.tulis(N(in.meterBaru) - N(in.meterLama)); }

}  // namespace

HasilHitung HitungLimaLevel(const InputHitung& in) {
    Langkah s;
    HasilHitung h;
    h.volume = volume(in, s);
    const double v = N(h.volume);
    double t[4];
    for (int k = 0; k < 4; ++k) t[k] = N(in.tarif.batas[k]);
    // The first bound below the volume, from the top: level 5 when it is the
    // fourth, level 1 alone (case "otherwise") when none is.
    int kasus = 0;  // number of bounds passed
    // Example with bounds 10, 20, 30, 40 and volume 25: 40 and 30 are not below 25, but 20 is, so
    // kasus is 2.
    for (int k = 3; k >= 0; --k)
        if (t[k] < v) {
            kasus = k + 1;
            break;
        }
    for (int k = 0; k < 5; ++k) {
        // Continuing the example, levels come out 10, 10, 5, 0, 0. Literal zeros skip s.tulis and
        // so never touch hingga.
        if (k > kasus) h.meter[k] = QStringLiteral("0");
        else if (k == kasus) h.meter[k] = s.tulis(k == 0 ? v : v - t[k - 1]);
        else h.meter[k] = s.tulis(k == 0 ? t[0] : t[k] - t[k - 1]);
    }
    hitungJumlah(in, 5, s, h);
    return h;
}

HasilHitung HitungTigaLevel(const InputHitung& in) {
    Langkah s;
    HasilHitung h;
    h.volume = volume(in, s);
    const double v = N(h.volume);
    const double t1 = N(in.tarif.batas[0]);
    const double t2 = N(in.tarif.batas[1]);
    // Example with bounds 10 and 20: a volume of 25 splits as 10, 10, 5, and a volume of 5 as 5,
    // 0, 0.
    if (v > t2) {
        h.meter[0] = s.tulis(t1);
        h.meter[1] = s.tulis(t2 - t1);
        h.meter[2] = s.tulis(v - t2);
    } else if (v > t1) {
        h.meter[0] = s.tulis(t1);
        h.meter[1] = s.tulis(v - t1);
        h.meter[2] = QStringLiteral("0");
    } else {
        h.meter[0] = s.tulis(v);
        h.meter[1] = h.meter[2] = QStringLiteral("0");
    }
    hitungJumlah(in, 3, s, h);
    return h;
}

Tarif TarifDariKolom(const QString& nama, const std::array<QString, 4>& meter,
                     const std::array<QString, 5>& harga, const QString& beban,
                     const QString& sumbangan) {
    Tarif t;
    t.nama = nama.trimmed();
    for (int k = 0; k < 4; ++k) t.batas[k] = tulisAngka(N(meter[k]));
    // The fifth bound repeats Meter4 for the "M5 >" display row. The five-level split reads only
    // four bounds.
    t.batas[4] = tulisAngka(N(meter[3]));
    for (int k = 0; k < 5; ++k) t.harga[k] = tulisAngka(N(harga[k]));
    t.beban = tulisAngka(N(beban));
    t.sumbangan = tulisAngka(N(sumbangan));
    return t;
}

QString TahunBulan(const QDate& b) {
    return QStringLiteral("%1%2").arg(b.year(), 4, 10, QLatin1Char('0')).arg(b.month(), 2, 10, QLatin1Char('0'));
}

QString KunciTagihan(const QDate& b, const QString& kodePelanggan) {
    return (TahunBulan(b).trimmed() + kodePelanggan.trimmed()).trimmed();
}

namespace {
QString bulanInggris(const QDate& b, const QString& format) {
    // The month is formatted in a fixed English locale, so BulanIndonesia gets the same input
    // whatever the system locale is.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(b, format);
}
}  // namespace

QString NamaBulan(const QDate& b) { return BulanIndonesia(bulanInggris(b, QStringLiteral("MMMM"))); }

QString TeksBulanTagihan(const QDate& b) { return TulisTanggalPendek(b); }

QString TeksTahun(const QDate& b) { return QStringLiteral("%1").arg(b.year(), 4, 10, QLatin1Char('0')); }

QString JudulBulan(const QDate& b) {
    return BulanIndonesia(bulanInggris(b, QStringLiteral("MMMM yyyy"))).toUpper();
}

}  // namespace vandrel::billing
