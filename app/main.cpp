#include "core/startup.h"
#include "layar.h"
#include "petadaftar.h"
#include "platform/cetak.h"
#include "shell/petalayar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

void bantuan() {
    std::puts("Pemakaian: vandrel [--new-database PATH | --layar NAMA]\n"
              "  --new-database PATH  buat file database baru di PATH beserta tabelnya, lalu keluar\n"
              "  --layar NAMA         buka layar NAMA (mis. CcMeterInput) setelah login");
}

// Makes the starter database; needs no display.
int databaseBaru(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || args[2].trimmed().isEmpty()) {
        bantuan();
        return 2;
    }
    QString error;
    if (!vandrel::BuatDatabaseBaru(args[2], &error)) {
        std::fprintf(stderr, "Database baru gagal dibuat: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        bantuan();
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--new-database") == 0) return databaseBaru(argc, argv);

    QApplication app(argc, argv);
    vandrel::cetak::pasangFontPengganti();  // the faces the screens and receipts name
    vandrel::PasangPetaLayar();  // only for a probe that sets VANDREL_PETA_LAYAR
    vandrel::PasangPetaDaftar();  // only for a probe that sets VANDREL_PETA_DAFTAR
    vandrel::DaftarSemuaLayar();  // login, location screen and every screen of the ribbon
    if (argc >= 3 && std::strcmp(argv[1], "--layar") == 0)
        vandrel::BukaLayarSetelahUtama(QString::fromLocal8Bit(argv[2]));
    vandrel::MulaiProgram();
    // The start-up ends on a window (login or database location) or on
    // nothing at all; with nothing shown there is nothing to wait for.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return app.exec();
    return 0;
}
