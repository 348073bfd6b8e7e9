// Importing from workbooks beside a bare insert of the same rows in one
// transaction: 20,000 customers and 240,000 bills, each written into an
// .xlsx first, then read, checked and written. Prints the phases in ms (best
// of 3 runs), the peak resident memory of the import and the bench table
// lines.
//
//   build/bench/import/bench_import [customers] [bills] [runs]
#include "core/angka.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "core/startup.h"
#include "import/impor.h"
#include "import/pelariimpor.h"
#include "masters/families/eksport.h"
#include "platform/apppaths.h"
#include "platform/bukukerja.h"
#include "platform/db.h"
#include "bantu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

using bench::ms;

// Handed to buka() as its double-to-text function.
QString tulis(double v) { return tulisAngka(v); }


// Peak resident memory since the last nolPuncak(), from /proc.
void nolPuncak() {
    // Writing 5 to clear_refs resets the process's peak resident size, so the peak read later
    // covers only what follows; a failed open leaves the old peak in place.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
using bench::puncakMb;

struct Angka {
    // Each phase starts at 1e300 so that the first run's time always becomes the minimum.
    double bare = 1e300, baca = 1e300, periksa = 1e300, tulis = 1e300, semua = 1e300;
    double indeks = 1e300;  // making the lookup indexes again (0: not made again)
    long puncak = 0;
    bool ok = true;
    // Combines runs by taking the least time of each phase, the largest memory peak, and ok only
    // if every run was ok; the phase minima may come from different runs.
    void ambilTerbaik(const Angka& a) {
        bare = std::min(bare, a.bare);
        indeks = std::min(indeks, a.indeks);
        baca = std::min(baca, a.baca);
        periksa = std::min(periksa, a.periksa);
        tulis = std::min(tulis, a.tulis);
        semua = std::min(semua, a.semua);
        puncak = std::max(puncak, a.puncak);
        ok = ok && a.ok;
    }
};

// A cell of row i, column c of the member, as a realistic text.
QString sel(const import::Anggota& a, int i, int c) {
    const QString& k = a.kolom[static_cast<std::size_t>(c)].judul;
    // Keys are K followed by seven zero-padded digits, e.g. row 42 gives K0000042, so each row's
    // key is unique.
    if (k == QLatin1String("Faktur") || k == QLatin1String("Kode")) return QStringLiteral("K%1").arg(i, 7, 10, QLatin1Char('0'));
    // Date columns cycle through days 1 to 28, which is always a valid day of the month.
    if (k.startsWith(QLatin1String("Tanggal"))) return QStringLiteral("1/%1/2024").arg(1 + i % 28);
    if (k.contains(QLatin1String("Nama")) || k.contains(QLatin1String("Alamat")))
        return QStringLiteral("%1 %2").arg(k).arg(i);
    // Other cells are numbers spread by row and column, e.g. row 10, column 2 gives 96.
    return QString::number((i * 7 + c * 13) % 100000);
}

// Makes a new database at path the global one and connects to it; every later step writes through
// G::Conn.
bool buatDb(const QString& path) {
    QString e;
    if (!BuatDatabaseBaru(path, &e)) {
        std::printf("database: %s\n", qPrintable(e));
        return false;
    }
    G::LokasiDatabase = path;
    return Koneksi();
}

QString buatBuku(const QTemporaryDir& dir, const import::Anggota& a, int n) {
    const int kol = static_cast<int>(a.kolom.size());
    const QString xlsx = dir.filePath(a.tabel + QStringLiteral(".xlsx"));
    {
        // The inner scope ends the writer before the path is returned.
        masters::PenulisXlsx w(xlsx);
        w.header(a.judulKolom());
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < kol; ++c) w.sel(c, sel(a, i, c));
            w.barisBerikut();
        }
        // A failed close is only printed.
        if (!w.tutup()) std::printf("xlsx: %s\n", qPrintable(w.error()));
    }
    return xlsx;
}

// One run of both paths on fresh databases: the import timed by phase from the workbook, then a
// bare insert of the same rows. Both database files are removed at the end.
Angka satu(const QTemporaryDir& dir, const import::Anggota& a, int n, const QString& xlsx, int ke) {
    Angka hasil;
    const int kol = static_cast<int>(a.kolom.size());
    const QString akhiran = QString::number(ke) + QStringLiteral(".db");
    // Our import: read the workbook, check, write.
    if (!buatDb(dir.filePath(a.tabel + akhiran))) return hasil;
    // Reset just before the import, so the peak is the import's own.
    nolPuncak();
    QElapsedTimer t;
    t.start();
    QString e;
    auto buku = bukukerja::BukuKerja::buka(xlsx, &tulis, &e);
    // Reads only the first sheet, with the columns the member expects.
    auto tabel = buku ? buku->baca(buku->lembar().first(), a.kolomLembar(), &e) : std::nullopt;
    if (!tabel) {
        std::printf("read: %s\n", qPrintable(e));
        hasil.ok = false;
        return hasil;
    }
    const double baca = ms(t);
    double periksa = 0, mulaiIndeks = -1;
    const auto h = import::Impor(
        *G::Conn, a, QStringLiteral("NORMAL"), *tabel,
        [&](int i, int total) {
            // The first progress call at or past half the rows marks where checking ends and
            // writing begins in the figures below.
            if (periksa == 0 && i >= total / 2) periksa = ms(t);
        },
        nullptr, [&](import::FaseImpor f) {
            if (f == import::FaseImpor::MembuatIndeks) mulaiIndeks = ms(t);
            // Index time runs from the MembuatIndeks phase to Menyimpan; it is 0 when the indexes
            // were not made again.
            if (f == import::FaseImpor::Menyimpan) hasil.indeks = mulaiIndeks < 0 ? 0 : ms(t) - mulaiIndeks;
        });
    const double semua = ms(t);
    hasil.puncak = puncakMb();
    // The workbook and table are freed before the bare insert so they do not weigh on it.
    tabel.reset();
    buku.reset();
    // Bare insert of the same rows (the cells as stored) in one transaction.
    if (!buatDb(dir.filePath(a.tabel + QStringLiteral("_bare") + akhiran))) return hasil;
    double bare = 0;
    {
        QStringList nama, tanya;
        for (const auto& k : a.kolom)
            for (const auto& t : k.kolomTabel) {
                nama << db::kutipNama(t);
                tanya << QStringLiteral("?");
            }
        bukukerja::Tabel rows;  // the stored texts, held compactly
        // The cells go in as the database stores them: a date converted by TanggalSel, and one
        // copy for each table column that a header fills.
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < kol; ++c) {
                QString v = sel(a, i, c);
                if (a.kolom[static_cast<std::size_t>(c)].judul.startsWith(QLatin1String("Tanggal")))
                    v = *import::TanggalSel(v);
                for (int r = 0; r < a.kolom[static_cast<std::size_t>(c)].kolomTabel.size(); ++r)
                    rows.tambahSel(v.toStdString());
            }
            rows.selesaiBaris();
        }
        rows.kolom = nama;
        QElapsedTimer t;
        t.start();
        // The bare insert uses one transaction and one prepared statement that is reset and
        // rebound per row; the timing excludes building the rows.
        db::Transaksi tr(*G::Conn);
        db::Stmt st = G::Conn->prepare(QStringLiteral("INSERT INTO ") + db::kutipNama(a.tabel) + QStringLiteral(" (") +
                                       nama.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                       tanya.join(QLatin1Char(',')) + QLatin1Char(')'));
        for (int r = 0; r < rows.jumlahBaris(); ++r) {
            st.reset();
            // Every bind and exec result goes through bench::lapor.
            for (int j = 0; j < rows.jumlahKolom(); ++j) bench::lapor(st.bindTeksTetap(j + 1, rows.selUtf8(r, j)), "bind");
            bench::lapor(st.exec(), "exec");
        }
        bench::lapor(tr.commit(), "commit");
        bare = ms(t);
    }
    // A fresh connection releases the database, so its file can be removed.
    G::Conn = std::make_shared<db::Conn>();
    QFile::remove(dir.filePath(a.tabel + akhiran));
    QFile::remove(dir.filePath(a.tabel + QStringLiteral("_bare") + akhiran));
    hasil.bare = bare;
    hasil.baca = baca;
    // Checking is the stretch from the read's end to the halfway mark; writing is the rest.
    hasil.periksa = periksa - baca;
    hasil.tulis = semua - periksa;
    hasil.semua = semua;
    if (!h.ok) {
        std::printf("import: %s\n", qPrintable(h.teks()));
        hasil.ok = false;
    }
    return hasil;
}

// Batal while the lookup indexes are made again after adding `n` rows to an
// empty table: the worker is stopped inside the first CREATE INDEX, Batal is
// pressed, and the time until the worker has ended (the statement ended,
// everything rolled back) is taken. -1 when the import did not stop so.
double batal(const QTemporaryDir& dir, const import::Anggota& a, const QString& xlsx, int ke) {
    if (!buatDb(dir.filePath(a.tabel + QStringLiteral("_batal%1.db").arg(ke)))) return -1;
    QString e;
    auto buku = bukukerja::BukuKerja::buka(xlsx, &tulis, &e);
    auto tabel = buku ? buku->baca(buku->lembar().first(), a.kolomLembar(), &e) : std::nullopt;
    if (!tabel) return -1;
    import::PelariImpor p({G::Conn->kunciBuka(), &a, QStringLiteral("NORMAL"),
                           std::make_shared<const bukukerja::Tabel>(std::move(*tabel))});
    // The worker pauses on entering index building; tungguJeda() returning false means it never
    // got there.
    p.setJeda(import::PelariImpor::Fase::MembuatIndeks);
    p.mulai();
    if (!p.tungguJeda()) return -1;
    QElapsedTimer t;
    t.start();
    // Timed from the cancel to the worker's end.
    p.batalkan();
    p.tunggu();
    const double hasil = ms(t);
    // The time counts only when the result says cancelled, the paused step was stopped and the
    // table is left empty; a failed count reads as -1.
    const bool ok = p.hasil().dibatalkan && p.langkahDihentikan() &&
                    G::Conn->scalar(QStringLiteral("SELECT count(*) FROM ") + db::kutipNama(a.tabel)).value_or(-1).toInt() == 0;
    G::Conn = std::make_shared<db::Conn>();
    QFile::remove(dir.filePath(a.tabel + QStringLiteral("_batal%1.db").arg(ke)));
    return ok ? hasil : -1;
}

// tulis/bare compares the import's write phase with the bare insert.
void cetak(const import::Anggota& a, int n, const Angka& x) {
    std::printf("%-16s rows %7d  bare insert %8.0f ms | read %7.0f ms  check %7.0f ms  write %7.0f ms "
                "(%.2fx bare)  whole %7.0f ms  %s  peak memory of the import %ld MB\n",
                qPrintable(a.tabel), n, x.bare, x.baca, x.periksa, x.tulis, x.tulis / x.bare, x.semua,
                x.ok ? "ok" : "FAILED", x.puncak);
}

// One bench table line (tab-separated).
void tabel(const std::string& beban, int n, double bare, double kita, const char* target, bool tahan) {
    // A negative bare time prints as '-', for lines that have no bare figure.
    const std::string b = bare < 0 ? std::string("-") : QString::number(bare, 'f', 1).toStdString();
    std::printf("TABEL\t%s\t%d\t%s\t%.1f\t%s\t%s\n", beban.c_str(), n, b.c_str(), kita, target,
                tahan ? "yes" : "no");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    // The counts default to 20000 customers, 240000 bills and 3 runs, and runs is at least 1.
    const int pelanggan = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int tagihan = argc > 2 ? std::atoi(argv[2]) : 240000;
    const int kali = std::max(1, argc > 3 ? std::atoi(argv[3]) : 3);
    // The workbooks are written once and read by every run.
    const QString bukuP = buatBuku(dir, import::AnggotaPelanggan(), pelanggan);
    const QString bukuT = buatBuku(dir, import::AnggotaTagihan(), tagihan);
    Angka p, t;
    for (int i = 0; i < kali; ++i) {
        p.ambilTerbaik(satu(dir, import::AnggotaPelanggan(), pelanggan, bukuP, i));
        t.ambilTerbaik(satu(dir, import::AnggotaTagihan(), tagihan, bukuT, i));
    }
    double tBatal = 1e300;
    // The Batal runs stop at the first failure, which leaves tBatal at -1.
    for (int i = 0; i < kali; ++i) {
        const double b = batal(dir, import::AnggotaTagihan(), bukuT, i);
        tBatal = b < 0 ? -1 : std::min(tBatal, b);
        if (b < 0) break;
    }
    std::printf("best of %d runs\n", kali);
    cetak(import::AnggotaPelanggan(), pelanggan, p);
    cetak(import::AnggotaTagihan(), tagihan, t);
    // Each line passes only if every run succeeded and the figure meets its target, e.g. the write
    // phase within twice the bare insert.
    tabel("import customers .xlsx: write phase", pelanggan, p.bare, p.tulis, "<=2x bare", p.ok && p.tulis <= 2 * p.bare);
    tabel("import customers .xlsx: whole", pelanggan, -1, p.semua, "<2000 ms", p.ok && p.semua < 2000);
    tabel("import bills .xlsx: write phase", tagihan, t.bare, t.tulis, "<=2x bare", t.ok && t.tulis <= 2 * t.bare);
    tabel("import bills .xlsx: whole, peak memory " + std::to_string(t.puncak) + " MB", tagihan, -1, t.semua,
          "<15000 ms and peak <500 MB", t.ok && t.semua < 15000 && t.puncak < 500);
    std::printf("bills: the lookup indexes made again in %.0f ms; Batal during that, the worker ended after %.0f ms\n",
                t.indeks, tBatal);
    tabel("import bills .xlsx: Batal while the indexes are made again", tagihan, t.indeks, tBatal, "<1000 ms",
          tBatal >= 0 && tBatal < 1000);
    // The global connection and the path override are reset before the temporary directory is
    // removed at the end of main.
    G::Conn = std::make_shared<db::Conn>();
    AppPaths::setOverride(QString());
    return 0;
}
