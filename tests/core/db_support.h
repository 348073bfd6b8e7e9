#pragma once
// A program folder in a temporary place with a database file in it.
#include "core/global.h"
#include "core/koneksi.h"
#include "core/startup.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace vandrel::test {

struct DbHome {
    TempHome home;
    QString path;
    // With `tabel` the file gets every table; else it stays empty.
    explicit DbHome(const QString& nama = QStringLiteral("data.accdb"), bool tabel = true) {
        path = home.file(nama);
        if (tabel) {
            QString e;
            EXPECT_TRUE(BuatDatabaseBaru(path, &e)) << e.toStdString();
        } else {
            const auto k = BacaKunciDatabase(KunciPercobaan(1, path));
            EXPECT_TRUE(k.has_value());
            EXPECT_TRUE(db::Conn::buat(path, *k));
        }
        ModVariableGlobal::LokasiDatabase = path;
        EXPECT_TRUE(Koneksi()) << ModVariableGlobal::Conn->error().toStdString();
    }
    ~DbHome() {
        ModVariableGlobal::Conn = std::make_shared<db::Conn>();
        ModVariableGlobal::LokasiDatabase.clear();
    }
    db::Conn& conn() { return *ModVariableGlobal::Conn; }
};

}  // namespace vandrel::test
