// The list family's data side without widgets (one-row save and delete, the
// compact rows and their order), the update of one row after a save compared
// with a full fill, and a list whose read fails.
#include "bantu.h"
#include "core/koneksi.h"
#include "masters/families/datadaftar.h"
#include "masters/families/formdaftar.h"
#include "masters/families/modelbaris.h"
#include "masters/regions/wilayah.h"

#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

#include <random>

using namespace vandrel;
using namespace vandrel::masters;
using vandrel::test::DbMaster;

namespace {

PermintaanSimpan wilayah(const QString& kode, const QString& nama, const QString& kunciAsal = {}) {
    PermintaanSimpan p;
    p.tabel = QStringLiteral("MasterWilayah");
    p.ubah = !kunciAsal.isEmpty();
    p.kunciAsal = kunciAsal;
    p.isian = {{QStringLiteral("Kode"), kode}, {QStringLiteral("Nama"), nama}};
    p.wajib = {QStringLiteral("Kode"), QStringLiteral("Nama")};
    return p;
}

// The rows of a list as "No|cell|cell" texts; without the number when
// `nomor` is false.
QStringList barisDaftar(const FormDaftar& f, bool nomor = true) {
    QStringList out;
    for (const QStringList& b : f.model->baris()) out << (nomor ? b : b.mid(1)).join('|');
    return out;
}

QStringList isiTabel(const DbMaster& db) {
    return db.kolom(QStringLiteral("SELECT Kode || '/' || Nama FROM MasterWilayah ORDER BY Kode"));
}

}  // namespace

class DataDaftarTest : public ::testing::Test {
protected:
    DbMaster db;
    test::ScriptedPesan pesan;
    db::Conn& c() { return *db.conn(); }
};

TEST_F(DataDaftarTest, SimpanTambahDanUbah) {
    const HasilSimpanBaris t = simpanBarisDaftar(c(), wilayah("R01", "Utara"));
    EXPECT_EQ(t.status, StatusSimpan::Tersimpan);
    EXPECT_EQ(isiTabel(db), QStringList{"R01/Utara"});
    const HasilSimpanBaris u = simpanBarisDaftar(c(), wilayah("R02", "Selatan", "R01"));
    EXPECT_EQ(u.status, StatusSimpan::Tersimpan);
    EXPECT_EQ(u.rowid, t.rowid);
    EXPECT_EQ(isiTabel(db), QStringList{"R02/Selatan"});
    EXPECT_FALSE(c().dalamTransaksi());
}

TEST_F(DataDaftarTest, PenolakanTidakMenulisApaPun) {
    db.wilayah("R01", "Utara");
    struct Kasus {
        const char* nama;
        PermintaanSimpan p;
        StatusSimpan status;
        const char* kolom;
    };
    const QString panjang(251, QLatin1Char('x'));
    const std::vector<Kasus> kasus = {
        {"kodeKosong", wilayah("", "Barat"), StatusSimpan::Kosong, "Kode"},
        {"namaKosong", wilayah("R09", ""), StatusSimpan::Kosong, "Nama"},
        {"terlaluPanjang", wilayah("R09", panjang), StatusSimpan::TerlaluPanjang, "Nama"},
        // The code compares without regard to case.
        {"kodeDipakai", wilayah("r01", "Barat"), StatusSimpan::KodeDipakai, "Kode"},
        {"barisHilang", wilayah("R09", "Barat", "R77"), StatusSimpan::BarisHilang, ""},
    };
    for (const Kasus& k : kasus) {
        const HasilSimpanBaris h = simpanBarisDaftar(c(), k.p);
        EXPECT_EQ(h.status, k.status) << k.nama;
        EXPECT_EQ(h.kolom, QString::fromLatin1(k.kolom)) << k.nama;
        EXPECT_EQ(isiTabel(db), QStringList{"R01/Utara"}) << k.nama;
    }
}

TEST_F(DataDaftarTest, PenolakanDatabaseDibatalkanDenganAlasan) {
    db.wilayah("R01", "Utara");
    ASSERT_TRUE(c().exec(QStringLiteral(
        "CREATE TRIGGER tolak AFTER UPDATE ON MasterWilayah BEGIN "
        "SELECT RAISE(ABORT, 'ditolak pemicu'); END")));
    ASSERT_TRUE(c().exec(QStringLiteral(
        "CREATE TRIGGER tolak2 AFTER INSERT ON MasterWilayah WHEN NEW.Kode = 'R03' BEGIN "
        "SELECT RAISE(ABORT, 'ditolak pemicu'); END")));
    for (const PermintaanSimpan& p : {wilayah("R02", "Baru", "R01"), wilayah("R03", "Baru")}) {
        const HasilSimpanBaris h = simpanBarisDaftar(c(), p);
        EXPECT_EQ(h.status, StatusSimpan::Gagal);
        EXPECT_TRUE(h.alasan.contains(QStringLiteral("ditolak pemicu"))) << h.alasan.toStdString();
        EXPECT_EQ(isiTabel(db), QStringList{"R01/Utara"});
        EXPECT_FALSE(c().dalamTransaksi());
    }
}

TEST_F(DataDaftarTest, Hapus) {
    db.wilayah("R01", "Utara");
    db.wilayah("R02", "Selatan");
    EXPECT_EQ(hapusBarisDaftar(c(), "MasterWilayah", "Kode", "R01").status, StatusHapus::Terhapus);
    EXPECT_EQ(hapusBarisDaftar(c(), "MasterWilayah", "Kode", "R01").status, StatusHapus::TidakAda);
    EXPECT_EQ(isiTabel(db), QStringList{"R02/Selatan"});
    EXPECT_EQ(hapusBarisDaftar(c(), "TidakAda", "Kode", "R02").status, StatusHapus::Gagal);
}

TEST_F(DataDaftarTest, KueriDariKolom) {
    AnggotaDaftar a;
    a.tabel = QStringLiteral("MasterTagihan");
    a.kolomKunci = QStringLiteral("Faktur");
    a.kolomIsi = QStringLiteral("Kode");
    a.urutan = QStringLiteral("Faktur");
    KolomDaftar nama{QStringLiteral("Nama"), 2000,
                     QStringLiteral("(SELECT Nama FROM MasterPelanggan p WHERE p.Kode = "
                                    "MasterTagihan.Kode)")};
    nama.dieksport = false;
    KolomDaftar total = kolomTabel(QStringLiteral("Total"));
    total.dicari = false;
    total.eksport = JenisEksport::Angka;
    a.kolom = {kolomNomor(), kolomTabel(QStringLiteral("Faktur")), nama, total};
    EXPECT_EQ(sqlIsi(a, QStringLiteral(" AND \"Status\" = ?")),
              "SELECT \"Faktur\", " + nama.sql + ", \"Total\" FROM \"MasterTagihan\" WHERE "
              "\"Kode\" <> '' AND \"Status\" = ? ORDER BY \"Faktur\"");
    EXPECT_EQ(sqlPencarian(a), "SELECT \"Faktur\", " + nama.sql + ", \"Total\" FROM "
              "\"MasterTagihan\" WHERE printf('%s%s', \"Faktur\", " + nama.sql +
              ") LIKE '%' || ? || '%' ORDER BY \"Faktur\"");
    EXPECT_EQ(sqlEksport(a), QStringLiteral("SELECT \"Faktur\", \"Total\" FROM \"MasterTagihan\" "
                                            "WHERE \"Kode\" <> '' ORDER BY \"Faktur\""));
    EXPECT_EQ(selKunci(a), 0);
    EXPECT_EQ(selUrut(a), 0);
    EXPECT_EQ(judulDaftar(a), (QStringList{"No", "Faktur", "Nama", "Total"}));
    // The statements are valid SQL on the real tables.
    for (const QString& sql : {sqlIsi(a), sqlPencarian(a), sqlEksport(a), sqlBarisIsi(a)})
        EXPECT_TRUE(c().prepare(sql).ok()) << sql.toStdString();
}

TEST(BlokBaris, UrutanNocaseSepertiDatabase) {
    struct Kasus {
        const char* a;
        const char* b;
        int hasil;
    };
    const Kasus kasus[] = {{"abc", "ABC", 0}, {"a", "B", -1}, {"_", "a", -1}, {"Z", "_", 1},
                           {"ab", "abc", -1}, {"é", "z", 1},  {"", "", 0},    {"É", "é", -1}};
    for (const Kasus& k : kasus)
        EXPECT_EQ(bandingNocase(k.a, k.b), k.hasil) << k.a << " " << k.b;
}

TEST_F(DataDaftarTest, ModelBarisBerdiriSendiri) {
    db.wilayah("R02", "Selatan");
    db.wilayah("R01", QVariant());
    ModelBaris m;
    m.setJudul({"Kode", "Nama"});
    db::Stmt st = c().prepare(QStringLiteral("SELECT Kode, Nama FROM MasterWilayah ORDER BY Kode"));
    ASSERT_TRUE(m.isiDariStmt(st));
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "R01");
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), "");
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "Selatan");
    db::Stmt rusak = c().prepare(QStringLiteral("SELECT Kode FROM TabelTidakAda"));
    QString alasan;
    EXPECT_FALSE(m.isiDariStmt(rusak, &alasan));
    EXPECT_FALSE(alasan.isEmpty());
    EXPECT_EQ(m.rowCount(), 2);
}

TEST_F(DataDaftarTest, PembaruanSatuBarisSamaDenganIsiUlang) {
    std::mt19937 acak(20260305);
    auto kodeAcak = [&] {
        static const char huruf[] = "aAbBzZ_09é";
        QString k = QStringLiteral("K");
        for (int i = 0; i < 3; ++i) {
            const auto x = std::uniform_int_distribution<int>(0, 9)(acak);
            k += QString::fromUtf8(huruf + (x == 9 ? 9 : x), x == 9 ? 2 : 1);
        }
        return k;
    };
    {
        db::Transaksi t(c());
        for (int i = 0; i < 300; ++i)
            simpanBarisDaftar(c(), wilayah(kodeAcak() + QString::number(i), QString::number(i)));
        ASSERT_TRUE(t.commit());
    }
    auto f = test::bukaDaftar(BuatAbMasterWilayah());
    for (int langkah = 0; langkah < 120; ++langkah) {
        const int n = f->model->rowCount();
        const int r = std::uniform_int_distribution<int>(0, n - 1)(acak);
        const QString kunci = f->model->teks(r, 1);
        const int jenis = std::uniform_int_distribution<int>(0, 2)(acak);
        if (jenis == 0) {
            const HasilSimpanBaris h = simpanBarisDaftar(c(), wilayah(kodeAcak(), "baru"));
            if (h.status == StatusSimpan::Tersimpan) f->perbaruiBaris({}, h.rowid);
        } else if (jenis == 1) {
            const HasilSimpanBaris h = simpanBarisDaftar(
                c(), wilayah(kodeAcak(), "ubah" + QString::number(langkah), kunci));
            if (h.status == StatusSimpan::Tersimpan) f->perbaruiBaris(kunci, h.rowid);
        } else if (n > 1) {
            ASSERT_EQ(hapusBarisDaftar(c(), "MasterWilayah", "Kode", kunci).status,
                      StatusHapus::Terhapus);
            f->model->hapusBaris(r);
        }
        // A delete removes the row and keeps the other numbers, as before;
        // a save numbers the rows anew as a fill does.
        const bool nomor = jenis != 2;
        const QStringList sebagian = barisDaftar(*f, nomor);
        f->IsiLV1();
        ASSERT_EQ(sebagian.join('\n').toStdString(), barisDaftar(*f, nomor).join('\n').toStdString())
            << "langkah " << langkah << " jenis " << jenis;
    }
    EXPECT_TRUE(pesan.shown().empty());
}

TEST_F(DataDaftarTest, PembaruanSaatPencarianMengisiUlang) {
    db.wilayah("R01", "Utara");
    db.wilayah("R02", "Selatan");
    auto f = test::bukaDaftar(BuatAbMasterWilayah());
    f->TxtCari->setText(QStringLiteral("Utara"));
    f->Pencarian();
    ASSERT_EQ(f->model->rowCount(), 1);
    const HasilSimpanBaris h = simpanBarisDaftar(c(), wilayah("R00", "Barat"));
    f->perbaruiBaris({}, h.rowid);
    EXPECT_EQ(f->model->rowCount(), 3);
}

TEST_F(DataDaftarTest, BacaanGagalMemberiAlasanDanMenyimpanDaftar) {
    db.wilayah("R01", "Utara");
    auto f = test::bukaDaftar(BuatAbMasterWilayah());
    ASSERT_EQ(f->model->rowCount(), 1);

    // Another program holds the file locked.
    db::Conn lain;
    ASSERT_TRUE(lain.buka(db.path, BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or("")))
        << lain.error().toStdString();
    ASSERT_TRUE(lain.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(lain.exec(QStringLiteral("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('R02', 'x')")));
    f->IsiLV1();
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.startsWith("Data tidak dapat dibaca dari database.\r\n"));
    EXPECT_GT(pesan.last().teks.size(), 40) << pesan.last().teks.toStdString();
    EXPECT_EQ(f->model->rowCount(), 1);
    EXPECT_EQ(f->model->teks(0, 1), "R01");
    ASSERT_TRUE(lain.exec(QStringLiteral("ROLLBACK")));

    // A query that fails: the table is gone.
    ASSERT_TRUE(c().exec(QStringLiteral("ALTER TABLE MasterWilayah RENAME TO Lama")));
    f->Pencarian();
    ASSERT_EQ(pesan.shown().size(), 2u);
    EXPECT_TRUE(pesan.last().teks.contains("MasterWilayah")) << pesan.last().teks.toStdString();
    EXPECT_EQ(f->model->teks(0, 1), "R01");
}
