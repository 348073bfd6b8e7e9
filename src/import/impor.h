#pragma once
// Importing a worksheet into one master table, and the empty templates.
//
// A screen calls, with no widget inside the operation:
//   const auto& a = import::AnggotaPelanggan();
//   auto buku = bukukerja::BukuKerja::buka(path, &tulisAngka, &e);   // or BukaKoneksiExcel
//   auto tabel = buku->baca(sheet, a.kolomLembar(), &e);      // preview rows, member order
//   HasilImpor h = import::Impor(conn, a, modeText, *tabel, [&](int i, int n) { bar(i, n); });
//   show(h.teks());
//
// A table whose sheet holds none of the member's columns is refused, naming
// them. The import first checks every row (nothing written): blank rows are
// skipped; a cell longer than its column takes (250 characters), a date that
// cannot be read, a blank key on a row that would be added, a match of more
// than one stored row, a key that another row holds (when the key is not the
// matched column: a bill's Faktur) are listed with the sheet's row number,
// column and reason. Only when no
// row is bad are the rows written, all in the same transaction as the
// checks: a row whose match value finds a stored row updates its non-blank
// cells, any other row is added. A number cell that holds no number (NaN,
// infinity, beyond the largest) or one too large for its column is a bad
// row too. Match values are the whole trimmed cell,
// compared as the table compares text (without regard to case). A write
// the database refuses for a row's values names that row and column; a
// fault of the file or the disk says so, without a row.
#include "platform/bukukerja.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace vandrel::db {
class Conn;
}

namespace vandrel::import {

// Adding at least so many new rows (and at least twice the rows the table
// holds) makes the lookup indexes again after the writes instead of keeping
// them up row by row.
constexpr int kBarisTambahMassal = 5000;

struct KolomImpor {
    QString judul;           // preview header and template cell
    QString kolomLembar;     // worksheet column read (any case)
    QStringList kolomTabel;  // table columns written from it
};

struct Anggota {
    QString tabel;   // table written
    QString judul;   // title text ("IMPORT MasterPelanggan")
    std::vector<KolomImpor> kolom;
    int posisiKode = 0;    // position matched in the code modes
    QString kolomKode;     // table column it is compared with
    int posisiNama = -1;   // position matched in the name mode; -1: no name mode
    QString kolomNama;
    int posisiKunci = 0;   // position that fills the table's key
    bool adaNama() const { return posisiNama >= 0; }
    QStringList judulKolom() const;   // headers, in order
    QStringList kolomLembar() const;  // worksheet columns, in order
    // The most characters each worksheet column takes (its cells trimmed):
    // 250 for a text or date column, 0 (any) for a memo column. The reader
    // refuses a longer cell as it reads it.
    std::vector<int> panjangLembar() const;
};

const Anggota& AnggotaPelanggan();
const Anggota& AnggotaWilayah();
const Anggota& AnggotaGolongan();
const Anggota& AnggotaTagihan();

enum class Mode { Kode, Nama };
// The mode box's list texts: "NORMAL", "UPDATE COLOM 1 BASED",
// "UPDATE COLOM 2 BASED".
const QStringList& DaftarMode();
// The mode of a mode text, trimmed and without regard to case; nullopt for
// any other text.
[[nodiscard]] std::optional<Mode> BacaMode(const QString& teks);

struct BarisSalah {
    int baris = 0;   // the sheet's row number, as the spreadsheet shows it
    QString kolom;   // column header
    QString alasan;
};

struct [[nodiscard]] HasilImpor {
    bool ok = false;
    int ditambah = 0;
    int diubah = 0;
    int dilewati = 0;             // blank rows
    std::vector<BarisSalah> salah;
    QString pesan;                // refusal of the whole import, when any
    bool dibatalkan = false;      // stopped by the user: nothing written
    bool langkahDihentikan = false;  // and a statement failed as it ran (ended by the stop)
    // The text the screen shows: on success "Import sudah dilakukan    ";
    // otherwise the refusal or the list of bad rows (the first 30).
    QString teks() const;
};

// Called with rows done and the total (both phases: 2 × rows).
using Progres = std::function<void(int selesai, int jumlah)>;

// The steps of an import, each told as it begins: checking every row,
// writing them, making the lookup indexes again (a bulk add only), the
// commit.
enum class FaseImpor { Memeriksa, Menulis, MembuatIndeks, Menyimpan };
using KabarFase = std::function<void(FaseImpor)>;

// `baris` has the member's columns in order (kolomLembar()).
// `batal` (optional) is looked at before every row and before the commit:
// once true the import stops, rolls back and says so (dibatalkan); nothing
// is written. It may be set from another thread. A statement that fails
// once it is set (ended by Conn::hentikan or the connection's watcher) is
// told as stopped too. Once Menyimpan is told, the import no longer looks
// at it: the commit runs to its end.
HasilImpor Impor(db::Conn& conn, const Anggota& anggota, const QString& mode,
                 const bukukerja::Tabel& baris, const Progres& progres = {},
                 const std::atomic<bool>* batal = nullptr, const KabarFase& fase = {});

// The text of an import stopped by the user.
QString PesanImporDibatalkan();

// Makes, on the calling thread, what an import makes on first use and keeps
// for the process (the date rule's patterns and Qt's state behind them, the
// members, the schema's tables, the mode texts), so that an import started
// afterwards on another thread makes none of them itself.
void SiapkanImpor();

// The member's cell text of a date column as stored ISO text; nullopt when
// the date rule (BacaTanggalJam) does not read it.
[[nodiscard]] std::optional<QString> TanggalSel(const QString& teks);

// Writes the member's empty template (header row) into the program
// folder's "xls" folder under a new time-stamped name; its path, or an empty
// text with *error.
QString BuatTemplate(const Anggota& anggota, QString* error = nullptr);

}  // namespace vandrel::import
