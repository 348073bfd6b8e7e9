// What a hostile workbook may cost the reader: each is made here (tens of
// kB at most), read in a child process of its own as the import reads it,
// and must be refused or read within the memory stated below (the growth of
// the child's peak resident size, from getrusage). A child that has not
// ended after a minute is stopped, which fails the case.
#include "bukubantu.h"
#include "platform/bukukerja.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vandrel;
using namespace vandrel::bukukerja;
using test::Berbahaya;

namespace {

// AddressSanitizer keeps freed memory resident for a while (its quarantine)
// and pads every block: the allowances are four times as large under it.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kFaktor = 4;
#else
constexpr qint64 kFaktor = 1;
#endif

struct Hasil {
    bool selesai = false;  // the child ended by itself
    QString pesan;         // the refusal, or "" when read
    qint64 tumbuhKb = 0;   // growth of the peak resident size
};

qint64 puncakKb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// Runs `baca` in a child; its message (empty when read) and peak growth.
Hasil diAnak(const std::function<QString()>& baca, const std::function<void()>& siapkan = {}) {
    int pipa[2];
    if (::pipe(pipa) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipa[0]);
        // A hang is ended by the processor time the child itself spends, a
        // minute, not by the clock: a busy machine does not eat into it.
        const rlimit cpu{60, 61}, inti{0, 0};
        ::setrlimit(RLIMIT_CORE, &inti);
        ::setrlimit(RLIMIT_CPU, &cpu);
        if (siapkan) siapkan();
        const qint64 awal = puncakKb();
        const QByteArray pesan = baca().toUtf8();
        const qint64 tumbuh = puncakKb() - awal;
        (void)!::write(pipa[1], &tumbuh, sizeof tumbuh);
        (void)!::write(pipa[1], pesan.constData(), static_cast<size_t>(pesan.size()));
        _exit(0);
    }
    ::close(pipa[1]);
    Hasil h;
    QByteArray isi;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipa[0], buf, sizeof buf)) > 0;) isi.append(buf, n);
    ::close(pipa[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    h.selesai = WIFEXITED(st) && WEXITSTATUS(st) == 0 && isi.size() >= static_cast<qsizetype>(sizeof(qint64));
    if (h.selesai) {
        std::memcpy(&h.tumbuhKb, isi.constData(), sizeof(qint64));
        h.pesan = QString::fromUtf8(isi.mid(sizeof(qint64)));
    }
    return h;
}

// Opens and reads sheet "Data" with the columns an import asks for.
QString baca(const QString& path, const Batas& b = {}, const QStringList& kolom = {"Faktur", "Kode", "Nama"},
             const std::vector<int>& panjang = {}) {
    QString e;
    auto buku = BukuKerja::buka(path, &test::tulisAngkaUji, &e, b);
    if (!buku) return e;
    auto t = buku->baca(QStringLiteral("Data"), kolom, &e, {}, panjang);
    return t ? QString() : e;
}

}  // namespace

TEST(BukuKerjaBatas, HostileWorkbooksAreRefusedOrReadWithinTheirMemory) {
    QTemporaryDir dir;
    struct Kasus {
        const char* nama;
        Berbahaya jenis;
        test::UkuranBerbahaya ukuran;
        QString pesan;       // expected refusal, "" when read
        qint64 batasKb;      // most the peak may grow
    } kasus[] = {
        // One 131,000-character shared string in 16,384 cells (2 GB when
        // copied into each): longer than a cell may be.
        {"sst131k", Berbahaya::StringBersama, {131000, 1}, pesanSelPanjang(), 32 << 10},
        // A 32,000-character one (512 MB when copied): read, the import's
        // column only.
        {"sst32k", Berbahaya::StringBersama, {32000, 1}, QString(), 48 << 10},
        // Its row repeated outside the asked columns.
        {"luar", Berbahaya::BarisLuar, {32000, 4}, QString(), 48 << 10},
        // Rows of blank cells.
        {"kosong", Berbahaya::SelKosong, {0, 40}, QString(), 48 << 10},
        // A row that never ends.
        {"terbuka", Berbahaya::BarisTerbuka, {0, 400}, pesanSelPanjang(), 48 << 10},
        // 96 MiB of blanks between two rows: let go as they are passed.
        {"antarbaris", Berbahaya::AntarBaris, {0, 96}, QString(), 32 << 10},
    };
    for (const Kasus& k : kasus) {
        const QString p = dir.filePath(QString::fromLatin1(k.nama) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(test::tulisBerbahaya(p, k.jenis, k.ukuran)) << k.nama;
        const Hasil h = diAnak([&] { return baca(p); });
        ASSERT_TRUE(h.selesai) << k.nama;
        EXPECT_EQ(h.pesan.toStdString(), k.pesan.toStdString()) << k.nama;
        EXPECT_LE(h.tumbuhKb, k.batasKb * kFaktor) << k.nama;
    }
}

TEST(BukuKerjaBatas, EveryColumnReadCountsAgainstTheBytesOfASheet) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("semua.xlsx"));
    ASSERT_TRUE(test::tulisBerbahaya(p, Berbahaya::StringBersama, {32000, 1, true}));
    Batas b;
    b.teksMaks = 4'000'000;
    // Every column (no list): the header cells are names, the row's cells
    // are taken until the characters run out.
    const Hasil h = diAnak([&] { return baca(p, b, {}); });
    ASSERT_TRUE(h.selesai);
    EXPECT_EQ(h.pesan.toStdString(), pesanTerlaluBesar().toStdString());
    EXPECT_LE(h.tumbuhKb, (48 << 10) * kFaktor);
}

TEST(BukuKerjaBatas, TheTableOfASheetCountsItsBytesNotItsCharacters) {
    // 46 columns of 150 rows, each cell a 32,000-character string of "€"
    // (3 bytes each): 662 MB of text from a 16 kB file.
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("euro.xlsx"));
    ASSERT_TRUE(test::tulisBerbahaya(p, Berbahaya::StringEuro, {32000, 150}));
    ASSERT_LT(QFile(p).size(), 64 << 10);
    const Hasil h = diAnak([&] { return baca(p, {}, {}); });
    ASSERT_TRUE(h.selesai);
    EXPECT_EQ(h.pesan.toStdString(), pesanTerlaluBesar().toStdString());
    EXPECT_LE(h.tumbuhKb, (300 << 10) * kFaktor);
}

TEST(BukuKerjaBatas, ACellLongerThanItsColumnTakesIsRefusedAsItIsRead) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("euro.xlsx"));
    ASSERT_TRUE(test::tulisBerbahaya(p, Berbahaya::StringEuro, {32000, 150}));
    QStringList kolom;
    for (int k = 1; k <= 46; ++k) kolom << QStringLiteral("k%1").arg(k);
    // The first asked column takes any length; the second 250 characters.
    const Hasil h = diAnak([&] { return baca(p, {}, kolom, {0, 250}); });
    ASSERT_TRUE(h.selesai);
    EXPECT_EQ(h.pesan.toStdString(), pesanSelLebih(2, QStringLiteral("k2"), 250).toStdString());
    EXPECT_LE(h.tumbuhKb, (16 << 10) * kFaktor);
}

TEST(BukuKerjaBatas, ACellIsMeasuredOnceTrimmedInCharacters) {
    // 250 "€" between blanks are 250 characters; 251 are one too many.
    QTemporaryDir dir;
    struct Kasus {
        int panjang;
        bool dibaca;
    } kasus[] = {{250, true}, {251, false}};
    for (const Kasus& k : kasus) {
        const QString p = dir.filePath(QStringLiteral("c%1.xlsx").arg(k.panjang));
        QString teks = QStringLiteral("  ") + QString(k.panjang, QChar(0x20AC)) + QStringLiteral("  ");
        ASSERT_TRUE(test::tulisXlsxTeks(p, QStringLiteral("Data"), {{QStringLiteral("Nama")}, {teks}}));
        const QString e = baca(p, {}, {QStringLiteral("Nama")}, {250});
        EXPECT_EQ(e.toStdString(), k.dibaca ? std::string() : pesanSelLebih(2, QStringLiteral("Nama"), 250).toStdString())
            << k.panjang;
    }
}

TEST(BukuKerjaBatas, MemoryTheSystemRefusesIsADamagedFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
#else
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("semua.xlsx"));
    ASSERT_TRUE(test::tulisBerbahaya(p, Berbahaya::StringBersama, {32000, 1, true}));
    Batas b;
    b.teksMaks = 1LL << 40;  // no limit but the memory there is
    const Hasil h = diAnak([&] { return baca(p, b, {}); }, [] {
        // Room for about 200 MB more than the child has now.
        rlimit as{};
        QFile f(QStringLiteral("/proc/self/statm"));
        f.open(QIODevice::ReadOnly);
        const qint64 halaman = f.readAll().split(' ').value(0).toLongLong();
        as.rlim_cur = as.rlim_max = static_cast<rlim_t>(halaman * ::sysconf(_SC_PAGESIZE) + (200LL << 20));
        setrlimit(RLIMIT_AS, &as);
    });
    ASSERT_TRUE(h.selesai);
    EXPECT_EQ(h.pesan.toStdString(), pesanRusak().toStdString());
#endif
}
