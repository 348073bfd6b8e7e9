/*
 * Maps each letter to a backup program: its registry value, reduced to a bare file name, is placed
 * in the program folder, and JalankanProgramBackup starts only those that exist.
 */
#include "shell/backup.h"

#include "platform/apppaths.h"
#include "platform/registry.h"
#include "platform/shell.h"

#include <QFileInfo>

namespace vandrel {

QString KunciProgramBackup() { return QStringLiteral("AutoBackup"); }

QStringList ProgramBackup(const QString& huruf) {
    QStringList out;
    for (const QChar h : huruf) {
        const QString bawaan = QStringLiteral("AutoBackup%1.exe").arg(h);
        const QString nama = QFileInfo(Registry::baca(KunciProgramBackup(), QString(h), bawaan).trimmed()).fileName();
        // A blanked value, or one ending in a dot entry, leaves no file name, so that letter is
        // skipped.
        if (nama.isEmpty() || nama == QLatin1String(".") || nama == QLatin1String("..")) continue;
        out << AppPaths::file(nama);
    }
    return out;
}

void JalankanProgramBackup(const QString& huruf) {
    // Most installations have none of them: only files that are there are
    // started.
    for (const QString& program : ProgramBackup(huruf))
        if (QFileInfo(program).isFile()) Shell::instance().jalankan(program, {}, true);
}

}  // namespace vandrel
