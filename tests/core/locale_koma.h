#pragma once
// Puts a C library number locale with "," as its decimal point in place for
// the life of the object, as a desktop session under an Indonesian locale
// does once the application object exists. The locale is compiled into a
// temporary folder; ok() is false where the system cannot make one.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <string>

namespace vandrel::test {

class LocaleKoma {
public:
    LocaleKoma() {
        const QString nama = QStringLiteral("id_ID.ISO-8859-1");
        if (QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("id_ID"),
                               QStringLiteral("-f"), QStringLiteral("ISO-8859-1"),
                               dir_.filePath(nama)}) < 0)
            return;
        lamaLocpath_ = qgetenv("LOCPATH");
        qputenv("LOCPATH", QFile::encodeName(dir_.path()));
        lama_ = std::setlocale(LC_NUMERIC, nullptr);
        ok_ = std::setlocale(LC_NUMERIC, QFile::encodeName(nama).constData()) != nullptr &&
              std::localeconv()->decimal_point == std::string(",");
    }
    ~LocaleKoma() {
        std::setlocale(LC_NUMERIC, lama_.c_str());
        if (lamaLocpath_.isEmpty())
            qunsetenv("LOCPATH");
        else
            qputenv("LOCPATH", lamaLocpath_);
    }
    LocaleKoma(const LocaleKoma&) = delete;
    LocaleKoma& operator=(const LocaleKoma&) = delete;
    bool ok() const { return ok_; }

private:
    QTemporaryDir dir_;
    QByteArray lamaLocpath_;
    std::string lama_ = "C";
    bool ok_ = false;
};

}  // namespace vandrel::test
