/*
 * Reads and writes program text files and the single-value files of the ini folder. TulisFileUtuh
 * is the one writer: SimpanFileTeks and SimpanIni pick the path, append CR LF and hand it the
 * UTF-8 bytes. Reads also resolve relative paths through PathProgram. BacaFileTeks rewrites every
 * line break to CR LF, while BacaIni passes the content to ItemTerakhir, which keeps only the last
 * comma- or line-separated item.
 */
#include "fileteks.h"

#include "platform/apppaths.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel {

namespace {

const QString kFolderIni = QStringLiteral("ini");


// True for either half of a line break; lewatiAkhirBaris decides how many characters one break
// spans.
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

bool TulisFileUtuh(const QString& path, const QByteArray& isi, bool hanyaPemilik) {
    // A link is followed: the file it points at is the one replaced.
    const QFileInfo fi(path);
    // canonicalFilePath resolves the whole chain of links and is empty when the link points at
    // nothing; then the link's own path is the target, so the rename replaces the link itself.
    const QString asli = fi.isSymLink() ? fi.canonicalFilePath() : QString();
    const QByteArray tujuan = QFile::encodeName(asli.isEmpty() ? path : asli);
    struct stat lama {};
    // When the target does not exist, lama stays zeroed and its mode goes unused, because fchmod
    // below is skipped unless the file existed or hanyaPemilik is set.
    const bool ada = ::stat(tujuan.constData(), &lama) == 0;
    const mode_t mode = hanyaPemilik ? 0600 : (lama.st_mode & 07777);
    // Written unbuffered and checked byte for byte: a failure shows here,
    // before anything replaces the old file.
    QByteArray sementara;
    int fd = -1;
    // Up to 100 names are tried, target + ".tmp" + process id + "-" + attempt, e.g.
    // "a.txt.tmp4711-0" and then "a.txt.tmp4711-1". O_EXCL makes an existing name fail with
    // EEXIST, so another file is never overwritten, and any other error stops at once.
    for (int i = 0; i < 100 && fd < 0; ++i) {
        sementara = tujuan + ".tmp" + QByteArray::number(::getpid()) + '-' + QByteArray::number(i);
        // A new file asks for 0666, which the process umask narrows, or 0600 with hanyaPemilik.
        fd = ::open(sementara.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, hanyaPemilik ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // An existing target's permission bits are copied onto the temporary file so the rename does
    // not change them. A new file keeps what open gave it unless hanyaPemilik forces 0600, which
    // fchmod sets regardless of umask.
    bool ok = hanyaPemilik || ada ? ::fchmod(fd, mode) == 0 : true;
    qsizetype tertulis = 0;
    // write may store fewer bytes than asked, so the loop resumes from the count written. It
    // retries on EINTR and treats a result of 0 or any other error as failure.
    while (ok && tertulis < isi.size()) {
        const ssize_t n = ::write(fd, isi.constData() + tertulis, static_cast<size_t>(isi.size() - tertulis));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else tertulis += n;
    }
    // fsync comes before rename so the new content is on disk before the name points at it. close
    // runs even after a failure so the descriptor is released, and its own failure also counts.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(sementara.constData(), tujuan.constData()) == 0;
    // On failure the temporary file is removed. errno is saved around unlink so the caller sees
    // the cause of the failed step, not unlink's result.
    if (!ok) {
        const int sebab = errno;
        ::unlink(sementara.constData());
        errno = sebab;
    }
    return ok;
}

// Codes without their own text fall back to strerror, decoded in the local 8-bit encoding.
QString AlasanFileGagal(int errnum) {
    switch (errnum) {
    case EACCES:
    case EPERM: return QStringLiteral("Tidak ada izin untuk menulis di sana.");
    case EROFS: return QStringLiteral("Disk hanya bisa dibaca.");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Disk penuh.");
    case EISDIR: return QStringLiteral("Sudah ada folder dengan nama file itu.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Foldernya tidak ada.");
    default: return QString::fromLocal8Bit(std::strerror(errnum));
    }
}

QString PathProgram(const QString& path) {
    // Empty stays empty so callers can refuse it. cleanPath folds "." and ".." parts, so
    // "data/../x.txt" becomes the program folder plus "/x.txt".
    if (path.isEmpty()) return QString();
    if (QDir::isAbsolutePath(path)) return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(AppPaths::programFolder()).filePath(path));
}

bool SimpanFileTeks(const QString& path, const QString& teks, bool hanyaPemilik) {
    const QString p = PathProgram(path);
    if (p.isEmpty()) return false;
    // The parent folder must already exist; nothing here creates it.
    if (!QFileInfo(p).absoluteDir().exists()) return false;
    return TulisFileUtuh(p, (teks + QStringLiteral("\r\n")).toUtf8(), hanyaPemilik);
}

std::optional<QString> BacaFileTeks(const QString& path) {
    const QString p = PathProgram(path);
    if (p.isEmpty()) return std::nullopt;
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString isi = QString::fromUtf8(f.readAll());
    // An error during readAll yields no value rather than partial text.
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    QString out;
    out.reserve(isi.size() + 16);
    qsizetype i = 0;
    // Each pass copies one line and replaces its break by CR LF: "a\r\nb\nc" gives
    // "a\r\nb\r\nc\r\n". A final break adds no empty line ("a\n" gives "a\r\n"), but "a\n\n" gives
    // "a\r\n\r\n".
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
    return BukaFileAtauTunjukkan(p);
}

bool NamaIniSah(const QString& nama) {
    if (nama.trimmed().isEmpty()) return false;
    if (nama.contains(u'/') || nama.contains(u'\\')) return false;
    // ".." is refused anywhere in the name, so "a..b" is refused too.
    if (nama.contains(QStringLiteral(".."))) return false;
    if (nama == QStringLiteral(".")) return false;
    for (const QChar c : nama)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

bool SimpanIni(const QString& nama, const QString& nilai) {
    if (!NamaIniSah(nama)) return false;
    const QString folder = AppPaths::folder(kFolderIni);
    // The trailing CR LF ends the only line, so ItemTerakhir reads nilai back trimmed. A value
    // holding a comma comes back as its last part: "a,b" reads as "b".
    return TulisFileUtuh(QDir(folder).filePath(nama), (nilai + QStringLiteral("\r\n")).toUtf8());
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
    // Each pass reads one item and overwrites hasil, so only the last one survives and an empty
    // last item empties the result. "x, \"y,z\" junk\r\n" gives "y,z", "a,b," gives "b", and
    // "a,b,\n" gives "" because an empty item stands between the comma and the line end.
    while (i < n) {
        while (i < n && (isi[i] == u' ' || isi[i] == u'\t')) ++i;
        QString item;
        if (i < n && isi[i] == u'"') {
            ++i;
            // An unclosed quote runs to the end of the text.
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
        // Each pass ends past a comma, a line break or the end, so the loop always advances and
        // terminates.
        if (i < n && isi[i] == u',')
            ++i;
        else
            i = lewatiAkhirBaris(isi, i);
        hasil = item.trimmed();
    }
    return hasil;
}

}  // namespace vandrel
