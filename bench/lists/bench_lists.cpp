// The list family on large tables, beside the bare query and the bare
// spreadsheet write of the same cells. First the tariff-class list of many
// rows: the fill, a search and both exports. Then a list of 240,000 bills of
// 11 cells: the fill, a month filter and the update of one saved row. Every
// figure is the best of three runs (the machine is shared).
//
//   bench_lists [classes] [bills]
//
// The bills: a copy of $VANDREL_SEED_DB when it is set (its bills as they
// are), else `bills` rows (240,000) made here.
#include "core/global.h"
#include "masters/families/datadaftar.h"
#include "masters/families/formdaftar.h"
#include "masters/tariffs/golongan.h"
#include "platform/apppaths.h"
#include "platform/pesan.h"
#include "platform/shell.h"
#include "seed.h"
#include "bantu.h"
#include "tabel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

using bench::ms;

// Both the best-of timings through terbaik and the save loop in benchTagihan use this count, so
// the edit and add trials also run three times, each with its own key suffix k.
constexpr int kKali = 3;


// Every timing in this file except the single save goes through this wrapper, so the run count is
// set in one place.
double terbaik(const std::function<void()>& f) { return bench::terbaik(kKali, f); }

// The bare query: every cell read as text; the rows and bytes read.
long long bareKueri(const QString& sql, const QVariantList& p = {}, long long* byte = nullptr) {
    // The query runs on the shared connection with no model or view behind it, which makes it the
    // baseline the list fills are divided by in the printed ratios.
    db::Stmt st = G::Conn->prepare(sql);
    bench::lapor(st.bindSemua(p), "bindSemua");
    long long n = 0, b = 0;
    // The column count is read once, before stepping, and holds for every row of the result.
    const int k = st.columnCount();
    while (st.next()) {
        for (int c = 0; c < k; ++c) {
            // Only the length of each cell's raw text is kept; the pointer is thrown away, so b
            // totals bytes of text, e.g. a row of 11 cells of 5 bytes each adds 55.
            int len = 0;
            (void)st.teksMentah(c, &len);
            b += len;
        }
        ++n;
    }
    // Callers that pass no pointer get only the row count; benchTagihan passes one to print the
    // text size in its summary.
    if (byte) *byte = b;
    return n;
}

// ------------------------------------------------------ tariff classes

void benchGolongan(QApplication& app, const QTemporaryDir& dir, int n) {
    {
        // All n inserts share one transaction that is committed once, after the loop.
        db::Transaksi t(*G::Conn);
        // Only Kode, Nama and Keterangan change per row; the tariff steps, Beban, Denda and
        // Sumbangan are the same literal values in every row.
        db::Stmt st = G::Conn->prepare(QStringLiteral(
            "INSERT INTO MasterGolongan (Kode, Nama, Meter1, Harga1, Meter2, Harga2, Meter3, Harga3, "
            "Meter4, Harga4, Meter5, Harga5, Meter6, Harga6, Beban, Denda, Sumbangan, Keterangan) "
            "VALUES (?, ?, '10', '1500', '20', '2000', '30', '2500', '40', '3000', '~', '3500', '', "
            "'', '5000', '1000', '2000', ?)"));
        for (int i = 0; i < n; ++i) {
            st.reset();
            // Kode is padded to six digits, e.g. i = 42 gives "G000042", so the codes sort as text
            // in the same order as i; Keterangan cycles through 97 values.
            bench::lapor(st.bindSemua({QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')),
                          QStringLiteral("Golongan nomor %1").arg(i),
                          QStringLiteral("Keterangan %1").arg(i % 97)}), "bindSemua");
            bench::lapor(st.exec(), "exec");
        }
        bench::lapor(t.commit(), "commit");
    }
    const masters::AnggotaDaftar a = masters::anggotaAbMasterGolongan();
    auto* f = masters::BuatAbMasterGolongan();
    f->resize(1000, 700);
    f->show();
    // Stopping TimerLoad right after show keeps the form's timed load out of the figures; the list
    // is filled only by the explicit calls below.
    f->TimerLoad->stop();
    app.processEvents();

    // Fills read to their end at once (the list otherwise arrives in steps).
    const double isi = terbaik([&] {
        f->IsiLV1();
        bench::lapor(f->tuntaskanIsi(), "tuntaskanIsi");
        app.processEvents();
    });
    const double kueri = terbaik([&] { bareKueri(masters::sqlIsi(a)); });
    // The search text is set once, outside the timed lambda, so every run searches for the same
    // text.
    f->TxtCari->setText(QStringLiteral("nomor 99"));
    const double cari = terbaik([&] {
        f->Pencarian();
        bench::lapor(f->tuntaskanIsi(), "tuntaskanIsi");
        app.processEvents();
    });
    // The found count is read after the last search run and before the list is refilled.
    const int ketemu = f->model->rowCount();
    // The full list is restored first, so both exports cover every row rather than the search
    // result.
    f->IsiLV1();
    bench::lapor(f->tuntaskanIsi(), "tuntaskanIsi");
    const double xlsx = terbaik([&] {
        f->Eksport();
        // Each export's file is deleted inside the timed run, so every run writes a new file.
        QFile::remove(f->fileEksportTerakhir());
    });
    const double html = terbaik([&] { f->EksportHTML(); });

    // Bare spreadsheet write: the same query, the same cells as text, the
    // same options as the export.
    const double bare = terbaik([&] {
        lxw_workbook_options opt{};
        // In constant-memory mode libxlsxwriter needs rows written in ascending order, which the
        // single pass over the statement gives.
        opt.constant_memory = LXW_TRUE;
        opt.use_zip64 = LXW_TRUE;
        const QByteArray p = QFile::encodeName(dir.filePath(QStringLiteral("bare.xlsx")));
        lxw_workbook* wb = workbook_new_opt(p.constData(), &opt);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
        db::Stmt st = G::Conn->prepare(masters::sqlEksport(a));
        const int k = st.columnCount();
        for (int c = 0; c < k; ++c)
            worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), st.columnName(c).toUtf8().constData(),
                                   nullptr);
        lxw_row_t r = 1;
        while (st.next()) {
            for (int c = 0; c < k; ++c) {
                int len = 0;
                const char* s = st.teksMentah(c, &len);
                // Null or empty cells are skipped, leaving those cells blank in the sheet.
                if (s && len > 0) worksheet_write_string(ws, r, static_cast<lxw_col_t>(c), s, nullptr);
            }
            ++r;
        }
        workbook_close(wb);
    });

    std::printf("tariff classes: %d rows\n", n);
    std::printf("bare query      %9.1f ms\n", kueri);
    // The ratio is fill time over bare query time, e.g. 300 ms against 100 ms prints 3.00x.
    std::printf("fill (IsiLV1)   %9.1f ms  (%.2fx the bare query)\n", isi, isi / kueri);
    std::printf("search          %9.1f ms  (%d rows found)\n", cari, ketemu);
    std::printf("xlsx export     %9.1f ms  (%.2fx the bare write)\n", xlsx, xlsx / bare);
    std::printf("bare xlsx write %9.1f ms\n", bare);
    std::printf("html export     %9.1f ms\n", html);
    // The bare query and the bare write go to the table as the baselines of the fill and the
    // export.
    tabel::baris("lists: tariff classes full fill", n, kueri, isi, tabel::kaliDanBawah(3, 1000));
    tabel::baris("lists: tariff classes xlsx export", n, bare, xlsx, tabel::kaliBare(2));
    delete f;
}

// --------------------------------------------------------------- bills

const QStringList kSelTagihan = {"Faktur",  "Kode",        "PelangganNama", "BulanTagihan",
                                 "TahunBulan", "Volume",   "Total",         "Status",
                                 "WilayahNama", "GolonganNama", "TanggalPembayaran"};

// The number column comes first and the kSelTagihan names follow it, so the save loop reads model
// column 1 as the Faktur key of a row.
masters::AnggotaDaftar anggotaTagihan() {
    masters::AnggotaDaftar a;
    a.nama = QStringLiteral("BenchTagihan");
    a.tabel = QStringLiteral("MasterTagihan");
    a.judul = QStringLiteral("TAGIHAN");
    a.kolomKunci = QStringLiteral("Faktur");
    a.kolomIsi = QStringLiteral("Kode");
    a.urutan = QStringLiteral("Faktur");
    a.kolom = {masters::kolomNomor()};
    for (const QString& k : kSelTagihan) a.kolom.push_back(masters::kolomTabel(k, 1500));
    return a;
}

// The bills list with a month box of its own: empty is no filter.
class DaftarTagihan : public masters::FormDaftar {
public:
    DaftarTagihan() : FormDaftar(anggotaTagihan()) {}
    // The month is public so the benchmark can set or clear it between fills; an empty value adds
    // no condition.
    QString bulan;

protected:
    QString syaratTambahan(Kueri k, QVariantList& params) const override {
        // Searches ignore the month, and the month's value is appended to params to match the
        // placeholder in the returned condition.
        if (k == Kueri::Cari || bulan.isEmpty()) return {};
        params << bulan;
        return QStringLiteral(" AND \"TahunBulan\" = ?");
    }
};

void isiTagihan(int n) {
    db::Transaksi t(*G::Conn);
    // One placeholder per name in kSelTagihan, 11 in all.
    QStringList tanya(kSelTagihan.size(), QStringLiteral("?"));
    db::Stmt st = G::Conn->prepare(QStringLiteral("INSERT INTO MasterTagihan (") +
                                   kSelTagihan.join(", ") + ") VALUES (" + tanya.join(", ") + ")");
    for (int i = 0; i < n; ++i) {
        // Customer codes repeat every 20,000 rows, e.g. i = 20001 gives "P00001".
        const QString p = QStringLiteral("P%1").arg(i % 20000, 5, 10, QLatin1Char('0'));
        st.reset();
        // Bill numbers in an order other than the insert order.
        const qint64 nomor = (static_cast<qint64>(i) * 7919) % n;
        // TahunBulan runs "202501" to "202512"; rows with i % 3 == 0 are BELUM and get a null
        // payment date, all others are LUNAS with a date.
        bench::lapor(st.bindSemua({QStringLiteral("F%1").arg(nomor, 7, 10, QLatin1Char('0')), p,
                      QStringLiteral("Pelanggan %1").arg(i % 20000),
                      QStringLiteral("%1/1/2025").arg(i % 12 + 1),
                      QStringLiteral("2025%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                      QString::number(i % 40), QString::number(15000 + i % 40 * 1500),
                      i % 3 ? QStringLiteral("LUNAS") : QStringLiteral("BELUM"),
                      QStringLiteral("Wilayah %1").arg(i % 30),
                      QStringLiteral("Golongan %1").arg(i % 8),
                      i % 3 ? QVariant(QStringLiteral("2025-03-04 10:11:12")) : QVariant()}), "bindSemua");
        // A failed insert prints its error and the loop goes on with the next row.
        if (!st.exec()) std::fprintf(stderr, "insert: %s\n", qPrintable(st.error()));
    }
    bench::lapor(t.commit(), "commit");
}

void benchTagihan(QApplication& app) {
    const masters::AnggotaDaftar a = anggotaTagihan();
    long long byte = 0;
    // The row and byte counts are taken once, before the form exists, for the summary line only.
    const long long baris = bareKueri(masters::sqlIsi(a), {}, &byte);
    auto* f = new DaftarTagihan;
    f->resize(1000, 700);
    f->show();
    f->TimerLoad->stop();
    app.processEvents();
    auto isi = [&] {
        f->IsiLV1();
        bench::lapor(f->tuntaskanIsi(), "tuntaskanIsi");
        app.processEvents();
    };
    // One untimed fill first, so no timed run is the first to read the table.
    isi();  // warm
    const double kueri = terbaik([&] { bareKueri(masters::sqlIsi(a)); });
    const double blok = terbaik([&] {
        // Rows are read into a block sized for the 11 cells, with no model or view.
        masters::BlokBaris b(static_cast<int>(kSelTagihan.size()));
        bench::lapor(masters::bacaDaftar(*G::Conn, masters::sqlIsi(a), {}, b), "bacaDaftar");
    });
    const double penuh = terbaik(isi);

    // The latest month in the table becomes the filter; with the rows made here that is "202512",
    // which holds 20,000 of the 240,000 rows.
    f->bulan = G::Conn->scalar(QStringLiteral("SELECT max(TahunBulan) FROM MasterTagihan"))
                   .value_or(QVariant())
                   .toString();
    // This is the same condition syaratTambahan returns, so the bare query times the same filter
    // the list runs.
    const QString syaratBulan = QStringLiteral(" AND \"TahunBulan\" = ?");
    const double bulanKita = terbaik(isi);
    const int barisBulan = f->model->rowCount();
    const double bulanBare = terbaik([&] { bareKueri(masters::sqlIsi(a, syaratBulan), {f->bulan}); });
    // The filter is cleared and the list refilled, so the edits below work on the full list.
    f->bulan.clear();
    isi();

    // Edits that move a row from near the start to the end, and adds.
    double ubah = 1e300, tambah = 1e300, simpan = 0;
    QElapsedTimer t;
    for (int k = 0; k < kKali; ++k) {
        // Each trial takes the key at row 5 afresh; renaming it to "F999999k" sorts it after every
        // seven-digit number, which moves the row to the end.
        const QString lama = f->model->teks(5, 1);
        masters::PermintaanSimpan p;
        p.tabel = a.tabel;
        p.kolomKunci = a.kolomKunci;
        p.ubah = true;
        p.kunciAsal = lama;
        p.isian = {{QStringLiteral("Faktur"), QStringLiteral("F999999%1").arg(k)},
                   {QStringLiteral("Kode"), QStringLiteral("P99999")}};
        t.restart();
        const masters::HasilSimpanBaris h = masters::simpanBarisDaftar(*G::Conn, p);
        simpan = ms(t);
        t.restart();
        // The edit passes the old key and the new rowid; the add below passes an empty key.
        f->perbaruiBaris(lama, h.rowid);
        app.processEvents();
        ubah = std::min(ubah, ms(t));
        p.ubah = false;
        // The add reuses the same request with ubah off and a key carrying k, so each trial
        // inserts a distinct row.
        p.isian[0].teks = QStringLiteral("F000000%1x").arg(k);
        const masters::HasilSimpanBaris h2 = masters::simpanBarisDaftar(*G::Conn, p);
        t.restart();
        f->perbaruiBaris({}, h2.rowid);
        app.processEvents();
        tambah = std::min(tambah, ms(t));
    }

    std::printf("\nbills: %lld rows x %d cells, %lld bytes of text\n", baris,
                static_cast<int>(kSelTagihan.size()), byte);
    std::printf("bare query      %9.1f ms\n", kueri);
    std::printf("read into rows  %9.1f ms  (new memory, no model, no view)\n", blok);
    std::printf("fill (IsiLV1)   %9.1f ms  (%.2fx the bare query)\n", penuh, penuh / kueri);
    std::printf("month filter    %9.1f ms  (%d rows; bare %.1f ms)\n", bulanKita, barisBulan,
                bulanBare);
    std::printf("save one row    %9.1f ms  (the operation)\n", simpan);
    // The count printed here includes the kKali rows added in the loop above.
    std::printf("update (edit)   %9.1f ms  (row moved, %d rows)\n", ubah, f->model->rowCount());
    std::printf("update (add)    %9.1f ms\n", tambah);
    tabel::baris("lists: bills full fill (11 cells)", baris, kueri, penuh, tabel::kaliBare(1.5));
    tabel::baris("lists: bills month filter", barisBulan, bulanBare, bulanKita, tabel::bawah(150));
    // The update figure in the table is the worse of the edit and the add.
    const double update = std::max(ubah, tambah);
    tabel::baris("lists: bills update after a save", f->model->rowCount(), -1, update, tabel::bawah(20));
    delete f;
}


}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::satuProsesor();
    QApplication app(argc, argv);
    // Without arguments this is 100,000 tariff classes and 240,000 bills.
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int nTagihan = argc > 2 ? std::atoi(argv[2]) : 240000;
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    // The shell is a local object, so it is unset before main returns.
    bench::ShellDiam shell;
    Shell::setInstance(&shell);
    // Every message is printed and answered Ok, so no dialog waits for an answer during a timing.
    Pesan::setHandler([](const PesanPermintaan& p) {
        std::fprintf(stderr, "pesan: %s\n", qPrintable(p.teks));
        return PesanJawab::Ok;
    });

    QString pesan;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    if (!seed::BukaAtauBuat(path, &pesan)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(pesan));
        return 1;
    }
    benchGolongan(app, dir, n);

    // An empty path means there is no seed: the bills are then made in bench.db, opened above,
    // beside the tariff classes; otherwise the seed's copy is opened in its place.
    const QString seedDb = seed::BerkasBersama(dir.path());
    if (seedDb.isEmpty()) {
        isiTagihan(nTagihan);
    } else if (!seed::BukaAtauBuat(seedDb, &pesan)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(pesan));
        return 1;
    }
    benchTagihan(app);
    Shell::setInstance(nullptr);
    return 0;
}
