// The import beside the screen, without widgets: its phases, Batal in each
// of them, the runner destroyed or the program ended while it works. Every
// moment is reached by stopping the worker at a phase, never by waiting for
// the clock.
#include "../core/db_support.h"
#include "import/pelariimpor.h"
#include "batashang.h"
#include "platform/akhirkerja.h"
#include "platform/db.h"

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <optional>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::import;
using Fase = PelariImpor::Fase;

namespace {

// A regions sheet of `n` new rows: enough to make the lookup indexes again
// after the writes.
std::shared_ptr<const bukukerja::Tabel> wilayah(int n) {
    auto t = std::make_shared<bukukerja::Tabel>();
    t->kolom = AnggotaWilayah().kolomLembar();
    for (int i = 0; i < n; ++i) {
        t->tambahSel(QStringLiteral("W%1").arg(i).toStdString());
        t->tambahSel(QStringLiteral("Wilayah %1").arg(i).toStdString());
        t->selesaiBaris();
    }
    return t;
}

constexpr int kBaris = kBarisTambahMassal + 1000;

struct Pelari_ : ::testing::Test {
    test::DbHome db;

    std::unique_ptr<PelariImpor> pelari(int n = kBaris) {
        return std::make_unique<PelariImpor>(
            PelariImpor::Permintaan{db.conn().kunciBuka(), &AnggotaWilayah(), QStringLiteral("NORMAL"), wilayah(n)});
    }
    int jumlah() { return db.conn().scalar("SELECT count(*) FROM MasterWilayah").value_or(-1).toInt(); }
    // Every index and trigger with its text: the file's shape.
    QString skema() {
        return db.conn()
            .scalar("SELECT group_concat(name || ': ' || ifnull(sql, ''), '\n') FROM (SELECT name, sql FROM "
                    "sqlite_master WHERE type IN ('index', 'trigger') ORDER BY name)")
            .value_or(QVariant())
            .toString();
    }
    // The file has no journal left: no transaction was left open in it.
    bool tanpaJurnal() const { return !QFile::exists(db.path + QStringLiteral("-journal")); }
};

struct Akhir {
    Fase fase;
    bool tersimpan;  // the import is kept (the commit had begun)
};

std::string namaFase(Fase f) {
    switch (f) {
    case Fase::Membuka: return "Membuka";
    case Fase::Memeriksa: return "Memeriksa";
    case Fase::Menulis: return "Menulis";
    case Fase::MembuatIndeks: return "MembuatIndeks";
    case Fase::Menyimpan: return "Menyimpan";
    default: return "lain";
    }
}

const Akhir kAkhir[] = {{Fase::Membuka, false},       {Fase::Memeriksa, false}, {Fase::Menulis, false},
                        {Fase::MembuatIndeks, false}, {Fase::Menyimpan, true}};

}  // namespace

// Left alone, the worker goes through every phase and tells its end.
TEST_F(Pelari_, AnImportRunsThroughItsPhasesAndTellsItsEnd) {
    auto p = pelari();
    bool berakhir = false;
    QObject::connect(p.get(), &PelariImpor::berakhir, [&] { berakhir = true; });
    p->setJeda(kAkhir[0].fase);
    p->mulai();
    for (std::size_t i = 0; i < std::size(kAkhir); ++i) {
        SCOPED_TRACE(namaFase(kAkhir[i].fase));
        ASSERT_TRUE(p->tungguJeda());
        EXPECT_EQ(p->fase(), kAkhir[i].fase);
        // The next stop is set as the worker is let go, never after.
        p->lanjutkan(i + 1 < std::size(kAkhir) ? std::optional(kAkhir[i + 1].fase) : std::nullopt);
    }
    p->tunggu();
    EXPECT_EQ(p->fase(), Fase::Selesai);
    ASSERT_TRUE(p->hasil().ok) << p->hasil().teks().toStdString();
    EXPECT_EQ(p->progres().selesai, 2 * kBaris);
    EXPECT_EQ(p->progres().jumlah, 2 * kBaris);
    EXPECT_FALSE(berakhir);  // told from the event loop
    QCoreApplication::processEvents();
    EXPECT_TRUE(berakhir);
    EXPECT_EQ(jumlah(), kBaris);
}

// The runner destroyed in any phase (the screen gone, the program ending)
// stops the worker and waits for it: the file is as before, or wholly
// imported once the commit had begun, and no transaction is left open.
TEST_F(Pelari_, DestroyedInAnyPhaseLeavesTheFileWhole) {
    const QString bentuk = skema();
    for (const Akhir& a : kAkhir) {
        SCOPED_TRACE(namaFase(a.fase));
        ASSERT_TRUE(db.conn().exec("DELETE FROM MasterWilayah"));
        auto p = pelari();
        p->setJeda(a.fase);
        p->mulai();
        ASSERT_TRUE(p->tungguJeda());
        p.reset();
        EXPECT_EQ(jumlah(), a.tersimpan ? kBaris : 0);
        EXPECT_EQ(skema(), bentuk);
        EXPECT_TRUE(tanpaJurnal());
    }
}

// Batal while an index is being made again: the running CREATE INDEX is
// ended (the worker stands inside it when Batal comes), and nothing is
// written.
TEST_F(Pelari_, BatalEndsTheIndexBeingMadeAgain) {
    const QString bentuk = skema();
    auto p = pelari();
    p->setJeda(Fase::MembuatIndeks);
    p->mulai();
    ASSERT_TRUE(p->tungguJeda());
    EXPECT_EQ(p->fase(), Fase::MembuatIndeks);
    p->batalkan();
    p->tunggu();
    EXPECT_TRUE(p->langkahDihentikan());
    EXPECT_TRUE(p->hasil().dibatalkan);
    EXPECT_EQ(p->hasil().teks(), PesanImporDibatalkan());
    EXPECT_EQ(jumlah(), 0);
    EXPECT_EQ(skema(), bentuk);
}

// Batal in any phase before the commit: nothing written, told as stopped;
// once the commit has begun it is too late and the import is kept.
TEST_F(Pelari_, BatalInEachPhase) {
    for (const Akhir& a : kAkhir) {
        SCOPED_TRACE(namaFase(a.fase));
        ASSERT_TRUE(db.conn().exec("DELETE FROM MasterWilayah"));
        auto p = pelari();
        p->setJeda(a.fase);
        p->mulai();
        ASSERT_TRUE(p->tungguJeda());
        p->batalkan();
        p->tunggu();
        EXPECT_EQ(p->hasil().ok, a.tersimpan) << p->hasil().teks().toStdString();
        EXPECT_EQ(p->hasil().dibatalkan, !a.tersimpan);
        EXPECT_EQ(jumlah(), a.tersimpan ? kBaris : 0);
    }
}

// The file removed from its path while the import works (another name
// still holds it, to be looked at afterwards): refused, saying the file is
// gone; nothing of the import is in the file and no journal is left.
TEST_F(Pelari_, AFileRemovedWhileTheImportWritesIsSaidToBeGone) {
    const QString hilang =
        QStringLiteral("File database tidak ditemukan lagi di lokasinya: file itu sudah dihapus atau dipindahkan");
    const struct {
        Fase fase;
        QString pesan;
    } kasus[] = {
        {Fase::Menulis, QStringLiteral("Database tidak dapat ditulis:\r\n") + hilang},
        {Fase::MembuatIndeks, QStringLiteral("Import tidak dapat disimpan:\r\n") + hilang + QStringLiteral(": data belum disimpan.")},
        {Fase::Menyimpan, QStringLiteral("Import tidak dapat disimpan:\r\n") + hilang + QStringLiteral(": data belum disimpan.")},
    };
    const QString lain = db.path + QStringLiteral(".lain");
    for (const auto& k : kasus) {
        SCOPED_TRACE(namaFase(k.fase));
        auto p = pelari();
        p->setJeda(k.fase);
        p->mulai();
        ASSERT_TRUE(p->tungguJeda());
        ASSERT_EQ(::link(QFile::encodeName(db.path).constData(), QFile::encodeName(lain).constData()), 0);
        ASSERT_TRUE(QFile::remove(db.path));
        p->lanjutkan();
        p->tunggu();
        EXPECT_FALSE(p->hasil().ok);
        EXPECT_EQ(p->hasil().teks().toStdString(), k.pesan.toStdString());
        ASSERT_TRUE(QFile::rename(lain, db.path));
        EXPECT_EQ(jumlah(), 0);
        EXPECT_TRUE(tanpaJurnal());
    }
}

// Batal while the worker waits for another program's lock ends the wait,
// and so does the runner destroyed then (the screen closed, the program
// ending). A write lock held elsewhere stops the import's first write; an
// exclusive one stops even its opening (not even the schema can be read).
// Batal is told as such, not as a file locked by another program, which the
// import would say only after the whole wait; with a wait that would
// outlast the test, a destroyed runner returns only because Batal reached
// its worker.
TEST_F(Pelari_, BatalEndsTheWaitForAnotherProgramsLock) {
    const struct {
        const char* kunci;
        bool dihancurkan;
    } kasus[] = {{"BEGIN IMMEDIATE", false},
                 {"BEGIN EXCLUSIVE", false},
                 {"BEGIN IMMEDIATE", true},
                 {"BEGIN EXCLUSIVE", true}};
    for (const auto& k : kasus) {
        SCOPED_TRACE(std::string(k.kunci) + (k.dihancurkan ? ", destroyed" : ", Batal"));
        std::optional<test::TungguKunciUji> batas;
        if (k.dihancurkan) batas.emplace(600000);
        db::Conn lain;
        ASSERT_TRUE(lain.buka(*db.conn().kunciBuka()));
        ASSERT_TRUE(lain.exec(k.kunci));
        auto p = pelari(10);
        p->setJeda(Fase::Membuka);
        p->mulai();
        ASSERT_TRUE(p->tungguJeda());
        p->lanjutkan();
        // The worker goes on to wait for the lock; Batal ends that wait.
        if (k.dihancurkan) {
            p.reset();
        } else {
            p->batalkan();
            p->tunggu();
            EXPECT_TRUE(p->hasil().dibatalkan) << p->hasil().teks().toStdString();
            EXPECT_EQ(p->hasil().teks(), PesanImporDibatalkan());
        }
        ASSERT_TRUE(lain.exec("ROLLBACK"));
        EXPECT_EQ(jumlah(), 0);
    }
}

// The program's end (exit-time handler): every running worker stops before
// the handler returns, and the file is as before with no journal left.
TEST_F(Pelari_, TheProgramsEndStopsEveryWorkerFirst) {
    auto p = pelari();
    p->setJeda(Fase::Menulis);
    p->mulai();
    ASSERT_TRUE(p->tungguJeda());
    PelariImpor::hentikanSemua();
    EXPECT_EQ(p->fase(), Fase::Selesai);
    EXPECT_TRUE(p->hasil().dibatalkan);
    EXPECT_EQ(jumlah(), 0);
    EXPECT_TRUE(tanpaJurnal());
}

// The program's end the instant after a worker's start, again and again:
// right after it, a millisecond after it, and on another thread while the
// runner is destroyed. It never hangs (not even while the new thread is
// still being marked as the worker's), and the worker, held at its first
// phase until Batal, ends stopped before the end returns: nothing written.
TEST_F(Pelari_, TheEndRightAfterTheStartStopsTheWorker) {
    const struct {
        const char* nama;
        int ms;          // between the start and the end
        bool dihancurkan;  // the end on another thread, the runner destroyed meanwhile
    } kasus[] = {{"at once", 0, false}, {"1 ms after", 1, false}, {"destroyed meanwhile", 0, true}};
    for (const auto& k : kasus) {
        SCOPED_TRACE(k.nama);
        for (int i = 0; i < 200; ++i) {
            auto p = pelari(10);
            p->setJeda(Fase::Membuka);
            p->mulai();
            if (k.ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(k.ms));
            const test::BatasHang batas("the end right after a worker's start");
            if (k.dihancurkan) {
                std::thread akhirnya([] { akhir::hentikanSemua(); });
                p.reset();
                akhirnya.join();
                continue;
            }
            akhir::hentikanSemua();
            ASSERT_EQ(p->fase(), Fase::Selesai) << "#" << i;
            ASSERT_TRUE(p->hasil().dibatalkan) << "#" << i << " " << p->hasil().teks().toStdString();
        }
        EXPECT_EQ(jumlah(), 0);
        EXPECT_TRUE(tanpaJurnal());
    }
}

// exit() while a worker writes (the display gone ends the program so): the
// program ends with the code given, not a crash, and the worker rolled back
// before it ended (no hot journal is left in the file's folder).
TEST_F(Pelari_, ExitWhileAWorkerWritesEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto kunci = db.conn().kunciBuka();
    EXPECT_EXIT(
        {
            PelariImpor p({kunci, &AnggotaWilayah(), QStringLiteral("NORMAL"), wilayah(kBaris)});
            p.setJeda(Fase::Menulis);
            p.mulai();
            if (p.tungguJeda()) std::exit(3);
            std::exit(4);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(jumlah(), 0);
    EXPECT_TRUE(tanpaJurnal());
}
