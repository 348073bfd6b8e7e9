// The customer picker family on a target of the test's own: the list and its
// cell forms, the search with the removed characters, the keys, the pick and
// the guarded target.
#include "bantu.h"
#include "simpanterkunci.h"
#include "tunggu.h"
#include "controls/widgets/glossbutton.h"
#include "core/koneksi.h"
#include "masters/families/formpilihpelanggan.h"
#include "platform/judulsistem.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <optional>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::masters;

namespace {

// A target screen: a code box that records every text it is given, and the
// box that takes the focus after a pick.
struct Target : QWidget {
    Target() {
        kode = new QLineEdit(this);
        kode->setObjectName("TxtPelangganKode");
        baca = new QLineEdit(this);
        baca->setObjectName("TxtMeterBaru");
        kode->move(0, 0);
        baca->move(0, 40);
        resize(300, 100);
        connect(kode, &QLineEdit::textChanged, this, [this](const QString& t) { riwayat << t; });
    }
    QLineEdit* kode;
    QLineEdit* baca;
    QStringList riwayat;
};

class PilihPelangganTest : public ::testing::Test {
protected:
    void SetUp() override {
        pelanggan({"P001 ", " Budi ", " Jl. Mawar 5 ", "W1", "G1", "0125"});
        pelanggan({"P002", "Siti", "Jl Melati", "W2", "G2", ""});
        pelanggan({"P003", "O'Hara", "Gang 3", "W1", "G1", "12abc"});
        pelanggan({"Q004", "Ani", QVariant(), QVariant(), "G3", "1.5"});
        pelanggan({"Q005", "Tono", "Desa", "W3", "G3", QVariant()});
        t.show();
    }
    void pelanggan(const QVariantList& v) {
        ASSERT_TRUE(db.conn()->exec("INSERT INTO MasterPelanggan (Kode, Nama, Alamat, Wilayah, Golongan, Meter) "
                                    "VALUES (?,?,?,?,?,?)",
                                    v))
            << db.conn()->error().toStdString();
    }
    FormPilihPelanggan* buka() {
        return FormPilihPelanggan::buka(AnggotaPilihBaku(), {&t, t.kode, t.baca, {}});
    }
    QStringList kolom(FormPilihPelanggan* f, int col) {
        QStringList out;
        for (int r = 0; r < f->model->rowCount(); ++r) out << f->model->teks(r, col);
        return out;
    }
    void tutupSemua() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // A key as the user presses it wherever the focus is in the picker.
    void tekan(FormPilihPelanggan* f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* w = f->focusWidget() ? f->focusWidget() : f;
        QTest::keyClick(w, k, m);
    }

    test::DbMaster db;
    Target t;
};

}  // namespace

TEST_F(PilihPelangganTest, ListsEveryCustomerWithItsCellForms) {
    QPointer<FormPilihPelanggan> f = buka();
    EXPECT_EQ(f->objectName(), "CcMeterInputAddPelanggan");
    EXPECT_TRUE(f->LV1->isColumnHidden(0));
    EXPECT_EQ(kolom(f, 0), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(kolom(f, 1), QStringList({"P001", "P002", "P003", "Q004", "Q005"}));
    EXPECT_EQ(kolom(f, 2).first(), "Budi");
    EXPECT_EQ(kolom(f, 3), QStringList({"Jl. Mawar 5", "Jl Melati", "Gang 3", "", "Desa"}));
    // Meter: the leading number; empty text 0; a missing value stays empty.
    EXPECT_EQ(kolom(f, 6), QStringList({"125", "0", "12", "1.5", ""}));
    EXPECT_EQ(f->model->headerData(6, Qt::Horizontal).toString(), "Meter");
    EXPECT_EQ(f->kodeTerpilih(), "P001");
    EXPECT_FALSE(t.isEnabled());
    EXPECT_TRUE(f->isEnabled());
    // Only the target waits: no window is modal.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(f->parentWidget(), &t);
    f->close();
    EXPECT_TRUE(t.isEnabled());
}

// The window carries no title of its own; "Pilih" is captioned in 9 pt like
// every other button; the family's picker has no "Cari" caption.
TEST_F(PilihPelangganTest, NoTitleAndThePickButtonInNinePoint) {
    QPointer<FormPilihPelanggan> f = buka();
    EXPECT_TRUE(f->windowTitle().isEmpty());
    EXPECT_EQ(f->CmdPilih->captionFont().pointSizeF(), 9.0);
    EXPECT_EQ(f->CmdKeluar->captionFont().pointSizeF(), 9.0);
    EXPECT_EQ(f->LblCari, nullptr);
    f->close();
    tutupSemua();
}

// The empty title is shown empty: the window system is told the empty
// title itself once the window has its native window, and again whenever
// its title becomes empty (Qt tells it the program's name instead).
TEST_F(PilihPelangganTest, TheWindowSystemIsToldTheEmptyTitle) {
    QList<QPair<QWindow*, QString>> diberitahu;
    JudulSistem::setPenulis([&](QWindow* w, const QString& j) { diberitahu.append({w, j}); });
    QPointer<FormPilihPelanggan> f = buka();
    ASSERT_TRUE(f->isVisible());
    ASSERT_NE(f->windowHandle(), nullptr);
    ASSERT_FALSE(diberitahu.isEmpty());
    EXPECT_EQ(diberitahu.last(), qMakePair(f->windowHandle(), QString()));
    f->setWindowTitle(QStringLiteral("Sementara"));
    const qsizetype n = diberitahu.size();
    f->setWindowTitle(QString());
    EXPECT_GT(diberitahu.size(), n);
    EXPECT_EQ(diberitahu.last(), qMakePair(f->windowHandle(), QString()));
    JudulSistem::setPenulis({});
    f->close();
    tutupSemua();
}

TEST_F(PilihPelangganTest, SearchRemovesTheEightCharactersAndBindsTheRest) {
    EXPECT_EQ(BersihkanKataCari(" a'[b]\\c;d,e.f/g "), " abcdefg ");
    struct Kasus {
        const char* ketik;
        QStringList kode;
    } kasus[] = {
        {"Mawar", {"P001"}},
        {"Jl. Mawar", {}},             // searched as "Jl Mawar"
        {"O'Hara", {}},                // searched as "OHara"
        {"Hara", {"P003"}},
        {"2Si", {"P002"}},             // across Kode and Nama
        {"budi", {"P001"}},            // without regard to case
        {"g3", {"Q004", "Q005"}},      // Golongan is searched
        {"W1", {}},                    // the region is not
        {"' OR '1'='1", {}},
        {"", {"P001", "P002", "P003", "Q004", "Q005"}},
    };
    QPointer<FormPilihPelanggan> f = buka();
    for (const Kasus& k : kasus) {
        f->TxtCari->setText(QString::fromUtf8(k.ketik));
        f->TxtCari->setFocus();
        tekan(f, Qt::Key_Return);
        EXPECT_EQ(kolom(f, 1), k.kode) << k.ketik;
        EXPECT_EQ(f->focusWidget(), k.kode.isEmpty() ? static_cast<QWidget*>(f->TxtCari) : f->LV1) << k.ketik;
    }
    f->close();
}

TEST_F(PilihPelangganTest, CtrlOrAltKCloseEscClosesPMovesToTheList) {
    struct Kasus {
        Qt::Key key;
        Qt::KeyboardModifiers mod;
        bool tutup;
    } kasus[] = {
        {Qt::Key_K, Qt::ControlModifier, true},
        {Qt::Key_K, Qt::AltModifier, true},
        {Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::Key_Escape, Qt::NoModifier, true},
        {Qt::Key_Escape, Qt::ShiftModifier, true},
        {Qt::Key_P, Qt::ControlModifier, false},
        {Qt::Key_P, Qt::AltModifier, false},
    };
    for (const Kasus& k : kasus) {
        t.kode->setText("X9");
        t.riwayat.clear();
        QPointer<FormPilihPelanggan> f = buka();
        f->TxtCari->setFocus();
        tekan(f, k.key, k.mod);
        tutupSemua();
        EXPECT_EQ(f.isNull(), k.tutup) << k.key << " " << k.mod;
        if (k.key == Qt::Key_P) {
            EXPECT_EQ(f->focusWidget(), f->LV1);
        }
        if (f) {
            EXPECT_FALSE(t.isEnabled());
            f->close();
            tutupSemua();
        }
        EXPECT_TRUE(t.isEnabled());
        // Nothing was picked: the code box keeps its text.
        EXPECT_EQ(t.kode->text(), "X9");
        EXPECT_TRUE(t.riwayat.isEmpty());
    }
}

TEST_F(PilihPelangganTest, APickEmptiesThenWritesTheCodeAndFocusesTheReading) {
    t.kode->setText("P002");
    t.riwayat.clear();
    QPointer<FormPilihPelanggan> f = buka();
    f->LV1->selectRow(1);
    f->LV1->setFocus();
    tekan(f, Qt::Key_Return);
    tutupSemua();
    EXPECT_TRUE(f.isNull());
    // The same code picked again still reaches the target's change handler.
    EXPECT_EQ(t.riwayat, QStringList({"", "P002"}));
    EXPECT_TRUE(t.isEnabled());
    EXPECT_EQ(t.focusWidget(), t.baca);

    // The button and a double click pick as well.
    f = buka();
    f->LV1->selectRow(3);
    QTest::mouseClick(f->CmdPilih, Qt::LeftButton);
    tutupSemua();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(t.kode->text(), "Q004");
    f = buka();
    emit f->LV1->doubleClicked(f->model->index(0, 1));
    tutupSemua();
    EXPECT_EQ(t.kode->text(), "P001");
}

TEST_F(PilihPelangganTest, APickFromAnEmptyListEmptiesTheCode) {
    t.kode->setText("P002");
    QPointer<FormPilihPelanggan> f = buka();
    f->TxtCari->setText("tidak ada");
    f->LakukanPencarian();
    f->Pilih();
    tutupSemua();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(t.kode->text(), "");
    EXPECT_TRUE(t.isEnabled());
}

TEST_F(PilihPelangganTest, TheTargetCannotCloseWhilePickingAndIsNeverUsedAfterItIsGone) {
    QPointer<FormPilihPelanggan> f = buka();
    EXPECT_FALSE(t.close());
    EXPECT_TRUE(t.isVisible());
    f->close();
    tutupSemua();
    EXPECT_TRUE(t.close());

    // A target deleted while its picker is open takes the picker with it.
    auto* t2 = new Target;
    t2->show();
    QPointer<FormPilihPelanggan> g = FormPilihPelanggan::buka(AnggotaPilihBaku(), {t2, t2->kode, t2->baca, {}});
    delete t2;
    EXPECT_TRUE(g.isNull());
}

TEST_F(PilihPelangganTest, AMemberNamesItsOwnColumnsAndTheWindowItEnables) {
    // The payments register's kind of member: other columns and search, no
    // blocking, another window enabled on closing.
    AnggotaPilih a;
    a.nama = "CcPembayaranTagihanCari";
    a.judul = "MasterPelanggan";
    a.kolom = {{"Kode", 1800, "Kode", BentukSel::Trim},
               {"Nama", 2500, "Nama", BentukSel::Apa},
               {"GolonganNama", 2500, "GolonganNama", BentukSel::Apa}};
    a.kolomCari = {"Kode", "Nama", "GolonganNama"};
    a.warnaTema = true;
    a.blokirTarget = false;
    QWidget daftar;
    daftar.setEnabled(false);
    ASSERT_TRUE(db.conn()->exec("UPDATE MasterPelanggan SET GolonganNama = 'Sosial' WHERE Kode = 'P002'"));
    QPointer<FormPilihPelanggan> f = FormPilihPelanggan::buka(a, {&t, t.kode, t.kode, &daftar});
    EXPECT_TRUE(t.isEnabled());
    EXPECT_EQ(f->windowTitle(), "MasterPelanggan");
    EXPECT_EQ(f->model->columnCount(), 4);
    f->TxtCari->setText("sosial");
    f->LakukanPencarian();
    EXPECT_EQ(kolom(f, 1), QStringList({"P002"}));
    f->close();
    tutupSemua();
    EXPECT_TRUE(daftar.isEnabled());
}

// A read of the list while another copy keeps the file locked longer than
// the old wait: opening the picker, a search typed and entered, or both (the
// search replacing the waiting load). The window answers, the rows shown
// stay, the box keeps its text and nothing is said; once the lock goes the
// list is the file's, the last read's, and a search that found rows has
// moved the focus to the list.
TEST_F(PilihPelangganTest, AReadUnderAnotherCopysLockWaitsForTheFile) {
    struct Kasus {
        bool bukaTerkunci;  // the picker opened under the lock
        const char* ketik;  // a search typed under the lock (none: "")
    } kasus[] = {{false, "g3"}, {true, ""}, {true, "g3"}};
    const QString semua = QStringLiteral("SELECT trim(Kode) FROM MasterPelanggan ORDER BY rowid");
    const QString cari = QStringLiteral(
        "SELECT trim(Kode) FROM MasterPelanggan WHERE ifnull(Kode,'') || ifnull(Nama,'') || ifnull(Alamat,'') || "
        "ifnull(Golongan,'') LIKE '%' || ? || '%' ORDER BY rowid");
    test::ScriptedPesan pesan;
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    const QString sandi = BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or(QString());
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(testing::Message() << k.bukaTerkunci << " '" << k.ketik << "'");
        QPointer<FormPilihPelanggan> f = k.bukaTerkunci ? nullptr : buka();
        const QStringList sebelum = f ? kolom(f, 1) : QStringList();
        std::optional<test::TahanKunci> kunci(std::in_place, db.path, sandi);
        ASSERT_TRUE(kunci->ok()) << kunci->error().toStdString();
        test::CelahLoop celah;
        if (!f) f = buka();
        const QString kata = QString::fromLatin1(k.ketik);
        if (!kata.isEmpty()) {
            f->TxtCari->setFocus();
            QTest::keyClicks(f->TxtCari, kata);
            tekan(f, Qt::Key_Return);
        }
        bool tetap = true;
        ASSERT_TRUE(test::Tunggu([&] {
            tetap = tetap && kolom(f, 1) == sebelum && f->TxtCari->text() == kata;
            return celah.lamaMs() >= test::kTahanKunciMs;
        }, "the lock held"));
        EXPECT_TRUE(tetap);
        EXPECT_TRUE(f->membaca());
        EXPECT_EQ(f->focusWidget(), f->TxtCari);
        EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
        kunci.reset();
        celah.lewati();  // the test's own wait for the other connection
        ASSERT_TRUE(test::Tunggu([&] { return !f->membaca(); }, "the list's read"));
        EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
        EXPECT_EQ(kolom(f, 1), kata.isEmpty() ? db.kolom(semua) : db.kolom(cari, {kata}));
        EXPECT_EQ(f->kodeTerpilih(), kolom(f, 1).value(0));
        EXPECT_EQ(f->focusWidget(), kata.isEmpty() ? static_cast<QWidget*>(f->TxtCari) : f->LV1);
        EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join('|').toStdString();
        f->close();
        tutupSemua();
    }
}
