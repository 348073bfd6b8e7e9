/*
 * Finds the program's data folder on each call, in this order: a set override, VANDREL_HOME
 * (created, made absolute), the executable's folder if writable, else ~/.local/share/vandrel
 * (created).
 */
#include "apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vandrel {

namespace {
QString& overrideFolder() {
    static QString f;
    return f;
}
}  // namespace

void AppPaths::setOverride(const QString& folder) { overrideFolder() = folder; }

QString AppPaths::programFolder() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    const QString env = qEnvironmentVariable("VANDREL_HOME");
    if (!env.isEmpty()) {
        QDir().mkpath(env);
        return QDir(env).absolutePath();
    }
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        QFileInfo fi(exeDir);
        // An unwritable executable folder falls through to the home fallback.
        if (!exeDir.isEmpty() && fi.isDir() && fi.isWritable()) return exeDir;
    }
    const QString fallback = QDir::homePath() + "/.local/share/vandrel";
    QDir().mkpath(fallback);
    return fallback;
}

QString AppPaths::file(const QString& name) { return QDir(programFolder()).filePath(name); }

// Unlike file(), creates the named subfolder before returning it.
QString AppPaths::folder(const QString& name) {
    const QString path = QDir(programFolder()).filePath(name);
    QDir().mkpath(path);
    return path;
}

}  // namespace vandrel
