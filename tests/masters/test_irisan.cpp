// Every list filled in slices, on a real database file: while another copy
// changes a listed value of the row a slice ended on, and over rows whose
// order columns hold bytes that are not UTF-8 or a NUL (as another program
// may write them), the fill, the filtered fill and the search list each row
// exactly once.
#include "bantu.h"
#include "tunggu.h"
#include "billing/ccmastertagihan.h"
#include "core/koneksi.h"
#include "masters/customers/admasterpelanggan.h"
#include "masters/families/datadaftar.h"
#include "masters/families/formdaftar.h"
#include "masters/families/modelbaris.h"
#include "masters/regions/wilayah.h"
#include "masters/tariffs/golongan.h"
#include "payment/ccpembayarantagihan.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace vandrel;
using namespace vandrel::masters;
using vandrel::test::DbMaster;

namespace {

constexpr int kBaris = 40;

// Another program's connection on the same file.
std::unique_ptr<db::Conn> sambunganLain(const DbMaster& db) {
    auto lain = std::make_unique<db::Conn>();
    EXPECT_TRUE(lain->buka(db.path, BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or("")))
        << lain->error().toStdString();
    return lain;
}

// The keys of the rows listed, as the file holds them, sorted.
QList<QByteArray> kunciDaftar(const FormDaftar& f) {
    const int k = selKunci(f.anggota());
    QList<QByteArray> out;
    for (int r = 0; r < f.model->rowCount(); ++r) out << f.model->blok().sel(r, k).toByteArray();
    std::sort(out.begin(), out.end());
    return out;
}

// Waits for the fill's end (a fill never ends only when it fails to).
void tungguIsi(FormDaftar& f) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.sedangMengisi(); }, 60000)) << f.model->rowCount();
}

enum class Jenis { Isi, Saring, Cari, CariTanpaIndeks };

const char* namaJenis(Jenis j) {
    switch (j) {
    case Jenis::Isi: return "fill";
    case Jenis::Saring: return "filtered fill";
    case Jenis::Cari: return "search";
    case Jenis::CariTanpaIndeks: return "search without its narrow index";
    }
    return "";
}

// A list screen, how its rows are written and which of its listed values
// another copy changes.
struct Daftar {
    const char* nama;
    std::function<FormDaftar*()> buat;
    QString tabel, kunci;
    // Writes row `i` (0 … kBaris-1).
    std::function<void(db::Conn&, int)> tulis;
    QString kolomUbah;
    QString nilaiUbah;   // sorts after the rows' own value (a digit added for each kind of fill)
    QString cari;        // in the searched text of every row
    // Makes the screen's filter narrow the fill (nothing: no filter).
    std::function<void(FormDaftar&)> saring;
    // Makes the screen fill every row (nothing: it does).
    std::function<void(FormDaftar&)> semua;
};

void jalan(db::Conn& c, const QString& sql, const QVariantList& p) {
    ASSERT_TRUE(c.exec(sql, p)) << c.error().toStdString();
}

QString dua(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }

void saringBulan(FormDaftar& f, const QString& bulan) {
    auto& t = static_cast<billing::CcMasterTagihan&>(f);
    t.TxtTahunBulan->setEditText(bulan);
}

std::vector<Daftar> daftarBertahap() {
    return {
        {"regions", [] { return BuatAbMasterWilayah(); }, "MasterWilayah", "Kode",
         [](db::Conn& c, int i) {
             jalan(c, "INSERT INTO MasterWilayah (Kode, Nama) VALUES (?, ?)", {"W" + dua(i), "Wilayah " + dua(i)});
         },
         "Nama", "zzz", "W", {}, {}},
        {"tariff classes", [] { return BuatAbMasterGolongan(); }, "MasterGolongan", "Kode",
         [](db::Conn& c, int i) {
             jalan(c, "INSERT INTO MasterGolongan (Kode, Nama) VALUES (?, ?)", {"G" + dua(i), "Golongan " + dua(i)});
         },
         "Nama", "zzz", "G", {}, {}},
        {"customers", [] { return pelanggan::BuatAdMasterPelanggan(); }, "MasterPelanggan", "Kode",
         [](db::Conn& c, int i) {
             jalan(c, "INSERT INTO MasterPelanggan (Kode, Nama, Wilayah, Golongan) VALUES (?, ?, 'W1', 'G1')",
                   {"P" + dua(i), "Pelanggan " + dua(i)});
         },
         "Nama", "zzz", "P", {}, {}},
        // Four bills to a customer code; half of them of the month filtered.
        {"bills", [] { return billing::BuatCcMasterTagihan(); }, "MasterTagihan", "Faktur",
         [](db::Conn& c, int i) {
             jalan(c,
                   "INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, Status, Total, MeterBaru, Volume) "
                   "VALUES (?, ?, ?, 'Belum Lunas', '1000', '10', '10')",
                   {"F" + dua(i), "K" + dua(i / 4), i % 2 ? "202402" : "202401"});
         },
         "Status", "Lunas", "F", [](FormDaftar& f) { saringBulan(f, "202401"); },
         [](FormDaftar& f) { saringBulan(f, "SEMUA"); }},
        // Half of the payments in the date range the register opens with.
        {"payments", [] { return new payment::CcPembayaranTagihan; }, "PembayaranTagihan", "Faktur",
         [](db::Conn& c, int i) {
             jalan(c,
                   "INSERT INTO PembayaranTagihan (Faktur, Tanggal, TagihanKode, TotalRekening, TotalTagihan) "
                   "VALUES (?, ?, 'T', '1000', '1500')",
                   {"B" + dua(i), i % 2 ? "2024-02-10 00:00:00" : "2024-03-15 00:00:00"});
         },
         "TotalTagihan", "9999", "B",
         [](FormDaftar& f) { static_cast<payment::CcPembayaranTagihan&>(f).OpsiFilterTanggal->setChecked(true); },
         [](FormDaftar& f) { static_cast<payment::CcPembayaranTagihan&>(f).OpsiFilterTanggal->setChecked(false); }},
    };
}

bool cari(Jenis j) { return j == Jenis::Cari || j == Jenis::CariTanpaIndeks; }

// Sets the filter boxes of a fill of kind `j` (a box may refill the list).
void saring(FormDaftar& f, const Daftar& d, Jenis j) {
    if (j == Jenis::Saring) d.saring(f);
    else if (!cari(j) && d.semua) d.semua(f);
}

// Starts the fill of kind `j` as the operator does (Refresh, or Enter in
// the search box) and makes sure it is the only fill until its end: `isi`
// then tells the fill's end.
void mulai(FormDaftar& f, const Daftar& d, Jenis j, std::unique_ptr<QSignalSpy>& isi) {
    isi = std::make_unique<QSignalSpy>(f.model, &QAbstractItemModel::modelReset);
    if (cari(j)) {
        f.TxtCari->setFocus();
        f.TxtCari->setText(d.cari);
        QTest::keyClick(f.TxtCari, Qt::Key_Return);
    } else {
        QTest::mouseClick(f.CmdRefresh, Qt::LeftButton);
        // A fill that reads something of its own first (the payments
        // register's date range) starts once that read is done.
        if (isi->count() == 0 && f.sedangMengisi()) {
            ASSERT_TRUE(test::Tunggu([&] { return isi->count() > 0; }, "the fill's start"));
        }
    }
    EXPECT_EQ(isi->count(), 1);
}

// Waits for the fill's end (a fill never ends only when it fails to): no
// other fill came meanwhile.
void tungguIsi(FormDaftar& f, const QSignalSpy& isi) {
    ASSERT_NO_FATAL_FAILURE(tungguIsi(f));
    EXPECT_EQ(isi.count(), 1);
}

// The keys of the fill of kind `j` read in one piece (a single slice).
void isiSekaligus(FormDaftar& f, const Daftar& d, Jenis j, std::unique_ptr<QSignalSpy>& isi,
                  QList<QByteArray>& utuh) {
    f.pengisi().irisan().setBatasIrisan(0);
    f.pengisi().irisan().setLamaIrisan(600000);
    saring(f, d, j);
    mulai(f, d, j, isi);
    ASSERT_NO_FATAL_FAILURE(tungguIsi(f, *isi));
    utuh = kunciDaftar(f);
    ASSERT_GE(utuh.size(), kBaris / 2);
    ASSERT_EQ(std::adjacent_find(utuh.begin(), utuh.end()), utuh.end());
}

// Starts the same fill in slices of five: its first slice is in.
void mulaiIrisanLima(FormDaftar& f, const Daftar& d, Jenis j, std::unique_ptr<QSignalSpy>& isi) {
    f.pengisi().irisan().setLamaIrisan(-1);
    f.pengisi().irisan().setBatasIrisan(5);
    mulai(f, d, j, isi);
    ASSERT_TRUE(f.sedangMengisi());
    ASSERT_EQ(f.model->rowCount(), 5);
}

class IrisanTest : public ::testing::Test {
protected:
    DbMaster db;
    test::ScriptedPesan pesan;
    test::FixedClock jam{QDateTime(QDate(2024, 3, 31), QTime(12, 0))};
};

}  // namespace

// The first slice of five rows in, another copy changes a listed value of
// the fifth row (one the list's index holds, so that it sorts the row after
// where it was): the fill goes on and lists every row once, as a read in
// one piece does.
TEST_F(IrisanTest, AValueChangedBetweenSlicesListsTheRowOnce) {
    auto lain = sambunganLain(db);
    for (const Daftar& d : daftarBertahap()) {
        SCOPED_TRACE(d.nama);
        for (int i = 0; i < kBaris; ++i) ASSERT_NO_FATAL_FAILURE(d.tulis(*db.conn(), i));
        std::vector<Jenis> jenis{Jenis::Isi, Jenis::Cari};
        if (d.saring) jenis.push_back(Jenis::Saring);
        if (d.tabel == "MasterTagihan") jenis.push_back(Jenis::CariTanpaIndeks);
        auto f = test::bukaDaftar(d.buat());
        for (const Jenis j : jenis) {
            SCOPED_TRACE(namaJenis(j));
            if (j == Jenis::CariTanpaIndeks) jalan(*db.conn(), "DROP INDEX ix_MasterTagihan_Kode_Faktur", {});
            std::unique_ptr<QSignalSpy> isi;
            QList<QByteArray> utuh;
            ASSERT_NO_FATAL_FAILURE(isiSekaligus(*f, d, j, isi, utuh));
            ASSERT_NO_FATAL_FAILURE(mulaiIrisanLima(*f, d, j, isi));
            const QByteArray kelima = f->model->blok().sel(4, selKunci(f->anggota())).toByteArray();
            jalan(*lain,
                  "UPDATE " + db::kutipNama(d.tabel) + " SET " + db::kutipNama(d.kolomUbah) + " = ? WHERE " +
                      db::kutipNama(d.kunci) + " = ?",
                  {d.nilaiUbah + QString::number(static_cast<int>(j)), QString::fromUtf8(kelima)});
            ASSERT_EQ(lain->changes(), 1);
            ASSERT_NO_FATAL_FAILURE(tungguIsi(*f, *isi));
            EXPECT_EQ(kunciDaftar(*f), utuh);
        }
        EXPECT_TRUE(pesan.texts().isEmpty()) << pesan.texts().join('\n').toStdString();
    }
}

// The first slice of five rows in, another copy renames the first row's
// code (the list's order) so that it sorts after every row: the fill and
// the search list it once, as it is now, and every other row once.
TEST_F(IrisanTest, ACodeRenamedBetweenSlicesListsTheRowOnce) {
    auto lain = sambunganLain(db);
    const std::vector<Daftar> semua = daftarBertahap();
    for (const Daftar& d : {semua.at(0), semua.at(1), semua.at(2)}) {
        SCOPED_TRACE(d.nama);
        for (int i = 0; i < kBaris; ++i) ASSERT_NO_FATAL_FAILURE(d.tulis(*db.conn(), i));
        auto f = test::bukaDaftar(d.buat());
        for (const Jenis j : {Jenis::Isi, Jenis::Cari}) {
            SCOPED_TRACE(namaJenis(j));
            std::unique_ptr<QSignalSpy> isi;
            QList<QByteArray> utuh;
            ASSERT_NO_FATAL_FAILURE(isiSekaligus(*f, d, j, isi, utuh));
            ASSERT_EQ(utuh.size(), kBaris);
            ASSERT_NO_FATAL_FAILURE(mulaiIrisanLima(*f, d, j, isi));
            const QByteArray pertama = f->model->blok().sel(0, selKunci(f->anggota())).toByteArray();
            const QString sql = "UPDATE " + db::kutipNama(d.tabel) + " SET " + db::kutipNama(d.kunci) + " = ? WHERE " +
                                db::kutipNama(d.kunci) + " = ?";
            jalan(*lain, sql, {"Z" + QString::fromUtf8(pertama), QString::fromUtf8(pertama)});
            ASSERT_EQ(lain->changes(), 1);
            ASSERT_NO_FATAL_FAILURE(tungguIsi(*f, *isi));
            QList<QByteArray> kini = utuh;
            kini.replace(kini.indexOf(pertama), "Z" + pertama);
            std::sort(kini.begin(), kini.end());
            EXPECT_EQ(kunciDaftar(*f), kini);
            jalan(*lain, sql, {QString::fromUtf8(pertama), "Z" + QString::fromUtf8(pertama)});
        }
        EXPECT_TRUE(pesan.texts().isEmpty()) << pesan.texts().join('\n').toStdString();
    }
}

// Bills whose codes and numbers another program wrote with bytes that are
// not UTF-8, or with a NUL (texts equal up to a NUL are equal to SQLite's
// NOCASE when their lengths are): in slices of one to three rows, ending
// among them everywhere, the fill, the month's fill and the search list
// every row exactly once, and say nothing.
TEST_F(IrisanTest, OrderValuesThatAreNotUtf8OrHoldANulListEveryRowOnce) {
    const char* kode[] = {"A", "A\xC9", "a\xC9", "A\xC9" "B", "A\xFF", "\xFF", "\xC9", "A\\0B", "A\\0C", "a\\0b", "A\\0"};
    int n = 0;
    for (const char* k : kode) {
        // The code as SQL text: its bytes written as a blob cast to text.
        QByteArray b(k);
        b.replace("\\0", QByteArray(1, '\0'));
        for (int i = 0; i < 3; ++i, ++n) {
            const QByteArray faktur = QByteArray(i == 1 ? "F\xC9" : i == 2 ? "F\xFF" : "F") + QByteArray::number(n);
            jalan(*db.conn(),
                  "INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, Status) VALUES (CAST(x'" + faktur.toHex() +
                      "' AS TEXT), CAST(x'" + b.toHex() + "' AS TEXT), ?, 'Belum Lunas')",
                  {n % 2 ? "202402" : "202401"});
        }
    }
    const auto jumlah = db.conn()->scalar("SELECT count(*) FROM MasterTagihan WHERE instr(Kode, char(0)) > 0");
    ASSERT_TRUE(jumlah && jumlah->toInt() == 12);  // the NULs are in the file
    Daftar d = daftarBertahap().at(3);
    auto f = test::bukaDaftar(d.buat());
    for (const Jenis j : {Jenis::Isi, Jenis::Saring, Jenis::Cari}) {
        SCOPED_TRACE(namaJenis(j));
        std::unique_ptr<QSignalSpy> isi;
        f->pengisi().irisan().setBatasIrisan(0);
        f->pengisi().irisan().setLamaIrisan(600000);
        saring(*f, d, j);
        mulai(*f, d, j, isi);
        ASSERT_NO_FATAL_FAILURE(tungguIsi(*f, *isi));
        const QList<QByteArray> utuh = kunciDaftar(*f);
        ASSERT_GE(utuh.size(), j == Jenis::Saring ? n / 2 : n);
        ASSERT_EQ(std::adjacent_find(utuh.begin(), utuh.end()), utuh.end());
        f->pengisi().irisan().setLamaIrisan(-1);
        for (const int irisan : {1, 2, 3}) {
            SCOPED_TRACE(irisan);
            f->pengisi().irisan().setBatasIrisan(irisan);
            mulai(*f, d, j, isi);
            ASSERT_NO_FATAL_FAILURE(tungguIsi(*f, *isi));
            EXPECT_EQ(kunciDaftar(*f), utuh);
        }
    }
    EXPECT_TRUE(pesan.texts().isEmpty()) << pesan.texts().join('\n').toStdString();
}


// The first slice of five rows in, another copy deletes the rows of the
// largest rowids (one, or two: listed first) and adds as many that sort
// after the rows read, which SQLite gives the same rowids: the fill and the
// search list the new rows and not the deleted ones, and the view, the
// model and the file agree.
TEST_F(IrisanTest, ANewRowTakingADeletedRowsRowidIsListedAndTheDeletedOneIsNot) {
    auto lain = sambunganLain(db);
    const Daftar d = daftarBertahap().at(0);  // the regions
    for (int i = 0; i < kBaris - 2; ++i) ASSERT_NO_FATAL_FAILURE(d.tulis(*db.conn(), i));
    auto f = test::bukaDaftar(d.buat());
    for (const int n : {1, 2}) {
        for (const Jenis j : {Jenis::Isi, Jenis::Cari}) {
            SCOPED_TRACE(std::to_string(n) + " " + namaJenis(j));
            // Sort first; the largest rowids.
            for (int i = 0; i < n; ++i)
                jalan(*db.conn(), "INSERT INTO MasterWilayah (Kode, Nama) VALUES (?, 'Wilayah lama')",
                      {"A0" + QString::number(i)});
            const qint64 rowid = db.conn()->scalar("SELECT max(rowid) FROM MasterWilayah")->toLongLong();
            std::unique_ptr<QSignalSpy> isi;
            ASSERT_NO_FATAL_FAILURE(mulaiIrisanLima(*f, d, j, isi));
            ASSERT_EQ(f->model->blok().teks(n - 1, selKunci(f->anggota())), "A0" + QString::number(n - 1));
            jalan(*lain, "DELETE FROM MasterWilayah WHERE Kode LIKE 'A0%'", {});
            for (int i = 0; i < n; ++i)
                jalan(*lain, "INSERT INTO MasterWilayah (Kode, Nama) VALUES (?, 'Wilayah baru')",
                      {"X0" + QString::number(i)});
            ASSERT_EQ(lain->scalar("SELECT max(rowid) FROM MasterWilayah")->toLongLong(), rowid);
            ASSERT_NO_FATAL_FAILURE(tungguIsi(*f, *isi));
            QList<QByteArray> file;
            const db::RecordSet rs = db.conn()->query("SELECT Kode FROM MasterWilayah");
            for (int i = 0; i < rs.jumlah(); ++i) file << rs.nilai(i, 0).toString().toUtf8();
            std::sort(file.begin(), file.end());
            EXPECT_EQ(kunciDaftar(*f), file);
            // The view holds the model's rows, numbered 1 … N where they are.
            const QAbstractItemModel* v = f->LV1->model();
            ASSERT_EQ(v->rowCount(), f->model->blok().jumlah());
            EXPECT_EQ(v->rowCount(), kBaris - 2 + n);
            if (f->model->adaNomor()) {
                for (int r = 0; r < v->rowCount(); ++r)
                    EXPECT_EQ(v->index(r, 0).data().toString(), QString::number(r + 1));
            }
            jalan(*db.conn(), "DELETE FROM MasterWilayah WHERE Kode LIKE 'X0%'", {});
        }
    }
    EXPECT_TRUE(pesan.texts().isEmpty()) << pesan.texts().join('\n').toStdString();
}

namespace {

// Every cell of every row the screen shows.
QStringList semuaSel(const FormDaftar& f) {
    QStringList s;
    for (int r = 0; r < f.model->rowCount(); ++r) {
        QStringList b;
        for (int c = 0; c < f.model->columnCount(); ++c) b << f.model->teks(r, c);
        s << b.join(QLatin1Char('|'));
    }
    return s;
}

// The keys of a query's rows, sorted.
QList<QByteArray> kunciSql(db::Conn& c, const QString& sql) {
    QList<QByteArray> out;
    for (const QVariantList& r : c.query(sql).baris) out << r.at(0).toString().toUtf8();
    std::sort(out.begin(), out.end());
    return out;
}

// Types `teks` into the search box as the operator does (a click into it
// first, which takes "Cari..." away), then Return.
void ketikCari(FormDaftar& f, const QString& teks) {
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.TxtCari, Qt::LeftButton);
    ASSERT_TRUE(f.TxtCari->hasFocus());
    f.TxtCari->selectAll();
    QTest::keyClick(f.TxtCari, Qt::Key_Delete);
    QTest::keyClicks(f.TxtCari, teks);
    QTest::keyClick(f.TxtCari, Qt::Key_Return);
}

// Waits until `ms` milliseconds have passed on `jam`, the event loop
// turning, each turn checked by `periksa`.
void tahan(const QElapsedTimer& jam, qint64 ms, const std::function<void()>& periksa) {
    (void)QTest::qWaitFor(
        [&] {
            periksa();
            return jam.elapsed() >= ms;
        },
        test::kBatasTungguMs);
}

}  // namespace

// Another copy keeps the file for longer than the old 5-second wait (an
// exclusive transaction writing one more row) while the operator presses
// Refresh, or types a search and presses Return, in the bills and in the
// payments register: the window answers throughout, the list shows the
// rows it showed, whole, with no message box and the success label saying
// it waits; once the lock goes the list is what SQL gives, the other
// copy's row among it.
TEST_F(IrisanTest, AnotherCopysLongWriteNeitherFreezesTheRegistersNorEmptiesTheirLists) {
    const std::vector<Daftar> semua = daftarBertahap();
    const struct {
        int daftar;
        bool cari;
        const char* tulis;  // the other copy's row
        const char* sql;    // the keys the list then shows
    } kasus[] = {
        {3, false,
         "INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, Status, Total) VALUES ('F90', 'K90', '202401', "
         "'Belum Lunas', '1000')",
         "SELECT Faktur FROM MasterTagihan"},
        {3, true,
         "INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, Status, Total) VALUES ('F91', 'K91', '202401', "
         "'Belum Lunas', '1000')",
         "SELECT Faktur FROM MasterTagihan"},
        {4, false,
         "INSERT INTO PembayaranTagihan (Faktur, Tanggal, TagihanKode, TotalRekening, TotalTagihan) VALUES ('B90', "
         "'2024-03-20 00:00:00', 'T', '1000', '1500')",
         "SELECT Faktur FROM PembayaranTagihan WHERE Tanggal >= '2024-03-01 00:00:00' AND Tanggal <= '2024-03-31 "
         "00:00:00'"},
        {4, true,
         "INSERT INTO PembayaranTagihan (Faktur, Tanggal, TagihanKode, TotalRekening, TotalTagihan) VALUES ('B91', "
         "'2024-01-20 00:00:00', 'T', '1000', '1500')",
         "SELECT Faktur FROM PembayaranTagihan"},
    };
    for (int i = 0; i < kBaris; ++i) {
        ASSERT_NO_FATAL_FAILURE(semua[3].tulis(*db.conn(), i));
        ASSERT_NO_FATAL_FAILURE(semua[4].tulis(*db.conn(), i));
    }
    // Held past 5 seconds: the lock's limit lies beyond.
    test::TungguKunciUji batas(30000);
    for (const auto& k : kasus) {
        const Daftar& d = semua[static_cast<std::size_t>(k.daftar)];
        SCOPED_TRACE(std::string(d.nama) + (k.cari ? " search" : " Refresh"));
        auto f = test::bukaDaftar(d.buat());
        // The bills of every month; the payments of the month shown.
        if (d.semua && k.daftar == 3) d.semua(*f);
        ASSERT_NO_FATAL_FAILURE(tungguIsi(*f));
        const QStringList sebelum = semuaSel(*f);
        ASSERT_GE(sebelum.size(), kBaris / 2);
        test::KunciLain kunci(*db.conn(), {QString::fromLatin1(k.tulis)});
        ASSERT_TRUE(kunci.ok());
        test::CelahLoop celah;
        QElapsedTimer jam;
        jam.start();
        if (k.cari)
            ASSERT_NO_FATAL_FAILURE(ketikCari(*f, d.cari));
        else
            QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
        bool utuh = true, diam = true, menunggu = false;
        tahan(jam, 5200, [&] {
            utuh = utuh && semuaSel(*f) == sebelum;
            diam = diam && pesan.shown().empty();
            menunggu = menunggu || (f->TxtInformasi->isVisible() && f->TxtInformasi->text() == FormDaftar::kTeksMenunggu);
        });
        EXPECT_TRUE(utuh);
        EXPECT_TRUE(diam) << pesan.texts().join('\n').toStdString();
        EXPECT_TRUE(menunggu);
        EXPECT_TRUE(f->sedangMengisi());
        kunci.lepas();
        celah.lewati();
        ASSERT_NO_FATAL_FAILURE(tungguIsi(*f));
        EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
        EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('\n').toStdString();
        EXPECT_FALSE(f->TxtInformasi->isVisible() && f->TxtInformasi->text() == FormDaftar::kTeksMenunggu);
        const QList<QByteArray> file = kunciSql(*db.conn(), QString::fromLatin1(k.sql));
        EXPECT_EQ(kunciDaftar(*f), file);
        EXPECT_TRUE(file.contains(QByteArray(k.tulis).mid(QByteArray(k.tulis).indexOf("VALUES ('") + 9, 3)));
    }
}

// Kept past the lock's limit: a Refresh says the file is locked, once, and
// leaves the list as it was; the window answered meanwhile.
TEST_F(IrisanTest, ARefreshLockedPastTheLimitSaysSoAndLeavesTheList) {
    const Daftar d = daftarBertahap().at(3);  // the bills
    for (int i = 0; i < kBaris; ++i) ASSERT_NO_FATAL_FAILURE(d.tulis(*db.conn(), i));
    auto f = test::bukaDaftar(d.buat());
    const QStringList sebelum = semuaSel(*f);
    test::TungguKunciUji batas(400);
    test::KunciLain kunci(*db.conn(), {QStringLiteral("DELETE FROM MasterTagihan")});
    ASSERT_TRUE(kunci.ok());
    test::CelahLoop celah;
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(tungguIsi(*f));
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_EQ(pesan.texts(), QStringList{QStringLiteral("Data tidak dapat dibaca dari database.\r\n"
                                                        "File database sedang dikunci oleh program lain")});
    EXPECT_EQ(semuaSel(*f), sebelum);
    kunci.lepas();
}

// Another copy commits every two milliseconds, one landing behind each
// round of the take-in, while the bills register fills in slices: the HTML
// export asked for meanwhile reads the rest and ends while the writes go
// on, and writes the list it shows.
TEST_F(IrisanTest, AnHtmlExportEndsUnderAStreamOfCommits) {
    test::RecordingShell shell;
    const Daftar d = daftarBertahap().at(3);  // the bills
    for (int i = 0; i < kBaris; ++i) ASSERT_NO_FATAL_FAILURE(d.tulis(*db.conn(), i));
    auto f = test::bukaDaftar(d.buat());
    d.semua(*f);
    ASSERT_NO_FATAL_FAILURE(tungguIsi(*f));
    test::PenulisTerus penulis(*db.conn(), [](db::Conn& c, int i) {
        EXPECT_TRUE(c.exec(QStringLiteral("INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, Status, Total) VALUES "
                                          "(?, 'K99', '202401', 'Belum Lunas', '1')"),
                           {QStringLiteral("W%1").arg(i, 6, 10, QLatin1Char('0'))}))
            << c.error().toStdString();
    });
    int putaran = 0;
    f->pengisi().kait.setelahBaca = [&] {
        ++putaran;
        penulis.tungguBerikut();
    };
    f->pengisi().irisan().setBatasIrisan(5);
    f->pengisi().irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
    // Pressed between two commits: the fill stands after its first slice.
    penulis.jeda();
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    penulis.lanjut();
    ASSERT_TRUE(f->model->mengisi());
    // A commit behind the fill's first slice (the event loop still: the
    // fill stays where it is).
    penulis.tungguBerikut();
    QTest::mouseClick(f->CmdEksportHTML, Qt::LeftButton);
    EXPECT_FALSE(penulis.habisWaktu()) << "the export ended only once the writes stopped";
    f->pengisi().kait.setelahBaca = {};
    (void)penulis.berhenti();
    EXPECT_GT(putaran, 0);
    EXPECT_FALSE(f->sedangMengisi());
    ASSERT_EQ(shell.dibuka.size(), 1);
    QFile page(shell.dibuka.at(0));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray isi = page.readAll();
    EXPECT_EQ(isi.count("<tr>"), f->model->rowCount());
    EXPECT_GT(f->model->rowCount(), kBaris);
}

// A new date range asked for in the payments register while another copy
// keeps the file: the read of the range's span waits from the event loop
// as the fill does, the list keeps its rows and says it waits, and once
// the lock goes the range is listed as SQL lists it.
TEST_F(IrisanTest, ANewDateRangeWaitsForAnotherCopysLockWithoutHoldingTheWindow) {
    const Daftar d = daftarBertahap().at(4);  // the payments
    for (int i = 0; i < kBaris; ++i) ASSERT_NO_FATAL_FAILURE(d.tulis(*db.conn(), i));
    std::unique_ptr<FormDaftar> f = test::bukaDaftar(d.buat());
    auto& r = static_cast<payment::CcPembayaranTagihan&>(*f);
    const QStringList sebelum = semuaSel(r);
    test::TungguKunciUji batas(30000);
    test::KunciLain kunci(*db.conn(), {QStringLiteral(
        "INSERT INTO PembayaranTagihan (Faktur, Tanggal, TagihanKode, TotalRekening, TotalTagihan) VALUES ('B92', "
        "'2024-02-12 00:00:00', 'T', '1000', '1500')")});
    ASSERT_TRUE(kunci.ok());
    test::CelahLoop celah;
    r.TxtTanggal1->setDate(QDate(2024, 2, 1));
    QElapsedTimer jam;
    jam.start();
    bool utuh = true, menunggu = false;
    tahan(jam, 1000, [&] {
        utuh = utuh && semuaSel(r) == sebelum;
        menunggu = menunggu || (r.TxtInformasi->isVisible() && r.TxtInformasi->text() == FormDaftar::kTeksMenunggu);
    });
    EXPECT_TRUE(utuh);
    EXPECT_TRUE(menunggu);
    EXPECT_TRUE(r.sedangMengisi());
    kunci.lepas();
    celah.lewati();
    ASSERT_NO_FATAL_FAILURE(tungguIsi(r));
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('\n').toStdString();
    const QList<QByteArray> file = kunciSql(
        *db.conn(), QStringLiteral("SELECT Faktur FROM PembayaranTagihan WHERE Tanggal >= '2024-02-01 00:00:00' AND "
                                   "Tanggal <= '2024-03-31 00:00:00'"));
    EXPECT_TRUE(file.contains("B92"));
    EXPECT_EQ(kunciDaftar(r), file);
}
