#include "payment/daftarbayar.h"

#include "masters/families/blokbaris.h"
#include "masters/families/datadaftar.h"
#include "platform/catatanubah.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>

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

namespace {

// The values of Tanggal a window holds, one seek of the date index each,
// and on each value its least and greatest Faktur: the index keeps one
// value's entries in Faktur order (NOCASE), so each is one more seek, not a
// read of the value's payments. `batas` is the window's condition; ? after
// it, the most values to walk.
QString sqlNilaiJendela(const QString& batas) {
    const QString dari = QStringLiteral("(SELECT min(Tanggal) FROM PembayaranTagihan WHERE Faktur <> ''");
    const QString ujung = QStringLiteral("(SELECT %1(Faktur) FROM PembayaranTagihan WHERE Tanggal = t.v AND Faktur <> '')");
    const int akhir = static_cast<int>(batas.lastIndexOf(QStringLiteral(" AND ")));
    return QStringLiteral("WITH RECURSIVE t(v, n) AS (SELECT ") + dari + batas + QStringLiteral("), 1 UNION ALL SELECT ") +
           dari + QStringLiteral(" AND Tanggal > t.v") + batas.mid(akhir) +
           QStringLiteral("), n + 1 FROM t WHERE t.v IS NOT NULL AND n < ?) SELECT v, ") + ujung.arg(QLatin1String("min")) +
           QStringLiteral(", ") + ujung.arg(QLatin1String("max")) + QStringLiteral(" FROM t WHERE v IS NOT NULL");
}

// The rest of a window after its value `v` read whole: when it holds many
// values (times of day), one read of their entries costs less than their
// seeks.
QString sqlSisaJendela(const QString& batas) {
    const int akhir = static_cast<int>(batas.lastIndexOf(QStringLiteral(" AND ")));
    return QStringLiteral("SELECT min(Faktur), max(Faktur) FROM PembayaranTagihan WHERE Faktur <> '' AND Tanggal > ?") +
           batas.mid(akhir);
}

}  // namespace

QString LangkahRentang::batasJendela() const {
    // The range's condition over the date index, a window of its days: up
    // to the next day's midnight, the range's last day as the range has it.
    return SyaratTanggal(QStringLiteral("Tanggal"), akhirJendela() >= sampai_);
}

int LangkahRentang::nilaiPaling() const {
    return static_cast<int>(berikut_.daysTo(akhirJendela()) + 1) * kNilaiSehari;
}

QString LangkahRentang::sql() const { return sqlNilaiJendela(batasJendela()); }

QVariantList LangkahRentang::nilai() const {
    const QDate akhir = akhirJendela();
    const QVariantList batas = NilaiTanggal(berikut_, akhir >= sampai_ ? sampai_ : akhir.addDays(1));
    return batas + QVariantList{batas.at(1), nilaiPaling()};
}

bool LangkahRentang::bacaJendela() {
    const QVariantList n = nilai();
    db::Stmt st = c_->prepare(sql());
    if (!st.ok() || !st.bindSemua(n)) return gagalBaca(st);
    int dibaca = 0;
    QVariant v;
    while (st.next()) {
        ++dibaca;
        v = st.nilaiMentah(0);
        catatFaktur(st.nilaiMentah(1));
        catatFaktur(st.nilaiMentah(2));
    }
    if (st.failed()) return gagalBaca(st);
    st = db::Stmt();
    if (dibaca < nilaiPaling()) return true;
    // As many values as it may walk: the rest of the window in one read.
    db::Stmt sisa = c_->prepare(sqlSisaJendela(batasJendela()));
    if (!sisa.ok() || !sisa.bindSemua({v, n.at(1)}) || !sisa.next()) return gagalBaca(sisa);
    catatFaktur(sisa.nilaiMentah(0));
    catatFaktur(sisa.nilaiMentah(1));
    return true;
}

bool LangkahRentang::gagalBaca(const db::Stmt& st) {
    error_ = st.ok() ? st.error() : c_->error();
    // Inside a short wait, another copy's lock ends the step only: the same
    // window is read again at the next one.
    const db::TungguSingkat* singkat = db::TungguSingkat::aktif();
    terkunci_ = singkat && singkat->terkunci();
    if (!terkunci_) gagal_ = selesai_ = true;
    return false;
}

bool LangkahRentang::langkah(int ms) {
    if (gagal_) return false;
    terkunci_ = false;
    // The whole range in one window when the time does not count.
    if (ms <= 0 && hariTetap_ <= 0) hari_ = static_cast<int>(berikut_.daysTo(sampai_)) + 1;
    QElapsedTimer jam;
    jam.start();
    while (!selesai_) {
        QElapsedTimer satu;
        satu.start();
        const QDate akhir = akhirJendela();
        if (!bacaJendela()) return false;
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

bool PerluasRentangFaktur(std::pair<QVariant, QVariant>& r, const QVariant& f) {
    if (f.isNull()) return true;
    if (f.metaType() != QMetaType::fromType<db::TeksMentah>()) return false;
    const QByteArray b = f.value<db::TeksMentah>().bait;
    if (r.first.isNull() || masters::bandingNocase(b, r.first.value<db::TeksMentah>().bait) < 0) r.first = f;
    if (r.second.isNull() || masters::bandingNocase(b, r.second.value<db::TeksMentah>().bait) > 0) r.second = f;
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

// ------------------------------------------ a span followed through the log

namespace {

// Whether Faktur `f` (text as the file holds it) lies in the span `r`.
bool dalamRentang(const std::pair<QVariant, QVariant>& r, const QVariant& f) {
    if (r.first.isNull() || f.metaType() != QMetaType::fromType<db::TeksMentah>()) return false;
    const QByteArray b = f.value<db::TeksMentah>().bait;
    return masters::bandingNocase(b, r.first.value<db::TeksMentah>().bait) >= 0 &&
           masters::bandingNocase(b, r.second.value<db::TeksMentah>().bait) <= 0;
}

}  // namespace

bool IkutiFaktur(RentangFaktur& r, qint64 rowid, const QVariant& f) {
    if (f.isNull() || dalamRentang(*r.batas, f)) return true;
    // Outside a span of payments: read by its rowid at each fill's end.
    if (!r.batas->first.isNull() && f.metaType() == QMetaType::fromType<db::TeksMentah>() &&
        r.luar.size() < kLuarMaksFaktur) {
        r.luar.push_back(rowid);
        return true;
    }
    return PerluasRentangFaktur(*r.batas, f);
}

bool PerluasRentangFaktur(db::Conn& c, RentangFaktur& r) {
    if (!r.ikut) return true;
    if (c.tidakBerubahSejak(r.tanda)) return true;
    // Inside a short wait, a read that met another copy's lock tells
    // nothing: the span stays as it is, and what was written is read again
    // next time.
    std::optional<db::TungguSingkat> singkat;
    if (const db::TungguSingkat* luar = db::TungguSingkat::aktif()) {
        // The lock met already in this turn: not tried again now.
        if (luar->terkunci()) return false;
        singkat.emplace(luar->batasMs());
    }
    // Taken before the log is read: a write after it is read next time.
    const db::Tanda tanda = c.tanda();
    std::vector<qint64> baris;
    const auto akhir = db::catatan::barisSejak(c, QStringLiteral("PembayaranTagihan"), r.catatan,
                                               [&baris](qint64 b) { baris.push_back(b); });
    if (singkat && singkat->terkunci()) return false;
    bool ikut = akhir.has_value();
    if (ikut && r.batas && !baris.empty()) {
        std::sort(baris.begin(), baris.end());
        baris.erase(std::unique(baris.begin(), baris.end()), baris.end());
        // Each payment as the range takes it, its Faktur as the file holds it.
        db::Stmt st = c.prepare(QStringLiteral("SELECT Faktur FROM PembayaranTagihan WHERE rowid = ? AND Faktur <> ''") +
                                SyaratTanggal(QStringLiteral("Tanggal")));
        QVariantList nilai = QVariantList{0} + NilaiTanggal(r.dari, r.sampai);
        for (std::size_t i = 0; ikut && i < baris.size(); ++i) {
            nilai[0] = baris[i];
            ikut = st.ok() && st.bindSemua(nilai);
            if (ikut && st.next()) ikut = IkutiFaktur(r, baris[i], st.nilaiMentah(0));
            ikut = ikut && !st.failed();
            st.reset();
        }
        std::sort(r.luar.begin(), r.luar.end());
        r.luar.erase(std::unique(r.luar.begin(), r.luar.end()), r.luar.end());
    }
    // A span widened by part of what was read still holds what it held.
    if (singkat && singkat->terkunci()) return false;
    if (!ikut) {
        r.ikut = false;
        r.batas.reset();
        return true;
    }
    r.catatan = *akhir;
    r.tanda = tanda;
    return true;
}

}  // namespace vandrel::payment
