/*
 * Checks the settings-table helpers against a real database: the per-key counters kept in
 * Pengaturan.Nilai01 that TambahNomorUrut and KurangiNomorUrut step and return as text, the
 * zero-padded FormatNomorUrut, and BacaPengaturanHeader, which copies one settings row into the
 * global header and footer strings. Each test opens its own database through test::DbHome and
 * works through G::Conn. The header globals outlive a test, so the letterhead tests first set them
 * to a marker and blank them again at the end.
 */
#include "core/pengaturan.h"
#include "db_support.h"

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {

// Reads Nilai01 of the first matching row through the global connection; the transaction test
// expects an invalid value once the row is gone.
QVariant nilai01(const QString& kode) {
    auto rs = G::Conn->query("SELECT Nilai01 FROM Pengaturan WHERE Kode = ?", {kode});
    return rs.nilai(0, 0);
}

// Sets all ten header and footer globals at once, so a test can tell which ones
// BacaPengaturanHeader overwrote and which it left alone.
void setHeaders(const QString& v) {
    for (QString* s : {&G::Header1, &G::Header2, &G::Header3, &G::Header4, &G::Header5, &G::Footer1,
                       &G::Footer2, &G::Footer3, &G::Footer4, &G::Footer5})
        *s = v;
}

}  // namespace

TEST(NomorUrut, StepsUpAndDown) {
    // Each case starts from one row holding awal and steps it once: "0012" becomes "13", " 7x"
    // becomes "8", and "abc", NULL and "" act as 0, giving "1" or "-1".
    struct Case { QVariant awal; int langkah; const char* hasil; };
    const Case cases[] = {
        {"41", 1, "42"},   {"41", -1, "40"},   {"0", -1, "-1"},  {"-1", -1, "-2"},
        {"0012", 1, "13"}, {"abc", 1, "1"},    {"abc", -1, "-1"}, {QVariant(), 1, "1"},
        {QVariant(), -1, "-1"}, {" 7x", 1, "8"}, {"9999", 1, "10000"}, {"", 1, "1"},
    };
    test::DbHome h;
    for (const auto& c : cases) {
        // Clearing the table keeps exactly one row per case, so no result can come from an earlier
        // case's row.
        ASSERT_TRUE(G::Conn->exec("DELETE FROM Pengaturan"));
        ASSERT_TRUE(G::Conn->exec("INSERT INTO Pengaturan (Kode, Nilai01) VALUES ('MasterWilayahKode', ?)",
                                  {c.awal}));
        const auto r = c.langkah > 0 ? TambahNomorUrut("MasterWilayahKode")
                                     : KurangiNomorUrut("MasterWilayahKode");
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.hasil) << c.awal.toString().toStdString();
        // The returned text and the stored Nilai01 must agree, so the step is written back as well
        // as returned.
        EXPECT_EQ(nilai01("MasterWilayahKode").toString(), c.hasil);
    }
}

TEST(NomorUrut, MissingRowIsMadeWithOne) {
    test::DbHome h;
    // With no row for the key, the first increment inserts one with that Kode, an empty Jenis and
    // the counter at 1; a decrement on a missing key also starts at 1, then goes to 0.
    EXPECT_EQ(TambahNomorUrut("MasterPelangganKode").value_or("?"), "1");
    auto rs = G::Conn->query("SELECT Kode, Jenis, Nilai01 FROM Pengaturan");
    ASSERT_EQ(rs.jumlah(), 1);
    EXPECT_EQ(rs.nilai(0, "Kode").toString(), "MasterPelangganKode");
    EXPECT_TRUE(rs.nilai(0, "Jenis").toString().isEmpty());
    EXPECT_EQ(TambahNomorUrut("MasterPelangganKode").value_or("?"), "2");
    EXPECT_EQ(KurangiNomorUrut("PembayaranTagihanFaktur").value_or("?"), "1");
    EXPECT_EQ(KurangiNomorUrut("PembayaranTagihanFaktur").value_or("?"), "0");
}

TEST(NomorUrut, KeyWithApostropheAndOnlyTheFirstRowOfAKey) {
    test::DbHome h;
    // The key is bound as a parameter, so the apostrophe needs no escaping; the literal SQL insert
    // below has to double it.
    EXPECT_EQ(TambahNomorUrut("O'Kode").value_or("?"), "1");
    EXPECT_EQ(TambahNomorUrut("O'Kode").value_or("?"), "2");
    ASSERT_TRUE(G::Conn->exec("INSERT INTO Pengaturan (Kode, Nilai01) VALUES ('O''Kode', '50')"));
    // The second row with the same Kode and counter 50 is ignored: the step reads and updates the
    // first row, giving 3, and adds no row, so the count stays 2.
    EXPECT_EQ(TambahNomorUrut("O'Kode").value_or("?"), "3");
    EXPECT_EQ(G::Conn->scalar("SELECT count(*) FROM Pengaturan")->toInt(), 2);
}

TEST(NomorUrut, InsideTheCallersTransaction) {
    test::DbHome h;
    {
        // The counter's update joins the open transaction; leaving the block without commit rolls
        // back both increments and the row the first one made.
        db::Transaksi t(*G::Conn);
        EXPECT_EQ(TambahNomorUrut("MasterTagihanKode").value_or("?"), "1");
        EXPECT_EQ(TambahNomorUrut("MasterTagihanKode").value_or("?"), "2");
    }  // the caller's save failed: the counter goes back too
    EXPECT_FALSE(nilai01("MasterTagihanKode").isValid());
    {
        db::Transaksi t(*G::Conn);
        EXPECT_EQ(TambahNomorUrut("MasterTagihanKode").value_or("?"), "1");
        EXPECT_TRUE(t.commit());
    }
    EXPECT_EQ(nilai01("MasterTagihanKode").toString(), "1");
}

TEST(NomorUrut, UnreadableTableIsAFailureNotARestart) {
    test::DbHome h(QStringLiteral("data.accdb"), false);  // no Pengaturan table
    // An unreadable table yields no value rather than a fresh counter at 1; the same holds for a
    // connection that was never opened.
    EXPECT_FALSE(TambahNomorUrut("MasterWilayahKode").has_value());
    EXPECT_FALSE(KurangiNomorUrut("MasterWilayahKode").has_value());
    G::Conn = std::make_shared<db::Conn>();  // unopened
    EXPECT_FALSE(TambahNomorUrut("MasterWilayahKode").has_value());
}

// The last four characters of "0000" followed by the counter: a counter
// past four digits is cut from the left, a negative one keeps its sign.
TEST(NomorUrut, Format) {
    // Worked example: JKT with 12346 gives 000012346, whose last four characters are 2346; -1
    // gives 0000-1, so 00-1; -1234 gives 0000-1234, so 1234.
    struct Case { const char* prefix; const char* counter; const char* hasil; };
    const Case cases[] = {{"WIL", "1", "WIL0001"},     {"WIL", "42", "WIL0042"},
                          {"", "9999", "9999"},        {"JKT", "10000", "JKT0000"},
                          {"JKT", "12346", "JKT2346"}, {"PEL", "123456", "PEL3456"},
                          {"G-", "0", "G-0000"},       {"JKT", "-1", "JKT00-1"},
                          {"X", "-123", "X-123"},      {"X", "-1234", "X1234"},
                          {"PEM-202309191405-", "10000", "PEM-202309191405-0000"}};
    for (const auto& c : cases) EXPECT_EQ(FormatNomorUrut(c.prefix, c.counter), c.hasil) << c.counter;
}

TEST(Letterhead, LoadedByKode) {
    test::DbHome h;
    setHeaders("lama");
    // Nilai01 to Nilai05 feed Header1 to Header5 and Nilai11 to Nilai15 feed Footer1 to Footer5;
    // Nilai06 and Nilai16 are filled to show a sixth value goes into no global.
    ASSERT_TRUE(G::Conn->exec(
        "INSERT INTO Pengaturan (Kode, Jenis, Nilai01, Nilai02, Nilai03, Nilai04, Nilai05, Nilai06, "
        "Nilai11, Nilai12, Nilai13, Nilai14, Nilai15, Nilai16) VALUES ('Header', 'Header', 'h1', 'h2', "
        "'h3', 'h4', 'h5', 'x', 'f1', 'f2', 'f3', 'f4', 'f5', 'f6')"));
    BacaPengaturanHeader();
    EXPECT_EQ(QStringList({G::Header1, G::Header2, G::Header3, G::Header4, G::Header5}),
              QStringList({"h1", "h2", "h3", "h4", "h5"}));
    EXPECT_EQ(QStringList({G::Footer1, G::Footer2, G::Footer3, G::Footer4, G::Footer5}),
              QStringList({"f1", "f2", "f3", "f4", "f5"}));
}

TEST(Letterhead, FoundByJenisOnlyAndNullKeepsTheLine) {
    test::DbHome h;
    setHeaders("lama");
    // The row is found by Jenis alone since Kode is KOP; Nilai03 and Nilai12 stay NULL, and
    // Nilai05 holds an empty string.
    ASSERT_TRUE(G::Conn->exec(
        "INSERT INTO Pengaturan (Kode, Jenis, Nilai01, Nilai02, Nilai04, Nilai05, Nilai11) "
        "VALUES ('KOP', 'Header', 'A', 'B', 'D', '', 'F')"));
    BacaPengaturanHeader();
    EXPECT_EQ(G::Header1, "A");
    EXPECT_EQ(G::Header2, "B");
    EXPECT_EQ(G::Header3, "lama");  // Null keeps its value
    EXPECT_EQ(G::Header4, "D");
    EXPECT_EQ(G::Header5, "");      // an empty text is a value
    EXPECT_EQ(G::Footer1, "F");
    EXPECT_EQ(G::Footer2, "lama");
    // Blanking the globals keeps the marker text out of later tests that share them.
    setHeaders("");
}

TEST(Letterhead, NoRowOrNoTableKeepsEverything) {
    {
        test::DbHome h;
        setHeaders("lama");
        BacaPengaturanHeader();
        EXPECT_EQ(G::Header1, "lama");
        EXPECT_EQ(G::Footer5, "lama");
    }
    {
        // Without a Pengaturan table the read fails quietly and leaves the globals as they were.
        test::DbHome h(QStringLiteral("data.accdb"), false);
        BacaPengaturanHeader();
        EXPECT_EQ(G::Header3, "lama");
    }
    setHeaders("");
}
