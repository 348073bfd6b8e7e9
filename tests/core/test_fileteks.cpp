/*
 * Tests the text-file helpers: SimpanIni and BacaIni keeping one value per file under ini/ in the
 * program folder, SimpanFileTeks and BacaFileTeks writing and reading CRLF text, TulisFileUtuh,
 * and BukaFile handing paths to the shell. TempHome makes a temporary folder the program folder
 * for each test, and RecordingShell records the paths it is asked to open. The later tests lower
 * the process's file-size limit with BatasUkuranFile to make writes fail, and check that a failed
 * write keeps the old content, leaves no stray files, and that access modes are kept or made
 * owner-only.
 */
#include "core/fileteks.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vandrel;
using vandrel::test::RecordingShell;
using vandrel::test::TempHome;

namespace {
// An unreadable file reads as "<missing>", so a comparison with an expected empty content fails
// instead of passing.
QByteArray isiFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void tulisMentah(const QString& path, const QByteArray& isi) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(isi);
}
}  // namespace

// The ini folder does not exist beforehand and SimpanIni creates it. The value is stored with
// CRLF, overwritten by the next save, and an empty value reads back empty.
TEST(Ini, RoundTripCreatesTheFolder) {
    TempHome home;
    ASSERT_FALSE(QFileInfo::exists(home.file("ini")));
    EXPECT_TRUE(SimpanIni("MasterWilayahKode", "ABC"));
    EXPECT_EQ(isiFile(home.file("ini/MasterWilayahKode")), QByteArray("ABC\r\n"));
    EXPECT_EQ(BacaIni("MasterWilayahKode"), QStringLiteral("ABC"));
    EXPECT_TRUE(SimpanIni("MasterWilayahKode", "XY"));
    EXPECT_EQ(BacaIni("MasterWilayahKode"), QStringLiteral("XY"));
    EXPECT_TRUE(SimpanIni("CetakPembayaranTagihan", ""));
    EXPECT_EQ(BacaIni("CetakPembayaranTagihan"), QString());
}

// BacaIni returns the last comma-separated item of the last line, trimmed and with quotes removed.
// For example "a,b,c" gives "c", "A," gives an empty text, a comma inside quotes is kept, and an
// unclosed quote is dropped ("\"open" gives "open").
TEST(Ini, ValuesReadAsTheLastItem) {
    TempHome home;
    const struct { const char* stored; const char* read; } cases[] = {
        {"a,b,c", "c"},
        {"  padded  ", "padded"},
        {"\"q,uoted\"", "q,uoted"},
        {"PLG", "PLG"},
        {"A,", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SimpanIni("Kunci", QString::fromUtf8(c.stored)));
        EXPECT_EQ(BacaIni("Kunci").toStdString(), c.read) << c.stored;
    }
    // Files written by hand: two lines, LF only, no line break at the end.
    const struct { QByteArray raw; const char* read; } raw[] = {
        {"first\r\nsecond\r\n", "second"}, {"one\ntwo\n", "two"}, {"last", "last"},
        {"", ""}, {"\"x\" junk, y", "y"}, {"\"open", "open"},
    };
    QDir().mkpath(home.file("ini"));
    for (const auto& c : raw) {
        tulisMentah(home.file("ini/Mentah"), c.raw);
        EXPECT_EQ(BacaIni("Mentah").toStdString(), c.read) << c.raw.toStdString();
    }
}

// A missing key reads as an empty text, so a default appended to it stands alone. Names that are
// empty, blank, hold a separator, a dot sequence or a line break are refused for both saving and
// reading, and the check on "x" shows "../x" wrote nothing outside the ini folder.
TEST(Ini, MissingKeyAndRefusedNames) {
    TempHome home;
    EXPECT_EQ(BacaIni("TidakAda"), QString());
    EXPECT_EQ(BacaIni("TidakAda") + "001", QStringLiteral("001"));
    for (const char* nama : {"", " ", "../x", "..", "a/b", "a\\b", ".", "x..y", "/etc/passwd",
                             "a\nb"}) {
        EXPECT_FALSE(NamaIniSah(QString::fromUtf8(nama))) << nama;
        EXPECT_FALSE(SimpanIni(QString::fromUtf8(nama), "v")) << nama;
        EXPECT_EQ(BacaIni(QString::fromUtf8(nama)), QString()) << nama;
    }
    EXPECT_FALSE(QFileInfo::exists(home.file("x")));
    EXPECT_TRUE(NamaIniSah("FontSizePembayaranTagihan"));
}

// Saving appends a final CRLF. Reading turns lone CR and LF into CRLF and ends any non-empty text
// with CRLF; an empty file reads as an empty text, a missing file gives no value, and UTF-8 bytes
// come back unchanged.
TEST(FileTeks, WriteThenReadAndLineEnds) {
    TempHome home;
    EXPECT_TRUE(SimpanFileTeks(home.file("a.htm"), "<html>\r\nisi"));
    EXPECT_EQ(isiFile(home.file("a.htm")), QByteArray("<html>\r\nisi\r\n"));
    EXPECT_EQ(BacaFileTeks(home.file("a.htm")), QStringLiteral("<html>\r\nisi\r\n"));

    const struct { QByteArray raw; const char* read; } cases[] = {
        {"", ""},
        {"no break", "no break\r\n"},
        {"a\rb\r\n", "a\r\nb\r\n"},
        {"a\nb", "a\r\nb\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
        {"Tagihan \xc3\xa9", "Tagihan \xc3\xa9\r\n"},
    };
    for (const auto& c : cases) {
        tulisMentah(home.file("t.txt"), c.raw);
        const auto r = BacaFileTeks(home.file("t.txt"));
        ASSERT_TRUE(r.has_value()) << c.raw.toStdString();
        EXPECT_EQ(r->toStdString(), c.read) << c.raw.toStdString();
    }
    EXPECT_FALSE(BacaFileTeks(home.file("missing.txt")).has_value());
}

// A relative path resolves against the program folder whatever the current folder is, a missing
// parent folder is not created, and a save into a folder without write permission fails while the
// old file keeps its content.
TEST(FileTeks, RelativePathsAndMissingFolders) {
    TempHome home;
    // Relative paths live in the program folder, whatever the current folder.
    const QString awal = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    EXPECT_TRUE(SimpanFileTeks("Judul.ini", "Judul"));
    EXPECT_EQ(isiFile(home.file("Judul.ini")), QByteArray("Judul\r\n"));
    EXPECT_EQ(BacaFileTeks("Judul.ini"), QStringLiteral("Judul\r\n"));
    QDir::setCurrent(awal);

    // The folder is not created: nothing written, nothing left behind.
    EXPECT_FALSE(SimpanFileTeks(home.file("htm/MasterWilayah.htm"), "x"));
    EXPECT_FALSE(QFileInfo::exists(home.file("htm")));

    // A file that cannot be replaced keeps what it held (the superuser may
    // write anywhere, so only an ordinary user can see the refusal).
    EXPECT_TRUE(SimpanFileTeks(home.file("tetap.txt"), "lama"));
    // Root ignores the folder's permissions, so the refusal can only be seen as an ordinary user
    // and the rest is skipped.
    if (::geteuid() == 0) return;
    QFile::setPermissions(home.file("."), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(SimpanFileTeks(home.file("tetap.txt"), "baru"));
    QFile::setPermissions(home.file("."),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(isiFile(home.file("tetap.txt")), QByteArray("lama\r\n"));
}

// A relative path is passed to the shell resolved against the program folder, an absolute one
// unchanged, and an empty path is refused without reaching the shell.
TEST(FileTeks, OpenGoesThroughTheShell) {
    TempHome home;
    RecordingShell shell;
    EXPECT_TRUE(BukaFile("htm/MasterWilayah.htm"));
    EXPECT_TRUE(BukaFile("/tmp/x.htm"));
    EXPECT_FALSE(BukaFile(""));
    ASSERT_EQ(shell.dibuka.size(), 2);
    EXPECT_EQ(shell.dibuka[0], QDir(home.path()).filePath("htm/MasterWilayah.htm"));
    EXPECT_EQ(shell.dibuka[1], QStringLiteral("/tmp/x.htm"));
}

namespace {
// While alive, no file of this process may grow past `batas` bytes: a write
// beyond it fails (EFBIG) as on a full disk.
struct BatasUkuranFile {
    rlimit lama{};
    void (*sinyalLama)(int) = nullptr;
    // Saves the old limit and SIGXFSZ handler, then ignores the signal so that a write past the
    // limit fails instead of ending the process; the destructor puts both back.
    explicit BatasUkuranFile(rlim_t batas) {
        getrlimit(RLIMIT_FSIZE, &lama);
        sinyalLama = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = lama;
        r.rlim_cur = batas;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~BatasUkuranFile() {
        setrlimit(RLIMIT_FSIZE, &lama);
        std::signal(SIGXFSZ, sinyalLama);
    }
};

// Gives the file's permission bits, or 0 when stat fails.
unsigned modeFile(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0u;
}
}  // namespace

// Under a 4096-byte limit all three writers must fail on 64 KiB of content: the old file keeps
// "lama", database.ini is never created, and only catatan.txt is listed, so no temporary file is
// left. Without the limit the same save succeeds with 65536 + 2 bytes, the two being the final
// CRLF.
TEST(FileTeks, AWriteThatFailsLeavesTheOldFileAndSaysSo) {
    TempHome home;
    const QString path = home.file("catatan.txt");
    ASSERT_TRUE(SimpanFileTeks(path, "lama"));
    const QByteArray besar(64 * 1024, 'x');
    {
        BatasUkuranFile batas(4096);
        EXPECT_FALSE(SimpanFileTeks(path, QString::fromLatin1(besar)));
        EXPECT_FALSE(SimpanIni("Nilai", QString::fromLatin1(besar)));
        EXPECT_FALSE(TulisFileUtuh(home.file("database.ini"), besar));
    }
    EXPECT_EQ(isiFile(path), QByteArray("lama\r\n"));
    EXPECT_FALSE(QFileInfo::exists(home.file("database.ini")));
    // Nothing half-written is left behind.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"catatan.txt"});
    EXPECT_TRUE(SimpanFileTeks(path, QString::fromLatin1(besar)));
    EXPECT_EQ(isiFile(path).size(), besar.size() + 2);
}

// Replacing a file keeps its existing mode, 0640 here; passing true makes the file 0600, both when
// it is new and when it already exists.
TEST(FileTeks, AccessModeIsKeptOrOwnerOnly) {
    TempHome home;
    const QString path = home.file("a.txt");
    ASSERT_TRUE(SimpanFileTeks(path, "1"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup));
    ASSERT_TRUE(SimpanFileTeks(path, "2"));
    EXPECT_EQ(modeFile(path), 0640u);
    ASSERT_TRUE(SimpanFileTeks(home.file("b.htm"), "3", true));
    EXPECT_EQ(modeFile(home.file("b.htm")), 0600u);
    ASSERT_TRUE(SimpanFileTeks(path, "4", true));
    EXPECT_EQ(modeFile(path), 0600u);
}
