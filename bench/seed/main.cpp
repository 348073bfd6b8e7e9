// vandrel_seed DB_PATH [--customers N] [--regions R] [--classes C] [--months M] [--paid P]
// Makes the database when there is none (keyed with this installation's key
// from kunci.ini in the program folder, VANDREL_HOME when set) or fills an
// existing one; months already billed for a customer are passed over.
// --paid P settles P of every 100 new bills through the payment operation.
#include "core/global.h"
#include "seed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace vandrel;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args[1].startsWith(u'-')) {
        std::fprintf(stderr,
                     "pakai: vandrel_seed DB_PATH [--customers N] [--regions R] [--classes C] [--months M] "
                     "[--paid P]\n");
        return 2;
    }
    seed::Opsi o;
    int lunas = 0;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        bool ok = false;
        const int n = args[i + 1].toInt(&ok);
        if (!ok || n < 0) {
            std::fprintf(stderr, "angka tidak valid: %s\n", qPrintable(args[i + 1]));
            return 2;
        }
        if (args[i] == "--customers") o.pelanggan = n;
        else if (args[i] == "--regions") o.wilayah = std::max(1, n);
        else if (args[i] == "--classes") o.golongan = std::max(1, n);
        else if (args[i] == "--months") o.bulan = n;
        else if (args[i] == "--paid") lunas = std::min(100, n);
        else {
            std::fprintf(stderr, "pilihan tidak dikenal: %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    QString pesan;
    if (!seed::BukaAtauBuat(args[1], &pesan)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(pesan));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    const seed::SetelahTagihan bayar = lunas > 0 ? seed::BayarSebagian(lunas, o.bulanPertama) : nullptr;
    const seed::Hasil h = seed::Isi(*ModVariableGlobal::Conn, o, bayar, [&](int b, const seed::Hasil& s) {
        std::fprintf(stderr, "bulan %d/%d: %lld tagihan (%.1f s)\n", b + 1, o.bulan, s.tersimpan,
                     t.elapsed() / 1000.0);
    });
    if (!h.ok) {
        std::fprintf(stderr, "gagal: %s\n", qPrintable(h.pesan));
        return 1;
    }
    std::printf("%lld tagihan disimpan, %lld sudah ada, %.1f s\n", h.tersimpan, h.ditolak, t.elapsed() / 1000.0);
    return 0;
}
