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
// A long list fills in steps instead (mulaiIsi): the first slice of rows is
// read at once, the rest in slices of about kIrisanLanjutMs run from the
// event loop, so the window keeps answering while the rows arrive; the rows
// read are appended with beginInsertRows after the first slice, every
// kUmumkanMs and at the end, numbered by their place in the result, and
// isiSelesai() tells the end. A fill keeps one copy of the rows: it reads
// into the memory the rows it replaces held.
// A slice ends by time, counted over every row the database steps through.
// Given a Lanjutan, a fill ends its statement after each slice, so that it
// holds the file's read lock only while it reads (another copy's save is
// not kept waiting while this screen paints), and reads the next slice with
// a new statement from the last row read on: a KursorIsi keeps where that
// is and the rowids taken, so that a row whose order values another copy
// changed meanwhile is listed once. A search ends its scan on time
// (tenggat() in its condition) even when it finds no row.
// Rows removed, replaced or added while a fill runs (hapusBaris,
// gantiBaris, tambahKosong) are told to the views as they stand among the
// rows shown; rows read but not yet shown are shown with the fill's next
// announcement. A row the fill lists under a rowid it listed before (that
// row with its order values moved past the fill, or a new row that took a
// deleted row's rowid; see KursorIsi) replaces the row listed under that
// rowid: that one leaves the views as hapusBaris() tells them. To find it,
// a fill in slices keeps the rowid of each row of the block while it runs
// (8 bytes a row, kept through every row added, put in or removed, given
// back at the fill's end); the search for it runs only at such a
// replacement, which is rare.
#include "masters/families/blokbaris.h"
#include "masters/families/kursorisi.h"
#include "platform/db.h"

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QColor>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace vandrel::masters {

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

    // Fills in steps from a prepared and bound statement, which the model
    // keeps until the fill ends. A running fill stops first. The first row
    // is read at once: when that read fails the rows shown stay, `alasan`
    // gets the reason and the result is false. Otherwise every row is
    // removed, the first slice of rows is shown before this returns, and
    // the rest follow slice by slice; isiSelesai() is emitted at the end
    // (before this returns when the first slice held every row).
    // `perkiraanBaris` (optional): at most how many rows can come (e.g. the
    // table's largest rowid): room for them is taken once the first slice
    // tells the size of a row, so that the rows never move while they
    // arrive (room not written to costs no memory).
    // `lanjut` (optional): the statement is ended after each slice and the
    // next one read with lanjut.buat() (the first statement is `st`, made
    // the same way from no row).
    [[nodiscard]] bool mulaiIsi(db::Stmt st, std::vector<BacaSel> bentuk = {}, QString* alasan = nullptr,
                  qint64 perkiraanBaris = 0, Lanjutan lanjut = {});
    bool mengisi() const { return isi_ != nullptr; }
    // Reads the rest of a running fill now (for what needs every row, such
    // as an export); false when that read failed. True without a fill.
    [[nodiscard]] bool tuntaskanIsi();
    // Stops a running fill; the rows in stay, isiSelesai() is not emitted.
    void hentikanIsi();
    // At most `baris` rows stepped through per slice (0: by time alone).
    void setBatasIrisan(int baris) { batasIrisan_ = baris; }
    // How long the first slice reads, in ms (before the first rows show),
    // and each later one (the view is laid out and painted between two).
    // What the operator feels of a later slice, measured from outside (the
    // pointer moved over the window under a real X server), is the slice
    // plus the view's layout and repaint and the event's way through the X
    // server: later slices of 50 ms made 85-90 ms felt; 25 ms keeps it near
    // 50-60 ms for a few more statements (each slice reads on from the last
    // row). The first slice fills the first screen of rows at once.
    static constexpr int kIrisanMs = 30;
    static constexpr int kIrisanLanjutMs = 25;
    // Every slice `ms` long instead (-1: the two above).
    void setLamaIrisan(int ms) { lamaIrisan_ = ms; }
    // How often the rows read so far are shown while a fill runs. Each time
    // the view lays itself out and repaints the whole window (a few
    // milliseconds for the rows in sight, nothing of it new while the rows
    // arrive below them): three times a second keeps the scroll bar growing
    // and spends half as much on it as six times.
    static constexpr int kUmumkanMs = 300;
    // Every `ms` instead (-1: kUmumkanMs).
    void setLamaUmumkan(int ms) { lamaUmumkan_ = ms; }
    // A fill in slices that listed at least this many rows gives the memory
    // the heap holds free back to the system at its end.
    static constexpr int kBarisKembalikan = 50000;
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
    // While a fill in slices runs (isiAkanSelesai included): the rows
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
    // From an isiAkanSelesai() handler: the fill does not end yet; its rows
    // and their rowids stay, and isiAkanSelesai() comes again from the next
    // slice's turn of the event loop (the window answers between two), or
    // at once inside tuntaskanIsi(); with `ms`, that many milliseconds
    // later at the soonest.
    void tundaSelesai(int ms = 0);
    // From an isiAkanSelesai() handler: the fill ends as a failed read
    // (isiSelesai(false, alasan)), its rows as they are.
    void gagalkanSelesai(const QString& alasan);
    // How long a slice that met another copy's lock waits before it is read
    // again (the rows read stay, the window answers meanwhile), and how long
    // in all before the fill gives up (db::batasTungguKunci()).
    static constexpr int kCobaLagiMs = 40;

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

signals:
    // The fill of mulaiIsi() has every row in (ok), or its read failed
    // (`alasan`; the rows read so far stay).
    void isiSelesai(bool ok, const QString& alasan);
    // The fill has read its last row and is about to end (isiSelesai next):
    // its rows are all shown and it still knows each one's rowid
    // (gantiRowid). Not after a failed read. A handler changes rows only,
    // or asks for the end to wait (tundaSelesai): it starts or stops no
    // fill (the fill ends when it returns without asking).
    void isiAkanSelesai();
    // A slice met another copy's lock and is read again later (true), or
    // was read after such a wait (false).
    void menungguKunci(bool ya);

private:
    struct Isi;
    // Reads one slice of the running fill (all that is left with `semua`).
    void langkah(bool semua = false);
    // The end of a fill that has read its last row: isiAkanSelesai() (again
    // while a handler asks it to wait: at once with `semua`, else from the
    // next turn), then isiSelesai().
    void akhiriIsi(bool semua);
    // A slice met another copy's lock: whether it is read again later
    // (within db::batasTungguKunci() of the first such slice).
    bool cobaLagi();
    // The sums of kolomJumlah_ moved by what the rows `keluar` of the block
    // hold and rows [0, n) of `baru` will: false when they cannot follow
    // exactly (a value not angkaUtuh(), here or among the rows summed).
    bool geserJumlah(const std::vector<int>& keluar, const BlokBaris& baru, int n, std::vector<qint64>& geser) const;
    // Shows the rows read but not yet shown.
    void umumkan();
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
    std::unique_ptr<Isi> isi_;  // the running fill
    QTimer* irisan_ = nullptr;
    QElapsedTimer umumkanJam_;  // since the rows were last shown
    int batasIrisan_ = 0;
    int lamaIrisan_ = -1;
    int lamaUmumkan_ = -1;
    int lamaIrisan(bool pertama) const {
        return lamaIrisan_ >= 0 ? lamaIrisan_ : pertama ? kIrisanMs : kIrisanLanjutMs;
    }
    // The sums of kolomJumlah_ over the rows [0, dijumlah_), in order.
    std::vector<int> kolomJumlah_;
    mutable std::vector<qint64> jumlah_;
    mutable std::vector<char> takUtuh_;  // per sum: a value summed was not angkaUtuh()
    mutable int dijumlah_ = 0;
    void susulJumlah() const;
    void lupakanJumlah();
};

}  // namespace vandrel::masters
