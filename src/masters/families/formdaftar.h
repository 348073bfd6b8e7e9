#pragma once
// FormDaftar: the list screen of one table. Every list screen of the program
// (regions, tariff classes, customers, bills, payments) is a FormDaftar
// configured by a description of its member, `AnggotaDaftar`, plus a few
// virtual hooks for what a member does beyond the description (filters,
// totals, extra text in the HTML date line).
//
// The member description is `AnggotaDaftar` (masters/families/datadaftar.h):
// the table, its columns one by one (header, width, cell expression,
// searched, exported, display form), the key, the fill condition, the order,
// the rights columns, the import screen, the HTML name and the entry form.
// The queries and the one-row operations live in datadaftar.h; this screen
// gathers inputs, calls them and shows the result.
//
// Behaviour shared by every member:
//   - the first fill runs 20 ms after the screen is made (TimerLoad);
//   - fill: rows with a non-empty key in key order, numbered 1..N; an empty
//     result shows ten blank rows; the rows are striped by the model with
//     WarnaBaris1 / WarnaBaris2;
//   - a fill or a search arrives in steps (IsiDaftar, IrisanIsi): the first
//     rows at once, the rest slice by slice while the window keeps
//     answering; a new fill or search stops a running one; the totals are
//     set once every row is in, and whatever needs every row (the exports)
//     reads the rest first;
//   - after a save the list shows what a full fill shows: only the saved
//     row is read again and put at its sorted place when that provably
//     gives the same rows (the list shows a whole fill under the same
//     filters, and since it was read the file changed only by the save's
//     own transaction: db::Conn::hanyaTransaksiTerakhirSejak); otherwise
//     the list is filled anew;
//   - the fill itself, without widgets, is an IsiDaftar (isidaftar.h): its
//     statements, the take-in of what other connections wrote behind it
//     at its end, the refill rule and the rounds; the screen starts it,
//     shows its rows and reacts to its end;
//   - a read that meets another copy's lock is tried again at a later
//     turn: the list keeps the rows it shows, the success label says
//     "Menunggu: file database sedang ditulis program lain…" and the
//     totals are blank; past the lock's limit the screen says the data
//     could not be read and the rows shown stay (a list whose fill stopped
//     part way keeps its totals blank and is filled again on the next
//     Refresh or save);
//   - after any fill, search or save the selected row is the row with the
//     same key when it is listed (the saved record under its new key after
//     an edit of the selected row), else none; a refill keeps the scroll
//     position;
//   - search (Enter in the search box): the joined text of the searched columns
//     (a missing value counts as empty) LIKE '%' || text || '%', the text
//     bound as a value ("%" and "_" keep their LIKE meaning);
//   - add / edit / delete / import buttons follow the user's rights (import
//     needs the add right);
//   - delete asks first and reports "Data telah dihapus" only when a row was
//     really deleted; the list is not refilled, the row is removed from it
//     and no row is selected; a blank row asks without values and deletes
//     nothing; a record removed elsewhere is said gone (edit alike);
//   - the success label hides itself 2000 ms after it was shown;
//   - exports: the whole table (under the member's filters) to a new .xlsx
//     in the "xls" folder; the rows the list shows to htm/<namaHTML>.htm;
//     both are then opened with the desktop's program.
#include "controls/layar/jendelatunggu.h"  // kTeksMenungguKunci
#include "controls/layar/kitlayar.h"  // LabelSukses
#include "masters/families/datadaftar.h"
#include "masters/families/isidaftar.h"
#include "masters/families/modelbaris.h"
#include "platform/catatanubah.h"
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
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class QFrame;

namespace vandrel {
class CobaLagi;
class GlossButton;
struct HakAktif;
}

namespace vandrel::masters {

class FormDaftar;
class FormIsian;
class KotakPilihan;

// The rows of a list screen: column 0 is the row number, columns 1.. the
// cells. Rows are striped by position with two colours (background role).
class ModelDaftar : public ModelBaris {
    Q_OBJECT
public:
    explicit ModelDaftar(QObject* parent = nullptr) : ModelBaris(parent) {}

    // Headers, the first being the row number.
    void setJudul(const QStringList& judul) { ModelBaris::setJudul(judul, true); }
    // Replaces every row in one reset: per row its number, then its cells.
    void setBaris(const std::vector<QStringList>& baris);
    // Every row as texts (number first), for exports and checks.
    std::vector<QStringList> baris() const;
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

// The sum of cell `kolom` over rows: each text read by the number rule and
// added, the running sum taken to the nearest whole number (halves to the
// even neighbour) after each row. 64-bit.
qint64 jumlahKolom(const std::vector<QStringList>& baris, int kolom);

class FormDaftar : public QWidget {
    Q_OBJECT
public:
    // What the success label says while a read waits for another copy's
    // lock.
    // The same words as the save's wait window.
    static inline const QString& kTeksMenunggu = kTeksMenungguKunci;

    explicit FormDaftar(AnggotaDaftar anggota, QWidget* parent = nullptr);
    ~FormDaftar() override;

    const AnggotaDaftar& anggota() const { return a_; }
    // The list's fill (its own test seam: IsiDaftar::Kait::setelahBaca).
    IsiDaftar& pengisi() { return *isi_; }

    // The family's operations.
    void HakAkses();
    // Whether the read of the rights waits for another copy's lock.
    bool menungguHak() const;
    // Shows the buttons the rights `h` allow.
    void terapkanHak(const HakAktif& h);
    void Header();
    void Pencarian();
    virtual void KalkulasiTotal() {}
    QString fungsiKalkulasiTotal(int kolom) const;
    QString fungsiKalkulasiTotalUang(int kolom) const;
    virtual void Eksport();
    virtual void FormIndukEdit();
    // Invokable by name: the meter entry refreshes the bills register with it.
    Q_INVOKABLE void IsiLV1();
    // The rows the list shows (cells of its shown columns) to
    // htm/<namaHTML>.htm, written as a stream; a page that cannot be written
    // gives a message and opens nothing.
    void EksportHTML();
    void SetWarnaLV1();
    void WarnaKosong();

    virtual void Tambah();
    void Hapus();
    void Import();
    void Tutup();

    // After a save of the row whose key was `kunciLama` (empty for an add),
    // now the table's row `rowid`, by one write transaction that wrote no
    // other row of this list's table: the list shows what a full fill
    // shows (see the top of this file).
    void perbaruiBaris(const QString& kunciLama, qint64 rowid);

    // Whether a fill or search is still bringing rows (or a fill waits for
    // the member's read before it: siapMengisi()).
    bool sedangMengisi() const;
    // Reads the rest of a running (or waiting) fill now; false when that
    // read failed.
    [[nodiscard]] bool tuntaskanIsi();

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
    // Tests: called by Hapus between the check that the row is still there
    // and the read of the row its question lists (another copy acts there).
    std::function<void()> setelahCekHapus;

    // Opens a screen of the screen table by name (the import screens). Set
    // once by the main window; without it the import button opens nothing.
    static void setPembukaLayar(std::function<void(const QString&)> buka);
    // Opens a screen of the screen table by name through that opener.
    static void bukaLayar(const QString& nama);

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
    // Before each statement of a fill (not a search), its condition and
    // values as syaratTambahan gave them: a member whose condition bounds
    // the walk by values read from the rows (a span another copy's writes
    // may widen) puts in the bounds that hold for the file as it is now.
    // Its columns and order stay.
    virtual void syaratIrisan(QString& /*syarat*/, QVariantList& /*params*/) const {}
    // The condition and values one row of the fill is read again under (by
    // its rowid: the rows taken in at a fill's end, the row of a save):
    // syaratIrisan's by default; a member whose bounds only shorten the walk
    // leaves them out.
    virtual void syaratBaris(QString& syarat, QVariantList& params) const { syaratIrisan(syarat, params); }
    // Rows of the list a fill with `syarat` and `params` (as syaratTambahan
    // gave them) walks past: a member that keeps its bounds when a write
    // falls outside them names the rows (ascending rowids), and each fill's
    // end reads them again as it reads the rows the log names.
    virtual std::vector<qint64> barisLuarIrisan(const QString& /*syarat*/, const QVariantList& /*params*/) const {
        return {};
    }
    // A member whose fill condition needs a read of its own first (read in
    // steps while the window answers) returns false here and starts that
    // read (or lets one under way go on); it calls persiapanSelesai() once
    // the read is done, and the fill asked for starts then. Meanwhile the
    // list keeps its rows, its totals are blank and sedangMengisi() is
    // true; a search asked for meanwhile drops the waiting fill.
    virtual bool siapMengisi() { return true; }
    // Ends that read now (tuntaskanIsi() needs the fill's rows), then calls
    // persiapanSelesai().
    virtual void tuntaskanPersiapan() {}
    void persiapanSelesai();
    // That read could not be done (`alasan`): the fill waiting for it does
    // not start, the rows shown stay and the reason is shown.
    void persiapanGagal(const QString& alasan);
    // A read for the fill waits for another copy's lock (true) or goes on
    // (false): the success label says so, the totals are blank.
    void tampilMenunggu(bool ya);
    // A fill could not be read: the reason is shown, the rows stay.
    void laporGagalBaca(const QString& alasan);
    // Text a member adds to the HTML page's date line.
    virtual QString tambahanBarisTanggal() const { return {}; }
    // The HTML page's date block (the date and time, then
    // tambahanBarisTanggal()) and the blocks after it (none).
    virtual QString barisTanggalHTML() const;
    virtual QStringList blokHTML() const { return {}; }
    // The message of a spreadsheet export written to `path`: the file opened
    // (and the cells cut, when any), or why it was not written.
    void laporEksport(const HasilEksport& h, const QString& path);
    // Copies the record read for an edit into the entry form's boxes
    // (default: every box whose column the record has and is not null).
    virtual void salinKeIsian(FormIsian* isian, const db::RecordSet& rs);

    // Called after the shared layout has placed the controls; members place
    // their own controls here.
    virtual void tataLetakTambahan() {}
    // Called once, the first time the screen shows: a member's first stop
    // (a filter box takes the focus and its entries).
    virtual void tampilPertama() {}

    // A member's filter box above the list: a choice box `nama` at `kiri`
    // twips (top 360, 1335 by 360) on the screen's colour, reading "SEMUA".
    // Choosing an entry refills the list; typed text waits for the next fill.
    KotakPilihan* buatKotakFilter(const QString& nama, int kiri);
    // Its caption above it (top 120, 1335 by 255), as plain text.
    QLabel* buatLabelFilter(const QString& nama, const QString& teks, int kiri);

signals:
    // A fill or search has every row in (or its read failed and was reported).
    void daftarSiap();

protected:

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Paints the list's stripe bands in the part `daerah` of its viewport.
    void lukisPita(const QRect& daerah);

private:
    bool sudahTampil_ = false;
    void aturTataLetak();
    // Puts "Cari..." in the search box as the screen becomes active.
    void isiTeksCari();
    using JenisIsi = IsiDaftar::Jenis;
    // Starts a fill (or search) with the query's values, to select `kunciPilih` when
    // its row arrives and to keep the scroll position; on a failed read
    // shows the reason and keeps the rows. False on failure. `ulang`: a
    // refill the last fill's end asked for.
    bool mulaiIsi(JenisIsi jenis, const QVariantList& params, const QString& syarat,
                  const QString& kunciPilih, bool ulang = false);
    void isiUlang(const QString& kunciPilih, bool ulang = false);
    // The key of the record a new fill keeps selected.
    QString kunciDijaga() const;
    void isiSelesai(bool ok, const QString& alasan);
    // The take-in's care of the selection: the record kept selected stays
    // so where it is still listed.
    void sebelumAmbil();
    void setelahAmbil();
    // Selects the row whose key is kunciTunggu_ among rows [dari, sampai].
    void cariKunciTunggu(int dari, int sampai);
    void pilihBaris(int row);
    void bukaIsian(FormIsian* f);
    // The record of key `kunci` as the table holds it now; when it is gone
    // (or cannot be read) the user is told and there is none.
    [[nodiscard]] std::optional<db::RecordSet> bacaBarisMasihAda(const QString& kunci);
    // Runs `baca` (one try of a read on `c`) behind the wait window while
    // another copy keeps the file; a read that did not get through (Batal,
    // the limit, another failure) is said unreadable with its reason. False
    // then.
    [[nodiscard]] bool bacaMenunggu(db::Conn& c, const std::function<bool()>& baca);

    AnggotaDaftar a_;
    QPointer<FormIsian> isian_;
    QString fileTerakhir_;
    // A fill waiting for the member's read (siapMengisi()), and the record
    // it keeps selected.
    bool menungguPersiapan_ = false;
    QString kunciPersiapan_;
    bool ulangPersiapan_ = false;
    // The fill that is running or ran last, and the record kept selected
    // across its take-in.
    std::unique_ptr<IsiDaftar> isi_;
    CobaLagi* hak_ = nullptr;  // the read of the user's rights
    QString pilihAmbil_;
    quint64 isiSelesaiKe_ = 0;  // fills and searches ended
    // What the list shows: the whole fill under these filters (not a
    // search), read under this mark.
    bool isiTampil_ = false;
    QString syaratTampil_;
    QVariantList paramTampil_;
    db::Tanda tandaTampil_;
    // Kept across a refill: the key to select as its row arrives, and the
    // scroll position to take once the list reaches it (-1: none).
    QByteArray kunciTunggu_;
    int gulirTunggu_ = -1;
    bool memilih_ = false;  // the program itself moves the selection
};

}  // namespace vandrel::masters
