#include "platform/akhirkerja.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace vandrel::akhir {

struct KerjaTerdaftar::Isi {
    std::function<void()> henti, tunggu;
    std::thread::id utas;  // the work's own thread, once it has said so; guarded by the list's lock
};

namespace {

// The works listed now. Never destroyed: the stop may run after every
// static object is gone.
struct Daftar {
    std::mutex m;
    std::vector<KerjaTerdaftar::Isi*> kerja;
};

Daftar& daftar() {
    static Daftar& d = *new Daftar;
    return d;
}

// Destroyed as the program's first thread ends: by exit() called there,
// before any static object, or as main() returns.
struct PenjagaUtas {
    PenjagaUtas() = default;
    PenjagaUtas(const PenjagaUtas&) = delete;
    PenjagaUtas& operator=(const PenjagaUtas&) = delete;
    ~PenjagaUtas() { hentikanSemua(); }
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
        if (kerjaDiUtasIni > 0) hentikanSemua();
    }
};

void pasangPenjaga() {
    if (::gettid() == ::getpid()) {
        thread_local PenjagaUtas penjaga;
        (void)&penjaga;
    }
    static const bool terdaftar = [] {
        std::atexit([] { hentikanSemua(); });
        return true;
    }();
    (void)terdaftar;
}

}  // namespace

KerjaTerdaftar::KerjaTerdaftar(std::function<void()> henti, std::function<void()> tunggu)
    : isi_(new Isi{std::move(henti), std::move(tunggu), {}}) {
    pasangPenjaga();
    Daftar& d = daftar();
    const std::lock_guard l(d.m);
    d.kerja.push_back(isi_);
}

KerjaTerdaftar::~KerjaTerdaftar() {
    {
        Daftar& d = daftar();
        const std::lock_guard l(d.m);
        std::erase(d.kerja, isi_);
    }
    delete isi_;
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

void hentikanSemua() {
    Daftar& d = daftar();
    const std::thread::id diri = std::this_thread::get_id();
    const std::lock_guard l(d.m);
    for (KerjaTerdaftar::Isi* k : d.kerja)
        if (k->utas != diri) k->henti();
    for (KerjaTerdaftar::Isi* k : d.kerja)
        if (k->utas != diri) k->tunggu();
}

}  // namespace vandrel::akhir
