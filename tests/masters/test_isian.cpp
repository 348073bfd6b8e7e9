// The entry-form family on the region and tariff-class forms: add and edit
// through the list, required fields, the automatic code, failing saves, and
// the tariff-class form's own columns, captions and echo labels.
#include "bantu.h"
#include "klikbaris.h"
#include "simpanterkunci.h"
#include "tunggu.h"
#include "controls/widgets/glossbutton.h"
#include "core/fileteks.h"
#include "core/global.h"
#include "core/hakuser.h"
#include "core/koneksi.h"
#include "masters/families/formdaftar.h"
#include "masters/families/formisian.h"
#include "masters/families/kotakpilihan.h"
#include "masters/regions/wilayah.h"
#include "masters/tariffs/golongan.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace vandrel;
using namespace vandrel::masters;
using vandrel::test::DbMaster;
namespace G = vandrel::ModVariableGlobal;

namespace {

// Clears the box first so it ends up holding exactly `teks`, then types it key by key through
// QTest. This way the box's own key handling and change signals run as they would for a user,
// which a plain setText would skip.
void ketik(QLineEdit* e, const QString& teks) {
    e->clear();
    QTest::keyClicks(e, teks);
}

// Delivers the pending DeferredDelete events first, so a form that scheduled its own deletion on
// close is gone from the QPointer before the check. A null pointer and a hidden form both count as
// closed.
bool tertutup(const QPointer<FormIsian>& f) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !f || !f->isVisible();
}

}  // namespace

// Each test gets a fresh database, message recorder and shell as members, and they last as long as
// the test. Tests seed rows through `db`, read or script message answers through `pesan`, and open
// forms against both.
class IsianTest : public ::testing::Test {
protected:
    // The database the forms read and write. Tests seed it with wilayah/golongan/user and check
    // results with `kolom`, which returns one column of a query as strings.
    DbMaster db;
    // Records each message the forms show (`texts`, `last`, `shown`) and answers questions with
    // what `jawab` set. `clear` empties the record so a later check sees only new messages.
    test::ScriptedPesan pesan;
    test::RecordingShell shell;

    static std::unique_ptr<FormDaftar> buka(FormDaftar* f) { return test::bukaDaftar(f); }
    // The row of `kode` once the list's fill is over; -1 when none.
    static int baris(FormDaftar* f, const QString& kode) {
        // EXPECT rather than ASSERT, so a fill that never ends marks the test failed but the scan
        // still runs. The match is exact QString equality on column 1. In a list filled by
        // bukaDuaWilayah, "R02" gives 1.
        EXPECT_TRUE(test::TungguIsi(*f));
        for (int r = 0; r < f->model->rowCount(); ++r)
            if (f->model->teks(r, 1) == kode) return r;
        return -1;
    }
    // The regions list over R01 Utara and R02 Selatan.
    std::unique_ptr<FormDaftar> bukaDuaWilayah() {
        // The rows go in before the list opens, so its first fill already holds both, R01 at row 0
        // and R02 at row 1.
        db.wilayah("R01", "Utara");
        db.wilayah("R02", "Selatan");
        return buka(BuatAbMasterWilayah());
    }
    // The key another copy opens the file with.
    QString sandi() const { return BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or(QString()); }
    // Goes through the list the way a user does: select the row, then click the edit button. It
    // returns whatever form the list holds afterwards, which is null when the row could not be
    // read (see UbahBarisYangTidakTerbacaTidakMembukaIsian). The QPointer turns null by itself if
    // the form is later deleted.
    QPointer<FormIsian> ubah(FormDaftar* f, const QString& kode) {
        f->LV1->selectRow(baris(f, kode));
        QTest::mouseClick(f->CmdRubah, Qt::LeftButton);
        return f->isian();
    }
};

// The add path through the buttons. The entry form opens window-modal with only the add-save
// button shown; saving shows no message, closes the form, writes the row, and shows "Sukses tambah
// data" with a 2000 ms timer while the list refills.
TEST_F(IsianTest, TambahWilayah) {
    auto f = buka(BuatAbMasterWilayah());
    QTest::mouseClick(f->CmdTambah, Qt::LeftButton);
    QPointer<FormIsian> i = f->isian();
    ASSERT_TRUE(i);
    EXPECT_EQ(i->windowTitle(), QStringLiteral("Wilayah"));
    EXPECT_EQ(i->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(i->CmdSimpan->isHidden());
    EXPECT_TRUE(i->CmdSimpanEdit->isHidden());
    ketik(i->kotak("TxtKode"), QStringLiteral("R01"));
    ketik(i->kotak("TxtNama"), QStringLiteral("Utara"));
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    // The streamed message texts show, on failure, what the form complained about.
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join("|").toStdString();
    EXPECT_TRUE(tertutup(i));
    EXPECT_EQ(db.kolom("SELECT Kode || '/' || Nama FROM MasterWilayah"), QStringList({"R01/Utara"}));
    EXPECT_EQ(f->TxtInformasi->text(), QStringLiteral("Sukses tambah data"));
    EXPECT_FALSE(f->TxtInformasi->isHidden());
    EXPECT_TRUE(f->TimerInformasi->isActive());
    EXPECT_EQ(f->TimerInformasi->interval(), 2000);
    // The list refills after the save, so its rows are read only once that fill is over.
    ASSERT_TRUE(test::TungguIsi(*f));
    EXPECT_EQ(f->model->teks(0, 1), QStringLiteral("R01"));
    // Calls the timer's tick directly instead of waiting the 2000 ms; one tick is enough to hide
    // the message.
    f->tickInformasi();
    EXPECT_TRUE(f->TxtInformasi->isHidden());
}

// Required fields are checked in form order, one message per click. Each message has an empty
// title and an Ok button, and focus moves to the empty box. While anything is missing the form
// stays open and the table stays empty.
TEST_F(IsianTest, IsianWajibBerurutan) {
    auto f = buka(BuatAbMasterWilayah());
    f->Tambah();
    QPointer<FormIsian> i = f->isian();
    ASSERT_TRUE(i);
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_EQ(pesan.texts(), QStringList({"Isikan Kode"}));
    EXPECT_EQ(pesan.last().judul, QString());
    EXPECT_EQ(pesan.last().tombol, PesanTombol::Ok);
    EXPECT_EQ(i->focusWidget(), i->kotak("TxtKode"));
    ketik(i->kotak("TxtKode"), QStringLiteral("   "));  // blanks count as filled
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_EQ(pesan.texts().last(), QStringLiteral("Isikan Nama"));
    EXPECT_EQ(i->focusWidget(), i->kotak("TxtNama"));
    EXPECT_FALSE(tertutup(i));
    EXPECT_TRUE(db.kolom("SELECT Kode FROM MasterWilayah").isEmpty());
}

// Each pass clicks save, expects the message for the next empty field, then fills it with "1", so
// the next click reaches the following field. That gives 10 messages from the loop, plus Meter5
// and Harga5: 12 in all, and the last click saves with none.
TEST_F(IsianTest, GolonganIsianWajibBerurutan) {
    auto f = buka(BuatAbMasterGolongan());
    f->Tambah();
    QPointer<FormIsian> i = f->isian();
    ASSERT_TRUE(i);
    const QStringList urut = {"Kode",   "Nama",   "Meter1", "Harga1", "Meter2", "Harga2",
                              "Meter3", "Harga3", "Meter4", "Harga4"};
    // Meter5 always holds "~"; clear it to see its own message.
    for (const QString& k : urut) {
        QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
        EXPECT_EQ(pesan.texts().last(), QStringLiteral("Isikan ") + k);
        EXPECT_EQ(i->focusWidget(), i->kotak(QStringLiteral("Txt") + k));
        ketik(i->kotak(QStringLiteral("Txt") + k), QStringLiteral("1"));
    }
    // Meter5 starts filled, so it has to be cleared for its check to be reached. Putting "~" back
    // on the next step lets the following click get on to Harga5.
    i->kotak("TxtMeter5")->clear();
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_EQ(pesan.texts().last(), QStringLiteral("Isikan Meter5"));
    i->kotak("TxtMeter5")->setText(QStringLiteral("~"));
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_EQ(pesan.texts().last(), QStringLiteral("Isikan Harga5"));
    ketik(i->kotak("TxtHarga5"), QStringLiteral("1"));
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_TRUE(tertutup(i));
    EXPECT_EQ(pesan.texts().size(), 12);
}

// Apostrophes in both code and name go through add, edit of the key itself, and delete. Each step
// matches the row by the text as typed.
TEST_F(IsianTest, UbahDanHapusKodeBerapostrof) {
    auto f = buka(BuatAbMasterWilayah());
    f->Tambah();
    QPointer<FormIsian> i = f->isian();
    ketik(i->kotak("TxtKode"), QStringLiteral("O'1"));
    ketik(i->kotak("TxtNama"), QStringLiteral("D'Arc"));
    // Simpan returns true when the row was written; the form then closes, which is why `i` is
    // reassigned from ubah below.
    EXPECT_TRUE(i->Simpan());
    i = ubah(f.get(), QStringLiteral("O'1"));
    ASSERT_TRUE(i);
    EXPECT_TRUE(i->CmdSimpan->isHidden());
    EXPECT_FALSE(i->CmdSimpanEdit->isHidden());
    EXPECT_EQ(i->kotak("TxtKode")->text(), QStringLiteral("O'1"));
    EXPECT_EQ(i->kotak("TxtNama")->text(), QStringLiteral("D'Arc"));
    // The key column itself changes from O'1 to O'2. Afterwards the table holds only O'2, so the
    // edit updated the row it was opened on rather than adding a new one.
    ketik(i->kotak("TxtKode"), QStringLiteral("O'2"));
    QTest::mouseClick(i->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_TRUE(tertutup(i));
    EXPECT_EQ(f->TxtInformasi->text(), QStringLiteral("Sukses update data"));
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah"), QStringList({"O'2"}));
    ASSERT_TRUE(test::TungguIsi(*f));
    f->LV1->selectRow(0);
    // Scripts Yes for the delete confirmation that the next click raises.
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    EXPECT_TRUE(db.kolom("SELECT Kode FROM MasterWilayah").isEmpty());
    EXPECT_EQ(f->TxtInformasi->text(), QStringLiteral("Data telah dihapus"));
}

// A double-click on a row opens the edit form only while CmdRubah is visible. Hiding the button is
// how this test takes the edit right away.
TEST_F(IsianTest, KlikGandaMembukaUbahHanyaDenganHakUbah) {
    db.wilayah("R01", "Utara");
    auto f = buka(BuatAbMasterWilayah());
    f->LV1->selectRow(0);
    // The centre of row 0's code cell is where both double-clicks land on the viewport.
    const QRect r = f->LV1->visualRect(f->model->index(0, 1));
    f->CmdRubah->hide();
    QTest::mouseDClick(f->LV1->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(f->isian(), nullptr);
    f->CmdRubah->show();
    QTest::mouseDClick(f->LV1->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_NE(f->isian(), nullptr);
    EXPECT_TRUE(f->isian()->modeUbah());
}

// Four failing saves. Each leaves the form open with what was typed, shows a message, writes
// nothing, and never shows the list's success label.
TEST_F(IsianTest, SimpanGagalMembiarkanIsianTerbuka) {
    db.wilayah("R01", "Utara");
    db.wilayah("R02", "Selatan");
    auto f = buka(BuatAbMasterWilayah());
    // Add with a code already used (case does not matter).
    f->Tambah();
    QPointer<FormIsian> i = f->isian();
    // "r01" clashes with the stored "R01", so the duplicate check ignores case.
    ketik(i->kotak("TxtKode"), QStringLiteral("r01"));
    ketik(i->kotak("TxtNama"), QStringLiteral("Baru"));
    EXPECT_FALSE(i->Simpan());
    EXPECT_TRUE(pesan.texts().last().contains(QStringLiteral("sudah dipakai")));
    EXPECT_FALSE(tertutup(i));
    EXPECT_EQ(i->kotak("TxtNama")->text(), QStringLiteral("Baru"));
    EXPECT_TRUE(f->TxtInformasi->isHidden());
    i->close();
    ASSERT_TRUE(tertutup(i));

    // Edit into another row's code.
    i = ubah(f.get(), QStringLiteral("R01"));
    ASSERT_TRUE(i);
    ketik(i->kotak("TxtKode"), QStringLiteral("R02"));
    EXPECT_FALSE(i->SimpanEdit());
    EXPECT_TRUE(pesan.texts().last().contains(QStringLiteral("sudah dipakai")));
    // Renaming to its own code in another case is fine.
    ketik(i->kotak("TxtKode"), QStringLiteral("r01"));
    // "r01" matches only this row's own code, so the duplicate check excludes the row being edited
    // and the case change is saved.
    EXPECT_TRUE(i->SimpanEdit());
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah ORDER BY Kode"),
              QStringList({"r01", "R02"}));

    // Edit of a row deleted meanwhile.
    i = ubah(f.get(), QStringLiteral("R02"));
    ASSERT_TRUE(i);
    // The row is removed behind the open form's back, straight through the connection, so the save
    // finds nothing to update.
    EXPECT_TRUE(db.conn()->exec(QStringLiteral("DELETE FROM MasterWilayah WHERE Kode = 'R02'")));
    ketik(i->kotak("TxtNama"), QStringLiteral("Ganti"));
    EXPECT_FALSE(i->SimpanEdit());
    EXPECT_TRUE(pesan.texts().last().contains(QStringLiteral("tidak ditemukan")));
    EXPECT_FALSE(tertutup(i));
    EXPECT_EQ(i->kotak("TxtNama")->text(), QStringLiteral("Ganti"));
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah"), QStringList({"r01"}));
    i->close();

    // A text longer than its column.
    f->Tambah();
    i = f->isian();
    ketik(i->kotak("TxtKode"), QStringLiteral("R09"));
    // 251 characters, one over the 250 the message names. setText is used instead of ketik to
    // avoid typing each key.
    i->kotak("TxtNama")->setText(QString(251, u'x'));
    EXPECT_FALSE(i->Simpan());
    EXPECT_EQ(pesan.texts().last(),
              QStringLiteral("Isian Nama terlalu panjang (paling banyak 250 karakter)."));
    EXPECT_EQ(i->focusWidget(), i->kotak("TxtNama"));
}

namespace {

// A member on MasterPelanggan with one box of each kind: Nama a line of 250,
// Telpon a line of 10, Wilayah a drop-down, Alamat several lines without a
// limit.
AnggotaIsian anggotaTigaJenis() {
    // Positions in `kotak` matter: indexes 2, 3 and 4 are Telpon, Wilayah and Alamat and get their
    // limit or kind below. Kode and Nama keep the defaults, which the tests show to be a
    // 250-character line.
    AnggotaIsian a;
    a.tabel = QStringLiteral("MasterPelanggan");
    a.judul = QStringLiteral("PELANGGAN");
    a.kotak = {{QStringLiteral("TxtKode"), QStringLiteral("Kode"), QStringLiteral("Kode")},
               {QStringLiteral("TxtNama"), QStringLiteral("Nama"), QStringLiteral("Nama")},
               {QStringLiteral("TxtTelpon"), QStringLiteral("Telpon"), QStringLiteral("Telpon")},
               {QStringLiteral("TxtWilayah"), QStringLiteral("Wilayah"), QStringLiteral("Wilayah")},
               {QStringLiteral("TxtAlamat"), QStringLiteral("Alamat"), QStringLiteral("Alamat")}};
    // Telpon's own limit is 10; the cases below check that 11 is refused.
    a.kotak[2].panjangMaks = 10;
    a.kotak[3].jenis = JenisKotak::Pilihan;
    a.kotak[4].jenis = JenisKotak::BanyakBaris;
    // kMemo is the limit for the several-line box; AMemoBoxHoldsWhatTheImportTakesForACell pins it
    // at 32767.
    a.kotak[4].panjangMaks = KotakIsian::kMemo;
    return a;
}

}  // namespace

// Builds the entry form on its own, without a list, and opens it in add mode. The test checks each
// box kind's widgets, the layout offsets, and the length limit of each box on save.
TEST_F(IsianTest, JenisKotakDanBatasPanjang) {
    // Owned by Qt once shown; `p` tracks whether the successful save at the end closed and deleted
    // it.
    auto* i = new FormIsian(anggotaTigaJenis(), nullptr, nullptr);
    QPointer<FormIsian> p = i;
    i->bukaTambah();
    i->show();
    // The kinds: a line box, a drop-down around its text line, several lines.
    EXPECT_EQ(i->widgetKotak("TxtNama"), static_cast<QWidget*>(i->kotak("TxtNama")));
    ASSERT_TRUE(i->pilihan("TxtWilayah"));
    EXPECT_TRUE(i->pilihan("TxtWilayah")->isEditable());
    EXPECT_EQ(i->kotak("TxtWilayah"), i->pilihan("TxtWilayah")->lineEdit());
    EXPECT_EQ(i->widgetKotak("TxtWilayah"), static_cast<QWidget*>(i->pilihan("TxtWilayah")));
    ASSERT_TRUE(i->banyakBaris("TxtAlamat"));
    EXPECT_EQ(i->kotak("TxtAlamat"), nullptr);
    EXPECT_EQ(i->pilihan("TxtNama"), nullptr);
    EXPECT_EQ(i->banyakBaris("TxtNama"), nullptr);
    EXPECT_EQ(i->widgetKotak("TxtAlamat")->objectName(), QStringLiteral("TxtAlamat"));
    EXPECT_EQ(i->widgetKotak("TxtWilayah")->objectName(), QStringLiteral("TxtWilayah"));
    // Taller boxes push the rows below them down.
    EXPECT_EQ(i->widgetKotak("TxtAlamat")->height(), px(630));
    EXPECT_EQ(i->widgetKotak("TxtWilayah")->height(), px(360));
    EXPECT_EQ(i->label("TxtAlamat")->y(), i->widgetKotak("TxtWilayah")->y() + px(480 + 45));

    // The address has line breaks, an empty line and 700 more characters. It is longer than the
    // 250 default yet within kMemo, so it checks that the memo box is not held to the line-box
    // limit.
    const QString alamat = QStringLiteral("Jl. Mawar\nRT 1\n\n") + QString(700, u'a');
    struct Kasus {
        const char* kotak;
        int panjang;
        const char* pesan;  // nullptr: saved
    } kasus[] = {
        {"TxtNama", 251, "Isian Nama terlalu panjang (paling banyak 250 karakter)."},
        {"TxtTelpon", 11, "Isian Telpon terlalu panjang (paling banyak 10 karakter)."},
        {"TxtWilayah", 251, "Isian Wilayah terlalu panjang (paling banyak 250 karakter)."},
        {"TxtNama", 250, nullptr},
    };
    i->setTeks(QStringLiteral("Kode"), QStringLiteral("P01"));
    i->setTeks(QStringLiteral("Alamat"), alamat);
    EXPECT_EQ(i->teks(QStringLiteral("Alamat")), alamat);
    // Every pass resets all three line boxes to short valid values, so only the case's own box is
    // over its limit. The first three cases must fail with the table still empty; the last one
    // saves and closes the form.
    for (const Kasus& k : kasus) {
        i->setTeks(QStringLiteral("Nama"), QStringLiteral("Adi"));
        i->setTeks(QStringLiteral("Telpon"), QStringLiteral("0812"));
        i->setTeks(QStringLiteral("Wilayah"), QStringLiteral("W01"));
        const QString nama = QString::fromLatin1(k.kotak);
        i->kotak(nama)->setText(QString(k.panjang, u'x'));
        pesan.clear();
        const bool tersimpan = i->Simpan();
        SCOPED_TRACE(std::string(k.kotak) + " " + std::to_string(k.panjang));
        if (k.pesan) {
            EXPECT_FALSE(tersimpan);
            EXPECT_EQ(pesan.texts(), QStringList{QString::fromLatin1(k.pesan)});
            // For the drop-down, focus goes to the combo box returned by widgetKotak, not to its
            // inner line edit.
            EXPECT_EQ(i->focusWidget(), i->widgetKotak(nama));
            EXPECT_EQ(i->kotak(nama)->text(), QString(k.panjang, u'x'));
            EXPECT_EQ(db.kolom("SELECT COUNT(*) FROM MasterPelanggan"), QStringList{"0"});
        } else {
            EXPECT_TRUE(tersimpan);
            EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join("|").toStdString();
        }
    }
    // Only the last case, Nama at exactly 250 characters, saved, and a successful add closes the
    // form.
    EXPECT_TRUE(tertutup(p));
    // The Memo column takes the whole address with its line breaks.
    EXPECT_EQ(db.kolom("SELECT Alamat FROM MasterPelanggan WHERE Kode = 'P01'"), QStringList{alamat});
    EXPECT_EQ(db.kolom("SELECT length(Nama) || '|' || Wilayah FROM MasterPelanggan"),
              QStringList{"250|W01"});
}

// The row is deleted after the list was filled, so the edit finds nothing to read. No form opens
// and exactly one "tidak ditemukan" message is shown.
TEST_F(IsianTest, UbahBarisYangTidakTerbacaTidakMembukaIsian) {
    db.wilayah("R01", "Utara");
    auto f = buka(BuatAbMasterWilayah());
    EXPECT_TRUE(db.conn()->exec(QStringLiteral("DELETE FROM MasterWilayah")));
    EXPECT_EQ(ubah(f.get(), QStringLiteral("R01")), nullptr);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.contains(QStringLiteral("tidak ditemukan")));
}

// One case for the automatic code on MasterWilayah. `plus` picks CmdAutoPlus or CmdAutoMin.
// `counterSesudah` is the stored counter afterwards, and `prefixSesudah` is what BacaIni returns
// for MasterWilayahKode.
struct KasusAuto {
    const char* nama;
    const char* prefix;    // typed into the code box first ("" = leave empty)
    const char* counter;   // Nilai01 beforehand (nullptr = no row)
    bool plus;
    const char* kode;      // code box afterwards
    const char* counterSesudah;
    const char* prefixSesudah;
};

class AutoTest : public IsianTest, public ::testing::WithParamInterface<KasusAuto> {};

// Seeds the counter row in Pengaturan when the case has one, opens the add form, types the prefix,
// presses the button, then checks the code box, the stored counter and the INI prefix.
TEST_P(AutoTest, KodeOtomatis) {
    const KasusAuto& k = GetParam();
    if (k.counter) {
        EXPECT_TRUE(db.conn()->exec(QStringLiteral("INSERT INTO Pengaturan (Kode, Nilai01) VALUES (?, ?)"),
                        {QStringLiteral("MasterWilayahKode"), QString::fromLatin1(k.counter)}));
    }
    auto f = buka(BuatAbMasterWilayah());
    f->Tambah();
    FormIsian* i = f->isian();
    // An empty prefix leaves the code box untouched.
    if (*k.prefix) ketik(i->kotak("TxtKode"), QString::fromLatin1(k.prefix));
    QTest::mouseClick(k.plus ? i->CmdAutoPlus : i->CmdAutoMin, Qt::LeftButton);
    EXPECT_EQ(i->kotak("TxtKode")->text(), QString::fromLatin1(k.kode));
    EXPECT_EQ(db.kolom("SELECT Nilai01 FROM Pengaturan WHERE Kode = 'MasterWilayahKode'"),
              QStringList({QString::fromLatin1(k.counterSesudah)}));
    EXPECT_EQ(BacaIni(QStringLiteral("MasterWilayahKode")), QString::fromLatin1(k.prefixSesudah));
}

// The cases are the rules as numbers. The counter moves by one, and with no row it starts at 1 in
// either direction. The code is the typed prefix cut to three characters plus the counter padded
// and cut to its last four: "WIL-01" with 7 gives "WIL0008", 12345 plus one gives "JKT2346", 9999
// plus one gives "JKT0000", and 0 minus one gives "JKT00-1". The saved prefix is the code's first
// three characters, so "AB0001" saves "AB0" and "0005" saves "000".
INSTANTIATE_TEST_SUITE_P(
    Auto, AutoTest,
    ::testing::Values(KasusAuto{"Tambah", "WIL-01", "7", true, "WIL0008", "8", "WIL"},
                      KasusAuto{"Kurang", "WIL-01", "8", false, "WIL0007", "7", "WIL"},
                      KasusAuto{"TanpaBaris", "WIL", nullptr, true, "WIL0001", "1", "WIL"},
                      KasusAuto{"TanpaBarisKurang", "WIL", nullptr, false, "WIL0001", "1", "WIL"},
                      KasusAuto{"PrefixPendek", "AB", "0", true, "AB0001", "1", "AB0"},
                      KasusAuto{"TanpaPrefix", "", "4", true, "0005", "5", "000"},
                      KasusAuto{"LewatEmpatAngka", "JKT", "9999", true, "JKT0000", "10000",
                                "JKT"},
                      KasusAuto{"LimaAngka", "JKT", "12345", true, "JKT2346", "12346", "JKT"},
                      KasusAuto{"Negatif", "JKT", "0", false, "JKT00-1", "-1", "JKT"}),
    [](const auto& info) { return std::string(info.param.nama); });

// Opening an edit, not only pressing the auto buttons, writes the code's first three characters
// ("JKT01" gives "JKT") as the prefix.
TEST_F(IsianTest, PrefixDitulisSaatUbahDibuka) {
    db.wilayah("JKT01", "Jakarta");
    auto f = buka(BuatAbMasterWilayah());
    ASSERT_TRUE(ubah(f.get(), QStringLiteral("JKT01")));
    EXPECT_EQ(BacaIni(QStringLiteral("MasterWilayahKode")), QStringLiteral("JKT"));
}

// Uang groups thousands with commas and keeps a minus sign. The cases show that a fraction is
// dropped ("12.4" gives "12"), that reading stops at a comma ("1,500" gives "1"), and that text or
// an empty string gives "0".
TEST(Uang, AngkaDikelompokkan) {
    const std::pair<const char*, const char*> kasus[] = {
        {"1234567", "1,234,567"}, {"12.4", "12"}, {"-2500", "-2,500"},
        {"1,500", "1"},           {"abc", "0"},   {"", "0"}};
    for (const auto& [masuk, keluar] : kasus)
        EXPECT_EQ(FormIsian::Uang(QString::fromLatin1(masuk)), QString::fromLatin1(keluar)) << masuk;
}

// ------------------------------------------------------ tariff classes

TEST_F(IsianTest, GolonganDelapanBelasKolomPulangPergi) {
    // Every column gets its own name plus "'v", so an apostrophe sits in each value. Index 0 is
    // the code, 10 is the fifth bound and 13 is Harga6, as the checks below use them.
    const QStringList kolom = kolomGolongan();
    QVariantList nilai;
    for (const QString& k : kolom) nilai << k + QStringLiteral("'v");
    nilai[0] = QStringLiteral("G'01");
    nilai[13] = QVariant();  // Harga6 without a value
    db.golongan(nilai);
    auto f = buka(BuatAbMasterGolongan());
    QPointer<FormIsian> i = ubah(f.get(), QStringLiteral("G'01"));
    ASSERT_TRUE(i);
    auto* g = qobject_cast<AbMasterGolonganInput*>(i.data());
    ASSERT_NE(g, nullptr);
    // What each box must show on edit: column 13 stays empty because Harga6 was stored without a
    // value, and column 10 is shown as "~" whatever was stored.
    for (int c = 0; c < kolom.size(); ++c) {
        const QString harap = c == 13 ? QString()
                              : c == 10 ? QStringLiteral("~")  // the fifth bound is always "~"
                                        : nilai.at(c).toString();
        EXPECT_EQ(i->kotak(QStringLiteral("Txt") + kolom.at(c))->text(), harap)
            << kolom.at(c).toStdString();
    }
    // Change every box and save: all eighteen columns come back (the
    // bounds, prices and charges as numbers).
    QStringList baru;
    for (int c = 0; c < kolom.size(); ++c) {
        // Columns 2 to 16 hold bounds, prices and charges and get numbers such as "3.25" for c =
        // 3. Columns 12 and 13 are excluded, and the remaining columns get text such as c followed
        // by "-" and the column name.
        const bool angka = c >= 2 && c <= 16 && c != 12 && c != 13;
        const QString v = c == 10 ? QStringLiteral("~")
                          : angka ? QStringLiteral("%1.25").arg(c)
                                  : QStringLiteral("%1-%2").arg(c).arg(kolom.at(c));
        baru << v;
        ketik(i->kotak(QStringLiteral("Txt") + kolom.at(c)), v);
    }
    // Runs the caption pass that Timer1 would run, with the new numbers in place, before the save.
    g->AturCaption();
    EXPECT_TRUE(i->SimpanEdit()) << pesan.texts().join("|").toStdString();
    QStringList disimpan;
    const db::RecordSet rs = db.conn()->query(QStringLiteral("SELECT * FROM MasterGolongan"));
    ASSERT_EQ(rs.jumlah(), 1);
    for (const QString& k : kolom) disimpan << rs.nilai(0, k).toString();
    // The values are read back as strings. The numbers therefore have to come back as typed, e.g.
    // "3.25", for the two lists to match.
    EXPECT_EQ(disimpan, baru);
}

// The sixth level row lies below the form's visible area: typing through
// the form with Tab goes from the fifth price straight to "Beban" and
// "Denda", never into the hidden boxes.
TEST_F(IsianTest, GolonganTabMelewatiBarisTingkatKeenam) {
    auto f = buka(BuatAbMasterGolongan());
    QTest::mouseClick(f->CmdTambah, Qt::LeftButton);
    QPointer<FormIsian> i = f->isian();
    ASSERT_TRUE(i);
    // Key clicks reach the focus widget only in the active window, so the form is made active
    // before Tab is used.
    QApplication::setActiveWindow(i);
    QTest::mouseClick(i->kotak("TxtKode"), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), i->kotak("TxtKode"));
    // Kode, Nama, four levels (bound and price), the fifth bound ("~" kept)
    // and price, then Beban and Denda.
    const QStringList ketikan = {"G07", "Rumah", "10", "100", "20", "200", "30", "300",
                                 "40",  "400",   "",   "500", "5000", "2500"};
    // A Tab goes before every entry but the first, so focus follows the form's tab order. The
    // empty entry at index 10 types nothing, keeping "~" in the fifth bound. After 13 Tabs focus
    // must be in TxtDenda, not in a sixth-level box.
    for (int k = 0; k < ketikan.size(); ++k) {
        if (k > 0) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!ketikan[k].isEmpty()) QTest::keyClicks(QApplication::focusWidget(), ketikan[k]);
    }
    EXPECT_EQ(QApplication::focusWidget(), i->kotak("TxtDenda"));
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join("|").toStdString();
    EXPECT_TRUE(tertutup(i));
    // The sixth level was never typed into, so both of its columns come back empty through ifnull.
    EXPECT_EQ(db.kolom("SELECT Harga5 || '/' || Beban || '/' || Denda || '/' || ifnull(Meter6, '') || '/' || "
                       "ifnull(Harga6, '') FROM MasterGolongan"),
              QStringList({"500/5000/2500//"}));
}

// A typo in a bound, a price or a charge is refused on Simpan with the
// box named; the form stays as typed, the focus in that box, nothing saved.
// A blank charge is allowed (it reads 0).
TEST_F(IsianTest, GolonganKotakAngkaMenolakSalahKetik) {
    auto f = buka(BuatAbMasterGolongan());
    QTest::mouseClick(f->CmdTambah, Qt::LeftButton);
    QPointer<FormIsian> i = f->isian();
    ASSERT_TRUE(i);
    QApplication::setActiveWindow(i);
    // Types into a box as a user does: a click into it, every character
    // replaced, then Tab to the next box.
    auto isi = [&](const QString& kotak, const QString& teks) {
        QLineEdit* e = i->kotak(kotak);
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (teks.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
        else QTest::keyClicks(e, teks);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    const QStringList benar = {"TxtKode", "G1", "TxtNama", "Rumah", "TxtMeter1", "10", "TxtHarga1", "1000",
                               "TxtMeter2", "20", "TxtHarga2", "1500", "TxtMeter3", "30", "TxtHarga3", "2000",
                               "TxtMeter4", "40", "TxtHarga4", "2500", "TxtHarga5", "3000",
                               "TxtBeban", "5000", "TxtDenda", "1000", "TxtSumbangan", "500"};
    // A full valid form first, so in each case below only the one mistyped box can be refused.
    for (int k = 0; k < benar.size(); k += 2) isi(benar[k], benar[k + 1]);
    const struct {
        const char* kotak;
        const char* ketik;
    } salah[] = {{"TxtHarga1", "1x00"}, {"TxtMeter2", "2O"},   {"TxtHarga4", "2.500,50"},
                 {"TxtBeban", "Rp 5000"}, {"TxtDenda", "-"},  {"TxtSumbangan", "abc"},
                 {"TxtMeter4", "4o"},     {"TxtHarga2", "1e400"},  {"TxtHarga3", "-1e400"},
                 {"TxtBeban", "1e999"}};
    for (const auto& c : salah) {
        const QString kotak = QString::fromLatin1(c.kotak);
        const QString sebelum = i->kotak(kotak)->text();
        isi(kotak, QString::fromLatin1(c.ketik));
        pesan.clear();
        QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
        // Exactly one message per click: the first bad box found stops the save.
        ASSERT_EQ(pesan.shown().size(), 1u) << c.kotak;
        EXPECT_EQ(pesan.last().teks, QStringLiteral("Isian ") + kotak.mid(3) +
                                         " harus berupa angka, misalnya 1500 atau 12.5 (titik sebagai tanda desimal).");
        EXPECT_EQ(pesan.last().ikon, PesanIkon::Exclamation);
        EXPECT_FALSE(tertutup(i));
        EXPECT_EQ(i->kotak(kotak)->text(), QString::fromLatin1(c.ketik));
        EXPECT_EQ(QApplication::focusWidget(), i->kotak(kotak)) << c.kotak;
        EXPECT_TRUE(db.kolom("SELECT Kode FROM MasterGolongan").isEmpty());
        // Puts the earlier valid text back, so the next case again has only its own bad box.
        isi(kotak, sebelum);
    }
    // Blank charges, a number with blanks and a decimal point: saved.
    isi("TxtSumbangan", "");
    isi("TxtDenda", " ");
    isi("TxtHarga5", "3 000.5");
    pesan.clear();
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join("|").toStdString();
    EXPECT_TRUE(tertutup(i));
    EXPECT_EQ(db.kolom("SELECT Harga1 || '/' || Harga5 || '/' || Beban || '/' || Denda || '/' || Sumbangan "
                       "FROM MasterGolongan"),
              QStringList({"1000/3 000.5/5000/ /"}));
}

// In add mode Timer1 runs every 500 ms and AturCaption relabels each level. The labels start
// generic, and Meter6 keeps its column name. After the bounds are typed, each next level reads one
// more than the bound before it: 10 gives "Meter 11 sampai", and 12.5 gives "Meter 13.5 sampai".
TEST_F(IsianTest, GolonganCaptionTingkatDanTilde) {
    auto f = buka(BuatAbMasterGolongan());
    f->Tambah();
    auto* g = qobject_cast<AbMasterGolonganInput*>(f->isian());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Timer1->interval(), 500);
    EXPECT_TRUE(g->Timer1->isActive());
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(g->label(QStringLiteral("TxtMeter%1").arg(k))->text(),
                  QStringLiteral("Meter 1 sampai"));
        EXPECT_EQ(g->label(QStringLiteral("TxtHarga%1").arg(k))->text(),
                  QStringLiteral("Harga Permeter"));
    }
    EXPECT_EQ(g->label("TxtMeter6")->text(), QStringLiteral("Meter6"));
    EXPECT_EQ(g->kotak("TxtMeter5")->text(), QStringLiteral("~"));
    EXPECT_EQ(g->labelUang("TxtHarga1")->text(), QStringLiteral(" "));

    const char* batas[] = {"10", "20", "30", "40"};
    for (int k = 0; k < 4; ++k)
        ketik(g->kotak(QStringLiteral("TxtMeter%1").arg(k + 1)), QString::fromLatin1(batas[k]));
    // Typing "99" into the fifth bound does not last: AturCaption puts "~" back.
    ketik(g->kotak("TxtMeter5"), QStringLiteral("99"));
    g->AturCaption();  // what each tick of Timer1 runs
    EXPECT_EQ(g->label("TxtMeter2")->text(), QStringLiteral("Meter 11 sampai"));
    EXPECT_EQ(g->label("TxtMeter3")->text(), QStringLiteral("Meter 21 sampai"));
    EXPECT_EQ(g->label("TxtMeter4")->text(), QStringLiteral("Meter 31 sampai"));
    EXPECT_EQ(g->label("TxtMeter5")->text(), QStringLiteral("Meter 41 sampai"));
    EXPECT_EQ(g->kotak("TxtMeter5")->text(), QStringLiteral("~"));
    ketik(g->kotak("TxtMeter1"), QStringLiteral("12.5"));
    g->AturCaption();
    EXPECT_EQ(g->label("TxtMeter2")->text(), QStringLiteral("Meter 13.5 sampai"));

    // The money label next to a box follows the typed text at once, without AturCaption. It
    // formats as Uang does: "1500" gives "1,500", "1,500" gives "1", and an empty box gives "0".
    ketik(g->kotak("TxtHarga1"), QStringLiteral("1500"));
    EXPECT_EQ(g->labelUang("TxtHarga1")->text(), QStringLiteral("1,500"));
    ketik(g->kotak("TxtBeban"), QStringLiteral("1,500"));
    EXPECT_EQ(g->labelUang("TxtBeban")->text(), QStringLiteral("1"));
    g->kotak("TxtBeban")->clear();
    EXPECT_EQ(g->labelUang("TxtBeban")->text(), QStringLiteral("0"));
}

// A stored fifth bound of "50" is shown as "~" on edit, and saving writes "~" back over it.
// Harga5's money label is filled from the stored 500 when the form opens.
TEST_F(IsianTest, GolonganUbahMengembalikanTildePadaMeter5) {
    db.golongan({"G01", "Rumah", "10", "100", "20", "200", "30", "300", "40", "400", "50", "500"});
    auto f = buka(BuatAbMasterGolongan());
    QPointer<FormIsian> i = ubah(f.get(), QStringLiteral("G01"));
    ASSERT_TRUE(i);
    EXPECT_EQ(i->kotak("TxtMeter5")->text(), QStringLiteral("~"));
    EXPECT_EQ(qobject_cast<AbMasterGolonganInput*>(i.data())->labelUang("TxtHarga5")->text(),
              QStringLiteral("500"));
    EXPECT_TRUE(i->SimpanEdit());
    EXPECT_EQ(db.kolom("SELECT Meter5 FROM MasterGolongan"), QStringList({"~"}));
}

// Tab from the last box lands on CmdSimpan, and Return on the focused button saves. The code stays
// "R07" as typed, because neither auto button ran.
TEST_F(IsianTest, TabDariKotakTerakhirKeTombolSimpanLaluEnterMenyimpan) {
    auto f = buka(BuatAbMasterWilayah());
    QTest::mouseClick(f->CmdTambah, Qt::LeftButton);
    QPointer<FormIsian> i = f->isian();
    ASSERT_TRUE(i);
    QApplication::setActiveWindow(i);
    ketik(i->kotak("TxtKode"), QStringLiteral("R07"));
    ketik(i->kotak("TxtNama"), QStringLiteral("Timur"));
    i->kotak("TxtNama")->setFocus();
    QTest::keyClick(i->kotak("TxtNama"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), i->CmdSimpan);
    // The focused button shows it.
    const QImage fokus = i->CmdSimpan->grab().toImage();
    i->CmdKeluar->setFocus();
    EXPECT_NE(i->CmdSimpan->grab().toImage(), fokus);
    i->CmdSimpan->setFocus();
    QTest::keyClick(i->CmdSimpan, Qt::Key_Return);
    EXPECT_TRUE(tertutup(i));
    // Saved as typed: the automatic code was not pressed.
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah"), QStringList{"R07"});
}

TEST_F(IsianTest, AMemoBoxHoldsWhatTheImportTakesForACell) {
    auto* i = new FormIsian(anggotaTigaJenis(), nullptr, nullptr);
    QPointer<FormIsian> p = i;
    i->bukaTambah();
    i->show();
    QPlainTextEdit* memo = i->banyakBaris("TxtAlamat");
    ASSERT_TRUE(memo);
    // The memo limit is 32767 characters.
    EXPECT_EQ(KotakIsian::kMemo, 32767);
    // A paste far beyond it takes what fits.
    QApplication::clipboard()->setText(QString(1000000, u'p'));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), QString(KotakIsian::kMemo, u'p'));
    // Typing at the limit adds nothing; after a deletion one character fits.
    QTest::keyClicks(memo, "abc");
    EXPECT_EQ(memo->toPlainText().size(), KotakIsian::kMemo);
    // At the limit "abc" adds nothing. After one Backspace there is room for one character, so of
    // "xy" only the "x" goes in.
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClicks(memo, "xy");
    EXPECT_EQ(memo->toPlainText(), QString(KotakIsian::kMemo - 1, u'p') + QStringLiteral("x"));
    i->close();
    EXPECT_TRUE(tertutup(p));
}

// A stored address of 100000 characters is shown cut to kMemo. Saved without touching the memo,
// the stored text stays whole. After one Backspace the cut text is saved, kMemo - 1 = 32766
// characters.
TEST_F(IsianTest, ALongerStoredMemoIsShownCutAndKeptUnlessItIsChanged) {
    const QString panjang = QString(100000, u'a');
    ASSERT_TRUE(db.conn()->exec(QStringLiteral("INSERT INTO MasterPelanggan (Kode, Nama, Telpon, Wilayah, Alamat) "
                                               "VALUES ('P01', 'Adi', '1', 'W01', ?)"),
                                {panjang}));
    // Both runs use the same stored row; the first must leave it at 100000 for the second to still
    // see the long address.
    for (const bool ubahMemo : {false, true}) {
        auto* i = new FormIsian(anggotaTigaJenis(), nullptr, nullptr);
        QPointer<FormIsian> p = i;
        i->bukaUbah(QStringLiteral("P01"));
        // Fills every other box by column name with the stored values, so only the memo decides
        // what the save changes.
        for (const auto& [kolom, isi] : {std::pair{"Kode", "P01"}, {"Nama", "Adi"}, {"Telpon", "1"}, {"Wilayah", "W01"}})
            i->setTeks(QString::fromLatin1(kolom), QString::fromLatin1(isi));
        i->setTeks(QStringLiteral("Alamat"), db.kolom("SELECT Alamat FROM MasterPelanggan").value(0));
        i->show();
        QPlainTextEdit* memo = i->banyakBaris("TxtAlamat");
        EXPECT_EQ(memo->toPlainText().size(), KotakIsian::kMemo);
        if (ubahMemo) {
            memo->setFocus();
            // The Backspace at the end is the only change made to the memo.
            memo->moveCursor(QTextCursor::End);
            QTest::keyClick(memo, Qt::Key_Backspace);
        }
        pesan.clear();
        EXPECT_TRUE(i->SimpanEdit()) << pesan.texts().join("|").toStdString();
        const int disimpan = db.kolom("SELECT length(Alamat) FROM MasterPelanggan").value(0).toInt();
        EXPECT_EQ(disimpan, ubahMemo ? KotakIsian::kMemo - 1 : 100000) << ubahMemo;
        // A successful edit-save may already have closed and deleted the form, which `p` shows as
        // null.
        if (p) i->close();
    }
}

// Simpan while another copy keeps the file locked: a wait window, the window
// answering; the row saved once when the lock goes, or, given up (Batal, the
// wait's limit), nothing written, the file said to be locked and the form
// left open as typed.
class IsianTerkunci : public IsianTest, public ::testing::WithParamInterface<test::AkhirTunggu> {};

// Adds R01 while another connection holds the file. `akhir` picks how the wait ends: the lock let
// go, Batal pressed, or the 300 ms limit reached. The result must show the wait window was seen,
// that the longest stall of the event loop stayed under kBatasMs, and that the window is gone
// afterwards.
TEST_P(IsianTerkunci, ASaveUnderAnotherCopysLockWaitsForTheFile) {
    const test::AkhirTunggu akhir = GetParam();
    // A 300 ms limit makes the Batas case give up quickly; the other cases use the test's normal
    // limit.
    test::TungguKunciUji tunggu(akhir == test::AkhirTunggu::Batas ? 300 : test::kBatasTungguUjiMs);
    auto f = buka(BuatAbMasterWilayah());
    QTest::mouseClick(f->CmdTambah, Qt::LeftButton);
    QPointer<FormIsian> i = f->isian();
    ASSERT_TRUE(i);
    ketik(i->kotak("TxtKode"), QStringLiteral("R01"));
    ketik(i->kotak("TxtNama"), QStringLiteral("Utara"));
    // Holds the file with the same key the program opens it with, taken from sandi().
    test::TahanKunci kunci(db.path, sandi());
    ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
    const test::HasilTunggu h =
        test::SimpanSaatTerkunci(kunci, akhir, [&] { QTest::mouseClick(i->CmdSimpan, Qt::LeftButton); });
    EXPECT_TRUE(h.tampak);
    EXPECT_EQ(h.dilepas, akhir == test::AkhirTunggu::Lepas);
    EXPECT_LT(h.celahMs, test::CelahLoop::kBatasMs);
    EXPECT_EQ(test::JendelaTungguTampil(), nullptr);
    // In the Batal and Batas cases the lock is still held here, so it is released before the table
    // is read.
    kunci.lepas();
    if (akhir == test::AkhirTunggu::Lepas) {
        EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join("|").toStdString();
        EXPECT_TRUE(tertutup(i));
        EXPECT_EQ(db.kolom("SELECT Kode || '/' || Nama FROM MasterWilayah"), QStringList({"R01/Utara"}));
        return;
    }
    // Given up, the save shows one message that the file is locked, keeps the form open with the
    // typed name, and writes nothing.
    EXPECT_EQ(pesan.texts(), QStringList({"Data tidak tersimpan.\r\nFile database sedang dikunci oleh program lain"}));
    EXPECT_FALSE(tertutup(i));
    EXPECT_EQ(i->kotak("TxtNama")->text(), QStringLiteral("Utara"));
    EXPECT_TRUE(db.kolom("SELECT Kode FROM MasterWilayah").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Akhir, IsianTerkunci,
                         ::testing::Values(test::AkhirTunggu::Lepas, test::AkhirTunggu::Batal, test::AkhirTunggu::Batas),
                         [](const auto& i) { return test::namaAkhir(i.param); });

// Hapus while another copy keeps the file: the read of the selected row
// waits behind the wait window, and so does the delete when the other copy
// takes the file again while the question is open; the window answers
// throughout, and once the lock goes the row is deleted, once.
TEST_F(IsianTest, ADeleteUnderAnotherCopysLockWaitsForTheFile) {
    // The list opens on R01 and R02 with row 0 selected before the lock is taken. The delete
    // therefore first has to read the selected row under the lock.
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    auto f = bukaDuaWilayah();
    ASSERT_TRUE(test::KlikBaris(f->LV1, 0));
    std::optional<test::TahanKunci> kunci;
    kunci.emplace(db.path, sandi());
    ASSERT_TRUE(kunci->ok()) << kunci->error().toStdString();
    QElapsedTimer ditahan;
    ditahan.start();
    QStringList lain;
    int ditanya = 0;
    // Replaces the scripted answers. The "Hapus" question takes the lock again and answers Yes, so
    // the delete itself has to wait. Any other message is answered by default and collected in
    // `lain`, which must stay empty.
    Pesan::setHandler([&](const PesanPermintaan& p) {
        if (p.judul != QStringLiteral("Hapus")) {
            lain << p.teks;
            return Pesan::jawabanDefault(p);
        }
        // The other copy takes the file again before Yes is pressed.
        ++ditanya;
        kunci.emplace(db.path, sandi());
        EXPECT_TRUE(kunci->ok());
        ditahan.restart();
        return PesanJawab::Yes;
    });
    // Let go only while the wait window shows: twice, once for each wait.
    int dilepas = 0;
    // Runs during the event loop's turns. It lets go of the lock only while the wait window shows
    // and the lock has been held for kTahanKunciMs. That happens once for the row read and once
    // for the delete, which is why `dilepas` must be 2.
    test::CelahLoop celah([&] {
        if (!test::JendelaTungguTampil() || !kunci || ditahan.elapsed() < test::kTahanKunciMs) return;
        kunci.reset();  // waits for the other connection to let go: the test's time
        // Keeps the test's own wait for the release out of the largest-gap measure checked against
        // kBatasMs.
        celah.lewati();
        ++dilepas;
    });
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    EXPECT_EQ(ditanya, 1);
    EXPECT_EQ(dilepas, 2);
    EXPECT_FALSE(kunci.has_value());
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_TRUE(lain.isEmpty()) << lain.join('|').toStdString();
    // Only the selected R01 is gone, and only once, even though the delete waited twice.
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah"), QStringList({"R02"}));
    EXPECT_EQ(f->TxtInformasi->text(), QStringLiteral("Data telah dihapus"));
}

// Hapus when another copy takes the file between the check that the row is
// still there and the read of the row the question lists: that read waits
// behind the wait window, the window answering; once the lock goes the
// question lists the row and Yes deletes it, once. Given up (Batal, the
// wait's limit), nothing is asked nor deleted and the file is said locked.
class HapusTerkunci : public IsianTest, public ::testing::WithParamInterface<test::AkhirTunggu> {};

// The hook setelahCekHapus takes the lock right after the list checks that the row still exists.
// The read for the question's text then waits behind the wait window, which must show
// kTeksMenungguKunci. Batal clicks cancel once; Lepas lets go after kTahanKunciMs.
TEST_P(HapusTerkunci, TheRowReadForTheQuestionWaitsForTheFile) {
    const test::AkhirTunggu akhir = GetParam();
    test::TungguKunciUji tunggu(akhir == test::AkhirTunggu::Batas ? 300 : test::kBatasTungguUjiMs);
    auto f = bukaDuaWilayah();
    ASSERT_TRUE(test::KlikBaris(f->LV1, 0));
    std::optional<test::TahanKunci> kunci;
    QElapsedTimer ditahan;
    int diambil = 0;
    // Counts its calls: one Hapus click must run the check, and so the hook, exactly once even
    // after a wait.
    f->setelahCekHapus = [&] {
        ++diambil;
        kunci.emplace(db.path, sandi());
        EXPECT_TRUE(kunci->ok()) << kunci->error().toStdString();
        ditahan.start();
    };
    pesan.jawab(PesanJawab::Yes);
    bool tampak = false, batal = false;
    int dilepas = 0;
    test::CelahLoop celah([&] {
        JendelaTunggu* j = test::JendelaTungguTampil();
        if (!j) return;
        tampak = tampak || j->LblTunggu->text() == kTeksMenungguKunci;
        if (akhir == test::AkhirTunggu::Batal && !batal) {
            batal = true;
            QTest::mouseClick(j->CmdBatal, Qt::LeftButton);
        } else if (akhir == test::AkhirTunggu::Lepas && kunci && ditahan.elapsed() >= test::kTahanKunciMs) {
            kunci.reset();  // waits for the other connection to let go: the test's time
            celah.lewati();
            ++dilepas;
        }
    });
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    // In the Batal and Batas cases the lock is still held here, so it is released before the table
    // is read.
    kunci.reset();
    EXPECT_EQ(diambil, 1);
    EXPECT_TRUE(tampak);
    EXPECT_EQ(dilepas, akhir == test::AkhirTunggu::Lepas ? 1 : 0);
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_EQ(test::JendelaTungguTampil(), nullptr);
    if (akhir == test::AkhirTunggu::Lepas) {
        ASSERT_EQ(pesan.shown().size(), 1u) << pesan.texts().join('|').toStdString();
        EXPECT_EQ(pesan.last().judul, QStringLiteral("Hapus"));
        // The question lists the selected row's code and name, each on its own line after an empty
        // line.
        EXPECT_TRUE(pesan.last().teks.contains(QStringLiteral("\r\n\r\nR01\r\nUtara\r\n")))
            << pesan.last().teks.toStdString();
        EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah"), QStringList({"R02"}));
        EXPECT_EQ(f->TxtInformasi->text(), QStringLiteral("Data telah dihapus"));
        return;
    }
    // Given up, only the unreadable-row message is shown, the question is never asked, and both
    // rows remain.
    EXPECT_EQ(pesan.texts(), QStringList({"Data tidak dapat dibaca dari database.\r\n"
                                          "File database sedang dikunci oleh program lain"}));
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterWilayah ORDER BY Kode"), QStringList({"R01", "R02"}));
}

INSTANTIATE_TEST_SUITE_P(Akhir, HapusTerkunci,
                         ::testing::Values(test::AkhirTunggu::Lepas, test::AkhirTunggu::Batal, test::AkhirTunggu::Batas),
                         [](const auto& i) { return test::namaAkhir(i.param); });

// A saved row shown in place while another copy takes the file right after
// the save, for longer than a read used to wait: the window answers, the
// rows shown stay and nothing is said; once the lock goes the list is the
// file's, the saved row in it.
TEST_F(IsianTest, ASavedRowShownWhileAnotherCopyKeepsTheFileComesWhenTheLockGoes) {
    // R03 is committed while the list shows R01 and R02, and the lock is taken right after.
    // perbaruiBaris then shows the new row by its rowid. For kTahanKunciMs the rows shown must
    // stay, R01 still first, with the loop still answering; after the release the list holds all
    // three with R03 at row 2, and no message is shown.
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    auto f = bukaDuaWilayah();
    ASSERT_EQ(baris(f.get(), "R02"), 1);
    // The save, committed; then the other copy takes the file.
    db.wilayah("R03", "Timur");
    const qint64 rowid = db.conn()->lastInsertRowid();
    std::optional<test::TahanKunci> kunci(std::in_place, db.path, sandi());
    ASSERT_TRUE(kunci->ok()) << kunci->error().toStdString();
    test::CelahLoop celah;
    // The empty first argument leaves only the rowid to find the saved row by.
    f->perbaruiBaris(QString(), rowid);
    bool tetap = true;
    ASSERT_TRUE(test::Tunggu([&] {
        tetap = tetap && f->model->rowCount() >= 2 && f->model->teks(0, 1) == "R01";
        return celah.lamaMs() >= test::kTahanKunciMs;
    }, "the other copy's hold"));
    EXPECT_TRUE(tetap);
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);  // while held
    kunci.reset();
    celah.lewati();  // the test's own wait for the other connection
    EXPECT_EQ(baris(f.get(), "R03"), 2);
    EXPECT_EQ(f->model->rowCount(), 3);
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
}

// A list opened while another copy keeps the file shows no button that
// needs a right until the user's rights are read; the window answers
// meanwhile, and once the lock goes the buttons are those the rights allow.
TEST_F(IsianTest, RightsReadUnderAnotherCopysLockShowNoButtonUntilTheyAreRead) {
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    // A user whose rights, read after the lock goes, show add and delete but not edit.
    db.user(QStringLiteral("budi"), "1", "0", "1");
    // Both the global and KodeUserAktif name budi, so the list reads budi's rights.
    G::UserAktif = QStringLiteral("budi");
    KodeUserAktif() = QStringLiteral("budi");
    std::optional<test::TahanKunci> kunci(std::in_place, db.path, sandi());
    ASSERT_TRUE(kunci->ok()) << kunci->error().toStdString();
    test::CelahLoop celah;
    QElapsedTimer ditahan;
    ditahan.start();
    // Opened with show alone instead of buka, so the buttons can be watched while the rights read
    // is still held.
    std::unique_ptr<FormDaftar> f(BuatAbMasterWilayah());
    f->show();
    bool tersembunyi = true;
    // Every turn of the wait must find add, edit, delete and import all hidden for the whole
    // kTahanKunciMs hold.
    ASSERT_TRUE(test::Tunggu([&] {
        tersembunyi = tersembunyi && f->CmdTambah->isHidden() && f->CmdRubah->isHidden() && f->CmdHapus->isHidden() &&
                      f->CmdImport->isHidden();
        return ditahan.elapsed() >= test::kTahanKunciMs;
    }, "the other copy's hold"));
    EXPECT_TRUE(tersembunyi);
    EXPECT_TRUE(f->menungguHak());
    kunci.reset();
    celah.lewati();
    ASSERT_TRUE(test::TungguIsi(*f));
    // The rows can arrive before the rights, so the test waits for menungguHak to clear before
    // checking the buttons.
    ASSERT_TRUE(test::Tunggu([&] { return !f->menungguHak(); }, "the read of the rights"));
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_FALSE(f->CmdTambah->isHidden());
    EXPECT_TRUE(f->CmdRubah->isHidden());
    EXPECT_FALSE(f->CmdHapus->isHidden());
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
}
