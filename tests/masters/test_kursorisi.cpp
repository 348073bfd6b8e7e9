// The cursor of a fill in slices without a view: the regions' rows read in
// slices of a few rows through KursorIsi, as the row model reads them, with
// another connection changing order values between two slices.
#include "bantu.h"
#include "tunggu.h"
#include "core/koneksi.h"
#include "masters/families/irisanisi.h"
#include "masters/families/kursorisi.h"
#include "masters/families/modelbaris.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace vandrel;
using namespace vandrel::masters;
using vandrel::test::DbMaster;

namespace {

// Statements over MasterWilayah: Kode, Nama, then the order value (Kode)
// and the rowid, going on after `dari`.
Lanjutan lanjutanWilayah(db::Conn& c, bool dariSel) {
    Lanjutan l;
    l.kunci = 1;
    if (dariSel) l.selKunci = {0};
    l.buat = [&c](const TitikLanjut& dari) {
        QString syarat;
        QVariantList p;
        if (!dari.nilai.isEmpty()) {
            QByteArray dibaca(",");
            for (const qint64 r : dari.dibaca) dibaca += QByteArray::number(r) + ',';
            syarat = "WHERE Kode > ? OR (Kode = ? AND instr(?, ',' || rowid || ',') = 0)";
            p << dari.nilai.at(0) << dari.nilai.at(0) << QString::fromLatin1(dibaca);
        }
        db::Stmt st = c.prepare("SELECT Kode, Nama, Kode, rowid FROM MasterWilayah " + syarat + " ORDER BY Kode, rowid");
        EXPECT_TRUE(st.ok() && st.bindSemua(p)) << c.error().toStdString();
        return st;
    };
    return l;
}

// The rows listed, as the row model keeps them while it fills: the codes
// and the rowid of each.
struct Tertulis {
    BlokBaris blok{2};
    std::vector<qint64> rowid;
    // Puts a row at `ke` (a save shown in place).
    void sisip(int ke, const QString& kode, qint64 r) {
        blok.mulaiBaris(0);
        blok.tambahSel(kode);
        blok.tambahSel(QString());
        blok.pindahTerakhir(ke);
        rowid.insert(rowid.begin() + ke, r);
    }
    QStringList kode() const {
        QStringList k;
        for (int r = 0; r < blok.jumlah(); ++r) k << blok.teks(r, 0);
        return k;
    }
};

// Reads every row through `k` in slices of `n` rows, calling
// `antara(irisan, rows)` between two; the codes listed, in order. A row
// replacing the one listed under its rowid (Ambil::Ganti) takes that one
// out, when there is one.
QStringList bacaBertahap(KursorIsi& k, int n, const std::function<void(int, Tertulis&)>& antara) {
    Tertulis t;
    db::Stmt st = k.lanjutkan();
    for (int irisan = 0;; ++irisan) {
        for (int diambil = 0; diambil < n; ++diambil) {
            if (!st.next()) return t.kode();
            const Ambil a = k.ambil(st, true);
            EXPECT_EQ(k.rowid(), st.bulat(3));
            const auto lama = std::find(t.rowid.begin(), t.rowid.end(), st.bulat(3));
            // Listed before exactly when the cursor says so.
            EXPECT_EQ(a == Ambil::Ganti, lama != t.rowid.end());
            if (lama != t.rowid.end()) {
                t.blok.hapus(static_cast<int>(lama - t.rowid.begin()));
                t.rowid.erase(lama);
            }
            t.blok.bacaBaris(st, 0);
            t.rowid.push_back(st.bulat(3));
        }
        k.catatAkhir(st, t.blok, t.rowid);
        st = db::Stmt();
        antara(irisan, t);
        st = k.lanjutkan();
    }
}

// The codes in the file, in the list's order.
QStringList kodeFile(db::Conn& c) {
    QStringList kode;
    const db::RecordSet rs = c.query("SELECT Kode FROM MasterWilayah ORDER BY Kode, rowid");
    for (int i = 0; i < rs.jumlah(); ++i) kode << rs.nilai(i, 0).toString();
    return kode;
}

class KursorIsiTest : public ::testing::Test {
protected:
    void SetUp() override {
        tulis();
        ASSERT_TRUE(lain.buka(db.path, BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or("")));
    }
    // Forty regions W000 … W039.
    void tulis() {
        for (int i = 0; i < 40; ++i) db.wilayah(QStringLiteral("W%1").arg(i, 3, 10, QChar('0')), "Wilayah");
    }
    DbMaster db;
    db::Conn lain;  // another program's connection on the same file
    void ubah(const QString& sql) { ASSERT_TRUE(lain.exec(sql)) << lain.error().toStdString(); }
};

}  // namespace

// Another program renames a row read to sort after the place the fill goes
// on from (the first row read, the row a slice ended on, a row of a later
// slice): each row comes once, the order values compared from the cells or
// read from the statement. It is listed at its new place, as it is now.
TEST_F(KursorIsiTest, ARowRenamedBetweenSlicesComesOnce) {
    const struct {
        const char* sql;
        int setelah;      // after this slice
        const char* ada;  // listed as (its value now)
    } kasus[] = {
        {"UPDATE MasterWilayah SET Kode = 'X000' WHERE Kode = 'W000'", 0, "X000"},
        {"UPDATE MasterWilayah SET Kode = 'X004' WHERE Kode = 'W004'", 0, "X004"},
        {"UPDATE MasterWilayah SET Kode = 'W0391' WHERE Kode = 'W010'", 2, "W0391"},
    };
    for (const bool dariSel : {true, false}) {
        for (const auto& ks : kasus) {
            SCOPED_TRACE(std::string(dariSel ? "from cells: " : "from the statement: ") + ks.sql);
            ASSERT_TRUE(db.conn()->exec("DELETE FROM MasterWilayah"));
            tulis();
            KursorIsi k(lanjutanWilayah(*db.conn(), dariSel), {}, 2);
            const QStringList kode = bacaBertahap(k, 5, [&](int irisan, Tertulis&) {
                if (irisan == ks.setelah) ubah(ks.sql);
            });
            EXPECT_EQ(kode.size(), 40) << kode.join(' ').toStdString();
            EXPECT_EQ(kode.count(ks.ada), 1);
            EXPECT_EQ(kode, kodeFile(*db.conn()));
        }
    }
}

// A row a save puts among the rows read (shown in place) is marked: when
// another program then moves it past the fill, the fill meets it and it
// replaces itself. A row a save moves past the rows read leaves the list
// and is let go: the fill lists it when it comes to it, though it was
// listed before. The list equals the file.
TEST_F(KursorIsiTest, MarkedRowsAreReplacedAndReleasedOnesListed) {
    for (const bool dariSel : {true, false}) {
        SCOPED_TRACE(dariSel ? "from cells" : "from the statement");
        ASSERT_TRUE(db.conn()->exec("DELETE FROM MasterWilayah"));
        tulis();
        KursorIsi k(lanjutanWilayah(*db.conn(), dariSel), {}, 2);
        const auto rowid = [&](const char* kode) {
            return db.conn()->scalar("SELECT rowid FROM MasterWilayah WHERE Kode = ?", {kode})->toLongLong();
        };
        const QStringList kode = bacaBertahap(k, 5, [&](int irisan, Tertulis& t) {
            if (irisan != 0) return;
            // Saved as W0015: shown in place after W001.
            ASSERT_TRUE(db.conn()->exec("UPDATE MasterWilayah SET Kode = 'W0015' WHERE Kode = 'W020'"));
            t.sisip(2, "W0015", rowid("W0015"));
            k.tandai(rowid("W0015"));
            ubah("UPDATE MasterWilayah SET Kode = 'X020' WHERE Kode = 'W0015'");
            // W002 (read) saved as X002: out of the rows read.
            ASSERT_TRUE(db.conn()->exec("UPDATE MasterWilayah SET Kode = 'X002' WHERE Kode = 'W002'"));
            const auto w002 = t.kode().indexOf("W002");
            ASSERT_GE(w002, 0);
            t.blok.hapus(static_cast<int>(w002));
            t.rowid.erase(t.rowid.begin() + w002);
            k.lepas(rowid("X002"));
        });
        EXPECT_EQ(kode, kodeFile(*db.conn()));
        EXPECT_EQ(kode.size(), 40);
    }
}

// Another program deletes rows the fill listed (the newest ones, or one of
// an earlier slice than the last) and adds rows that sort after the place
// the fill goes on from: SQLite gives them the deleted rows' rowids. Or it
// renames a listed row past the fill. The list equals the file: every new
// row listed, no deleted one whose rowid a new row took, a renamed row once
// as it is now, and every other row once. (A row deleted behind the fill
// whose rowid no row took stays listed: the fill never comes to it again.)
TEST_F(KursorIsiTest, ANewRowTakingADeletedRowsRowidIsListedInItsPlace) {
    const struct {
        const char* nama;
        QStringList baru;  // written after the W rows: the largest rowids, up to 40
        int setelah;       // after this slice
        const char* ubah;
        QStringList tetap = {};  // deleted behind the fill, rowids not taken: they sort first
    } kasus[] = {
        {"deleted and added", {"V000"}, 0,
         "DELETE FROM MasterWilayah WHERE Kode = 'V000'; "
         "INSERT INTO MasterWilayah (Kode, Nama) VALUES ('X000', 'Baru')"},
        {"renamed past the fill", {"V000"}, 0, "UPDATE MasterWilayah SET Kode = 'X000' WHERE Kode = 'V000'"},
        {"a smaller rowid renamed", {"V000"}, 0, "UPDATE MasterWilayah SET Kode = 'X001' WHERE Kode = 'W001'"},
        {"the two newest deleted, two added", {"V000", "V001"}, 0,
         "DELETE FROM MasterWilayah WHERE Kode IN ('V000', 'V001'); "
         "INSERT INTO MasterWilayah (Kode, Nama) VALUES ('X000', 'Baru'); "
         "INSERT INTO MasterWilayah (Kode, Nama) VALUES ('X001', 'Baru')"},
        {"the three newest deleted, one added", {"V000", "V001", "V002"}, 0,
         "DELETE FROM MasterWilayah WHERE Kode LIKE 'V%'; "
         "INSERT INTO MasterWilayah (Kode, Nama) VALUES ('X000', 'Baru')",
         {"V001", "V002"}},
        // V000 (rowid 39) is listed in the first slice, W0071 (40) in the
        // second: the new rows take 39 and 40.
        {"a rowid of an earlier slice taken", {"V000", "W0071"}, 1,
         "DELETE FROM MasterWilayah WHERE Kode IN ('V000', 'W0071'); "
         "INSERT INTO MasterWilayah (Kode, Nama) VALUES ('X000', 'Baru'); "
         "INSERT INTO MasterWilayah (Kode, Nama) VALUES ('X001', 'Baru')"},
    };
    for (const bool dariSel : {true, false}) {
        for (const auto& ks : kasus) {
            SCOPED_TRACE(std::string(dariSel ? "from cells: " : "from the statement: ") + ks.nama);
            ASSERT_TRUE(db.conn()->exec("DELETE FROM MasterWilayah"));
            const int w = 40 - static_cast<int>(ks.baru.size());
            for (int i = 0; i < w; ++i) db.wilayah(QStringLiteral("W%1").arg(i, 3, 10, QChar('0')), "Wilayah");
            for (const QString& b : ks.baru) db.wilayah(b, "Lama");
            const auto maks = db.conn()->scalar("SELECT max(rowid) FROM MasterWilayah");
            ASSERT_TRUE(maks && maks->toLongLong() == 40);
            KursorIsi k(lanjutanWilayah(*db.conn(), dariSel), {}, 2);
            const QStringList kode = bacaBertahap(k, 5, [&](int irisan, Tertulis&) {
                if (irisan != ks.setelah) return;
                for (const QString& q : QString::fromUtf8(ks.ubah).split(QStringLiteral("; "))) ubah(q);
                // Every row under a rowid the fill may have listed.
                const auto m = lain.scalar("SELECT max(rowid) FROM MasterWilayah");
                ASSERT_TRUE(m && m->toLongLong() <= 40);
            });
            EXPECT_EQ(kode, ks.tetap + kodeFile(*db.conn()));
        }
    }
}

// The row model: a save shown in place while the fill runs, of a row that
// took the rowid of a listed row another program deleted (a model told the
// rowid of the row it puts in): the row listed under that rowid leaves, and
// once the fill is over the list equals the file.
TEST_F(KursorIsiTest, ASaveShownInPlaceReplacesTheRowListedUnderItsRowid) {
    ASSERT_TRUE(db.conn()->exec("DELETE FROM MasterWilayah"));
    for (int i = 0; i < 39; ++i) db.wilayah(QStringLiteral("W%1").arg(i, 3, 10, QChar('0')), "Wilayah");
    db.wilayah("V000", "Lama");  // rowid 40, listed first
    ModelBaris m;
    m.setJudul({"Kode", "Nama"});
    IrisanIsi isi(m);
    isi.setBatasIrisan(5);
    isi.setLamaIrisan(test::kWaktuTakTerbatasMs);
    const Lanjutan l = lanjutanWilayah(*db.conn(), true);
    ASSERT_TRUE(isi.mulai(l.buat({}), {}, nullptr, 0, l));
    ASSERT_TRUE(m.mengisi());
    ASSERT_EQ(m.teks(0, 0), "V000");
    ubah("DELETE FROM MasterWilayah WHERE Kode = 'V000'");
    ASSERT_TRUE(db.conn()->exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W0015', 'Baru')"));
    ASSERT_EQ(db.conn()->lastInsertRowid(), 40);
    BlokBaris baru(2);
    baru.mulaiBaris(0);
    baru.tambahSel(QStringLiteral("W0015"));
    baru.tambahSel(QStringLiteral("Baru"));
    EXPECT_EQ(m.gantiBaris(-1, baru, 0, -1, 40), 2);
    ASSERT_TRUE(test::TungguIsi(m));
    QStringList kode;
    for (int r = 0; r < m.rowCount(); ++r) kode << m.teks(r, 0);
    EXPECT_EQ(kode, kodeFile(*db.conn()));
}

// The row model's sums after rows removed, replaced or put in one at a time
// are the plain sums over the rows as they then stand, whatever the values:
// whole ones (followed row by row: a long list is not summed again for each
// row another connection changed), and with a fraction, a number written
// otherwise or a text among them (summed again).
TEST(ModelBarisJumlah, TheSumsOfRowsChangedOneAtATimeAreThePlainSums) {
    struct Kasus {
        const char* nama;
        std::vector<const char*> nilai;  // the amounts of rows K00, K01, ...
    };
    const Kasus kasus[] = {
        {"whole", {"100", "-250", "3000000000", "0", "17", "8e2", "", "5"}},
        {"halves", {"0.5", "1.5", "2.5", "100", "-0.5", "3"}},
        {"texts", {"abc", "12", "1,5", "99", "-", "7"}},
    };
    auto baris = [](const QString& kode, const char* nilai) {
        BlokBaris b(2);
        b.mulaiBaris(0);
        b.tambahSel(kode);
        b.tambahSel(QString::fromUtf8(nilai));
        return b;
    };
    for (const Kasus& k : kasus) {
        ModelBaris m;
        m.setJudul({"Kode", "Jumlah"});
        m.setKolomJumlah({1});
        BlokBaris b(2);
        for (std::size_t i = 0; i < k.nilai.size(); ++i) {
            b.mulaiBaris(static_cast<int>(i) + 1);
            b.tambahSel(QStringLiteral("K%1").arg(i, 2, 10, QChar('0')));
            b.tambahSel(QString::fromUtf8(k.nilai[i]));
        }
        m.setBlok(std::move(b));
        auto periksa = [&](const char* saat) {
            EXPECT_EQ(m.jumlahKolom(1), m.blok().jumlahKolom(1)) << k.nama << ": " << saat;
        };
        periksa("filled");
        m.hapusBaris(1);
        periksa("a row removed");
        (void)m.gantiBaris(0, baris("K03", "41"), 0);
        periksa("a row replaced");
        (void)m.gantiBaris(-1, baris("K05", "-7"), 0);
        periksa("a whole row put in");
        (void)m.gantiBaris(-1, baris("K99", "2.5"), 0);
        periksa("a row with a fraction put in");
        m.hapusBaris(m.rowCount() - 1);
        periksa("that row removed");
        (void)m.gantiBaris(2, baris("K00", "1e3"), 0);
        periksa("a row replaced by one written otherwise");
        while (m.rowCount() > 0) {
            m.hapusBaris(0);
            periksa("the first row removed");
        }
        EXPECT_EQ(m.jumlahKolom(1), 0) << k.nama;
    }
}

// The bits take pages as rowids reach them: never more than 16 MiB (and
// the page table), wherever the rowids fall below the bound.
TEST(HimpunanRowidTest, TheBitsTakeAtMost16MiB) {
    constexpr qint64 kMiB = qint64{1} << 20;
    HimpunanRowid h;
    EXPECT_EQ(h.baitBit(), 0);
    h.tambah(5);
    EXPECT_LE(h.baitBit(), 65 * 1024);
    // Rowids rising by steps, as a growing table's come: at every size the
    // bits held stay within the pages reached.
    for (qint64 r = 0; r < HimpunanRowid::kBatasBit; r += 1000003) {
        h.tambah(r);
        const qint64 halaman = r / (qint64{1} << HimpunanRowid::kBitHalaman) + 1;
        EXPECT_LE(h.baitBit(), halaman * 64 * 1024 + 4096) << r;
    }
    h.tambah(HimpunanRowid::kBatasBit - 1);
    EXPECT_LE(h.baitBit(), 16 * kMiB + 4096);
    EXPECT_TRUE(h.ada(HimpunanRowid::kBatasBit - 1));
    EXPECT_TRUE(h.ada(5));
}

TEST(HimpunanRowidTest, HoldsEachRowidAddedUntilRemoved) {
    const qint64 batas = HimpunanRowid::kBatasBit;
    const qint64 rowid[] = {0, 1, 63, 64, 65, 1000, batas - 1, batas, batas + 1, -1, -(qint64{1} << 40),
                            std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    HimpunanRowid h;
    for (const qint64 r : rowid) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(h.ada(r));
        h.tambah(r);
        EXPECT_TRUE(h.ada(r));
    }
    for (const qint64 r : rowid) EXPECT_TRUE(h.ada(r)) << r;
    for (const qint64 r : {2, 62, 66, 999}) EXPECT_FALSE(h.ada(r)) << r;
    for (const qint64 r : rowid) {
        h.hapus(r);
        EXPECT_FALSE(h.ada(r)) << r;
    }
}
