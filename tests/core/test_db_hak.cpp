/*
 * Tests that the list of user rights has 21 names in a fixed order, and that BacaHakUser,
 * BacaHakUserNama and JumlahUser read rights from MasterUser rows in a throwaway database. A right
 * is granted only when its column holds exactly the text "1". A missing row, an unreadable table
 * or an unopened connection grants nothing and leaves the count without a value.
 */
#include "core/hakuser.h"
#include "db_support.h"

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

TEST(HakUser, TheTwentyOneRights) {
    const QStringList& d = DaftarHak();
    ASSERT_EQ(d.size(), 21);
    EXPECT_EQ(d.first(), "Pengaturan");
    EXPECT_EQ(d[1], "MasterTagihan");
    EXPECT_EQ(d[4], "MasterTagihanC");
    EXPECT_EQ(d.last(), "PembayaranTagihanC");
}

TEST(HakUser, OnlyTheTextOneGrants) {
    test::DbHome h;
    struct Case { QVariant v; bool boleh; };
    const Case cases[] = {{"1", true},  {"0", false},  {"", false},   {QVariant(), false},
                          {"True", false}, {"-1", false}, {"Y", false}, {" 1", false},
                          {"1 ", false}, {"01", false}};
    int i = 0;
    for (const auto& c : cases) {
        // Each case gets its own code, u0, u1 and so on, so rows never collide; Pengaturan is '1'
        // in every row, which shows the other columns are read apart from the one under test.
        const QString kode = QString("u%1").arg(i++);
        ASSERT_TRUE(G::Conn->exec("INSERT INTO MasterUser (Kode, Nama, MasterWilayahA, Pengaturan) "
                                  "VALUES (?, ?, ?, '1')",
                                  {kode, kode.toUpper(), c.v}));
        const HakUser hak = BacaHakUser(kode);
        EXPECT_TRUE(hak.ada());
        EXPECT_EQ(hak.boleh("MasterWilayahA"), c.boleh) << c.v.toString().toStdString();
        // The two-argument form is checked to give the same answer as the joined column name.
        EXPECT_EQ(hak.boleh("MasterWilayah", "A"), c.boleh);
        EXPECT_TRUE(hak.boleh("Pengaturan"));
        EXPECT_FALSE(hak.boleh("MasterWilayahB"));
    }
}

TEST(HakUser, RowsFoundByCodeOrNameAndMissingOnesGrantNothing) {
    test::DbHome h;
    // Doubled quotes in the SQL store o'neil and ' O'Neil ', blanks included, so a lookup must
    // match code and name as stored, apostrophe and padding kept.
    ASSERT_TRUE(G::Conn->exec("INSERT INTO MasterUser (Kode, Nama, MasterGolongan) VALUES ('o''neil', ' O''Neil ', '1')"));
    EXPECT_TRUE(BacaHakUser("o'neil").boleh("MasterGolongan"));
    EXPECT_TRUE(BacaHakUserNama(" O'Neil ").boleh("MasterGolongan"));
    const HakUser tidak = BacaHakUser("siapa");
    EXPECT_FALSE(tidak.ada());
    for (const QString& hak : DaftarHak()) EXPECT_FALSE(tidak.boleh(hak));
    EXPECT_EQ(JumlahUser().value_or(-1), 1);
    EXPECT_FALSE(BacaHakUser("").boleh("MasterGolongan"));
}

TEST(HakUser, UnreadableTableGrantsNothing) {
    // An empty file has no MasterUser table, so reading fails and the count has no value rather
    // than 0; after that an unopened Conn must behave the same.
    test::DbHome h(QStringLiteral("data.accdb"), false);
    EXPECT_FALSE(JumlahUser().has_value());
    EXPECT_FALSE(BacaHakUser("admin").ada());
    G::Conn = std::make_shared<db::Conn>();
    EXPECT_FALSE(JumlahUser().has_value());
    EXPECT_FALSE(BacaHakUserNama("admin").boleh("Pengaturan"));
}

TEST(HakUser, EmptyTableCountsZero) {
    test::DbHome h;
    EXPECT_EQ(JumlahUser().value_or(-1), 0);
}
