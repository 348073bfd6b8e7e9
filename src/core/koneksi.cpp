#include "koneksi.h"

#include "fileteks.h"
#include "global.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringList>
#include <sodium.h>

#include <memory>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
    case JenisKunci::Pasang: return "pasang";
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

QString pathKunci() { return AppPaths::file(QStringLiteral("kunci.ini")); }

// A new random key: 64 hexadecimal digits (256 bits).
QByteArray kunciAcak() {
    if (sodium_init() < 0) return QByteArray();
    unsigned char b[32];
    randombytes_buf(b, sizeof b);
    QByteArray hex = QByteArray(reinterpret_cast<const char*>(b), sizeof b).toHex();
    sodium_memzero(b, sizeof b);
    return hex;
}

// Appends whole lines to a key file (made owner-only when missing); `baru`
// makes a file that does not exist yet and refuses one that does.
bool tulisBarisKunci(const QString& path, QByteArray isi, bool baru) {
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | (baru ? O_EXCL : O_APPEND), 0600);
    if (fd < 0) {
        sodium_memzero(isi.data(), static_cast<size_t>(isi.size()));
        return false;
    }
    const bool ok = ::write(fd, isi.constData(), static_cast<size_t>(isi.size())) == isi.size() &&
                    ::fsync(fd) == 0;
    sodium_memzero(isi.data(), static_cast<size_t>(isi.size()));
    ::close(fd);
    if (!ok && baru) QFile::remove(path);
    return ok;
}

// A key file that others may read or write is made owner-only.
void hanyaPemilik(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) == 0) return;
    if (::chmod(p.constData(), st.st_mode & 0700) != 0)
        qWarning("kunci.ini: izin file tidak bisa dibatasi untuk pemiliknya: %s", std::strerror(errno));
}

// Makes "kunci.ini" with the fixed values and a new installation key unless
// it exists; owner-only access, also for one found open to others.
void buatFileKunci(const QString& path) {
    if (QFileInfo::exists(path)) {
        hanyaPemilik(path);
        return;
    }
    const QByteArray acak = kunciAcak();
    if (acak.isEmpty()) return;
    tulisBarisKunci(path,
                    QByteArray("pasang=") + acak + "\r\nmdb=" + kKunciMdb + "\r\naccdb=" + kKunciAccdb +
                        "\r\ncadangan=" + kKunciCadangan + "\r\n",
                    true);
}

// The values of the lines "nama=value" of a key file, in file order; every
// name when `nama` is empty.
QStringList bacaNilai(const QString& path, const QByteArray& nama) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (QByteArray baris : f.readAll().split('\n')) {
        baris = baris.trimmed();
        const qsizetype sama = baris.indexOf('=');
        if (sama <= 0 || sama + 1 >= baris.size()) continue;
        const QByteArray n = baris.left(sama).trimmed();
        const bool dikenal = n == "pasang" || n == "mdb" || n == "accdb" || n == "cadangan" ||
                             n == "tambahan";
        if ((nama.isEmpty() && dikenal) || n == nama) out << QString::fromUtf8(baris.mid(sama + 1));
    }
    return out;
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
    const QString path = pathKunci();
    buatFileKunci(path);
    const QStringList nilai = bacaNilai(path, namaKunci(jenis));
    if (nilai.isEmpty()) return std::nullopt;
    return nilai.front();
}

std::optional<QString> KunciInstalasi() {
    if (auto k = BacaKunciDatabase(JenisKunci::Pasang)) return k;
    // A key file from before installations had their own key gets one.
    const QString path = pathKunci();
    if (!QFileInfo::exists(path)) return std::nullopt;
    const QByteArray acak = kunciAcak();
    if (acak.isEmpty() || !tulisBarisKunci(path, "pasang=" + acak + "\r\n", false)) return std::nullopt;
    return BacaKunciDatabase(JenisKunci::Pasang);
}

QStringList KunciTambahan() { return bacaNilai(pathKunci(), "tambahan"); }

QString AlasanFileKunci() {
    const QString path = pathKunci();
    buatFileKunci(path);
    const QString awal = QStringLiteral("File kunci database (kunci.ini) di folder program ");
    if (!QFileInfo::exists(path)) return awal + QStringLiteral("tidak ada dan tidak bisa dibuat");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return awal + QStringLiteral("tidak bisa dibaca: ") + f.errorString();
    QByteArray isi = f.readAll();
    const bool kosong = isi.trimmed().isEmpty();
    sodium_memzero(isi.data(), static_cast<size_t>(isi.size()));
    if (kosong) return awal + QStringLiteral("kosong: tidak ada kunci untuk membuka database");
    if (bacaNilai(path, QByteArray()).isEmpty())
        return awal + QStringLiteral("tidak berisi kunci yang dikenal (baris pasang=, mdb=, accdb=, "
                                     "cadangan= atau tambahan=): isinya rusak");
    return {};
}

QString AlasanKoneksiGagal() {
    const QString kunci = AlasanFileKunci();
    const QString e = G::Conn ? G::Conn->error() : QString();
    if (kunci.isEmpty()) return e;
    return e.isEmpty() ? kunci : kunci + QStringLiteral("\r\n") + e;
}

QStringList BacaSemuaKunci(const QString& path) { return bacaNilai(path, QByteArray()); }

bool SalinKunciKe(const QString& folder) {
    const QString sumber = pathKunci();
    buatFileKunci(sumber);
    QFile f(sumber);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray isi = f.readAll();
    const QString tujuan = QDir(folder).filePath(QStringLiteral("kunci.ini"));
    const QString sementara = tujuan + QStringLiteral(".baru");
    QFile::remove(sementara);
    if (!tulisBarisKunci(sementara, isi, true)) return false;
    sodium_memzero(isi.data(), static_cast<size_t>(isi.size()));
    if (::rename(QFile::encodeName(sementara).constData(), QFile::encodeName(tujuan).constData()) != 0) {
        QFile::remove(sementara);
        return false;
    }
    return true;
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

namespace {

// One attempt of the connection routine: its number and its key.
struct Percobaan {
    int n = 0;
    QString kunci;
};

// The attempts from this installation's "kunci.ini", in the order they are
// made: the installation's key, the three fixed passwords, the adopted keys.
std::vector<Percobaan> daftarPercobaan() {
    std::vector<Percobaan> out;
    if (auto k = BacaKunciDatabase(JenisKunci::Pasang)) out.push_back({kPercobaanInstalasi, *k});
    for (int n = 1; n <= 3; ++n)
        if (auto k = BacaKunciDatabase(KunciPercobaan(n, G::LokasiDatabase))) out.push_back({n, *k});
    for (const QString& k : KunciTambahan()) out.push_back({kPercobaanTambahan, k});
    return out;
}

// A fingerprint of a key, so that the key itself is not kept.
QByteArray sidik(const QString& kunci) {
    if (sodium_init() < 0) return QByteArray();
    QByteArray k = kunci.toUtf8();
    unsigned char h[32];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(k.constData()),
                       static_cast<unsigned long long>(k.size()), nullptr, 0);
    sodium_memzero(k.data(), static_cast<size_t>(k.size()));
    return QByteArray(reinterpret_cast<const char*>(h), sizeof h);
}

// What the last successful connection was opened on.
struct Terbuka {
    std::weak_ptr<db::Conn> conn;  // the object the routine put into Conn
    QString lokasi;                // LokasiDatabase as held then
    QString kunciFile;             // the "kunci.ini" its key came from
    QByteArray sidikKunci;
};

Terbuka& terbuka() {
    static Terbuka t;
    return t;
}

void ingatTerbuka(const QString& kunci) {
    terbuka() = {G::Conn, G::LokasiDatabase, pathKunci(), sidik(kunci)};
}

// The attempt whose key opened the connection still held, when reconnecting
// would open that same file with that same key again; 0 otherwise. Conn must
// still be what the routine left there, open, outside a transaction, on the
// same database location, and the file must not have been replaced since.
int percobaanYangMasihBerlaku() {
    const Terbuka& t = terbuka();
    const std::shared_ptr<db::Conn> lama = t.conn.lock();
    if (!lama || lama != G::Conn || t.sidikKunci.isEmpty() || !lama->terbuka() || lama->dalamTransaksi() ||
        t.lokasi != G::LokasiDatabase || t.kunciFile != pathKunci() || !lama->masihFileYangSama())
        return 0;
    for (const Percobaan& p : daftarPercobaan())
        if (sidik(p.kunci) == t.sidikKunci) return p.n;
    return 0;
}

// Reconnecting to the file that is open: a new Conn object on the same
// SQLite connection, so that the pages it has read and decrypted stay.
bool pakaiYangTerbuka() {
    const int n = percobaanYangMasihBerlaku();
    if (n == 0) return false;
    G::Conn = db::Conn::bersama(*G::Conn);
    terbuka().conn = G::Conn;
    percobaanTerakhir() = n;
    G::UserDatabase = QStringLiteral("admin");
    G::StringKoneksi = BuatStringKoneksi(G::LokasiDatabase, n <= 3 ? n : 1);
    return true;
}

}  // namespace

bool BukaKoneksiDatabase() {
    if (pakaiYangTerbuka()) return true;
    G::Conn = std::make_shared<db::Conn>();
    terbuka() = {};
    percobaanTerakhir() = 0;
    G::UserDatabase = QStringLiteral("admin");
    const QString file = berkasDatabase(G::LokasiDatabase);
    const auto coba = [&](int n, const QString& kunci) {
        G::StringKoneksi = BuatStringKoneksi(G::LokasiDatabase, n <= 3 ? n : 1);
        if (!G::Conn->buka(file, kunci)) return false;
        percobaanTerakhir() = n;
        ingatTerbuka(kunci);
        return true;
    };
    // A file another copy keeps locked is locked, whatever the key: the
    // other keys would be refused by the lock too, or, once it is let go,
    // be taken for wrong keys. Its reason (dikunci) stays in Conn.
    for (const Percobaan& p : daftarPercobaan()) {
        if (coba(p.n, p.kunci)) return true;
        if (G::Conn->sibuk()) return false;
    }
    // A copy brought from another installation may have its key file beside it.
    const QString samping = QFileInfo(file).absoluteDir().filePath(QStringLiteral("kunci.ini"));
    if (!file.isEmpty() && QFileInfo(samping).canonicalFilePath() != QFileInfo(pathKunci()).canonicalFilePath()) {
        for (const QString& k : BacaSemuaKunci(samping)) {
            if (!coba(kPercobaanDiSamping, k)) {
                if (G::Conn->sibuk()) return false;
                continue;
            }
            const QStringList dikenal = BacaSemuaKunci(pathKunci());
            if (!dikenal.contains(k))
                tulisBarisKunci(pathKunci(), QByteArray("tambahan=") + k.toUtf8() + "\r\n", false);
            return true;
        }
    }
    G::StringKoneksi = BuatStringKoneksi(G::LokasiDatabase, 3);
    return false;
}

bool Koneksi() { return BukaKoneksiDatabase(); }

int PercobaanKoneksiTerakhir() { return percobaanTerakhir(); }

void BacaLokasiDatabase() {
    QFile f(FileLokasiDatabase());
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

QString FileLokasiDatabase() { return AppPaths::file(QStringLiteral("database.ini")); }

bool SimpanLokasiDatabase(QString* alasan) {
    errno = 0;
    if (TulisFileUtuh(FileLokasiDatabase(), G::LokasiDatabase.toUtf8() + "\r\n")) return true;
    if (alasan) *alasan = AlasanFileGagal(errno);
    return false;
}

}  // namespace vandrel
