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
#include "platform/akhirkerja.h"
#include "platform/bukukerja.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace vandrel::db {
class Conn;
struct KunciBuka;
}  // namespace vandrel::db

namespace vandrel::import {

class PelariImpor : public QObject {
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
    // Where the worker stands: before its first step, opening the file, the
    // import's phases, and ended.
    enum class Fase { Menunggu, Membuka, Memeriksa, Menulis, MembuatIndeks, Menyimpan, Selesai };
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
    // Batal: from any thread, any number of times.
    void batalkan();
    bool dibatalkan() const { return batal_.load(); }
    // Whether Batal ended a statement of the import as it ran (a long one:
    // the lookup indexes being made again; the opening's wait for a lock),
    // through the interrupt or the watcher. Told once the worker has ended.
    bool langkahDihentikan() const { return langkahDihentikan_.load(); }
    Progres progres() const;
    Fase fase() const;
    // The import's result; meaningful once berakhir() was emitted (or
    // tunggu() returned).
    const HasilImpor& hasil() const { return hasil_; }
    // Waits for the worker to end (berakhir() still comes, from the event
    // loop).
    void tunggu();

    // For tests, set before mulai(): the worker stops at the beginning of
    // `f` (for MembuatIndeks: inside the first statement that makes an
    // index again) until lanjutkan() or Batal. tungguJeda() waits until it
    // stands there: false when the worker ended without reaching it.
    // lanjutkan(g) sets the next stop and lets the worker go at once, so
    // that it cannot pass `g` before the stop is set.
    void setJeda(std::optional<Fase> f);
    [[nodiscard]] bool tungguJeda();
    void lanjutkan(std::optional<Fase> berikut = std::nullopt);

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
    void tahan(std::unique_lock<std::mutex>& l);  // the test's stop, kunci_ held
    void akhir();  // on the runner's thread, after the worker
    void gabung();

    Permintaan p_;
    HasilImpor hasil_;
    std::atomic<bool> batal_{false};
    std::atomic<bool> langkahDihentikan_{false};
    std::atomic<int> selesai_{0}, jumlah_{0};
    mutable std::mutex kunci_;  // guards what follows
    std::condition_variable berubah_;
    Fase fase_ = Fase::Menunggu;
    db::Conn* conn_ = nullptr;  // the worker's connection while it is open
    std::optional<Fase> jeda_;
    bool jedaDiLangkah_ = false;  // stop at the next watcher's call
    bool dijeda_ = false, lanjut_ = false;
    std::thread thread_;
    std::mutex gabung_;  // one join at a time (the runner's thread, the program's end)
    // Listed for the program's end while the worker may run; last, so that it
    // is taken off the list before anything it stops is destroyed.
    std::optional<akhir::KerjaTerdaftar> terdaftar_;
};

}  // namespace vandrel::import
