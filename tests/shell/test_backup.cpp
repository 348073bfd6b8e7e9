#include "shell/backup.h"

#include "platform/registry.h"
#include "testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vandrel;

TEST(ProgramBackup, DefaultsInTheProgramFolderInOrder) {
    test::TempHome home;
    test::RecordingShell shell;
    JalankanProgramBackup(kBackupSaatTutup);
    QStringList harap;
    for (QChar h : QStringLiteral("DEFGHIJ")) harap << QDir(home.path()).filePath(QStringLiteral("AutoBackup%1.exe").arg(h));
    EXPECT_EQ(shell.dijalankan, harap);
}

TEST(ProgramBackup, NamesFromTheSettingStayInTheProgramFolder) {
    test::TempHome home;
    ASSERT_TRUE(Registry::tulis(KunciProgramBackup(), "D", "cadang.sh"));
    ASSERT_TRUE(Registry::tulis(KunciProgramBackup(), "E", "../../bin/evil"));
    ASSERT_TRUE(Registry::tulis(KunciProgramBackup(), "F", ""));
    const QStringList p = ProgramBackup("DEFG");
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0], QDir(home.path()).filePath("cadang.sh"));
    EXPECT_EQ(p[1], QDir(home.path()).filePath("evil"));
    EXPECT_EQ(p[2], QDir(home.path()).filePath("AutoBackupG.exe"));
}

TEST(ProgramBackup, FailuresAreIgnored) {
    test::TempHome home;
    test::RecordingShell shell;
    shell.hasil = false;
    JalankanProgramBackup(kBackupSaatKeluar);
    EXPECT_EQ(shell.dijalankan.size(), 2);
}
