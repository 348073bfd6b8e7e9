// Work that meets another copy's lock, tried again from the event loop: the
// unit alone. A try says it met the lock the way the database layer does
// (db::TungguSingkat::catatTerkunci inside the try's short-wait scope).
#include "controls/layar/cobalagi.h"

#include "platform/db.h"
#include "tunggu.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace vandrel::test {
namespace {

// A try that meets the lock on its first `terkunci` calls (-1: always),
// then succeeds or fails (not on the lock) as `berhasil` says; what
// CobaLagi::diulang() told each call is kept.
struct Kerja {
    int terkunci = 0;
    bool berhasil = true;
    std::vector<bool> diulang;

    bool operator()() {
        const bool kunci = terkunci < 0 || static_cast<int>(diulang.size()) < terkunci;
        if (kunci) db::TungguSingkat::catatTerkunci();
        diulang.push_back(CobaLagi::diulang());
        return kunci ? false : berhasil;
    }
};

struct Kasus {
    const char* nama;
    int terkunci;      // tries that meet the lock (-1: every one)
    bool berhasil;     // what a try that gets through says
    int batasMs;       // the overall limit
    bool diMulai;      // ended inside mulai()
    CobaLagi::Akhir akhir;
    int percobaan;     // tries made (-1: not counted, the limit's clock decides)
};
void PrintTo(const Kasus& k, std::ostream* os) { *os << k.nama; }

class CobaLagiKasus : public ::testing::TestWithParam<Kasus> {};

TEST_P(CobaLagiKasus, TriesAgainOnlyOnTheLockUntilItGetsThroughOrTheLimitPasses) {
    const Kasus& k = GetParam();
    Kerja kerja{k.terkunci, k.berhasil, {}};
    CobaLagi c([&kerja] { return kerja(); });
    c.setJeda(1);
    c.setBatas(k.batasMs);
    QSignalSpy selesai(&c, &CobaLagi::selesai);
    EXPECT_EQ(c.mulai(), k.diMulai);
    if (!k.diMulai) {
        EXPECT_TRUE(c.menunggu());
        ASSERT_TRUE(Tunggu([&] { return !selesai.isEmpty(); }, "the tries' end"));
        ASSERT_EQ(selesai.size(), 1);
        EXPECT_EQ(selesai.first().first().value<CobaLagi::Akhir>(), k.akhir);
    }
    EXPECT_EQ(c.akhir(), k.akhir);
    if (k.percobaan >= 0) {
        EXPECT_EQ(static_cast<int>(kerja.diulang.size()), k.percobaan);
    }
    // Every failure on the lock but the last try's is tried again, and the
    // work was told so; the last try was told it is not.
    ASSERT_FALSE(kerja.diulang.empty());
    for (size_t i = 0; i + 1 < kerja.diulang.size(); ++i) {
        EXPECT_TRUE(kerja.diulang[i]) << i;
    }
    EXPECT_FALSE(kerja.diulang.back());
    EXPECT_FALSE(CobaLagi::diulang());
}

INSTANTIATE_TEST_SUITE_P(
    Kerja, CobaLagiKasus,
    ::testing::Values(
        Kasus{"FreeFileSucceedsAtOnce", 0, true, 60000, true, CobaLagi::Akhir::Selesai, 1},
        Kasus{"AFailureOfAnotherKindIsNotTriedAgain", 0, false, 60000, true, CobaLagi::Akhir::Selesai, 1},
        Kasus{"TheLockGoesAfterThreeTries", 3, true, 60000, false, CobaLagi::Akhir::Selesai, 4},
        Kasus{"AFailureOfAnotherKindAfterTheLock", 2, false, 60000, false, CobaLagi::Akhir::Selesai, 3},
        Kasus{"NoLimitLeftGivesUpAtOnce", -1, true, 0, true, CobaLagi::Akhir::Habis, 1},
        Kasus{"TheLockOutlastsTheLimit", -1, true, 30, false, CobaLagi::Akhir::Habis, -1}),
    [](const auto& i) { return std::string(i.param.nama); });

// A try that got through stands, whatever it met of the lock on the way
// (a save that committed is never made again).
TEST(CobaLagi, ATryThatSucceededIsNotTriedAgainThoughItMetTheLock) {
    int percobaan = 0;
    CobaLagi c([&] {
        ++percobaan;
        db::TungguSingkat::catatTerkunci();
        return true;
    });
    EXPECT_TRUE(c.mulai());
    EXPECT_EQ(c.akhir(), CobaLagi::Akhir::Selesai);
    EXPECT_EQ(percobaan, 1);
}

// Given up while it waits: it ends as Batal and tries nothing more; a new
// start tries afresh with the limit counted anew.
TEST(CobaLagi, GivenUpItTriesNothingMoreAndANewStartTriesAfresh) {
    Kerja kerja{-1, true, {}};
    CobaLagi c([&kerja] { return kerja(); });
    c.setJeda(1);
    c.setBatas(60000);
    QSignalSpy selesai(&c, &CobaLagi::selesai);
    ASSERT_FALSE(c.mulai());
    ASSERT_TRUE(Tunggu([&] { return kerja.diulang.size() >= 3; }, "three tries"));
    c.batal();
    ASSERT_EQ(selesai.size(), 1);
    EXPECT_EQ(selesai.first().first().value<CobaLagi::Akhir>(), CobaLagi::Akhir::Batal);
    EXPECT_EQ(c.akhir(), CobaLagi::Akhir::Batal);
    const size_t dicoba = kerja.diulang.size();
    // A try still due would run at the next turns of the loop.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(kerja.diulang.size(), dicoba);
    c.batal();  // nothing more to give up
    EXPECT_EQ(selesai.size(), 1);

    kerja.terkunci = static_cast<int>(dicoba) + 1;  // one more failure, then free
    EXPECT_FALSE(c.mulai());
    ASSERT_TRUE(Tunggu([&] { return selesai.size() == 2; }, "the tries' end"));
    EXPECT_EQ(c.akhir(), CobaLagi::Akhir::Selesai);
    EXPECT_EQ(kerja.diulang.size(), dicoba + 2);
}

}  // namespace
}  // namespace vandrel::test
