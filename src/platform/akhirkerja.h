#pragma once
// Work running beside the interface on a thread of its own (an import's
// worker, a sheet being read) that the program's end stops and waits for
// before anything the work may use is destroyed.
//
// Work is started through the runner, UtasKerja (JedaFase's runners use
// it): it lists the work before its thread starts, marks the new thread as
// the work's before it calls the work (no work marks it itself, so none can
// forget), and takes the work off the list once it has waited for it.
//
//   akhir::UtasKerja utas([&] { batal = true; });  // how the work is asked to stop
//   utas.mulai([&] { …the work, on its own thread… });
//   …the owner asks it to stop when it must not run to its end…
//   utas.selesai();  // waits for it and takes it off the list (the destructor does too)
//
// Under the runner: KerjaTerdaftar lists a work with its stop and its wait;
// diUtasnya(), called on the work's thread, marks it as the work's until
// the marker it returns goes.
//
// The program ends by main() returning, by exit() on the interface thread
// (the X library's I/O error handler does that when the display goes), by
// exit() on a listed work's own thread, or by exit() on some other thread.
// The thread that calls exit() destroys its own thread-local objects before
// any static object and before any atexit() function. Three things run the
// stop, hentikanSemua():
// - on the program's first thread, an object of its own (thread_local), made
//   there when work is listed from that thread: it runs as main() returns or
//   exit() is called there, before every exit-time destructor, whatever was
//   made when;
// - on a work's own thread, an object of that thread's own, armed while the
//   work runs there (the runner holds the marker from before the work is
//   called until it has returned): it runs when exit() is called there
//   mid-work, before every exit-time destructor; the work calling exit() is
//   neither stopped nor waited for (a thread cannot wait for itself), every
//   other work is;
// - for exit() on any other thread (none of the program's own calls it), a
//   handler registered with atexit() once, when work is first listed: it
//   runs before the destructors of the statics made until then; statics
//   made later are destroyed before it runs.
// The stop holds no lock while it asks a work to stop or waits for it: a
// work that is just starting (its thread being marked) or being taken off
// the list meanwhile is never held up by it. A work taken off the list
// before the stop reaches it was waited for by its owner and is left alone;
// one being taken off while the stop asks or waits for it stays listed
// until the stop is done with it. A work listed while the stop runs, or once
// the program's end has begun, is asked to stop as it is listed, before its
// thread starts, and the stop waits for it too.
// A work asked to stop must end promptly (its running statement ended, its
// loops looking at the stop): the program's end never hangs on it.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace vandrel::akhir {

class KerjaTerdaftar {
public:
    // `henti` asks the work to stop (from any thread, any number of times);
    // `tunggu` waits until it has ended (safe once it has, before its thread
    // has started, and beside the owner's own wait).
    KerjaTerdaftar(std::function<void()> henti, std::function<void()> tunggu);
    // Takes the work off the list; while the program's end is asking it to
    // stop or waiting for it, waits until the end is done with it.
    ~KerjaTerdaftar();
    KerjaTerdaftar(const KerjaTerdaftar&) = delete;
    KerjaTerdaftar& operator=(const KerjaTerdaftar&) = delete;

    // Held by the work's own thread while the work runs there.
    class Utas {
    public:
        ~Utas();
        Utas(const Utas&) = delete;
        Utas& operator=(const Utas&) = delete;

    private:
        friend class KerjaTerdaftar;
        Utas() = default;
    };
    // Called first on the work's own thread, before anything there may call
    // exit(): the calling thread is the work's, until the marker goes. The
    // runner (UtasKerja) calls it; a work never does.
    [[nodiscard]] Utas diUtasnya();

    struct Isi;

private:
    std::shared_ptr<Isi> isi_;
};

// The runner of a work on a thread of its own (see above).
class UtasKerja {
public:
    // `henti` asks the work to stop (from any thread, any number of times).
    explicit UtasKerja(std::function<void()> henti);
    // selesai(): the work is not asked to stop here.
    ~UtasKerja();
    UtasKerja(const UtasKerja&) = delete;
    UtasKerja& operator=(const UtasKerja&) = delete;

    // Lists the work for the program's end, then starts it on a thread of its
    // own, marked as the work's before the work is called (once; by the
    // owner).
    void mulai(std::function<void()> kerja);
    // Whether mulai() was called (by the owner).
    bool dimulai() const { return dimulai_; }
    // Waits until the work has ended: from any thread but the work's, at
    // once when it has or was never started.
    void tunggu();
    // Waits for the work, then takes it off the program's end: the owner's,
    // before anything the work uses is destroyed.
    void selesai();

private:
    std::function<void()> henti_;
    bool dimulai_ = false;
    std::mutex tunggu_;  // one wait at a time (the owner, the program's end); guards thread_
    std::thread thread_;
    // Listed from before the thread starts until selesai(); last, so that it
    // is taken off the list before anything it stops is destroyed.
    std::optional<KerjaTerdaftar> terdaftar_;
};

// Asks every listed work to stop, then waits for each: the program's end.
// Safe to call again, and from several threads at once. On a listed work's
// own thread, that work is left alone.
void hentikanSemua();

}  // namespace vandrel::akhir
