#include "platform/apppaths.h"
#include "platform/pesan.h"
#include "platform/propertybag.h"
#include "platform/registry.h"
#include "testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vandrel;

TEST(AppPaths, ProgramFolderFollowsOverrideAndMakesSubFolders) {
    test::TempHome home;
    EXPECT_EQ(AppPaths::programFolder(), home.path());
    const QString ini = AppPaths::folder("ini");
    EXPECT_TRUE(QDir(ini).exists());
    EXPECT_EQ(AppPaths::file("database.ini"), home.file("database.ini"));
}

TEST(Pesan, ScriptedAnswersAndDefaultButton) {
    test::ScriptedPesan pesan;
    pesan.jawab(PesanJawab::Yes);
    EXPECT_EQ(Pesan::tampil("a", PesanTombol::YesNo, "Hapus", PesanIkon::Question, 2),
              PesanJawab::Yes);
    // Empty queue: Enter answers the default button (No here).
    EXPECT_EQ(Pesan::tampil("b", PesanTombol::YesNo, "Hapus", PesanIkon::Question, 2),
              PesanJawab::No);
    ASSERT_EQ(pesan.shown().size(), 2u);
    EXPECT_EQ(pesan.last().judul, "Hapus");
    EXPECT_EQ(pesan.texts(), QStringList({"a", "b"}));
}

TEST(Registry, RoundTripUnderBackslashKeys) {
    test::TempHome home;
    EXPECT_EQ(Registry::baca("Control Panel\\International", "sDecimal", "?"), "?");
    EXPECT_TRUE(Registry::tulis("Control Panel\\International", "sDecimal", "."));
    EXPECT_EQ(Registry::baca("Control Panel\\International", "sDecimal"), ".");
    EXPECT_TRUE(Registry::ada("Control Panel\\International", "sDecimal"));
}

TEST(PropertyBag, DefaultsAreNotStored) {
    PropertyBag bag;
    bag.tulis("Caption", "Simpan", "");
    bag.tulis("Enabled", true, true);
    EXPECT_TRUE(bag.ada("Caption"));
    EXPECT_FALSE(bag.ada("Enabled"));
    EXPECT_EQ(bag.baca("Enabled", true).toBool(), true);
    bag.tulis("Caption", "", "");
    EXPECT_TRUE(bag.isEmpty());
}
