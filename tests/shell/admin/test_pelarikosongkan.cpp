// Emptying a table beside the screen, without widgets: its parts in order,
// the counts it tells, Batal in each part and while a count waits to be
// shown, the program ended while it works. Every moment is reached by
// stopping the worker at a part (armed before the worker is let go) or by
// the count it waits on, never by waiting for the clock.
#include "../../core/db_support.h"
#include "batashang.h"
#include "platform/akhirkerja.h"
#include "platform/db.h"
#include "platform/jam.h"
#include "shell/admin/pelarikosongkan.h"
#include "tunggu.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimeZone>
#include <atomic>
#include <gtest/gtest.h>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace vandrel;
using namespace vandrel::admin;
using Fase = PelariKosongkan::Fase;

namespace {

constexpr int kBaris = 250;

// Set in a process that ends by exit() on the worker's own thread: that
// work is neither stopped nor waited for, so what it holds at that moment
// is left as exit() found it, not leaked by the program.
std::atomic<bool> keluarDariPekerja{false};

}  // namespace

#ifdef __SANITIZE_ADDRESS__
// The leak check at the end of the process (LeakSanitizer asks for it).
extern "C" int __lsan_is_turned_off() { return keluarDariPekerja.load() ? 1 : 0; }
#endif

namespace {

struct PelariKosongkan_ : ::testing::Test {
    test::DbHome db;
    QDateTime jam_{QDate(2024, 3, 1), QTime(8, 0), QTimeZone::utc()};

    PelariKosongkan_() {
        EXPECT_TRUE(db.conn().exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO MasterWilayah (Kode) SELECT 'W' || i FROM n").arg(kBaris)));
        // The clock moves on a tenth of a second at every reading (only the
        // worker reads it): every row's count is told.
        Jam::setSumber([this] {
            jam_ = jam_.addMSecs(PelariKosongkan::kSelangMs);
            return jam_;
        });
    }
    ~PelariKosongkan_() override { Jam::setSumber({}); }

    std::unique_ptr<PelariKosongkan> pelari() {
        return std::make_unique<PelariKosongkan>(
            PelariKosongkan::Permintaan::dari(db.conn(), QStringLiteral("MasterWilayah")));
    }
    int jumlah() { return db.conn().scalar("SELECT count(*) FROM MasterWilayah").value_or(-1).toInt(); }
    // The file has no journal left: no transaction was left open in it.
    bool tanpaJurnal() const { return !QFile::exists(db.path + QStringLiteral("-journal")); }
    // Runs the event loop until the worker stands at the stop armed before.
    [[nodiscard]] static bool tungguJeda(bool& dijeda) {
        const bool ok = test::Tunggu([&] { return dijeda; }, "the worker's stop");
        dijeda = false;
        return ok;
    }
};

std::string namaFase(Fase f) {
    switch (f) {
    case Fase::Membuka: return "Membuka";
    case Fase::Membaca: return "Membaca";
    case Fase::Menghapus: return "Menghapus";
    case Fase::Memeriksa: return "Memeriksa";
    case Fase::Menyimpan: return "Menyimpan";
    default: return "lain";
    }
}

const Fase kBagian[] = {Fase::Membuka, Fase::Membaca, Fase::Menghapus, Fase::Memeriksa, Fase::Menyimpan};

}  // namespace

// Left alone between its stops, the worker goes through every part in
// order, tells each row's count on this thread (the clock moves a tenth of
// a second at each reading) and its end; the table is empty and committed.
TEST_F(PelariKosongkan_, APassGoesThroughItsPartsTellingEachCount) {
    auto p = pelari();
    bool dijeda = false, berakhir = false;
    std::vector<std::pair<qint64, qint64>> kemajuan;
    QObject::connect(p.get(), &PelariKosongkan::dijeda, [&] { dijeda = true; });
    QObject::connect(p.get(), &PelariKosongkan::kemajuan, [&](qint64 i, qint64 n) { kemajuan.emplace_back(i, n); });
    QObject::connect(p.get(), &PelariKosongkan::berakhir, [&] { berakhir = true; });
    p->setJeda(kBagian[0]);
    p->mulai();
    for (std::size_t k = 0; k < std::size(kBagian); ++k) {
        SCOPED_TRACE(namaFase(kBagian[k]));
        ASSERT_TRUE(tungguJeda(dijeda));
        EXPECT_EQ(p->fase(), kBagian[k]);
        // The deletes' counts all came before the check.
        EXPECT_EQ(kemajuan.size(), kBagian[k] >= Fase::Memeriksa ? std::size_t(kBaris) : 0u);
        // The next stop is set before this one is let go.
        p->setJeda(k + 1 < std::size(kBagian) ? std::optional(kBagian[k + 1]) : std::nullopt);
        p->lanjutkan();
    }
    ASSERT_TRUE(test::Tunggu([&] { return berakhir; }, "the pass"));
    EXPECT_EQ(p->fase(), Fase::Selesai);
    EXPECT_TRUE(p->hasil().berhasil);
    EXPECT_EQ(p->hasil().n, kBaris);
    ASSERT_EQ(kemajuan.size(), std::size_t(kBaris));
    for (int i = 0; i < kBaris; ++i) EXPECT_EQ(kemajuan[i], std::make_pair(qint64(i + 1), qint64(kBaris)));
    EXPECT_EQ(jumlah(), 0);
    EXPECT_TRUE(tanpaJurnal());
}

// Batal at the beginning of each part: before the commit the table keeps
// every row and the pass says it was stopped, not refused; once the commit
// has begun the table is emptied.
TEST_F(PelariKosongkan_, BatalInEachPartKeepsEveryRowUntilTheCommit) {
    for (const Fase f : kBagian) {
        SCOPED_TRACE(namaFase(f));
        const bool tersimpan = f == Fase::Menyimpan;
        auto p = pelari();
        bool dijeda = false, berakhir = false;
        QObject::connect(p.get(), &PelariKosongkan::dijeda, [&] { dijeda = true; });
        QObject::connect(p.get(), &PelariKosongkan::berakhir, [&] { berakhir = true; });
        p->setJeda(f);
        p->mulai();
        ASSERT_TRUE(tungguJeda(dijeda));
        p->batalkan();
        ASSERT_TRUE(test::Tunggu([&] { return berakhir; }, "the pass"));
        EXPECT_EQ(p->hasil().berhasil, tersimpan);
        EXPECT_TRUE(p->hasil().alasan.isEmpty()) << p->hasil().alasan.toStdString();
        EXPECT_EQ(jumlah(), tersimpan ? 0 : kBaris);
        EXPECT_TRUE(tanpaJurnal());
        if (tersimpan) return;
    }
}

// Batal while a count waits to be shown (a window closed as it shows it):
// the worker goes no further than that count, and nothing is deleted.
TEST_F(PelariKosongkan_, BatalWhileACountIsShownStopsThePassThere) {
    auto p = pelari();
    bool berakhir = false;
    std::vector<qint64> kemajuan;
    QObject::connect(p.get(), &PelariKosongkan::kemajuan, [&](qint64 i, qint64) {
        kemajuan.push_back(i);
        if (i == 2) p->batalkan();
    });
    QObject::connect(p.get(), &PelariKosongkan::berakhir, [&] { berakhir = true; });
    p->mulai();
    ASSERT_TRUE(test::Tunggu([&] { return berakhir; }, "the pass"));
    EXPECT_EQ(kemajuan, (std::vector<qint64>{1, 2}));
    EXPECT_FALSE(p->hasil().berhasil);
    EXPECT_EQ(jumlah(), kBaris);
}

// The shared connection refusing writes (query_only): the worker's refuses
// them too, and says why.
TEST_F(PelariKosongkan_, AReadOnlySharedConnectionKeepsEveryRow) {
    ASSERT_TRUE(db.conn().exec(QStringLiteral("PRAGMA query_only = ON")));
    auto p = pelari();
    ASSERT_TRUE(db.conn().exec(QStringLiteral("PRAGMA query_only = OFF")));
    p->mulai();
    p->tunggu();  // no count is told: the first delete is refused
    EXPECT_FALSE(p->hasil().berhasil);
    EXPECT_EQ(p->hasil().alasan, "File database hanya bisa dibaca");
    EXPECT_EQ(jumlah(), kBaris);
}

// The program's end (exit-time handler) while every row is deleted but not
// committed: the worker stops and is joined before the handler returns, and
// the file is as before with no journal left.
TEST_F(PelariKosongkan_, TheProgramsEndStopsAndJoinsTheWorker) {
    auto p = pelari();
    bool dijeda = false;
    QObject::connect(p.get(), &PelariKosongkan::dijeda, [&] { dijeda = true; });
    p->setJeda(Fase::Memeriksa);
    p->mulai();
    ASSERT_TRUE(tungguJeda(dijeda));
    akhir::hentikanSemua();
    EXPECT_EQ(p->fase(), Fase::Selesai);
    EXPECT_TRUE(p->dibatalkan());
    EXPECT_FALSE(p->hasil().berhasil);
    EXPECT_EQ(jumlah(), kBaris);
    EXPECT_TRUE(tanpaJurnal());
}

// exit() while the worker holds every row deleted: the program ends with
// the code given, not a crash, and the worker rolled back first (no hot
// journal is left beside the file).
TEST_F(PelariKosongkan_, ExitDuringThePassEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto permintaan = PelariKosongkan::Permintaan::dari(db.conn(), QStringLiteral("MasterWilayah"));
    EXPECT_EXIT(
        {
            PelariKosongkan p(permintaan);
            p.setJeda(Fase::Memeriksa);
            p.mulai();
            // The phase is set and the stop entered under one lock.
            while (p.fase() != Fase::Memeriksa && p.fase() != Fase::Selesai)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::exit(p.fase() == Fase::Memeriksa ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(jumlah(), kBaris);
    EXPECT_TRUE(tanpaJurnal());
}

// The program's end the instant after the worker's start, again and again:
// right after it and a millisecond after it. It never hangs, and the
// worker, held at its first part until Batal, ends stopped before the end
// returns: every row kept.
TEST_F(PelariKosongkan_, TheEndRightAfterTheStartStopsTheWorker) {
    for (const int ms : {0, 1}) {
        SCOPED_TRACE(ms);
        for (int i = 0; i < 200; ++i) {
            auto p = pelari();
            p->setJeda(Fase::Membuka);
            p->mulai();
            if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            {
                const test::BatasHang batas("the end right after the worker's start");
                akhir::hentikanSemua();
            }
            ASSERT_EQ(p->fase(), Fase::Selesai) << "#" << i;
            ASSERT_TRUE(p->dibatalkan()) << "#" << i;
            ASSERT_FALSE(p->hasil().berhasil) << "#" << i;
        }
        EXPECT_EQ(jumlah(), kBaris);
        EXPECT_TRUE(tanpaJurnal());
    }
}

// exit() on the worker's own thread (at its first count, where it reads the
// clock): the program ends with the code given, whether the runner's owner
// waits for the worker (tunggu()) or for nothing of it. The worker's own
// pass is left as exit() found it; the file keeps every row.
TEST_F(PelariKosongkan_, ExitOnTheWorkersThreadEndsWithItsCode) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto permintaan = PelariKosongkan::Permintaan::dari(db.conn(), QStringLiteral("MasterWilayah"));
    for (const bool ditunggu : {true, false}) {
        SCOPED_TRACE(ditunggu ? "the owner waits in tunggu()" : "the owner waits for nothing of it");
        EXPECT_EXIT(
            {
                const test::BatasHang batas("exit() on the emptying worker's thread");
                keluarDariPekerja = true;
                const auto utama = std::this_thread::get_id();
                Jam::setSumber([utama] {
                    if (std::this_thread::get_id() != utama) std::exit(7);
                    return QDateTime(QDate(2024, 3, 1), QTime(8, 0), QTimeZone::utc());
                });
                PelariKosongkan p(permintaan);
                p.mulai();
                if (ditunggu) p.tunggu();
                for (;;) ::pause();
            },
            ::testing::ExitedWithCode(7), "");
        EXPECT_EQ(jumlah(), kBaris);
    }
}
