/*
 * Tests HapusData, which lists a row's leading columns in a Yes/No question and deletes the row
 * only on Yes. ScriptedPesan records each message and answers with what jawab set, and shown and
 * last show what was asked. The cases cover the question text and its limits, a delete the
 * database refuses, another key column, input that must match nothing, rows sharing a key, an
 * unopened connection and a connection replaced while the question waits.
 */
#include "core/hapusdata.h"
#include "db_support.h"

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {
// When no value is listed, because no row matched or the count is 0, the question is kAkhir alone;
// the tests use this as the sign that nothing was found.
const QString kAkhir = "\r\n\r\nJika yakin HAPUS silakan klik YES\r\n\r\n";
const QString kAwal = "Apakah anda yakin akan menghapus data berikut:\r\n\r\n";

// Dereferences the scalar result directly, so it is only called while Conn is open.
int jumlah(const char* tabel) {
    return G::Conn->scalar(QString("SELECT count(*) FROM ") + tabel)->toInt();
}
}  // namespace

TEST(HapusData, AsksWithTheRowsValuesAndDeletesOnYes) {
    test::DbHome h;
    test::ScriptedPesan pesan;
    ASSERT_TRUE(G::Conn->exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W01', 'Utara'), ('W02', 'Selatan')"));
    pesan.jawab(PesanJawab::Yes);
    EXPECT_TRUE(HapusData("MasterWilayah", "W01", 15));
    ASSERT_EQ(pesan.shown().size(), 1u);
    const auto& p = pesan.last();
    EXPECT_EQ(p.teks, kAwal + "W01\r\nUtara\r\n" + kAkhir);
    EXPECT_EQ(p.judul, "Hapus");
    EXPECT_EQ(p.tombol, PesanTombol::YesNo);
    EXPECT_EQ(p.ikon, PesanIkon::Question);
    // The default answer is No, so a user who just presses Enter keeps the row.
    EXPECT_EQ(Pesan::jawabanDefault(p), PesanJawab::No);
    EXPECT_EQ(jumlah("MasterWilayah"), 1);
}

TEST(HapusData, ADeleteTheDatabaseRefusesKeepsTheRowAndSaysWhy) {
    test::DbHome h;
    test::ScriptedPesan pesan;
    ASSERT_TRUE(G::Conn->exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W01', 'Utara')"));
    // query_only makes SQLite refuse every write on this connection, so the DELETE fails after the
    // Yes.
    ASSERT_TRUE(G::Conn->exec("PRAGMA query_only = ON"));
    pesan.jawab(PesanJawab::Yes);
    EXPECT_FALSE(HapusData("MasterWilayah", "W01", 15));
    // Two messages: the question, then the warning saying why nothing was deleted.
    ASSERT_EQ(pesan.shown().size(), 2u);
    EXPECT_EQ(pesan.last().teks, "Data tidak terhapus.\r\nFile database hanya bisa dibaca");
    EXPECT_EQ(pesan.last().ikon, PesanIkon::Exclamation);
    ASSERT_TRUE(G::Conn->exec("PRAGMA query_only = OFF"));
    EXPECT_EQ(jumlah("MasterWilayah"), 1);
    // Writable again, the same delete goes through without another message.
    pesan.jawab(PesanJawab::Yes);
    EXPECT_TRUE(HapusData("MasterWilayah", "W01", 15));
    // Only the question is added this time; the read-only state left no warning behind.
    EXPECT_EQ(pesan.shown().size(), 3u);
    EXPECT_EQ(jumlah("MasterWilayah"), 0);
}

TEST(HapusData, NoOrEnterKeepsTheRow) {
    test::DbHome h;
    test::ScriptedPesan pesan;
    ASSERT_TRUE(G::Conn->exec("INSERT INTO MasterUser (Kode, Nama, Password) VALUES ('ani', 'Ani', 'x')"));
    pesan.jawab(PesanJawab::No);
    EXPECT_FALSE(HapusData("MasterUser", "ani", 2));
    EXPECT_FALSE(HapusData("MasterUser", "ani", 2));  // Enter at once: the default, No
    EXPECT_EQ(pesan.last().teks, kAwal + "ani\r\nAni\r\n" + kAkhir);
    EXPECT_EQ(jumlah("MasterUser"), 1);
}

// With count 40 the list stops at 31 values, and blank columns still give empty lines; count 0
// lists nothing, and count 1 lists only the first column, Faktur.
TEST(HapusData, ListsAtMost31ValuesAndHonoursTheCount) {
    test::DbHome h;
    test::ScriptedPesan pesan;
    ASSERT_TRUE(G::Conn->exec("INSERT INTO MasterTagihan (Faktur, Kode, BulanTagihan) VALUES ('F1', 'K1', 'B')"));
    EXPECT_FALSE(HapusData("MasterTagihan", "K1", 40));
    QString daftar = kAwal + "F1\r\nK1\r\n\r\nB\r\n";
    // Columns 4 to 30 are empty here, each still giving one CRLF, for 31 lines in all: F1, K1, an
    // empty line, B, then 27 more.
    for (int i = 4; i < 31; ++i) daftar += "\r\n";
    EXPECT_EQ(pesan.last().teks, daftar + kAkhir);
    EXPECT_FALSE(HapusData("MasterTagihan", "K1", 0));
    EXPECT_EQ(pesan.last().teks, kAkhir);
    EXPECT_FALSE(HapusData("MasterTagihan", "K1", 1));
    EXPECT_EQ(pesan.last().teks, kAwal + "F1\r\n" + kAkhir);
}

TEST(HapusData, OtherKeyColumnAndApostrophes) {
    test::DbHome h;
    test::ScriptedPesan pesan;
    ASSERT_TRUE(G::Conn->exec("INSERT INTO PembayaranTagihan (MasterPelangganKode, Faktur) VALUES ('P1', 'PEM''01')"));
    pesan.jawab(PesanJawab::Yes);
    // The fourth argument names the key column; the value keeps its apostrophe and must still
    // match the stored PEM'01.
    EXPECT_TRUE(HapusData("PembayaranTagihan", "PEM'01", 8, "Faktur"));
    // Count 8 lists the first eight columns; only the first and sixth are set in this row.
    EXPECT_EQ(pesan.last().teks, kAwal + "P1\r\n\r\n\r\n\r\n\r\nPEM'01\r\n\r\n\r\n" + kAkhir);
    EXPECT_EQ(jumlah("PembayaranTagihan"), 0);
}

TEST(HapusData, NoMatchBlankKeyAndBadNamesDeleteNothing) {
    test::DbHome h;
    test::ScriptedPesan pesan;
    // These rows give a blank or whitespace key something it could match; the counts at the end
    // show they survive.
    ASSERT_TRUE(G::Conn->exec("INSERT INTO MasterUser (Kode, Nama) VALUES ('', 'tanpa kode'), (NULL, 'null')"));
    ASSERT_TRUE(G::Conn->exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W01', 'Utara')"));
    struct Case { const char* tabel; const char* nilai; const char* kunci; };
    // Blank keys, a value carrying quotes, table or key names carrying SQL, and unknown names must
    // each list nothing and delete nothing, even when answered Yes.
    const Case cases[] = {{"MasterWilayah", "W99", ""},  {"MasterUser", "", ""},
                          {"MasterUser", "   ", ""},     {"MasterWilayah", "W01' OR '1'='1", ""},
                          {"MasterWilayah; DROP TABLE MasterUser", "W01", ""},
                          {"MasterWilayah", "W01", "Kode = Kode OR 1"},
                          {"TidakAda", "W01", ""},        {"MasterWilayah", "W01", "TidakAda"}};
    for (const auto& c : cases) {
        pesan.jawab(PesanJawab::Yes);
        EXPECT_FALSE(HapusData(c.tabel, c.nilai, 15, c.kunci)) << c.tabel << "|" << c.nilai;
        EXPECT_EQ(pesan.last().teks, kAkhir) << c.tabel << "|" << c.nilai;
    }
    EXPECT_EQ(jumlah("MasterUser"), 2);
    EXPECT_EQ(jumlah("MasterWilayah"), 1);
}

TEST(HapusData, SharedKeyDeletesOnlyTheListedRow) {
    test::DbHome h;
    test::ScriptedPesan pesan;
    // A file made before users were kept apart by code.
    ASSERT_TRUE(G::Conn->exec("DROP INDEX MasterUser_Kode_unik"));
    ASSERT_TRUE(G::Conn->exec("INSERT INTO MasterUser (Kode, Nama) VALUES ('sama', 'Pertama'), ('sama', 'Kedua')"));
    pesan.jawab(PesanJawab::Yes);
    EXPECT_TRUE(HapusData("MasterUser", "sama", 2));
    EXPECT_EQ(pesan.last().teks, kAwal + "sama\r\nPertama\r\n" + kAkhir);
    // The row left is the second one, so the delete took the listed row, not every row with the
    // code.
    EXPECT_EQ(G::Conn->scalar("SELECT Nama FROM MasterUser")->toString(), "Kedua");
    EXPECT_EQ(jumlah("MasterUser"), 1);
}

TEST(HapusData, UnopenedConnectionDeletesNothing) {
    test::ScriptedPesan pesan;
    // A fresh Conn that was never opened: HapusData still asks, with nothing listed, and returns
    // false.
    G::Conn = std::make_shared<db::Conn>();
    pesan.jawab(PesanJawab::Yes);
    EXPECT_FALSE(HapusData("MasterWilayah", "W01", 15));
    EXPECT_EQ(pesan.last().teks, kAkhir);
}

// The question waits for the user while timers and other screens run; one of
// them may reconnect and so replace Conn. The row listed is still the one
// deleted, through the connection that found it.
TEST(HapusData, ConnectionReplacedWhileAskingStillDeletesTheListedRow) {
    test::DbHome h;
    ASSERT_TRUE(G::Conn->exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W01', 'Utara'), ('W02', 'Selatan')"));
    // The handler runs while the question is open and reconnects, which installs a new G::Conn
    // before the Yes is returned.
    Pesan::setHandler([](const PesanPermintaan&) {
        EXPECT_TRUE(Koneksi());
        return PesanJawab::Yes;
    });
    const bool hasil = HapusData("MasterWilayah", "W01", 15);
    // Cleared before any check, so it never stays set for the tests that follow.
    Pesan::setHandler({});
    EXPECT_TRUE(hasil);
    EXPECT_EQ(jumlah("MasterWilayah"), 1);
    // W02 remains, so the row deleted was W01, the one listed.
    EXPECT_EQ(G::Conn->scalar("SELECT Kode FROM MasterWilayah")->toString(), "W02");
}

// A date column is listed as the lists show it, not as it is stored; a
// text column that happens to hold the same text is listed as stored.
TEST(HapusData, DatesAreListedInTheListsShortForm) {
    test::DbHome h;
    test::ScriptedPesan pesan;
    // Row one holds a date-like text in a text column and a midnight date, row two a date with a
    // time, and row three a NULL date.
    ASSERT_TRUE(G::Conn->exec(
        "INSERT INTO PembayaranTagihan (MasterPelangganKode, MasterPelangganNama, MasterPelangganAlamat, "
        "MasterPelangganGolonganKode, MasterPelangganGolonganNama, Faktur, Tanggal, TagihanKode) VALUES "
        "('P1', 'Budi', 'Jl. Mawar', 'R1', '2024-02-14 00:00:00', 'F1', '2024-02-14 00:00:00', 'T1'), "
        "('P2', 'Sari', 'Jl. Melati', 'R1', 'Rumah', 'F2', '2024-02-14 13:05:09', 'T2'), "
        "('P3', 'Ani', 'Jl. Anggrek', 'R1', 'Rumah', 'F3', NULL, 'T3')"));
    pesan.jawab(PesanJawab::No);
    // Tanggal, the seventh column, shows as month/day/year, with a 12-hour time only when the time
    // is not midnight (13:05:09 becomes 1:05:09 PM); NULL gives an empty line; the fifth column
    // keeps its stored text.
    const std::pair<const char*, QString> kasus[] = {
        {"F1", "P1\r\nBudi\r\nJl. Mawar\r\nR1\r\n2024-02-14 00:00:00\r\nF1\r\n2/14/2024\r\nT1\r\n"},
        {"F2", "P2\r\nSari\r\nJl. Melati\r\nR1\r\nRumah\r\nF2\r\n2/14/2024 1:05:09 PM\r\nT2\r\n"},
        {"F3", "P3\r\nAni\r\nJl. Anggrek\r\nR1\r\nRumah\r\nF3\r\n\r\nT3\r\n"}};
    for (const auto& [faktur, daftar] : kasus) {
        EXPECT_FALSE(HapusData("PembayaranTagihan", faktur, 8, "Faktur"));
        EXPECT_EQ(pesan.last().teks, kAwal + daftar + kAkhir) << faktur;
    }
}
