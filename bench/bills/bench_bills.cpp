// The bills register on 240,000 bills: the full fill, a month filter, a
// filter box refill, a search, the spreadsheet of all rows x 46 columns and
// the page, each beside the bare query (or the bare spreadsheet write) of
// the same rows. Figures only.
#include "billing/ccmastertagihan.h"
#include "billing/datatagihan.h"
#include "core/global.h"
#include "masters/families/datadaftar.h"
#include "platform/apppaths.h"
#include "platform/pesan.h"
#include "platform/shell.h"
#include "seed.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

// Reports success for a request to open a file and opens nothing, so an exported file is never
// handed to another program during the run.
class ShellDiam : public Shell {
public:
    bool bukaFile(const QString&) override { return true; }
};

// Nanoseconds over 1e6 give milliseconds with their fraction: 1,500,000 ns reads as 1.5.
double ms(QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Resident memory in kB.
long rssKb() {
    // A line reads like "VmRSS:   12345 kB": substr(6) drops the key, and stol skips the spaces
    // and stops at " kB", giving 12345. No such line, or an unreadable file, gives 0.
    std::ifstream f("/proc/self/status");
    std::string baris;
    while (std::getline(f, baris))
        if (baris.rfind("VmRSS:", 0) == 0) return std::stol(baris.substr(6));
    return 0;
}

// The bare query: every cell read as text.
double bare(const QString& sql, const QVariantList& p, long* baris = nullptr) {
    QElapsedTimer t;
    t.start();
    // Prepare and bind are inside the timing, as they are in the register's own fill.
    db::Stmt st = G::Conn->prepare(sql);
    st.bindSemua(p);
    long n = 0;
    const int k = st.columnCount();
    while (st.next()) {
        for (int c = 0; c < k; ++c) {
            int len = 0;
            // Each cell is fetched as raw text and the pointer is dropped, so the baseline pays a
            // fetch per cell and builds nothing.
            st.teksMentah(c, &len);
        }
        ++n;
    }
    if (baris) *baris = n;
    return ms(t);
}

void cetak(const char* apa, double kita, double dasar) {
    // The ratio is the program's time over the bare one: 150 ms against 100 ms prints 1.50x. A
    // bare time of 0 prints 0.00 instead of dividing by zero.
    std::printf("%-28s %9.1f ms   bare %9.1f ms   (%.2fx)\n", apa, kita, dasar,
                dasar > 0 ? kita / dasar : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the widgets be built and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    ShellDiam shell;
    Shell::setInstance(&shell);
    // Every message is printed and answered Ok, so no dialog waits for an answer.
    Pesan::setHandler([](const PesanPermintaan& p) {
        std::fprintf(stderr, "pesan: %s\n", qPrintable(p.teks));
        return PesanJawab::Ok;
    });
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("bills.db");
    QString pesan;
    if (!seed::BukaAtauBuat(path, &pesan)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(pesan));
        return 1;
    }
    // Only a database made here is seeded (20,000 customers x 12 months). A path given on the
    // command line is used as it stands.
    if (argc <= 1) {
        seed::Opsi o;
        o.pelanggan = 20000;
        o.bulan = 12;
        const seed::Hasil h = seed::Isi(*G::Conn, o);
        if (!h.ok) return 1;
    }
    const masters::AnggotaDaftar a = billing::anggotaCcMasterTagihan();
    long n = 0;
    bare(masters::sqlIsi(a), {}, &n);  // warm
    std::printf("bills: %ld\n", n);

    auto* f = new billing::CcMasterTagihan;
    // The screen's own timer would start a fill of its own in the middle of the timed ones.
    f->TimerLoad->stop();
    QElapsedTimer t;
    // The first fill reads the file's pages. Only the second is timed.
    f->IsiLV1();  // warm
    t.start();
    f->IsiLV1();
    cetak("full fill", ms(t), bare(masters::sqlIsi(a), {}));

    const QString bulan = f->TxtTahunBulan->itemText(0);
    f->TampilkanTahunBulan();
    // The last item of the month box becomes the filter. The bare query gets the same clause and
    // values, taken from the same filter text.
    f->TxtTahunBulan->setEditText(f->TxtTahunBulan->itemText(f->TxtTahunBulan->count() - 1));
    const billing::KlausaTagihan k = billing::klausaFilterTagihan(f->teksFilter());
    t.start();
    f->IsiLV1();
    cetak("month filter", ms(t), bare(masters::sqlIsi(a, k.teks), k.nilai));
    std::printf("  rows: %d\n", f->model->rowCount());

    t.start();
    f->TampilkanTahunBulan();
    const double isiBulan = ms(t);
    cetak("month box refill", isiBulan,
          bare("SELECT DISTINCT TahunBulan FROM MasterTagihan WHERE TahunBulan IS NOT NULL", {}));
    t.start();
    f->TampilkanPelangganKode();
    cetak("customer box refill", ms(t),
          bare("SELECT DISTINCT PelangganKode FROM MasterTagihan WHERE PelangganKode IS NOT NULL",
               {}));

    f->TxtCari->setText(QStringLiteral("PLG001234"));
    t.start();
    f->Pencarian();
    // The bare query gets the box's text as its only parameter, so both sides look for the same
    // code.
    cetak("search", ms(t), bare(masters::sqlPencarian(a), {f->TxtCari->text()}));
    std::printf("  rows: %d\n", f->model->rowCount());

    // The spreadsheet of every bill, 46 columns.
    f->TxtTahunBulan->setEditText(QStringLiteral("SEMUA"));
    const QString xlsx = dir.filePath("x.xlsx");
    t.start();
    const masters::HasilEksport h = masters::eksportDaftar(*G::Conn, a, {}, {}, xlsx);
    const double kita = ms(t);
    {
        t.start();
        lxw_workbook_options opt{};
        opt.constant_memory = LXW_TRUE;
        opt.use_zip64 = LXW_TRUE;
        const QByteArray p = QFile::encodeName(dir.filePath("bare.xlsx"));
        lxw_workbook* wb = workbook_new_opt(p.constData(), &opt);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
        db::Stmt st = G::Conn->prepare(masters::sqlEksport(a));
        // Row 0 is left without a header. Empty or null cells are not written, as in the export's
        // count of cells.
        lxw_row_t r = 1;
        while (st.next()) {
            // The 46 is fixed here. The statement's column count is not read.
            for (int c = 0; c < 46; ++c) {
                int len = 0;
                const char* s = st.teksMentah(c, &len);
                if (s && len > 0) worksheet_write_string(ws, r, static_cast<lxw_col_t>(c), s, nullptr);
            }
            ++r;
        }
        workbook_close(wb);
        cetak("xlsx export (46 columns)", kita, ms(t));
        std::printf("  written: %s\n", h.status == masters::StatusEksport::Tertulis ? "yes" : "no");
    }

    // The page of every row the list shows.
    f->IsiLV1();
    const long rssSebelum = rssKb();
    t.start();
    f->EksportHTML();
    const double html = ms(t);
    // Memory is the resident size after the page minus before it, not the peak during the call.
    std::printf("%-28s %9.1f ms   rows %d   memory +%ld kB\n", "html page (stream)", html,
                f->model->rowCount(), rssKb() - rssSebelum);
    (void)bulan;
    delete f;
    // The shell lives on main's stack; the instance is cleared before it goes.
    Shell::setInstance(nullptr);
    return 0;
}
