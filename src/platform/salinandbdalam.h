#pragma once
// What the files of the search copies share with each other (see
// salinandb.h): a copy, the SQL functions' entry points, the read
// statement and the order values of a row.
#include "platform/salinandb.h"

#include "platform/catatanubah.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace vandrel::db::detail {

struct SalinanDb::Salinan {
    std::string tabel;
    QByteArray sqlBaca;  // rowid and text of the rows from a rowid on
    sqlite3_stmt* baca = nullptr;      // on the connection
    sqlite3_stmt* bacaLain = nullptr;  // on the second connection
    sqlite3_stmt* ada = nullptr;       // whether a rowid is in the table, on the connection
    // The last entry of the log the rows kept are known to follow (nothing:
    // unknown, the copy starts again when another connection commits).
    std::optional<catatan::Entri> catatan;
    // Whether the table's rows are logged, as seen under the schema
    // version `skemaCatatan`.
    bool dicatat = false;
    qint64 skemaCatatan = -1;
    int jumlahKunci = 0;  // order values read after the text (see SalinanCari::setSusunan)
    SalinanCari isi;
    explicit Salinan(std::size_t batas) : isi(batas) {}
    ~Salinan() {
        sqlite3_finalize(baca);
        sqlite3_finalize(bacaLain);
        sqlite3_finalize(ada);
    }
    void kosongkan() {
        isi.kosongkan();
        catatan.reset();
    }
};

struct SalinanDb::Panggilan {
    static void fungsiCari(sqlite3_context* ctx, int, sqlite3_value** a);
    static void fungsiUrut(sqlite3_context* ctx, int n, sqlite3_value** a);
    static Salinan* salinanDari(sqlite3_context* ctx, sqlite3_value* nama);
    static bool polaSah(sqlite3_context* ctx, sqlite3_value* teks);
};

// The read statement of a copy on the connection `db`, prepared once.
sqlite3_stmt* pernyataanBaca(sqlite3* db, const QByteArray& sql, sqlite3_stmt*& st);

// A value appended to a row's packed order values as the file holds it.
void tambahKunci(std::string& k, sqlite3_value* v);

}  // namespace vandrel::db::detail
