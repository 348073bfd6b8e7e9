#include "payment/daftarbayar.h"

#include "masters/families/datadaftar.h"

#include <QElapsedTimer>

namespace vandrel::payment {

FilterTanggal FilterAwal(const QDate& hariIni) { return {true, hariIni.addDays(-30), hariIni}; }

QString BatasTanggal(const QDate& d) { return db::tulisTanggalWaktu(QDateTime(d, QTime(0, 0))); }

QString SyaratTanggal(const QString& tanggal, bool sampaiTermasuk) {
    return QStringLiteral(" AND ") + tanggal + QStringLiteral(" >= ? AND ") + tanggal +
           (sampaiTermasuk ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"));
}

QVariantList NilaiTanggal(const QDate& dari, const QDate& sampai) { return {BatasTanggal(dari), BatasTanggal(sampai)}; }

std::unique_ptr<db::LangkahBerbeda> BacaKodePelangganBayar(db::Conn& conn) {
    // Stepped along the column's index, not a read of every payment.
    return std::make_unique<db::LangkahBerbeda>(conn, QStringLiteral("PembayaranTagihan"),
                                                QStringLiteral("MasterPelangganKode"));
}

QStringList EntriKodePelanggan(const db::LangkahBerbeda& baca) {
    return masters::entriFilter(baca.gagal() ? std::nullopt : std::optional<QStringList>(baca.nilai()));
}

LangkahRentang::LangkahRentang(db::Conn& c, const QDate& dari, const QDate& sampai)
    : c_(&c), dari_(dari), sampai_(sampai), berikut_(dari) {
    selesai_ = !dari.isValid() || !sampai.isValid() || dari > sampai;
}

QDate LangkahRentang::akhirJendela() const {
    const int hari = hariTetap_ > 0 ? hariTetap_ : hari_;
    return std::min(berikut_.addDays(hari - 1), sampai_);
}

QString LangkahRentang::sql() const {
    // The range's condition over the date index, a window of its days: up
    // to the next day's midnight, the range's last day as the range has it.
    return QStringLiteral("SELECT min(Faktur), max(Faktur), count(*) FROM PembayaranTagihan WHERE Faktur <> ''") +
           SyaratTanggal(QStringLiteral("Tanggal"), akhirJendela() >= sampai_);
}

QVariantList LangkahRentang::nilai() const {
    const QDate akhir = akhirJendela();
    return NilaiTanggal(berikut_, akhir >= sampai_ ? sampai_ : akhir.addDays(1));
}

bool LangkahRentang::langkah(int ms) {
    if (gagal_) return false;
    // The whole range in one window when the time does not count.
    if (ms <= 0 && hariTetap_ <= 0) hari_ = static_cast<int>(berikut_.daysTo(sampai_)) + 1;
    QElapsedTimer jam;
    jam.start();
    while (!selesai_) {
        QElapsedTimer satu;
        satu.start();
        const QDate akhir = akhirJendela();
        db::Stmt st = c_->prepare(sql());
        if (!st.ok() || !st.bindSemua(nilai()) || !st.next()) {
            gagal_ = selesai_ = true;
            error_ = st.ok() ? st.error() : c_->error();
            return false;
        }
        catatFaktur(st.nilaiMentah(0));
        catatFaktur(st.nilaiMentah(1));
        dibaca_ += st.value(2).toLongLong();
        berikut_ = akhir.addDays(1);
        selesai_ = akhir >= sampai_;
        if (hariTetap_ > 0) break;
        // The next window: twice the days after a quick one, half after a
        // long one.
        if (ms > 0) {
            const qint64 lama = satu.elapsed();
            if (lama * 4 < ms) hari_ = std::min(hari_ * 2, 1 << 16);
            else if (lama > ms) hari_ = std::max(hari_ / 2, 1);
            if (jam.elapsed() >= ms) break;
        }
    }
    return true;
}

int BandingNocase(QByteArrayView a, QByteArrayView b) {
    const auto lipat = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? u + 32 : static_cast<int>(u);
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == '\0' || lipat(a[i]) != lipat(b[i])) {
            const int r = lipat(a[i]) - lipat(b[i]);
            if (r != 0) return r;
            break;  // both at a NUL: the lengths decide
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool PerluasRentangFaktur(std::pair<QVariant, QVariant>& r, const QVariant& f) {
    if (f.isNull()) return true;
    if (f.metaType() != QMetaType::fromType<db::TeksMentah>()) return false;
    const QByteArray b = f.value<db::TeksMentah>().bait;
    if (r.first.isNull() || BandingNocase(b, r.first.value<db::TeksMentah>().bait) < 0) r.first = f;
    if (r.second.isNull() || BandingNocase(b, r.second.value<db::TeksMentah>().bait) > 0) r.second = f;
    return true;
}

void LangkahRentang::catatFaktur(const QVariant& f) {
    // A window without payments gives none; a Faktur that is not text
    // leaves the range without a span.
    if (!PerluasRentangFaktur(rentang_, f)) bukanTeks_ = true;
}

std::optional<std::pair<QVariant, QVariant>> LangkahRentang::rentangFaktur() const {
    if (!selesai_ || gagal_ || bukanTeks_) return std::nullopt;
    return rentang_;
}

std::optional<QStringList> DaftarKodePelangganBayar(db::Conn& conn) {
    const auto baca = BacaKodePelangganBayar(conn);
    if (!baca->langkah()) return std::nullopt;
    return EntriKodePelanggan(*baca);
}

}  // namespace vandrel::payment
