#pragma once
// FormDaftar: the list screen of one table. Every list screen of the program
// (regions, tariff classes, customers, bills, payments) is a FormDaftar
// configured by a description of its member, `AnggotaDaftar`, plus a few
// virtual hooks for what a member does beyond the description (filters,
// totals, extra text in the HTML date line).
//
// The member description (values of the region list in brackets):
//
//   nama            name of the screen in the screen table ["AbMasterWilayah"]
//   tabel           the table listed, searched, deleted from ["MasterWilayah"];
//                   table and column names come only from fixed lists in the
//                   code, never from outside
//   judul           title, shown in capitals ["WILAYAH"]
//   kolom           list columns: header text and width in twips; the first
//                   is the row number ["No" 800, "Kode" 2111, "Nama" 2111]
//   kolomSel        table columns shown in cells 1.. after "No"; the first
//                   is the row's key [Kode, Nama]
//   kolomCari       columns whose joined text the search matches [Kode, Nama]
//   kolomKunci      key column of the table [Kode]
//   urutan          order column [Kode]
//   hakTambah/Ubah/Hapus  MasterUser rights columns [MasterWilayahA/B/C]
//   jumlahKolomHapus  values shown in the delete question [15]
//   layarImport     name of the import screen [AbMasterWilayahImport]
//   kolomEksport    spreadsheet columns: name (= header) and whether the
//                   value is written as a number [Kode, Nama: text]
//   namaHTML        table name in the HTML page and its file name in "htm"
//                   [MasterWilayah -> htm/MasterWilayah.htm]
//   buatIsian       makes the member's entry form (FormIsian)
//
// Behaviour shared by every member:
//   - the first fill runs 20 ms after the screen is made (TimerLoad);
//   - fill: rows with a non-empty key in key order, numbered 1..N; an empty
//     result shows ten blank rows; the rows are striped by the model with
//     WarnaBaris1 / WarnaBaris2;
//   - search (Enter in the search box): the joined text of kolomCari
//     (a missing value counts as empty) LIKE '%' || text || '%', the text
//     bound as a value ("%" and "_" keep their LIKE meaning);
//   - add / edit / delete / import buttons follow the user's rights (import
//     needs the add right);
//   - delete asks first and reports "Data telah dihapus" only when a row was
//     really deleted; the list is not refilled, the row is removed from it;
//   - the success label hides itself 2000 ms after it was shown;
//   - exports: the whole table (under the member's filters) to a new .xlsx
//     in the "xls" folder; the rows the list shows to htm/<namaHTML>.htm;
//     both are then opened with the desktop's program.
#include "controls/layar/kitlayar.h"  // LabelSukses
#include "platform/db.h"
#include "platform/twips.h"  // px(): the members lay out in twips

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class QFrame;

namespace vandrel {
class GlossButton;
}

namespace vandrel::masters {

class FormDaftar;
class FormIsian;

struct KolomDaftar {
    QString judul;
    int lebarTwip = 2111;
};

struct KolomEksport {
    QString nama;
    bool angka = false;  // write the value as a number (by the number rule)
};

struct AnggotaDaftar {
    QString nama;
    QString tabel;
    QString judul;
    std::vector<KolomDaftar> kolom;
    QStringList kolomSel;
    QStringList kolomCari;
    QString kolomKunci = QStringLiteral("Kode");
    QString urutan = QStringLiteral("Kode");
    QString hakTambah, hakUbah, hakHapus;
    int jumlahKolomHapus = 15;
    QString layarImport;
    std::vector<KolomEksport> kolomEksport;
    QString namaHTML;
    std::function<FormIsian*(FormDaftar* daftar, QWidget* pemilik)> buatIsian;
};

// The rows of a list: column 0 is the row number, columns 1.. the cells.
// Rows are striped by position with two colours (background role).
class ModelDaftar : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModelDaftar(QObject* parent = nullptr);

    void setJudul(const QStringList& judul);
    void setWarna(const QColor& warna1, const QColor& warna2);
    QColor warna1() const { return warna1_; }
    QColor warna2() const { return warna2_; }

    // Replaces every row in one reset.
    void setBaris(std::vector<QStringList> baris);
    // Adds `n` rows whose texts and cells are all empty.
    void tambahKosong(int n);
    void hapusBaris(int row);
    const std::vector<QStringList>& baris() const { return baris_; }
    // The text of column `col` of `row` (0 = number); empty when absent.
    QString teks(int row, int col) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    QStringList judul_;
    std::vector<QStringList> baris_;
    QColor warna1_, warna2_;
};

// Positions of the list screen for a window of outer height H and width W
// (twips). Values keep their fractions; the screen rounds them to pixels.
struct TataLetakDaftar {
    double atasTombol = 0;        // top of add / edit / delete / close and search
    double kiriKeluar = 0;
    double tinggiLV = 0, lebarLV = 0;
    double lebarCari = 0, kiriCari = 0;
    double kiriEksport = 0;       // also import and HTML export
    double kiriFrameTotal = 0;
};
TataLetakDaftar hitungTataLetak(double H, double W);

// The queries of a list (identifiers quoted; values go in `params`).
// Fill: cells of rows with a non-empty key, ordered.
QString sqlIsi(const AnggotaDaftar& a, const QString& syaratTambahan = {});
// Search: the same cells, rows whose joined search columns contain the
// bound text.
QString sqlPencarian(const AnggotaDaftar& a, const QString& syaratTambahan = {});
// Spreadsheet export: the export columns of rows with a non-empty key.
QString sqlEksport(const AnggotaDaftar& a, const QString& syaratTambahan = {});

// The sum of cell `kolom` over rows: each text read by the number rule and
// added, the running sum taken to the nearest whole number (halves to the
// even neighbour) after each row. 64-bit.
qint64 jumlahKolom(const std::vector<QStringList>& baris, int kolom);

class FormDaftar : public QWidget {
    Q_OBJECT
public:
    explicit FormDaftar(AnggotaDaftar anggota, QWidget* parent = nullptr);
    ~FormDaftar() override;

    const AnggotaDaftar& anggota() const { return a_; }

    // The family's operations.
    void HakAkses();
    void Header();
    void Pencarian();
    virtual void KalkulasiTotal() {}
    QString fungsiKalkulasiTotal(int kolom) const;
    QString fungsiKalkulasiTotalUang(int kolom) const;
    void Eksport();
    void FormIndukEdit();
    void IsiLV1();
    void EksportHTML();
    void SetWarnaLV1();
    void WarnaKosong();

    void Tambah();
    void Hapus();
    void Import();
    void Tutup();

    // The success label and its timer.
    void tampilInformasi(const QString& teks);
    void sembunyikanInformasi();
    // The timer's tick: hides the label and stops the timer.
    void tickInformasi();

    // The key (cell 1) of the selected row; empty without a selection.
    QString kunciTerpilih() const;
    int barisTerpilih() const;
    // The entry form that is open, if any.
    FormIsian* isian() const;
    // Whether that entry form is still open (one at a time).
    bool isianTerbuka() const;
    // The path of the last export written (xlsx or htm).
    QString fileEksportTerakhir() const { return fileTerakhir_; }

    // Opens a screen of the screen table by name (the import screens). Set
    // once by the main window; without it the import button opens nothing.
    static void setPembukaLayar(std::function<void(const QString&)> buka);

    // Controls, for the members and for tests.
    QLabel* TxtJudul = nullptr;
    QTableView* LV1 = nullptr;
    ModelDaftar* model = nullptr;
    QLineEdit* TxtCari = nullptr;
    LabelSukses* TxtInformasi = nullptr;
    QFrame* FrameTotal = nullptr;
    QLabel* l[5] = {};
    QLabel* total[5] = {};
    GlossButton* CmdRefresh = nullptr;
    GlossButton* CmdTambah = nullptr;
    GlossButton* CmdRubah = nullptr;
    GlossButton* CmdHapus = nullptr;
    GlossButton* CmdKeluar = nullptr;
    GlossButton* CmdEksport = nullptr;
    GlossButton* CmdImport = nullptr;
    GlossButton* CmdEksportHTML = nullptr;
    QTimer* TimerLoad = nullptr;
    QTimer* TimerInformasi = nullptr;

protected:
    enum class Kueri { Isi, Cari, Eksport };
    // Extra conditions of a member (" AND ..." with "?" for each value in
    // `params`), for the fill, the search and the spreadsheet export.
    virtual QString syaratTambahan(Kueri, QVariantList& /*params*/) const { return {}; }
    // Text a member adds to the HTML page's date line.
    virtual QString tambahanBarisTanggal() const { return {}; }
    // Copies the record read for an edit into the entry form's boxes
    // (default: every box whose column the record has and is not null).
    virtual void salinKeIsian(FormIsian* isian, const db::RecordSet& rs);

    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aturTataLetak();
    // Puts "Cari..." in the search box as the screen becomes active.
    void isiTeksCari();
    void isiDari(const QString& sql, const QVariantList& params);
    void bukaIsian(FormIsian* f);

    AnggotaDaftar a_;
    QPointer<FormIsian> isian_;
    QString fileTerakhir_;
};

}  // namespace vandrel::masters
