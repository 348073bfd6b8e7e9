// Reading rows into a copy (on the second connection when it can be had),
// and "cari_salinan()", which answers from the copy and reads the rows it
// lacks.
#include "platform/salinandbdalam.h"

#include <limits>

namespace vandrel::db::detail {

namespace {

// Text read into a copy at once beyond the row asked for, at most; the
// clock is looked at every kBytePeriksa bytes of it, so that no text's
// length holds a read long past its deadline.
constexpr int kBarisBaca = 1024;
constexpr std::size_t kByteBaca = 256 * 1024;
constexpr std::size_t kBytePeriksa = 64 * 1024;

}  // namespace

// The read statement of a copy on the connection `db`, prepared once.
sqlite3_stmt* pernyataanBaca(sqlite3* db, const QByteArray& sql, sqlite3_stmt*& st) {
    if (!st && sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    return st;
}

// A value appended to a row's packed order values as the file holds it.
void tambahKunci(std::string& k, sqlite3_value* v) {
    const auto bait = [v] {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        return std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
    };
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            KunciUrut::tambahBulat(k, sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            KunciUrut::tambahPecahan(k, sqlite3_value_double(v));
            break;
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            KunciUrut::tambahTeks(k, std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))));
            break;
        }
        case SQLITE_BLOB:
            KunciUrut::tambahBlob(k, bait());
            break;
        default:
            KunciUrut::tambahNull(k);
    }
}

// The second connection; nullptr when it cannot be had. It never waits
// for a lock: while the scan that asks holds its read lock, only a writer
// waiting for that very lock can keep it out, and then the rows are read
// on the first connection.
sqlite3* SalinanDb::pembaca() {
    if (dbBaca_ || dbBacaGagal_) return dbBaca_;
    dbBacaGagal_ = true;
    dbBaca_ = bukaKedua_ ? bukaKedua_() : nullptr;
    dbBacaGagal_ = dbBaca_ == nullptr;
    return dbBaca_;
}

// Reads into the copy the text of row `rowid` and of the rows after it the
// copy lacks (a run in rowid order: the next rows a scan asks for), as
// many as kBarisBaca and kByteBaca allow and until the read's deadline.
// The row's match when the copy could not keep it; nullopt when kept, or
// when the read failed (`*gagal`: the connection it failed on).
// The read statement of a copy bound to `rowid` and stepped once (`*rc`),
// on the second connection when it can be, else on `db` (`*dari`: the one
// used); nullptr when it cannot be prepared.
sqlite3_stmt* SalinanDb::mulaiBaca(Salinan& s, long long rowid, sqlite3** dari, int* rc) {
    // Inside a transaction of `db`, only `db` sees what it wrote.
    sqlite3* lain = sqlite3_get_autocommit(db_) ? pembaca() : nullptr;
    sqlite3_stmt* st = lain ? pernyataanBaca(lain, s.sqlBaca, s.bacaLain) : nullptr;
    *dari = lain;
    if (st) {
        sqlite3_bind_int64(st, 1, rowid);
        *rc = sqlite3_step(st);
        if (*rc == SQLITE_ROW || *rc == SQLITE_DONE) return st;
        sqlite3_reset(st);
    }
    *dari = db_;
    st = pernyataanBaca(db_, s.sqlBaca, s.baca);
    if (!st) return nullptr;
    sqlite3_bind_int64(st, 1, rowid);
    *rc = sqlite3_step(st);
    return st;
}

namespace {

// The text (column 1) and packed order values (the columns after it) of
// the row a copy's read statement stands on.
std::string_view teksBaris(sqlite3_stmt* st) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    return {p ? p : "", p ? static_cast<std::size_t>(sqlite3_column_bytes(st, 1)) : 0};
}

std::string kunciBaris(sqlite3_stmt* st, int jumlah) {
    std::string k;
    for (int i = 0; i < jumlah; ++i) tambahKunci(k, sqlite3_column_value(st, 2 + i));
    return k;
}

}  // namespace

std::optional<bool> SalinanDb::bacaKeSalinan(Salinan& s, long long rowid, sqlite3** gagal) {
    sqlite3* dari = nullptr;
    int rc = SQLITE_DONE;
    sqlite3_stmt* st = mulaiBaca(s, rowid, &dari, &rc);
    if (!st) {
        *gagal = db_;
        return std::nullopt;
    }
    std::optional<bool> hasil = false;
    std::size_t dibaca = 0, dilihat = 0;  // bytes read, and at the last look at the clock
    long long akhir = rowid - 1;          // every row up to it is kept
    for (int n = 1; rc == SQLITE_ROW; ++n, rc = sqlite3_step(st)) {
        const sqlite3_int64 r = sqlite3_column_int64(st, 0);
        const std::string_view teks = teksBaris(st);
        if (r != rowid && s.isi.ada(r)) {
            akhir = r;
            break;
        }
        if (!s.isi.simpan(r, teks, kunciBaris(st, s.jumlahKunci))) {
            if (r == rowid) hasil = s.isi.pola().cocok(hurufKecil(teks));
            break;
        }
        akhir = r;
        ++barisDibaca_;
        if (r == rowid) hasil.reset();
        dibaca += teks.size();
        if (n >= kBarisBaca || dibaca >= kByteBaca) break;
        if (dibaca - dilihat >= kBytePeriksa) {
            dilihat = dibaca;
            if (std::chrono::steady_clock::now() >= *tenggat_) break;
        }
    }
    if (rc == SQLITE_DONE) akhir = std::numeric_limits<long long>::max();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        *gagal = dari;
    else if (s.isi.adaKunci())
        s.isi.tercakup(rowid, akhir);
    sqlite3_reset(st);
    return hasil;
}

// Makes a copy with order values hold every row of its table: the ranges
// of rowids not read whole, then the rows written since they were read.
// False when the read's deadline passed first (after some of the work: the
// next call goes on), the copy cannot take every row, or a read failed
// (`*gagal`).
bool SalinanDb::lengkapi(Salinan& s, sqlite3** gagal) {
    const auto lewat = [this] { return std::chrono::steady_clock::now() >= *tenggat_; };
    for (bool pertama = true; const auto celah = s.isi.celah(); pertama = false) {
        if (s.isi.penuh() || (!pertama && lewat())) return false;
        sqlite3* dari = nullptr;
        int rc = SQLITE_DONE;
        sqlite3_stmt* st = mulaiBaca(s, celah->first, &dari, &rc);
        if (!st) {
            *gagal = db_;
            return false;
        }
        // The last rowid the read covers; none yet (the range may begin at
        // the smallest rowid, which has no rowid before it).
        std::optional<long long> akhir;
        std::size_t dibaca = 0;
        for (int n = 1; rc == SQLITE_ROW; ++n, rc = sqlite3_step(st)) {
            const sqlite3_int64 r = sqlite3_column_int64(st, 0);
            if (r > celah->second) {
                rc = SQLITE_DONE;  // the range ends before this row
                break;
            }
            if (!s.isi.ada(r)) {
                const std::string_view teks = teksBaris(st);
                if (!s.isi.simpan(r, teks, kunciBaris(st, s.jumlahKunci))) break;
                ++barisDibaca_;
                dibaca += teks.size();
            }
            akhir = r;
            if (n >= kBarisBaca || dibaca >= kByteBaca) break;
        }
        if (rc == SQLITE_DONE) akhir = celah->second;
        sqlite3_reset(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            *gagal = dari;
            return false;
        }
        if (akhir) s.isi.tercakup(celah->first, *akhir);
    }
    const std::vector<std::int64_t> ulang(s.isi.ulang().begin(), s.isi.ulang().end());
    for (std::size_t i = 0; i < ulang.size(); ++i) {
        if (i % 64 == 63 && lewat()) return false;
        sqlite3* dari = nullptr;
        int rc = SQLITE_DONE;
        sqlite3_stmt* st = mulaiBaca(s, ulang[i], &dari, &rc);
        if (!st) {
            *gagal = db_;
            return false;
        }
        bool ok = true;
        if (rc == SQLITE_ROW && sqlite3_column_int64(st, 0) == ulang[i]) {
            ok = s.isi.simpan(ulang[i], teksBaris(st), kunciBaris(st, s.jumlahKunci));
            barisDibaca_ += ok ? 1 : 0;
        } else if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            s.isi.hilang(ulang[i]);
        } else {
            *gagal = dari;
        }
        sqlite3_reset(st);
        if (!ok || *gagal) return false;
    }
    return !s.isi.penuh();
}

// "cari_salinan(nama, rowid, teks)": 1 when the searched text of the row
// holds `teks` as "text LIKE '%' || teks || '%'" would find it, else 0;
// read from the copy `nama` (Conn::daftarSalinanCari), which takes the
// rows it lacks from the table as they are asked for. NULL (undecided)
// when the read's deadline ("tenggat()") passed while the copy matched the
// rows before this one. A pattern longer than LIKE takes is LIKE's error.
// The copy a call names (an error of the call when none has that name).
SalinanDb::Salinan* SalinanDb::Panggilan::salinanDari(sqlite3_context* ctx, sqlite3_value* nama) {
    auto* d = static_cast<SalinanDb*>(sqlite3_user_data(ctx));
    const auto* n = reinterpret_cast<const char*>(sqlite3_value_text(nama));
    const auto it = d->salinan_.find(n ? n : "");
    if (it != d->salinan_.end()) return it->second.get();
    sqlite3_result_error(ctx, "cari_salinan: salinan tidak terdaftar", -1);
    return nullptr;
}

// Whether the searched text is one LIKE takes: the pattern it would be
// given, '%' || teks || '%', within SQLite's limit (else LIKE's error).
bool SalinanDb::Panggilan::polaSah(sqlite3_context* ctx, sqlite3_value* teks) {
    auto* d = static_cast<SalinanDb*>(sqlite3_user_data(ctx));
    if (static_cast<qint64>(sqlite3_value_bytes(teks)) + 2 <= sqlite3_limit(d->db_, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
        return true;
    sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
    return false;
}

void SalinanDb::Panggilan::fungsiCari(sqlite3_context* ctx, int, sqlite3_value** a) {
    auto* d = static_cast<SalinanDb*>(sqlite3_user_data(ctx));
    auto* s = static_cast<Salinan*>(sqlite3_get_auxdata(ctx, 0));
    if (!s) {
        s = salinanDari(ctx, a[0]);
        if (!s) return;
        sqlite3_set_auxdata(ctx, 0, s, nullptr);
    }
    if (sqlite3_value_type(a[2]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!sqlite3_get_auxdata(ctx, 2)) {
        // The first row of this read (the text is a bound value: its mark
        // lasts as long as the statement runs).
        if (!polaSah(ctx, a[2])) return;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(a[2]));
        d->periksa();
        s->isi.setPola(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(a[2]))));
        sqlite3_set_auxdata(ctx, 2, d, nullptr);
    }
    const sqlite3_int64 rowid = sqlite3_value_int64(a[1]);
    if (!s->isi.ada(rowid)) {
        sqlite3* gagal = nullptr;
        const std::optional<bool> langsung = d->bacaKeSalinan(*s, rowid, &gagal);
        if (gagal) {
            // The reason of the connection the read failed on.
            sqlite3_result_error(ctx, sqlite3_errmsg(gagal), -1);
            sqlite3_result_error_code(ctx, sqlite3_extended_errcode(gagal));
            return;
        }
        if (langsung) {
            sqlite3_result_int(ctx, *langsung ? 1 : 0);
            return;
        }
    }
    const std::optional<bool> cocok = s->isi.cocokSebelum(rowid, *d->tenggat_);
    if (cocok)
        sqlite3_result_int(ctx, *cocok ? 1 : 0);
    else
        sqlite3_result_null(ctx);
}

}  // namespace vandrel::db::detail
