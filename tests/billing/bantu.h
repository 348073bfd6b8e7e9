#pragma once
// A keyed database in a temporary program folder with the repaired tables,
// a tariff class and a customer, for the billing tests; and what the tests
// of the meter entry screens share.
#include "masters/families/formpilihpelanggan.h"
#include "masters/families/layarbernama.h"
#include "platform/cetakrekam.h"
#include "platform/db.h"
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

namespace vandrel::test {

class DbTagihan {
public:
    DbTagihan();
    ~DbTagihan();
    TempHome home;
    db::Conn& conn() const;

    void golongan(const QString& kode, const QStringList& nilai);  // Nama, Meter1..4, Harga1..5, Beban, Sumbangan
    // Class G1 named `nama`: bounds 10, 20, 30, 40; prices 1000, 1500, 2000,
    // 2500, 3000; Beban 5000, Sumbangan 1000.
    void golonganG1(const QString& nama);
    void pelanggan(const QString& kode, const QString& nama, const QString& alamat, const QString& golongan,
                   const QString& meter);
    // One column of every row of a query ("<null>" for Null).
    QStringList kolom(const QString& sql, const QVariantList& param = {}) const;
    QString satu(const QString& sql, const QVariantList& param = {}) const;
};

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

    FixedClock jam{QDateTime(QDate(2024, 8, 15), QTime(9, 30))};
    DbTagihan db;
    ScriptedPesan pesan;
    cetak::PerekamCetak printer;
    RegisterPalsu daftar;
    std::unique_ptr<Layar> layar;
};

}  // namespace vandrel::test
