// The wait for another connection's lock (SQLite's busy handler, the
// screens' waiting hook) and the watcher that gives a running statement or
// that wait up (Conn::setPengawasLangkah, Conn::hentikan).
#include "platform/dbbagian.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <sqlite3.h>

namespace vandrel::db {

namespace {

// How long a call waits for another connection's lock before it says the
// file is locked: far longer than another copy's save or a slice of its fill
// holds it, so that only a copy that really keeps the file is reported.
// Read by the busy handler of every connection, on whatever thread uses it.
std::atomic<int>& batasTungguMs() {
    static std::atomic<int> ms{5000};
    return ms;
}

std::function<void(bool)>& penungguLayar() {
    static std::function<void(bool)> f;
    return f;
}

// The waiting hook is the screens' (their pointer): it is set, read and
// told only on the thread the application runs on, never by a connection of
// a worker, which does not even look at it.
void beritahuTunggu(bool menunggu) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) return;
    if (penungguLayar()) penungguLayar()(menunggu);
}

qint64 sekarangMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int tanyaPengawas(void* arg) {
    const auto* h = static_cast<const detail::Handle*>(arg);
    return h->pengawas && h->pengawas() ? 1 : 0;
}

}  // namespace

namespace detail {

// SQLite's busy handler: short sleeps, so that a lock let go is taken at
// once (a writer holding the pending lock keeps new readers out meanwhile).
int tungguKunci(void* arg, int kali) {
    auto* h = static_cast<detail::Handle*>(arg);
    const qint64 kini = sekarangMs();
    (void)kali;
    // Inside a short-wait scope no hook is told: nothing is held long
    // enough for a wait cursor, and the work says itself that it waits.
    TungguSingkat* singkat = TungguSingkat::aktif();
    if (h->tungguSejakMs == 0) {
        h->tungguSejakMs = kini;
        if (!singkat) beritahuTunggu(true);
    }
    const qint64 batas = singkat ? singkat->batasMs() : batasTungguMs().load();
    // Given up at once when the connection's watcher says stop (Batal).
    if (kini - h->tungguSejakMs >= batas || (h->pengawas && h->pengawas())) {
        h->tungguSejakMs = 0;
        if (singkat) TungguSingkat::catatTerkunci();
        else beritahuTunggu(false);
        return 0;
    }
    if (singkat) {
        sqlite3_sleep(1);
        return 1;
    }
    sqlite3_sleep(kini - h->tungguSejakMs < 20 ? 1 : 5);
    return 1;
}

// The watcher asked every `langkah` steps of a running statement and by
// the lock's wait (none when empty).
void pasangPengawas(detail::Handle* h, std::function<bool()> berhenti, int langkah) {
    h->pengawas = std::move(berhenti);
    if (h->pengawas)
        sqlite3_progress_handler(h->db, std::max(1, langkah), tanyaPengawas, h);
    else
        sqlite3_progress_handler(h->db, 0, nullptr, nullptr);
}

// The end of a call that waited for a lock (taken or given up).
void selesaiTunggu(detail::Handle* h) {
    if (!h || h->tungguSejakMs == 0) return;
    h->tungguSejakMs = 0;
    if (!TungguSingkat::aktif()) beritahuTunggu(false);
}

}  // namespace detail

namespace {
thread_local TungguSingkat* tungguSingkatAktif = nullptr;
}

TungguSingkat::TungguSingkat(int batasMs) : luar_(tungguSingkatAktif), batasMs_(std::max(0, batasMs)) {
    tungguSingkatAktif = this;
}

TungguSingkat::~TungguSingkat() {
    tungguSingkatAktif = luar_;
    if (terkunci_ && luar_) luar_->terkunci_ = true;
}

TungguSingkat* TungguSingkat::aktif() { return tungguSingkatAktif; }

void TungguSingkat::catatTerkunci() {
    if (tungguSingkatAktif) tungguSingkatAktif->terkunci_ = true;
}

void setPenungguKunci(std::function<void(bool)> f) { penungguLayar() = std::move(f); }

std::function<void(bool)> penungguKunci() { return penungguLayar(); }

void setBatasTungguKunci(int ms) { batasTungguMs().store(std::max(0, ms)); }

int batasTungguKunci() { return batasTungguMs().load(); }

namespace {
qint64 jamTetapMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

int JamCoba::batas() const { return batasMs_ >= 0 ? batasMs_ : batasTungguKunci(); }

bool JamCoba::lagi() {
    if (!berjalan()) {
        mulaiMs_ = jamTetapMs();
        return true;
    }
    return !habis();
}

int JamCoba::jedaMs() const { return berjalan() && jamTetapMs() - mulaiMs_ < kAwalMs ? kJedaAwalMs : kJedaMs; }

bool JamCoba::habis() const { return berjalan() && jamTetapMs() - mulaiMs_ >= batas(); }

void Conn::hentikan() const {
    if (terbuka()) sqlite3_interrupt(h()->db);
}

void Conn::setPengawasLangkah(std::function<bool()> berhenti, int langkah) {
    if (terbuka()) pasangPengawas(h().get(), std::move(berhenti), langkah);
}

}  // namespace vandrel::db
