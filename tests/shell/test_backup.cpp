/*
 * Checks how backup programs are chosen and started, using a temporary home folder as the program
 * folder. Most tests swap in RecordingShell, which records the paths it is asked to start instead
 * of running them. One test uses the real Shell and waits for a file that the started script
 * writes. ProgramBackup turns a string of drive letters into program paths, and
 * JalankanProgramBackup starts them and carries on past failures.
 */
#include "shell/backup.h"
#include "tunggu.h"

#include "platform/registry.h"
#include "platform/shell.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

using namespace vandrel;

namespace {

// A small program: a shell script made executable.
void tulisSkrip(const QString& path, const QByteArray& isi) {
    QFile f(path);
    // A fatal assertion in a void helper returns only from the helper, so the calling test keeps
    // running after a failed write.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The shebang lets the file run through /bin/sh even though its name ends in .exe.
    f.write("#!/bin/sh\n" + isi);
    f.close();
    // Without ExeOwner the start would fail, and the test would only see a missing output file.
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QByteArray bacaFile(const QString& path) {
    QFile f(path);
    // An unreadable or missing file gives an empty array, so a comparison fails instead of the
    // test crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Only the programs that lie in the program folder are started, in order.
TEST(ProgramBackup, OnlyThoseInTheProgramFolderAreStartedInOrder) {
    test::TempHome home;
    test::RecordingShell shell;
    QStringList harap;
    for (QChar h : QStringLiteral("DFJ")) {
        harap << home.file(QStringLiteral("AutoBackup%1.exe").arg(h));
        tulisSkrip(harap.back(), "exit 0\n");
    }
    // E is a folder with a program's name, so it must be skipped between D and F.
    ASSERT_TRUE(QDir().mkpath(home.file("AutoBackupE.exe")));  // a folder is no program
    JalankanProgramBackup(kBackupSaatTutup);
    EXPECT_EQ(shell.dijalankan, harap);
    // Cleared so the second call is checked against its own record only.
    shell.dijalankan.clear();
    JalankanProgramBackup(kBackupSaatKeluar);
    // For this constant only the first expected program, D, is started.
    EXPECT_EQ(shell.dijalankan, QStringList{harap.front()});
}

// The real start: the program runs detached, with its arguments as given
// (no shell reads them), and a missing one is not started.
TEST(ProgramBackup, RealProgramsStartWithoutAShell) {
    test::TempHome home;
    const QString keluar = home.file("jalan.txt");
    tulisSkrip(home.file("AutoBackupD.exe"), "printf '%s|%s' \"$#\" \"$1\" > \"${0%/*}/jalan.baru\"\n"
                                             "mv \"${0%/*}/jalan.baru\" \"${0%/*}/jalan.txt\"\n");
    // No arguments are passed, so the file will read "0|".
    JalankanProgramBackup(kBackupSaatKeluar);  // E is missing
    // The program runs detached, so the result is polled for rather than read at once.
    ASSERT_TRUE(test::Tunggu([&] { return QFileInfo::exists(keluar); }, "the backup program's file"));
    EXPECT_EQ(bacaFile(keluar), "0|");
    // Removed so the next wait only succeeds on the second run's output.
    ASSERT_TRUE(QFile::remove(keluar));
    // If any shell parsed this argument, `touch` would create "tidak", which the check below rules
    // out.
    const QString arg = QStringLiteral("a b; touch \"%1\" $(id) `id`").arg(home.file("tidak"));
    EXPECT_TRUE(Shell::instance().jalankan(home.file("AutoBackupD.exe"), {arg}));
    ASSERT_TRUE(test::Tunggu([&] { return QFileInfo::exists(keluar); }, "the backup program's file"));
    // "1|" plus the text shows that exactly one argument arrived unchanged.
    EXPECT_EQ(QString::fromUtf8(bacaFile(keluar)), "1|" + arg);
    EXPECT_FALSE(QFileInfo::exists(home.file("tidak")));
    EXPECT_FALSE(Shell::instance().jalankan(home.file("AutoBackupE.exe")));
}

TEST(ProgramBackup, NamesFromTheSettingStayInTheProgramFolder) {
    test::TempHome home;
    ASSERT_TRUE(Registry::tulis(KunciProgramBackup(), "D", "cadang.sh"));
    // Only the last path part is kept, so this resolves to "evil" inside the home folder.
    ASSERT_TRUE(Registry::tulis(KunciProgramBackup(), "E", "../../bin/evil"));
    ASSERT_TRUE(Registry::tulis(KunciProgramBackup(), "F", ""));
    const QStringList p = ProgramBackup("DEFG");
    // Four letters give three paths: F, whose setting is empty, is left out, and G, which has no
    // setting, gets its default name.
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0], QDir(home.path()).filePath("cadang.sh"));
    EXPECT_EQ(p[1], QDir(home.path()).filePath("evil"));
    EXPECT_EQ(p[2], QDir(home.path()).filePath("AutoBackupG.exe"));
}

TEST(ProgramBackup, FailuresAreIgnored) {
    test::TempHome home;
    test::RecordingShell shell;
    tulisSkrip(home.file("AutoBackupD.exe"), "exit 0\n");
    tulisSkrip(home.file("AutoBackupE.exe"), "exit 0\n");
    // Every start now reports failure, yet both D and E are still tried.
    shell.hasil = false;
    JalankanProgramBackup(kBackupSaatKeluar);
    EXPECT_EQ(shell.dijalankan.size(), 2);
}
