/*
 * Reads the list under test with plain SQL, digesting some of its columns and its totals so beda()
 * can compare them with what the program shows. It also plans and commits concurrent writes on the
 * same table. kueri() builds the table, condition, bound values and order for a DaftarUji, and
 * isiMenurutSql() runs it. rencanakan() uses a Perencana, which draws random rows and remembers
 * every rowid it hands out, to turn kinds of change into Tulisan statements, and kelompokkan()
 * splits them into groups. Penulis opens its own connection on a thread and commits each group in
 * one transaction, at its time or near the fill's end, stopping once the list is ready.
 */
#include "tulisan.h"

#include "core/format.h"
#include "core/skema.h"
#include "petadaftar.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

// After Qt's headers: Xlib's macros would clash with them.
#include "layarx.h"

namespace vandrel::felt {

namespace {

using Jenis = DaftarUji::Jenis;

// Every date bound here is midnight of its day, so `Tanggal <= batas(sampai)` takes the last day
// only at its first instant; this is why planned dates stay before sampai.
QString batas(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

// True for both payments lists; the bills lists (whole or searched) take the other table, columns
// and totals everywhere below.
bool bayar(const DaftarUji& d) { return d.jenis == Jenis::BayarSemua || d.jenis == Jenis::BayarRentang; }

// The list's table, its condition (with its values) and order, and the
// columns digested (by the list's headers).
struct Kueri {
    // tabel and urutan are spliced into the SQL text as they stand; syarat grows by AND clauses
    // whose ? placeholders are filled from nilai in order.
    QString tabel, syarat, urutan;
    QVariantList nilai;
    // The columns selected and digested, which are also the keys of IsiDaftar::ringkasan.
    QStringList kolom;
};

// The rows holding the searched text in any of their texts: the row's
// columns joined, with a sign between them that no searched text holds.
bool tambahCari(db::Conn& c, const DaftarUji& d, Kueri* k) {
    // A table that cannot be read or has no columns gives false, so kueri() returns nothing and
    // the search list is not compared at all.
    const auto kolom = c.kolomTabel(k->tabel);
    if (!kolom || kolom->empty()) return false;
    QStringList teks;
    // ifnull keeps one NULL column from turning the whole concatenation NULL, which would hide the
    // row from LIKE.
    for (const db::InfoKolom& i : *kolom) teks << QStringLiteral("ifnull(%1, '')").arg(db::kutipNama(i.nama));
    // char(31) between the columns keeps a match from spanning two neighbouring values, e.g. 'AB'
    // against the columns 'A' and 'B'.
    k->syarat += QStringLiteral(" AND (") + teks.join(QStringLiteral(" || char(31) || ")) + QStringLiteral(") LIKE ?");
    // The text is bound rather than spliced, but any % or _ it holds still act as LIKE wildcards.
    k->nilai << QStringLiteral("%") + d.cari + QStringLiteral("%");
    return true;
}

// Bills lists read MasterTagihan in Kode then Faktur order, and payments lists read
// PembayaranTagihan in Faktur order, limited by date for a range. The result is nullopt only when
// the search clause cannot be built.
std::optional<Kueri> kueri(db::Conn& c, const DaftarUji& d) {
    if (!bayar(d)) {
        // Rows with an empty Kode are not in the bills list; the Keluar write relies on this to
        // take a row out.
        Kueri k{QStringLiteral("MasterTagihan"), QStringLiteral("Kode <> ''"), QStringLiteral("Kode, Faktur"), {},
                {QStringLiteral("Faktur"), QStringLiteral("Total"), QStringLiteral("Kode")}};
        if (d.jenis == Jenis::TagihanCari && !tambahCari(c, d, &k)) return std::nullopt;
        return k;
    }
    Kueri k{QStringLiteral("PembayaranTagihan"), QStringLiteral("Faktur <> ''"), QStringLiteral("Faktur"), {},
            {QStringLiteral("Faktur"), QStringLiteral("TotalRekening"), QStringLiteral("TotalDenda"),
             QStringLiteral("TotalTagihan")}};
    // Both ends are inclusive, matching the list's filter.
    if (d.jenis == Jenis::BayarRentang) {
        k.syarat += QStringLiteral(" AND Tanggal >= ? AND Tanggal <= ?");
        k.nilai = {batas(d.dari), batas(d.sampai)};
    }
    return k;
}

}  // namespace

// Reads every row of the list's query and feeds each selected column's raw text to its own digest
// in row order, so a change of content or order alters the digest. For payments it then sums the
// three amount columns over the same condition. isi is replaced only once all rows have been read.
bool isiMenurutSql(db::Conn& c, const DaftarUji& d, IsiDaftar* isi) {
    const std::optional<Kueri> dibaca = kueri(c, d);
    if (!dibaca) return false;
    const Kueri& k = *dibaca;
    db::Stmt st = c.prepare(QStringLiteral("SELECT ") + k.kolom.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                            k.tabel + QStringLiteral(" WHERE ") + k.syarat + QStringLiteral(" ORDER BY ") + k.urutan);
    // A failed prepare or bind leaves isi untouched.
    if (!st.ok() || !st.bindSemua(k.nilai)) return false;
    std::vector<RingkasanKolom> r(static_cast<std::size_t>(k.kolom.size()));
    long long n = 0;
    while (st.next()) {
        ++n;
        for (int i = 0; i < k.kolom.size(); ++i) {
            int len = 0;
            // A NULL value reaches the digest as an empty text.
            const char* p = st.teksMentah(i, &len);
            r[static_cast<std::size_t>(i)].tambah(std::string_view(p ? p : "", static_cast<std::size_t>(len)));
        }
    }
    // next() returning false does not tell the end from an error; failed() does, so a broken read
    // is not compared as a short list.
    if (st.failed()) return false;
    *isi = {};
    isi->baris = n;
    for (int i = 0; i < k.kolom.size(); ++i) {
        char hex[32];
        // The digest's h value is written as lowercase hex, the form beda() compares with the
        // list's.
        std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(r[static_cast<std::size_t>(i)].h));
        isi->ringkasan[k.kolom[i].toStdString()] = hex;
    }
    // Bills lists have no totals, so total stays empty and beda() checks none.
    if (!bayar(d)) return true;
    // The register's three sums, as it writes them.
    for (const char* kolom : {"TotalRekening", "TotalDenda", "TotalTagihan"}) {
        // SQLite's total() gives a floating sum and 0.0 when no rows match, so an empty range
        // yields a formatted zero rather than a failure.
        const auto v = c.scalar(QStringLiteral("SELECT total(%1) FROM ").arg(QLatin1String(kolom)) + k.tabel +
                                    QStringLiteral(" WHERE ") + k.syarat,
                                k.nilai);
        if (!v) return false;
        // The sum is rounded to the nearest integer before formatting, e.g. 1234567.5 becomes
        // 1234568.
        isi->total.push_back(FormatRibuan64(std::llround(v->toDouble())).toStdString());
    }
    return true;
}

// The row counts are compared first, then each column the SQL side digested is looked up in the
// list's digests; columns that only the list has are ignored.
std::string beda(const IsiDaftar& daftar, const IsiDaftar& sql) {
    std::string s;
    // Joins the findings with '; ' and no leading separator.
    auto tambah = [&](const std::string& t) { s += (s.empty() ? "" : "; ") + t; };
    if (daftar.baris != sql.baris)
        tambah("the list holds " + std::to_string(daftar.baris) + " rows, SQL " + std::to_string(sql.baris));
    for (const auto& [kolom, r] : sql.ringkasan) {
        const auto it = daftar.ringkasan.find(kolom);
        if (it == daftar.ringkasan.end()) tambah("the list has no column " + kolom);
        else if (it->second != r) tambah("the column " + kolom + " differs from SQL's in content or order");
    }
    // The loop is driven by SQL's totals: a list with fewer totals compares an empty text, and any
    // extra totals are not looked at.
    for (std::size_t i = 0; i < sql.total.size(); ++i) {
        const std::string kita = i < daftar.total.size() ? daftar.total[i] : std::string();
        if (kita != sql.total[i])
            tambah("total " + std::to_string(i) + " shows \"" + kita + "\", SQL gives \"" + sql.total[i] + "\"");
    }
    return s;
}

// ------------------------------------------------------------------ the writes

namespace {

// A row picked for a write: its rowid, which every write targets, and its key text, from which new
// keys are made.
struct Baris {
    qint64 rowid = 0;
    QString kunci;  // Faktur of a payment, Kode of a bill
};

// Chooses the rows the writes touch at random from the shared generator, and never returns the
// same rowid twice within one plan. siap() must succeed before any other call, as it sets the
// rowid ceiling and the range's first Faktur.
class Perencana {
public:
    Perencana(db::Conn& c, const DaftarUji& d, std::mt19937& acak, int* urut)
        : c_(c), d_(d), acak_(acak), urut_(urut), tabel_(bayar(d) ? "PembayaranTagihan" : "MasterTagihan") {}

    bool siap() {
        // max(rowid) is NULL on an empty table, which reads as 0.
        const auto maks = c_.scalar(QStringLiteral("SELECT max(rowid) FROM ") + tabel_);
        if (!maks) return false;
        maksRowid_ = maks->toLongLong();
        // Outside a range the only need is a nonempty table, so that random rowids can be drawn
        // from 1 up to its maximum.
        if (d_.jenis != Jenis::BayarRentang) return maksRowid_ > 0;
        const auto min = c_.scalar(
            QStringLiteral("SELECT min(Faktur) FROM PembayaranTagihan WHERE Tanggal >= ? AND Tanggal <= ?"),
            {batas(d_.dari), batas(d_.sampai)});
        // With no payment in the range there is nothing to write around, so planning fails.
        if (!min || min->isNull()) return false;
        fakturPertama_ = min->toString();
        return true;
    }

    // A row the list holds (in the range), not written yet.
    std::optional<Baris> dalam() {
        // Up to 50 draws are made; a draw that finds no row or hits a rowid already used is
        // retried, and 50 misses give nullopt.
        for (int coba = 0; coba < 50; ++coba) {
            std::optional<Baris> b;
            if (d_.jenis == Jenis::BayarRentang) {
                // The start day runs from dari up to the day before sampai; e.g. a 10-day span
                // gives offsets 0 to 9, and a same-day range gives only dari.
                const QDate hari = d_.dari.addDays(acak(0, std::max<qint64>(0, d_.dari.daysTo(d_.sampai) - 1)));
                // From that day it takes one of the first 21 rows in date order, so the picks
                // spread over the range but stay inside it.
                b = satu(QStringLiteral("SELECT rowid, Faktur FROM PembayaranTagihan WHERE Tanggal >= ? AND "
                                        "Tanggal <= ? AND Faktur <> '' ORDER BY Tanggal LIMIT 1 OFFSET ?"),
                         {batas(hari), batas(d_.sampai), acak(0, 20)});
            } else {
                const QString kunci = bayar(d_) ? QStringLiteral("Faktur") : QStringLiteral("Kode");
                // Takes the first row at or after a random rowid that has a non-empty key, so gaps
                // left by deleted rowids still land on a row; a draw past the last such row finds
                // none and is retried.
                b = satu(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? AND %1 <> '' ORDER BY rowid LIMIT 1")
                             .arg(kunci, tabel_),
                         {acak(1, maksRowid_)});
            }
            if (b && pakai(b->rowid)) return b;
        }
        return std::nullopt;
    }

    // A payment dated before the range (before its first Faktur when
    // `sebelumPertama`), not written yet.
    std::optional<Baris> sebelumRentang(bool sebelumPertama) {
        for (int coba = 0; coba < 50; ++coba) {
            std::optional<Baris> b;
            if (sebelumPertama) {
                // Takes payments that are both ordered before the range's first Faktur and dated
                // before dari, walking down from the nearest and skipping up to 200 of them.
                b = satu(QStringLiteral("SELECT rowid, Faktur FROM PembayaranTagihan WHERE Faktur < ? AND "
                                        "Faktur <> '' AND Tanggal < ? ORDER BY Faktur DESC LIMIT 1 OFFSET ?"),
                         {fakturPertama_, batas(d_.dari), acak(0, 200)});
            } else {
                // Takes a day 1 to 365 days before dari, then up to the 21st row dated between
                // that day and dari.
                const QDate hari = d_.dari.addDays(-acak(1, 365));
                b = satu(QStringLiteral("SELECT rowid, Faktur FROM PembayaranTagihan WHERE Tanggal >= ? AND "
                                        "Tanggal < ? AND Faktur <> '' ORDER BY Tanggal LIMIT 1 OFFSET ?"),
                         {batas(hari), batas(d_.dari), acak(0, 20)});
            }
            if (b && pakai(b->rowid)) return b;
        }
        return std::nullopt;
    }

    // A key of the list's order not held yet: beside another row's.
    QString kunciBaru(const QString& dekat, char jenis) {
        // The new key keeps `dekat` as its prefix, so in text order it sits just after that row's
        // key; e.g. 'A100', 'F' and a counter at 6 give 'A100-F7'. The counter behind urut_
        // belongs to the caller, which keeps keys unique across plans.
        return dekat + QLatin1Char('-') + QLatin1Char(jenis) + QString::number(++*urut_);
    }
    // A day inside the range (a time on it below the range's last bound).
    QString hariDalam() {
        // Outside a range this is any day within 700 days of a fixed start, at midnight.
        if (d_.jenis != Jenis::BayarRentang) return batas(QDate(2025, 1, 1).addDays(acak(0, 700)));
        // Inside a range this is a day from dari to the day before sampai at 10:00:00, so it stays
        // under the last bound, which is sampai at midnight.
        return d_.dari.addDays(acak(0, std::max<qint64>(0, d_.dari.daysTo(d_.sampai) - 1)))
                   .toString(QStringLiteral("yyyy-MM-dd")) +
               QStringLiteral(" 10:00:00");
    }
    // Both ends are inclusive; an upper bound below the lower one collapses to the lower, e.g.
    // acak(0, -1) gives 0.
    qint64 acak(qint64 a, qint64 b) { return std::uniform_int_distribution<qint64>(a, std::max(a, b))(acak_); }
    const QString& tabel() const { return tabel_; }

private:
    // Reads only the query's first row, taking column 0 as the rowid and column 1 as the key text;
    // any failure or an empty result gives nullopt.
    std::optional<Baris> satu(const QString& sql, const QVariantList& nilai) {
        db::Stmt st = c_.prepare(sql);
        if (!st.ok() || !st.bindSemua(nilai) || !st.next()) return std::nullopt;
        return Baris{st.bulat(0), st.value(1).toString()};
    }
    // True only the first time a rowid is seen.
    bool pakai(qint64 rowid) { return dipakai_.insert(rowid).second; }

    db::Conn& c_;
    const DaftarUji& d_;
    // Shared with the caller, so the plan follows from the generator's seed and state.
    std::mt19937& acak_;
    // Points at the caller's key counter, which each kunciBaru() call advances.
    int* urut_;
    QString tabel_;
    qint64 maksRowid_ = 0;
    // The smallest Faktur inside the range, set by siap() for BayarRentang only.
    QString fakturPertama_;
    std::set<qint64> dipakai_;
};

enum class Macam { Ubah, Tambah, Hapus, Pindah, Masuk, MasukPertama, Keluar, Tanggal };

// A copy of row `rowid` with its key columns given new values.
Tulisan salinan(const QString& tabel, qint64 rowid, const std::vector<std::pair<QString, QVariant>>& ganti) {
    // Every column of the table is copied in the table's own order; a column named in ganti
    // becomes a ? instead.
    const QStringList kolom = KolomTabel(tabel);
    QStringList pilih;
    QVariantList nilai;
    for (const QString& k : kolom) {
        const auto it = std::find_if(ganti.begin(), ganti.end(), [&](const auto& g) { return g.first == k; });
        if (it == ganti.end()) {
            pilih << k;
        } else {
            pilih << QStringLiteral("?");
            // The values are collected in the table's column order, not in ganti's order, so they
            // line up with the placeholders.
            nilai << it->second;
        }
    }
    // The source rowid binds the final ? in the WHERE clause.
    nilai << rowid;
    return {QStringLiteral("INSERT INTO ") + tabel + QStringLiteral(" (") + kolom.join(QStringLiteral(", ")) +
                QStringLiteral(") SELECT ") + pilih.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabel +
                QStringLiteral(" WHERE rowid = ?"),
            nilai, "added"};
}

// Picks the row, then builds one write of kind m on it. The two Masuk kinds take a payment from
// before the range; every other kind takes a row the list already holds. The result is nullopt
// when no row is found.
std::optional<Tulisan> tulisan(Perencana& p, const DaftarUji& d, Macam m) {
    const QString& t = p.tabel();
    const bool byr = bayar(d);
    std::optional<Baris> b;
    // MasukPertama first looks for a payment ordered before the range's first Faktur.
    if (m == Macam::MasukPertama) b = p.sebelumRentang(true);
    // No payment before the range's first Faktur: one dated before it.
    if (m == Macam::Masuk || (m == Macam::MasukPertama && !b)) b = p.sebelumRentang(false);
    // Every kind other than the two Masuk kinds works on a row inside the list.
    if (m != Macam::Masuk && m != Macam::MasukPertama) b = p.dalam();
    if (!b) return std::nullopt;
    const QVariant rowid = b->rowid;
    switch (m) {
    case Macam::Ubah: {
        // A random raise of 1000 to 9000, so the list's amounts and sums must change.
        const qint64 tambah = p.acak(1000, 9000);
        if (!byr)
            return Tulisan{QStringLiteral("UPDATE MasterTagihan SET Total = Total + ? WHERE rowid = ?"),
                           {tambah, rowid}, "amount changed"};
        // TotalTagihan grows by the other two raises together, e.g. a tambah of 2500 gives +2500,
        // +100 and +2600.
        return Tulisan{QStringLiteral("UPDATE PembayaranTagihan SET TotalRekening = TotalRekening + ?, "
                                      "TotalDenda = TotalDenda + ?, TotalTagihan = TotalTagihan + ? WHERE rowid = ?"),
                       {tambah, 100, tambah + 100, rowid}, "amounts changed"};
    }
    case Macam::Tambah: {
        // The copy gets a fresh key just after the source row's key, so it appears next to that
        // row in the list's order.
        const QString kunci = p.kunciBaru(b->kunci, 'F');
        if (!byr)
            return salinan(t, b->rowid,
                           {{QStringLiteral("Kode"), kunci}, {QStringLiteral("Faktur"), p.kunciBaru(b->kunci, 'G')}});
        if (d.jenis != Jenis::BayarRentang) return salinan(t, b->rowid, {{QStringLiteral("Faktur"), kunci}});
        // In a range the copy also gets another date inside the range.
        return salinan(t, b->rowid, {{QStringLiteral("Faktur"), kunci}, {QStringLiteral("Tanggal"), p.hariDalam()}});
    }
    case Macam::Hapus:
        return Tulisan{QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE rowid = ?"), {rowid}, "deleted"};
    case Macam::Pindah: {
        // Next to another row of the list, far from its own place.
        const std::optional<Baris> lain = p.dalam();
        // Without a second row no write of this kind can be built, and the caller then abandons
        // the whole plan.
        if (!lain) return std::nullopt;
        // Only the key changes: it becomes one just after the other row's key, which moves this
        // row beside that one. The other row itself is not written.
        return Tulisan{QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                           .arg(t, byr ? QStringLiteral("Faktur") : QStringLiteral("Kode")),
                       {p.kunciBaru(lain->kunci, 'M'), rowid}, "moved in the order"};
    }
    case Macam::Masuk:
    case Macam::MasukPertama:
        // The date drawn by hariDalam() lies inside the range, which brings in a payment the list
        // did not hold.
        return Tulisan{QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE rowid = ?"),
                       {p.hariDalam(), rowid},
                       m == Macam::Masuk ? "dated into the range" : "dated into the range from before its first Faktur"};
    case Macam::Keluar:
        // An empty Kode fails the bills list's `Kode <> ''` condition, dropping the row from the
        // list while keeping it in the table.
        if (!byr)
            return Tulisan{QStringLiteral("UPDATE MasterTagihan SET Kode = '' WHERE rowid = ?"), {rowid},
                           "taken out of the list (no Kode)"};
        // The new date is 30 to 300 days before dari at midnight, below the range's first bound.
        return Tulisan{QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE rowid = ?"),
                       {batas(d.dari.addDays(-p.acak(30, 300))), rowid}, "dated out of the range"};
    case Macam::Tanggal:
        // Tanggal is not among the columns the payments query reads, so this write changes no
        // compared value.
        return Tulisan{QStringLiteral("UPDATE PembayaranTagihan SET Tanggal = ? WHERE rowid = ?"),
                       {p.hariDalam(), rowid}, "date changed"};
    }
    return std::nullopt;
}

}  // namespace

// Plans n writes on d's table. siap() must succeed first, the kinds then cycle through the list's
// mix, and any kind that cannot be built empties the whole plan. The search list gets no writes.
std::vector<Tulisan> rencanakan(db::Conn& c, const DaftarUji& d, int n, std::mt19937& acak, int* urut) {
    Perencana p(c, d, acak, urut);
    if (!p.siap()) return {};
    std::vector<Macam> macam;
    switch (d.jenis) {
    case Jenis::BayarSemua: macam = {Macam::Ubah, Macam::Tambah, Macam::Hapus, Macam::Pindah, Macam::Tanggal}; break;
    case Jenis::BayarRentang:
        macam = {Macam::MasukPertama, Macam::Ubah,  Macam::Tambah, Macam::Hapus,
                 Macam::Pindah,       Macam::Masuk, Macam::Keluar};
        break;
    case Jenis::Tagihan: macam = {Macam::Ubah, Macam::Tambah, Macam::Hapus, Macam::Pindah, Macam::Keluar}; break;
    case Jenis::TagihanCari: return {};
    }
    std::vector<Tulisan> hasil;
    // The kinds cycle by index, e.g. a BayarRentang plan of 9 takes MasukPertama, Ubah, Tambah,
    // Hapus, Pindah, Masuk, Keluar, MasukPertama, Ubah.
    for (int i = 0; i < n; ++i) {
        // One write: the costliest kind (the first of the range's, a move
        // in the order for the others).
        const Macam m = n == 1 ? (d.jenis == Jenis::BayarRentang ? Macam::MasukPertama : Macam::Pindah)
                               : macam[static_cast<std::size_t>(i) % macam.size()];
        std::optional<Tulisan> t = tulisan(p, d, m);
        // No payment dated before the range: an amount instead.
        if (!t && (m == Macam::Masuk || m == Macam::MasukPertama)) t = tulisan(p, d, Macam::Ubah);
        // A single write that cannot be planned drops all of them, so a returned plan always holds
        // exactly n writes.
        if (!t) return {};
        hasil.push_back(std::move(*t));
    }
    // Shuffled with the same generator, so the groups do not receive the kinds in their cycle
    // order.
    std::shuffle(hasil.begin(), hasil.end(), acak);
    return hasil;
}

// Splits the writes, in order, into k nearly equal consecutive groups, with index i going to group
// i*k/n. E.g. 7 writes give k = 2, with writes 0 to 3 in the first group and 4 to 6 in the second;
// 2 writes give a single group, and 0 writes give no group.
std::vector<std::vector<Tulisan>> kelompokkan(std::vector<Tulisan> t) {
    constexpr std::size_t kKelompokMaks = 20;
    const std::size_t n = t.size();
    // One group per three writes, at least one and at most 20; e.g. 30 writes give 10 groups and
    // 200 give 20.
    const std::size_t k = n <= 1 ? n : std::clamp<std::size_t>(n / 3, 1, kKelompokMaks);
    std::vector<std::vector<Tulisan>> g(k);
    for (std::size_t i = 0; i < n; ++i) g[i * k / n].push_back(std::move(t[i]));
    return g;
}

// ------------------------------------------------------------------ the writer

Penulis::Penulis(std::shared_ptr<const db::KunciBuka> kunci, std::vector<std::vector<Tulisan>> kelompok,
                 std::vector<double> waktu, int akhir, double klik, double lamaTanpa)
    : kunci_(std::move(kunci)),
      kelompok_(std::move(kelompok)),
      waktu_(std::move(waktu)),
      akhir_(akhir),
      klik_(klik),
      lamaTanpa_(lamaTanpa) {}

// Joins the writer thread, so destroying a Penulis waits for its writes to end.
Penulis::~Penulis() { tunggu(); }

// The thread uses this object's fields until it ends, so the object must outlive it; tunggu() or
// the destructor joins it.
void Penulis::mulai() { t_ = std::thread([this] { jalan(); }); }

void Penulis::tunggu() {
    // joinable() keeps a second call, or a call before mulai(), from joining a thread that is not
    // running.
    if (t_.joinable()) t_.join();
}

// Once siap is true it stays true. Until then, the record file growing larger than its size at the
// click sets it; with no record path, only the probe can set it.
bool Penulis::sudahSiap() {
    struct stat st {};
    if (!siap && !catatan_.empty() && ::stat(catatan_.c_str(), &st) == 0 && st.st_size > ukuranKlik_) siap = true;
    return siap;
}

// Runs a group's statements in one transaction and commits it unless the list became ready
// meanwhile. A failed BEGIN, statement or COMMIT puts its error in galat_, and the counters change
// only after a commit.
bool Penulis::tulis(db::Conn& c, const std::vector<Tulisan>& k) {
    db::Transaksi tr(c);
    if (!tr.ok()) {
        galat_ = "BEGIN: " + c.error().toStdString();
        return false;
    }
    // The first failing statement stops the group, its kind is named in the error, and the
    // transaction is left uncommitted.
    for (const Tulisan& t : k)
        if (!c.exec(t.sql, t.nilai)) {
            galat_ = std::string(t.apa) + ": " + c.error().toStdString();
            return false;
        }
    // The list shown meanwhile: this group is not behind its fill.
    if (sudahSiap()) return false;
    if (!tr.commit()) {
        galat_ = "COMMIT: " + c.error().toStdString();
        return false;
    }
    // Taken after the commit returns, so it marks when the group's rows were committed.
    terakhir_ = kini();
    ++ditulis_;
    // Counts statements, which barisDitulis() reports as rows written.
    baris_ += static_cast<int>(k.size());
    return true;
}

// Opens a connection of its own from kunci_, writes the early groups each at its own time, then
// waits for the fill's end and writes the last groups back to back. A failure, or the list
// becoming ready, ends the thread.
void Penulis::jalan() {
    db::Conn c;
    if (!c.buka(*kunci_)) {
        galat_ = "open: " + c.error().toStdString();
        return;
    }
    // Polls every 500 µs until the list is ready or the condition holds; it returns true only when
    // the condition was met while the list was not ready.
    auto tidurSampai = [&](const std::function<bool()>& sudah) {
        while (!sudahSiap() && !sudah()) ::usleep(500);
        return !siap;
    };
    // The groups before the last akhir_ ones; e.g. 10 groups with akhir_ 2 give 8 timed groups.
    const std::size_t awal = kelompok_.size() - static_cast<std::size_t>(akhir_);
    for (std::size_t i = 0; i < awal; ++i) {
        // waktu_[i] is group i's own time in kini() ms; a ready list or a failed group stops all
        // further writes.
        if (!tidurSampai([&] { return kini() >= waktu_[i]; }) || !tulis(c, kelompok_[i])) return;
    }
    // With no late groups, nothing waits for the fill's end.
    if (awal == kelompok_.size()) return;
    // The fill's end: the window stops answering there (or should be near).
    const double dari = klik_ + 0.75 * lamaTanpa_, paling = klik_ + kAkhirBagian * lamaTanpa_;
    if (!tidurSampai([&] {
            const double t = kini();
            // After dari, the end is reached when the window's last answer came after the click
            // and is now at least kSelaAkhirMs old; paling bounds the wait in every case.
            return t >= paling || (t >= dari && jawabTerakhir > klik_ && t - jawabTerakhir >= kSelaAkhirMs);
        }))
        return;
    // There are no waits between the late groups, so they land as one burst; each still checks for
    // a ready list before committing.
    for (std::size_t i = awal; i < kelompok_.size(); ++i)
        if (!tulis(c, kelompok_[i])) return;
}

}  // namespace vandrel::felt
