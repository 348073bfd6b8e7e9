/*
 * Runs the writes of another copy of the program on a thread of its own: jalan opens a separate
 * connection, takes the exclusive lock and makes the writes, then tells mulai through m_ and cv_
 * whether it holds the lock or failed. The thread keeps the lock until tahanMs_ has passed or the
 * destructor raises berhenti_, ends the transaction, closes the connection and stamps dilepas_
 * with kini().
 */
#include "kunci.h"

#include <chrono>

// After Qt's headers: Xlib's macros would clash with them.
#include "layarx.h"

namespace vandrel::felt {

PemegangKunci::PemegangKunci(std::shared_ptr<const db::KunciBuka> kunci, double tahanMs, std::vector<Tulisan> tulisan)
    : kunci_(std::move(kunci)), tahanMs_(tahanMs), tulisan_(std::move(tulisan)) {}

PemegangKunci::~PemegangKunci() {
    {
        std::lock_guard<std::mutex> g(m_);
        // Set under the mutex before notifying, so the waiting thread cannot miss the flag between
        // its check and its sleep.
        berhenti_ = true;
    }
    cv_.notify_all();
    if (t_.joinable()) t_.join();
}

bool PemegangKunci::mulai() {
    t_ = std::thread([this] { jalan(); });
    std::unique_lock<std::mutex> g(m_);
    // The predicate covers failure as well, so mulai returns even when ambil fails; spurious
    // wakeups are ignored.
    cv_.wait(g, [this] { return dipegang_ || selesai_; });
    return dipegang_;
}

bool PemegangKunci::ambil(db::Conn& c) {
    if (!c.buka(*kunci_) || !c.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        galat_ = c.error().toStdString();
        return false;
    }
    for (const Tulisan& t : tulisan_)
        if (!c.exec(t.sql, t.nilai)) {
            galat_ = std::string(t.apa) + ": " + c.error().toStdString();
            return false;
        }
    return true;
}

void PemegangKunci::jalan() {
    db::Conn c;
    const bool ok = ambil(c);
    // The deadline counts from after the writes are made, so with tahanMs_ 500 the lock is held
    // about 500 ms past them.
    const auto lepas = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(tahanMs_);
    {
        std::lock_guard<std::mutex> g(m_);
        dipegang_ = ok;
        selesai_ = !ok;
    }
    cv_.notify_all();
    if (!ok) return;
    {
        std::unique_lock<std::mutex> g(m_);
        // Returns early once the destructor sets berhenti_, so an object destroyed mid-hold does
        // not block for the rest of it.
        cv_.wait_until(g, lepas, [this] { return berhenti_; });
    }
    const QString akhir = tulisan_.empty() ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT");
    if (!c.exec(akhir)) galat_ = akhir.toStdString() + ": " + c.error().toStdString();
    // Closed, the lock goes with the connection whatever its end said.
    c.tutup();
    dilepas_ = kini();
}

}  // namespace vandrel::felt
