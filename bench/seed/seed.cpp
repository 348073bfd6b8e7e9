/*
 * Fills a benchmark database through the program's own operations. BukaAtauBuat opens the file, or
 * makes it when it is missing, as the shared connection and repairs the schema. Isi then inserts
 * the missing regions, classes and customers in one transaction, makes sure the bill indexes
 * exist, and saves one reading per customer and month through billing::SimpanBacaan, committing
 * once per month. An optional hook runs after each saved bill; BayarSebagian builds one that pays
 * a share of bills. Every value comes from a fixed xorshift, so repeated runs produce the same
 * rows.
 */
#include "seed.h"

#include "core/angka.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "core/skema.h"
#include "payment/bayartagihan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace vandrel::seed {

namespace G = ModVariableGlobal;

namespace {

// Codes are 1-based and zero-padded: index 0 gives W001, G01 and PLG000001; larger indexes widen
// the code rather than truncate it.
QString kodeWilayah(int i) { return QStringLiteral("W%1").arg(i + 1, 3, 10, QLatin1Char('0')); }
QString kodeGolongan(int i) { return QStringLiteral("G%1").arg(i + 1, 2, 10, QLatin1Char('0')); }
QString kodePelanggan(int i) { return QStringLiteral("PLG%1").arg(i + 1, 6, 10, QLatin1Char('0')); }

// A small deterministic generator, so two runs make the same data.
quint32 acak(quint32 x) {
    // This xorshift maps 0 to 0, which is why every caller seeds it with a value plus 1.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// INSERT OR IGNORE makes reruns add only the rows that are missing; rows that already exist keep
// their old values.
bool isiMaster(db::Conn& conn, const Opsi& o, QString* pesan) {
    db::Transaksi tx(conn);
    bool ok = tx.ok();
    for (int i = 0; ok && i < o.wilayah; ++i)
        ok = conn.exec(QStringLiteral("INSERT OR IGNORE INTO MasterWilayah (Kode, Nama) VALUES (?, ?)"),
                       {kodeWilayah(i), QStringLiteral("Wilayah %1").arg(i + 1)});
    for (int i = 0; ok && i < o.golongan; ++i) {
        const int d = 5 + i;  // bounds 5+i, 2(5+i), …
        QVariantList v{kodeGolongan(i), QStringLiteral("Golongan %1").arg(i + 1)};
        for (int k = 1; k <= 4; ++k) v << QString::number(k * d);
        // With i=0 the five prices are 1500, 2000, 2500, 3000 and 3500, each rising 100 per later
        // class; Beban is 5000+1000*i and Sumbangan is always 1000.
        for (int k = 1; k <= 5; ++k) v << QString::number(1000 + 500 * k + 100 * i);
        v << QString::number(5000 + 1000 * i) << QStringLiteral("1000");
        ok = conn.exec(QStringLiteral("INSERT OR IGNORE INTO MasterGolongan (Kode, Nama, Meter1, Meter2, Meter3, "
                                      "Meter4, Harga1, Harga2, Harga3, Harga4, Harga5, Beban, Sumbangan) "
                                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                       v);
    }
    // The statement is prepared once and reset after each row, so one parse serves every customer.
    db::Stmt st = conn.prepare(QStringLiteral(
        "INSERT OR IGNORE INTO MasterPelanggan (Kode, Nama, Alamat, Telpon, Wilayah, WilayahNama, Golongan, "
        "GolonganNama, Meter) VALUES (?,?,?,?,?,?,?,?,?)"));
    ok = ok && st.ok();
    for (int i = 0; ok && i < o.pelanggan; ++i) {
        // Regions cycle with each customer, while the class changes every seven customers: with
        // the defaults, index 15 gets W006 and G03. max(1, …) keeps a zero count from dividing by
        // zero.
        const int w = i % std::max(1, o.wilayah), g = (i / 7) % std::max(1, o.golongan);
        ok = st.bindSemua({kodePelanggan(i), QStringLiteral("Pelanggan %1").arg(i + 1),
                           QStringLiteral("Jl. Contoh No. %1, RT %2").arg(i + 1).arg(i % 17 + 1),
                           QStringLiteral("0812%1").arg(i, 7, 10, QLatin1Char('0')), kodeWilayah(w),
                           QStringLiteral("Wilayah %1").arg(w + 1), kodeGolongan(g),
                           QStringLiteral("Golongan %1").arg(g + 1), QString::number(acak(i + 1) % 900)}) &&
             st.exec() && st.reset();
    }
    if (ok) ok = tx.commit();
    // The message is read from the connection only when the caller passed a place for it.
    if (!ok && pesan) *pesan = conn.error();
    return ok;
}

}  // namespace

bool PastikanIndeks(db::Conn& conn) {
    return conn.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS MasterTagihan_Kode ON MasterTagihan (Kode)")) &&
           conn.exec(QStringLiteral(
               "CREATE INDEX IF NOT EXISTS MasterTagihan_TahunBulan ON MasterTagihan (TahunBulan)"));
}

SetelahTagihan BayarSebagian(int persen, QDate bulanPertama) {
    auto n = std::make_shared<long long>(0);
    // The counter lives in a shared_ptr, so every copy of the returned hook numbers bills in one
    // shared sequence.
    return [persen, bulanPertama, n](db::Conn& c, const billing::HasilSimpan& h, int bulanKe) {
        const long long i = (*n)++;
        // With persen 30, bills 0–29 of each hundred are paid and bills 30–99 are not; 0 pays none
        // and 100 pays all.
        if (i % 100 >= persen) return true;
        const payment::PermintaanBayar p{h.tagihan.pelangganKode, h.kunci, QStringLiteral("100000000"),
                                       bulanPertama.addMonths(bulanKe).addDays(i % 28)};
        const auto r = payment::BayarTagihan(c, p);
        // Only Lunas or Ditolak let Isi go on; any other status stops it with "dihentikan".
        return r.status == payment::StatusBayar::Lunas || r.status == payment::StatusBayar::Ditolak;
    };
}

QString BerkasBersama(const QString& salinKe) {
    const QString sumber = qEnvironmentVariable("VANDREL_SEED_DB");
    if (sumber.isEmpty() || !QFileInfo(sumber).isFile()) return QString();
    if (salinKe.isEmpty()) return QFileInfo(sumber).absoluteFilePath();
    const QDir tujuan(salinKe);
    if (!tujuan.mkpath(QStringLiteral("."))) return QString();
    const QString salinan = tujuan.filePath(QFileInfo(sumber).fileName());
    const QString kunci = QFileInfo(sumber).absoluteDir().filePath(QStringLiteral("kunci.ini"));
    const QString kunciSalinan = tujuan.filePath(QStringLiteral("kunci.ini"));
    // QFile::copy does not overwrite an existing file, so a stale copy is removed first.
    QFile::remove(salinan);
    if (!QFile::copy(sumber, salinan)) return QString();
    // The key is skipped when the copy's folder is the source's own, because removing the target
    // there would delete the original key.
    if (QFileInfo::exists(kunci) && kunciSalinan != kunci) {
        QFile::remove(kunciSalinan);
        if (!QFile::copy(kunci, kunciSalinan)) return QString();
    }
    return salinan;
}

bool BukaAtauBuat(const QString& path, QString* pesan) {
    const auto sandi = BacaKunciDatabase(KunciPercobaan(1, path));
    if (!sandi) {
        if (pesan) *pesan = QStringLiteral("kunci.ini tidak bisa dibaca atau dibuat");
        return false;
    }
    // The file is created only when it is absent; an existing file is opened as it is.
    if (!QFileInfo::exists(path) && !db::Conn::buat(path, *sandi, pesan)) return false;
    G::LokasiDatabase = path;
    if (!Koneksi() || !PerbaikiSemuaTabel() || !BuatKolum()) {
        if (pesan) *pesan = G::Conn->error();
        return false;
    }
    return true;
}

Hasil Isi(db::Conn& conn, const Opsi& o, const SetelahTagihan& setelah,
          const std::function<void(int, const Hasil&)>& kemajuan) {
    Hasil h;
    // The message from isiMaster is kept; PastikanIndeks sets none, so the connection's error
    // fills the gap.
    if (!isiMaster(conn, o, &h.pesan) || !PastikanIndeks(conn)) {
        if (h.pesan.isEmpty()) h.pesan = conn.error();
        return h;
    }
    for (int b = 0; b < o.bulan; ++b) {
        const QDate bulan = o.bulanPertama.addMonths(b);
        db::Transaksi tx(conn);
        if (!tx.ok()) {
            h.pesan = conn.error();
            return h;
        }
        for (int i = 0; i < o.pelanggan; ++i) {
            const QString kode = kodePelanggan(i);
            // The old reading as the screen shows it when the customer is loaded.
            const auto p = billing::BacaPelanggan(conn, kode);
            if (!p) {
                h.pesan = QStringLiteral("pelanggan %1 tidak terbaca").arg(kode);
                return h;
            }
            // The seed mixes customer and month. The volume runs from 0 to 44, every tenth draw
            // adds 0.5, and the reading date falls 0 to 4 days after the month's date.
            const quint32 r = acak(static_cast<quint32>(i * 131 + b * 7919 + 1));
            double volume = r % 45;
            if (r % 10 == 0) volume += 0.5;
            const billing::InputSimpan in{bulan.addDays(r % 5), bulan, kode, p->meter,
                                          tulisAngka(bacaAngka(p->meter) + volume)};
            const billing::HasilSimpan s = billing::SimpanBacaan(conn, in);
            // An already-billed month is counted and skipped, so reruns fill only the missing
            // months.
            if (s.status == billing::StatusSimpanTagihan::SudahAda) {
                ++h.ditolak;
                continue;
            }
            // Any other failure returns before the commit, so the month's transaction is never
            // committed.
            if (!s.ok()) {
                h.pesan = s.pesan;
                return h;
            }
            ++h.tersimpan;
            if (setelah && !setelah(conn, s, b)) {
                h.pesan = QStringLiteral("dihentikan");
                return h;
            }
        }
        if (!tx.commit()) {
            h.pesan = conn.error();
            return h;
        }
        // Progress is reported only after the commit, so the figures it shows are saved.
        if (kemajuan) kemajuan(b, h);
    }
    h.ok = true;
    return h;
}

}  // namespace vandrel::seed
