#include "koneksi.h"

#include "global.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

namespace vandrel {

namespace G = ModVariableGlobal;

namespace {

int& percobaanTerakhir() {
    static int n = 0;
    return n;
}

const char* namaKunci(JenisKunci j) {
    switch (j) {
    case JenisKunci::Mdb: return "mdb";
    case JenisKunci::Accdb: return "accdb";
    case JenisKunci::Cadangan: return "cadangan";
    }
    return "";
}

// The three file passwords every installation starts with, so that a
// database file opens on any computer running the program (a shared folder,
// a copy taken home). They live in "kunci.ini" from the first start on and
// are read only from there; an operator may change them in that file.
constexpr char kKunciMdb[] = "Vd7#mQ2!xTa9";                // 12 characters
constexpr char kKunciAccdb[] = "Vandrel-Accdb-2023#A";      // 20 characters
constexpr char kKunciCadangan[] = "Cadangan!Vandrel#771";   // 20 characters

// Makes "kunci.ini" with the starting values unless it exists; owner-only access.
void buatFileKunci(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return;  // there already (or cannot be made: reading then fails)
    QByteArray isi = QByteArray("mdb=") + kKunciMdb + "\r\naccdb=" + kKunciAccdb +
                     "\r\ncadangan=" + kKunciCadangan + "\r\n";
    const bool ok = ::write(fd, isi.constData(), static_cast<size_t>(isi.size())) == isi.size();
    sodium_memzero(isi.data(), static_cast<size_t>(isi.size()));
    ::close(fd);
    if (!ok) QFile::remove(path);
}

}  // namespace

JenisKunci KunciPercobaan(int percobaan, const QString& lokasi) {
    if (percobaan == 1)
        return lokasi.trimmed().right(3).compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0
                   ? JenisKunci::Mdb
                   : JenisKunci::Accdb;
    return percobaan == 2 ? JenisKunci::Mdb : JenisKunci::Cadangan;
}

std::optional<QString> BacaKunciDatabase(JenisKunci jenis) {
    const QString path = AppPaths::file(QStringLiteral("kunci.ini"));
    buatFileKunci(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray isi = f.readAll();
    const QByteArray awal = QByteArray(namaKunci(jenis)) + '=';
    for (QByteArray baris : isi.split('\n')) {
        baris = baris.trimmed();
        if (baris.startsWith(awal) && baris.size() > awal.size())
            return QString::fromUtf8(baris.mid(awal.size()));
    }
    return std::nullopt;
}

QString BuatStringKoneksi(const QString& lokasi, int percobaan) {
    const QString driver = percobaan == 1
                               ? QStringLiteral("{Microsoft Access Driver (*.mdb, *.accdb)}")
                               : QStringLiteral("{Microsoft Access Driver (*.mdb)}");
    return QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=") +
           QStringLiteral("DBQ=") + lokasi + QStringLiteral(";Driver=") + driver +
           QStringLiteral(";DriverId=25;FIL=MS Access;FILEDSN=;MaxBufferSize=2048;MaxScanRows=8;"
                          "PageTimeout=5;SafeTransactions=0;Threads=3;UID=admin;"
                          "UserCommitSync=Yes;\"");
}

namespace {
// A relative path names a file in the program folder, never in whatever
// folder the program happened to be started from.
QString berkasDatabase(const QString& lokasi) {
    if (lokasi.isEmpty() || !QDir::isRelativePath(lokasi)) return lokasi;
    return QDir(AppPaths::programFolder()).filePath(lokasi);
}
}  // namespace

bool BukaKoneksiDatabase() {
    G::Conn = std::make_shared<db::Conn>();
    percobaanTerakhir() = 0;
    for (int n = 1; n <= 3; ++n) {
        G::StringKoneksi = BuatStringKoneksi(G::LokasiDatabase, n);
        G::UserDatabase = QStringLiteral("admin");
        const auto kunci = BacaKunciDatabase(KunciPercobaan(n, G::LokasiDatabase));
        if (!kunci) continue;
        if (G::Conn->buka(berkasDatabase(G::LokasiDatabase), *kunci)) {
            percobaanTerakhir() = n;
            return true;
        }
    }
    return false;
}

bool Koneksi() { return BukaKoneksiDatabase(); }

int PercobaanKoneksiTerakhir() { return percobaanTerakhir(); }

void BacaLokasiDatabase() {
    QFile f(AppPaths::file(QStringLiteral("database.ini")));
    if (!f.open(QIODevice::ReadOnly)) return;
    const QString isi = QString::fromUtf8(f.readAll());
    QString terakhir;
    // Line ends of any kind; the last line that holds anything wins.
    for (const QString& baris : QString(isi).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                    .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                    .split(QLatin1Char('\n'))) {
        const QString t = baris.trimmed();
        if (!t.isEmpty()) terakhir = t;
    }
    if (terakhir.size() >= 2 && terakhir.startsWith(QLatin1Char('"')) &&
        terakhir.endsWith(QLatin1Char('"')))
        terakhir = terakhir.mid(1, terakhir.size() - 2).trimmed();
    if (!terakhir.isEmpty()) G::LokasiDatabase = terakhir;
}

bool SimpanLokasiDatabase() {
    QSaveFile f(AppPaths::file(QStringLiteral("database.ini")));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(G::LokasiDatabase.toUtf8() + "\r\n");
    return f.commit();
}

}  // namespace vandrel
