/*
 * Builds the bill receipts as lists of print steps from two rows: the saved bill and the
 * letterhead. BacaDataStruk reads both rows into BarisData, a column map keyed by lower-cased
 * name. Susun appends items to its doc and reads every value through b(), so a missing column or
 * row leaves out only the value while its label and colon still print. Gaya holds what differs
 * between the three layouts: item columns, level count, rule and labels. Each builder sets a Gaya,
 * sends font, size and colour steps, then calls Susun's sections in print order; a style step
 * comes before the items it should reach.
 */
#include "struk.h"

#include "billing/hitung.h"
#include "core/angka.h"
#include "core/format.h"
#include "core/tanggal.h"
#include "core/pengaturan.h"

#include <QColor>
#include <cmath>

namespace vandrel::billing {

// Only row 0 is kept. An empty set leaves no columns, so ada() is false and every teks() is
// nullopt. Two columns whose names differ only in case share one key, and the later one wins.
BarisData::BarisData(const db::RecordSet& rs) {
    if (rs.kosong()) return;
    for (int i = 0; i < rs.kolom.size(); ++i) set(rs.kolom.at(i), rs.nilai(0, i));
}

std::optional<QString> BarisData::teks(const QString& kolom) const {
    // The name is lower-cased because set() stores keys that way, so "Total" and "TOTAL" find the
    // same column. A NULL value reads as empty text, not nullopt.
    const auto it = nilai_.constFind(kolom.toLower());
    if (it == nilai_.constEnd()) return std::nullopt;
    return it->toString();
}

namespace {
// The letterhead as a row of its Nilai columns (a NULL reads as empty text).
BarisData barisKop(const std::optional<KopStruk>& k) {
    // Without a letterhead the row stays empty, so every kop() line is skipped. Header lines go to
    // Nilai01 to Nilai05 and footer lines to Nilai11 to Nilai18; the two-digit zero fill turns 1
    // into "Nilai01".
    BarisData b;
    if (!k) return b;
    auto isi = [&b](int n, const std::optional<QString>& v) {
        b.set(QStringLiteral("Nilai%1").arg(n, 2, 10, QLatin1Char('0')), v ? QVariant(*v) : QVariant());
    };
    for (int i = 0; i < 5; ++i) isi(i + 1, k->kop[i]);
    for (int i = 0; i < 8; ++i) isi(i + 11, k->kaki[i]);
    return b;
}
}  // namespace

DataStruk BacaDataStruk(db::Conn& conn, const QString& kunci) {
    DataStruk d;
    d.kop = barisKop(BacaKopStruk(conn));
    // LIMIT 1 together with BarisData keeping row 0 means the first matching bill wins when a key
    // repeats.
    d.tagihan = BarisData(
        conn.query(QStringLiteral("SELECT * FROM MasterTagihan WHERE Kode = ? LIMIT 1"), {kunci}));
    return d;
}

std::optional<QString> BentukBulan(const QString& bulanTagihan) {
    // An unreadable date gives nullopt, so the "Bulan" line prints only its label and colon.
    const QDate t = BacaTanggal(bulanTagihan);
    if (!t.isValid()) return std::nullopt;
    return JudulBulan(t);
}

QString AngkaCetak(double nilai) {
    const QString t = tulisAngka(nilai);
    // The leading space stands where a minus would go, so 750 and -5 both gain one character: "
    // 750 " and "-5 ".
    return (t.startsWith(u'-') ? t : QStringLiteral(" ") + t) + QStringLiteral(" ");
}

namespace {

using Opt = std::optional<QString>;

const QColor kHitam(0, 0, 0);
const QColor kBiru(0, 0, 255);

// How one receipt lays out its lines.
struct Gaya {
    // Item columns: the colon at `titik` and the value at `nilai`. TOTAL lines use their own pair.
    int titik = 10, nilai = 12;             // label lines
    int titikTotal = 9, nilaiTotal = 11;    // TOTAL lines
    int levels = 5;
    QString aturan;                          // the rule
    QString noRek2 = QStringLiteral("No.Rek");  // label of the customer code in the full bill
    QString gol = QStringLiteral("Gol.");
    QString sbgn = QStringLiteral("Sbgn");
};

// Keeps a reference to the DataStruk, which must outlive the Susun. The builders return `doc`
// before the Susun goes out of scope.
class Susun {
public:
    Susun(const DataStruk& d, Gaya g) : d_(d), g_(std::move(g)) {}

    cetak::Dokumen doc;

    void add(cetak::Langkah l) { doc.push_back(std::move(l)); }
    void item(int kolom, const QString& t) { add(cetak::Langkah::item(kolom, t)); }
    void aturan() { item(0, g_.aturan); }
    // The label and colon always print, and the value item only when the value exists, so the line
    // count does not depend on the data.
    void label(const QString& l, const Opt& nilai) {
        item(0, l);
        item(g_.titik, QStringLiteral(":"));
        if (nilai) item(g_.nilai, *nilai);
    }
    void total() {
        item(0, QStringLiteral("TOTAL"));
        item(g_.titikTotal, QStringLiteral(":"));
        // With no Total column the line reads "TOTAL :" and nothing after it.
        if (const Opt t = b("Total")) item(g_.nilaiTotal, FormatUang(bacaAngka(*t)));
    }
    void tebalTotal() {
        add(cetak::Langkah::tebal(true));
        total();
        add(cetak::Langkah::tebal(false));
    }
    void terbilang() {
        if (const Opt t = b("Total"))
            item(0, Terbilang(std::round(bacaAngka(*t) * 10000.0) / 10000.0).trimmed());
    }
    // A letterhead or footer line, as stored; `syarat`: only when not blank.
    void kop(const char* kolom, bool syarat) {
        const Opt t = d_.kop.teks(QString::fromLatin1(kolom));
        if (!t || (syarat && t->trimmed().isEmpty())) return;
        item(0, *t);
    }
    void kopAtas() {
        kop("Nilai01", false), kop("Nilai02", false), kop("Nilai03", false);
        kop("Nilai04", true), kop("Nilai05", true);
    }
    void kopBawah() {
        kop("Nilai11", false), kop("Nilai12", false), kop("Nilai13", false);
        kop("Nilai14", true), kop("Nilai15", true);
    }

    void bulan() { label(QStringLiteral("Bulan"), bentukBulan()); }
    void pelanggan(const QString& labelNoRek, const QString& labelGol) {
        label(labelNoRek, trim("PelangganKode"));
        label(QStringLiteral("Nama"), trim("PelangganNama"));
        label(QStringLiteral("Alamat"), trim("PelangganAlamat"));
        label(QStringLiteral("Wilayah"), pasangan("Wilayah", "WilayahNama"));
        label(labelGol, pasangan("Golongan", "GolonganNama"));
    }
    void meter() {
        // All three values are needed. Each is rewritten by N in the general number form, e.g.
        // "120 - 135  (Volume: 15)".
        const Opt lama = N("MeterLama"), baru = N("MeterBaru"), vol = N("Volume");
        label(QStringLiteral("Meter"), lama && baru && vol
                                           ? Opt(*lama + QStringLiteral(" - ") + *baru +
                                                 QStringLiteral("  (Volume: ") + *vol + QStringLiteral(")"))
                                           : std::nullopt);
    }
    void levels() {
        // With Meter1 = 10, Harga1 = 1500 and Total1 = 15000, the value is "10 x 1500 =  15000 ".
        // If only the total exists, the value is the amount alone. If none exists, only "Level 1
        // :" prints.
        for (int k = 1; k <= g_.levels; ++k) {
            const Opt m = N(QStringLiteral("Meter%1").arg(k)), h = N(QStringLiteral("Harga%1").arg(k));
            const Opt t = angka(QStringLiteral("Total%1").arg(k));
            // The text, then the amount as a second item right after it.
            Opt nilai;
            if (m && h) nilai = *m + QStringLiteral(" x ") + *h + QStringLiteral(" = ");
            if (t) nilai = nilai.value_or(QString()) + *t;
            label(QStringLiteral("Level %1").arg(k), nilai);
        }
    }
    void beban(const QString& labelSbgn) {
        label(QStringLiteral("Beban"), angka("Beban"));
        label(labelSbgn, angka("Sumbangan"));
    }

    // The stub (lines 1 to 9) and the full bill (lines 15 to 35).
    void potongan() {
        // The stub always uses the "No. Rek" label, while the full bill takes g_.noRek2, so the
        // five-level full bill shows "No.Rek".
        aturan();
        bulan();
        pelanggan(QStringLiteral("No. Rek"), g_.gol);
        tebalTotal();
        aturan();
    }
    void lengkap() {
        aturan();
        bulan();
        aturan();
        pelanggan(g_.noRek2, g_.gol);
        aturan();
        meter();
        levels();
        beban(g_.sbgn);
        aturan();
        tebalTotal();
        terbilang();
        aturan();
    }

private:
    Opt b(const QString& kolom) const { return d_.tagihan.teks(kolom); }
    Opt trim(const QString& kolom) const {
        const Opt t = b(kolom);
        return t ? Opt(t->trimmed()) : std::nullopt;
    }
    Opt N(const QString& kolom) const {
        const Opt t = b(kolom);
        // N reads the leading number and writes it in its general form. angka() below writes the
        // padded printed form instead.
        return t ? Opt(tulisAngka(bacaAngka(*t))) : std::nullopt;
    }
    Opt angka(const QString& kolom) const {
        const Opt t = b(kolom);
        return t ? Opt(AngkaCetak(bacaAngka(*t))) : std::nullopt;
    }
    Opt pasangan(const QString& a, const QString& n) const {
        // Both parts are needed, e.g. "R01 (Utara)". If either is missing, the line prints without
        // a value.
        const Opt x = trim(a), y = trim(n);
        if (!x || !y) return std::nullopt;
        return *x + QStringLiteral(" (") + *y + QStringLiteral(")");
    }
    Opt bentukBulan() const {
        const Opt t = b(QStringLiteral("BulanTagihan"));
        return t ? BentukBulan(*t) : std::nullopt;
    }

    const DataStruk& d_;
    Gaya g_;
};

void siapkanHuruf(Susun& s) {
    s.add(cetak::Langkah::font(QStringLiteral("Arial")));
    s.add(cetak::Langkah::warnaTeks(kHitam));
    s.add(cetak::Langkah::tebal(false));
}

}  // namespace

cetak::Dokumen StrukTagihan(const DataStruk& d, const QString& ukuranFont) {
    Gaya g;
    g.aturan = QString(40, u'-');
    Susun s(d, g);
    // Size 7 is sent before the size read from `ukuranFont`.
    s.add(cetak::Langkah::ukuran(7));
    s.add(cetak::Langkah::ukuran(bacaAngka(ukuranFont)));
    siapkanHuruf(s);
    // Italic is switched off before the blue stub and again before the black full bill.
    s.add(cetak::Langkah::miring(false));
    s.add(cetak::Langkah::warnaTeks(kBiru));
    s.potongan();
    s.add(cetak::Langkah::miring(false));
    s.add(cetak::Langkah::warnaTeks(kHitam));
    s.kopAtas();
    s.lengkap();
    s.kopBawah();
    return s.doc;
}

cetak::Dokumen StrukTagihanTigaLevel(const DataStruk& d) {
    Gaya g;
    g.titik = 14, g.nilai = 16, g.titikTotal = 13, g.nilaiTotal = 15, g.levels = 3;
    g.aturan = QString(150, u'-');
    g.noRek2 = QStringLiteral("No. Rek");
    g.gol = QStringLiteral("Golongan");
    g.sbgn = QStringLiteral("Sumbangan");
    const QString kosong = QStringLiteral("   ");
    Susun s(d, g);
    // The stub is italic here. Spacer items of three spaces go before the stub, and four of them
    // go between the stub and the full bill.
    s.add(cetak::Langkah::ukuran(10));
    siapkanHuruf(s);
    s.add(cetak::Langkah::miring(true));
    s.add(cetak::Langkah::warnaTeks(kBiru));
    s.item(0, kosong);
    s.potongan();
    s.add(cetak::Langkah::miring(false));
    for (int i = 0; i < 4; ++i) s.item(0, kosong);
    s.add(cetak::Langkah::miring(false));
    s.add(cetak::Langkah::warnaTeks(kHitam));
    s.kopAtas();
    s.lengkap();
    s.kopBawah();
    return s.doc;
}

cetak::Dokumen StrukTagihanKecil(const DataStruk& d, bool tigaLevel) {
    Gaya g;
    g.titik = tigaLevel ? 14 : 10, g.nilai = tigaLevel ? 16 : 12;
    // The TOTAL line keeps columns 13 and 15 in both variants; only the label lines move to 14 and
    // 16 for three levels.
    g.titikTotal = 13, g.nilaiTotal = 15;
    g.levels = tigaLevel ? 3 : 5;
    g.aturan = QString(55, u'-');
    const QString kosong = QStringLiteral("       ");
    Susun s(d, g);
    s.add(cetak::Langkah::font(QStringLiteral("Arial")));
    s.add(cetak::Langkah::ukuran(10));
    s.add(cetak::Langkah::tebal(false));
    s.add(cetak::Langkah::warnaTeks(kHitam));
    // There is no stub: the letterhead comes first, then the title between spacer lines, then the
    // full bill's sections. The bill starts without the rule it has in lengkap().
    s.kopAtas();
    s.item(0, kosong);
    s.item(0, QStringLiteral("         TAGIHAN REKENING AIR"));
    s.item(0, kosong);
    s.bulan();
    s.aturan();
    s.pelanggan(QStringLiteral("No. Rek"), QStringLiteral("Golongan"));
    s.aturan();
    s.meter();
    s.levels();
    s.beban(QStringLiteral("Sumbangan"));
    s.aturan();
    s.tebalTotal();
    s.terbilang();
    s.aturan();
    s.kopBawah();
    return s.doc;
}

}  // namespace vandrel::billing
