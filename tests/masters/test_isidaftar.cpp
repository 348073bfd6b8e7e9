// The fill of a list on its own, without widgets: a plain model over the
// payments of a real database file, the program's connection, and another
// copy of the program on a thread of its own that keeps the file locked or
// writes without a pause.
#include "bantu.h"
#include "tunggu.h"

#include "core/global.h"
#include "masters/families/datadaftar.h"
#include "masters/families/isidaftar.h"
#include "masters/families/modelbaris.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

using namespace vandrel;
using namespace vandrel::masters;

namespace {

// The payments by Faktur: the row number, Faktur and TotalTagihan.
AnggotaDaftar anggotaBayar() {
    AnggotaDaftar a;
    a.nama = QStringLiteral("UjiIsiBayar");
    a.tabel = QStringLiteral("PembayaranTagihan");
    a.kolom = {kolomNomor(), kolomTabel(QStringLiteral("Faktur")), kolomTabel(QStringLiteral("TotalTagihan"))};
    a.kolomKunci = a.kolomIsi = a.urutan = QStringLiteral("Faktur");
    return a;
}

class IsiDaftarTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setJudul(judulDaftar(a), adaKolomNomor(a));
        ASSERT_TRUE(c().exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 2000) "
            "INSERT INTO PembayaranTagihan (Faktur, Tanggal, TotalTagihan) "
            "SELECT printf('F%06d', i), '2024-03-15 00:00:00', 1000 + i FROM n")));
        isi.kait.menunggu = [this](bool ya) { menunggu << ya; };
        isi.kait.gagal = [this](const QString& alasan) { gagal << alasan; };
    }
    db::Conn& c() { return *db.conn(); }
    // Each row of the model as "Faktur|TotalTagihan".
    QStringList baris() const {
        QStringList s;
        for (int r = 0; r < model.rowCount(); ++r) s << model.teks(r, 1) + QLatin1Char('|') + model.teks(r, 2);
        return s;
    }
    QStringList menurutSql() {
        QStringList s;
        for (const QVariantList& r :
             c().query(QStringLiteral("SELECT Faktur, TotalTagihan FROM PembayaranTagihan WHERE Faktur <> '' "
                                      "ORDER BY Faktur"))
                 .baris)
            s << r.at(0).toString() + QLatin1Char('|') + r.at(1).toString();
        return s;
    }
    // Keeps `kunci` for `ms` milliseconds while the fill waits, its rows
    // checked at every turn to stay `sebelum`, then lets it go: the fill
    // ends well with the file's rows, its wait told once, begun and over,
    // and the loop turned throughout (`celah`).
    void tahanLaluLepas(test::KunciLain& kunci, test::CelahLoop& celah, const QStringList& sebelum,
                        const QSignalSpy& selesai, qint64 ms) {
        QElapsedTimer jam;
        jam.start();
        bool utuh = true;
        (void)QTest::qWaitFor(
            [&] {
                utuh = utuh && baris() == sebelum;
                return jam.elapsed() >= ms;
            },
            test::kBatasTungguMs);
        EXPECT_TRUE(utuh);
        EXPECT_EQ(menunggu, QList<bool>{true});
        EXPECT_EQ(selesai.count(), 0);
        kunci.lepas();
        celah.lewati();
        ASSERT_TRUE(test::Tunggu([&] { return !isi.mengisi(); }, "the fill after the lock"));
        EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
        ASSERT_EQ(selesai.count(), 1);
        EXPECT_TRUE(selesai.at(0).at(0).toBool());
        EXPECT_EQ(menunggu, (QList<bool>{true, false}));
        EXPECT_EQ(baris(), menurutSql());
    }
    // A whole fill, the model's end waited for.
    void isiPenuh() {
        QString alasan;
        ASSERT_EQ(isi.mulai(IsiDaftar::Jenis::Isi, {}, {}, &alasan), IsiDaftar::Mulai::Jalan)
            << alasan.toStdString();
        ASSERT_TRUE(test::TungguIsi(model));
    }

    test::DbMaster db;
    AnggotaDaftar a = anggotaBayar();
    ModelBaris model;
    IsiDaftar isi{a, model, [this] { return db.conn(); }};
    QList<bool> menunggu;
    QStringList gagal;
};

}  // namespace

// Another copy keeps the file (an exclusive transaction with a payment
// written in it) well past a few retries: the fill asked for waits from
// the event loop, which turns every few milliseconds, the rows shown stay
// whole and the wait is told; once the lock goes the fill runs and ends
// with the file's rows, the other copy's payment among them.
TEST_F(IsiDaftarTest, AFillWaitsForAnotherCopysLockWithoutHoldingTheLoopAndKeepsTheRowsShown) {
    ASSERT_NO_FATAL_FAILURE(isiPenuh());
    const QStringList sebelum = baris();
    ASSERT_EQ(sebelum.size(), 2000);
    test::TungguKunciUji batas(60000);
    test::KunciLain kunci(c(), {QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, TotalTagihan) VALUES ('F0009x', 7)")});
    ASSERT_TRUE(kunci.ok());
    QSignalSpy selesai(&isi.irisan(), &IrisanIsi::isiSelesai);
    test::CelahLoop celah;
    QString alasan;
    ASSERT_EQ(isi.mulai(IsiDaftar::Jenis::Isi, {}, {}, &alasan), IsiDaftar::Mulai::Menunggu);
    EXPECT_TRUE(isi.mengisi());
    ASSERT_NO_FATAL_FAILURE(tahanLaluLepas(kunci, celah, sebelum, selesai, 1500));
    EXPECT_TRUE(gagal.isEmpty());
    EXPECT_TRUE(baris().contains(QStringLiteral("F0009x|7")));
}

// Kept past the lock's limit: the fill gives up saying the file is locked,
// the rows shown stay as they were, and the loop kept turning.
TEST_F(IsiDaftarTest, AFillLockedPastTheLimitSaysSoAndLeavesTheRows) {
    ASSERT_NO_FATAL_FAILURE(isiPenuh());
    const QStringList sebelum = baris();
    test::TungguKunciUji batas(300);
    test::KunciLain kunci(c(), {QStringLiteral("DELETE FROM PembayaranTagihan WHERE rowid % 2 = 0")});
    ASSERT_TRUE(kunci.ok());
    test::CelahLoop celah;
    QString alasan;
    ASSERT_EQ(isi.mulai(IsiDaftar::Jenis::Cari, {QStringLiteral("F00")}, {}, &alasan), IsiDaftar::Mulai::Menunggu);
    ASSERT_TRUE(test::Tunggu([&] { return !isi.mengisi(); }, "the fill's end"));
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_EQ(gagal, QStringList{QStringLiteral("File database sedang dikunci oleh program lain")});
    EXPECT_EQ(menunggu, (QList<bool>{true, false}));
    EXPECT_EQ(baris(), sebelum);
}

// The lock taken between two slices of a fill (the fill and the search):
// the next slices wait from the event loop, the rows read so far stay
// shown and the wait is told; once the lock goes the fill goes on from
// where it stood and ends with the file's rows.
TEST_F(IsiDaftarTest, ASliceMeetingTheLockWaitsAndTheFillGoesOnAfter) {
    test::TungguKunciUji batas(60000);
    for (const auto& [jenis, params] : {std::pair{IsiDaftar::Jenis::Isi, QVariantList{}},
                                        std::pair{IsiDaftar::Jenis::Cari, QVariantList{QStringLiteral("F")}}}) {
        SCOPED_TRACE(jenis == IsiDaftar::Jenis::Isi ? "fill" : "search");
        menunggu.clear();
        isi.irisan().setBatasIrisan(100);
        isi.irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
        QSignalSpy selesai(&isi.irisan(), &IrisanIsi::isiSelesai);
        QString alasan;
        ASSERT_EQ(isi.mulai(jenis, params, {}, &alasan), IsiDaftar::Mulai::Jalan) << alasan.toStdString();
        ASSERT_TRUE(isi.mengisi());
        const QStringList sebelum = baris();
        ASSERT_GT(sebelum.size(), 0);
        ASSERT_LT(sebelum.size(), 2000);
        test::KunciLain kunci(c(), {QStringLiteral("UPDATE PembayaranTagihan SET TotalTagihan = TotalTagihan + 1")});
        ASSERT_TRUE(kunci.ok());
        test::CelahLoop celah;
        ASSERT_TRUE(test::Tunggu([&] { return !menunggu.isEmpty(); }, "the wait told"));
        ASSERT_NO_FATAL_FAILURE(tahanLaluLepas(kunci, celah, sebelum, selesai, 500));
    }
    EXPECT_TRUE(gagal.isEmpty());
}

// Kept past the limit between two slices: the fill ends as a failed read
// saying the file is locked, the rows it read shown as they are.
TEST_F(IsiDaftarTest, ASliceLockedPastTheLimitEndsTheFillSayingSo) {
    test::TungguKunciUji batas(300);
    isi.irisan().setBatasIrisan(100);
    isi.irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
    QSignalSpy selesai(&isi.irisan(), &IrisanIsi::isiSelesai);
    QString alasan;
    ASSERT_EQ(isi.mulai(IsiDaftar::Jenis::Isi, {}, {}, &alasan), IsiDaftar::Mulai::Jalan) << alasan.toStdString();
    test::KunciLain kunci(c(), {QStringLiteral("DELETE FROM PembayaranTagihan")});
    ASSERT_TRUE(kunci.ok());
    ASSERT_TRUE(test::Tunggu([&] { return !isi.mengisi(); }, "the fill's end"));
    ASSERT_EQ(selesai.count(), 1);
    EXPECT_FALSE(selesai.at(0).at(0).toBool());
    EXPECT_EQ(selesai.at(0).at(1).toString(), QStringLiteral("File database sedang dikunci oleh program lain"));
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(menunggu, (QList<bool>{true, false}));
}

// A round of the take-in meets another copy's lock (taken right after the
// first round's read, with a commit before it): the fill's end waits from
// the event loop, told, the rows as the first round left them; once the
// lock goes the take-in goes on and the list is the file's.
TEST_F(IsiDaftarTest, ATakeInRoundMeetingTheLockWaitsAndEndsWithTheFile) {
    test::TungguKunciUji batas(60000);
    isi.irisan().setBatasIrisan(100);
    isi.irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
    QString alasan;
    ASSERT_EQ(isi.mulai(IsiDaftar::Jenis::Isi, {}, {}, &alasan), IsiDaftar::Mulai::Jalan) << alasan.toStdString();
    // Behind the fill: a payment changed, so that its end takes in a round.
    auto lain = std::make_unique<db::Conn>();
    ASSERT_TRUE(lain->buka(*c().kunciBuka())) << lain->error().toStdString();
    ASSERT_TRUE(lain->exec(QStringLiteral("UPDATE PembayaranTagihan SET TotalTagihan = 1 WHERE Faktur = 'F000001'")));
    std::unique_ptr<test::KunciLain> kunci;
    isi.kait.setelahBaca = [&] {
        if (kunci) return;
        EXPECT_TRUE(lain->exec(QStringLiteral("UPDATE PembayaranTagihan SET TotalTagihan = 2 WHERE Faktur = 'F000002'")));
        kunci = std::make_unique<test::KunciLain>(
            c(), QStringList{QStringLiteral("UPDATE PembayaranTagihan SET TotalTagihan = 3 WHERE Faktur = 'F000003'")});
    };
    QSignalSpy selesai(&isi.irisan(), &IrisanIsi::isiSelesai);
    ASSERT_TRUE(test::Tunggu([&] { return kunci && !menunggu.isEmpty(); }, "the take-in's wait"));
    const QStringList sebelum = baris();
    EXPECT_TRUE(sebelum.contains(QStringLiteral("F000001|1")));
    test::CelahLoop celah;
    ASSERT_NO_FATAL_FAILURE(tahanLaluLepas(*kunci, celah, sebelum, selesai, 500));
    isi.kait.setelahBaca = {};
    EXPECT_TRUE(baris().contains(QStringLiteral("F000003|3")));
    EXPECT_TRUE(gagal.isEmpty());
}

namespace {

// One commit of the writer: payment WSi added and the payment "C0TRS" set
// to i, so that a state of the file is told by its WS payments (WS0 … WSk,
// none missing) and C0TRS holding k. A search for "0" finds every payment.
void tulisSatu(db::Conn& c, int i) {
    const bool ok = c.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                    c.exec(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, TotalTagihan) VALUES (?, 1)"),
                           {QStringLiteral("WS%1").arg(i, 6, 10, QLatin1Char('0'))}) &&
                    c.exec(QStringLiteral("UPDATE PembayaranTagihan SET TotalTagihan = ? WHERE Faktur = 'C0TRS'"), {i}) &&
                    c.exec(QStringLiteral("COMMIT"));
    if (!ok) {
        ADD_FAILURE() << c.error().toStdString();
        (void)c.exec(QStringLiteral("ROLLBACK"));
    }
}

// Whether the rows are one state of the file tulisSatu made: WS0 … WSk and
// C0TRS holding k (C0TRS alone, holding 0, before the first commit).
::testing::AssertionResult satuKeadaan(const QStringList& baris) {
    int w = 0;
    QString ctr;
    for (const QString& b : baris) {
        if (b.startsWith(QLatin1Char('W'))) {
            if (b != QStringLiteral("WS%1|1").arg(w, 6, 10, QLatin1Char('0')))
                return ::testing::AssertionFailure() << "payment WS" << w << " missing before " << b.toStdString();
            ++w;
        } else if (b.startsWith(QStringLiteral("C0TRS|"))) {
            ctr = b.mid(6);
        }
    }
    const QString harap = QString::number(w == 0 ? 0 : w - 1);
    if (ctr != harap)
        return ::testing::AssertionFailure() << w << " WS payments listed, C0TRS holds " << ctr.toStdString();
    return ::testing::AssertionSuccess() << w << " writes";
}

}  // namespace

// Another copy commits every two milliseconds while the list fills in
// slices (the fill and the search), and goes on after, a commit landing
// behind every round of the take-in: the fill ends all the same, within a
// bounded number of rounds, and the list is one state of the file; a fill
// read to its end at once (an export's) ends too.
TEST_F(IsiDaftarTest, TheFillsEndComesUnderAStreamOfCommits) {
    ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, TotalTagihan) VALUES ('C0TRS', 0)")));
    const struct {
        const char* nama;
        IsiDaftar::Jenis jenis;
        QVariantList params;
        bool tuntas;
    } kasus[] = {{"fill", IsiDaftar::Jenis::Isi, {}, false},
                 {"search", IsiDaftar::Jenis::Cari, {QStringLiteral("0")}, false},
                 {"fill read to its end at once", IsiDaftar::Jenis::Isi, {}, true}};
    for (const auto& k : kasus) {
        SCOPED_TRACE(k.nama);
        ASSERT_TRUE(c().exec(QStringLiteral("DELETE FROM PembayaranTagihan WHERE Faktur LIKE 'WS%'")));
        ASSERT_TRUE(c().exec(QStringLiteral("UPDATE PembayaranTagihan SET TotalTagihan = 0 WHERE Faktur = 'C0TRS'")));
        isi.irisan().setBatasIrisan(100);
        isi.irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
        test::PenulisTerus penulis(c(), tulisSatu);
        ASSERT_TRUE(test::Tunggu([&] { return penulis.ditulis() >= 5; }, "the writer's first commits"));
        // Every round of the take-in has a commit behind it: the next one
        // the writer makes after the round's read.
        int putaran = 0;
        isi.kait.setelahBaca = [&] {
            ++putaran;
            penulis.tungguBerikut();
        };
        // Started between two commits: the fill stands after its first slice.
        penulis.jeda();
        QString alasan;
        ASSERT_EQ(isi.mulai(k.jenis, k.params, {}, &alasan), IsiDaftar::Mulai::Jalan) << alasan.toStdString();
        penulis.lanjut();
        // A commit behind the fill's first slice (the event loop still: the
        // fill stays where it is).
        penulis.tungguBerikut();
        bool ok = true;
        if (k.tuntas)
            ok = isi.tuntaskan();
        else
            EXPECT_TRUE(test::Tunggu([&] { return !isi.mengisi() || penulis.habisWaktu(); }, "the fill's end"));
        EXPECT_FALSE(penulis.habisWaktu()) << "the fill ended only once the writes stopped";
        EXPECT_TRUE(ok);
        EXPECT_FALSE(isi.mengisi());
        isi.kait.setelahBaca = {};
        const int ditulis = penulis.berhenti();
        EXPECT_GT(ditulis, 5);
        EXPECT_GT(putaran, 0);
        EXPECT_LE(putaran, IsiDaftar::kPutaranMaks);
        const QStringList b = baris();
        EXPECT_TRUE(satuKeadaan(b));
        EXPECT_GE(b.size(), 2001);
        EXPECT_TRUE(gagal.isEmpty());
    }
}
