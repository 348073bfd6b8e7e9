// The bill computation tick, the customer lookup by code, the month list, the save of a
// reading, the customer picker's opening and search, the meter entry
// screen's save from the click to the locked screen and a receipt printed to
// PDF, on a database of 20,000 customers × 12 months of bills made by the
// seed tool. Prints our figure beside the bare one (the same work without our
// layers), and a table line for each target.
//
//   build/bench/meterentry/bench_meterentry [DB_PATH]   (an existing seeded file, else
//   a copy of the VANDREL_SEED_DB file, else a new one seeded here)
#include "billing/ccmastertagihan.h"
#include "billing/ccmeterinputadd.h"
#include "billing/hitung.h"
#include "billing/simpan.h"
#include "billing/struk.h"
#include "controls/widgets/glossbutton.h"
#include "core/angka.h"
#include "core/global.h"
#include "platform/apppaths.h"
#include "masters/families/layarbernama.h"
#include "seed.h"
#include "bantu.h"
#include "tabel.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <optional>
#include <cstdio>
#include <vector>

using namespace vandrel;

namespace {

double sekarangUs(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1000.0; }

QString kode(int i) { return QStringLiteral("PLG%1").arg(i + 1, 6, 10, QLatin1Char('0')); }

void tick() {
    billing::Tarif t;
    const char* b[] = {"10", "20", "30", "40", "40"};
    const char* h[] = {"1000", "1500", "2000", "2500", "3000"};
    for (int k = 0; k < 5; ++k) t.batas[k] = b[k], t.harga[k] = h[k];
    t.beban = "5000", t.sumbangan = "1000";
    const int n = 100000;
    QElapsedTimer e;
    e.start();
    double cek = 0;
    for (int i = 0; i < n; ++i)
        cek += billing::HitungLimaLevel({"1200", QString::number(1200 + i % 60), t}).totalTagihan.size();
    const double kita = sekarangUs(e) / n;
    e.restart();
    volatile double bare = 0;
    for (int i = 0; i < n; ++i) {
        const double v = i % 60, tb[4] = {10, 20, 30, 40}, hg[5] = {1000, 1500, 2000, 2500, 3000};
        double sisa = v, total = 6000, bawah = 0;
        for (int k = 0; k < 5; ++k) {
            const double atas = k < 4 ? tb[k] : 1e300, q = std::min(std::max(sisa, 0.0), atas - bawah);
            total += q * hg[k], sisa -= q, bawah = atas;
        }
        bare = bare + total;
    }
    const double bareUs = sekarangUs(e) / n;
    std::printf("tick (five levels, texts)      : %8.2f us   bare doubles: %8.3f us  [%g]\n", kita, bareUs,
                cek > 0 ? 1.0 : 0.0);
    // A thousand ticks, so that the figure shows in milliseconds: 50 us a tick.
    tabel::baris("meter entry: 1000 computation ticks", 1000, bareUs, kita, tabel::bawah(50));
}

// Returns the bare lookup in microseconds.
double lookup(db::Conn& c, int pelanggan) {
    const int n = 2000;
    QElapsedTimer e;
    e.start();
    int ada = 0;
    for (int i = 0; i < n; ++i) ada += billing::BacaPelanggan(c, kode((i * 7919) % pelanggan)).has_value();
    const double kita = sekarangUs(e) / n;
    db::Stmt st = c.prepare(QStringLiteral("SELECT Nama, Meter FROM MasterPelanggan WHERE Kode = ?"));
    e.restart();
    for (int i = 0; i < n; ++i) {
        bench::lapor(st.bind(1, kode((i * 7919) % pelanggan)), "bind");
        st.next();
        st.reset();
    }
    const double bare = sekarangUs(e) / n;
    std::printf("customer lookup by code        : %8.1f us   bare prepared: %7.1f us  (%d/%d found)\n", kita, bare,
                ada, n);
    return bare;
}

// Returns the bare save in milliseconds.
double simpan(db::Conn& c, int pelanggan, const QDate& bulan) {
    std::vector<double> t;
    for (int i = 0; i < 200; ++i) {
        const auto p = billing::BacaPelanggan(c, kode((i * 97) % pelanggan));
        if (!p) continue;
        QElapsedTimer e;
        e.start();
        const auto h = billing::SimpanBacaan(c, {bulan, bulan, p->kode, p->meter, tulisAngka(bacaAngka(p->meter) + 5)});
        t.push_back(sekarangUs(e) / 1000.0);
        if (!h.ok()) std::fprintf(stderr, "save refused: %s\n", qPrintable(h.pesan));
    }
    std::sort(t.begin(), t.end());
    // Bare: one insert and one update in a transaction of their own.
    QElapsedTimer e;
    e.start();
    for (int i = 0; i < 200; ++i) {
        db::Transaksi tx(c);
        bench::lapor(c.exec(QStringLiteral("INSERT INTO MasterTagihan (Faktur, Kode) VALUES (?, ?)"),
               {QStringLiteral("BARE%1").arg(i), QStringLiteral("BARE%1").arg(i)}), "exec");
        bench::lapor(c.exec(QStringLiteral("UPDATE MasterPelanggan SET Meter = Meter WHERE Kode = ?"), {kode(i)}), "exec");
        bench::lapor(tx.commit(), "commit");
    }
    const double bare = sekarangUs(e) / 1000.0 / 200;
    std::printf("save of a reading (median/max) : %8.2f / %.2f ms   bare insert+update: %.2f ms\n",
                t.empty() ? 0 : t[t.size() / 2], t.empty() ? 0 : t.back(), bare);
    return bare;
}

double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t.empty() ? 0 : t[t.size() / 2];
}

// The picker: made, connection renewed, every customer listed, shown; then
// searches that find one customer and that find them all.
void pemilih() {
    QWidget target;
    auto* kode = new QLineEdit(&target);
    target.show();
    std::vector<double> buka, satu, semua;
    int baris = 0, ketemu = 0;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer e;
        e.start();
        auto* f = masters::FormPilihPelanggan::buka(masters::AnggotaPilihBaku(), {&target, kode, kode, {}});
        buka.push_back(sekarangUs(e) / 1000.0);
        baris = f->model->rowCount();
        f->TxtCari->setText(QStringLiteral("PLG0123"));
        e.restart();
        f->LakukanPencarian();
        satu.push_back(sekarangUs(e) / 1000.0);
        ketemu = f->model->rowCount();
        f->TxtCari->setText(QStringLiteral("PLG"));
        e.restart();
        f->LakukanPencarian();
        semua.push_back(sekarangUs(e) / 1000.0);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Bare: the same rows stepped with their texts read (the picker renewed
    // the shared connection).
    QElapsedTimer e;
    e.start();
    db::Stmt st = ModVariableGlobal::Conn->prepare(QStringLiteral("SELECT Kode, Nama, Alamat, Wilayah, Golongan, Meter FROM MasterPelanggan"));
    int n = 0;
    while (st.next()) {
        int len = 0;
        for (int k = 0; k < 6; ++k) st.teksMentah(k, &len);
        ++n;
    }
    const double bare = sekarangUs(e) / 1000.0;
    std::printf("picker open and fill (%d rows) : %8.1f ms   bare read: %.1f ms\n", baris, median(buka), bare);
    std::printf("picker search, %d found        : %8.1f ms\n", ketemu, median(satu));
    std::printf("picker search, all found       : %8.1f ms\n", median(semua));
    tabel::baris("customer picker: open and fill", baris, bare, median(buka), tabel::bawah(300));
    tabel::baris("customer picker: search, one found", ketemu, -1, median(satu), tabel::bawah(150));
    tabel::baris("customer picker: search, all found", baris, -1, median(semua), tabel::bawah(150));
}

// The meter entry screen: the customer lookup at each keystroke of the code,
// then from the click of SIMPAN to the locked screen (first with no register
// open, then with the bills register open and listing every bill, which the
// save refreshes), then CETAK to a PDF file.
void layar(int pelanggan, const QDate& bulan, const QString& folder, double bareLookupUs, double bareSimpanMs) {
    // The month is emptied first, so that a rerun on the same file saves again.
    bench::lapor(ModVariableGlobal::Conn->exec(QStringLiteral("DELETE FROM MasterTagihan WHERE TahunBulan = ?"),
                                  {billing::TahunBulan(bulan)}), "exec");
    billing::CcMeterInputAdd l;
    l.show();
    l.TxtBulanTagihan->setDate(bulan);

    int ketukan = 0;
    QElapsedTimer e;
    e.start();
    for (int i = 0; i < 200; ++i) {
        const QString k = kode((i * 7919) % pelanggan);
        l.TxtPelangganKode->clear();
        QTest::keyClicks(l.TxtPelangganKode, k);
        ketukan += static_cast<int>(k.size()) + 1;
    }
    const double ketukUs = sekarangUs(e) / ketukan;
    std::printf("screen lookup per keystroke    : %8.1f us   (%d keystrokes, name shown: %s)\n", ketukUs, ketukan,
                qPrintable(l.TxtPelangganNama->text()));
    // A thousand keystrokes, so that the figure shows in milliseconds.
    tabel::baris("meter entry: customer lookup, 1000 keystrokes", pelanggan, bareLookupUs, ketukUs,
                 tabel::bawah(1000));

    std::unique_ptr<masters::FormDaftar> daftar(billing::BuatCcMasterTagihan());
    daftar->TimerLoad->stop();
    daftar->IsiLV1();
    bench::lapor(daftar->tuntaskanIsi(), "tuntaskanIsi");
    const int barisDaftar = daftar->model->rowCount();
    std::vector<double> tanpaDaftar, denganDaftar, struk;
    qputenv("VANDREL_PRINT_PDF", (folder + QStringLiteral("/struk.pdf")).toUtf8());
    for (int i = 0; i < 20; ++i) {
        const bool adaDaftar = i >= 10;
        QWidget* w = daftar.get();
        masters::setPencariLayar([w, adaDaftar](const QString& n) -> QWidget* {
            return adaDaftar && n == QLatin1String("CcMasterTagihan") ? w : nullptr;
        });
        l.TxtPelangganKode->setText(kode((i * 131) % pelanggan));
        l.TxtMeterBaru->setText(tulisAngka(bacaAngka(l.TxtMeterLama->text()) + 7));
        e.restart();
        QTest::mouseClick(l.CmdSimpan, Qt::LeftButton);
        const bool terkunci = !l.CmdSimpan->isEnabled();
        (adaDaftar ? denganDaftar : tanpaDaftar).push_back(sekarangUs(e) / 1000.0);
        if (!terkunci) {
            std::fprintf(stderr, "screen save not locked\n");
            break;
        }
        e.restart();
        QTest::mouseClick(l.CmdCetak, Qt::LeftButton);
        struk.push_back(sekarangUs(e) / 1000.0);
        QTest::mouseClick(l.CmdBaru, Qt::LeftButton);
    }
    masters::setPencariLayar({});
    qunsetenv("VANDREL_PRINT_PDF");
    std::printf("screen save, click to locked   : %8.2f ms with no register, %.2f ms with the register (%d rows)\n",
                median(tanpaDaftar), median(denganDaftar), barisDaftar);
    std::printf("receipt to PDF (CETAK)         : %8.1f ms\n", median(struk));
    tabel::baris("meter entry: save to locked screen, no register", 1, bareSimpanMs, median(tanpaDaftar),
                 tabel::tanpa());
    tabel::baris("meter entry: save to locked screen, register open", barisDaftar, bareSimpanMs,
                 median(denganDaftar), tabel::bawah(100));
    tabel::baris("meter entry: receipt to PDF", 1, -1, median(struk), tabel::bawah(300));
}

void daftarBulan(db::Conn& c, const QDate& bulan) {
    // Best of three each, the first read of the month's pages included in
    // neither (both run once before).
    std::optional<billing::DaftarBulan> d;
    auto kitaF = [&] { d = billing::BacaDaftarBulan(c, bulan); };
    int n = 0;
    auto bareF = [&] {
        db::Stmt st = c.prepare(QStringLiteral("SELECT * FROM MasterTagihan WHERE TahunBulan = ?"));
        bench::lapor(st.bind(1, billing::TahunBulan(bulan)), "bind");
        n = 0;
        while (st.next()) ++n;
    };
    bareF();
    kitaF();
    const double kita = bench::terbaik(3, kitaF);
    const double bare = bench::terbaik(3, bareF);
    std::printf("month list with totals         : %8.1f ms   bare read: %.1f ms  (%zu/%d rows, total %s)\n", kita,
                bare, d ? d->baris.size() : 0, n, d ? qPrintable(d->totalNominal) : "-");
    tabel::baris("three-level entry: month list with totals", n, bare, kita, tabel::kaliBare(2));
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::satuProsesor();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!qEnvironmentVariableIsSet("VANDREL_HOME")) AppPaths::setOverride(dir.path());
    // The shared seed is written to (saves): this bench works on a copy.
    const QString bersama = argc > 1 ? QString() : seed::BerkasBersama(dir.filePath(QStringLiteral("seed")));
    const QString path = argc > 1           ? QString::fromLocal8Bit(argv[1])
                         : bersama.isEmpty() ? dir.filePath(QStringLiteral("data.db"))
                                             : bersama;
    QString pesan;
    if (!seed::BukaAtauBuat(path, &pesan)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(pesan));
        return 1;
    }
    db::Conn& c = *ModVariableGlobal::Conn;
    seed::Opsi o;
    o.pelanggan = 20000;
    o.wilayah = 20;
    o.golongan = 6;
    o.bulan = 12;
    if (bersama.isEmpty()) {
        QElapsedTimer e;
        e.start();
        const seed::Hasil h = seed::Isi(c, o);
        if (!h.ok) {
            std::fprintf(stderr, "seed: %s\n", qPrintable(h.pesan));
            return 1;
        }
        std::printf("seed: %lld bills saved (%lld already there) in %.1f s\n", h.tersimpan, h.ditolak,
                    e.elapsed() / 1000.0);
    }
    tick();
    const double bareLookup = lookup(c, o.pelanggan);
    daftarBulan(c, o.bulanPertama.addMonths(5));
    const double bareSimpan = simpan(c, o.pelanggan, o.bulanPertama.addMonths(o.bulan));
    pemilih();
    layar(o.pelanggan, o.bulanPertama.addMonths(o.bulan + 1), dir.path(), bareLookup, bareSimpan);
    return 0;
}
