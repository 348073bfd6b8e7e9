#include "platform/akhirkerja.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace vandrel::akhir {

struct KerjaTerdaftar::Isi {
    std::function<void()> henti, tunggu;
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

void pasangPenjaga() {
    if (::gettid() == ::getpid()) {
        thread_local PenjagaUtas penjaga;
        (void)&penjaga;
    }
    std::atexit([] { hentikanSemua(); });
}

}  // namespace

KerjaTerdaftar::KerjaTerdaftar(std::function<void()> henti, std::function<void()> tunggu)
    : isi_(new Isi{std::move(henti), std::move(tunggu)}) {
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

void hentikanSemua() {
    Daftar& d = daftar();
    const std::lock_guard l(d.m);
    for (KerjaTerdaftar::Isi* k : d.kerja) k->henti();
    for (KerjaTerdaftar::Isi* k : d.kerja) k->tunggu();
}

}  // namespace vandrel::akhir
