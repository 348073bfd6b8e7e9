#include "platform/akhirkerja.h"
#include "platform/apppaths.h"
#include "platform/cetak.h"
#include "platform/dialogfile.h"
#include "platform/langkah.h"
#include "platform/pesan.h"
#include "platform/propertybag.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "batashang.h"
#include "testsupport.h"

#include <QDir>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace vandrel;

TEST(AppPaths, ProgramFolderFollowsOverrideAndMakesSubFolders) {
    test::TempHome home;
    EXPECT_EQ(AppPaths::programFolder(), home.path());
    const QString ini = AppPaths::folder("ini");
    EXPECT_TRUE(QDir(ini).exists());
    EXPECT_EQ(AppPaths::file("database.ini"), home.file("database.ini"));
}

TEST(Pesan, ScriptedAnswersAndDefaultButton) {
    test::ScriptedPesan pesan;
    pesan.jawab(PesanJawab::Yes);
    EXPECT_EQ(Pesan::tampil("a", PesanTombol::YesNo, "Hapus", PesanIkon::Question, 2),
              PesanJawab::Yes);
    // Empty queue: Enter answers the default button (No here).
    EXPECT_EQ(Pesan::tampil("b", PesanTombol::YesNo, "Hapus", PesanIkon::Question, 2),
              PesanJawab::No);
    ASSERT_EQ(pesan.shown().size(), 2u);
    EXPECT_EQ(pesan.last().judul, "Hapus");
    EXPECT_EQ(pesan.texts(), QStringList({"a", "b"}));
}

TEST(Registry, RoundTripUnderBackslashKeys) {
    test::TempHome home;
    EXPECT_EQ(Registry::baca("Control Panel\\International", "sDecimal", "?"), "?");
    EXPECT_TRUE(Registry::tulis("Control Panel\\International", "sDecimal", "."));
    EXPECT_EQ(Registry::baca("Control Panel\\International", "sDecimal"), ".");
    EXPECT_TRUE(Registry::ada("Control Panel\\International", "sDecimal"));
}

TEST(PropertyBag, DefaultsAreNotStored) {
    PropertyBag bag;
    bag.tulis("Caption", "Simpan", "");
    bag.tulis("Enabled", true, true);
    EXPECT_TRUE(bag.ada("Caption"));
    EXPECT_FALSE(bag.ada("Enabled"));
    EXPECT_EQ(bag.baca("Enabled", true).toBool(), true);
    bag.tulis("Caption", "", "");
    EXPECT_TRUE(bag.isEmpty());
}

// A file the desktop cannot open is not lost: the user is told where it is.
TEST(Shell, AFileNothingOpensIsToldWithItsPlace) {
    test::ScriptedPesan pesan;
    test::RecordingShell shell;
    const QString path = QStringLiteral("/data/vandrel/xls/MasterWilayah_20260305_140730.xlsx");
    EXPECT_TRUE(BukaFileAtauTunjukkan(path));
    EXPECT_TRUE(pesan.shown().empty());
    shell.hasil = false;
    EXPECT_FALSE(BukaFileAtauTunjukkan(path));
    EXPECT_EQ(shell.dibuka, QStringList({path, path}));
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, "Tidak ada program di komputer ini untuk membuka file ini.\r\n"
                                 "File telah ditulis di:\r\n" + path);
    EXPECT_EQ(pesan.last().tombol, PesanTombol::Ok);
    EXPECT_EQ(pesan.last().ikon, PesanIkon::Information);
    EXPECT_TRUE(pesan.last().judul.isEmpty());
}

// This program links no widgets: with no real box, dialogs or printer behind
// the seams, a message gets its default answer, a file dialog is cancelled
// and nothing is printed. (Programs with screens get the real ones:
// platform_cetak_tests prints through the real printer.)
TEST(SeamTanpaLayar, DefaultAnswerCancelledDialogAndNoPrint) {
    EXPECT_EQ(Pesan::tampil("a", PesanTombol::YesNo, "Hapus", PesanIkon::Question, 2),
              PesanJawab::No);
    EXPECT_EQ(Pesan::tampil("b", PesanTombol::OkCancel), PesanJawab::Ok);
    DialogFilePermintaan p;
    p.judul = QStringLiteral("Buka");
    EXPECT_TRUE(DialogFile::pilih(nullptr, p).isEmpty());
    test::TempHome home;
    EXPECT_FALSE(cetak::Cetak({cetak::Langkah::item(1, QStringLiteral("x"))}, QStringLiteral("uji")));
    EXPECT_FALSE(QDir(home.file(QStringLiteral("pdf"))).exists());
}

// A step passed over is never silent: a false it returns is written to the
// error stream with its reason, as a thrown exception is; the next step runs.
TEST(LangkahLewati, AStepThatReturnsFalseIsWrittenToTheErrorStream) {
    test::TangkapPeringatan peringatan;
    QStringList jalan;
    EXPECT_FALSE(LangkahLewati("Koneksi", [&] { jalan << "1"; return false; },
                               [] { return QStringLiteral("File database tidak ditemukan"); }));
    EXPECT_FALSE(LangkahLewati("Simpan", [&] { jalan << "2"; return false; }));
    EXPECT_TRUE(LangkahLewati("Baca", [&] { jalan << "3"; return true; }));
    EXPECT_TRUE(LangkahLewati("Warna", [&] { jalan << "4"; }));
    EXPECT_FALSE(LangkahLewati("Gambar", [&]() -> void { throw std::runtime_error("gambar rusak"); }));
    EXPECT_EQ(jalan, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(peringatan.teks(), (QStringList{"Langkah Koneksi gagal dan dilewati: File database tidak ditemukan",
                                              "Langkah Simpan gagal dan dilewati.",
                                              "Langkah Gambar gagal dan dilewati: gambar rusak"}));
}

// exit() on a listed work's own thread (the work ends the program): every
// other listed work is stopped and waited for, the calling one is not (a
// thread cannot wait for itself), and the program ends with the code given.
TEST(AkhirKerja, ExitOnAWorksOwnThreadEndsWithItsCode) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            std::atomic<bool> henti{false};
            std::thread lain;
            akhir::KerjaTerdaftar kerjaLain([&] { henti = true; }, [&] {
                if (!lain.joinable()) return;
                lain.join();
                std::fputs("lain berhenti\n", stderr);
            });
            lain = std::thread([&] {
                while (!henti.load()) std::this_thread::yield();
            });
            std::thread t;
            akhir::KerjaTerdaftar kerja([] {}, [&] {
                if (t.joinable()) t.join();
            });
            t = std::thread([&] {
                const auto utas = kerja.diUtasnya();
                std::exit(5);
            });
            t.join();
        },
        ::testing::ExitedWithCode(5), "lain berhenti");
}

// Work listed again and again registers the program's end with atexit()
// once: at exit() on a thread of no work, a handler registered before the
// first listing runs after the stop and finds it ran once, not once per
// listing. In a process of its own: nothing listed before.
TEST(AkhirKerja, ListingManyTimesRegistersTheStopOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::atomic<int> dihentikan{0};
            std::atexit([] { std::_Exit(dihentikan.load()); });
            const akhir::KerjaTerdaftar kerja([] { ++dihentikan; }, [] {});
            for (int i = 0; i < 100; ++i) const akhir::KerjaTerdaftar lain([] {}, [] {});
            std::thread([] { std::exit(0); }).join();
        },
        ::testing::ExitedWithCode(1), "");
}

// The end comes after a work is listed and before its thread is marked (the
// thread marks itself only once the end has asked the work to stop): the
// end holds nothing the marking needs, the work sees its stop and ends, and
// the end returns once it has.
TEST(AkhirKerja, TheEndDoesNotHoldUpAWorkMarkingItsThread) {
    std::atomic<bool> henti{false}, berakhir{false};
    std::thread t;
    akhir::KerjaTerdaftar kerja([&] { henti = true; }, [&] {
        if (t.joinable()) t.join();
    });
    t = std::thread([&] {
        while (!henti.load()) std::this_thread::yield();
        const auto utas = kerja.diUtasnya();
        berakhir = true;
    });
    {
        test::BatasHang batas("the end beside a work marking its thread");
        akhir::hentikanSemua();
    }
    EXPECT_TRUE(berakhir.load());
    EXPECT_FALSE(t.joinable());
}

// The list changes while the end waits for a work (A): a work taken off the
// list meanwhile (B, its owner waited for it) is not held up by the end and
// is not waited for by it once gone; a work listed meanwhile (C) is asked to
// stop as it is listed, and waited for before the end returns.
TEST(AkhirKerja, TheListChangingWhileTheEndWaits) {
    std::mutex m;
    std::condition_variable berubah;
    bool menungguA = false, lepasA = false;
    akhir::KerjaTerdaftar a([] {}, [&] {
        std::unique_lock l(m);
        menungguA = true;
        berubah.notify_all();
        berubah.wait(l, [&] { return lepasA; });
    });
    const auto tungguB = std::make_shared<std::atomic<int>>(0);
    auto b = std::make_unique<akhir::KerjaTerdaftar>([] {}, [tungguB] { ++*tungguB; });
    std::thread akhirnya([] { akhir::hentikanSemua(); });
    {
        std::unique_lock l(m);
        berubah.wait(l, [&] { return menungguA; });
    }
    std::atomic<int> hentiC{0}, tungguC{0};
    {
        test::BatasHang batas("the list changed while the end waits");
        b.reset();
        std::optional<akhir::KerjaTerdaftar> c;
        c.emplace([&] { ++hentiC; }, [&] { ++tungguC; });
        EXPECT_EQ(hentiC.load(), 1);
        EXPECT_EQ(tungguC.load(), 0);
        {
            const std::lock_guard l(m);
            lepasA = true;
        }
        berubah.notify_all();
        akhirnya.join();
    }
    EXPECT_EQ(tungguB->load(), 0);
    EXPECT_GE(hentiC.load(), 1);
    EXPECT_EQ(tungguC.load(), 1);
}

// The runner marks the work's thread before it calls the work: the end run
// there (as exit() there runs it) leaves that work alone instead of waiting
// for itself, and stops and waits for every other.
TEST(AkhirKerja, TheRunnerMarksTheWorksThreadBeforeTheWork) {
    std::atomic<bool> hentiLain{false}, lainBerakhir{false};
    std::thread lain;
    akhir::KerjaTerdaftar kerjaLain([&] { hentiLain = true; }, [&] {
        if (lain.joinable()) lain.join();
    });
    lain = std::thread([&] {
        while (!hentiLain.load()) std::this_thread::yield();
        lainBerakhir = true;
    });
    std::atomic<bool> dihentikan{false}, selesai{false};
    {
        akhir::UtasKerja utas([&] { dihentikan = true; });
        utas.mulai([&] {
            akhir::hentikanSemua();
            selesai = true;
        });
        test::BatasHang batas("the end on a work's own thread");
        utas.selesai();
    }
    EXPECT_TRUE(selesai.load());
    EXPECT_FALSE(dihentikan.load());
    EXPECT_TRUE(lainBerakhir.load());
    EXPECT_FALSE(lain.joinable());
}
