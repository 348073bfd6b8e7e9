// The road of an operator through the whole program, and the same road with
// the database failing under the bill save and the payment save.
#include "jalan.h"
#include "tunggu.h"

#include "billing/ccmeterinputadd.h"
#include "bukubantu.h"
#include "controls/widgets/glossbutton.h"
#include "core/koneksi.h"
#include "import/formimport.h"
#include "testsupport.h"
#include "masters/families/formdaftar.h"
#include "masters/families/formisian.h"
#include "payment/ccpembayarantagihan.h"
#include "payment/cctagihanbayar.h"
#include "shell/admin/ffdbhapus.h"
#include "shell/daftarlayar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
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
    ASSERT_NO_FATAL_FAILURE(bulanKedua());
    ASSERT_NO_FATAL_FAILURE(gantiPasswordDanMasukLagi());
}

// The faults are those of the connection the screens use: it turns
// read-only (query_only), another program holds the file's write lock, or a
// trigger makes one write of a save fail, either the first one or one after
// a row was already written.
class JalanGangguan : public Jalan {
protected:
    // Another program's connection on the same file, holding its write lock
    // until it is dropped.
    std::shared_ptr<db::Conn> kunciProgramLain() {
        const std::shared_ptr<db::Conn> milikLayar = ModVariableGlobal::Conn;
        // A connection of its own: a reconnection would keep the screens' one.
        ModVariableGlobal::Conn = std::make_shared<db::Conn>();
        EXPECT_TRUE(Koneksi());
        std::shared_ptr<db::Conn> lain = ModVariableGlobal::Conn;
        ModVariableGlobal::Conn = milikLayar;
        EXPECT_TRUE(lain->exec("BEGIN IMMEDIATE")) << lain->error().toStdString();
        return lain;
    }

    // The payment record form and the bill edit form on a read-only file say
    // why and stay open.
    void rekamHanyaBaca() {
        auto* reg = qobject_cast<payment::CcPembayaranTagihan*>(daftar("CcPembayaranTagihan"));
        ASSERT_NE(reg, nullptr);
        reg->LV1->selectRow(0);
        klik(reg->CmdRubah);
        QPointer<payment::CcPembayaranTagihanInput> r = reg->rekam();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->txtFaktur->text(), "202408P0001");
        jalankan("PRAGMA query_only = ON");
        pesan->clear();
        klik(r->CmdSimpanEdit);
        ASSERT_EQ(pesan->shown().size(), 1u);
        EXPECT_TRUE(pesan->last().teks.startsWith("Data gagal disimpan:")) << pesan->last().teks.toStdString();
        EXPECT_TRUE(pesan->last().teks.endsWith("File database hanya bisa dibaca")) << pesan->last().teks.toStdString();
        jalankan("PRAGMA query_only = OFF");
        if (r) r->close();

        klikRibbon("MasterTagihan");
        masters::FormDaftar* f = daftar("CcMasterTagihan");
        ASSERT_NE(f, nullptr);
        f->LV1->selectRow(0);
        klik(f->CmdRubah);
        QPointer<masters::FormIsian> i = f->isian();
        ASSERT_TRUE(i);
        jalankan("PRAGMA query_only = ON");
        pesan->clear();
        klik(i->CmdSimpanEdit);
        EXPECT_EQ(pesan->texts(), QStringList{"Data tidak tersimpan.\r\nFile database hanya bisa dibaca"});
        EXPECT_TRUE(i && i->isVisible());  // open as it was
        jalankan("PRAGMA query_only = OFF");
        if (i) i->close();
    }

    // The list screens' saves on a read-only file: an entry form, an import
    // and a delete each say why, change nothing and go through afterwards.
    void masterHanyaBaca() {
        const QString hanyaBaca = "File database hanya bisa dibaca";
        klikRibbon("MasterWilayah");
        masters::FormDaftar* f = daftar("AbMasterWilayah");
        ASSERT_NE(f, nullptr);
        // The entry form keeps what was typed.
        klik(f->CmdTambah);
        QPointer<masters::FormIsian> i = f->isian();
        ASSERT_TRUE(i);
        ketik(i->kotak("TxtKode"), "W03");
        ketik(i->kotak("TxtNama"), "Timur");
        jalankan("PRAGMA query_only = ON");
        pesan->clear();
        klik(i->CmdSimpan);
        EXPECT_EQ(pesan->texts(), QStringList{"Data tidak tersimpan.\r\n" + hanyaBaca});
        jalankan("PRAGMA query_only = OFF");
        EXPECT_EQ(satu("SELECT count(*) FROM MasterWilayah"), "2");
        ASSERT_TRUE(i);
        EXPECT_TRUE(i->isVisible());
        pesan->clear();
        klik(i->CmdSimpan);
        EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
        EXPECT_EQ(kolomModel(f, 1), QStringList({"W01", "W02", "W03"}));

        // A delete.
        f->LV1->selectRow(2);
        jalankan("PRAGMA query_only = ON");
        pesan->clear();
        pesan->jawab(PesanJawab::Yes);
        const QString info = f->TxtInformasi->text();
        klik(f->CmdHapus);
        ASSERT_EQ(pesan->shown().size(), 2u);
        EXPECT_EQ(pesan->last().teks, "Data tidak terhapus.\r\n" + hanyaBaca);
        EXPECT_EQ(f->TxtInformasi->text(), info);  // no success shown
        jalankan("PRAGMA query_only = OFF");
        EXPECT_EQ(satu("SELECT count(*) FROM MasterWilayah"), "3");
        EXPECT_EQ(kolomModel(f, 1), QStringList({"W01", "W02", "W03"}));

        // An import.
        klik(f->CmdImport);
        auto* im = qobject_cast<import::FormImport*>(DaftarLayar::cari("AbMasterWilayahImport"));
        ASSERT_NE(im, nullptr);
        const QString buku = home->file("wilayah.xlsx");
        ASSERT_TRUE(tulisXlsxTeks(buku, "Data", {{"Kode", "Nama"}, {"W04", "Barat"}, {"W03", "Timur Jauh"}}));
        dialog->jawab(buku);
        klik(im->CmdCari);
        im->cmbSheets->setCurrentIndex(0);
        emit im->cmbSheets->activated(0);
        {
            // The import writes on a connection of its own: another
            // program's write lock is what keeps it out.
            test::TungguKunciUji tunggu(200);
            const std::shared_ptr<db::Conn> lain = kunciProgramLain();
            pesan->clear();
            pesan->jawab(PesanJawab::Yes);
            klik(im->CmdProses);
            ASSERT_TRUE(test::Tunggu([&] { return !im->mengimpor(); }, "the import"));
            ASSERT_EQ(pesan->shown().size(), 2u);
            EXPECT_TRUE(pesan->last().teks.startsWith("Database tidak dapat ditulis:\r\n")) << pesan->last().teks.toStdString();
            EXPECT_TRUE(pesan->last().teks.contains("dikunci")) << pesan->last().teks.toStdString();
            EXPECT_TRUE(lain->exec("ROLLBACK"));
        }
        EXPECT_EQ(satu("SELECT group_concat(Kode || '=' || Nama, ',') FROM MasterWilayah"), "W02=Selatan,W01=Utara,W03=Timur");
        pesan->clear();
        pesan->jawab(PesanJawab::Yes);
        klik(im->CmdProses);
        ASSERT_TRUE(test::Tunggu([&] { return !im->mengimpor(); }, "the import"));
        EXPECT_EQ(pesan->last().teks, "Import sudah dilakukan    ");
        EXPECT_EQ(satu("SELECT group_concat(Kode || '=' || Nama, ',') FROM MasterWilayah"),
                  "W02=Selatan,W01=Utara,W03=Timur Jauh,W04=Barat");  // W03 matched by its code
        klik(im->CmdKeluar);
    }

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
    ASSERT_NO_FATAL_FAILURE(masterHanyaBaca());

    ASSERT_NO_FATAL_FAILURE(inputMeter([this] {
        auto* m = qobject_cast<billing::CcMeterInputAdd*>(DaftarLayar::cari("CcMeterInputAdd"));
        ASSERT_NE(m, nullptr);
        const QString gagal = "Tagihan gagal disimpan";
        // The file turns read-only.
        jalankan("PRAGMA query_only = ON");
        ASSERT_NO_FATAL_FAILURE(simpanGagal(m->CmdSimpan, gagal));
        EXPECT_TRUE(pesan->last().teks.contains("File database hanya bisa dibaca")) << pesan->last().teks.toStdString();
        jalankan("PRAGMA query_only = OFF");
        tagihanBelumAda(0);
        // Another program holds the file's write lock.
        {
            const auto lain = kunciProgramLain();
            ASSERT_NO_FATAL_FAILURE(simpanGagal(m->CmdSimpan, "File database sedang dikunci oleh program lain"));
            EXPECT_TRUE(lain->exec("ROLLBACK"));
        }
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
        auto* b = qobject_cast<payment::CcTagihanBayar*>(DaftarLayar::cari("CcTagihanBayar"));
        ASSERT_NE(b, nullptr);
        jalankan("PRAGMA query_only = ON");
        ASSERT_NO_FATAL_FAILURE(simpanGagal(b->CmdSimpan, "File database hanya bisa dibaca"));
        EXPECT_TRUE(pesan->last().teks.startsWith("Pembayaran gagal disimpan:\n")) << pesan->last().teks.toStdString();
        jalankan("PRAGMA query_only = OFF");
        tagihanBelumLunas("P0001", "91000");
        {
            const auto lain = kunciProgramLain();
            ASSERT_NO_FATAL_FAILURE(simpanGagal(b->CmdSimpan, "File database sedang dikunci oleh program lain"));
            EXPECT_TRUE(lain->exec("ROLLBACK"));
        }
        tagihanBelumLunas("P0001", "91000");
        // The bill row is updated, then the payment row cannot be inserted.
        jalankan("CREATE TRIGGER gagal BEFORE INSERT ON PembayaranTagihan BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
        ASSERT_NO_FATAL_FAILURE(simpanGagal(b->CmdSimpan, "disk penuh"));
        jalankan("DROP TRIGGER gagal");
        tagihanBelumLunas("P0001", "91000");
        EXPECT_EQ(b->TxtStatus->text(), "STATUS");
        EXPECT_EQ(b->TxtPembayaran->text(), "100000");
        EXPECT_EQ(b->TxtTagihanKode->currentText(), "202408P0001");
    }));
    ASSERT_NO_FATAL_FAILURE(periksaDaftarBayar());
    ASSERT_NO_FATAL_FAILURE(rekamHanyaBaca());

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
