// The road of an operator through the whole program, and the same road with
// the database failing under the bill save and the payment save.
#include "jalan.h"

#include "billing/ccmeterinputadd.h"
#include "controls/widgets/glossbutton.h"
#include "payment/cctagihanbayar.h"
#include "shell/admin/ffdbhapus.h"
#include "shell/daftarlayar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace vandrel::test {
namespace {

class JalanUtama : public Jalan {};

TEST_F(JalanUtama, FromAnEmptyDatabaseToPaidBills) {
    ASSERT_NO_FATAL_FAILURE(mulaiDanMasuk());
    ASSERT_NO_FATAL_FAILURE(isiWilayah());
    ASSERT_NO_FATAL_FAILURE(isiGolongan());
    ASSERT_NO_FATAL_FAILURE(isiPelanggan());
    ASSERT_NO_FATAL_FAILURE(inputMeter());
    ASSERT_NO_FATAL_FAILURE(periksaDaftarTagihan());
    ASSERT_NO_FATAL_FAILURE(bayarTagihan());
    ASSERT_NO_FATAL_FAILURE(periksaDaftarBayar());
    ASSERT_NO_FATAL_FAILURE(kosongkanPembayaran());
}

// The faults are those of the connection the screens use: it turns
// read-only (query_only), or a trigger makes one write of the save fail,
// either the first one or one after a row was already written.
class JalanGangguan : public Jalan {
protected:
    void jalankan(const QString& sql) { ASSERT_TRUE(koneksi().exec(sql)) << koneksi().error().toStdString(); }
    // Clicks SIMPAN of `layar` expecting one message naming `alasan`.
    void simpanGagal(GlossButton* simpan, const QString& alasan) {
        pesan->clear();
        klik(simpan);
        ASSERT_EQ(pesan->shown().size(), 1u) << pesan->texts().join('|').toStdString();
        EXPECT_TRUE(pesan->last().teks.contains(alasan)) << pesan->last().teks.toStdString();
        EXPECT_TRUE(simpan->isEnabled());
    }
};

TEST_F(JalanGangguan, ABillAndAPaymentThatCannotBeWrittenLeaveNothingHalfDone) {
    ASSERT_NO_FATAL_FAILURE(mulaiDanMasuk());
    ASSERT_NO_FATAL_FAILURE(isiWilayah());
    ASSERT_NO_FATAL_FAILURE(isiGolongan());
    ASSERT_NO_FATAL_FAILURE(isiPelanggan());

    ASSERT_NO_FATAL_FAILURE(inputMeter([this] {
        auto* m = qobject_cast<billing::CcMeterInputAdd*>(DaftarLayar::cari("CcMeterInputAdd"));
        ASSERT_NE(m, nullptr);
        const QString gagal = "Tagihan tidak bisa disimpan karena database gagal";
        // The file turns read-only.
        jalankan("PRAGMA query_only = ON");
        ASSERT_NO_FATAL_FAILURE(simpanGagal(m->CmdSimpan, gagal));
        EXPECT_TRUE(pesan->last().teks.contains("File database hanya bisa dibaca")) << pesan->last().teks.toStdString();
        jalankan("PRAGMA query_only = OFF");
        tagihanBelumAda(0);
        // The bill's insert fails.
        jalankan("CREATE TRIGGER gagal BEFORE INSERT ON MasterTagihan BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
        ASSERT_NO_FATAL_FAILURE(simpanGagal(m->CmdSimpan, gagal));
        EXPECT_TRUE(pesan->last().teks.contains("disk penuh"));
        jalankan("DROP TRIGGER gagal");
        tagihanBelumAda(0);
        // The bill is written, then the customer's meter cannot be.
        jalankan("CREATE TRIGGER gagal BEFORE UPDATE ON MasterPelanggan BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
        ASSERT_NO_FATAL_FAILURE(simpanGagal(m->CmdSimpan, gagal));
        jalankan("DROP TRIGGER gagal");
        tagihanBelumAda(0);
        // The screen still holds what was typed; the register shows nothing.
        EXPECT_EQ(m->TxtPelangganKode->text(), "P0001");
        EXPECT_EQ(m->TxtMeterBaru->text(), "1245");
        EXPECT_TRUE(m->TxtMeterBaru->isEnabled());
        klik(m->CmdCetak);
        EXPECT_TRUE(printer->dokumen().empty());
        // The fault removed, the same save goes through (checked by the road).
    }));
    ASSERT_NO_FATAL_FAILURE(periksaDaftarTagihan());

    ASSERT_NO_FATAL_FAILURE(bayarTagihan([this] {
        auto* b = qobject_cast<bayar::CcTagihanBayar*>(DaftarLayar::cari("CcTagihanBayar"));
        ASSERT_NE(b, nullptr);
        jalankan("PRAGMA query_only = ON");
        ASSERT_NO_FATAL_FAILURE(simpanGagal(b->CmdSimpan, "File database hanya bisa dibaca"));
        EXPECT_TRUE(pesan->last().teks.startsWith("Pembayaran gagal disimpan:\n")) << pesan->last().teks.toStdString();
        jalankan("PRAGMA query_only = OFF");
        tagihanBelumLunas("P0001");
        // The bill row is updated, then the payment row cannot be inserted.
        jalankan("CREATE TRIGGER gagal BEFORE INSERT ON PembayaranTagihan BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
        ASSERT_NO_FATAL_FAILURE(simpanGagal(b->CmdSimpan, "disk penuh"));
        jalankan("DROP TRIGGER gagal");
        tagihanBelumLunas("P0001");
        EXPECT_EQ(b->TxtStatus->text(), "STATUS");
        EXPECT_EQ(b->TxtPembayaran->text(), "100000");
        EXPECT_EQ(b->TxtTagihanKode->currentText(), "202408P0001");
    }));
    ASSERT_NO_FATAL_FAILURE(periksaDaftarBayar());

    // Emptying a table of a read-only file keeps every row and says why.
    ASSERT_NO_FATAL_FAILURE(kosongkanPembayaran([this](FfDbHapus* h) {
        jalankan("PRAGMA query_only = ON");
        pesan->clear();
        pesan->jawab(PesanJawab::Yes);
        klik(h->CmdTabel("PembayaranTagihan"));
        ASSERT_EQ(pesan->shown().size(), 2u) << pesan->texts().join('|').toStdString();
        EXPECT_TRUE(pesan->last().teks.contains("File database hanya bisa dibaca")) << pesan->last().teks.toStdString();
        EXPECT_EQ(satu("SELECT count(*) FROM PembayaranTagihan"), "3");
        EXPECT_TRUE(h->CmdTabel("PembayaranTagihan")->isEnabled());
        jalankan("PRAGMA query_only = OFF");
    }));
}

}  // namespace
}  // namespace vandrel::test
