/*
 * Tests the payment record layer: reading a stored payment into a RekamBayar, checking its
 * required boxes, updating it under the key it was read with, and building the automatic payment
 * number from the counter kept in Pengaturan. The fixture seeds two payment rows, and every column
 * of each row holds a text derived from its faktur, so a test can tell which stored column a form
 * box reads. The update tests read a record, change it, write it back with UbahRekamBayar and read
 * it again to see what reached the table.
 */
#include "fixture.h"
#include "core/skema.h"
#include "payment/rekambayar.h"

#include <gtest/gtest.h>

namespace vandrel::test {
namespace {

using namespace vandrel::payment;

// Every test starts with rows 202402P001 and 202402P002; the second row is there so that a renamed
// faktur can collide with it.
class RekamBayarUji : public BasisBayar {
protected:
    void SetUp() override {
        BasisBayar::SetUp();
        tulis(QStringLiteral("202402P001"));
        tulis(QStringLiteral("202402P002"));
    }
    // Column i gets faktur.i, so column 14 of 202402P001 holds "202402P001.14". The date column
    // gets a fixed timestamp and the faktur column gets the bare faktur.
    void tulis(const QString& faktur) {
        QVariantList p;
        for (int i = 0; i < kJumlahKolomBayar; ++i)
            p << (i == kKolomTanggal ? QVariant(QStringLiteral("2024-05-20 00:00:00"))
                                     : QVariant(faktur + QLatin1Char('.') + QString::number(i)));
        p[kKolomFaktur] = faktur;
        QStringList kol;
        for (const char* k : KolomPembayaran()) kol << QLatin1String(k);
        // The column names and the number of ? placeholders both come from the form's column list,
        // so the insert fills every payment column in the same order.
        jalan(QStringLiteral("INSERT INTO PembayaranTagihan (%1) VALUES (%2)")
                  .arg(kol.join(QStringLiteral(", ")), QStringList(kJumlahKolomBayar, QStringLiteral("?")).join(u',')),
              p);
    }
};

TEST(KolomBayar, TheFormTakesEveryPaymentColumnInTheTableOrder) {
    QStringList kol;
    for (const char* k : KolomPembayaran()) kol << QLatin1String(k);
    // KolomPembayaran must list the table's columns in table order, and the faktur and date
    // indexes must point at those names.
    EXPECT_EQ(kol, KolomTabel(QStringLiteral("PembayaranTagihan")));
    EXPECT_EQ(kol.at(kKolomFaktur), "Faktur");
    EXPECT_EQ(kol.at(kKolomTanggal), "Tanggal");
}

TEST_F(RekamBayarUji, ReadsEveryColumnAndTheDate) {
    const auto r = BacaRekamBayar(conn(), QStringLiteral("202402P001"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->faktur(), "202402P001");
    EXPECT_EQ(r->teks[0].value(), "202402P001.0");
    EXPECT_EQ(r->teks[15].value(), "202402P001.15");
    EXPECT_EQ(r->tanggal, QDateTime(QDate(2024, 5, 20), QTime(0, 0)));
    EXPECT_FALSE(BacaRekamBayar(conn(), QStringLiteral("nope")).has_value());
}

TEST_F(RekamBayarUji, RequiredBoxesInTheFormsOrder) {
    RekamBayar r = *BacaRekamBayar(conn(), QStringLiteral("202402P001"));
    EXPECT_FALSE(PeriksaRekamBayar(r).has_value());
    r.teks[2] = QString();
    r.teks[4] = QStringLiteral(" ");  // blanks count as content
    // Only the first missing box is reported. Emptying column 2 is reported as
    // MasterPelangganAlamat, while the single blank in column 4 passes.
    EXPECT_EQ(PeriksaRekamBayar(r)->pesan, "Isikan MasterPelangganAlamat");
    r.tanggal = QDateTime();
    EXPECT_EQ(PeriksaRekamBayar(r)->pesan, "Isikan Tanggal");
    // An absent faktur is reported ahead of the null date, and the date ahead of column 2, so the
    // check runs faktur, date, then the text boxes; kolom gives the failing index.
    r.teks[kKolomFaktur].reset();
    EXPECT_EQ(PeriksaRekamBayar(r)->kolom, kKolomFaktur);
    EXPECT_EQ(PeriksaRekamBayar(r)->pesan, "Isikan Faktur");
}

TEST_F(RekamBayarUji, ChangedFakturIsTheKeyOfTheNextUpdate) {
    RekamBayar r = *BacaRekamBayar(conn(), QStringLiteral("202402P001"));
    r.teks[kKolomFaktur] = QStringLiteral("PEM-202405201405-0007");
    r.teks[14] = QStringLiteral("99000");
    r.tanggal = QDateTime(QDate(2024, 5, 21), QTime(9, 30));
    // The result's kunci is the faktur now stored, not the key the update was made with.
    auto h = UbahRekamBayar(conn(), QStringLiteral("202402P001"), r);
    ASSERT_EQ(h.status, StatusRekam::Tersimpan) << h.pesan.toStdString();
    EXPECT_EQ(h.kunci, "PEM-202405201405-0007");
    r.teks[15] = QStringLiteral("1");
    // The second update must use h.kunci because the row no longer answers to 202402P001. A row
    // count of 2 shows that both writes updated the row and neither inserted one.
    h = UbahRekamBayar(conn(), h.kunci, r);
    ASSERT_EQ(h.status, StatusRekam::Tersimpan) << h.pesan.toStdString();
    const auto baru = BacaRekamBayar(conn(), QStringLiteral("PEM-202405201405-0007"));
    ASSERT_TRUE(baru.has_value());
    EXPECT_EQ(baru->teks[14].value(), "99000");
    EXPECT_EQ(baru->teks[15].value(), "1");
    EXPECT_EQ(baru->tanggal, r.tanggal);
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 2);
}

TEST_F(RekamBayarUji, RefusedWritesSaySoAndChangeNothing) {
    RekamBayar r = *BacaRekamBayar(conn(), QStringLiteral("202402P001"));
    RekamBayar dup = r;
    dup.teks[kKolomFaktur] = QStringLiteral("202402P002");
    // A faktur already held by the other row is refused, and kunci keeps the old key.
    auto h = UbahRekamBayar(conn(), QStringLiteral("202402P001"), dup);
    EXPECT_EQ(h.status, StatusRekam::Ditolak);
    EXPECT_EQ(h.pesan, "Faktur 202402P002 sudah dipakai pembayaran lain.");
    EXPECT_EQ(h.kunci, "202402P001");

    RekamBayar panjang = r;
    // 251 characters is one more than the 250 limit named in the message.
    panjang.teks[1] = QString(251, u'n');
    h = UbahRekamBayar(conn(), QStringLiteral("202402P001"), panjang);
    EXPECT_EQ(h.status, StatusRekam::Ditolak);
    EXPECT_EQ(h.pesan, "Isian MasterPelangganNama lebih dari 250 karakter.");

    // The trigger aborts every update, so the database write itself fails; this is reported as
    // Gagal, not Ditolak.
    jalan(QStringLiteral("CREATE TRIGGER tolak BEFORE UPDATE ON PembayaranTagihan "
                         "BEGIN SELECT RAISE(ABORT, 'ditolak'); END"));
    r.teks[14] = QStringLiteral("5");
    h = UbahRekamBayar(conn(), QStringLiteral("202402P001"), r);
    EXPECT_EQ(h.status, StatusRekam::Gagal);
    EXPECT_TRUE(h.pesan.startsWith(QStringLiteral("Data gagal disimpan:\n")));
    // None of the three writes reached the row: columns 1 and 14 still hold their seeded texts.
    EXPECT_EQ(BacaRekamBayar(conn(), QStringLiteral("202402P001"))->teks[1].value(), "202402P001.1");
    EXPECT_EQ(BacaRekamBayar(conn(), QStringLiteral("202402P001"))->teks[14].value(), "202402P001.14");
}

TEST_F(RekamBayarUji, AnUpdateThatFindsNoRowSaysSo) {
    RekamBayar r = *BacaRekamBayar(conn(), QStringLiteral("202402P001"));
    jalan(QStringLiteral("DELETE FROM PembayaranTagihan WHERE Faktur = '202402P001'"));
    EXPECT_FALSE(BacaRekamBayar(conn(), QStringLiteral("202402P001")).has_value());
    // Updating a deleted row reports TidakDitemukan and does not insert the row again, so one row
    // remains.
    const auto h = UbahRekamBayar(conn(), QStringLiteral("202402P001"), r);
    EXPECT_EQ(h.status, StatusRekam::TidakDitemukan);
    EXPECT_EQ(h.pesan, kPesanRekamTidakAda);
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 1);
}

TEST_F(RekamBayarUji, AutomaticNumberUsesTheSharedCounterFormat) {
    // With true, the number is PEM-, the time as yyyyMMddhhmm, a dash, then the last four digits
    // of the stored counter plus one. For example, 6 gives 0007, 9999 gives 10000 and so 0000, and
    // 12344 gives 2345.
    const QDateTime t(QDate(2023, 9, 19), QTime(14, 5));
    const std::pair<const char*, const char*> kasus[] = {
        {"6", "PEM-202309191405-0007"}, {"9", "PEM-202309191405-0010"},
        {"9999", "PEM-202309191405-0000"}, {"12344", "PEM-202309191405-2345"},
        {"1", "PEM-202309191405-0002"}};
    jalan(QStringLiteral("INSERT INTO Pengaturan (Kode, Nilai01) VALUES (?, '0')"), {kKodeCounterBayar});
    for (const auto& [awal, harap] : kasus) {
        jalan(QStringLiteral("UPDATE Pengaturan SET Nilai01 = ? WHERE Kode = ?"), {QString::fromUtf8(awal), kKodeCounterBayar});
        EXPECT_EQ(NomorBayarOtomatis(true, t).value(), QString::fromUtf8(harap));
    }
    jalan(QStringLiteral("UPDATE Pengaturan SET Nilai01 = '0' WHERE Kode = ?"), {kKodeCounterBayar});
    // With false, the counter is taken minus one instead: 0 gives -1, padded to four characters as
    // 00-1, and 1 gives 0000.
    EXPECT_EQ(NomorBayarOtomatis(false, t).value(), "PEM-202309191405-00-1");
    jalan(QStringLiteral("UPDATE Pengaturan SET Nilai01 = '1' WHERE Kode = ?"), {kKodeCounterBayar});
    EXPECT_EQ(NomorBayarOtomatis(false, t).value(), "PEM-202309191405-0000");
}

}  // namespace
}  // namespace vandrel::test
