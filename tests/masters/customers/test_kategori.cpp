/*
 * Tests FormKategori, the editor of one-column code tables. It checks which table names are
 * accepted, the stored-order list with hidden row numbers, and adding trimmed codes. It also
 * covers deleting one row after a Yes/No question, failures and length limits, and the opener
 * being disabled while the editor is open. The Kategori fixture gives each test its own DbMaster,
 * a ScriptedPesan that records every message and answers with scripted replies, and an opener
 * widget that parents each editor.
 */
#include "bantupelanggan.h"
#include "core/skema.h"
#include "masters/customers/formkategori.h"
#include "controls/widgets/glossbutton.h"
#include "testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vandrel;
using vandrel::test::DbMaster;

namespace {

struct Kategori : ::testing::Test {
    DbMaster db;
    test::ScriptedPesan pesan;
    QWidget opener;

    void buatTabel(const QString& t) {
        // Tests call this before or after opening an editor, and the editor must then work on the
        // table it makes.
        ASSERT_TRUE(PastikanKolom(*db.conn(), t, QStringLiteral("Kode")));
    }
    FormKategori* buka(TabelKategori t) {
        // The editor is a child of opener, and each test closes it.
        auto* ed = new FormKategori(t, &opener);
        ed->tampilkan();
        return ed;
    }
    void pilih(FormKategori* ed, int baris) {
        // The current item and the selection are set together, matching the no-selection test that
        // clears both.
        auto* item = ed->LV1()->topLevelItem(baris);
        ed->LV1()->setCurrentItem(item);
        item->setSelected(true);
    }
};

}  // namespace

TEST(KategoriTabel, OnlyTheFixedTablesAreNamed) {
    // Only the two fixed names map to tables, with surrounding blanks ignored. Any other name,
    // including one carrying a second statement, gives none.
    EXPECT_EQ(tabelKategoriDariNama(" MasterPelangganWilayah "), TabelKategori::MasterPelangganWilayah);
    EXPECT_EQ(tabelKategoriDariNama("MasterPelangganGolongan"), TabelKategori::MasterPelangganGolongan);
    EXPECT_FALSE(tabelKategoriDariNama("Form1"));
    EXPECT_FALSE(tabelKategoriDariNama("MasterUser"));
    EXPECT_FALSE(tabelKategoriDariNama("MasterPelangganWilayah; DROP TABLE MasterUser"));
}

TEST_F(Kategori, ListsRowsInStoredOrderWithHiddenNumbers) {
    buatTabel("MasterPelangganWilayah");
    EXPECT_TRUE(db.conn()->exec("INSERT INTO MasterPelangganWilayah (Kode) VALUES ('B2'), ('A1')"));
    auto* ed = buka(TabelKategori::MasterPelangganWilayah);
    EXPECT_EQ(ed->windowTitle(), "MasterPelangganWilayah");
    // The list keeps insertion order (B2 before A1), not sorted order.
    EXPECT_EQ(ed->kodeTampil(), (QStringList{"B2", "A1"}));
    // Column 0 holds a 1-based row number that is hidden by its zero width.
    EXPECT_EQ(ed->LV1()->topLevelItem(0)->text(0), "1");
    EXPECT_EQ(ed->LV1()->topLevelItem(1)->text(0), "2");
    EXPECT_EQ(ed->LV1()->columnWidth(0), 0);
    ed->close();
}

TEST_F(Kategori, AddTrimsKeepsDuplicatesAndEmptiesTheBox) {
    buatTabel("MasterPelangganWilayah");
    auto* ed = buka(TabelKategori::MasterPelangganWilayah);
    // Return adds the text trimmed ("  C3  " becomes "C3") and empties the box.
    QTest::keyClicks(ed->TxtKode(), "  C3  ");
    QTest::keyClick(ed->TxtKode(), Qt::Key_Return);
    EXPECT_EQ(ed->kodeTampil(), QStringList{"C3"});
    EXPECT_TRUE(ed->TxtKode()->text().isEmpty());
    // "+" does the same, and a repeated code is added once more.
    ed->TxtKode()->setText("C3");
    QTest::mouseClick(ed->CmdTambah(), Qt::LeftButton);
    EXPECT_EQ(ed->kodeTampil(), (QStringList{"C3", "C3"}));
    // An empty box adds an empty code.
    QTest::mouseClick(ed->CmdTambah(), Qt::LeftButton);
    EXPECT_EQ(ed->kodeTampil(), (QStringList{"C3", "C3", ""}));
    // The stored rows, in rowid order, match the list exactly, duplicate and empty code included.
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterPelangganWilayah ORDER BY rowid"),
              (QStringList{"C3", "C3", ""}));
    EXPECT_TRUE(pesan.shown().empty());
    ed->close();
}

TEST_F(Kategori, DeleteAsksWithYesAsDefaultAndRemovesOneRow) {
    buatTabel("MasterPelangganWilayah");
    // 'B''2' is SQL quoting for the code B'2.
    EXPECT_TRUE(db.conn()->exec("INSERT INTO MasterPelangganWilayah (Kode) VALUES ('A1'), ('A1'), ('B''2')"));
    auto* ed = buka(TabelKategori::MasterPelangganWilayah);
    pilih(ed, 0);
    // No answer scripted: Enter at once takes the default button.
    QTest::mouseClick(ed->CmdHapus(), Qt::LeftButton);
    ASSERT_EQ(pesan.shown().size(), 1u);
    const auto& q = pesan.last();
    // The question carries the code followed by two spaces before the "?".
    EXPECT_EQ(q.teks, "Hapus A1  ?");
    EXPECT_TRUE(q.judul.isEmpty());
    EXPECT_EQ(q.tombol, PesanTombol::YesNo);
    EXPECT_EQ(q.ikon, PesanIkon::Question);
    EXPECT_EQ(Pesan::jawabanDefault(q), PesanJawab::Yes);
    // Only one of the two A1 rows is removed.
    EXPECT_EQ(ed->kodeTampil(), (QStringList{"A1", "B'2"}));

    // No leaves the table as it is.
    pilih(ed, 1);
    pesan.jawab(PesanJawab::No);
    QTest::mouseClick(ed->CmdHapus(), Qt::LeftButton);
    EXPECT_EQ(ed->kodeTampil(), (QStringList{"A1", "B'2"}));

    // A quote in the code is only a character.
    pilih(ed, 1);
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(ed->CmdHapus(), Qt::LeftButton);
    EXPECT_EQ(pesan.last().teks, "Hapus B'2  ?");
    // The quoted code removes just its own row, leaving the remaining A1.
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterPelangganWilayah"), QStringList{"A1"});
    ed->close();
}

TEST_F(Kategori, DeleteWithoutSelectionDoesNothing) {
    buatTabel("MasterPelangganGolongan");
    EXPECT_TRUE(db.conn()->exec("INSERT INTO MasterPelangganGolongan (Kode) VALUES ('G1')"));
    auto* ed = buka(TabelKategori::MasterPelangganGolongan);
    ed->LV1()->clearSelection();
    ed->LV1()->setCurrentItem(nullptr);
    QTest::mouseClick(ed->CmdHapus(), Qt::LeftButton);
    // With nothing selected, no question is asked and the row stays.
    EXPECT_TRUE(pesan.shown().empty());
    EXPECT_EQ(db.kolom("SELECT Kode FROM MasterPelangganGolongan"), QStringList{"G1"});
    ed->close();
}

TEST_F(Kategori, MissingTableShowsEmptyListThenWorksOnceMade) {
    auto* ed = buka(TabelKategori::MasterPelangganWilayah);
    // An editor opened before the table exists shows an empty list, and adding works once the
    // table is made, without reopening.
    EXPECT_TRUE(ed->kodeTampil().isEmpty());
    buatTabel("MasterPelangganWilayah");
    ed->TxtKode()->setText("W1");
    QTest::mouseClick(ed->CmdTambah(), Qt::LeftButton);
    EXPECT_EQ(ed->kodeTampil(), QStringList{"W1"});
    ed->close();
}

TEST_F(Kategori, RefusedAddKeepsTheTextAndSaysSo) {
    // Without a table the insert fails, so the typed text stays and one message says so.
    auto* ed = buka(TabelKategori::MasterPelangganWilayah);  // no table: the write fails
    ed->TxtKode()->setText("W1");
    QTest::mouseClick(ed->CmdTambah(), Qt::LeftButton);
    EXPECT_EQ(ed->TxtKode()->text(), "W1");
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, "Kode gagal ditambahkan.");
    ed->close();
}

TEST_F(Kategori, TooLongCodeIsRefused) {
    buatTabel("MasterPelangganGolongan");
    auto* ed = buka(TabelKategori::MasterPelangganGolongan);
    // 251 characters is one over the limit.
    ed->TxtKode()->setText(QString(251, QChar('x')));
    QTest::mouseClick(ed->CmdTambah(), Qt::LeftButton);
    // The message says why; what was typed stays.
    EXPECT_EQ(pesan.texts(), QStringList{"Isian Kode terlalu panjang (paling banyak 250 karakter)."});
    EXPECT_EQ(ed->TxtKode()->text().size(), 251);
    EXPECT_TRUE(ed->kodeTampil().isEmpty());
    // Blanks around it are not counted: 250 characters between them are added.
    pesan.clear();
    ed->TxtKode()->setText(QStringLiteral("  ") + QString(250, QChar('y')) + QStringLiteral("  "));
    QTest::mouseClick(ed->CmdTambah(), Qt::LeftButton);
    EXPECT_TRUE(pesan.shown().empty());
    EXPECT_EQ(ed->kodeTampil(), QStringList{QString(250, QChar('y'))});
    EXPECT_TRUE(ed->TxtKode()->text().isEmpty());
    ed->close();
}

TEST_F(Kategori, TheTwoTablesAreApart) {
    buatTabel("MasterPelangganWilayah");
    buatTabel("MasterPelangganGolongan");
    auto* ed = buka(TabelKategori::MasterPelangganWilayah);
    ed->TxtKode()->setText("X");
    QTest::keyClick(ed->TxtKode(), Qt::Key_Return);
    ed->close();
    // A code added through the Wilayah editor must not appear in the Golongan editor.
    auto* ed2 = buka(TabelKategori::MasterPelangganGolongan);
    EXPECT_EQ(ed2->windowTitle(), "MasterPelangganGolongan");
    EXPECT_TRUE(ed2->kodeTampil().isEmpty());
    ed2->close();
}

TEST_F(Kategori, OpenerIsDisabledWhileOpenAndEnabledAfter) {
    buatTabel("MasterPelangganWilayah");
    opener.show();
    // QPointer turns null once the closed editor is deleted, which the test checks after the
    // deferred deletes run.
    QPointer<FormKategori> ed = buka(TabelKategori::MasterPelangganWilayah);
    EXPECT_FALSE(opener.isEnabled());
    EXPECT_TRUE(ed->isEnabled());
    EXPECT_TRUE(ed->TxtKode()->isEnabled());
    // Only the opener waits: the editor is modal for no other window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The editor stays usable.
    ed->TxtKode()->setText("Z9");
    QTest::keyClick(ed->TxtKode(), Qt::Key_Return);
    EXPECT_EQ(ed->kodeTampil(), QStringList{"Z9"});
    ed->close();
    // Runs the pending deferred deletes, so closing must have scheduled the editor's deletion
    // before opener is re-enabled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ed.isNull());
    EXPECT_TRUE(opener.isEnabled());
}

TEST_F(Kategori, EditorWithoutTableChangesNothing) {
    buatTabel("MasterPelangganWilayah");
    // With no table given, the title stays "Form1" and the list stays empty, even though a
    // category table exists.
    auto* ed = new FormKategori(std::nullopt, &opener);
    ed->tampilkan();
    EXPECT_EQ(ed->windowTitle(), "Form1");
    EXPECT_TRUE(ed->kodeTampil().isEmpty());
    ed->close();
}
