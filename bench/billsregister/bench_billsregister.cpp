// The bills register on 240,000 bills: the fill in steps as it arrives (first
// rows drawn, whole list in, the longest the window did not answer, memory
// per row), the full fill, a month filter, the
// customer box refill, a search, the spreadsheet of all rows x 46 columns and
// the page, each beside the bare query (or the bare spreadsheet write) of the
// same rows and cells. The search and the month filter also as the operator
// meets them: from Enter (or the fill's start) to the first repaint, and the
// longest gap while the rows arrive; searches with several '%' as the
// operator meets them; the search right after another copy of the program
// (a second connection) paid one bill ("copy"), beside a later search; the
// search again on the three-year seed (VANDREL_SEED_DB3, opened in place)
// when there is one. Every figure
// is the best of three runs (the machine is shared). Figures only.
//
//   bench_billsregister [SEEDED_DB] [--only steps|fill|month|box|search|copy|xlsx|html]
//
// The database: SEEDED_DB, else the file named by VANDREL_SEED_DB (copied
// first, with its kunci.ini), else a new one seeded with 20,000 customers x
// 12 months (~60 s).
#include "billing/ccmastertagihan.h"
#include "billing/datatagihan.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "masters/families/datadaftar.h"
#include "payment/bayartagihan.h"
#include "platform/apppaths.h"
#include "platform/pesan.h"
#include "platform/shell.h"
#include "seed.h"
#include "bantu.h"
#include "bukaseed.h"
#include "tabel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

using bench::ms;
using bench::kIsiKaliBare;

constexpr int kKali = 3;


// The first of the last runs of terbaik(): the cold figure.
double gPertama = 0;

// The best of kKali runs of `f`; the first goes to gPertama.
double terbaik(const std::function<void()>& f) { return bench::terbaik(kKali, f, &gPertama); }

// A line of /proc/self/status in kB.
using bench::statusKb;

// Makes the peak resident size start again from the current one.
void ulangPuncak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// The bare query: every cell read as text.
long bareKueri(const QString& sql, const QVariantList& p) {
    db::Stmt st = G::Conn->prepare(sql);
    bench::lapor(st.bindSemua(p), "bindSemua");
    long n = 0;
    const int k = st.columnCount();
    while (st.next()) {
        for (int c = 0; c < k; ++c) {
            int len = 0;
            (void)st.teksMentah(c, &len);
        }
        ++n;
    }
    return n;
}

// "yyyy-MM-dd[ HH:mm:ss]" read with plain C for the bare write.
bool tanggalC(const char* s, int len, lxw_datetime* t) {
    if (len != 10 && len != 19) return false;
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    if (len == 10 && std::sscanf(s, "%4d-%2d-%2d", &y, &m, &d) != 3) return false;
    if (len == 19 && std::sscanf(s, "%4d-%2d-%2d %2d:%2d:%2d", &y, &m, &d, &hh, &mm, &ss) != 6)
        return false;
    *t = lxw_datetime{y, m, d, hh, mm, static_cast<double>(ss)};
    return true;
}

// The bare spreadsheet: the header, then the same cells with plain
// libxlsxwriter calls (text as text, the two date columns as dates), the same
// workbook options as the export.
void bareXlsx(const masters::AnggotaDaftar& a, const QString& path) {
    lxw_workbook_options opt{};
    opt.constant_memory = LXW_TRUE;
    opt.use_zip64 = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &opt);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format* tgl = workbook_add_format(wb);
    format_set_num_format(tgl, "dd-mmm-yyyy");
    for (int c = 0; c < billing::kKolomTagihan.size(); ++c)
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c),
                               billing::kKolomTagihan.at(c).toUtf8().constData(), nullptr);
    bool tanggal[64] = {};
    for (int c = 0; c < billing::kKolomTagihan.size(); ++c)
        tanggal[c] = billing::kolomTanggalTagihan(billing::kKolomTagihan.at(c));
    db::Stmt st = G::Conn->prepare(masters::sqlEksport(a));
    const int n = st.columnCount();
    lxw_row_t r = 1;
    while (st.next()) {
        for (int c = 0; c < n; ++c) {
            int len = 0;
            const char* s = st.teksMentah(c, &len);
            if (!s || len <= 0) continue;
            lxw_datetime t;
            if (tanggal[c] && tanggalC(s, len, &t))
                worksheet_write_datetime(ws, r, static_cast<lxw_col_t>(c), &t, tgl);
            else
                worksheet_write_string(ws, r, static_cast<lxw_col_t>(c), s, nullptr);
        }
        ++r;
    }
    workbook_close(wb);
}

// A fill as it arrives in steps: when the first rows were drawn, when the
// whole list was in (drawn, totals set), and the longest the window did not
// answer (the start of the fill, then each turn of the event loop).
struct UkurIsi {
    double pertama = 0, semua = 0, jedaMaks = 0;
    long baris = 0;
};

UkurIsi ukurIsi(QApplication& app, masters::FormDaftar* f, const std::function<void()>& mulai) {
    UkurIsi u;
    QElapsedTimer t;
    t.start();
    mulai();
    f->LV1->viewport()->repaint();  // the first rows drawn
    u.pertama = ms(t);
    u.jedaMaks = u.pertama;
    while (f->sedangMengisi()) {
        QElapsedTimer g;
        g.start();
        app.processEvents();
        u.jedaMaks = std::max(u.jedaMaks, ms(g));
    }
    app.processEvents();
    u.semua = ms(t);
    u.baris = f->model->rowCount();
    return u;
}

// The best of kKali measured fills (the shortest longest gap; its other
// figures with it).
// The run with the shortest longest gap; `runs` (optional) gets every
// run's whole time in order.
UkurIsi ukurTerbaik(QApplication& app, masters::FormDaftar* f, const std::function<void()>& mulai,
                    std::string* runs = nullptr) {
    UkurIsi terbaik;
    terbaik.jedaMaks = 1e300;
    for (int k = 0; k < kKali; ++k) {
        const UkurIsi u = ukurIsi(app, f, mulai);
        if (u.jedaMaks < terbaik.jedaMaks) terbaik = u;
        if (runs)
            *runs += (k ? ", " : "") + std::to_string(static_cast<long>(u.semua + 0.5)) + " ms (gap " +
                     std::to_string(static_cast<long>(u.jedaMaks + 0.5)) + ")";
    }
    return terbaik;
}

// Enter in the search box, as the operator starts a search.
void cariDenganEnter(masters::FormDaftar* f, const QString& teks) {
    f->TxtCari->setFocus();
    f->TxtCari->setText(teks);
    QTest::keyClick(f->TxtCari, Qt::Key_Return);
}

void baris(const char* apa, long rows, double bare, double kita) {
    std::printf("%-34s %9.1f ms   bare %9.1f ms   (%.2fx)   rows %ld\n", apa, kita, bare,
                bare > 0 ? kita / bare : 0.0, rows);
}


// A new register screen, shown, its own first fill not started.
billing::CcMasterTagihan* layarBaru(QApplication& app) {
    auto* l = new billing::CcMasterTagihan;
    l->resize(1200, 800);
    l->show();
    l->TimerLoad->stop();
    app.processEvents();
    return l;
}

// The shared connection dropped and opened anew: its page cache empty.
void koneksiBaru() {
    G::Conn = std::make_shared<db::Conn>();
    bench::lapor(Koneksi(), "Koneksi");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::satuProsesor();
    QApplication app(argc, argv);
    QString path, hanya;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            hanya = QString::fromLatin1(argv[++i]);
        else
            path = QString::fromLocal8Bit(argv[i]);
    }
    auto jalan = [&](const char* nama) { return hanya.isEmpty() || hanya == QLatin1String(nama); };
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    bench::ShellDiam shell;
    Shell::setInstance(&shell);
    Pesan::setHandler([](const PesanPermintaan& p) {
        std::fprintf(stderr, "pesan: %s\n", qPrintable(p.teks));
        return PesanJawab::Ok;
    });
    QString pesan;
    path = bench::bukaSeedSetahun(path, dir.path(), &pesan);
    if (path.isEmpty()) {
        std::fprintf(stderr, "database: %s\n", qPrintable(pesan));
        return 1;
    }
    const masters::AnggotaDaftar a = billing::anggotaCcMasterTagihan();
    std::printf("bills: %ld\n", bareKueri(masters::sqlIsi(a), {}));

    if (jalan("steps")) {
        // A register opened afresh: its first fill in steps beside the bare
        // query, its memory per listed row, then refills (one copy of the rows).
        const double bare = terbaik([&] { bareKueri(masters::sqlIsi(a), {}); });
        // The bare query on a new connection (its pages read and decrypted
        // anew); the register's first fill then on another new one. (A
        // reconnection keeps the open connection: it is dropped first.)
        auto bareKoneksiBaru = [&] {
            koneksiBaru();
            QElapsedTimer tb;
            tb.start();
            bareKueri(masters::sqlIsi(a), {});
            return ms(tb);
        };
        const double cpu0 = bench::cpuMs();
        double bareBaru = bareKoneksiBaru();
        const double cpuBare = bench::cpuMs() - cpu0;
        koneksiBaru();
        const long sebelum = statusKb("VmRSS:");
        const qint64 sqliteSebelum = db::memoriSqlite();
        auto* g = layarBaru(app);
        const double cpu1 = bench::cpuMs();
        UkurIsi u = ukurIsi(app, g, [&] { g->IsiLV1(); });
        const double cpuIsi = bench::cpuMs() - cpu1;
        const long sesudah = statusKb("VmRSS:");
        // The list's own: the new connection's pages read by the fill are
        // SQLite's cache, not the list.
        const double sqliteKb = static_cast<double>(db::memoriSqlite() - sqliteSebelum) / 1024.0;
        UkurIsi terbaikUlang;
        terbaikUlang.semua = 1e300;
        // The refills by turns with the bare query (bench::terbaikBergantian).
        double bareUlang = bare;
        for (int k = 0; k < kKali; ++k) {
            QElapsedTimer tb2;
            tb2.start();
            bareKueri(masters::sqlIsi(a), {});
            bareUlang = std::min(bareUlang, ms(tb2));
            const UkurIsi x = ukurIsi(app, g, [&] { g->IsiLV1(); });
            if (x.semua < terbaikUlang.semua) terbaikUlang = x;
            terbaikUlang.jedaMaks = std::max(terbaikUlang.jedaMaks, x.jedaMaks);
            terbaikUlang.pertama = std::max(terbaikUlang.pertama, x.pertama);
        }
        const long ulang = statusKb("VmRSS:");
        const double perBaris = u.baris > 0 ? (static_cast<double>(sesudah - sebelum) - sqliteKb) * 1024.0 / u.baris : 0;
        // A first fill and its bare query are one sample each of a pace that
        // moves within seconds: more turns, each the bare query on a new
        // connection, then the first fill on another new one and a new
        // screen; the best of each (the first rows and the longest
        // unanswered: the worst).
        for (int k = 1; k < kKali; ++k) {
            bareBaru = std::min(bareBaru, bareKoneksiBaru());
            koneksiBaru();
            auto* l = layarBaru(app);
            const UkurIsi x = ukurIsi(app, l, [&] { l->IsiLV1(); });
            u.semua = std::min(u.semua, x.semua);
            u.pertama = std::max(u.pertama, x.pertama);
            u.jedaMaks = std::max(u.jedaMaks, x.jedaMaks);
            delete l;
            app.processEvents();
        }
        std::printf("fill in steps (best of %d, new connection and screen each): first rows drawn %.1f ms "
                    "(worst), whole list in %.1f ms (bare on a new connection %.1f ms, %.2fx), longest "
                    "unanswered %.1f ms (worst), rows %ld\n",
                    kKali, u.pertama, u.semua, bareBaru, bareBaru > 0 ? u.semua / bareBaru : 0.0, u.jedaMaks,
                    u.baris);
        std::printf("first fill in steps, processor time: %.1f ms against the bare query's %.1f ms (%.2fx)\n", cpuIsi,
                    cpuBare, cpuBare > 0 ? cpuIsi / cpuBare : 0.0);
        std::printf("refill in steps (best of %d): first rows %.1f ms (worst), whole %.1f ms, longest "
                    "unanswered %.1f ms (worst)\n",
                    kKali, terbaikUlang.pertama, terbaikUlang.semua, terbaikUlang.jedaMaks);
        std::printf("memory: +%ld kB for %ld rows (%.0f bytes per row); after %d refills %+ld kB\n",
                    sesudah - sebelum, u.baris, perBaris, kKali, ulang - sesudah);
        tabel::baris("bills register, first fill in steps: first rows drawn", u.baris, -1, u.pertama,
                     tabel::bawah(200));
        tabel::baris("bills register, first fill in steps (new connection): whole list in", u.baris,
                     bareBaru, u.semua, tabel::kaliBare(kIsiKaliBare));
        tabel::baris("bills register, first fill in steps: longest unanswered", u.baris, -1, u.jedaMaks,
                     tabel::bawah(100));
        tabel::baris("bills register, refill in steps: whole list in", u.baris, bareUlang, terbaikUlang.semua,
                     tabel::kaliBare(kIsiKaliBare));
        tabel::baris("bills register, refill in steps: longest unanswered", u.baris, -1,
                     terbaikUlang.jedaMaks, tabel::bawah(100));
        char target[64];
        std::snprintf(target, sizeof target, "<400 bytes per row, refills +0");
        tabel::tulis("bills register: memory of the list", u.baris, -1, perBaris, target,
                     perBaris < 400 && ulang - sesudah < 2048 ? "yes" : "no");
        delete g;
        app.processEvents();
    }

    auto* f = layarBaru(app);
    // A fill read to its end at once (the figure of a fill without steps).
    auto isi = [&] {
        f->IsiLV1();
        bench::lapor(f->tuntaskanIsi(), "tuntaskanIsi");
        app.processEvents();
    };

    if (jalan("fill")) {
        isi();  // warm
        double kita = 0, bare = 0;
        bench::terbaikBergantian(kKali, [&] { bareKueri(masters::sqlIsi(a), {}); }, isi, &bare, &kita);
        const long n = f->model->rowCount();
        baris("full fill", n, bare, kita);
        tabel::baris("bills register: full fill", n, bare, kita, tabel::kaliDanBawah(kIsiKaliBare, 1000));
    }

    if (jalan("month")) {
        f->TampilkanTahunBulan();
        f->TxtTahunBulan->setEditText(f->TxtTahunBulan->itemText(f->TxtTahunBulan->count() - 1));
        const billing::KlausaTagihan k = billing::klausaFilterTagihan(f->teksFilter());
        const double kita = terbaik(isi);
        const long n = f->model->rowCount();
        const double bare = terbaik([&] { bareKueri(masters::sqlIsi(a, k.teks), k.nilai); });
        baris("month filter", n, bare, kita);
        tabel::baris("bills register: month filter", n, bare, kita, tabel::bawah(150));
        // In steps, as the screen fills it: from the start to the first rows
        // drawn, and the longest gap while the month's rows arrive.
        const UkurIsi u = ukurTerbaik(app, f, [&] { f->IsiLV1(); });
        std::printf("month filter in steps: first rows drawn %.1f ms, whole %.1f ms, longest unanswered %.1f ms\n",
                    u.pertama, u.semua, u.jedaMaks);
        tabel::baris("bills register month filter: longest unanswered (1 year)", u.baris, -1, u.jedaMaks,
                     tabel::bawah(100));
        f->TxtTahunBulan->setEditText(QStringLiteral("SEMUA"));
    }

    if (jalan("box")) {
        double kita = 0, bare = 0, pertama = 0;
        bench::terbaikBergantian(
            kKali,
            [&] {
                bareKueri(QStringLiteral("SELECT DISTINCT PelangganKode FROM MasterTagihan "
                                         "WHERE PelangganKode IS NOT NULL"),
                          {});
            },
            [&] {
                f->TampilkanPelangganKode();
                app.processEvents();
            },
            &bare, &kita, &pertama);
        const long n = f->TxtPelangganKode->count();
        baris("customer box refill", n, bare, kita);
        std::printf("  first refill %.1f ms\n", pertama);
        tabel::baris("bills register: customer box refill", n, bare, kita, tabel::kaliDanBawah(kIsiKaliBare, 100));
    }

    double perBarisCari1 = 0;  // the search's time per bill searched (ms)
    if (jalan("search")) {
        f->TxtCari->setText(QStringLiteral("PLG001234"));
        const double kita = terbaik([&] {
            f->Pencarian();
            bench::lapor(f->tuntaskanIsi(), "tuntaskanIsi");
            app.processEvents();
        });
        const double pertama = gPertama;
        const long n = f->model->rowCount();
        const double bare =
            terbaik([&] { bareKueri(masters::sqlPencarian(a), {f->TxtCari->text()}); });
        baris("search", n, bare, kita);
        std::printf("  first search (pages not yet in memory) %.1f ms\n", pertama);
        tabel::baris("bills register: search", n, bare, kita, tabel::bawah(1000));
        // As the operator meets it: Enter in the box, the longest the window
        // does not answer (to the first repaint, then between slices).
        const long tagihan = bareKueri(masters::sqlIsi(a), {});
        std::string runs;
        const UkurIsi u = ukurTerbaik(app, f, [&] { cariDenganEnter(f, QStringLiteral("PLG001234")); }, &runs);
        std::printf("search in steps: whole %.1f ms, longest unanswered %.1f ms, %ld bills searched (runs: %s)\n",
                    u.semua, u.jedaMaks, tagihan, runs.c_str());
        tabel::baris("bills register search: longest unanswered (1 year)", u.baris, bare, u.jedaMaks,
                     tabel::bawah(100));
        perBarisCari1 = u.semua / std::max(1L, tagihan);
        // Patterns of several '%': every bill's text is matched against the
        // whole pattern (no plain look-up of a literal); the window answers
        // all the same, and the whole search stays near the plain one.
        // Each run's pattern is new to the copy of searched text, which keeps
        // the answers of the last pattern only: the case of its letters
        // alternates (the same rows, matched afresh). The plain search the
        // same way is the measure of the others.
        double polos = 0;
        for (const char* pola : {"PLG001234", "0%0%x", "0%0%0%x"}) {
            std::string runsW;
            // The first run in the other case: the search before it may
            // have left this very pattern's answers in the copy.
            int kali = 1;
            const UkurIsi w = ukurTerbaik(
                app, f,
                [&] {
                    const QString t = QString::fromLatin1(pola);
                    cariDenganEnter(f, kali++ % 2 ? (t == t.toUpper() ? t.toLower() : t.toUpper()) : t);
                },
                &runsW);
            std::printf("search \"%s\" afresh in steps: whole %.1f ms, longest unanswered %.1f ms, rows %ld "
                        "(runs: %s)\n",
                        pola, w.semua, w.jedaMaks, w.baris, runsW.c_str());
            if (polos == 0) polos = w.semua;
            if (std::strcmp(pola, "0%0%0%x") != 0) continue;
            tabel::baris("bills register search with three wildcards: longest unanswered (1 year)", w.baris, -1,
                         w.jedaMaks, tabel::bawah(100));
            // The bare figure of this line is the plain search's whole time
            // (its pattern new to the copy too).
            tabel::tulis("bills register search with three wildcards: whole (1 year)", w.baris, polos, w.semua,
                         "<=2x the plain search's whole", w.semua <= 2 * polos);
        }
    }

    if (jalan("search") || jalan("copy")) {
        // Another copy of the program on the same file (a second connection)
        // pays one bill between two searches, as at a counter where two
        // copies take payments; then a later search with nothing between.
        db::Conn lain;
        const auto sandi = BacaKunciDatabase(KunciPercobaan(1, path));
        if (!sandi || !lain.buka(path, *sandi)) {
            std::fprintf(stderr, "another copy: %s\n", qPrintable(lain.error()));
            return 1;
        }
        db::Stmt belum = lain.prepare(QStringLiteral("SELECT PelangganKode, Kode FROM MasterTagihan "
                                                     "WHERE Status = ? ORDER BY rowid LIMIT ?"));
        std::vector<std::pair<QString, QString>> tagihanBelum;
        if (belum.bindSemua({payment::kStatusBelumLunas, 6 * kKali}))
            while (belum.next()) tagihanBelum.emplace_back(belum.value(0).toString(), belum.value(1).toString());
        belum = db::Stmt();
        // At the counter each search is of another customer: no answers of
        // its pattern are kept from the search before. The same code again
        // as well, for what the page cache alone costs.
        int nomor = 0;
        auto cariBaru = [&] {
            cariDenganEnter(f, QStringLiteral("PLG%1").arg(1234 + 111 * ++nomor, 6, 10, QLatin1Char('0')));
        };
        auto cari = [&] { cariDenganEnter(f, QStringLiteral("PLG001234")); };
        ukurIsi(app, f, cari);  // the copy made
        std::size_t berikut = 0;
        int lunas = 0;
        // A payment of the next unpaid bill by the copy `oleh`.
        auto bayarOleh = [&](db::Conn& oleh) {
            while (berikut < tagihanBelum.size()) {
                const auto& [pelanggan, kode] = tagihanBelum[berikut++];
                const auto r = payment::BayarTagihan(oleh, {pelanggan, kode, QStringLiteral("100000000"), QDate(2024, 12, 20)});
                if (r.status != payment::StatusBayar::Lunas) continue;
                ++lunas;
                return;
            }
        };
        auto bayar = [&] { bayarOleh(lain); };
        // The run with the shortest longest gap (as ukurTerbaik); the
        // payment before each run is not timed.
        auto setelahBayar = [&](const std::function<void()>& mulai, std::string* runs,
                                const std::function<void()>& simpan = {}) {
            UkurIsi terbaik;
            terbaik.jedaMaks = 1e300;
            for (int k = 0; k < kKali; ++k) {
                simpan ? simpan() : bayar();
                const UkurIsi u = ukurIsi(app, f, mulai);
                if (u.jedaMaks < terbaik.jedaMaks) terbaik = u;
                *runs += (k ? ", " : "") + std::to_string(static_cast<long>(u.semua + 0.5)) + " ms (gap " +
                         std::to_string(static_cast<long>(u.jedaMaks + 0.5)) + ")";
            }
            return terbaik;
        };
        std::string runsBayar, runsLagi, runsSama, runsSamaLagi;
        const UkurIsi setelah = setelahBayar(cariBaru, &runsBayar);
        const UkurIsi lagi = ukurTerbaik(app, f, cariBaru, &runsLagi);
        ukurIsi(app, f, cari);  // this code's answers in the copy
        const UkurIsi sama = setelahBayar(cari, &runsSama);
        const UkurIsi samaLagi = ukurTerbaik(app, f, cari, &runsSamaLagi);
        // A commit elsewhere that changes no bill: what SQLite itself costs
        // the search (it drops its cache of the file's pages on another
        // connection's commit, and the scan reads and decrypts them again).
        UkurIsi tanpaTagihan;
        tanpaTagihan.semua = 1e300;
        for (int k = 0; k < kKali; ++k) {
            if (!lain.exec(QStringLiteral("UPDATE MasterUser SET Nama = Nama WHERE rowid = -1")) ||
                !lain.exec(QStringLiteral("INSERT INTO Pengaturan (Kode) VALUES ('bench')")) ||
                !lain.exec(QStringLiteral("DELETE FROM Pengaturan WHERE Kode = 'bench'")))
                std::fprintf(stderr, "another copy: %s\n", qPrintable(lain.error()));
            const UkurIsi u = ukurIsi(app, f, cari);
            if (u.semua < tanpaTagihan.semua) tanpaTagihan = u;
        }
        std::printf("search of the same code after another copy's commit that changes no bill: whole %.1f ms, "
                    "longest unanswered %.1f ms\n",
                    tanpaTagihan.semua, tanpaTagihan.jedaMaks);
        std::printf("search after another copy's save: whole %.1f ms, longest unanswered %.1f ms (runs: %s); "
                    "a later search: whole %.1f ms (runs: %s)\n",
                    setelah.semua, setelah.jedaMaks, runsBayar.c_str(), lagi.semua, runsLagi.c_str());
        std::printf("the same code again after another copy's save: whole %.1f ms (runs: %s); "
                    "later: whole %.1f ms (runs: %s); %d paid\n",
                    sama.semua, runsSama.c_str(), samaLagi.semua, runsSamaLagi.c_str(), lunas);
        char target[64];
        std::snprintf(target, sizeof target, "<=2x a later search (%.1f ms)", lagi.semua);
        tabel::tulis("bills register search after another copy's save, in-process: whole (1 year)", setelah.baris, -1,
                     setelah.semua, target, lunas == 2 * kKali && setelah.semua <= 2 * lagi.semua);
        tabel::baris("bills register search after another copy's save, in-process: longest unanswered (1 year)", setelah.baris,
                     -1, setelah.jedaMaks, tabel::bawah(100));
        tabel::baris("bills register search of the same code again after another copy's save, in-process: whole "
                     "(bare: later)", sama.baris, samaLagi.semua, sama.semua, tabel::tanpa());

        // This copy's own save (a payment at this very counter) between two
        // searches: the search after it reads again only the bill it wrote.
        std::string runsSendiri, runsSendiriLagi;
        const int lunasSebelum = lunas;
        const UkurIsi sendiri = setelahBayar(cariBaru, &runsSendiri, [&] { bayarOleh(*G::Conn); });
        const UkurIsi sendiriLagi = ukurTerbaik(app, f, cariBaru, &runsSendiriLagi);
        std::printf("search after this copy's own save: whole %.1f ms, longest unanswered %.1f ms (runs: %s); "
                    "a later search: whole %.1f ms (runs: %s); %d paid\n",
                    sendiri.semua, sendiri.jedaMaks, runsSendiri.c_str(), sendiriLagi.semua, runsSendiriLagi.c_str(),
                    lunas - lunasSebelum);
        std::snprintf(target, sizeof target, "<=2x a later search (%.1f ms)", sendiriLagi.semua);
        tabel::tulis("bills register search after this copy's own save: whole (1 year)", sendiri.baris, -1,
                     sendiri.semua, target, lunas - lunasSebelum == kKali && sendiri.semua <= 2 * sendiriLagi.semua);

        // A save refused at this counter (a region's code typed again on
        // the list family's entry form) between two searches: it wrote
        // nothing, and the search after it reads no bill again.
        const QString kodeWilayah =
            G::Conn->scalar(QStringLiteral("SELECT Kode FROM MasterWilayah ORDER BY rowid LIMIT 1"))
                .value_or(QVariant())
                .toString();
        masters::PermintaanSimpan tolak;
        tolak.tabel = QStringLiteral("MasterWilayah");
        tolak.isian = {{QStringLiteral("Kode"), kodeWilayah}, {QStringLiteral("Nama"), QStringLiteral("Bench")}};
        int ditolak = 0;
        std::string runsTolak, runsTolakLagi;
        const UkurIsi setelahTolak = setelahBayar(cariBaru, &runsTolak, [&] {
            ditolak += masters::simpanBarisDaftar(*G::Conn, tolak).status == masters::StatusSimpanBaris::KodeDipakai;
        });
        const UkurIsi tolakLagi = ukurTerbaik(app, f, cariBaru, &runsTolakLagi);
        std::printf("search after a refused save: whole %.1f ms, longest unanswered %.1f ms (runs: %s); "
                    "a later search: whole %.1f ms (runs: %s); %d refused\n",
                    setelahTolak.semua, setelahTolak.jedaMaks, runsTolak.c_str(), tolakLagi.semua,
                    runsTolakLagi.c_str(), ditolak);
        std::snprintf(target, sizeof target, "<=2x a later search (%.1f ms)", tolakLagi.semua);
        tabel::tulis("bills register search after a refused save: whole (1 year)", setelahTolak.baris, -1,
                     setelahTolak.semua, target, ditolak == kKali && setelahTolak.semua <= 2 * tolakLagi.semua);
    }

    if (jalan("xlsx")) {
        // The screen's export (count, progress, file) of every bill.
        f->TxtTahunBulan->setEditText(QStringLiteral("SEMUA"));
        long n = 0;
        const double kita = terbaik([&] {
            f->Eksport();
            QFile::remove(f->fileEksportTerakhir());
        });
        n = bareKueri(masters::sqlEksport(a), {});
        const double bare = terbaik([&] { bareXlsx(a, dir.filePath(QStringLiteral("bare.xlsx"))); });
        baris("xlsx export (46 columns)", n, bare, kita);
        tabel::baris("bills register: xlsx export, 46 columns", n, bare, kita, tabel::kaliBare(1.5));
    }

    if (jalan("html")) {
        // The page of every row the list shows.
        isi();
        double kita = 1e300;
        long tumbuh = 0;
        for (int k = 0; k < kKali; ++k) {
            ulangPuncak();
            const long sebelum = statusKb("VmRSS:");
            QElapsedTimer t;
            t.start();
            f->EksportHTML();
            kita = std::min(kita, ms(t));
            tumbuh = std::max(tumbuh, statusKb("VmHWM:") - sebelum);
        }
        const long kb = static_cast<long>(QFileInfo(f->fileEksportTerakhir()).size() / 1024);
        std::printf("%-34s %9.1f ms   page %ld kB   peak memory +%ld kB   rows %d\n",
                    "html page (stream)", kita, kb, tumbuh, f->model->rowCount());
        // A whole-page string would take about twice the page.
        tabel::tulis("bills register: html page as a stream", f->model->rowCount(), -1, kita,
                     "<2000 ms, memory below page/4", kita < 2000 && tumbuh < kb / 4);
    }
    delete f;
    app.processEvents();
    const QString path3 = qEnvironmentVariable("VANDREL_SEED_DB3");
    if (jalan("search") && !path3.isEmpty() && QFileInfo::exists(path3)) {
        // Three years, the same search: opened in place (the start-up's
        // repair adds once what the seed tool does not make).
        G::Conn = std::make_shared<db::Conn>();
        QString pesan3;
        if (!seed::BukaAtauBuat(path3, &pesan3)) {
            std::fprintf(stderr, "three-year database: %s\n", qPrintable(pesan3));
            return 1;
        }
        auto* g = layarBaru(app);
        const long tagihan3 = bareKueri(masters::sqlIsi(a), {});
        const double bare3 = terbaik([&] { bareKueri(masters::sqlPencarian(a), {QStringLiteral("PLG001234")}); });
        std::string runs;
        const UkurIsi u3 =
            ukurTerbaik(app, g, [&] { cariDenganEnter(g, QStringLiteral("PLG001234")); }, &runs);
        const double perBaris1 = perBarisCari1, perBaris3 = u3.semua / std::max(1L, tagihan3);
        std::printf("search in steps (3 years): whole %.1f ms, longest unanswered %.1f ms, %ld bills searched; "
                    "per bill %.2f us against %.2f us at one year (%.2fx)\n",
                    u3.semua, u3.jedaMaks, tagihan3, perBaris3 * 1000, perBaris1 * 1000, perBaris3 / perBaris1);
        // The first search reads every bill into the copy of searched text.
        std::printf("  runs: %s; copy of searched text %.1f MB, SQLite's pages %.1f MB (cache %lld KiB), "
                    "process %.0f MB\n",
                    runs.c_str(), static_cast<double>(G::Conn->memoriSalinanCari()) / 1e6,
                    static_cast<double>(db::memoriSqlite()) / 1e6,
                    static_cast<long long>(db::cacheKiB(QFileInfo(path3).size())),
                    static_cast<double>(statusKb("VmRSS:")) / 1024.0);
        tabel::baris("bills register search: longest unanswered (3 years)", u3.baris, bare3, u3.jedaMaks,
                     tabel::bawah(100));
        tabel::tulis("bills register search: whole (3 years)", tagihan3, bare3, u3.semua,
                     "<=1.5x the 1-year time per bill", perBaris3 <= 1.5 * perBaris1);
        delete g;
    }
    Shell::setInstance(nullptr);
    return 0;
}
