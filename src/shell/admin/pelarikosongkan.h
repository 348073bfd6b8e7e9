#pragma once
// Emptying a table beside the screen: KosongkanTabel() on a thread and a
// connection of its own, the count it tells the screen, and its end. No
// widgets: a screen shows it.
//
//   PelariKosongkan p(PelariKosongkan::Permintaan::dari(*G::Conn, tabel));
//   connect(&p, &PelariKosongkan::kemajuan, …show "i of n"…);
//   connect(&p, &PelariKosongkan::berakhir, &loop, &QEventLoop::quit);
//   p.mulai();
//   loop.exec(…);                 // the window keeps painting
//   …p.hasil()…
//
// The count: the worker tells row i of n at most once per kSelangMs of the
// clock (Jam, read on the worker), the last row always; each count told
// waits until the runner's thread has shown it (kemajuan() returned), so
// the count shown is never behind the work by more than one, and a screen
// that stops the pass while it shows a count (Batal) stops it there. The
// rows' reading, the deletes, the check and the commit all run on the
// worker: the runner's thread only shows counts.
//
// What the worker reads is copied in when the runner is made (the key, the
// table, whether the shared connection may write) or guarded: the count
// and the stop are atomic, the phase, the counts awaiting their showing and
// the worker's connection are behind a lock. Batal is honoured within a
// moment until the commit begins: at every row, at every count waiting to
// be shown, and a statement running when it comes (the rows' reading, the
// opening's wait for another program's lock) is ended on the worker's
// connection. Once the commit has begun it is too late: the table is
// emptied. A stopped pass changes nothing (one transaction).
//
// The runner is destroyed on the thread that made it; its destructor stops
// the worker (Batal) and waits for it to end. The program's end, whichever
// way it comes, stops the worker and waits for it before anything it uses
// is destroyed (platform/akhirkerja.h). The worker touches only: the runner
// (what is copied in, its atomics, its lock), its own connection and
// SQLite, the list of tables that can be emptied and the clock's source
// (both made before it starts), and Qt's text and date types.
#include "platform/jedafase.h"
#include "shell/admin/logikaadmin.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace vandrel::admin {

// Where the worker stands: before its first step, opening the file, the
// pass's parts (FaseKosongkan), and ended.
enum class FasePelariKosongkan { Menunggu, Membuka, Membaca, Menghapus, Memeriksa, Menyimpan, Selesai };

// The stop, the phase and the test's pause are JedaFase's.
class PelariKosongkan : public QObject, public JedaFase<FasePelariKosongkan> {
    Q_OBJECT
public:
    // The count reaches the screen at most this often (ms of the clock).
    static constexpr qint64 kSelangMs = 100;

    // What the pass works on. Without a key the pass meets an unopened
    // connection and fails as a refused write does.
    struct Permintaan {
        std::shared_ptr<const db::KunciBuka> kunci;
        QString tabel;
        // The shared connection refuses writes (PRAGMA query_only): the
        // worker's connection refuses them too.
        bool hanyaBaca = false;
        // The request for `tabel` on the file `bersama` has open, on the
        // same terms.
        static Permintaan dari(db::Conn& bersama, const QString& tabel);
    };
    using Fase = FasePelariKosongkan;

    explicit PelariKosongkan(Permintaan p, QObject* parent = nullptr);
    // Batal, then waits for the worker to end.
    ~PelariKosongkan() override;
    PelariKosongkan(const PelariKosongkan&) = delete;
    PelariKosongkan& operator=(const PelariKosongkan&) = delete;

    // Starts the worker (once).
    void mulai();
    // The pass's result; meaningful once berakhir() was emitted (or
    // tunggu() returned). A pass stopped by Batal before its commit has no
    // reason (alasan) and changed nothing.
    const HasilKosongkan& hasil() const { return hasil_; }
    // tunggu() waits for the worker to end (berakhir() still comes, from the
    // event loop). Never while the worker may wait for a count to be shown
    // on this thread unless Batal was given first.
    //
    // For tests, setJeda(f) before mulai(): the worker stops at the
    // beginning of `f` until lanjutkan() or Batal; dijeda() is emitted on
    // the runner's thread once it stands there.

signals:
    // Row `i` of `n` is deleted (paced as above). Queued, on the runner's
    // thread; the worker goes on once the handlers have returned.
    void kemajuan(qint64 i, qint64 n);
    // The worker stands at the test's stop (setJeda).
    void dijeda();
    // The worker has ended: hasil() is ready. Queued, on the runner's thread.
    void berakhir();

private:
    void kerja();
    HasilKosongkan kosongkan();  // on the worker's own connection, closed before it returns
    bool masukFase(Fase f);  // false: Batal before the commit began
    bool lapor(qint64 i, qint64 n);
    void tunjukkan(qint64 i, qint64 n, quint64 nomor);
    bool hentikanLangkah();  // the watcher of the worker's statements
    void sampaiDiJeda() override;
    void akhir();

    // Lets a count through at most once per kSelangMs, its last always.
    class Penjarang {
    public:
        Penjarang();
        bool lewat(bool terakhirKali);

    private:
        qint64 terakhir_;
    };

    Permintaan p_;
    HasilKosongkan hasil_;
    std::optional<Penjarang> jarang_;  // made by mulai(), used by the worker only
    quint64 dikirim_ = 0, diterima_ = 0;  // counts sent to be shown, and shown (kunci_)
};

}  // namespace vandrel::admin
