#pragma once
// A fresh keyed database with every table, in a temporary program folder,
// connected as the shared connection, with no user signed in. Header only:
// a test that uses it links the core library.
#include "core/global.h"
#include "core/koneksi.h"
#include "core/startup.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace vandrel::test {

class BasisDataUji : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = home_.file(QStringLiteral("vandrel.db"));
        QString e;
        ASSERT_TRUE(BuatDatabaseBaru(path_, &e)) << e.toStdString();
        ModVariableGlobal::LokasiDatabase = path_;
        ModVariableGlobal::UserAktif.clear();
        ASSERT_TRUE(Koneksi());
    }
    void TearDown() override {
        ModVariableGlobal::Conn = std::make_shared<db::Conn>();
        ModVariableGlobal::LokasiDatabase.clear();
        ModVariableGlobal::UserAktif.clear();
    }
    db::Conn& conn() { return ModVariableGlobal::KoneksiDb(); }
    // Runs one statement that must succeed.
    void jalan(const QString& sql, const QVariantList& p = {}) {
        ASSERT_TRUE(conn().exec(sql, p)) << sql.toStdString() << ": " << conn().error().toStdString();
    }
    qint64 hitung(const QString& tabel) {
        return conn().scalar(QStringLiteral("SELECT count(*) FROM ") + tabel)->toLongLong();
    }

    TempHome home_;
    QString path_;
};

}  // namespace vandrel::test
