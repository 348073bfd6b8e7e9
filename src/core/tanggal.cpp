#include "tanggal.h"

#include <QRegularExpression>
#include <QTime>

#include <array>
#include <optional>

namespace vandrel {

namespace {

// A time of day: hours, minutes, optional seconds and an optional AM/PM.
// Four groups.
const QString kJam = QStringLiteral(R"((\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)");
// A year of four or two digits.
const QString kTahun = QStringLiteral(R"((\d{4}|\d{2}))");

// The whole text: the date's pattern (three groups), then optionally blanks
// (or ISO's "T") and a time of day (groups 4 to 7).
QRegularExpression pola(const QString& tanggal) {
    return QRegularExpression(QLatin1Char('^') + tanggal + QStringLiteral(R"((?:(?:\s+|T))") + kJam +
                              QStringLiteral(")?$"));
}

// 1 to 12 for a month name (English or Indonesian, whole or its first three
// letters, any case); 0 for anything else.
int bulanDariNama(const QString& nama) {
    static const std::array<std::array<const char*, 2>, 12> nama12 = {{
        {"january", "januari"}, {"february", "februari"}, {"march", "maret"},
        {"april", "april"}, {"may", "mei"}, {"june", "juni"}, {"july", "juli"},
        {"august", "agustus"}, {"september", "september"}, {"october", "oktober"},
        {"november", "november"}, {"december", "desember"},
    }};
    const QString n = nama.toLower();
    if (n.size() < 3) return 0;
    for (int i = 0; i < 12; ++i)
        for (const char* penuh : nama12[static_cast<std::size_t>(i)]) {
            const QLatin1String p(penuh);
            if (n == p || (n.size() == 3 && p.startsWith(n))) return i + 1;
        }
    return 0;
}

// A year as written: four digits as they are, two digits by the window.
int tahun(const QString& t) {
    const int y = t.toInt();
    if (t.size() == 4) return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

QDate tanggalSah(int y, int m, int d) {
    if (y < 100) return {};
    const QDate t(y, m, d);
    return t.isValid() ? t : QDate();
}

// The time of the four groups from `awal`; 00:00:00 when they are empty,
// nothing when they name no time of day.
std::optional<QTime> jam(const QRegularExpressionMatch& m, int awal) {
    if (m.captured(awal).isEmpty()) return QTime(0, 0);
    int h = m.captured(awal).toInt();
    const int menit = m.captured(awal + 1).toInt();
    const int detik = m.captured(awal + 2).isEmpty() ? 0 : m.captured(awal + 2).toInt();
    const QString ampm = m.captured(awal + 3).toUpper();
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12) return std::nullopt;
        h = h % 12 + (ampm == QLatin1String("PM") ? 12 : 0);
    }
    const QTime t(h, menit, detik);
    if (!t.isValid()) return std::nullopt;
    return t;
}

// "a/b/y": month first; day first only where month first is no date.
QDate garisMiring(const QRegularExpressionMatch& m) {
    const int a = m.captured(1).toInt(), b = m.captured(2).toInt(), y = tahun(m.captured(3));
    const QDate bulanDulu = tanggalSah(y, a, b);
    return bulanDulu.isValid() ? bulanDulu : tanggalSah(y, b, a);
}

QDate iso(const QRegularExpressionMatch& m) {
    return tanggalSah(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QDate hariBulanTahun(const QRegularExpressionMatch& m) {
    const int bulan = bulanDariNama(m.captured(2));
    if (bulan == 0) return {};
    return tanggalSah(tahun(m.captured(3)), bulan, m.captured(1).toInt());
}

QDate bulanHariTahun(const QRegularExpressionMatch& m) {
    const int bulan = bulanDariNama(m.captured(1));
    if (bulan == 0) return {};
    return tanggalSah(tahun(m.captured(3)), bulan, m.captured(2).toInt());
}

struct Bentuk {
    QRegularExpression pola;
    QDate (*tanggal)(const QRegularExpressionMatch&);
};

}  // namespace

QDateTime BacaTanggalJam(const QString& teks) {
    // Never destroyed: work beside the interface may still read dates while
    // the program ends (it is stopped before the end's teardown, but these
    // may have been made after that stop was set up).
    static const std::array<Bentuk, 4>& bentuk = *new const std::array<Bentuk, 4>{{
        {pola(QStringLiteral(R"((\d{1,2})/(\d{1,2})/)") + kTahun), garisMiring},
        {pola(QStringLiteral(R"((\d{4})-(\d{1,2})-(\d{1,2}))")), iso},
        {pola(QStringLiteral(R"((\d{1,2})-([A-Za-z]{3,9})-)") + kTahun), hariBulanTahun},
        {pola(QStringLiteral(R"(([A-Za-z]{3,9})\s+(\d{1,2}),?\s+)") + kTahun), bulanHariTahun},
    }};
    static const QRegularExpression& jamSaja = *new const QRegularExpression(QLatin1Char('^') + kJam + QLatin1Char('$'));

    const QString t = teks.trimmed();
    for (const Bentuk& b : bentuk) {
        const QRegularExpressionMatch m = b.pola.match(t);
        if (!m.hasMatch()) continue;
        const QDate d = b.tanggal(m);
        const std::optional<QTime> j = jam(m, 4);
        if (!d.isValid() || !j) return {};
        return QDateTime(d, *j, Qt::UTC);
    }
    const QRegularExpressionMatch m = jamSaja.match(t);
    if (!m.hasMatch()) return {};
    const std::optional<QTime> j = jam(m, 1);
    if (!j) return {};
    return QDateTime(QDate(1899, 12, 30), *j, Qt::UTC);
}

QDate BacaTanggal(const QString& teks) { return BacaTanggalJam(teks).date(); }

}  // namespace vandrel
