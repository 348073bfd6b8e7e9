#pragma once
// The table model that shows rows kept compactly (blokbaris.h).
//
// ModelBaris shows a BlokBaris: optionally a row-number column first, then
// the cells; rows striped by position with two colours (background role).
// It is not tied to the list screens: a picker or an import preview makes
// one, sets headers, fills it with isiDariStmt() (or builds a BlokBaris
// itself) and puts it under a QTableView.
//
//   ModelBaris m;                                // no number column
//   m.setJudul({"Kode", "Nama"});
//   db::Stmt st = conn.prepare("SELECT Kode, Nama FROM MasterPelanggan ORDER BY Kode");
//   QString alasan;
//   if (!m.isiDariStmt(st, &alasan)) show(alasan);   // rows kept as they were
//   view->setModel(&m);
//
// A long list fills in steps instead (IrisanIsi, irisanisi.h): the fill
// puts the rows it reads into the model (the fill's part below) and shows
// them now and then; the model keeps, while the fill runs, the rowid of
// each row and the number the next row gets. Rows removed, replaced or
// added while a fill runs (hapusBaris, gantiBaris, tambahKosong) are told
// to the views as they stand among the rows shown; rows read but not yet
// shown are shown with the fill's next announcement. A row the fill lists
// under a rowid it listed before (that row with its order values moved
// past the fill, or a new row that took a deleted row's rowid; see
// KursorIsi) replaces the row listed under that rowid: that one leaves the
// views as hapusBaris() tells them. To find it, a fill in slices has the
// model keep the rowid of each row of the block while it runs (8 bytes a
// row, kept through every row added, put in or removed, given back at the
// fill's end); the search for it runs only at such a replacement, which is
// rare.
#include "masters/families/blokbaris.h"
#include "platform/db.h"

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vandrel::masters {

// What the model asks of the fill that runs on it (IrisanIsi).
class PenjagaIsi {
public:
    // A row put in by hand under `rowid` while the fill runs, sorted past
    // every row read when `diAkhir`: whether it is put in now (false: the
    // fill lists it when it comes to it).
    virtual bool terimaBaris(qint64 rowid, bool diAkhir) = 0;
    // The model's rows are replaced: the fill stops.
    virtual void hentikanIsi() = 0;

protected:
    ~PenjagaIsi() = default;
};

class ModelBaris : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Tampil { Teks, Uang };

    explicit ModelBaris(QObject* parent = nullptr);
    ~ModelBaris() override;

    // Column headers; with `nomor` the first header is the row-number column
    // and cells start at column 1.
    void setJudul(const QStringList& judul, bool nomor = false);
    bool adaNomor() const { return nomor_; }
    // How a cell column (counted from 0 among the cells) is shown: money is
    // the leading number, whole, grouped with ",".
    void setTampil(int sel, Tampil t);
    void setWarna(const QColor& warna1, const QColor& warna2);
    QColor warna1() const { return warna1_; }
    QColor warna2() const { return warna2_; }

    // Replaces every row in one reset (a running fill stops).
    void setBlok(BlokBaris blok);
    const BlokBaris& blok() const { return blok_; }
    // Fills from a prepared and bound statement in one reset; on a failed
    // read the rows shown stay as they were and `alasan` gets the reason.
    [[nodiscard]] bool isiDariStmt(db::Stmt& st, QString* alasan = nullptr);

    // Whether a fill in slices (IrisanIsi) runs on the model.
    bool mengisi() const { return penjaga_ != nullptr; }
    // Adds `n` blank rows, after every row read.
    void tambahKosong(int n);
    // Removes a row of the block (shown or, while a fill runs, not yet).
    void hapusBaris(int row);

    // One row replaced or added at its sorted place: `lama` (or -1) is
    // removed, `baru` (one row of cells; empty for none) is put where cell
    // `selUrut` sorts it (rows equal there by cell `selUrut2`, when >= 0),
    // and every row is numbered by its position. The new row's position,
    // -1 when none was added.
    // While a fill runs, `rowid` names the row in the file: a row still
    // listed under it leaves; put among the rows read, the row replaces
    // itself if the fill meets it again (KursorIsi::tandai); sorted past
    // them, it is not put in, and the fill lists it when it comes to it.
    int gantiBaris(int lama, const BlokBaris& baru, int selUrut, int selUrut2 = -1,
                   std::optional<qint64> rowid = std::nullopt);
    // While a fill in slices runs (IrisanIsi::isiAkanSelesai included): the rows
    // listed under the rowids `keluar` (ascending) leave, and each row of
    // `baru` (of rowid rowidBaru[i]) is put at its sorted place as
    // gantiBaris puts it (a row whose new values keep its place has its
    // cells replaced where it stands); every row is numbered by its
    // position. `rowidBaru` ascending. False, with nothing done, when no
    // such fill runs.
    // In one pass over the rows, whatever their number: the views are told
    // one change of layout (a row that stays keeps its selection, a row
    // replaced passes it to its new place), and the sums of
    // setKolomJumlah() follow by what the rows taken out held and the rows
    // put in hold.
    bool gantiRowid(const std::vector<qint64>& keluar, const BlokBaris& baru, const std::vector<qint64>& rowidBaru,
                    int selUrut, int selUrut2 = -1);
    // Cell columns whose sums are asked for after each fill (a register's
    // totals): they are summed as the rows arrive, slice by slice, so that
    // the end of a long fill does not wait for them.
    void setKolomJumlah(std::vector<int> sel);
    // BlokBaris::jumlahKolom() of the rows shown.
    qint64 jumlahKolom(int sel) const;

    // The text of view column `col` of `row` (the number column included);
    // empty when absent. As stored, without the display form.
    QString teks(int row, int col) const;
    int selDariKolom(int col) const { return nomor_ ? col - 1 : col; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // For the fill in slices that runs on the model (IrisanIsi).
    // Every row goes (one reset), the fill's rows come in their place: into
    // the memory of the rows they replace, a cell repeating an earlier one
    // of its row costing a byte; with `rowid`, each row's rowid is kept.
    void mulaiIsian(PenjagaIsi& penjaga, bool rowid);
    // The fill ends or stops: the rows read are shown, their rowids go.
    void lepasIsian();
    // After a fill's end: the block's spare room goes; after a long one
    // (`panjang`) what the heap holds free goes back to the system.
    void rapikan(bool panjang);
    // Appends the statement's row (numbered after the rows in), listed
    // under `rowid`; shown with the next umumkan().
    void bacaBaris(db::Stmt& st, const std::vector<BacaSel>& bentuk, qint64 rowid);
    // The fill lists a row under a rowid listed before: that row leaves.
    void gantiDiIsi(qint64 rowid);
    // The rowid of each row of the block while the fill keeps them.
    std::span<const qint64> rowidIsi() const;
    // Room for `perkiraan` rows at most, sized by the rows read so far;
    // false when no row is read yet or the room is there already.
    bool siapkanRuang(qint64 perkiraan);
    // Shows the rows read but not yet shown.
    void umumkan();
    // The sums of setKolomJumlah() follow the rows read.
    void susulJumlah() const;

private:
    // Stops the fill running on the model (its rows stay).
    void hentikanIsi();
    // The sums of kolomJumlah_ moved by what the rows `keluar` of the block
    // hold and rows [0, n) of `baru` will: false when they cannot follow
    // exactly (a value not angkaUtuh(), here or among the rows summed).
    bool geserJumlah(const std::vector<int>& keluar, const BlokBaris& baru, int n, std::vector<qint64>& geser) const;
    // Adds row `row` of `b`'s summed values, times `tanda`, to `geser`;
    // false as geserJumlah() says.
    bool tambahGeser(const BlokBaris& b, int row, qint64 tanda, std::vector<qint64>& geser) const;
    // After the rows moved as geserJumlah() said (`ikut`): the sums moved
    // by `geser` and every row summed; else summed again over every row
    // when next asked for.
    void terapkanGeser(bool ikut, const std::vector<qint64>& geser);
    // Puts one row (row `dari` of `baru`, of rowid `rowid`) at position `ke`
    // of the block.
    void sisipkan(int ke, const BlokBaris& baru, qint64 rowid, int dari = 0);
    // Numbers every row by its position, the fill's next rows after them.
    void nomoriUlang();
    // Removes the row listed under `rowid` while a fill runs: a row that
    // came under that rowid again replaces it (KursorIsi, Ambil::Ganti).
    // Whether there was one.
    bool buangRowid(qint64 rowid);

    QStringList judul_;
    bool nomor_ = false;
    std::vector<Tampil> tampil_;
    BlokBaris blok_;
    int jumlahTampil_ = 0;  // rows the views know of (blok_ holds more inside a slice)
    QColor warna1_, warna2_;
    // The fill running on the model, the rowid of each row while it keeps
    // them, and the number its next row gets less one.
    PenjagaIsi* penjaga_ = nullptr;
    std::unique_ptr<DeretRowid> rowid_;
    int nomorIsi_ = 0;
    void sisipRowid(int ke, qint64 r, int n = 1);
    // Where the rows listed under the rowids `r` (ascending) stand, in
    // order: one pass over the rows.
    std::vector<int> cariRowid(const std::vector<qint64>& r) const;
    // The sums of kolomJumlah_ over the rows [0, dijumlah_), in order.
    std::vector<int> kolomJumlah_;
    mutable std::vector<qint64> jumlah_;
    mutable std::vector<char> takUtuh_;  // per sum: a value summed was not angkaUtuh()
    mutable int dijumlah_ = 0;
    void lupakanJumlah();
};

}  // namespace vandrel::masters
