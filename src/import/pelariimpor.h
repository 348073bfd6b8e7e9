#pragma once
// The import beside the screen: Impor() on a thread and a connection of its
// own, what it tells the screen, and its end. No widgets: a screen shows it.
//
//   auto* p = new PelariImpor({kunci, &anggota, mode, tabel}, this);
//   connect(p, &PelariImpor::berakhir, this, [p] {
//       show(p->hasil().teks());
//       p->deleteLater();           // never deleted inside its own signal
//   });
//   p->mulai();
//   …a timer: const auto [selesai, jumlah] = p->progres(); …
//   …Batal: p->batalkan();
//
// What the worker reads is copied in when the runner is made (the key, the
// mode, the sheet's table, shared and never changed) or guarded: the
// progress and the stop are atomic, the phase and the worker's connection
// are behind a lock. Batal is honoured within a moment in every phase: it is
// looked at before every row, and a statement running when it comes (the
// lookup indexes made again after a bulk add included) is ended on the
// import's connection. Once the commit has begun it is too late: the import
// is kept.
//
// The runner is destroyed on the thread that made it; its destructor stops
// the worker (Batal) and waits for it to end, so the file is left as before
// or wholly imported. The program's end, whichever way it comes (main()
// returning, exit() on any thread: the display gone, the X library ends the
// program from its I/O error handler), stops every running worker and waits
// for it before anything it uses is destroyed (see platform/akhirkerja.h).
// The worker touches only: the runner (what is copied in, its atomics, its
// lock), the sheet's table and the member (held by the runner and the
// screen), its own connection and SQLite, the date rule's patterns and the
// schema's tables (made before it starts: SiapkanImpor, and the date rule's
// never destroyed), and Qt's text, date and hash types. The connection
// looks at Batal from its first statement: the opening, a wait for another
// program's lock and every running statement end on it within a moment.
#include "import/impor.h"
#include "platform/bukukerja.h"
#include "platform/jedafase.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

namespace vandrel::import {

// Where the worker stands: before its first step, opening the file, the
// import's phases, and ended.
enum class FasePelariImpor { Menunggu, Membuka, Memeriksa, Menulis, MembuatIndeks, Menyimpan, Selesai };

// Batal, the phase and the test's pause (setJeda) are JedaFase's.
class PelariImpor : public QObject, public JedaFase<FasePelariImpor> {
    Q_OBJECT
public:
    // What the import works on. Without a key the import meets an unopened
    // connection, and says so as any failed write does.
    struct Permintaan {
        std::shared_ptr<const db::KunciBuka> kunci;
        const Anggota* anggota = nullptr;
        QString mode;
        std::shared_ptr<const bukukerja::Tabel> baris;
    };
    using Fase = FasePelariImpor;
    struct Progres {
        int selesai = 0;
        int jumlah = 0;  // 0: not known yet
    };

    explicit PelariImpor(Permintaan p, QObject* parent = nullptr);
    // Batal, then waits for the worker to end.
    ~PelariImpor() override;
    PelariImpor(const PelariImpor&) = delete;
    PelariImpor& operator=(const PelariImpor&) = delete;

    // Starts the worker (once).
    void mulai();
    // Whether Batal ended a statement of the import as it ran (a long one:
    // the lookup indexes being made again; the opening's wait for a lock),
    // through the interrupt or the watcher. Told once the worker has ended.
    bool langkahDihentikan() const { return langkahDihentikan_.load(); }
    Progres progres() const;
    // The import's result; meaningful once berakhir() was emitted (or
    // tunggu() returned; berakhir() still comes, from the event loop).
    const HasilImpor& hasil() const { return hasil_; }
    // The test's stop (setJeda) at MembuatIndeks is inside the first
    // statement that makes an index again.

    // Batal for every running worker (and every work listed for the
    // program's end), then waits for each to end: the program's end. Safe to
    // call again.
    static void hentikanSemua();

signals:
    // The worker has ended: hasil() is ready. Queued, on the runner's thread.
    void berakhir();

private:
    void kerja();
    void masukFase(Fase f);
    // The watcher of the import's statements: true ends the running one.
    bool hentikanLangkah();
    void akhir();  // on the runner's thread, after the worker

    Permintaan p_;
    HasilImpor hasil_;
    std::atomic<bool> langkahDihentikan_{false};
    std::atomic<int> selesai_{0}, jumlah_{0};
    bool jedaDiLangkah_ = false;  // stop at the next watcher's call (kunci_)
};

}  // namespace vandrel::import
