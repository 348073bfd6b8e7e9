/*
 * Tests the regional-settings checks against a temporary home and a scripted message box. Under an
 * English (United States) process locale nothing is written or shown. Under an Indonesian one,
 * PaksaRegionalInggris writes English values into the registry keys and switches the process
 * locale. CekRegionalSetting warns once and starts a configured applet command through the Shell
 * instance. The helper classes replace the process default locale and the Shell singleton for one
 * test each, so their destructors must run before the next test starts.
 */
#include "core/regional.h"

#include "platform/registry.h"
#include "testsupport.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vandrel;
using vandrel::test::ScriptedPesan;
using vandrel::test::TempHome;

namespace {

// Restores the process locale after each test.
class LocaleProses {
public:
    // semula_ is default-constructed before the body runs, so it holds the current default locale
    // before setDefault replaces it; the destructor puts it back.
    explicit LocaleProses(const QLocale& l) : semula_() { QLocale::setDefault(l); }
    ~LocaleProses() { QLocale::setDefault(semula_); }

private:
    QLocale semula_;  // the default before the test
};

// Records the program and its arguments.
class ShellArgumen : public Shell {
public:
    // Registers itself as the process Shell on construction and unregisters on destruction, so
    // every jalankan call made during the test lands here instead of starting a program.
    ShellArgumen() { Shell::setInstance(this); }
    ~ShellArgumen() override { Shell::setInstance(nullptr); }
    // Starts nothing and reports success; the program and its argument list are recorded
    // separately so a test can check how a configured command was split.
    bool jalankan(const QString& program, const QStringList& args, bool) override {
        dijalankan << program;
        argumen << args;
        return true;
    }
    QStringList dijalankan;
    QList<QStringList> argumen;
};

const QLocale kIndonesia(QLocale::Indonesian, QLocale::Indonesia);
const QLocale kAmerika(QLocale::English, QLocale::UnitedStates);

}  // namespace

TEST(Regional, EnglishProcessWritesNothing) {
    TempHome home;
    LocaleProses lp(kAmerika);
    EXPECT_EQ(AmbilLocaleInfo(kLocaleNamaNegara), QStringLiteral("United States"));
    PaksaRegionalInggris();
    // An English process leaves both registry keys untouched: neither value exists afterwards.
    EXPECT_FALSE(Registry::ada(kKunciRegional, "sDecimal"));
    EXPECT_FALSE(Registry::ada(kKunciRegionalGeo, "Nation"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
}

TEST(Regional, IndonesianProcessIsForcedAndValuesWritten) {
    TempHome home;
    LocaleProses lp(kIndonesia);
    EXPECT_EQ(AmbilLocaleInfo(kLocaleNamaNegara), QStringLiteral("Indonesia"));
    EXPECT_EQ(AmbilLocaleInfo(kLocaleDesimal), QStringLiteral(","));
    PaksaRegionalInggris();

    const struct { const char* nama; const char* nilai; } nilai[] = {
        {"iCountry", "1"}, {"iCurrDigits", "2"}, {"iCurrency", "0"}, {"iDate", "0"},
        {"iDigits", "2"}, {"iLZero", "1"}, {"iMeasure", "1"}, {"iNegCurr", "0"},
        {"iTime", "0"}, {"iTLZero", "0"}, {"Locale", "00000409"}, {"s1159", "AM"},
        {"s2359", "PM"}, {"sCountry", "United States"}, {"sCurrency", "$"}, {"sDate", "/"},
        {"sDecimal", "."}, {"sLanguage", "ENU"}, {"sList", ","},
        {"sLongDate", "dddd, MMMM dd, yyyy"}, {"sShortDate", "M/d/yyyy"}, {"sThousand", ","},
        {"sTime", ":"}, {"sTimeFormat", "h:mm:ss tt"}, {"iTimePrefix", "0"},
        {"sMonDecimalSep", "."}, {"sMonThousandSep", ","}, {"iNegNumber", "1"},
        {"sNativeDigits", "0123456789"}, {"NumShape", "1"}, {"iCalendarType", "1"},
        {"iFirstDayOfWeek", "6"}, {"iFirstWeekOfYear", "0"}, {"sGrouping", "3;0"},
        {"sMonGrouping", "3;0"}, {"sPositiveSign", ""}, {"sNegativeSign", "-"},
    };
    for (const auto& v : nilai) {
        EXPECT_TRUE(Registry::ada(kKunciRegional, v.nama)) << v.nama;
        EXPECT_EQ(Registry::baca(kKunciRegional, v.nama, "<none>").toStdString(), v.nilai)
            << v.nama;
    }
    EXPECT_EQ(Registry::baca(kKunciRegionalGeo, "Nation"), QStringLiteral("244"));

    // The process itself now reads and writes numbers and dates the English way.
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1,234.5"));
    EXPECT_EQ(AmbilLocaleInfo(kLocaleNamaNegara), QStringLiteral("United States"));
    EXPECT_EQ(AmbilLocaleInfo(kLocaleRibuan), QStringLiteral(","));
    // An unknown locale-info code gives an empty string rather than failing.
    EXPECT_EQ(AmbilLocaleInfo(12345), QString());
}

TEST(Regional, CheckPassesUnderEnglish) {
    TempHome home;
    LocaleProses lp(kAmerika);
    ScriptedPesan pesan;
    ShellArgumen shell;
    EXPECT_TRUE(CekRegionalSetting());
    EXPECT_TRUE(pesan.shown().empty());
    EXPECT_TRUE(shell.dijalankan.isEmpty());
}

TEST(Regional, CheckWarnsOnceAndOpensTheConfiguredApplet) {
    TempHome home;
    LocaleProses lp(kIndonesia);
    ScriptedPesan pesan;
    ShellArgumen shell;

    // Nothing configured: the message only.
    EXPECT_FALSE(CekRegionalSetting());
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().judul, QStringLiteral("Pengaturan Regional Setting"));
    EXPECT_EQ(pesan.last().ikon, PesanIkon::Information);
    EXPECT_EQ(pesan.last().tombol, PesanTombol::Ok);
    EXPECT_EQ(pesan.last().teks,
              QStringLiteral("Regional Setting Windows Anda terdeteksi bukan default bawaan "
                             "Windows - English (United States). Demi kelancaran, ubahlah "
                             "settingan Regional Setting ke English (United States)"));
    EXPECT_TRUE(shell.dijalankan.isEmpty());

    // Configured: started as a program with its arguments, never a shell.
    ASSERT_TRUE(Registry::tulis(kKunciAppletRegional, kNamaAppletRegional,
                                "gnome-control-center \"region x\"; rm -rf /"));
    pesan.clear();
    EXPECT_FALSE(CekRegionalSetting());
    EXPECT_EQ(pesan.shown().size(), 1u);
    ASSERT_EQ(shell.dijalankan.size(), 1);
    // The configured text is split into a program and arguments, not handed to a shell: the quotes
    // group "region x", the semicolon stays attached to it as plain text, and rm and its operands
    // become ordinary arguments of the same program.
    EXPECT_EQ(shell.dijalankan[0], QStringLiteral("gnome-control-center"));
    EXPECT_EQ(shell.argumen[0],
              (QStringList{"region x;", "rm", "-rf", "/"}));
}

TEST(Regional, OnlyTheRegionalPageIsKnown) {
    TempHome home;
    ShellArgumen shell;
    ASSERT_TRUE(Registry::tulis(kKunciAppletRegional, kNamaAppletRegional, "applet"));
    // Only page 16 opens the configured applet; 0 and 17 return false and start nothing.
    EXPECT_FALSE(TampilkanControlPanel(0));
    EXPECT_FALSE(TampilkanControlPanel(17));
    EXPECT_TRUE(shell.dijalankan.isEmpty());
    EXPECT_TRUE(TampilkanControlPanel(16));
    EXPECT_EQ(shell.dijalankan, QStringList{"applet"});
    // An empty value name is refused by TulisRegistry.
    EXPECT_FALSE(TulisRegistry(kKunciRegional, "", "x"));
}
