// The payments register on many payments, beside the bare queries: a 30-day
// fill with its totals, the unticked fill, the search and the table workbook.
// Run: bench_payments [database] (default: a new file with 20,000 customers x
// 12 months of bills, ~94% of them paid through bayar::BayarTagihan).
#include "core/global.h"
#include "core/koneksi.h"
#include "masters/families/eksport.h"
#include "payment/bayartagihan.h"
#include "payment/ccpembayarantagihan.h"
#include "payment/daftarbayar.h"
#include "platform/apppaths.h"
#include "platform/jam.h"
#include "platform/shell.h"
#include "seed.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <cstdio>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// First billing month given to the seed, and the base from which every payment date below is
// counted.
const QDate kMulai(2024, 1, 15);

// Pays 47 of every 50 bills, some days after the billing month began.
bool bayarSebagian(db::Conn& c, const billing::HasilSimpan& h, int bulanKe) {
    // Counts every bill the seed hands over, across all calls, so the pattern of paid and skipped
    // bills runs on from one month to the next.
    static long long n = 0;
    // Skips the counts whose remainder by 50 is 47, 48 or 49, paying the other 47 of every 50. A
    // skipped bill returns true just as a settled one does.
    if (++n % 50 >= 47) return true;
    // Pays on kMulai plus bulanKe months plus n mod 28 days. For example, n = 30 with bulanKe = 2
    // pays on 2024-03-17.
    bayar::PermintaanBayar p{h.tagihan.pelangganKode, h.kunci, QStringLiteral("100000000"),
                             kMulai.addMonths(bulanKe).addDays(n % 28)};
    const auto r = bayar::BayarTagihan(c, p);
    // A refused payment counts as handled, like a settled one. Any other status returns false.
    return r.status == bayar::StatusBayar::Lunas || r.status == bayar::StatusBayar::Ditolak;
}

// The bare query: the same cells read into strings, nothing else.
double bare(db::Conn& c, const QString& sql, const QVariantList& p, long long* baris) {
    // The time covers the prepare and the binding as well as the stepping.
    QElapsedTimer t;
    t.start();
    db::Stmt st = c.prepare(sql);
    st.bindSemua(p);
    long long n = 0;
    while (st.next()) {
        // The column count is asked on each row, so any select list works here.
        for (int i = 0; i < st.columnCount(); ++i) {
            int len = 0;
            (void)st.teksMentah(i, &len);
        }
        ++n;
    }
    *baris = n;
    return ms(t);
}

// Writes the register's 14 columns straight into a workbook, as the floor for EksportAll.
double bareXlsx(db::Conn& c, const QString& path) {
    QElapsedTimer t;
    t.start();
    lxw_workbook_options opt{};
    // Constant-memory mode writes rows out as they are finished, so rows must be written in
    // increasing order, as the loop does.
    opt.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.toUtf8().constData(), &opt);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    db::Stmt st = c.prepare(QStringLiteral(
        "SELECT MasterPelangganKode, MasterPelangganNama, MasterPelangganAlamat, MasterPelangganGolonganKode, "
        "MasterPelangganGolonganNama, Faktur, Tanggal, TagihanKode, TagihanBulan, TotalRekening, Terlambat, "
        "TotalDenda, TotalTagihan, Pembayaran FROM PembayaranTagihan WHERE Faktur <> '' ORDER BY Faktur"));
    // Data starts on the second sheet row, and row 0 is left unwritten.
    lxw_row_t r = 1;
    while (st.next()) {
        for (int i = 0; i < 14; ++i) {
            int len = 0;
            const char* s = st.teksMentah(i, &len);
            // Null or empty cells are not written, so they stay blank in the sheet.
            if (s && len > 0) worksheet_write_string(ws, r, static_cast<lxw_col_t>(i), QByteArray(s, len).constData(), nullptr);
        }
        ++r;
    }
    workbook_close(wb);
    return ms(t);
}

// Every call answers true and does nothing, so any register action routed through the shell opens
// and runs nothing during the bench.
class DiamShell : public Shell {
public:
    bool bukaFile(const QString&) override { return true; }
    bool jalankan(const QString&, const QStringList&, bool) override { return true; }
    bool mulaiUlang() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    // Forced offscreen whatever the environment says, so the screens need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Unbuffered output, so each figure shows as soon as it is measured.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    // A fixed default locale keeps locale-formatted numbers the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bench.db"));
    QString pesan;
    if (!seed::BukaAtauBuat(path, &pesan)) {
        std::fprintf(stderr, "%s\n", qPrintable(pesan));
        return 1;
    }
    // Screens reopen the shared connection: always take the current one.
    auto c0 = [] () -> db::Conn& { return *G::Conn; };
    // Only a new file is seeded. A database given on the command line is used as it stands.
    if (argc <= 1) {
        db::Conn& c = c0();
        QElapsedTimer t;
        t.start();
        seed::Opsi o;
        o.pelanggan = 20000;
        o.bulan = 12;
        o.bulanPertama = kMulai;
        const auto h = seed::Isi(c, o, bayarSebagian);
        std::printf("seeded %lld bills in %.0f s (%s)\n", h.tersimpan, ms(t) / 1000, qPrintable(h.pesan));
    }
    const auto jumlah = c0().scalar(QStringLiteral("SELECT count(*), max(Tanggal) FROM PembayaranTagihan"));
    const QDate akhir = QDate::fromString(
        c0().scalar(QStringLiteral("SELECT max(Tanggal) FROM PembayaranTagihan"))->toString().left(10), Qt::ISODate);
    std::printf("payments: %lld, last day %s\n", jumlah->toLongLong(), qPrintable(akhir.toString(Qt::ISODate)));
    // The clock reads noon of the last payment day, so "today" for the screens is the end of the
    // seeded payments.
    Jam::setSumber([akhir] { return QDateTime(akhir, QTime(12, 0)); });
    DiamShell shell;
    Shell::setInstance(&shell);

    // Rows with an empty Faktur are left out of every list query.
    const QString sel = QStringLiteral(
        "SELECT Faktur, Tanggal, TagihanKode, TagihanBulan, TotalRekening, Denda, Terlambat, TotalDenda, "
        "TotalTagihan, Pembayaran, Kembali FROM PembayaranTagihan WHERE Faktur <> ''");
    long long n = 0;
    // The first round meets cold caches. The second repeats the same steps.
    for (int putaran = 0; putaran < 2; ++putaran) {  // the second round is warm
        std::printf("-- %s\n", putaran ? "warm" : "cold");
        const QVariantList rentang{bayar::BatasTanggal(akhir.addDays(-30)), bayar::BatasTanggal(akhir)};
        // The bare query runs before the register exists, and its row count is printed beside the
        // register's.
        double b = bare(c0(), sel + QStringLiteral(" AND Tanggal >= ? AND Tanggal <= ? ORDER BY Faktur"), rentang, &n);
        QElapsedTimer t;
        t.start();
        // Only the register's construction is timed here.
        bayar::CcPembayaranTagihan reg;  // fills (30 days) with its totals while it loads
        std::printf("30-day fill + totals: %8.1f ms (%d rows)  bare query %8.1f ms (%lld rows)\n", ms(t),
                    reg.model->rowCount(), b, n);
        b = bare(c0(), sel + QStringLiteral(" ORDER BY Faktur"), {}, &n);
        t.restart();
        // Unticking the date filter triggers a refill of the whole table, which is what this
        // timing covers.
        reg.OpsiFilterTanggal->setChecked(false);
        std::printf("unticked fill:        %8.1f ms (%d rows)  bare query %8.1f ms (%lld rows)  total %s\n", ms(t),
                    reg.model->rowCount(), b, n, qPrintable(reg.total[2]->text()));
        // ifnull stops a single null column from making the whole concatenation null and hiding
        // the row.
        b = bare(c0(), QStringLiteral("SELECT Faktur FROM PembayaranTagihan WHERE ifnull(Faktur,'') || "
                                   "ifnull(TagihanKode,'') || ifnull(TotalRekening,'') LIKE '%' || ? || '%'"),
                 {QStringLiteral("PLG001234")}, &n);
        t.restart();
        reg.TxtCari->setText(QStringLiteral("PLG001234"));
        reg.Pencarian();
        std::printf("search:               %8.1f ms (%d rows)  bare LIKE %8.1f ms\n", ms(t), reg.model->rowCount(), b);
        b = bareXlsx(c0(), dir.filePath(QStringLiteral("bare.xlsx")));
        t.restart();
        reg.EksportAll();
        std::printf("EksportAll:           %8.1f ms                bare libxlsxwriter %8.1f ms\n", ms(t), b);
    }
    // Unset before the local shell goes out of scope.
    Shell::setInstance(nullptr);
    return 0;
}
