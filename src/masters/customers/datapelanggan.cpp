#include "masters/customers/datapelanggan.h"

namespace vandrel::pelanggan {

const QStringList kKolomPelanggan = {
    QStringLiteral("Kode"),    QStringLiteral("Nama"),        QStringLiteral("Alamat"),
    QStringLiteral("Telpon"),  QStringLiteral("Wilayah"),     QStringLiteral("WilayahNama"),
    QStringLiteral("Golongan"), QStringLiteral("GolonganNama"), QStringLiteral("Meter"),
};

bool filterAktif(const QString& teks) {
    return teks.trimmed().toLower() != QStringLiteral("semua");
}

Klausa klausaFilter(const QString& teksWilayah, const QString& teksGolongan) {
    Klausa k;
    // The box text is compared as it stands (blanks kept), as a choice from
    // the list gives it.
    if (filterAktif(teksWilayah)) {
        k.teks += QStringLiteral(" AND Wilayah = ?");
        k.nilai << teksWilayah;
    }
    if (filterAktif(teksGolongan)) {
        k.teks += QStringLiteral(" AND Golongan = ?");
        k.nilai << teksGolongan;
    }
    return k;
}

void pastikanIndeks(db::Conn& conn) {
    if (!conn.adaTabel(QStringLiteral("MasterPelanggan"))) return;
    conn.exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS MasterPelanggan_Wilayah ON MasterPelanggan (Wilayah)"));
    conn.exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS MasterPelanggan_Golongan ON MasterPelanggan (Golongan)"));
}

QStringList isiFilter(db::Conn& conn, KolomFilter kolom) {
    QStringList hasil{QString::fromLatin1(kSemua)};
    const QString sql = kolom == KolomFilter::Wilayah
        ? QStringLiteral("SELECT DISTINCT Wilayah FROM MasterPelanggan "
                         "WHERE Wilayah IS NOT NULL ORDER BY Wilayah")
        : QStringLiteral("SELECT DISTINCT Golongan FROM MasterPelanggan "
                         "WHERE Golongan IS NOT NULL ORDER BY Golongan");
    db::Stmt st = conn.prepare(sql);
    if (!st.ok()) return hasil;
    QStringList kode;
    while (st.next()) kode << st.value(0).toString();
    if (st.failed()) return hasil;
    return hasil + kode;
}

std::optional<QStringList> daftarKodeMaster(db::Conn& conn, Master master) {
    const QString sql = master == Master::Wilayah
        ? QStringLiteral("SELECT DISTINCT Kode FROM MasterWilayah WHERE Kode IS NOT NULL ORDER BY Kode")
        : QStringLiteral("SELECT DISTINCT Kode FROM MasterGolongan WHERE Kode IS NOT NULL ORDER BY Kode");
    db::Stmt st = conn.prepare(sql);
    if (!st.ok()) return std::nullopt;
    QStringList kode;
    while (st.next()) kode << st.value(0).toString();
    if (st.failed()) return std::nullopt;
    return kode;
}

std::optional<QString> PencariNama::cari(const std::shared_ptr<db::Conn>& conn,
                                         const QString& kode) {
    if (!conn) return std::nullopt;
    if (untuk_.lock() != conn || !st_.ok()) {
        st_ = conn->prepare(master_ == Master::Wilayah
                               ? QStringLiteral("SELECT Nama FROM MasterWilayah WHERE Kode = ? LIMIT 1")
                               : QStringLiteral("SELECT Nama FROM MasterGolongan WHERE Kode = ? LIMIT 1"));
        untuk_ = st_.ok() ? conn : nullptr;
        if (!st_.ok()) return std::nullopt;
    }
    st_.reset();
    if (!st_.bind(1, kode)) return std::nullopt;
    std::optional<QString> nama;
    if (st_.next() && !st_.isNull(0)) nama = st_.value(0).toString();
    st_.reset();
    return nama;
}

}  // namespace vandrel::pelanggan
