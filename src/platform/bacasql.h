#pragma once
// Reads of SQL text word by word, as SQLite reads its words: what a
// statement does to the savepoints of a transaction.
#include <optional>
#include <string>

namespace vandrel::db::detail {

// What a statement does to the savepoints of the connection's transaction.
struct PerintahTitik {
    enum Jenis { Lain, Buat, Lepas, BatalKe } jenis = Lain;
    std::optional<std::string> nama;  // nothing when it could not be read
};

// "SAVEPOINT nm", "RELEASE [SAVEPOINT] nm" and "ROLLBACK [TRANSACTION [nm]]
// TO [SAVEPOINT] nm"; a ROLLBACK that is not a plain one (anything but
// "ROLLBACK [TRANSACTION]") counts as a rollback to a savepoint not named.
PerintahTitik bacaPerintahTitik(const char* sql);

}  // namespace vandrel::db::detail
