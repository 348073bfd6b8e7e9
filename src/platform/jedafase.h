#pragma once
// The phases of a worker beside the screen and a pause at one of them, for
// tests and Batal: the worker's thread, listed for the program's end and
// marked as the work's before the work is called (akhir::UtasKerja,
// platform/akhirkerja.h: the work itself never marks it), its phase behind
// a lock, its connection while it is open, the stop (Batal) and a test's
// stop at the beginning of a phase. A runner derives from it and keeps its
// own work and signals.
//
//   class PelariX : public QObject, public JedaFase<PelariX::Fase> { … };
//   ~PelariX() { berhenti(); }          // before the runner's members go
//   void PelariX::mulai() { if (!dimulai()) jalankan([this] { kerja(); }); }
//   …on the worker: { std::unique_lock l(kunci_); if (masuk(f)) tahan(l); }
//
// `Fase` is an enum with Menunggu (before the first step), Menyimpan (the
// commit: once it has begun Batal no longer ends the connection's
// statement) and Selesai (ended). The runner's own state may share kunci_
// and berubah_: Batal wakes every wait on berubah_.
#include "platform/akhirkerja.h"
#include "platform/db.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace vandrel {

template <class Fase>
class JedaFase {
public:
    JedaFase(const JedaFase&) = delete;
    JedaFase& operator=(const JedaFase&) = delete;

    // Batal: from any thread, any number of times.
    void batalkan() {
        batal_ = true;
        const std::lock_guard l(kunci_);
        // The commit, once begun, runs to its end.
        if (conn_ && fase_ != Fase::Menyimpan) conn_->hentikan();
        berubah_.notify_all();
    }
    bool dibatalkan() const { return batal_.load(); }
    Fase fase() const {
        const std::lock_guard l(kunci_);
        return fase_;
    }
    // Waits for the worker to end.
    void tunggu() { gabung(); }

    // For tests, set before the worker starts: the worker stops at the
    // beginning of `f` until lanjutkan() or Batal. tungguJeda() waits until
    // it stands there: false when the worker ended without reaching it.
    // lanjutkan(g) sets the next stop and lets the worker go at once, so
    // that it cannot pass `g` before the stop is set.
    void setJeda(std::optional<Fase> f) {
        const std::lock_guard l(kunci_);
        jeda_ = f;
    }
    [[nodiscard]] bool tungguJeda() {
        std::unique_lock l(kunci_);
        berubah_.wait(l, [this] { return dijeda_ || fase_ == Fase::Selesai; });
        return dijeda_;
    }
    void lanjutkan(std::optional<Fase> berikut = std::nullopt) {
        const std::lock_guard l(kunci_);
        if (berikut) jeda_ = berikut;
        lanjut_ = true;
        dijeda_ = false;
        berubah_.notify_all();
    }

protected:
    JedaFase() : utas_([this] { batalkan(); }) {}
    ~JedaFase() = default;

    // Whether jalankan() was called.
    bool dimulai() const { return utas_.dimulai(); }
    // Lists the worker for the program's end, then starts it (once): its
    // thread is marked as the work's before `kerja` is called there.
    void jalankan(std::function<void()> kerja) { utas_.mulai(std::move(kerja)); }
    // Batal, waits for the worker, and takes it off the program's end: the
    // runner's destructor, before anything the worker uses is destroyed.
    void berhenti() {
        batalkan();
        utas_.selesai();
    }
    // Waits for the worker to end (from any thread but the worker's).
    void gabung() { utas_.tunggu(); }

    // kunci_ held: the worker enters `f`; true when the test's stop is there.
    bool masuk(Fase f) {
        fase_ = f;
        berubah_.notify_all();
        return jeda_ == f;
    }
    // kunci_ held: the test's stop, until lanjutkan() or Batal.
    void tahan(std::unique_lock<std::mutex>& l) {
        dijeda_ = true;
        lanjut_ = false;
        jeda_.reset();
        berubah_.notify_all();
        sampaiDiJeda();
        berubah_.wait(l, [this] { return lanjut_ || batal_.load(); });
        dijeda_ = false;
    }
    // kunci_ held: the worker stands at the test's stop.
    virtual void sampaiDiJeda() {}
    // kunci_ held: whether Batal ends the statement now running.
    bool langkahBerhenti() const { return fase_ != Fase::Menyimpan && batal_.load(); }
    // The worker's connection while it is open (nullptr once closed).
    void pakaiConn(db::Conn* c) {
        const std::lock_guard l(kunci_);
        conn_ = c;
    }

    std::atomic<bool> batal_{false};
    mutable std::mutex kunci_;  // guards the phase, the stop, the connection and the runner's own
    std::condition_variable berubah_;

private:
    Fase fase_ = Fase::Menunggu;
    db::Conn* conn_ = nullptr;
    std::optional<Fase> jeda_;
    bool dijeda_ = false, lanjut_ = false;
    // The worker's thread, listed for the program's end while the worker may
    // run; last, so that it is taken off the list before anything it stops
    // is destroyed.
    akhir::UtasKerja utas_;
};

}  // namespace vandrel
