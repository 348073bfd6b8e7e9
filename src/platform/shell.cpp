#include "shell.h"

#include "pesan.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace vandrel {

namespace {
Shell*& current() {
    static Shell* s = nullptr;
    return s;
}
}  // namespace

bool Shell::bukaFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool Shell::jalankan(const QString& program, const QStringList& args, bool /*minimized*/) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, args);
}

bool Shell::mulaiUlang() {
    const QString exe = QCoreApplication::applicationFilePath();
    if (exe.isEmpty()) return false;
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    return QProcess::startDetached(exe, args);
}

Shell& Shell::instance() {
    static Shell real;
    return current() ? *current() : real;
}

void Shell::setInstance(Shell* shell) { current() = shell; }

bool BukaFileAtauTunjukkan(const QString& path) {
    if (Shell::instance().bukaFile(path)) return true;
    Pesan::tampil(QStringLiteral("Tidak ada program di komputer ini untuk membuka file ini.\r\n"
                                 "File telah ditulis di:\r\n") +
                      QDir::toNativeSeparators(path),
                  PesanTombol::Ok, QString(), PesanIkon::Information);
    return false;
}

}  // namespace vandrel
