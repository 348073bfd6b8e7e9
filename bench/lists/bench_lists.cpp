// Fills the tariff-class list from a table of many rows and times the fill,
// a search and both exports beside the bare query and the bare spreadsheet
// write of the same cells.
#include "core/global.h"
#include "core/koneksi.h"
#include "core/skema.h"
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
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
    Shell::setInstance(nullptr);
    return 0;
}
