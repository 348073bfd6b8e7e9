/*
 * Settles a bill at the counter inside one database transaction and provides the reads the payment
 * screen uses. BayarTagihan reads the customer, the unpaid bills and the class fine, then computes
 * the amounts with HitungTagihan. With a screen, it compares them with what was shown through
 * PesanBayarBerubah. It then writes the bill row through tulisTagihan and the payment row through
 * tulisPembayaran. Every return before tr.commit() leaves the transaction uncommitted. The helpers
 * build a HasilBayar for each outcome, the payment row and its INSERT.
 */
#include "payment/bayartagihan.h"

#include "core/angka.h"
#include "core/bandinglayar.h"
#include "core/format.h"
#include "core/skema.h"
#include "masters/customers/datapelanggan.h"
#include "payment/rekambayar.h"

#include <QStringList>

namespace vandrel::payment {

namespace {

// Read then written again, so a number takes the screen's form; for example "8e2" becomes 800.
QString angka(const QString& s) { return tulisAngka(bacaAngka(s)); }

// By default the refusal is about the bill box and carries no computation.
HasilBayar ditolak(const QString& pesan, const HasilHitungBayar& h = {},
                   IsianTolak isian = IsianTolak::Tagihan) {
    HasilBayar r;
    r.status = StatusBayar::Ditolak;
    r.pesan = pesan;
    r.isian = isian;
    r.hitung = h;
    return r;
}

HasilBayar berubah(const QString& pesan, const HasilHitungBayar& h) {
    // Reuses ditolak and only changes the status, so the box named is the payment box.
    HasilBayar r = ditolak(pesan, h, IsianTolak::Pembayaran);
    r.status = StatusBayar::Berubah;
    return r;
}

HasilBayar gagal(const QString& alasan) {
    HasilBayar r;
    r.status = StatusBayar::Gagal;
    // The fixed prefix followed by the database's reason.
    r.pesan = kPesanGagalSimpan + alasan;
    return r;
}
HasilBayar gagal(db::Conn& conn) { return gagal(conn.error()); }

BarisPembayaran barisDari(const Pelanggan& c, const TagihanTerbuka& t, const HasilHitungBayar& h,
                          const PermintaanBayar& p) {
    BarisPembayaran b;
    b.masterPelangganKode = p.pelangganKode;
    b.masterPelangganNama = c.nama;
    // The address is cut to kPanjangTeks characters; left returns a shorter address whole.
    b.masterPelangganAlamat = c.alamat.left(kPanjangTeks);
    b.masterPelangganGolonganKode = c.golongan;
    b.masterPelangganGolonganNama = c.golonganNama;
    // The bill's code doubles as the payment number, which lets BayarTagihan look up an existing
    // payment by Faktur.
    b.faktur = t.kode;
    b.tagihanKode = t.kode;
    b.tagihanBulan = t.tagihanBulan();
    b.totalRekening = h.totalRekening;
    b.denda = h.dendaSatuan;
    b.terlambat = h.terlambat;
    b.totalDenda = h.denda;
    b.totalTagihan = h.total;
    b.pembayaran = p.pembayaran;
    b.kembali = h.kembali;
    b.tanggal = p.hariIni;
    return b;
}

// Filtering on rowid and on the unpaid status turns a bill paid since it was listed into zero
// changed rows, and the changes() == 1 check reports that as a failure.
bool tulisTagihan(db::Conn& conn, const TagihanTerbuka& t, const BarisPembayaran& b) {
    const bool ok = conn.exec(QStringLiteral(
        "UPDATE MasterTagihan SET Terlambat = ?, DendaSatuan = ?, Denda = ?, TotalRekening = ?, "
        "Total = ?, Pembayaran = ?, Kembali = ?, Status = ?, TanggalPembayaran = ? "
        "WHERE rowid = ? AND Status = ?"),
        {angka(b.terlambat), angka(b.denda), angka(b.totalDenda), angka(b.totalRekening),
         angka(b.totalTagihan), angka(b.pembayaran), angka(b.kembali), kStatusLunas, b.tanggal,
         t.rowid, kStatusBelumLunas});
    return ok && conn.changes() == 1;
}

// The payment row's values in the table's order (KolomPembayaran).
QVariantList nilaiPembayaran(const BarisPembayaran& b) {
    // Must follow KolomPembayaran exactly, because sqlTambahPembayaran takes its column names from
    // it; a different order puts values into the wrong columns.
    return {b.masterPelangganKode, b.masterPelangganNama, b.masterPelangganAlamat,
            b.masterPelangganGolonganKode, b.masterPelangganGolonganNama, b.faktur, b.tanggal,
            b.tagihanKode, b.tagihanBulan, b.totalRekening, b.denda, b.terlambat, b.totalDenda,
            b.totalTagihan, b.pembayaran, b.kembali};
}

const QString& sqlTambahPembayaran() {
    // Built once, with one "?" per name in KolomPembayaran.
    static const QString sql = [] {
        QStringList kolom;
        for (const char* k : KolomPembayaran()) kolom << QLatin1String(k);
        return QStringLiteral("INSERT INTO PembayaranTagihan (") + kolom.join(QStringLiteral(", ")) +
               QStringLiteral(") VALUES (") + QStringList(kolom.size(), QStringLiteral("?")).join(u',') +
               QLatin1Char(')');
    }();
    return sql;
}

bool tulisPembayaran(db::Conn& conn, const BarisPembayaran& b) {
    return conn.exec(sqlTambahPembayaran(), nilaiPembayaran(b));
}

// An amount as the messages write it: whole units grouped in thousands with
// "." ("55.000"), a fraction after "," ("2.512,5").
QString teksJumlah(const QString& teks) {
    const QString t = angka(teks);
    const bool minus = t.startsWith(u'-');
    // From here, angka names the unsigned digits and hides the helper of the same name.
    const QString angka = minus ? t.mid(1) : t;
    const qsizetype titik = angka.indexOf(u'.');
    // Trace: "-1234.75" gives titik 4, the whole part 1234 grouped as "1.234", then ",75", then
    // the sign: "-1.234,75".
    QString s = KelompokRibuan(bacaAngka(titik < 0 ? angka : angka.left(titik)), u'.');
    if (titik >= 0) s += QLatin1Char(',') + angka.mid(titik + 1);
    return minus ? QLatin1Char('-') + s : s;
}

// Example: "3" gives "3 bulan".
QString teksBulan(const QString& teks) { return angka(teks) + QStringLiteral(" bulan"); }
}  // namespace

QString PesanBayarBerubah(const QString& pelangganKode, const QString& tagihanKode, const TampilanBayar& file,
                          const TampilanBayar& layar) {
    BandingLayar b;
    const QString pelanggan = pelangganKode.trimmed();
    (void)b.angka(QStringLiteral("total tagihan ") + tagihanKode, file.totalRekening, layar.totalRekening, teksJumlah);
    // The class name and its fine are compared only when the class codes agree. A moved customer
    // is reported as a class change, not as another class's fine.
    if (b.teks(QStringLiteral("golongan pelanggan ") + pelanggan, file.golongan, layar.golongan)) {
        (void)b.teks(QStringLiteral("nama golongan pelanggan ") + pelanggan, file.golonganNama, layar.golonganNama);
        (void)b.angka(QStringLiteral("denda per bulan golongan ") + layar.golongan.trimmed(), file.dendaSatuan,
                      layar.dendaSatuan, teksJumlah);
    }
    (void)b.angka(QStringLiteral("keterlambatan tagihan ") + tagihanKode, file.terlambat, layar.terlambat, teksBulan);
    return b.pesan(QStringLiteral(": pembayaran belum disimpan."));
}

std::optional<Pelanggan> BacaPelanggan(db::Conn& conn, const QString& kode, bool* gagal) {
    const auto h = pelanggan::BacaPelangganKode(conn, kode);
    // Also set to false when the read succeeds.
    if (gagal) *gagal = h.gagal;
    if (!h.pelanggan) return std::nullopt;
    const pelanggan::DataPelanggan& d = *h.pelanggan;
    // Only the name is trimmed.
    return Pelanggan{d.kode, d.nama.trimmed(), d.alamat, d.golongan, d.golonganNama};
}

QString PesanTanpaTagihan(const QString& kodeDiketik, const Pelanggan& c) {
    return QStringList{kodeDiketik, c.nama, c.alamat,
                       c.golongan + QStringLiteral("  (") + c.golonganNama + QLatin1Char(')'), QString(),
                       QStringLiteral("Tidak ada tagihan yang belum dibayar oleh pelanggan ini !  ")}
        .join(QLatin1Char('\n'));
}

std::optional<std::vector<TagihanTerbuka>> DaftarTagihanBelumLunas(db::Conn& conn,
                                                                 const QString& pelangganKode) {
    db::Stmt st = conn.prepare(QStringLiteral(
        "SELECT rowid, Kode, Bulan, Tahun, BulanTagihan, Total FROM MasterTagihan "
        "WHERE PelangganKode = ? AND Status = ? ORDER BY rowid"));
    // A failure to prepare or to bind gives no value, the same as a failed read.
    if (!st.ok() || !st.bindSemua({pelangganKode, kStatusBelumLunas})) return std::nullopt;
    std::vector<TagihanTerbuka> hasil;
    while (st.next())
        hasil.push_back({st.value(0).toLongLong(), st.value(1).toString(), st.value(2).toString(),
                         st.value(3).toString(), st.value(4).toString(), st.value(5).toString()});
    // Checked after the loop so that an error mid-read is told apart from the end of the rows; a
    // partial list is never returned.
    if (st.failed()) return std::nullopt;
    return hasil;
}

std::optional<QString> DendaGolongan(db::Conn& conn, const QString& golongan) {
    const auto v = conn.scalar(
        QStringLiteral("SELECT Denda FROM MasterGolongan WHERE Kode = ? LIMIT 1"), {golongan});
    if (!v) return std::nullopt;
    return v->toString();
}

HasilHitungBayar HitungTagihan(const TagihanTerbuka& t, const QString& dendaGolongan,
                               const QString& pembayaran, const QDate& hariIni) {
    // The class fine is normalised with angka before the computation.
    return HitungBayar({t.bulanTagihan, t.total, angka(dendaGolongan), pembayaran}, hariIni);
}

HasilBayar BayarTagihan(db::Conn& conn, const PermintaanBayar& p) {
    // Done before the transaction opens, so the save goes to the file the screen read from.
    if (p.tampil) conn.terimaFileBaru(p.tampil->nomorBuka);
    db::Transaksi tr(conn);
    if (!tr.ok()) return gagal(conn);
    bool salah = false;
    const auto pelanggan = BacaPelanggan(conn, p.pelangganKode, &salah);
    // A read failure is a database failure; a missing customer, or a name shorter than two
    // characters, is a refusal about the customer box.
    if (salah) return gagal(conn);
    if (!pelanggan || !pelanggan->dimuat()) return ditolak(kPesanTanpaPelanggan, {}, IsianTolak::Pelanggan);
    if (p.tagihanKode.trimmed().isEmpty()) return ditolak(kPesanTanpaTagihan);
    const auto daftar = DaftarTagihanBelumLunas(conn, p.pelangganKode);
    if (!daftar) return gagal(conn);
    const TagihanTerbuka* tagihan = nullptr;
    // If two unpaid bills share the same Kode, the last one wins.
    for (const auto& t : *daftar)
        if (t.kode == p.tagihanKode) tagihan = &t;
    // With a screen the bill was among them when it was shown: paid or
    // deleted since by another counter.
    if (!tagihan) return p.tampil ? berubah(kPesanTagihanBukanMilik, {}) : ditolak(kPesanTagihanBukanMilik);
    const auto denda = DendaGolongan(conn, pelanggan->golongan);
    if (!denda) return gagal(conn);
    // Always computed from the stored values. It is used for the comparison and, when there is no
    // screen, for the save.
    const HasilHitungBayar diFile = HitungTagihan(*tagihan, *denda, p.pembayaran, p.hariIni);
    if (p.tampil) {
        // A month that does not read as a date is refused below for itself.
        const TampilanBayar file{tagihan->total, *denda,
                                 diFile.bulanTerbaca ? diFile.terlambat : p.tampil->terlambat, pelanggan->golongan,
                                 pelanggan->golonganNama};
        const QString beda = PesanBayarBerubah(p.pelangganKode, tagihan->kode, file, *p.tampil);
        if (!beda.isEmpty()) return berubah(beda, diFile);
    }
    // The fine per month is saved as the screen showed its text.
    const HasilHitungBayar h =
        p.tampil ? HitungTagihan(*tagihan, p.tampil->dendaSatuan, p.pembayaran, p.hariIni) : diFile;
    if (!h.bisaDisimpan()) return ditolak(h.pesan, h, h.isian);

    HasilBayar r;
    r.hitung = h;
    r.baris = barisDari(*pelanggan, *tagihan, h, p);
    // Also fails when another counter paid the bill first and no row changed.
    if (!tulisTagihan(conn, *tagihan, r.baris)) return gagal(conn);
    if (!tulisPembayaran(conn, r.baris)) {
        const QString alasan = conn.error();
        // The insert failed. An existing payment with this Faktur means the bill was already
        // recorded, which is a refusal rather than a database failure.
        const bool ada = conn.scalar(QStringLiteral(
            "SELECT count(*) FROM PembayaranTagihan WHERE Faktur = ?"), {r.baris.faktur})
                             .value_or(0).toLongLong() > 0;
        if (ada) return ditolak(kPesanSudahTercatat, h);
        return gagal(alasan);
    }
    // Status becomes Lunas only after the commit succeeds.
    if (!tr.commit()) return gagal(conn);
    r.status = StatusBayar::Lunas;
    r.tagihanRowid = tagihan->rowid;
    return r;
}

}  // namespace vandrel::payment
