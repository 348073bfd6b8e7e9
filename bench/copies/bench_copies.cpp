// Several copies of the program on one seeded file, as at a counter with
// four desks: each copy (a process of this program) keeps the bills
// register filling, refill after refill, and in turn saves a bill and pays
// it every few milliseconds, for a time. The figure is the share of saves
// and payments the database refused (a lock kept too long by another copy).
//
//   bench_copies [SEEDED_DB] [--seconds N] [--copies N]
//
// The database: SEEDED_DB, else a copy of VANDREL_SEED_DB (with its
// kunci.ini), else a new one seeded with 20,000 customers x 12 months
// (~60 s). The copies bill the months after the seed's, each its own
// customers, so no save is refused for a bill that already exists.
#include "billing/ccmastertagihan.h"
#include "billing/simpan.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "payment/bayartagihan.h"
#include "platform/apppaths.h"
#include "platform/pesan.h"
#include "platform/shell.h"
#include "seed.h"
#include "bantu.h"
#include "bukaseed.h"
#include "tabel.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

constexpr int kPelanggan = 20000;
constexpr int kSelangMs = 20;  // between two operations of one copy

QString kodePelanggan(int i) { return QStringLiteral("PLG%1").arg(i + 1, 6, 10, QLatin1Char('0')); }

// One copy: the register refills without end; a save and a payment take
// turns. Prints "HASIL tries refused fills".
int salinan(const QString& path, const QString& folder, int detik, int ke, int jumlah) {
    AppPaths::setOverride(folder);
    bench::ShellDiam shell;
    Shell::setInstance(&shell);
    Pesan::setHandler([](const PesanPermintaan& p) {
        std::fprintf(stderr, "pesan: %s\n", qPrintable(p.teks));
        return PesanJawab::Ok;
    });
    G::LokasiDatabase = path;
    if (!Koneksi()) {
        std::fprintf(stderr, "database: %s\n", qPrintable(G::Conn->error()));
        return 1;
    }
    long coba = 0, tolak = 0, isi = 0;
    auto* daftar = new billing::CcMasterTagihan;
    daftar->resize(1200, 800);
    daftar->show();
    QObject::connect(daftar, &masters::FormDaftar::daftarSiap, daftar, [&isi, daftar] {
        ++isi;
        QTimer::singleShot(0, daftar, [daftar] { daftar->IsiLV1(); });
    });

    int pelanggan = ke;
    QDate bulan(2025, 1, 15);
    QString tagihan, pelangganTagihan;
    QTimer kerja;
    kerja.setInterval(kSelangMs);
    QObject::connect(&kerja, &QTimer::timeout, [&] {
        ++coba;
        if (!tagihan.isEmpty()) {
            payment::PermintaanBayar b;
            b.pelangganKode = pelangganTagihan;
            b.tagihanKode = tagihan;
            b.pembayaran = QStringLiteral("999999999");
            b.hariIni = bulan;
            const payment::HasilBayar h = payment::BayarTagihan(*G::Conn, b);
            if (h.status == payment::StatusBayar::Gagal) {
                ++tolak;
                std::fprintf(stderr, "payment refused: %s\n", qPrintable(h.pesan));
            }
            tagihan.clear();
            return;
        }
        const QString kode = kodePelanggan(pelanggan);
        pelanggan += jumlah;
        if (pelanggan >= kPelanggan) {
            pelanggan = ke;
            bulan = bulan.addMonths(1);
        }
        bool gagal = false;
        const auto p = billing::BacaPelanggan(*G::Conn, kode, &gagal);
        if (!p) {
            ++tolak;
            std::fprintf(stderr, "customer not read: %s\n", qPrintable(G::Conn->error()));
            return;
        }
        billing::InputSimpan in;
        in.tanggalMeter = bulan;
        in.bulanTagihan = bulan;
        in.pelangganKode = kode;
        in.meterLama = p->meter;
        in.meterBaru = QString::number(p->meter.toLongLong() + 17);
        const billing::HasilSimpan h = billing::SimpanBacaan(*G::Conn, in);
        if (h.status == billing::StatusSimpanTagihan::GagalDatabase) {
            ++tolak;
            std::fprintf(stderr, "save refused: %s\n", qPrintable(h.pesan));
        } else if (h.ok()) {
            tagihan = h.kunci;
            pelangganTagihan = kode;
        }
    });
    kerja.start();
    QTimer::singleShot(detik * 1000, qApp, &QCoreApplication::quit);
    qApp->exec();
    kerja.stop();
    delete daftar;
    std::printf("HASIL %ld %ld %ld\n", coba, tolak, isi);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 7 && std::strcmp(argv[1], "--salinan") == 0)
        return salinan(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]),
                       std::atoi(argv[5]), std::atoi(argv[6]));
    QString path;
    int detik = 120, jumlah = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            detik = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--copies") == 0 && i + 1 < argc)
            jumlah = std::atoi(argv[++i]);
        else
            path = QString::fromLocal8Bit(argv[i]);
    }
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    QString pesan;
    path = bench::bukaSeedSetahun(path, dir.path(), &pesan, seed::BayarSebagian(94));
    if (path.isEmpty()) {
        std::fprintf(stderr, "database: %s\n", qPrintable(pesan));
        return 1;
    }
    G::Conn = std::make_shared<db::Conn>();  // the copies alone use the file

    std::vector<QProcess*> proses;
    for (int k = 0; k < jumlah; ++k) {
        auto* p = new QProcess(&app);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--salinan"), path, dir.path(), QString::number(detik), QString::number(k),
                  QString::number(jumlah)});
        proses.push_back(p);
    }
    long coba = 0, tolak = 0, isi = 0;
    bool semua = true;
    for (QProcess* p : proses) {
        p->waitForFinished(-1);
        const QList<QByteArray> kata = p->readAllStandardOutput().trimmed().split(' ');
        if (p->exitCode() != 0 || kata.size() != 4 || kata[0] != "HASIL") {
            semua = false;
            continue;
        }
        coba += kata[1].toLong();
        tolak += kata[2].toLong();
        isi += kata[3].toLong();
    }
    const double persen = coba > 0 ? 100.0 * static_cast<double>(tolak) / static_cast<double>(coba) : 100.0;
    std::printf("copies %d, seconds %d: %ld saves and payments, %ld refused, %ld fills of the register\n", jumlah,
                detik, coba, tolak, isi);
    char nama[128];
    std::snprintf(nama, sizeof nama, "%d copies saving and paying for %d s: refused %%", jumlah, detik);
    tabel::tulis(nama, coba, -1, persen, "<0.5 % refused", semua && persen < 0.5);
    return semua ? 0 : 1;
}
