/*
 * Stores string values in an INI file through QSettings, opening a fresh QSettings on lokasiFile()
 * in every call, so no state is kept between calls. Every key is first normalised by kunciPenuh.
 * Writes and removals are synced to disk at once, and their result reports whether the settings
 * status is free of error.
 */
#include "registry.h"

#include "apppaths.h"

#include <QSettings>

namespace vandrel {

namespace {
// QSettings reads "\" and "/" as group separators alike; keep one form.
QString kunciPenuh(const QString& kunci, const QString& nama) {
    QString k = kunci;
    k.replace('\\', '/');
    while (k.endsWith('/')) k.chop(1);
    // Example: key "Control Panel\International\" with nama "sLanguage" becomes "Control
    // Panel/International/sLanguage"; an empty key leaves only the name.
    return k.isEmpty() ? nama : k + '/' + nama;
}
}  // namespace

QString Registry::lokasiFile() { return AppPaths::file(QStringLiteral("registry.ini")); }

QString Registry::baca(const QString& kunci, const QString& nama, const QString& bawaan) {
    QSettings s(lokasiFile(), QSettings::IniFormat);
    return s.value(kunciPenuh(kunci, nama), bawaan).toString();
}

bool Registry::tulis(const QString& kunci, const QString& nama, const QString& nilai) {
    QSettings s(lokasiFile(), QSettings::IniFormat);
    s.setValue(kunciPenuh(kunci, nama), nilai);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool Registry::hapus(const QString& kunci, const QString& nama) {
    QSettings s(lokasiFile(), QSettings::IniFormat);
    s.remove(kunciPenuh(kunci, nama));
    s.sync();
    return s.status() == QSettings::NoError;
}

bool Registry::ada(const QString& kunci, const QString& nama) {
    QSettings s(lokasiFile(), QSettings::IniFormat);
    return s.contains(kunciPenuh(kunci, nama));
}

}  // namespace vandrel
