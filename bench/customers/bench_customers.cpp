// The customer list with 20,000 customers: the fill with both filters set
// (every customer matching them, so 20,000 rows are listed), the fill with
// one narrow filter, the refill of a filter box, and a search, beside the bare
// query of the same rows (every cell read as text).
//
//   build/bench/customers/bench_customers [jumlah]
#include "core/global.h"
#include "core/koneksi.h"
#include "core/skema.h"
#include "masters/customers/admasterpelanggan.h"
#include "masters/customers/datapelanggan.h"
#include "masters/families/datadaftar.h"
#include "masters/families/kotakpilihan.h"
#include "platform/apppaths.h"
#include "platform/db.h"
#include "bantu.h"
#include "tabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

// Best of `n` runs, in milliseconds.
double terbaik(int n, const std::function<void()>& f) {
    // Each run is timed on its own with the nanosecond clock and turned into milliseconds
    // (12,345,678 ns gives 12.35 ms); the smallest is returned, so one run slowed by the machine
    // does not set the figure.
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer e;
        e.start();
        f();
        t.push_back(static_cast<double>(e.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(t.begin(), t.end());
}

// The bare query of the list under two box texts: the same cells read as text.
double bare(const QString& wilayah, const QString& golongan) {
    // The box texts become the filter's WHERE text and its bound values, put into the same fill
    // query the screen runs, so the bare figure reads exactly the rows the screen lists.
    const auto k = pelanggan::klausaFilter(wilayah, golongan);
    const QString sql = masters::sqlIsi(pelanggan::anggotaAdMasterPelanggan(), k.teks);
    return terbaik(5, [&] {
        // Preparing inside the timed run counts the statement's preparation each time, as each
        // fill of the screen pays it.
        db::Stmt st = G::Conn->prepare(sql);
        if (!st.bindSemua(k.nilai)) std::fprintf(stderr, "bind: %s\n", qPrintable(st.error()));
        while (st.next())
            for (int c = 0; c < st.columnCount(); ++c) {
                // Each cell is read as raw text and thrown away: the time is the query and its
                // reads, with no model or view behind them.
                int len = 0;
                (void)st.teksMentah(c, &len);
            }
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen only when no platform is set, so a run can still pick a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::satuProsesor();
    QApplication app(argc, argv);
    // At least one customer: a count that does not parse gives 0 from toInt, raised to 1.
    const int jumlah = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20000;

    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    const QString path = dir.filePath(QStringLiteral("data.db"));
    const auto sandi = BacaKunciDatabase(KunciPercobaan(1, path));
    QString err;
    if (!sandi || !db::Conn::buat(path, *sandi, &err)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(err));
        return 1;
    }
    G::LokasiDatabase = path;
    // Koneksi opens the file named in LokasiDatabase, so that is set first; the schema repair
    // makes MasterPelanggan before the inserts below.
    if (!Koneksi() || !PerbaikiSemuaTabel()) {
        std::fprintf(stderr, "koneksi/skema gagal\n");
        return 1;
    }

    {
        // All the inserts share one transaction, committed once at the end.
        db::Transaksi t(*G::Conn);
        db::Stmt st = G::Conn->prepare(QStringLiteral(
            "INSERT INTO MasterPelanggan (Kode, Nama, Alamat, Telpon, Wilayah, WilayahNama, "
            "Golongan, GolonganNama, Meter) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Customer i gets code PLG plus six digits and RT i mod 17: i = 42 gives PLG000042 and RT
        // 8.
        for (int i = 0; i < jumlah; ++i) {
            // The first `jumlah` customers all in W01 / G1; a few others elsewhere.
            bool ok = st.bindSemua({QStringLiteral("PLG%1").arg(i, 6, 10, QChar('0')),
                          QStringLiteral("Pelanggan nomor %1").arg(i),
                          QStringLiteral("Jl. Contoh No. %1, RT %2").arg(i).arg(i % 17),
                          QStringLiteral("0812%1").arg(i, 7, 10, QChar('0')), QStringLiteral("W01"),
                          QStringLiteral("Wilayah Satu"), QStringLiteral("G1"),
                          QStringLiteral("Rumah Tangga"), QString::number(i % 900)});
            ok = ok && st.exec();
            // Reset after each row so the same prepared statement takes the next row's values.
            st.reset();
            if (!ok) {
                std::fprintf(stderr, "isi gagal: %s\n", qPrintable(st.error()));
                return 1;
            }
        }
        // The others spread over W02 to W31 (2 + i mod 30) and G2 to G7, never W01 or G1: W05 gets
        // the 17 with i mod 30 = 3 (i = 3, 33, ..., 483), and the both-filter fill lists exactly
        // `jumlah`.
        for (int i = 0; i < 500; ++i) {
            bool ok = st.bindSemua({QStringLiteral("LAIN%1").arg(i, 4, 10, QChar('0')), QStringLiteral("Lain"),
                          QString(), QString(), QStringLiteral("W%1").arg(2 + i % 30, 2, 10, QChar('0')),
                          QString(), QStringLiteral("G%1").arg(2 + i % 6), QString(), QStringLiteral("0")});
            ok = ok && st.exec();
            st.reset();
            if (!ok) {
                std::fprintf(stderr, "isi gagal: %s\n", qPrintable(st.error()));
                return 1;
            }
        }
        if (!t.commit()) {
            std::fprintf(stderr, "isi gagal\n");
            return 1;
        }
    }

    auto* layar = new pelanggan::AdMasterPelanggan();
    // Its timer stopped before the window shows, so it cannot start a fill while the fills below
    // are timed.
    layar->TimerLoad->stop();
    layar->resize(1200, 700);
    layar->show();
    // The shown window lays out and paints before any timing starts.
    app.processEvents();

    // The fill under two box texts, the view's repaint included: best time
    // and rows listed.
    auto ukurIsi = [&](const char* wilayah, const char* golongan) {
        layar->TxtWilayah->setEditText(QString::fromLatin1(wilayah));
        layar->TxtGolongan->setEditText(QString::fromLatin1(golongan));
        const double ms = terbaik(5, [&] {
            // The fill is started, run to its end, and the view's repaint taken in before the
            // clock stops.
            layar->IsiLV1();
            if (!layar->tuntaskanIsi()) std::fprintf(stderr, "isi gagal\n");
            app.processEvents();
        });
        // The row count is that of the last of the five runs.
        return std::make_pair(ms, layar->model->rowCount());
    };
    const auto [duaFilter, barisDua] = ukurIsi("W01", "G1");
    const auto [sempit, barisSempit] = ukurIsi("W05", "SEMUA");
    const auto [semua, barisSemua] = ukurIsi("SEMUA", "SEMUA");

    // Only the refill of the Wilayah box is timed; its entry count is read after the last run.
    const double kotak = terbaik(5, [&] { layar->TampilkanWilayah(); });
    const int entri = layar->TxtWilayah->count();

    layar->TxtCari->setText(QStringLiteral("nomor 1999"));
    const double cari = terbaik(5, [&] {
        layar->Pencarian();
        if (!layar->tuntaskanIsi()) std::fprintf(stderr, "cari gagal\n");
    });
    const int barisCari = layar->model->rowCount();

    // The file holds the `jumlah` customers plus the 500 others.
    std::printf("pelanggan: %d\n", jumlah + 500);
    std::printf("isi, dua filter (W01, G1):   %8.1f ms  %6d baris\n", duaFilter, barisDua);
    std::printf("isi, satu filter (W05):       %8.1f ms  %6d baris\n", sempit, barisSempit);
    std::printf("isi, tanpa filter:            %8.1f ms  %6d baris\n", semua, barisSemua);
    std::printf("isi ulang kotak Wilayah:      %8.1f ms  %6d entri\n", kotak, entri);
    std::printf("pencarian:                    %8.1f ms  %6d baris\n", cari, barisCari);
    const double bareDua = bare(QStringLiteral("W01"), QStringLiteral("G1"));
    std::printf("bare query, dua filter:       %8.1f ms\n", bareDua);
    // The fill with both filters is judged against its target; the one with no filter below is
    // only shown.
    tabel::baris("customer list: fill, both filters set", barisDua, bareDua, duaFilter,
                                       tabel::bawah(300));
    tabel::baris("customer list: fill, no filter", barisSemua, bare(QStringLiteral("SEMUA"), QStringLiteral("SEMUA")),
                 semua, tabel::tanpa());
    // The screen goes first, while the connection it read through still stands; then the
    // connection is replaced and the folder override cleared.
    delete layar;
    G::Conn = std::make_shared<db::Conn>();
    AppPaths::setOverride(QString());
    return 0;
}
