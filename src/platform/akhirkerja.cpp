#include "platform/akhirkerja.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace vandrel::akhir {

struct KerjaTerdaftar::Isi {
    std::function<void()> henti, tunggu;
    // Guarded by the list's lock:
    std::thread::id utas;   // the work's own thread, once marked
    bool terdaftar = true;  // false once its owner took it off the list
    int dipakai = 0;        // calls of the program's end on it now
};

namespace {

using Isi = KerjaTerdaftar::Isi;

// The works listed now. Never destroyed: the stop may run after every
// static object is gone.
struct Daftar {
    std::mutex m;
    std::condition_variable lepas;  // a call of the end on a work has returned
    std::vector<std::shared_ptr<Isi>> kerja;
    int berjalan = 0;              // stops running now
    bool programBerakhir = false;  // the program's end has begun
};

Daftar& daftar() {
    static Daftar& d = *new Daftar;
    return d;
}

// One call of the stop on a work (its stop or its wait), with no lock held
// while it runs: skipped when the work was taken off the list meanwhile (its
// owner waited for it) or is the calling thread's own; the work stays
// listed until the call has returned.
void panggil(Daftar& d, Isi& k, std::thread::id diri, std::function<void()> Isi::*f) {
    {
        const std::lock_guard l(d.m);
        if (!k.terdaftar || k.utas == diri) return;
        ++k.dipakai;
    }
    struct Lepas {
        Daftar& d;
        Isi& k;
        ~Lepas() {
            const std::lock_guard l(d.m);
            --k.dipakai;
            d.lepas.notify_all();
        }
    } lepas{d, k};
    (k.*f)();
}

// The stop. `akhirProgram`: the program is ending (one of the guards
// below): work listed from now on is asked to stop as it is listed.
void hentikan(bool akhirProgram) {
    Daftar& d = daftar();
    const std::thread::id diri = std::this_thread::get_id();
    {
        const std::lock_guard l(d.m);
        ++d.berjalan;
        if (akhirProgram) d.programBerakhir = true;
    }
    // Every work listed now, then those listed meanwhile (each asked to stop
    // as it was listed), until none is new. Held here until the stop ends:
    // a work once handled is never taken for a new one.
    std::vector<std::shared_ptr<Isi>> sudah;
    for (;;) {
        std::vector<std::shared_ptr<Isi>> baru;
        {
            const std::lock_guard l(d.m);
            for (const auto& k : d.kerja)
                if (std::find(sudah.begin(), sudah.end(), k) == sudah.end()) baru.push_back(k);
        }
        if (baru.empty()) break;
        for (const auto& k : baru) panggil(d, *k, diri, &Isi::henti);
        for (const auto& k : baru) panggil(d, *k, diri, &Isi::tunggu);
        sudah.insert(sudah.end(), baru.begin(), baru.end());
    }
    const std::lock_guard l(d.m);
    --d.berjalan;
}

// Destroyed as the program's first thread ends: by exit() called there,
// before any static object, or as main() returns.
struct PenjagaUtas {
    PenjagaUtas() = default;
    PenjagaUtas(const PenjagaUtas&) = delete;
    PenjagaUtas& operator=(const PenjagaUtas&) = delete;
    ~PenjagaUtas() { hentikan(true); }
};

// The markers of works held on this thread now.
thread_local int kerjaDiUtasIni = 0;

// Destroyed as a work's own thread ends: while a work still runs there only
// when exit() was called there, before any static object.
struct PenjagaUtasKerja {
    PenjagaUtasKerja() = default;
    PenjagaUtasKerja(const PenjagaUtasKerja&) = delete;
    PenjagaUtasKerja& operator=(const PenjagaUtasKerja&) = delete;
    ~PenjagaUtasKerja() {
        if (kerjaDiUtasIni > 0) hentikan(true);
    }
};

void pasangPenjaga() {
    if (::gettid() == ::getpid()) {
        thread_local PenjagaUtas penjaga;
        (void)&penjaga;
    }
    static const bool terdaftar = [] {
        std::atexit([] { hentikan(true); });
        return true;
    }();
    (void)terdaftar;
}

}  // namespace

KerjaTerdaftar::KerjaTerdaftar(std::function<void()> henti, std::function<void()> tunggu)
    : isi_(std::make_shared<Isi>(Isi{std::move(henti), std::move(tunggu), {}, true, 0})) {
    pasangPenjaga();
    Daftar& d = daftar();
    bool hentiKini = false;
    {
        const std::lock_guard l(d.m);
        d.kerja.push_back(isi_);
        hentiKini = d.berjalan > 0 || d.programBerakhir;
    }
    // Listed while the stop runs, or once the program's end has begun.
    if (hentiKini) isi_->henti();
}

KerjaTerdaftar::~KerjaTerdaftar() {
    Daftar& d = daftar();
    std::unique_lock l(d.m);
    std::erase(d.kerja, isi_);
    isi_->terdaftar = false;
    d.lepas.wait(l, [this] { return isi_->dipakai == 0; });
}

KerjaTerdaftar::Utas KerjaTerdaftar::diUtasnya() {
    thread_local PenjagaUtasKerja penjaga;
    (void)&penjaga;
    {
        Daftar& d = daftar();
        const std::lock_guard l(d.m);
        isi_->utas = std::this_thread::get_id();
    }
    ++kerjaDiUtasIni;
    return Utas();
}

KerjaTerdaftar::Utas::~Utas() { --kerjaDiUtasIni; }

UtasKerja::UtasKerja(std::function<void()> henti) : henti_(std::move(henti)) {}

UtasKerja::~UtasKerja() { selesai(); }

void UtasKerja::mulai(std::function<void()> kerja) {
    if (dimulai_) return;
    dimulai_ = true;
    // The program's end waits here until the thread is there to be waited
    // for.
    const std::lock_guard l(tunggu_);
    terdaftar_.emplace(henti_, [this] { tunggu(); });
    thread_ = std::thread([&t = *terdaftar_, kerja = std::move(kerja)] {
        const auto utas = t.diUtasnya();
        kerja();
    });
}

void UtasKerja::tunggu() {
    const std::lock_guard l(tunggu_);
    if (thread_.joinable()) thread_.join();
}

void UtasKerja::selesai() {
    tunggu();
    terdaftar_.reset();
}

void hentikanSemua() { hentikan(false); }

}  // namespace vandrel::akhir
