/*
 * Tests the customer data layer against a fresh DbMaster in each test. It covers how the filter
 * boxes' texts turn on filters and become bound SQL clauses, and how the filter lists are built
 * from the customer rows. It also checks that the filter indexes are made once, and how name and
 * customer look-ups by code behave. Further tests follow a look-up across a replaced connection, a
 * file renamed over the open one, and a file moved away and back. Failed reads are checked to be
 * told apart from missing rows.
 */
#include "bantupelanggan.h"
#include "core/koneksi.h"
#include "masters/customers/datapelanggan.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <functional>

using namespace vandrel;
using namespace vandrel::pelanggan;
using vandrel::test::DbMaster;
using vandrel::test::tambahPelanggan;

// Only "SEMUA" turns a filter off, in any case and with blanks or tabs around it. Empty text, a
// longer word or a space inside the word all leave the filter on.
TEST(FilterPelanggan, SemuaInAnyCaseWithBlanksSwitchesOff) {
    struct Kasus {
        const char* teks;
        bool aktif;
    };
    const Kasus kasus[] = {
        {"SEMUA", false}, {"Semua", false}, {"semua", false}, {" SEMUA ", false},
        {"\tsEmUa  ", false}, {"", true}, {"W01", true}, {"SEMUAX", true}, {"SE MUA", true},
    };
    for (const auto& k : kasus) EXPECT_EQ(masters::filterAktif(k.teks), k.aktif) << k.teks;
}

// Each box still on adds " AND <column> = ?" in Wilayah-then-Golongan order. Its text is bound
// exactly as typed, with the leading blank and the quote in " W'01" kept, because it travels as a
// parameter.
TEST(FilterPelanggan, ClausesBindTheBoxTextsUnchanged) {
    Klausa k = klausaFilter("semua", " SEMUA");
    EXPECT_TRUE(k.teks.isEmpty());
    EXPECT_TRUE(k.nilai.isEmpty());
    k = klausaFilter(" W'01", "SEMUA");
    EXPECT_EQ(k.teks, " AND Wilayah = ?");
    EXPECT_EQ(k.nilai, QVariantList{" W'01"});
    k = klausaFilter("W01", "G1");
    EXPECT_EQ(k.teks, " AND Wilayah = ? AND Golongan = ?");
    EXPECT_EQ(k.nilai, (QVariantList{"W01", "G1"}));
}

// W09 exists only in MasterWilayah and never appears, because the lists come from customer rows.
// Wilayah values W02, W01, W02, "", Null and w01 give the distinct entries "", W01 and W02, with
// Null dropped. With SEMUA first that makes four.
TEST(FilterPelanggan, ListsComeFromCustomersWithSemuaFirstAndNoNulls) {
    DbMaster db;
    db.wilayah("W09", "Tidak dipakai");
    tambahPelanggan(db, {"P1", "A", {}, {}, "W02", {}, "G1"});
    tambahPelanggan(db, {"P2", "B", {}, {}, "W01", {}, "G2"});
    tambahPelanggan(db, {"P3", "C", {}, {}, "W02", {}, QVariant()});
    tambahPelanggan(db, {"P4", "D", {}, {}, "", {}, "G1"});
    tambahPelanggan(db, {"P5", "E", {}, {}, QVariant(), {}, "G1"});
    tambahPelanggan(db, {"P6", "F", {}, {}, "w01", {}, "G1"});
    // Codes compare without regard to case, so w01 and W01 are one entry.
    const QStringList w = isiFilter(*db.conn(), KolomFilter::Wilayah);
    ASSERT_EQ(w.size(), 4) << w.join('|').toStdString();
    // Compared upper-cased because the test does not fix which spelling of W01/w01 is kept.
    EXPECT_EQ(w.join('|').toUpper(), "SEMUA||W01|W02");
    EXPECT_EQ(isiFilter(*db.conn(), KolomFilter::Golongan), (QStringList{"SEMUA", "G1", "G2"}));
}

// Both a missing table and a never-opened Conn leave only the SEMUA entry.
TEST(FilterPelanggan, FailingListHoldsOnlySemua) {
    DbMaster db;
    ASSERT_TRUE(db.conn()->exec("DROP TABLE MasterPelanggan"));
    EXPECT_EQ(isiFilter(*db.conn(), KolomFilter::Wilayah), QStringList{"SEMUA"});
    db::Conn tertutup;
    EXPECT_EQ(isiFilter(tertutup, KolomFilter::Golongan), QStringList{"SEMUA"});
}

// Calling pastikanIndeks a second time must leave exactly one of each index, as the name query
// shows.
TEST(FilterPelanggan, IndexesAreMadeOnceAndUsed) {
    DbMaster db;
    pastikanIndeks(*db.conn());
    pastikanIndeks(*db.conn());
    EXPECT_EQ(db.kolom("SELECT name FROM sqlite_master WHERE type = 'index' AND name IN "
                       "('MasterPelanggan_Wilayah', 'MasterPelanggan_Golongan') ORDER BY name"),
              (QStringList{"MasterPelanggan_Golongan", "MasterPelanggan_Wilayah"}));
    // The filtered fill reads through the index (the plan's detail is its last column).
    db::Stmt st = db.conn()->prepare("EXPLAIN QUERY PLAN SELECT Kode FROM MasterPelanggan "
                                   "WHERE Kode <> '' AND Golongan = ?");
    EXPECT_TRUE(st.bind(1, "G1"));
    // Joins the detail of every plan row, so the index name is found whichever row mentions it.
    QString detail;
    while (st.next()) detail += st.value(st.columnCount() - 1).toString();
    EXPECT_TRUE(detail.contains("MasterPelanggan_Golongan")) << detail.toStdString();
}

TEST(FilterPelanggan, IndexesNeedTheTable) {
    DbMaster db;
    ASSERT_TRUE(db.conn()->exec("DROP TABLE MasterPelanggan"));
    // The LIKE pattern would also match the table itself, so an empty result means neither the
    // table nor any index exists.
    pastikanIndeks(*db.conn());  // no table: nothing happens
    EXPECT_TRUE(db.kolom("SELECT name FROM sqlite_master WHERE name LIKE 'MasterPelanggan%'").isEmpty());
}

// The look-up matches whole codes only. W01 does not pick up W010, W019 finds nothing, the quote
// in W'1 is an ordinary character, and an empty code finds nothing.
TEST(NamaMaster, LooksUpByCodeAndLeavesMissingAlone) {
    DbMaster db;
    db.wilayah("W01", "Utara");
    db.wilayah("W010", "Selatan");
    db.wilayah("W'1", "Kutip");
    db.golongan({"G1", "Rumah"});
    PencariNama w(Master::Wilayah);
    EXPECT_EQ(w.cari(db.conn(), "W01"), std::optional<QString>("Utara"));
    EXPECT_EQ(w.cari(db.conn(), "W010"), std::optional<QString>("Selatan"));
    EXPECT_EQ(w.cari(db.conn(), "W'1"), std::optional<QString>("Kutip"));
    EXPECT_FALSE(w.cari(db.conn(), "W019"));
    EXPECT_FALSE(w.cari(db.conn(), ""));
    PencariNama g(Master::Golongan);
    EXPECT_EQ(g.cari(db.conn(), "G1"), std::optional<QString>("Rumah"));
    // A replaced connection is followed.
    auto lama = db.conn();
    // Koneksi() must give DbMaster a new connection, as asserted next. Closing the old one then
    // shows that each cari reads through the pointer it is passed.
    ASSERT_TRUE(Koneksi());
    ASSERT_NE(db.conn(), lama);
    lama->tutup();
    EXPECT_EQ(w.cari(db.conn(), "W01"), std::optional<QString>("Utara"));
    EXPECT_FALSE(g.cari(db.conn(), "W01"));
    // A never-opened connection and a null pointer both give no name rather than a result.
    EXPECT_FALSE(g.cari(std::make_shared<db::Conn>(), "G1"));
    EXPECT_FALSE(g.cari(nullptr, "G1"));
}

// Another file renamed over the open one: the kept look-ups read that file
// once the connection has, and before any other statement too.
TEST(NamaMaster, KeptLookUpsReadTheFileRenamedOverTheOpenOne) {
    DbMaster db;
    db.wilayah("W01", "Utara");
    tambahPelanggan(db, {"P1", "Budi", "", "", "W01", "Utara", "", "", "0125"});
    // The file's key is needed to open the copy that gantiDenganSalinan renames over db.path.
    const QString sandi = BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or(QString());
    PencariNama wilayah(Master::Wilayah);
    PencariPelanggan pelanggan;
    // A failed read yields an empty name, so it fails the comparison instead of dereferencing an
    // empty optional.
    auto nama = [&] { return pelanggan.cari(db.conn(), "P1").pelanggan.value_or(DataPelanggan{}).nama; };
    // These first reads make both look-ups hold results from the original file before it is
    // replaced.
    ASSERT_EQ(wilayah.cari(db.conn(), "W01"), std::optional<QString>("Utara"));
    ASSERT_EQ(nama(), "Budi");
    // Noticed by another statement first.
    ASSERT_TRUE(test::gantiDenganSalinan(db.path, sandi,
                                         {"UPDATE MasterWilayah SET Nama = 'Selatan'",
                                          "UPDATE MasterPelanggan SET Nama = 'Sari'"}));
    // Here another statement notices the new file first, and both look-ups must then read it too.
    EXPECT_EQ(db.kolom("SELECT Nama FROM MasterWilayah"), QStringList{"Selatan"});
    EXPECT_EQ(wilayah.cari(db.conn(), "W01"), std::optional<QString>("Selatan"));
    EXPECT_EQ(nama(), "Sari");
    // Noticed by the look-ups themselves.
    ASSERT_TRUE(test::gantiDenganSalinan(db.path, sandi,
                                         {"UPDATE MasterWilayah SET Nama = 'Barat'",
                                          "UPDATE MasterPelanggan SET Nama = 'Tono'"}));
    // This time no other statement runs in between, so the look-ups must notice the replaced file
    // themselves.
    EXPECT_EQ(wilayah.cari(db.conn(), "W01"), std::optional<QString>("Barat"));
    EXPECT_EQ(nama(), "Tono");
}

TEST(NamaMaster, CodeListsOfTheMasterTables) {
    DbMaster db;
    db.wilayah("W2", "B");
    db.wilayah("W1", "A");
    // Codes come back sorted (W1 before W2, though inserted in reverse order).
    EXPECT_EQ(daftarKodeMaster(*db.conn(), Master::Wilayah), std::optional<QStringList>({"W1", "W2"}));
    // An empty table gives an engaged, empty list, while a missing table gives nullopt, so "no
    // codes" and "failed" stay distinct.
    EXPECT_EQ(daftarKodeMaster(*db.conn(), Master::Golongan), std::optional<QStringList>(QStringList{}));
    ASSERT_TRUE(db.conn()->exec("DROP TABLE MasterWilayah"));
    EXPECT_FALSE(daftarKodeMaster(*db.conn(), Master::Wilayah));
}

TEST(PelangganKode, BothReadersGiveTheStoredColumnsOfTheTrimmedCode) {
    DbMaster db;
    // Nama keeps its surrounding blanks when read back. Telpon is stored but is not one of the
    // compared fields.
    tambahPelanggan(db, {"P1", "  Budi ", "Jl. Mawar", "0812", "W1", "Utara", "G1", "Rumah", "0125"});
    tambahPelanggan(db, {"P'2", "Sari"});
    struct Kasus {
        const char* kode;
        std::optional<DataPelanggan> harap;
    };
    const Kasus kasus[] = {
        {"P1", DataPelanggan{"P1", "  Budi ", "Jl. Mawar", "W1", "Utara", "G1", "Rumah", "0125"}},
        {" \tp1 ", DataPelanggan{"P1", "  Budi ", "Jl. Mawar", "W1", "Utara", "G1", "Rumah", "0125"}},
        {"P'2", DataPelanggan{"P'2", "Sari", "", "", "", "", "", ""}},  // Null reads as empty text
        {"P3", std::nullopt},
        {"", std::nullopt},
    };
    // Both readers of a customer by code, on the same cases.
    PencariPelanggan pencari;
    // Both readers are wrapped in std::function so the same loop checks them on every case.
    const std::function<HasilBacaPelanggan(const QString&)> pembaca[] = {
        [&](const QString& kode) { return BacaPelangganKode(*db.conn(), kode); },
        [&](const QString& kode) { return pencari.cari(db.conn(), kode); }};
    for (const auto& baca : pembaca)
        for (const auto& k : kasus) {
            const HasilBacaPelanggan h = baca(k.kode);
            EXPECT_FALSE(h.gagal) << k.kode;
            // ASSERT ends the test on a mismatch, so the later *h.pelanggan never dereferences an
            // empty optional.
            ASSERT_EQ(h.pelanggan.has_value(), k.harap.has_value()) << k.kode;
            // Unknown and empty codes must report no customer with gagal false.
            if (!k.harap) continue;
            const DataPelanggan& d = *h.pelanggan;
            EXPECT_EQ((QStringList{d.kode, d.nama, d.alamat, d.wilayah, d.wilayahNama, d.golongan,
                                   d.golonganNama, d.meter}),
                      (QStringList{k.harap->kode, k.harap->nama, k.harap->alamat, k.harap->wilayah,
                                   k.harap->wilayahNama, k.harap->golongan, k.harap->golonganNama,
                                   k.harap->meter}))
                << k.kode;
        }
}

TEST(PelangganKode, AFailedReadIsToldApartFromAMissingCustomer) {
    DbMaster db;
    tambahPelanggan(db, {"P1", "Budi"});
    PencariPelanggan p;
    ASSERT_TRUE(p.cari(db.conn(), "P1").pelanggan);
    // A replaced connection is followed.
    auto lama = db.conn();
    ASSERT_TRUE(Koneksi());
    ASSERT_NE(db.conn(), lama);
    lama->tutup();
    // After the connection is replaced, the same PencariPelanggan reads through the new one.
    EXPECT_EQ(p.cari(db.conn(), "P1").pelanggan->nama, "Budi");
    ASSERT_TRUE(db.conn()->exec("DROP TABLE MasterPelanggan"));
    // With the table dropped, and with a null or unopened connection, every reader must report
    // gagal with no customer, unlike the not-found cases earlier.
    for (const HasilBacaPelanggan& h :
         {BacaPelangganKode(*db.conn(), "P1"), PencariPelanggan().cari(db.conn(), "P1"),
          PencariPelanggan().cari(nullptr, "P1"), PencariPelanggan().cari(std::make_shared<db::Conn>(), "P1")}) {
        EXPECT_TRUE(h.gagal);
        EXPECT_FALSE(h.pelanggan);
    }
}

// The file moved away and back (mv): the kept look-up fails meanwhile with
// the connection's reason, is not taken as a read of the file, and the first
// look-up after the file is back finds the customer.
TEST(PelangganKode, AFileAwayFailsWithItsReasonAndIsReadAgainOnceBack) {
    DbMaster db;
    tambahPelanggan(db, {"P1", "Budi"});
    PencariPelanggan p;
    ASSERT_TRUE(p.cari(db.conn(), "P1").pelanggan);
    // dariFileSekarang is true after a successful read of the file in place.
    ASSERT_TRUE(p.dariFileSekarang(db.conn()));
    // QFile::encodeName gives the file-system bytes that std::rename needs, and std::rename
    // returns 0 on success.
    const QByteArray path = QFile::encodeName(db.path), jauh = path + ".jauh";
    ASSERT_EQ(std::rename(path.constData(), jauh.constData()), 0);
    const HasilBacaPelanggan pergi = p.cari(db.conn(), "P1");
    EXPECT_TRUE(pergi.gagal);
    EXPECT_FALSE(pergi.pelanggan);
    EXPECT_TRUE(pergi.alasan.startsWith("File database tidak ditemukan lagi")) << pergi.alasan.toStdString();
    // The failed read while the file is away must not count as a read of the current file.
    EXPECT_FALSE(p.dariFileSekarang(db.conn()));
    ASSERT_EQ(std::rename(jauh.constData(), path.constData()), 0);
    const HasilBacaPelanggan kembali = p.cari(db.conn(), "P1");
    EXPECT_FALSE(kembali.gagal);
    ASSERT_TRUE(kembali.pelanggan);
    EXPECT_EQ(kembali.pelanggan->nama, "Budi");
    EXPECT_TRUE(p.dariFileSekarang(db.conn()));
}
