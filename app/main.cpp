#include "core/startup.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

void bantuan() {
    std::puts("Pemakaian: vandrel [--new-database PATH]\n"
              "  --new-database PATH  buat file database baru di PATH beserta tabelnya, lalu keluar");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            bantuan();
            return 0;
        }
    }
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("--new-database")) {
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
    vandrel::MulaiProgram();
    // The start-up ends on a window (login or database location) or on
    // nothing at all; with nothing shown there is nothing to wait for.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return app.exec();
    return 0;
}
