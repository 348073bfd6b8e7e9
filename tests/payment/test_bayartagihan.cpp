/*
 * Tests for paying one bill: the unpaid bills listed for a customer, the customer and class-fine
 * lookups, a bill settled with its row updated and a payment row added, and every way a payment is
 * refused or fails. Each test starts from BasisBayar's fresh database with class R1 at a fine of
 * 2500 and two customers, adds bills through the fixture's tagihan helper, and calls BayarTagihan
 * with a request dated kHariIni. Each test then reads both tables back, either to find every
 * expected column or to find nothing written.
 */
#include "fixture.h"
#include "payment/bayartagihan.h"

#include <gtest/gtest.h>

namespace vandrel::test {
namespace {

using namespace vandrel::payment;

// A fixed payment day keeps lateness stable: the settling test expects a bill of month 2/1/2024
// paid on this day to be 3 months late.
const QDate kHariIni(2024, 5, 20);

class BayarTagihanUji : public BasisBayar {
protected:
    // The base SetUp must run first so the tables exist before the inserts; the padded name checks
    // that lookups trim it.
    void SetUp() override {
        BasisBayar::SetUp();
        golongan(QStringLiteral("R1"), QStringLiteral("2500"));
        pelanggan(QStringLiteral("P001"), QStringLiteral("  Budi Santoso "), QStringLiteral("Jl. Mawar 1"));
        pelanggan(QStringLiteral("P002"), QStringLiteral("Sari"), QStringLiteral("Jl. Melati 2"));
    }
    // The request fields in order are customer code, bill code, typed amount and payment day; the
    // customer defaults to P001.
    PermintaanBayar minta(const QString& tagihanKode, const QString& bayar,
                          const QString& pelangganKode = QStringLiteral("P001")) {
        return {pelangganKode, tagihanKode, bayar, kHariIni};
    }
    // Only the value is bound; table, column and key column are spliced in with arg, so they must
    // be fixed names. With no matching row the result is a null QVariant.
    QVariant kolom(const QString& tabel, const QString& kol, const QString& where, const QVariant& v) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(kol, tabel, where), {v})
            .value_or(QVariant());
    }
};

TEST_F(BayarTagihanUji, UnpaidBillsOfTheCustomerInDatabaseOrder) {
    // Inserted February before January, and the expected order follows insertion, not the month.
    tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"), QStringLiteral("2/1/2024"), QStringLiteral("15000"));
    tagihan(QStringLiteral("202401P001"), QStringLiteral("P001"), QStringLiteral("1/1/2024"), QStringLiteral("9000"));
    tagihan(QStringLiteral("202312P001"), QStringLiteral("P001"), QStringLiteral("12/1/2023"), QStringLiteral("1"),
            QStringLiteral("Lunas"));
    tagihan(QStringLiteral("202402P002"), QStringLiteral("P002"), QStringLiteral("2/1/2024"), QStringLiteral("1"));
    const auto d = DaftarTagihanBelumLunas(conn(), QStringLiteral("P001"));
    ASSERT_TRUE(d.has_value());
    ASSERT_EQ(d->size(), 2u);
    EXPECT_EQ(d->at(0).kode, "202402P001");
    EXPECT_EQ(d->at(1).kode, "202401P001");
    EXPECT_EQ(d->at(1).total, "9000");
    EXPECT_EQ(d->at(1).tagihanBulan(), "Januari 2024");
    // The quoted text is bound as a plain code, so it matches no customer and the list is empty.
    EXPECT_TRUE(DaftarTagihanBelumLunas(conn(), QStringLiteral("P' OR 1=1 --"))->empty());
}

TEST_F(BayarTagihanUji, CustomerLookupTrimsTheCodeAndTheName) {
    // The padded code still finds P001, and the stored padded name comes back trimmed.
    const auto c = BacaPelanggan(conn(), QStringLiteral(" P001 "));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->nama, "Budi Santoso");
    EXPECT_EQ(c->golongan, "R1");
    EXPECT_TRUE(c->dimuat());
    EXPECT_FALSE(BacaPelanggan(conn(), QStringLiteral("P999")).has_value());
    EXPECT_EQ(DendaGolongan(conn(), QStringLiteral("R1")).value(), "2500");
    // An unknown class gives an empty fine text, not a missing value.
    EXPECT_EQ(DendaGolongan(conn(), QStringLiteral("XX")).value(), "");
    // The message is code, name, address, then class and class name, a blank line and the
    // sentence.
    EXPECT_EQ(PesanTanpaTagihan(QStringLiteral("P001"), *c),
              "P001\nBudi Santoso\nJl. Mawar 1\nR1  (Rumah Tangga)\n\n"
              "Tidak ada tagihan yang belum dibayar oleh pelanggan ini !  ");
}

// Worked numbers: bill 15000, 3 months late at 2500 gives a fine of 7500, so 22500 is due; 25000
// paid leaves 2500 change.
TEST_F(BayarTagihanUji, SettlingWritesEveryColumnOfTheBillAndThePayment) {
    const qint64 id = tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"),
                              QStringLiteral("2/1/2024"), QStringLiteral("15000"));
    const auto r = BayarTagihan(conn(), minta(QStringLiteral("202402P001"), QStringLiteral("25000")));
    ASSERT_EQ(r.status, StatusBayar::Lunas) << r.pesan.toStdString();
    EXPECT_EQ(r.tagihanRowid, id);

    // The bill's Total is overwritten with the sum due while TotalRekening keeps the bill's own
    // 15000. The fine per month goes in DendaSatuan and the whole fine in Denda.
    const auto bill = conn().query(QStringLiteral("SELECT * FROM MasterTagihan WHERE rowid = ?"), {id});
    const std::pair<const char*, const char*> tagihanHarap[] = {
        {"Terlambat", "3"}, {"DendaSatuan", "2500"}, {"Denda", "7500"}, {"TotalRekening", "15000"},
        {"Total", "22500"}, {"Pembayaran", "25000"}, {"Kembali", "2500"}, {"Status", "Lunas"},
        {"TanggalPembayaran", "2024-05-20 00:00:00"}, {"Kode", "202402P001"}};
    for (const auto& [k, v] : tagihanHarap) EXPECT_EQ(bill.nilai(0, k).toString(), v) << k;

    const auto pay = conn().query(QStringLiteral("SELECT * FROM PembayaranTagihan"));
    ASSERT_EQ(pay.jumlah(), 1);
    // In the payment row the names shift: Denda holds the fine per month and TotalDenda the whole
    // fine. TagihanBulan reads Januari 2024 because every fixture bill carries Bulan Januari and
    // Tahun 2024, whatever its BulanTagihan.
    const std::pair<const char*, const char*> bayarHarap[] = {
        {"MasterPelangganKode", "P001"}, {"MasterPelangganNama", "Budi Santoso"},
        {"MasterPelangganAlamat", "Jl. Mawar 1"}, {"MasterPelangganGolonganKode", "R1"},
        {"MasterPelangganGolonganNama", "Rumah Tangga"}, {"Faktur", "202402P001"},
        {"Tanggal", "2024-05-20 00:00:00"}, {"TagihanKode", "202402P001"},
        {"TagihanBulan", "Januari 2024"}, {"TotalRekening", "15000"}, {"Denda", "2500"},
        {"Terlambat", "3"}, {"TotalDenda", "7500"}, {"TotalTagihan", "22500"},
        {"Pembayaran", "25000"}, {"Kembali", "2500"}};
    for (const auto& [k, v] : bayarHarap) EXPECT_EQ(pay.nilai(0, k).toString(), v) << k;
    // Once settled, the bill leaves the unpaid list.
    EXPECT_TRUE(DaftarTagihanBelumLunas(conn(), QStringLiteral("P001"))->empty());
}

TEST_F(BayarTagihanUji, PaymentRowKeepsTheTypedAmountAndTheClassFineAsTheScreenWritesIt) {
    // The fine text '2.500' is read as 2.5. Three months late, that makes 7.5, so 15007.5 is due,
    // and the typed amount is read as exactly 15007.5.
    jalan(QStringLiteral("UPDATE MasterGolongan SET Denda = '2.500'"));
    tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"), QStringLiteral("2/1/2024"), QStringLiteral("15000"));
    const auto r = BayarTagihan(conn(), minta(QStringLiteral("202402P001"), QStringLiteral("15007.50 tunai")));
    ASSERT_EQ(r.status, StatusBayar::Lunas) << r.pesan.toStdString();
    // The payment row keeps the typed text verbatim, while the bill stores the number read from
    // it.
    EXPECT_EQ(kolom("PembayaranTagihan", "Pembayaran", "Faktur", "202402P001").toString(), "15007.50 tunai");
    EXPECT_EQ(kolom("PembayaranTagihan", "Denda", "Faktur", "202402P001").toString(), "2.5");
    EXPECT_EQ(kolom("MasterTagihan", "Pembayaran", "Kode", "202402P001").toString(), "15007.5");
    EXPECT_EQ(kolom("MasterTagihan", "DendaSatuan", "Kode", "202402P001").toString(), "2.5");
}

TEST_F(BayarTagihanUji, OnlyTheOneUnpaidRowSharingACodeIsPaid) {
    // Two rows share the bill code; the one owned by P002 must stay untouched.
    const qint64 lama = tagihan(QStringLiteral("202402P001"), QStringLiteral("P002"), QStringLiteral("2/1/2024"),
                                QStringLiteral("5000"));
    const qint64 id = tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"), QStringLiteral("2/1/2024"),
                              QStringLiteral("15000"));
    const auto r = BayarTagihan(conn(), minta(QStringLiteral("202402P001"), QStringLiteral("30000")));
    ASSERT_EQ(r.status, StatusBayar::Lunas) << r.pesan.toStdString();
    // The settled row is the P001 one, the second insert.
    EXPECT_EQ(r.tagihanRowid, id);
    EXPECT_EQ(kolom("MasterTagihan", "Status", "rowid", lama).toString(), "Belum Lunas");
    EXPECT_TRUE(kolom("MasterTagihan", "Pembayaran", "rowid", lama).isNull());
}

// Each refusal on a database of its own: the bills as below, nothing written.
struct Penolakan {
    // Test name used for the generated parameter name.
    const char* nama;
    const char* tagihanKode;
    const char* bayar;
    const char* pelangganKode;
    // Points at the expected message constant.
    const QString* pesan;
    IsianTolak isian;  // where the counter puts the cursor
};
// 22499 is one short of 22500. '50.000' is read as 50. A P002 bill and the already paid January
// bill both count as not the customer's. An empty bill code is its own refusal. P003 exists but
// has no bills and gets the same message as unknown P999.
const Penolakan kPenolakan[] = {
    {"ShortOfTheTotal", "202402P001", "22499", "P001", &kPesanBelumCukup, IsianTolak::Pembayaran},
    {"AmountReadUpToThePoint", "202402P001", "50.000", "P001", &kPesanBelumCukup, IsianTolak::Pembayaran},
    {"AnotherCustomersBill", "202402P002", "99999", "P001", &kPesanTagihanBukanMilik, IsianTolak::Tagihan},
    {"APaidBill", "202401P001", "99999", "P001", &kPesanTagihanBukanMilik, IsianTolak::Tagihan},
    {"AnAbsurdAmount", "202402P001", "1e300", "P001", &kPesanBayarTakWajar, IsianTolak::Pembayaran},
    {"NoBill", "", "99999", "P001", &kPesanTanpaTagihan, IsianTolak::Tagihan},
    {"UnknownCustomer", "202402P001", "99999", "P999", &kPesanTanpaPelanggan, IsianTolak::Pelanggan},
    {"CustomerWithoutBills", "202402P001", "99999", "P003", &kPesanTanpaPelanggan, IsianTolak::Pelanggan},
};

// Runs every refusal on the BayarTagihanUji database, one case per test.
class TolakBayar : public BayarTagihanUji, public ::testing::WithParamInterface<Penolakan> {};

TEST_P(TolakBayar, RefusedWithItsMessageAndNothingWritten) {
    // The bills every case refers to: an unpaid P001 bill, an unpaid P002 bill and a paid January
    // P001 bill.
    tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"), QStringLiteral("2/1/2024"), QStringLiteral("15000"));
    tagihan(QStringLiteral("202402P002"), QStringLiteral("P002"), QStringLiteral("2/1/2024"), QStringLiteral("15000"));
    tagihan(QStringLiteral("202401P001"), QStringLiteral("P001"), QStringLiteral("1/1/2024"), QStringLiteral("15000"),
            QStringLiteral("Lunas"));
    pelanggan(QStringLiteral("P003"), QStringLiteral("X"), QStringLiteral("-"));
    const Penolakan& k = GetParam();
    const auto r = BayarTagihan(conn(), minta(QString::fromLatin1(k.tagihanKode), QString::fromLatin1(k.bayar),
                                              QString::fromLatin1(k.pelangganKode)));
    EXPECT_EQ(r.status, StatusBayar::Ditolak);
    EXPECT_EQ(r.pesan, *k.pesan);
    EXPECT_EQ(r.isian, k.isian);
    // No payment row, still only the one pre-paid bill marked Lunas, and no Pembayaran written on
    // any bill.
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM MasterTagihan WHERE Status = 'Lunas'"))->toLongLong(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM MasterTagihan WHERE Pembayaran IS NOT NULL"))
                  ->toLongLong(), 0);
}

// Each case's nama becomes its test name, so the names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(BayarTagihan, TolakBayar, ::testing::ValuesIn(kPenolakan),
                         [](const ::testing::TestParamInfo<Penolakan>& i) { return std::string(i.param.nama); });

// Asked at amounts the file no longer gives, the payment writes nothing and
// names each value that differs: the file's and the shown, in thousands.
TEST_F(BayarTagihanUji, AmountsTheFileNoLongerGivesAreRefusedAndNamed) {
    pelanggan(QStringLiteral("PLG000001"), QStringLiteral("Ani"), QStringLiteral("Jl. Kenanga"));
    tagihan(QStringLiteral("202612PLG000001"), QStringLiteral("PLG000001"), QStringLiteral("12/1/2026"),
            QStringLiteral("55000"));
    // The shown total 51000 differs from the file's 55000. The fine 2500 and lateness 0 match,
    // since 12/1/2026 paid on 2026-12-20 is 0 months late, so only the total is named.
    PermintaanBayar p{QStringLiteral("PLG000001"), QStringLiteral("202612PLG000001"), QStringLiteral("60000"),
                      QDate(2026, 12, 20), TampilanBayar{QStringLiteral("51000"), QStringLiteral("2500"),
                                                         QStringLiteral("0"), QStringLiteral("R1"),
                                                         QStringLiteral("Rumah Tangga")}};
    auto r = BayarTagihan(conn(), p);
    EXPECT_EQ(r.status, StatusBayar::Berubah);
    // Amounts are printed with dot grouping; the reason ends with ": pembayaran belum disimpan."
    EXPECT_EQ(r.pesan, "Total tagihan 202612PLG000001 di file sekarang 55.000, bukan 51.000 seperti di layar: "
                       "pembayaran belum disimpan.");
    // Now the fine (2000.5) and lateness (1) differ too. Each differing value is joined with "; "
    // in the order total, fine, lateness, and decimals print with a comma.
    p.tampil = TampilanBayar{QStringLiteral("51000"), QStringLiteral("2000.5"), QStringLiteral("1"),
                             QStringLiteral("R1"), QStringLiteral("Rumah Tangga")};
    r = BayarTagihan(conn(), p);
    EXPECT_EQ(r.pesan, "Total tagihan 202612PLG000001 di file sekarang 55.000, bukan 51.000 seperti di layar; "
                       "denda per bulan golongan R1 di file sekarang 2.500, bukan 2.000,5 seperti di layar; "
                       "keterlambatan tagihan 202612PLG000001 di file sekarang 0 bulan, bukan 1 bulan seperti di "
                       "layar: pembayaran belum disimpan.");
    // A payment asked at changed amounts leaves the bill unpaid and adds no payment row.
    EXPECT_EQ(kolom("MasterTagihan", "Status", "Kode", "202612PLG000001").toString(), "Belum Lunas");
    EXPECT_EQ(hitung("PembayaranTagihan"), 0);
}

TEST_F(BayarTagihanUji, UnreadableBillMonthIsRefused) {
    // A month with no day and year cannot be read for lateness.
    tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"), QStringLiteral("Februari"), QStringLiteral("15000"));
    const auto r = BayarTagihan(conn(), minta(QStringLiteral("202402P001"), QStringLiteral("99999")));
    EXPECT_EQ(r.status, StatusBayar::Ditolak);
    // Only the start is fixed; the message may go on after the constant.
    EXPECT_TRUE(r.pesan.startsWith(kPesanBulanTakTerbaca));
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 0);
}

TEST_F(BayarTagihanUji, PayingTwiceIsRefused) {
    tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"), QStringLiteral("2/1/2024"), QStringLiteral("15000"));
    ASSERT_EQ(BayarTagihan(conn(), minta(QStringLiteral("202402P001"), QStringLiteral("30000"))).status,
              StatusBayar::Lunas);
    // The bill is now Lunas, so it is refused like any bill that is not the customer's unpaid one.
    const auto r = BayarTagihan(conn(), minta(QStringLiteral("202402P001"), QStringLiteral("30000")));
    EXPECT_EQ(r.status, StatusBayar::Ditolak);
    EXPECT_EQ(r.pesan, kPesanTagihanBukanMilik);
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 1);
}

TEST_F(BayarTagihanUji, AnExistingPaymentRowWithTheBillCodeLeavesTheBillUnpaid) {
    const qint64 id = tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"), QStringLiteral("2/1/2024"),
                              QStringLiteral("15000"));
    // A payment row already carrying the bill's code as Faktur blocks the payment.
    jalan(QStringLiteral("INSERT INTO PembayaranTagihan (Faktur) VALUES ('202402P001')"));
    const auto r = BayarTagihan(conn(), minta(QStringLiteral("202402P001"), QStringLiteral("30000")));
    EXPECT_EQ(r.status, StatusBayar::Ditolak);
    EXPECT_EQ(r.pesan, kPesanSudahTercatat);
    EXPECT_EQ(kolom("MasterTagihan", "Status", "rowid", id).toString(), "Belum Lunas");
}

TEST_F(BayarTagihanUji, AForcedFailureLeavesBothTablesUnchanged) {
    const qint64 id = tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"), QStringLiteral("2/1/2024"),
                              QStringLiteral("15000"));
    // The trigger makes the payment insert abort after the checks pass.
    jalan(QStringLiteral("CREATE TRIGGER tolak BEFORE INSERT ON PembayaranTagihan "
                         "BEGIN SELECT RAISE(ABORT, 'ditolak'); END"));
    const auto r = BayarTagihan(conn(), minta(QStringLiteral("202402P001"), QStringLiteral("30000")));
    EXPECT_EQ(r.status, StatusBayar::Gagal);
    EXPECT_TRUE(r.pesan.startsWith(kPesanGagalSimpan));
    // Status, payment date and Total all keep their inserted values, so the bill update does not
    // outlive the failed insert.
    EXPECT_EQ(kolom("MasterTagihan", "Status", "rowid", id).toString(), "Belum Lunas");
    EXPECT_TRUE(kolom("MasterTagihan", "TanggalPembayaran", "rowid", id).isNull());
    EXPECT_EQ(kolom("MasterTagihan", "Total", "rowid", id).toString(), "15000");
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 0);
}

// A customer that cannot be read is a failure with its reason, not "no
// customer".
TEST_F(BayarTagihanUji, ACustomerThatCannotBeReadIsAFailureWithItsReason) {
    const qint64 id = tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"), QStringLiteral("2/1/2024"),
                              QStringLiteral("15000"));
    // With the customer table renamed, reading the customer errors rather than finding no row.
    jalan(QStringLiteral("ALTER TABLE MasterPelanggan RENAME TO MasterPelangganLain"));
    const auto r = BayarTagihan(conn(), minta(QStringLiteral("202402P001"), QStringLiteral("30000")));
    EXPECT_EQ(r.status, StatusBayar::Gagal);
    EXPECT_TRUE(r.pesan.startsWith(kPesanGagalSimpan)) << r.pesan.toStdString();
    // The reason carries the database's error naming the missing table.
    EXPECT_TRUE(r.pesan.contains("MasterPelanggan")) << r.pesan.toStdString();
    EXPECT_EQ(kolom("MasterTagihan", "Status", "rowid", id).toString(), "Belum Lunas");
    EXPECT_EQ(hitung(QStringLiteral("PembayaranTagihan")), 0);
}

TEST_F(BayarTagihanUji, ALongAddressIsCopiedAsItsFirst250Characters) {
    // 300 characters, longer than the 250 the payment row keeps.
    const QString alamat = QString(300, u'a');
    jalan(QStringLiteral("UPDATE MasterPelanggan SET Alamat = ? WHERE Kode = 'P001'"), {alamat});
    tagihan(QStringLiteral("202402P001"), QStringLiteral("P001"), QStringLiteral("2/1/2024"), QStringLiteral("15000"));
    const auto r = BayarTagihan(conn(), minta(QStringLiteral("202402P001"), QStringLiteral("30000")));
    ASSERT_EQ(r.status, StatusBayar::Lunas) << r.pesan.toStdString();
    // Only the payment row's copy is cut; the check reads that column.
    EXPECT_EQ(kolom("PembayaranTagihan", "MasterPelangganAlamat", "Faktur", "202402P001").toString(),
              alamat.left(250));
}

}  // namespace
}  // namespace vandrel::test
