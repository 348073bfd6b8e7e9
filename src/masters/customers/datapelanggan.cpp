/*
 * Runs the customer screens' queries on a db::Conn. These cover the list's filter conditions and
 * filter-box entries, the index setup, the entry form's code lists and name look-ups, and the read
 * of one customer by code. BacaPelangganKode prepares its query on each call. PencariPelanggan and
 * PencariNama each keep one prepared statement, prepare it again when the connection differs or
 * masihBerlaku rejects it, and reset it before and after each read. Only fixed table and column
 * names enter the SQL text.
 */
#include "masters/customers/datapelanggan.h"

#include "core/skema.h"

namespace vandrel::pelanggan {

// Filled once at static initialisation from KolomTabel; both customer screens walk it to build
// their boxes and list columns in this order.
const QStringList kKolomPelanggan = KolomTabel(QStringLiteral("MasterPelanggan"));

// Example: Wilayah "W01" with the Golongan filter off gives teks " AND Wilayah = ?" and nilai
// ["W01"]; the caller appends nilai to its params, in placeholder order.
Klausa klausaFilter(const QString& teksWilayah, const QString& teksGolongan) {
    Klausa k;
    // The box text is compared as it stands (blanks kept), as a choice from
    // the list gives it.
    if (masters::filterAktif(teksWilayah)) {
        k.teks += QStringLiteral(" AND Wilayah = ?");
        k.nilai << teksWilayah;
    }
    if (masters::filterAktif(teksGolongan)) {
        k.teks += QStringLiteral(" AND Golongan = ?");
        k.nilai << teksGolongan;
    }
    return k;
}

void pastikanIndeks(db::Conn& conn) {
    // A missing table returns early, since CREATE INDEX on it would fail; IF NOT EXISTS keeps
    // repeated calls, one per list screen built, harmless.
    if (!conn.adaTabel(QStringLiteral("MasterPelanggan"))) return;
    // Without them the filters only read more: a failure is written and passed over.
    for (const char* kolom : {"Wilayah", "Golongan"})
        if (!conn.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS MasterPelanggan_%1 ON MasterPelanggan (%1)")
                           .arg(QLatin1String(kolom))))
            qWarning("Indeks MasterPelanggan_%s tidak dapat dibuat: %s", kolom, qUtf8Printable(conn.error()));
}

QStringList isiFilter(db::Conn& conn, KolomFilter kolom) {
    // The result starts with the "SEMUA" entry so every failure path still returns a usable
    // one-entry list.
    QStringList hasil{QString::fromLatin1(masters::kSemua)};
    const QString sql = kolom == KolomFilter::Wilayah
        ? QStringLiteral("SELECT DISTINCT Wilayah FROM MasterPelanggan "
                         "WHERE Wilayah IS NOT NULL ORDER BY Wilayah")
        : QStringLiteral("SELECT DISTINCT Golongan FROM MasterPelanggan "
                         "WHERE Golongan IS NOT NULL ORDER BY Golongan");
    db::Stmt st = conn.prepare(sql);
    if (!st.ok()) return hasil;
    QStringList kode;
    while (st.next()) kode << st.value(0).toString();
    // Codes are joined only after the loop ends without a step error, so a read that breaks midway
    // gives just "SEMUA", never a partial list.
    if (st.failed()) return hasil;
    return hasil + kode;
}

std::optional<QStringList> daftarKodeMaster(db::Conn& conn, Master master) {
    const QString sql = master == Master::Wilayah
        ? QStringLiteral("SELECT DISTINCT Kode FROM MasterWilayah WHERE Kode IS NOT NULL ORDER BY Kode")
        : QStringLiteral("SELECT DISTINCT Kode FROM MasterGolongan WHERE Kode IS NOT NULL ORDER BY Kode");
    db::Stmt st = conn.prepare(sql);
    // Unlike isiFilter, failure is nullopt, so a caller can tell an empty master table from a
    // failed query.
    if (!st.ok()) return std::nullopt;
    QStringList kode;
    while (st.next()) kode << st.value(0).toString();
    if (st.failed()) return std::nullopt;
    return kode;
}

namespace {

const QString& sqlPelanggan() {
    // Function-local static built on first use and shared by both customer readers; its column
    // order must match susunPelanggan's indexes 0 to 7 and DataPelanggan's field order.
    static const QString sql = QStringLiteral(
        "SELECT Kode, Nama, Alamat, Wilayah, WilayahNama, Golongan, GolonganNama, Meter "
        "FROM MasterPelanggan WHERE Kode = ? LIMIT 1");
    return sql;
}

// The customer from the eight columns of sqlPelanggan(), in their order.
template <typename Baca>
DataPelanggan susunPelanggan(Baca nilai) {
    // Braced initialisation fills DataPelanggan's fields in declaration order, so nilai(3) lands
    // in wilayah.
    return {nilai(0), nilai(1), nilai(2), nilai(3), nilai(4), nilai(5), nilai(6), nilai(7)};
}

}  // namespace

QString PesanPelangganTidakAda(const QString& kode) {
    return QStringLiteral("Pelanggan dengan kode \"%1\" tidak ditemukan.").arg(kode.trimmed());
}

HasilBacaPelanggan BacaPelangganKode(db::Conn& conn, const QString& kode) {
    bool ok = false;
    const auto rs = conn.query(sqlPelanggan(), {kode.trimmed()}, &ok);
    HasilBacaPelanggan h;
    h.gagal = !ok;
    if (!ok) h.alasan = conn.error();
    // Only row 0 is read, matching LIMIT 1; a query that succeeds with no rows leaves pelanggan
    // empty and gagal false, the not-found case.
    if (ok && !rs.kosong()) h.pelanggan = susunPelanggan([&rs](int i) { return rs.nilai(0, i).toString(); });
    return h;
}

HasilBacaPelanggan PencariPelanggan::cari(const std::shared_ptr<db::Conn>& conn, const QString& kode) {
    // Both flags start true, so every early return reports failure and makes dariFileSekarang
    // answer false.
    gagal_ = true;
    HasilBacaPelanggan h;
    h.gagal = true;
    if (!conn) return h;
    if (conn != conn_ || !conn->masihBerlaku(st_)) {
        // conn_ is stored before preparing, so a failed prepare still records the new connection
        // and the next call prepares again only if masihBerlaku rejects the empty statement.
        conn_ = conn;
        st_ = conn->prepare(sqlPelanggan());
        if (!st_.ok()) {
            h.alasan = conn->error();
            return h;
        }
    }
    // Clears whatever an earlier read left before binding; the reset after reading releases the
    // statement again.
    st_.reset();
    if (!st_.bind(1, kode.trimmed())) {
        h.alasan = st_.error();
        return h;
    }
    if (st_.next()) h.pelanggan = susunPelanggan([this](int i) { return st_.value(i).toString(); });
    h.gagal = st_.failed();
    if (h.gagal) h.alasan = st_.error();
    st_.reset();
    // A step error after a row was read drops that row, so gagal and a customer never come back
    // together.
    if (h.gagal) h.pelanggan.reset();
    gagal_ = h.gagal;
    return h;
}

bool PencariPelanggan::dariFileSekarang(const std::shared_ptr<db::Conn>& conn) {
    return !gagal_ && conn && conn == conn_ && conn->masihBerlaku(st_);
}

std::optional<QString> PencariNama::cari(const std::shared_ptr<db::Conn>& conn,
                                         const QString& kode) {
    if (!conn) return std::nullopt;
    // untuk_ is a weak_ptr, so a replaced connection is not kept alive; lock() then yields null
    // and forces a fresh prepare.
    if (untuk_.lock() != conn || !conn->masihBerlaku(st_)) {
        st_ = conn->prepare(master_ == Master::Wilayah
                               ? QStringLiteral("SELECT Nama FROM MasterWilayah WHERE Kode = ? LIMIT 1")
                               : QStringLiteral("SELECT Nama FROM MasterGolongan WHERE Kode = ? LIMIT 1"));
        // A failed prepare clears untuk_, so the next call tries to prepare again.
        untuk_ = st_.ok() ? conn : nullptr;
        if (!st_.ok()) return std::nullopt;
    }
    st_.reset();
    if (!st_.bind(1, kode)) return std::nullopt;
    std::optional<QString> nama;
    // A matching row whose Nama is Null gives nullopt, the same as no row; the code is bound
    // untrimmed, unlike in PencariPelanggan.
    if (st_.next() && !st_.isNull(0)) nama = st_.value(0).toString();
    st_.reset();
    return nama;
}

}  // namespace vandrel::pelanggan
