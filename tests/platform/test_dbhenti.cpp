// Ending a running statement: from the connection's own watcher, and from
// another thread. The moments are reached by construction: the watcher
// tells when the statement runs and waits for the other thread's stop.
#include "dbfile.h"

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace vandrel;

namespace {

// Counts far enough to run for many seconds unless it is ended.
const QString kPanjang = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000) SELECT count(*) FROM n");

}  // namespace

// The watcher's true ends the statement as interrupted; without a watcher
// the same statement (shorter) runs to its end.
TEST(DbHenti, TheWatcherEndsARunningStatement) {
    test::DbFile f;
    auto c = f.buka();
    int ditanya = 0;
    c->setPengawasLangkah([&] { return ++ditanya >= 3; }, 100);
    EXPECT_FALSE(c->scalar(kPanjang));
    EXPECT_EQ(ditanya, 3);
    EXPECT_EQ(c->error(), "interrupted");
    c->setPengawasLangkah({});
    EXPECT_EQ(c->scalar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                        "SELECT count(*) FROM n")
                  .value_or(QVariant())
                  .toInt(),
              10000);
    EXPECT_EQ(ditanya, 3);
}

// hentikan() from another thread reaches the statement running on the
// connection's own thread.
TEST(DbHenti, AStopFromAnotherThreadEndsTheRunningStatement) {
    test::DbFile f;
    auto c = f.buka();
    std::mutex m;
    std::condition_variable cv;
    bool berjalan = false, dihentikan = false;
    std::optional<QVariant> hasil;
    QString alasan;
    std::thread t([&] {
        // The watcher only tells that the statement runs, then waits for the
        // stop from outside; it never ends the statement itself.
        c->setPengawasLangkah([&] {
            std::unique_lock l(m);
            berjalan = true;
            cv.notify_all();
            cv.wait(l, [&] { return dihentikan; });
            return false;
        });
        hasil = c->scalar(kPanjang);
        alasan = c->error();
        c->setPengawasLangkah({});
    });
    {
        std::unique_lock l(m);
        cv.wait(l, [&] { return berjalan; });
        c->hentikan();
        dihentikan = true;
        cv.notify_all();
    }
    t.join();
    EXPECT_FALSE(hasil);
    EXPECT_EQ(alasan, "interrupted");
}
