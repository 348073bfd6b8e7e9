/*
 * Builds RibbonError, whose description is also its std::runtime_error message, and names error
 * sources after the running program's file without its extension.
 */
#include "controls/ribbon/ribbonerror.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vandrel {

RibbonError::RibbonError(int nomor, QString sumber, QString keterangan)
    : std::runtime_error(keterangan.toStdString()),
      nomor_(nomor),
      sumber_(std::move(sumber)),
      keterangan_(std::move(keterangan)) {}

namespace ribbon {

QString teksErrorSistem(int kode) { return qt_error_string(kode); }

QString sumberError(const QString& akhiran) {
    QString program;
    if (QCoreApplication::instance())
        program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Before the application object exists, or when that name is empty, "vandrel" is used.
    if (program.isEmpty()) program = QStringLiteral("vandrel");
    return program + akhiran;
}

}  // namespace ribbon
}  // namespace vandrel
