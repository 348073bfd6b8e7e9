// Seeds many bills and times the unpaid-bills lookup the counter runs at
// every keystroke, and settling payments, beside the bare query on the same
// rows. Run: bench_paymentscreen [bills] (default 240000, 12 bills a customer).
#include "bantu.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "core/skema.h"
#include "payment/bayartagihan.h"
#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

double ms(QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Pads to six digits after "P", so 42 gives "P000042".
QString kodePelanggan(int i) { return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')); }

void isi(db::Conn& c, int tagihan) {
    // Twelve bills per customer, with at least one customer. For example, 240,000 bills give
    // 20,000 customers.
    const int pelanggan = std::max(1, tagihan / 12);
    // All rows go in under one transaction, committed at the end.
    db::Transaksi t(c);
    bench::lapor(c.exec(QStringLiteral("INSERT INTO MasterGolongan (Kode, Nama, Denda) VALUES ('R1', 'Rumah', '2500')")), "exec");
    db::Stmt p = c.prepare(QStringLiteral(
        "INSERT INTO MasterPelanggan (Kode, Nama, Alamat, Golongan, GolonganNama) VALUES (?,?,?,?,?)"));
    for (int i = 0; i < pelanggan; ++i) {
        bench::lapor(p.bindSemua({kodePelanggan(i), QStringLiteral("Pelanggan %1").arg(i), QStringLiteral("Jl. Satu"),
                     QStringLiteral("R1"), QStringLiteral("Rumah")}), "bindSemua");
        bench::lapor(p.exec(), "exec");
        // Resets the statement so it can be bound and run again for the next customer.
        p.reset();
    }
    db::Stmt b = c.prepare(QStringLiteral(
        "INSERT INTO MasterTagihan (Faktur, Kode, PelangganKode, BulanTagihan, Bulan, Tahun, Total, Status) "
        "VALUES (?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < tagihan; ++i) {
        // Bills are laid out month by month: the first pelanggan bills are month 1, the next
        // pelanggan are month 2, and so on. With 20,000 customers, i = 45,000 gives month 3 for
        // customer P005000, code "202303P005000".
        const int bulan = i / pelanggan % 12 + 1;
        const QString kode = QStringLiteral("2023%1").arg(bulan, 2, 10, QLatin1Char('0')) + kodePelanggan(i % pelanggan);
        bench::lapor(b.bindSemua({kode, kode, kodePelanggan(i % pelanggan), QStringLiteral("%1/1/2023").arg(bulan),
                     QStringLiteral("Bulan"), QStringLiteral("2023"), QStringLiteral("15000"),
                     bulan < 10 ? QStringLiteral("Lunas") : QStringLiteral("Belum Lunas")}), "bindSemua");
        bench::lapor(b.exec(), "exec");
        b.reset();
    }
    bench::lapor(t.commit(), "commit");
}

void ukur(db::Conn& c, int pelanggan, int n, const char* judul) {
    QElapsedTimer t;
    t.start();
    size_t jumlah = 0;
    for (int i = 0; i < n; ++i)
        jumlah += payment::DaftarTagihanBelumLunas(c, kodePelanggan(i * 7919 % pelanggan))->size();
    const double kita = ms(t) / n;
    t.restart();
    db::Stmt st = c.prepare(QStringLiteral(
        "SELECT rowid, Kode FROM MasterTagihan WHERE PelangganKode = ? AND Status = 'Belum Lunas'"));
    for (int i = 0; i < n; ++i) {
        bench::lapor(st.bind(1, kodePelanggan(i * 7919 % pelanggan)), "bind");
        // Rows are only stepped, with no cell read.
        while (st.next()) {}
        st.reset();
    }
    const double bare = ms(t) / n;
    std::printf("%s: unpaid bills lookup %.3f ms (bare query %.3f ms), %zu bills found\n", judul, kita, bare,
                jumlah);
}

// What the payment screen reads at each keystroke of the customer code: the
// customer, the customer's unpaid bills and the class's fine, then the
// amounts of the last bill.
void ukurKetikan(db::Conn& c, int pelanggan, int n) {
    // A fixed day, so the amounts do not depend on when the bench runs.
    const QDate hariIni(2024, 5, 20);
    QElapsedTimer t;
    t.start();
    int dengan = 0;
    for (int i = 0; i < n; ++i) {
        const QString kode = kodePelanggan(i * 7919 % pelanggan);
        const auto p = payment::BacaPelanggan(c, kode);
        const auto d = payment::DaftarTagihanBelumLunas(c, kode);
        // A missing customer looks up the fine with an empty class.
        const auto denda = payment::DendaGolongan(c, p ? p->golongan : QString());
        if (d && !d->empty()) {
            // Counts the customers whose latest unpaid bill yields a non-empty total when 50,000
            // is paid.
            dengan += !payment::HitungTagihan(d->back(), denda.value_or(QString()), QStringLiteral("50000"), hariIni)
                           .total.isEmpty();
        }
    }
    std::printf("keystroke lookup (customer + unpaid bills + fine + amounts) %.3f ms, %d with bills\n",
                ms(t) / n, dengan);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 bills and one customer.
    const int tagihan = argc > 1 ? std::atoi(argv[1]) : 240000;
    const int pelanggan = std::max(1, tagihan / 12);
    QTemporaryDir dir;
    AppPaths::setOverride(dir.path());
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    bench::lapor(db::Conn::buat(path, BacaKunciDatabase(KunciPercobaan(1, path)).value_or(QString())), "buat");
    G::LokasiDatabase = path;
    bench::lapor(Koneksi(), "Koneksi");
    // isi runs only after the connection and the tables have been reported.
    bench::lapor(PerbaikiSemuaTabel(), "PerbaikiSemuaTabel");
    db::Conn& c = *G::Conn;
    isi(c, tagihan);
    std::printf("%d bills, %d customers\n", tagihan, pelanggan);
    ukur(c, pelanggan, 1000, "as the schema stands");
    ukurKetikan(c, pelanggan, 1000);
    // Added only after the first measurement, so the same lookup is timed without and with the
    // index.
    bench::lapor(c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS bench_tagihan_pelanggan ON MasterTagihan (PelangganKode, Status)")), "exec");
    ukur(c, pelanggan, 1000, "with an index on (PelangganKode, Status)");

    QElapsedTimer t;
    t.start();
    int lunas = 0;
    // At least 1, since pelanggan is never below 1, so the division below is never by zero.
    const int n = std::min(1000, pelanggan);
    for (int i = 0; i < n; ++i) {
        const QString kode = kodePelanggan(i);
        const auto d = payment::DaftarTagihanBelumLunas(c, kode);
        if (!d || d->empty()) continue;
        // Pays each customer's last unpaid bill with an amount that covers it.
        const auto r = payment::BayarTagihan(c, {kode, d->back().kode, QStringLiteral("999999"), QDate(2024, 5, 20)});
        lunas += r.status == payment::StatusBayar::Lunas;
    }
    // The average includes customers skipped for having no unpaid bill.
    std::printf("settling a payment %.3f ms (%d paid)\n", ms(t) / n, lunas);
    return 0;
}
