#pragma once
// What the tests of the meter entry screens share (over the billing tests'
// database, dbtagihan.h).
#include "dbtagihan.h"
#include "core/koneksi.h"
#include "masters/families/formpilihpelanggan.h"
#include "masters/families/layarbernama.h"
#include "platform/cetakrekam.h"
#include "platform/db.h"
#include "registerpalsu.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

namespace vandrel::test {

// How another program changes the database under an open screen: by a
// connection of its own, or by a changed copy moved over the file (a backup
// put back with mv).
enum class UbahanFile { KoneksiLain, FileDiganti };
inline std::string namaUbahan(const ::testing::TestParamInfo<UbahanFile>& info) {
    return info.param == UbahanFile::KoneksiLain ? "AnotherConnection" : "FileMovedOver";
}

// A meter entry screen `Layar` (CcMeterInputAdd, CcMeterInput) opened over
// the database on 15 August 2024, with scripted message boxes, the printer
// recorder and a bills register of the test's own, found by name as the
// program finds the real one.
// A test's SetUp fills the database first, then calls this SetUp.
template <class Layar>
class UjiMeterInput : public ::testing::Test {
protected:
    void SetUp() override {
        masters::setPencariLayar([this](const QString& nama) -> QWidget* {
            return nama == QLatin1String("CcMasterTagihan") ? &daftar : nullptr;
        });
        buka();
    }
    void TearDown() override {
        layar.reset();
        masters::setPencariLayar({});
    }
    // Opens the screen afresh.
    void buka() {
        layar.reset();
        layar = std::make_unique<Layar>();
        layar->show();
    }
    // A column of the bill with this Kode.
    QString tagihan(const QString& kolom, const QString& kode = QStringLiteral("202408P0001")) {
        return db.satu(QStringLiteral("SELECT %1 FROM MasterTagihan WHERE Kode = ?").arg(kolom), {kode});
    }
    QString jumlahTagihan() { return db.satu(QStringLiteral("SELECT count(*) FROM MasterTagihan")); }
    // Opens the screen's customer picker (object name `nama`), which blocks
    // the screen; runs `selama` while it is open; picks the customer found by
    // "Mawar" (P0001): the picker goes, the screen is enabled again with the
    // code written and the focus in the reading box.
    void pilihMawar(const QString& nama, const std::function<void()>& selama = {}) {
        QTest::mouseClick(layar->CmdPelangganCari, Qt::LeftButton);
        QPointer<masters::FormPilihPelanggan> p = layar->pemilih();
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(p->objectName(), nama);
        EXPECT_FALSE(layar->isEnabled());
        if (selama) selama();
        p->TxtCari->setText(QStringLiteral("Mawar"));
        p->LakukanPencarian();
        QTest::keyClick(p->LV1, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.isNull());
        EXPECT_TRUE(layar->isEnabled());
        EXPECT_EQ(layar->TxtPelangganKode->text(), QStringLiteral("P0001"));
        EXPECT_EQ(layar->focusWidget(), layar->TxtMeterBaru);
    }
    // The customer's meter position.
    QString meter(const QString& kode) {
        return db.satu(QStringLiteral("SELECT Meter FROM MasterPelanggan WHERE Kode = ?"), {kode});
    }
    using Ubahan = UbahanFile;
    void ubahDiFile(Ubahan cara, const QStringList& sql) {
        const QString path = db.conn().path();
        const QString sandi = BacaKunciDatabase(KunciPercobaan(1, path)).value_or(QString());
        if (cara == Ubahan::FileDiganti) {
            ASSERT_TRUE(test::gantiDenganSalinan(path, sandi, sql));
            return;
        }
        db::Conn lain;
        ASSERT_TRUE(lain.buka(path, sandi)) << lain.error().toStdString();
        for (const QString& s : sql) ASSERT_TRUE(lain.exec(s)) << lain.error().toStdString();
    }
    // What another program changes in the tests of a reading saved against
    // the file's position: customer P0001's meter from 1200 to 2000, its
    // name, and the first price of its class G1.
    static QStringList ubahanPelanggan() {
        return {QStringLiteral("UPDATE MasterPelanggan SET Meter = '2000', Nama = 'Budi Pindah' WHERE Kode = 'P0001'"),
                QStringLiteral("UPDATE MasterGolongan SET Harga1 = '1100' WHERE Kode = 'G1'")};
    }
    // The message of the first SIMPAN after ubahanPelanggan().
    static QString pesanUbahan(Ubahan cara) {
        return cara == Ubahan::KoneksiLain
                   ? QStringLiteral("Meter pelanggan P0001 di file sekarang 2000, bukan 1200 seperti di layar; "
                                    "harga level 1 golongan G1 di file sekarang 1100, bukan 1000 seperti di layar: "
                                    "tagihan belum disimpan. Data pelanggan sekarang dibaca ulang dari file; periksa "
                                    "lalu simpan lagi.")
                   : QStringLiteral("Tagihan gagal disimpan:\nFile database sudah diganti "
                                    "dengan file lain: data belum disimpan. Data sekarang dibaca dari file yang baru; "
                                    "periksa lalu simpan lagi.");
    }

    // After the first SIMPAN that ubahanPelanggan() refused: the customer
    // shown as the file holds it, the typed reading kept, the volume computed
    // for display at once, the focus in the reading box.
    void periksaPelangganDariFile() {
        EXPECT_EQ(jumlahTagihan(), "0");
        EXPECT_EQ(meter("P0001"), "2000");
        EXPECT_EQ(layar->TxtMeterLama->text(), "2000");
        EXPECT_EQ(layar->TxtPelangganNama->text(), "Budi Pindah");
        EXPECT_EQ(layar->TxtHarga[0]->text(), "1100");
        EXPECT_EQ(layar->TxtPelangganKode->text(), "P0001");
        EXPECT_EQ(layar->TxtMeterBaru->text(), "2100");
        EXPECT_EQ(layar->TxtVolume->text(), "100");
        EXPECT_EQ(layar->focusWidget(), layar->TxtMeterBaru);
    }
    // After the next SIMPAN: one bill from the file's position, and the
    // customer's meter at its new reading.
    void periksaTagihanDariFile(const QString& total) {
        EXPECT_EQ(tagihan("MeterLama"), "2000");
        EXPECT_EQ(tagihan("MeterBaru"), "2100");
        EXPECT_EQ(tagihan("Volume"), "100");
        EXPECT_EQ(tagihan("PelangganNama"), "Budi Pindah");
        EXPECT_EQ(tagihan("Harga1"), "1100");
        EXPECT_EQ(tagihan("Total"), total);
        EXPECT_EQ(meter("P0001"), "2100");
        EXPECT_EQ(jumlahTagihan(), "1");
    }

    FixedClock jam{QDateTime(QDate(2024, 8, 15), QTime(9, 30))};
    DbTagihan db;
    ScriptedPesan pesan;
    cetak::PerekamCetak printer;
    RegisterPalsu daftar;
    std::unique_ptr<Layar> layar;
};

}  // namespace vandrel::test
