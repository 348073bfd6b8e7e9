#pragma once
// IrisanIsi: a fill of a ModelBaris in slices, run from the event loop.
//
// The first slice of rows is read at once, the rest in slices of about
// kIrisanLanjutMs run from the event loop, so the window keeps answering
// while the rows arrive; the rows read are shown (ModelBaris::umumkan)
// after the first slice, every kUmumkanMs and at the end, numbered by their
// place in the result, and isiSelesai() tells the end. A fill keeps one
// copy of the rows: it reads into the memory the rows it replaces held.
// A slice ends by time, counted over every row the database steps through.
// Given a Lanjutan, a fill ends its statement after each slice, so that it
// holds the file's read lock only while it reads (another copy's save is
// not kept waiting while this screen paints), and reads the next slice with
// a new statement from the last row read on: a KursorIsi keeps where that
// is and the rowids taken, so that a row whose order values another copy
// changed meanwhile is listed once. A search ends its scan on time
// (tenggat() in its condition) even when it finds no row.
// A slice that meets another copy's lock gives up within a few
// milliseconds and is read again at a later turn (db::JamCoba's rule):
// the rows read stay, shown, and menungguKunci() tells the wait; past the
// limit the fill ends as a failed read.
// Without widgets: the list screens start it through IsiDaftar, and tests
// run it on a model alone.
//
//   ModelBaris m;
//   IrisanIsi isi(m);
//   QObject::connect(&isi, &IrisanIsi::isiSelesai, ...);
//   if (!isi.mulai(std::move(st), {}, &alasan)) show(alasan);   // rows kept as they were
#include "masters/families/blokbaris.h"
#include "masters/families/kursorisi.h"
#include "masters/families/modelbaris.h"
#include "platform/db.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QTimer;

namespace vandrel::masters {

class IrisanIsi : public QObject, private PenjagaIsi {
    Q_OBJECT
public:
    explicit IrisanIsi(ModelBaris& model, QObject* parent = nullptr);
    ~IrisanIsi() override;

    ModelBaris& model() const { return model_; }

    // Fills the model from a prepared and bound statement, which the fill
    // keeps until it ends. A running fill stops first. The first row is
    // read at once: when that read fails the rows shown stay, `alasan` gets
    // the reason and the result is false. Otherwise every row is removed,
    // the first slice of rows is shown before this returns, and the rest
    // follow slice by slice; isiSelesai() is emitted at the end (before this
    // returns when the first slice held every row).
    // `perkiraanBaris` (optional): at most how many rows can come (e.g. the
    // table's largest rowid): room for them is taken once the first slice
    // tells the size of a row, so that the rows never move while they
    // arrive (room not written to costs no memory).
    // `lanjut` (optional): the statement is ended after each slice and the
    // next one read with lanjut.buat() (the first statement is `st`, made
    // the same way from no row).
    [[nodiscard]] bool mulai(db::Stmt st, std::vector<BacaSel> bentuk = {}, QString* alasan = nullptr,
                             qint64 perkiraanBaris = 0, Lanjutan lanjut = {});
    bool mengisi() const { return isi_ != nullptr; }
    // Reads the rest of a running fill now (for what needs every row, such
    // as an export), waiting on a lock as any read does; false when that
    // read failed. True without a fill.
    [[nodiscard]] bool tuntaskan();
    // Stops a running fill; the rows in stay, isiSelesai() is not emitted.
    void hentikan();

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
    // the heap holds free back to the system at its end, unless a page
    // cache was emptied meanwhile (another copy committed): that memory is
    // what the cache takes again as it reads on, and given back, the next
    // fill's pages would fault it in anew.
    static constexpr int kBarisKembalikan = 50000;

    // From an isiAkanSelesai() handler: the fill does not end yet; its rows
    // and their rowids stay, and isiAkanSelesai() comes again from the next
    // slice's turn of the event loop (the window answers between two), or
    // at once inside tuntaskan(); with `ms`, that many milliseconds later at
    // the soonest.
    void tundaSelesai(int ms = 0);
    // From an isiAkanSelesai() handler: the fill ends as a failed read
    // (isiSelesai(false, alasan)), its rows as they are.
    void gagalkanSelesai(const QString& alasan);

signals:
    // The fill has every row in (ok), or its read failed (`alasan`; the rows
    // read so far stay).
    void isiSelesai(bool ok, const QString& alasan);
    // The fill has read its last row and is about to end (isiSelesai next):
    // its rows are all shown and the model still knows each one's rowid
    // (ModelBaris::gantiRowid). Not after a failed read. A handler changes
    // rows only, or asks for the end to wait (tundaSelesai): it starts or
    // stops no fill (the fill ends when it returns without asking).
    void isiAkanSelesai();
    // A slice met another copy's lock and is read again later (true), or
    // was read after such a wait (false).
    void menungguKunci(bool ya);

private:
    struct Isi;
    bool terimaBaris(qint64 rowid, bool diAkhir) override;
    void hentikanIsi() override { hentikan(); }
    // Reads one slice of the running fill (all that is left with `semua`).
    void langkah(bool semua = false);
    // Steps through the rows of one slice; whether the last row was read.
    bool bacaIrisan(bool semua, bool pertama);
    // The end of a fill that has read its last row: isiAkanSelesai() (again
    // while a handler asks it to wait: at once with `semua`, else from the
    // next turn), then isiSelesai().
    void akhiri(bool semua);
    // A slice met another copy's lock: whether it is read again later.
    bool cobaLagi();
    int lamaIrisan(bool pertama) const {
        return lamaIrisan_ >= 0 ? lamaIrisan_ : pertama ? kIrisanMs : kIrisanLanjutMs;
    }

    ModelBaris& model_;
    std::unique_ptr<Isi> isi_;  // the running fill
    QTimer* irisan_ = nullptr;
    QElapsedTimer umumkanJam_;  // since the rows were last shown
    int batasIrisan_ = 0;
    int lamaIrisan_ = -1;
    int lamaUmumkan_ = -1;
};

}  // namespace vandrel::masters
