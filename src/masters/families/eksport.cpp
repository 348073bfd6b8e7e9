#include "masters/families/eksport.h"

#include "core/angka.h"
#include "core/html.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vandrel::masters {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The lines of one list row on the page: a cell for each of its first 20
// cells, empty or not, so that each value stays under its column (one
// position of a row's 21 is the row number's, which the page leaves out).
// A row without a value (a blank row of an empty list) has no cells.
QString barisHalaman(const QStringList& sel) {
    const QStringList isi = sel.mid(0, kSelBarisHTML - 1);
    const bool tanpaNilai = std::all_of(isi.begin(), isi.end(), [](const QString& s) { return s.isEmpty(); });
    return kCrLf + BuatBarisHTML(tanpaNilai ? QStringList() : isi);
}

// "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" as a spreadsheet date.
bool bacaTanggalSel(const QByteArray& s, lxw_datetime& t) {
    auto angka = [&](int i, int n, int& out) {
        out = 0;
        for (int k = i; k < i + n; ++k) {
            if (k >= s.size() || s[k] < '0' || s[k] > '9') return false;
            out = out * 10 + (s[k] - '0');
        }
        return true;
    };
    if (s.size() != 10 && s.size() != 19) return false;
    if (s[4] != '-' || s[7] != '-') return false;
    int y, m, dd, hh = 0, mm = 0, ss = 0;
    if (!angka(0, 4, y) || !angka(5, 2, m) || !angka(8, 2, dd)) return false;
    if (s.size() == 19 && (s[10] != ' ' || s[13] != ':' || s[16] != ':' || !angka(11, 2, hh) ||
                           !angka(14, 2, mm) || !angka(17, 2, ss)))
        return false;
    if (y < 1900 || m < 1 || m > 12 || dd < 1 || dd > 31 || hh > 23 || mm > 59 || ss > 59)
        return false;
    t = lxw_datetime{y, m, dd, hh, mm, static_cast<double>(ss)};
    return true;
}
}

QString halamanHTML(const QString& header1, const QString& header2, const QString& header3,
                    const QString& namaTabel, const QString& barisTanggal,
                    const std::vector<QStringList>& baris, const QStringList& blokLain) {
    QString h;
    h.reserve(256 + static_cast<int>(baris.size()) * 64);
    h += kCrLf + QStringLiteral("<strong>") + escapeHtml(header1.toUpper()) +
         QStringLiteral("</strong>");
    h += kCrLf + QStringLiteral("<br>") + escapeHtml(header2);
    h += kCrLf + QStringLiteral("<br>") + escapeHtml(header3);
    h += kCrLf + QStringLiteral("<br>");
    h += kCrLf + QStringLiteral("<br>");
    h += kCrLf + QStringLiteral("<strong>") + escapeHtml(namaTabel) + QStringLiteral("</strong>");
    h += kCrLf + QStringLiteral("<br>");
    h += kCrLf + QStringLiteral("<pre>");
    h += kCrLf + escapeHtml(barisTanggal);
    h += kCrLf + QStringLiteral("</pre>");
    for (const QString& blok : blokLain)
        h += kCrLf + QStringLiteral("<pre>") + kCrLf + escapeHtml(blok) + kCrLf + QStringLiteral("</pre>");
    h += kCrLf + QStringLiteral("<hr>");
    h += kCrLf + QStringLiteral("<table>");
    for (const QStringList& b : baris) h += barisHalaman(b);
    h += kCrLf + QStringLiteral("</table>");
    h += kCrLf + QStringLiteral("<hr>");
    return h;
}

bool tulisHalamanHTML(const QString& path, const QString& header1, const QString& header2,
                      const QString& header3, const QString& namaTabel,
                      const QString& barisTanggal,
                      const std::function<bool(QStringList&)>& berikut, QString* alasan,
                      const QStringList& blokLain) {
    // The head and the rows of halamanHTML, one piece at a time. The reason
    // of a failure is the system's error of the first call that failed, said
    // in Indonesian.
    int galat = 0;
    auto catat = [&galat](bool ok) {
        if (!ok && galat == 0) galat = errno;
        return ok;
    };
    QSaveFile f(path);
    errno = 0;
    if (!catat(f.open(QIODevice::WriteOnly))) {
        if (alasan) *alasan = alasanTulis(galat);
        return false;
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString kepala = halamanHTML(header1, header2, header3, namaTabel, barisTanggal, {}, blokLain);
    // halamanHTML ends with "</table>" and "<hr>": the rows go before them.
    const QString ekor = kCrLf + QStringLiteral("</table>") + kCrLf + QStringLiteral("<hr>");
    catat(f.write(kepala.left(kepala.size() - ekor.size()).toUtf8()) >= 0);
    QStringList baris;
    QByteArray buf;
    while (berikut(baris)) {
        buf += barisHalaman(baris).toUtf8();
        if (buf.size() > (1 << 16)) {
            catat(f.write(buf) >= 0);
            buf.clear();
        }
        baris.clear();
    }
    buf += (ekor + kCrLf).toUtf8();
    catat(f.write(buf) >= 0);
    // The last bytes still wait in the file's buffer: they are written and
    // checked here, since commit() would rename a page whose last write
    // failed (a small page entirely) without saying so. A page takes its
    // name only when every byte is on the disk.
    const bool tertulis = catat(f.flush()) && galat == 0 && f.error() == QFileDevice::NoError;
    if (!tertulis) f.cancelWriting();
    if (!tertulis || !catat(f.commit())) {
        if (alasan) *alasan = alasanTulis(galat);
        QFile::remove(path);
        return false;
    }
    return true;
}

QString namaFileBaru(const QString& folder, const QString& dasar, const QString& cap,
                     const QString& akhiran) {
    QDir dir(folder);
    const QString inti = dasar + QLatin1Char('_') + cap;
    QString nama = inti + akhiran;
    for (int n = 2; QFileInfo::exists(dir.filePath(nama)); ++n)
        nama = inti + QLatin1Char('_') + QString::number(n) + akhiran;
    return dir.filePath(nama);
}

QString alasanTulis(int err) {
    switch (err) {
    case ENOSPC: return QStringLiteral("disk penuh");
    case EDQUOT: return QStringLiteral("kuota disk penuh");
    case EFBIG: return QStringLiteral("file melebihi ukuran yang diizinkan");
    case EACCES:
    case EPERM: return QStringLiteral("tidak ada izin menulis di folder ini");
    case EROFS: return QStringLiteral("disk hanya dapat dibaca");
    case EIO: return QStringLiteral("kesalahan baca-tulis disk");
    case ENOENT: return QStringLiteral("folder tidak ditemukan");
    case 0: return QStringLiteral("file tidak dapat ditulis");
    default: return QStringLiteral("file tidak dapat ditulis (galat sistem %1)").arg(err);
    }
}

QString pesanSelTerpotong(qint64 n) {
    return QStringLiteral("%1 sel berisi lebih dari %2 karakter; hanya %2 karakter pertamanya yang ditulis ke file Excel.")
        .arg(n)
        .arg(kPanjangSelXlsx);
}

namespace {

// Bytes of the first `n` characters of UTF-8 text (all of it when shorter).
qsizetype potongKarakter(const QByteArray& s, qint64 n) {
    qint64 k = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && k++ == n) return i;
    return s.size();
}

// The reason a write into `folder` failed: the error the system gave, or a
// full disk when the folder's disk has no room left.
int galatTulis(int err, const QString& folder) {
    if (err != 0 && err != EINVAL && err != EBADF) return err;
    struct statvfs v {};
    if (::statvfs(QFile::encodeName(folder).constData(), &v) == 0 && v.f_bavail == 0) return ENOSPC;
    return err;
}

// Makes the written file last before its name is taken (a crash then leaves
// either the whole file or none under that name).
int sinkron(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return r;
}

}  // namespace

struct PenulisXlsx::Impl {
    QString path;       // the name it is to have
    QByteArray sementara;  // the name it is written under
    qint64 terpotong = 0;
    bool lebar = true;  // widths fitted to the texts
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    lxw_format* fmtHeader = nullptr;
    lxw_format* fmtTanggal = nullptr;
    std::vector<JenisSel> jenis;
    std::vector<int> panjang;  // longest text per column
    lxw_row_t barisHeader = 0;
    lxw_row_t baris = 1;
};

namespace {

// Removes the half-written workbooks (".<name>.<pid>.tmp") that a program
// stopped while it wrote left in `folder`: those whose process is gone.
void buangSisaTulis(const QDir& folder) {
    static const QRegularExpression pola(QStringLiteral("^\\..+\\.(\\d+)\\.tmp$"));
    for (const QString& nama : folder.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = pola.match(nama);
        bool ok = false;
        const qint64 pid = m.hasMatch() ? m.captured(1).toLongLong(&ok) : 0;
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) QFile::remove(folder.filePath(nama));
    }
}

}  // namespace

PenulisXlsx::PenulisXlsx(const QString& path) : d(std::make_unique<Impl>()) {
    lxw_workbook_options opt{};
    opt.constant_memory = LXW_TRUE;
    opt.use_zip64 = LXW_TRUE;
    d->path = path;
    // The library's own temporary files (rows in constant-memory mode) go
    // in the same folder: it does not check their writes, and a disk that
    // fills under them then fails the workbook's own write as well.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    opt.tmpdir = const_cast<char*>(folder.constData());
    // Written beside its name and renamed when complete: the name holds a
    // whole workbook or none.
    const QFileInfo fi(path);
    buangSisaTulis(fi.dir());
    d->sementara = QFile::encodeName(fi.dir().filePath(QStringLiteral(".") + fi.fileName() +
                                                        QStringLiteral(".%1.tmp").arg(::getpid())));
    // The workbook is readable by its owner only: made so before the library
    // writes into it (it keeps the access of a file that exists).
    const int fd = ::open(d->sementara.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = alasanTulis(galatTulis(errno, fi.absolutePath()));
        return;
    }
    (void)::fchmod(fd, 0600);
    ::close(fd);
    d->wb = workbook_new_opt(d->sementara.constData(), &opt);
    if (!d->wb) {
        ::unlink(d->sementara.constData());
        error_ = QStringLiteral("Workbook tidak dapat dibuat.");
        return;
    }
    d->ws = workbook_add_worksheet(d->wb, "Sheet1");
    d->fmtHeader = workbook_add_format(d->wb);
    format_set_bold(d->fmtHeader);
    // Colour index 5 of the standard palette: blue.
    format_set_font_color(d->fmtHeader, LXW_COLOR_BLUE);
    d->fmtTanggal = workbook_add_format(d->wb);
    format_set_num_format(d->fmtTanggal, "dd-mmm-yyyy");
}

PenulisXlsx::~PenulisXlsx() {
    if (d->wb) {
        // Not closed by the caller: nothing is to be kept, but the library's
        // memory and temporary files go.
        workbook_close(d->wb);
        ::unlink(d->sementara.constData());
    }
}

void PenulisXlsx::batal() {
    if (!d->wb) return;
    workbook_close(d->wb);
    d->wb = nullptr;
    d->ws = nullptr;
    ::unlink(d->sementara.constData());
}

qint64 PenulisXlsx::selTerpotong() const { return d->terpotong; }

void PenulisXlsx::tanpaLebar() { d->lebar = false; }

bool PenulisXlsx::ok() const { return d->wb && d->ws; }

void PenulisXlsx::awalan(const QStringList& baris) {
    if (!ok()) return;
    for (const QString& t : baris) {
        if (!t.isEmpty())
            worksheet_write_string(d->ws, d->barisHeader, 0, t.toUtf8().constData(), nullptr);
        ++d->barisHeader;
    }
    d->baris = d->barisHeader + 1;
}

void PenulisXlsx::header(const QStringList& judul, const std::vector<bool>& angka) {
    std::vector<JenisSel> jenis;
    for (bool a : angka) jenis.push_back(a ? JenisSel::Angka : JenisSel::Teks);
    header(judul, jenis);
}

void PenulisXlsx::header(const QStringList& judul, const std::vector<JenisSel>& jenis,
                         int kKolomGaya) {
    if (!ok()) return;
    d->jenis = jenis;
    d->jenis.resize(judul.size(), JenisSel::Teks);
    d->panjang.assign(judul.size(), 0);
    for (int c = 0; c < std::max<int>(kKolomGaya, judul.size()); ++c) {
        if (c < judul.size()) {
            const QByteArray t = judul.at(c).toUtf8();
            worksheet_write_string(d->ws, d->barisHeader, static_cast<lxw_col_t>(c), t.constData(),
                                   c < kKolomGaya ? d->fmtHeader : nullptr);
            d->panjang[c] = judul.at(c).size();
        } else {
            worksheet_write_blank(d->ws, d->barisHeader, static_cast<lxw_col_t>(c), d->fmtHeader);
        }
    }
}

void PenulisXlsx::sel(int c, const QString& nilai, bool adaNilai) {
    if (!adaNilai || nilai.isEmpty()) return;
    sel(c, nilai.toUtf8(), nilai.size());
}

void PenulisXlsx::sel(int c, const QByteArray& utf8, int panjang) {
    if (!ok() || c < 0 || utf8.isEmpty()) return;
    if (c >= static_cast<int>(d->panjang.size())) {
        d->panjang.resize(c + 1, 0);
        d->jenis.resize(c + 1, JenisSel::Teks);
    }
    lxw_datetime t{};
    if (d->jenis[c] == JenisSel::Tanggal && bacaTanggalSel(utf8, t)) {
        worksheet_write_datetime(d->ws, d->baris, static_cast<lxw_col_t>(c), &t, d->fmtTanggal);
        panjang = std::max(panjang, 11);
    } else if (d->jenis[c] == JenisSel::Angka) {
        const double x = bacaAngka(QString::fromUtf8(utf8));
        worksheet_write_number(d->ws, d->baris, static_cast<lxw_col_t>(c), x, nullptr);
        panjang = tulisAngka(x).size();
    } else if (panjang > kPanjangSelXlsx && potongKarakter(utf8, kPanjangSelXlsx) < utf8.size()) {
        // More than a cell holds: its first characters, counted.
        const QByteArray awal = utf8.left(potongKarakter(utf8, kPanjangSelXlsx));
        worksheet_write_string(d->ws, d->baris, static_cast<lxw_col_t>(c), awal.constData(), nullptr);
        ++d->terpotong;
        panjang = kPanjangSelXlsx;
    } else {
        worksheet_write_string(d->ws, d->baris, static_cast<lxw_col_t>(c), utf8.constData(),
                               nullptr);
    }
    d->panjang[c] = std::max(d->panjang[c], panjang);
}

void PenulisXlsx::barisBerikut() { ++d->baris; }

bool PenulisXlsx::tutup() {
    if (!d->wb) return false;
    if (d->ws && d->lebar) {
        for (std::size_t c = 0; c < d->panjang.size(); ++c) {
            // About one unit per character, with a little room; the
            // spreadsheet caps a width at 255.
            const double lebar = std::clamp(d->panjang[c] * 1.1 + 2.0, 4.0, 255.0);
            worksheet_set_column(d->ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 lebar, nullptr);
        }
    }
    errno = 0;
    const lxw_error e = workbook_close(d->wb);
    int err = errno;
    d->wb = nullptr;
    d->ws = nullptr;
    const QString folder = QFileInfo(d->path).absolutePath();
    if (e == LXW_NO_ERROR) err = sinkron(d->sementara);
    if (e == LXW_NO_ERROR && err == 0 &&
        ::rename(d->sementara.constData(), QFile::encodeName(d->path).constData()) == 0)
        return true;
    if (e == LXW_NO_ERROR && err == 0) err = errno;
    ::unlink(d->sementara.constData());
    error_ = alasanTulis(galatTulis(err, folder));
    return false;
}

}  // namespace vandrel::masters
