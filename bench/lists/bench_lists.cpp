// Fills the tariff-class list from a table of many rows and times the fill,
// a search and both exports beside the bare query and the bare spreadsheet
// write of the same cells. Then a bills list of 240,000 rows of 11 cells:
// the fill beside the bare query (every cell read as text), and the update
// of one saved row.
#include "core/global.h"
#include "core/koneksi.h"
#include "core/skema.h"
#include "masters/families/datadaftar.h"
#include "masters/families/formdaftar.h"
#include "masters/tariffs/golongan.h"
#include "platform/apppaths.h"
#include "platform/pesan.h"
#include "platform/shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

class ShellDiam : public Shell {
public:
    bool bukaFile(const QString&) override { return true; }
};

double ms(QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

const QStringList kSelTagihan = {"Faktur",  "Kode",        "PelangganNama", "BulanTagihan",
                                 "TahunBulan", "Volume",   "Total",         "Status",
                                 "WilayahNama", "GolonganNama", "TanggalPembayaran"};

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

void benchTagihan(QApplication& app, int n) {
    {
        db::Transaksi t(*G::Conn);
        QStringList tanya(kSelTagihan.size(), QStringLiteral("?"));
        db::Stmt st = G::Conn->prepare(QStringLiteral("INSERT INTO MasterTagihan (") +
                                       kSelTagihan.join(", ") + ") VALUES (" + tanya.join(", ") +
                                       ")");
        for (int i = 0; i < n; ++i) {
            const QString p = QStringLiteral("P%1").arg(i % 20000, 5, 10, QLatin1Char('0'));
            st.reset();
            // Bill numbers in an order other than the insert order.
            const qint64 nomor = (static_cast<qint64>(i) * 7919) % n;
            st.bindSemua({QStringLiteral("F%1").arg(nomor, 7, 10, QLatin1Char('0')),
                          p, QStringLiteral("Pelanggan %1").arg(i % 20000),
                          QStringLiteral("%1/1/2025").arg(i % 12 + 1),
                          QStringLiteral("2025%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                          QString::number(i % 40), QString::number(15000 + i % 40 * 1500),
                          i % 3 ? QStringLiteral("LUNAS") : QStringLiteral("BELUM"),
                          QStringLiteral("Wilayah %1").arg(i % 30),
                          QStringLiteral("Golongan %1").arg(i % 8),
                          i % 3 ? QVariant(QStringLiteral("2025-03-04 10:11:12")) : QVariant()});
            if (!st.exec()) std::fprintf(stderr, "insert: %s\n", qPrintable(st.error()));
        }
        t.commit();
    }
    const masters::AnggotaDaftar a = anggotaTagihan();
    // Each figure is the best of three runs: the machine is shared.
    constexpr int kKali = 3;
    QElapsedTimer t;
    long long byte = 0, baris = 0;
    double kueri = 1e300, blok = 1e300, isi = 1e300, ubah = 1e300, tambah = 1e300;
    for (int k = 0; k < kKali; ++k) {
        t.restart();
        byte = baris = 0;
        db::Stmt st = G::Conn->prepare(masters::sqlIsi(a));
        const int n = st.columnCount();
        while (st.next()) {
            ++baris;
            for (int c = 0; c < n; ++c) {
                int len = 0;
                st.teksMentah(c, &len);
                byte += len;
            }
        }
        kueri = std::min(kueri, ms(t));
    }
    for (int k = 0; k < kKali; ++k) {
        t.restart();
        masters::BlokBaris b(static_cast<int>(kSelTagihan.size()));
        masters::bacaDaftar(*G::Conn, masters::sqlIsi(a), {}, b);
        blok = std::min(blok, ms(t));
    }

    auto* f = new masters::FormDaftar(a);
    f->resize(1000, 700);
    f->show();
    f->TimerLoad->stop();
    app.processEvents();
    for (int k = 0; k < kKali; ++k) {
        t.restart();
        f->IsiLV1();
        app.processEvents();
        isi = std::min(isi, ms(t));
    }

    // Edits that move a row from near the start to the end, and adds.
    double simpan = 0;
    for (int k = 0; k < kKali; ++k) {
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
        f->perbaruiBaris(lama, h.rowid);
        app.processEvents();
        ubah = std::min(ubah, ms(t));
        p.ubah = false;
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
    std::printf("read into rows  %9.1f ms  (no model, no view)\n", blok);
    std::printf("fill (IsiLV1)   %9.1f ms  (%.2fx the bare query)\n", isi, isi / kueri);
    std::printf("save one row    %9.1f ms  (the operation)\n", simpan);
    std::printf("update (edit)   %9.1f ms  (row moved, %d rows)\n", ubah, f->model->rowCount());
    std::printf("update (add)    %9.1f ms\n", tambah);
    delete f;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int nTagihan = argc > 2 ? std::atoi(argv[2]) : 240000;
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    ShellDiam shell;
    Shell::setInstance(&shell);
    Pesan::setHandler([](const PesanPermintaan& p) {
        std::fprintf(stderr, "pesan: %s\n", qPrintable(p.teks));
        return PesanJawab::Ok;
    });

    const QString path = dir.filePath(QStringLiteral("bench.db"));
    db::Conn::buat(path, BacaKunciDatabase(KunciPercobaan(1, path)).value_or(QString()));
    G::LokasiDatabase = path;
    Koneksi();
    PerbaikiSemuaTabel();
    {
        db::Transaksi t(*G::Conn);
        db::Stmt st = G::Conn->prepare(QStringLiteral(
            "INSERT INTO MasterGolongan (Kode, Nama, Meter1, Harga1, Meter2, Harga2, Meter3, Harga3, "
            "Meter4, Harga4, Meter5, Harga5, Meter6, Harga6, Beban, Denda, Sumbangan, Keterangan) "
            "VALUES (?, ?, '10', '1500', '20', '2000', '30', '2500', '40', '3000', '~', '3500', '', "
            "'', '5000', '1000', '2000', ?)"));
        for (int i = 0; i < n; ++i) {
            st.reset();
            st.bindSemua({QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')),
                          QStringLiteral("Golongan nomor %1").arg(i),
                          QStringLiteral("Keterangan %1").arg(i % 97)});
            st.exec();
        }
        t.commit();
    }

    const masters::AnggotaDaftar a = masters::anggotaAbMasterGolongan();
    QElapsedTimer t;

    // Bare query: the same rows and cells read as text.
    t.start();
    {
        db::Stmt st = G::Conn->prepare(masters::sqlIsi(a));
        long long jumlah = 0;
        while (st.next())
            for (int c = 0; c < st.columnCount(); ++c) jumlah += st.value(c).toString().size();
        std::printf("rows %d, text %lld\n", n, jumlah);
    }
    const double kueri = ms(t);

    auto* f = masters::BuatAbMasterGolongan();
    f->resize(1000, 700);
    f->show();
    f->TimerLoad->stop();
    app.processEvents();

    t.restart();
    f->IsiLV1();
    app.processEvents();
    const double isi = ms(t);

    t.restart();
    f->TxtCari->setText(QStringLiteral("nomor 99"));
    f->Pencarian();
    app.processEvents();
    const double cari = ms(t);
    const int ketemu = f->model->rowCount();

    f->IsiLV1();
    t.restart();
    f->Eksport();
    const double xlsx = ms(t);

    t.restart();
    f->EksportHTML();
    const double html = ms(t);

    // Bare spreadsheet write of the same cells (already in memory), the same
    // options as the export.
    std::vector<std::vector<QByteArray>> sel;
    {
        db::Stmt st = G::Conn->prepare(masters::sqlEksport(a));
        while (st.next()) {
            std::vector<QByteArray> b;
            for (int c = 0; c < st.columnCount(); ++c) b.push_back(st.value(c).toString().toUtf8());
            sel.push_back(std::move(b));
        }
    }
    t.restart();
    {
        lxw_workbook_options opt{};
        opt.constant_memory = LXW_TRUE;
        opt.use_zip64 = LXW_TRUE;
        const QByteArray p = QFile::encodeName(dir.filePath(QStringLiteral("bare.xlsx")));
        lxw_workbook* wb = workbook_new_opt(p.constData(), &opt);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
        lxw_row_t r = 1;
        for (const auto& b : sel) {
            for (std::size_t c = 0; c < b.size(); ++c)
                if (!b[c].isEmpty())
                    worksheet_write_string(ws, r, static_cast<lxw_col_t>(c), b[c].constData(),
                                           nullptr);
            ++r;
        }
        workbook_close(wb);
    }
    const double bare = ms(t);

    std::printf("bare query      %9.1f ms\n", kueri);
    std::printf("fill (IsiLV1)   %9.1f ms  (%.2fx the bare query)\n", isi, isi / kueri);
    std::printf("search          %9.1f ms  (%d rows found)\n", cari, ketemu);
    std::printf("xlsx export     %9.1f ms  (%.2fx the bare write)\n", xlsx, xlsx / bare);
    std::printf("bare xlsx write %9.1f ms\n", bare);
    std::printf("html export     %9.1f ms\n", html);
    delete f;
    benchTagihan(app, nTagihan);
    Shell::setInstance(nullptr);
    return 0;
}
