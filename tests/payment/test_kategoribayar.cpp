// The payments one-column editor: a FormKategori member that names no table.
#include "controls/widgets/glossbutton.h"
#include "controls/widgets/warna.h"
#include "controls/layar/kitlayar.h"
#include "fixture.h"
#include "payment/ccpembayarantagihankategori.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vandrel::test {
namespace {

using payment::CcPembayaranTagihanKategori;

// Reaches the member's delete of one row, which its own caption never lets run.
class Editor : public CcPembayaranTagihanKategori {
public:
    using CcPembayaranTagihanKategori::CcPembayaranTagihanKategori;
    using CcPembayaranTagihanKategori::hapusBaris;
};

class KategoriBayar : public BasisBayar {
protected:
    ScriptedPesan pesan;
    QWidget rekam;  // the payment record form
};

TEST_F(KategoriBayar, NamesNoTableSoListsNothingAndChangesNothing) {
    const qint64 sebelum = hitung("PembayaranTagihan");
    rekam.show();
    QPointer<Editor> ed = new Editor(&rekam);
    ed->tampilkan();
    EXPECT_EQ(ed->windowTitle(), "Form1");
    EXPECT_EQ(ed->objectName(), "CcPembayaranTagihanKategori");
    EXPECT_FALSE(ed->tabel().has_value());
    EXPECT_TRUE(ed->kodeTampil().isEmpty());
    // The buttons rest in the window's own colour.
    const Warna latar = dariQColor(ed->palette().color(QPalette::Window));
    EXPECT_EQ(ed->CmdTambah()->colorButtonUp(), latar);
    EXPECT_EQ(ed->CmdHapus()->colorButtonUp(), latar);
    EXPECT_EQ(ed->palette().color(QPalette::Window), vandrel::warnaTema());
    // While open the record form waits; closing enables it.
    EXPECT_FALSE(rekam.isEnabled());
    ed->TxtKode()->setText("X1");
    QTest::keyClick(ed->TxtKode(), Qt::Key_Return);
    EXPECT_TRUE(ed->kodeTampil().isEmpty());
    EXPECT_EQ(hitung("PembayaranTagihan"), sebelum);
    ed->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ed.isNull());
    EXPECT_TRUE(rekam.isEnabled());
}

TEST_F(KategoriBayar, DeleteMatchesTheRowByFaktur) {
    jalan("CREATE TABLE Kat (Kode TEXT, Faktur TEXT)");
    jalan("INSERT INTO Kat VALUES ('A', 'A'), ('B', 'lain'), ('A', 'A')");
    Editor ed(&rekam);
    EXPECT_TRUE(ed.hapusBaris(conn(), "Kat", 0, "A"));
    EXPECT_EQ(hitung("Kat"), 2);
    // A code held only in Kode stays.
    EXPECT_FALSE(ed.hapusBaris(conn(), "Kat", 0, "B"));
    EXPECT_EQ(conn().scalar("SELECT group_concat(Kode) FROM Kat")->toString(), "B,A");
}

}  // namespace
}  // namespace vandrel::test
