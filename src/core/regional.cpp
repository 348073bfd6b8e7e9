/*
 * Checks for and forces the English (United States) regional settings. CekRegionalSetting tests
 * whether the current locale parses English month names; when one fails, it warns the user and
 * opens the regional applet through TampilkanControlPanel. PaksaRegionalInggris sets Qt's default
 * locale. Unless the country was already United States, it also writes the fixed kNilaiRegional
 * pairs and the geo value through TulisRegistry.
 */
#include "regional.h"

#include "platform/pesan.h"
#include "platform/registry.h"
#include "platform/shell.h"

#include <QDate>
#include <QLocale>
#include <QProcess>
#include <array>

namespace vandrel {

namespace {

const QString kTeksPeringatan = QStringLiteral(
    "Regional Setting Windows Anda terdeteksi bukan default bawaan Windows - English "
    "(United States). Demi kelancaran, ubahlah settingan Regional Setting ke English "
    "(United States)");

// Name and value pairs written under kKunciRegional in table order, with sPositiveSign written as
// an empty string.
const std::array<std::pair<const char*, const char*>, 37> kNilaiRegional = {{
    {"iCountry", "1"},
    {"iCurrDigits", "2"},
    {"iCurrency", "0"},
    {"iDate", "0"},
    {"iDigits", "2"},
    {"iLZero", "1"},
    {"iMeasure", "1"},
    {"iNegCurr", "0"},
    {"iTime", "0"},
    {"iTLZero", "0"},
    {"Locale", "00000409"},
    {"s1159", "AM"},
    {"s2359", "PM"},
    {"sCountry", "United States"},
    {"sCurrency", "$"},
    {"sDate", "/"},
    {"sDecimal", "."},
    {"sLanguage", "ENU"},
    {"sList", ","},
    {"sLongDate", "dddd, MMMM dd, yyyy"},
    {"sShortDate", "M/d/yyyy"},
    {"sThousand", ","},
    {"sTime", ":"},
    {"sTimeFormat", "h:mm:ss tt"},
    {"iTimePrefix", "0"},
    {"sMonDecimalSep", "."},
    {"sMonThousandSep", ","},
    {"iNegNumber", "1"},
    {"sNativeDigits", "0123456789"},
    {"NumShape", "1"},
    {"iCalendarType", "1"},
    {"iFirstDayOfWeek", "6"},
    {"iFirstWeekOfYear", "0"},
    {"sGrouping", "3;0"},
    {"sMonGrouping", "3;0"},
    {"sPositiveSign", ""},
    {"sNegativeSign", "-"},
}};

}  // namespace

bool CekRegionalSetting() {
    static const std::array<const char*, 12> bulan = {
        "January", "February", "March", "April", "May", "June",
        "July", "August", "September", "October", "November", "December"};
    // A default-constructed QLocale follows the current default locale, so this check reflects any
    // earlier QLocale::setDefault call.
    const QLocale locale;
    for (const char* b : bulan) {
        const QString teks = QStringLiteral("01 %1 2010").arg(QLatin1String(b));
        // Each month name must parse with "dd MMMM yyyy". The first one that fails shows the
        // warning once and returns false; a locale with Indonesian month names, for example,
        // already fails at January.
        if (locale.toDate(teks, QStringLiteral("dd MMMM yyyy")).isValid()) continue;
        Pesan::tampil(kTeksPeringatan, PesanTombol::Ok,
                      QStringLiteral("Pengaturan Regional Setting"), PesanIkon::Information);
        TampilkanControlPanel(16);
        return false;
    }
    return true;
}

void PaksaRegionalInggris() {
    // The country is read before setDefault, because AmbilLocaleInfo reads the default QLocale;
    // read afterwards, it would always be United States.
    const bool amerika = AmbilLocaleInfo(kLocaleNamaNegara) == QStringLiteral("United States");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (amerika) return;
    // A value that cannot be stored is passed over; the others still are.
    const auto tulis = [](const QString& kunci, const QString& nama, const QString& nilai) {
        if (!TulisRegistry(kunci, nama, nilai))
            qWarning("Nilai regional %s\\%s tidak dapat disimpan.", qUtf8Printable(kunci), qUtf8Printable(nama));
    };
    for (const auto& [nama, nilai] : kNilaiRegional)
        tulis(kKunciRegional, QLatin1String(nama), QLatin1String(nilai));
    tulis(kKunciRegionalGeo, QStringLiteral("Nation"), QStringLiteral("244"));
}

bool TulisRegistry(const QString& subKey, const QString& namaNilai, const QString& nilai) {
    // An empty value name is refused before the registry is touched.
    if (namaNilai.isEmpty()) return false;
    return Registry::tulis(subKey, namaNilai, nilai);
}

QString AmbilLocaleInfo(int jenisInfo) {
    const QLocale l;
    switch (jenisInfo) {
    case kLocaleNamaBahasa: return QLocale::languageToString(l.language());
    case kLocaleNamaNegara: return QLocale::territoryToString(l.territory());
    case kLocaleDesimal: return l.decimalPoint();
    case kLocaleRibuan: return l.groupSeparator();
    case kLocaleTandaNegatif: return l.negativeSign();
    default: return QString();
    }
}

bool TampilkanControlPanel(int nomor) {
    // Only applet number 16 is handled; any other number opens nothing and returns false.
    if (nomor != 16) return false;
    const QString perintah = Registry::baca(kKunciAppletRegional, kNamaAppletRegional).trimmed();
    if (perintah.isEmpty()) return false;
    // Split into program and arguments; no shell ever reads the text.
    QStringList bagian = QProcess::splitCommand(perintah);
    if (bagian.isEmpty()) return false;
    const QString program = bagian.takeFirst();
    // Returns what Shell::jalankan reports; an empty or unsplittable command has already returned
    // false.
    return Shell::instance().jalankan(program, bagian, false);
}

}  // namespace vandrel
