// The list family's data side without widgets (one-row save and delete),
// the update of one row after a save compared with a full fill, and a list
// whose read fails.
#include "bantu.h"
#include "klikbaris.h"
#include "tunggu.h"
#include "core/koneksi.h"
#include "masters/families/datadaftar.h"
#include "masters/families/formdaftar.h"
#include "masters/families/formisian.h"
#include "masters/families/irisanisi.h"
#include "masters/families/modelbaris.h"
#include "masters/regions/wilayah.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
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

// The rows of a list as "No|cell|cell" texts, once its fill or search is
// over; without the number when `nomor` is false.
QStringList barisDaftar(const FormDaftar& f, bool nomor = true) {
    EXPECT_TRUE(test::TungguIsi(f));
    QStringList out;
    for (const QStringList& b : f.model->baris()) out << (nomor ? b : b.mid(1)).join('|');
    return out;
}

QStringList kolomModel(const FormDaftar* f, int col) {
    EXPECT_TRUE(test::TungguIsi(*f));
    QStringList out;
    for (int r = 0; r < f->model->rowCount(); ++r) out << f->model->teks(r, col);
    return out;
}

QStringList isiTabel(const DbMaster& db) {
    return db.kolom(QStringLiteral("SELECT Kode || '/' || Nama FROM MasterWilayah ORDER BY Kode"));
}

// The request with the column's box taken as a box of a number.
PermintaanSimpan denganAngka(PermintaanSimpan p, const QString& kolom) {
    for (IsianKolom& i : p.isian)
        if (i.kolom == kolom) i.angka = true;
    return p;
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
    EXPECT_EQ(t.status, StatusSimpanBaris::Tersimpan);
    EXPECT_EQ(isiTabel(db), QStringList{"R01/Utara"});
    const HasilSimpanBaris u = simpanBarisDaftar(c(), wilayah("R02", "Selatan", "R01"));
    EXPECT_EQ(u.status, StatusSimpanBaris::Tersimpan);
    EXPECT_EQ(u.rowid, t.rowid);
    EXPECT_EQ(isiTabel(db), QStringList{"R02/Selatan"});
    EXPECT_FALSE(c().dalamTransaksi());
}

TEST_F(DataDaftarTest, PenolakanTidakMenulisApaPun) {
    db.wilayah("R01", "Utara");
    struct Kasus {
        const char* nama;
        PermintaanSimpan p;
        StatusSimpanBaris status;
        const char* kolom;
    };
    const QString panjang(251, QLatin1Char('x'));
    const std::vector<Kasus> kasus = {
        {"kodeKosong", wilayah("", "Barat"), StatusSimpanBaris::Kosong, "Kode"},
        {"namaKosong", wilayah("R09", ""), StatusSimpanBaris::Kosong, "Nama"},
        {"terlaluPanjang", wilayah("R09", panjang), StatusSimpanBaris::TerlaluPanjang, "Nama"},
        // The code compares without regard to case.
        {"kodeDipakai", wilayah("r01", "Barat"), StatusSimpanBaris::KodeDipakai, "Kode"},
        {"barisHilang", wilayah("R09", "Barat", "R77"), StatusSimpanBaris::BarisHilang, ""},
        // A column of a number holds a text that is none.
        {"bukanAngka", denganAngka(wilayah("R09", "Barat"), "Nama"), StatusSimpanBaris::BukanAngka, "Nama"},
    };
    for (const Kasus& k : kasus) {
        const HasilSimpanBaris h = simpanBarisDaftar(c(), k.p);
        EXPECT_EQ(h.status, k.status) << k.nama;
        EXPECT_EQ(h.kolom, QString::fromLatin1(k.kolom)) << k.nama;
        EXPECT_EQ(isiTabel(db), QStringList{"R01/Utara"}) << k.nama;
    }
}

// A save refused before it writes (a code already used, the row gone)
// leaves the connection's search copy warm: the next search reads no row
// into it; a save that writes one row costs the next search that row.
TEST_F(DataDaftarTest, PenolakanMembiarkanSalinanCariTetapHangat) {
    {
        db::Transaksi t(c());
        for (int i = 1; i <= 300; ++i)
            ASSERT_TRUE(c().exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES (?, 'Utara')",
                                 {QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'))}));
        ASSERT_TRUE(t.commit());
    }
    ASSERT_TRUE(c().daftarSalinanCari("Uji", "MasterWilayah", "ifnull(Kode, '') || ifnull(Nama, '')"));
    auto dibaca = [&](const QString& pola) {
        const qint64 awal = c().barisDibacaSalinanCari();
        bool ok = false;
        const int n = c().query("SELECT rowid FROM MasterWilayah WHERE cari_salinan('Uji', rowid, ?)", {pola}, &ok)
                          .jumlah();
        EXPECT_TRUE(ok) << c().error().toStdString();
        EXPECT_EQ(n, db.kolom("SELECT Kode FROM MasterWilayah WHERE ifnull(Kode, '') || ifnull(Nama, '') LIKE "
                              "'%' || ? || '%'",
                              {pola})
                         .size());
        return c().barisDibacaSalinanCari() - awal;
    };
    EXPECT_EQ(dibaca("selatan"), 300);
    struct Kasus {
        const char* nama;
        PermintaanSimpan p;
        StatusSimpanBaris status;
        qint64 dibaca;
    };
    const std::vector<Kasus> kasus = {
        {"kodeDipakai", wilayah("R001", "Selatan"), StatusSimpanBaris::KodeDipakai, 0},
        {"kodeDipakaiUbah", wilayah("R002", "Selatan", "R003"), StatusSimpanBaris::KodeDipakai, 0},
        {"barisHilang", wilayah("R901", "Selatan", "R777"), StatusSimpanBaris::BarisHilang, 0},
        {"tersimpan", wilayah("R004", "Selatan", "R004"), StatusSimpanBaris::Tersimpan, 1},
    };
    for (const Kasus& k : kasus) {
        EXPECT_EQ(simpanBarisDaftar(c(), k.p).status, k.status) << k.nama;
        EXPECT_EQ(dibaca("selatan"), k.dibaca) << k.nama;
    }
}

// A box of a number takes a number in the program's form, or a blank.
TEST_F(DataDaftarTest, KotakAngkaMenerimaAngkaAtauKosong) {
    int n = 0;
    for (const char* nama : {"12", " 1 245 ", "12.5", "&H1F", "  "}) {
        const PermintaanSimpan p = denganAngka(wilayah(QStringLiteral("R%1").arg(++n), QString::fromLatin1(nama)), "Nama");
        EXPECT_EQ(simpanBarisDaftar(c(), p).status, StatusSimpanBaris::Tersimpan) << "[" << nama << "]";
    }
    EXPECT_EQ(simpanBarisDaftar(c(), denganAngka(wilayah("R99", "1x00"), "Nama")).status,
              StatusSimpanBaris::BukanAngka);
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
        EXPECT_EQ(h.status, StatusSimpanBaris::Gagal);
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

// The row an edit opens: its columns by name; no row for a key no longer
// there; a failed read says why.
TEST_F(DataDaftarTest, BacaBaris) {
    db.wilayah("R01", "Utara");
    const HasilBacaBaris ada = bacaBarisDaftar(c(), "MasterWilayah", "Kode", "R01");
    ASSERT_TRUE(ada.ok);
    ASSERT_EQ(ada.baris.baris.size(), 1u);
    EXPECT_EQ(ada.baris.nilai(0, QStringLiteral("Nama")).toString(), "Utara");
    const HasilBacaBaris hilang = bacaBarisDaftar(c(), "MasterWilayah", "Kode", "R09");
    EXPECT_TRUE(hilang.ok);
    EXPECT_TRUE(hilang.baris.kosong());
    const HasilBacaBaris gagal = bacaBarisDaftar(c(), "TidakAda", "Kode", "R01");
    EXPECT_FALSE(gagal.ok);
    EXPECT_TRUE(gagal.alasan.contains(QStringLiteral("no such table"))) << gagal.alasan.toStdString();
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
            EXPECT_EQ(simpanBarisDaftar(c(), wilayah(kodeAcak() + QString::number(i), QString::number(i))).status,
                      StatusSimpanBaris::Tersimpan);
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
            if (h.status == StatusSimpanBaris::Tersimpan) f->perbaruiBaris({}, h.rowid);
            ASSERT_TRUE(test::TungguIsi(*f));
        } else if (jenis == 1) {
            const HasilSimpanBaris h = simpanBarisDaftar(
                c(), wilayah(kodeAcak(), "ubah" + QString::number(langkah), kunci));
            if (h.status == StatusSimpanBaris::Tersimpan) f->perbaruiBaris(kunci, h.rowid);
            ASSERT_TRUE(test::TungguIsi(*f));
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
        ASSERT_TRUE(test::TungguIsi(*f));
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
    ASSERT_TRUE(test::TungguIsi(*f));
    ASSERT_EQ(f->model->rowCount(), 1);
    const HasilSimpanBaris h = simpanBarisDaftar(c(), wilayah("R00", "Barat"));
    f->perbaruiBaris({}, h.rowid);
    ASSERT_TRUE(test::TungguIsi(*f));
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
    // The fill tries again from the event loop until the lock's limit.
    ASSERT_TRUE(test::TungguIsi(*f));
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

// ---------------------------------------------------------------- after a save

namespace {

// Another program's connection on the same file.
std::unique_ptr<db::Conn> sambunganLain(const DbMaster& db) {
    auto lain = std::make_unique<db::Conn>();
    EXPECT_TRUE(lain->buka(db.path, BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or("")))
        << lain->error().toStdString();
    return lain;
}

// Edits the row `kunci` through the list's edit button and entry form:
// its name becomes `nama`, and its code `kodeBaru` when given.
void ubahLewatForm(FormDaftar& f, const QString& kunci, const QString& nama,
                   const QString& kodeBaru = {}) {
    const int r = f.model->blok().cari(0, kunci.toUtf8());
    ASSERT_GE(r, 0) << kunci.toStdString();
    f.LV1->selectRow(r);
    QTest::mouseClick(f.CmdRubah, Qt::LeftButton);
    FormIsian* i = f.isian();
    ASSERT_NE(i, nullptr);
    if (!kodeBaru.isEmpty()) i->kotak("TxtKode")->setText(kodeBaru);
    i->kotak("TxtNama")->setText(nama);
    QTest::mouseClick(i->CmdSimpanEdit, Qt::LeftButton);
}

// Adds the row `kode`, `nama` through the list's add button and entry form.
void tambahLewatForm(FormDaftar& f, const QString& kode, const QString& nama) {
    QTest::mouseClick(f.CmdTambah, Qt::LeftButton);
    FormIsian* i = f.isian();
    ASSERT_NE(i, nullptr);
    i->kotak("TxtKode")->setText(kode);
    i->kotak("TxtNama")->setText(nama);
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
}

// What "Hapus" asks about now (answered No).
QString pertanyaanHapus(FormDaftar& f, test::ScriptedPesan& pesan) {
    pesan.clear();
    pesan.jawab(PesanJawab::No);
    QTest::mouseClick(f.CmdHapus, Qt::LeftButton);
    return pesan.shown().empty() ? QString() : pesan.last().teks;
}

}  // namespace

TEST_F(DataDaftarTest, SetelahSimpanDaftarSamaDenganIsiPenuhWalauProgramLainMenulis) {
    for (const char* k : {"R01", "R02", "R03", "R04", "R05"}) db.wilayah(k, QStringLiteral("Nama ") + k);
    auto f = test::bukaDaftar(BuatAbMasterWilayah());
    QSignalSpy reset(f->model, &QAbstractItemModel::modelReset);

    // Nothing else wrote on the list's connection since the fill: only the
    // saved row is read again.
    const HasilSimpanBaris h = simpanBarisDaftar(c(), wilayah("R01", "Satu", "R01"));
    ASSERT_EQ(h.status, StatusSimpanBaris::Tersimpan);
    f->perbaruiBaris("R01", h.rowid);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(barisDaftar(*f), barisDaftar(*test::bukaDaftar(BuatAbMasterWilayah())));

    // Another program adds, deletes and renames rows before the next save.
    {
        auto lain = sambunganLain(db);
        ASSERT_TRUE(lain->exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('R09', 'Sembilan')"));
        ASSERT_TRUE(lain->exec("DELETE FROM MasterWilayah WHERE Kode = 'R03'"));
        ASSERT_TRUE(lain->exec("UPDATE MasterWilayah SET Nama = 'Lima' WHERE Kode = 'R05'"));
    }
    ASSERT_NO_FATAL_FAILURE(ubahLewatForm(*f, "R02", "Dua"));
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(barisDaftar(*f), QStringList({"1|R01|Satu", "2|R02|Dua", "3|R04|Nama R04", "4|R05|Lima",
                                            "5|R09|Sembilan"}));
    EXPECT_EQ(barisDaftar(*f), barisDaftar(*test::bukaDaftar(BuatAbMasterWilayah())));
    // The selection stays on the edited record: "Hapus" asks about R02.
    EXPECT_EQ(f->kunciTerpilih(), "R02");
    EXPECT_TRUE(pertanyaanHapus(*f, pesan).contains("R02"));
    EXPECT_FALSE(pesan.last().teks.contains("R04"));

    // A write of this program's own connection outside the save counts too.
    reset.clear();
    ASSERT_TRUE(c().exec("UPDATE MasterWilayah SET Nama = 'Empat' WHERE Kode = 'R04'"));
    ASSERT_NO_FATAL_FAILURE(ubahLewatForm(*f, "R05", "Lima Lagi"));
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_GE(reset.count(), 1);
    EXPECT_TRUE(barisDaftar(*f).contains("3|R04|Empat"));
    EXPECT_EQ(barisDaftar(*f), barisDaftar(*test::bukaDaftar(BuatAbMasterWilayah())));
}

TEST_F(DataDaftarTest, PilihanMengikutiRekamannyaSetelahSimpanDanIsiUlang) {
    for (const char* k : {"R01", "R02", "R03", "R04"}) db.wilayah(k, QStringLiteral("Nama ") + k);
    auto f = test::bukaDaftar(BuatAbMasterWilayah());
    // An edit that renames the selected row: the selection follows it.
    ASSERT_NO_FATAL_FAILURE(ubahLewatForm(*f, "R02", "Dua", "R07"));
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(kolomModel(f.get(), 1), QStringList({"R01", "R03", "R04", "R07"}));
    EXPECT_EQ(f->kunciTerpilih(), "R07");
    EXPECT_TRUE(pertanyaanHapus(*f, pesan).contains("R07"));
    // A refill keeps the selected record; one that is gone leaves none.
    f->LV1->selectRow(1);
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->kunciTerpilih(), "R03");
    ASSERT_TRUE(c().exec("DELETE FROM MasterWilayah WHERE Kode = 'R03'"));
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->barisTerpilih(), -1);
    EXPECT_TRUE(pertanyaanHapus(*f, pesan).isEmpty());
}

// ------------------------------------------------------------- filled in steps

namespace {

class IsiBertahapTest : public DataDaftarTest {
protected:
    void SetUp() override {
        db::Transaksi t(c());
        for (int i = 1; i <= kBaris; ++i)
            ASSERT_EQ(simpanBarisDaftar(c(), wilayah(QStringLiteral("K%1").arg(i, 4, 10, QChar('0')),
                                                     QString::number(i * 10 + 0.5)))
                          .status,
                      StatusSimpanBaris::Tersimpan);
        ASSERT_TRUE(t.commit());
    }
    // A list whose fill reads exactly `irisan` rows per step (the step's
    // time plays no part); by time alone with 0.
    std::unique_ptr<FormDaftar> daftar(int irisan) {
        auto f = test::bukaDaftar(BuatAbMasterWilayah());
        f->pengisi().irisan().setBatasIrisan(irisan);
        if (irisan > 0) f->pengisi().irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
        // The names are numbers with halves: summed as the rows arrive.
        f->model->setKolomJumlah({f->model->selDariKolom(2)});
        return f;
    }
    static constexpr int kBaris = 300;
};

}  // namespace

TEST_F(IsiBertahapTest, HasilLangkahTerakhirSamaDenganIsiSekaligus) {
    const auto sekaligus = test::bukaDaftar(BuatAbMasterWilayah());
    auto f = daftar(7);
    QSignalSpy siap(f.get(), &FormDaftar::daftarSiap);
    f->IsiLV1();
    // The first step is shown at once, the rest follows from the event loop.
    EXPECT_TRUE(f->sedangMengisi());
    EXPECT_EQ(f->model->rowCount(), 7);
    EXPECT_EQ(siap.count(), 0);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(siap.count(), 1);
    EXPECT_EQ(barisDaftar(*f), barisDaftar(*sekaligus));
    EXPECT_EQ(f->fungsiKalkulasiTotal(2), sekaligus->fungsiKalkulasiTotal(2));
    EXPECT_EQ(f->fungsiKalkulasiTotalUang(2), sekaligus->fungsiKalkulasiTotalUang(2));
    // A search in steps gives the search's rows.
    f->TxtCari->setText("K01");
    f->Pencarian();
    ASSERT_TRUE(test::TungguIsi(*f));
    sekaligus->TxtCari->setText("K01");
    sekaligus->Pencarian();
    ASSERT_TRUE(test::TungguIsi(*sekaligus));
    EXPECT_EQ(f->model->rowCount(), 100);
    EXPECT_EQ(barisDaftar(*f), barisDaftar(*sekaligus));
    EXPECT_EQ(f->fungsiKalkulasiTotal(2), sekaligus->fungsiKalkulasiTotal(2));
    // A row removed: the sum is taken again.
    f->model->hapusBaris(0);
    sekaligus->model->hapusBaris(0);
    EXPECT_EQ(f->fungsiKalkulasiTotal(2), sekaligus->fungsiKalkulasiTotal(2));
}

// A table whose largest rowid is far above its row count: its rows are read
// without taking room for a billion of them.
TEST_F(IsiBertahapTest, ARowidFarAboveTheRowCountTakesNoRoomForIt) {
    ASSERT_TRUE(c().exec("INSERT INTO MasterWilayah(rowid, Kode, Nama) VALUES (1099511627776, 'K9999', 'x')"));
    auto f = daftar(7);
    QSignalSpy siap(f.get(), &FormDaftar::daftarSiap);
    f->IsiLV1();
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(siap.count(), 1);
    EXPECT_EQ(f->model->rowCount(), kBaris + 1);
    EXPECT_LT(f->model->blok().ruangBaris(), 100000);
}

TEST_F(IsiBertahapTest, LayarMenjawabMasukanSelamaPengisian) {
    auto f = daftar(5);
    f->show();
    bool diproses = false, selamaIsi = false;
    int barisSaatItu = -1;
    QObject::connect(f->TxtCari, &QLineEdit::textEdited, f.get(), [&] {
        diproses = true;
        selamaIsi = f->sedangMengisi();
        barisSaatItu = f->model->rowCount();
    });
    f->IsiLV1();
    // A key typed while the rows arrive is handled between two steps.
    f->TxtCari->setFocus();
    QCoreApplication::postEvent(f->TxtCari, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    ASSERT_TRUE(test::Tunggu([&] { return diproses; }, "the key typed during the fill"));
    EXPECT_TRUE(selamaIsi);
    EXPECT_LT(barisSaatItu, kBaris);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->model->rowCount(), kBaris);
}

TEST_F(IsiBertahapTest, IsiBaruMenghentikanYangBerjalan) {
    auto f = daftar(9);
    f->IsiLV1();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->sedangMengisi());
    // A search started meanwhile: its rows only.
    f->TxtCari->setText("K02");
    f->Pencarian();
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->model->rowCount(), 100);
    EXPECT_EQ(f->model->teks(0, 1), "K0200");
    // A refill started during a refill: exactly the second fill's rows.
    f->IsiLV1();
    QCoreApplication::processEvents();
    f->IsiLV1();
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(barisDaftar(*f), barisDaftar(*test::bukaDaftar(BuatAbMasterWilayah())));
    // The page needs every row: it reads the rest first.
    f->IsiLV1();
    ASSERT_TRUE(f->sedangMengisi());
    f->EksportHTML();
    EXPECT_FALSE(f->sedangMengisi());
    EXPECT_EQ(f->model->rowCount(), kBaris);
    // A fill stopped midway shows every row it read (rows read in a slice
    // are shown only now and then while the fill runs).
    f->IsiLV1();
    for (int i = 0; i < 5 && f->model->blok().jumlah() <= 9; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(f->sedangMengisi());
    f->pengisi().irisan().hentikan();
    EXPECT_EQ(f->model->rowCount(), f->model->blok().jumlah());
    EXPECT_GT(f->model->rowCount(), 9);
    EXPECT_LT(f->model->rowCount(), kBaris);
}

// Another copy saves while this list is half filled: the fill holds no read
// lock between its slices, so the save does not wait for it, and the fill
// goes on from where it was (the saved row included, as it sorts after).
TEST_F(IsiBertahapTest, ASaveOfAnotherCopySucceedsWhileAFillIsHalfWay) {
    test::TungguKunciUji tunggu(0);  // no wait at all: a lock held would fail the save
    auto lain = sambunganLain(db);
    for (const bool cari : {false, true}) {
        SCOPED_TRACE(cari ? "search" : "fill");
        auto f = daftar(7);
        if (cari) {
            f->TxtCari->setText("K");
            f->Pencarian();
        } else {
            f->IsiLV1();
        }
        ASSERT_TRUE(f->sedangMengisi());
        EXPECT_EQ(f->model->rowCount(), 7);
        const QString kode = cari ? "K9998" : "K9999";
        const HasilSimpanBaris h = simpanBarisDaftar(*lain, wilayah(kode, "dari program lain"));
        EXPECT_EQ(h.status, StatusSimpanBaris::Tersimpan) << h.alasan.toStdString();
        ASSERT_TRUE(test::TungguIsi(*f));
        EXPECT_GE(f->model->blok().cari(0, kode.toUtf8()), 0);
        EXPECT_EQ(f->model->rowCount(), kBaris + (cari ? 2 : 1));
        if (!cari) {
            EXPECT_EQ(barisDaftar(*f), barisDaftar(*test::bukaDaftar(BuatAbMasterWilayah())));
        }
    }
}

// Rows that differ only in case or that repeat a key sort together; a slice
// that ends among them goes on after exactly the ones it read.
TEST_F(IsiBertahapTest, SlicesEndingAmongEqualKeysReadEachRowOnce) {
    // An older file whose codes may repeat (no unique index on them).
    const auto unik = c().scalar("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                 "tbl_name = 'MasterWilayah' AND sql LIKE 'CREATE UNIQUE%'");
    ASSERT_TRUE(unik && !unik->toString().isEmpty());
    ASSERT_TRUE(c().exec("DROP INDEX " + db::kutipNama(unik->toString())));
    {
        db::Transaksi t(c());
        for (const char* kode : {"k0100", "K0100", "k0100"})
            ASSERT_TRUE(c().exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES (?, 'sama')", {kode}));
        ASSERT_TRUE(t.commit());
    }
    const auto sekaligus = test::bukaDaftar(BuatAbMasterWilayah());
    // (Without the unique index each slice sorts the table: slow under a
    // sanitizer.)
    for (int irisan : {1, 3, 7}) {
        SCOPED_TRACE(irisan);
        auto f = daftar(irisan);
        f->IsiLV1();
        ASSERT_TRUE(test::TungguIsi(*f));
        EXPECT_EQ(f->model->rowCount(), kBaris + 3);
        EXPECT_EQ(barisDaftar(*f, false), barisDaftar(*sekaligus, false));
    }
}

// An older file whose codes repeat: a slice that ends among rows of one
// code goes on after the last row it read, even when another copy deletes
// a row already shown before the next slice: every row comes once.
TEST_F(IsiBertahapTest, RepeatedKeysAndADeleteBetweenSlicesLoseNoRow) {
    const auto unik = c().scalar("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                 "tbl_name = 'MasterWilayah' AND sql LIKE 'CREATE UNIQUE%'");
    ASSERT_TRUE(unik && !unik->toString().isEmpty());
    ASSERT_TRUE(c().exec("DROP INDEX " + db::kutipNama(unik->toString())));
    auto lain = sambunganLain(db);
    // (slice size, which of the rows shown the other copy deletes)
    for (const auto& [irisan, hapus] : {std::pair{2, 0}, {3, 1}, {4, 3}}) {
        SCOPED_TRACE(testing::Message() << irisan << " / " << hapus);
        ASSERT_TRUE(c().exec("DELETE FROM MasterWilayah WHERE Kode = 'A'"));
        for (const char* nama : {"a1", "a2", "a3", "a4", "a5"})
            ASSERT_TRUE(c().exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('A', ?)", {nama}));
        const QStringList semua = barisDaftar(*test::bukaDaftar(BuatAbMasterWilayah()), false);
        ASSERT_EQ(semua.size(), kBaris + 5);
        auto f = daftar(irisan);
        f->IsiLV1();
        ASSERT_TRUE(f->sedangMengisi());
        ASSERT_EQ(f->model->rowCount(), irisan);
        EXPECT_EQ(f->model->teks(irisan - 1, 1), "A");
        ASSERT_TRUE(lain->exec("DELETE FROM MasterWilayah WHERE Nama = ?", {f->model->teks(hapus, 2)}));
        ASSERT_EQ(lain->changes(), 1);
        ASSERT_TRUE(test::TungguIsi(*f));
        EXPECT_EQ(barisDaftar(*f, false).join('\n').toStdString(), semua.join('\n').toStdString());
    }
}

// A search in slices over a table whose match column the test sets: 1
// found, 0 the row the scan's time ran out on (given though not found, as
// long as `henti` names it), NULL not decided when the time ran out.
class LanjutanCariTest : public DataDaftarTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(c().exec("CREATE TABLE Uji (Kode TEXT COLLATE NOCASE, Nama TEXT, Cocok INTEGER)"));
        a.tabel = "Uji";
        a.kolom = {kolomTabel("Nama"), kolomTabel("Cocok")};
        a.kolomKunci = a.urutan = "Kode";
        m.setJudul({"Nama", "Cocok"});
        // The slices end where the rows say, never by time.
        isi.setLamaIrisan(test::kWaktuTakTerbatasMs);
        QObject::connect(&isi, &IrisanIsi::isiSelesai, &isi, [this](bool ok, const QString&) { ok_ = ok; });
        lanjut.kunci = static_cast<int>(kolomLanjut(a).size()) - 1;
        lanjut.cocok = 1;
        lanjut.buat = [this](const TitikLanjut& dari) {
            QVariantList p{henti};
            db::Stmt st = c().prepare(sqlIsiBertahap(a, kSyarat, dari, p));
            EXPECT_TRUE(st.ok() && st.bindSemua(p)) << c().error().toStdString();
            return st;
        };
    }
    qint64 tambah(const char* kode, const char* nama, const QVariant& cocok) {
        EXPECT_TRUE(c().exec("INSERT INTO Uji (Kode, Nama, Cocok) VALUES (?, ?, ?)", {kode, nama, cocok}));
        return c().lastInsertRowid();
    }
    // Starts the search: its first slice ends on the first row not found.
    void mulai() {
        QString alasan;
        ASSERT_TRUE(isi.mulai(lanjut.buat({}), {}, &alasan, 0, lanjut)) << alasan.toStdString();
        ASSERT_TRUE(m.mengisi());
    }
    // The names listed once the search is done, joined by ",".
    std::string selesai() {
        ok_ = false;
        EXPECT_TRUE(test::TungguIsi(m));
        EXPECT_TRUE(ok_);
        QStringList nama;
        for (int r = 0; r < m.rowCount(); ++r) nama << m.teks(r, 0);
        return nama.join(',').toStdString();
    }
    static inline const QString kSyarat = QStringLiteral(" AND (Cocok IS NOT 0 OR Uji.rowid = ?)");
    AnggotaDaftar a;
    ModelBaris m;
    IrisanIsi isi{m};
    Lanjutan lanjut;
    qint64 henti = 0;
    bool ok_ = false;
};

// The scan stopped on a row not found between two found rows of one code:
// the next slice goes on after it, and the second found row is listed.
TEST_F(LanjutanCariTest, AStopBetweenTwoMatchesOfOneKeyKeepsTheSecond) {
    tambah("J", "j", 1);
    tambah("K", "k1", 1);
    henti = tambah("K", "x", 0);
    tambah("K", "k2", 1);
    tambah("L", "l", 1);
    mulai();
    EXPECT_EQ(m.rowCount(), 2);
    henti = 0;  // the next scan passes the row by
    EXPECT_EQ(selesai(), "j,k1,k2,l");
}

// A row whose time ran out before it was decided is not passed: the next
// slice begins at it again, and lists it when it is found then.
TEST_F(LanjutanCariTest, AnUndecidedRowIsReadAgain) {
    for (const int keputusan : {1, 0}) {
        SCOPED_TRACE(keputusan);
        ASSERT_TRUE(c().exec("DELETE FROM Uji"));
        tambah("J", "j", 1);
        const qint64 u = tambah("K", "u", QVariant());
        tambah("K", "k", 1);
        tambah("L", "l", 1);
        mulai();
        EXPECT_EQ(m.rowCount(), 1);
        ASSERT_TRUE(c().exec("UPDATE Uji SET Cocok = ? WHERE rowid = ?", {keputusan, u}));
        EXPECT_EQ(selesai(), keputusan ? "j,u,k,l" : "j,k,l");
    }
}

// A search that finds one row at the table's end does not read the whole
// table before the window answers: its slice ends when its time is up, even
// though no row was found yet, and the rest follows slice by slice.
TEST_F(IsiBertahapTest, ASearchEndsItsSliceByTimeBeforeItFindsARow) {
    auto f = daftar(0);
    f->pengisi().irisan().setLamaIrisan(0);
    f->TxtCari->setText("K0300");
    f->Pencarian();
    EXPECT_TRUE(f->sedangMengisi());
    EXPECT_EQ(f->model->rowCount(), 0);
    ASSERT_TRUE(test::TungguIsi(*f));
    ASSERT_EQ(f->model->rowCount(), 1);
    EXPECT_EQ(f->model->teks(0, 1), "K0300");
}

TEST_F(IsiBertahapTest, IsiUlangMenjagaPilihanDanPosisiGulir) {
    auto f = daftar(11);
    f->show();
    f->resize(800, 400);
    ASSERT_TRUE(test::Tunggu([&] { return f->LV1->verticalScrollBar()->maximum() >= 140; }, "the list's layout"));
    f->LV1->selectRow(150);
    f->LV1->verticalScrollBar()->setValue(140);
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    EXPECT_LT(f->model->rowCount(), kBaris);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->kunciTerpilih(), "K0151");
    ASSERT_TRUE(test::Tunggu([&] { return f->LV1->verticalScrollBar()->value() == 140; }, "the scroll position taken again"))
        << f->LV1->verticalScrollBar()->value();
}

// ------------------------------------------------- rows changed during a fill

namespace {

// The rows a view of `m` knows of: what the model told it since.
class BarisDiketahui {
public:
    explicit BarisDiketahui(const QAbstractItemModel* m) : n_(m->rowCount()) {
        QObject::connect(m, &QAbstractItemModel::modelReset, &o_, [this, m] { n_ = m->rowCount(); });
        QObject::connect(m, &QAbstractItemModel::rowsInserted, &o_,
                         [this](const QModelIndex&, int a, int b) { n_ += b - a + 1; });
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, &o_,
                         [this](const QModelIndex&, int a, int b) { n_ -= b - a + 1; });
    }
    int n() const { return n_; }

private:
    QObject o_;
    int n_;
};

// Starts a fill of slices of five rows, shown after the first slice only
// at its end: rows read and not yet shown wait in the model until then.
void mulaiIsiTertahan(FormDaftar& f) {
    f.pengisi().irisan().setLamaUmumkan(test::kWaktuTakTerbatasMs);
    QTest::mouseClick(f.CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(f.sedangMengisi());
    ASSERT_EQ(f.model->rowCount(), 5);
}

// Runs the fill until ten rows were read past those shown.
bool bacaLewatTampil(const FormDaftar& f) {
    return test::Tunggu([&f] { return f.model->blok().jumlah() >= f.model->rowCount() + 10 || !f.sedangMengisi(); },
                        "ten rows read past those shown");
}

}  // namespace

// Row 0 deleted with "Hapus" while the fill goes on, the question answered
// after ten more rows were read (its own event loop runs the slices): once
// the fill is over, the view knows of every row the file holds, in order.
TEST_F(IsiBertahapTest, ADeleteDuringTheFillLeavesTheViewAsTheFile) {
    auto f = daftar(5);
    BarisDiketahui lihat(f->model);
    ASSERT_NO_FATAL_FAILURE(mulaiIsiTertahan(*f));
    ASSERT_TRUE(test::KlikBaris(f->LV1, 0));
    int belumTampil = -1;
    QStringList ditanya;
    Pesan::setHandler([&](const PesanPermintaan& p) {
        ditanya << p.teks;
        EXPECT_TRUE(bacaLewatTampil(*f));
        belumTampil = f->model->blok().jumlah() - f->model->rowCount();
        return PesanJawab::Yes;
    });
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(ditanya.size(), 1);
    EXPECT_TRUE(ditanya.first().contains("K0001")) << ditanya.first().toStdString();
    EXPECT_GE(belumTampil, 10);
    ASSERT_TRUE(test::TungguIsi(*f));
    const QStringList file = db.kolom("SELECT Kode FROM MasterWilayah ORDER BY Kode");
    ASSERT_EQ(file.size(), kBaris - 1);
    EXPECT_EQ(lihat.n(), kBaris - 1);
    EXPECT_EQ(f->LV1->verticalHeader()->count(), kBaris - 1);
    EXPECT_EQ(kolomModel(f.get(), 1), file);
}

// A row edited or added on the entry form and saved while the fill goes
// on, ten rows read past those shown: the saved row takes its place
// without a refill, whether it stays, goes among the rows read (shown or
// not yet) or past them; once the fill is over, the view knows of every
// row, and the list is what a full fill shows.
TEST_F(IsiBertahapTest, ASaveDuringTheFillLeavesTheViewAsTheFile) {
    struct Kasus {
        const char* apa;
        const char* kode;      // empty: a row added
        const char* kodeBaru;  // empty: kept
    };
    const Kasus kasus[] = {
        {"name changed", "K0002", ""},
        {"code moved among the rows shown", "K0003", "K0001a"},
        {"code moved among the rows read, not shown yet", "K0004", "K0012a"},
        {"code moved past the rows read", "K0005", "K9999"},
        {"added among the rows shown", "", "K0000"},
        {"added among the rows read, not shown yet", "", "K0012b"},
        {"added past the rows read", "", "K5000"},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.apa);
        auto f = daftar(5);
        BarisDiketahui lihat(f->model);
        QSignalSpy reset(f->model, &QAbstractItemModel::modelReset);
        ASSERT_NO_FATAL_FAILURE(mulaiIsiTertahan(*f));
        ASSERT_TRUE(bacaLewatTampil(*f));
        ASSERT_TRUE(f->sedangMengisi());
        const bool tambah = !*k.kode;
        if (tambah)
            ASSERT_NO_FATAL_FAILURE(tambahLewatForm(*f, k.kodeBaru, QStringLiteral("Baru")));
        else
            ASSERT_NO_FATAL_FAILURE(ubahLewatForm(*f, k.kode, QStringLiteral("Baru"), k.kodeBaru));
        ASSERT_TRUE(test::TungguIsi(*f));
        EXPECT_EQ(reset.count(), 1);  // the Refresh alone
        const int n = db.kolom("SELECT Kode FROM MasterWilayah").size();
        ASSERT_EQ(n, kBaris + (tambah ? 1 : 0));
        EXPECT_EQ(lihat.n(), n);
        EXPECT_EQ(f->LV1->verticalHeader()->count(), n);
        EXPECT_EQ(barisDaftar(*f), barisDaftar(*test::bukaDaftar(BuatAbMasterWilayah())));
        if (tambah) {
            ASSERT_TRUE(c().exec("DELETE FROM MasterWilayah WHERE Nama = 'Baru'"));
            continue;
        }
        EXPECT_EQ(f->kunciTerpilih(), *k.kodeBaru ? k.kodeBaru : k.kode);
        // Back as it was for the next case.
        ASSERT_TRUE(c().exec("UPDATE MasterWilayah SET Kode = ?, Nama = ? WHERE Nama = 'Baru'",
                             {k.kode, QStringLiteral("%1.5").arg(QString(k.kode).mid(1).toInt() * 10)}));
    }
    EXPECT_TRUE(pesan.texts().isEmpty()) << pesan.texts().join('\n').toStdString();
}
