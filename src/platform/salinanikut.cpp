// The copies following their file before a search reads them: the
// schema's version, this connection's own writes, and other connections'
// commits through the log of changed rows.
#include "platform/salinandbdalam.h"

#include <strings.h>

#include <algorithm>
#include <vector>

namespace vandrel::db::detail {

namespace {

// An integer PRAGMA read on the connection; -1 when it fails.
qint64 pragmaAngka(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

}  // namespace

// Another connection has committed: each copy forgets the rows the log
// names after the last entry it saw; a copy that cannot tell which rows
// moved (its table not logged, no log, the log trimmed past its entry or
// of another file, more rows changed than are worth reading one by one)
// starts again.
void SalinanDb::lupakanDariCatatan() {
    const std::optional<catatan::Entri> akhir = catatan::terakhir(db_);
    std::vector<Salinan*> ikut;
    const catatan::Entri* dari = nullptr;
    for (auto& [nama, s] : salinan_) {
        if (s->isi.jumlahBaris() == 0) continue;
        const qint64 batas = std::max<qint64>(1024, static_cast<qint64>(s->isi.jumlahBaris()) / 16);
        if (!akhir || !s->dicatat || !s->catatan || s->catatan->nomor > akhir->nomor ||
            akhir->nomor - s->catatan->nomor > batas) {
            s->kosongkan();
            continue;
        }
        ikut.push_back(s.get());
        if (!dari || s->catatan->nomor < dari->nomor) dari = &*s->catatan;
    }
    if (ikut.empty()) return;
    // Each copy's own last entry must be there with its sign.
    std::vector<char> dikenal(ikut.size());
    for (std::size_t i = 0; i < ikut.size(); ++i) dikenal[i] = ikut[i]->catatan->nomor == 0;
    const catatan::Entri awal = *dari;
    const bool utuh = catatan::bacaSejak(db_, awal, akhir->nomor, [&](const catatan::Entri& e, const char* tabel,
                                                                     qint64 baris) {
        for (std::size_t i = 0; i < ikut.size(); ++i) {
            Salinan* s = ikut[i];
            if (e.nomor == s->catatan->nomor) dikenal[i] = e == *s->catatan;
            if (e.nomor <= s->catatan->nomor || strcasecmp(tabel, s->tabel.c_str()) != 0) continue;
            if (baris < 0)
                s->isi.kosongkan();
            else
                s->isi.lupakan(baris);
        }
    });
    // Inside this connection's own transaction the log holds its entries
    // not yet committed, which a rollback would hand to the next writer:
    // the mark moves only outside one (the entries are then read again).
    const bool majukan = sqlite3_get_autocommit(db_) != 0;
    for (std::size_t i = 0; i < ikut.size(); ++i) {
        if (!utuh || !dikenal[i])
            ikut[i]->kosongkan();
        else if (majukan)
            ikut[i]->catatan = *akhir;
    }
}

// Makes the copies follow the file before a search reads them: what this
// connection wrote the update hook told already (and, outside a
// transaction, the log's entries it wrote are passed over); what other
// connections committed (data_version moved) the log of changed rows
// tells; anything else (the schema moved, rows written that no hook told,
// the file unreadable) empties every copy.
void SalinanDb::periksa() {
    const qint64 data = pragmaAngka(db_, "PRAGMA data_version");
    const qint64 skema = pragmaAngka(db_, "PRAGMA schema_version");
    const qint64 total = sqlite3_total_changes(db_);
    const bool terbaca = data >= 0 && skema >= 0;
    const bool luar = sqlite3_get_autocommit(db_) != 0;
    // The log's last entry, read once when needed (none inside a
    // transaction of this connection: see lupakanDariCatatan).
    std::optional<catatan::Entri> akhir;
    bool akhirDibaca = false;
    auto akhirCatatan = [&] {
        if (!akhirDibaca && luar) akhir = catatan::terakhir(db_);
        akhirDibaca = true;
        return akhir;
    };
    if (!terbaca || skema != versiSkema_ || total - perubahan_ > terhook_) {
        kosongkanSemua();
    } else if (data != versiData_) {
        lupakanDariCatatan();
    } else if (total != perubahan_ && luar) {
        // Only this connection wrote, and committed: the log's new entries
        // are its own, whose rows the hook told.
        for (auto& [nama, s] : salinan_)
            if (s->catatan && s->isi.jumlahBaris() > 0) s->catatan = akhirCatatan();
    }
    // An empty copy follows the log from its present end on (outside a
    // transaction of this connection: see lupakanDariCatatan).
    for (auto& [nama, s] : salinan_) {
        if (!terbaca) continue;
        if (s->skemaCatatan != skema) {
            s->dicatat = catatan::tabelDicatat(db_, s->tabel);
            s->skemaCatatan = skema;
        }
        if (s->isi.jumlahBaris() > 0) continue;
        s->catatan = s->dicatat ? akhirCatatan() : std::nullopt;
    }
    versiData_ = data;
    versiSkema_ = skema;
    perubahan_ = total;
    terhook_ = 0;
}

}  // namespace vandrel::db::detail
