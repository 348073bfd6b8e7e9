/*
 * Replaces SQLite's like function on a connection with one matched by PolaSuka. Each of the two
 * forms, with and without an escape, owns its own Suka cache, which hapusSuka frees. fungsiSuka
 * compiles a pattern only when the pattern text or escape character changes. It then lowercases
 * the text into a reused buffer and asks the compiled pattern for a match.
 */
#include "platform/suka.h"

#include "platform/polasuka.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace vandrel::db::detail {

namespace {

// The pattern matched last (a query asks with one pattern for every row),
// and a text in lower case (reused).
struct Suka {
    std::string pola;
    std::uint32_t escape = 0;
    std::optional<PolaSuka> cocok;
    std::string teks;
};

void fungsiSuka(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    auto& s = *static_cast<Suka*>(sqlite3_user_data(ctx));
    const auto* pola = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
    const auto* teks = reinterpret_cast<const char*>(sqlite3_value_text(a[1]));
    const int nPola = sqlite3_value_bytes(a[0]);
    // With -1, sqlite3_limit only reads the connection's pattern-length limit; longer patterns
    // fail with SQLite's own message.
    if (nPola > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    std::uint32_t escape = 0;
    // The escape is checked before the NULL test on pattern and text, so a bad escape raises an
    // error even then.
    if (argc == 3) {
        const auto* e = reinterpret_cast<const char*>(sqlite3_value_text(a[2]));
        // Returning without setting a result gives SQL NULL.
        if (!e) return;  // NULL
        const std::optional<std::uint32_t> c = satuHuruf(e);
        if (!c) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = *c;
    }
    if (!pola || !teks) return;  // NULL
    const std::string_view p(pola, static_cast<std::size_t>(nPola));
    if (!s.cocok || s.escape != escape || s.pola != p) {
        s.cocok = PolaSuka::utuh(p, escape);
        s.pola = p;
        s.escape = escape;
    }
    s.teks.assign(teks, static_cast<std::size_t>(sqlite3_value_bytes(a[1])));
    for (char& c : s.teks) c = kecil(c);
    sqlite3_result_int(ctx, s.cocok->cocok(s.teks) ? 1 : 0);
}

void hapusSuka(void* p) { delete static_cast<Suka*>(p); }

}  // namespace

void pasangSuka(sqlite3* db) {
    // One for each form (each keeps the pattern it matched last).
    for (const int n : {2, 3})
        sqlite3_create_function_v2(db, "like", n, SQLITE_UTF8 | SQLITE_DETERMINISTIC, new Suka, fungsiSuka, nullptr,
                                   nullptr, hapusSuka);
}

}  // namespace vandrel::db::detail
