/*
 * Opens a .xls or .xlsx workbook and reads one sheet into a Tabel whose first non-blank row names
 * the columns. BukuKerja::buka checks the file and its first bytes. A zip goes to bukaXlsx, which
 * streams entries through Entri and Pemecah and parses one <row> or <si> element at a time. A
 * compound file goes to bukaXls, which runs a helper process through Pembantu and reads its binary
 * answer cell by cell. Both readers feed a Pembangun, which is asked first whether a column is
 * wanted, counts every kept cell against the limits in Batas and maps sheet columns onto the asked
 * ones; every fault ends as a message in *error and an empty result.
 */
#include "bukukerja.h"

#include "aliranxls.h"
#include "batasangka.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <pugixml.hpp>
#include <unordered_map>
#include <zip.h>

namespace vandrel::bukukerja {

// Texts set into *error by the readers. Each is built anew on every call, and those with arguments
// fill them in order: pesanSelLebih(5, "Kode", 30) reads as row 5, column Kode, more than 30
// characters.
QString pesanBukanFile() { return QStringLiteral("File Excel tidak ditemukan atau bukan file biasa."); }
QString pesanTerlaluBesar() { return QStringLiteral("File Excel terlalu besar untuk dibaca."); }
QString pesanIsiTidakSesuai() {
    return QStringLiteral("Isi file ini bukan buku kerja Excel (.xls atau .xlsx) yang dapat dibaca.");
}
QString pesanJenisTidakDikenal() {
    return QStringLiteral("Jenis file tidak dikenal: hanya file .xls dan .xlsx yang dapat dibaca.");
}
QString pesanTerenkripsi() {
    return QStringLiteral("File Excel ini dilindungi kata sandi (terenkripsi) dan tidak dapat dibaca.");
}
QString pesanRusak() { return QStringLiteral("File Excel rusak atau terpotong dan tidak dapat dibaca."); }
QString pesanBom() {
    return QStringLiteral("Isi file Excel terlalu besar setelah diurai; file tidak dibaca.");
}
QString pesanDimensi() {
    return QStringLiteral("Lembar kerja terlalu besar: jumlah baris dan kolomnya melebihi batas yang dapat dibaca.");
}
QString pesanTerlaluBanyakLembar() {
    return QStringLiteral("File Excel berisi terlalu banyak lembar kerja.");
}
QString pesanSelPanjang() { return QStringLiteral("Isi sebuah sel terlalu panjang untuk dibaca."); }
QString pesanSelLebih(qint64 baris, const QString& kolom, int maks) {
    return QStringLiteral("Lembar kerja tidak dibaca: baris %1, kolom %2 lebih dari %3 karakter.")
        .arg(baris)
        .arg(kolom)
        .arg(maks);
}
QString pesanPembacaXlsTidakAda() {
    return QStringLiteral("Pembaca file .xls (vandrel_xls) tidak ditemukan di folder program; file .xls tidak dapat dibaca.");
}
QString pesanDibatalkan() { return QStringLiteral("Pembacaan lembar kerja dibatalkan."); }
QString pesanLembarTidakAda(const QString& nama) {
    return QStringLiteral("Lembar kerja \"") + nama + QStringLiteral("\" tidak ada di file ini.");
}

// ---------------------------------------------------------------- Tabel

std::string_view Tabel::selUtf8(int baris, int k) const {
    // Cells are stored row-major: teks_ holds every cell's text back to back and ujung_ the end
    // offset of each, so a cell runs from the previous cell's end to its own. With 3 columns, row
    // 1 column 2 is i = 1*3+2 = 5, spanning ujung_[4] to ujung_[5]. A row or column out of range
    // gives an empty view.
    const int n = jumlahKolom();
    if (baris < 0 || baris >= baris_ || k < 0 || k >= n) return {};
    const std::size_t i = static_cast<std::size_t>(baris) * n + k;
    const std::uint32_t awal = i == 0 ? 0 : ujung_[i - 1];
    return std::string_view(teks_).substr(awal, ujung_[i] - awal);
}

bool Tabel::barisKosong(int baris) const {
    // A row counts as blank when every cell holds only spaces, tabs, CR or LF, so a row of spaces
    // is blank too.
    for (int k = 0; k < jumlahKolom(); ++k)
        for (char c : selUtf8(baris, k))
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// Appends one cell. Each row needs exactly one call per column before selesaiBaris, or the
// row-major index in selUtf8 slips for every later cell.
void Tabel::tambahSel(std::string_view utf8) {
    teks_.append(utf8);
    ujung_.push_back(static_cast<std::uint32_t>(teks_.size()));
}

void Tabel::selesaiBaris() { ++baris_; }

bool Tabel::adaKolomDitemukan() const {
    // An empty list, as when the header had no cells and no columns were asked for, counts as
    // found; otherwise at least one flag must be true.
    if (ditemukan.empty()) return true;
    for (bool b : ditemukan)
        if (b) return true;
    return false;
}

// ---------------------------------------------------------------- dates

namespace {

// Zero-padded to two digits: 5 gives "05".
QString duaDigit(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Seconds into the day as 12-hour clock text: 0 gives 12:00:00 AM, 43200 gives 12:00:00 PM, 46800
// gives 1:00:00 PM; hours 0 and 12 both show as 12.
QString teksJam(qint64 detik) {
    const int j = static_cast<int>(detik / 3600), m = static_cast<int>(detik / 60 % 60),
              s = static_cast<int>(detik % 60);
    const int j12 = j % 12 == 0 ? 12 : j % 12;
    return QString::number(j12) + QLatin1Char(':') + duaDigit(m) + QLatin1Char(':') + duaDigit(s) +
           (j < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

// Month/day/year with no padding, the one form every date cell is turned into.
QString teksTanggal(int y, int m, int d) {
    return QString::number(m) + QLatin1Char('/') + QString::number(d) + QLatin1Char('/') +
           QString::number(y);
}

// Days since 1970-01-01 to a civil date.
void dariHari(qint64 z, int& y, int& m, int& d) {
    // 146097 days make one 400-year Gregorian cycle. Worked for day 0: z = 719468, era 4, doe
    // 135080, yoe 369, doy 306, mp 10, so d = 1, m = 1 and y = 369 + 1600 + 1 = 1970.
    z += 719468;
    // Floor division, so negative day counts land in the earlier era instead of rounding toward
    // zero.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months come out counted from March: mp 0 to 9 are March to December and 10, 11 are January
    // and February, which belong to the following year, hence the +1 on the year for m <= 2.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

constexpr qint64 hari1899_12_30 = -25569;  // days from 1970-01-01
constexpr qint64 hari1904_01_01 = -24107;

}  // namespace

// Turns a date serial into m/d/yyyy text with an optional time. The whole part is days and the
// fraction the time of day rounded to seconds. Below 0, NaN, or from 2958466 up, the value is no
// date here and goes to tulis as a plain number.
QString teksTanggalSerial(double serial, bool sistem1904, TulisAngka tulis) {
    if (!(serial >= 0) || serial >= 2958466) return tulis(serial);
    qint64 hari = static_cast<qint64>(std::floor(serial));
    // Rounding can reach a full day: 0.999999999 rounds to 86400 seconds, which becomes midnight
    // of the next day with no time shown.
    qint64 detik = std::llround((serial - static_cast<double>(hari)) * 86400.0);
    if (detik >= 86400) {
        ++hari;
        detik = 0;
    }
    const QString jam = detik ? QLatin1Char(' ') + teksJam(detik) : QString();
    // In the 1900 system day 0 has no date, so only its time is returned: 0.25 gives 6:00:00 AM,
    // and 0 gives 12:00:00 AM.
    if (!sistem1904 && hari == 0) return teksJam(detik);
    // Serial 60 is a 29 February of 1900 that the 1900 system counts though the calendar has none,
    // so dariHari cannot make it and it is written out directly.
    if (!sistem1904 && hari == 60) return QStringLiteral("2/29/1900") + jam;
    // Below 60 the base moves one day later to absorb that extra day: serial 59 maps to -25568 +
    // 59 = -25509 days from the epoch and serial 61 to -25569 + 61 = -25508, so no real day
    // repeats or is skipped. The 1904 system needs no such shift.
    const qint64 dasar = sistem1904 ? hari1904_01_01 : (hari < 60 ? hari1899_12_30 + 1 : hari1899_12_30);
    int y, m, d;
    dariHari(dasar + hari, y, m, d);
    return teksTanggal(y, m, d) + jam;
}

// Looks only at the first section, up to ';'. It passes over quoted text, the character after \, _
// or *, bracketed parts other than elapsed [h], [m], [s], the AM/PM and A/P markers and the word
// General, then counts any d, m, y, h, s or era e left. "yyyy-mm-dd" and "[h]:mm" count;
// "0.00E+00", "#,##0" and "[Red]0.00" do not.
bool formatTanggal(std::string_view kode) {
    bool ada = false;
    for (std::size_t i = 0; i < kode.size(); ++i) {
        const char c = kode[i];
        if (c == '"') {
            const auto j = kode.find('"', i + 1);
            // An unclosed quote or bracket ends the scan with whatever was found before it.
            if (j == std::string_view::npos) return ada;
            i = j;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const auto j = kode.find(']', i + 1);
            if (j == std::string_view::npos) return ada;
            const auto isi = kode.substr(i + 1, j - i - 1);
            if (!isi.empty() && (isi[0] == 'h' || isi[0] == 'H' || isi[0] == 'm' || isi[0] == 'M' ||
                                 isi[0] == 's' || isi[0] == 'S'))
                ada = true;
            i = j;
        } else if (c == ';') {
            return ada;  // the first section decides
        } else if ((c == 'A' || c == 'a') && (kode.substr(i, 5) == "AM/PM" || kode.substr(i, 5) == "am/pm")) {
            i += 4;
        } else if ((c == 'A' || c == 'a') && (kode.substr(i, 3) == "A/P" || kode.substr(i, 3) == "a/p")) {
            i += 2;
        } else {
            // Folds ASCII letters to lower case; digits and signs keep bit patterns that match
            // none of the letters tested.
            const char l = static_cast<char>(c | 0x20);
            if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') ada = true;
            if (l == 'e' && !(i + 1 < kode.size() && (kode[i + 1] == '+' || kode[i + 1] == '-')))
                ada = true;  // era year; "E+" is the exponent
            if (l == 'g' && kode.substr(i, 7) == "General") i += 6;
        }
    }
    return ada;
}

namespace {

// Built-in format ids treated as dates when styles.xml gives no custom numFmt of the same id.
bool idTanggalBawaan(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss", "hh:mm:ss" or ISO "…T…" to the
// cell date text; nullopt when it is none of them.
std::optional<QString> teksDariIso(std::string_view s) {
    // True only when all n characters at pos read as one int, so "12:3x:00" fails the time test.
    auto angka = [&](std::size_t pos, std::size_t n, int& out) {
        if (pos + n > s.size()) return false;
        return std::from_chars(s.data() + pos, s.data() + pos + n, out).ptr == s.data() + pos + n;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    // A date needs yyyy-mm-dd in the first ten characters; a time then starts at 11 after a space
    // or T, or at 0 when there is no date. A date alone of exactly ten characters leaves no room
    // for a time.
    const bool adaTanggal = s.size() >= 10 && s[4] == '-' && s[7] == '-' && angka(0, 4, y) &&
                            angka(5, 2, mo) && angka(8, 2, d);
    const std::size_t pj = adaTanggal ? 11 : 0;
    const bool adaJam = s.size() >= pj + 8 && (pj == 0 || s[10] == ' ' || s[10] == 'T') &&
                        s[pj + 2] == ':' && s[pj + 5] == ':' && angka(pj, 2, h) &&
                        angka(pj + 3, 2, mi) && angka(pj + 6, 2, se);
    if (!adaTanggal && !adaJam) return std::nullopt;
    // Midnight adds nothing after a date, so a date at 00:00:00 prints as the date alone;
    // "13:05:09" on its own gives 1:05:09 PM.
    const qint64 detik = adaJam ? h * 3600 + mi * 60 + se : 0;
    if (!adaTanggal) return teksJam(detik);
    return teksTanggal(y, mo, d) + (detik ? QLatin1Char(' ') + teksJam(detik) : QString());
}

std::string utf8(const QString& s) { return s.toStdString(); }

// Tells the progress; false with the message when the reading is to stop.
bool lanjut(const Kemajuan& k, qint64 selesai, qint64 jumlah, QString* error) {
    // No callback means the reading cannot be cancelled. The total passed is never below the done
    // count, so a declared size that proves too small never reports more done than total.
    if (!k || k(selesai, std::max(jumlah, selesai))) return true;
    *error = pesanDibatalkan();
    return false;
}

// Characters of UTF-8 text (its bytes that start a character).
qint64 jumlahKarakter(std::string_view s) {
    qint64 n = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx): a two-byte é counts once.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The longest column name kept from a header cell, in bytes: a longer cell
// can name no column an import asks for, and costs no more than this.
constexpr std::size_t kNamaKolomMaks = 1024;

// Builds a table from rows arriving one at a time: the first row is the
// header; later rows are mapped onto the wanted columns. The readers ask
// `dipakai` before they make a cell's text and `ambil` for each text they
// make, so that a cell the table does not take costs nothing and every cell
// it takes counts against the limits.
// What a reader made a cell's text from: a number is told apart, so that
// one that is no number (or too large) is listed, not taken for text.
enum class JenisSel { Teks, Angka, AngkaTidakTerbaca, AngkaTerlaluBesar };

// Its state changes once, at the first row with any non-empty cell. Before it, every column is
// taken and blank rows are dropped. After it, only mapped columns are taken and blank rows wait in
// tertunda_ until a later row has content, so blank rows at the end never reach the table.
class Pembangun {
public:
    // sisaByte_ starts at batas.teksMaks. batas_ is held by reference, so the Batas passed must
    // outlive the builder; the callers pass their own member.
    Pembangun(const QStringList& diminta, const Batas& batas, const std::vector<int>& panjangMaks)
        : diminta_(diminta), panjangMaks_(panjangMaks), batas_(batas), sisaByte_(batas.teksMaks) {}

    // Whether the cell of sheet column `kol` (from 0) is taken.
    bool dipakai(int kol) const {
        // Before the header every cell is taken, since any of them may name a column.
        if (!adaHeader_) return true;
        return kol >= 0 && kol < static_cast<int>(dipakai_.size()) && dipakai_[static_cast<std::size_t>(kol)];
    }
    // Counts the text of the cell of sheet column `kol` at sheet row
    // `nomor` against the limits (a header cell is first cut to a column
    // name's length); false with *error when over one.
    bool ambil(std::string& s, int kol, qint64 nomor, QString* error, JenisSel jenis = JenisSel::Teks) {
        // A header cell over 1024 bytes is cut at a character boundary: while the byte at the cut
        // is a continuation byte the cut moves back, so the split character is dropped whole.
        if (!adaHeader_ && s.size() > kNamaKolomMaks) {
            std::size_t n = kNamaKolomMaks;
            while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
            s.resize(n);
        }
        // Bytes are tested first because a text never has more characters than bytes, so only a
        // long cell pays for the character count.
        if (static_cast<qint64>(s.size()) > batas_.panjangSelMaks && jumlahKarakter(s) > batas_.panjangSelMaks) {
            *error = pesanSelPanjang();
            return false;
        }
        if (adaHeader_) {
            // A number written out longer than its column takes is a number
            // too large, not a text too long.
            if (jenis == JenisSel::Angka && melebihi(s, kol)) jenis = JenisSel::AngkaTerlaluBesar;
            // A number the file could not give as a number is listed against the row instead of
            // failing it, and the column length test is skipped for it.
            if (jenis == JenisSel::AngkaTidakTerbaca || jenis == JenisSel::AngkaTerlaluBesar)
                angkaSalah_.push_back({kol, jenis == JenisSel::AngkaTidakTerbaca ? Tabel::AngkaSalah::TidakTerbaca
                                                                              : Tabel::AngkaSalah::TerlaluBesar});
            else if (!lebihPanjang(s, kol, nomor, error))
                return false;
        }
        // Every kept cell costs its bytes from the one budget, header cells included.
        return kurangi(static_cast<qint64>(s.size()), error);
    }

    // A row of cells (index = sheet column from 0; cells not taken are
    // empty) at sheet row `nomor` (from 1); false with *error on a limit.
    bool baris(const std::vector<std::string>& sel, qint64 nomor, QString* error) {
        // Bad-number notes from ambil belong to this row only, so they are dropped whether or not
        // the row was kept.
        const bool ok = barisIsi(sel, nomor, error);
        angkaSalah_.clear();
        return ok;
    }
    // A row number skipped (blank).
    void lompat(qint64 n) {
        // Rows skipped before the header cost nothing; after it they wait as pending blank rows,
        // like an empty row.
        if (adaHeader_) tertunda_ += n;
    }
    Tabel hasil() {
        // A sheet with no non-blank row still gets a header: no columns when none were asked, else
        // the asked columns all marked not found.
        if (!adaHeader_) header({});
        return std::move(t_);
    }

private:
    // Example: header on row 1, data on row 2, blank rows 3 and 4, data on row 5; rows 3 and 4 are
    // added as empty rows just before row 5.
    bool barisIsi(const std::vector<std::string>& sel, qint64 nomor, QString* error) {
        if (!adaHeader_) {
            bool ada = false;
            for (const auto& s : sel) ada = ada || !s.empty();
            if (!ada) return true;
            header(sel);
            // barisHeader holds the sheet row number of the header, counted from 1.
            t_.barisHeader = static_cast<int>(nomor);
            return true;
        }
        bool kosong = true;
        // Only mapped columns decide blankness: a row whose content lies only in columns nobody
        // asked for counts as blank.
        for (int j : peta_)
            if (j >= 0 && j < static_cast<int>(sel.size()) && !sel[j].empty()) kosong = false;
        if (kosong) {
            ++tertunda_;
            return true;
        }
        // Pending blank rows are written first, one cell per column each, and count against the
        // limits like any row.
        while (tertunda_ > 0) {
            if (!tambah(nullptr, error)) return false;
            --tertunda_;
        }
        return tambah(&sel, error);
    }
    // Whether the cell is longer than its column takes (see lebihPanjang).
    bool melebihi(const std::string& s, int kol) const {
        // The same test as lebihPanjang without a message; a column whose maximum is 0 never
        // exceeds.
        if (kol < 0 || kol >= static_cast<int>(maksSheet_.size())) return false;
        const int maks = maksSheet_[static_cast<std::size_t>(kol)];
        return maks > 0 && static_cast<qint64>(s.size()) > maks &&
               QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).trimmed().size() > maks;
    }
    // Takes `n` bytes of the table's budget; false with *error when spent.
    bool kurangi(qint64 n, QString* error) {
        // Once the budget is spent the fault is reported and nothing more is added.
        sisaByte_ -= n;
        if (sisaByte_ >= 0) return true;
        *error = pesanTerlaluBesar();
        return false;
    }
    // False with *error when the cell is longer than its column takes
    // (characters once trimmed, as the import counts them). A cell of no
    // more bytes than that is never longer.
    bool lebihPanjang(const std::string& s, int kol, qint64 nomor, QString* error) const {
        // A sheet column that no asked column maps to has no maximum.
        if (kol < 0 || kol >= static_cast<int>(maksSheet_.size())) return true;
        const int maks = maksSheet_[static_cast<std::size_t>(kol)];
        if (maks <= 0 || static_cast<qint64>(s.size()) <= maks) return true;
        // Counted in UTF-16 units of the trimmed text, as QString::size gives them, so surrounding
        // blanks never make a cell too long.
        if (QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).trimmed().size() <= maks) return true;
        *error = pesanSelLebih(nomor, t_.kolom.value(static_cast<int>(kolomDiminta_[static_cast<std::size_t>(kol)])), maks);
        return false;
    }
    void header(const std::vector<std::string>& sel) {
        adaHeader_ = true;
        // Trailing empty header cells are dropped; an empty cell inside is named F plus its
        // 1-based position, so "A", "", "C" become A, F2, C.
        int akhir = static_cast<int>(sel.size());
        while (akhir > 0 && sel[akhir - 1].empty()) --akhir;
        QStringList nama;
        for (int j = 0; j < akhir; ++j)
            nama << (sel[j].empty() ? QStringLiteral("F%1").arg(j + 1)
                                    : QString::fromUtf8(sel[j].data(), static_cast<qsizetype>(sel[j].size())));
        // With no asked columns every header column is kept in sheet order. Otherwise the table
        // has exactly the asked columns, each mapped to the first header cell equal to it after
        // trimming, ignoring case, or to -1 when none is.
        if (diminta_.isEmpty()) {
            t_.kolom = nama;
            for (int j = 0; j < akhir; ++j) peta_.push_back(j);
        } else {
            t_.kolom = diminta_;
            for (const QString& d : diminta_) {
                int j = -1;
                for (int i = 0; i < nama.size() && j < 0; ++i)
                    if (nama[i].trimmed().compare(d.trimmed(), Qt::CaseInsensitive) == 0) j = i;
                peta_.push_back(j);
            }
        }
        // One flag per table column: false where the asked name was not found in the header.
        for (int j : peta_) t_.ditemukan.push_back(j >= 0);
        for (std::size_t i = 0; i < peta_.size(); ++i) {
            const int j = peta_[i];
            if (j < 0) continue;
            const auto uj = static_cast<std::size_t>(j);
            // The per-sheet-column vectors grow only as far as the rightmost mapped column.
            if (dipakai_.size() <= uj) {
                dipakai_.resize(uj + 1, false);
                maksSheet_.resize(uj + 1, 0);
                kolomDiminta_.resize(uj + 1, 0);
            }
            dipakai_[uj] = true;
            const int maks = i < panjangMaks_.size() ? panjangMaks_[i] : 0;
            // When two asked columns map to one sheet column, the smaller positive maximum rules
            // and kolomDiminta_ names that asked column for the message: maxima 30 and 20 leave
            // 20.
            if (maks > 0 && (maksSheet_[uj] <= 0 || maks < maksSheet_[uj])) {
                maksSheet_[uj] = maks;
                kolomDiminta_[uj] = i;
            }
        }
    }
    bool tambah(const std::vector<std::string>* sel, QString* error) {
        // sel_ counts table cells, pending blank rows included, against selMaks.
        sel_ += static_cast<qint64>(peta_.size());
        if (sel_ > batas_.selMaks) {
            *error = pesanDimensi();
            return false;
        }
        // Each cell's end is kept beside its text.
        if (!kurangi(static_cast<qint64>(peta_.size() * sizeof(std::uint32_t)), error)) return false;
        // The row's bad-number notes are keyed by sheet column; each is copied to every table
        // column mapped to it, with t_.jumlahBaris() taken before this row is finished.
        if (sel)
            for (const auto& [kol, jenis] : angkaSalah_)
                for (std::size_t i = 0; i < peta_.size(); ++i)
                    if (peta_[i] == kol) t_.angkaSalah.push_back({t_.jumlahBaris(), static_cast<int>(i), jenis});
        // Unmapped table columns and cells past the row's end get empty text, and a pending blank
        // row (sel null) is empty throughout.
        for (int j : peta_)
            t_.tambahSel(sel && j >= 0 && j < static_cast<int>(sel->size()) ? std::string_view((*sel)[j])
                                                                            : std::string_view());
        t_.selesaiBaris();
        return true;
    }

    QStringList diminta_;
    std::vector<int> panjangMaks_;
    const Batas& batas_;
    Tabel t_;
    // By table column: the sheet column it reads, or -1 when the asked name was not found.
    std::vector<int> peta_;
    // By sheet column: whether any table column reads it; this is what dipakai answers after the
    // header.
    std::vector<bool> dipakai_;
    std::vector<int> maksSheet_;              // by sheet column: the most characters, 0 for any
    std::vector<std::size_t> kolomDiminta_;   // by sheet column: the asked column it fills
    bool adaHeader_ = false;
    // Blank rows seen since the last kept row, written only if a later row has content.
    qint64 tertunda_ = 0;
    qint64 sel_ = 0;
    // Bytes left of teksMaks; negative means the limit was passed.
    qint64 sisaByte_;
    // The number cells of the row being read that are no number it takes.
    std::vector<std::pair<int, Tabel::AngkaSalah>> angkaSalah_;
};

// The text of a number read from a file: the program's number rule for a
// finite one (*jenis Angka); for one that is no number or infinite the
// file's own text (*jenis AngkaTidakTerbaca), never a 0 in its place.
std::string teksAngka(double x, std::string_view mentah, TulisAngka tulis, JenisSel* jenis) {
    // Non-finite values keep the file's own text when there is one, so "NaN" in a sheet stays as
    // written; .xls doubles come with no text and get "NaN", "inf" or "-inf".
    if (std::isfinite(x)) {
        *jenis = JenisSel::Angka;
        return utf8(tulis(x));
    }
    *jenis = JenisSel::AngkaTidakTerbaca;
    if (!mentah.empty()) return std::string(mentah);
    return std::isnan(x) ? "NaN" : x < 0 ? "-inf" : "inf";
}

// ---------------------------------------------------------------- .xls

// FreeXL runs in the helper process vandrel_xls (aliranxls.h): a damaged
// file that breaks FreeXL ends the helper, and the reader reports a damaged
// file. The helper is found through VANDREL_XLS_HELPER, else beside the
// running executable, else where the build made it.
QString jalurPembantuXls() {
    // The environment variable is used as given, without checking that it names an executable.
    const QByteArray env = qgetenv("VANDREL_XLS_HELPER");
    if (!env.isEmpty()) return QFile::decodeName(env);
    // /proc/self/exe resolves to the running executable on Linux; when it cannot be read exe is
    // empty and this step is skipped.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString dekat = QFileInfo(exe).absolutePath() + QStringLiteral("/vandrel_xls");
    if (!exe.isEmpty() && QFileInfo(dekat).isExecutable()) return dekat;
#ifdef VANDREL_XLS_DIBANGUN
    const QString dibangun = QStringLiteral(VANDREL_XLS_DIBANGUN);
    if (QFileInfo(dibangun).isExecutable()) return dibangun;
#endif
    return QString();
}

// One run of the helper: its answer read under a time limit and a byte cap.
class Pembantu {
public:
    // The deadline is fixed at construction, so every read and the final waitpid share one limit
    // of b.waitXlsMs from when the object is made, and sisaBatas_ caps the answer's total bytes.
    explicit Pembantu(const Batas& b)
        : sisaBatas_(b.aliranXlsMaks), akhir_(std::chrono::steady_clock::now() + std::chrono::milliseconds(b.waktuXlsMs)) {}
    Pembantu(const Pembantu&) = delete;
    Pembantu& operator=(const Pembantu&) = delete;
    ~Pembantu() { hentikan(); }

    // The child gets /dev/null as stdin and stderr and the pipe as stdout, with every descriptor
    // from 3 up closed; its signal mask is emptied and SIGPIPE set back to default whatever the
    // parent had.
    bool mulai(const QString& helper, const std::vector<std::string>& arg) {
        int pipa[2];
        // O_CLOEXEC keeps both pipe ends out of any other program the process starts.
        if (::pipe2(pipa, O_CLOEXEC) != 0) return false;
        std::vector<std::string> semua{QFile::encodeName(helper).toStdString()};
        semua.insert(semua.end(), arg.begin(), arg.end());
        std::vector<char*> argv;
        for (auto& s : semua) argv.push_back(s.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&fa, pipa[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&fa, 3);
        posix_spawnattr_t at;
        posix_spawnattr_init(&at);
        sigset_t kosong, bawaan;
        sigemptyset(&kosong);
        sigemptyset(&bawaan);
        sigaddset(&bawaan, SIGPIPE);
        posix_spawnattr_setsigmask(&at, &kosong);
        posix_spawnattr_setsigdefault(&at, &bawaan);
        posix_spawnattr_setflags(&at, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const int r = posix_spawn(&pid_, argv[0], &fa, &at, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&at);
        ::close(pipa[1]);
        fd_ = pipa[0];
        // fd_ is kept on failure too so the destructor closes it; pid_ is reset so nothing is
        // killed.
        if (r != 0) pid_ = -1;
        return r == 0;
    }

    // n bytes of the answer; false when it ends, is late or too long.
    bool ambil(void* ke, std::size_t n) {
        auto* p = static_cast<char*>(ke);
        while (n > 0) {
            if (pos_ == isi_ && !isiUlang()) return false;
            const std::size_t k = std::min(n, isi_ - pos_);
            std::memcpy(p, buf_ + pos_, k);
            pos_ += k;
            p += k;
            n -= k;
        }
        return true;
    }
    // Reads a value as raw bytes in this machine's layout, so the helper and this reader must
    // agree on sizes and byte order.
    template <class T> bool ambil(T& v) { return ambil(&v, sizeof v); }
    // n bytes of the answer passed over.
    bool lewati(std::size_t n) {
        while (n > 0) {
            if (pos_ == isi_ && !isiUlang()) return false;
            const std::size_t k = std::min(n, isi_ - pos_);
            pos_ += k;
            n -= k;
        }
        return true;
    }
    // Length-prefixed text: a 32-bit length, then that many bytes. A length above the bytes still
    // allowed plus those buffered is refused before resize, so a false length costs no memory:
    // 1000 allowed and 200 buffered refuse any n above 1200.
    bool ambilTeks(std::string& s) {
        std::uint32_t n = 0;
        if (!ambil(n)) return false;
        if (static_cast<qint64>(n) > sisaBatas_ + static_cast<qint64>(isi_ - pos_)) {
            lewat_ = true;
            return false;
        }
        s.resize(n);
        return ambil(s.data(), n);
    }

    // The answer ended here and the helper exited with status 0.
    bool tutup() {
        // Success needs every buffered byte used, the pipe at end of file and a clean exit, all
        // within the same deadline; any byte after the end marker fails the check.
        if (pos_ != isi_ || isiUlang() || !eof_) return false;
        int st = 0;
        // Polls each millisecond instead of blocking, so a helper still running at the deadline is
        // left to the destructor's kill.
        while (std::chrono::steady_clock::now() < akhir_) {
            const pid_t w = ::waitpid(pid_, &st, WNOHANG);
            if (w == pid_) {
                // Cleared once reaped, so the destructor does not signal a pid that may be reused.
                pid_ = -1;
                return WIFEXITED(st) && WEXITSTATUS(st) == 0;
            }
            if (w < 0 && errno != EINTR) return false;
            ::usleep(1000);
        }
        return false;
    }

    // The message for an answer that failed.
    QString pesan() const { return batal_ ? pesanDibatalkan() : lewat_ ? pesanTerlaluBesar() : pesanRusak(); }
    // Asked while the answer is awaited; true stops the reading.
    void setBerhenti(std::function<bool()> f) { berhenti_ = std::move(f); }

private:
    // Polls at most 100 ms at a time, so the stop callback is asked at least that often and the
    // deadline is checked between polls. A read of 0 marks end of file; an error, a timeout or a
    // stop leaves eof_ false.
    bool isiUlang() {
        pos_ = isi_ = 0;
        for (;;) {
            const auto sisa = std::chrono::duration_cast<std::chrono::milliseconds>(akhir_ - std::chrono::steady_clock::now());
            if (sisa.count() <= 0) return false;
            if (berhenti_ && berhenti_()) {
                batal_ = true;
                return false;
            }
            pollfd pf{fd_, POLLIN, 0};
            const int r = ::poll(&pf, 1, static_cast<int>(std::min<qint64>(sisa.count(), 100)));
            if (r < 0 && errno != EINTR) return false;
            if (r <= 0) continue;
            const ssize_t n = ::read(fd_, buf_, sizeof buf_);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                eof_ = n == 0;
                return false;
            }
            // Every byte read counts against the cap, including bytes later passed over.
            sisaBatas_ -= n;
            if (sisaBatas_ < 0) {
                lewat_ = true;
                return false;
            }
            isi_ = static_cast<std::size_t>(n);
            return true;
        }
    }

    // The pipe is closed before the kill; the waitpid retries on EINTR so the killed helper is
    // reaped.
    void hentikan() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    qint64 sisaBatas_;
    std::chrono::steady_clock::time_point akhir_;
    bool lewat_ = false;
    bool batal_ = false;
    bool eof_ = false;
    std::function<bool()> berhenti_;
    // 64 KiB read buffer inside the object: pos_ is the next unread byte and isi_ the bytes
    // filled.
    char buf_[1 << 16];
    std::size_t pos_ = 0, isi_ = 0;
};

namespace X = aliran;

// Starts the helper on `path` (sheet names, or sheet `lembar`) and reads its
// head; false with *error when it cannot be started or refused the file.
bool mulaiPembantu(Pembantu& p, const QString& path, const Batas& b, int lembar, QString* error) {
    const QString helper = jalurPembantuXls();
    if (helper.isEmpty()) {
        *error = pesanPembacaXlsTidakAda();
        return false;
    }
    // The helper receives the path and the sheet, cell and memory limits as decimal strings, plus
    // a sheet index only when one sheet is to be read.
    std::vector<std::string> arg{QFile::encodeName(path).toStdString(), std::to_string(b.lembarMaks),
                                 std::to_string(b.selXlsMaks), std::to_string(b.memoriXls)};
    if (lembar >= 0) arg.push_back(std::to_string(lembar));
    if (!p.mulai(helper, arg)) {
        *error = pesanPembacaXlsTidakAda();
        return false;
    }
    // The answer opens with the bytes of kAwal and a status byte; a different head, or none in
    // time, is reported through p.pesan.
    char awal[sizeof X::kAwal];
    unsigned char status = 0;
    if (!p.ambil(awal, sizeof awal) || std::memcmp(awal, X::kAwal, sizeof awal) != 0 || !p.ambil(status)) {
        *error = p.pesan();
        return false;
    }
    // Only Ok goes on; any status not listed reads as a damaged file.
    switch (status) {
    case X::Ok: return true;
    case X::Terenkripsi: *error = pesanTerenkripsi(); break;
    case X::Dimensi: *error = pesanDimensi(); break;
    case X::BanyakLembar: *error = pesanTerlaluBanyakLembar(); break;
    default: *error = pesanRusak(); break;
    }
    return false;
}

class BukuXls final : public BukuKerja {
public:
    BukuXls(const QString& path, TulisAngka tulis, const Batas& batas) : path_(path), tulis_(tulis), batas_(batas) {}

    // The answer is a 32-bit sheet count, that many length-prefixed names in order, and the end
    // byte kAkhir; the count is checked against lembarMaks here as well.
    bool muatLembar(QString* error) {
        Pembantu p(batas_);
        if (!mulaiPembantu(p, path_, batas_, -1, error)) return false;
        std::uint32_t n = 0;
        if (!p.ambil(n)) return gagal(p, error);
        if (n > static_cast<std::uint32_t>(batas_.lembarMaks)) {
            *error = pesanTerlaluBanyakLembar();
            return false;
        }
        std::string nama;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (!p.ambilTeks(nama)) return gagal(p, error);
            lembar_ << QString::fromUtf8(nama.data(), static_cast<qsizetype>(nama.size()));
        }
        unsigned char akhir = 0;
        if (!p.ambil(akhir) || akhir != X::kAkhir || !p.tutup()) return gagal(p, error);
        return true;
    }

    // The helper sends a row count, a column count, rows × columns cell records in row-major
    // order, each a type byte and its payload, then kAkhir. r and baris are captured by reference,
    // so the stop callback, asked while waiting, reports the current row against the declared
    // count.
    std::optional<Tabel> bacaIsi(const QString& nama, const QStringList& kolom, QString* error,
                                 const Kemajuan& kemajuan, const std::vector<int>& panjangMaks) override {
        const int idx = indeksLembar(nama);
        if (idx < 0) {
            *error = pesanLembarTidakAda(nama);
            return std::nullopt;
        }
        Pembantu p(batas_);
        std::uint32_t r = 0, baris = 0;
        if (kemajuan) p.setBerhenti([&] { return !kemajuan(r, baris); });
        if (!mulaiPembantu(p, path_, batas_, idx, error)) return std::nullopt;
        std::uint16_t kol = 0;
        if (!p.ambil(baris) || !p.ambil(kol)) return gagal(p, error), std::nullopt;
        // The declared size is checked before any row is read: 70000 rows by 300 columns is
        // 21000000 cells against selXlsMaks.
        if (static_cast<qint64>(baris) * kol > batas_.selXlsMaks) {
            *error = pesanDimensi();
            return std::nullopt;
        }
        Pembangun pb(kolom, batas_, panjangMaks);
        // One vector reused for every row; untaken cells are cleared so an earlier row leaves
        // nothing behind.
        std::vector<std::string> sel(kol);
        for (; r < baris; ++r) {
            for (std::uint16_t c = 0; c < kol; ++c) {
                // A cell the table does not take is still read past, since the stream has no other
                // way to reach the next cell.
                if (!pb.dipakai(c)) {
                    sel[c].clear();
                    if (!lewatiSel(p)) return gagal(p, error), std::nullopt;
                    continue;
                }
                JenisSel jenis = JenisSel::Teks;
                if (!teksSel(p, sel[c], &jenis)) return gagal(p, error), std::nullopt;
                // Rows are numbered from 1 for messages and for the header's row number.
                if (!pb.ambil(sel[c], c, r + 1, error, jenis)) return std::nullopt;
            }
            // Blank rows from the helper also go to baris, which drops them before the header and
            // holds them as pending after it.
            if (!pb.baris(sel, r + 1, error)) return std::nullopt;
            // Progress every 256 rows, row 0 included; a false answer sets the cancel message.
            if (r % 256 == 0 && !lanjut(kemajuan, r, baris, error)) return std::nullopt;
        }
        unsigned char akhir = 0;
        // Anything but kAkhir after the last cell, or an unclean exit, fails the whole sheet.
        if (!p.ambil(akhir) || akhir != X::kAkhir || !p.tutup()) return gagal(p, error), std::nullopt;
        return pb.hasil();
    }

private:
    static bool gagal(const Pembantu& p, QString* error) {
        *error = p.pesan();
        return false;
    }

    // One cell of the stream as its text; false on a malformed stream.
    bool teksSel(Pembantu& p, std::string& s, JenisSel* jenisSel) {
        // Payload by type byte: nothing for Kosong, int32 for Bulat, double for Pecahan,
        // length-prefixed text for Teks and Tanggal, one byte for Logika. Any other byte ends the
        // reading as a malformed stream.
        unsigned char jenis = 0;
        if (!p.ambil(jenis)) return false;
        s.clear();
        switch (jenis) {
        case X::Kosong: return true;
        case X::Bulat: {
            std::int32_t v = 0;
            if (!p.ambil(v)) return false;
            // Whole numbers are written by tulis_ like any number but keep jenis Teks.
            s = utf8(tulis_(v));
            return true;
        }
        case X::Pecahan: {
            double v = 0;
            if (!p.ambil(v)) return false;
            s = teksAngka(v, {}, tulis_, jenisSel);
            return true;
        }
        case X::Teks: return p.ambilTeks(s);
        case X::Logika: {
            unsigned char v = 0;
            if (!p.ambil(v)) return false;
            s = v ? "True" : "False";
            return true;
        }
        case X::Tanggal: {
            if (!p.ambilTeks(s)) return false;
            const auto t = teksDariIso(s);
            // A date text that is none of the ISO forms becomes an empty cell.
            s = t ? utf8(*t) : std::string();
            return true;
        }
        default: return false;
        }
    }

    // One cell of the stream passed over without its text.
    static bool lewatiSel(Pembantu& p) {
        unsigned char jenis = 0;
        if (!p.ambil(jenis)) return false;
        switch (jenis) {
        case X::Kosong: return true;
        case X::Bulat: return p.lewati(sizeof(std::int32_t));
        case X::Pecahan: return p.lewati(sizeof(double));
        case X::Logika: return p.lewati(1);
        case X::Teks:
        case X::Tanggal: {
            std::uint32_t n = 0;
            return p.ambil(n) && p.lewati(n);
        }
        default: return false;
        }
    }

    QString path_;
    TulisAngka tulis_;
    Batas batas_;
};

std::unique_ptr<BukuKerja> bukaXls(const QString& path, TulisAngka tulis, QString* error,
                                   const Batas& batas) {
    auto buku = std::make_unique<BukuXls>(path, tulis, batas);
    if (!buku->muatLembar(error)) return nullptr;
    return buku;
}

// ---------------------------------------------------------------- .xlsx

// Inflated bytes of one reading, shared by its entries.
struct Anggaran {
    // Bytes still allowed across every entry of one reading; Entri lowers it and fails once it
    // drops below 0.
    qint64 sisa;
};

class Entri {
public:
    // The declared size is capped at the entry limit and stays 0 when the archive gives none; it
    // serves only as the progress total.
    Entri(zip_t* z, const std::string& nama, qint64 batasEntri, Anggaran& a)
        : f_(zip_fopen(z, nama.c_str(), 0)), batas_(batasEntri), a_(a) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (f_ && zip_stat(z, nama.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            ukuran_ = static_cast<qint64>(std::min<zip_uint64_t>(st.size, static_cast<zip_uint64_t>(batasEntri)));
    }
    // Bytes inflated so far, and the size the archive declares.
    qint64 dibaca() const { return dibaca_; }
    qint64 ukuran() const { return ukuran_; }
    ~Entri() {
        if (f_) zip_fclose(f_);
    }
    bool ada() const { return f_ != nullptr; }
    // Appends up to n bytes; 0 at the end, -1 on a fault (error set).
    qint64 baca(std::string& ke, qint64 n, QString* error) {
        const std::size_t awal = ke.size();
        ke.resize(awal + static_cast<std::size_t>(n));
        const zip_int64_t r = zip_fread(f_, ke.data() + awal, static_cast<zip_uint64_t>(n));
        ke.resize(awal + static_cast<std::size_t>(r > 0 ? r : 0));
        if (r < 0) {
            *error = pesanRusak();
            return -1;
        }
        dibaca_ += r;
        a_.sisa -= r;
        if (dibaca_ > batas_ || a_.sisa < 0) {
            *error = pesanBom();
            return -1;
        }
        return r;
    }
    // Reads 64 KiB at a time to the end; batas caps this one text (xmlKecil for small parts) and
    // is reported like the inflation limits.
    bool semua(std::string& ke, qint64 batas, QString* error) {
        qint64 r;
        while ((r = baca(ke, 1 << 16, error)) > 0)
            if (static_cast<qint64>(ke.size()) > batas) {
                *error = pesanBom();
                return false;
            }
        return r == 0;
    }

private:
    zip_file_t* f_;
    qint64 batas_;
    Anggaran& a_;
    qint64 dibaca_ = 0;
    qint64 ukuran_ = 0;
};

// Drops a namespace prefix: "x:row" gives "row", and "row" stays as it is.
std::string_view namaLokal(std::string_view n) {
    const auto i = n.find(':');
    return i == std::string_view::npos ? n : n.substr(i + 1);
}

bool namaIs(const pugi::xml_node& n, std::string_view lokal) { return namaLokal(n.name()) == lokal; }

pugi::xml_node anak(const pugi::xml_node& n, std::string_view lokal) {
    for (auto c : n.children())
        if (namaIs(c, lokal)) return c;
    return {};
}

// OOXML escapes "_xHHHH_" for characters XML cannot hold.
std::string tanpaEscape(std::string s) {
    if (s.find("_x") == std::string::npos) return s;
    std::string o;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned v = 0;
        // i + 6 < s.size() keeps s[i + 6] inside the text.
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_' &&
            std::from_chars(s.data() + i + 2, s.data() + i + 6, v, 16).ptr == s.data() + i + 6) {
            const QByteArray b = QString(QChar(static_cast<char16_t>(v))).toUtf8();
            o.append(b.constData(), static_cast<std::size_t>(b.size()));
            i += 6;
        } else {
            o += s[i];
        }
    }
    return o;
}

// Text of a string item: its own <t>, or the <t> of each run; phonetic
// runs left out.
std::string teksItem(const pugi::xml_node& n) {
    std::string s;
    for (auto c : n.children()) {
        if (namaIs(c, "t")) s += c.text().get();
        else if (namaIs(c, "r")) s += anak(c, "t").text().get();
    }
    return tanpaEscape(std::move(s));
}

// Cuts a streamed entry into whole elements with local name `nama`.
class Pemecah {
public:
    // batas caps how much of one unfinished element may pile up in the buffer.
    Pemecah(Entri& e, std::string_view nama, qint64 batas) : e_(e), nama_(nama), batas_(batas) {}

    // The next element's text; false at the end or on a fault (*error set).
    bool berikut(std::string_view& el, QString* error) {
        buang();
        for (;;) {
            const int r = cari(el);
            if (r == 1) return true;
            // Nothing found yet: if the part still waiting exceeds batas, the element is too long
            // and is reported as an over-long cell.
            if (static_cast<qint64>(buf_.size() - pos_) > batas_) {
                *error = pesanSelPanjang();
                return false;
            }
            if (selesai_) {
                // Ending inside a started element means a cut-off file; ending between elements is
                // the normal end.
                if (dalam_) *error = pesanRusak();
                return false;
            }
            // What was passed over while looking goes before more is read.
            buang();
            if (e_.baca(buf_, 1 << 16, error) <= 0) {
                if (!error->isEmpty()) return false;
                selesai_ = true;
            }
        }
    }

private:
    // Consumed bytes are erased only after more than 1 MiB has built up, spreading the cost over
    // many elements; cariDari_ shifts by the same amount.
    void buang() {
        if (pos_ > (1 << 20)) {
            buf_.erase(0, pos_);
            cariDari_ = cariDari_ > pos_ ? cariDari_ - pos_ : 0;
            pos_ = 0;
        }
    }
    // 1 found; 0 need more.
    int cari(std::string_view& el) {
        // Scans tags from pos_ and steps over other elements' tags by name, wrappers like
        // <sheetData> included. Returns 0 with pos_ left at a partial tag, so it is read again
        // once more bytes arrive.
        dalam_ = false;
        std::size_t i = pos_;
        for (;;) {
            i = buf_.find('<', i);
            if (i == std::string::npos) {
                // No '<' left: everything so far is consumed and may be dropped.
                pos_ = buf_.size();
                return 0;
            }
            std::size_t j = i + 1;
            while (j < buf_.size() && buf_[j] != ' ' && buf_[j] != '>' && buf_[j] != '/' &&
                   buf_[j] != '\t' && buf_[j] != '\r' && buf_[j] != '\n')
                ++j;
            if (j >= buf_.size()) {
                pos_ = i;
                return 0;
            }
            const std::string_view qnama(buf_.data() + i + 1, j - i - 1);
            // A closing tag gives an empty name, since '/' ends the name at once, so it never
            // matches and is stepped over too.
            if (namaLokal(qnama) != nama_) {
                i = j;
                continue;
            }
            pos_ = i;
            dalam_ = true;
            // End of the start tag, outside quotes.
            char kutip = 0;
            std::size_t k = j;
            for (; k < buf_.size(); ++k) {
                const char c = buf_[k];
                if (kutip) {
                    if (c == kutip) kutip = 0;
                } else if (c == '"' || c == '\'') {
                    kutip = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (k >= buf_.size()) return 0;
            std::size_t akhir;
            // A start tag ending in "/>" is the whole element, as in <row r="4"/>.
            if (buf_[k - 1] == '/') {
                akhir = k + 1;
            } else {
                // The closing tag is looked for only in what came since the
                // last look: an element that grows costs its length once.
                const std::string tutup = "</" + std::string(qnama) + ">";
                // Starting back by the closing tag's length finds a tag split across two reads,
                // and never before the start tag's end.
                const std::size_t dari = std::max(k, cariDari_ > tutup.size() ? cariDari_ - tutup.size() : 0);
                const auto t = buf_.find(tutup, dari);
                if (t == std::string::npos) {
                    cariDari_ = buf_.size();
                    return 0;
                }
                akhir = t + tutup.size();
            }
            el = std::string_view(buf_.data() + i, akhir - i);
            pos_ = akhir;
            // Reset so the next element's search begins from its own start tag.
            cariDari_ = 0;
            return 1;
        }
    }

    Entri& e_;
    std::string nama_;
    qint64 batas_;
    std::string buf_;
    std::size_t pos_ = 0;
    std::size_t cariDari_ = 0;  // where the closing tag's search goes on
    bool selesai_ = false;
    bool dalam_ = false;
};

// "AB12" → column 27 (0-based 27), row 12; false when malformed.
bool bacaRef(std::string_view r, int& kol, qint64& baris) {
    std::size_t i = 0;
    kol = 0;
    while (i < r.size() && ((r[i] >= 'A' && r[i] <= 'Z') || (r[i] >= 'a' && r[i] <= 'z'))) {
        kol = kol * 26 + ((r[i] | 0x20) - 'a' + 1);
        if (kol > 16384) return false;
        ++i;
    }
    if (i == 0) return false;
    --kol;
    baris = 0;
    if (i == r.size()) {
        baris = -1;
        return true;
    }
    const auto res = std::from_chars(r.data() + i, r.data() + r.size(), baris);
    return res.ptr == r.data() + r.size() && baris >= 1 && baris <= 1048576;
}

// Owns the zip handle and discards it on destruction without writing. muat fills the sheet names,
// their entry paths, the date flags of the cell styles and the shared strings once; each bacaIsi
// then streams one sheet with a budget of its own.
class BukuXlsx final : public BukuKerja {
public:
    BukuXlsx(zip_t* z, TulisAngka tulis, const Batas& batas) : z_(z), tulis_(tulis), batas_(batas) {}
    ~BukuXlsx() override { zip_discard(z_); }

    bool muat(QString* error) {
        // One budget covers the workbook, relationships, styles and shared strings together.
        Anggaran a{batas_.inflasiTotal};
        std::string wb, rels;
        if (!bacaKecil("xl/workbook.xml", wb, a, error)) return false;
        // The relationships are optional: a missing entry leaves rels empty with no message, and
        // only a budget or read fault stops here.
        bacaKecil("xl/_rels/workbook.xml.rels", rels, a, error);
        if (!error->isEmpty()) return false;
        std::unordered_map<std::string, std::string> target;
        std::string sst = "xl/sharedStrings.xml", gaya = "xl/styles.xml";
        pugi::xml_document dr;
        if (!rels.empty() && dr.load_buffer(rels.data(), rels.size())) {
            for (auto r : anak(dr, "Relationships").children()) {
                std::string t = r.attribute("Target").value();
                // Targets starting with '/' are package paths and lose the slash; others are taken
                // relative to xl/, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
                t = t.rfind('/', 0) == 0 ? t.substr(1) : "xl/" + t;
                const std::string_view tipe = r.attribute("Type").value();
                target[r.attribute("Id").value()] = t;
                // Relationship types ending in /sharedStrings or /styles replace the default part
                // names.
                if (tipe.ends_with("/sharedStrings")) sst = t;
                if (tipe.ends_with("/styles")) gaya = t;
            }
        }
        pugi::xml_document d;
        if (!d.load_buffer(wb.data(), wb.size())) {
            *error = pesanRusak();
            return false;
        }
        const auto root = anak(d, "workbook");
        const std::string_view s1904 = anak(root, "workbookPr").attribute("date1904").value();
        // date1904 may be written "1" or "true"; anything else keeps the 1900 system.
        sistem1904_ = s1904 == "1" || s1904 == "true";
        for (auto s : anak(root, "sheets").children()) {
            if (!namaIs(s, "sheet")) continue;
            if (lembar_.size() >= batas_.lembarMaks) {
                *error = pesanTerlaluBanyakLembar();
                return false;
            }
            std::string id;
            // The relationship id is the attribute whose local name is id, whatever its prefix.
            for (auto at : s.attributes())
                if (namaLokal(at.name()) == "id") id = at.value();
            lembar_ << QString::fromUtf8(s.attribute("name").value());
            const auto it = target.find(id);
            // A sheet whose id has no relationship falls back to sheetN.xml, N being its 1-based
            // position.
            berkas_.push_back(it != target.end() ? it->second
                                                 : "xl/worksheets/sheet" + std::to_string(lembar_.size()) + ".xml");
        }
        // Styles load before shared strings; a fault in either fails the open.
        if (!muatGaya(gaya, a, error)) return false;
        return muatTeksBersama(sst, a, error);
    }

    std::optional<Tabel> bacaIsi(const QString& nama, const QStringList& kolom, QString* error,
                                 const Kemajuan& kemajuan, const std::vector<int>& panjangMaks) override {
        const int idx = indeksLembar(nama);
        if (idx < 0) {
            *error = pesanLembarTidakAda(nama);
            return std::nullopt;
        }
        // Pemecah needs *error empty to tell a fault from the end.
        error->clear();
        // A fresh budget for each reading, apart from the one muat spent.
        Anggaran a{batas_.inflasiTotal};
        Entri e(z_, berkas_[idx], batas_.inflasiEntri, a);
        if (!e.ada()) {
            *error = pesanRusak();
            return std::nullopt;
        }
        Pembangun p(kolom, batas_, panjangMaks);
        Pemecah pm(e, "row", batas_.elemenMaks);
        std::string_view el;
        qint64 barisSebelum = 0;
        std::vector<std::string> sel;
        pugi::xml_document d;
        qint64 n = 0;
        while (pm.berikut(el, error)) {
            // parse_ws_pcdata keeps text made only of blanks, so a cell holding " " is not read as
            // empty.
            if (!d.load_buffer(el.data(), el.size(), pugi::parse_default | pugi::parse_ws_pcdata)) {
                *error = pesanRusak();
                return std::nullopt;
            }
            const auto row = d.first_child();
            // A row without r follows the previous one; a given r must be a whole number above the
            // last and at most 1048576.
            qint64 r = barisSebelum + 1;
            if (auto at = row.attribute("r")) {
                const std::string_view v = at.value();
                if (std::from_chars(v.data(), v.data() + v.size(), r).ptr != v.data() + v.size() ||
                    r <= barisSebelum || r > 1048576) {
                    *error = pesanRusak();
                    return std::nullopt;
                }
            }
            // The gap is handed on as skipped blank rows: after row 3, a row with r="7" skips 3.
            p.lompat(r - barisSebelum - 1);
            barisSebelum = r;
            if (!isiBaris(row, r, sel, p, error) || !p.baris(sel, r, error)) return std::nullopt;
            // Progress every 64 rows, measured in inflated bytes against the entry's declared
            // size.
            if (++n % 64 == 0 && !lanjut(kemajuan, e.dibaca(), e.ukuran(), error)) return std::nullopt;
        }
        // The loop also ends on a fault, told apart from the end by the message.
        if (!error->isEmpty()) return std::nullopt;
        return p.hasil();
    }

private:
    // Only a missing workbook.xml is an error; another missing entry returns false with *error
    // untouched, which callers read as absent.
    bool bacaKecil(const std::string& nama, std::string& out, Anggaran& a, QString* error) {
        Entri e(z_, nama, batas_.inflasiEntri, a);
        if (!e.ada()) {
            if (nama == "xl/workbook.xml") *error = pesanRusak();
            return false;
        }
        return e.semua(out, batas_.xmlKecil, error);
    }

    bool muatGaya(const std::string& nama, Anggaran& a, QString* error) {
        std::string s;
        // A missing styles part leaves every cell a plain number; a budget or read fault fails the
        // open.
        if (!bacaKecil(nama, s, a, error)) return error->isEmpty();
        pugi::xml_document d;
        if (!d.load_buffer(s.data(), s.size())) return true;  // plain cells then
        const auto root = anak(d, "styleSheet");
        std::unordered_map<int, bool> khusus;
        // Custom formats by id, judged by their code; a custom id takes the place of a built-in
        // one of the same number.
        for (auto f : anak(root, "numFmts").children())
            khusus[f.attribute("numFmtId").as_int()] = formatTanggal(f.attribute("formatCode").value());
        // cellXfs order matters: a cell's s attribute indexes tanggalXf_.
        for (auto xf : anak(root, "cellXfs").children()) {
            const int id = xf.attribute("numFmtId").as_int();
            const auto it = khusus.find(id);
            tanggalXf_.push_back(it != khusus.end() ? it->second : idTanggalBawaan(id));
        }
        return true;
    }

    // Each <si> becomes one entry of teks_, in order, so a cell with t="s" can index it. A missing
    // part leaves the list empty, and any t="s" cell read later fails as damaged.
    bool muatTeksBersama(const std::string& nama, Anggaran& a, QString* error) {
        Entri e(z_, nama, batas_.inflasiEntri, a);
        if (!e.ada()) return true;
        Pemecah pm(e, "si", batas_.elemenMaks);
        std::string_view el;
        pugi::xml_document d;
        qint64 total = 0;
        while (pm.berikut(el, error)) {
            if (!d.load_buffer(el.data(), el.size(), pugi::parse_default | pugi::parse_ws_pcdata)) {
                *error = pesanRusak();
                return false;
            }
            teks_.push_back(teksItem(d.first_child()));
            // Each item costs its bytes plus 32 toward teksBersamaMaks, so many tiny strings still
            // add up.
            total += static_cast<qint64>(teks_.back().size()) + 32;
            // One over-long shared string fails the whole open even when no cell read uses it.
            if (jumlahKarakter(teks_.back()) > batas_.panjangSelMaks) {
                *error = pesanSelPanjang();
                return false;
            }
            if (total > batas_.teksBersamaMaks) {
                *error = pesanTerlaluBesar();
                return false;
            }
        }
        return error->isEmpty();
    }

    // The cells of a row that the table takes; the others are passed over
    // without making their text.
    bool isiBaris(const pugi::xml_node& row, qint64 nomor, std::vector<std::string>& sel, Pembangun& p, QString* error) {
        // Cleared, not shrunk: the vector keeps its size across rows, so every earlier column
        // index stays valid.
        for (auto& s : sel) s.clear();
        // A cell without r follows the previous cell, the first one landing in column 0; the row
        // part of r is not compared with the row.
        int kol = -1;
        for (auto c : row.children()) {
            if (!namaIs(c, "c")) continue;
            qint64 b = 0;
            if (auto r = c.attribute("r")) {
                if (!bacaRef(r.value(), kol, b)) {
                    *error = pesanRusak();
                    return false;
                }
            } else if (++kol >= 16384) {
                *error = pesanRusak();
                return false;
            }
            // An untaken cell is passed over before its value is read, so a shared string index in
            // it is never checked.
            if (!p.dipakai(kol)) continue;
            // Grows to the rightmost taken cell; columns beyond it read as empty in the builder.
            if (static_cast<int>(sel.size()) <= kol) sel.resize(static_cast<std::size_t>(kol) + 1);
            JenisSel jenis = JenisSel::Teks;
            sel[kol] = nilai(c, error, &jenis);
            // nilai reports a bad shared index through *error rather than through its return.
            if (!error->isEmpty() || !p.ambil(sel[kol], kol, nomor, error, jenis)) return false;
        }
        return true;
    }

    // t picks the value: s indexes the shared strings, inlineStr reads <is>, str is formula text,
    // b is True only for "1", e gives empty, d is ISO text; anything else is a number in <v>.
    std::string nilai(const pugi::xml_node& c, QString* error, JenisSel* jenis) {
        const std::string_view t = c.attribute("t").value();
        const char* v = anak(c, "v").text().get();
        if (t == "s") {
            const long i = std::strtol(v, nullptr, 10);
            if (i < 0 || i >= static_cast<long>(teks_.size())) {
                *error = pesanRusak();
                return {};
            }
            return teks_[static_cast<std::size_t>(i)];
        }
        if (t == "inlineStr") return teksItem(anak(c, "is"));
        if (t == "str") return tanpaEscape(v);
        if (t == "b") return std::strcmp(v, "1") == 0 ? "True" : "False";
        if (t == "e") return {};
        if (t == "d") {
            const auto d = teksDariIso(v);
            return d ? utf8(*d) : std::string();
        }
        const std::string_view sv = v;
        if (sv.empty()) return {};
        double x = 0;
        const auto r = std::from_chars(sv.data(), sv.data() + sv.size(), x);
        // A <v> that does not read whole as a number is kept as written, as text.
        if (r.ptr != sv.data() + sv.size()) return std::string(sv);
        if (r.ec == std::errc::result_out_of_range) {
            // Beyond the largest number ("1e309"), or so small it is zero.
            if (desimalTerlaluBesar(sv)) {
                *jenis = JenisSel::AngkaTerlaluBesar;
                return std::string(sv);
            }
            // An underflow such as "1e-400" reads as 0 and goes on like any number.
            x = 0.0;
        }
        const int s = c.attribute("s").as_int();
        // s indexes cellXfs; a missing or out-of-range style means no date.
        const bool tanggal = s >= 0 && s < static_cast<int>(tanggalXf_.size()) && tanggalXf_[s];
        // Date styles turn the serial to date text; a serial outside the date range comes back
        // through tulis_.
        if (tanggal) return utf8(teksTanggalSerial(x, sistem1904_, tulis_));
        return teksAngka(x, sv, tulis_, jenis);
    }

    zip_t* z_;
    TulisAngka tulis_;
    Batas batas_;
    bool sistem1904_ = false;
    std::vector<std::string> berkas_;
    std::vector<bool> tanggalXf_;
    std::vector<std::string> teks_;
};

// Any file libzip cannot open as an archive is reported as damaged. The handle then belongs to
// BukuXlsx, which discards it also when muat fails and the object is destroyed.
std::unique_ptr<BukuKerja> bukaXlsx(const QString& path, TulisAngka tulis, QString* error,
                                    const Batas& batas) {
    int ze = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &ze);
    if (!z) {
        *error = pesanRusak();
        return nullptr;
    }
    auto buku = std::make_unique<BukuXlsx>(z, tulis, batas);
    if (!buku->muat(error)) return nullptr;
    return buku;
}

}  // namespace

namespace {

// Whether a compound file holds the stream of an encrypted package (its
// name, UTF-16, in a directory entry).
bool adaPaketTerenkripsi(QFile& f) {
    // The name's 16 UTF-16 units without terminator, in the machine's byte order.
    static const QByteArray nama = QByteArray::fromRawData(
        reinterpret_cast<const char*>(u"EncryptedPackage"), 16 * 2);
    f.seek(0);
    QByteArray sisa;
    while (!f.atEnd()) {
        // Reads 1 MiB at a time, carrying the last 32 bytes over so a name split between two reads
        // is still found.
        const QByteArray potong = sisa + f.read(1 << 20);
        // Stops when a read adds nothing, so a read error cannot loop for ever.
        if (potong.size() == sisa.size()) break;
        if (potong.contains(nama)) return true;
        sisa = potong.right(nama.size());
    }
    return false;
}

}  // namespace

// An exact name wins; otherwise the first name equal to it ignoring case.
int BukuKerja::indeksLembar(const QString& nama) const {
    const int persis = static_cast<int>(lembar_.indexOf(nama));
    if (persis >= 0) return persis;
    for (int i = 0; i < lembar_.size(); ++i)
        if (lembar_[i].compare(nama, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::optional<Tabel> BukuKerja::baca(const QString& nama, const QStringList& kolom, QString* error,
                                     const Kemajuan& kemajuan, const std::vector<int>& panjangMaks) {
    QString dummy;
    // A null error pointer is replaced by a local string, so no reader needs to test it.
    if (!error) error = &dummy;
    try {
        // Running out of memory on a file's claimed sizes becomes the damaged-file message; other
        // exceptions pass through.
        return bacaIsi(nama, kolom, error, kemajuan, panjangMaks);
    } catch (const std::bad_alloc&) {
        // What a damaged file asks for beyond the memory there is.
        *error = pesanRusak();
        return std::nullopt;
    }
}

std::unique_ptr<BukuKerja> BukuKerja::buka(const QString& path, TulisAngka tulis, QString* error,
                                           const Batas& batas) {
    QString dummy;
    if (!error) error = &dummy;
    try {
        return bukaIsi(path, tulis, error, batas);
    } catch (const std::bad_alloc&) {
        *error = pesanRusak();
        return nullptr;
    }
}

std::unique_ptr<BukuKerja> BukuKerja::bukaIsi(const QString& path, TulisAngka tulis, QString* error,
                                              const Batas& batas) {
    // Repeats the null check and empties the message, which the readers rely on to tell a fault
    // from a plain end.
    QString dummy;
    if (!error) error = &dummy;
    error->clear();
    const QFileInfo fi(path);
    // Checked in this order: a blank or missing path, not a regular file, not readable, then size,
    // then extension with case ignored, then content.
    if (path.trimmed().isEmpty() || !fi.exists() || !fi.isFile() || !fi.isReadable()) {
        *error = pesanBukanFile();
        return nullptr;
    }
    if (fi.size() > batas.ukuranFile) {
        *error = pesanTerlaluBesar();
        return nullptr;
    }
    const QString akhiran = fi.suffix().toLower();
    if (akhiran != QLatin1String("xls") && akhiran != QLatin1String("xlsx")) {
        *error = pesanJenisTidakDikenal();
        return nullptr;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = pesanBukanFile();
        return nullptr;
    }
    const QByteArray awal = f.read(8);
    static const char ole[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // The first bytes tell the type, whatever the extension says.
    if (awal.startsWith(QByteArray("PK\x03\x04", 4))) return bukaXlsx(path, tulis, error, batas);
    // First bytes other than a zip header or the eight in ole are refused as not a workbook,
    // whatever the extension.
    if (awal != QByteArray(ole, 8)) {
        *error = pesanIsiTidakSesuai();
        return nullptr;
    }
    // An encrypted .xlsx is a compound file holding the encrypted package.
    if (adaPaketTerenkripsi(f)) {
        *error = pesanTerenkripsi();
        return nullptr;
    }
    // Closed before the helper opens the path itself.
    f.close();
    return bukaXls(path, tulis, error, batas);
}

}  // namespace vandrel::bukukerja
