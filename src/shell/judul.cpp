/*
 * Builds the window title by reading the settings row and the text file, choosing between them
 * with AturanJudul, and keeping the choice in the shared JudulAktif global.
 */
#include "shell/judul.h"

#include "core/fileteks.h"
#include "core/global.h"
#include "platform/apppaths.h"

namespace vandrel {

namespace G = ModVariableGlobal;

QString AturanJudul(const QString& judulDb, const QString& teksJudulIni, const QString& namaProgram) {
    QString judul;
    // For example a settings value "AB" (2 characters) is passed over, so a Judul.ini text of
    // "Kantor\r\n" (8 characters) is taken and becomes "Kantor ".
    if (judulDb.size() > 2) judul = judulDb;
    else if (teksJudulIni.size() >= 5) judul = teksJudulIni;
    else judul = namaProgram;
    judul.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return judul;
}

QString BacaJudulDB() {
    G::SQL = QStringLiteral("SELECT Nilai01 FROM Pengaturan WHERE Jenis = ? ORDER BY rowid LIMIT 1");
    const auto v = G::KoneksiDb().scalar(G::SQL, {QStringLiteral("TitleBar")});
    if (!v || v->isNull()) return QString();
    return v->toString();
}

QString BacaTeksJudulIni() {
    return BacaFileTeks(AppPaths::file(QStringLiteral("Judul.ini"))).value_or(QString());
}

QString BacaJudul() {
    G::JudulAktif = AturanJudul(BacaJudulDB(), BacaTeksJudulIni(), G::NamaProgram);
    return G::JudulAktif;
}

}  // namespace vandrel
