// The ordered search of a copy, "cari_salinan_urut()": the rows found, in
// a list's order, read from the copy alone.
#include "platform/salinandbdalam.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vandrel::db::detail {

namespace {

// Rows found that one call of "cari_salinan_urut()" gives at most.
constexpr std::size_t kBatasUrut = 200;
// Its entries: a mark ('1' found, '0' the last one again, undecided: more
// follow; 'S' nothing decided) and the rowid in kLebarRowid characters.
constexpr int kLebarRowid = 20;

// The rowids of a bound ",r1,r2," text, sorted.
std::vector<std::int64_t> rowidDaftar(sqlite3_value* v) {
    std::vector<std::int64_t> r;
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    for (const char* c = p ? p : ""; *c;) {
        char* akhir = nullptr;
        const long long n = std::strtoll(c, &akhir, 10);
        if (akhir != c) r.push_back(n);
        c = akhir != c ? akhir : c + 1;
    }
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace

// SalinanCari::cariUrut() of rows the table still holds: the log of changed
// rows names no deleted row (a scan never asks for one), so the rows found
// are looked up by rowid on the connection (the rows the search reads
// next), and those gone leave the copy. False when not decided (see
// cariUrut) or a look-up failed (`*gagal`).
bool SalinanDb::temukanUrut(Salinan& s, const std::string& mulai, const std::vector<std::int64_t>& dibaca,
                            std::vector<std::int64_t>& temu, bool* lagi, sqlite3** gagal) {
    if (!s.ada) {
        const QByteArray sql = QByteArrayLiteral("SELECT 1 FROM ") + kutipNama(QString::fromStdString(s.tabel)).toUtf8() +
                               QByteArrayLiteral(" WHERE rowid = ?");
        if (!pernyataanBaca(db_, sql, s.ada)) {
            *gagal = db_;
            return false;
        }
    }
    for (bool hilang = true; hilang;) {
        temu.clear();
        if (s.isi.cariUrut(mulai, dibaca, kBatasUrut, *tenggat_, temu, lagi) != SalinanCari::HasilUrut::Siap)
            return false;
        hilang = false;
        for (const std::int64_t r : temu) {
            sqlite3_bind_int64(s.ada, 1, r);
            const int rc = sqlite3_step(s.ada);
            sqlite3_reset(s.ada);
            if (rc == SQLITE_ROW) continue;
            if (rc != SQLITE_DONE) {
                *gagal = db_;
                return false;
            }
            s.isi.lupakan(r);
            s.isi.hilang(r);
            hilang = true;
        }
    }
    return true;
}

// "cari_salinan_urut(nama, teks, dibaca, k1, …, kn)": the rows of the copy
// `nama` (registered with its list's n order values) whose text holds
// `teks` as cari_salinan() finds them, in the list's order, that come after
// the order values k1 … kn (as the file holds them): those greater, and
// those equal whose rowid is not in `dibaca` (",r1,r2,"). At most
// kBatasUrut entries of kLebarRowid + 1 characters: '1' and the rowid of a
// row found; then, when more rows come after them, '0' and the last rowid
// again. 'S' alone when the copy could not decide within the read's
// deadline ("tenggat()": it goes on in the next call) or cannot take every
// row, or when too many rows are found to be worth ordering: the caller
// reads on from where it stood. An empty text when no row comes; NULL for a
// NULL `teks`. Before it decides, the copy reads from the table the rows it
// lacks: the rows written since (often none) and any range of rows it never
// read; an empty copy (one that started again) decides nothing.
void SalinanDb::Panggilan::fungsiUrut(sqlite3_context* ctx, int n, sqlite3_value** a) {
    auto* d = static_cast<SalinanDb*>(sqlite3_user_data(ctx));
    Salinan* s = n >= 3 ? salinanDari(ctx, a[0]) : nullptr;
    if (!s) {
        if (n < 3) sqlite3_result_error(ctx, "cari_salinan_urut: argumen kurang", -1);
        return;
    }
    if (!s->isi.adaKunci() || n - 3 != s->jumlahKunci) {
        sqlite3_result_error(ctx, "cari_salinan_urut: salinan tanpa nilai urutan", -1);
        return;
    }
    if (sqlite3_value_type(a[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!polaSah(ctx, a[1])) return;
    d->periksa();
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(a[1]));
    s->isi.setPola(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(a[1]))));
    std::string mulai;
    for (int i = 3; i < n; ++i) tambahKunci(mulai, a[i]);
    sqlite3* gagal = nullptr;
    std::vector<std::int64_t> temu;
    bool lagi = false;
    // A copy that started again (empty) is not read whole first: the scan
    // that reads it as it goes shows rows sooner (the caller reads on with
    // it, Conn::salinanCariUrut being false then).
    const bool siap = s->isi.jumlahBaris() > 0 && d->lengkapi(*s, &gagal) &&
                      d->temukanUrut(*s, mulai, rowidDaftar(a[2]), temu, &lagi, &gagal);
    if (gagal) {
        sqlite3_result_error(ctx, sqlite3_errmsg(gagal), -1);
        sqlite3_result_error_code(ctx, sqlite3_extended_errcode(gagal));
        return;
    }
    std::string hasil;
    auto tambah = [&](char tanda, std::int64_t r) {
        char b[kLebarRowid + 2];
        std::snprintf(b, sizeof b, "%c%0*lld", tanda, kLebarRowid, static_cast<long long>(r));
        hasil += b;
    };
    if (!siap) tambah('S', 0);
    for (const std::int64_t r : temu) tambah('1', r);
    if (lagi && !temu.empty()) tambah('0', temu.back());
    sqlite3_result_text(ctx, hasil.data(), static_cast<int>(hasil.size()), SQLITE_TRANSIENT);
}

}  // namespace vandrel::db::detail
