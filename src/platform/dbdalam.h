#pragma once
// What the connection (db.cpp) gives the units beside it that work on its
// SQLite handle: the log of changed rows, the search copies, LIKE.
#include "platform/db.h"

#include <QByteArray>

#include <optional>

struct sqlite3;

namespace vandrel::db::detail {

// objekSkema (db.h) on a handle.
std::optional<ObjekSkema> objekSkema(sqlite3* db, const char* jenis, const QByteArray& nama);

}  // namespace vandrel::db::detail
