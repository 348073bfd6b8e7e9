#pragma once
// Prints of the payment record form: the HTML page filled from a template,
// and the text prints on the printer by print kind.
#include "payment/rekambayar.h"
#include "platform/cetak.h"
#include "platform/db.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vandrel::payment {

// Files of the prints, relative to the program folder.
inline const QString kFolderTemplate = QStringLiteral("template");
inline const QString kFolderHtm = QStringLiteral("htm");
inline const QString kTemplatePengguna = QStringLiteral("template/PembayaranTagihanInput.htm");
inline const QString kTemplateBawaan = QStringLiteral("template/PembayaranTagihanTemplate.htm");
inline const QString kHalamanRekam = QStringLiteral("htm/PembayaranTagihanInput.htm");
inline const QString kIniUkuranFont = QStringLiteral("FontSizePembayaranTagihan");
inline const QString kIniJenisCetak = QStringLiteral("CetakPembayaranTagihan");

// The default template: an empty first line, then its 28 lines, each
// preceded by CR LF.
QString TeksTemplateBawaan();

// The template to fill: the user's when it has 10 characters or more (line
// ends counted), else the default file, else (no default file) the user's
// short one, else (no template file at all) the built-in default text.
QString PilihTemplate(const std::optional<QString>& pengguna, const std::optional<QString>& bawaan);

// A payment's date in the general date form: "M/d/yyyy", then " h:mm:ss AM"
// when the time is not midnight.
QString TanggalUmum(const QDateTime& t);

// Fills a template: "@DGHeader01"–"@DGHeader05" with the letterhead lines,
// then "@<column>" for the 16 columns of the payment (letter case exact,
// every occurrence, in that order). Inserted values are HTML-escaped; the
// template's own text is not. A column without a value (or no payment)
// leaves its placeholder.
QString IsiTemplateRekam(const QString& templat, const std::array<QString, 5>& kop,
                         const std::optional<RekamBayar>& rekam);

// What the HTML print fills: the payment `faktur` (trimmed).
[[nodiscard]] std::optional<RekamBayar> BacaRekamCetakHTML(db::Conn& conn, const QString& faktur);

// The HTML print: fills the template with `rekam` (see BacaRekamCetakHTML),
// writes the page, opens it through the shell, then writes the default
// template. `pesan` is empty on success, else says what could not be written.
struct [[nodiscard]] HasilCetakHTML {
    bool ok = false;
    QString pesan;
    QString halaman;  // absolute path of the page
};
HasilCetakHTML CetakHTMLRekam(const std::optional<RekamBayar>& rekam, const std::array<QString, 5>& kop);
// Writes the default template (creating the folder). False when it cannot.
[[nodiscard]] bool TulisTemplateBawaan();

// What the text prints read of the form.
struct DataCetakRekam {
    RekamBayar rekam;          // the boxes (Tanggal from the picker)
    QString ukuranFont;        // the font-size box
    std::array<QString, 3> kop;    // Header1–Header3
    std::array<QString, 3> kaki;   // Footer1–Footer3
};

// The text print of the kind `jenis` (compared in lower case, whole):
// "kecil58" (15 dashes), "kecil" and anything else (100 dashes),
// "suratjalan" (the title alone), "faktur" (nothing).
cetak::Dokumen DokumenCetakRekam(const QString& jenis, const DataCetakRekam& d);

// The two remembered print settings (the ini folder).
struct SettingCetakRekam {
    QString ukuranFont;
    QString jenis;
};
SettingCetakRekam BacaSettingCetakRekam();
// Keeps a picked value in capitals. False when it could not be written.
[[nodiscard]] bool SimpanUkuranFontRekam(const QString& teks);
[[nodiscard]] bool SimpanJenisCetakRekam(const QString& teks);

}  // namespace vandrel::payment
