#include "shell.h"

#include "pesan.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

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
    // posix_spawn, not fork: the program's memory (hundreds of MB with the
    // registers open) is not copied, so starting costs the same at any size.
    std::vector<QByteArray> teks{QFile::encodeName(program)};
    for (const QString& a : args) teks.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : teks) argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    // A session of its own: it outlives this program and its terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    // Detached: nobody waits for it but this thread, so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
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
