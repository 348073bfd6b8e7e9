#include "platform/cachehalaman.h"

#include <QThreadPool>

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <utility>

namespace vandrel::db::detail {

namespace {

// SQLite's own page cache, which does the work.
sqlite3_pcache_methods2 gAsli{};
std::atomic<std::uint64_t> gDibuang{0};
std::atomic<std::uint64_t> gDikosongkan{0};

// The worker that frees the caches given up: one thread, joined when the
// program ends (the pool waits for its work when it is destroyed).
Q_GLOBAL_STATIC(QThreadPool, gPekerja)

QThreadPool& pekerja() {
    static std::once_flag sekali;
    std::call_once(sekali, [] { gPekerja()->setMaxThreadCount(1); });
    return *gPekerja();
}

// A cache as SQLite sees it: SQLite's own (isi), and what makes another
// one like it.
struct Cache {
    sqlite3_pcache* isi = nullptr;
    int ukuranHalaman = 0, ukuranTambahan = 0, bisaDibuang = 0;
    int ukuran = 0;
    bool adaUkuran = false;
};

Cache* cache(sqlite3_pcache* p) { return reinterpret_cast<Cache*>(p); }

int mulai(void*) { return gAsli.xInit ? gAsli.xInit(gAsli.pArg) : SQLITE_OK; }

void akhiri(void*) {
    if (gAsli.xShutdown) gAsli.xShutdown(gAsli.pArg);
}

sqlite3_pcache* buat(int szPage, int szExtra, int bPurgeable) {
    sqlite3_pcache* isi = gAsli.xCreate(szPage, szExtra, bPurgeable);
    if (!isi) return nullptr;
    auto* c = static_cast<Cache*>(sqlite3_malloc(sizeof(Cache)));
    if (!c) {
        gAsli.xDestroy(isi);
        return nullptr;
    }
    *c = Cache{isi, szPage, szExtra, bPurgeable, 0, false};
    return reinterpret_cast<sqlite3_pcache*>(c);
}

void ukuran(sqlite3_pcache* p, int n) {
    Cache* c = cache(p);
    c->ukuran = n;
    c->adaUkuran = true;
    gAsli.xCachesize(c->isi, n);
}

int jumlah(sqlite3_pcache* p) { return gAsli.xPagecount(cache(p)->isi); }

sqlite3_pcache_page* ambil(sqlite3_pcache* p, unsigned key, int createFlag) {
    return gAsli.xFetch(cache(p)->isi, key, createFlag);
}

void lepas(sqlite3_pcache* p, sqlite3_pcache_page* h, int discard) { gAsli.xUnpin(cache(p)->isi, h, discard); }

void ganti(sqlite3_pcache* p, sqlite3_pcache_page* h, unsigned lama, unsigned baru) {
    gAsli.xRekey(cache(p)->isi, h, lama, baru);
}

// Every page dropped (iLimit 1: no page is pinned then) from a cache that
// holds many: a new empty cache takes its place, the worker frees the old
// (at once once the worker is gone: the program's end).
void potong(sqlite3_pcache* p, unsigned iLimit) {
    Cache* c = cache(p);
    const int halaman = gAsli.xPagecount(c->isi);
    if (iLimit <= 1 && halaman > 0) ++gDikosongkan;
    if (iLimit <= 1 && halaman >= kHalamanDibuangLatar && !gPekerja.isDestroyed()) {
        if (sqlite3_pcache* baru = gAsli.xCreate(c->ukuranHalaman, c->ukuranTambahan, c->bisaDibuang)) {
            if (c->adaUkuran) gAsli.xCachesize(baru, c->ukuran);
            sqlite3_pcache* lama = std::exchange(c->isi, baru);
            ++gDibuang;
            pekerja().start([lama] { gAsli.xDestroy(lama); });
            return;
        }
    }
    gAsli.xTruncate(c->isi, iLimit);
}

void hapus(sqlite3_pcache* p) {
    Cache* c = cache(p);
    gAsli.xDestroy(c->isi);
    sqlite3_free(c);
}

void susutkan(sqlite3_pcache* p) { gAsli.xShrink(cache(p)->isi); }

bool pasang() {
    // Memory freed on another thread needs SQLite's own locks.
    if (sqlite3_threadsafe() == 0 || sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &gAsli) != SQLITE_OK ||
        !gAsli.xCreate)
        return false;
    sqlite3_pcache_methods2 m{};
    m.iVersion = 1;
    m.xInit = mulai;
    m.xShutdown = akhiri;
    m.xCreate = buat;
    m.xCachesize = ukuran;
    m.xPagecount = jumlah;
    m.xFetch = ambil;
    m.xUnpin = lepas;
    m.xRekey = ganti;
    m.xTruncate = potong;
    m.xDestroy = hapus;
    m.xShrink = susutkan;
    return sqlite3_config(SQLITE_CONFIG_PCACHE2, &m) == SQLITE_OK;
}

}  // namespace

bool pasangCacheHalaman() {
    static const bool terpasang = pasang();
    return terpasang;
}

std::uint64_t jumlahCacheDibuangLatar() { return gDibuang.load(); }

void tungguCacheDibuang() { pekerja().waitForDone(); }

std::uint64_t jumlahCacheDikosongkan() { return gDikosongkan.load(); }

}  // namespace vandrel::db::detail

