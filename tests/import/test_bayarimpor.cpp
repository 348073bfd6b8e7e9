// A bill brought in by the import, its month written in another form than
// meter entry writes, is paid at the counter and its receipt names the month.
#include "../core/db_support.h"
#include "../payment/fixture.h"
#include "import/impor.h"
#include "payment/bayartagihan.h"
#include "payment/struk.h"
#include "platform/bukukerja.h"

#include <gtest/gtest.h>

using namespace vandrel;

namespace {

// One sheet row of the bill import: these columns filled, the rest blank.
bukukerja::Tabel lembarTagihan(const std::vector<std::pair<QString, QString>>& isi) {
    // Builds one data row under the bill member's sheet columns: each column title takes the value
    // paired with it in isi, or a blank; when a title is paired twice, the last pair wins.
    const import::Anggota& a = import::AnggotaTagihan();
    bukukerja::Tabel t;
    // The header comes from kolomLembar while the cells follow judulKolom, so a cell lands under
    // its own column only when both lists have the same order and length.
    t.kolom = a.kolomLembar();
    for (const QString& judul : a.judulKolom()) {
        QString v;
        for (const auto& [k, nilai] : isi)
            if (k == judul) v = nilai;
        t.tambahSel(v.toStdString());
    }
    // selesaiBaris closes the row after every column has a cell, blank ones included.
    t.selesaiBaris();
    return t;
}

// Parameterised by the BulanTagihan text; each run gets its own database through DbHome.
class BayarTagihanImpor : public ::testing::TestWithParam<const char*> {
protected:
    test::DbHome db;
    db::Conn& c() { return db.conn(); }
};

}  // namespace

TEST_P(BayarTagihanImpor, PaysWithTheFineAndTheReceiptNamesTheMonth) {
    // The class carries a fine of 1000 per late month, which the payment below multiplies.
    ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO MasterGolongan (Kode, Nama, Denda) VALUES ('R1', 'Rumah', '1000')")));
    ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO MasterPelanggan (Kode, Nama, Alamat, Golongan) "
                                        "VALUES ('P0001', 'Budi', 'Jl. Mawar 1', 'R1')")));
    const QString bulan = QString::fromUtf8(GetParam());
    const import::HasilImpor h = import::Impor(
        c(), import::AnggotaTagihan(), QStringLiteral("NORMAL"),
        lembarTagihan({{"Faktur", "202411P0001"}, {"BulanTagihan", bulan}, {"Bulan", "November"},
                       {"Tahun", "2024"}, {"Total", "50000"}, {"Status", "Belum Lunas"},
                       {"PelangganKode", "P0001"}, {"PelangganNama", "Budi"}}));
    ASSERT_TRUE(h.ok) << h.teks().toStdString();
    // The month is stored as given, only trimmed; the import does not rewrite its form.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT BulanTagihan FROM MasterTagihan"))->toString(), bulan.trimmed());

    // Paid on 10 January 2025: two months late, a fine of 2 × 1000.
    const payment::HasilBayar r = payment::BayarTagihan(
        c(), {QStringLiteral("P0001"), QStringLiteral("202411P0001"), QStringLiteral("60000"), QDate(2025, 1, 10)});
    // Due 52000 = 50000 + 2000 fine; 60000 paid leaves 8000 change.
    ASSERT_EQ(r.status, payment::StatusBayar::Lunas) << r.pesan.toStdString();
    EXPECT_EQ(r.hitung.terlambat, "2");
    EXPECT_EQ(r.hitung.denda, "2000");
    EXPECT_EQ(r.hitung.total, "52000");
    EXPECT_EQ(r.hitung.kembali, "8000");

    const auto tagihan = payment::BacaTagihanStruk(c(), r.tagihanRowid);
    ASSERT_TRUE(tagihan.has_value());
    // The receipt is built from the bill read back by its rowid, a fixed "7", and the late months
    // and fine just computed. Its month line must read NOVEMBER 2024 whatever form the import
    // stored.
    const test::Cetakan struk = test::Mainkan(
        payment::BuatStruk({std::nullopt, tagihan, QStringLiteral("7"), r.hitung.terlambat, r.hitung.denda}));
    EXPECT_TRUE(struk.baris.contains(QStringLiteral("Bulan    : NOVEMBER 2024"))) << struk.baris.join(u'\n').toStdString();
}

// Every form names 1 November 2024, so each run must give the same fine and the same receipt line.
INSTANTIATE_TEST_SUITE_P(BentukBulan, BayarTagihanImpor,
                         ::testing::Values("2024-11-01", "11/1/24", "1-Nov-2024", "Nov 1, 2024",
                                           "2024-11-01 00:00:00", "11/1/2024"));

// A month that no form reads is refused as before, and nothing is paid.
TEST(BayarTagihanImporDitolak, AMonthThatIsNoDateIsRefused) {
    test::DbHome db;
    ASSERT_TRUE(db.conn().exec(QStringLiteral("INSERT INTO MasterPelanggan (Kode, Nama) VALUES ('P0001', 'Budi')")));
    const import::HasilImpor h = import::Impor(
        db.conn(), import::AnggotaTagihan(), QStringLiteral("NORMAL"),
        lembarTagihan({{"Faktur", "202411P0001"}, {"BulanTagihan", "November"}, {"Total", "50000"},
                       {"Status", "Belum Lunas"}, {"PelangganKode", "P0001"}}));
    // The import accepts a month that is no date; the refusal comes only at payment.
    ASSERT_TRUE(h.ok) << h.teks().toStdString();
    const payment::HasilBayar r = payment::BayarTagihan(
        db.conn(), {QStringLiteral("P0001"), QStringLiteral("202411P0001"), QStringLiteral("60000"), QDate(2025, 1, 10)});
    // A refused payment leaves the bill unpaid, and its message names the month text that could
    // not be read.
    EXPECT_EQ(r.status, payment::StatusBayar::Ditolak);
    EXPECT_EQ(r.pesan, payment::kPesanBulanTakTerbaca + QStringLiteral("November"));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT Status FROM MasterTagihan"))->toString(), "Belum Lunas");
}
