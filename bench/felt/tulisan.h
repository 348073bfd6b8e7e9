#pragma once
// Another connection writing behind a list's fill, and the list as a plain
// SQL query gives it: for the felt probe's Refresh steps (no X here).
//
// A step's writes are planned before its click (rows chosen at random among
// those the list holds or may take in, each row written once), then
// committed by a thread of their own on a connection of its own, in
// groups at times set from the click: spread over the fill that the same
// Refresh without writes took, the last groups (a single write whole) kept
// for its end (the first moment after three quarters of it that the window
// leaves a ping unanswered for kSelaAkhirMs, else at kAkhirBagian of it).
// No group begins or commits once the list is ready.
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vandrel::felt {

// The list under test: the payments register (whole, or a date range as
// its filter takes it: both days at 00:00:00 included) or the bills
// register (every filter "SEMUA"; or what its search box finds for `cari`).
// Writes are planned for all but the search.
struct DaftarUji {
    enum class Jenis { BayarSemua, BayarRentang, Tagihan, TagihanCari } jenis = Jenis::BayarSemua;
    QDate dari, sampai;
    QString cari;
};

// What the list shows (its rows, the digests of some columns by their
// headers, the totals' texts), as the program's record gives it or as
// plain SQL does.
struct IsiDaftar {
    long long baris = -1;
    std::map<std::string, std::string> ringkasan;
    std::vector<std::string> total;
};

// The plain query of the list on `c`: its rows, the digests of its key,
// order and amount columns and its totals (the payments' three sums, as
// the register writes them). False when the read failed.
bool isiMenurutSql(db::Conn& c, const DaftarUji& d, IsiDaftar* isi);

// Empty when `daftar` (the program's) equals `sql` in the rows, every
// column the SQL side digests and the totals it gives; else why not.
std::string beda(const IsiDaftar& daftar, const IsiDaftar& sql);

struct Tulisan {
    QString sql;
    QVariantList nilai;
    const char* apa = "";
};

// `n` writes behind a fill of `d`: a mix of amounts changed, rows added,
// deleted and moved in the list's order (and, for a date range, moved into
// and out of it; one of them from before the range's first Faktur). `urut`
// numbers the keys made (unique over the run). With `n` == 1 the one write
// is the costliest kind: a move in the order, or into the date range from
// before its first Faktur. Empty when the rows cannot be read.
std::vector<Tulisan> rencanakan(db::Conn& c, const DaftarUji& d, int n, std::mt19937& acak, int* urut);

class Penulis {
public:
    static constexpr double kSelaAkhirMs = 30;
    static constexpr double kAkhirBagian = 0.92;

    // `kelompok` committed one transaction each: those before the last
    // `akhir` at `waktu` (kini() ms), the last `akhir` near the fill's end
    // (`lamaTanpa`, the fill without writes, from `klik`).
    Penulis(std::shared_ptr<const db::KunciBuka> kunci, std::vector<std::vector<Tulisan>> kelompok,
            std::vector<double> waktu, int akhir, double klik, double lamaTanpa);
    ~Penulis();
    void mulai();
    void tunggu();

    // The program's record of its lists (the probe's mark is its size at
    // the click): a line there means the list is ready, and no group
    // begins or commits after it.
    void setCatatanSiap(std::string path, long long ukuranKlik) {
        catatan_ = std::move(path);
        ukuranKlik_ = ukuranKlik;
    }
    // Set by the probe: the list is ready (as the record), and the last
    // time the window answered a ping (kini() ms).
    std::atomic<bool> siap{false};
    std::atomic<double> jawabTerakhir{0};

    // After tunggu(): rows written and groups committed, the last commit's
    // end (kini() ms; -1 none), what went wrong.
    int barisDitulis() const { return baris_; }
    int kelompokDitulis() const { return ditulis_; }
    double commitTerakhir() const { return terakhir_; }
    const std::string& galat() const { return galat_; }

private:
    void jalan();
    bool tulis(db::Conn& c, const std::vector<Tulisan>& k);
    bool sudahSiap();

    std::shared_ptr<const db::KunciBuka> kunci_;
    std::vector<std::vector<Tulisan>> kelompok_;
    std::vector<double> waktu_;
    int akhir_;
    double klik_, lamaTanpa_;
    std::thread t_;
    int baris_ = 0, ditulis_ = 0;
    double terakhir_ = -1;
    std::string galat_;
    std::string catatan_;
    long long ukuranKlik_ = 0;
};

// The groups of `n` writes: one for a single write, else ten (30) or
// twenty (200) and so on, at most kKelompokMaks; their times over the fill.
std::vector<std::vector<Tulisan>> kelompokkan(std::vector<Tulisan> t);

}  // namespace vandrel::felt
