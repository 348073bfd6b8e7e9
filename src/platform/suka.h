#pragma once
// "like(pattern, text[, escape])", which "text LIKE pattern [ESCAPE e]"
// calls, on a connection: SQLite's own LIKE (its answers, its NULLs and its
// errors), matched by PolaSuka in time bounded by the text's length times
// the pattern's instead of SQLite's walk, exponential in the number of '%'.
// A LIKE then uses no index (SQLite keeps that for its own function), which
// none of the program's searches do: their patterns begin with '%'.
struct sqlite3;

namespace vandrel::db::detail {

// Puts the function in place of SQLite's own on `db`.
void pasangSuka(sqlite3* db);

}  // namespace vandrel::db::detail
