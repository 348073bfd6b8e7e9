#pragma once
// The copies of searched text a connection keeps (Conn::daftarSalinanCari)
// and what keeps them true to the file: the connection's hooks, to which
// the copies attach (its own writes, a rollback, a rollback to a savepoint
// by any statement: only the rows written since are forgotten), the log
// of changed rows (other connections' commits), the schema's version; the
// second connection that reads the rows into them; and the SQL function
// "cari_salinan(nama, rowid, teks)" that searches them. Their work is kept
// in several files, one job each: salinandb.cpp (the copies of a
// connection, and the connection's calls on them), salinantitik.cpp (the
// rows written in the transaction and its savepoints), salinanikut.cpp
// (following the file: the schema, the log of changed rows),
// salinanbaca.cpp (reading rows into a copy, "cari_salinan()"),
// salinanurut.cpp (the ordered search, "cari_salinan_urut()").
#include "platform/dbdalam.h"
#include "platform/salinancari.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vandrel::db::detail {

class SalinanDb final : public Lampiran {
public:
    // Attaches the copies to the connection `h` as it opens (see pasangLampiran).
    static void pasang(Handle& h);
    // The copies attached to `h` (nullptr when none are).
    static SalinanDb* dari(Handle& h);

    // The copies of the connection `db`. `tenggat` is the connection's
    // deadline for a read ("tenggat()"); `bukaKedua` opens the second
    // connection on the same file (nullptr when it cannot), asked once.
    SalinanDb(sqlite3* db, const std::chrono::steady_clock::time_point* tenggat,
              std::function<sqlite3*()> bukaKedua);
    ~SalinanDb() override;  // before `db` is closed
    SalinanDb(const SalinanDb&) = delete;
    SalinanDb& operator=(const SalinanDb&) = delete;

    // Conn::daftarSalinanCari on an open connection; false with `*error`.
    // What a copy was made ready with is kept, for the file that follows.
    bool daftar(const QString& nama, const QString& tabel, const QString& teks, qint64 batasByte,
                const QStringList& urutan, QString* error);
    // Conn::salinanCariUrut.
    bool bisaUrut(const QString& nama, const QString& teks) const;
    qint64 memori() const;
    qint64 barisDibaca() const { return barisDibaca_; }

    struct Salinan;

private:
    // The connection's hooks.
    void diubah(int jenis, const char* db, const char* tabel, qint64 rowid) override;
    void dibatalkan() override;
    void mulaiPernyataan(sqlite3_stmt* st, const char* sql) override;
    // The copies made ready again (empty) on the file the connection follows.
    void ikutiKe(Handle& baru) override;
    // The SQL functions SQLite calls.
    struct Panggilan;
    friend struct Panggilan;
    void kosongkanSemua();
    void lupakanTulisan(std::size_t dari);
    void batalSampai(const std::string& titik);
    void lepasTitik(const std::string& titik);
    void mulaiLagiTulisan();
    bool adaPernyataanLain(sqlite3_stmt* ini) const;
    void periksa();
    void lupakanDariCatatan();
    std::optional<bool> bacaKeSalinan(Salinan& s, long long rowid, sqlite3** gagal);
    sqlite3_stmt* mulaiBaca(Salinan& s, long long rowid, sqlite3** dari, int* rc);
    bool lengkapi(Salinan& s, sqlite3** gagal);
    bool temukanUrut(Salinan& s, const std::string& mulai, const std::vector<std::int64_t>& dibaca,
                     std::vector<std::int64_t>& temu, bool* lagi, sqlite3** gagal);
    sqlite3* pembaca();

    sqlite3* db_;
    const std::chrono::steady_clock::time_point* tenggat_;
    std::function<sqlite3*()> bukaKedua_;
    std::map<std::string, std::unique_ptr<Salinan>> salinan_;
    // What each copy was made ready with (daftar), in the order first made.
    struct Daftar {
        QString nama, tabel, teks;
        qint64 batasByte = 0;
        QStringList urutan;
    };
    std::vector<Daftar> daftar_;
    // What the connection knew of its file when it last looked: a copy holds
    // as long as the schema stands, every row this connection wrote since
    // was told by the update hook, and every row other connections changed
    // since is named in the log of changed rows.
    qint64 versiData_ = -1, versiSkema_ = -1;
    qint64 perubahan_ = 0;   // sqlite3_total_changes at that look
    qint64 terhook_ = 0;     // rows the update hook told since (the log's own entries too)
    qint64 barisDibaca_ = 0; // rows read into the copies
    // The rows this connection wrote since its transaction began (the
    // table's place in tabelTulis_, and the rowid), at most kTulisanMaks
    // (more: `tulisanPenuh_`, a rollback then empties every copy); and the
    // savepoints open in it, each with the number of rows written before
    // it began. A rollback forgets from the copies only those rows.
    std::vector<std::string> tabelTulis_;
    std::vector<std::pair<std::uint32_t, qint64>> tulisan_;
    std::vector<std::pair<std::string, std::size_t>> titik_;
    bool tulisanPenuh_ = false;
    // False once a savepoint statement ran where it may have failed (beside
    // another running statement) or named one not seen: a rollback to a
    // savepoint then forgets every row the transaction wrote.
    bool titikPasti_ = true;
    // A second connection on the file with a small cache of its own, that
    // reads the wide rows into a copy: read through `db`, they would push
    // out of its cache the pages of the index the lists walk.
    sqlite3* dbBaca_ = nullptr;
    bool dbBacaGagal_ = false;
};

}  // namespace vandrel::db::detail
