/*
 * Builds a saved payment's receipt in two ways. As an HTML page, a template is chosen from the
 * user's file, the default file or the built-in text. Its placeholders are replaced with the
 * escaped header lines and the record's values, then the page is written and opened, and the
 * default template is written again. As a print job, the record becomes a list of print steps
 * whose layout depends on the print kind. The font size and print kind are kept in the ini file in
 * upper case.
 */
#include "payment/cetakrekam.h"

#include "core/angka.h"
#include "core/fileteks.h"
#include "core/format.h"
#include "core/html.h"

#include <QDir>

namespace vandrel::payment {

namespace {
using cetak::Langkah;
const QString kCrLf = QStringLiteral("\r\n");
// A user template shorter than this loses to the default file when one exists. For example, a user
// file of 3 characters gives way to the default file.
constexpr int kTemplateMinimal = 10;

// A column whose value is absent reads as an empty string. `i` must be a valid index into `teks`.
QString kotak(const RekamBayar& r, int i) { return r.teks[i].value_or(QString()); }

bool pastikanFolder(const QString& nama) { return QDir().mkpath(PathProgram(nama)); }
}  // namespace

QString TeksTemplateBawaan() {
    QStringList baris = {
        QStringLiteral("ini adalah template. Silakan ubah tata letaknya sesuai format html dengan "
                       "menggunakan software pengedit file html tanpa mengubah huruf besar dan kecil"),
        QStringLiteral("Lalu simpan dan berilah nama PembayaranTagihanInput.htm <br>Penjelasan ini "
                       "silakan dihapus. <br>"),
        QStringLiteral("<br><strong>@DGHeader01</strong>"),
        QStringLiteral("<br>@DGHeader02"),
        QStringLiteral("<br>@DGHeader03"),
        QStringLiteral("<br>"),
        QStringLiteral("<br>"),
        QStringLiteral("<strong>PembayaranTagihan</strong>"),
        QStringLiteral("<br>"),
        QStringLiteral("<hr>"),
        QStringLiteral("<table width=\"100%\" border=\"0\">")};
    // Each name gives a table row with a placeholder in its third cell. For example, Faktur gives
    // "<tr><td>Faktur</td><td>:</td><td>@Faktur</td></tr>", and IsiTemplateRekam later replaces
    // "@Faktur".
    for (const char* n : {"Faktur", "Tanggal", "TagihanKode", "TagihanBulan", "TotalRekening", "Denda",
                          "Terlambat", "TotalDenda", "TotalTagihan", "Pembayaran", "Kembali",
                          "MasterPelangganKode", "MasterPelangganNama", "MasterPelangganAlamat",
                          "MasterPelangganGolonganKode", "MasterPelangganGolonganNama"})
        baris << QStringLiteral("<tr><td>%1</td><td>:</td><td>@%1</td></tr>").arg(QLatin1String(n));
    baris << QStringLiteral("</table>");
    QString s;
    // Each line is preceded by CRLF, so the text begins with a line end and ends without one.
    for (const auto& b : baris) s += kCrLf + b;
    return s;
}

// The user's template wins when it is long enough, then the default file, then a short user
// template, then the built-in text.
QString PilihTemplate(const std::optional<QString>& pengguna, const std::optional<QString>& bawaan) {
    if (pengguna && pengguna->size() >= kTemplateMinimal) return *pengguna;
    if (bawaan) return *bawaan;
    // A short template of the user's with no default file beside it is
    // still the user's text.
    if (pengguna) return *pengguna;
    // No template file at all (a new installation): the built-in default as
    // the default file will hold it (the file gets one more line end when
    // written), not a page of one empty line.
    return TeksTemplateBawaan() + kCrLf;
}

QString TanggalUmum(const QDateTime& t) {
    if (!t.isValid()) return QString();
    QString s = TulisTanggalPendek(t.date());
    // The time is added only when it is not midnight, so a date-only value prints as just the
    // date.
    if (t.time() != QTime(0, 0)) s += QLatin1Char(' ') + t.time().toString(QStringLiteral("h:mm:ss AP"));
    return s;
}

QString IsiTemplateRekam(const QString& templat, const std::array<QString, 5>& kop,
                         const std::optional<RekamBayar>& rekam) {
    QString s = templat;
    // The placeholders @DGHeader01 to @DGHeader05 take the HTML-escaped kop[0] to kop[4].
    for (int i = 0; i < 5; ++i)
        s.replace(QStringLiteral("@DGHeader0%1").arg(i + 1), escapeHtml(kop[i]), Qt::CaseSensitive);
    // The columns in the order: the five customer columns, then Faktur to Kembali.
    for (int i = 0; i < kJumlahKolomBayar; ++i) {
        // With no record, only the header placeholders are replaced and the column placeholders
        // stay in the page as typed.
        if (!rekam) break;
        std::optional<QString> nilai;
        // The date column comes from `tanggal`. An invalid date, like a text column without a
        // value, leaves its placeholder unreplaced.
        if (i == kKolomTanggal) {
            if (rekam->tanggal.isValid()) nilai = TanggalUmum(rekam->tanggal);
        } else {
            nilai = rekam->teks[i];
        }
        if (nilai)
            s.replace(QLatin1Char('@') + QLatin1String(KolomPembayaran()[i]), escapeHtml(*nilai),
                      Qt::CaseSensitive);
    }
    return s;
}

bool TulisTemplateBawaan() {
    return pastikanFolder(kFolderTemplate) && SimpanFileTeks(kTemplateBawaan, TeksTemplateBawaan());
}

std::optional<RekamBayar> BacaRekamCetakHTML(db::Conn& conn, const QString& faktur) {
    return BacaRekamBayar(conn, faktur.trimmed());
}

HasilCetakHTML CetakHTMLRekam(const std::optional<RekamBayar>& rekam, const std::array<QString, 5>& kop) {
    HasilCetakHTML h;
    h.halaman = PathProgram(kHalamanRekam);
    const QString templat = PilihTemplate(BacaFileTeks(kTemplatePengguna), BacaFileTeks(kTemplateBawaan));
    const QString isi = IsiTemplateRekam(templat, kop, rekam);
    // The page is written before it is opened. When the folder or the file cannot be written,
    // nothing is opened and the default template is not written.
    if (!pastikanFolder(kFolderHtm) || !SimpanFileTeks(kHalamanRekam, isi)) {
        h.pesan = QStringLiteral("Halaman tidak dapat ditulis:\n") + h.halaman;
        return h;
    }
    BukaFile(h.halaman);
    // The default template is written after the page has been opened. If that write fails, `ok`
    // stays false even though the page is already shown.
    if (!TulisTemplateBawaan()) {
        h.pesan = QStringLiteral("Template tidak dapat ditulis:\n") + PathProgram(kTemplateBawaan);
        return h;
    }
    h.ok = true;
    return h;
}

namespace {
void tataLetak(cetak::Dokumen& doc, const DataCetakRekam& d, bool kecil58) {
    // The separator line is 15 dashes for the 58 layout and 100 dashes otherwise.
    const QString s(kecil58 ? 15 : 100, u'-');
    const RekamBayar& r = d.rekam;
    // A font size that does not read as a positive number adds no size step, so the document keeps
    // whatever size was set before.
    const double ukuran = bacaAngka(d.ukuranFont);
    if (ukuran > 0) doc.push_back(Langkah::ukuran(ukuran));
    doc.push_back(Langkah::font(QStringLiteral("Arial")));
    doc.push_back(Langkah::tebal(true));
    auto item = [&](int kolom, const QString& t) { doc.push_back(Langkah::item(kolom, t)); };
    item(1, d.kop[0]);
    doc.push_back(Langkah::tebal(false));
    item(1, d.kop[1]);
    item(1, d.kop[2]);
    item(1, QStringLiteral("     "));
    item(1, QStringLiteral("PembayaranTagihan"));
    item(1, QStringLiteral("Faktur = ") + kotak(r, kKolomFaktur));
    item(1, QStringLiteral("Tanggal = ") + TanggalUmum(r.tanggal));
    // Every column after Tanggal prints as "Name = value".
    for (int i = kKolomTanggal + 1; i < kJumlahKolomBayar; ++i)
        item(1, QLatin1String(KolomPembayaran()[i]) + QStringLiteral(" = ") + kotak(r, i));
    item(1, s);
    // The customer line is printed only when column 1 is not blank, and reads "column 0 - column
    // 1".
    if (!kotak(r, 1).trimmed().isEmpty()) {
        item(1, QStringLiteral("MasterPelanggan:"));
        item(1, kotak(r, 0) + QStringLiteral(" - ") + kotak(r, 1));
    }
    if (!kecil58)
        for (int i = 0; i < 4; ++i) item(1, s);
    // Columns 9, 12 and 13 are printed with the label at position 1, the colon at 20 and the
    // right-formatted amount at 25.
    const std::array<std::pair<const char*, int>, 3> total = {
        {{"TotalRekening", 9}, {"TotalDenda", 12}, {"TotalTagihan", 13}}};
    for (const auto& [label, kolom] : total) {
        item(1, QLatin1String(label));
        item(20, QStringLiteral(":"));
        item(25, FormatUangKanan(kotak(r, kolom)));
    }
    if (!kecil58) item(1, s);
    for (const auto& k : d.kaki) item(1, k);
}

void suratJalan(cetak::Dokumen& doc, const DataCetakRekam& d) {
    // The size is 8 unless the setting reads as positive, and the title is printed two sizes
    // larger. Only the title is laid out.
    double ukuran = 8;
    if (bacaAngka(d.ukuranFont) > 0) ukuran = bacaAngka(d.ukuranFont);
    doc.push_back(Langkah::ukuran(ukuran));
    doc.push_back(Langkah::font(QStringLiteral("Verdana")));
    doc.push_back(Langkah::tebal(true));
    doc.push_back(Langkah::garisBawah(true));
    doc.push_back(Langkah::ukuran(ukuran + 2));
    doc.push_back(Langkah::item(30, QStringLiteral("SURAT JALAN")));
    doc.push_back(Langkah::ukuran(ukuran));
    doc.push_back(Langkah::garisBawah(false));
    doc.push_back(Langkah::tebal(false));
}
}  // namespace

cetak::Dokumen DokumenCetakRekam(const QString& jenis, const DataCetakRekam& d) {
    // The kind is lowered before comparing, so the upper-case value stored by
    // SimpanJenisCetakRekam, such as "KECIL58", still chooses the 58 layout. "faktur" gives an
    // empty document.
    const QString j = jenis.toLower();
    cetak::Dokumen doc;
    if (j == QStringLiteral("faktur")) return doc;
    if (j == QStringLiteral("suratjalan"))
        suratJalan(doc, d);
    else
        tataLetak(doc, d, j == QStringLiteral("kecil58"));
    return doc;
}

SettingCetakRekam BacaSettingCetakRekam() { return {BacaIni(kIniUkuranFont), BacaIni(kIniJenisCetak)}; }

// Both settings are stored in upper case.
bool SimpanUkuranFontRekam(const QString& teks) { return SimpanIni(kIniUkuranFont, teks.toUpper()); }
bool SimpanJenisCetakRekam(const QString& teks) { return SimpanIni(kIniJenisCetak, teks.toUpper()); }

}  // namespace vandrel::payment
