#pragma once
// The shared workbook connection of the import screens.
//
//   LokasiFileExcel = path;
//   BukaKoneksiExcel(LokasiFileExcel);            // 0, or 1 with PesanKoneksiExcel()
//   KoneksiExcel->lembar();                       // sheet names
//   auto t = BukaRecordsetExcel("Select * From [" + sheet + "]", columns);
//
// Cells are text by the workbook reader's rules (platform/bukukerja.h),
// numbers by the program's number rule.
#include "platform/bukukerja.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vandrel {

// Drops KoneksiExcel and opens the workbook at `path` (untrimmed) in its
// place. 0 when it opened; 1 when it did not, KoneksiExcel then empty and
// the reason in PesanKoneksiExcel(). Shows nothing.
int BukaKoneksiExcel(const QString& path);
// The reason the last BukaKoneksiExcel or BukaRecordsetExcel failed.
QString PesanKoneksiExcel();

// Runs "Select * From [name]" on KoneksiExcel: the sheet's rows with the
// columns `kolom` in that order (all columns when empty). nullopt when there
// is no open workbook, the query has another form, or the sheet cannot be
// read (the reason in PesanKoneksiExcel()).
// `kemajuan` is told the reading's progress (bukukerja::Kemajuan).
[[nodiscard]] std::optional<bukukerja::Tabel> BukaRecordsetExcel(const QString& sql, const QStringList& kolom = {},
                                                   const bukukerja::Kemajuan& kemajuan = {});

// Runs "Select * From [name]" on `buku`, a workbook handed to the caller for
// this reading alone (a worker thread: the screen takes KoneksiExcel out of
// the global for the reading and puts it back after). Nothing global is read
// or written: the table, or nullopt with the reason in `pesan`.
// `panjangMaks`: as bukukerja::BukuKerja::baca.
struct LembarExcel {
    std::optional<bukukerja::Tabel> tabel;
    QString pesan;
};
LembarExcel BacaLembarExcel(bukukerja::BukuKerja* buku, const QString& sql, const QStringList& kolom = {},
                            const bukukerja::Kemajuan& kemajuan = {}, const std::vector<int>& panjangMaks = {});

// The sheet name of a "Select * From [name]" query; nullopt for other text.
[[nodiscard]] std::optional<QString> NamaLembarQuery(const QString& sql);

}  // namespace vandrel
