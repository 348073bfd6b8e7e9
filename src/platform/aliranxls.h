#pragma once
// The stream between the workbook reader and its .xls helper process
// (vandrel_xls), which is the only program that runs FreeXL: a damaged file
// that breaks FreeXL then ends the helper, never the program.
//
//   vandrel_xls PATH SHEETS_MAX CELLS_MAX MEMORY_BYTES            sheet names
//   vandrel_xls PATH SHEETS_MAX CELLS_MAX MEMORY_BYTES INDEX      one sheet
//
// stdout, numbers in the machine's byte order:
//   "VXL1", status byte; when the status is Ok:
//   names: u32 count, then each name as u32 length + UTF-8 bytes;
//   sheet: u32 rows, u16 columns, then rows × columns cells, each a kind
//          byte followed by: Bulat i32 | Pecahan f64 | Teks, Tanggal u32
//          length + UTF-8 bytes (Tanggal: FreeXL's ISO text) | Logika u8
//          (0 false, 1 true) | Kosong nothing;
//   then the end byte, then nothing more; exit status 0.
// Anything else (a crash, another exit status, a short or longer stream) is
// a damaged file to the reader.

namespace vandrel::bukukerja::aliran {

inline constexpr char kAwal[4] = {'V', 'X', 'L', '1'};
inline constexpr unsigned char kAkhir = 0xEE;

enum Status : unsigned char { Ok = 0, Rusak = 1, Terenkripsi = 2, Dimensi = 3, BanyakLembar = 4 };
enum Sel : unsigned char { Kosong = 0, Bulat = 1, Pecahan = 2, Teks = 3, Tanggal = 4, Logika = 5 };

}  // namespace vandrel::bukukerja::aliran
