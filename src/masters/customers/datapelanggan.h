#pragma once
// Queries of the customer screens: the two filter boxes of the customer list,
// the indexes that keep them quick, the filter conditions, and the name
// look-ups of the customer entry form; and the one read of a customer by
// code that the meter entry and the payment screens use. Every outside value travels as a bound
// parameter; table and column names come from the fixed lists below.
#include "masters/families/datadaftar.h"
#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

namespace vandrel::pelanggan {

// The nine columns of MasterPelanggan, in table order.
extern const QStringList kKolomPelanggan;

// Which code a filter box narrows the customers by.
enum class KolomFilter { Wilayah, Golongan };

// Conditions that the two filter boxes add to the customer list's fill and
// spreadsheet export: " AND ..." text with a "?" per value, and the values.
struct Klausa {
    QString teks;
    QVariantList nilai;
};
Klausa klausaFilter(const QString& teksWilayah, const QString& teksGolongan);

// Makes sure that MasterPelanggan has its indexes on the region and the
// tariff-class code, so that the filter lists and the filtered fill stay quick.
// Nothing happens when the table is missing.
void pastikanIndeks(db::Conn& conn);

// The entries of a filter box: "SEMUA" first, then the distinct codes that
// customers carry (Null skipped, an empty code kept). Just "SEMUA" when the
// query fails.
QStringList isiFilter(db::Conn& conn, KolomFilter kolom);

// Which master table a code of the entry form is looked up in.
enum class Master { Wilayah, Golongan };

// The distinct codes of MasterWilayah or MasterGolongan; nullopt when the
// query fails.
[[nodiscard]] std::optional<QStringList> daftarKodeMaster(db::Conn& conn, Master master);

// A customer read by its code: the columns as stored (Null reads as empty
// text). Whoever shows it trims or shapes what it needs.
struct DataPelanggan {
    QString kode, nama, alamat, wilayah, wilayahNama, golongan, golonganNama, meter;
};

// What a look-up by code found: the customer, or none when no row has the
// code; `gagal` when the read itself failed (then there is no customer),
// with the connection's reason in `alasan` (the file gone, damaged, locked).
struct [[nodiscard]] HasilBacaPelanggan {
    std::optional<DataPelanggan> pelanggan;
    bool gagal = false;
    QString alasan;
};

// The first customer whose Kode equals the trimmed `kode`.
HasilBacaPelanggan BacaPelangganKode(db::Conn& conn, const QString& kode);

// What a screen says of a code no customer has (the code trimmed).
QString PesanPelangganTidakAda(const QString& kode);

// The same look-up for a screen that runs it at every keystroke: one
// statement, prepared on the first look-up and again only when the
// connection given is another one or reads another file now (see
// db::Conn::masihBerlaku), reset after each read (no lock is held between
// keystrokes). Without a connection the read fails.
class PencariPelanggan {
public:
    HasilBacaPelanggan cari(const std::shared_ptr<db::Conn>& conn, const QString& kode);
    // Whether the last look-up read the file `conn` reads now: false when it
    // failed, went through another connection or none, and once the
    // connection has followed another file put at its path since (looked at
    // now).
    bool dariFileSekarang(const std::shared_ptr<db::Conn>& conn);

private:
    std::shared_ptr<db::Conn> conn_;
    db::Stmt st_;
    bool gagal_ = false;  // the last look-up failed
};

// Looks up the name of a region or tariff-class code with one prepared
// statement, kept for the life of the object (and prepared again when the
// shared connection has been replaced or reads another file now).
class PencariNama {
public:
    explicit PencariNama(Master master) : master_(master) {}
    // The Nama of the first row with this code; nullopt when no row matches,
    // its Nama is Null, or the query fails.
    [[nodiscard]] std::optional<QString> cari(const std::shared_ptr<db::Conn>& conn, const QString& kode);

private:
    Master master_;
    std::weak_ptr<db::Conn> untuk_;
    db::Stmt st_;
};

}  // namespace vandrel::pelanggan
