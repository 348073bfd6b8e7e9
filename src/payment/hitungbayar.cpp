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
    const QDate bulan = BacaTanggal(m.bulanTagihan);
    h.bulanTerbaca = bulan.isValid();
    const int terlambat = h.bulanTerbaca ? BulanTerlambat(bulan, hariIni) : 0;
    // Each step goes on from the text the previous one shows, as a clerk
    // would from the boxes: a bill stored as "55000.000000000007" is the
    // 55000 shown, and the change is computed from that.
    // What no number holds stays as it is, to be refused below.
    const auto tampil = [](double v) { return std::isfinite(v) ? bacaAngka(tulisAngka(v)) : v; };
    const double rekening = tampil(bacaAngka(m.totalTagihan));
    const double denda = tampil(terlambat * tampil(bacaAngka(m.dendaGolongan)));
    const double total = tampil(rekening + denda);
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
