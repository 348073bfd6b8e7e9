#pragma once
#include <QDateTime>
#include <QString>

namespace vandrel {

// Indonesian texts of dates, months and amounts. Pure functions: they do not
// depend on the machine's locale or time zone, and take the time they show
// as an argument (callers pass Jam::sekarang()).

// The Indonesian day name ("Minggu" to "Sabtu") of `tanggal`.
QString NamaHari(const QDate& tanggal);

// Day name, ", ", the date as dd-MM-yyyy, one blank and the time as HH:mm:
// "Jumat, 05-03-2010 14:07". An invalid date gives the empty text.
QString FormatHariTanggal(const QDateTime& tanggal);

// `teks` in lower case with every English month name ("january" to
// "december", anywhere in the text) replaced by the Indonesian one with a
// capital initial: "May 2010" gives "Mei 2010", "mayday" gives "Meiday".
QString BulanIndonesia(const QString& teks);

// The amount in Indonesian words, each word with a capital initial and single
// blanks between them: 1500000 gives "Satu Juta Lima Ratus Ribu". The amount
// is first rounded to whole units (halves away from zero). 0 and amounts of
// 2147483648 or more (in size) give the empty text; a negative amount gives
// "Minus" before the words of its size.
QString Terbilang(double jumlah);

// Whole amount (halves away from zero) with its digits grouped in threes,
// `pemisah` between the groups and "-" before a negative amount:
// KelompokRibuan(1234567.4, u',') gives "1,234,567".
QString KelompokRibuan(double nilai, QChar pemisah);

// The grouping of the program's number settings: "1,234,567".
QString FormatRibuan(double nilai);
// The same for a 64-bit whole amount, every digit kept: "3,999,999,999,999,960,000".
QString FormatRibuan64(long long nilai);

// The money text of receipts and screens: "1.234.567,-", "0,-", "-950,-".
QString FormatUang(double nilai);

// The leading number of `nilai` (0 when there is none), as a whole amount
// grouped with "." and right-aligned in exactly ten characters; a longer
// text keeps its last ten characters: "1234567" gives " 1.234.567".
QString FormatUangKanan(const QString& nilai);
QString FormatUangKanan(double nilai);

// The short date text of the program's regional settings, "M/d/yyyy": month
// and day without leading zeros, four-digit year ("3/15/2024"). Bills keep
// their billing month in this form. An invalid date gives the empty text.
QString TulisTanggalPendek(const QDate& tanggal);
// Dates held as text are read by BacaTanggal (core/tanggal.h).
// A stored ISO date "yyyy-MM-dd" or date-time "yyyy-MM-dd HH:mm:ss" as the
// lists show it: the short date, followed by " h:mm:ss AM" (or PM) only where
// the time of day is not midnight ("2024-03-31 10:00:00" gives "3/31/2024
// 10:00:00 AM"). Written into `keluar` (room for kPanjangTanggalPendekIso
// bytes); returns its length, or -1 when `iso` has neither form.
inline constexpr int kPanjangTanggalPendekIso = 24;
int TanggalPendekDariIso(const char* iso, int panjang, char* keluar);

}  // namespace vandrel
