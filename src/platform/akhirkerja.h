#pragma once
// Work running beside the interface on a thread of its own (an import's
// worker, a sheet being read) that the program's end stops and waits for
// before anything the work may use is destroyed.
//
//   akhir::KerjaTerdaftar daftar([&] { batal = true; }, [&] { t.join(); });  // before t starts
//   t = std::thread([&] {
//       const auto utas = daftar.diUtasnya();  // first, on the work's own thread
//       …
//   });
//   …t runs; the owner stops and joins it itself when it is done with it…
//   // the destructor takes the work off the list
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
//   work runs there (from diUtasnya() until the marker it returns goes): it
//   runs when exit() is called there mid-work, before every exit-time
//   destructor; the work calling exit() is neither stopped nor waited for
//   (a thread cannot wait for itself), every other work is;
// - for exit() on any other thread (none of the program's own calls it), a
//   handler registered with atexit() once, when work is first listed: it
//   runs before the destructors of the statics made until then; statics
//   made later are destroyed before it runs.
// A work asked to stop must end promptly (its running statement ended, its
// loops looking at the stop): the program's end never hangs on it.
#include <functional>

namespace vandrel::akhir {

class KerjaTerdaftar {
public:
    // `henti` asks the work to stop (from any thread, any number of times);
    // `tunggu` waits until it has ended (safe once it has, and beside the
    // owner's own wait).
    KerjaTerdaftar(std::function<void()> henti, std::function<void()> tunggu);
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
    // exit(): the calling thread is the work's, until the marker goes.
    [[nodiscard]] Utas diUtasnya();

    struct Isi;

private:
    Isi* isi_;
};

// Asks every listed work to stop, then waits for each: the program's end.
// Safe to call again. On a listed work's own thread, that work is left
// alone.
void hentikanSemua();

}  // namespace vandrel::akhir
