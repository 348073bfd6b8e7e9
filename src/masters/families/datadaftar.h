#pragma once
// What the list screens and entry forms do to the database, apart from any
// widget: the description of a list by its columns, the fill, search,
// one-row and export queries built from it, and the operations on one row
// (save, delete) that run in one transaction and return a result the screen
// turns into its message. Every function works on the connection it is given.
//
// A list is described column by column (KolomDaftar). A column's cell is an
// SQL expression written in the code, never taken from outside: a column of
// the listed table (kolomTabel("Kode")), several joined, or a scalar
// subquery against another table, e.g.
//   KolomDaftar{"Wilayah", 2000,
//               "(SELECT Nama FROM MasterWilayah w WHERE w.Kode = MasterTagihan.Wilayah)"}
// A column can be shown, searched and exported independently; a column that
// is not shown (tampil = false) still counts for the search and the export,
// in its place among the columns.
#include "core/skema.h"
#include "masters/families/kursorisi.h"
#include "masters/families/modelbaris.h"
#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace vandrel::masters {

class FormDaftar;
class FormIsian;

enum class JenisEksport {
    Teks,     // written as text (leading zeros kept, never a formula)
    Angka,    // written as a number by the number rule
    Tanggal,  // a date: a date cell from its stored "yyyy-MM-dd[ HH:mm:ss]" text
};

struct KolomDaftar {
    QString judul;            // header in the list and in the spreadsheet
    int lebarTwip = 2111;
    QString sql;              // the cell's expression; empty: the row number
    bool tampil = true;       // a column of the list
    bool dicari = true;       // part of the joined text the search matches
    bool dieksport = true;    // a column of the spreadsheet
    JenisEksport eksport = JenisEksport::Teks;
    ModelBaris::Tampil bentuk = ModelBaris::Tampil::Teks;  // display form
    BacaSel baca = BacaSel::Teks;  // how the list reads the cell (`sql` gives the stored value)
};

// The row-number column ("No"): shown only.
KolomDaftar kolomNomor(int lebarTwip = 800);
// A column of the listed table, its name as header.
KolomDaftar kolomTabel(const QString& kolom, int lebarTwip = 2111);

struct AnggotaDaftar {
    QString nama;             // name in the screen table ["AbMasterWilayah"]
    QString tabel;            // the table listed, searched, deleted from
    QString judul;            // title, shown in capitals
    std::vector<KolomDaftar> kolom;
    QString kolomKunci = QStringLiteral("Kode");  // the row's key (edit, delete)
    QString kolomIsi;         // fill condition "<column> <> ''"; empty: the key
    QString urutan = QStringLiteral("Kode");      // order column
    QString hakTambah, hakUbah, hakHapus;         // MasterUser rights columns
    int jumlahKolomHapus = 15;                    // values in the delete question
    int barisKosong = 10;                         // blank rows of an empty list
    QString layarImport;
    QString namaHTML;
    // The search reads its text from a compressed copy the connection keeps
    // (db::Conn::daftarSalinanCari), not from the rows: for a table of wide
    // rows searched whole, whose list reads a narrow index.
    bool salinanCari = false;
    // Only on the member a search reads with (anggotaPencarian): the narrow
    // index in kolomUrutan() order its search walks, found rows' cells read
    // from the rows.
    QString indeksCari;
    std::function<FormIsian*(FormDaftar* daftar, QWidget* pemilik)> buatIsian;
};

// The shown columns with a cell (the row number excluded), in order.
std::vector<KolomDaftar> selDaftar(const AnggotaDaftar& a);
// Headers of the list (the row number included).
QStringList judulDaftar(const AnggotaDaftar& a);
// Whether the list's first column is the row number.
bool adaKolomNomor(const AnggotaDaftar& a);
// Position among the cells of the key / of the order column; -1 when no
// cell shows it.
int selKunci(const AnggotaDaftar& a);
int selUrut(const AnggotaDaftar& a);
// The cells showing the columns of kolomUrutan(), one for each (-1 where
// no cell shows it).
std::vector<int> selUrutan(const AnggotaDaftar& a);

// The queries of a list (identifiers quoted; values go in `params`).
// `syarat` is a member's " AND ..." text.
// Fill: cells of rows that pass the fill condition, ordered.
QString sqlIsi(const AnggotaDaftar& a, const QString& syarat = {});
// Search: the same cells, rows whose joined searched columns contain the
// bound text (the first parameter).
QString sqlPencarian(const AnggotaDaftar& a, const QString& syarat = {});
// The same two read in slices (IrisanIsi::mulai with a Lanjutan): the
// cells, then kolomLanjut(), of the rows that come after `mulai` (see
// TitikLanjut; empty: from the first row); `params` holds the query's values
// as for the two above and gets those of `mulai`. Rows equal in
// kolomUrutan() come by rowid, or, in a read of every row (or one whose
// condition is written with kolomLewatDaftar()) that walks no narrow
// index, in the order of the list's index (see kolomLanjut).
// The search's has a column before kolomLanjut(): 1 for a found row, 0 for
// the row its scan stopped at when its time ran out (tenggat()). So has the
// fill's when isiBertenggat(syarat): its condition, read along the list's
// index, may pass over long runs of entries it fails, and the scan stops on
// time there too (`params` then holds the condition's values twice).
QString sqlIsiBertahap(const AnggotaDaftar& a, const QString& syarat, const TitikLanjut& mulai,
                       QVariantList& params);
// Makes ready on `c` the copy of searched text a member with salinanCari
// searches (nothing for another member); false when it could not: the
// search then reads the rows themselves (sqlPencarianBertahap of the member
// with salinanCari off), never fails for it.
[[nodiscard]] bool siapkanSalinanCari(db::Conn& c, const AnggotaDaftar& a);
// The member a search of `a` with `syarat` reads with: its copy of searched
// text made ready (siapkanSalinanCari; when it cannot be, salinanCari off and
// the reason on the error stream), and for a search of every row the narrow
// index it walks (indeksCari) when the file holds one in kolomUrutan() order.
std::shared_ptr<const AnggotaDaftar> anggotaPencarian(db::Conn& c, const AnggotaDaftar& a, const QString& syarat);
QString sqlPencarianBertahap(const AnggotaDaftar& a, const QString& syarat, const TitikLanjut& mulai,
                             QVariantList& params);
// A column of a member's condition (its `syarat`) written so that no
// index of its own serves the condition (a unary plus): a read in slices
// whose every condition column is so written walks the list's index in its
// order (see sqlIsiBertahap) and takes the condition from each entry (from
// the row for a column the index lacks). For a filter that holds many rows
// (a long date range, the paid bills): the index of the filter's column
// would give them out of the list's order, and each slice would sort all
// the rows after it again.
QString kolomLewatDaftar(const QString& kolom);
// Such a condition may also bound the list's first order column itself
// (" AND \"Faktur\" >= ? AND \"Faktur\" <= ?", the column unplussed): the
// walk then covers only that part of the list's index.
// Whether a fill in slices with `syarat` is such a walk with a condition:
// its statement (sqlIsiBertahap) then says for each row whether to list it
// (Lanjutan::cocok).
bool isiBertenggat(const AnggotaDaftar& a, const QString& syarat);
// A search of every row (no `syarat`) of a member with salinanCari from its
// copy alone, when the copy keeps the order values (kolomUrutan()): the
// copy gives the rows found in the list's order and the table is read only
// for them, by rowid. The same columns and continuation as
// sqlPencarianBertahap; a slice the copy could not decide in time gives one
// undecided row standing where `mulai` stood.
QString sqlPencarianUrut(const AnggotaDaftar& a, const TitikLanjut& mulai, QVariantList& params);
// The search of a slice on `c`: sqlPencarianUrut when the copy can give it
// (db::Conn::salinanCariUrut), else sqlPencarianBertahap; either goes on
// from the other's slice.
QString sqlPencarianBertahap(db::Conn& c, const AnggotaDaftar& a, const QString& syarat, const TitikLanjut& mulai,
                             QVariantList& params);
// The SQL expressions a read in slices goes on from: kolomUrutan(), then
// the rowid. A slice goes on after the last row it took by them, and among
// rows equal in kolomUrutan() with those it has not taken, so that every row
// is read once whatever values repeat, whatever is deleted meanwhile, and
// whatever another copy changes of a row's other listed values between two
// slices (a bill's status, total, meter …: the row comes once, with its
// values before or after the change). A read of every row walks the list's
// index (KolomIndeksDaftar, when one starts with kolomUrutan()): rows equal
// in kolomUrutan() come in the order of its further columns, which may
// change, hence the rowids taken rather than the last one.
QStringList kolomLanjut(const AnggotaDaftar& a);
// The order of a list's rows: the order column, then the key when it
// differs.
QStringList kolomUrutan(const AnggotaDaftar& a);
// Spreadsheet export: the exported columns of the rows of the fill.
QString sqlEksport(const AnggotaDaftar& a, const QString& syarat = {});
// One row of the fill by its rowid (the last parameter).
QString sqlBarisIsi(const AnggotaDaftar& a, const QString& syarat = {});
// One row of the search (sqlPencarianBertahap's member and values) by its
// rowid (the last parameter); none when it does not hold the text.
QString sqlBarisCari(const AnggotaDaftar& a, const QString& syarat = {});

// Reads the rows of a query into `out` (its cells as many as `out` takes).
// False with the reason when the query could not be prepared or read; `out`
// then holds what was read.
[[nodiscard]] bool bacaDaftar(db::Conn& c, const QString& sql, const QVariantList& params, BlokBaris& out,
                QString* alasan = nullptr, const std::vector<BacaSel>& bentuk = {});
// The read forms of the list's cells, in the order of the fill's cells.
std::vector<BacaSel> bentukBaca(const AnggotaDaftar& a);

// The spreadsheet export of a list to `path`.
enum class StatusEksport { Tertulis, GagalBaca, GagalBuat, GagalTulis, Batal };
struct [[nodiscard]] HasilEksport {
    StatusEksport status = StatusEksport::Tertulis;
    QString alasan;
    qint64 terpotong = 0;  // cells cut to what a spreadsheet cell holds
};
// `lanjut` (optional) is told the rows written every 1000 rows; when it
// returns false the export stops and leaves no file (status Batal). A file
// is written whole under `path` or not at all (PenulisXlsx).
HasilEksport eksportDaftar(db::Conn& c, const AnggotaDaftar& a, const QString& syarat,
                           const QVariantList& params, const QString& path,
                           const std::function<bool(qint64 baris)>& lanjut = {});
// The number of rows the spreadsheet export would write; -1 on failure.
qint64 jumlahEksport(db::Conn& c, const AnggotaDaftar& a, const QString& syarat,
                     const QVariantList& params);

// One box of an entry form as the save sees it.
struct IsianKolom {
    QString kolom;
    QString teks;
    int panjangMaks = kPanjangTeks;  // 0: no limit (Memo)
    bool tulis = true;        // written by the save
    bool kosongNull = false;  // an empty text is written as no value (dates)
    bool angka = false;       // an amount or a meter position: a number, or blank
};

struct PermintaanSimpan {
    QString tabel;
    QString kolomKunci = QStringLiteral("Kode");
    bool ubah = false;        // edit the row whose key is kunciAsal; else add
    QString kunciAsal;
    std::vector<IsianKolom> isian;
    QStringList wajib;        // columns that must not be empty, in test order
};

enum class StatusSimpanBaris {
    Tersimpan,
    Kosong,          // a required column is empty (kolom)
    TerlaluPanjang,  // a text longer than its column takes (kolom, panjangMaks)
    BukanAngka,      // a box of a number holds a text that is not one (kolom)
    KodeDipakai,     // the code is used by another row
    BarisHilang,     // edit: the row is gone
    Gagal,           // the database refused (alasan): nothing written
};

struct [[nodiscard]] HasilSimpanBaris {
    StatusSimpanBaris status = StatusSimpanBaris::Gagal;
    QString kolom;
    int panjangMaks = 0;
    QString alasan;
    qint64 rowid = 0;         // the row written
};

// Checks and writes one row in one transaction.
HasilSimpanBaris simpanBarisDaftar(db::Conn& c, const PermintaanSimpan& p);

enum class StatusHapus { Terhapus, TidakAda, Gagal };
struct [[nodiscard]] HasilHapus {
    StatusHapus status = StatusHapus::Gagal;
    QString alasan;
};
// The row an edit opens: every column of the first row (by rowid) whose key
// is `kunci`, the row a delete would take. `ok` false when the read failed
// (`alasan` says why); no rows when no row has that key.
struct [[nodiscard]] HasilBacaBaris {
    bool ok = false;
    db::RecordSet baris;
    QString alasan;
};
HasilBacaBaris bacaBarisDaftar(db::Conn& c, const QString& tabel, const QString& kolomKunci,
                               const QString& kunci);

// Deletes the first row (by rowid) whose key is `kunci`.
HasilHapus hapusBarisDaftar(db::Conn& c, const QString& tabel, const QString& kolomKunci,
                            const QString& kunci);

// ------------------------------------------------------------ filter boxes

// The entry of a filter box that filters nothing.
inline constexpr const char* kSemua = "SEMUA";

// A filter box's text filters unless, without blanks around it and in any
// case, it reads "semua".
bool filterAktif(const QString& teks);

// A filter box's entries: "SEMUA", then `nilai` (just "SEMUA" when they
// could not be read). Values handed over are taken as they are, not copied
// one by one.
QStringList entriFilter(std::optional<QStringList> nilai);

// One read transaction for the reads in its scope (none inside one already
// open): they see one state of the file, another copy's commit waits for
// its end (a list's fill reading what was written behind it).
class BacaSekali {
public:
    explicit BacaSekali(db::Conn& c);
    ~BacaSekali();
    BacaSekali(const BacaSekali&) = delete;
    BacaSekali& operator=(const BacaSekali&) = delete;

private:
    db::Conn& c_;
    bool buka_;
};

}  // namespace vandrel::masters
