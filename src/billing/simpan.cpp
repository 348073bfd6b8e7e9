#include "simpan.h"

#include "core/angka.h"
#include "core/bandinglayar.h"
#include "core/format.h"
#include "core/skema.h"
#include "core/uang.h"

#include <QStringDecoder>
#include <QStringList>
#include <QVariantList>

namespace vandrel::billing {

namespace {

QString teks(const db::RecordSet& rs, const char* kolom) {
    return rs.nilai(0, QString::fromLatin1(kolom)).toString();
}

// The columns of a new bill in the order they are assigned.
const QStringList& kolomTagihan() {
    static const QStringList k = [] {
        QStringList l = {"Faktur", "Kode", "TanggalMeter", "BulanTagihan", "TahunBulan", "Bulan",
                         "Tahun", "PelangganKode", "PelangganNama", "PelangganAlamat", "Wilayah",
                         "WilayahKode", "WilayahNama", "Golongan", "GolonganNama", "MeterLama",
                         "MeterBaru", "Volume"};
        for (int i = 1; i <= 5; ++i)
            l << QStringLiteral("Meter%1").arg(i) << QStringLiteral("Harga%1").arg(i)
              << QStringLiteral("Total%1").arg(i);
        l << "Rekening" << "Beban" << "Sumbangan" << "Total" << "Status";
        return l;
    }();
    return k;
}

QVariantList nilaiTagihan(const Tagihan& t) {
    QVariantList v = {t.faktur, t.kode, t.tanggalMeter, t.bulanTagihan, t.tahunBulan, t.bulan,
                      t.tahun, t.pelangganKode, t.pelangganNama, t.pelangganAlamat, t.wilayah,
                      t.wilayahKode, t.wilayahNama, t.golongan, t.golonganNama, t.meterLama,
                      t.meterBaru, t.hitung.volume};
    for (int k = 0; k < 5; ++k) {
        if (k < t.jumlahLevel) v << t.hitung.meter[k] << t.harga[k] << t.hitung.total[k];
        else v << QVariant() << QVariant() << QVariant();
    }
    v << t.hitung.rekening << t.beban << t.sumbangan << t.hitung.totalTagihan << t.status;
    return v;
}

const QString& sqlTambahTagihan() {
    static const QString sql = [] {
        QStringList nama, tanya;
        for (const QString& k : kolomTagihan()) {
            nama << db::kutipNama(k);
            tanya << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO MasterTagihan (%1) VALUES (%2)")
            .arg(nama.join(u','), tanya.join(u','));
    }();
    return sql;
}

HasilSimpan tolak(StatusSimpanTagihan s, const QString& pesan, const QString& kunci = {}) {
    HasilSimpan h;
    h.status = s;
    h.pesan = pesan;
    h.kunci = kunci;
    return h;
}

QString pesanGolonganTidakAda(const QString& golongan, const QString& kode) {
    return QStringLiteral("Golongan tarif \"%1\" dari pelanggan %2 tidak ditemukan; tagihan tidak disimpan.")
        .arg(golongan, kode);
}

QString pesanTerlaluBesar() {
    return QStringLiteral("Angka meter atau tarif terlalu besar; tagihan tidak bisa dihitung.");
}

HasilSimpan gagal(db::Conn& conn, const QString& kunci = {}) {
    return tolak(StatusSimpanTagihan::GagalDatabase,
                 QStringLiteral("Tagihan gagal disimpan:\n") + conn.error(),
                 kunci);
}

bool terlaluPanjang(const HasilHitung& h) {
    auto panjang = [](const QString& s) { return s.size() > kPanjangTeks; };
    if (panjang(h.volume) || panjang(h.rekening) || panjang(h.totalTagihan)) return true;
    for (int k = 0; k < 5; ++k)
        if (panjang(h.meter[k]) || panjang(h.total[k])) return true;
    return false;
}

// The bill row from the inputs and the customer and class as shown.
Tagihan susunTagihan(const InputSimpan& in, const Pelanggan& p, const Tarif& tarif,
                     const QString& kunci, const HasilHitung& h, int levels) {
    Tagihan t;
    t.faktur = t.kode = kunci;
    t.tanggalMeter = in.tanggalMeter;
    t.bulanTagihan = TeksBulanTagihan(in.bulanTagihan);
    t.tahunBulan = TahunBulan(in.bulanTagihan);
    t.bulan = NamaBulan(in.bulanTagihan);
    t.tahun = TeksTahun(in.bulanTagihan);
    t.pelangganKode = in.pelangganKode.trimmed();
    t.pelangganNama = p.nama.trimmed();
    t.pelangganAlamat = p.alamat.trimmed().left(kPanjangTeks);
    t.wilayah = t.wilayahKode = p.wilayah.trimmed();
    t.wilayahNama = p.wilayahNama.trimmed();
    t.golongan = p.golongan.trimmed();
    t.golonganNama = p.golonganNama.trimmed();
    t.hitung = h;
    t.meterLama = tulisAngka(bacaAngka(in.meterLama));
    t.meterBaru = tulisAngka(bacaAngka(in.meterBaru));
    t.harga = tarif.harga;
    t.beban = tarif.beban;
    t.sumbangan = tarif.sumbangan;
    t.status = QStringLiteral("Belum Lunas");
    t.jumlahLevel = levels;
    return t;
}

const QString kBelumDisimpan = QStringLiteral(": tagihan belum disimpan.");

// The class's values as the screen shows them against the file's, for the
// customer `p` (both there, same class code).
void bandingkanTarif(BandingLayar& b, const Tarif& layar, const Tarif& file, const Pelanggan& p,
                     const InputSimpan::Tampilan& t, int levels) {
    const QString g = QStringLiteral(" golongan ") + p.golongan.trimmed();
    // The class name as shown: the class's own or the customer's copy.
    if (t.namaDariGolongan) (void)b.teks(QStringLiteral("nama") + g, file.nama, layar.nama);
    else (void)b.teks(QStringLiteral("nama golongan pelanggan ") + p.kode, p.golonganNama, t.pelanggan->golonganNama);
    // The bounds that split the volume: one fewer than the levels (the last
    // row of five shows the fourth again, the third of three splits nothing).
    for (int k = 0; k < levels - 1; ++k)
        (void)b.angka(QStringLiteral("batas level %1").arg(k + 1) + g, file.batas[k], layar.batas[k]);
    for (int k = 0; k < levels; ++k)
        (void)b.angka(QStringLiteral("harga level %1").arg(k + 1) + g, file.harga[k], layar.harga[k]);
    (void)b.angka(QStringLiteral("beban") + g, file.beban, layar.beban);
    (void)b.angka(QStringLiteral("sumbangan") + g, file.sumbangan, layar.sumbangan);
}

// What the screen showed against the file, read inside the save's
// transaction: the customer's meter position, then its class and the
// class's values (with a screen: `t`). Every difference in one refusal; a
// customer moved to another class is said as such, not as that class's
// values.
std::optional<HasilSimpan> bandingkan(const InputSimpan& in, const Pelanggan& p, const std::optional<Tarif>& tarifFile,
                                      int levels, const QString& kunci) {
    const QString kode = in.pelangganKode.trimmed();
    BandingLayar b;
    const bool meterSama =
        b.angka(QStringLiteral("meter pelanggan ") + kode, p.meter, tulisAngka(bacaAngka(in.meterLama)));
    const auto beda = [&] {
        return tolak(meterSama ? StatusSimpanTagihan::DataBerubah : StatusSimpanTagihan::MeterBerubah,
                     b.pesan(kBelumDisimpan), kunci);
    };
    if (!in.tampil) return b.sama() ? std::nullopt : std::optional(beda());
    const InputSimpan::Tampilan& t = *in.tampil;
    const QString golongan = p.golongan.trimmed();
    const bool golonganSama = b.teks(QStringLiteral("golongan pelanggan ") + kode, golongan, t.pelanggan->golongan);
    if (golonganSama && t.tarif && tarifFile) bandingkanTarif(b, *t.tarif, *tarifFile, p, t, levels);
    if (!b.sama()) return beda();
    if (!t.tarif && tarifFile)
        return tolak(StatusSimpanTagihan::DataBerubah,
                     QStringLiteral("Golongan tarif \"%1\" sekarang ada di file, tetapi tidak tampil di layar: "
                                    "tagihan belum disimpan.")
                         .arg(golongan),
                     kunci);
    if (!tarifFile)
        return tolak(StatusSimpanTagihan::GolonganTidakAda, pesanGolonganTidakAda(golongan, kode), kunci);
    return std::nullopt;
}

HasilSimpan simpan(db::Conn& conn, const InputSimpan& in, int levels) {
    auto hitung = [levels](const InputHitung& i) {
        return levels == 3 ? HitungTigaLevel(i) : HitungLimaLevel(i);
    };
    // A position beyond the largest number would be read as 0 and billed.
    if (angkaTerlaluBesar(in.meterLama) || angkaTerlaluBesar(in.meterBaru))
        return tolak(StatusSimpanTagihan::NilaiTidakValid, pesanTerlaluBesar());
    const QString volume = hitung({in.meterLama, in.meterBaru, {}}).volume;
    if (bacaAngka(volume) < 0) {
        HasilSimpan h = tolak(StatusSimpanTagihan::VolumeNegatif,
                              QStringLiteral("Volume tidak boleh negatif, angka meter baru kurang !"));
        h.judul = QStringLiteral("Meter Kurang");
        return h;
    }
    const QString kode = in.pelangganKode.trimmed();
    if (kode.isEmpty())
        return tolak(StatusSimpanTagihan::KodeKosong, QStringLiteral("Kode pelanggan belum diisi."));
    if (!in.tanggalMeter.isValid() || !in.bulanTagihan.isValid())
        return tolak(StatusSimpanTagihan::NilaiTidakValid,
                     QStringLiteral("Tanggal input atau bulan tagihan tidak valid."));

    if (in.tampil) conn.terimaFileBaru(in.tampil->nomorBuka);
    db::Transaksi tx(conn);
    if (!tx.ok()) return gagal(conn);
    bool salah = false;
    const auto p = BacaPelanggan(conn, kode, &salah);
    if (salah) return gagal(conn);
    if (!p)
        return tolak(StatusSimpanTagihan::PelangganTidakAda, pelanggan::PesanPelangganTidakAda(kode));
    // A screen that showed no customer (its look-up failed, or found none
    // then) has nothing to save: the file holds one now.
    if (in.tampil && !in.tampil->pelanggan)
        return tolak(StatusSimpanTagihan::DataBerubah,
                     QStringLiteral("Pelanggan %1 ada di file, tetapi tidak tampil di layar: tagihan belum disimpan.")
                         .arg(kode));
    const std::optional<Pelanggan> tampil = in.tampil ? in.tampil->pelanggan : p;
    const auto tarifFile = BacaTarif(conn, p->golongan, &salah);
    if (salah) return gagal(conn);
    const auto tarif = in.tampil ? in.tampil->tarif : tarifFile;
    if (!tarif && !tarifFile)
        return tolak(StatusSimpanTagihan::GolonganTidakAda, pesanGolonganTidakAda(tampil->golongan.trimmed(), kode));
    const QString kunci = KunciTagihan(in.bulanTagihan, in.pelangganKode);
    if (kunci.size() > kPanjangTeks)
        return tolak(StatusSimpanTagihan::KunciTerlaluPanjang,
                     QStringLiteral("Kode tagihan lebih dari 250 karakter; tagihan tidak disimpan."),
                     kunci);

    const auto adaKode = conn.scalar(QStringLiteral("SELECT count(*) FROM MasterTagihan WHERE Kode = ?"), {kunci});
    if (!adaKode) return gagal(conn, kunci);
    if (adaKode->toLongLong() > 0)
        return tolak(StatusSimpanTagihan::SudahAda, PesanSudahAda(in.pelangganKode, tampil->nama, in.bulanTagihan), kunci);
    const auto adaFaktur =
        conn.scalar(QStringLiteral("SELECT count(*) FROM MasterTagihan WHERE Faktur = ?"), {kunci});
    if (!adaFaktur) return gagal(conn, kunci);
    if (adaFaktur->toLongLong() > 0)
        return tolak(StatusSimpanTagihan::FakturTerpakai,
                     QStringLiteral("Nomor faktur %1 sudah dipakai tagihan lain; tagihan tidak disimpan.")
                         .arg(kunci),
                     kunci);

    // Billed from what the screen showed only while the file holds it:
    // another counter's save or another file put in place of this one moves
    // it, and a bill from the old position or another class's prices would
    // leave the bill, the customer's meter and the class apart.
    // Past it the class shown is there, and is the file's.
    if (auto beda = bandingkan(in, *p, tarifFile, levels, kunci)) return std::move(*beda);

    const HasilHitung h = hitung({in.meterLama, in.meterBaru, *tarif});
    if (!h.hingga || terlaluPanjang(h))
        return tolak(StatusSimpanTagihan::NilaiTidakValid,
                     pesanTerlaluBesar(),
                     kunci);

    HasilSimpan hasil;
    hasil.kunci = kunci;
    hasil.tagihan = susunTagihan(in, *tampil, *tarif, kunci, h, levels);
    // The positions as written out: "1e300" is a number of 301 digits.
    if (hasil.tagihan.meterLama.size() > 250 || hasil.tagihan.meterBaru.size() > 250)
        return tolak(StatusSimpanTagihan::NilaiTidakValid,
                     pesanTerlaluBesar(),
                     kunci);
    if (!conn.exec(sqlTambahTagihan(), nilaiTagihan(hasil.tagihan)) || conn.changes() != 1)
        return gagal(conn, kunci);

    // The customer's meter is the new reading, as the bill holds it.
    hasil.meterBaruPelanggan = hasil.tagihan.meterBaru;
    if (!conn.exec(QStringLiteral("UPDATE MasterPelanggan SET Meter = ? WHERE Kode = ?"),
                   {hasil.meterBaruPelanggan, kode}) ||
        conn.changes() < 1)
        return gagal(conn, kunci);
    if (!tx.commit()) return gagal(conn, kunci);
    hasil.status = StatusSimpanTagihan::Tersimpan;
    return hasil;
}

}  // namespace

namespace {

// The customer as the meter entry screens show it: the name trimmed, the
// meter position as number text.
Pelanggan bentukPelanggan(const pelanggan::DataPelanggan& d) {
    return {d.kode, d.nama.trimmed(), d.alamat, d.wilayah, d.wilayahNama,
            d.golongan, d.golonganNama, tulisAngka(bacaAngka(d.meter))};
}

std::optional<Pelanggan> bentuk(const pelanggan::HasilBacaPelanggan& h, bool* gagal, QString* alasan) {
    if (gagal) *gagal = h.gagal;
    if (alasan) *alasan = h.alasan;
    if (!h.pelanggan) return std::nullopt;
    return bentukPelanggan(*h.pelanggan);
}

}  // namespace

std::optional<Pelanggan> BacaPelanggan(db::Conn& conn, const QString& kode, bool* gagal, QString* alasan) {
    return bentuk(pelanggan::BacaPelangganKode(conn, kode), gagal, alasan);
}

std::optional<Pelanggan> CariPelanggan::baca(const std::shared_ptr<db::Conn>& conn, const QString& kode,
                                             bool* gagal, QString* alasan) {
    return bentuk(pencari_.cari(conn, kode), gagal, alasan);
}

std::optional<Tarif> BacaTarif(db::Conn& conn, const QString& kodeGolongan, bool* gagal) {
    bool ok = false;
    const auto rs = conn.query(QStringLiteral("SELECT Nama, Meter1, Meter2, Meter3, Meter4, Harga1, Harga2, "
                                              "Harga3, Harga4, Harga5, Beban, Sumbangan FROM MasterGolongan "
                                              "WHERE Kode = ? LIMIT 1"),
                               {kodeGolongan.trimmed()}, &ok);
    if (gagal) *gagal = !ok;
    if (!ok || rs.kosong()) return std::nullopt;
    return TarifDariKolom(teks(rs, "Nama"),
                          {teks(rs, "Meter1"), teks(rs, "Meter2"), teks(rs, "Meter3"), teks(rs, "Meter4")},
                          {teks(rs, "Harga1"), teks(rs, "Harga2"), teks(rs, "Harga3"), teks(rs, "Harga4"),
                           teks(rs, "Harga5")},
                          teks(rs, "Beban"), teks(rs, "Sumbangan"));
}

QString PesanSudahAda(const QString& kodeDiketik, const QString& namaPelanggan, const QDate& bulan) {
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("Pelanggan: ") + br + kodeDiketik + QStringLiteral(" - ") + namaPelanggan + br +
           QStringLiteral("pada bulan: ") + br + JudulBulan(bulan) + br +
           QStringLiteral("data meterannya sudah diinput sehingga tidak bisa diinput dua kali.");
}

QString PesanMeterBerubah(const QString& kode, const QString& meterFile, const QString& meterLayar) {
    BandingLayar b;
    (void)b.angka(QStringLiteral("meter pelanggan ") + kode, meterFile, meterLayar);
    return b.pesan(kBelumDisimpan);
}

HasilSimpan SimpanBacaan(db::Conn& conn, const InputSimpan& in) { return simpan(conn, in, 5); }

HasilSimpan SimpanBacaanTigaLevel(db::Conn& conn, const InputSimpan& in) { return simpan(conn, in, 3); }

QString BarisBulan::teks(int kolom) const {
    if (kolom == 0) return QString::number(nomor);
    if (kolom >= 1 && kolom <= 5) {
        const auto i = static_cast<std::size_t>(kolom - 1);
        return teksKolom.mid(batas[i], batas[i + 1] - batas[i]);
    }
    if (kolom >= 6 && kolom <= 12) return tulisAngka(angka[kolom - 6]);
    return QString();
}

namespace {

// The cell's text trimmed as QString::trimmed does, written at `keluar`;
// gives the end of what it wrote (at most `n` units: a UTF-8 byte makes at
// most one UTF-16 unit). The blanks around plain ASCII text are cut from the
// bytes first (no second text made).
QChar* tulisRapi(QChar* keluar, const char* t, int n) {
    auto kosong = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (n > 0 && kosong(*t)) ++t, --n;
    while (n > 0 && kosong(t[n - 1])) --n;
    if (n == 0) return keluar;
    // Other blanks (no-break space …) are beyond ASCII.
    if (static_cast<unsigned char>(t[0]) >= 0x80 || static_cast<unsigned char>(t[n - 1]) >= 0x80) {
        const QString s = QString::fromUtf8(t, n).trimmed();
        std::copy(s.cbegin(), s.cend(), keluar);
        return keluar + s.size();
    }
    // As QString::fromUtf8 reads it: no state from one cell to the next, a
    // byte order mark kept.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.appendToBuffer(keluar, QByteArrayView(t, n));
}

// The row's first five cells into b.teksKolom and b.batas.
void bacaTeksKolom(db::Stmt& st, BarisBulan& b) {
    const char* t[5];
    int n[5];
    qsizetype jumlah = 0;
    for (int i = 0; i < 5; ++i) {
        t[i] = st.teksMentah(i, &n[i]);
        if (!t[i]) n[i] = 0;
        jumlah += n[i];
    }
    b.teksKolom.resize(jumlah);
    QChar* const awal = b.teksKolom.data();
    QChar* p = awal;
    for (std::size_t i = 0; i < 5; ++i) {
        b.batas[i] = static_cast<int>(p - awal);
        p = tulisRapi(p, t[i], n[i]);
    }
    b.batas[5] = static_cast<int>(p - awal);
    b.teksKolom.truncate(b.batas[5]);
}

}  // namespace

std::optional<DaftarBulan> BacaDaftarBulan(db::Conn& conn, const QDate& bulanTagihan) {
    db::Stmt st = conn.prepare(QStringLiteral(
        "SELECT Kode, PelangganKode, PelangganNama, PelangganAlamat, Golongan, MeterLama, MeterBaru, "
        "Volume, Rekening, Beban, Sumbangan, Total FROM MasterTagihan WHERE TahunBulan = ? ORDER BY rowid"));
    const QString bulan = TahunBulan(bulanTagihan).trimmed();
    if (!st.ok() || !st.bind(1, bulan)) return std::nullopt;
    DaftarBulan d;
    // Room for the month's rows at once: a list grown by doubling moves
    // every row now and then, megabytes at a time.
    const auto banyak = conn.scalar(QStringLiteral("SELECT count(*) FROM MasterTagihan WHERE TahunBulan = ?"), {bulan});
    if (!banyak) return std::nullopt;
    d.baris.reserve(static_cast<std::size_t>(std::max<qint64>(0, banyak->toLongLong())));
    // Sums as 64-bit amounts with four decimal places (REKENING, BEBAN,
    // SUMBANGAN, TOTAL, VOL).
    JumlahUang jumlah[5];
    const int kolomJumlah[5] = {3, 4, 5, 6, 2};  // in BarisBulan::angka
    while (st.next()) {
        BarisBulan b;
        b.nomor = static_cast<int>(d.baris.size()) + 1;
        // Straight from the cells' bytes: no QVariant, and no text at all for
        // the numbers.
        bacaTeksKolom(st, b);
        int n = 0;
        for (int i = 0; i < 7; ++i) {
            const char* t = st.teksMentah(5 + i, &n);
            b.angka[i] = t ? bacaAngkaUtf8(std::string_view(t, static_cast<size_t>(n))) : 0.0;
        }
        for (int j = 0; j < 5; ++j) jumlah[j].tambah(b.angka[kolomJumlah[j]]);
        d.baris.push_back(std::move(b));
    }
    if (st.failed()) return std::nullopt;
    if (!d.baris.empty()) {
        QString* keluar[5] = {&d.totalRekening, &d.totalBeban, &d.totalSumbangan, &d.totalNominal,
                              &d.totalVolume};
        for (int j = 0; j < 5; ++j) *keluar[j] = FormatRibuan(static_cast<double>(jumlah[j].bulat()));
    }
    return d;
}

}  // namespace vandrel::billing
