// The rows this connection wrote in its transaction and the savepoints
// open in it, as the connection's hooks tell them, so that a rollback (of
// the transaction, or to a savepoint) makes the copies forget only the rows
// written since.
#include "platform/bacasql.h"
#include "platform/salinandbdalam.h"

#include <strings.h>

#include <algorithm>
#include <iterator>

namespace vandrel::db::detail {

namespace {

// Rows this connection's transaction may write before a rollback empties
// every copy instead of forgetting them one by one.
constexpr std::size_t kTulisanMaks = std::size_t{1} << 16;

}  // namespace

// Every row this connection writes (the log's entries its triggers write
// included: sqlite3_total_changes counts them too) is forgotten by the
// copies of its table, counted, and kept in the list of rows written in
// the transaction, for a rollback.
void SalinanDb::diubah(int, const char*, const char* tabel, qint64 rowid) {
    ++terhook_;
    if (!tabel) return;
    for (auto& [nama, s] : salinan_)
        if (strcasecmp(tabel, s->tabel.c_str()) == 0) s->isi.lupakan(rowid);
    if (tulisanPenuh_) return;
    if (tulisan_.size() >= kTulisanMaks) {
        tulisanPenuh_ = true;
        return;
    }
    std::size_t i = 0;
    while (i < tabelTulis_.size() && strcasecmp(tabel, tabelTulis_[i].c_str()) != 0) ++i;
    if (i == tabelTulis_.size()) tabelTulis_.emplace_back(tabel);
    tulisan_.emplace_back(static_cast<std::uint32_t>(i), rowid);
}

// The copies forget the rows written from the `dari`th on (a copy may have
// read them as they were before the rollback that comes); every row when
// the list of rows written is not whole.
void SalinanDb::lupakanTulisan(std::size_t dari) {
    if (tulisanPenuh_) {
        kosongkanSemua();
        return;
    }
    for (std::size_t i = dari; i < tulisan_.size(); ++i) {
        const char* tabel = tabelTulis_[tulisan_[i].first].c_str();
        for (auto& [nama, s] : salinan_)
            if (strcasecmp(tabel, s->tabel.c_str()) == 0) s->isi.lupakan(tulisan_[i].second);
    }
}

// A new transaction: no row written in it yet, no savepoint.
void SalinanDb::mulaiLagiTulisan() {
    tulisan_.clear();
    tabelTulis_.clear();
    titik_.clear();
    tulisanPenuh_ = false;
    titikPasti_ = true;
}

// "ROLLBACK TO titik": the rows written since the savepoint began are read
// back from the journal (no hook tells it), and the savepoints opened after
// it end. The list keeps those rows: the statement may fail, and a later
// rollback forgets them again at no harm. A savepoint not known (or not
// surely known) forgets every row the transaction wrote.
void SalinanDb::batalSampai(const std::string& titik) {
    auto it = std::find_if(titik_.rbegin(), titik_.rend(), [&](const auto& t) { return t.first == titik; });
    if (!titikPasti_ || it == titik_.rend()) {
        lupakanTulisan(0);
        return;
    }
    lupakanTulisan(it->second);
    titik_.erase(it.base(), titik_.end());
}

// "RELEASE titik": it and the savepoints opened after it end; their rows
// stay the transaction's.
void SalinanDb::lepasTitik(const std::string& titik) {
    auto it = std::find_if(titik_.rbegin(), titik_.rend(), [&](const auto& t) { return t.first == titik; });
    if (it == titik_.rend()) {
        titikPasti_ = false;
        return;
    }
    titik_.erase(std::prev(it.base()), titik_.end());
}

// Whether a statement of the connection other than `ini` is running (a
// statement started inside a running one may fail where it would not alone).
bool SalinanDb::adaPernyataanLain(sqlite3_stmt* ini) const {
    for (sqlite3_stmt* st = sqlite3_next_stmt(db_, nullptr); st; st = sqlite3_next_stmt(db_, st))
        if (st != ini && sqlite3_stmt_busy(st)) return true;
    return false;
}

// A rollback of the whole transaction (a ROLLBACK, or one SQLite makes
// itself: an error, a constraint ON CONFLICT ROLLBACK, RAISE(ROLLBACK)):
// the rows read back from the journal are told by no hook; the copies
// forget those the transaction wrote.
void SalinanDb::dibatalkan() {
    lupakanTulisan(0);
    mulaiLagiTulisan();
}

// A statement that begins to run. Outside a transaction, with no other
// statement running, the last transaction has ended (committed, or rolled
// back: told by dibatalkan): the list of rows written starts again. A
// savepoint statement (whoever runs it: a nested transaction, a repair, a
// plain statement) moves the list's savepoints; a rollback to one reads
// rows back from the journal as a rollback does, and tells no hook either:
// the copies forget the rows written since, before it runs (it runs in one
// step).
void SalinanDb::mulaiPernyataan(sqlite3_stmt* st, const char* sql) {
    // A trigger's statements are told with a comment as their text.
    if (sql != sqlite3_sql(st)) return;
    const bool adaTulisan = !tulisan_.empty() || !titik_.empty() || tulisanPenuh_ || !titikPasti_;
    if (adaTulisan && sqlite3_get_autocommit(db_) && !adaPernyataanLain(st)) mulaiLagiTulisan();
    const PerintahTitik perintah = bacaPerintahTitik(sql);
    if (perintah.jenis == PerintahTitik::Lain) return;
    if (adaPernyataanLain(st)) titikPasti_ = false;
    const std::string nama = perintah.nama.value_or(std::string());
    switch (perintah.jenis) {
    case PerintahTitik::Buat:
        titik_.emplace_back(perintah.nama ? nama : std::string(1, '\0'), tulisan_.size());
        break;
    case PerintahTitik::Lepas: lepasTitik(nama); break;
    case PerintahTitik::BatalKe:
        if (!perintah.nama) titikPasti_ = false;
        batalSampai(nama);
        break;
    case PerintahTitik::Lain: break;
    }
}

}  // namespace vandrel::db::detail
