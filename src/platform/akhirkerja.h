#pragma once
// Work running beside the interface on a thread of its own (an import's
// worker, a sheet being read) that the program's end stops and waits for
// before anything the work may use is destroyed.
//
//   akhir::KerjaTerdaftar daftar([&] { batal = true; }, [&] { t.join(); });  // before t starts
//   …t runs; the owner stops and joins it itself when it is done with it…
//   // the destructor takes the work off the list
//
// The program ends by main() returning, by exit() on the interface thread
// (the X library's I/O error handler does that when the display goes) or by
// exit() on another thread. Two things run the stop, hentikanSemua():
// - an object of the program's first thread's own (thread_local), made
//   there when work is listed from that thread: the thread that calls exit()
//   destroys its own thread-local objects before any static object and
//   before any atexit() function, so this stop comes before every exit-time
//   destructor, whatever was made when;
// - for exit() on any other thread, a handler registered with atexit() anew
//   each time work is listed, so after whatever the program made until
//   then. Statics the work makes itself later would be destroyed before it
//   runs: the work makes them before it starts (the import's SiapkanImpor)
//   or never destroys them (`static T& x = *new T(…)`).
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

    struct Isi;

private:
    Isi* isi_;
};

// Asks every listed work to stop, then waits for each: the program's end.
// Safe to call again; never from a listed work's own thread.
void hentikanSemua();

}  // namespace vandrel::akhir
