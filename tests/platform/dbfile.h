#pragma once
// A new keyed database file in a temporary folder, and connections to it.
#include "platform/db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace vandrel::test {

inline const QString kPw = QStringLiteral("Rahasia-Tes-0123");

// What a connection says of another file put at its path.
inline const QString kDiganti = QStringLiteral("File database sudah diganti dengan file lain");
inline const QString kDitolak = kDiganti + QStringLiteral(": data belum disimpan. Data sekarang dibaca dari file yang "
                                                          "baru; periksa lalu simpan lagi.");

struct DbFile {
    QTemporaryDir dir;
    QString path = dir.filePath("data.db");
    DbFile() {
        QString err;
        EXPECT_TRUE(db::Conn::buat(path, kPw, &err)) << err.toStdString();
    }
    std::shared_ptr<db::Conn> buka() {
        auto c = std::make_shared<db::Conn>();
        EXPECT_TRUE(c->buka(path, kPw)) << c->error().toStdString();
        return c;
    }
};

}  // namespace vandrel::test
