// The list screens as the operator opens them, at one and at three years of
// bills: the real main window (offscreen) on the seed database, an operator
// logged in, the ribbon button clicked with the mouse, until the list has
// painted its first rows and until the whole list is in; meanwhile a timer
// ticking every 2 ms records the longest time the window did not answer.
// Then every screen open: the memory, and closing the main window.
//
// The memory: the resident size with every screen open after a search of
// TAGIHAN and one refresh, and the lists' share a listed row (the growth over the start
// less SQLite's own). Closing: from the window's close to its screens and
// the connection gone, one backup program in the program folder.
//
// Every run is a new process (a new connection, nothing read yet), kept on
// one processor; each
// figure is the median of the runs (5, or VANDREL_BENCH_KALI). Beside each
// figure: the list's bare query (every cell read as text) on a new
// connection, in the same process just before.
//
//   bench_screens                       every size and workload
//   bench_screens --anak SEED WORKLOAD  one run (what the above starts)
//
// The seeds: VANDREL_SEED_DB (1 year) and VANDREL_SEED_DB3 (3 years), as
// bench/run makes them. They are opened in place, not copied (a copy of the
// three-year file per run would cost more than the runs): the start-up's
// table repair adds, once, what the seed tool does not make, and the first
// run adds the operator every run logs in as (through the login window,
// with every right); nothing else is written.
#include "billing/ccmastertagihan.h"
#include "billing/datatagihan.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "core/skema.h"
#include "core/startup.h"
#include "layar.h"
#include "masters/families/datadaftar.h"
#include "masters/families/formdaftar.h"
#include "payment/ccpembayarantagihan.h"
#include "payment/daftarbayar.h"
#include "platform/apppaths.h"
#include "platform/db.h"
#include "platform/jam.h"
#include "platform/pesan.h"
#include "ribbonuji.h"
#include "shell/admin/logikaadmin.h"
#include "shell/daftarlayar.h"
#include "shell/frmlogin.h"
#include "shell/frmutama.h"
#include "bantu.h"
#include "tabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

using bench::ms;

// ------------------------------------------------------------ one run

long rssKb() { return bench::statusKb("VmRSS:"); }

void hasil(const char* kunci, double nilai) {
    std::printf("HASIL\t%s\t%.3f\n", kunci, nilai);
    std::fflush(stdout);
}

// The bare query on a connection of its own: every cell read as text.
double bare(const QString& sql, long* rows) {
    auto c = std::make_shared<db::Conn>();
    G::Conn = c;  // not the program's: Koneksi opens anew
    bench::lapor(Koneksi(), "Koneksi");
    QElapsedTimer t;
    t.start();
    db::Stmt st = G::Conn->prepare(sql);
    long n = 0;
    const int k = st.columnCount();
    while (st.next()) {
        for (int i = 0; i < k; ++i) {
            int len = 0;
            (void)st.teksMentah(i, &len);
        }
        ++n;
    }
    const double w = ms(t);
    *rows = n;
    G::Conn = std::make_shared<db::Conn>();
    return w;
}

// Clicks a ribbon button with the mouse, moving to the tab that holds it.
bool klikRibbon(const QString& id) {
    FrmUtama* u = FrmUtama::aktif();
    if (!u) return false;
    RibbonBar* rb = u->RibbonBar1();
    auto pusat = [rb](ribbon::Bag b, int i) {
        const QPointF c = test::el(*rb, b, i).r.center();
        return QPoint(int(c.x() / 15), int(c.y() / 15));
    };
    int k = test::elemenTombol(*rb, id);
    for (int tab = 0; k == 0 && tab <= rb->model().tabel.TabCount; ++tab) {
        if (!rb->model().bagian.cari(ribbon::Bag::TabMouse, tab)) continue;
        QTest::mouseClick(rb, Qt::LeftButton, {}, pusat(ribbon::Bag::TabMouse, tab));
        k = test::elemenTombol(*rb, id);
    }
    if (k == 0) return false;
    QTest::mouseClick(rb, Qt::LeftButton, {}, pusat(ribbon::Bag::ButMouse, k));
    return true;
}

// Whether a model shows data (not the blank rows of an empty list).
bool adaData(const QAbstractItemModel* m) {
    return m && m->rowCount() > 0 && !m->index(0, 1).data().toString().isEmpty();
}

// Watches one list screen from a moment on: the first paint of its list
// with rows of data, the moment the list holds every row, and the longest
// gap between the ticks of a 2 ms timer (the window not answering).
class Pengamat : public QObject {
    Q_OBJECT
public:
    Pengamat() {
        detak_.setTimerType(Qt::PreciseTimer);
        detak_.setInterval(2);
        connect(&detak_, &QTimer::timeout, this, &Pengamat::detak);
        qApp->installEventFilter(this);
    }
    ~Pengamat() override { qApp->removeEventFilter(this); }

    // From now on, for the screen named `layar` and a list of `harap` rows.
    void mulai(const QString& layar, long harap) {
        layar_ = layar;
        harap_ = harap;
        digambar_ = penuh_ = -1;
        celah_ = 0;
        if (dengar_) disconnect(dengar_);
        dengar_ = {};
        jam_.start();
        terakhir_ = 0;
        detak_.start();
        detak();  // a screen already open is listened to before the click
    }
    // Runs the event loop until both moments were seen (or a minute passed).
    bool tunggu() {
        QElapsedTimer batas;
        batas.start();
        while ((digambar_ < 0 || penuh_ < 0) && batas.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        detak_.stop();
        return digambar_ >= 0 && penuh_ >= 0;
    }
    double digambar() const { return digambar_; }
    double penuh() const { return penuh_; }
    double celah() const { return celah_; }

private slots:
    void siap() {
        if (penuh_ < 0 && penuhSekarang()) {
            penuh_ = ms(jam_);
            // The last slice ends here: its gap counts too.
            celah_ = std::max(celah_, penuh_ - terakhir_);
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (digambar_ >= 0 || menggambar_ || e->type() != QEvent::Paint || !o->isWidgetType()) return false;
        auto* vp = static_cast<QWidget*>(o);
        QAbstractItemView* v = daftar();
        if (!v || v->viewport() != vp || !adaData(v->model())) return false;
        // Painted first, then timed.
        menggambar_ = true;
        QCoreApplication::sendEvent(vp, e);
        menggambar_ = false;
        digambar_ = ms(jam_);
        return true;
    }

private:
    QAbstractItemView* daftar() const {
        auto* f = qobject_cast<masters::FormDaftar*>(DaftarLayar::cari(layar_));
        return f ? f->LV1 : nullptr;
    }
    void detak() {
        const double kini = ms(jam_);
        celah_ = std::max(celah_, kini - terakhir_);
        terakhir_ = kini;
        // Once the list is listened to, a tick only keeps the time: the
        // figures time the program, not this watcher.
        if (dengar_ || penuh_ >= 0) return;
        auto* f = qobject_cast<masters::FormDaftar*>(DaftarLayar::cari(layar_));
        if (!f) return;
        // A list that says when its fill has every row in is taken at its
        // word; else the list is in when it holds every row.
        if (!dengar_ && f->metaObject()->indexOfSignal("daftarSiap()") >= 0) {
            dengar_ = connect(f, SIGNAL(daftarSiap()), this, SLOT(siap()));
            return;
        }
        if (!dengar_ && penuhSekarang()) penuh_ = kini;
    }
    bool penuhSekarang() const {
        QAbstractItemView* v = daftar();
        return v && adaData(v->model()) && v->model()->rowCount() >= harap_;
    }

    QTimer detak_;
    QElapsedTimer jam_;
    QString layar_;
    long harap_ = 0;
    double digambar_ = -1, penuh_ = -1, celah_ = 0, terakhir_ = 0;
    bool menggambar_ = false;
    QMetaObject::Connection dengar_;
};

// Watches the payments register as it opens from the ribbon: the first
// paint of the screen after the click, and the longest gap between the
// ticks of a 2 ms timer until its list is in and its customer-code box
// holds every code. The time from the click to that paint counts as a gap
// (the operator sees nothing happen).
class PengamatBuka : public QObject {
public:
    PengamatBuka() {
        detak_.setTimerType(Qt::PreciseTimer);
        detak_.setInterval(2);
        connect(&detak_, &QTimer::timeout, this, [this] { detak(); });
        qApp->installEventFilter(this);
    }
    ~PengamatBuka() override { qApp->removeEventFilter(this); }

    // Clicks `id` and watches until the register lists `baris` rows (or a
    // minute passed) and its box holds `kode` entries. False when not seen.
    bool ukur(const QString& id, long baris, long kode) {
        harap_ = baris;
        harapKode_ = kode;
        jam_.start();
        terakhir_ = 0;
        detak_.start();
        if (!klikRibbon(id)) return false;
        // The click's own work (the screen made and shown) ends here.
        celah_ = std::max(celah_, ms(jam_) - terakhir_);
        terakhir_ = ms(jam_);
        QElapsedTimer batas;
        batas.start();
        while ((tampil_ < 0 || selesai_ < 0) && batas.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        detak_.stop();
        return tampil_ >= 0 && selesai_ >= 0;
    }
    double tampil() const { return tampil_; }
    double selesai() const { return selesai_; }
    double celah() const { return std::max(celah_, tampil_); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (tampil_ >= 0 || menggambar_ || e->type() != QEvent::Paint || !o->isWidgetType()) return false;
        QWidget* layar = DaftarLayar::cari(QStringLiteral("CcPembayaranTagihan"));
        auto* w = static_cast<QWidget*>(o);
        if (!layar || (w != layar && !layar->isAncestorOf(w))) return false;
        // Painted first, then timed.
        menggambar_ = true;
        QCoreApplication::sendEvent(w, e);
        menggambar_ = false;
        tampil_ = ms(jam_);
        return true;
    }

private:
    void detak() {
        const double kini = ms(jam_);
        celah_ = std::max(celah_, kini - terakhir_);
        terakhir_ = kini;
        if (selesai_ >= 0) return;
        auto* r = qobject_cast<payment::CcPembayaranTagihan*>(DaftarLayar::cari(QStringLiteral("CcPembayaranTagihan")));
        if (r && !r->sedangMengisi() && r->model->rowCount() >= harap_ && r->TxtMasterPelangganKode->count() >= harapKode_)
            selesai_ = kini;
    }

    QTimer detak_;
    QElapsedTimer jam_;
    long harap_ = 0, harapKode_ = 0;
    double tampil_ = -1, selesai_ = -1, celah_ = 0, terakhir_ = 0;
    bool menggambar_ = false;
};

// Lets the event loop run for `msec`.
void jalan(int msec) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msec) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Waits until the list screen `nama` holds `harap` rows.
bool tungguPenuh(const QString& nama, long harap) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        auto* f = qobject_cast<masters::FormDaftar*>(DaftarLayar::cari(nama));
        if (f && !f->TimerLoad->isActive() && adaData(f->model) && f->model->rowCount() >= harap) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

void klikTanggal(QCheckBox* k) { QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(8, k->height() / 2)); }

// The operator the runs log in as, with every right: added to the seed
// once (the seed tool makes no users).
const QString kOperator = QStringLiteral("OPERATOR");
const QString kSandi = QStringLiteral("loket-air-1");

bool siapkanOperator() {
    G::Conn = std::make_shared<db::Conn>();
    if (!Koneksi()) return false;
    if (!admin::BacaUser(*G::Conn, kOperator)) {
        admin::DataUser d;
        d.kode = kOperator;
        d.nama = kOperator;
        d.hak.fill(true);
        if (admin::TambahUser(*G::Conn, d, kSandi) != admin::HasilSimpan::Tersimpan) return false;
    }
    G::Conn = std::make_shared<db::Conn>();
    return true;
}

// Logs in through the login window as the operator would: the name, the
// password and Enter. The main window it opens.
FrmUtama* masuk() {
    FrmLogin* l = FrmLogin::aktif();
    if (!l) return nullptr;
    l->TxtNama()->setEditText(kOperator);
    QTest::keyClicks(l->TxtPassword(), kSandi);
    QTest::keyClick(l->TxtPassword(), Qt::Key_Return);
    QElapsedTimer t;
    t.start();
    while (!FrmUtama::aktif() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return FrmUtama::aktif();
}

int satuRun(const QString& seed, const QString& kerja) {
    QTemporaryDir home;
    AppPaths::setOverride(home.path());
    Pesan::setHandler([](const PesanPermintaan& p) {
        std::fprintf(stderr, "pesan: %s\n", qPrintable(p.teks));
        return PesanJawab::Ok;
    });
    {
        QFile ini(home.filePath(QStringLiteral("database.ini")));
        if (!ini.open(QIODevice::WriteOnly)) return 1;
        ini.write(seed.toUtf8() + "\r\n");
    }
    // One backup program in the program folder, started as the window closes.
    {
        QFile p(home.filePath(QStringLiteral("AutoBackupD.exe")));
        if (!p.open(QIODevice::WriteOnly)) return 1;
        p.write("#!/bin/sh\nexit 0\n");
        p.close();
        p.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    G::LokasiDatabase = seed;
    long nTagihan = 0, nBayar = 0;
    const double bareTagihan = bare(masters::sqlIsi(billing::anggotaCcMasterTagihan()), &nTagihan);
    const double bareBayar = bare(masters::sqlIsi(payment::AnggotaPembayaranTagihan()), &nBayar);
    // Today is the last day paid: the register's first 30 days hold payments.
    {
        G::Conn = std::make_shared<db::Conn>();
        bench::lapor(Koneksi(), "Koneksi");
        const auto v = G::Conn->scalar(QStringLiteral("SELECT max(Tanggal) FROM PembayaranTagihan"));
        const QDate akhir = QDate::fromString(v ? v->toString().left(10) : QString(), Qt::ISODate);
        if (akhir.isValid()) Jam::setSumber([akhir] { return QDateTime(akhir, QTime(12, 0)); });
        G::Conn = std::make_shared<db::Conn>();
    }

    if (!siapkanOperator()) return 1;
    // The tables and indexes as the program's repair makes them (an index
    // added since the seed was made is made once, here).
    {
        G::Conn = std::make_shared<db::Conn>();
        if (!Koneksi() || !PerbaikiSemuaTabel()) return 1;
        G::Conn = std::make_shared<db::Conn>();
    }
    DaftarSemuaLayar();
    MulaiProgram();
    FrmUtama* u = masuk();
    if (!u) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    jalan(200);
    const long awalKb = rssKb();
    const qint64 awalSqlite = db::memoriSqlite();
    Pengamat p;
    auto ukur = [&](const char* id, const char* layar, long harap, double b) {
        p.mulai(QString::fromLatin1(layar), harap);
        if (!klikRibbon(QString::fromLatin1(id)) || !p.tunggu()) return false;
        hasil("bare", b);
        hasil("digambar", p.digambar());
        hasil("penuh", p.penuh());
        hasil("celah", p.celah());
        hasil("baris", static_cast<double>(harap));
        return true;
    };
    if (kerja == QLatin1String("tagihan")) return ukur("MasterTagihan", "CcMasterTagihan", nTagihan, bareTagihan) ? 0 : 1;
    if (kerja == QLatin1String("inputmeter")) return ukur("inputmeter", "CcMasterTagihan", nTagihan, bareTagihan) ? 0 : 1;
    if (kerja == QLatin1String("pembayaranbuka")) {
        // The 30 days' list and the codes the box will hold ("SEMUA" first).
        G::Conn = std::make_shared<db::Conn>();
        bench::lapor(Koneksi(), "Koneksi");
        const QDate hari = Jam::hariIni();
        const long n30 = G::Conn->scalar(QStringLiteral("SELECT count(*) FROM PembayaranTagihan WHERE Faktur <> '' "
                                                        "AND Tanggal >= ? AND Tanggal <= ?"),
                                         {payment::BatasTanggal(hari.addDays(-30)), payment::BatasTanggal(hari)})
                             ->toLongLong();
        const long kode = 1 + G::Conn->scalar(QStringLiteral("SELECT count(DISTINCT MasterPelangganKode) "
                                                             "FROM PembayaranTagihan"))
                                  ->toLongLong();
        G::Conn = std::make_shared<db::Conn>();
        jalan(100);
        PengamatBuka b;
        if (!b.ukur(QStringLiteral("PembayaranTagihan"), n30, kode)) return 1;
        hasil("bare", -1);
        hasil("digambar", b.tampil());
        hasil("penuh", b.selesai());
        hasil("celah", b.celah());
        hasil("baris", static_cast<double>(n30));
        return 0;
    }
    if (kerja == QLatin1String("pembayaran")) {
        if (!klikRibbon(QStringLiteral("PembayaranTagihan"))) return 1;
        auto* reg = qobject_cast<payment::CcPembayaranTagihan*>(DaftarLayar::cari(QStringLiteral("CcPembayaranTagihan")));
        if (!reg || !tungguPenuh(QStringLiteral("CcPembayaranTagihan"), 1)) return 1;
        jalan(100);
        p.mulai(QStringLiteral("CcPembayaranTagihan"), nBayar);
        // The list before the untick is the 30 days': data already.
        klikTanggal(reg->OpsiFilterTanggal);
        if (!p.tunggu()) return 1;
        hasil("bare", bareBayar);
        hasil("digambar", p.digambar());
        hasil("penuh", p.penuh());
        hasil("celah", p.celah());
        hasil("baris", static_cast<double>(nBayar));
        return 0;
    }
    if (kerja != QLatin1String("semua")) return 2;
    // Every screen of the ribbon, each list full, then a search and one refresh.
    for (const char* id : {"MasterWilayah", "MasterGolongan", "MasterPelanggan", "inputmeter", "MasterTagihan",
                           "PembayaranTagihan"})
        if (!klikRibbon(QString::fromLatin1(id))) return 1;
    auto* reg = qobject_cast<payment::CcPembayaranTagihan*>(DaftarLayar::cari(QStringLiteral("CcPembayaranTagihan")));
    if (!reg || !tungguPenuh(QStringLiteral("CcPembayaranTagihan"), 1)) return 1;
    klikTanggal(reg->OpsiFilterTanggal);
    const long nPelanggan = G::Conn->scalar(QStringLiteral("SELECT count(*) FROM MasterPelanggan"))->toLongLong();
    if (!tungguPenuh(QStringLiteral("CcPembayaranTagihan"), nBayar) ||
        !tungguPenuh(QStringLiteral("CcMasterTagihan"), nTagihan) ||
        !tungguPenuh(QStringLiteral("AdMasterPelanggan"), nPelanggan))
        return 1;
    auto* tagihan = qobject_cast<masters::FormDaftar*>(DaftarLayar::cari(QStringLiteral("CcMasterTagihan")));
    // A search of every bill (its copy of the searched text stays with the
    // connection), then the whole list again.
    tagihan->TxtCari->setFocus();
    QTest::keyClicks(tagihan->TxtCari, QStringLiteral("PLG001234"));
    QTest::keyClick(tagihan->TxtCari, Qt::Key_Return);
    if (!tagihan->tuntaskanIsi()) return 1;
    jalan(300);
    hasil("salinan", static_cast<double>(G::Conn->memoriSalinanCari()) / 1e6);
    QTest::mouseClick(tagihan->CmdRefresh, Qt::LeftButton, {}, tagihan->CmdRefresh->rect().center());
    jalan(300);
    if (!tungguPenuh(QStringLiteral("CcMasterTagihan"), nTagihan)) return 1;
    jalan(300);
    const long kb = rssKb();
    hasil("memori", kb / 1024.0);
    hasil("tumbuh", static_cast<double>(kb - awalKb));
    // The lists' own share: the growth less SQLite's (its page cache).
    hasil("sqlite", static_cast<double>(db::memoriSqlite() - awalSqlite) / 1024.0);
    hasil("baris", static_cast<double>(nTagihan + nBayar + nPelanggan));
    // Closing: the window, its screens and the connection, as the program ends.
    QElapsedTimer t;
    t.start();
    u->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    G::Conn = std::make_shared<db::Conn>();
    hasil("tutup", ms(t));
    return 0;
}

// ------------------------------------------------------------ the table

using Angka = std::map<std::string, std::vector<double>>;

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs `kali` processes of one workload and gathers their figures.
Angka kumpulkan(const QString& seed, const char* kerja, int kali) {
    Angka a;
    for (int i = 0; i < kali; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--anak"), seed, QString::fromLatin1(kerja)});
        p.waitForFinished(600000);
        const QList<QByteArray> baris = p.readAllStandardOutput().split('\n');
        if (p.exitCode() != 0) std::fprintf(stderr, "%s run %d: exit %d\n", kerja, i + 1, p.exitCode());
        for (const QByteArray& b : baris) {
            const QList<QByteArray> f = b.split('\t');
            if (f.size() == 3 && f[0] == "HASIL") a[f[1].toStdString()].push_back(f[2].toDouble());
        }
    }
    return a;
}

void daftarBaris(const std::string& nama, const char* ukuran, const Angka& a) {
    if (!a.count("digambar")) {
        std::printf("%s (%s): no figures\n", nama.c_str(), ukuran);
        return;
    }
    const long rows = static_cast<long>(median(a.at("baris")));
    const double b = median(a.at("bare"));
    std::printf("%-40s %-7s first rows %8.1f ms  whole %8.1f ms  bare %8.1f ms  longest gap %8.1f ms\n",
                nama.c_str(), ukuran, median(a.at("digambar")), median(a.at("penuh")), b,
                median(a.at("celah")));
    const std::string akhir = std::string(" (") + ukuran + ")";
    std::string teks = nama + ": first rows drawn" + akhir;
    tabel::baris(teks.c_str(), rows, b, median(a.at("digambar")), tabel::bawah(200));
    teks = nama + ": whole list in" + akhir;
    tabel::baris(teks.c_str(), rows, b, median(a.at("penuh")), tabel::kaliBare(1.5));
    teks = nama + ": longest time not answering" + akhir;
    tabel::baris(teks.c_str(), rows, -1, median(a.at("celah")), tabel::bawah(100));
}

// The payments register opened from the ribbon: shown, everything read,
// and the longest time not answering (the wait for the first paint
// included).
void bukaBaris(const char* ukuran, const Angka& a) {
    if (!a.count("celah")) {
        std::printf("PEMBAYARAN opened from the ribbon (%s): no figures\n", ukuran);
        return;
    }
    const long rows = static_cast<long>(median(a.at("baris")));
    std::printf("%-40s %-7s shown %8.1f ms  list and codes in %8.1f ms  longest gap %8.1f ms\n",
                "PEMBAYARAN opened from the ribbon", ukuran, median(a.at("digambar")), median(a.at("penuh")),
                median(a.at("celah")));
    const std::string teks =
        std::string("PEMBAYARAN opened from the ribbon: longest time not answering (") + ukuran + ")";
    tabel::baris(teks.c_str(), rows, -1, median(a.at("celah")), tabel::bawah(100));
}

int tabelSemua() {
    const int kali = std::max(1, qEnvironmentVariableIntValue("VANDREL_BENCH_KALI") > 0
                                     ? qEnvironmentVariableIntValue("VANDREL_BENCH_KALI")
                                     : 5);
    const std::pair<const char*, const char*> seeds[] = {{"1 year", "VANDREL_SEED_DB"},
                                                         {"3 years", "VANDREL_SEED_DB3"}};
    for (const auto& [ukuran, env] : seeds) {
        const QString seed = qEnvironmentVariable(env);
        if (seed.isEmpty() || !QFile::exists(seed)) {
            std::printf("%s: no seed (%s)\n", ukuran, env);
            continue;
        }
        daftarBaris("TAGIHAN opened from the ribbon", ukuran, kumpulkan(seed, "tagihan", kali));
        daftarBaris("INPUT METER opened from the ribbon", ukuran, kumpulkan(seed, "inputmeter", kali));
        daftarBaris("PEMBAYARAN unticked", ukuran, kumpulkan(seed, "pembayaran", kali));
        bukaBaris(ukuran, kumpulkan(seed, "pembayaranbuka", kali));
        const Angka a = kumpulkan(seed, "semua", std::max(1, (kali + 1) / 2));
        if (!a.count("memori")) {
            std::printf("every screen open (%s): no figures\n", ukuran);
            continue;
        }
        const double mb = median(a.at("memori"));
        const double kbBaris =
            (median(a.at("tumbuh")) - median(a.at("sqlite"))) / std::max(1.0, median(a.at("baris")));
        const bool tiga = std::strcmp(ukuran, "3 years") == 0;
        std::printf("every screen open %-7s memory %.0f MB (SQLite's pages %.0f MB; the bills search's copy %.1f MB; "
                    "the lists %.3f kB a listed row)  closing %.1f ms\n",
                    ukuran, mb, median(a.at("sqlite")) / 1024.0, a.count("salinan") ? median(a.at("salinan")) : -1.0,
                    kbBaris, median(a.at("tutup")));
        std::string teks = std::string("every screen open: memory MB (") + ukuran + ")";
        tabel::tulis(teks.c_str(), static_cast<long long>(median(a.at("baris"))), -1, mb,
                     tiga ? "<400 MB and <0.4 kB a listed row" : "<0.4 kB a listed row",
                     (!tiga || mb < 400) && kbBaris < 0.4);
        teks = std::string("closing with every screen open (") + ukuran + ")";
        tabel::baris(teks.c_str(), 0, -1, median(a.at("tutup")), tabel::bawah(200));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--anak") == 0) {
        bench::satuProsesor();
        return satuRun(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]));
    }
    return tabelSemua();
}

#include "bench_screens.moc"
