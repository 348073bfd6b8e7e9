#include "fixture.h"
#include "payment/daftarbayar.h"
#include "masters/families/blokbaris.h"
#include "core/koneksi.h"
#include "platform/catatanubah.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vandrel::test {
namespace {

using namespace vandrel::payment;

TEST(FilterDaftarBayar, OpensOnTheLast30DaysWithIsoBounds) {
    const FilterTanggal f = FilterAwal(QDate(2024, 5, 20));
    EXPECT_TRUE(f.aktif);
    EXPECT_EQ(f.dari, QDate(2024, 4, 20));
    EXPECT_EQ(f.sampai, QDate(2024, 5, 20));
    EXPECT_EQ(BatasTanggal(QDate(2023, 9, 5)), "2023-09-05 00:00:00");
}

TEST_F(BasisBayar, CustomerCodesOfThePaymentsAfterSemua) {
    int faktur = 0;
    for (const char* kode : {"P001", "P002", "P001"})
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, MasterPelangganKode) VALUES (?, ?)"),
              {QString::number(++faktur), QString::fromLatin1(kode)});
    jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur) VALUES ('G')"));
    auto kode = DaftarKodePelangganBayar(conn()).value();
    std::sort(kode.begin() + 1, kode.end());
    EXPECT_EQ(kode, (QStringList{"SEMUA", "P001", "P002"}));
}

// Read in steps, the codes leave the file free between two steps: another
// connection writes meanwhile, and a code added ahead of the walk is read.
TEST_F(BasisBayar, CustomerCodesReadInStepsLeaveTheFileFreeBetweenThem) {
    int faktur = 0;
    auto bayar = [&](db::Conn& c, const char* kode) {
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, MasterPelangganKode) VALUES (?, ?)"),
                           {QString::number(++faktur), QString::fromLatin1(kode)}))
            << c.error().toStdString();
    };
    for (const char* kode : {"P3", "P1", "p1", "P2", "P5", "P4", "P2"}) bayar(conn(), kode);
    const auto baca = BacaKodePelangganBayar(conn());
    baca->setBatasLangkah(2);
    constexpr int kLama = 60000;  // a step ends by the limit, not by the time
    ASSERT_TRUE(baca->langkah(kLama));
    EXPECT_FALSE(baca->selesai());
    EXPECT_EQ(baca->nilai(), (QStringList{"P1", "P2"}));
    db::Conn lain;
    ASSERT_TRUE(lain.buka(path_, KunciInstalasi().value_or(""))) << lain.error().toStdString();
    {
        db::Transaksi t(lain);
        ASSERT_TRUE(t.ok()) << lain.error().toStdString();
        bayar(lain, "P6");
        ASSERT_TRUE(t.commit()) << lain.error().toStdString();
    }
    int langkah = 1;
    while (!baca->selesai()) {
        ASSERT_TRUE(baca->langkah(kLama));
        ++langkah;
    }
    EXPECT_EQ(langkah, 4);
    EXPECT_FALSE(baca->gagal());
    EXPECT_EQ(EntriKodePelanggan(*baca), (QStringList{"SEMUA", "P1", "P2", "P3", "P4", "P5", "P6"}));
    EXPECT_EQ(DaftarKodePelangganBayar(conn()), EntriKodePelanggan(*baca));
}

TEST_F(BasisBayar, CustomerCodesThatCannotBeReadLeaveSemuaAlone) {
    jalan(QStringLiteral("DROP TABLE PembayaranTagihan"));
    const auto baca = BacaKodePelangganBayar(conn());
    EXPECT_FALSE(baca->langkah());
    EXPECT_TRUE(baca->gagal());
    EXPECT_TRUE(baca->selesai());
    EXPECT_FALSE(baca->error().isEmpty());
    EXPECT_EQ(EntriKodePelanggan(*baca), QStringList{"SEMUA"});
    EXPECT_EQ(DaftarKodePelangganBayar(conn()), std::nullopt);
}

// The span of a range's Fakturs read a window of days at a time: both days
// included (a time of day after the last day's midnight falls outside, as
// in the register's list), every payment of the range in it and none
// outside it, whatever the window's size, and the same as a read at once.
TEST_F(BasisBayar, ADateRangeReadInStepsGivesItsFakturSpan) {
    const std::pair<const char*, const char*> bayar[] = {
        {"A", "2024-02-29 23:59:59"}, {"K", "2024-03-01 00:00:00"}, {"C", "2024-03-01 00:00:00"},
        {"B", "2024-03-10 12:00:00"}, {"M", "2024-03-31 00:00:00"},
        {"Z", "2024-03-31 10:00:00"}, {"Y", "2024-04-01 00:00:00"}};
    for (const auto& [faktur, tanggal] : bayar)
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES (?, ?)"),
              {QString::fromLatin1(faktur), QString::fromLatin1(tanggal)});
    const auto teks = [](const std::optional<std::pair<QVariant, QVariant>>& r) {
        return r ? std::pair{r->first.value<db::TeksMentah>().bait, r->second.value<db::TeksMentah>().bait}
                 : std::pair<QByteArray, QByteArray>{"-", "-"};
    };
    struct Kasus {
        QDate dari, sampai;
        int hari, langkah;
        std::pair<QByteArray, QByteArray> rentang;  // empty: none
    };
    const QDate maret(2024, 3, 1), akhir(2024, 3, 31);
    const Kasus kasus[] = {
        {maret, akhir, 0, 1, {"B", "M"}},   // at once
        {maret, akhir, 31, 1, {"B", "M"}},  // one window of the whole range
        {maret, akhir, 1, 31, {"B", "M"}},
        {maret, akhir, 10, 4, {"B", "M"}},  // 1-10, 11-20, 21-30, 31
        {akhir, akhir, 1, 1, {"M", "M"}},
        {QDate(2024, 3, 10), QDate(2024, 3, 10), 1, 1, {}},  // a time of day after its only day's midnight
        {QDate(2024, 3, 12), QDate(2024, 3, 30), 7, 3, {}},  // no payments: both null
        {akhir, maret, 1, 0, {}},                            // the days the wrong way round
    };
    constexpr int kLama = 60000;  // a step ends by its window, not by the time
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.dari.toString(Qt::ISODate).toStdString() + " " + std::to_string(k.hari));
        LangkahRentang baca(conn(), k.dari, k.sampai);
        baca.setHariLangkah(k.hari);
        int langkah = 0;
        while (!baca.selesai()) {
            ASSERT_TRUE(k.hari > 0 ? baca.langkah(kLama) : baca.langkah()) << baca.error().toStdString();
            ++langkah;
        }
        EXPECT_EQ(langkah, k.langkah);
        EXPECT_FALSE(baca.gagal());
        const auto r = baca.rentangFaktur();
        ASSERT_TRUE(r.has_value());
        if (k.rentang.first.isEmpty()) {
            EXPECT_TRUE(r->first.isNull() && r->second.isNull());
        } else {
            EXPECT_EQ(teks(r), k.rentang);
        }
    }
    // A Faktur that is not text (bytes another program wrote) sorts apart
    // from the texts: no span of texts bounds the range.
    jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES (x'41', '2024-03-05 00:00:00')"));
    LangkahRentang baca(conn(), maret, akhir);
    ASSERT_TRUE(baca.langkah());
    EXPECT_TRUE(baca.selesai());
    EXPECT_FALSE(baca.rentangFaktur().has_value());
}

// Fakturs of every kind: letters of both cases, '_' '[' '{' (which sort
// between the upper and the lower case letters by their bytes), text with
// a NUL, bytes that are not UTF-8, the empty text.
std::vector<QByteArray> fakturSulit() {
    return {"a-001", "B-002", "P_004", "PA005", "pa006", "plg002261", "PLG002262", "[x", "{y", "_z",
            "Zz",    "z",     QByteArray("ab\0c", 4), QByteArray("ab\0b", 4), "ab", "\xc3\x28", "\xff", ""};
}

// The span of any set of Fakturs is taken as the file's NOCASE orders them:
// the least and greatest the file's own min() and max() give.
TEST_F(BasisBayar, AFakturSpanIsTheLeastAndGreatestUnderNocase) {
    const std::vector<QByteArray> f = fakturSulit();
    const auto bait = [](const QVariant& v) { return v.isNull() ? QByteArray("-") : v.value<db::TeksMentah>().bait; };
    for (std::size_t i = 0; i < f.size(); ++i) {
        for (std::size_t j = 0; j < f.size(); ++j) {
            SCOPED_TRACE(f[i].toHex().toStdString() + " " + f[j].toHex().toStdString());
            std::pair<QVariant, QVariant> r;
            ASSERT_TRUE(PerluasRentangFaktur(r, QVariant::fromValue(db::TeksMentah{f[i]})));
            ASSERT_TRUE(PerluasRentangFaktur(r, QVariant::fromValue(db::TeksMentah{f[j]})));
            ASSERT_TRUE(PerluasRentangFaktur(r, QVariant()));
            db::Stmt st = conn().prepare(QStringLiteral(
                "SELECT min(f), max(f) FROM (SELECT ?1 COLLATE NOCASE AS f UNION ALL SELECT ?2 COLLATE NOCASE)"));
            ASSERT_TRUE(st.bindSemua({QVariant::fromValue(db::TeksMentah{f[i]}),
                                      QVariant::fromValue(db::TeksMentah{f[j]})}));
            ASSERT_TRUE(st.next());
            const int banding = masters::bandingNocase(bait(r.first), bait(r.second));
            EXPECT_EQ(masters::bandingNocase(bait(r.first), bait(st.nilaiMentah(0))), 0);
            EXPECT_EQ(masters::bandingNocase(bait(r.second), bait(st.nilaiMentah(1))), 0);
            EXPECT_LE(banding, 0);
            // Equal under NOCASE exactly where the file says so.
            const auto sama = conn().scalar(QStringLiteral("SELECT ?1 = ?2 COLLATE NOCASE"),
                                            {QVariant::fromValue(db::TeksMentah{f[i]}),
                                             QVariant::fromValue(db::TeksMentah{f[j]})});
            EXPECT_EQ(sama->toInt() == 1, masters::bandingNocase(f[i], f[j]) == 0);
        }
    }
    // The same span read from a range's payments, one of each on its day.
    QDate hari(2024, 3, 1);
    std::vector<QByteArray> ditulis;
    for (const QByteArray& b : f) {
        // A payment has a Faktur, one of its own under NOCASE.
        if (b.isEmpty() || std::any_of(ditulis.begin(), ditulis.end(),
                                       [&b](const QByteArray& x) { return masters::bandingNocase(x, b) == 0; }))
            continue;
        ditulis.push_back(b);
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES (?, ?)"),
              {QVariant::fromValue(db::TeksMentah{b}), BatasTanggal(hari)});
        hari = hari.addDays(b.size() % 2);  // some days hold two
    }
    for (const int langkah : {0, 1, 3}) {
        LangkahRentang baca(conn(), QDate(2024, 3, 1), hari);
        baca.setHariLangkah(langkah);
        while (!baca.selesai()) ASSERT_TRUE(langkah > 0 ? baca.langkah(60000) : baca.langkah());
        const auto r = baca.rentangFaktur();
        ASSERT_TRUE(r.has_value());
        db::Stmt st = conn().prepare(QStringLiteral("SELECT min(Faktur), max(Faktur) FROM PembayaranTagihan "
                                                    "WHERE Faktur <> ''"));
        ASSERT_TRUE(st.next());
        EXPECT_EQ(masters::bandingNocase(bait(r->first), bait(st.nilaiMentah(0))), 0) << bait(r->first).toHex().toStdString();
        EXPECT_EQ(masters::bandingNocase(bait(r->second), bait(st.nilaiMentah(1))), 0) << bait(r->second).toHex().toStdString();
    }
}

// Every window is read from the date index alone, and a day's Fakturs by
// seeks of its value (the index keeps them in order), not by a read of its
// payments.
TEST_F(BasisBayar, ADateRangeStepSeeksTheDateIndexAlone) {
    jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES ('A', '2024-03-05 00:00:00')"));
    LangkahRentang baca(conn(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    baca.setHariLangkah(20);
    for (int i = 0; i < 2; ++i) {
        const db::RecordSet plan = conn().query(QStringLiteral("EXPLAIN QUERY PLAN ") + baca.sql(), baca.nilai());
        int cari = 0, persis = 0;
        for (int r = 0; r < plan.jumlah(); ++r) {
            const QString d = plan.nilai(r, "detail").toString();
            SCOPED_TRACE(d.toStdString());
            if (!d.contains("PembayaranTagihan")) continue;
            ++cari;
            EXPECT_TRUE(d.startsWith("SEARCH TABLE PembayaranTagihan USING COVERING INDEX "
                                     "ix_PembayaranTagihan_Tanggal_Daftar (Tanggal"));
            if (d.endsWith("(Tanggal=?)")) ++persis;
        }
        EXPECT_EQ(cari, 4) << baca.sql().toStdString();
        EXPECT_EQ(persis, 2);  // the least and the greatest Faktur of a value
        ASSERT_TRUE(baca.langkah());
    }
    EXPECT_TRUE(baca.selesai());
}

// Days of many times of day: beyond the values walked one by one, the rest
// of the window is read whole; the span is still every payment's.
TEST_F(BasisBayar, DaysOfManyTimesGiveTheirWholeSpan) {
    const int n = 3 * LangkahRentang::kNilaiSehari;
    for (int i = 0; i < n; ++i) {
        // The least and the greatest come last in the day.
        const QByteArray f = i == n - 1 ? "a-001" : i == n - 2 ? "Z-999" : "M" + QByteArray::number(1000 + i);
        const QString t = QDateTime(QDate(2024, 3, 5), QTime(0, 0).addSecs(60 * i)).toString("yyyy-MM-dd hh:mm:ss");
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES (?, ?)"),
              {QVariant::fromValue(db::TeksMentah{f}), t});
    }
    jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES ('B', '2024-03-06 00:00:00')"));
    for (const int hari : {0, 1, 2}) {
        SCOPED_TRACE(hari);
        LangkahRentang baca(conn(), QDate(2024, 3, 4), QDate(2024, 3, 6));
        baca.setHariLangkah(hari);
        while (!baca.selesai()) ASSERT_TRUE(hari > 0 ? baca.langkah(60000) : baca.langkah());
        const auto r = baca.rentangFaktur();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->first.value<db::TeksMentah>().bait, "a-001");
        EXPECT_EQ(r->second.value<db::TeksMentah>().bait, "Z-999");
    }
}

TEST_F(BasisBayar, ADateRangeThatCannotBeReadSaysWhy) {
    jalan(QStringLiteral("DROP TABLE PembayaranTagihan"));
    LangkahRentang baca(conn(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_FALSE(baca.langkah());
    EXPECT_TRUE(baca.gagal());
    EXPECT_TRUE(baca.selesai());
    EXPECT_FALSE(baca.error().isEmpty());
}

}  // namespace
}  // namespace vandrel::test

namespace vandrel::test {
namespace {

// A span followed through the log: inside a short wait, a read that meets
// another copy's lock leaves the span as it was and says so (false); once
// the file is free the payment written into the range meanwhile, past the
// span, is among the payments read again by their rowid.
TEST_F(BasisBayar, ASpanFollowedThroughTheLogLeavesItselfAloneOnAnotherCopysLock) {
    const QDate dari(2024, 3, 1), sampai(2024, 3, 31);
    for (const char* f : {"F1", "F5"})
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES (?, '2024-03-10 00:00:00')"),
              {QString::fromLatin1(f)});
    const auto catatan = db::catatan::terakhirDicatat(conn(), QStringLiteral("PembayaranTagihan"));
    ASSERT_TRUE(catatan.has_value());
    RentangFaktur r{dari, sampai, std::nullopt, *catatan, conn().tanda(), true, false, {}};
    LangkahRentang baca(conn(), dari, sampai);
    ASSERT_TRUE(baca.langkah(0)) << baca.error().toStdString();
    r.batas = baca.rentangFaktur();
    ASSERT_TRUE(r.batas.has_value());
    db::Conn lain;
    ASSERT_TRUE(lain.buka(path_, KunciInstalasi().value_or(""))) << lain.error().toStdString();
    ASSERT_TRUE(lain.exec(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES ('F9', "
                                         "'2024-03-20 00:00:00')")));
    ASSERT_TRUE(lain.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    {
        db::TungguSingkat singkat;
        EXPECT_FALSE(PerluasRentangFaktur(conn(), r));
        EXPECT_TRUE(singkat.terkunci());
    }
    EXPECT_TRUE(r.ikut);
    EXPECT_EQ(r.batas->second.value<db::TeksMentah>().bait, "F5");
    EXPECT_TRUE(r.luar.empty());
    ASSERT_TRUE(lain.exec(QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(PerluasRentangFaktur(conn(), r));
    EXPECT_TRUE(r.ikut);
    EXPECT_EQ(r.batas->first.value<db::TeksMentah>().bait, "F1");
    EXPECT_EQ(r.batas->second.value<db::TeksMentah>().bait, "F5");
    EXPECT_EQ(r.luar, std::vector<qint64>{lain.scalar(QStringLiteral("SELECT rowid FROM PembayaranTagihan WHERE "
                                                                     "Faktur = 'F9'"))->toLongLong()});
}

}  // namespace
}  // namespace vandrel::test
