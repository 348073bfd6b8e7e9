#pragma once
// Another copy of the program keeping the database file locked: a
// connection of its own on a thread of its own holds BEGIN EXCLUSIVE from
// its start until the test lets it go (lepas, or the end of its life). And
// the gaps between the turns of the event loop while the test runs work on
// it, measured by a repeating timer.
//
//     TahanKunci kunci(path_, KunciInstalasi().value_or(QString()));
//     ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
//     CelahLoop celah;
//     …work that meets the lock…
//     kunci.lepas();
//     EXPECT_LT(celah.terbesarMs(), CelahLoop::kBatasMs);
#include "platform/db.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

namespace vandrel::test {

class TahanKunci {
public:
    // Returns once the lock is held (or taking it failed: see ok()).
    TahanKunci(const QString& path, const QString& sandi)
        : thread_([this, path, sandi] { jalan(path, sandi); }) {
        std::unique_lock l(m_);
        berubah_.wait(l, [this] { return tahap_ != Tahap::Mulai; });
    }
    ~TahanKunci() {
        lepas();
        thread_.join();
    }
    TahanKunci(const TahanKunci&) = delete;
    TahanKunci& operator=(const TahanKunci&) = delete;

    bool ok() const {
        std::lock_guard l(m_);
        return tahap_ == Tahap::Ditahan;
    }
    QString error() const {
        std::lock_guard l(m_);
        return error_;
    }
    // Lets the lock go; returns once it is gone.
    void lepas() {
        std::unique_lock l(m_);
        lepas_ = true;
        berubah_.notify_all();
        berubah_.wait(l, [this] { return tahap_ == Tahap::Lepas || tahap_ == Tahap::Gagal; });
    }

private:
    enum class Tahap { Mulai, Ditahan, Gagal, Lepas };

    void jalan(const QString& path, const QString& sandi) {
        db::Conn c;
        const bool ok = c.buka(path, sandi) && c.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        std::unique_lock l(m_);
        error_ = c.error();
        tahap_ = ok ? Tahap::Ditahan : Tahap::Gagal;
        berubah_.notify_all();
        if (!ok) return;
        berubah_.wait(l, [this] { return lepas_; });
        if (!c.exec(QStringLiteral("ROLLBACK"))) error_ = c.error();
        c.tutup();
        tahap_ = Tahap::Lepas;
        berubah_.notify_all();
    }

    mutable std::mutex m_;
    std::condition_variable berubah_;
    Tahap tahap_ = Tahap::Mulai;
    bool lepas_ = false;
    QString error_;
    std::thread thread_;  // last: started once the rest is made
};

// The largest gap between two ticks of a repeating 10 ms timer while it
// lives: how long the window went without answering. `detak` (optional) is
// called at each tick, for a test that acts from inside work that runs the
// event loop itself (a save behind its wait window).
//
// A gap counts the time the interface thread worked or slept, not the time
// it was ready to run while the machine gave its processors to others (the
// kernel's run-queue wait for the thread, /proc/thread-self/schedstat): on a
// machine whose cores are all busy that wait alone can pass 100 ms, and it
// says nothing of the program. A sleep on another copy's lock still counts
// whole. Where the kernel does not tell it, the gap is the plain time.
class CelahLoop {
public:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr qint64 kBatasMs = 300;
#else
    static constexpr qint64 kBatasMs = 100;
#endif
    explicit CelahLoop(std::function<void()> detak = {}) : detak_(std::move(detak)) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            terbesar_ = std::max(terbesar_, celahKini());
            mulaiCelah();
            if (detak_) detak_();
        });
        mulaiCelah();
        timer_.start(10);
    }
    // Asked on the thread the loop runs on (the test's own).
    qint64 terbesarMs() const { return std::max(terbesar_, celahKini()); }
    // After the test itself held the loop (a commit of another copy it
    // waited for): that time is not counted.
    void lewati() { mulaiCelah(); }
    // Time since it began.
    qint64 lamaMs() const { return sejak_.elapsed(); }

private:
    // The run-queue wait of the calling thread so far, in ms (0 when the
    // kernel does not tell it).
    static qint64 antreMs() {
        std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
        if (!f) return 0;
        unsigned long long jalan = 0, antre = 0;
        const bool ok = std::fscanf(f, "%llu %llu", &jalan, &antre) == 2;
        std::fclose(f);
        return ok ? static_cast<qint64>(antre / 1000000ULL) : 0;
    }
    void mulaiCelah() {
        jam_.start();
        antreAwal_ = antreMs();
    }
    qint64 celahKini() const { return std::max<qint64>(0, jam_.elapsed() - (antreMs() - antreAwal_)); }

    std::function<void()> detak_;
    QTimer timer_;
    QElapsedTimer jam_;
    QElapsedTimer sejak_ = mulai();
    qint64 antreAwal_ = 0;
    qint64 terbesar_ = 0;
    static QElapsedTimer mulai() {
        QElapsedTimer t;
        t.start();
        return t;
    }
};

}  // namespace vandrel::test
