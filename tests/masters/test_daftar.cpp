// The list-screen family on the region and tariff-class lists: fill, search,
// rights, stripes, delete, layout, sums and both exports.
#include "bantu.h"
#include "tunggu.h"
#include "klikbaris.h"
#include "core/hakuser.h"
#include "controls/widgets/glossbutton.h"
#include "core/angka.h"
#include "core/global.h"
#include "core/uang.h"
#include "masters/families/eksport.h"
#include "masters/families/formdaftar.h"
#include "masters/regions/wilayah.h"
#include "masters/tariffs/golongan.h"
#include "platform/jam.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::masters;
using vandrel::test::DbMaster;
namespace G = vandrel::ModVariableGlobal;

namespace {

// Reads column col of every model row through teks, in model order, so one EXPECT_EQ checks both
// the values and the order a fill or search produced; an empty model gives an empty list.
QStringList kolomModel(const ModelDaftar* m, int col) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->teks(r, col);
    return out;
}

// Searches as the user does, and waits for the search's end.
void cari(FormDaftar* f, const QString& teks) {
    // Setting the text and pressing Return goes through the same key handling a user would
    // trigger, rather than calling the search directly; the wait then blocks until the fill that
    // the search started has ended. A failed wait is recorded, but the caller still goes on to its
    // own checks.
    f->TxtCari->setText(teks);
    QTest::keyClick(f->TxtCari, Qt::Key_Return);
    EXPECT_TRUE(test::TungguIsi(*f));
}

// A file that cannot be opened reads as an empty array, so a missing export shows up as a mismatch
// against a non-empty golden file rather than as an exception.
QByteArray bacaFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// VANDREL_GOLDEN_DIR is a string literal joined to "/" at compile time; the file name is appended
// as Latin-1, which suits the plain ASCII golden names used below.
QByteArray golden(const char* nama) {
    return bacaFile(QStringLiteral(VANDREL_GOLDEN_DIR "/") + QString::fromLatin1(nama));
}

}  // namespace

// Access by anyone but the owner.
const QFileDevice::Permissions kBukanPemilik =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
    QFileDevice::WriteOther | QFileDevice::ExeOther;

// The expected values sit at fixed distances from the two sizes passed: lebarLV 11500 is 500 under
// 12000, tinggiLV 6000 is 2000 under 8000, and atasTombol 7000 is 1000 under 8000. A changed
// margin or offset in hitungTataLetak fails one of these exact comparisons.
TEST(TataLetakDaftar, JendelaDuaBelasRibuKaliDelapanRibu) {
    const TataLetakDaftar t = hitungTataLetak(8000, 12000);
    EXPECT_DOUBLE_EQ(t.atasTombol, 7000);
    EXPECT_DOUBLE_EQ(t.lebarCari, 3000);
    EXPECT_DOUBLE_EQ(t.kiriCari, 4500);
    EXPECT_DOUBLE_EQ(t.kiriKeluar, 10400);
    EXPECT_DOUBLE_EQ(t.lebarLV, 11500);
    EXPECT_DOUBLE_EQ(t.tinggiLV, 6000);
    EXPECT_DOUBLE_EQ(t.kiriEksport, 10285);
    EXPECT_DOUBLE_EQ(t.kiriFrameTotal, 7155);
}

TEST(JumlahKolom, DibulatkanSetiapBarisDanEnamPuluhEmpatBit) {
    const std::vector<QStringList> baris = {{"1", "1500"}, {"2", "2500.5"}, {"3", "abc"}, {"4"}};
    // Trace: 1500, plus 2500.5 rounded on its row to 2500, plus 0 for "abc", plus nothing for the
    // row {"4"}, which has no column 1, gives 4000.
    EXPECT_EQ(jumlahKolom(baris, 1), 4000);
    // Halves go to the even neighbour after each row: 0.5 -> 0, 1.5 -> 2.
    EXPECT_EQ(jumlahKolom({{"", "0.5"}}, 1), 0);
    EXPECT_EQ(jumlahKolom({{"", "1.5"}}, 1), 2);
    // Beyond 32 bits.
    EXPECT_EQ(jumlahKolom({{"", "3000000000"}, {"", "3000000000"}}, 1), 6000000000LL);
    // Cells read by the number rule: blanks anywhere, "&H" hexadecimal.
    EXPECT_EQ(jumlahKolom({{"", "1 245"}, {"", " &H10"}, {"", "2\t000"}}, 1), 3261);
}

// The fill skips rows whose Kode is empty and sorts by Kode. The search keeps that order but
// matches against printf('%s%s') of both columns, so one pattern can run from the end of a code
// into the start of a name.
TEST(SqlDaftar, PencarianMengikatTeksDanMenggabungKolom) {
    const AnggotaDaftar a = anggotaAbMasterWilayah();
    EXPECT_EQ(sqlIsi(a), QStringLiteral("SELECT \"Kode\", \"Nama\" FROM \"MasterWilayah\" WHERE "
                                        "\"Kode\" <> '' ORDER BY \"Kode\""));
    // The searched text is bound to the single ? placeholder and wrapped in '%' on both sides.
    // Quotes in it are therefore never spliced into the SQL, while LIKE wildcards in it still act,
    // as the "R0_" search below relies on.
    EXPECT_EQ(sqlPencarian(a),
              QStringLiteral("SELECT \"Kode\", \"Nama\" FROM \"MasterWilayah\" WHERE "
                             "printf('%s%s', \"Kode\", \"Nama\") LIKE '%' || ? || "
                             "'%' ORDER BY \"Kode\""));
}

// Each test gets its own database and a scripted message box that records what was shown and
// answers with whatever jawab queued. It also gets a shell that records the paths it was asked to
// open and reports hasil, and a fixed clock.
class DaftarTest : public ::testing::Test {
protected:
    DbMaster db;
    test::ScriptedPesan pesan;
    test::RecordingShell shell;
    // The fixed reading is what makes the timestamped xlsx file names below exact.
    test::FixedClock jam{QDateTime(QDate(2026, 3, 5), QTime(14, 7, 30))};

    // Tests read the model straight after this call and expect the first fill to be over; the
    // returned pointer owns the form.
    static std::unique_ptr<FormDaftar> buka(FormDaftar* f) { return test::bukaDaftar(f); }
};

// R02 is added before R01, so the fill's ordering by Kode is visible in the result.
TEST_F(DaftarTest, IsiMenomoriBarisDanMelewatkanKodeKosong) {
    db.wilayah("R02", "Selatan");
    db.wilayah("R01", "Utara");
    auto f = std::unique_ptr<FormDaftar>(BuatAbMasterWilayah());
    // Before the first fill the list holds the placeholder row.
    EXPECT_EQ(f->model->rowCount(), 1);
    EXPECT_TRUE(f->TimerLoad->isActive());
    EXPECT_EQ(f->TimerLoad->interval(), 20);
    // Until the first fill the model holds one row and the load timer is armed at 20 ms. The timer
    // is stopped so that IsiLV1 is the only fill and waiting for it covers the whole load.
    f->TimerLoad->stop();
    f->IsiLV1();
    ASSERT_TRUE(test::TungguIsi(*f));
    // Column 0 numbers rows from 1 in display order, after the sort, not in insert order.
    EXPECT_EQ(kolomModel(f->model, 0), QStringList({"1", "2"}));
    EXPECT_EQ(kolomModel(f->model, 1), QStringList({"R01", "R02"}));
    EXPECT_EQ(kolomModel(f->model, 2), QStringList({"Utara", "Selatan"}));
    EXPECT_EQ(f->TxtJudul->text(), QStringLiteral("WILAYAH"));
    EXPECT_EQ(f->model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No"));
    EXPECT_EQ(f->LV1->columnWidth(1), px(2111));
}

// An empty table shows ten blank rows rather than none, each still striped, so the list looks
// filled.
TEST_F(DaftarTest, TabelKosongMemberiSepuluhBarisKosongBergaris) {
    auto f = buka(BuatAbMasterGolongan());
    ASSERT_EQ(f->model->rowCount(), 10);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(f->model->teks(r, c).isEmpty());
    auto warna = [&](int r) {
        return f->model->data(f->model->index(r, 1), Qt::BackgroundRole).value<QColor>();
    };
    // Stripes alternate from row 0: grey 230 on even rows, near-white 250,250,255 on odd rows.
    EXPECT_EQ(warna(0), QColor(230, 230, 230));
    EXPECT_EQ(warna(1), QColor(250, 250, 255));
    EXPECT_EQ(warna(2), QColor(230, 230, 230));
    // Editing a blank row opens nothing; deleting one passes an empty key:
    // the question holds only its closing line, and Yes deletes nothing.
    ASSERT_TRUE(test::KlikBaris(f->LV1, 3));
    QTest::mouseClick(f->CmdRubah, Qt::LeftButton);
    EXPECT_EQ(f->isian(), nullptr);
    // G01 is inserted only after the list was filled, so it is not on screen. A delete keyed on an
    // empty code must leave it, and the check below fails if the blank row's delete removed any
    // real row.
    db.golongan({"G01", "Rumah"});
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().judul, QStringLiteral("Hapus"));
    // A blank row has empty code and name lines, which leaves only the leading CRLF pairs and the
    // closing line.
    EXPECT_EQ(pesan.last().teks, QStringLiteral("\r\n\r\nJika yakin HAPUS silakan klik YES\r\n\r\n"));
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterGolongan"), QStringList({"G01"}));
    // No success notice appears for a delete that removed nothing, and the ten blank rows remain.
    EXPECT_TRUE(f->TxtInformasi->isHidden());
    EXPECT_EQ(f->model->rowCount(), 10);
}

TEST_F(DaftarTest, WarnaBarisDariTeksGlobal) {
    db.wilayah("R01", "A");
    db.wilayah("R02", "B");
    // The globals hold a colour number as decimal text. 255 is 0x0000FF and reads as red, while
    // 65536*255 is 0xFF0000 and reads as blue, so the low byte is red and the third byte is blue.
    G::WarnaBaris1 = QString::number(255);          // red
    G::WarnaBaris2 = QString::number(65536 * 255);  // blue
    auto f = buka(BuatAbMasterWilayah());
    EXPECT_EQ(f->model->data(f->model->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(255, 0, 0));
    EXPECT_EQ(f->model->data(f->model->index(1, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(0, 0, 255));
}

TEST_F(DaftarTest, Pencarian) {
    db.wilayah("R01", "Utara");
    db.wilayah("R02", "Selatan");
    db.wilayah("O'1", "Kota D'Arc");
    auto f = buka(BuatAbMasterWilayah());
    struct Kasus {
        const char* teks;
        QStringList kode;
    };
    const Kasus kasus[] = {
        {"1U", {"R01"}},                        // end of the code and start of the name
        {"SEL", {"R02"}},                       // case does not matter
        {"'", {"O'1"}},                         // an apostrophe is plain text
        {"D'Arc", {"O'1"}},
        {"R0_", {"R01", "R02"}},                // "_" keeps its LIKE meaning
        {"", {"O'1", "R01", "R02"}},            // everything
        {"tidak ada", {}},
    };
    // The cases run in order on one form, and each search replaces the model's rows. The last
    // case, "tidak ada", leaves the model empty, and the check after the loop depends on that.
    for (const Kasus& k : kasus) {
        cari(f.get(), QString::fromUtf8(k.teks));
        EXPECT_EQ(kolomModel(f->model, 1), k.kode) << k.teks;
    }
    // A search adds no blank rows; Refresh fills again.
    EXPECT_EQ(f->model->rowCount(), 0);
    // Refresh fills all three rows even though the search box still holds "tidak ada".
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->model->rowCount(), 3);
}

// The database file moved away from under the open list: Refresh says the
// file is gone; with the file back it fills again.
TEST_F(DaftarTest, RefreshAfterTheFileIsGoneSaysSo) {
    db.wilayah("R01", "Utara");
    db.wilayah("R02", "Selatan");
    auto f = buka(BuatAbMasterWilayah());
    ASSERT_EQ(kolomModel(f->model, 1), QStringList({"R01", "R02"}));
    // The file is renamed rather than deleted so that it can be moved back, letting the second
    // Refresh check that the list recovers without reopening the form.
    const QString pindah = db.path + QStringLiteral(".pindah");
    ASSERT_TRUE(QFile::rename(db.path, pindah));
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    // The lost file is reported through the message box, and the wait still ends.
    ASSERT_FALSE(pesan.shown().empty());
    EXPECT_TRUE(pesan.last().teks.contains(QStringLiteral("File database tidak ditemukan lagi")))
        << pesan.last().teks.toStdString();
    ASSERT_TRUE(QFile::rename(pindah, db.path));
    QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(kolomModel(f->model, 1), QStringList({"R01", "R02"}));
}

// A search whose copy of searched text cannot be made (here: a name no copy
// can have) reads the rows themselves and finds what the plain search finds.
TEST_F(DaftarTest, PencarianTanpaSalinanMembacaBarisnya) {
    db.wilayah("R01", "Utara");
    db.wilayah("R02", "Selatan");
    AnggotaDaftar a = anggotaAbMasterWilayah();
    a.salinanCari = true;
    a.nama = QStringLiteral("Wilayah tanpa salinan");
    auto f = buka(new FormDaftar(a));
    cari(f.get(), QStringLiteral("SEL"));
    EXPECT_EQ(kolomModel(f->model, 1), QStringList({"R02"}));
    cari(f.get(), QStringLiteral("R0_"));
    EXPECT_EQ(kolomModel(f->model, 1), QStringList({"R01", "R02"}));
    // The fallback is silent: no message is shown while it reads the rows, and its results match
    // the plain search, wildcards included.
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(DaftarTest, PencarianGolonganLintasKolomDanKolomKosong) {
    // Nama "Rumah", Meter1 null, Harga1 "1500": the joined text runs
    // "...Rumah1500..." across the empty column.
    db.golongan({"G01", "Rumah", QVariant(), "1500", "20", "2000", "30", "2500", "40", "3000", "~",
                 "3500"});
    db.golongan({"G02", "Niaga", "10", "5000"});
    auto f = buka(BuatAbMasterGolongan());
    cari(f.get(), QStringLiteral("mah150"));
    EXPECT_EQ(kolomModel(f->model, 1), QStringList({"G01"}));
    // "~" is a value only G01 holds, so this search singles it out.
    cari(f.get(), QStringLiteral("~"));
    EXPECT_EQ(kolomModel(f->model, 1), QStringList({"G01"}));
    cari(f.get(), QStringLiteral("5000"));
    EXPECT_EQ(kolomModel(f->model, 1), QStringList({"G02"}));
    // The fourth cell is Keterangan, empty when it has no value.
    EXPECT_EQ(f->model->teks(0, 3), QString());
}

TEST_F(DaftarTest, CariDiisiSaatAktifDanDikosongkanSaatFokus) {
    auto f = buka(BuatAbMasterWilayah());
    EXPECT_EQ(f->TxtCari->text(), QStringLiteral("Cari..."));
    // The focus event is sent straight to the box, so no window has to be shown or active for the
    // placeholder "Cari..." to go.
    QFocusEvent fokus(QEvent::FocusIn);
    QApplication::sendEvent(f->TxtCari, &fokus);
    EXPECT_EQ(f->TxtCari->text(), QString());
}

// Two list forms share one MDI area with the other one active. A single click on the inactive
// form's search box must both activate its window and clear the placeholder.
TEST_F(DaftarTest, KlikLangsungKeKotakCariDariLayarLainMengosongkannya) {
    QMdiArea area;
    area.resize(900, 700);
    auto* subA = new QMdiSubWindow;
    subA->setWidget(BuatAbMasterWilayah(subA));
    auto* subB = new QMdiSubWindow;
    subB->setWidget(BuatAbMasterGolongan(subB));
    area.addSubWindow(subA);
    area.addSubWindow(subB);
    area.show();
    QApplication::setActiveWindow(&area);
    area.setActiveSubWindow(subB);
    auto* a = static_cast<FormDaftar*>(subA->widget());
    // The list window carries no caption of its own.
    EXPECT_EQ(subA->windowTitle(), QString());
    ASSERT_NE(area.activeSubWindow(), subA);
    QTest::mouseClick(a->TxtCari, Qt::LeftButton);
    EXPECT_EQ(area.activeSubWindow(), subA);
    EXPECT_TRUE(a->TxtCari->hasFocus());
    EXPECT_EQ(a->TxtCari->text(), QString());
    // Typing after the click keeps all three letters, so the box is cleared on entry, not again on
    // each key.
    QTest::keyClicks(a->TxtCari, QStringLiteral("abc"));
    EXPECT_EQ(a->TxtCari->text(), QStringLiteral("abc"));
}

// a, b and c are the three rights texts stored for the user, in the order db.user takes them.
// Judging by the cases, a grants add and c grants delete.
struct KasusHak {
    const char* nama;
    bool adaBaris;        // a MasterUser row for the user
    const char* a;
    const char* b;
    const char* c;
    bool tambah, ubah, hapus;
};

// Runs each KasusHak on a fresh DaftarTest fixture.
class HakTest : public DaftarTest, public ::testing::WithParamInterface<KasusHak> {};

TEST_P(HakTest, TombolMengikutiHakPengguna) {
    const KasusHak& k = GetParam();
    if (k.adaBaris) db.user(QStringLiteral("budi"), k.a, k.b, k.c);
    // "lain" holds every right in every case, so rights must come from budi's own row. A lookup
    // that took any row would wrongly pass the tanpaBaris case.
    db.user(QStringLiteral("lain"), "1", "1", "1");
    G::UserAktif = QStringLiteral("budi");
    KodeUserAktif() = QStringLiteral("budi");
    auto f = buka(BuatAbMasterWilayah());
    EXPECT_EQ(!f->CmdTambah->isHidden(), k.tambah);
    EXPECT_EQ(!f->CmdRubah->isHidden(), k.ubah);
    EXPECT_EQ(!f->CmdHapus->isHidden(), k.hapus);
    // The import adds rows: it goes with the add right.
    EXPECT_EQ(!f->CmdImport->isHidden(), k.tambah);
}

// The nama field becomes the test name suffix. teksLain shows that only the exact text "1" grants
// a right: "ya", "1 " with a trailing space, and "2" grant nothing. tanpaBaris shows that a
// missing row grants nothing.
INSTANTIATE_TEST_SUITE_P(
    Hak, HakTest,
    ::testing::Values(KasusHak{"semua", true, "1", "1", "1", true, true, true},
                      KasusHak{"hanyaTambah", true, "1", "0", "", true, false, false},
                      KasusHak{"hanyaHapus", true, "0", "0", "1", false, false, true},
                      KasusHak{"teksLain", true, "ya", "1 ", "2", false, false, false},
                      KasusHak{"tanpaBaris", false, "", "", "", false, false, false}),
    [](const auto& info) { return std::string(info.param.nama); });

// Rights follow the logged-in row's Kode, also after its Nama was changed;
// a row that merely carries the same Nama grants nothing.
TEST_F(DaftarTest, HakMengikutiKodeBukanNama) {
    // budi holds no right and lain holds every right, so a lookup by name after the renames below
    // would show the buttons.
    db.user(QStringLiteral("budi"), "0", "0", "0");
    db.user(QStringLiteral("lain"), "1", "1", "1");
    // Names are unique: the logged-in row is renamed first.
    ASSERT_TRUE(db.conn()->exec("UPDATE MasterUser SET Nama = 'Budi Baru' WHERE Kode = 'budi'"));
    ASSERT_TRUE(db.conn()->exec("UPDATE MasterUser SET Nama = 'budi' WHERE Kode = 'lain'"))
        << db.conn()->error().toStdString();
    // UserAktif now names the renamed row, while the Nama 'budi' belongs to lain; only
    // KodeUserAktif still points at budi's row.
    G::UserAktif = QStringLiteral("Budi Baru");
    KodeUserAktif() = QStringLiteral("budi");
    auto f = buka(BuatAbMasterWilayah());
    EXPECT_TRUE(f->CmdTambah->isHidden());
    EXPECT_TRUE(f->CmdHapus->isHidden());
}

// A session whose login was skipped keeps every button after the first
// users are added in it.
TEST_F(DaftarTest, LoginDilewatiTetapSemuaTombol) {
    // The flag is set before any user row is added, and the row added holds no rights, yet the
    // buttons stay.
    LoginDilewati() = true;
    db.user(QStringLiteral("baru"), "0", "0", "0");
    auto f = buka(BuatAbMasterWilayah());
    EXPECT_FALSE(f->CmdTambah->isHidden());
    EXPECT_FALSE(f->CmdHapus->isHidden());
}

TEST_F(DaftarTest, TanpaPenggunaSemuaTombolTampil) {
    // With no active user name, every button shows, import included.
    G::UserAktif.clear();
    auto f = buka(BuatAbMasterWilayah());
    EXPECT_FALSE(f->CmdTambah->isHidden());
    EXPECT_FALSE(f->CmdRubah->isHidden());
    EXPECT_FALSE(f->CmdHapus->isHidden());
    EXPECT_FALSE(f->CmdImport->isHidden());
}

TEST_F(DaftarTest, TombolImportMembukaLayarImportLewatKait) {
    QStringList dibuka;
    // The hook is static and captures the local list by reference, so it is cleared again before
    // the list goes out of scope. The second click then checks that an empty hook is skipped.
    FormDaftar::setPembukaLayar([&](const QString& n) { dibuka << n; });
    auto f = buka(BuatAbMasterGolongan());
    QTest::mouseClick(f->CmdImport, Qt::LeftButton);
    FormDaftar::setPembukaLayar({});
    QTest::mouseClick(f->CmdImport, Qt::LeftButton);  // no hook: nothing happens
    // Only the first click reached the hook, and it passed the import screen's name.
    EXPECT_EQ(dibuka, QStringList({"AbMASTERGOLONGANImport"}));
}

TEST_F(DaftarTest, HapusDenganYaDanTidak) {
    db.wilayah("R01", "Utara");
    // "R'02" sorts before "R01" because the apostrophe byte 0x27 is below the digit 0x30, so row
    // 0, selected below, is R'02. Its apostrophe also checks that the key reaches the delete
    // intact.
    db.wilayah("R'02", "Tengah");
    db.wilayah("R03", "Selatan");
    auto f = buka(BuatAbMasterWilayah());
    f->LV1->selectRow(0);
    pesan.jawab(PesanJawab::No);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().tombol, PesanTombol::YesNo);
    // The question lists the code and the name, each followed by CRLF.
    EXPECT_TRUE(pesan.last().teks.contains(QStringLiteral("R'02\r\nTengah\r\n")));
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah ORDER BY Kode").size(), 3);
    EXPECT_TRUE(f->TxtInformasi->isHidden());

    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah ORDER BY Kode"),
              QStringList({"R01", "R03"}));
    EXPECT_FALSE(f->TxtInformasi->isHidden());
    EXPECT_EQ(f->TxtInformasi->text(), QStringLiteral("Data telah dihapus"));
    // The list is not refilled: the rows keep their numbers.
    EXPECT_EQ(kolomModel(f->model, 0), QStringList({"2", "3"}));
    // The notice stays for 2000 ms. Calling tickInformasi directly, without waiting, hides the
    // notice and stops the timer.
    EXPECT_EQ(f->TimerInformasi->interval(), 2000);
    EXPECT_TRUE(f->TimerInformasi->isActive());
    f->tickInformasi();
    EXPECT_TRUE(f->TxtInformasi->isHidden());
    EXPECT_FALSE(f->TimerInformasi->isActive());
}

// A row another program removed: "Hapus" and "Ubah" say it is gone; no
// question, no form, nothing reported as deleted.
TEST_F(DaftarTest, HapusBarisYangSudahTidakAdaTidakMelaporkanSukses) {
    db.wilayah("R01", "Utara");
    auto f = buka(BuatAbMasterWilayah());
    // The table is emptied behind the open list, so the model still shows R01.
    EXPECT_TRUE(db.conn()->exec(QStringLiteral("DELETE FROM MasterWilayah")));
    ASSERT_TRUE(test::KlikBaris(f->LV1, 0));
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().tombol, PesanTombol::Ok);
    // A single OK message naming the code replaces the question, and the list keeps its row until
    // Refresh.
    EXPECT_EQ(pesan.last().teks,
              QStringLiteral("Data dengan kode R01 tidak ditemukan lagi.\r\nSilakan klik Refresh."));
    EXPECT_TRUE(f->TxtInformasi->isHidden());
    EXPECT_EQ(f->model->rowCount(), 1);
    QTest::mouseClick(f->CmdRubah, Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 2u);
    // Ubah repeats the same message and opens no edit form.
    EXPECT_EQ(pesan.last().teks, pesan.shown().front().teks);
    EXPECT_EQ(f->isian(), nullptr);
}

// After a delete no row is selected: "Hapus" and "Ubah" then do nothing
// until the user picks a row.
TEST_F(DaftarTest, SetelahHapusTidakAdaBarisTerpilih) {
    db.wilayah("R01", "Utara");
    db.wilayah("R02", "Tengah");
    db.wilayah("R03", "Selatan");
    auto f = buka(BuatAbMasterWilayah());
    ASSERT_TRUE(test::KlikBaris(f->LV1, 1));
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah ORDER BY Kode"), QStringList({"R01", "R03"}));
    // After the delete no row is selected, in the form or in the view.
    EXPECT_EQ(f->barisTerpilih(), -1);
    EXPECT_FALSE(f->LV1->currentIndex().isValid());
    // Yes is queued again, so the next delete would go through if a question were asked. The
    // unchanged message count and table show that neither button acted.
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    QTest::mouseClick(f->CmdRubah, Qt::LeftButton);
    EXPECT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(f->isian(), nullptr);
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah ORDER BY Kode"), QStringList({"R01", "R03"}));
}

TEST_F(DaftarTest, JumlahLayar) {
    auto f = buka(BuatAbMasterWilayah());
    // setBaris replaces the model rows directly, without the database. The total follows the same
    // per-row rule as jumlahKolom and gives 4000 as text.
    f->model->setBaris({{"1", "1500"}, {"2", "2500.5"}, {"3", "abc"}, {"4"}});
    EXPECT_EQ(f->fungsiKalkulasiTotal(1), QStringLiteral("4000"));
    f->model->setBaris({{"1", "1234567"}});
    // The money form groups thousands with commas: 1234567 gives 1,234,567.
    EXPECT_EQ(f->fungsiKalkulasiTotalUang(1), QStringLiteral("1,234,567"));
}

// ---------------------------------------------------------------- HTML

TEST_F(DaftarTest, HtmlWilayahSamaDenganGolden) {
    // The headers and a name carry &, < and > to check HTML escaping against the golden file.
    // Header3 is empty, and R'02 has a NULL name.
    G::Header1 = QStringLiteral("pdam tirta & co");
    G::Header2 = QStringLiteral("Jl. <Merdeka> 1");
    G::Header3 = QString();
    db.wilayah("R01", "Utara & <Barat>");
    db.wilayah("R'02", QVariant());
    auto f = buka(BuatAbMasterWilayah());
    QTest::mouseClick(f->CmdEksportHTML, Qt::LeftButton);
    // The file goes under htm in the test home, named after the table, and the shell is asked to
    // open exactly that path.
    const QString path = db.home.file(QStringLiteral("htm/MasterWilayah.htm"));
    EXPECT_EQ(bacaFile(path), golden("MasterWilayah.htm"));
    EXPECT_EQ(shell.dibuka, QStringList({path}));
    // Customer data: readable by the owner only.
    EXPECT_EQ(QFile::permissions(path) & kBukanPemilik, QFileDevice::Permissions());
}

// An empty table and a search with no hits give different golden files. The second export writes
// to the same path, and the shell is asked to open it each time.
TEST_F(DaftarTest, HtmlTabelKosongDanPencarianKosong) {
    auto f = buka(BuatAbMasterGolongan());
    f->EksportHTML();
    const QString path = db.home.file(QStringLiteral("htm/MasterGolongan.htm"));
    EXPECT_EQ(bacaFile(path), golden("MasterGolongan-kosong.htm"));
    cari(f.get(), QStringLiteral("tidak ada"));
    f->EksportHTML();  // replaces the file
    EXPECT_EQ(bacaFile(path), golden("MasterGolongan-cari.htm"));
    EXPECT_EQ(shell.dibuka.size(), 2);
}

// With no program on the desktop for the file, both exports say where
// they wrote it.
TEST_F(DaftarTest, AnExportNothingOpensSaysWhereItWasWritten) {
    db.wilayah("R01", "Utara");
    auto f = buka(BuatAbMasterWilayah());
    // With hasil false the shell reports that nothing opened the file, while the path is still
    // recorded.
    shell.hasil = false;
    for (GlossButton* b : {f->CmdEksport, f->CmdEksportHTML}) {
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_FALSE(shell.dibuka.isEmpty());
        ASSERT_FALSE(pesan.shown().empty());
        EXPECT_TRUE(QFile::exists(shell.dibuka.last()));
        EXPECT_TRUE(pesan.last().teks.endsWith("File telah ditulis di:\r\n" +
                                               QDir::toNativeSeparators(shell.dibuka.last())))
            << pesan.last().teks.toStdString();
    }
    // Exactly one message is shown per export.
    EXPECT_EQ(pesan.shown().size(), 2u);
}

// ---------------------------------------------------------------- xlsx

TEST_F(DaftarTest, XlsxGolonganDibacaKembali) {
    // "0099", "=1+1" and "007" must come out in the sheet as the same text: no leading zeros
    // dropped and no formula.
    db.golongan({"G02", "Niaga", "10", "5000", QVariant(), QVariant(), QVariant(), QVariant(),
                 QVariant(), QVariant(), "~", "7000", "99", "0099", "=1+1", "007", "1,500",
                 "Catatan"});
    // G01 is added after G02, so the sheet's key ordering shows.
    db.golongan({"G01", "Rumah"});
    auto f = buka(BuatAbMasterGolongan());
    cari(f.get(), QStringLiteral("Rumah"));  // the export ignores the search
    QTest::mouseClick(f->CmdEksport, Qt::LeftButton);
    ASSERT_EQ(shell.dibuka.size(), 1);
    const QString path = shell.dibuka.first();
    // The name joins the table name with the date and time from the fixed clock.
    EXPECT_EQ(path, db.home.file(QStringLiteral("xls/MasterGolongan_20260305_140730.xlsx")));
    EXPECT_EQ(QFile::permissions(path) & kBukanPemilik, QFileDevice::Permissions());
    const test::IsiXlsx x = test::bacaXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.sheet, QStringList({"Sheet1"}));
    const QStringList kolom = kolomGolongan();
    // The loop checks all 26 cells from A1 to Z1 for bold and colour FF0000FF, but checks column
    // names only on the first kolom.size() of them.
    for (int c = 0; c < 26; ++c) {
        const QString ref = QString(QChar('A' + c)) + QStringLiteral("1");
        if (c < kolom.size()) {
            EXPECT_EQ(x.nilai.value(ref), kolom.at(c)) << ref.toStdString();
        }
        EXPECT_TRUE(x.tebal.value(ref)) << ref.toStdString();
        EXPECT_EQ(x.warna.value(ref), QStringLiteral("FF0000FF")) << ref.toStdString();
    }
    // Rows in key order, empty key left out, every value as text.
    EXPECT_EQ(x.nilai.value("A2"), QStringLiteral("G01"));
    EXPECT_EQ(x.nilai.value("B2"), QStringLiteral("Rumah"));
    // G01's Meter1 is empty, so no cell C2 is written.
    EXPECT_FALSE(x.nilai.contains("C2"));
    EXPECT_EQ(x.nilai.value("A3"), QStringLiteral("G02"));
    EXPECT_EQ(x.nilai.value("N3"), QStringLiteral("0099"));
    EXPECT_EQ(x.jenis.value("N3"), QStringLiteral("s"));
    EXPECT_EQ(x.nilai.value("O3"), QStringLiteral("=1+1"));
    EXPECT_EQ(x.nilai.value("P3"), QStringLiteral("007"));
    EXPECT_EQ(x.nilai.value("R3"), QStringLiteral("Catatan"));
    // "=1+1" is stored as text, so the workbook holds no formula.
    EXPECT_FALSE(x.adaRumus);
    EXPECT_FALSE(x.nilai.contains("A4"));
    EXPECT_FALSE(x.tebal.value("A2"));
    EXPECT_GT(x.lebar.value(18), x.lebar.value(1));

    // A second export in the same second gets a new name.
    f->Eksport();
    ASSERT_EQ(shell.dibuka.size(), 2);
    // The second name gets the suffix _2 instead of overwriting the first file.
    EXPECT_EQ(shell.dibuka.at(1),
              db.home.file(QStringLiteral("xls/MasterGolongan_20260305_140730_2.xlsx")));
}

TEST(PenulisXlsx, SelAngkaDitulisSebagaiAngka) {
    test::TempHome home;
    const QString path = home.file(QStringLiteral("a.xlsx"));
    {
        PenulisXlsx w(path);
        ASSERT_TRUE(w.ok());
        // The flag list marks column B as numeric, and column A stays text.
        w.header({"Teks", "Angka"}, {false, true});
        w.sel(0, QStringLiteral("0012"));
        w.sel(1, QStringLiteral("1500.5"));
        w.barisBerikut();
        ASSERT_TRUE(w.tutup());
    }
    const test::IsiXlsx x = test::bacaXlsx(path);
    // Type s keeps "0012" with its leading zeros, while type n stores 1500.5 as a number.
    EXPECT_EQ(x.jenis.value("A2"), QStringLiteral("s"));
    EXPECT_EQ(x.nilai.value("A2"), QStringLiteral("0012"));
    EXPECT_EQ(x.jenis.value("B2"), QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(x.nilai.value("B2").toDouble(), 1500.5);
}

// The cells a sum reads as plain digits give what the number rule gives
// them, cell by cell: signs, leading zeros, fifteen digits and more, blanks,
// a point, an exponent, text.
TEST(JumlahKolom, AngkaPolosSamaDenganAturanAngka) {
    // These are cells a plain-digit reading might take, each paired with cases just outside it: a
    // sign alone, "--1", "1-", blanks before and after, a point, an exponent, "0x10", 15 and 16
    // digits, 22 digits, and Arabic-Indic digits.
    const QStringList sel = {"12",    "-5",    "007", "-0",   "123456789012345", "1234567890123456", "-999999999999999",
                             "12.5",  " 7",    "7 ",  "1e3",  "",                "-",                "+4",
                             "12a",   "0x10",  "--1", "1-",   "9999999999999999999999", "\u0661\u0662"};
    for (const QString& t : sel) {
        SCOPED_TRACE(t.toStdString());
        const QByteArray b = t.toUtf8();
        // The same cell is summed twice and compared with bacaAngkaUtf8's value added twice
        // through tambahBulat, starting from 0, so the second addition also covers adding to a
        // non-zero total.
        EXPECT_EQ(jumlahKolom({{"", t}, {"", t}}, 1),
                  tambahBulat(tambahBulat(0, bacaAngkaUtf8(std::string_view(b.constData(), static_cast<std::size_t>(b.size())))),
                              bacaAngkaUtf8(std::string_view(b.constData(), static_cast<std::size_t>(b.size())))));
    }
}
