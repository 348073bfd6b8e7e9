#pragma once
// Filling a database with realistic data for benchmarks: regions, tariff
// classes, customers and months of bills saved through the program's own
// save operation (billing::SimpanBacaan), so every row is what the meter
// entry screen would have written.
#include "billing/simpan.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <functional>

namespace vandrel::seed {

struct Opsi {
    int pelanggan = 1000;
    int wilayah = 10;
    int golongan = 4;
    int bulan = 12;
    QDate bulanPertama = QDate(2024, 1, 15);  // billing months follow from here
};

// Called after each saved bill, inside the month's transaction, with the
// month's index (0 = the first). The place where payments of bills are added
// (settle some of them, leave others "Belum Lunas"); return false to stop.
using SetelahTagihan =
    std::function<bool(db::Conn&, const billing::HasilSimpan&, int bulanKe)>;

struct Hasil {
    bool ok = false;
    QString pesan;        // why it stopped, when !ok
    long long tersimpan = 0;
    long long ditolak = 0;  // refused saves (a month already billed when filling)
};

// Makes sure the tables exist (schema repair on the open connection's file),
// adds the regions W001.., classes G01.. and customers PLG000001.. that are
// missing, then saves one reading per customer and month, one transaction
// per month. `kemajuan` (optional) is told each finished month.
Hasil Isi(db::Conn& conn, const Opsi& opsi, const SetelahTagihan& setelah = {},
          const std::function<void(int bulanKe, const Hasil&)>& kemajuan = {});

// A hook for Isi that settles `persen` of every 100 bills through the
// payment operation (payment::BayarTagihan) with the whole amount, on a day
// 0..27 after the billing month began; the others stay "Belum Lunas".
SetelahTagihan BayarSebagian(int persen, QDate bulanPertama = Opsi{}.bulanPertama);

// The shared seed database of a benchmark run: the file VANDREL_SEED_DB names
// (20,000 customers, 240,000 bills, most of them paid), empty when the
// variable is not set or names no file. A bench that writes to it asks for a
// copy (`salinKe`: a folder of its own, not the program folder, made when
// missing): the file and the "kunci.ini" beside it are
// copied there and the copy's path is returned (empty when the copy fails).
QString BerkasBersama(const QString& salinKe = QString());

// The indexes the bill reads rely on (Kode and TahunBulan of MasterTagihan).
bool PastikanIndeks(db::Conn& conn);

// Opens the database at `path` as the shared connection, making a new keyed
// file (with the installation's key) when there is none, and repairs the
// tables. False with `pesan` on failure.
bool BukaAtauBuat(const QString& path, QString* pesan);

}  // namespace vandrel::seed
