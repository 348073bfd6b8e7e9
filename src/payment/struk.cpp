/*
 * Turns a DataStruk into the receipt's print steps. Penulis appends cetak::Langkah items. The
 * helpers turn bill-row values into optional texts, where no value prints the line's label and
 * colon with nothing after. gabung drops a whole line's value when any part is missing. The two
 * readers give the bill row that BuatStruk takes as DataStruk::tagihan.
 */
#include "payment/struk.h"

#include "core/angka.h"
#include "core/format.h"
#include "core/tanggal.h"

#include <QLocale>

namespace vandrel::payment {

namespace {
using cetak::Langkah;

// A line of 40 dashes between sections.
const QString kPemisah = QString(40, u'-');
// Seven blanks: a present text, so polos prints it as an empty-looking line.
const QString kKosong = QStringLiteral("       ");

// No value without a bill row, or when the column is NULL or absent (a missing key yields a null
// QVariant).
std::optional<QString> sel(const DataStruk& d, const char* kolom) {
    if (!d.tagihan) return std::nullopt;
    const QVariant v = d.tagihan->value(QLatin1String(kolom));
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

// Plain number text of a stored value.
std::optional<QString> angkaTeks(const std::optional<QString>& v) {
    // Reads the stored text as a number and writes it back, so each figure prints in tulisAngka's
    // form.
    if (!v) return std::nullopt;
    return tulisAngka(bacaAngka(*v));
}

// A number item: one blank before (a minus takes its place) and one after.
std::optional<QString> angkaItem(const std::optional<QString>& v) {
    // If tulisAngka gives 1500, this returns " 1500 "; for -20, it returns "-20 ".
    if (!v) return std::nullopt;
    const QString t = tulisAngka(bacaAngka(*v));
    return (t.startsWith(u'-') ? t : QLatin1Char(' ') + t) + QLatin1Char(' ');
}

std::optional<QString> uang(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    return FormatUang(bacaAngka(*v));
}

std::optional<QString> bulanTeks(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    const QDate d = BacaTanggal(*v);
    if (!d.isValid()) return std::nullopt;
    // A fixed English locale gives the month name in one known language, whatever the system
    // locale, before BulanIndonesia gets it.
    const QString en = QLocale(QLocale::English, QLocale::UnitedStates).toString(d, QStringLiteral("MMMM yyyy"));
    return BulanIndonesia(en).toUpper();
}

// A text item of the bill row: a null prints as no text (only number and
// money items of a null are left out); nothing without a bill row.
std::optional<QString> teksSel(const DataStruk& d, const char* kolom) {
    if (!d.tagihan) return std::nullopt;
    return sel(d, kolom).value_or(QString());
}

std::optional<QString> trim(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    return v->trimmed();
}

class Penulis {
public:
    // Label at position 1, colon at titikDua, value at kolomNilai; a missing value leaves only
    // label and colon.
    void baris(const QString& label, const std::optional<QString>& nilai, int titikDua = 10,
               int kolomNilai = 12) {
        doc.push_back(Langkah::item(1, label));
        doc.push_back(Langkah::item(titikDua, QStringLiteral(":")));
        if (nilai) doc.push_back(Langkah::item(kolomNilai, *nilai));
    }
    void polos(const std::optional<QString>& teks) {
        if (teks) doc.push_back(Langkah::item(1, *teks));
    }
    // Skips a missing line or one of only blanks.
    void bilaIsi(const std::optional<QString>& teks) {
        if (teks && !teks->trimmed().isEmpty()) polos(teks);
    }
    cetak::Dokumen doc;
};

// If Harga3 is NULL, "Level 3" prints its label and colon only, since the whole joined value is
// dropped.
std::optional<QString> gabung(std::initializer_list<std::optional<QString>> bagian) {
    QString s;
    for (const auto& b : bagian) {
        if (!b) return std::nullopt;
        s += *b;
    }
    return s;
}

// A literal as an always-present part for gabung.
std::optional<QString> tetap(const char* s) { return QString::fromUtf8(s); }
}  // namespace

cetak::Dokumen BuatStruk(const DataStruk& d) {
    Penulis p;
    p.doc = {Langkah::ukuran(7), Langkah::ukuran(bacaAngka(d.ukuranFont)),
             Langkah::font(QStringLiteral("Arial")), Langkah::warnaTeks(Qt::black),
             Langkah::tebal(false)};
    // Without a letterhead all five slots are empty, so nothing prints for them.
    const std::array<std::optional<QString>, 5> kop =
        d.kop ? d.kop->kop : std::array<std::optional<QString>, 5>{};
    // The first three letterhead lines print even when blank; the last two only with content.
    for (int i = 0; i < 3; ++i) p.polos(kop[i]);
    for (int i = 3; i < 5; ++i) p.bilaIsi(kop[i]);
    p.polos(kKosong);
    p.polos(QStringLiteral("NOTA PEMBAYARAN TAGIHAN"));
    p.polos(kKosong);

    p.baris(QStringLiteral("Bulan"), bulanTeks(sel(d, "BulanTagihan")));
    p.polos(kPemisah);
    p.baris(QStringLiteral("No. Rek"), trim(sel(d, "PelangganKode")));
    p.baris(QStringLiteral("Nama"), trim(sel(d, "PelangganNama")));
    p.baris(QStringLiteral("Alamat"), trim(sel(d, "PelangganAlamat")));
    // A class saved with the payment takes precedence; otherwise the bill row's, where NULL gives
    // empty text: Golongan NULL and GolonganNama "Rumah" print " (Rumah)".
    const auto golongan = d.golongan ? d.golongan : teksSel(d, "Golongan");
    const auto golonganNama = d.golonganNama ? d.golonganNama : teksSel(d, "GolonganNama");
    p.baris(QStringLiteral("Gol."), gabung({trim(golongan), tetap(" ("), trim(golonganNama), tetap(")")}));
    p.polos(kPemisah);
    p.baris(QStringLiteral("Meter"),
            gabung({angkaTeks(sel(d, "MeterLama")), tetap(" - "), angkaTeks(sel(d, "MeterBaru")),
                    tetap("  (Volume: "), angkaTeks(sel(d, "Volume")), tetap(")")}));
    for (int i = 1; i <= 6; ++i) {
        const QByteArray n = QByteArray::number(i);
        p.baris(QStringLiteral("Level %1").arg(i),
                gabung({angkaTeks(sel(d, ("Meter" + n).constData())), tetap(" x "),
                        angkaTeks(sel(d, ("Harga" + n).constData())), tetap(" = "),
                        angkaItem(sel(d, ("Total" + n).constData()))}));
    }
    p.baris(QStringLiteral("Beban"), angkaItem(sel(d, "Beban")));
    p.baris(QStringLiteral("Sbgn"), angkaItem(sel(d, "Sumbangan")));
    // Months late and fine come from the boxes, not the bill row, so both lines always carry a
    // value.
    p.baris(QStringLiteral("Trlbt"), tulisAngka(bacaAngka(d.terlambat)) + QStringLiteral(" bulan"));
    p.baris(QStringLiteral("Denda"), angkaItem(d.denda));
    p.polos(kPemisah);
    p.doc.push_back(Langkah::tebal(true));
    p.baris(QStringLiteral("TOTAL"), uang(sel(d, "Total")), 9, 11);
    p.doc.push_back(Langkah::tebal(false));
    const auto total = sel(d, "Total");
    // The amount in words prints only when the bill row has a Total.
    if (total) p.polos(Terbilang(bacaAngka(*total)).trimmed());
    p.polos(kPemisah);
    const auto tgl = sel(d, "TanggalPembayaran");
    // A missing or unreadable payment time leaves T.Bayar with label and colon only.
    const QDateTime waktu = tgl ? db::bacaTanggalWaktu(*tgl) : QDateTime();
    p.baris(QStringLiteral("T.Bayar"), waktu.isValid()
                                           ? std::optional<QString>(waktu.toString(QStringLiteral("dd-MM-yyyy")))
                                           : std::nullopt);
    p.baris(QStringLiteral("Bayar"), uang(sel(d, "Pembayaran")));
    p.baris(QStringLiteral("Kembali"), uang(sel(d, "Kembali")));
    p.baris(QStringLiteral("Status"), sel(d, "Status"));

    // Without a letterhead row the separator's condition cannot be read and
    // counts as met.
    if (!d.kop || !d.kop->kaki[0] || !d.kop->kaki[0]->trimmed().isEmpty()) p.polos(kPemisah);
    // Footer lines print only when they have content.
    if (d.kop)
        for (const auto& k : d.kop->kaki) p.bilaIsi(k);
    return p.doc;
}

namespace {
// Only the first row is mapped, column name to value; an empty result gives no value.
std::optional<QVariantMap> petaBaris(const db::RecordSet& rs) {
    if (rs.kosong()) return std::nullopt;
    QVariantMap m;
    for (int c = 0; c < rs.kolom.size(); ++c) m.insert(rs.kolom[c], rs.nilai(0, c));
    return m;
}
}  // namespace

std::optional<QVariantMap> BacaTagihanStruk(db::Conn& conn, qint64 rowid) {
    return petaBaris(conn.query(QStringLiteral("SELECT * FROM MasterTagihan WHERE rowid = ?"), {rowid}));
}

// Kode is trimmed before matching, and the matching row with the lowest rowid is taken.
std::optional<QVariantMap> BacaTagihanStrukKode(db::Conn& conn, const QString& kode) {
    return petaBaris(conn.query(
        QStringLiteral("SELECT * FROM MasterTagihan WHERE Kode = ? ORDER BY rowid LIMIT 1"),
        {kode.trimmed()}));
}

}  // namespace vandrel::payment
