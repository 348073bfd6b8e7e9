#pragma once
// FormImport: the screen that loads one worksheet of a workbook into one
// master table. Four members (regions, tariff classes, customers, bills)
// differ only in what `LayarImport` says of them; the work is impor.h's.
//
// The user goes through five steps:
//   1. "Buat Tempate": the member's empty template is written into the "xls"
//      folder and opened with the desktop's program;
//   2. "Cari File Excel": a workbook is chosen (.xls or .xlsx) and connected
//      (core/excel.h); its sheets are added to the sheet box in workbook order;
//   3. a sheet is picked: the preview shows its rows under the member's
//      columns (a column the sheet lacks shows blank);
//   4. the preview is checked;
//   5. "PROSES" asks (Yes/No, No the default), then runs `import::Impor`
//      beside the screen, on a connection of its own to the same file, with
//      a progress dialog whose "Batal" stops it: every row is checked first
//      and all are written in one transaction; "Import sudah dilakukan    "
//      is shown only after the commit, otherwise the refusal with the bad
//      rows (or that nothing was saved, after "Batal"). The window keeps
//      answering meanwhile. The member's list screen is not told: it shows
//      the rows when it is next filled.
//
// Reading a sheet runs beside the screen with a progress dialog whose
// "Batal" stops it; a stopped reading leaves the preview as it was. The
// preview shows the table read, without a copy of it, in slices.
//
// While a reading or an import runs, the screen's buttons do nothing and
// it does not close; a screen destroyed meanwhile (the program ending)
// stops the import and waits for its rollback. After "Batal" the import's
// dialog stays, saying "Membatalkan import ...", until the rollback ends.
// The program's end by exit() stops a reading and an import and waits for
// them first (platform/akhirkerja.h). What the screen tells of its work goes
// through the KaitImpor seam (kaitimpor.h).
//
// A workbook that cannot be read shows the reader's message and changes
// nothing on the screen. The screen reconnects the shared database when it
// loads; a failed reconnect keeps the connection that was open.
#include "core/excel.h"
#include "import/impor.h"
#include "import/pelariimpor.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QTableView;
class QTimer;

namespace vandrel {
class GlossButton;
}

namespace vandrel::import {

// What fixes one import screen.
struct LayarImport {
    QString nama;           // screen name in the screen table
    const Anggota* anggota = nullptr;
    QString captionTemplate = QStringLiteral("Buat Tempate");
    QString langkah1 = QStringLiteral("1. Buat dan simpanlah template file Excel untuk di copy paste data anda");
    int lebarLangkah1 = 6210, tinggiLangkah1 = 195;   // twips
    int lebarKlien = 15240;                           // designed client width, twips
    bool latarRibbon = false;  // takes the ribbon theme's picture and colour
};

const LayarImport& LayarImportWilayah();
const LayarImport& LayarImportGolongan();
const LayarImport& LayarImportPelanggan();
const LayarImport& LayarImportTagihan();
// The four, for the screen table.
std::vector<const LayarImport*> SemuaLayarImport();

// The preview: the row number, then the member's columns, read from the
// sheet's table itself (no copy of its cells: a cell becomes a QString only
// when a view asks for it). A table given is shown in slices: its first
// rows at once, the others announced from the event loop about kIrisanMs
// at a time, so that a sheet of any length never holds the window.
class ModelPratinjau : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kIrisanMs = 20;

    explicit ModelPratinjau(QObject* parent = nullptr);
    // Headers "NO" and the member's column headers; no rows.
    void setKolom(const QStringList& judul);
    // The rows of a sheet, numbered from 1, in place of those shown.
    void isi(std::shared_ptr<const bukukerja::Tabel> t);
    // Whether rows of the table given are still to be announced.
    bool mengisi() const;

    // The text of view column `col` of `row` ("NO" included); empty when absent.
    QString teks(int row, int col) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

signals:
    // Every row of the table given is shown.
    void isiSelesai();

private:
    void irisan();

    QStringList judul_;
    std::shared_ptr<const bukukerja::Tabel> tabel_;
    int tampil_ = 0;         // rows the views know of
    int langkah_ = 0;        // rows announced by the next slice
    QTimer* irisan_;
};

class FormImport : public QWidget {
    Q_OBJECT
public:
    explicit FormImport(const LayarImport& layar, QWidget* parent = nullptr);
    ~FormImport() override;

    const LayarImport& layar() const { return l_; }
    // Whether an import is running beside the screen.
    bool mengimpor() const { return pelari_ != nullptr; }
    // The import running beside the screen (nullptr when none).
    PelariImpor* pelari() const { return pelari_; }
    // The family's operations.
    void Header();
    void TEMPLATE();
    void ShowExcelFields();
    void IMPORT();
    // Step 2: the file dialog, the connect step and the sheet list.
    void CariFile();
    // The connect step; false when there is no workbook to list.
    [[nodiscard]] bool Sambung();
    void TampilkanSheet();
    void Keluar();

    // The rows shown (for tests): the row number in column 0.
    const ModelPratinjau& pratinjau() const { return *model_; }

    // Closes a screen and gives the focus to the desktop (the screen table's
    // `tutup`). Without it the screen's window is simply closed.
    static void setPenutupLayar(std::function<void(QWidget*)> tutup);

    GlossButton* CmdTemplate = nullptr;
    QFrame* Frame1 = nullptr;
    QLineEdit* txtExcelFile = nullptr;
    GlossButton* CmdCari = nullptr;
    QComboBox* cmbSheets = nullptr;
    QTableView* LV1 = nullptr;
    GlossButton* CmdProses = nullptr;
    QComboBox* TxtMode = nullptr;
    GlossButton* CmdKeluar = nullptr;
    QLabel* TxtJudul = nullptr;
    QLabel* Txt4 = nullptr;

signals:
    // An import's end was told ("Status Import" shown and answered).
    void imporSelesai();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void bangun();
    void aturTataLetak();
    // The sheet of a "Select * From [name]" query, read with progress.
    LembarExcel bacaLembar(const QString& sql);
    // A reading or an import runs beside the screen.
    bool sibuk() const { return membaca_ || pelari_; }
    // A tick of the import's progress: its dialog shows how far it is.
    void detakImpor();
    // The end of the import beside the screen: its message.
    void selesaiImpor();

    const LayarImport& l_;
    ModelPratinjau* model_;
    std::shared_ptr<const bukukerja::Tabel> tabel_;  // the sheet previewed
    QPointer<PelariImpor> pelari_;           // the import running beside the screen
    QPointer<QProgressDialog> progres_;      // its progress
    int indeksPratinjau_ = -1;                // its place in the sheet box; -1 when none
    QString fileTerakhir_;                    // the dialog's last choice
    bool dibatalkan_ = false;                 // the last reading was stopped
    bool membaca_ = false;                    // a sheet is being read beside the screen
    QPixmap latar_;
};

// Factories for the screen table.
QWidget* BuatLayarImport(const LayarImport& l, QWidget* induk);

}  // namespace vandrel::import
