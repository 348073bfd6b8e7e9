#pragma once
// The one rule for dates held as text: a bill's BulanTagihan, a date cell of
// an imported sheet, a stored date column. Every reader of such a text goes
// through it, so a date that one screen accepts, every screen accepts.
//
// Read, after the blanks around the text are removed:
//   "M/d/yyyy"            3/15/2024, 03/05/2024, 3/15/24
//   "yyyy-MM-dd"          2024-03-15
//   "d-MMM-yyyy"          15-Mar-2024, 15-Maret-2024, 1-Nov-24
//   "MMM d, yyyy"         Mar 15, 2024, Agustus 1, 2024 (the comma may go)
// each optionally followed by a time of day "h:mm" or "h:mm:ss", on a 24-hour
// clock or with AM/PM ("3/15/2024 10:30:00 AM", "2024-03-15 18:05"); a time
// alone ("10:30:00 AM") is that time on 12/30/1899, the day the spreadsheet
// reader counts its times from.
// Month names are English or Indonesian, whole or their first three letters,
// in any case. A two-digit year 00 to 29 is 2000 to 2029, 30 to 99 is 1930 to
// 1999. "a/b/y" is month first; only where that is no date and day first is
// ("13/1/2024") is it read day first. Anything else, an impossible date
// ("2/30/2024", "13/13/2024") or time ("25:00") included, is not read.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace vandrel {

// The date and time of day the text names (00:00:00 when it names no time),
// as a calendar date and clock time in UTC, so that no time zone's gap can
// make it invalid; an invalid QDateTime when the rule does not read the text.
QDateTime BacaTanggalJam(const QString& teks);

// The date alone; an invalid QDate when the rule does not read the text.
QDate BacaTanggal(const QString& teks);

}  // namespace vandrel
