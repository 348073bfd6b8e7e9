/*
 * Tests the code that turns a meter reading into a bill. SimpanBacaan and SimpanBacaanTigaLevel
 * write a MasterTagihan row and move the customer's stored meter. BacaPelanggan, BacaTarif and
 * BacaDaftarBulan read what the screens show. Each test saves through db.conn() on the fixture's
 * database, then checks the returned HasilSimpan against the table contents. A refused save must
 * leave the bill table and the meter as they were, with no transaction open. A save inside a
 * caller's db::Transaksi commits or rolls back with it. The last test lists a month and checks its
 * formatted totals.
 */
#include "dbtagihan.h"
#include "billing/simpan.h"
#include "core/angka.h"
#include "core/koneksi.h"

#include <QFile>
#include <QMap>
#include <cstdio>
#include <functional>
#include <unistd.h>

#include <gtest/gtest.h>
#include <ostream>

namespace vandrel::billing {
namespace {

// gtest builds this fixture anew for each TEST_F, so its db member starts fresh and no bill or
// meter change carries over between tests.
class Simpan : public ::testing::Test {
protected:
    void SetUp() override {
        db.golonganG1(" Rumah ");
        // The blanks around the customer's values let harapanUmum check that the bill stores them
        // trimmed ("Budi", "Jl. Mawar 1", "G1"). The meter starts at 1200, the old position most
        // tests pass.
        db.pelanggan("P0001", "  Budi  ", "  Jl. Mawar 1  ", " G1 ", "1200");
    }
    // The first date is the reading date, stored as TanggalMeter. The second is the billed month,
    // which gives the key's 202403 prefix and BulanTagihan. Tests pass a day in April to bill the
    // same customer a second time.
    InputSimpan input(const QString& kode, const QString& lama, const QString& baru,
                      QDate bulan = QDate(2024, 3, 15)) const {
        return {QDate(2024, 3, 20), bulan, kode, lama, baru};
    }
    QString meter(const QString& kode = "P0001") const {
        // Reads the stored Meter as text, which is how the tests see whether a save moved it.
        return db.satu("SELECT Meter FROM MasterPelanggan WHERE Kode = ?", {kode});
    }
    // -1 when the table cannot be read.
    int jumlahTagihan() const {
        const auto n = db.conn().scalar("SELECT count(*) FROM MasterTagihan");
        // With MasterTagihan dropped, the count is -1 both before and after a refused save, so the
        // Refusals comparison still holds.
        return n ? n->toInt() : -1;
    }
    // Every column of the bill with this Kode ("<null>" for Null).
    QMap<QString, QString> baris(const QString& kode) const {
        // Keys the row by column name so a whole bill compares against one QMap. An unset column
        // and an empty string stay distinct.
        QMap<QString, QString> m;
        const auto rs = db.conn().query("SELECT * FROM MasterTagihan WHERE Kode = ?", {kode});
        // Exactly one bill must match. An empty result also leaves the map empty, so the
        // comparison fails as well.
        EXPECT_EQ(rs.jumlah(), 1);
        for (int i = 0; i < rs.kolom.size(); ++i) {
            const QVariant v = rs.nilai(0, i);
            m.insert(rs.kolom[i], v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        return m;
    }
    test::DbTagihan db;
};

// Columns a fresh save of either form leaves Null: TagihanBulan, class name, a sixth level, the
// report total, and the payment, lateness and fine fields.
const QStringList kKosong = {"TagihanBulan", "GolonganKode", "Meter6", "Harga6", "Total6", "TotalRekening",
                             "Keterangan", "Terlambat", "DendaSatuan", "Denda", "Pembayaran", "Kembali",
                             "TanggalPembayaran"};

// Expected columns shared by both tariff forms for P0001 in March 2024. The key doubles as Faktur
// and Kode, and a new bill is Belum Lunas. Each test adds its own levels, Rekening and Total.
QMap<QString, QString> harapanUmum() {
    QMap<QString, QString> e = {
        {"Faktur", "202403P0001"}, {"Kode", "202403P0001"}, {"TanggalMeter", "2024-03-20 00:00:00"},
        {"BulanTagihan", "3/15/2024"}, {"TahunBulan", "202403"}, {"Bulan", "Maret"}, {"Tahun", "2024"},
        {"PelangganKode", "P0001"}, {"PelangganNama", "Budi"}, {"PelangganAlamat", "Jl. Mawar 1"},
        {"Wilayah", "W01"}, {"WilayahKode", "W01"}, {"WilayahNama", "Kota"}, {"Golongan", "G1"},
        {"GolonganNama", "Rumah Tangga"}, {"MeterLama", "1200"}, {"Beban", "5000"}, {"Sumbangan", "1000"},
        {"Status", "Belum Lunas"}};
    for (const QString& k : kKosong) e.insert(k, "<null>");
    return e;
}

// The lookups return values in the form a screen shows them.
TEST_F(Simpan, LookupsGiveWhatTheScreenShows) {
    db.pelanggan("P0002", " Ani ", "Jl. B", "G2", "0125");
    db.golongan("G2", {" Kantor ", "1.000", "abc", "", "40", "1,5", "2", "3", "4", "5", "5000", ""});
    // "  p0002 " finds P0002, so the lookup ignores case and surrounding blanks. The kode comes
    // back as stored, and "0125" comes back in number form as "125".
    const auto p = BacaPelanggan(db.conn(), "  p0002 ");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->kode, "P0002");
    EXPECT_EQ(p->nama, "Ani");
    EXPECT_EQ(p->golongan, "G2");
    EXPECT_EQ(p->wilayah, " W01 ");  // as stored
    EXPECT_EQ(p->meter, "125");
    // gagal starts true, so the test sees BacaPelanggan clear it when a code is simply absent.
    // "P000" does not match P0001 or P0002 as a prefix.
    bool gagal = true;
    EXPECT_FALSE(BacaPelanggan(db.conn(), "P000", &gagal).has_value());
    EXPECT_FALSE(gagal);
    const auto t = BacaTarif(db.conn(), " G2 ");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->nama, "Kantor");
    // The expected strings pin how tariff cells read as numbers, including the cells that hold
    // text or are empty.
    EXPECT_EQ((QStringList{t->batas[0], t->batas[1], t->batas[2], t->batas[3], t->batas[4]}),
              (QStringList{"1", "0", "0", "40", "40"}));
    EXPECT_EQ(t->harga[0], "1");
    EXPECT_EQ(t->sumbangan, "0");
    // An unknown class is absent without being a failure. The dropped table below is a failure and
    // sets gagal.
    EXPECT_FALSE(BacaTarif(db.conn(), "G9").has_value());
    ASSERT_TRUE(db.conn().exec("DROP TABLE MasterGolongan"));
    EXPECT_FALSE(BacaTarif(db.conn(), "G2", &gagal).has_value());
    EXPECT_TRUE(gagal);
}

// Volume 1245 - 1200 = 45 spreads 10, 10, 10, 10, 5 over levels priced 1000, 1500, 2000, 2500 and
// 3000. That gives 10000 + 15000 + 20000 + 25000 + 15000 = 85000 as Rekening. Total adds Beban
// 5000 and Sumbangan 1000 for 91000.
TEST_F(Simpan, FiveLevelBillWritesEveryColumnAndAdvancesTheMeter) {
    // The code is trimmed before it forms the key 202403P0001.
    const HasilSimpan h = SimpanBacaan(db.conn(), input(" P0001 ", "1200", "1245"));
    ASSERT_TRUE(h.ok()) << h.pesan.toStdString();
    EXPECT_TRUE(h.pesan.isEmpty());
    EXPECT_EQ(h.kunci, "202403P0001");
    EXPECT_EQ(h.meterBaruPelanggan, "1245");
    QMap<QString, QString> e = harapanUmum();
    e.insert({{"MeterBaru", "1245"}, {"Volume", "45"}, {"Meter1", "10"}, {"Harga1", "1000"},
              {"Total1", "10000"}, {"Meter2", "10"}, {"Harga2", "1500"}, {"Total2", "15000"},
              {"Meter3", "10"}, {"Harga3", "2000"}, {"Total3", "20000"}, {"Meter4", "10"},
              {"Harga4", "2500"}, {"Total4", "25000"}, {"Meter5", "5"}, {"Harga5", "3000"},
              {"Total5", "15000"}, {"Rekening", "85000"}, {"Total", "91000"}});
    EXPECT_EQ(baris("202403P0001"), e);
    EXPECT_EQ(jumlahTagihan(), 1);
    EXPECT_EQ(meter(), "1245");
}

TEST_F(Simpan, SecondBillOfTheMonthIsRefusedWhateverTheCase) {
    ASSERT_TRUE(SimpanBacaan(db.conn(), input("P0001", "1200", "1210")).ok());
    // Lower case and a trailing blank still hit the March bill, so the duplicate check ignores
    // both. The message echoes the code as typed, with the stored name and the month in capitals.
    const HasilSimpan h = SimpanBacaan(db.conn(), input("p0001 ", "1210", "1220"));
    EXPECT_EQ(h.status, StatusSimpanTagihan::SudahAda);
    EXPECT_EQ(h.pesan, "Pelanggan: \r\np0001  - Budi\r\npada bulan: \r\nMARET 2024\r\n"
                       "data meterannya sudah diinput sehingga tidak bisa diinput dua kali.");
    EXPECT_TRUE(h.judul.isEmpty());
    EXPECT_EQ(jumlahTagihan(), 1);
    // The refused save leaves the meter where the first save put it.
    EXPECT_EQ(meter(), "1210");
    // April gives a different key, so the customer is billed again, continuing from 1210.
    EXPECT_TRUE(SimpanBacaan(db.conn(), input("P0001", "1210", "1220", QDate(2024, 4, 1))).ok());
    EXPECT_EQ(jumlahTagihan(), 2);
    EXPECT_EQ(meter(), "1220");
}

TEST_F(Simpan, NegativeVolumeRefusedAndZeroVolumeSaved) {
    // 1199 - 1200 = -1 is refused before anything is written. Only this refusal carries a title in
    // judul.
    const HasilSimpan neg = SimpanBacaan(db.conn(), input("P0001", "1200", "1199"));
    EXPECT_EQ(neg.status, StatusSimpanTagihan::VolumeNegatif);
    EXPECT_EQ(neg.pesan, "Volume tidak boleh negatif, angka meter baru kurang !");
    EXPECT_EQ(neg.judul, "Meter Kurang");
    EXPECT_EQ(jumlahTagihan(), 0);

    // A zero volume is still billed: every level and Rekening are 0, and Total is just 5000 + 1000
    // = 6000.
    ASSERT_TRUE(SimpanBacaan(db.conn(), input("P0001", "1200", "1200")).ok());
    const auto b = baris("202403P0001");
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(b.value(QString("Meter%1").arg(k)), "0");
        EXPECT_EQ(b.value(QString("Total%1").arg(k)), "0");
    }
    EXPECT_EQ(b.value("Rekening"), "0");
    EXPECT_EQ(b.value("Total"), "6000");
    EXPECT_EQ(meter(), "1200");
}

TEST_F(Simpan, FractionalVolumeAndAPositionChangedElsewhere) {
    // 1212.5 - 1200 keeps its fraction as Volume 12.5, and the meter stores "1212.5".
    ASSERT_TRUE(SimpanBacaan(db.conn(), input("P0001", "1200", "1212.5")).ok());
    EXPECT_EQ(baris("202403P0001").value("Volume"), "12.5");
    EXPECT_EQ(meter(), "1212.5");
    // A position changed elsewhere after the screen showed it is not billed
    // from the old one (see OldReadingAgainstTheStoredMeter).
    EXPECT_TRUE(db.conn().exec("UPDATE MasterPelanggan SET Meter = '1300' WHERE Kode = 'P0001'"));
    // The screen still offers 1212.5 while the file holds 1300. The save is refused, no April bill
    // appears, and the meter stays 1300.
    const HasilSimpan h = SimpanBacaan(db.conn(), input("P0001", "1212.5", "1320", QDate(2024, 4, 1)));
    EXPECT_EQ(h.status, StatusSimpanTagihan::MeterBerubah);
    EXPECT_EQ(jumlahTagihan(), 1);
    EXPECT_EQ(meter(), "1300");
}

// The old reading the screen showed against the customer's meter the file
// holds at the save: a bill only from the position the file holds (compared
// as the screen shows a position), and then the bill and the customer's
// meter agree.
TEST_F(Simpan, OldReadingAgainstTheStoredMeter) {
    // One case: the Meter stored in the file, the old position on screen, and whether the save
    // must go through.
    struct Kasus {
        const char* nama;
        const char* tersimpan;  // the customer's Meter in the file
        const char* layar;      // METER LAMA shown
        bool disimpan;
    };
    const Kasus kasus[] = {
        {"same", "1032.5", "1032.5", true},
        {"stored with a leading zero and blanks", " 01032.50 ", "1032.5", true},
        // Shown as the screen writes a stored number of 17 digits.
        {"shown in 15 digits", "1032.5000000000002", "1032.5", true},
        {"another counter moved it", "2000", "1032.5", false},
        {"moved by a fraction", "1032.6", "1032.5", false},
        {"moved back", "1000", "1032.5", false},
        {"emptied", "", "1032.5", false},
        {"shown empty while stored", "5", "", false},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        // Each case starts with no bills and its own stored meter, so one case's bill cannot
        // trigger SudahAda in the next.
        ASSERT_TRUE(db.conn().exec("DELETE FROM MasterTagihan"));
        ASSERT_TRUE(db.conn().exec("UPDATE MasterPelanggan SET Meter = ? WHERE Kode = 'P0001'", {k.tersimpan}));
        InputSimpan in = input("P0001", k.layar, "2100");
        // As the screens give it: the customer and class they show.
        const auto p = BacaPelanggan(db.conn(), "P0001");
        ASSERT_TRUE(p.has_value());
        // Gives the save the customer and class as a screen loaded them. The shown meter is then
        // overwritten, so the check runs against the screen's value, not the one just read.
        in.tampil = InputSimpan::Tampilan{p, BacaTarif(db.conn(), "G1")};
        in.tampil->pelanggan->meter = k.layar;
        const HasilSimpan h = SimpanBacaan(db.conn(), in);
        // Whether the save succeeds or is refused, SimpanBacaan must not leave its transaction
        // open.
        EXPECT_FALSE(db.conn().dalamTransaksi());
        if (k.disimpan) {
            ASSERT_TRUE(h.ok()) << h.pesan.toStdString();
            const auto b = baris("202403P0001");
            EXPECT_EQ(b.value("MeterLama"), "1032.5");
            EXPECT_EQ(b.value("MeterBaru"), "2100");
            // 2100 - 1032.5 = 1067.5. MeterLama is 1032.5 even when the file held " 01032.50 ".
            EXPECT_EQ(b.value("Volume"), "1067.5");
            EXPECT_EQ(meter(), "2100");
            EXPECT_EQ(h.meterBaruPelanggan, "2100");
            continue;
        }
        EXPECT_EQ(h.status, StatusSimpanTagihan::MeterBerubah);
        // The message writes both positions through the same bacaAngka and tulisAngka round trip,
        // so padded or empty values appear in that number form.
        const QString diFile = tulisAngka(bacaAngka(k.tersimpan));
        const QString diLayar = tulisAngka(bacaAngka(k.layar));
        EXPECT_EQ(h.pesan, "Meter pelanggan P0001 di file sekarang " + diFile + ", bukan " + diLayar +
                               " seperti di layar: tagihan belum disimpan.");
        EXPECT_EQ(jumlahTagihan(), 0);
        // A refusal leaves the stored text exactly as the case set it, blanks and leading zeros
        // included.
        EXPECT_EQ(meter(), k.tersimpan);
    }
    // The message names both positions as the screens write numbers.
    EXPECT_EQ(PesanMeterBerubah("PLG000002", "2000", "1032.5"),
              "Meter pelanggan PLG000002 di file sekarang 2000, bukan 1032.5 seperti di layar: tagihan belum disimpan.");
}

// The position is read inside the save's transaction: a caller's own write
// in its transaction before the save counts.
TEST_F(Simpan, TheStoredMeterIsReadInsideTheTransaction) {
    // The UPDATE to 1250 runs inside this outer transaction and is not yet committed.
    db::Transaksi luar(db.conn());
    ASSERT_TRUE(db.conn().exec("UPDATE MasterPelanggan SET Meter = '1250' WHERE Kode = 'P0001'"));
    // The save reads the uncommitted 1250 and refuses 1200. Offered 1250 it succeeds, and the
    // commit keeps a bill of 1300 - 1250 = 50.
    EXPECT_EQ(SimpanBacaan(db.conn(), input("P0001", "1200", "1300")).status, StatusSimpanTagihan::MeterBerubah);
    ASSERT_TRUE(SimpanBacaan(db.conn(), input("P0001", "1250", "1300")).ok());
    ASSERT_TRUE(luar.commit());
    EXPECT_EQ(baris("202403P0001").value("Volume"), "50");
    EXPECT_EQ(meter(), "1300");
}

// A refusal case: an optional database setup, the code and new position typed, the expected
// status, and a fragment the message must contain.
struct Tolakan {
    const char* nama;
    std::function<void(test::DbTagihan&)> siapkan;
    QString kode, baru;
    StatusSimpanTagihan status;
    QString bagianPesan;
    // The default matches the fixture's stored 1200, so the meter check passes unless a case sets
    // another shown position.
    QString lama = QStringLiteral("1200");  // the position the screen shows
};

// Makes gtest name a failing case by nama instead of printing the struct's bytes.
void PrintTo(const Tolakan& k, std::ostream* os) { *os << k.nama; }

class Refusals : public Simpan, public ::testing::WithParamInterface<Tolakan> {};

TEST_P(Refusals, WriteNothing) {
    const Tolakan& t = GetParam();
    // The setup runs first. The counts and meter read next reflect it, so a case that drops a
    // table compares against its own state.
    if (t.siapkan) t.siapkan(db);
    const int sebelum = jumlahTagihan();
    const QString meterSebelum = meter();
    const HasilSimpan h = SimpanBacaan(db.conn(), input(t.kode, t.lama, t.baru));
    EXPECT_EQ(h.status, t.status);
    EXPECT_TRUE(h.pesan.contains(t.bagianPesan)) << h.pesan.toStdString();
    // Nothing may be written: the bill count, the stored meter and the transaction state all end
    // as they began.
    EXPECT_EQ(jumlahTagihan(), sebelum);
    EXPECT_EQ(meter(), meterSebelum);
    EXPECT_FALSE(db.conn().dalamTransaksi());
}

// 245 letters after the six-character year-month prefix make a 251-character key, one over the 250
// the message names.
const QString kPanjang = QString(245, u'K');

// Each test is named by its case's nama.
INSTANTIATE_TEST_SUITE_P(
    Kasus, Refusals,
    ::testing::Values(
        Tolakan{"empty_code", {}, "   ", "1210", StatusSimpanTagihan::KodeKosong, "Kode pelanggan belum diisi"},
        Tolakan{"unknown_code", {}, "X9", "1210", StatusSimpanTagihan::PelangganTidakAda, "\"X9\" tidak ditemukan"},
        Tolakan{"missing_class",
                [](test::DbTagihan& d) { EXPECT_TRUE(d.conn().exec("UPDATE MasterPelanggan SET Golongan = 'G7'")); },
                "P0001", "1210", StatusSimpanTagihan::GolonganTidakAda, "\"G7\""},
        Tolakan{"faktur_taken",
                [](test::DbTagihan& d) {
                    // Another row holds Faktur 202403p0001 in lower case. Faktur is compared
                    // ignoring case, so 202403P0001 counts as taken.
                    EXPECT_TRUE(d.conn().exec("INSERT INTO MasterTagihan (Faktur, Kode) VALUES ('202403p0001', 'LAIN')"));
                },
                "P0001", "1210", StatusSimpanTagihan::FakturTerpakai, "202403P0001 sudah dipakai"},
        Tolakan{"key_too_long",
                [](test::DbTagihan& d) { d.pelanggan(kPanjang, "Panjang", "", "G1", "0"); }, kPanjang, "1210",
                StatusSimpanTagihan::KunciTerlaluPanjang, "250"},
        Tolakan{"not_finite", {}, "P0001", "1e308", StatusSimpanTagihan::NilaiTidakValid, "terlalu besar"},
        // Positions beyond the largest number would read as 0.
        Tolakan{"new_position_beyond_largest", {}, "P0001", "1e400", StatusSimpanTagihan::NilaiTidakValid,
                "terlalu besar"},
        Tolakan{"old_position_beyond_largest", {}, "P0001", "1210", StatusSimpanTagihan::NilaiTidakValid,
                "terlalu besar", " -1e400"},
        // A stored position that is a number too long to be written out.
        Tolakan{"stored_position_too_long",
                [](test::DbTagihan& d) { EXPECT_TRUE(d.conn().exec("UPDATE MasterPelanggan SET Meter = '1e300'")); }, "P0001",
                "1e300", StatusSimpanTagihan::NilaiTidakValid, "terlalu besar", "1e300"},
        Tolakan{"lookup_fails", [](test::DbTagihan& d) { EXPECT_TRUE(d.conn().exec("DROP TABLE MasterTagihan")); }, "P0001",
                "1210", StatusSimpanTagihan::GagalDatabase, "Tagihan gagal disimpan:\n"},
        Tolakan{"insert_fails",
                [](test::DbTagihan& d) {
                    // The trigger aborts the bill insert with 'ditolak', and the save's message
                    // must pass that reason on.
                    EXPECT_TRUE(d.conn().exec("CREATE TRIGGER gagal BEFORE INSERT ON MasterTagihan "
                                  "BEGIN SELECT RAISE(ABORT, 'ditolak'); END"));
                },
                "P0001", "1210", StatusSimpanTagihan::GagalDatabase, "ditolak"},
        Tolakan{"meter_update_fails",
                [](test::DbTagihan& d) {
                    // Only the meter update fails, yet no bill may remain. The bill and the meter
                    // change succeed or fail together.
                    EXPECT_TRUE(d.conn().exec("CREATE TRIGGER gagal BEFORE UPDATE ON MasterPelanggan "
                                  "BEGIN SELECT RAISE(ABORT, 'ditolak'); END"));
                },
                "P0001", "1210", StatusSimpanTagihan::GagalDatabase, "ditolak"}),
    [](const auto& info) { return std::string(info.param.nama); });

// The apostrophe reaches SQL as a bound value, and the key becomes 202403O'Neil.
TEST_F(Simpan, ApostropheCodeAndLongAddress) {
    const QString alamat = QString(300, u'a');
    db.pelanggan("O'Neil", "Neil", "  " + alamat, "G1", "7");
    const HasilSimpan h = SimpanBacaan(db.conn(), input("O'Neil", "7", "9"));
    ASSERT_TRUE(h.ok()) << h.pesan.toStdString();
    const auto b = baris("202403O'Neil");
    EXPECT_EQ(b.value("PelangganKode"), "O'Neil");
    // The address loses its two leading blanks, then is cut to 250 characters.
    EXPECT_EQ(b.value("PelangganAlamat"), alamat.left(250));
    EXPECT_EQ(meter("O'Neil"), "9");
    // The duplicate check finds the apostrophe code too.
    EXPECT_EQ(SimpanBacaan(db.conn(), input("O'Neil", "9", "10")).status, StatusSimpanTagihan::SudahAda);
}

TEST_F(Simpan, RunsAsPartOfACallersTransaction) {
    db.pelanggan("P0002", "Ani", "", "G1", "0");
    {
        // Both saves join this transaction. Leaving the block without commit rolls both bills and
        // both meter moves back.
        db::Transaksi luar(db.conn());
        ASSERT_TRUE(SimpanBacaan(db.conn(), input("P0001", "1200", "1210")).ok());
        ASSERT_TRUE(SimpanBacaan(db.conn(), input("P0002", "0", "5")).ok());
        EXPECT_EQ(jumlahTagihan(), 2);
    }  // rolled back
    EXPECT_EQ(jumlahTagihan(), 0);
    EXPECT_EQ(meter(), "1200");
    {
        db::Transaksi luar(db.conn());
        ASSERT_TRUE(SimpanBacaan(db.conn(), input("P0001", "1200", "1210")).ok());
        // Inside one transaction the first, uncommitted March bill is already seen, so the second
        // is refused.
        EXPECT_EQ(SimpanBacaan(db.conn(), input("P0001", "1210", "1220")).status, StatusSimpanTagihan::SudahAda);
        ASSERT_TRUE(luar.commit());
    }
    EXPECT_EQ(jumlahTagihan(), 1);
    EXPECT_EQ(meter(), "1210");
}

// Another file renamed over the open one while a bill is saved, after its
// first write into the old file: the save reports the failure with the
// reason, neither file holds the bill, and saved again it goes to the new
// file.
TEST_F(Simpan, ABillWhoseFileIsReplacedDuringTheSaveIsReportedUnsaved) {
    const QString path = db.conn().path();
    // A hard link keeps the original file reachable under this name after another file is renamed
    // over path.
    const QString lama = path + ".lama";  // the old file, still reachable
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(lama).constData()), 0);
    // The altered copy is made with the key read for this path, so the connection can read the new
    // file once it replaces the old one.
    const QString sandi = BacaKunciDatabase(KunciPercobaan(1, path)).value_or(QString());
    const QString baru = test::salinanDiubah(path, sandi, {"UPDATE MasterPelanggan SET Nama = 'Sari'"});
    ASSERT_FALSE(baru.isEmpty());
    // Renamed once the save has begun writing (its journal made) and before
    // it commits.
    bool diganti = false;
    // The watch renames the copy over path once, only after a transaction is open and SQLite's
    // rollback journal exists. By then the save has begun writing into the old file.
    db.conn().setPengawasLangkah(
        [&] {
            if (!diganti && db.conn().dalamTransaksi() && QFile::exists(path + "-journal"))
                diganti = std::rename(QFile::encodeName(baru).constData(), QFile::encodeName(path).constData()) == 0;
            return false;
        },
        1);
    const HasilSimpan h = SimpanBacaan(db.conn(), input("P0001", "1200", "1245"));
    // The watch is cleared so the second save and later reads run unwatched.
    db.conn().setPengawasLangkah({});
    // Without the rename, the rest of the test would check nothing.
    ASSERT_TRUE(diganti);
    EXPECT_EQ(h.status, StatusSimpanTagihan::GagalDatabase);
    EXPECT_EQ(h.pesan.toStdString(), "Tagihan gagal disimpan:\nFile database sudah diganti dengan "
                       "file lain: data belum disimpan. Data sekarang dibaca dari file yang baru; periksa lalu "
                       "simpan lagi.");
    EXPECT_EQ(jumlahTagihan(), 0);
    EXPECT_EQ(meter(), "1200");
    {
        db::Conn c;
        // The old file, opened through the link, holds no bill and still has meter 1200, so the
        // partial write did not stay there.
        ASSERT_TRUE(c.buka(lama, sandi)) << c.error().toStdString();
        EXPECT_EQ(c.scalar("SELECT count(*) FROM MasterTagihan").value_or(-1).toInt(), 0);
        EXPECT_EQ(c.scalar("SELECT Meter FROM MasterPelanggan").value_or(QVariant()).toString(), "1200");
    }
    // The next save reads the new file: its bill carries "Sari", a name only the copy has.
    const HasilSimpan lagi = SimpanBacaan(db.conn(), input("P0001", "1200", "1245"));
    ASSERT_TRUE(lagi.ok()) << lagi.pesan.toStdString();
    EXPECT_EQ(lagi.tagihan.pelangganNama, "Sari");
    EXPECT_EQ(jumlahTagihan(), 1);
}

TEST_F(Simpan, ThreeLevelBillCarriesItsKeyInFakturAndNoLevelsFourAndFive) {
    // Volume 45 fills levels one and two with 10 each, and level three takes the remaining 25.
    // That gives 10000 + 15000 + 25 x 2000 = 75000 Rekening and 81000 Total, with levels four and
    // five left Null.
    const HasilSimpan h = SimpanBacaanTigaLevel(db.conn(), input("P0001", "1200", "1245"));
    ASSERT_TRUE(h.ok()) << h.pesan.toStdString();
    QMap<QString, QString> e = harapanUmum();
    e.insert({{"MeterBaru", "1245"}, {"Volume", "45"}, {"Meter1", "10"}, {"Harga1", "1000"},
              {"Total1", "10000"}, {"Meter2", "10"}, {"Harga2", "1500"}, {"Total2", "15000"},
              {"Meter3", "25"}, {"Harga3", "2000"}, {"Total3", "50000"}, {"Meter4", "<null>"},
              {"Harga4", "<null>"}, {"Total4", "<null>"}, {"Meter5", "<null>"}, {"Harga5", "<null>"},
              {"Total5", "<null>"}, {"Rekening", "75000"}, {"Total", "81000"}});
    EXPECT_EQ(baris("202403P0001"), e);
    EXPECT_EQ(meter(), "1245");
    // The three-level save refuses a duplicate, a negative April volume (1 - 1245) and an empty
    // code, as the five-level one does.
    EXPECT_EQ(SimpanBacaanTigaLevel(db.conn(), input("P0001", "1245", "1250")).status, StatusSimpanTagihan::SudahAda);
    EXPECT_EQ(SimpanBacaanTigaLevel(db.conn(), input("P0001", "1245", "1", QDate(2024, 4, 1))).status,
              StatusSimpanTagihan::VolumeNegatif);
    EXPECT_EQ(SimpanBacaanTigaLevel(db.conn(), input("", "0", "1")).status, StatusSimpanTagihan::KodeKosong);
}

TEST_F(Simpan, MonthListWithTotals) {
    // The tab and the trailing no-break space are trimmed: the list shows "Ani".
    db.pelanggan("P0002", QStringLiteral("\t Ani\u00A0"), "Jl. B", "G1", "0");
    ASSERT_TRUE(SimpanBacaanTigaLevel(db.conn(), input("P0001", "1200", "1245")).ok());
    ASSERT_TRUE(SimpanBacaan(db.conn(), input("P0002", "0", "3.5")).ok());
    // This April bill must not appear in the March list.
    ASSERT_TRUE(SimpanBacaan(db.conn(), input("P0001", "1245", "1300", QDate(2024, 4, 2))).ok());
    // A Beban that is not a number lists as "0" and adds nothing to totalBeban.
    EXPECT_TRUE(db.conn().exec("UPDATE MasterTagihan SET Beban = 'x' WHERE Kode = '202403P0002'"));
    // Letters of two and four bytes inside a cell, and a byte that is no
    // UTF-8 (read as U+FFFD, as every text of the program reads it).
    EXPECT_TRUE(db.conn().exec("UPDATE MasterTagihan SET PelangganNama = ?, PelangganAlamat = CAST(X'4A6CFF2042' AS TEXT) "
                               "WHERE Kode = '202403P0001'",
                               {QString::fromUtf8("B \xC3\xA9\xF0\x9F\x98\x80 udi")}));

    const auto d = BacaDaftarBulan(db.conn(), QDate(2024, 3, 1));
    ASSERT_TRUE(d.has_value());
    ASSERT_EQ(d->baris.size(), 2u);
    // Rows are numbered from 1 and hold 13 cells: number, key, code, name, address, class, old and
    // new meter, volume, Rekening, Beban, Sumbangan and Total.
    auto teks = [](const BarisBulan& b) {
        QStringList l;
        for (int i = 0; i < 13; ++i) l << b.teks(i);
        return l;
    };
    EXPECT_EQ(teks(d->baris[0]),
              (QStringList{"1", "202403P0001", "P0001", QString::fromUtf8("B \xC3\xA9\xF0\x9F\x98\x80 udi"),
                           QStringLiteral("Jl\uFFFD B"), "G1", "1200", "1245", "45",
                           "75000", "5000", "1000", "81000"}));
    // P0002's five-level bill: 3.5 x 1000 = 3500, and Total 3500 + 5000 + 1000 = 9500 as saved,
    // though its Beban now lists as 0.
    EXPECT_EQ(teks(d->baris[1]),
              (QStringList{"2", "202403P0002", "P0002", "Ani", "Jl. B", "G1", "0", "3.5", "3.5", "3500",
                           "0", "1000", "9500"}));
    // 75000 + 3500 = 78,500 and 81000 + 9500 = 90,500. Beban sums 5000 + 0 and Sumbangan 1000 +
    // 1000, all grouped with commas.
    EXPECT_EQ(d->totalRekening, "78,500");
    EXPECT_EQ(d->totalBeban, "5,000");
    EXPECT_EQ(d->totalSumbangan, "2,000");
    EXPECT_EQ(d->totalNominal, "90,500");
    EXPECT_EQ(d->totalVolume, "49");  // 48.5, halves away from zero

    // A month with no bills gives no rows and empty totals, not "0".
    const auto kosong = BacaDaftarBulan(db.conn(), QDate(2023, 1, 1));
    ASSERT_TRUE(kosong.has_value());
    EXPECT_TRUE(kosong->baris.empty());
    EXPECT_TRUE(kosong->totalRekening.isEmpty() && kosong->totalNominal.isEmpty() &&
                kosong->totalVolume.isEmpty() && kosong->totalBeban.isEmpty() &&
                kosong->totalSumbangan.isEmpty());

    ASSERT_TRUE(db.conn().exec("DROP TABLE MasterTagihan"));
    // A failed read gives nullopt, so a caller can tell it apart from a month with no bills.
    EXPECT_FALSE(BacaDaftarBulan(db.conn(), QDate(2024, 3, 1)).has_value());  // not an empty list
}

}  // namespace
}  // namespace vandrel::billing
