// Times of the database layer: a schema repair on a fresh database, one
// Koneksi on a keyed file (first and later), one TambahKolom, a counter
// step. Run by hand: build/bench/db/bench_db [folder] (default: a temporary
// folder; give a folder on the real disk to see its sync cost).
#include "core/global.h"
#include "core/koneksi.h"
#include "core/pengaturan.h"
#include "core/skema.h"
#include "core/startup.h"
#include "platform/apppaths.h"
#include "tabel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

// A step the figures depend on: its failure is said.
void harus(bool ok, const char* langkah) {
    if (!ok) std::fprintf(stderr, "%s failed\n", langkah);
}

template <typename F>
double ms(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/bench-XXXXXX" : QString());
    if (!tmp.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    AppPaths::setOverride(tmp.path());
    const QString path = tmp.filePath("bench.accdb");
    const auto kunci = BacaKunciDatabase(KunciPercobaan(1, path));
    if (!kunci || !db::Conn::buat(path, *kunci)) {
        std::fprintf(stderr, "cannot make the database\n");
        return 1;
    }
    G::LokasiDatabase = path;

    // A new process derives the key once; this clears nothing, so the first
    // Koneksi here is already cached by Conn::buat. Time a cold derivation
    // on a second file instead.
    const QString path2 = tmp.filePath("dingin.accdb");
    harus(db::Conn::buat(path2, "kunci-lain-untuk-ukur"), "making the second file");
    const double dingin = ms([&] {
        db::Conn c;
        // A wrong key on purpose: only the derivation is timed, the open fails.
        (void)c.buka(path2, "kunci-lain-untuk-ukur-salah");
    });

    const double perbaikan = ms([] {
        harus(PerbaikiSemuaTabel(), "schema repair");
        harus(BuatKolum(), "schema repair");
    });
    const double perbaikanKedua = ms([] {
        harus(PerbaikiSemuaTabel(), "schema repair");
        harus(BuatKolum(), "schema repair");
    });

    const int n = 200;
    const double koneksi = ms([&] {
        for (int i = 0; i < n; ++i) harus(Koneksi(), "Koneksi");
    }) / n;
    const double tambah = ms([&] {
        for (int i = 0; i < 50; ++i) harus(TambahKolom("MasterWilayah", "Nama"), "TambahKolom");
    }) / 50;
    const double nomor = ms([&] {
        for (int i = 0; i < 50; ++i) harus(TambahNomorUrut("MasterWilayahKode").has_value(), "TambahNomorUrut");
    }) / 50;
    // The original way: a new connection and a statement for each column.
    QTemporaryDir tmp3(tmp.path() + "/tiap-XXXXXX");
    const QString path3 = tmp3.filePath("tiap.accdb");
    harus(db::Conn::buat(path3, *kunci), "making the third file");
    G::LokasiDatabase = path3;
    const double tiapKolom = ms([] {
        for (const auto& t : DaftarTabel())
            for (const auto& k : t.kolom)
                harus(TambahKolom(QString::fromLatin1(t.nama), QString::fromLatin1(k.nama), k.kunci,
                                  QString::fromLatin1(k.jenis)),
                      "TambahKolom");
    });

    std::printf("folder: %s\n", qPrintable(tmp.path()));
    std::printf("key derivation (first open of a file)  %8.2f ms\n", dingin);
    std::printf("schema repair, fresh database           %8.2f ms\n", perbaikan);
    std::printf("schema repair, second time              %8.2f ms\n", perbaikanKedua);
    std::printf("schema repair, one Koneksi per column   %8.2f ms\n", tiapKolom);
    std::printf("Koneksi on a keyed file (cached key)    %8.3f ms\n", koneksi);
    std::printf("TambahKolom on an existing column       %8.3f ms\n", tambah);
    std::printf("TambahNomorUrut                         %8.3f ms\n", nomor);
    tabel::baris("db: new connection, key cached", 0, -1, koneksi, tabel::bawah(5));
    tabel::baris("db: first open of a file, key derived", 0, -1, dingin, tabel::tanpa());
    tabel::baris("db: schema repair, fresh database", 0, -1, perbaikan, tabel::tanpa());
    return 0;
}
