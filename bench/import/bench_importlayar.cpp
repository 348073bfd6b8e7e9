// Importing a year of bills through the import screen into a database that
// already holds a year: a copy of the seed (240,000 bills), a workbook of
// the 240,000 bills of the year after (the seed's own rows, a year later),
// read and previewed by the screen, then PROSES answered Yes. Each run is a
// new process on a new copy, kept on one processor; it reports the time from
// the sheet's choice to the import's message, the peak resident memory of
// the whole process, and the longest time a 2 ms timer of the window waited
// (the window not answering) while the sheet was handed to the preview and
// from PROSES to the message. Best of 3 runs (VANDREL_BENCH_KALI).
//
// A second workload previews a small workbook of wide cells: 5,400 rows of
// 45 cells, each 250 "é" (one shared string, so the file is small and the
// table read from it large): the peak memory of the process and the time
// from the sheet's choice to every row in the preview.
//
//   bench_importlayar                      the runs and the table lines
//   bench_importlayar --anak DB XLSX       one run (what the above starts)
//   bench_importlayar --pratinjau XLSX     one preview run
//
// The seed: VANDREL_SEED_DB, as bench/run makes it.
#include "core/global.h"
#include "core/koneksi.h"
#include "import/formimport.h"
#include "masters/families/eksport.h"
#include "platform/apppaths.h"
#include "platform/db.h"
#include "platform/pesan.h"
#include "bantu.h"
#include "seed.h"
#include "tabel.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <xlsxwriter.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

using bench::ms;

using bench::puncakMb;

// The longest time between two ticks of a 2 ms timer of the window, from
// mulai() on: how long the window did not answer at a time.
class Detak {
public:
    Detak() {
        t_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&t_, &QTimer::timeout, [this] {
            terpanjang_ = std::max(terpanjang_, ms(jam_));
            jam_.start();
        });
    }
    void mulai() {
        terpanjang_ = 0;
        jam_.start();
        t_.start(2);
    }
    double berhenti() {
        t_.stop();
        return std::max(terpanjang_, ms(jam_));
    }

private:
    QTimer t_;
    QElapsedTimer jam_;
    double terpanjang_ = 0;
};

// Runs the event loop, idle between events as the program's own, until
// `selesai` holds (at most `batasMs`).
template <class F>
bool tunggu(F selesai, int batasMs = 600000) {
    if (selesai()) return true;
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer lihat;
    QObject::connect(&lihat, &QTimer::timeout, [&] {
        if (selesai() || t.elapsed() > batasMs) loop.quit();
    });
    lihat.start(5);
    loop.exec();
    return selesai();
}

constexpr int kBarisLebar = 5400, kSelLebar = 45;

// The workbook of wide cells: the bill member's first 45 columns, every
// cell 250 "é", one shared string.
bool buatBukuLebar(const QString& xlsx) {
    const QByteArray p = QFile::encodeName(xlsx);
    lxw_workbook* wb = workbook_new(p.constData());
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
    const QStringList kolom = import::AnggotaTagihan().kolomLembar();
    const QByteArray sel = QString(250, QChar(0xE9)).toUtf8();
    for (int k = 0; k < kSelLebar; ++k) worksheet_write_string(ws, 0, static_cast<lxw_col_t>(k), kolom[k].toUtf8().constData(), nullptr);
    for (int b = 1; b <= kBarisLebar; ++b)
        for (int k = 0; k < kSelLebar; ++k)
            worksheet_write_string(ws, static_cast<lxw_row_t>(b), static_cast<lxw_col_t>(k), sel.constData(), nullptr);
    return workbook_close(wb) == LXW_NO_ERROR;
}

int satuPratinjau(const QString& xlsx) {
    QTemporaryDir home;
    AppPaths::setOverride(home.path());
    Pesan::setHandler([](const PesanPermintaan& p) {
        std::fprintf(stderr, "message: %s\n", qPrintable(p.teks));
        return PesanJawab::Ok;
    });
    auto* layar = new import::FormImport(import::LayarImportTagihan());
    layar->show();
    QCoreApplication::processEvents();
    layar->txtExcelFile->setText(xlsx);
    if (!layar->Sambung()) return 1;
    layar->TampilkanSheet();
    Detak detak;
    QElapsedTimer t;
    t.start();
    detak.mulai();
    layar->cmbSheets->setCurrentIndex(0);
    layar->ShowExcelFields();
    if (!tunggu([&] { return layar->pratinjau().rowCount() >= kBarisLebar; })) return 1;
    const double semua = ms(t), terpanjang = detak.berhenti();
    std::printf("HASIL\tsemua\t%.3f\nHASIL\tdetak\t%.3f\nHASIL\tpuncak\t%ld\n", semua, terpanjang, puncakMb());
    std::fflush(stdout);
    delete layar;
    return 0;
}

// The HASIL lines of a child run, by name.
std::map<QByteArray, double> jalankanAnak(const QStringList& argumen, int* exitCode) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), argumen);
    p.waitForFinished(600000);
    std::map<QByteArray, double> h;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = l.split('\t');
        if (f.size() == 3 && f[0] == "HASIL") h[f[1]] = f[2].toDouble();
    }
    *exitCode = p.exitCode();
    return h;
}

// The seed's bills as a workbook of the year after: every cell's "2024"
// read as "2028" (a leap year as 2024) (codes, months, years, dates), in the seed's order.
bool buatBuku(const QString& seed, const QString& xlsx, long* n) {
    G::LokasiDatabase = seed;
    G::Conn = std::make_shared<db::Conn>();
    if (!Koneksi()) return false;
    const import::Anggota& a = import::AnggotaTagihan();
    QStringList kolom;
    for (const auto& k : a.kolom) kolom << db::kutipNama(k.kolomTabel.last());
    db::Stmt st = G::Conn->prepare(QStringLiteral("SELECT ") + kolom.join(QLatin1Char(',')) +
                                   QStringLiteral(" FROM MasterTagihan ORDER BY rowid"));
    masters::PenulisXlsx w(xlsx);
    w.header(a.kolomLembar());
    *n = 0;
    while (st.next()) {
        for (int c = 0; c < kolom.size(); ++c)
            w.sel(c, st.value(c).toString().replace(QLatin1String("2024"), QLatin1String("2028")));
        w.barisBerikut();
        ++*n;
    }
    G::Conn = std::make_shared<db::Conn>();
    return !st.failed() && w.tutup();
}

int satuRun(const QString& dbPath, const QString& xlsx, long n) {
    QTemporaryDir home;
    AppPaths::setOverride(home.path());
    bool ditanya = false;
    QString pesan;
    Pesan::setHandler([&](const PesanPermintaan& p) {
        if (p.tombol == PesanTombol::YesNo) {
            ditanya = true;
            return PesanJawab::Yes;
        }
        pesan = p.teks;
        return PesanJawab::Ok;
    });
    G::LokasiDatabase = dbPath;
    G::Conn = std::make_shared<db::Conn>();
    if (!Koneksi()) return 1;
    auto* layar = new import::FormImport(import::LayarImportTagihan());
    layar->show();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    layar->txtExcelFile->setText(xlsx);
    if (!layar->Sambung()) return 1;
    layar->TampilkanSheet();
    Detak detak;
    detak.mulai();
    layar->cmbSheets->setCurrentIndex(0);
    layar->ShowExcelFields();
    tunggu([&] { return layar->pratinjau().rowCount() >= n; });
    const double baca = ms(t), detakBaca = detak.berhenti();
    std::fprintf(stderr, "preview rows: %d\n", layar->pratinjau().rowCount());
    detak.mulai();
    layar->IMPORT();
    tunggu([&] { return !pesan.isEmpty(); });
    const double semua = ms(t), detakImpor = detak.berhenti();
    if (!ditanya || !pesan.startsWith(QStringLiteral("Import sudah dilakukan"))) {
        std::fprintf(stderr, "import: %s\n", qPrintable(pesan));
        return 1;
    }
    std::printf("HASIL\tbaca\t%.3f\nHASIL\tsemua\t%.3f\nHASIL\tpuncak\t%ld\n"
                "HASIL\tdetakbaca\t%.3f\nHASIL\tdetakimpor\t%.3f\n",
                baca, semua, puncakMb(), detakBaca, detakImpor);
    std::fflush(stdout);
    delete layar;
    G::Conn = std::make_shared<db::Conn>();
    return 0;
}

// The preview of the workbook of wide cells: best time, highest peak.
bool pratinjauLebar(const QTemporaryDir& dir, int kali) {
    // The workbook of wide cells.
    const QString lebar = dir.filePath(QStringLiteral("lebar.xlsx"));
    if (!buatBukuLebar(lebar)) {
        std::printf("the wide workbook could not be made\n");
        return false;
    }
    double pratinjau = 1e300, puncakLebar = 0;
    for (int i = 0; i < kali; ++i) {
        int kode = 0;
        auto h = jalankanAnak({QStringLiteral("--pratinjau"), lebar}, &kode);
        if (kode != 0 || !h.count("semua")) {
            std::printf("preview run %d failed (exit %d)\n", i + 1, kode);
            continue;
        }
        std::printf("preview run %d: %.0f ms, peak %.0f MB, longest unanswered %.0f ms\n", i + 1, h["semua"],
                    h["puncak"], h["detak"]);
        std::fflush(stdout);
        pratinjau = std::min(pratinjau, h["semua"]);
        puncakLebar = std::max(puncakLebar, h["puncak"]);
    }
    if (pratinjau > 1e299) return false;
    const std::string teksLebar = "import preview of a " + std::to_string(QFileInfo(lebar).size() / 1024) +
                                  " KB workbook (5,400 x 45 cells of 250 e-acute): to every row, peak memory " +
                                  std::to_string(static_cast<long>(puncakLebar)) + " MB";
    tabel::tulis(teksLebar.c_str(), kBarisLebar, -1, pratinjau, "<5000 ms and peak <250 MB",
                 pratinjau < 5000 && puncakLebar < 250);
    return true;
}

int semua() {
    const int kali = std::max(1, qEnvironmentVariableIntValue("VANDREL_BENCH_KALI") > 0
                                     ? qEnvironmentVariableIntValue("VANDREL_BENCH_KALI")
                                     : 3);
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    if (!pratinjauLebar(dir, kali)) return 1;
    const QString seed = seed::BerkasBersama();
    if (seed.isEmpty()) {
        std::printf("no seed (VANDREL_SEED_DB)\n");
        return 0;
    }
    const QString xlsx = dir.filePath(QStringLiteral("tagihan2028.xlsx"));
    long n = 0;
    if (!buatBuku(seed, xlsx, &n)) {
        std::printf("the workbook could not be made\n");
        return 1;
    }
    double terbaik = 1e300, baca = 0, detakBaca = 1e300, detakImpor = 1e300;
    long puncak = 0;
    bool ok = true;
    for (int i = 0; i < kali; ++i) {
        const QString salinan = seed::BerkasBersama(dir.filePath(QStringLiteral("db%1").arg(i)));
        int kode = 0;
        auto h = jalankanAnak({QStringLiteral("--anak"), salinan, xlsx, QString::number(n)}, &kode);
        QFile::remove(salinan);
        if (kode != 0 || !h.count("semua")) {
            std::printf("run %d failed (exit %d)\n", i + 1, kode);
            ok = false;
            continue;
        }
        std::printf("run %d: sheet read %.0f ms, whole %.0f ms, peak %.0f MB, longest unanswered: "
                    "preview %.0f ms, import %.0f ms\n",
                    i + 1, h["baca"], h["semua"], h["puncak"], h["detakbaca"], h["detakimpor"]);
        std::fflush(stdout);
        if (h["semua"] < terbaik) {
            terbaik = h["semua"];
            baca = h["baca"];
        }
        detakBaca = std::min(detakBaca, h["detakbaca"]);
        detakImpor = std::min(detakImpor, h["detakimpor"]);
        puncak = std::max(puncak, static_cast<long>(h["puncak"]));
    }
    if (terbaik > 1e299) return 1;
    std::printf("import bills into a year of bills (best of %d): sheet read %.0f ms, whole %.0f ms, "
                "highest peak %ld MB\n",
                kali, baca, terbaik, puncak);
    const std::string teks =
        "import bills .xlsx into a year of bills: whole, peak memory " + std::to_string(puncak) + " MB";
    tabel::tulis(teks.c_str(), n, -1, terbaik, "<15000 ms and peak <500 MB",
                 ok && terbaik < 15000 && puncak < 500);
    tabel::baris("import bills into a year: longest unanswered in the window (in-process 2 ms timer)", n, -1,
                 detakImpor, tabel::bawah(100));
    tabel::baris("import: sheet handed to the preview: longest unanswered (in-process 2 ms timer)", n, -1,
                 detakBaca, tabel::bawah(100));

    AppPaths::setOverride(QString());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--anak") == 0) {
        bench::satuProsesor();
        return satuRun(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atol(argv[4]));
    }
    if (argc == 3 && std::strcmp(argv[1], "--pratinjau") == 0) {
        bench::satuProsesor();
        return satuPratinjau(QString::fromLocal8Bit(argv[2]));
    }
    return semua();
}
