#include "payment/hitungbayar.h"

#include "core/angka.h"
#include "core/format.h"
#include "core/tanggal.h"

#include <algorithm>
#include <cmath>

namespace vandrel::payment {

namespace {
constexpr double kBatasWajar = 1e15;

bool wajar(double v) { return std::isfinite(v) && std::fabs(v) < kBatasWajar; }
}  // namespace

bool PembayaranWajar(const QString& pembayaran) {
    return wajar(bacaAngka(pembayaran)) && !angkaTerlaluBesar(pembayaran);
}

int BulanTerlambat(const QDate& bulan, const QDate& hariIni) {
    const int n = (hariIni.year() - bulan.year()) * 12 + (hariIni.month() - bulan.month());
    return std::max(0, n);
}

HasilHitungBayar HitungBayar(const MasukanBayar& m, const QDate& hariIni) {
    HasilHitungBayar h;
    const double rekening = bacaAngka(m.totalTagihan);
    const QDate bulan = BacaTanggal(m.bulanTagihan);
    h.bulanTerbaca = bulan.isValid();
    const int terlambat = h.bulanTerbaca ? BulanTerlambat(bulan, hariIni) : 0;
    const double satuan = bacaAngka(m.dendaGolongan);
    const double denda = terlambat * satuan;
    const double total = rekening + denda;
    const double bayar = bacaAngka(m.pembayaran);
    const double kembali = bayar - total;

    h.terlambat = h.bulanTerbaca ? tulisAngka(static_cast<long long>(terlambat)) : QString();
    h.dendaSatuan = m.dendaGolongan;
    h.denda = tulisAngka(denda);
    h.totalRekening = tulisAngka(rekening);
    h.total = tulisAngka(total);
    h.kembali = tulisAngka(kembali);
    h.terbilang = wajar(total) ? Terbilang(total).trimmed() : QString();

    if (!h.bulanTerbaca)
        h.pesan = kPesanBulanTakTerbaca + m.bulanTagihan;
    else if (!wajar(total) || !wajar(denda))
        h.pesan = kPesanTagihanTakWajar;
    else if (!(total > 0))
        h.pesan = kPesanTanpaTagihan;
    else if (!PembayaranWajar(m.pembayaran)) {
        h.pesan = kPesanBayarTakWajar;
        h.isian = IsianTolak::Pembayaran;
    } else if (kembali < 0) {
        h.pesan = kPesanBelumCukup;
        h.isian = IsianTolak::Pembayaran;
    }
    return h;
}

}  // namespace vandrel::payment
