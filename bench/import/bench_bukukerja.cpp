// Hostile workbooks against the workbook reader: each read in a child
// process of its own, its peak memory (getrusage) and time printed.
//
//   bench_bukukerja [SECONDS]   each child is stopped after SECONDS (120)
#include "bukubantu.h"
#include "platform/bukukerja.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vandrel;

namespace {

// Handed to buka() as its double-to-text function, with 15 significant digits.
QString tulis(double v) { return QString::number(v, 'g', 15); }

struct Kasus {
    const char* nama;
    test::Berbahaya jenis;
    test::UkuranBerbahaya ukuran;
    bool kolomImpor = false;  // the import's 250 characters for each of K1 … K46
};

// Reads one workbook in a forked child, so its memory peak and any crash or hang stay out of this
// process. The child reports through a pipe, and wait4 returns the child's own resource use.
void ukur(const QString& path, const Kasus& k, int batasDetik) {
    const auto mulai = std::chrono::steady_clock::now();
    int pipa[2];
    if (::pipe(pipa) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipa[0]);
        ::alarm(static_cast<unsigned>(batasDetik));
        QString e;
        auto buku = bukukerja::BukuKerja::buka(path, &tulis, &e);
        int baris = -1;
        if (buku) {
            QStringList kolom{QStringLiteral("Faktur"), QStringLiteral("Kode")};
            std::vector<int> panjang;
            if (k.jenis == test::Berbahaya::StringEuro) {
                kolom.clear();
                for (int i = 1; i <= k.ukuran.kolom; ++i) kolom << QStringLiteral("K%1").arg(i);
                // With kolomImpor every K column gets the 250-character limit; otherwise panjang
                // stays empty.
                if (k.kolomImpor) panjang.assign(static_cast<std::size_t>(k.ukuran.kolom), 250);
            }
            auto t = buku->baca(QStringLiteral("Data"), kolom, &e, {}, panjang);
            if (t) baris = t->jumlahBaris();
        }
        const QByteArray hasil = (baris >= 0 ? QStringLiteral("dibaca, %1 baris").arg(baris) : e).toUtf8();
        (void)!::write(pipa[1], hasil.constData(), static_cast<size_t>(hasil.size()));
        // _exit ends the child without running atexit handlers or static destructors.
        _exit(0);
    }
    ::close(pipa[1]);
    char buf[512] = {};
    // A single read of at most 511 bytes; the zeroed buffer keeps the text terminated.
    const ssize_t n = ::read(pipa[0], buf, sizeof buf - 1);
    ::close(pipa[0]);
    int st = 0;
    rusage ru{};
    ::wait4(pid, &st, 0, &ru);
    const double detik = std::chrono::duration<double>(std::chrono::steady_clock::now() - mulai).count();
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB. The time includes the fork
    // and the child's whole run.
    std::printf("%-28s %9lld B  peak %7.1f MB  %7.2f s  %s\n", k.nama,
                static_cast<long long>(QFileInfo(path).size()), ru.ru_maxrss / 1024.0, detik,
                WIFSIGNALED(st) ? (WTERMSIG(st) == SIGALRM ? "stopped at the time limit" : "killed by a signal")
                                : (n > 0 ? buf : "?"));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // SECONDS comes from the first argument; atoi gives 0 for a non-number, and alarm(0) then sets
    // no limit.
    const int batas = argc > 1 ? std::atoi(argv[1]) : 120;
    using B = test::Berbahaya;
    const Kasus kasus[] = {
        {"shared string x 16384", B::StringBersama, {131000, 1}},
        {"shared string 32000 x 16384", B::StringBersama, {32000, 1}},
        {"shared string rows x 30", B::BarisLuar, {131000, 30}},
        {"rows outside columns x 300", B::BarisLuar, {32000, 300}},
        {"blank cells 2000 rows", B::SelKosong, {0, 2000}},
        {"unclosed row", B::BarisTerbuka, {0, 400}},
        {"blanks between rows 1400 MiB", B::AntarBaris, {0, 1400}},
        {"euro 32000 x 46 x 150", B::StringEuro, {32000, 150}},
        {"euro, import's 250 limit", B::StringEuro, {32000, 150}, true},
    };
    QTemporaryDir dir;
    for (const Kasus& k : kasus) {
        // Each case's file is named after its label, with spaces turned into underscores.
        const QString p = dir.filePath(QString::fromLatin1(k.nama).replace(QLatin1Char(' '), QLatin1Char('_')) + ".xlsx");
        if (!test::tulisBerbahaya(p, k.jenis, k.ukuran)) {
            std::printf("%s: not written\n", k.nama);
            continue;
        }
        ukur(p, k, batas);
    }
    return 0;
}
