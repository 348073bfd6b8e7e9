#pragma once
#include <QString>
#include <QVariant>

namespace vandrel {

// The program's own registry: named values under keys such as
// "Control Panel\International", kept in "registry.ini" in the program
// folder. The desktop's own settings are never touched.
class Registry {
public:
    static QString baca(const QString& kunci, const QString& nama,
                        const QString& bawaan = QString());
    [[nodiscard]] static bool tulis(const QString& kunci, const QString& nama, const QString& nilai);
    [[nodiscard]] static bool hapus(const QString& kunci, const QString& nama);
    static bool ada(const QString& kunci, const QString& nama);
    static QString lokasiFile();
};

}  // namespace vandrel
