// The payments register on many payments, beside the bare queries: a 30-day
// fill with its totals, the unticked fill, the search, the table workbook
// and a year through the date filter (at one and at three years of
// payments: VANDREL_SEED_DB3 opened in place);
// then the payment screen with the register open: the lookup at each
// keystroke of the customer code and a payment saved from the click to the
// locked screen, the register's refill included.
// Run: bench_paymentsregister [database] (default: a copy of the VANDREL_SEED_DB file,
// else a new file with 20,000 customers x 12 months of bills, ~94% of them
// paid through payment::BayarTagihan).
#include "core/global.h"
#include "core/format.h"
#include "core/koneksi.h"
#include "masters/families/eksport.h"
#include "payment/bayartagihan.h"
#include "masters/families/layarbernama.h"
#include "payment/ccpembayarantagihan.h"
#include "payment/cctagihanbayar.h"
#include "payment/daftarbayar.h"
#include "controls/widgets/glossbutton.h"
#include "platform/apppaths.h"
#include "platform/jam.h"
#include "platform/pesan.h"
#include "platform/shell.h"
#include "seed.h"
#include "bantu.h"
#include "tabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

using bench::ms;
using bench::kIsiKaliBare;


const QDate kMulai(2024, 1, 15);

// The bare query: the same cells read into strings, nothing else. Run
// `kali` times, the best time kept: a screen's loading opens a new
// connection, whose page cache starts empty, and the bare figure is the warm
// one.
double bare(db::Conn& c, const QString& sql, const QVariantList& p, long long* baris, int kali = 2) {
    double best = -1;
    for (int i = 0; i < kali; ++i) {
        QElapsedTimer t;
        t.start();
        db::Stmt st = c.prepare(sql);
        bench::lapor(st.bindSemua(p), "bindSemua");
        long long n = 0;
        while (st.next()) {
            for (int i = 0; i < st.columnCount(); ++i) {
                int len = 0;
                (void)st.teksMentah(i, &len);
            }
            ++n;
        }
        *baris = n;
        best = best < 0 ? ms(t) : std::min(best, ms(t));
    }
    return best;
}

double bareXlsx(db::Conn& c, const QString& path) {
    QElapsedTimer t;
    t.start();
    lxw_workbook_options opt{};
    opt.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.toUtf8().constData(), &opt);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    db::Stmt st = c.prepare(QStringLiteral(
        "SELECT MasterPelangganKode, MasterPelangganNama, MasterPelangganAlamat, MasterPelangganGolonganKode, "
        "MasterPelangganGolonganNama, Faktur, Tanggal, TagihanKode, TagihanBulan, TotalRekening, Terlambat, "
        "TotalDenda, TotalTagihan, Pembayaran FROM PembayaranTagihan WHERE Faktur <> '' ORDER BY Faktur"));
    lxw_row_t r = 1;
    while (st.next()) {
        for (int i = 0; i < 14; ++i) {
            int len = 0;
            const char* s = st.teksMentah(i, &len);
            if (s && len > 0) worksheet_write_string(ws, r, static_cast<lxw_col_t>(i), QByteArray(s, len).constData(), nullptr);
        }
        ++r;
    }
    workbook_close(wb);
    return ms(t);
}

double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t.empty() ? 0 : t[t.size() / 2];
}

// The payment screen beside the open register: the customer lookup (with the
// customer's unpaid bills and the fine) at each keystroke of the code, then
// payments saved from the click of "Simpan" to the locked screen. False
// when a save was not seen in the file (its line says FAIL).
bool layarBayar() {
    QStringList kode;
    const db::RecordSet rs = G::Conn->query(QStringLiteral(
        "SELECT DISTINCT PelangganKode FROM MasterTagihan WHERE Status = 'Belum Lunas' ORDER BY PelangganKode "
        "LIMIT 200"));
    for (int i = 0; i < rs.jumlah(); ++i) kode << rs.nilai(i, 0).toString();
    const long long tagihan = G::Conn->scalar(QStringLiteral("SELECT count(*) FROM MasterTagihan"))->toLongLong();
    payment::CcPembayaranTagihan reg;
    masters::setPencariLayar([&reg](const QString& n) -> QWidget* {
        return n == payment::kNamaDaftarBayar ? &reg : nullptr;
    });
    const int barisDaftar = reg.model->rowCount();
    payment::CcTagihanBayar l;
    l.show();

    // Bare: the unpaid bills of a customer by the same index (on the
    // connection the screens opened).
    QElapsedTimer t;
    t.start();
    {
        db::Stmt st = G::Conn->prepare(QStringLiteral(
            "SELECT rowid, Kode FROM MasterTagihan WHERE PelangganKode = ? AND Status = 'Belum Lunas'"));
        for (const QString& k : kode) {
            bench::lapor(st.bind(1, k), "bind");
            while (st.next()) {}
            st.reset();
        }
    }
    const double bareKetuk = ms(t) / std::max<qsizetype>(1, kode.size());
    int ketukan = 0;
    t.restart();
    for (const QString& k : kode) {
        l.TxtPelangganKode->clear();
        QTest::keyClicks(l.TxtPelangganKode, k);
        ketukan += static_cast<int>(k.size()) + 1;
    }
    const double ketuk = ms(t) / std::max(1, ketukan);
    std::printf("keystroke on the payment screen: %8.3f ms (%d keystrokes)  bare unpaid query %.3f ms\n", ketuk,
                ketukan, bareKetuk);
    // A thousand keystrokes, so that the figure shows in milliseconds: 5 ms each.
    tabel::baris("payment screen: unpaid-bill lookup, 1000 keystrokes", tagihan, bareKetuk * 1000, ketuk * 1000,
                 tabel::bawah(5000));

    // Each save timed is one seen: the screen locked (its own flag: a
    // GlossButton's enabled state is not Qt's), the bill paid in the file
    // and one payment row more for it. A save not seen fails the line.
    std::vector<double> simpan;
    int gagal = 0;
    auto hitungBayar = [](const QString& tagihan) {
        return G::Conn
            ->scalar(QStringLiteral("SELECT count(*) FROM PembayaranTagihan WHERE TagihanKode = ?"), {tagihan})
            ->toLongLong();
    };
    // The register's fill runs from the event loop, as between two payments
    // at the counter: each click meets a register whose fill has ended.
    auto tungguDaftar = [&reg] {
        QElapsedTimer batas;
        batas.start();
        // Its totals show once every row is in.
        while ((reg.sedangMengisi() || reg.total[2]->text().isEmpty()) && batas.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    tungguDaftar();
    const int barisAwal = reg.model->rowCount();
    std::vector<double> sampaiTerisi;  // from the click to the register's refill ended
    for (int i = 0; i < 20 && i < kode.size(); ++i) {
        QTest::mouseClick(l.CmdBaru, Qt::LeftButton);
        l.TxtPelangganKode->setText(kode[i]);
        l.Hitung();
        l.TxtPembayaran->setText(l.TxtTotal->text());
        const QString tagihanKode = l.TxtTagihanKode->currentText();
        const QString statusSebelum =
            G::Conn->scalar(QStringLiteral("SELECT Status FROM MasterTagihan WHERE Kode = ?"), {tagihanKode})
                .value_or(QVariant())
                .toString();
        const long long bayarSebelum = hitungBayar(tagihanKode);
        t.restart();
        QTest::mouseClick(l.CmdSimpan, Qt::LeftButton);
        const double lama = ms(t);
        const bool terkunci = !l.CmdSimpan->isEnabled();
        const QString status =
            G::Conn->scalar(QStringLiteral("SELECT Status FROM MasterTagihan WHERE Kode = ?"), {tagihanKode})
                .value_or(QVariant())
                .toString();
        const long long bayar = hitungBayar(tagihanKode);
        if (!terkunci || status != QLatin1String("Lunas") || bayar != bayarSebelum + 1) {
            std::fprintf(stderr,
                         "FAIL: payment %d not saved: %s, bill %s (status in the file %s before, %s after; %lld "
                         "payment rows before, %lld after), total %s, paid %s, change %s, screen %s\n",
                         i, qPrintable(kode[i]), qPrintable(tagihanKode), qPrintable(statusSebelum),
                         qPrintable(status), bayarSebelum, bayar, qPrintable(l.TxtTotal->text()),
                         qPrintable(l.TxtPembayaran->text()), qPrintable(l.TxtKembali->text()),
                         terkunci ? "locked" : "not locked");
            ++gagal;
            break;
        }
        simpan.push_back(lama);
        tungguDaftar();
        sampaiTerisi.push_back(ms(t));
    }
    masters::setPencariLayar({});
    std::printf("payment save, click to locked:  %8.1f ms (median of %zu saves seen in the file; register of %d "
                "rows, %d once filled, now %d; click to the register refilled %.1f ms)\n",
                median(simpan), simpan.size(), barisDaftar, barisAwal, reg.model->rowCount(),
                median(sampaiTerisi));
    const char* apa = "payment screen: save with register refill";
    if (gagal > 0 || simpan.empty()) {
        tabel::tulis(apa, reg.model->rowCount(), -1, median(simpan), tabel::bawah(100).teks().c_str(),
                     "FAIL (a save not seen)");
        return false;
    }
    tabel::baris(apa, reg.model->rowCount(), -1, median(simpan), tabel::bawah(100));
    return true;
}

// The cells of the register's list, the WHERE left open for a condition.
const QString& selDaftar() {
    static const QString sel = QStringLiteral(
        "SELECT Faktur, Tanggal, TagihanKode, TagihanBulan, TotalRekening, Denda, Terlambat, TotalDenda, "
        "TotalTagihan, Pembayaran, Kembali FROM PembayaranTagihan WHERE Faktur <> ''");
    return sel;
}

// A year of payments through the date filter (the year to the last
// payment's day): on a new screen and a new connection (its page cache
// empty), timed from the click of Refresh with the range set to every row
// in and the totals shown, the fill running in its slices from the event
// loop as the operator's screen runs it. Beside the bare query of the same
// rows in one statement, on a new connection too.
void rentangSetahun(QApplication& app, const char* apa) {
    const QDate akhir = QDate::fromString(
        G::Conn->scalar(QStringLiteral("SELECT max(Tanggal) FROM PembayaranTagihan"))->toString().left(10),
        Qt::ISODate);
    const QDate dari = akhir.addYears(-1).addDays(1);
    const QVariantList rentang{payment::BatasTanggal(dari), payment::BatasTanggal(akhir)};
    bench::lapor(Koneksi(), "Koneksi");
    long long n = 0;
    const double b = bare(*G::Conn, selDaftar() + QStringLiteral(" AND Tanggal >= ? AND Tanggal <= ? ORDER BY Faktur"),
                          rentang, &n, 1);
    bench::lapor(Koneksi(), "Koneksi");
    payment::CcPembayaranTagihan reg;
    reg.resize(1200, 800);
    {
        const QSignalBlocker b1(reg.TxtTanggal1), b2(reg.TxtTanggal2);
        reg.TxtTanggal1->setDate(dari);
        reg.TxtTanggal2->setDate(akhir);
    }
    QElapsedTimer t;
    // Timed to the moment the list says it holds every row with its totals
    // shown (as the screens' benchmark times a list): a turn of the loop
    // below runs on for up to 50 ms into what comes after (the customer
    // codes' steps), which is no part of the fill.
    double kita = -1;
    const auto siap = QObject::connect(&reg, &masters::FormDaftar::daftarSiap, &reg, [&] {
        if (kita < 0 && !reg.sedangMengisi() && !reg.total[2]->text().isEmpty()) kita = ms(t);
    });
    t.start();
    QTest::mouseClick(reg.CmdRefresh, Qt::LeftButton);
    bench::lapor(reg.sedangMengisi() || reg.model->rowCount() > 0, "the click's fill");
    reg.show();
    // The longest a turn of the event loop took meanwhile (felt from
    // outside: bench/felt).
    double giliran = 0;
    while (kita < 0) {
        QElapsedTimer g;
        g.start();
        app.processEvents(QEventLoop::AllEvents, 50);
        giliran = std::max(giliran, ms(g));
    }
    QObject::disconnect(siap);
    std::printf("%s: %8.1f ms (%d rows, totals %s)  bare query %8.1f ms (%lld rows); longest turn of the "
                "event loop %.1f ms\n",
                apa, kita, reg.model->rowCount(), qPrintable(reg.total[2]->text()), b, n, giliran);
    bench::lapor(reg.model->rowCount() == n, "every row of the range listed");
    tabel::baris(apa, n, b, kita, tabel::kaliBare(kIsiKaliBare));
}

// A Faktur retyped in lower case (as the record form saves what is typed),
// then a month, a quarter and the year of payments around it through the
// date filter: the register's rows and three totals against plain SQL.
void fakturHurufKecil(QApplication& app) {
    const QDate akhir = QDate::fromString(
        G::Conn->scalar(QStringLiteral("SELECT max(Tanggal) FROM PembayaranTagihan"))->toString().left(10),
        Qt::ISODate);
    const QDate bulan(akhir.year(), akhir.month(), 1);
    const QString faktur =
        G::Conn->scalar(QStringLiteral("SELECT Faktur FROM PembayaranTagihan WHERE Tanggal >= ? AND Tanggal <= ? "
                                       "ORDER BY Faktur LIMIT 1 OFFSET 500"),
                        {payment::BatasTanggal(bulan), payment::BatasTanggal(akhir)})
            ->toString();
    bench::lapor(G::Conn->exec(QStringLiteral("UPDATE PembayaranTagihan SET Faktur = ? WHERE Faktur = ?"),
                               {faktur.toLower(), faktur}),
                 "the Faktur retyped");
    const std::pair<const char*, QDate> rentang[] = {
        {"month", bulan}, {"quarter", bulan.addMonths(-2)}, {"year", akhir.addYears(-1).addDays(1)}};
    bool sama = true;
    for (const auto& [apa, dari] : rentang) {
        const QVariantList nilai{payment::BatasTanggal(dari), payment::BatasTanggal(akhir)};
        const QString syarat = QStringLiteral(" FROM PembayaranTagihan WHERE Faktur <> '' AND Tanggal >= ? AND "
                                              "Tanggal <= ?");
        const long long n = G::Conn->scalar(QStringLiteral("SELECT count(*)") + syarat, nilai)->toLongLong();
        QStringList total;
        for (const char* k : {"TotalRekening", "TotalDenda", "TotalTagihan"})
            total << FormatRibuan64(G::Conn->scalar(QStringLiteral("SELECT total(%1)").arg(QLatin1String(k)) + syarat,
                                                    nilai)->toLongLong());
        payment::CcPembayaranTagihan reg;
        {
            const QSignalBlocker b1(reg.TxtTanggal1), b2(reg.TxtTanggal2);
            reg.TxtTanggal1->setDate(dari);
            reg.TxtTanggal2->setDate(akhir);
        }
        QTest::mouseClick(reg.CmdRefresh, Qt::LeftButton);
        reg.show();
        while (reg.sedangMengisi() || reg.total[2]->text().isEmpty()) app.processEvents(QEventLoop::AllEvents, 50);
        const QStringList kita{reg.total[0]->text(), reg.total[1]->text(), reg.total[2]->text()};
        std::printf("%s (%s lower case): %d rows, totals %s; SQL %lld rows, totals %s\n", apa,
                    qPrintable(faktur.toLower()), reg.model->rowCount(), qPrintable(kita.join(QLatin1Char('/'))), n,
                    qPrintable(total.join(QLatin1Char('/'))));
        sama = bench::lapor(reg.model->rowCount() == n && kita == total, apa) && sama;
    }
    tabel::tulis("payments register: a Faktur in lower case, month, quarter and year equal SQL", 0, -1, 0,
                 "equal", sama);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    bench::satuProsesor();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    Pesan::setHandler([](const PesanPermintaan& p) {
        std::fprintf(stderr, "pesan: %s\n", qPrintable(p.teks));
        return PesanJawab::Ok;
    });
    // The payments written below go into a copy of the shared seed.
    const QString bersama = argc > 1 ? QString() : seed::BerkasBersama(dir.filePath(QStringLiteral("seed")));
    const QString path = argc > 1           ? QString::fromLocal8Bit(argv[1])
                         : bersama.isEmpty() ? dir.filePath(QStringLiteral("bench.db"))
                                             : bersama;
    QString pesan;
    if (!seed::BukaAtauBuat(path, &pesan)) {
        std::fprintf(stderr, "%s\n", qPrintable(pesan));
        return 1;
    }
    // Screens reopen the shared connection: always take the current one.
    auto c0 = [] () -> db::Conn& { return *G::Conn; };
    if (argc <= 1 && bersama.isEmpty()) {
        db::Conn& c = c0();
        QElapsedTimer t;
        t.start();
        seed::Opsi o;
        o.pelanggan = 20000;
        o.bulan = 12;
        o.bulanPertama = kMulai;
        const auto h = seed::Isi(c, o, seed::BayarSebagian(94, kMulai));
        std::printf("seeded %lld bills in %.0f s (%s)\n", h.tersimpan, ms(t) / 1000, qPrintable(h.pesan));
    }
    const auto jumlah = c0().scalar(QStringLiteral("SELECT count(*), max(Tanggal) FROM PembayaranTagihan"));
    const QDate akhir = QDate::fromString(
        c0().scalar(QStringLiteral("SELECT max(Tanggal) FROM PembayaranTagihan"))->toString().left(10), Qt::ISODate);
    std::printf("payments: %lld, last day %s\n", jumlah->toLongLong(), qPrintable(akhir.toString(Qt::ISODate)));
    Jam::setSumber([akhir] { return QDateTime(akhir, QTime(12, 0)); });
    bench::ShellDiam shell;
    Shell::setInstance(&shell);

    const QString& sel = selDaftar();
    long long n = 0;
    for (int putaran = 0; putaran < 2; ++putaran) {  // the second round is warm
        const bool hangat = putaran == 1;
        std::printf("-- %s\n", hangat ? "warm" : "cold");
        // Table lines of the warm round only.
        auto tabel = [hangat](const char* apa, long long baris, double bare, double kita, tabel::Target tg) {
            if (hangat) tabel::baris(apa, baris, bare, kita, tg);
        };
        const QVariantList rentang{payment::BatasTanggal(akhir.addDays(-30)), payment::BatasTanggal(akhir)};
        double b = bare(c0(), sel + QStringLiteral(" AND Tanggal >= ? AND Tanggal <= ? ORDER BY Faktur"), rentang, &n);
        QElapsedTimer t;
        t.start();
        payment::CcPembayaranTagihan reg;  // fills (30 days) with its totals while it loads
        bench::lapor(reg.tuntaskanIsi(), "tuntaskanIsi");
        double kita = ms(t);
        std::printf("30-day fill + totals: %8.1f ms (%d rows)  bare query %8.1f ms (%lld rows)\n", kita,
                    reg.model->rowCount(), b, n);
        tabel("payments register: 30-day fill with totals", n, b, kita, tabel::bawah(150));
        t.restart();
        reg.IsiLV1();
        bench::lapor(reg.tuntaskanIsi(), "tuntaskanIsi");
        std::printf("30-day refill alone:  %8.1f ms (the screen already made)\n", ms(t));
        // The screen opens a new connection (Koneksi) as it loads: its first
        // read goes through an empty page cache. The bare query likewise:
        bench::lapor(Koneksi(), "Koneksi");
        b = bare(c0(), sel + QStringLiteral(" AND Tanggal >= ? AND Tanggal <= ? ORDER BY Faktur"), rentang, &n, 1);
        std::printf("bare query on a new connection: %8.1f ms\n", b);
        b = bare(c0(), sel + QStringLiteral(" ORDER BY Faktur"), {}, &n);
        t.restart();
        reg.OpsiFilterTanggal->setChecked(false);
        bench::lapor(reg.tuntaskanIsi(), "tuntaskanIsi");
        kita = ms(t);
        std::printf("unticked fill:        %8.1f ms (%d rows)  bare query %8.1f ms (%lld rows)  total %s\n", kita,
                    reg.model->rowCount(), b, n, qPrintable(reg.total[2]->text()));
        // The first large fill of a new screen also takes its memory fresh
        // from the system; a refill reuses it (as the bills register is
        // measured): the target is read on the best of the first fill and
        // two refills, and the first fill is shown beside it.
        tabel("payments register: unticked fill, first on a new screen", n, b, kita, tabel::tanpa());
        for (int ulang = 0; ulang < 2; ++ulang) {
            // By turns with the bare query (bench::terbaikBergantian).
            b = std::min(b, bare(c0(), sel + QStringLiteral(" ORDER BY Faktur"), {}, &n, 1));
            t.restart();
            reg.IsiLV1();
            bench::lapor(reg.tuntaskanIsi(), "tuntaskanIsi");
            const double lagi = ms(t);
            std::printf("unticked refill:      %8.1f ms\n", lagi);
            kita = std::min(kita, lagi);
        }
        tabel("payments register: unticked fill", n, b, kita, tabel::kaliDanBawah(kIsiKaliBare, 1000));
        b = bare(c0(), QStringLiteral("SELECT Faktur FROM PembayaranTagihan WHERE ifnull(Faktur,'') || "
                                   "ifnull(TagihanKode,'') || ifnull(TotalRekening,'') LIKE '%' || ? || '%'"),
                 {QStringLiteral("PLG001234")}, &n);
        t.restart();
        reg.TxtCari->setText(QStringLiteral("PLG001234"));
        reg.Pencarian();
        bench::lapor(reg.tuntaskanIsi(), "tuntaskanIsi");
        kita = ms(t);
        std::printf("search:               %8.1f ms (%d rows)  bare LIKE %8.1f ms\n", kita, reg.model->rowCount(), b);
        tabel("payments register: search", jumlah->toLongLong(), b, kita, tabel::bawah(1000));
        b = bareXlsx(c0(), dir.filePath(QStringLiteral("bare.xlsx")));
        t.restart();
        reg.EksportAll();
        kita = ms(t);
        std::printf("EksportAll:           %8.1f ms                bare libxlsxwriter %8.1f ms\n", kita, b);
        tabel("payments register: EksportAll (xlsx)", jumlah->toLongLong(), b, kita, tabel::kaliBare(1.5));
    }
    rentangSetahun(app, "payments register, date filter over a year: whole list and totals");
    fakturHurufKecil(app);
    const bool simpanTerlihat = layarBayar();
    // The same year at three years of payments, the seed opened in place
    // (only read).
    const QString path3 = qEnvironmentVariable("VANDREL_SEED_DB3");
    if (argc <= 1 && !path3.isEmpty() && QFileInfo::exists(path3)) {
        QString pesan3;
        if (!seed::BukaAtauBuat(path3, &pesan3)) {
            std::fprintf(stderr, "three-year database: %s\n", qPrintable(pesan3));
            return 1;
        }
        rentangSetahun(app, "payments register, date filter over a year: whole list and totals (3 years)");
    } else {
        std::printf("no three-year seed (VANDREL_SEED_DB3)\n");
    }
    Shell::setInstance(nullptr);
    return simpanTerlihat ? 0 : 1;
}
