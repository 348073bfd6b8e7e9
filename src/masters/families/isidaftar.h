#pragma once
// IsiDaftar: the fill of a list's rows from its table, without widgets.
//
// A list screen (and the payments register, through the same screen
// family) starts a fill or a search here, shows the rows of the model it
// fills and reacts to the fill's end (irisan().isiSelesai). The unit keeps
// what the fill was started with and reads:
//   - the first statement of the fill in slices (IrisanIsi; its Lanjutan:
//     each slice reads on from the last row read with a statement of its
//     own), the mark of the file and the log's last entry taken before the
//     read;
//   - at the fill's end, what other connections wrote to the table behind
//     it (the log of changed rows names the rows): the log and each row it
//     names, read again under the fill's condition, in one read
//     transaction, put in their places in one pass over the list; then the
//     log is asked again, a few rounds at once (kPutaranAmbil), the next
//     ones at later turns of the event loop, at most kPutaranMaks rounds in
//     all: the list then shows the last state read, and writes after it
//     come in at the next fill. When the log cannot tell (trimmed, of
//     another file, the whole table logged) or names a large share of the
//     list, the list is to be filled again (perluIsiUlang()), at most
//     kIsiUlangMaks times in a row, so that the end always comes.
// On the interface thread a read that meets another copy's lock gives up
// within a few milliseconds (db::TungguSingkat) and is tried again at a
// later turn (db::JamCoba's rule): the list keeps the rows it shows and the
// hook `menunggu` says it waits; past the limit the fill gives up as the
// file being locked (`gagal`, or isiSelesai with the reason). A read of
// the rest of a fill at once (tuntaskan, for an export) waits on the lock
// as any read does.
//
//   IsiDaftar isi(anggota, model, [] { return conn; });
//   isi.kait.menunggu = [&](bool ya) { label(ya); };
//   isi.kait.gagal = [&](const QString& alasan) { show(alasan); };
//   if (isi.mulai(IsiDaftar::Jenis::Isi, params, syarat, &alasan) == IsiDaftar::Mulai::Gagal) show(alasan);
#include "masters/families/datadaftar.h"
#include "masters/families/irisanisi.h"
#include "masters/families/modelbaris.h"
#include "platform/catatanubah.h"
#include "platform/db.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace vandrel::masters {

class IsiDaftar {
public:
    enum class Jenis { Isi, Cari };
    enum class Mulai {
        Jalan,     // the first rows are in the model, the rest follow
        Menunggu,  // another copy keeps the file: tried again at a later turn
        Gagal,     // could not be read: the rows shown stay
    };

    // Rows written by other connections during a fill are read again at
    // its end up to kBarisAmbilMaks, or 1/kPecahanAmbil of the rows listed
    // when that is more; more fill the list again. Each row costs one
    // look-up by rowid and a binary search for its place, and the list is
    // rearranged once whatever their number, while the window waits; a
    // refill reads every row again (seconds for a three-year register) in
    // slices the window answers between, the totals that much later. A
    // point look-up costs a few times a step of the fill's walk: up to a
    // sixty-fourth of the list (10,500 of 676,800 payments) the take-in
    // stays well under a refill's cost, and 2000 rows are a short wait in
    // any list. The log keeps its last 8192 entries: more writes during
    // one fill refill anyway.
    static constexpr int kBarisAmbilMaks = 2000;
    static constexpr int kPecahanAmbil = 64;
    // Rounds of taking in at once at a fill's end before the next ones wait
    // for the event loop's next turns, and the rounds of one fill in all.
    static constexpr int kPutaranAmbil = 3;
    static constexpr int kPutaranMaks = 12;
    // Refills one after another asked for by the fills' ends, at most.
    static constexpr int kIsiUlangMaks = 3;

    // What the list's member adds (as the screens' hooks give it).
    struct Kait {
        // Before each statement of a fill (not a search): the condition and
        // values that hold for the file as it is now (FormDaftar::syaratIrisan).
        std::function<void(QString&, QVariantList&)> syaratIrisan;
        // The condition one row is read again under (FormDaftar::syaratBaris;
        // none: syaratIrisan's).
        std::function<void(QString&, QVariantList&)> syaratBaris;
        // Rows a fill walks past that its end reads again (ascending).
        std::function<std::vector<qint64>(const QString&, const QVariantList&)> barisLuar;
        // Around a change of the list by the take-in (the selection's care).
        std::function<void()> sebelumGanti, setelahGanti;
        // Whether the fill waits for another copy's lock (true) or goes on
        // again (false).
        std::function<void(bool)> menunggu;
        // A fill that waited to start gave up: the reason (the rows shown
        // stay).
        std::function<void(const QString&)> gagal;
        // Called in each round of the take-in, between the read of the log
        // and rows and their change in the list (tests write to the file
        // there).
        std::function<void()> setelahBaca;
    };
    Kait kait;

    IsiDaftar(const AnggotaDaftar& a, ModelBaris& model, std::function<std::shared_ptr<db::Conn>()> sambungan);
    ~IsiDaftar();
    IsiDaftar(const IsiDaftar&) = delete;
    IsiDaftar& operator=(const IsiDaftar&) = delete;

    // Starts a fill (or a search, its text the first value) with the
    // member's condition and values; a running or waiting one stops first.
    // `ulang`: a refill asked for by the last fill's end (perluIsiUlang()).
    // On Gagal `alasan` gets the reason.
    Mulai mulai(Jenis jenis, const QVariantList& params, const QString& syarat, QString* alasan, bool ulang = false);
    // Stops a running or waiting fill (the rows in stay).
    void hentikan();
    // Whether a fill runs or waits to start.
    bool mengisi() const { return menungguMulai_ || irisan_.mengisi(); }
    bool menunggu() const { return menungguMulai_ || menungguIrisan_ || menungguAmbil_; }
    // Reads the rest of a running (or waiting) fill now, waiting on a lock
    // as any read does; false when a read failed.
    [[nodiscard]] bool tuntaskan();

    // The fill in slices: its end (isiSelesai) and how it reads.
    IrisanIsi& irisan() { return irisan_; }

    Jenis jenis() const { return jenis_; }
    const QString& syarat() const { return syarat_; }
    const QVariantList& params() const { return params_; }
    // The mark of the file the fill's rows stand for (moved by the take-in
    // and by a save shown in place).
    db::Tanda& tanda() { return tanda_; }
    // Whether the fill's end asks for the list to be filled again.
    bool perluIsiUlang() const { return perluIsiUlang_; }
    void lupakanIsiUlang() { perluIsiUlang_ = false; }

private:
    // One try of the start; `singkat`: the lock is not waited for.
    Mulai coba(QString* alasan, bool singkat);
    // The start's reads and the fill's first slice; false (the reason in
    // `sebab`) when a read failed or `terkunci()` tells one met the lock.
    bool bacaAwal(const std::function<bool()>& terkunci, QString& sebab);
    Lanjutan buatLanjutan();
    // At the fill's end: takes in what other connections wrote since the
    // fill's marks, or asks for a refill.
    void ambilTulisanLain();
    enum class Hasil { Ok, IsiUlang, Terkunci };
    // One round of it.
    Hasil ambilSekali(db::Conn& c);
    // The rows `baris` (ascending rowids) as the fill's condition takes
    // them now into `baru`, each one's rowid into `rowidBaru`; false when a
    // read failed.
    [[nodiscard]] bool bacaBarisTertulis(db::Conn& c, const std::vector<qint64>& baris, BlokBaris& baru,
                                         std::vector<qint64>& rowidBaru);
    // Tells the hook when menunggu() changed.
    void beritahuMenunggu();
    void cobaMulaiLagi();
    // A round met the lock: its reason kept for the end past the limit.
    Hasil kunciDitemui(const db::Conn& c);

    const AnggotaDaftar& a_;
    ModelBaris& model_;
    IrisanIsi irisan_;
    std::function<std::shared_ptr<db::Conn>()> sambungan_;
    Jenis jenis_ = Jenis::Isi;
    QString syarat_;
    QVariantList params_;
    db::Tanda tanda_;
    // The log's last entry taken with tanda_ (none: the table's rows are
    // not logged), the member a search reads with, whether the first
    // slice is being read, and the fill's rounds and refills so far.
    std::optional<db::catatan::Entri> catatan_;
    std::shared_ptr<const AnggotaDaftar> cari_;
    bool irisanPertama_ = false;
    bool perluIsiUlang_ = false;
    bool tuntas_ = false;  // inside tuntaskan(): locks are waited for
    int putaran_ = 0;
    int isiUlang_ = 0;
    // Waiting for another copy's lock: to start, in a slice, or in the
    // take-in; since when (the start and the take-in), what the hook was
    // told last, and the lock's reason.
    bool menungguMulai_ = false;
    bool menungguIrisan_ = false;
    bool menungguAmbil_ = false;
    bool ditunjukkan_ = false;
    db::JamCoba kunci_;
    QString alasanKunci_;
    std::unique_ptr<QTimer> timerMulai_;
};

}  // namespace vandrel::masters
