// The customer list with its two filter boxes, and the customer entry form
// with its region and tariff-class boxes and the code editors.
#include "bantupelanggan.h"
#include "tunggu.h"
#include "controls/widgets/glossbutton.h"
#include "core/fileteks.h"
#include "core/global.h"
#include "masters/customers/adinputpelanggan.h"
#include "masters/customers/admasterpelanggan.h"
#include "masters/customers/formkategori.h"
#include "platform/jam.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::pelanggan;
using vandrel::test::DbMaster;
using vandrel::test::tambahPelanggan;

namespace {

// A column of the list once its fill or search is over.
QStringList kolomModel(const masters::ModelDaftar* m, int col) {
    // Waits through test::TungguIsi before reading, since the list fills in steps and an early
    // read would give a partial column; a failed wait is recorded by EXPECT_TRUE, but the rows
    // present are still returned.
    EXPECT_TRUE(test::TungguIsi(*m));
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->teks(r, col);
    return out;
}

// Item texts in index order, so a comparison such as {"SEMUA", "", "W01", "W02"} checks the order
// and the empty entry as well.
QStringList entri(const QComboBox* k) {
    QStringList out;
    for (int i = 0; i < k->count(); ++i) out << k->itemText(i);
    return out;
}

// The user moves into a box (Tab), as the keyboard or a mouse click does.
void masuk(QWidget* w) {
    // The event goes straight to the widget through sendEvent, so its focus-in handling has run
    // before masuk returns. The reason matters: PopupFocusReason and ActiveWindowFocusReason, sent
    // further down, get a different response.
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// The user picks an entry of a box's list.
void pilih(QComboBox* k, const QString& teks) {
    // The match is exact and case-sensitive, so "" finds only the empty entry and "W01" never
    // finds "W010". ASSERT_GE in a void helper fails the test but returns only from pilih, leaving
    // the box untouched.
    const int i = k->findText(teks, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(i, 0) << teks.toStdString();
    k->setCurrentIndex(i);
    // setCurrentIndex does not emit activated in Qt. Only a user choice starts a refill, and plain
    // typing does not (see TypingAloneWaitsForTheNextFill), so the signal is emitted by hand, as a
    // user's pick would emit it.
    emit k->activated(i);
}

void ketik(QLineEdit* e, const QString& teks) {
    // Clearing first makes the box hold exactly teks. keyClicks sends real key events, so handlers
    // that react to typing run, such as the name lookup in the entry form; setText would not
    // trigger them.
    e->clear();
    QTest::keyClicks(e, teks);
}

QByteArray bacaFile(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array, so the page checks that follow fail
    // instead of the test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh fixture. db holds the master tables, pesan records each message shown and
// gives scripted answers (jawab), and shell records the paths handed to it for opening (dibuka).
class Pelanggan : public ::testing::Test {
protected:
    DbMaster db;
    test::ScriptedPesan pesan;
    test::RecordingShell shell;

    void SetUp() override {
        db.wilayah("W01", "Utara");
        db.wilayah("W02", "Selatan");
        db.golongan({"G1", "Rumah"});
        db.golongan({"G2", "Niaga"});
        // Inserted out of code order (P03 first), so the lists sorted P01..P05 further down show
        // that the list orders by code, not by insertion.
        tambahPelanggan(db, {"P03", "Cici", "Jl. C", "03", "W01", "Utara", "G2", "Niaga", "30"});
        tambahPelanggan(db, {"P01", "Adi", "Jl. A", "01", "W01", "Utara", "G1", "Rumah", "10"});
        tambahPelanggan(db, {"P02", "Budi", "Jl. B", "02", "W02", "Selatan", "G1", "Rumah", "20"});
        // P04 has an empty-string region and meter, while P05 has a Null region and class; the
        // filters treat the two differently.
        tambahPelanggan(db, {"P04", "Dodi", QVariant(), QVariant(), "", "", "G1", "Rumah", ""});
        tambahPelanggan(db, {"P05", "Eka", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    }

    // The load timer is stopped and IsiLV1 is called directly, so the first fill starts at a known
    // moment and is awaited here, instead of the timer firing in the middle of a test. The
    // unique_ptr destroys the window when the test ends.
    std::unique_ptr<AdMasterPelanggan> buka() {
        std::unique_ptr<AdMasterPelanggan> f(new AdMasterPelanggan());
        f->show();
        f->TimerLoad->stop();
        f->IsiLV1();
        EXPECT_TRUE(test::TungguIsi(*f));
        return f;
    }
    // Refresh, and its fill's end.
    static void isiUlang(AdMasterPelanggan* f) {
        // The refresh goes through the button, so the fill reads whatever text the two boxes hold
        // at that moment, typed or chosen.
        QTest::mouseClick(f->CmdRefresh, Qt::LeftButton);
        EXPECT_TRUE(test::TungguIsi(*f));
    }
    // The row of `kode` once the list's fill is over; -1 when none.
    static int baris(masters::FormDaftar* f, const QString& kode) {
        // Column 1 holds the code, and column 0 the row number. Waiting first keeps the search off
        // a half-filled model.
        EXPECT_TRUE(test::TungguIsi(*f));
        for (int r = 0; r < f->model->rowCount(); ++r)
            if (f->model->teks(r, 1) == kode) return r;
        return -1;
    }
    static bool tertutup(const QPointer<masters::FormIsian>& i) {
        // Pending deferred deletions run first, so a form deleted after closing is gone and the
        // QPointer reads null. A form that is merely hidden also counts as closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !i || !i->isVisible();
    }
    AdMasterPelangganInput* tambah(AdMasterPelanggan* f) {
        QTest::mouseClick(f->CmdTambah, Qt::LeftButton);
        return qobject_cast<AdMasterPelangganInput*>(f->isian());
    }
    AdMasterPelangganInput* ubah(AdMasterPelanggan* f, const QString& kode) {
        f->LV1->selectRow(baris(f, kode));
        QTest::mouseClick(f->CmdRubah, Qt::LeftButton);
        return qobject_cast<AdMasterPelangganInput*>(f->isian());
    }
};

}  // namespace

// ------------------------------------------------------------ the list

TEST_F(Pelanggan, ScreenValuesAndFirstFill) {
    auto f = buka();
    EXPECT_EQ(f->objectName(), "AdMasterPelanggan");
    EXPECT_EQ(f->TxtJudul->text(), "PELANGGAN");
    QStringList judul;
    for (int c = 0; c < f->model->columnCount(); ++c)
        judul << f->model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(judul, (QStringList{"No", "Kode", "Nama", "Alamat", "Telpon", "Wilayah", "WilayahNama",
                                  "Golongan", "GolonganNama", "Meter"}));
    EXPECT_EQ(f->LV1->columnWidth(3), vandrel::px(4000));
    EXPECT_EQ(f->LblWilayah->text(), "Wilayah");
    EXPECT_EQ(f->LblGolongan->text(), "Golongan");
    EXPECT_EQ(f->TxtWilayah->geometry(),
              QRect(vandrel::px(3361), vandrel::px(360), vandrel::px(1335), vandrel::px(360)));
    EXPECT_EQ(f->TxtGolongan->geometry(),
              QRect(vandrel::px(4800), vandrel::px(360), vandrel::px(1335), vandrel::px(360)));
    // Both boxes read "SEMUA"; the region box already holds its list.
    EXPECT_EQ(f->TxtWilayah->currentText(), "SEMUA");
    EXPECT_EQ(f->TxtGolongan->currentText(), "SEMUA");
    // The region box holds its list from the start: "SEMUA", then the region codes in order. P04's
    // empty code is its own entry, and P05's Null adds none.
    EXPECT_EQ(entri(f->TxtWilayah), (QStringList{"SEMUA", "", "W01", "W02"}));
    EXPECT_EQ(f->TxtWilayah->palette().color(QPalette::Base), QColor(142, 176, 218));
    EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P02", "P03", "P04", "P05"}));
    // Column 0 numbers the rows 1 to 5 in display order; it is not a stored value.
    EXPECT_EQ(kolomModel(f->model, 0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(f->model->baris().at(0),
              (QStringList{"1", "P01", "Adi", "Jl. A", "01", "W01", "Utara", "G1", "Rumah", "10"}));
    // Null leaves the cell empty.
    EXPECT_EQ(f->model->teks(4, 5), "");
}

TEST_F(Pelanggan, SemuaInAnyCaseSwitchesAFilterOff) {
    auto f = buka();
    // Each spelling turns a filter off in whichever box holds it, so "SEMUA" is compared without
    // case and without surrounding spaces.
    const char* mati[] = {"SEMUA", "Semua", "semua", " SEMUA ", "  sEmUa"};
    for (const char* t : mati) {
        // Region off and class G1 give P01, P02 and P04; P05, with a Null class, is not among
        // them.
        f->TxtWilayah->setEditText(t);
        f->TxtGolongan->setEditText("G1");
        isiUlang(f.get());
        EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P02", "P04"})) << t;
        f->TxtWilayah->setEditText("W01");
        f->TxtGolongan->setEditText(t);
        isiUlang(f.get());
        EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P03"})) << t;
    }
}

TEST_F(Pelanggan, ChoosingInEitherBoxCombinesBothFilters) {
    auto f = buka();
    masuk(f->TxtWilayah);
    pilih(f->TxtWilayah, "W01");
    EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P03"}));
    // The class box gets its list only on entry. Without masuk its list holds only "SEMUA", and
    // pilih of "G2" would fail.
    masuk(f->TxtGolongan);
    EXPECT_EQ(entri(f->TxtGolongan), (QStringList{"SEMUA", "G1", "G2"}));
    pilih(f->TxtGolongan, "G2");
    // W01 and G2 together leave only P03, and choosing in the class box leaves the region box's
    // text as it was.
    EXPECT_EQ(kolomModel(f->model, 1), QStringList{"P03"});
    EXPECT_EQ(f->TxtWilayah->currentText(), "W01");
    // "SEMUA" in the region box: every customer of that class.
    pilih(f->TxtWilayah, "SEMUA");
    EXPECT_EQ(kolomModel(f->model, 1), QStringList{"P03"});
    pilih(f->TxtGolongan, "G1");
    EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P02", "P04"}));
}

TEST_F(Pelanggan, EmptyEntryMatchesEmptyCodesOnlyAndNobodyGivesBlankRows) {
    auto f = buka();
    // The empty entry is a filter like any code: it matches an empty-string region exactly, so the
    // Null of P05 does not count.
    pilih(f->TxtWilayah, "");
    EXPECT_EQ(kolomModel(f->model, 1), QStringList{"P04"});  // not P05, whose Wilayah is Null
    f->TxtWilayah->setEditText("W09");
    isiUlang(f.get());
    // With no match the list gets ten rows of empty cells instead of none.
    EXPECT_EQ(f->model->rowCount(), 10);
    EXPECT_EQ(kolomModel(f->model, 1), QStringList(10, QString()));
}

TEST_F(Pelanggan, QuotesAndWildcardsInABoxAreOnlyText) {
    // A sixth customer has a quote in its region and a percent sign in its class, both stored as
    // plain codes.
    tambahPelanggan(db, {"P06", "Fani", {}, {}, "W'1", {}, "G%"});
    auto f = buka();
    masuk(f->TxtWilayah);
    pilih(f->TxtWilayah, "W'1");
    EXPECT_EQ(kolomModel(f->model, 1), QStringList{"P06"});
    f->TxtWilayah->setEditText("SEMUA");
    f->TxtGolongan->setEditText("G%");
    isiUlang(f.get());
    // "G%" matches P06 alone, not the G1 and G2 customers, so the class comparison treats "%" as a
    // character, not a pattern.
    EXPECT_EQ(kolomModel(f->model, 1), QStringList{"P06"});
    // Neither fill showed the user a message, quote included.
    EXPECT_TRUE(pesan.shown().empty());
}

TEST_F(Pelanggan, FocusRefillsTheBoxToSemuaWithoutRefillingTheList) {
    auto f = buka();
    masuk(f->TxtWilayah);
    pilih(f->TxtWilayah, "W02");
    EXPECT_EQ(kolomModel(f->model, 1), QStringList{"P02"});
    // A customer with a new region appears in the box the next time.
    tambahPelanggan(db, {"P07", "Gita", {}, {}, "W07"});
    // Entering with Tab resets the text to SEMUA and rereads the box's list, which now includes
    // W07. The customer list stays at P02 until the next fill.
    masuk(f->TxtWilayah);
    EXPECT_EQ(f->TxtWilayah->currentText(), "SEMUA");
    EXPECT_EQ(entri(f->TxtWilayah), (QStringList{"SEMUA", "", "W01", "W02", "W07"}));
    EXPECT_EQ(kolomModel(f->model, 1), QStringList{"P02"});
    isiUlang(f.get());
    // The refresh applies the reset SEMUA: the five seeded customers plus P07 give six rows.
    EXPECT_EQ(f->model->rowCount(), 6);
    // The return from the box's own list, or to the window, keeps the choice.
    pilih(f->TxtWilayah, "W01");
    // A focus return from the box's own drop-down list does not reset the text to SEMUA.
    QFocusEvent balik(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(f->TxtWilayah, &balik);
    // The focus back on the window's return (another screen, an owned window
    // closing) reads the list afresh and keeps the choice too.
    tambahPelanggan(db, {"P08", "Hana", {}, {}, "W08"});
    // A focus-in with ActiveWindowFocusReason rereads the list and picks up W08. Unlike the Tab
    // entry above, it keeps the chosen W01.
    QFocusEvent aktif(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f->TxtWilayah, &aktif);
    EXPECT_EQ(f->TxtWilayah->currentText(), "W01");
    EXPECT_EQ(entri(f->TxtWilayah), (QStringList{"SEMUA", "", "W01", "W02", "W07", "W08"}));
}

TEST_F(Pelanggan, ClickingTheClassBoxFillsItsListBeforeItOpens) {
    auto f = buka();
    QApplication::setActiveWindow(f.get());
    EXPECT_EQ(entri(f->TxtGolongan), QStringList{"SEMUA"});
    // The click fills the class list before the drop-down opens, and the text stays SEMUA.
    QTest::mouseClick(f->TxtGolongan, Qt::LeftButton);
    EXPECT_EQ(entri(f->TxtGolongan), (QStringList{"SEMUA", "G1", "G2"}));
    EXPECT_EQ(f->TxtGolongan->currentText(), "SEMUA");
    f->TxtGolongan->hidePopup();
    // Five rows remain: opening and closing the list started no fill.
    EXPECT_EQ(f->model->rowCount(), 5);
}

TEST_F(Pelanggan, ChoosingWithTheArrowKeysRefills) {
    auto f = buka();
    masuk(f->TxtGolongan);
    // masuk filled the list, so Down has an entry to move to. A change made with an arrow key
    // counts as a choice and refills.
    QTest::keyClick(f->TxtGolongan, Qt::Key_Down);  // SEMUA -> G1
    EXPECT_EQ(f->TxtGolongan->currentText(), "G1");
    EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P02", "P04"}));
}

TEST_F(Pelanggan, TypingAloneWaitsForTheNextFill) {
    auto f = buka();
    // Typing in the box's line edit changes only its text. The list keeps all five rows until the
    // refresh reads the text.
    f->TxtGolongan->setFocus();
    f->TxtGolongan->lineEdit()->selectAll();
    QTest::keyClicks(f->TxtGolongan->lineEdit(), "G2");
    EXPECT_EQ(f->TxtGolongan->currentText(), "G2");
    EXPECT_EQ(f->model->rowCount(), 5);
    isiUlang(f.get());
    EXPECT_EQ(kolomModel(f->model, 1), QStringList{"P03"});
}

// A typed text that matches an entry, then leaving the box (Tab, a click
// elsewhere) or Enter: nothing is chosen, the list stays as it was; the text
// applies at the next fill.
TEST_F(Pelanggan, LeavingABoxWithATypedEntryStartsNothing) {
    // There are three ways to leave the box. Each run opens its own window, so one run's typed
    // text does not carry into the next.
    const std::vector<std::pair<const char*, std::function<void(AdMasterPelanggan*)>>> cara{
        {"Tab", [](AdMasterPelanggan* f) { QTest::keyClick(f->TxtWilayah, Qt::Key_Tab); }},
        {"Enter", [](AdMasterPelanggan* f) { QTest::keyClick(f->TxtWilayah, Qt::Key_Return); }},
        {"a click in the search box",
         [](AdMasterPelanggan* f) { QTest::mouseClick(f->TxtCari, Qt::LeftButton); }},
    };
    for (const auto& [nama, tinggalkan] : cara) {
        SCOPED_TRACE(nama);
        auto f = buka();
        QApplication::setActiveWindow(f.get());
        // Real focus is needed here, since Tab and the click move focus from widget to widget.
        f->TxtWilayah->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(f->TxtWilayah->hasFocus());
        // Selecting SEMUA first makes the typed W01 replace it instead of being appended.
        f->TxtWilayah->lineEdit()->selectAll();
        QTest::keyClicks(f->TxtWilayah, "W01");
        tinggalkan(f.get());
        EXPECT_EQ(f->TxtWilayah->currentText(), "W01");
        // The typed text stays, but the list still shows all five customers.
        EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P02", "P03", "P04", "P05"}));
        isiUlang(f.get());
        EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P03"}));
    }
}

// The same entry chosen in the drop-down list filters at once.
TEST_F(Pelanggan, ChoosingAnEntryInTheDropDownListFilters) {
    auto f = buka();
    QApplication::setActiveWindow(f.get());
    f->TxtWilayah->setFocus(Qt::TabFocusReason);
    // The popup's entry is clicked with the mouse, as a user would, instead of going through
    // pilih.
    f->TxtWilayah->showPopup();
    QAbstractItemView* v = f->TxtWilayah->view();
    ASSERT_TRUE(v->isVisible());
    const QRect r = v->visualRect(f->TxtWilayah->model()->index(f->TxtWilayah->findText("W01"), 0));
    QTest::mouseMove(v->viewport(), r.center());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    // The click closes the popup and, unlike typing, filters at once.
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(f->TxtWilayah->currentText(), "W01");
    EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P03"}));
}

TEST_F(Pelanggan, SearchIgnoresTheFiltersAndSpansColumns) {
    auto f = buka();
    pilih(f->TxtWilayah, "W01");
    f->TxtCari->setText("02W0");  // end of Telpon "02" and start of Wilayah "W02"
    // Return in the search box runs the search, which matches text across neighbouring columns.
    // P02 is found even though the region box says W01.
    QTest::keyClick(f->TxtCari, Qt::Key_Return);
    EXPECT_EQ(kolomModel(f->model, 1), QStringList{"P02"});
    EXPECT_EQ(f->TxtWilayah->currentText(), "W01");
    // Every customer has an "a" in some cell (Utara, Selatan, Rumah, Eka), so all five show, again
    // regardless of W01.
    f->TxtCari->setText("a");
    QTest::keyClick(f->TxtCari, Qt::Key_Return);
    EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P02", "P03", "P04", "P05"}));
    isiUlang(f.get());
    // The refresh drops the search and applies the region filter again.
    EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P03"}));
}

TEST_F(Pelanggan, DeleteShowsNineValuesAndLeavesBills) {
    // A bill row whose code contains P01, to show that deleting the customer leaves the bill in
    // place.
    ASSERT_TRUE(db.conn()->exec("INSERT INTO MasterTagihan (Kode, Faktur) VALUES ('202601P01', '202601P01')"));
    auto f = buka();
    f->LV1->selectRow(baris(f.get(), "P01"));
    // The answer is set before the click, since the confirmation is asked during it.
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f->CmdHapus, Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 1u);
    // The confirmation lists the nine stored values from Kode to Meter, each followed by CR LF;
    // the row number is not among them.
    EXPECT_TRUE(pesan.last().teks.contains("P01\r\nAdi\r\nJl. A\r\n01\r\nW01\r\nUtara\r\nG1\r\nRumah\r\n10\r\n"))
        << pesan.last().teks.toStdString();
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterPelanggan WHERE Kode = 'P01'"), QStringList());
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterTagihan"), QStringList{"202601P01"});
    EXPECT_EQ(f->TxtInformasi->text(), "Data telah dihapus");
}

TEST_F(Pelanggan, SpreadsheetExportAppliesTheFilters) {
    test::FixedClock jam{QDateTime(QDate(2026, 3, 5), QTime(14, 7, 30))};
    auto f = buka();
    // The trimmed, case-blind SEMUA turns the region filter off, and the class filter is G1.
    f->TxtWilayah->setEditText(" semua ");
    f->TxtGolongan->setEditText("G1");
    // A search does not narrow the export.
    f->TxtCari->setText("Budi");
    QTest::keyClick(f->TxtCari, Qt::Key_Return);
    // The export reads the boxes, not the displayed list, so it has all G1 customers although the
    // search shows only Budi.
    QTest::mouseClick(f->CmdEksport, Qt::LeftButton);
    ASSERT_EQ(shell.dibuka.size(), 1);
    const test::IsiXlsx x = test::bacaXlsx(shell.dibuka.at(0));
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.nilai.value("A1"), "Kode");
    EXPECT_EQ(x.nilai.value("I1"), "Meter");
    // Nine columns, Kode to Meter, are exported; the row number is not.
    EXPECT_FALSE(x.nilai.contains("J1"));
    EXPECT_EQ(x.nilai.value("A2"), "P01");
    EXPECT_EQ(x.nilai.value("A3"), "P02");
    EXPECT_EQ(x.nilai.value("A4"), "P04");
    // The G1 customers P01, P02 and P04 are in code order, from row 2 under the header.
    EXPECT_FALSE(x.nilai.contains("A5"));
    EXPECT_EQ(x.nilai.value("I2"), "10");
    // Cell type "s" is a string cell, so "10" is kept as text.
    EXPECT_EQ(x.jenis.value("I2"), "s");  // the meter stays text as stored
    // Both filters.
    f->TxtWilayah->setEditText("W02");
    // Calling Eksport directly does the same as the button, and a second path is recorded, now
    // filtered by W02 and G1.
    f->Eksport();
    ASSERT_EQ(shell.dibuka.size(), 2);
    const test::IsiXlsx y = test::bacaXlsx(shell.dibuka.at(1));
    EXPECT_EQ(y.nilai.value("A2"), "P02");
    EXPECT_FALSE(y.nilai.contains("A3"));
}

TEST_F(Pelanggan, HtmlExportNamesTheBoxesInTheDateLine) {
    test::FixedClock jam{QDateTime(QDate(2026, 3, 5), QTime(14, 7, 30))};
    auto f = buka();
    pilih(f->TxtWilayah, "W02");
    f->TxtGolongan->setEditText("<G>");  // shown as typed, not yet applied
    QTest::mouseClick(f->CmdEksportHTML, Qt::LeftButton);
    // The page is written to htm/MasterPelanggan.htm under db.home, and that path alone goes to
    // the shell.
    const QString path = db.home.file("htm/MasterPelanggan.htm");
    EXPECT_EQ(shell.dibuka, QStringList{path});
    const QString page = QString::fromUtf8(bacaFile(path));
    EXPECT_TRUE(page.contains("<strong>MasterPelanggan</strong>\r\n"));
    // The date line shows both boxes as they read, with "<G>" escaped for HTML, though the class
    // filter was never applied.
    EXPECT_TRUE(page.contains("<pre>\r\nKamis, 05-03-2026 14:07   Wilayah:W02   Golongan:&lt;G&gt;\r\n</pre>"))
        << page.toStdString();
    // Each row has one cell per stored column and a CR LF after each tag, with no row number. P02
    // is listed though its class is G1, since "<G>" was not applied.
    EXPECT_TRUE(page.contains("  <tr>\r\n    <td>P02</td>\r\n    <td>Budi</td>\r\n    <td>Jl. B</td>\r\n"
                              "    <td>02</td>\r\n    <td>W02</td>\r\n    <td>Selatan</td>\r\n"
                              "    <td>G1</td>\r\n    <td>Rumah</td>\r\n    <td>20</td>\r\n  </tr>"));
    EXPECT_FALSE(page.contains("P01"));
}

// ------------------------------------------------------- the entry form

TEST_F(Pelanggan, RequiredFieldsInOrder) {
    auto f = buka();
    auto* i = tambah(f.get());
    ASSERT_TRUE(i);
    EXPECT_EQ(i->windowTitle(), "Pelanggan");
    // With every box empty, the code is checked first: its message comes first and focus goes to
    // its box.
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_EQ(pesan.texts(), QStringList{"Isikan Kode"});
    EXPECT_EQ(i->focusWidget(), i->kotak("TxtKode"));
    // Three spaces pass the code check, so the next check, the name, gives its message.
    ketik(i->kotak("TxtKode"), "   ");
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_EQ(pesan.texts().last(), "Isikan Nama");
    EXPECT_EQ(i->focusWidget(), i->kotak("TxtNama"));
    // Still the five seeded rows: neither refusal stored anything.
    EXPECT_EQ(db.kolom("SELECT COUNT(*) FROM MasterPelanggan"), QStringList{"5"});
    i->close();
}

TEST_F(Pelanggan, AddStoresEveryBoxAsTypedAndRefillsUnderTheFilters) {
    auto f = buka();
    pilih(f->TxtWilayah, "W01");
    QPointer<masters::FormIsian> p = tambah(f.get());
    auto* i = qobject_cast<AdMasterPelangganInput*>(p.data());
    ASSERT_TRUE(i);
    ketik(i->kotak("TxtKode"), "P10");
    ketik(i->kotak("TxtNama"), "Joko");
    i->TxtAlamat->setFocus();
    QTest::keyClicks(i->TxtAlamat, "Jl. Satu");
    // Return in the address box starts a new line, which is stored as "\n".
    QTest::keyClick(i->TxtAlamat, Qt::Key_Return);
    QTest::keyClicks(i->TxtAlamat, "RT 2");
    ketik(i->kotak("TxtTelpon"), "0812");
    // Typing the code into the region box fills its name box from the master table.
    QTest::keyClicks(i->TxtWilayah->lineEdit(), "W02");
    EXPECT_EQ(i->kotak("TxtWilayahNama")->text(), "Selatan");
    QTest::keyClicks(i->TxtGolongan->lineEdit(), "G2");
    EXPECT_EQ(i->kotak("TxtGolonganNama")->text(), "Niaga");
    ketik(i->kotak("TxtMeter"), "125.5");
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join("|").toStdString();
    EXPECT_TRUE(tertutup(p));
    // The fields are joined with "|" in one query. The address keeps its line break, and the meter
    // is stored as typed, "125.5".
    EXPECT_EQ(db.kolom("SELECT Kode || '|' || Nama || '|' || Alamat || '|' || Telpon || '|' || Wilayah "
                       "|| '|' || WilayahNama || '|' || Golongan || '|' || GolonganNama || '|' || "
                       "Meter FROM MasterPelanggan WHERE Kode = 'P10'"),
              QStringList{"P10|Joko|Jl. Satu\nRT 2|0812|W02|Selatan|G2|Niaga|125.5"});
    EXPECT_EQ(f->TxtInformasi->text(), "Sukses tambah data");
    // Refilled under the region filter: the new customer of W02 is not listed.
    EXPECT_EQ(kolomModel(f->model, 1), (QStringList{"P01", "P03"}));
}

// A meter position with a typo is refused on Simpan, the box named and the
// form left as typed; a blank meter is saved.
TEST_F(Pelanggan, AMeterThatIsNoNumberIsRefused) {
    auto f = buka();
    QPointer<masters::FormIsian> p = tambah(f.get());
    auto* i = qobject_cast<AdMasterPelangganInput*>(p.data());
    ASSERT_TRUE(i);
    QApplication::setActiveWindow(i);
    ketik(i->kotak("TxtKode"), "P10");
    ketik(i->kotak("TxtNama"), "Joko");
    QLineEdit* meter = i->kotak("TxtMeter");
    // Each text has a letter, a comma or two points, so none is a number with a point as decimal
    // mark.
    for (const char* teks : {"x12", "12x", "1,5", "1.2.3"}) {
        QTest::mouseClick(meter, Qt::LeftButton);
        // Ctrl+A selects the previous attempt's text so the new one replaces it.
        QTest::keyClick(meter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(meter, teks);
        QTest::keyClick(meter, Qt::Key_Tab);
        // Messages are cleared before each Simpan, so texts() holds only this attempt's message.
        pesan.clear();
        QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
        EXPECT_EQ(pesan.texts(), QStringList{"Isian Meter harus berupa angka, misalnya 1500 atau 12.5 (titik "
                                             "sebagai tanda desimal)."})
            << teks;
        EXPECT_FALSE(tertutup(p));
        // The refused text stays in the box, and focus goes back to it.
        EXPECT_EQ(meter->text(), teks);
        EXPECT_EQ(QApplication::focusWidget(), meter);
        EXPECT_EQ(db.kolom("SELECT Kode FROM MasterPelanggan WHERE Kode = 'P10'"), QStringList());
    }
    QTest::keyClick(meter, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(meter, Qt::Key_Delete);
    pesan.clear();
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join("|").toStdString();
    EXPECT_TRUE(tertutup(p));
    // In SQLite a Null inside || makes the whole result Null, so "Joko|" shows the blank meter was
    // stored as an empty string, not Null.
    EXPECT_EQ(db.kolom("SELECT Nama || '|' || Meter FROM MasterPelanggan WHERE Kode = 'P10'"),
              QStringList{"Joko|"});
}

TEST_F(Pelanggan, LongAddressWithLineBreaksIsSavedAndReadBack) {
    // Ten lines of 59 characters and a last one of 60, nine line breaks
    // between them: 600 characters, more than a Text(250) column takes.
    QStringList baris;
    for (int n = 1; n <= 10; ++n)
        baris << QStringLiteral("Jl. Panjang %1 ").arg(n, 2, 10, QLatin1Char('0')).leftJustified(59, u'.');
    baris.last() += u'!';
    const QString alamat = baris.join(u'\n');
    // Nine lines of 59, one of 60 and nine breaks give 531 + 60 + 9 = 600.
    ASSERT_EQ(alamat.size(), 600);

    auto f = buka();
    QPointer<masters::FormIsian> p = tambah(f.get());
    auto* i = qobject_cast<AdMasterPelangganInput*>(p.data());
    ASSERT_TRUE(i);
    ketik(i->kotak("TxtKode"), "P20");
    ketik(i->kotak("TxtNama"), "Panjang");
    i->TxtAlamat->setFocus();
    for (int n = 0; n < baris.size(); ++n) {
        // Return comes before each line but the first, so there is no break at the end.
        if (n > 0) QTest::keyClick(i->TxtAlamat, Qt::Key_Return);
        QTest::keyClicks(i->TxtAlamat, baris.at(n));
    }
    // The form's address value holds a "\n" for each Return typed.
    EXPECT_EQ(i->teks("Alamat"), alamat);
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join("|").toStdString();
    EXPECT_TRUE(tertutup(p));
    EXPECT_EQ(db.kolom("SELECT Alamat FROM MasterPelanggan WHERE Kode = 'P20'"), QStringList{alamat});

    // Opened again for editing, the box shows the address line by line, and
    // saving it unchanged writes it back as it was.
    p = ubah(f.get(), "P20");
    i = qobject_cast<AdMasterPelangganInput*>(p.data());
    ASSERT_TRUE(i);
    EXPECT_EQ(i->TxtAlamat->toPlainText(), alamat);
    // Ten blocks, one per line, show the stored breaks were read back as line breaks.
    EXPECT_EQ(i->TxtAlamat->document()->blockCount(), 10);
    QTest::mouseClick(i->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join("|").toStdString();
    EXPECT_TRUE(tertutup(p));
    EXPECT_EQ(db.kolom("SELECT Alamat FROM MasterPelanggan WHERE Kode = 'P20'"), QStringList{alamat});
    EXPECT_EQ(f->TxtInformasi->text(), "Sukses update data");
}

// An address stored with CR LF comes back byte for byte when the entry form
// saves it unchanged.
TEST_F(Pelanggan, AnUnchangedAddressIsWrittenBackExactly) {
    // CR LF between the lines and at the end, unlike the "\n" that typing in the box gives.
    const QString alamat = QStringLiteral("Jl. Mawar 5\r\nRT 01\r\n");
    // A bound value carries the CR LF into the column as it is.
    ASSERT_TRUE(db.conn()->exec("UPDATE MasterPelanggan SET Alamat = ? WHERE Kode = 'P01'", {alamat}));
    auto f = buka();
    QPointer<masters::FormIsian> p = ubah(f.get(), "P01");
    ASSERT_TRUE(p);
    QTest::mouseClick(p->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_TRUE(pesan.shown().empty()) << pesan.texts().join("|").toStdString();
    EXPECT_TRUE(tertutup(p));
    // Saved without change, the address is the same, CR LF and trailing break included.
    EXPECT_EQ(db.kolom("SELECT Alamat FROM MasterPelanggan WHERE Kode = 'P01'"), QStringList{alamat});
}

TEST_F(Pelanggan, NameOver250IsRefusedAndTheFormKeepsWhatWasTyped) {
    auto f = buka();
    QPointer<masters::FormIsian> p = tambah(f.get());
    auto* i = qobject_cast<AdMasterPelangganInput*>(p.data());
    ASSERT_TRUE(i);
    // 250 letters and a '!' make 251 characters, one over the limit.
    const QString nama = QString(250, u'n') + u'!';
    ketik(i->kotak("TxtKode"), "P21");
    ketik(i->kotak("TxtNama"), nama);
    i->TxtAlamat->setFocus();
    QTest::keyClicks(i->TxtAlamat, "Jl. Pendek");
    QTest::keyClicks(i->TxtWilayah->lineEdit(), "W02");
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_EQ(pesan.texts(), QStringList{"Isian Nama terlalu panjang (paling banyak 250 karakter)."});
    EXPECT_FALSE(tertutup(p));
    // Focus goes to the name box, and every box still holds what was typed, including the region
    // name looked up from W02.
    EXPECT_EQ(i->focusWidget(), i->kotak("TxtNama"));
    EXPECT_EQ(i->kotak("TxtKode")->text(), "P21");
    EXPECT_EQ(i->kotak("TxtNama")->text(), nama);
    EXPECT_EQ(i->TxtAlamat->toPlainText(), "Jl. Pendek");
    EXPECT_EQ(i->TxtWilayah->currentText(), "W02");
    EXPECT_EQ(i->kotak("TxtWilayahNama")->text(), "Selatan");
    EXPECT_EQ(db.kolom("SELECT COUNT(*) FROM MasterPelanggan WHERE Kode = 'P21'"), QStringList{"0"});
    // The information label stays hidden, so no success is shown.
    EXPECT_TRUE(f->TxtInformasi->isHidden());
    // Shortened to 250 it is saved.
    QTest::keyClick(i->kotak("TxtNama"), Qt::Key_Backspace);
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(tertutup(p));
    EXPECT_EQ(db.kolom("SELECT length(Nama) FROM MasterPelanggan WHERE Kode = 'P21'"), QStringList{"250"});
}

TEST_F(Pelanggan, TabOrderFollowsTheTable) {
    auto f = buka();
    auto* i = tambah(f.get());
    ASSERT_TRUE(i);
    // The expected order. Widgets in the chain that are not in this list, such as parts inside the
    // combo boxes, are skipped.
    const QStringList harap{"TxtKode", "CmdAutoPlus", "CmdAutoMin", "TxtNama", "TxtAlamat",
                            "TxtTelpon", "TxtWilayah", "CmdWilayah", "TxtWilayahNama",
                            "TxtGolongan", "CmdGolongan", "TxtGolonganNama", "TxtMeter",
                            "CmdSimpan", "CmdSimpanEdit", "CmdKeluar"};
    QStringList urutan;
    QWidget* awal = i->widgetKotak("TxtKode");
    QWidget* w = awal;
    // Walks the focus chain once around, from TxtKode back to itself, noting each listed name the
    // first time it is met.
    do {
        if (harap.contains(w->objectName()) && !urutan.contains(w->objectName())) urutan << w->objectName();
        w = w->nextInFocusChain();
    } while (w != awal);
    EXPECT_EQ(urutan, harap);
    i->close();
}

TEST_F(Pelanggan, EmptyMeterIsStoredEmpty) {
    auto f = buka();
    QPointer<masters::FormIsian> i = tambah(f.get());
    ketik(i->kotak("TxtKode"), "P11");
    ketik(i->kotak("TxtNama"), "Kiki");
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_TRUE(tertutup(i));
    // The untouched meter is stored as an empty value.
    EXPECT_EQ(db.kolom("SELECT Meter FROM MasterPelanggan WHERE Kode = 'P11'"), QStringList{""});
}

TEST_F(Pelanggan, DuplicateCodeIsRefusedAndTheFormKeepsWhatWasTyped) {
    auto f = buka();
    QPointer<masters::FormIsian> i = tambah(f.get());
    ketik(i->kotak("TxtKode"), "P01");
    ketik(i->kotak("TxtNama"), "Lain");
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    // One message, the refusal. The form stays open with the typed name, and P01 keeps its stored
    // name.
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_FALSE(tertutup(i));
    EXPECT_EQ(i->kotak("TxtNama")->text(), "Lain");
    EXPECT_EQ(db.kolom("SELECT Nama FROM MasterPelanggan WHERE Kode = 'P01'"), QStringList{"Adi"});
    EXPECT_TRUE(f->TxtInformasi->isHidden());
    i->close();
}

TEST_F(Pelanggan, AutomaticCode) {
    auto f = buka();
    QPointer<masters::FormIsian> i = tambah(f.get());
    // Typing the code writes "PLG" under MasterPelangganKode, as BacaIni reads back.
    ketik(i->kotak("TxtKode"), "PLG-9");
    EXPECT_EQ(BacaIni("MasterPelangganKode"), "PLG");
    QTest::mouseClick(i->CmdAutoPlus, Qt::LeftButton);
    // The first press gives PLG with a four-digit number, 0001; the next gives 0002, and the minus
    // button steps back to 0001.
    EXPECT_EQ(i->kotak("TxtKode")->text(), "PLG0001");
    QTest::mouseClick(i->CmdAutoPlus, Qt::LeftButton);
    EXPECT_EQ(i->kotak("TxtKode")->text(), "PLG0002");
    QTest::mouseClick(i->CmdAutoMin, Qt::LeftButton);
    EXPECT_EQ(i->kotak("TxtKode")->text(), "PLG0001");
    // The counter is kept in Pengaturan's Nilai01, now 1.
    EXPECT_EQ(db.kolom("SELECT Nilai01 FROM Pengaturan WHERE Kode = 'MasterPelangganKode'"),
              QStringList{"1"});
    i->close();
}

TEST_F(Pelanggan, RegionAndClassNamesFollowTheTypedCode) {
    // W010 starts with W01, so typing W010 passes through W01 on the way.
    db.wilayah("W010", "Barat");
    db.golongan({"G10", "Sosial"});
    auto f = buka();
    auto* i = tambah(f.get());
    QLineEdit* nama = i->kotak("TxtWilayahNama");
    QLineEdit* kode = i->TxtWilayah->lineEdit();
    QTest::keyClicks(kode, "W0");
    // "W0" matches no region, and the name box stays empty.
    EXPECT_EQ(nama->text(), "");
    QTest::keyClicks(kode, "1");
    EXPECT_EQ(nama->text(), "Utara");
    QTest::keyClicks(kode, "9");  // W019: no such region, the name stays
    EXPECT_EQ(nama->text(), "Utara");
    // Backspace goes back to W01, then "0" makes W010, whose name is Barat.
    QTest::keyClick(kode, Qt::Key_Backspace);
    QTest::keyClicks(kode, "0");  // W010
    EXPECT_EQ(nama->text(), "Barat");
    // Clearing the code leaves the name.
    kode->clear();
    EXPECT_EQ(nama->text(), "Barat");
    // Classes work the same way: G1 gives Rumah, and one more key, making G10, gives Sosial.
    QTest::keyClicks(i->TxtGolongan->lineEdit(), "G1");
    EXPECT_EQ(i->kotak("TxtGolonganNama")->text(), "Rumah");
    QTest::keyClicks(i->TxtGolongan->lineEdit(), "0");
    EXPECT_EQ(i->kotak("TxtGolonganNama")->text(), "Sosial");
    // The name box can be overwritten by hand.
    ketik(i->kotak("TxtGolonganNama"), "Khusus");
    EXPECT_EQ(i->kotak("TxtGolonganNama")->text(), "Khusus");
    i->close();
}

// Leaving a code box (Tab, Enter, a click elsewhere) with a typed code looks
// nothing up again: typing did, and choosing an entry does. A region renamed
// meanwhile (another program on the same file) shows which happened.
TEST_F(Pelanggan, LeavingACodeBoxLooksNothingUpChoosingAnEntryDoes) {
    // The same three ways of leaving as in the list window's test, here applied to the entry
    // form's region box.
    const std::vector<std::pair<const char*, std::function<void(AdMasterPelangganInput*)>>> cara{
        {"Tab", [](AdMasterPelangganInput* i) { QTest::keyClick(i->TxtWilayah, Qt::Key_Tab); }},
        {"Enter", [](AdMasterPelangganInput* i) { QTest::keyClick(i->TxtWilayah, Qt::Key_Return); }},
        {"a click in the name box",
         [](AdMasterPelangganInput* i) { QTest::mouseClick(i->kotak("TxtNama"), Qt::LeftButton); }},
    };
    auto f = buka();
    for (const auto& [cara_, tinggalkan] : cara) {
        SCOPED_TRACE(cara_);
        // Each run starts from the seeded name, since the previous run renamed W01.
        ASSERT_TRUE(db.conn()->exec("UPDATE MasterWilayah SET Nama = 'Utara' WHERE Kode = 'W01'"));
        QPointer<masters::FormIsian> p = tambah(f.get());
        auto* i = qobject_cast<AdMasterPelangganInput*>(p.data());
        ASSERT_TRUE(i);
        QApplication::setActiveWindow(i);
        i->TxtWilayah->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(i->TxtWilayah->hasFocus());
        QTest::keyClicks(i->TxtWilayah, "W01");
        QLineEdit* nama = i->kotak("TxtWilayahNama");
        EXPECT_EQ(nama->text(), "Utara");
        // W01 is renamed behind the form, so a second lookup would show "Utara Baru".
        ASSERT_TRUE(db.conn()->exec("UPDATE MasterWilayah SET Nama = 'Utara Baru' WHERE Kode = 'W01'"));
        tinggalkan(i);
        EXPECT_EQ(i->TxtWilayah->currentText(), "W01");
        // The name from typing stays, so leaving did not look the code up again.
        EXPECT_EQ(nama->text(), "Utara");
        i->close();
        ASSERT_TRUE(tertutup(p));
    }
    // The same code chosen in the drop-down list (opened with F4, Enter on
    // the entry) is looked up.
    auto* i = tambah(f.get());
    QApplication::setActiveWindow(i);
    i->TxtWilayah->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(i->TxtWilayah, "W01");
    ASSERT_TRUE(db.conn()->exec("UPDATE MasterWilayah SET Nama = 'Utara Lagi' WHERE Kode = 'W01'"));
    // F4 opens the drop-down list with the typed W01 as its current entry.
    QTest::keyClick(i->TxtWilayah, Qt::Key_F4);
    QAbstractItemView* v = i->TxtWilayah->view();
    ASSERT_TRUE(v->isVisible());
    EXPECT_EQ(v->currentIndex().data().toString(), "W01");
    // Return on the entry chooses it, closing the list and looking the name up again.
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(i->TxtWilayah->currentText(), "W01");
    EXPECT_EQ(i->kotak("TxtWilayahNama")->text(), "Utara Lagi");
    i->close();
}

TEST_F(Pelanggan, CodeListsComeFromTheMasterTablesAndKeepTheText) {
    auto f = buka();
    auto* i = tambah(f.get());
    // The region box starts with no entries at all.
    EXPECT_EQ(i->TxtWilayah->count(), 0);
    i->TxtWilayah->setEditText("W77");
    masuk(i->TxtWilayah);
    // The list comes from the regions table, W01 and W02 only, without the empty code the list
    // window's box shows; the typed W77 stays.
    EXPECT_EQ(entri(i->TxtWilayah), (QStringList{"W01", "W02"}));
    EXPECT_EQ(i->TxtWilayah->currentText(), "W77");
    masuk(i->TxtGolongan);
    EXPECT_EQ(entri(i->TxtGolongan), (QStringList{"G1", "G2"}));
    pilih(i->TxtGolongan, "G2");
    EXPECT_EQ(i->kotak("TxtGolonganNama")->text(), "Niaga");
    i->close();
}

TEST_F(Pelanggan, EditShowsTheStoredNamesUntilTheBoxIsEntered) {
    // W01 is renamed before the form opens, so the name stored on the customer and the master's
    // name differ.
    ASSERT_TRUE(db.conn()->exec("UPDATE MasterWilayah SET Nama = 'Utara Baru' WHERE Kode = 'W01'"));
    auto f = buka();
    QPointer<masters::FormIsian> p = ubah(f.get(), "P03");
    auto* i = qobject_cast<AdMasterPelangganInput*>(p.data());
    ASSERT_TRUE(i);
    EXPECT_FALSE(i->CmdSimpanEdit->isHidden());
    EXPECT_EQ(i->kotak("TxtKode")->text(), "P03");
    EXPECT_EQ(i->TxtAlamat->toPlainText(), "Jl. C");
    EXPECT_EQ(i->TxtWilayah->currentText(), "W01");
    // The form shows the name stored on P03 itself, not the master's new name.
    EXPECT_EQ(i->kotak("TxtWilayahNama")->text(), "Utara");
    EXPECT_EQ(i->kotak("TxtMeter")->text(), "30");
    // Opening P03 for editing puts "P03" under MasterPelangganKode.
    EXPECT_EQ(BacaIni("MasterPelangganKode"), "P03");
    masuk(i->TxtWilayah);
    // Entering the box looks the code up and shows the master's name.
    EXPECT_EQ(i->kotak("TxtWilayahNama")->text(), "Utara Baru");
    ketik(i->kotak("TxtKode"), "P30");
    QTest::mouseClick(i->CmdSimpanEdit, Qt::LeftButton);
    EXPECT_TRUE(tertutup(p));
    EXPECT_EQ(db.kolom("SELECT Kode || '|' || WilayahNama FROM MasterPelanggan WHERE Nama = 'Cici'"),
              QStringList{"P30|Utara Baru"});
    EXPECT_EQ(f->TxtInformasi->text(), "Sukses update data");
}

TEST_F(Pelanggan, CodeEditorsBlockTheFormAndMakeTheirTables) {
    auto f = buka();
    auto* i = tambah(f.get());
    // The regions code table does not exist before the editor is first opened, and opening it
    // creates the table.
    ASSERT_FALSE(db.conn()->adaTabel("MasterPelangganWilayah"));
    QTest::mouseClick(i->CmdWilayah, Qt::LeftButton);
    // kategori() gives the editor the form opened; the QPointer turns null once the editor is
    // deleted.
    QPointer<FormKategori> ed = i->kategori();
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->windowTitle(), "MasterPelangganWilayah");
    EXPECT_TRUE(db.conn()->adaTabel("MasterPelangganWilayah"));
    EXPECT_TRUE(ed->kodeTampil().isEmpty());
    // The form is disabled while its editor is open, and the editor stays enabled.
    EXPECT_FALSE(i->isEnabled());
    EXPECT_TRUE(ed->isEnabled());
    // The blocked form does not react.
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    // A click on the disabled form's Simpan does nothing, not even the empty-code message.
    EXPECT_TRUE(pesan.shown().empty());
    ed->TxtKode()->setText("W01");
    // Return in the editor's code box adds the typed code to the list it shows.
    QTest::keyClick(ed->TxtKode(), Qt::Key_Return);
    EXPECT_EQ(ed->kodeTampil(), QStringList{"W01"});
    ed->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The editor is deleted on close, and the form is enabled again.
    EXPECT_TRUE(ed.isNull());
    EXPECT_TRUE(i->isEnabled());
    QTest::mouseClick(i->CmdSimpan, Qt::LeftButton);
    EXPECT_EQ(pesan.texts(), QStringList{"Isikan Kode"});

    // The class button opens an editor on the classes code table, which is also empty at first.
    QTest::mouseClick(i->CmdGolongan, Qt::LeftButton);
    ed = i->kategori();
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->windowTitle(), "MasterPelangganGolongan");
    EXPECT_TRUE(ed->kodeTampil().isEmpty());
    EXPECT_FALSE(i->isEnabled());
    // Closing the form closes its editor too.
    i->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ed.isNull());
    // The region code added in the first editor was kept in its table.
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterPelangganWilayah"), QStringList{"W01"});
}
