// Importing from workbooks beside a bare insert of the same rows in one
// transaction: 20,000 customers and 240,000 bills, each written into an
// .xlsx first, then read, checked and written. Prints the phases in ms and
// the peak resident memory.
//
//   build/bench/import/bench_import [customers] [bills]
#include "core/angka.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "core/startup.h"
#include "import/impor.h"
#include "masters/families/eksport.h"
#include "platform/apppaths.h"
#include "platform/bukukerja.h"
#include "platform/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

QString tulis(double v) { return tulisAngka(v); }

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

long rssMb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

// A cell of row i, column c of the member, as a realistic text.
QString sel(const impor::Anggota& a, int i, int c) {
    const QString& k = a.kolom[static_cast<std::size_t>(c)].judul;
    if (k == QLatin1String("Faktur") || k == QLatin1String("Kode")) return QStringLiteral("K%1").arg(i, 7, 10, QLatin1Char('0'));
    if (k.startsWith(QLatin1String("Tanggal"))) return QStringLiteral("1/%1/2024").arg(1 + i % 28);
    if (k.contains(QLatin1String("Nama")) || k.contains(QLatin1String("Alamat")))
        return QStringLiteral("%1 %2").arg(k).arg(i);
    return QString::number((i * 7 + c * 13) % 100000);
}

bool buatDb(const QString& path) {
    QString e;
    if (!BuatDatabaseBaru(path, &e)) {
        std::printf("database: %s\n", qPrintable(e));
        return false;
    }
    G::LokasiDatabase = path;
    return Koneksi();
}

void satu(const QTemporaryDir& dir, const impor::Anggota& a, int n) {
    const int kol = static_cast<int>(a.kolom.size());
    // The workbook.
    const QString xlsx = dir.filePath(a.tabel + QStringLiteral(".xlsx"));
    {
        masters::PenulisXlsx w(xlsx);
        w.header(a.judulKolom());
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < kol; ++c) w.sel(c, sel(a, i, c));
            w.barisBerikut();
        }
        if (!w.tutup()) std::printf("xlsx: %s\n", qPrintable(w.error()));
    }
    // Our import: read the workbook, check, write.
    if (!buatDb(dir.filePath(a.tabel + QStringLiteral(".db")))) return;
    QElapsedTimer t;
    t.start();
    QString e;
    auto buku = bukukerja::BukuKerja::buka(xlsx, &tulis, &e);
    auto tabel = buku ? buku->baca(buku->lembar().first(), a.kolomLembar(), &e) : std::nullopt;
    if (!tabel) {
        std::printf("read: %s\n", qPrintable(e));
        return;
    }
    const double baca = ms(t);
    double periksa = 0;
    const auto h = impor::Impor(*G::Conn, a, QStringLiteral("NORMAL"), *tabel, [&](int i, int total) {
        if (periksa == 0 && i >= total / 2) periksa = ms(t);
    });
    const double semua = ms(t);
    const long rss = rssMb();
    // Bare insert of the same rows (the cells as stored) in one transaction.
    if (!buatDb(dir.filePath(a.tabel + QStringLiteral("_bare.db")))) return;
    double bare = 0;
    {
        QStringList nama, tanya;
        for (const auto& k : a.kolom)
            for (const auto& t : k.kolomTabel) {
                nama << db::kutipNama(t);
                tanya << QStringLiteral("?");
            }
        bukukerja::Tabel rows;  // the stored texts, held compactly
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < kol; ++c) {
                QString v = sel(a, i, c);
                if (a.kolom[static_cast<std::size_t>(c)].judul.startsWith(QLatin1String("Tanggal")))
                    v = *impor::TanggalSel(v);
                for (int r = 0; r < a.kolom[static_cast<std::size_t>(c)].kolomTabel.size(); ++r)
                    rows.tambahSel(v.toStdString());
            }
            rows.selesaiBaris();
        }
        rows.kolom = nama;
        QElapsedTimer t;
        t.start();
        db::Transaksi tr(*G::Conn);
        db::Stmt st = G::Conn->prepare(QStringLiteral("INSERT INTO ") + db::kutipNama(a.tabel) + QStringLiteral(" (") +
                                       nama.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                       tanya.join(QLatin1Char(',')) + QLatin1Char(')'));
        for (int r = 0; r < rows.jumlahBaris(); ++r) {
            st.reset();
            for (int j = 0; j < rows.jumlahKolom(); ++j) st.bind(j + 1, rows.sel(r, j));
            st.exec();
        }
        tr.commit();
        bare = ms(t);
    }
    std::printf("%-16s rows %7d  bare insert %8.0f ms | read %7.0f ms  check %7.0f ms  write %7.0f ms "
                "(%.2fx bare)  whole %7.0f ms  %s  max RSS after import %ld MB\n",
                qPrintable(a.tabel), n, bare, baca, periksa - baca, semua - periksa, (semua - periksa) / bare,
                semua, h.ok ? "ok" : qPrintable(h.teks()), rss);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    const int pelanggan = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int tagihan = argc > 2 ? std::atoi(argv[2]) : 240000;
    satu(dir, impor::AnggotaPelanggan(), pelanggan);
    satu(dir, impor::AnggotaTagihan(), tagihan);
    G::Conn = std::make_shared<db::Conn>();
    AppPaths::setOverride(QString());
    return 0;
}
