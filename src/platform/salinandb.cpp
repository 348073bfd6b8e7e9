// The copies of searched text of a connection (SalinanDb): attached to the
// connection as it opens, made ready by name (Conn::daftarSalinanCari and
// the other calls of the connection on them), made ready again on a file
// the connection follows, and ended before the connection closes.
#include "platform/salinandbdalam.h"

#include <strings.h>

#include <algorithm>
#include <vector>

namespace vandrel::db {

namespace detail {

namespace {

// The collations of a table's columns as SQLite orders them; empty when
// one is not known or of another kind.
std::vector<Susun> susunanKolom(sqlite3* db, const QString& tabel, const QStringList& kolom) {
    // Each column's declared collation comes from sqlite3_table_column_metadata; any unsafe name,
    // failed lookup or other collation returns an empty list, so a copy has order values for every
    // column or none. Example: ("tanggal", "nama") as BINARY and NOCASE gives {Biner, TanpaHuruf}.
    std::vector<Susun> susun;
    for (const QString& k : kolom) {
        const char* nama = nullptr;
        if (!namaAman(k) || sqlite3_table_column_metadata(db, nullptr, tabel.toUtf8().constData(),
                                                          k.toUtf8().constData(), nullptr, &nama, nullptr, nullptr,
                                                          nullptr) != SQLITE_OK || !nama)
            return {};
        // Collation names are compared without regard to case.
        if (strcasecmp(nama, "BINARY") == 0)
            susun.push_back(Susun::Biner);
        else if (strcasecmp(nama, "NOCASE") == 0)
            susun.push_back(Susun::TanpaHuruf);
        else if (strcasecmp(nama, "RTRIM") == 0)
            susun.push_back(Susun::Rtrim);
        else
            return {};
    }
    return susun;
}

}  // namespace

void SalinanDb::pasang(Handle& h) {
    // The deadline pointer and the opener both point into `h`, which owns the copies through
    // `lampiran`.
    h.lampiran.push_back(std::make_unique<SalinanDb>(h.db, &h.tenggat, [hp = &h] { return bukaKedua(hp); }));
}

SalinanDb* SalinanDb::dari(Handle& h) {
    // The first attachment that is a SalinanDb is returned.
    for (const auto& l : h.lampiran)
        if (auto* s = dynamic_cast<SalinanDb*>(l.get())) return s;
    return nullptr;
}

SalinanDb::SalinanDb(sqlite3* db, const std::chrono::steady_clock::time_point* tenggat,
                     std::function<sqlite3*()> bukaKedua)
    : db_(db), tenggat_(tenggat), bukaKedua_(std::move(bukaKedua)) {
    // `this` is the user data both functions read back; "cari_salinan" takes exactly three
    // arguments, "cari_salinan_urut" any number.
    sqlite3_create_function_v2(db_, "cari_salinan", 3, SQLITE_UTF8, this, Panggilan::fungsiCari, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db_, "cari_salinan_urut", -1, SQLITE_UTF8, this, Panggilan::fungsiUrut, nullptr,
                               nullptr, nullptr);
}

// The SQL functions are removed before anything else, so SQLite never again calls them with a
// pointer to this object.
SalinanDb::~SalinanDb() {
    sqlite3_create_function_v2(db_, "cari_salinan", 3, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "cari_salinan_urut", -1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                               nullptr);
    salinan_.clear();  // its statements before the connections
    // The second connection is closed only after the copies, with their statements on it, are
    // gone.
    if (dbBaca_) sqlite3_close_v2(dbBaca_);
}

bool SalinanDb::daftar(const QString& nama, const QString& tabel, const QString& teks, qint64 batasByte,
                       const QStringList& urutan, QString* error) {
    if (!namaAman(nama) || !namaAman(tabel)) {
        *error = QStringLiteral("Nama salinan pencarian atau tabel tidak sah");
        return false;
    }
    // An empty list leaves `kunci` empty and the copy with no order values.
    std::vector<Susun> susun = susunanKolom(db_, tabel, urutan);
    QString kunci;
    for (int i = 0; i < static_cast<int>(susun.size()); ++i) kunci += QStringLiteral(", ") + kutipNama(urutan.at(i));
    // `teks` goes into the select list as written, while the table and order columns go through
    // kutipNama; rows are read in rowid order from a bound rowid on.
    const QByteArray sql = (QStringLiteral("SELECT rowid, ") + teks + kunci + QStringLiteral(" FROM ") +
                            kutipNama(tabel) + QStringLiteral(" WHERE rowid >= ? ORDER BY rowid"))
                               .toUtf8();
    // A new name gets a null entry here, so the test below builds it.
    auto& s = salinan_[nama.toStdString()];
    // A copy is rebuilt, with its rows dropped, only when its read SQL changes; the same SQL with
    // another batasByte keeps the existing copy and its limit.
    if (!s || s->sqlBaca != sql) {
        // Three years of bills (720,000) take about 23 MB.
        s = std::make_unique<Salinan>(batasByte > 0 ? static_cast<std::size_t>(batasByte) : std::size_t{96} << 20);
        s->tabel = tabel.toStdString();
        s->sqlBaca = sql;
        s->jumlahKunci = static_cast<int>(susun.size());
        s->isi.setSusunan(std::move(susun));
    }
    // One entry per name holds the latest arguments; a repeated name is replaced where it first
    // stood.
    const auto it = std::find_if(daftar_.begin(), daftar_.end(), [&](const auto& d) { return d.nama == nama; });
    if (it == daftar_.end())
        daftar_.push_back({nama, tabel, teks, batasByte, urutan});
    else
        *it = {nama, tabel, teks, batasByte, urutan};
    return true;
}

void SalinanDb::ikutiKe(Handle& baru) {
    SalinanDb* s = dari(baru);
    if (!s) return;
    // Each registration is made again on the new connection's copies, in first-registration order,
    // and a failure there is dropped.
    for (const auto& d : daftar_) {
        QString e;
        (void)s->daftar(d.nama, d.tabel, d.teks, d.batasByte, d.urutan, &e);
    }
}

bool SalinanDb::bisaUrut(const QString& nama, const QString& teks) const {
    const auto it = salinan_.find(nama.toStdString());
    if (it == salinan_.end()) return false;
    const SalinanCari& isi = it->second->isi;
    // False for an unknown name, a copy without order values, one that is penuh() or empty, or one
    // where banyak() holds for this same pattern text.
    return isi.adaKunci() && !isi.penuh() && isi.jumlahBaris() > 0 &&
           !(isi.banyak() && isi.pola().teks() == teks.toStdString());
}

qint64 SalinanDb::memori() const {
    qint64 n = 0;
    for (const auto& [nama, s] : salinan_) n += static_cast<qint64>(s->isi.memori());
    return n;
}

void SalinanDb::kosongkanSemua() {
    // Registrations and prepared statements stay; only rows and log marks go.
    for (auto& [nama, s] : salinan_) s->kosongkan();
}

}  // namespace detail

using detail::SalinanDb;

bool Conn::daftarSalinanCari(const QString& nama, const QString& tabel, const QString& teks, qint64 batasByte,
                             const QStringList& urutan) {
    // A closed connection, or one whose copies are gone, has no SalinanDb.
    SalinanDb* s = terbuka() ? SalinanDb::dari(*h()) : nullptr;
    if (!s) {
        // Given up for another file at the path (by a connection sharing it).
        error_ = terbuka() && h()->diganti ? detail::kFileDiganti : detail::kBelumBuka;
        return false;
    }
    return s->daftar(nama, tabel, teks, batasByte, urutan, &error_);
}

bool Conn::salinanCariUrut(const QString& nama, const QString& teks) const {
    const SalinanDb* s = terbuka() ? SalinanDb::dari(*h()) : nullptr;
    return s && s->bisaUrut(nama, teks);
}

qint64 Conn::memoriSalinanCari() const {
    const SalinanDb* s = terbuka() ? SalinanDb::dari(*h()) : nullptr;
    // Zero when the connection is closed or has no copies.
    return s ? s->memori() : 0;
}

qint64 Conn::barisDibacaSalinanCari() const {
    const SalinanDb* s = terbuka() ? SalinanDb::dari(*h()) : nullptr;
    return s ? s->barisDibaca() : 0;
}

}  // namespace vandrel::db
