// The bills register and the bill edit form on a real database file:
// filters, search, joined cells, blank rows, identity by Faktur, nullable
// dates, the 46 columns, delete, the spreadsheet and the page.
#include "klikbaris.h"
#include "tunggu.h"
#include "../masters/bantu.h"
#include "billing/ccmastertagihan.h"
#include "billing/ccmastertagihaninput.h"
#include "billing/datatagihan.h"
#include "billing/kotaktanggal.h"
#include "controls/widgets/glossbutton.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "platform/bukukerja.h"
#include "platform/catatanubah.h"
#include "core/angka.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include "masters/families/eksport.h"
#include <gtest/gtest.h>
#include <functional>

using namespace vandrel;
using namespace vandrel::billing;
using vandrel::test::DbMaster;
namespace G = vandrel::ModVariableGlobal;

namespace {

// One bill: Faktur, Kode, TahunBulan, Status, PelangganKode, WilayahKode,
// then optional other columns.
void tagihan(DbMaster& db, const QVariant& faktur, const QVariant& kode, const QString& bulan,
             const QString& status, const QString& pelanggan, const QString& wilayah,
             const QVariantMap& lain = {}) {
    QStringList kolom{"Faktur", "Kode", "TahunBulan", "Status", "PelangganKode", "WilayahKode"};
    QVariantList nilai{faktur, kode, bulan, status, pelanggan, wilayah};
    for (auto it = lain.begin(); it != lain.end(); ++it) {
        kolom << it.key();
        nilai << it.value();
    }
    ASSERT_TRUE(db.conn()->exec(QStringLiteral("INSERT INTO MasterTagihan (") + kolom.join(",") +
                                    ") VALUES (" + QStringList(kolom.size(), "?").join(",") + ")",
                                nilai))
        << db.conn()->error().toStdString();
}

// Four bills of two months, two statuses, two customers, two regions.
void empat(DbMaster& db) {
    tagihan(db, "202401P1", "202401P1", "202401", "Lunas", "P1", "W1");
    tagihan(db, "202401P2", "202401P2", "202401", "Belum Lunas", "P2", "W2");
    tagihan(db, "202402P1", "202402P1", "202402", "Belum Lunas", "P1", "W1");
    tagihan(db, "202402P2", "202402P2", "202402", "Lunas", "P2", "W2");
}

// The steps of the query plan of `sql`, joined by " / ".
QString rencana(DbMaster& db, const QString& sql, const QVariantList& p) {
    bool ok = false;
    const db::RecordSet plan = db.conn()->query("EXPLAIN QUERY PLAN " + sql, p, &ok);
    EXPECT_TRUE(ok) << db.conn()->error().toStdString();
    QStringList langkah;
    for (int i = 0; i < plan.jumlah(); ++i) langkah << plan.nilai(i, "detail").toString();
    return langkah.join(" / ");
}

std::unique_ptr<CcMasterTagihan> buka() {
    auto p = test::bukaDaftar(new CcMasterTagihan);
    return std::unique_ptr<CcMasterTagihan>(static_cast<CcMasterTagihan*>(p.release()));
}

// The list's Faktur column once its fill or search is over.
QStringList faktur(const CcMasterTagihan& f) {
    EXPECT_TRUE(test::TungguIsi(f));
    QStringList out;
    for (int r = 0; r < f.model->rowCount(); ++r) out << f.model->teks(r, 1);
    return out;
}

// The user moves into a box.
void masuk(QWidget* w) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

void pilihBaris(CcMasterTagihan& f, int r) { f.LV1->selectRow(r); }

void setFilter(CcMasterTagihan& f, const QStringList& teks) {
    masters::KotakPilihan* k[] = {f.TxtTahunBulan, f.TxtStatus, f.TxtPelangganKode,
                                  f.TxtWilayahKode};
    for (int i = 0; i < 4; ++i) k[i]->setEditText(teks.at(i));
}

QByteArray bacaFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CcMasterTagihanInput* edit(CcMasterTagihan& f, int baris) {
    pilihBaris(f, baris);
    QTest::mouseClick(f.CmdRubah, Qt::LeftButton);
    return qobject_cast<CcMasterTagihanInput*>(f.isian());
}

}  // namespace

TEST(TagihanFilter, TheBoxesNarrowTheListAsTheTableSays) {
    DbMaster db;
    empat(db);
    auto f = buka();
    struct Kasus {
        QStringList teks;
        QStringList hasil;
    };
    const QString kosong;
    const std::vector<Kasus> kasus = {
        {{"SEMUA", "semua", " Semua ", "SEMUA"}, {"202401P1", "202401P2", "202402P1", "202402P2"}},
        {{"202401", "SEMUA", "SEMUA", "SEMUA"}, {"202401P1", "202401P2"}},
        {{"202402", "Lunas", "SEMUA", "SEMUA"}, {"202402P2"}},
        {{"SEMUA", "Belum Lunas", "P1", "SEMUA"}, {"202402P1"}},
        {{"SEMUA", "SEMUA", "SEMUA", "W2"}, {"202401P2", "202402P2"}},
        // A trailing blank is compared as typed; an empty box filters on "".
        {{"202401 ", "SEMUA", "SEMUA", "SEMUA"}, QStringList(10, kosong)},
        {{"SEMUA", "", "SEMUA", "SEMUA"}, QStringList(10, kosong)},
        // An apostrophe is a value like any other.
        {{"SEMUA", "O'Brien", "SEMUA", "SEMUA"}, QStringList(10, kosong)},
    };
    for (const Kasus& k : kasus) {
        setFilter(*f, k.teks);
        QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
        ASSERT_TRUE(test::TungguIsi(*f));
        EXPECT_EQ(faktur(*f), k.hasil) << k.teks.join('|').toStdString();
    }
    // The ten blank rows carry no number.
    EXPECT_EQ(f->model->teks(0, 0), "");
}

// A month's bills come in the list's order straight from an index: no sort
// of the month's rows precedes the first one, from the first row or from a
// slice's last row on.
TEST(TagihanFilter, TheMonthsRowsComeInTheListsOrderWithoutASort) {
    DbMaster db;
    empat(db);
    const masters::AnggotaDaftar a = anggotaCcMasterTagihan();
    const KlausaTagihan k = klausaFilterTagihan({"202402", "SEMUA", "SEMUA", "SEMUA"});
    const QVariant p1 = *db.conn()->scalar("SELECT rowid FROM MasterTagihan WHERE Faktur = '202402P1'");
    for (const masters::TitikLanjut& mulai :
         {masters::TitikLanjut{}, masters::TitikLanjut{{"202402P1", "202402P1"}, {p1.toLongLong()}}}) {
        QVariantList p = k.nilai;
        const QString sql = masters::sqlIsiBertahap(a, k.teks, mulai, p);
        const QString langkah = rencana(db, sql, p);
        SCOPED_TRACE(langkah.toStdString());
        EXPECT_FALSE(langkah.contains("TEMP B-TREE"));
        EXPECT_TRUE(langkah.contains("ix_MasterTagihan_TahunBulan_Kode_Faktur"));
        EXPECT_EQ(db.conn()->query(sql, p).jumlah(), mulai.nilai.isEmpty() ? 2 : 1);
    }
}

// A status or a region (alone or together) holds many bills: they come in
// the list's order from the list's index, the value read from each entry,
// without a sort before the first row or after a slice's last row; with a
// month the month's index gives them.
TEST(TagihanFilter, AStatusOrARegionComesInTheListsOrderWithoutASort) {
    DbMaster db;
    empat(db);
    const masters::AnggotaDaftar a = anggotaCcMasterTagihan();
    const QVariant p1 = *db.conn()->scalar("SELECT rowid FROM MasterTagihan WHERE Faktur = '202401P1'");
    const struct {
        QStringList teks;
        const char* indeks;
        int semua, setelahP1;
    } kasus[] = {
        {{"SEMUA", "Lunas", "SEMUA", "SEMUA"}, "COVERING INDEX ix_MasterTagihan_Daftar", 2, 1},
        {{"SEMUA", "SEMUA", "SEMUA", "W2"}, "COVERING INDEX ix_MasterTagihan_Daftar", 2, 2},
        {{"SEMUA", "Belum Lunas", "SEMUA", "W1"}, "COVERING INDEX ix_MasterTagihan_Daftar", 1, 1},
        {{"202402", "Lunas", "SEMUA", "SEMUA"}, "ix_MasterTagihan_TahunBulan_Kode_Faktur", 1, 1},
    };
    for (const auto& k : kasus) {
        const KlausaTagihan f = klausaFilterTagihan(k.teks);
        for (const masters::TitikLanjut& mulai :
             {masters::TitikLanjut{}, masters::TitikLanjut{{"202401P1", "202401P1"}, {p1.toLongLong()}}}) {
            QVariantList p = f.nilai;
            const QString sql = masters::sqlIsiBertahap(a, f.teks, mulai, p);
            const QString langkah = rencana(db, sql, p);
            SCOPED_TRACE(k.teks.join('|').toStdString() + ": " + langkah.toStdString());
            EXPECT_FALSE(langkah.contains("TEMP B-TREE"));
            EXPECT_TRUE(langkah.contains(k.indeks));
            EXPECT_EQ(db.conn()->query(sql, p).jumlah(), mulai.nilai.isEmpty() ? k.semua : k.setelahP1);
        }
    }
}

// Every bill, filled or searched in slices (a search that walks no narrow
// index), comes in the list's order straight from the list's index, the
// rowid after its columns: no sort precedes the first row, from the first
// row or from a slice's last row on. The slices go on from Kode, Faktur and
// the rowids taken, which no save of a bill's listed values changes.
TEST(TagihanIsi, TheFillAndTheSearchInSlicesComeFromTheListIndexWithoutASort) {
    DbMaster db;
    empat(db);
    const masters::AnggotaDaftar a = anggotaCcMasterTagihan();
    const QStringList kolom = masters::kolomLanjut(a);
    EXPECT_EQ(kolom, QStringList({"\"Kode\"", "\"Faktur\"", "\"MasterTagihan\".rowid"}));
    const db::RecordSet dari = db.conn()->query(
        "SELECT " + kolom.join(", ") + " FROM MasterTagihan WHERE Faktur = '202401P2'");
    ASSERT_EQ(dari.jumlah(), 1);
    const masters::TitikLanjut mulai{{dari.nilai(0, 0), dari.nilai(0, 1)}, {dari.nilai(0, 2).toLongLong()}};
    for (const bool cari : {false, true}) {
        for (const masters::TitikLanjut& m : {masters::TitikLanjut{}, mulai}) {
            QVariantList p;
            if (cari) p << QStringLiteral("2024");
            const QString sql = cari ? masters::sqlPencarianBertahap(a, {}, m, p) : masters::sqlIsiBertahap(a, {}, m, p);
            const QString langkah = rencana(db, sql, p);
            SCOPED_TRACE(langkah.toStdString());
            EXPECT_FALSE(langkah.contains("TEMP B-TREE"));
            EXPECT_TRUE(langkah.contains("COVERING INDEX ix_MasterTagihan_Daftar"));
            if (!cari) {
                EXPECT_EQ(db.conn()->query(sql, p).jumlah(), m.nilai.isEmpty() ? 4 : 2);
            }
        }
    }
}

// A search of every bill with the copy of searched text walks the narrow
// index in the list's order (a row's cells read only when it is found), the
// key ordering equal order values, from the first row or a slice's last row
// on, without a sort; in a file without that index it walks the list's.
TEST(TagihanCari, TheSearchWalksTheNarrowIndexInTheListsOrderWhenTheFileHasIt) {
    DbMaster db;
    empat(db);
    tagihan(db, "202401P0", "202401P2", "202401", "Lunas", "P3", "W1");  // a second "202401P2"
    const masters::AnggotaDaftar a = anggotaCcMasterTagihan();
    const auto cari = masters::anggotaPencarian(*db.conn(), a, {});
    ASSERT_TRUE(cari->salinanCari);
    EXPECT_EQ(cari->indeksCari, "ix_MasterTagihan_Kode_Faktur");
    EXPECT_EQ(masters::anggotaPencarian(*db.conn(), a, " AND TahunBulan = ?")->indeksCari, "");
    const QStringList kolom = masters::kolomLanjut(*cari);
    EXPECT_EQ(kolom, QStringList({"\"Kode\"", "\"Faktur\"", "\"MasterTagihan\".rowid"}));
    const db::RecordSet dari =
        db.conn()->query("SELECT " + kolom.join(", ") + " FROM MasterTagihan WHERE Faktur = '202401P0'");
    ASSERT_EQ(dari.jumlah(), 1);
    const masters::TitikLanjut mulai{{dari.nilai(0, 0), dari.nilai(0, 1)}, {dari.nilai(0, 2).toLongLong()}};
    const int sel = masters::selKunci(a);
    const struct {
        masters::TitikLanjut mulai;
        QStringList faktur;
    } kasus[] = {
        {{}, {"202401P1", "202401P0", "202401P2", "202402P1", "202402P2"}},
        {mulai, {"202401P2", "202402P1", "202402P2"}},
    };
    for (const auto& k : kasus) {
        QVariantList p{QStringLiteral("2024")};
        const QString sql = masters::sqlPencarianBertahap(*cari, {}, k.mulai, p);
        const QString langkah = rencana(db, sql, p);
        SCOPED_TRACE(langkah.toStdString());
        EXPECT_FALSE(langkah.contains("TEMP B-TREE"));
        EXPECT_TRUE(langkah.contains("INDEX ix_MasterTagihan_Kode_Faktur"));
        const db::RecordSet rs = db.conn()->query(sql, p);
        QStringList hasil;
        for (int i = 0; i < rs.jumlah(); ++i) hasil << rs.nilai(i, sel).toString();
        EXPECT_EQ(hasil, k.faktur);
    }
    ASSERT_TRUE(db.conn()->exec("DROP INDEX ix_MasterTagihan_Kode_Faktur"));
    EXPECT_EQ(masters::anggotaPencarian(*db.conn(), a, {})->indeksCari, "");
}

TEST(TagihanFilter, FocusRefillsTheBoxAndResetsItWhileTheListKeepsItsMonth) {
    DbMaster db;
    empat(db);
    tagihan(db, "X", QVariant(), "209912", "Lunas", "PX", "WX");  // no Kode: still an entry
    auto f = buka();
    masuk(f->TxtTahunBulan);
    EXPECT_EQ(f->TxtTahunBulan->count(), 4);
    EXPECT_EQ(f->TxtTahunBulan->itemText(0), "SEMUA");
    EXPECT_GE(f->TxtTahunBulan->findText("209912"), 1);
    // Choosing a month, then a status, combines both.
    f->TxtTahunBulan->setCurrentIndex(f->TxtTahunBulan->findText("202401"));
    emit f->TxtTahunBulan->activated(f->TxtTahunBulan->currentIndex());
    ASSERT_TRUE(test::TungguIsi(*f));
    masuk(f->TxtStatus);
    f->TxtStatus->setCurrentIndex(f->TxtStatus->findText("Lunas"));
    emit f->TxtStatus->activated(f->TxtStatus->currentIndex());
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(faktur(*f), QStringList({"202401P1"}));
    // Back into the month box: it reads SEMUA, the list keeps the month.
    masuk(f->TxtTahunBulan);
    EXPECT_EQ(f->TxtTahunBulan->currentText(), "SEMUA");
    EXPECT_EQ(faktur(*f), QStringList({"202401P1"}));
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(faktur(*f), QStringList({"202401P1", "202402P2"}));
}

// Each box's entries: "SEMUA", then every stored value once, in the column's
// order, a value differing only in case counted once, a missing value left
// out and an empty one kept (as a DISTINCT read of the column gives them).
TEST(TagihanFilter, EachBoxListsEveryValueOnceInOrder) {
    DbMaster db;
    empat(db);
    tagihan(db, "X1", "X1", "202312", "lunas", "p1", "");
    tagihan(db, "X2", "X2", "202403", "LUNAS", "P3", "w1");
    ASSERT_TRUE(db.conn()->exec("INSERT INTO MasterTagihan (Faktur, Kode) VALUES ('X3', 'X3')"));
    const struct {
        FilterTagihan f;
        QStringList entri;
    } kasus[] = {
        {FilterTagihan::TahunBulan, {"SEMUA", "202312", "202401", "202402", "202403"}},
        {FilterTagihan::Status, {"SEMUA", "Belum Lunas", "Lunas"}},
        {FilterTagihan::PelangganKode, {"SEMUA", "P1", "P2", "P3"}},
        {FilterTagihan::WilayahKode, {"SEMUA", "", "W1", "W2"}},
    };
    for (const auto& k : kasus) {
        const QStringList entri = isiFilterTagihan(*db.conn(), k.f);
        ASSERT_EQ(entri.size(), k.entri.size()) << entri.join("|").toStdString();
        for (int i = 0; i < entri.size(); ++i)
            EXPECT_EQ(entri[i].toUpper(), k.entri[i].toUpper()) << entri.join("|").toStdString();
    }
}

// A typed month that matches an entry, then Tab or Enter: nothing is chosen
// and the list keeps every bill until the next fill.
TEST(TagihanFilter, LeavingABoxWithATypedEntryStartsNothing) {
    DbMaster db;
    empat(db);
    for (const Qt::Key tombol : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(tombol);
        auto f = buka();
        QApplication::setActiveWindow(f.get());
        f->TxtTahunBulan->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(f->TxtTahunBulan->hasFocus());
        ASSERT_GE(f->TxtTahunBulan->findText("202401"), 1);
        f->TxtTahunBulan->lineEdit()->selectAll();
        QTest::keyClicks(f->TxtTahunBulan, "202401");
        QTest::keyClick(f->TxtTahunBulan, tombol);
        EXPECT_EQ(faktur(*f), QStringList({"202401P1", "202401P2", "202402P1", "202402P2"}));
        QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
        ASSERT_TRUE(test::TungguIsi(*f));
        EXPECT_EQ(faktur(*f), QStringList({"202401P1", "202401P2"}));
    }
}

TEST(TagihanCari, SearchSpansColumnsIgnoresFiltersAndFindsBillsWithoutKode) {
    DbMaster db;
    empat(db);
    tagihan(db, "TANPAKODE", "", "202403", "Lunas", "P9", "W9",
            {{"PelangganNama", "Budi O'Neil"}});
    auto f = buka();
    EXPECT_FALSE(faktur(*f).contains("TANPAKODE"));
    setFilter(*f, {"202401", "SEMUA", "SEMUA", "SEMUA"});
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    f->TxtCari->setText("P1202401");  // end of Faktur, start of TahunBulan
    QTest::keyClick(f->TxtCari, Qt::Key_Return);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(faktur(*f), QStringList({"202401P1"}));
    f->TxtCari->setText("O'Neil");
    QTest::keyClick(f->TxtCari, Qt::Key_Return);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(faktur(*f), QStringList({"TANPAKODE"}));
    f->TxtCari->setText("");
    QTest::keyClick(f->TxtCari, Qt::Key_Return);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(faktur(*f).size(), 5);
    EXPECT_EQ(f->model->teks(4, 0), "5");
    f->TxtCari->setText("tidak ada");
    QTest::keyClick(f->TxtCari, Qt::Key_Return);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->model->rowCount(), 0);
}

// A search asked again finds what was written since: by another copy of
// the program (another connection) and by this one.
TEST(TagihanCari, ASearchAgainFindsWhatWasWrittenSince) {
    DbMaster db;
    empat(db);
    auto f = buka();
    auto cari = [&](const char* teks) {
        f->TxtCari->setText(teks);
        QTest::keyClick(f->TxtCari, Qt::Key_Return);
        EXPECT_TRUE(f->tuntaskanIsi());
        return faktur(*f);
    };
    EXPECT_TRUE(cari("Siti").isEmpty());
    auto lain = std::make_shared<db::Conn>();
    ASSERT_TRUE(lain->buka(db.path, BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or(QString())))
        << lain->error().toStdString();
    ASSERT_TRUE(lain->exec("UPDATE MasterTagihan SET PelangganNama = 'Siti' WHERE Faktur = '202401P2'"));
    EXPECT_EQ(cari("Siti"), QStringList({"202401P2"}));
    ASSERT_TRUE(db.conn()->exec("UPDATE MasterTagihan SET PelangganNama = 'Siti Aminah' WHERE Faktur = '202402P1'"));
    EXPECT_EQ(cari("Siti"), QStringList({"202401P2", "202402P1"}));
    ASSERT_TRUE(db.conn()->exec("UPDATE MasterTagihan SET PelangganNama = 'Budi' WHERE Faktur = '202401P2'"));
    EXPECT_EQ(cari("Siti"), QStringList({"202402P1"}));
}

// A search right after another copy saved finds the bills LIKE finds, in
// the list's order, a bill whose order value (Kode) the other copy changed
// once at its new place, also in slices of one row; and it steps through
// far fewer operations than there are bills: the bills are found in the
// copy of searched text, in order, and only they are read from the table
// (the rows written by the other copy read again into the copy).
TEST(TagihanCari, ASearchAfterAnotherCopysSaveReadsOnlyTheBillsItFinds) {
    DbMaster db;
    constexpr int kTagihan = 3000;
    {
        db::Transaksi tr(*db.conn());
        for (int i = 0; i < kTagihan; ++i)
            tagihan(db, QStringLiteral("F%1").arg(i, 5, 10, QLatin1Char('0')),
                    QStringLiteral("K%1").arg(i * 37 % kTagihan, 5, 10, QLatin1Char('0')), "202401", "Lunas",
                    i % 500 == 0 ? QStringLiteral("SITI") : QStringLiteral("P%1").arg(i), "W1");
        ASSERT_TRUE(tr.commit());
    }
    auto f = buka();
    ASSERT_TRUE(test::TungguIsi(*f));
    auto cari = [&](int batasIrisan) {
        f->pengisi().irisan().setBatasIrisan(batasIrisan);
        f->TxtCari->setText("siti");
        QTest::keyClick(f->TxtCari, Qt::Key_Return);
        return faktur(*f);
    };
    const masters::AnggotaDaftar a = anggotaCcMasterTagihan();
    auto like = [&] {
        QStringList out;
        for (const auto& r : db.conn()->query(masters::sqlPencarian(a), {QStringLiteral("siti")}).baris)
            out << r.at(masters::selKunci(a)).toString();
        return out;
    };
    EXPECT_EQ(cari(0), like());
    auto lain = std::make_shared<db::Conn>();
    ASSERT_TRUE(lain->buka(db.path, BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or(QString())))
        << lain->error().toStdString();
    ASSERT_TRUE(lain->exec("UPDATE MasterTagihan SET Kode = 'K99999' WHERE Faktur = 'F00500'"));
    ASSERT_TRUE(lain->exec("UPDATE MasterTagihan SET PelangganKode = 'Siti' WHERE Faktur = 'F00007'"));
    qint64 langkah = 0;
    db.conn()->setPengawasLangkah([&langkah] { return ++langkah < 0; }, 1);
    const qint64 dibaca = db.conn()->barisDibacaSalinanCari();
    const QStringList hasil = cari(0);
    db.conn()->setPengawasLangkah({});
    EXPECT_EQ(hasil, like());
    EXPECT_EQ(hasil.count("F00500"), 1);
    EXPECT_EQ(hasil.value(hasil.size() - 1), "F00500");
    EXPECT_TRUE(hasil.contains("F00007"));
    // A walk of every bill steps at least once per bill.
    EXPECT_LT(langkah, kTagihan / 10);
    EXPECT_LE(db.conn()->barisDibacaSalinanCari() - dibaca, 2);
    ASSERT_TRUE(lain->exec("UPDATE MasterTagihan SET Kode = '' WHERE Faktur = 'F00500'"));
    const QStringList iris = cari(1);
    EXPECT_EQ(iris, like());
    EXPECT_EQ(iris.value(0), "F00500");
    EXPECT_EQ(iris.count("F00500"), 1);
}

// Another copy writes behind where the register's fill or search stands
// (slices of three rows, the write made as the second slice's rows are
// shown, the fill standing at Kode "pa-k6"): at its end, without a
// Refresh, the register lists what plain SQL gives (rows, their order,
// their totals and statuses), the bill selected meanwhile still selected
// while it is listed, none when it went. The Kodes sort otherwise by bytes
// than under NOCASE (`[` `_` `{`, both cases); a Kode may be NULL.
TEST(TagihanIsi, WritesBehindAFillOrSearchAreTakenInAtItsEnd) {
    using Tulis = std::function<void(db::Conn&)>;
    enum class Cara { Semua, Lunas, Cari };
    struct Kasus {
        const char* nama;
        Cara cara;
        Tulis tulis;
        const char* pilih;  // the bill selected before the write
    };
    auto jalan = [](db::Conn& c, const QString& sql, const QVariantList& p = {}) {
        EXPECT_TRUE(c.exec(sql, p)) << c.error().toStdString();
    };
    const QString tambah = QStringLiteral("INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, Status, PelangganNama, "
                                          "Total) VALUES (?, ?, '202401', ?, ?, ?)");
    const Kasus kasus[] = {
        {"a bill added behind", Cara::Semua,
         [&](db::Conn& c) { jalan(c, tambah, {"F10", "  AAA", "Lunas", "Budi", "700"}); }, "F4"},
        {"a total changed behind", Cara::Semua,
         [&](db::Conn& c) { jalan(c, "UPDATE MasterTagihan SET Total = '99999' WHERE Faktur = 'F3'"); }, "F3"},
        {"a Kode moved from ahead to behind", Cara::Semua,
         [&](db::Conn& c) { jalan(c, "UPDATE MasterTagihan SET Kode = '000' WHERE Faktur = 'F9'"); }, "F5"},
        {"a Kode emptied (NULL) behind", Cara::Semua,
         [&](db::Conn& c) { jalan(c, "UPDATE MasterTagihan SET Kode = NULL WHERE Faktur = 'F2'"); }, "F2"},
        {"a bill without a Kode given one behind", Cara::Semua,
         [&](db::Conn& c) { jalan(c, "UPDATE MasterTagihan SET Kode = '0nk' WHERE Faktur = 'FN'"); }, "F1"},
        {"deleted behind", Cara::Semua,
         [&](db::Conn& c) { jalan(c, "DELETE FROM MasterTagihan WHERE Faktur = 'F2'"); }, "F2"},
        {"a bulk add (the whole table logged)", Cara::Semua,
         [&](db::Conn& c) {
             db::Transaksi t(c);
             EXPECT_TRUE(db::hentikanCatatanTambah(c, QStringLiteral("MasterTagihan")));
             jalan(c, tambah, {"F11", "0bulk", "Lunas", "Budi", "5"});
             EXPECT_TRUE(db::lanjutkanCatatanTambah(c, QStringLiteral("MasterTagihan")));
             EXPECT_TRUE(t.commit());
         }, "F4"},
        {"more bills added than are read one by one", Cara::Semua,
         [&](db::Conn& c) {
             db::Transaksi t(c);
             for (int i = 0; i < masters::IsiDaftar::kBarisAmbilMaks + 50; ++i)
                 jalan(c, tambah, {QStringLiteral("M%1").arg(i), QStringLiteral("0m%1").arg(i, 3, 10, QLatin1Char('0')),
                                   "Lunas", "Budi", "1"});
             EXPECT_TRUE(t.commit());
         }, "F4"},
        {"a status filled: one bill paid behind, another unpaid", Cara::Lunas,
         [&](db::Conn& c) {
             jalan(c, "UPDATE MasterTagihan SET Status = 'LUNAS' WHERE Faktur = 'F2'");
             jalan(c, "UPDATE MasterTagihan SET Status = 'Belum Lunas' WHERE Faktur = 'F1'");
         }, "F3"},
        {"a search: a bill found behind, another no longer", Cara::Cari,
         [&](db::Conn& c) {
             jalan(c, tambah, {"F12", "0siti", "Lunas", "sItI baru", "8"});
             jalan(c, "UPDATE MasterTagihan SET PelangganNama = 'Budi' WHERE Faktur = 'F3'");
         }, "F4"},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.nama);
        DbMaster db;
        const char* kode[] = {"[k1", "_k2", "a-k3", "B-k4", "P_k5", "pa-k6", "PLG-k7", "Zk8", "{k9"};
        for (int i = 0; i < 9; ++i)
            tagihan(db, QStringLiteral("F%1").arg(i + 1), QString::fromLatin1(kode[i]), "202401",
                    i % 3 == 1 ? "Belum Lunas" : "Lunas", "P1", "W1",
                    {{"PelangganNama", "Siti"}, {"Total", QString::number(1000 + 7 * i)}});
        tagihan(db, "FN", QVariant(), "202401", "Lunas", "P1", "W1", {{"PelangganNama", "Siti"}, {"Total", "5"}});
        auto f = buka();
        auto lain = std::make_shared<db::Conn>();
        ASSERT_TRUE(lain->buka(db.path, BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or(QString())))
            << lain->error().toStdString();
        f->pengisi().irisan().setBatasIrisan(3);
        f->pengisi().irisan().setLamaIrisan(test::kWaktuTakTerbatasMs);
        f->pengisi().irisan().setLamaUmumkan(0);
        int barisSaatDitulis = -1;
        QObject::connect(f->model, &QAbstractItemModel::rowsInserted, f.get(), [&] {
            if (barisSaatDitulis >= 0 || !f->model->mengisi() || f->model->rowCount() < 6) return;
            barisSaatDitulis = f->model->rowCount();
            const int p = f->model->blok().cari(0, QByteArray(k.pilih));
            ASSERT_GE(p, 0);
            f->LV1->selectRow(p);
            k.tulis(*lain);
            // The rest in larger slices: a refill of 2,000 rows in slices of
            // three repaints the window some 700 times, a minute under the
            // sanitizers on a busy machine.
            f->pengisi().irisan().setBatasIrisan(500);
        });
        QString sql = QStringLiteral("SELECT Faktur, ifnull(Total, ''), ifnull(Status, '') FROM MasterTagihan WHERE ");
        QVariantList nilai;
        if (k.cara == Cara::Cari) {
            f->TxtCari->setText("siti");
            QTest::keyClick(f->TxtCari, Qt::Key_Return);
            sql += QStringLiteral("PelangganNama LIKE '%siti%' ORDER BY Kode, Faktur");
        } else {
            if (k.cara == Cara::Lunas) setFilter(*f, {"SEMUA", "Lunas", "SEMUA", "SEMUA"});
            QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
            sql += QStringLiteral("Kode <> ''") + (k.cara == Cara::Lunas ? QStringLiteral(" AND Status = 'Lunas'") : QString()) +
                   QStringLiteral(" ORDER BY Kode, Faktur");
        }
        ASSERT_TRUE(test::TungguIsi(*f));
        EXPECT_EQ(barisSaatDitulis, 6);
        QStringList menurutSql[3], tampil[3];
        for (const auto& r : db.conn()->query(sql, nilai).baris)
            for (int i = 0; i < 3; ++i) menurutSql[i] << r.at(i).toString();
        for (int r = 0; r < f->model->rowCount(); ++r)
            for (int i = 0; i < 3; ++i) tampil[i] << f->model->teks(r, i == 0 ? 1 : 5 + i);
        EXPECT_EQ(tampil[0], menurutSql[0]);
        EXPECT_EQ(tampil[1], menurutSql[1]);
        EXPECT_EQ(tampil[2], menurutSql[2]);
        const QString pilih = QString::fromLatin1(k.pilih);
        EXPECT_EQ(f->kunciTerpilih(), menurutSql[0].contains(pilih) ? pilih : QString());
    }
}


// The register's fill of 20,000 bills, and its search finding half of them,
// in slices of 2,000 rows: another copy's writes made as it stands at its
// 4,000th row (90 bills added through the list, some 100 each of totals
// changed, bills deleted, Kodes moved to the end and to the front, and
// searched names changed both ways: some 600 rows), and more made between
// the take-in's first read and its change of the list, are taken in at the
// fill's end without another fill: the rows are what plain SQL gives.
TEST(TagihanIsi, HundredsOfWritesBehindAFillOrSearchAreTakenInWithoutARefill) {
    auto jalan = [](db::Conn& c, const QString& sql, const QVariantList& p = {}) {
        EXPECT_TRUE(c.exec(sql, p)) << c.error().toStdString();
    };
    for (const bool cari : {false, true}) {
        SCOPED_TRACE(cari ? "the search" : "the fill");
        DbMaster db;
        jalan(*db.conn(), "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 20000) "
                          "INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, Status, PelangganKode, WilayahKode, "
                          "PelangganNama, Total) SELECT printf('F%06d', i), printf('K%06d', i), '202401', 'Lunas', "
                          "'P1', 'W1', CASE WHEN i % 2 = 0 THEN 'Siti' ELSE 'Budi' END, 1000 + i % 97 FROM n");
        auto f = buka();
        ASSERT_TRUE(test::TungguIsi(*f));
        auto lain = std::make_shared<db::Conn>();
        ASSERT_TRUE(lain->buka(db.path, BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or(QString())))
            << lain->error().toStdString();
        test::IrisanBaris(f->pengisi().irisan(), 2000);
        bool ditulis = false;
        test::SekaliSaatMengisi(*f->model, 4000, [&](int) {
            ditulis = true;
            jalan(*lain, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 90) "
                         "INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, Status, PelangganNama, Total) "
                         "SELECT printf('N%06d', i), printf('K%06dx', i * 197), '202401', 'Lunas', 'siti baru', 7 FROM n");
            for (const char* sql : {"UPDATE MasterTagihan SET Total = Total + 13 WHERE rowid % 197 = 1",
                                    "DELETE FROM MasterTagihan WHERE rowid % 197 = 2",
                                    "UPDATE MasterTagihan SET Kode = 'Z' || Kode WHERE rowid % 197 = 3",
                                    "UPDATE MasterTagihan SET Kode = 'A' || Kode WHERE rowid % 197 = 4",
                                    "UPDATE MasterTagihan SET PelangganNama = CASE PelangganNama WHEN 'Siti' THEN "
                                    "'Budi' ELSE 'Siti' END WHERE rowid % 197 = 5"})
                jalan(*lain, QString::fromLatin1(sql));
        });
        int putaran = 0;
        f->pengisi().kait.setelahBaca = [&] {
            if (putaran++ > 0) return;
            jalan(*lain, "INSERT INTO MasterTagihan (Faktur, Kode, TahunBulan, Status, PelangganNama, Total) "
                         "VALUES ('N1', 'K000100y', '202401', 'Lunas', 'Siti', 5)");
            jalan(*lain, "UPDATE MasterTagihan SET Total = 1, Kode = 'K9' WHERE rowid = 10");
            jalan(*lain, "DELETE FROM MasterTagihan WHERE rowid = 12");
        };
        QSignalSpy isi(f->model, &QAbstractItemModel::modelReset);
        QString sql = QStringLiteral("SELECT Faktur, ifnull(Total, ''), ifnull(Status, '') FROM MasterTagihan WHERE ");
        if (cari) {
            f->TxtCari->setText("siti");
            QTest::keyClick(f->TxtCari, Qt::Key_Return);
            sql += QStringLiteral("PelangganNama LIKE '%siti%' ORDER BY Kode, Faktur");
        } else {
            QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
            sql += QStringLiteral("Kode <> '' ORDER BY Kode, Faktur");
        }
        const bool selesai = test::TungguIsi(*f);
        f->pengisi().kait.setelahBaca = {};
        ASSERT_TRUE(selesai);
        EXPECT_TRUE(ditulis);
        EXPECT_EQ(putaran, 2);
        EXPECT_EQ(isi.count(), 1);
        QStringList menurutSql, tampil;
        for (const auto& r : db.conn()->query(sql).baris)
            menurutSql << r.at(0).toString() + '|' + r.at(1).toString() + '|' + r.at(2).toString();
        for (int r = 0; r < f->model->rowCount(); ++r)
            tampil << f->model->teks(r, 1) + '|' + f->model->teks(r, 6) + '|' + f->model->teks(r, 7);
        EXPECT_EQ(tampil.size(), menurutSql.size());
        EXPECT_TRUE(tampil == menurutSql);
    }
}


TEST(TagihanSel, JoinedCellsKeepTheirBlanks) {
    DbMaster db;
    tagihan(db, "F1", "F1", "202401", "Lunas", "P1", "W1",
            {{"WilayahNama", "Kota"}, {"GolonganNama", "Rumah"}, {"MeterLama", "007"}});
    auto f = buka();
    ASSERT_EQ(f->model->rowCount(), 1);
    EXPECT_EQ(f->model->teks(0, 3), "007");
    EXPECT_EQ(f->model->teks(0, 8), "P1   ");
    EXPECT_EQ(f->model->teks(0, 9), "W1   Kota");
    EXPECT_EQ(f->model->teks(0, 10), "  Rumah");
    EXPECT_TRUE(f->LV1->isColumnHidden(11));
    EXPECT_EQ(f->model->headerData(10, Qt::Horizontal).toString(), "Golongan");
}

TEST(TagihanKunci, ABillWhoseFakturDiffersFromItsKodeIsItselfThroughout) {
    DbMaster db;
    test::ScriptedPesan pesan;
    // "A" lists first (Kode 1) and carries Faktur "B"; the other bill's
    // Kode is "B".
    tagihan(db, "B", "1", "202401", "Lunas", "P1", "W1", {{"Volume", "10"}});
    tagihan(db, "C", "B", "202401", "Lunas", "P2", "W1", {{"Volume", "20"}});
    auto f = buka();
    ASSERT_EQ(faktur(*f), QStringList({"B", "C"}));
    auto* e = edit(*f, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->teks("Volume"), "10");
    e->kotak("TxtVolume")->setText("11");
    QTest::mouseClick(e->CmdSimpanEdit, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(db.kolom("SELECT Volume FROM MasterTagihan ORDER BY rowid"),
              QStringList({"11", "20"}));
    EXPECT_EQ(f->TxtInformasi->text(), "Sukses update data");
    // Delete the first row only.
    pilihBaris(*f, 0);
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    EXPECT_EQ(db.kolom("SELECT Faktur FROM MasterTagihan"), QStringList({"C"}));
    EXPECT_EQ(faktur(*f), QStringList({"C"}));
}

TEST(TagihanEdit, FortySixColumnsRoundTripAndKodeIsNeverWritten) {
    DbMaster db;
    tagihan(db, "F1", "K1", "202401", "Belum Lunas", "P1", "W1",
            {{"TanggalMeter", "2024-01-15 10:30:00"}, {"GolonganNama", "Rumah"}});
    auto f = buka();
    auto* e = edit(*f, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Tagihan");
    EXPECT_TRUE(e->CmdAutoPlus->isHidden());
    EXPECT_TRUE(e->CmdAutoMin->isHidden());
    EXPECT_TRUE(e->CmdSimpan->isHidden());
    EXPECT_EQ(e->TxtTanggalMeter->cermin->text(), "15-Jan-2024");
    EXPECT_EQ(e->TxtTanggalPembayaran->cermin->text(), "");
    int i = 0;
    for (const QString& k : kKolomTagihan) {
        if (kolomTanggalTagihan(k)) continue;
        e->setTeks(k, QStringLiteral("v%1 '").arg(i++));
    }
    e->TxtTanggalPembayaran->pilih(QDate(2024, 2, 3));
    EXPECT_EQ(e->TxtTanggalPembayaran->cermin->text(), "03-Feb-2024");
    QTest::mouseClick(e->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_FALSE(f->isianTerbuka());
    const db::RecordSet rs = db.conn()->query("SELECT * FROM MasterTagihan");
    ASSERT_EQ(rs.baris.size(), 1u);
    i = 0;
    for (const QString& k : kKolomTagihan) {
        if (kolomTanggalTagihan(k)) continue;
        EXPECT_EQ(rs.nilai(0, rs.indeks(k)).toString(), QStringLiteral("v%1 '").arg(i++)) << k.toStdString();
    }
    EXPECT_EQ(rs.nilai(0, rs.indeks("Kode")).toString(), "K1");
    EXPECT_EQ(rs.nilai(0, rs.indeks("GolonganNama")).toString(), "Rumah");
    // The unchanged date keeps its time of day; the chosen one is written
    // through the date-time helper.
    EXPECT_EQ(rs.nilai(0, rs.indeks("TanggalMeter")).toString(), "2024-01-15 10:30:00");
    EXPECT_EQ(rs.nilai(0, rs.indeks("TanggalPembayaran")).toString(), "2024-02-03 00:00:00");
}

// Saved without a change, the memo box writes back exactly the text it was
// given: CR LF, a lone CR, a line separator, a no-break space, tabs.
TEST(TagihanEdit, AnUnchangedMemoIsWrittenBackExactly) {
    DbMaster db;
    tagihan(db, "F1", "F1", "202401", "Belum Lunas", "P1", "W1");
    auto f = buka();
    const QStringList kasus{QStringLiteral("baris1\r\nbaris2"), QStringLiteral("a\rb\r\n"),
                            QStringLiteral("x\u2028y\u2029z"), QStringLiteral("1\u00a0000\t.\n")};
    for (const QString& k : kasus) {
        SCOPED_TRACE(k.toStdString());
        ASSERT_TRUE(db.conn()->exec("UPDATE MasterTagihan SET Keterangan = ?", {k}));
        auto* e = edit(*f, 0);
        ASSERT_NE(e, nullptr);
        QTest::mouseClick(e->CmdSimpanEdit, Qt::LeftButton);
        ASSERT_TRUE(test::TungguIsi(*f));
        EXPECT_FALSE(f->isianTerbuka());
        EXPECT_EQ(db.kolom("SELECT Keterangan FROM MasterTagihan"), QStringList{k});
    }
    // A typed change writes what the box shows.
    ASSERT_TRUE(db.conn()->exec("UPDATE MasterTagihan SET Keterangan = ?", {QStringLiteral("baris1\r\nbaris2")}));
    auto* e = edit(*f, 0);
    ASSERT_NE(e, nullptr);
    QPlainTextEdit* memo = e->banyakBaris(QStringLiteral("TxtKeterangan"));
    ASSERT_NE(memo, nullptr);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "!");
    QTest::mouseClick(e->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_EQ(db.kolom("SELECT Keterangan FROM MasterTagihan"), QStringList{"baris1\nbaris2!"});
}

TEST(TagihanEdit, AnUnpaidBillKeepsNoPaymentDate) {
    DbMaster db;
    tagihan(db, "F1", "F1", "202401", "Belum Lunas", "P1", "W1");
    auto f = buka();
    auto* e = edit(*f, 0);
    ASSERT_NE(e, nullptr);
    QTest::mouseClick(e->CmdSimpanEdit, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_FALSE(f->isianTerbuka());
    EXPECT_EQ(db.kolom("SELECT ifnull(TanggalPembayaran, '<null>') || '|' || "
                       "ifnull(TanggalMeter, '<null>') FROM MasterTagihan"),
              QStringList({"<null>|<null>"}));
    // A date chosen and then emptied again stays empty too.
    e = edit(*f, 0);
    e->TxtTanggalMeter->pilih(QDate(2024, 1, 2));
    QTest::keyClick(e->TxtTanggalMeter->cermin, Qt::Key_Delete);
    QTest::mouseClick(e->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_EQ(db.kolom("SELECT TanggalMeter FROM MasterTagihan"), QStringList({"<null>"}));
}

TEST(TagihanEdit, RefusedSavesSayWhyAndKeepTheFormOpen) {
    DbMaster db;
    test::ScriptedPesan pesan;
    tagihan(db, "F1", "F1", "202401", "Lunas", "P1", "W1");
    tagihan(db, "F2", "F2", "202401", "Lunas", "P2", "W1");
    auto f = buka();
    auto* e = edit(*f, 0);
    ASSERT_NE(e, nullptr);
    f->tampilInformasi("   ");
    f->sembunyikanInformasi();
    // A Faktur another bill has.
    e->kotak("txtFaktur")->setText("F2");
    EXPECT_FALSE(e->SimpanEdit());
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.contains("F2"));
    EXPECT_EQ(f->isian(), e);
    EXPECT_EQ(e->kotak("txtFaktur")->text(), "F2");
    // Too long.
    e->kotak("txtFaktur")->setText("F1");
    e->kotak("TxtStatus")->setText(QString(251, 'x'));
    EXPECT_FALSE(e->SimpanEdit());
    EXPECT_TRUE(pesan.last().teks.contains("Status"));
    // The row is gone.
    e->kotak("TxtStatus")->setText("Lunas");
    ASSERT_TRUE(db.conn()->exec("DELETE FROM MasterTagihan WHERE Faktur = 'F1'"));
    EXPECT_FALSE(e->SimpanEdit());
    EXPECT_EQ(pesan.shown().size(), 3u);
    EXPECT_FALSE(f->TxtInformasi->isVisible());
    EXPECT_EQ(db.kolom("SELECT Faktur FROM MasterTagihan"), QStringList({"F2"}));
    // A new Faktur of its own is taken; the list follows.
    e->close();
    e = edit(*f, 1);
    ASSERT_NE(e, nullptr);
    e->kotak("txtFaktur")->setText("F2'baru");
    EXPECT_TRUE(e->SimpanEdit());
    EXPECT_EQ(db.kolom("SELECT Faktur || '/' || Kode FROM MasterTagihan"),
              QStringList({"F2'baru/F2"}));
}

TEST(TagihanHapus, NoKeepsYesDeletes) {
    DbMaster db;
    test::ScriptedPesan pesan;
    empat(db);
    auto f = buka();
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);  // nothing selected
    EXPECT_TRUE(pesan.shown().empty());
    pilihBaris(*f, 1);
    pesan.jawab(PesanJawab::No);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().judul, "Hapus");
    EXPECT_EQ(db.kolom("SELECT COUNT(*) FROM MasterTagihan"), QStringList({"4"}));
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    EXPECT_EQ(db.kolom("SELECT Faktur FROM MasterTagihan ORDER BY Kode"),
              QStringList({"202401P1", "202402P1", "202402P2"}));
    EXPECT_EQ(faktur(*f), QStringList({"202401P1", "202402P1", "202402P2"}));
    EXPECT_EQ(f->model->teks(1, 0), "3");  // the others keep their numbers
    EXPECT_EQ(f->TxtInformasi->text(), "Data telah dihapus");
}

// After a delete no bill is selected: the next "Hapus" asks nothing.
TEST(TagihanHapus, AfterADeleteNoBillIsSelected) {
    DbMaster db;
    test::ScriptedPesan pesan;
    empat(db);
    auto f = buka();
    ASSERT_TRUE(test::KlikBaris(f->LV1, 1));
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(faktur(*f), QStringList({"202401P1", "202402P1", "202402P2"}));
    EXPECT_EQ(f->barisTerpilih(), -1);
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    EXPECT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(db.kolom("SELECT COUNT(*) FROM MasterTagihan"), QStringList({"3"}));
}

// The question lists the bill's meter date as the lists show dates.
TEST(TagihanHapus, TheQuestionShowsDatesInTheListsShortForm) {
    DbMaster db;
    test::ScriptedPesan pesan;
    tagihan(db, "202402P1", "202402P1", "202402", "Belum Lunas", "P1", "W1",
            {{"TanggalMeter", "2024-02-14 00:00:00"}});
    auto f = buka();
    pilihBaris(*f, 0);
    pesan.jawab(PesanJawab::No);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.contains("\r\n2/14/2024\r\n")) << pesan.last().teks.toStdString();
    EXPECT_FALSE(pesan.last().teks.contains("2024-02-14")) << pesan.last().teks.toStdString();
}

TEST(TagihanFilter, TheBoxesAndTheirCaptionsAreSetInTenPoint) {
    DbMaster db;
    auto f = buka();
    for (QWidget* w : std::initializer_list<QWidget*>{
             f->LblTahunBulan, f->LblStatus, f->LblPelangganKode, f->LblWilayahKode, f->TxtTahunBulan,
             f->TxtStatus, f->TxtPelangganKode, f->TxtWilayahKode})
        EXPECT_EQ(w->font().pointSizeF(), 10.0) << w->objectName().toStdString();
}

// "Belum Lunas" shows whole in the status box, in the box's own font: its
// text line is as wide as the text, and typed in, the text shows from its
// first letter to its last. The boxes right of it stand clear of it.
TEST(TagihanFilter, TheStatusBoxShowsBelumLunasWhole) {
    DbMaster db;
    empat(db);
    auto f = buka();
    const QString teks = QStringLiteral("Belum Lunas");
    QLineEdit* baris = f->TxtStatus->lineEdit();
    const int lebarTeks = QFontMetrics(baris->font()).horizontalAdvance(teks);
    // A text line draws its text 2 pixels in from each side.
    EXPECT_GE(baris->width() - 4, lebarTeks);
    QApplication::setActiveWindow(f.get());
    QTest::mouseClick(baris, Qt::LeftButton);
    QTest::keyClick(baris, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(baris, teks);
    ASSERT_EQ(baris->text(), teks);
    const int tengah = baris->height() / 2;
    EXPECT_EQ(baris->cursorPositionAt(QPoint(0, tengah)), 0) << "the first letter is scrolled away";
    EXPECT_EQ(baris->cursorPositionAt(QPoint(baris->width() - 1, tengah)), teks.size());
    EXPECT_LT(f->TxtTahunBulan->geometry().right(), f->TxtStatus->x());
    EXPECT_LT(f->TxtStatus->geometry().right(), f->TxtPelangganKode->x());
    EXPECT_LT(f->TxtPelangganKode->geometry().right(), f->TxtWilayahKode->x());
    for (const auto& [label, kotak] : {std::pair{f->LblStatus, f->TxtStatus},
                                       std::pair{f->LblPelangganKode, f->TxtPelangganKode},
                                       std::pair{f->LblWilayahKode, f->TxtWilayahKode}})
        EXPECT_EQ(label->x(), kotak->x()) << label->objectName().toStdString();
}

// The column headers stand at the left, as the cells do.
TEST(TagihanDaftar, TheColumnHeadersAreLeftAligned) {
    DbMaster db;
    auto f = buka();
    EXPECT_EQ(f->LV1->horizontalHeader()->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < f->model->columnCount(); ++c)
        EXPECT_FALSE(f->model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).isValid()) << c;
}

// Tab walks from the month box through the family's buttons to the other
// boxes and the list; the search box comes after the list.
TEST(TagihanFilter, TabRunsFromTheMonthBoxThroughTheButtonsToTheOtherBoxesAndTheList) {
    DbMaster db;
    empat(db);
    auto f = buka();
    QApplication::setActiveWindow(f.get());
    f->TxtTahunBulan->setFocus(Qt::TabFocusReason);
    auto fokus = [&f]() -> QWidget* {
        QWidget* w = f->focusWidget();
        if (w && qobject_cast<QComboBox*>(w->parentWidget())) w = w->parentWidget();
        return w;
    };
    const std::vector<QWidget*> harap = {
        f->TxtTahunBulan, f->CmdTambah, f->CmdRubah, f->CmdHapus, f->CmdKeluar, f->CmdRefresh,
        f->CmdEksport, f->CmdImport, f->CmdEksportHTML, f->TxtStatus, f->TxtPelangganKode,
        f->TxtWilayahKode, f->LV1, f->TxtCari};
    std::vector<QWidget*> jalan = {fokus()};
    while (jalan.size() < harap.size()) {
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
        jalan.push_back(fokus());
    }
    EXPECT_EQ(jalan, harap);
    f->TxtCari->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->TxtCari, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(fokus(), f->LV1);
}

TEST(TagihanSegar, AnUpdateAfterASaveEqualsAFullRefill) {
    DbMaster db;
    empat(db);
    auto f = buka();
    setFilter(*f, {"202401", "SEMUA", "SEMUA", "SEMUA"});
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    tagihan(db, "202401P0", "202401P0", "202401", "Lunas", "P0", "W1");
    const qint64 rowid = db.conn()->lastInsertRowid();
    f->perbaruiBaris(QString(), rowid);
    ASSERT_TRUE(test::TungguIsi(*f));
    const auto sebagian = f->model->baris();
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->model->baris(), sebagian);
    EXPECT_EQ(faktur(*f), QStringList({"202401P0", "202401P1", "202401P2"}));
    // Called by name from outside (as the meter entry does).
    ASSERT_TRUE(QMetaObject::invokeMethod(f.get(), "IsiLV1", Qt::DirectConnection));
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->model->baris(), sebagian);
}

// The list's cells and order come from one index, never from the wide bill
// rows: a cell added to the list without its column in the index would make
// every fill read the whole table again.
TEST(TagihanIsi, TheFillIsReadFromTheListIndexAlone) {
    DbMaster db;
    empat(db);
    const masters::AnggotaDaftar a = anggotaCcMasterTagihan();
    const db::RecordSet plan =
        db.conn()->query(QStringLiteral("EXPLAIN QUERY PLAN ") + masters::sqlIsi(a));
    ASSERT_EQ(plan.jumlah(), 1);
    EXPECT_TRUE(plan.nilai(0, "detail").toString().contains("COVERING INDEX ix_MasterTagihan_Daftar"))
        << plan.nilai(0, "detail").toString().toStdString();
    // The single-row update after a save reads the same cells.
    const db::RecordSet satu = db.conn()->query(QStringLiteral("EXPLAIN QUERY PLAN ") +
                                                    masters::sqlBarisIsi(a),
                                                {qint64(1)});
    ASSERT_GE(satu.jumlah(), 1);
    EXPECT_FALSE(satu.nilai(0, "detail").toString().contains("SCAN"))
        << satu.nilai(0, "detail").toString().toStdString();
}

TEST(TagihanSegar, AFillAskedForBeforeTheFirstTickIsTheOnlyFill) {
    DbMaster db;
    empat(db);
    std::unique_ptr<CcMasterTagihan> f(new CcMasterTagihan);
    EXPECT_TRUE(f->TimerLoad->isActive());
    f->IsiLV1();
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_FALSE(f->TimerLoad->isActive());
    EXPECT_EQ(faktur(*f).size(), 4);
}

// A register of the test's own that has only IsiLV1.
class DaftarLama : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void IsiLV1() { ++isi; }
    int isi = 0;
};

TEST(TagihanSegar, ASavedBillIsTakenByKeyAndAnOlderRegisterIsRefilled) {
    DbMaster db;
    empat(db);
    auto f = buka();
    setFilter(*f, {"202401", "SEMUA", "SEMUA", "SEMUA"});
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    tagihan(db, "202401P0", "202401P0", "202401", "Lunas", "P0", "W1");
    // Written outside any save: the register shows it all the same, as a
    // full refill would.
    tagihan(db, "202401P9", "202401P9", "202401", "Lunas", "P9", "W1");
    SegarkanSetelahSimpan(f.get(), "202401P0");
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(faktur(*f), QStringList({"202401P0", "202401P1", "202401P2", "202401P9"}));
    // A bill of another month is not listed under the box.
    tagihan(db, "202402P0", "202402P0", "202402", "Lunas", "P0", "W1");
    SegarkanSetelahSimpan(f.get(), "202402P0");
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(faktur(*f), QStringList({"202401P0", "202401P1", "202401P2", "202401P9"}));
    // A key without a bill refills.
    ASSERT_TRUE(db.conn()->exec("DELETE FROM MasterTagihan WHERE Faktur = '202401P9'"));
    SegarkanSetelahSimpan(f.get(), "TIDAKADA");
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(faktur(*f), QStringList({"202401P0", "202401P1", "202401P2"}));
    DaftarLama lama;
    SegarkanSetelahSimpan(&lama, "202401P0");
    SegarkanSetelahSimpan(nullptr, "202401P0");
    EXPECT_EQ(lama.isi, 1);
}

// After an edit is saved the selection stays on the edited bill: the next
// "Hapus" names it, not its neighbour.
TEST(TagihanSegar, TheEditedBillStaysSelectedAndHapusNamesIt) {
    DbMaster db;
    empat(db);
    test::ScriptedPesan pesan;
    auto f = buka();
    CcMasterTagihanInput* i = edit(*f, 1);
    ASSERT_NE(i, nullptr);
    i->setTeks("Status", "Lunas");
    QTest::mouseClick(i->CmdSimpanEdit, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->kunciTerpilih(), "202401P2");
    EXPECT_EQ(f->model->teks(1, 7), "Lunas");
    pesan.clear();
    pesan.jawab(PesanJawab::No);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.contains("202401P2")) << pesan.last().teks.toStdString();
    EXPECT_FALSE(pesan.last().teks.contains("202402P1")) << pesan.last().teks.toStdString();
}

TEST(TagihanEksport, TheWorkbookHoldsTheFortySixColumnsWithDateCells) {
    DbMaster db;
    test::RecordingShell shell;
    tagihan(db, "F1", "F1", "202401", "Lunas", "P1", "W1",
            {{"TanggalMeter", "2024-01-15 10:30:00"}, {"MeterLama", "007"}, {"Total", "1.50"}});
    tagihan(db, "F2", "F2", "202402", "Lunas", "P1", "W1");
    tagihan(db, "F3", "", "202402", "Lunas", "P1", "W1");  // no Kode: not exported
    auto f = buka();
    setFilter(*f, {"SEMUA", " lunas", "semua", "SEMUA"});  // " lunas" is a value
    QTest::mouseClick(f->CmdEksport, Qt::LeftButton);
    ASSERT_EQ(shell.dibuka.size(), 1);
    QString err;
    auto buku = bukukerja::BukuKerja::buka(shell.dibuka.first(), &tulisAngka, &err);
    ASSERT_TRUE(buku) << err.toStdString();
    auto t = buku->baca("Sheet1", {}, &err);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kolom, kKolomTagihan);
    EXPECT_EQ(t->jumlahBaris(), 0);
    setFilter(*f, {"SEMUA", "SEMUA", "SEMUA", "SEMUA"});
    QTest::mouseClick(f->CmdEksport, Qt::LeftButton);
    ASSERT_EQ(shell.dibuka.size(), 2);
    buku = bukukerja::BukuKerja::buka(shell.dibuka.at(1), &tulisAngka, &err);
    ASSERT_TRUE(buku);
    t = buku->baca("Sheet1", {}, &err);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->jumlahBaris(), 2);
    EXPECT_EQ(t->sel(0, 0), "F1");
    EXPECT_EQ(t->sel(0, 1), "1/15/2024 10:30:00 AM");
    EXPECT_EQ(t->sel(0, 6), "007");
    EXPECT_EQ(t->sel(0, 34), "1.50");
    EXPECT_EQ(t->sel(1, 1), "");
    const test::IsiXlsx x = test::bacaXlsx(shell.dibuka.at(1));
    EXPECT_EQ(x.jenis.value("B2"), "n");
    EXPECT_EQ(x.jenis.value("G2"), "s");
    EXPECT_TRUE(x.tebal.value("AT1"));
}

TEST(TagihanEksport, ThePageMatchesItsGoldenFileAndAFailedPageOpensNothing) {
    DbMaster db;
    test::ScriptedPesan pesan;
    test::RecordingShell shell;
    test::FixedClock jam{QDateTime(QDate(2026, 3, 5), QTime(14, 7, 30))};
    G::Header1 = "Pdam <Tirta>";
    G::Header2 = "Jl. A & B";
    tagihan(db, "F1", "F1", "202401", "Lunas", "P1", "W1", {{"PelangganNama", "O'Neil"}});
    tagihan(db, "F2", "F2", "202401", "", "P2", "W1");
    auto f = buka();
    setFilter(*f, {"202401", "SEMUA", "SEMUA", "SEMUA"});
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    QTest::mouseClick(f->CmdEksportHTML, Qt::LeftButton);
    ASSERT_EQ(shell.dibuka.size(), 1);
    QFile g(QStringLiteral(VANDREL_BILLING_GOLDEN "/MasterTagihan.htm"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(bacaFile(shell.dibuka.first()), g.readAll());
    // A folder in the page's place: a message, nothing opened.
    const QString path = shell.dibuka.first();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + "/x"));
    QTest::mouseClick(f->CmdEksportHTML, Qt::LeftButton);
    EXPECT_EQ(shell.dibuka.size(), 1);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.startsWith("File HTML tidak dapat ditulis"));
}

TEST(TagihanTambah, AddOpensTheMeterEntryByName) {
    DbMaster db;
    auto f = buka();
    QStringList dibuka;
    masters::FormDaftar::setPembukaLayar([&](const QString& n) { dibuka << n; });
    QTest::mouseClick(f->CmdTambah, Qt::LeftButton);
    masters::FormDaftar::setPembukaLayar({});
    EXPECT_EQ(dibuka, QStringList({"CcMeterInputAdd"}));
    EXPECT_EQ(f->isian(), nullptr);
}

TEST(TagihanEksport, ACancelledWorkbookLeavesNoFile) {
    DbMaster db;
    {
        db::Transaksi t(*db.conn());
        for (int i = 0; i < 2500; ++i)
            tagihan(db, QStringLiteral("F%1").arg(i), QStringLiteral("F%1").arg(i), "202401",
                    "Lunas", "P1", "W1");
        ASSERT_TRUE(t.commit());
    }
    const masters::AnggotaDaftar a = anggotaCcMasterTagihan();
    EXPECT_EQ(masters::jumlahEksport(*db.conn(), a, {}, {}), 2500);
    const QString path = db.home.file("x.xlsx");
    std::vector<qint64> dilapor;
    const masters::HasilEksport h =
        masters::eksportDaftar(*db.conn(), a, {}, {}, path, [&](qint64 n) {
            dilapor.push_back(n);
            return n < 2000;
        });
    EXPECT_EQ(h.status, masters::StatusEksport::Batal);
    EXPECT_EQ(dilapor, (std::vector<qint64>{1000, 2000}));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TagihanEksport, AMemoLongerThanACellIsCutAndSaidAfterTheExport) {
    DbMaster db;
    test::RecordingShell shell;
    test::ScriptedPesan pesan;
    // 40,000 characters, some of them outside ASCII.
    const QString panjang = QString(20000, QChar(0x00E9)) + QString(20000, QLatin1Char('k'));
    tagihan(db, "F1", "F1", "202401", "Lunas", "P1", "W1", {{"Keterangan", panjang}});
    tagihan(db, "F2", "F2", "202401", "Lunas", "P1", "W1", {{"Keterangan", panjang}});
    auto f = buka();
    QTest::mouseClick(f->CmdEksport, Qt::LeftButton);
    ASSERT_EQ(shell.dibuka.size(), 1);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, masters::pesanSelTerpotong(2));
    QString err;
    auto buku = bukukerja::BukuKerja::buka(shell.dibuka.first(), &tulisAngka, &err);
    ASSERT_TRUE(buku) << err.toStdString();
    auto t = buku->baca("Sheet1", {"Faktur", "Keterangan"}, &err);
    ASSERT_TRUE(t) << err.toStdString();
    ASSERT_EQ(t->jumlahBaris(), 2);
    EXPECT_EQ(t->sel(0, 1), panjang.left(masters::kPanjangSelXlsx));
    EXPECT_EQ(t->sel(1, 1), panjang.left(masters::kPanjangSelXlsx));
}

#include "test_tagihan.moc"

// A region code wider than its box: the box's drop-down list is as wide as
// its longest entry, which shows whole.
TEST(TagihanFilter, TheDropDownListShowsEveryEntryWhole) {
    DbMaster db;
    empat(db);
    const QString panjang = QStringLiteral("Wilayah Utara Jauh Sekali");
    tagihan(db, "202403P3", "202403P3", "202403", "Belum Lunas", "P3", panjang);
    auto f = buka();
    masters::KotakPilihan* k = f->TxtWilayahKode;
    masuk(k);
    const int i = k->findText(panjang);
    ASSERT_GE(i, 0);
    QAbstractItemView* daftar = k->view();
    const int teks = daftar->fontMetrics().horizontalAdvance(panjang);
    ASSERT_GT(teks + 8, k->width());  // the box alone is too narrow
    k->showPopup();
    EXPECT_TRUE(daftar->isVisible());
    EXPECT_GE(daftar->visualRect(k->model()->index(i, 0)).width(), teks + 8);
    k->hidePopup();
}
