/*
 * Checks the schema repair and its helpers against a SQLite database made by test::DbHome: the
 * tables it builds and their column order, the text, memo and date rules, the case-blind unique
 * keys with their blank-key triggers, the lookup indexes, and the triggers that log bill and
 * payment changes into CatatanUbah. The expected tables are written out in kHarapan instead of
 * taken from the program's list, so a change to either shows as a failure. After a repair call the
 * tests read through G::Conn, and TambahKolom is shown to put a new open connection there.
 */
#include "core/skema.h"
#include "db_support.h"

#include <QFile>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

// Column names in table order as the connection reports them; a table that cannot be read gives an
// empty list instead of an error.
QStringList kolom(db::Conn& c, const QString& tabel) {
    QStringList out;
    for (const auto& k : c.kolomTabel(tabel).value_or(std::vector<db::InfoKolom>{})) out << k.nama;
    return out;
}

// Declared type of one column; "(none)" marks a missing column or table so a failed comparison
// stays readable.
QString tipe(db::Conn& c, const QString& tabel, const QString& nama) {
    for (const auto& k : c.kolomTabel(tabel).value_or(std::vector<db::InfoKolom>{}))
        if (k.nama == nama) return k.tipe;
    return "(none)";
}

// One line per schema object with its type, name and SQL, sorted, so two dumps are equal only if
// nothing was created, dropped or altered in between.
QStringList schemaDump(db::Conn& c) {
    QStringList out;
    auto rs = c.query("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
    for (const auto& r : rs.baris) out << r[0].toString() + "|" + r[1].toString() + "|" + r[2].toString();
    return out;
}

// The expected tables, written out independently of the program's own list.
struct Harapan { const char* tabel; const char* kolom; const char* kunci; };
// kolom is a space-separated list in table order; a kunci with no characters means the table has
// no key column.
const Harapan kHarapan[] = {
    {"MasterUser",
     "Kode Nama Password Pengaturan MasterTagihan MasterTagihanA MasterTagihanB MasterTagihanC "
     "MasterPelanggan MasterPelangganA MasterPelangganB MasterPelangganC MasterWilayah "
     "MasterWilayahA MasterWilayahB MasterWilayahC MasterGolongan MasterGolonganA MasterGolonganB "
     "MasterGolonganC PembayaranTagihan PembayaranTagihanA PembayaranTagihanB PembayaranTagihanC",
     ""},
    {"MasterTagihan",
     "Faktur Kode TanggalMeter BulanTagihan TagihanBulan TahunBulan Bulan Tahun MeterLama MeterBaru "
     "Volume Meter1 Harga1 Total1 Meter2 Harga2 Total2 Meter3 Harga3 Total3 Meter4 Harga4 Total4 "
     "Meter5 Harga5 Total5 Meter6 Harga6 Total6 Rekening TotalRekening Beban Sumbangan Terlambat "
     "DendaSatuan Denda Total Pembayaran Kembali Keterangan Status TanggalPembayaran PelangganKode "
     "PelangganNama PelangganAlamat Wilayah WilayahKode WilayahNama Golongan GolonganKode "
     "GolonganNama",
     "Faktur"},
    {"MasterPelanggan", "Kode Nama Alamat Telpon Wilayah WilayahNama Golongan GolonganNama Meter",
     "Kode"},
    {"MasterWilayah", "Kode Nama", "Kode"},
    {"MasterGolongan",
     "Kode Nama Meter1 Harga1 Meter2 Harga2 Meter3 Harga3 Meter4 Harga4 Meter5 Harga5 Meter6 Harga6 "
     "Beban Denda Sumbangan Keterangan",
     "Kode"},
    {"PembayaranTagihan",
     "MasterPelangganKode MasterPelangganNama MasterPelangganAlamat MasterPelangganGolonganKode "
     "MasterPelangganGolonganNama Faktur Tanggal TagihanKode TagihanBulan TotalRekening Denda "
     "Terlambat TotalDenda TotalTagihan Pembayaran Kembali",
     "Faktur"},
    {"Pengaturan",
     "Kode Nama Jenis Nilai00 Nilai01 Nilai02 Nilai03 Nilai04 Nilai05 Nilai06 Nilai07 Nilai08 "
     "Nilai09 Nilai10 Nilai11 Nilai12 Nilai13 Nilai14 Nilai15 Nilai16 Nilai17 Nilai18 Nilai19 "
     "Nilai20",
     ""},
};

}  // namespace

TEST(Skema, RepairMakesEveryTableWithItsColumnsInOrder) {
    test::DbHome h;  // made with the repair
    db::Conn& c = h.conn();
    for (const auto& e : kHarapan) {
        EXPECT_EQ(kolom(c, e.tabel), QString(e.kolom).split(' ')) << e.tabel;
        const auto k = KolomKunci(c, e.tabel);
        if (*e.kunci) {
            EXPECT_EQ(k.value_or("(none)"), e.kunci) << e.tabel;
        } else {
            EXPECT_FALSE(k.has_value()) << e.tabel;
        }
    }
    // Column counts in kHarapan order, a second check on the split lists: MasterUser 24,
    // MasterTagihan 51, and so on down to Pengaturan 24.
    const int jumlah[] = {24, 51, 9, 2, 18, 16, 24};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(kolom(c, kHarapan[i].tabel).size(), jumlah[i]);
    // The repair does not make the one-column tables that TambahKolom creates further down.
    EXPECT_FALSE(c.adaTabel("MasterPelangganWilayah"));
    EXPECT_FALSE(c.adaTabel("MasterPelangganGolongan"));
    // Types.
    EXPECT_EQ(tipe(c, "MasterTagihan", "Faktur"), "TEXT");
    EXPECT_EQ(tipe(c, "MasterTagihan", "TanggalMeter"), "DATETIME");
    EXPECT_EQ(tipe(c, "MasterTagihan", "TanggalPembayaran"), "DATETIME");
    EXPECT_EQ(tipe(c, "PembayaranTagihan", "Tanggal"), "DATETIME");
    EXPECT_EQ(tipe(c, "MasterTagihan", "Keterangan"), "TEXT");
    EXPECT_EQ(tipe(c, "MasterPelanggan", "Alamat"), "TEXT");
}

TEST(Skema, KolomTabelGivesTheTableOrderWithoutTheNamesLeftOut) {
    test::DbHome h;
    for (const auto& e : kHarapan) {
        // The table name matches without regard to case, and the result keeps the stored column
        // order.
        EXPECT_EQ(KolomTabel(e.tabel), kolom(h.conn(), e.tabel)) << e.tabel;
        EXPECT_EQ(KolomTabel(QString(e.tabel).toLower()), QString(e.kolom).split(' ')) << e.tabel;
    }
    // Left-out names match without regard to case, and one the table lacks, such as TidakAda, is
    // ignored.
    EXPECT_EQ(KolomTabel("MasterWilayah", {"kode"}), QStringList({"Nama"}));
    EXPECT_EQ(KolomTabel("MasterPelanggan", {"Nama", "Telpon", "Meter", "TidakAda"}),
              QStringList({"Kode", "Alamat", "Wilayah", "WilayahNama", "Golongan", "GolonganNama"}));
    EXPECT_TRUE(KolomTabel("TidakAda").isEmpty());
}

TEST(Skema, TextLimitsMemoAndDates) {
    test::DbHome h;
    db::Conn& c = h.conn();
    // Plain text columns take up to 250 characters: 250 passes and 251 is refused, on Keterangan
    // as on Nama.
    const QString s250(250, 'x'), s251(251, 'x');
    EXPECT_TRUE(c.exec("INSERT INTO MasterGolongan (Kode, Keterangan) VALUES ('G1', ?)", {s250}));
    EXPECT_FALSE(c.exec("INSERT INTO MasterGolongan (Kode, Keterangan) VALUES ('G2', ?)", {s251}));
    EXPECT_FALSE(c.exec("INSERT INTO MasterGolongan (Kode, Nama) VALUES (?, 'n')", {s251}));
    // Memo: longer texts fit.
    EXPECT_TRUE(c.exec("INSERT INTO MasterTagihan (Faktur, Keterangan) VALUES ('F1', ?)",
                       {QString(5000, 'k')}));
    // MasterTagihan.Keterangan and MasterPelanggan.Alamat are memo columns, so 5000 and 251
    // characters both fit.
    EXPECT_TRUE(c.exec("INSERT INTO MasterPelanggan (Kode, Alamat) VALUES ('P1', ?)", {s251}));
    // Dates: the one text form, or NULL.
    EXPECT_TRUE(c.exec("INSERT INTO MasterTagihan (Faktur, TanggalMeter) VALUES ('F2', ?)",
                       {QDateTime(QDate(2024, 1, 31), QTime(8, 0))}));
    // A QDateTime is stored as text in the form 2024-01-31 08:00:00; free text, a day-first date
    // and a bare integer are all refused.
    EXPECT_EQ(c.scalar("SELECT TanggalMeter FROM MasterTagihan WHERE Faktur = 'F2'")->toString(),
              "2024-01-31 08:00:00");
    EXPECT_TRUE(c.exec("INSERT INTO MasterTagihan (Faktur, TanggalMeter) VALUES ('F3', NULL)"));
    EXPECT_FALSE(c.exec("INSERT INTO MasterTagihan (Faktur, TanggalMeter) VALUES ('F4', 'kemarin')"));
    EXPECT_FALSE(c.exec("INSERT INTO MasterTagihan (Faktur, TanggalMeter) VALUES ('F5', '31/01/2024')"));
    EXPECT_FALSE(c.exec("INSERT INTO PembayaranTagihan (Faktur, Tanggal) VALUES ('B1', 20240131)"));
}

TEST(Skema, KeysAreUniqueWithoutRegardToCaseAndNeverBlank) {
    test::DbHome h;
    db::Conn& c = h.conn();
    EXPECT_TRUE(c.exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W01', 'Utara')"));
    EXPECT_FALSE(c.exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W01', 'Lain')"));
    // w01 clashes with W01 because keys compare without regard to case.
    EXPECT_FALSE(c.exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('w01', 'Lain')"));
    EXPECT_FALSE(c.exec("INSERT INTO MasterWilayah (Nama) VALUES ('Tanpa kode')"));
    // A key of only spaces is refused, as is setting an existing key to NULL.
    EXPECT_FALSE(c.exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('  ', 'Kosong')"));
    EXPECT_FALSE(c.exec("UPDATE MasterWilayah SET Kode = NULL"));
    EXPECT_FALSE(c.exec("INSERT INTO PembayaranTagihan (Faktur) VALUES (NULL)"));
    EXPECT_TRUE(c.exec("INSERT INTO PembayaranTagihan (Faktur) VALUES ('PEM-1')"));
    EXPECT_FALSE(c.exec("INSERT INTO PembayaranTagihan (Faktur) VALUES ('pem-1')"));
    // Users are kept apart by code and by name; settings rows have no key.
    EXPECT_TRUE(c.exec("INSERT INTO MasterUser (Kode, Nama) VALUES ('a', 'a')"));
    // MasterUser reports no key column, yet Kode and Nama each stay unique without regard to case:
    // code A clashes with code a, and name A with name a.
    EXPECT_FALSE(c.exec("INSERT INTO MasterUser (Kode, Nama) VALUES ('A', 'b')"));
    EXPECT_FALSE(c.exec("INSERT INTO MasterUser (Kode, Nama) VALUES ('b', 'A')"));
    // Pengaturan takes a NULL Kode, since its rows have no key.
    EXPECT_TRUE(c.exec("INSERT INTO Pengaturan (Kode) VALUES (NULL)"));
    // Text compares without regard to case.
    EXPECT_EQ(c.scalar("SELECT Nama FROM MasterWilayah WHERE Kode = 'w01'")->toString(), "Utara");
}

TEST(Skema, SecondRepairChangesNothing) {
    test::DbHome h;
    ASSERT_TRUE(h.conn().exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W01', 'Utara')"));
    // The dump is taken after a row is added, so the check also covers that row surviving both
    // repairs.
    const QStringList sebelum = schemaDump(h.conn());
    EXPECT_TRUE(PerbaikiSemuaTabel());
    EXPECT_TRUE(BuatKolum());
    // Neither repair changes any schema object, and the single region row stays as it was.
    EXPECT_EQ(schemaDump(*G::Conn), sebelum);
    EXPECT_EQ(G::Conn->scalar("SELECT Nama FROM MasterWilayah WHERE Kode = 'W01'")->toString(), "Utara");
    EXPECT_EQ(G::Conn->scalar("SELECT count(*) FROM MasterWilayah")->toInt(), 1);
}

TEST(Skema, PartialTableGainsMissingColumnsAfterTheExistingOnes) {
    test::DbHome h(QStringLiteral("data.accdb"), false);
    db::Conn& c = h.conn();
    QStringList awal{"Kode", "Jenis"};
    // Builds a partial Pengaturan with only Kode, Jenis and Nilai01 to Nilai14.
    for (int i = 1; i <= 14; ++i) awal << QString("Nilai%1").arg(i, 2, 10, QChar('0'));
    for (const auto& k : awal) ASSERT_TRUE(PastikanKolom(c, "Pengaturan", k));
    ASSERT_TRUE(c.exec("INSERT INTO Pengaturan (Kode, Jenis, Nilai01) VALUES ('Header', 'Header', 'PDAM')"));
    ASSERT_TRUE(BuatKolum());
    QStringList harapan = awal;
    // The missing columns follow the existing ones in list order: Nama, then Nilai00, then Nilai15
    // to Nilai20; the stored PDAM value survives.
    harapan << "Nama" << "Nilai00" << "Nilai15" << "Nilai16" << "Nilai17" << "Nilai18" << "Nilai19"
            << "Nilai20";
    EXPECT_EQ(kolom(*G::Conn, "Pengaturan"), harapan);
    EXPECT_EQ(G::Conn->scalar("SELECT Nilai01 FROM Pengaturan WHERE Kode = 'Header'")->toString(), "PDAM");
}

TEST(Skema, KeyAddedToAnExistingTableWithRows) {
    test::DbHome h(QStringLiteral("data.accdb"), false);
    db::Conn& c = h.conn();
    // Starts from a table with only Nama and one row in it.
    ASSERT_TRUE(PastikanKolom(c, "MasterWilayah", "Nama"));
    ASSERT_TRUE(c.exec("INSERT INTO MasterWilayah (Nama) VALUES ('lama')"));
    ASSERT_TRUE(PerbaikiTabelMasterWilayah());
    // Kode is appended after Nama and becomes the key, and the row inserted without a Kode is
    // kept.
    EXPECT_EQ(kolom(*G::Conn, "MasterWilayah"), QStringList({"Nama", "Kode"}));
    EXPECT_EQ(KolomKunci(*G::Conn, "MasterWilayah").value_or(""), "Kode");
    EXPECT_EQ(G::Conn->scalar("SELECT count(*) FROM MasterWilayah")->toInt(), 1);
}

TEST(Skema, TypeWords) {
    // batas250 says whether the table's SQL must carry the 250-character length check for that
    // column.
    struct Case { const char* kata; const char* tipe; bool batas250; };
    const Case cases[] = {{"", "TEXT", true},        {"TEXT", "TEXT", true},
                          {"Text", "TEXT", true},    {"Uang", "TEXT", true},
                          {"BOOLEAN", "INTEGER", false}, {"Memo", "TEXT", false},
                          {"DateTime", "DATETIME", false}};
    test::DbHome h(QStringLiteral("data.accdb"), false);
    int i = 0;
    for (const auto& c : cases) {
        // A fresh column per case, K0 to K6, in one table that the first call creates.
        const QString kol = QString("K%1").arg(i++);
        ASSERT_TRUE(TambahKolom("Coba", kol, false, c.kata)) << c.kata;
        EXPECT_EQ(tipe(*G::Conn, "Coba", kol), c.tipe) << c.kata;
        const auto sql = G::Conn->scalar("SELECT sql FROM sqlite_master WHERE name = 'Coba'")->toString();
        // The check is looked for in the whole CREATE TABLE text, which grows as each column is
        // added.
        EXPECT_EQ(sql.contains("length(\"" + kol + "\") <= 250"), c.batas250) << c.kata;
    }
    // A missing type word is Text(250) too; any other plain type word goes
    // to the database as it is; anything but a plain word makes nothing.
    EXPECT_TRUE(TambahKolom("Coba", "Tanpa"));
    EXPECT_EQ(tipe(*G::Conn, "Coba", "Tanpa"), "TEXT");
    EXPECT_TRUE(TambahKolom("Coba", "Lain", false, "Long"));
    EXPECT_EQ(tipe(*G::Conn, "Coba", "Lain"), "Long");
    // A type word that is not one plain word, with punctuation or a space in it, is refused and no
    // column is made.
    EXPECT_FALSE(TambahKolom("Coba", "Lain2", false, "TEXT); DROP TABLE Coba; --"));
    EXPECT_FALSE(TambahKolom("Coba", "Lain3", false, "Long Long"));
    // Nine columns: the seven cases plus Tanpa and Lain; neither refused call added one.
    EXPECT_EQ(kolom(*G::Conn, "Coba").size(), 9);
}

TEST(Skema, NamesMustBePlainIdentifiers) {
    test::DbHome h(QStringLiteral("data.accdb"), false);
    // Names with a space, a quote, a semicolon, a comment marker, a leading digit, or no
    // characters at all.
    const char* buruk[] = {"a b", "x'y", "t\"", "t;DROP", "", "1t", "t--"};
    for (const char* n : buruk) {
        EXPECT_FALSE(TambahKolom(n, "Kode")) << n;
        EXPECT_FALSE(TambahKolom("Baik", n)) << n;
    }
    // An empty sqlite_master shows that no call made any table, not even Baik.
    EXPECT_EQ(G::Conn->scalar("SELECT count(*) FROM sqlite_master")->toInt(), 0);
}

TEST(Skema, TambahKolomReconnectsAndKeepsExistingColumns) {
    test::DbHome h;
    const auto sebelum = G::Conn;
    const QStringList dump = schemaDump(*G::Conn);
    // Asking for a key on a column that exists changes nothing.
    EXPECT_TRUE(TambahKolom("MasterUser", "Kode", true));
    EXPECT_NE(G::Conn.get(), sebelum.get());
    EXPECT_TRUE(G::Conn->terbuka());
    EXPECT_FALSE(KolomKunci(*G::Conn, "MasterUser").has_value());
    // A second key on a table that has one is refused: the column is not made.
    EXPECT_FALSE(TambahKolom("MasterWilayah", "Kode2", true));
    EXPECT_EQ(schemaDump(*G::Conn), dump);
    // The one-column tables of the customer screen.
    EXPECT_TRUE(TambahKolom("MasterPelangganWilayah", "Kode"));
    EXPECT_EQ(kolom(*G::Conn, "MasterPelangganWilayah"), QStringList({"Kode"}));
    // Adding a column that already exists succeeds and leaves the single column.
    EXPECT_TRUE(TambahKolom("MasterPelangganWilayah", "Kode"));
    EXPECT_EQ(kolom(*G::Conn, "MasterPelangganWilayah"), QStringList({"Kode"}));
}

TEST(Skema, UnreachableDatabaseChangesNothing) {
    test::TempHome home;
    // Points the global database path at a file that does not exist; every repair call fails and
    // none creates the file.
    G::LokasiDatabase = home.file("tidakada.accdb");
    EXPECT_FALSE(PerbaikiSemuaTabel());
    EXPECT_FALSE(BuatKolum());
    EXPECT_FALSE(TambahKolom("MasterWilayah", "Kode"));
    EXPECT_FALSE(QFile::exists(G::LokasiDatabase));
    // The path is a global, so it is cleared for the tests that follow.
    G::LokasiDatabase.clear();
}

TEST(Skema, RepairOfAnOldFileAddsTheLookupIndexes) {
    test::DbHome h(QStringLiteral("data.accdb"), false);
    db::Conn& c = h.conn();
    // An older file: every table and column, no lookup index.
    for (const auto& t : DaftarTabel())
        for (const auto& k : t.kolom)
            ASSERT_TRUE(PastikanKolom(c, t.nama, k.nama, k.kunci, k.jenis));
    ASSERT_EQ(c.scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'ix_%'")->toInt(), 0);
    // An index that a wider one replaced goes.
    ASSERT_TRUE(c.exec("CREATE INDEX ix_PembayaranTagihan_Tanggal ON PembayaranTagihan(Tanggal)"));
    ASSERT_TRUE(c.exec("INSERT INTO MasterTagihan (Faktur, Kode, Status) VALUES ('F1', 'K1', 'Lunas')"));
    // The month index of older files, which the month-and-order one replaces.
    ASSERT_TRUE(c.exec("CREATE INDEX ix_MasterTagihan_TahunBulan ON MasterTagihan(TahunBulan)"));
    ASSERT_TRUE(PerbaikiSemuaTabel());
    db::Conn& baru = *G::Conn;
    const std::vector<std::pair<QString, QStringList>> harapan = {
        {"ix_MasterTagihan_Daftar",
         {"Kode", "Faktur", "TahunBulan", "MeterLama", "MeterBaru", "Volume", "Total", "Status",
          "PelangganKode", "PelangganNama", "WilayahKode", "WilayahNama", "GolonganKode",
          "GolonganNama"}},
        {"ix_MasterTagihan_Kode_Faktur", QStringList{"Kode", "Faktur"}},
        {"ix_MasterTagihan_TahunBulan_Kode_Faktur", QStringList{"TahunBulan", "Kode", "Faktur"}},
        {"ix_MasterTagihan_Status", {"Status"}},
        {"ix_MasterTagihan_PelangganKode_Status", {"PelangganKode", "Status"}},
        {"ix_MasterTagihan_WilayahKode", {"WilayahKode"}},
        {"ix_PembayaranTagihan_Daftar",
         {"Faktur", "Tanggal", "TagihanKode", "TagihanBulan", "TotalRekening", "Denda", "Terlambat",
          "TotalDenda", "TotalTagihan", "Pembayaran", "Kembali"}},
        {"ix_PembayaranTagihan_Tanggal_Daftar",
         {"Tanggal", "Faktur", "TagihanKode", "TagihanBulan", "TotalRekening", "Denda", "Terlambat",
          "TotalDenda", "TotalTagihan", "Pembayaran", "Kembali"}},
        {"ix_PembayaranTagihan_MasterPelangganKode", {"MasterPelangganKode"}},
        {"ix_PembayaranTagihan_TagihanKode", {"TagihanKode"}},
        {"ix_MasterPelanggan_Nama", {"Nama"}},
        {"ix_MasterGolongan_Nama", {"Nama"}},
        {"ix_MasterWilayah_Nama", {"Nama"}},
    };
    for (const auto& [nama, kolomIndeks] : harapan) {
        SCOPED_TRACE(nama.toStdString());
        const db::RecordSet rs = baru.query("PRAGMA index_info(" + db::kutipNama(nama) + ")");
        QStringList ada;
        for (int i = 0; i < rs.jumlah(); ++i) ada << rs.nilai(i, "name").toString();
        EXPECT_EQ(ada, kolomIndeks);
    }
    // The number of ix_ objects equals the thirteen expected, so no index outside the list is
    // left.
    EXPECT_EQ(baru.scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'ix_%'")->toInt(),
              int(harapan.size()));
    // The text columns compare without regard to case, and so do their indexes.
    const db::RecordSet plan =
        baru.query("EXPLAIN QUERY PLAN SELECT * FROM MasterTagihan WHERE Kode = ?", {"k1"});
    // The query with lowercase k1 uses an ix_MasterTagihan_ index, which SQLite does only when the
    // index's collation matches the column's, and it finds F1 stored with K1.
    EXPECT_TRUE(plan.nilai(0, "detail").toString().contains("INDEX ix_MasterTagihan_"));
    EXPECT_EQ(baru.scalar("SELECT Faktur FROM MasterTagihan WHERE Kode = 'k1'")->toString(), "F1");
}

// The key's triggers refuse a blank key on an insert and on an update of the
// key; an import drops the insert trigger and makes it again with the same
// text.
TEST(Skema, KeyTriggersRefuseABlankKeyAndAreMadeAgainAlike) {
    test::DbHome h;
    db::Conn& c = h.conn();
    // Returns a trigger's stored SQL, or an empty string when there is no such trigger.
    const auto pemicu = [&](const char* nama) {
        return c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                        {QString::fromLatin1(nama)})
            .value_or(QVariant())
            .toString();
    };
    const QString tambah = pemicu("MasterWilayah_kunci_tambah");
    EXPECT_EQ(tambah, "CREATE TRIGGER \"MasterWilayah_kunci_tambah\" BEFORE INSERT ON \"MasterWilayah\" WHEN "
                      "NEW.\"Kode\" IS NULL OR trim(NEW.\"Kode\") = '' BEGIN SELECT RAISE(ABORT, 'Kunci "
                      "MasterWilayah.Kode tidak boleh kosong'); END");
    EXPECT_EQ(pemicu("MasterWilayah_kunci_ubah"),
              "CREATE TRIGGER \"MasterWilayah_kunci_ubah\" BEFORE UPDATE OF \"Kode\" ON \"MasterWilayah\" WHEN "
              "NEW.\"Kode\" IS NULL OR trim(NEW.\"Kode\") = '' BEGIN SELECT RAISE(ABORT, 'Kunci "
              "MasterWilayah.Kode tidak boleh kosong'); END");
    // A blank insert and a NULL update are both refused while the triggers are in place.
    EXPECT_FALSE(c.exec("INSERT INTO MasterWilayah (Kode) VALUES ('  ')"));
    ASSERT_TRUE(c.exec("INSERT INTO MasterWilayah (Kode) VALUES ('W1')"));
    EXPECT_FALSE(c.exec("UPDATE MasterWilayah SET Kode = NULL"));

    // HapusPemicuTambah drops the insert trigger and returns its SQL in kunci, plus the log
    // trigger's SQL in catatan, which is empty because MasterWilayah is not logged.
    const auto dibuang = HapusPemicuTambah(c, "MasterWilayah");
    ASSERT_TRUE(dibuang);
    EXPECT_EQ(dibuang->kunci, tambah);
    EXPECT_EQ(dibuang->catatan, "");  // the regions' rows are not logged
    EXPECT_TRUE(pemicu("MasterWilayah_kunci_tambah").isEmpty());
    // With the trigger gone a blank key goes in, so that row is removed before the trigger is made
    // again.
    EXPECT_TRUE(c.exec("INSERT INTO MasterWilayah (Kode) VALUES ('  ')"));
    ASSERT_TRUE(c.exec("DELETE FROM MasterWilayah WHERE trim(Kode) = ''"));
    // A second drop still returns a value, but its kunci is empty because there was nothing left
    // to drop.
    EXPECT_EQ(HapusPemicuTambah(c, "MasterWilayah").value_or(PemicuTambah{"?", "?"}).kunci, "");  // gone already
    ASSERT_TRUE(BuatPemicuTambah(c, *dibuang));
    // Making it again from the returned value restores the same SQL text, and blank inserts are
    // refused again.
    EXPECT_EQ(pemicu("MasterWilayah_kunci_tambah"), tambah);
    EXPECT_FALSE(c.exec("INSERT INTO MasterWilayah (Kode) VALUES ('')"));
    // A default PemicuTambah has nothing to make and still succeeds.
    EXPECT_TRUE(BuatPemicuTambah(c, PemicuTambah()));  // none to make
}

// The bills' and the payments' rows added, changed or deleted go into the
// log of changed rows, whoever writes them; no other table is logged. A bulk add (as the import does it)
// logs the whole table once instead of each row, and the log's triggers are
// there again after it, as made; a second repair keeps them.
TEST(Skema, TheBillsChangesAreLoggedAndABulkAddLogsTheTableOnce) {
    test::DbHome h;
    db::Conn& c = h.conn();
    const auto objek = [](db::Conn& k) {
        QStringList out;
        for (const auto& r : k.query("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name LIKE '%catat%' "
                                     "ORDER BY name").baris)
            out << r[0].toString() + "|" + r[1].toString() + "|" + r[2].toString() + "|" + r[3].toString();
        return out;
    };
    const QStringList dibuat = objek(c);
    // The log table, a pruning trigger, and three triggers each for MasterTagihan and
    // PembayaranTagihan, nothing for other tables; the pruning trigger runs on every 1024th entry
    // and drops those 8192 or more numbers back, so at Nomor 9216 it deletes Nomor 1 to 1024.
    EXPECT_EQ(dibuat,
              QStringList({"table|CatatanUbah|CatatanUbah|CREATE TABLE \"CatatanUbah\" (\"Nomor\" INTEGER PRIMARY KEY, "
                           "\"Tabel\" TEXT, \"Baris\" INTEGER, \"Acak\" INTEGER)",
                           "trigger|CatatanUbah_pangkas|CatatanUbah|CREATE TRIGGER \"CatatanUbah_pangkas\" AFTER INSERT ON "
                           "\"CatatanUbah\" WHEN NEW.\"Nomor\" % 1024 = 0 BEGIN DELETE FROM \"CatatanUbah\" WHERE "
                           "\"Nomor\" <= NEW.\"Nomor\" - 8192; END",
                           "trigger|MasterTagihan_catat_hapus|MasterTagihan|CREATE TRIGGER \"MasterTagihan_catat_hapus\" "
                           "AFTER DELETE ON \"MasterTagihan\" BEGIN INSERT INTO \"CatatanUbah\" (\"Tabel\", \"Baris\", "
                           "\"Acak\") VALUES ('MasterTagihan', OLD.rowid, random()); END",
                           "trigger|MasterTagihan_catat_tambah|MasterTagihan|CREATE TRIGGER \"MasterTagihan_catat_tambah\" "
                           "AFTER INSERT ON \"MasterTagihan\" BEGIN INSERT INTO \"CatatanUbah\" (\"Tabel\", \"Baris\", "
                           "\"Acak\") VALUES ('MasterTagihan', NEW.rowid, random()); END",
                           "trigger|MasterTagihan_catat_ubah|MasterTagihan|CREATE TRIGGER \"MasterTagihan_catat_ubah\" "
                           "AFTER UPDATE ON \"MasterTagihan\" BEGIN INSERT INTO \"CatatanUbah\" (\"Tabel\", \"Baris\", "
                           "\"Acak\") VALUES ('MasterTagihan', NEW.rowid, random()); END",
                           "trigger|PembayaranTagihan_catat_hapus|PembayaranTagihan|CREATE TRIGGER "
                           "\"PembayaranTagihan_catat_hapus\" AFTER DELETE ON \"PembayaranTagihan\" BEGIN INSERT INTO "
                           "\"CatatanUbah\" (\"Tabel\", \"Baris\", \"Acak\") VALUES ('PembayaranTagihan', OLD.rowid, "
                           "random()); END",
                           "trigger|PembayaranTagihan_catat_tambah|PembayaranTagihan|CREATE TRIGGER "
                           "\"PembayaranTagihan_catat_tambah\" AFTER INSERT ON \"PembayaranTagihan\" BEGIN INSERT INTO "
                           "\"CatatanUbah\" (\"Tabel\", \"Baris\", \"Acak\") VALUES ('PembayaranTagihan', NEW.rowid, "
                           "random()); END",
                           "trigger|PembayaranTagihan_catat_ubah|PembayaranTagihan|CREATE TRIGGER "
                           "\"PembayaranTagihan_catat_ubah\" AFTER UPDATE ON \"PembayaranTagihan\" BEGIN INSERT INTO "
                           "\"CatatanUbah\" (\"Tabel\", \"Baris\", \"Acak\") VALUES ('PembayaranTagihan', NEW.rowid, "
                           "random()); END"}));
    const auto catatan = [&] {
        QStringList out;
        // A NULL Baris marks an entry for the whole table and shows as semua.
        for (const auto& r : c.query("SELECT Tabel, ifnull(Baris, 'semua') FROM CatatanUbah ORDER BY Nomor").baris)
            out << r[0].toString() + ":" + r[1].toString();
        return out;
    };
    ASSERT_TRUE(c.exec("INSERT INTO MasterTagihan (rowid, Faktur) VALUES (7, 'F1')"));
    // The region insert adds no log entry.
    ASSERT_TRUE(c.exec("INSERT INTO MasterWilayah (Kode) VALUES ('W1')"));
    {
        // A second connection on the same file, opened with the installation key, shows the
        // triggers log writes from any connection.
        db::Conn lain;  // another program's plain statement
        ASSERT_TRUE(lain.buka(c.path(), KunciInstalasi().value_or(QString()))) << lain.error().toStdString();
        ASSERT_TRUE(lain.exec("UPDATE MasterTagihan SET Status = 'Lunas' WHERE Faktur = 'F1'"));
    }
    ASSERT_TRUE(c.exec("DELETE FROM MasterTagihan"));
    // The insert, the update and the delete of rowid 7 give three entries, all for row 7.
    EXPECT_EQ(catatan(), QStringList({"MasterTagihan:7", "MasterTagihan:7", "MasterTagihan:7"}));

    {
        db::Transaksi tx(c);
        // Inside one transaction the insert trigger is dropped, three rows go in unlogged, and the
        // trigger is made again; the log then gains one whole-table entry instead of three.
        const auto kunci = HapusPemicuTambah(c, "MasterTagihan");
        ASSERT_TRUE(kunci && kunci->kunci.contains("Faktur")) << c.error().toStdString();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(c.exec("INSERT INTO MasterTagihan (Faktur) VALUES (?)", {QStringLiteral("G%1").arg(i)}));
        ASSERT_TRUE(BuatPemicuTambah(c, *kunci));
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(catatan(), QStringList({"MasterTagihan:7", "MasterTagihan:7", "MasterTagihan:7", "MasterTagihan:semua"}));
    // Each entry signed with a number of its own.
    EXPECT_EQ(c.scalar("SELECT count(DISTINCT Acak) FROM CatatanUbah").value_or(0).toInt(), 4);
    // After the bulk add the log objects match their first SQL, and a single insert is logged
    // again as a fifth entry.
    EXPECT_EQ(objek(c), dibuat);
    ASSERT_TRUE(c.exec("INSERT INTO MasterTagihan (rowid, Faktur) VALUES (20, 'F2')"));
    EXPECT_EQ(catatan().size(), 5);
    // A full repair afterwards leaves the log objects unchanged.
    EXPECT_TRUE(PerbaikiSemuaTabel());
    EXPECT_EQ(objek(*G::Conn), dibuat);
}
