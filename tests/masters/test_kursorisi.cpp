// The cursor of a fill in slices without a view: the regions' rows read in
// slices of a few rows through KursorIsi, as the row model reads them, with
// another connection changing order values between two slices.
#include "bantu.h"
#include "core/koneksi.h"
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

// Reads every row through `k` in slices of `n` rows listed, calling
// `antara(irisan)` between two; the codes listed, in order. A row replacing
// the one listed under its rowid (Ambil::Ganti) takes its place out.
QStringList bacaBertahap(KursorIsi& k, int n, const std::function<void(int)>& antara) {
    BlokBaris blok(2);
    std::vector<qint64> rowid;  // of each row of the block
    db::Stmt st = k.lanjutkan();
    for (int irisan = 0;; ++irisan) {
        for (int diambil = 0; diambil < n;) {
            if (!st.next()) {
                QStringList kode;
                for (int r = 0; r < blok.jumlah(); ++r) kode << blok.teks(r, 0);
                return kode;
            }
            const Ambil a = k.ambil(st, true);
            if (a == Ambil::Lewati) continue;
            if (a == Ambil::Ganti) {
                const auto lama = std::find(rowid.begin(), rowid.end(), st.bulat(3));
                EXPECT_NE(lama, rowid.end());
                if (lama != rowid.end()) {
                    blok.hapus(static_cast<int>(lama - rowid.begin()));
                    rowid.erase(lama);
                }
            }
            blok.bacaBaris(st, 0);
            rowid.push_back(st.bulat(3));
            ++diambil;
        }
        k.catatAkhir(st, blok);
        st = db::Stmt();
        antara(irisan);
        st = k.lanjutkan();
    }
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
// read from the statement.
TEST_F(KursorIsiTest, ARowRenamedBetweenSlicesComesOnce) {
    const struct {
        const char* sql;
        int setelah;      // after this slice
        const char* ada;  // listed as (the value it had when read)
    } kasus[] = {
        {"UPDATE MasterWilayah SET Kode = 'X000' WHERE Kode = 'W000'", 0, "W000"},
        {"UPDATE MasterWilayah SET Kode = 'X004' WHERE Kode = 'W004'", 0, "W004"},
        {"UPDATE MasterWilayah SET Kode = 'W0391' WHERE Kode = 'W010'", 2, "W010"},
    };
    for (const bool dariSel : {true, false}) {
        for (const auto& ks : kasus) {
            SCOPED_TRACE(std::string(dariSel ? "from cells: " : "from the statement: ") + ks.sql);
            ASSERT_TRUE(db.conn()->exec("DELETE FROM MasterWilayah"));
            tulis();
            KursorIsi k(lanjutanWilayah(*db.conn(), dariSel), {}, 2);
            const QStringList kode = bacaBertahap(k, 5, [&](int irisan) {
                if (irisan == ks.setelah) ubah(ks.sql);
            });
            EXPECT_EQ(kode.size(), 40) << kode.join(' ').toStdString();
            EXPECT_EQ(kode.count(ks.ada), 1);
        }
    }
}

// A row marked as put in the list otherwise is not listed; one let go is
// listed when the fill comes to it, though it was listed before.
TEST_F(KursorIsiTest, MarkedRowsAreSkippedAndReleasedOnesListed) {
    for (const bool dariSel : {true, false}) {
        SCOPED_TRACE(dariSel ? "from cells" : "from the statement");
        KursorIsi k(lanjutanWilayah(*db.conn(), dariSel), {}, 2);
        const auto rowid = [&](const char* kode) {
            return db.conn()->scalar("SELECT rowid FROM MasterWilayah WHERE Kode = ?", {kode})->toLongLong();
        };
        const QStringList kode = bacaBertahap(k, 5, [&](int irisan) {
            if (irisan != 0) return;
            k.tandai(rowid("W020"));
            // W002 (read) now sorts last: listed again, as a save that
            // moves a row past the rows read leaves it to the fill.
            ubah("UPDATE MasterWilayah SET Kode = 'X002' WHERE Kode = 'W002'");
            k.lepas(rowid("X002"));
        });
        EXPECT_EQ(kode.size(), 40);
        EXPECT_FALSE(kode.contains("W020"));
        EXPECT_EQ(kode.count("W002"), 1);
        EXPECT_EQ(kode.last(), "X002");
        ubah("UPDATE MasterWilayah SET Kode = 'W002' WHERE Kode = 'X002'");
    }
}

// Another program deletes the row of the largest rowid, listed in the
// first slice, and adds one that sorts after the place the fill goes on
// from: SQLite gives it the same rowid. The new row is listed, the deleted
// one is not, and so is every other row once; a row renamed under a
// smaller rowid still comes once, as it was read.
TEST_F(KursorIsiTest, ANewRowTakingADeletedRowsRowidIsListedInItsPlace) {
    const struct {
        const char* nama;
        const char* ubah;  // after the first slice
        QStringList ada, tiada;
    } kasus[] = {
        {"deleted and added", "DELETE FROM MasterWilayah WHERE Kode = 'V000'; "
                              "INSERT INTO MasterWilayah (Kode, Nama) VALUES ('X000', 'Baru')",
         {"X000"}, {"V000"}},
        {"renamed past the fill", "UPDATE MasterWilayah SET Kode = 'X000' WHERE Kode = 'V000'", {"X000"}, {"V000"}},
        {"a smaller rowid renamed", "UPDATE MasterWilayah SET Kode = 'X001' WHERE Kode = 'W001'", {"W001"},
         {"X001"}},
    };
    for (const bool dariSel : {true, false}) {
        for (const auto& ks : kasus) {
            SCOPED_TRACE(std::string(dariSel ? "from cells: " : "from the statement: ") + ks.nama);
            ASSERT_TRUE(db.conn()->exec("DELETE FROM MasterWilayah"));
            for (int i = 0; i < 39; ++i) db.wilayah(QStringLiteral("W%1").arg(i, 3, 10, QChar('0')), "Wilayah");
            db.wilayah("V000", "Lama");  // rowid 40, listed first
            const auto rowidV = db.conn()->scalar("SELECT rowid FROM MasterWilayah WHERE Kode = 'V000'");
            ASSERT_TRUE(rowidV && rowidV->toLongLong() == 40);
            KursorIsi k(lanjutanWilayah(*db.conn(), dariSel), {}, 2);
            const QStringList kode = bacaBertahap(k, 5, [&](int irisan) {
                if (irisan != 0) return;
                for (const QString& q : QString::fromUtf8(ks.ubah).split(QStringLiteral("; "))) ubah(q);
            });
            QStringList file;
            const db::RecordSet rs = db.conn()->query("SELECT Kode FROM MasterWilayah ORDER BY Kode");
            for (int i = 0; i < rs.jumlah(); ++i) file << rs.nilai(i, 0).toString();
            EXPECT_EQ(kode.size(), 40) << kode.join(' ').toStdString();
            for (const QString& a : ks.ada) EXPECT_EQ(kode.count(a), 1) << a.toStdString();
            for (const QString& t : ks.tiada) EXPECT_FALSE(kode.contains(t)) << t.toStdString();
            if (ks.ada.first().startsWith('X')) {
                QStringList urut = kode;
                urut.sort();
                EXPECT_EQ(urut, file);
            }
        }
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
