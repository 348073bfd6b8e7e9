// Importing a year of bills through the import screen into a database that
// already holds a year: a copy of the seed (240,000 bills), a workbook of
// the 240,000 bills of the year after (the seed's own rows, a year later),
// read and previewed by the screen, then PROSES answered Yes. Each run is a
// new process on a new copy, kept on one processor; it reports the time from
// the sheet's choice to the import's message and the peak resident memory of
// the whole process. Best of 3 runs (VANDREL_BENCH_KALI).
//
//   bench_importlayar                 the runs and the table line
//   bench_importlayar --anak DB XLSX  one run (what the above starts)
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
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

using bench::ms;

using bench::puncakMb;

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

int satuRun(const QString& dbPath, const QString& xlsx) {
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
    layar->cmbSheets->setCurrentIndex(0);
    layar->ShowExcelFields();
    const double baca = ms(t);
    std::fprintf(stderr, "preview rows: %d\n", layar->pratinjau().rowCount());
    layar->IMPORT();
    const double semua = ms(t);
    if (!ditanya || !pesan.startsWith(QStringLiteral("Import sudah dilakukan"))) {
        std::fprintf(stderr, "import: %s\n", qPrintable(pesan));
        return 1;
    }
    std::printf("HASIL\tbaca\t%.3f\nHASIL\tsemua\t%.3f\nHASIL\tpuncak\t%ld\n", baca, semua, puncakMb());
    std::fflush(stdout);
    delete layar;
    G::Conn = std::make_shared<db::Conn>();
    return 0;
}

int semua() {
    const int kali = std::max(1, qEnvironmentVariableIntValue("VANDREL_BENCH_KALI") > 0
                                     ? qEnvironmentVariableIntValue("VANDREL_BENCH_KALI")
                                     : 3);
    const QString seed = seed::BerkasBersama();
    if (seed.isEmpty()) {
        std::printf("no seed (VANDREL_SEED_DB)\n");
        return 0;
    }
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    const QString xlsx = dir.filePath(QStringLiteral("tagihan2028.xlsx"));
    long n = 0;
    if (!buatBuku(seed, xlsx, &n)) {
        std::printf("the workbook could not be made\n");
        return 1;
    }
    double terbaik = 1e300, baca = 0;
    long puncak = 0;
    bool ok = true;
    for (int i = 0; i < kali; ++i) {
        const QString salinan = seed::BerkasBersama(dir.filePath(QStringLiteral("db%1").arg(i)));
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--anak"), salinan, xlsx});
        p.waitForFinished(600000);
        double s = -1, b = -1;
        long m = -1;
        for (const QByteArray& l : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = l.split('\t');
            if (f.size() != 3 || f[0] != "HASIL") continue;
            if (f[1] == "semua") s = f[2].toDouble();
            if (f[1] == "baca") b = f[2].toDouble();
            if (f[1] == "puncak") m = f[2].toLong();
        }
        QFile::remove(salinan);
        if (p.exitCode() != 0 || s < 0) {
            std::printf("run %d failed (exit %d)\n", i + 1, p.exitCode());
            ok = false;
            continue;
        }
        std::printf("run %d: sheet read %.0f ms, whole %.0f ms, peak %ld MB\n", i + 1, b, s, m);
        std::fflush(stdout);
        if (s < terbaik) {
            terbaik = s;
            baca = b;
        }
        puncak = std::max(puncak, m);
    }
    if (terbaik > 1e299) return 1;
    std::printf("import bills into a year of bills (best of %d): sheet read %.0f ms, whole %.0f ms, "
                "highest peak %ld MB\n",
                kali, baca, terbaik, puncak);
    const std::string teks =
        "import bills .xlsx into a year of bills: whole, peak memory " + std::to_string(puncak) + " MB";
    tabel::tulis(teks.c_str(), n, -1, terbaik, "<15000 ms and peak <500 MB",
                 ok && terbaik < 15000 && puncak < 500);
    AppPaths::setOverride(QString());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--anak") == 0) {
        bench::satuProsesor();
        return satuRun(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    return semua();
}
