#pragma once
#include <QString>

namespace vandrel {

// The program works with the English (United States) number and date
// settings: "." as decimal point, "," between groups of three digits,
// English month names. It sets them for its own process only and keeps the
// matching values in its own registry store; the desktop's settings are
// never touched.

// Where the values are kept in the registry store.
inline const QString kKunciRegional = QStringLiteral("Control Panel\\International");
inline const QString kKunciRegionalGeo = QStringLiteral("Control Panel\\International\\Geo");

// The command that opens the desktop's regional-settings page: a program
// and its arguments, kept in the registry store under this key and name.
// Empty (the default) means there is none and nothing is started.
inline const QString kKunciAppletRegional = QStringLiteral("Software\\Vandrel");
inline const QString kNamaAppletRegional = QStringLiteral("AppletRegionalSetting");

// Item numbers of AmbilLocaleInfo.
inline constexpr int kLocaleNamaBahasa = 0x1001;   // English language name
inline constexpr int kLocaleNamaNegara = 0x1002;   // English country name (4098)
inline constexpr int kLocaleDesimal = 0x000E;      // decimal point
inline constexpr int kLocaleRibuan = 0x000F;       // group separator
inline constexpr int kLocaleTandaNegatif = 0x0051; // negative sign

// Checks that English month names are read as dates under the process's
// settings ("01 January 2010" to "01 December 2010"). At the first one that
// is not, tells the user once and opens the regional-settings page. Returns
// whether all twelve were read.
bool CekRegionalSetting();

// Makes the process use English (United States) for numbers and dates. When
// the country of the settings in use was not the United States, the
// English (United States) values are also written, in their fixed order,
// into the registry store under kKunciRegional, and "Nation" = "244" under
// kKunciRegionalGeo.
void PaksaRegionalInggris();

// Writes one text value into the registry store; a failure is skipped.
[[nodiscard]] bool TulisRegistry(const QString& subKey, const QString& namaNilai, const QString& nilai);

// One item of the process's current locale (kLocale…); the empty text for
// an item that is not known.
QString AmbilLocaleInfo(int jenisInfo);

// Opens a page of the desktop's settings. Only 16, the regional settings, is
// known: it starts the configured command (kNamaAppletRegional) without a
// shell and without waiting; with none configured nothing happens. Returns
// whether something was started.
bool TampilkanControlPanel(int nomor);

}  // namespace vandrel
