// The import operations on a real database file, without widgets.
#include "../core/db_support.h"
#include "bukubantu.h"
#include "import/impor.h"
#include "platform/apppaths.h"
#include "platform/bukukerja.h"
#include "platform/db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace vandrel;
using namespace vandrel::import;
using bukukerja::Tabel;

namespace {

using Isi = std::vector<std::pair<QString, QString>>;  // header → cell

// Builds a Tabel as a filled sheet would read. The column names are the member's kolomLembar,
// while the cells of each row are added in judulKolom order, so the two lists are taken to run in
// step by position. For example, {{"Kode","A"}} for AnggotaWilayah gives the cells "A" and "".
Tabel buat(const Anggota& a, const std::vector<Isi>& baris) {
    Tabel t;
    t.kolom = a.kolomLembar();
    for (const Isi& b : baris) {
        for (const QString& j : a.judulKolom()) {
            // A header that the row does not list stays as an empty cell. This is how the tests
            // leave a column blank.
            QString v;
            // The loop does not stop at the first match, so if a header is listed twice the last
            // value wins.
            for (const auto& [k, isi] : b)
                if (k == j) v = isi;
            // Every row gets exactly one cell per header, so the number of cells per row always
            // equals the header count.
            t.tambahSel(v.toStdString());
        }
        // The row is closed even when the Isi is empty. That is how the tests put an all-blank row
        // into the sheet.
        t.selesaiBaris();
    }
    return t;
}

// The whole table as text, in a fixed order, to see that nothing changed.
QString isiTabel(db::Conn& c, const QString& tabel) {
    // Ordering by rowid keeps the order stable, so two snapshots are equal only when the same rows
    // hold the same values in the same insertion order.
    auto rs = c.query(QStringLiteral("SELECT * FROM ") + db::kutipNama(tabel) + QStringLiteral(" ORDER BY rowid"));
    QString s;
    for (const auto& r : rs.baris) {
        // NULL is written as "<null>" so it differs from an empty text, and every value ends in
        // '|' so adjacent values cannot run together.
        for (const auto& v : r) s += (v.isNull() ? QStringLiteral("<null>") : v.toString()) + QLatin1Char('|');
        s += QLatin1Char('\n');
    }
    return s;
}

// Joins the four master tables into one text. The tests take it before and after an import that
// must write nothing, and compare the two.
QString semuaTabel(db::Conn& c) {
    QString s;
    for (const char* t : {"MasterPelanggan", "MasterWilayah", "MasterGolongan", "MasterTagihan"})
        s += isiTabel(c, QString::fromLatin1(t));
    return s;
}

// When scalar returns no value, this gives an invalid QVariant, so toString() yields "" and
// toInt() yields 0 instead of throwing.
QVariant nilai(db::Conn& c, const QString& sql, const QVariantList& p = {}) {
    return c.scalar(sql, p).value_or(QVariant());
}

// gtest builds the fixture anew for each TEST_F, so each test gets its own DbHome; c() is
// shorthand for that DbHome's connection.
struct Impor_ : ::testing::Test {
    test::DbHome db;
    db::Conn& c() { return db.conn(); }
};

}  // namespace

TEST(ImporAnggota, ColumnListsAndModes) {
    // Each member's column count and a few named positions are pinned here, since the templates
    // and the sheet reading depend on them.
    EXPECT_EQ(AnggotaPelanggan().judulKolom().size(), 9);
    EXPECT_EQ(AnggotaWilayah().judulKolom(), (QStringList{"Kode", "Nama"}));
    EXPECT_EQ(AnggotaGolongan().judulKolom().size(), 16);
    EXPECT_EQ(AnggotaGolongan().kolomLembar().last(), QStringLiteral("keterangan"));
    EXPECT_EQ(AnggotaTagihan().judulKolom().size(), 46);
    EXPECT_EQ(AnggotaTagihan().judulKolom().at(37), QStringLiteral("Keterangan"));
    EXPECT_EQ(AnggotaTagihan().kolomLembar().at(5), QStringLiteral("TAHUN"));
    EXPECT_EQ(AnggotaPelanggan().judul, QStringLiteral("IMPORT MasterPelanggan"));
    EXPECT_EQ(AnggotaGolongan().judul, QStringLiteral("IMPORT MASTERGOLONGAN"));
    // AnggotaTagihan has no name column, which is what later makes the Nama-based mode impossible
    // for bills.
    EXPECT_FALSE(AnggotaTagihan().adaNama());

    // BacaMode ignores case and outer spaces. "normal" and column 1 match by Kode, column 2
    // matches by Nama, and column 3 or an empty text give no mode.
    struct Kasus {
        const char* teks;
        std::optional<Mode> mode;
    } kasus[] = {{"normal", Mode::Kode},  {" UPDATE COLOM 1 BASED ", Mode::Kode},
                 {"update colom 2 based", Mode::Nama}, {"UPDATE COLOM 3 BASED", std::nullopt},
                 {"", std::nullopt}};
    // Streaming k.teks labels the case that failed.
    for (const auto& k : kasus) EXPECT_EQ(BacaMode(QString::fromLatin1(k.teks)), k.mode) << k.teks;
}

// TanggalSel turns a cell into "yyyy-MM-dd HH:mm:ss" text, or gives nothing when the cell cannot
// be read as a date.
TEST(ImporAnggota, DateCellsBecomeStoredText) {
    struct Kasus {
        const char* sel;
        const char* iso;
    } kasus[] = {{"1/15/2024", "2024-01-15 00:00:00"},
                 {"1/15/2024 6:00:00 PM", "2024-01-15 18:00:00"},
                 {"12/31/2023 12:05 AM", "2023-12-31 00:05:00"},
                 {"2024-01-15 08:30:00", "2024-01-15 08:30:00"},
                 {"2/29/1900", nullptr},
                 {"besok", nullptr},
                 {"13/13/2024", nullptr},
                 {"13/1/2024", "2024-01-13 00:00:00"},
                 {"1/15/2024 13:00:00 PM", nullptr},
                 {"1/15/2024 14:30", "2024-01-15 14:30:00"},
                 {"1/15/24", "2024-01-15 00:00:00"},
                 {"15-Jan-2024", "2024-01-15 00:00:00"},
                 {"Jan 15, 2024", "2024-01-15 00:00:00"},
                 {"10:30:00 AM", "1899-12-30 10:30:00"},
                 {" 2024-01-15 ", "2024-01-15 00:00:00"},
                 {"1/15/2024 12:00:00 AM", "2024-01-15 00:00:00"}};
    for (const auto& k : kasus) {
        const auto t = TanggalSel(QString::fromLatin1(k.sel));
        // A case with a null iso must give no value; any other case must give exactly that text.
        if (k.iso) EXPECT_EQ(t, QString::fromLatin1(k.iso)) << k.sel;
        else EXPECT_FALSE(t) << k.sel;
    }
}

// Each member's blank template is written under the app's xls folder and read back. It must hold
// exactly judulKolom as headers and no data rows.
TEST_F(Impor_, TemplatesReadBackWithEveryColumn) {
    for (const Anggota* a : {&AnggotaPelanggan(), &AnggotaWilayah(), &AnggotaGolongan(), &AnggotaTagihan()}) {
        QString e;
        const QString path = BuatTemplate(*a, &e);
        ASSERT_FALSE(path.isEmpty()) << e.toStdString();
        EXPECT_TRUE(path.startsWith(AppPaths::folder(QStringLiteral("xls"))));
        auto buku = bukukerja::BukuKerja::buka(path, &test::tulisAngkaUji, &e);
        ASSERT_TRUE(buku) << e.toStdString();
        // Reading the first sheet with an empty column list returns every column the sheet has,
        // which is then compared with the full header list.
        auto semua = buku->baca(buku->lembar().first(), {}, &e);
        ASSERT_TRUE(semua);
        EXPECT_EQ(semua->kolom, a->judulKolom());
        EXPECT_EQ(semua->jumlahBaris(), 0);
    }
}

// The first import trims " 007 " to "007" and skips the all-blank row, counting it in dilewati. It
// stores the quote-laden name as plain text and takes a 300-character Alamat.
TEST_F(Impor_, AddThenUpdateKeepsBlankCellsAndTreatsQuotesAsText) {
    const Anggota& a = AnggotaPelanggan();
    auto h = Impor(c(), a, QStringLiteral("normal"),
                   buat(a, {{{"Kode", " 007 "}, {"Nama", "x' OR '1'='1"}, {"Telpon", "0812"}, {"Meter", "15"}},
                            {},
                            {{"Kode", "008"}, {"Nama", "Budi"}, {"Alamat", QString(300, QLatin1Char('a'))}}}));
    ASSERT_TRUE(h.ok) << h.teks().toStdString();
    EXPECT_EQ(h.ditambah, 2);
    EXPECT_EQ(h.dilewati, 1);
    // The success text is compared exactly, trailing spaces included.
    EXPECT_EQ(h.teks(), QStringLiteral("Import sudah dilakukan    "));
    EXPECT_EQ(nilai(c(), "SELECT Nama FROM MasterPelanggan WHERE Kode = '007'").toString(),
              QStringLiteral("x' OR '1'='1"));

    // In Kode mode, a cell of only spaces in Telpon and a Meter left out both keep the stored
    // values, 0812 and 15. The row whose Kode matches nothing is added, not refused.
    h = Impor(c(), a, QStringLiteral("UPDATE COLOM 1 BASED"),
              buat(a, {{{"Kode", "007"}, {"Nama", "Ani"}, {"Telpon", "  "}},
                       {{"Kode", "x' OR '1'='1"}, {"Nama", "Baru"}}}));
    ASSERT_TRUE(h.ok) << h.teks().toStdString();
    EXPECT_EQ(h.diubah, 1);
    EXPECT_EQ(h.ditambah, 1);
    // In rowid order, row 0 is 007, row 1 is 008, and row 2 is the row added by the second import.
    auto rs = c().query(QStringLiteral("SELECT Kode, Nama, Telpon, Meter FROM MasterPelanggan ORDER BY rowid"));
    ASSERT_EQ(rs.jumlah(), 3);
    EXPECT_EQ(rs.nilai(0, "Nama").toString(), QStringLiteral("Ani"));
    EXPECT_EQ(rs.nilai(0, "Telpon").toString(), QStringLiteral("0812"));
    EXPECT_EQ(rs.nilai(0, "Meter").toString(), QStringLiteral("15"));
    EXPECT_EQ(rs.nilai(1, "Nama").toString(), QStringLiteral("Budi"));
    EXPECT_EQ(rs.nilai(2, "Kode").toString(), QStringLiteral("x' OR '1'='1"));
}

TEST_F(Impor_, NameModeRenamesAndRepeatedCodesUpdateTheFirst) {
    const Anggota& a = AnggotaWilayah();
    // "W1" and "w1" match each other without regard to case, so the second row updates the first
    // instead of adding. That leaves one region named Timur.
    ASSERT_TRUE(Impor(c(), a, QStringLiteral("NORMAL"),
                      buat(a, {{{"Kode", "W1"}, {"Nama", "Barat"}}, {{"Kode", "w1"}, {"Nama", "Timur"}}}))
                    .ok);
    EXPECT_EQ(nilai(c(), "SELECT count(*) FROM MasterWilayah").toInt(), 1);
    EXPECT_EQ(nilai(c(), "SELECT Nama FROM MasterWilayah").toString(), QStringLiteral("Timur"));
    // In Nama mode, "TIMUR" finds "Timur" without regard to case, and the row then rewrites both
    // columns, so the Kode becomes W9.
    auto h = Impor(c(), a, QStringLiteral("  update colom 2 based "), buat(a, {{{"Kode", "W9"}, {"Nama", "TIMUR"}}}));
    ASSERT_TRUE(h.ok) << h.teks().toStdString();
    EXPECT_EQ(h.diubah, 1);
    EXPECT_EQ(nilai(c(), "SELECT Kode || '/' || Nama FROM MasterWilayah").toString(), QStringLiteral("W9/TIMUR"));
}

// Both imports are refused before any write: the first because its mode text is unknown, the
// second because bills have no name column. The snapshot proves the tables are unchanged.
TEST_F(Impor_, ModesThatCannotWorkAreRefusedBeforeWriting) {
    const QString awal = semuaTabel(c());
    auto h = Impor(c(), AnggotaWilayah(), QStringLiteral("UPDATE COLOM 3"), buat(AnggotaWilayah(), {{{"Kode", "A"}}}));
    EXPECT_FALSE(h.ok);
    EXPECT_TRUE(h.teks().contains(QStringLiteral("tidak dikenal")));
    h = Impor(c(), AnggotaTagihan(), QStringLiteral("UPDATE COLOM 2 BASED"), buat(AnggotaTagihan(), {{{"Faktur", "F1"}}}));
    EXPECT_FALSE(h.ok);
    EXPECT_TRUE(h.teks().contains(QStringLiteral("tidak mempunyai kolom Nama")));
    EXPECT_EQ(semuaTabel(c()), awal);
}

TEST_F(Impor_, BadRowsAreListedAndNothingIsWritten) {
    // Two bills sharing Kode 'DUA' make the sheet key "dua" match more than one stored row.
    ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO MasterTagihan (Faktur, Kode) VALUES ('A1', 'DUA'), ('A2', 'DUA')")));
    const QString awal = semuaTabel(c());
    const Anggota& a = AnggotaTagihan();
    // Sheet rows 2 to 6 hold: a good row, an unreadable date, a 251-character Status beside a
    // 400-character Keterangan (only the Status fails), a row without Faktur, and the ambiguous
    // "dua".
    auto h = Impor(c(), a, QStringLiteral("normal"),
                   buat(a, {{{"Faktur", "F1"}, {"TanggalMeter", "1/15/2024"}},
                            {{"Faktur", "F2"}, {"TanggalMeter", "kemarin"}},
                            {{"Faktur", "F3"}, {"Status", QString(251, QLatin1Char('x'))},
                             {"Keterangan", QString(400, QLatin1Char('k'))}},
                            {{"Bulan", "Januari"}},
                            {{"Faktur", "dua"}}}));
    EXPECT_FALSE(h.ok);
    // Every bad row is gathered, not only the first. Because one row is bad, the whole import
    // writes nothing.
    ASSERT_EQ(h.salah.size(), 4u) << h.teks().toStdString();
    // Numbered as the spreadsheet numbers them: the header is row 1.
    const std::tuple<int, const char*, const char*> harap[] = {
        {3, "TanggalMeter", "tidak dapat dibaca"}, {4, "Status", "250"},
        {5, "Faktur", "kosong"},                   {6, "Faktur", "lebih dari satu"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(h.salah[i].baris, std::get<0>(harap[i]));
        EXPECT_EQ(h.salah[i].kolom, QString::fromLatin1(std::get<1>(harap[i])));
        EXPECT_TRUE(h.salah[i].alasan.contains(QString::fromLatin1(std::get<2>(harap[i]))))
            << h.salah[i].alasan.toStdString();
    }
    // The listed errors use the "Baris N, kolom X" wording that users read.
    EXPECT_TRUE(h.teks().contains(QStringLiteral("Baris 4, kolom Status")));
    EXPECT_EQ(semuaTabel(c()), awal);
}

TEST_F(Impor_, AKeyHeldByAnotherRowIsABadRowNamedByItsColumn) {
    // A bill whose Faktur was changed in the edit form: its Kode stays.
    ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO MasterTagihan (Faktur, Kode) VALUES ('F-BARU', 'LAMA')")));
    const QString awal = semuaTabel(c());
    const Anggota& a = AnggotaTagihan();
    struct Kasus {
        std::vector<Isi> baris;
        int nomor;  // sheet row of the bad row
    } kasus[] = {
        // Matched by Kode, found nothing, would add a second "F-BARU".
        {{{{"Faktur", "f-baru"}, {"Total", "1"}}}, 2},
        // Two new rows of the sheet giving one key to two bills is not this
        // case (they match each other); a third row that the table holds is.
        {{{{"Faktur", "X1"}}, {{"Faktur", "X1"}}, {{"Faktur", "F-BARU"}}}, 4},
    };
    // For each case the import must fail on exactly one row named by its Faktur column, and leave
    // every table as it was.
    for (const Kasus& k : kasus) {
        auto h = Impor(c(), a, QStringLiteral("NORMAL"), buat(a, k.baris));
        EXPECT_FALSE(h.ok);
        ASSERT_EQ(h.salah.size(), 1u) << h.teks().toStdString();
        EXPECT_EQ(h.salah[0].baris, k.nomor);
        EXPECT_EQ(h.salah[0].kolom, QStringLiteral("Faktur"));
        EXPECT_TRUE(h.salah[0].alasan.contains(QStringLiteral("sudah dipakai"))) << h.salah[0].alasan.toStdString();
        EXPECT_EQ(semuaTabel(c()), awal);
    }
    // A row matched by Kode may give its bill a key no other row holds.
    auto h = Impor(c(), a, QStringLiteral("NORMAL"), buat(a, {{{"Faktur", "LAMA"}, {"Total", "5"}}}));
    ASSERT_TRUE(h.ok) << h.teks().toStdString();
    EXPECT_EQ(nilai(c(), QStringLiteral("SELECT Faktur || ':' || Total FROM MasterTagihan")).toString(),
              QStringLiteral("LAMA:5"));
}

TEST_F(Impor_, BillsWriteBothKeysAndDatesAndKeepUnlistedColumns) {
    // The stored bill has Faktur equal to Kode, so the first sheet row matches it by Kode and
    // updates it.
    ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO MasterTagihan (Faktur, Kode, Golongan, Total) VALUES "
                                        "('202401007', '202401007', 'R1', '100')")));
    const Anggota& a = AnggotaTagihan();
    // Row one changes Total and a payment date and leaves Golongan unlisted. Row two is new and
    // sets its meter date and remark.
    auto h = Impor(c(), a, QStringLiteral("NORMAL"),
                   buat(a, {{{"Faktur", "202401007"}, {"Total", "250"}, {"TanggalPembayaran", "1/20/2024 9:05:00 AM"}},
                            {{"Faktur", "202401008"}, {"TanggalMeter", "1/15/2024"}, {"Keterangan", "x"}}}));
    ASSERT_TRUE(h.ok) << h.teks().toStdString();
    EXPECT_EQ(h.diubah, 1);
    EXPECT_EQ(h.ditambah, 1);
    auto rs = c().query(QStringLiteral("SELECT * FROM MasterTagihan ORDER BY rowid"));
    ASSERT_EQ(rs.jumlah(), 2);
    // Golongan was not in the sheet, so the stored R1 stays.
    EXPECT_EQ(rs.nilai(0, "Golongan").toString(), QStringLiteral("R1"));
    EXPECT_EQ(rs.nilai(0, "Total").toString(), QStringLiteral("250"));
    EXPECT_EQ(rs.nilai(0, "TanggalPembayaran").toString(), QStringLiteral("2024-01-20 09:05:00"));
    // The new bill's Kode is filled from the sheet's Faktur, so both keys are written.
    EXPECT_EQ(rs.nilai(1, "Kode").toString(), QStringLiteral("202401008"));
    EXPECT_EQ(rs.nilai(1, "TanggalMeter").toString(), QStringLiteral("2024-01-15 00:00:00"));
    // A column that is blank on an added row stays NULL; it is not set to empty text.
    EXPECT_TRUE(rs.nilai(1, "TagihanBulan").isNull());
}

TEST_F(Impor_, TariffClassesFromAFilledTemplateIncludingTheRemark) {
    const Anggota& a = AnggotaGolongan();
    ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO MasterGolongan (Kode, Nama, Meter6) VALUES ('R1', 'Rumah', '9')")));
    // The headers are written in reverse, so the import must find columns by name and not by
    // position.
    QStringList header = a.judulKolom();
    std::reverse(header.begin(), header.end());  // any column order
    QStringList isi(16);
    // After the reversal, the last header, Keterangan, comes first and the first header, the code,
    // comes last.
    isi[0] = QStringLiteral("catatan");  // Keterangan, reversed
    isi[15] = QStringLiteral("R1");
    isi[5] = QStringLiteral("~");  // Meter5
    const QString path = db.home.file(QStringLiteral("gol.xlsx"));
    ASSERT_TRUE(test::tulisXlsxTeks(path, QStringLiteral("Sheet1"), {header, isi}));
    QString e;
    auto buku = bukukerja::BukuKerja::buka(path, &test::tulisAngkaUji, &e);
    ASSERT_TRUE(buku);
    // The sheet is read asking for the member's kolomLembar columns, as the real import path does.
    auto t = buku->baca(QStringLiteral("Sheet1"), a.kolomLembar(), &e);
    ASSERT_TRUE(t);
    // R1 already exists, so this is an update. Nama and Meter6 are blank in the sheet and keep
    // "Rumah" and "9", while "~" is stored as plain text.
    auto h = Impor(c(), a, QStringLiteral("normal"), *t);
    ASSERT_TRUE(h.ok) << h.teks().toStdString();
    auto rs = c().query(QStringLiteral("SELECT Keterangan, Meter5, Meter6, Nama FROM MasterGolongan"));
    ASSERT_EQ(rs.jumlah(), 1);
    EXPECT_EQ(rs.nilai(0, 0).toString(), QStringLiteral("catatan"));
    EXPECT_EQ(rs.nilai(0, 1).toString(), QStringLiteral("~"));
    EXPECT_EQ(rs.nilai(0, 2).toString(), QStringLiteral("9"));
    EXPECT_EQ(rs.nilai(0, 3).toString(), QStringLiteral("Rumah"));
}

TEST_F(Impor_, ABulkAddIsAllOrNothingAndReimportChangesNothing) {
    const Anggota& a = AnggotaPelanggan();
    // The thousand extra rows put the add above kBarisTambahMassal, so the bulk write path is
    // taken.
    const int n = kBarisTambahMassal + 1000;  // enough to write in bulk
    std::vector<Isi> baris;
    for (int i = 0; i < n; ++i)
        baris.push_back({{"Kode", QStringLiteral("P%1").arg(i)}, {"Nama", QStringLiteral("Nama %1").arg(i)},
                         {"Meter", QString::number(i)}});
    auto salah = baris;
    // Only the last row gets a 251-character Telpon, which fails the 250-character limit.
    salah.back().push_back({"Telpon", QString(251, QLatin1Char('9'))});
    // The region row lets the snapshot also show that a failed bill import leaves other tables
    // untouched.
    ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W', 'Tetap')")));
    const QString awal = semuaTabel(c());
    auto h = Impor(c(), a, QStringLiteral("normal"), buat(a, salah));
    EXPECT_FALSE(h.ok);
    ASSERT_EQ(h.salah.size(), 1u);
    // The bad row is row n + 1 of the sheet because data starts on row 2.
    EXPECT_EQ(h.salah[0].baris, n + 1);  // the sheet's row: the header is row 1
    EXPECT_EQ(semuaTabel(c()), awal);

    int terakhir = 0, jumlah = 0;
    const Tabel t = buat(a, baris);
    // The progress callback keeps its last step and total. For n rows both end at 2n, so the last
    // step equals the total.
    h = Impor(c(), a, QStringLiteral("normal"), t, [&](int i, int semua) { terakhir = i; jumlah = semua; });
    ASSERT_TRUE(h.ok) << h.teks().toStdString();
    EXPECT_EQ(h.ditambah, n);
    EXPECT_EQ(terakhir, 2 * n);
    EXPECT_EQ(jumlah, 2 * n);
    EXPECT_EQ(nilai(c(), "SELECT count(*) FROM MasterPelanggan").toInt(), n);
    const QString sesudah = semuaTabel(c());
    // Importing the same table again matches every row by Kode, so all n count as changed, none
    // are added, and the stored values stay identical.
    h = Impor(c(), a, QStringLiteral("normal"), t);
    ASSERT_TRUE(h.ok);
    EXPECT_EQ(h.diubah, n);
    EXPECT_EQ(h.ditambah, 0);
    EXPECT_EQ(semuaTabel(c()), sesudah);
}

namespace {

// Comma-joined names of the table's indexes, in name order, used to compare the index set before
// and after.
QString indeks(db::Conn& c, const QString& tabel) {
    return nilai(c, QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE "
                                   "type = 'index' AND tbl_name = ? ORDER BY name)"),
                 {tabel})
        .toString();
}

}  // namespace

// The match of every member and mode is an index search with the schema's
// own indexes; the import makes none of its own.
TEST_F(Impor_, MatchingUsesTheSchemaIndexes) {
    for (const Anggota* a : {&AnggotaPelanggan(), &AnggotaWilayah(), &AnggotaGolongan(), &AnggotaTagihan()}) {
        // The index names are taken first so that, after a one-row import, it can be shown that
        // none were added or removed.
        const QString sebelum = indeks(c(), a->tabel);
        QStringList kolom{a->kolomKode};
        if (a->adaNama()) kolom << a->kolomNama;
        for (const QString& k : kolom) {
            // EXPLAIN QUERY PLAN gives a detail text as the last column of its first row. It
            // contains "INDEX" when SQLite answers the lookup through an index rather than a scan.
            const auto rencana = c().query(QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid FROM ") + db::kutipNama(a->tabel) +
                                           QStringLiteral(" WHERE ") + db::kutipNama(k) + QStringLiteral(" = ?"),
                                           {QStringLiteral("x")});
            ASSERT_FALSE(rencana.baris.empty());
            EXPECT_TRUE(rencana.baris.front().back().toString().contains(QStringLiteral("INDEX")))
                << a->tabel.toStdString() << "." << k.toStdString();
        }
        // The first header is the code column and, for members with a name, the second is the
        // name.
        Isi isi{{a->judulKolom()[0], QStringLiteral("K1")}};
        if (a->adaNama()) isi.push_back({a->judulKolom()[1], QStringLiteral("Satu")});
        ASSERT_TRUE(Impor(c(), *a, QStringLiteral("NORMAL"), buat(*a, {isi})).ok);
        EXPECT_EQ(indeks(c(), a->tabel), sebelum);
    }
}

// Into a table that already holds rows, a large add keeps the lookup
// indexes up row by row (remaking them would read every held row once per
// index); the import writes with its own page cache (64 MiB) and gives the
// connection its own again.
TEST_F(Impor_, AnAddToHeldRowsKeepsTheIndexesAndWritesWithItsOwnCache) {
    const Anggota& a = AnggotaPelanggan();
    // ada held rows plus n new ones: the new batch alone is above the bulk threshold, and the
    // table is not empty.
    const int ada = kBarisTambahMassal, n = kBarisTambahMassal + 1000;
    {
        // All held rows are inserted in one transaction so that the setup commits once.
        db::Transaksi t(c());
        for (int i = 0; i < ada; ++i)
            ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO MasterPelanggan (Kode, Nama) VALUES (?, ?)"),
                                 {QStringLiteral("A%1").arg(i), QStringLiteral("Lama %1").arg(i)}));
        ASSERT_TRUE(t.commit());
    }
    std::vector<Isi> baris;
    for (int i = 0; i < n; ++i)
        baris.push_back({{"Kode", QStringLiteral("P%1").arg(i)}, {"Nama", QStringLiteral("Nama %1").arg(i)}});
    // Two starting cache sizes in KiB, one larger and one smaller than the import's own; negative
    // cache_size values count KiB.
    for (const char* cache : {"-196608", "-2000"}) {
        SCOPED_TRACE(cache);
        ASSERT_TRUE(c().exec(QStringLiteral("PRAGMA cache_size = ") + QLatin1String(cache)));
        const QString semuaIndeks = indeks(c(), a.tabel);
        QStringList cacheImpor;
        bool indeksTetap = true;
        const auto h = Impor(c(), a, QStringLiteral("normal"), buat(a, baris), [&](int i, int semua) {
            // Each progress call reads the cache size in effect while the import runs. All must
            // read -65536 KiB, which is 64 MiB.
            cacheImpor << nilai(c(), QStringLiteral("PRAGMA cache_size")).toString();
            // Only steps past the midpoint are checked, where the progress counts writes. In each
            // of them the index list must equal the one taken before.
            if (i > semua / 2) indeksTetap = indeksTetap && indeks(c(), a.tabel) == semuaIndeks;
        });
        ASSERT_TRUE(h.ok) << h.teks().toStdString();
        EXPECT_TRUE(indeksTetap);
        // After duplicates are removed, a single entry shows that every call saw the same size.
        cacheImpor.removeDuplicates();
        EXPECT_EQ(cacheImpor, QStringList{"-65536"});
        // Afterwards the connection has its starting cache size back, whichever it was.
        EXPECT_EQ(nilai(c(), QStringLiteral("PRAGMA cache_size")).toString(), QLatin1String(cache));
    }
    EXPECT_EQ(nilai(c(), "SELECT count(*) FROM MasterPelanggan").toInt(), ada + n);
}

// A large add drops the lookup indexes while it writes and makes them again;
// when the database refuses a row midway, the table and its indexes are as
// they were.
TEST_F(Impor_, ALargeAddKeepsTheIndexesWhetherItSucceedsOrFails) {
    const Anggota& a = AnggotaPelanggan();
    const QString semula = indeks(c(), a.tabel);
    // The Nama index must exist at the start, or the test could not show it being dropped and made
    // again.
    ASSERT_TRUE(semula.contains(QStringLiteral("ix_MasterPelanggan_Nama")));
    std::vector<Isi> baris;
    for (int i = 0; i < 6000; ++i) baris.push_back({{"Kode", QStringLiteral("P%1").arg(i)}, {"Nama", QStringLiteral("N%1").arg(i)}});
    auto ditolak = baris;
    // A NUL inside Alamat on the last of 6000 rows makes the database refuse the write near the
    // end of the bulk add.
    ditolak.back().push_back({"Alamat", QStringLiteral("ada\u0000nul")});
    const QString awal = semuaTabel(c());
    const auto gagal = Impor(c(), a, QStringLiteral("NORMAL"), buat(a, ditolak));
    EXPECT_FALSE(gagal.ok);
    EXPECT_TRUE(gagal.teks().contains(QStringLiteral("NUL"))) << gagal.teks().toStdString();
    // After the refusal, both the rows and the index list are as they were, so nothing of the
    // partial write remains.
    EXPECT_EQ(semuaTabel(c()), awal);
    EXPECT_EQ(indeks(c(), a.tabel), semula);
    const auto h = Impor(c(), a, QStringLiteral("NORMAL"), buat(a, baris));
    ASSERT_TRUE(h.ok) << h.teks().toStdString();
    EXPECT_EQ(h.ditambah, 6000);
    EXPECT_EQ(indeks(c(), a.tabel), semula);
    // The lowercase 'n5999' finds the row stored as 'N5999', so this Nama lookup ignores case
    // after the indexes are made again.
    EXPECT_EQ(nilai(c(), "SELECT Kode FROM MasterPelanggan WHERE Nama = 'n5999'").toString(), "P5999");
}

TEST_F(Impor_, AFullDiskIsToldWithoutBlamingARow) {
    const Anggota& a = AnggotaPelanggan();
    std::vector<Isi> baris;
    for (int i = 0; i < 2000; ++i)
        baris.push_back({{"Kode", QStringLiteral("P%1").arg(i)}, {"Alamat", QString(200, QLatin1Char('a'))}});
    const QString awal = semuaTabel(c());
    // The file may grow by no more than two pages.
    const qint64 halaman = nilai(c(), "PRAGMA page_count").toLongLong();
    // Allowing only two more pages means 2000 rows with 200-character addresses cannot fit, so the
    // write fails for lack of space.
    ASSERT_TRUE(c().exec(QStringLiteral("PRAGMA max_page_count = %1").arg(halaman + 2)));
    const auto h = Impor(c(), a, QStringLiteral("NORMAL"), buat(a, baris));
    EXPECT_FALSE(h.ok);
    // No row is blamed: salah stays empty and the message tells only that the disk is full.
    EXPECT_TRUE(h.salah.empty()) << h.teks().toStdString();
    EXPECT_EQ(h.teks().toStdString(),
              "Import dibatalkan: tidak ada data yang disimpan.\r\nDatabase tidak dapat ditulis: "
              "Disk penuh: data tidak bisa ditulis ke file database");
    EXPECT_EQ(semuaTabel(c()), awal);
}

TEST_F(Impor_, AValueTheDatabaseRefusesNamesItsRowAndColumn) {
    const Anggota& a = AnggotaPelanggan();
    const auto h = Impor(c(), a, QStringLiteral("NORMAL"),
                         buat(a, {{{"Kode", "P1"}}, {{"Kode", "P2"}, {"Alamat", QStringLiteral("ada\u0000nul")}}}));
    EXPECT_FALSE(h.ok);
    ASSERT_EQ(h.salah.size(), 1u);
    EXPECT_EQ(h.salah[0].baris, 3);
    EXPECT_EQ(h.salah[0].kolom, "Alamat");
    EXPECT_TRUE(h.teks().contains(QStringLiteral("Baris 3, kolom Alamat: ditolak database: Teks berisi karakter NUL")))
        << h.teks().toStdString();
    // The count of zero shows that the good row P1 was not kept either.
    EXPECT_EQ(nilai(c(), "SELECT count(*) FROM MasterPelanggan").toInt(), 0);
}

TEST_F(Impor_, ASheetWithNoneOfTheColumnsIsRefusedNamingThem) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("lain.xlsx"));
    // The sheet's headers "Apa" and "Siapa" are none of the region's columns.
    ASSERT_TRUE(test::tulisXlsxTeks(p, QStringLiteral("Data"), {{"Apa", "Siapa"}, {"1", "2"}}));
    QString e;
    auto buku = bukukerja::BukuKerja::buka(p, &test::tulisAngkaUji, &e);
    ASSERT_TRUE(buku) << e.toStdString();
    const Anggota& a = AnggotaWilayah();
    auto t = buku->baca(QStringLiteral("Data"), a.kolomLembar(), &e);
    ASSERT_TRUE(t);
    const QString awal = semuaTabel(c());
    const auto h = Impor(c(), a, QStringLiteral("NORMAL"), *t);
    EXPECT_FALSE(h.ok);
    // The refusal lists the expected sheet column names, joined by ", ".
    EXPECT_EQ(h.teks(), QStringLiteral("Import dibatalkan: lembar kerja tidak berisi satu pun kolom yang diimport (%1).")
                            .arg(a.kolomLembar().join(QStringLiteral(", "))));
    EXPECT_EQ(semuaTabel(c()), awal);
    // One column found is enough.
    ASSERT_TRUE(test::tulisXlsxTeks(p, QStringLiteral("Data"), {{"Apa", "kode"}, {"1", "W1"}}));
    buku = bukukerja::BukuKerja::buka(p, &test::tulisAngkaUji, &e);
    t = buku->baca(QStringLiteral("Data"), a.kolomLembar(), &e);
    ASSERT_TRUE(t);
    EXPECT_TRUE(Impor(c(), a, QStringLiteral("NORMAL"), *t).ok);
}

TEST(ImporAnggota, TextAndDateColumnsTake250CharactersAndMemoColumnsAny) {
    const Anggota& a = AnggotaTagihan();
    // panjangLembar gives one length limit per column, in kolom order.
    const auto p = a.panjangLembar();
    ASSERT_EQ(p.size(), a.kolom.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        const QString& k = a.kolom[i].kolomTabel.first();
        // Each column is named by its first table column. Keterangan, compared without case, has
        // limit 0 (any length) and every other column has 250.
        EXPECT_EQ(p[i], k.compare(QLatin1String("Keterangan"), Qt::CaseInsensitive) == 0 ? 0 : 250) << k.toStdString();
    }
}

namespace {

// Every index and trigger of the file with its SQL text, in name order.
QString skema(db::Conn& c) {
    // ifnull keeps entries whose sql is NULL, so they still appear as "name: ". The list is in
    // name order so that two readings compare directly.
    return nilai(c, QStringLiteral("SELECT group_concat(name || ': ' || ifnull(sql, ''), '\n') FROM (SELECT name, sql "
                                   "FROM sqlite_master WHERE type IN ('index', 'trigger') ORDER BY name)"))
        .toString();
}

}  // namespace

// The rows an import adds were checked for a blank key: the key's insert
// trigger is left out while they are written (a statement with a trigger
// keeps a copy of each page it changes), and the file's indexes and triggers
// are exactly as before afterwards, whether the import succeeds, the database
// refuses a row midway or the disk fills; a table without the trigger gets
// none; a trigger standing without the key's index is made again from its
// own text. A failure always says its reason.
TEST_F(Impor_, AddedRowsAreWrittenWithoutTheKeyTriggerWhichIsBackAfterwards) {
    const Anggota& a = AnggotaPelanggan();
    const QString pemicu = QStringLiteral("MasterPelanggan_kunci_tambah");
    struct Kasus {
        const char* nama;
        bool ok;
        // When ditolak is set, a second Alamat pair holding a NUL follows the plain one in the
        // last row, and buat keeps the last match, so the NUL value is the one written.
        bool ditolak;     // the last row holds a value the database refuses
        bool diskPenuh;
        bool tanpaPemicu; // the file has no insert trigger to begin with
        bool tanpaIndeks = false;  // the trigger stands without the key's index
    };
    const Kasus kasus[] = {
        {"added", true, false, false, false},
        {"refused midway", false, true, false, false},
        {"disk full", false, false, true, false},
        {"no trigger", true, false, false, true},
        {"trigger without the key index", true, false, false, false, true},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        // Each case uses its own DbHome, so the trigger or index dropped in one case cannot affect
        // the next.
        test::DbHome baru;
        db::Conn& c = baru.conn();
        if (k.tanpaPemicu) {
            ASSERT_TRUE(c.exec(QStringLiteral("DROP TRIGGER ") + db::kutipNama(pemicu)));
        }
        if (k.tanpaIndeks) {
            ASSERT_TRUE(c.exec(QStringLiteral("DROP INDEX \"MasterPelanggan_kunci\"")));
        }
        const int n = 600;  // the writes are told at the 1000th step
        std::vector<Isi> baris;
        for (int i = 0; i < n; ++i)
            baris.push_back({{"Kode", QStringLiteral("P%1").arg(i)}, {"Alamat", QString(200, QLatin1Char('a'))}});
        if (k.ditolak) baris.back().push_back({"Alamat", QStringLiteral("ada\u0000nul")});
        if (k.diskPenuh) {
            const qint64 halaman = nilai(c, "PRAGMA page_count").toLongLong();
            // 120 more pages let part of the 600 rows be written before the disk-full failure.
            ASSERT_TRUE(c.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(halaman + 120)));
        }
        const QString sebelum = skema(c);
        ASSERT_EQ(sebelum.contains(pemicu), !k.tanpaPemicu);
        int menulis = 0, adaPemicu = 0;
        // Steps n through 2n − 1 are the write steps. During each of them the insert trigger must
        // be gone from sqlite_master.
        const auto h = Impor(c, a, QStringLiteral("NORMAL"), buat(a, baris), [&](int i, int) {
            if (i < n || i >= 2 * n) return;
            ++menulis;
            if (nilai(c, "SELECT count(*) FROM sqlite_master WHERE name = ?", {pemicu}).toInt() > 0) ++adaPemicu;
        });
        EXPECT_EQ(h.ok, k.ok) << h.teks().toStdString();
        // A failure names its reason after the colon of its heading.
        EXPECT_FALSE(h.teks().trimmed().endsWith(QLatin1Char(':'))) << h.teks().toStdString();
        // menulis above zero shows that the write steps were reached and checked in every case,
        // failures included.
        EXPECT_GT(menulis, 0);
        EXPECT_EQ(adaPemicu, 0);
        // The index and trigger texts must equal those taken before, so a trigger dropped at the
        // start stays dropped and one that was present returns unchanged.
        EXPECT_EQ(skema(c), sebelum);
        EXPECT_EQ(nilai(c, "SELECT count(*) FROM MasterPelanggan").toInt(), k.ok ? n : 0);
        // Inserting a blank Kode succeeds only when the file had no trigger from the start, which
        // shows that any restored trigger refuses blank keys again.
        EXPECT_EQ(c.exec(QStringLiteral("INSERT INTO MasterPelanggan (Kode) VALUES (' ')")), k.tanpaPemicu);
    }
}

// A bulk add makes the lookup indexes again from the texts the file held
// (an index changed by hand comes back changed, one the file lacks stays
// away), and the log's triggers on the bills are each there afterwards
// when and only when they were there before.
TEST_F(Impor_, IndexesAndTheLogsTriggersComeBackAsTheFileHadThem) {
    struct Kasus {
        const char* nama;
        const Anggota* anggota;
        int baris;
        // The statements in ubah are applied before the import, and the resulting schema is the
        // reference.
        std::vector<const char*> ubah;  // what was done to the file by hand
    };
    const Kasus kasus[] = {
        {"an index changed by hand", &AnggotaPelanggan(), kBarisTambahMassal + 1000,
         {"DROP INDEX ix_MasterPelanggan_Nama",
          "CREATE INDEX ix_MasterPelanggan_Nama ON MasterPelanggan (Nama, Alamat) WHERE Nama IS NOT NULL"}},
        {"an index the file lacks", &AnggotaPelanggan(), kBarisTambahMassal + 1000,
         {"DROP INDEX ix_MasterPelanggan_Nama"}},
        {"the log's change trigger dropped", &AnggotaTagihan(), 10, {"DROP TRIGGER MasterTagihan_catat_ubah"}},
        {"the log's add trigger dropped", &AnggotaTagihan(), 10, {"DROP TRIGGER MasterTagihan_catat_tambah"}},
        {"the bills' indexes, in bulk", &AnggotaTagihan(), kBarisTambahMassal + 1000, {}},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        test::DbHome baru;
        db::Conn& c = baru.conn();
        // c.error() is streamed when a hand change fails, so the cause shows in the test output.
        for (const char* sql : k.ubah) ASSERT_TRUE(c.exec(QString::fromLatin1(sql))) << c.error().toStdString();
        const QString sebelum = skema(c);
        std::vector<Isi> baris;
        // Only the code column is filled, so each row is new and is added.
        const QString kode = k.anggota->judulKolom().first();
        for (int i = 0; i < k.baris; ++i) baris.push_back({{kode, QStringLiteral("K%1").arg(i)}});
        const auto h = Impor(c, *k.anggota, QStringLiteral("NORMAL"), buat(*k.anggota, baris));
        ASSERT_TRUE(h.ok) << h.teks().toStdString();
        EXPECT_EQ(h.ditambah, k.baris);
        // The schema text after the import must match the one taken before, byte for byte.
        EXPECT_EQ(skema(c), sebelum);
    }
}

// A NUL in any cell, the cells looked up by included, names its row and
// column; nothing is written.
TEST_F(Impor_, ANulInAnyCellNamesItsRowAndColumn) {
    // A cell looked up is refused by the read that looks for it, a plain
    // cell by the write.
    struct Kasus {
        const Anggota* anggota;
        QString kolom;
        QString alasan;
    };
    // A cell read during lookup gives the short reason, and a plain cell that fails at write time
    // gives the longer one.
    const QString dibaca = QStringLiteral("Teks berisi karakter NUL (kode 0)");
    const QString ditulis = dibaca + QStringLiteral(" dan tidak bisa disimpan");
    const Kasus kasus[] = {
        {&AnggotaPelanggan(), "Kode", dibaca},     // the code matched and the key
        {&AnggotaPelanggan(), "Alamat", ditulis},  // a plain column
        {&AnggotaTagihan(), AnggotaTagihan().judulKolom().first(), dibaca},  // the bill's code and its key
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.kolom.toStdString());
        const QString kode = k.anggota->judulKolom().first();
        std::vector<Isi> baris{{{kode, "K1"}}};
        // The NUL value goes into the named column of the single data row, which is row 2 of the
        // sheet.
        baris[0].push_back({k.kolom, QStringLiteral("ada\u0000nul")});
        const QString awal = semuaTabel(c());
        const auto h = Impor(c(), *k.anggota, QStringLiteral("NORMAL"), buat(*k.anggota, baris));
        EXPECT_FALSE(h.ok);
        // The whole message is compared: the heading, the instruction line, and the row and column
        // with the reason that matches the cell's kind.
        EXPECT_EQ(h.teks(), QStringLiteral("Import dibatalkan: tidak ada data yang disimpan.\r\n"
                                           "Perbaiki baris berikut lalu ulangi import:\r\n"
                                           "Baris 2, kolom %1: ditolak database: %2")
                                .arg(k.kolom, k.alasan));
        // In every case the tables are unchanged, so the lookup and the write both stop before
        // anything is saved.
        EXPECT_EQ(semuaTabel(c()), awal);
    }
}
