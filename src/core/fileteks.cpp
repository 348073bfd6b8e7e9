#include "fileteks.h"

#include "platform/apppaths.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vandrel {

namespace {

const QString kFolderIni = QStringLiteral("ini");

bool tulisUtuh(const QString& path, const QByteArray& isi) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(isi) != isi.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool akhirBaris(QChar c) { return c == u'\r' || c == u'\n'; }

// Consumes one line break (CR LF, CR or LF) at `i`.
qsizetype lewatiAkhirBaris(const QString& s, qsizetype i) {
    if (i < s.size() && s[i] == u'\r') {
        ++i;
        if (i < s.size() && s[i] == u'\n') ++i;
    } else if (i < s.size() && s[i] == u'\n') {
        ++i;
    }
    return i;
}

}  // namespace

QString PathProgram(const QString& path) {
    if (path.isEmpty()) return QString();
    if (QDir::isAbsolutePath(path)) return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(AppPaths::programFolder()).filePath(path));
}

bool SimpanFileTeks(const QString& path, const QString& teks) {
    const QString p = PathProgram(path);
    if (p.isEmpty()) return false;
    if (!QFileInfo(p).absoluteDir().exists()) return false;
    return tulisUtuh(p, (teks + QStringLiteral("\r\n")).toUtf8());
}

std::optional<QString> BacaFileTeks(const QString& path) {
    const QString p = PathProgram(path);
    if (p.isEmpty()) return std::nullopt;
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString isi = QString::fromUtf8(f.readAll());
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    QString out;
    out.reserve(isi.size() + 16);
    qsizetype i = 0;
    while (i < isi.size()) {
        qsizetype j = i;
        while (j < isi.size() && !akhirBaris(isi[j])) ++j;
        out += QStringView(isi).mid(i, j - i);
        out += QStringLiteral("\r\n");
        i = lewatiAkhirBaris(isi, j);
    }
    return out;
}

bool BukaFile(const QString& path) {
    const QString p = PathProgram(path);
    if (p.isEmpty()) return false;
    return Shell::instance().bukaFile(p);
}

bool NamaIniSah(const QString& nama) {
    if (nama.trimmed().isEmpty()) return false;
    if (nama.contains(u'/') || nama.contains(u'\\')) return false;
    if (nama.contains(QStringLiteral(".."))) return false;
    if (nama == QStringLiteral(".")) return false;
    for (const QChar c : nama)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

bool SimpanIni(const QString& nama, const QString& nilai) {
    if (!NamaIniSah(nama)) return false;
    const QString folder = AppPaths::folder(kFolderIni);
    return tulisUtuh(QDir(folder).filePath(nama), (nilai + QStringLiteral("\r\n")).toUtf8());
}

QString BacaIni(const QString& nama) {
    if (!NamaIniSah(nama)) return QString();
    const QString path =
        QDir(QDir(AppPaths::programFolder()).filePath(kFolderIni)).filePath(nama);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return ItemTerakhir(QString::fromUtf8(f.readAll()));
}

QString ItemTerakhir(const QString& isi) {
    QString hasil;
    qsizetype i = 0;
    const qsizetype n = isi.size();
    while (i < n) {
        while (i < n && (isi[i] == u' ' || isi[i] == u'\t')) ++i;
        QString item;
        if (i < n && isi[i] == u'"') {
            ++i;
            const qsizetype tutup = isi.indexOf(u'"', i);
            const qsizetype akhir = tutup < 0 ? n : tutup;
            item = isi.mid(i, akhir - i);
            i = tutup < 0 ? n : tutup + 1;
            // Whatever stands between the closing quote and the next
            // delimiter belongs to no item.
            while (i < n && isi[i] != u',' && !akhirBaris(isi[i])) ++i;
        } else {
            const qsizetype awal = i;
            while (i < n && isi[i] != u',' && !akhirBaris(isi[i])) ++i;
            item = isi.mid(awal, i - awal);
        }
        if (i < n && isi[i] == u',')
            ++i;
        else
            i = lewatiAkhirBaris(isi, i);
        hasil = item.trimmed();
    }
    return hasil;
}

}  // namespace vandrel
