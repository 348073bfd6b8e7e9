/*
 * Maps payment rows to RekamBayar and back. The schema's column list sets the order that the read,
 * the required-box check and the UPDATE all follow. UbahRekamBayar rewrites a row inside one
 * transaction, finding it by the Faktur it was read under.
 */
#include "payment/rekambayar.h"

#include "core/pengaturan.h"
#include "core/skema.h"

namespace vandrel::payment {

namespace {

// Builds "A = ?, B = ?, …" over all columns in table order, so the placeholders line up with the
// values UbahRekamBayar appends in that same order.
QString daftarSet() {
    QString s;
    for (const char* k : KolomPembayaran()) {
        if (!s.isEmpty()) s += QStringLiteral(", ");
        s += QLatin1String(k) + QStringLiteral(" = ?");
    }
    return s;
}

HasilRekam hasil(StatusRekam st, const QString& pesan, const QString& kunci) { return {st, pesan, kunci}; }
}  // namespace

const std::array<const char*, kJumlahKolomBayar>& KolomPembayaran() {
    // The payment table's columns as the schema makes them.
    static const std::array<const char*, kJumlahKolomBayar> k = [] {
        std::array<const char*, kJumlahKolomBayar> a{};
        const DefinisiTabel* t = CariTabel(QStringLiteral("PembayaranTagihan"));
        Q_ASSERT(t && t->kolom.size() == a.size());
        // Copies only as many names as both lists hold; the lambda runs once, on the first call.
        for (std::size_t i = 0; t && i < a.size() && i < t->kolom.size(); ++i) a[i] = t->kolom[i].nama;
        return a;
    }();
    return k;
}

std::optional<RekamBayar> BacaRekamBayar(db::Conn& conn, const QString& faktur) {
    bool ok = false;
    const auto rs = conn.query(
        QStringLiteral("SELECT * FROM PembayaranTagihan WHERE Faktur = ? LIMIT 1"), {faktur}, &ok);
    // A failed query and a missing row both give no value, so the caller cannot tell them apart.
    if (!ok || rs.kosong()) return std::nullopt;
    RekamBayar r;
    for (int i = 0; i < kJumlahKolomBayar; ++i) {
        const QVariant v = rs.nilai(0, QLatin1String(KolomPembayaran()[i]));
        // Tanggal goes to the record's date and its text slot stays empty; other NULL columns
        // leave their slot without a value.
        if (i == kKolomTanggal)
            r.tanggal = db::bacaTanggalWaktu(v);
        else if (!v.isNull())
            r.teks[i] = v.toString();
    }
    return r;
}

std::optional<IsianKosong> PeriksaRekamBayar(const RekamBayar& r) {
    auto kosong = [&](int i) { return r.teks[i].value_or(QString()).isEmpty(); };
    if (kosong(kKolomFaktur)) return IsianKosong{kKolomFaktur, QStringLiteral("Isikan Faktur")};
    if (!r.tanggal.isValid()) return IsianKosong{kKolomTanggal, QStringLiteral("Isikan Tanggal")};
    // Then columns 0 to 4 in table order; with only column 2 empty, the message is "Isikan " plus
    // that column's name.
    for (int i = 0; i < 5; ++i)
        if (kosong(i))
            return IsianKosong{i, QStringLiteral("Isikan ") + QLatin1String(KolomPembayaran()[i])};
    return std::nullopt;
}

HasilRekam UbahRekamBayar(db::Conn& conn, const QString& fakturLama, const RekamBayar& r) {
    QVariantList p;
    for (int i = 0; i < kJumlahKolomBayar; ++i) {
        if (i == kKolomTanggal) {
            p << (r.tanggal.isValid() ? QVariant(db::tulisTanggalWaktu(r.tanggal)) : QVariant());
            continue;
        }
        const QString t = r.teks[i].value_or(QString());
        // Checked before the transaction opens, so an overlong box is refused without touching the
        // database.
        if (t.size() > kPanjangTeks)
            return hasil(StatusRekam::Ditolak,
                         QStringLiteral("Isian %1 lebih dari %2 karakter.")
                             .arg(QLatin1String(KolomPembayaran()[i])).arg(kPanjangTeks),
                         fakturLama);
        p << t;
    }
    // Binds the WHERE, so the row is found by its old Faktur even when r carries a new one.
    p << fakturLama;
    db::Transaksi tr(conn);
    if (!tr.ok()) return hasil(StatusRekam::Gagal, QStringLiteral("Data gagal disimpan:\n") + conn.error(), fakturLama);
    // Counts other rows already holding the new Faktur; with the Faktur unchanged, the two
    // conditions exclude every row and the count is 0.
    const auto lain = conn.scalar(
        QStringLiteral("SELECT count(*) FROM PembayaranTagihan WHERE Faktur = ? AND Faktur <> ?"),
        {r.faktur(), fakturLama});
    if (lain && lain->toLongLong() > 0)
        return hasil(StatusRekam::Ditolak,
                     QStringLiteral("Faktur %1 sudah dipakai pembayaran lain.").arg(r.faktur()), fakturLama);
    if (!conn.exec(QStringLiteral("UPDATE PembayaranTagihan SET ") + daftarSet() +
                       QStringLiteral(" WHERE Faktur = ?"),
                   p))
        return hasil(StatusRekam::Gagal, QStringLiteral("Data gagal disimpan:\n") + conn.error(), fakturLama);
    // No row was changed, so none had the old Faktur.
    if (conn.changes() == 0) return hasil(StatusRekam::TidakDitemukan, kPesanRekamTidakAda, fakturLama);
    if (!tr.commit())
        return hasil(StatusRekam::Gagal, QStringLiteral("Data gagal disimpan:\n") + conn.error(), fakturLama);
    return hasil(StatusRekam::Tersimpan, QString(), r.faktur());
}

std::optional<QString> NomorBayarOtomatis(bool naik, const QDateTime& sekarang) {
    // If the counter cannot be stepped, no number is made; counter 7 ends the number in "-0007".
    const auto n = naik ? TambahNomorUrut(kKodeCounterBayar) : KurangiNomorUrut(kKodeCounterBayar);
    if (!n) return std::nullopt;
    return FormatNomorUrut(
        QStringLiteral("PEM-") + sekarang.toString(QStringLiteral("yyyyMMddHHmm")) + QLatin1Char('-'), *n);
}

}  // namespace vandrel::payment
