// Pictures of the way in, for looking at them: runs the real start-up on a
// starter database in a temporary program folder and saves what it shows.
//
//   QT_QPA_PLATFORM=offscreen shell_tangkap_layar OUT_FOLDER
//
// writes utama.png (main window, no users), login.png (with one user) and
// lokasi.png (no database.ini).
//
//   xvfb-run -a -s "-screen 0 1366x768x24" shell_tangkap_layar --layar OUT.png
//
// runs the main window on a display and saves the whole screen after three
// seconds.
#include "core/global.h"
#include "core/sandi.h"
#include "core/startup.h"
#include "platform/apppaths.h"
#include "shell/frmlogin.h"
#include "shell/frmlokasidatabase.h"
#include "shell/frmutama.h"
#include "shell/pasang.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {
void tunggu(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool simpan(QWidget* w, const QString& path) {
    if (!w) return false;
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

void tulisIni(const QString& home, const QString& db) {
    QFile f(QDir(home).filePath("database.ini"));
    if (f.open(QIODevice::WriteOnly)) f.write(db.toUtf8() + "\r\n");
}
}  // namespace

int layarPenuh(const QString& keluar) {
    QTemporaryDir tmp;
    AppPaths::setOverride(tmp.path());
    PasangLayarShell();
    const QString db = tmp.filePath("vandrel.db");
    if (!BuatDatabaseBaru(db)) return 1;
    tulisIni(tmp.path(), db);
    MulaiProgram();
    tunggu(3000);
    QScreen* layar = QGuiApplication::primaryScreen();
    const bool ok = layar && layar->grabWindow(0).save(keluar);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(keluar));
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc > 2 && QByteArray(argv[1]) == "--layar") return layarPenuh(QString::fromLocal8Bit(argv[2]));
    const QString keluar = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(keluar);
    QTemporaryDir tmp;
    AppPaths::setOverride(tmp.path());
    PasangLayarShell();
    const QString db = tmp.filePath("vandrel.db");
    QString e;
    if (!BuatDatabaseBaru(db, &e)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(e));
        return 1;
    }

    // The database-location screen (no database.ini yet).
    MulaiProgram();
    tunggu(300);
    simpan(FrmLokasiDatabase::aktif(), QDir(keluar).filePath("lokasi.png"));
    delete FrmLokasiDatabase::aktif();

    // The main window, no users.
    tulisIni(tmp.path(), db);
    MulaiProgram();
    if (auto* u = FrmUtama::aktif()) {
        u->showNormal();
        u->resize(1366, 740);
        tunggu(800);
        simpan(u, QDir(keluar).filePath("utama.png"));
        delete u;
    }

    // The login, one user.
    G::Conn->exec("INSERT INTO MasterUser (Kode, Nama, Password) VALUES (?, ?, ?)",
                  {"admin", "Admin", hashPassword("admin")});
    MulaiProgram();
    tunggu(300);
    simpan(FrmLogin::aktif(), QDir(keluar).filePath("login.png"));
    return 0;
}
