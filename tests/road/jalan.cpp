/*
 * Drives the whole application end to end through its own widgets. It starts on a fresh database,
 * creates the first user and the receipt letterhead, and fills regions, tariff classes and
 * customers, one customer arriving through a workbook import. It then enters meter readings that
 * become bills, checks the bills register and its export, takes payments with late fines, empties
 * the payments table, bills a second month and changes the password. The steps must run in this
 * order, since each later step reads the rows the earlier ones wrote. The Jalan fixture holds a
 * fixed clock and a recording printer, and kLangganan is the shared table of expected customer and
 * bill values. Screens are found by name through DaftarLayar and checked both on screen and with
 * SQL on the global connection.
 */
#include "jalan.h"

#include "bantu.h"       // bacaXlsx
#include "bukubantu.h"   // tulisXlsxTeks
#include "ribbonuji.h"   // elemenTombol
#include "tunggu.h"

#include "billing/ccmastertagihan.h"
#include "billing/ccmeterinputadd.h"
#include "controls/widgets/glossbutton.h"
#include "import/formimport.h"
#include "layar.h"
#include "masters/customers/adinputpelanggan.h"
#include "masters/customers/admasterpelanggan.h"
#include "masters/families/formdaftar.h"
#include "masters/families/formisian.h"
#include "masters/families/formpilihpelanggan.h"
#include "payment/ccpembayarantagihan.h"
#include "payment/cctagihanbayar.h"
#include "shell/admin/aauserinput.h"
#include "shell/admin/ffdbhapus.h"
#include "shell/admin/ffpengaturan.h"
#include "shell/admin/ffpengaturanheader.h"
#include "shell/admin/ffrubahpassword.h"
#include "shell/admin/logikaadmin.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace vandrel::test {

namespace G = ModVariableGlobal;

// Tariff class G1 "Rumah": bounds 10, 20, 30, 40; prices 1000, 1500, 2000,
// 2500, 3000; Beban 5000, Sumbangan 1000, fine 2500 a month.
// Tariff class G2 "Niaga": bounds 5, 15, 25, 35; prices 2000, 3000, 4000,
// 5000, 6000; Beban 10000, Sumbangan 2000, fine 5000 a month.
const std::vector<Langganan>& kLangganan() {
    // Built once on first call and shared by every step. Each row holds a customer's details, the
    // old and new meter readings, the volume, the five level volumes and charges, the usage charge
    // before fixed fees, the bill total and the meter the customer should carry after saving. Rows
    // 0 to 3 are typed in by hand and row 4 comes from the workbook import, and inputMeter and
    // simpanTagihan address rows by this index.
    static const std::vector<Langganan> k{
        // 1245 - 1200 = 45 > 40: 10, 10, 10, 10, 5 -> 10*1000 + 10*1500 + 10*2000 + 10*2500 + 5*3000
        // = 10000 + 15000 + 20000 + 25000 + 15000 = 85000; + 5000 + 1000 = 91000.
        {"P0001", "Budi", "Jl. Mawar 5", "W01", "Utara", "G1", "Rumah", "1200", "1245", "45",
         {"10", "10", "10", "10", "5"}, {"10000", "15000", "20000", "25000", "15000"}, "85000", "91000", "1245"},
        // 520 - 500 = 20; 15 < 20 <= 25: 5, 10, 5 -> 5*2000 + 10*3000 + 5*4000 = 10000 + 30000 + 20000
        // = 60000; + 10000 + 2000 = 72000.
        {"P0002", "Sari", "Jl. Melati 2", "W01", "Utara", "G2", "Niaga", "500", "520", "20",
         {"5", "10", "5", "0", "0"}, {"10000", "30000", "20000", "0", "0"}, "60000", "72000", "520"},
        // 7.5 - 0 = 7.5 <= 10: 7.5*1000 = 7500; + 5000 + 1000 = 13500.
        {"P0003", "Joko", "Desa Kali", "W02", "Selatan", "G1", "Rumah", "0", "7.5", "7.5",
         {"7.5", "0", "0", "0", "0"}, {"7500", "0", "0", "0", "0"}, "7500", "13500", "7.5"},
        // 140 - 100 = 40 > 35: 5, 10, 10, 10, 5 -> 10000 + 30000 + 40000 + 50000 + 30000 = 160000;
        // + 10000 + 2000 = 172000.
        {"P0004", "Tono", "Gang Buntu 4", "W02", "Selatan", "G2", "Niaga", "100", "140", "40",
         {"5", "10", "10", "10", "5"}, {"10000", "30000", "40000", "50000", "30000"}, "160000", "172000", "140"},
        // Imported. 70 - 50 = 20; 10 < 20 <= 20: 10, 10 -> 10000 + 15000 = 25000; + 6000 = 31000.
        {"P0005", "Wati", "Jl. Impor 9", "W01", "Utara", "G1", "Rumah", "50", "70", "20",
         {"10", "10", "0", "0", "0"}, {"10000", "15000", "0", "0", "0"}, "25000", "31000", "70"},
    };
    // A reference to the function-local static, so it stays valid for the rest of the run.
    return k;
}

// ------------------------------------------------------------ fixture

void Jalan::SetUp() {
    // The base fixture goes first; the screen registry, clock and printer are layered on top of
    // it.
    ShellFixture::SetUp();
    DaftarSemuaLayar();
    // A fixed clock makes the meter entry's month title and the year-month prefix of every bill
    // code predictable; bayarTagihan later moves it forward.
    jam.emplace(QDateTime(QDate(2024, 8, 15), QTime(9, 30)));
    // The recording printer captures each printed document as lines, which barisTerakhir returns
    // for comparison.
    printer.emplace();
}

void Jalan::TearDown() {
    // The base teardown runs while the printer and clock still exist, and they are dropped only
    // after it.
    ShellFixture::TearDown();
    printer.reset();
    jam.reset();
}

// Dereferences the global connection with no null check, so callers need the program to have
// opened the database first.
db::Conn& Jalan::koneksi() { return *G::Conn; }

// An ASSERT inside a void helper only ends this helper, and the caller carries on unless it is
// wrapped in ASSERT_NO_FATAL_FAILURE. A hidden button fails with its object name rather than
// sending a click nowhere.
void Jalan::klik(GlossButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// Focus first so focus-driven handlers see the edit, then select all so the typed keys replace the
// old contents instead of being appended to them.
void Jalan::ketik(QLineEdit* e, const QString& teks) {
    ASSERT_NE(e, nullptr);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, teks);
}

// Returns one of three things: the value as text, "<null>" for an SQL NULL, or "<gagal>" when
// scalar yields nothing. A failed query therefore can never compare equal to an expected value
// such as "0".
QString Jalan::satu(const QString& sql, const QVariantList& p) {
    const auto v = koneksi().scalar(sql, p);
    return v ? (v->isNull() ? QStringLiteral("<null>") : v->toString()) : QStringLiteral("<gagal>");
}

// The wait is an EXPECT, so on a timeout it still reads whatever the model holds. Blank padding
// rows are copied as empty strings, which is how empty lists compare equal to QStringList(10,
// QString()).
QStringList Jalan::kolomModel(masters::FormDaftar* f, int kolom) const {
    EXPECT_TRUE(test::TungguIsi(*f));
    QStringList out;
    for (int r = 0; r < f->model->rowCount(); ++r) out << f->model->teks(r, kolom);
    return out;
}

// Clicks a ribbon button with the mouse, moving to the tab that holds it.
// The clicks reach the main window as the window system hands them over, so
// a window that blocks the main window takes them away.
void Jalan::klikRibbon(const QString& id) {
    FrmUtama* u = FrmUtama::aktif();
    ASSERT_NE(u, nullptr);
    RibbonBar* rb = u->RibbonBar1();
    // Turns the centre of a ribbon element from the ribbon's model into a point on the main
    // window, then clicks the window handle. The click therefore goes through the window system,
    // and a modal window in front swallows it.
    auto klikDi = [u, rb](ribbon::Bag b, int i) {
        const QPointF c = el(*rb, b, i).r.center();
        const QPoint p = rb->mapTo(u, QPoint(int(c.x() / 15), int(c.y() / 15)));
        QTest::mouseClick(u->windowHandle(), Qt::LeftButton, {}, p);
    };
    // elemenTombol returns 0 while the button is not on the shown tab. The loop clicks tab indexes
    // from 0 through TabCount inclusive, skipping any index with no tab element, and stops as soon
    // as the button appears.
    int k = elemenTombol(*rb, id);
    for (int tab = 0; k == 0 && tab <= rb->model().tabel.TabCount; ++tab) {
        if (!rb->model().bagian.cari(ribbon::Bag::TabMouse, tab)) continue;
        klikDi(ribbon::Bag::TabMouse, tab);
        k = elemenTombol(*rb, id);
    }
    // Still zero means no tab showed the button, for example when the user's rights hide it.
    ASSERT_GT(k, 0) << id.toStdString();
    klikDi(ribbon::Bag::ButMouse, k);
}

// Finds an already shown list screen by its registered name. It returns nullptr after recording a
// failure, so callers must assert on the result before using it.
masters::FormDaftar* Jalan::daftar(const QString& nama) {
    auto* f = qobject_cast<masters::FormDaftar*>(DaftarLayar::cari(nama));
    EXPECT_NE(f, nullptr) << nama.toStdString();
    if (!f) return nullptr;
    // The first fill runs from the screen's load timer.
    EXPECT_TRUE(test::TungguIsi(*f));
    return f;
}

// Messages are cleared first so that only messages from this save count. The form is held through
// a QPointer, and posting the deferred deletes lets the pointer go null once the save closes the
// form.
void Jalan::tambahBaris(masters::FormDaftar* f, const std::vector<std::pair<QString, QString>>& kotak) {
    ASSERT_NE(f, nullptr);
    pesan->clear();
    klik(f->CmdTambah);
    QPointer<masters::FormIsian> i = f->isian();
    ASSERT_TRUE(i);
    for (const auto& [nama, teks] : kotak) ketik(i->kotak(nama), teks);
    klik(i->CmdSimpan);
    EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(i.isNull());  // closed and gone
    EXPECT_EQ(f->TxtInformasi->text(), "Sukses tambah data");
}

// ------------------------------------------------------------ the road

void Jalan::mulaiDanMasuk() {
    // A new database and its ini file are both written before the program starts, so the start
    // reads them.
    buatDatabase();
    tulisDatabaseIni();
    MulaiProgram();
    // No users yet: the main window opens at once with every button.
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    // pengamat counts how many times each window was shown; zero here means the login form was
    // skipped.
    EXPECT_EQ(pengamat.tampil.value("frmLogin"), 0);

    // The first user, with every right, through the settings hub.
    klikRibbon("pengaturan");
    auto* hub = qobject_cast<FfPengaturan*>(DaftarLayar::cari("FfPengaturan"));
    ASSERT_NE(hub, nullptr);
    klik(hub->CmdUserTambah());
    QPointer<AaUserInput> ed = hub->editorUser();
    ASSERT_TRUE(ed);
    ketik(ed->TxtNama(), "Admin");
    ketik(ed->TxtPassword(), "Rahasia1");
    for (const QString& hak : DaftarHak()) {
        QCheckBox* k = ed->KotakHak(hak);
        ASSERT_NE(k, nullptr) << hak.toStdString();
        // Clicks near the box's left edge, where the check indicator sits. Each box must start
        // unchecked, because one click is expected to leave it checked.
        QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(8, k->height() / 2));
        EXPECT_TRUE(k->isChecked()) << hak.toStdString();
    }
    klik(ed->CmdSimpan());
    // The editor closes itself on save. Running the deferred deletes destroys it so that the
    // QPointer check below is meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ed.isNull());
    EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
    EXPECT_EQ(satu("SELECT count(*) FROM MasterUser"), "1");

    // The letterhead the receipts print.
    klik(hub->CmdHeaderUbah());
    QPointer<FfPengaturanHeader> kop = hub->editorHeader();
    ASSERT_TRUE(kop);
    const std::pair<int, const char*> baris[] = {{1, "PDAM Tirta Jalan"}, {2, "Jl. Air 1"}, {3, "Kota Uji"},
                                                 {11, "Terima kasih"}};
    for (const auto& [n, teks] : baris) ketik(kop->TxtHeader(n), QString::fromLatin1(teks));
    klik(kop->CmdSimpanEdit());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kop.isNull());
    EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
    EXPECT_EQ(hub->TxtHeader(1)->text(), "PDAM Tirta Jalan");

    // Closing the main window ends the session; the next start asks for a login.
    FrmUtama::aktif()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FrmUtama::aktif(), nullptr);
    MulaiProgram();
    FrmLogin* l = FrmLogin::aktif();
    ASSERT_NE(l, nullptr);
    l->TxtNama()->setEditText("Admin");
    l->TxtPassword()->clear();
    // The same letters in the wrong case must be refused, so the password comparison is
    // case-sensitive.
    QTest::keyClicks(l->TxtPassword(), "rahasia1");  // wrong case
    QTest::keyClick(l->TxtPassword(), Qt::Key_Return);
    ASSERT_EQ(FrmUtama::aktif(), nullptr);
    // The message is compared with its padding spaces, so changing its whitespace breaks this
    // check.
    EXPECT_EQ(pesan->texts(), QStringList{"         Kombinasi Nama dan Password Salah        "});
    pesan->clear();
    l->TxtPassword()->clear();
    QTest::keyClicks(l->TxtPassword(), "Rahasia1");
    QTest::keyClick(l->TxtPassword(), Qt::Key_Return);
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(G::UserAktif, "Admin");
    // With every right granted, the ribbon shows all eight tab captions, spaced exactly as the
    // program draws them.
    EXPECT_EQ(captionRibbon(FrmUtama::aktif()),
              QStringList({"PASSWORD", "  WILAYAH ", " GOLONGAN ", " PELANGGAN ", "INPUT METER", "  TAGIHAN  ",
                           "  PEMBAYARAN  ", "PENGATURAN"}));
}

// Codes are entered out of order, W02 before W01, and the list still shows W01 first, so it sorts
// by code. Column 1 holds the code and column 2 the name.
void Jalan::isiWilayah() {
    klikRibbon("MasterWilayah");
    masters::FormDaftar* f = daftar("AbMasterWilayah");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(kolomModel(f, 1), QStringList(10, QString()));  // an empty table shows ten blank rows
    tambahBaris(f, {{"TxtKode", "W02"}, {"TxtNama", "Selatan"}});
    tambahBaris(f, {{"TxtKode", "W01"}, {"TxtNama", "Utara"}});
    EXPECT_EQ(kolomModel(f, 1), QStringList({"W01", "W02"}));
    EXPECT_EQ(kolomModel(f, 2), QStringList({"Utara", "Selatan"}));
}

// Each box name is "Txt" plus the column name, so the values in nilai must follow the order of
// kolom. There is no box for the fifth bound.
void Jalan::isiGolongan() {
    klikRibbon("MasterGolongan");
    masters::FormDaftar* f = daftar("AbMasterGolongan");
    ASSERT_NE(f, nullptr);
    const QStringList kolom{"Kode", "Nama", "Meter1", "Harga1", "Meter2", "Harga2", "Meter3", "Harga3",
                            "Meter4", "Harga4", "Harga5", "Beban", "Denda", "Sumbangan"};
    const std::vector<QStringList> nilai{
        {"G1", "Rumah", "10", "1000", "20", "1500", "30", "2000", "40", "2500", "3000", "5000", "2500", "1000"},
        {"G2", "Niaga", "5", "2000", "15", "3000", "25", "4000", "35", "5000", "6000", "10000", "5000", "2000"}};
    for (const QStringList& n : nilai) {
        std::vector<std::pair<QString, QString>> kotak;
        for (int c = 0; c < kolom.size(); ++c) kotak.emplace_back("Txt" + kolom[c], n[c]);
        // Wrapped so that a fatal failure inside tambahBaris stops the loop instead of saving the
        // next class on a broken form.
        ASSERT_NO_FATAL_FAILURE(tambahBaris(f, kotak));
    }
    EXPECT_EQ(kolomModel(f, 1), QStringList({"G1", "G2"}));
    // The fifth bound is always "~".
    EXPECT_EQ(satu("SELECT group_concat(Meter5, ',') FROM MasterGolongan"), "~,~");
    // The three fees are concatenated in a fixed order to check that each one landed in its own
    // column.
    EXPECT_EQ(satu("SELECT Denda || '/' || Beban || '/' || Sumbangan FROM MasterGolongan WHERE Kode = 'G2'"),
              "5000/10000/2000");
}

// Four customers are typed in and the fifth is imported. Code lookups only work because isiWilayah
// and isiGolongan already saved those codes.
void Jalan::isiPelanggan() {
    klikRibbon("MasterPelanggan");
    masters::FormDaftar* f = daftar("AdMasterPelanggan");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 4; ++i) {
        const Langganan& c = kLangganan()[i];
        pesan->clear();
        klik(f->CmdTambah);
        QPointer<masters::FormIsian> p = f->isian();
        auto* isian = qobject_cast<pelanggan::AdMasterPelangganInput*>(p.data());
        ASSERT_NE(isian, nullptr);
        ketik(isian->kotak("TxtKode"), c.kode);
        ketik(isian->kotak("TxtNama"), c.nama);
        // ketik accepts only a QLineEdit, so the address widget is given focus and keystrokes
        // directly, without select-all.
        isian->TxtAlamat->setFocus();
        QTest::keyClicks(isian->TxtAlamat, c.alamat);
        // The typed region and class codes fill their names in.
        ketik(isian->TxtWilayah->lineEdit(), c.wilayah);
        EXPECT_EQ(isian->kotak("TxtWilayahNama")->text(), c.wilayahNama);
        ketik(isian->TxtGolongan->lineEdit(), c.golongan);
        EXPECT_EQ(isian->kotak("TxtGolonganNama")->text(), c.golonganNama);
        ketik(isian->kotak("TxtMeter"), c.meter);
        klik(isian->CmdSimpan);
        EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.isNull());  // closed and gone
    }
    EXPECT_EQ(kolomModel(f, 1), QStringList({"P0001", "P0002", "P0003", "P0004"}));

    // The fifth customer from a workbook, through the import screen that the
    // list's import button brings forward.
    const Langganan& c = kLangganan()[4];
    const import::LayarImport& li = import::LayarImportPelanggan();
    klik(f->CmdImport);
    auto* im = qobject_cast<import::FormImport*>(DaftarLayar::cari(li.nama));
    ASSERT_NE(im, nullptr);
    // The sheet header comes from the import definition itself. Each header is matched to a
    // customer field case-insensitively, and any header it does not know gets an empty cell.
    QStringList judul = li.anggota->kolomLembar(), baris;
    for (const QString& k : judul) {
        const QString kk = k.toLower();
        baris << (kk == "kode" ? c.kode : kk == "nama" ? c.nama : kk == "alamat" ? c.alamat
                  : kk == "wilayah" ? c.wilayah : kk == "wilayahnama" ? c.wilayahNama
                  : kk == "golongan" ? c.golongan : kk == "golongannama" ? c.golonganNama
                  : kk == "meter" ? c.meter : QString());
    }
    const QString buku = home->file("pelanggan baru.xlsx");
    ASSERT_TRUE(tulisXlsxTeks(buku, "Data", {judul, baris}));
    // Answers the next file dialog in advance, so the search button picks this workbook without a
    // real dialog.
    dialog->jawab(buku);
    klik(im->CmdCari);
    ASSERT_EQ(im->cmbSheets->count(), 1);
    im->cmbSheets->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to load the sheet
    // into the preview.
    emit im->cmbSheets->activated(0);
    ASSERT_EQ(im->pratinjau().rowCount(), 1);
    pesan->clear();
    // Answers Yes in advance to the import's confirmation question.
    pesan->jawab(PesanJawab::Yes);
    klik(im->CmdProses);
    // The import writes beside the window: its message comes when it ends.
    ASSERT_TRUE(test::Tunggu([&] { return !im->mengimpor(); }, "the import"));
    // Exactly two messages are expected: the confirmation question and the completion notice.
    ASSERT_EQ(pesan->shown().size(), 2u) << pesan->texts().join('|').toStdString();
    EXPECT_EQ(pesan->shown()[0].teks, "Apakah anda yakin akan melakukan proses import data ?  ");
    EXPECT_EQ(pesan->last().teks, "Import sudah dilakukan    ");
    klik(im->CmdKeluar);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DaftarLayar::cari(li.nama), nullptr);

    // The open customer list is not told of the import: it shows the new
    // customer once it is filled again.
    EXPECT_EQ(kolomModel(f, 1), QStringList({"P0001", "P0002", "P0003", "P0004"}));
    klik(f->CmdRefresh);
    EXPECT_EQ(kolomModel(f, 1), QStringList({"P0001", "P0002", "P0003", "P0004", "P0005"}));
    // Its region box, entered, lists the codes customers carry; choosing one
    // narrows the list.
    auto* ap = qobject_cast<pelanggan::AdMasterPelanggan*>(f);
    ASSERT_NE(ap, nullptr);
    // Sends a FocusIn event without moving real focus, which is enough for the box to fill its
    // list of codes.
    auto masuk = [](QWidget* w) {
        QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    };
    masuk(ap->TxtWilayah);
    const int w02 = ap->TxtWilayah->findText("W02");
    ASSERT_GE(w02, 0);
    ap->TxtWilayah->setCurrentIndex(w02);
    // As with the import sheet box, choosing an item programmatically needs activated emitted by
    // hand before the list filters.
    emit ap->TxtWilayah->activated(w02);
    EXPECT_EQ(kolomModel(f, 1), QStringList({"P0003", "P0004"}));
    // Entering the box again resets it to SEMUA; activating that value lists all five customers
    // again.
    masuk(ap->TxtWilayah);
    EXPECT_EQ(ap->TxtWilayah->currentText(), "SEMUA");
    emit ap->TxtWilayah->activated(ap->TxtWilayah->currentIndex());
    EXPECT_EQ(kolomModel(f, 1).size(), 5);
    // Every stored field of every customer, the imported one included, is joined with '|' and
    // compared in one string.
    for (const Langganan& l : kLangganan())
        EXPECT_EQ(satu("SELECT Nama || '|' || Alamat || '|' || Wilayah || '|' || WilayahNama || '|' || Golongan "
                       "|| '|' || GolonganNama || '|' || Meter FROM MasterPelanggan WHERE Kode = ?",
                       {l.kode}),
                  QStringList({l.nama, l.alamat, l.wilayah, l.wilayahNama, l.golongan, l.golonganNama, l.meter})
                      .join('|'))
            << l.kode.toStdString();
}

// Chooses customer i through the picker and types the new reading, leaving the bill unsaved. While
// the picker is open the meter screen is disabled, and closing the picker enables it again.
void Jalan::pilihDanKetik(int i) {
    const Langganan& c = kLangganan()[i];
    auto* m = qobject_cast<billing::CcMeterInputAdd*>(DaftarLayar::cari("CcMeterInputAdd"));
    ASSERT_NE(m, nullptr);
    klik(m->CmdPelangganCari);
    QPointer<masters::FormPilihPelanggan> p = m->pemilih();
    ASSERT_TRUE(p);
    EXPECT_FALSE(m->isEnabled());
    ketik(p->TxtCari, c.nama);
    QTest::keyClick(p->TxtCari, Qt::Key_Return);
    // Searching by name must leave exactly one row, otherwise the Return below could pick the
    // wrong customer.
    ASSERT_EQ(p->model->rowCount(), 1) << c.nama.toStdString();
    p->LV1->setFocus();
    p->LV1->selectRow(0);
    QTest::keyClick(p->LV1, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE(m->isEnabled());
    EXPECT_EQ(m->TxtPelangganKode->text(), c.kode);
    EXPECT_EQ(m->TxtPelangganNama->text(), c.nama);
    // The old reading comes from the customer's current meter, so it shows the value left by
    // earlier bills.
    EXPECT_EQ(m->TxtMeterLama->text(), c.meter);
    ketik(m->TxtMeterBaru, c.meterBaru);
    // The screen's timer shows the bill before it is saved.
    EXPECT_TRUE(test::Tunggu([&] { return m->TxtTotal->text() == c.total; }, "the meter entry's tick"))
        << m->TxtTotal->text().toStdString() << " instead of " << c.total.toStdString();
    EXPECT_EQ(m->TxtVolume->text(), c.volume);
}

// Saves the bill prepared by pilihDanKetik and checks every stored column against kLangganan row
// i.
void Jalan::simpanTagihan(int i) {
    const Langganan& c = kLangganan()[i];
    auto* m = qobject_cast<billing::CcMeterInputAdd*>(DaftarLayar::cari("CcMeterInputAdd"));
    ASSERT_NE(m, nullptr);
    pesan->clear();
    klik(m->CmdSimpan);
    EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
    // After a save the button stays disabled until CmdBaru starts the next entry, which blocks a
    // second save of the same bill.
    EXPECT_FALSE(m->CmdSimpan->isEnabled());
    // The bill key is the clock's year-month followed by the customer code; for row 0 that gives
    // "202408P0001".
    const QString kunci = "202408" + c.kode;
    const db::RecordSet rs = koneksi().query("SELECT * FROM MasterTagihan WHERE Faktur = ?", {kunci});
    ASSERT_EQ(rs.jumlah(), 1) << kunci.toStdString();
    auto kol = [&](const char* k) { return rs.nilai(0, QString::fromLatin1(k)).toString(); };
    EXPECT_EQ(kol("Kode"), kunci);
    // The bill month is stored as text in month/day/year form, with no leading zeros.
    EXPECT_EQ(kol("BulanTagihan"), "8/15/2024");
    EXPECT_EQ(kol("TahunBulan"), "202408");
    EXPECT_EQ(kol("PelangganKode"), c.kode);
    EXPECT_EQ(kol("WilayahKode"), c.wilayah);
    EXPECT_EQ(kol("MeterLama"), c.meter);
    EXPECT_EQ(kol("MeterBaru"), c.meterBaru);
    EXPECT_EQ(kol("Volume"), c.volume);
    // Meter1 to Meter5 and Total1 to Total5 are the per-level volumes and charges. For row 0 they
    // are 10, 10, 10, 10, 5 and 10000, 15000, 20000, 25000, 15000.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(kol(QStringLiteral("Meter%1").arg(k + 1).toLatin1().constData()), c.meterLevel[k]) << k;
        EXPECT_EQ(kol(QStringLiteral("Total%1").arg(k + 1).toLatin1().constData()), c.totalLevel[k]) << k;
    }
    EXPECT_EQ(kol("Rekening"), c.rekening);
    EXPECT_EQ(kol("Total"), c.total);
    EXPECT_EQ(kol("Status"), "Belum Lunas");
    // Saving a bill moves the customer's meter on to the new reading, which is the old reading of
    // the next bill.
    EXPECT_EQ(satu("SELECT Meter FROM MasterPelanggan WHERE Kode = ?", {c.kode}), c.meterSesudah);
}

// Bills all five customers in kLangganan order. The callback, when given, runs once with the first
// bill filled in but not yet saved, so a test can interfere at that point.
void Jalan::inputMeter(const std::function<void()>& sebelumSimpanPertama) {
    klikRibbon("inputmeter");
    // The bills register comes forward, the meter entry above it.
    masters::FormDaftar* reg = daftar("CcMasterTagihan");
    ASSERT_NE(reg, nullptr);
    auto* m = qobject_cast<billing::CcMeterInputAdd*>(DaftarLayar::cari("CcMeterInputAdd"));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->TxtJudul->text(), "AGUSTUS 2024");
    for (int i = 0; i < int(kLangganan().size()); ++i) {
        SCOPED_TRACE(kLangganan()[i].kode.toStdString());
        // CmdBaru clears the screen for the next customer; the first customer starts on a fresh
        // screen.
        if (i > 0) klik(m->CmdBaru);
        ASSERT_NO_FATAL_FAILURE(pilihDanKetik(i));
        if (i == 0 && sebelumSimpanPertama) {
            ASSERT_NO_FATAL_FAILURE(sebelumSimpanPertama());
        }
        ASSERT_NO_FATAL_FAILURE(simpanTagihan(i));
        if (i == 0) {
            // The receipt of the first bill, recorded: a stub, then the
            // letterhead and the bill over its five levels (see kLangganan).
            klik(m->CmdCetak);
            // Exactly one document means the click printed once, to the recorder.
            ASSERT_EQ(printer->dokumen().size(), 1u);
            const QString garis(40, '-');
            const QStringList harap{
                garis, "Bulan    : AGUSTUS 2024", "No. Rek  : P0001", "Nama     : Budi",
                "Alamat   : Jl. Mawar 5", "Wilayah  : W01 (Utara)", "Gol.     : G1 (Rumah)", "TOTAL   : 91.000,-",
                garis, "PDAM Tirta Jalan", "Jl. Air 1", "Kota Uji", garis, "Bulan    : AGUSTUS 2024", garis,
                "No.Rek   : P0001", "Nama     : Budi", "Alamat   : Jl. Mawar 5", "Wilayah  : W01 (Utara)",
                "Gol.     : G1 (Rumah)", garis, "Meter    : 1200 - 1245  (Volume: 45)",
                "Level 1  : 10 x 1000 =  10000 ", "Level 2  : 10 x 1500 =  15000 ",
                "Level 3  : 10 x 2000 =  20000 ", "Level 4  : 10 x 2500 =  25000 ",
                "Level 5  : 5 x 3000 =  15000 ", "Beban    :  5000 ", "Sbgn     :  1000 ", garis,
                "TOTAL   : 91.000,-", "Sembilan Puluh Satu Ribu", garis, "Terima kasih"};
            // The receipt matches line for line, stub and header included; the whole text is
            // printed on failure to make any difference visible.
            EXPECT_EQ(printer->barisTerakhir(), harap) << printer->barisTerakhir().join('\n').toStdString();
        } else if (i == 1) {
            // The second one on the real PDF backend, read back as text.
            printer.reset();
            const QString pdf = home->file("struk.pdf");
            qputenv("VANDREL_PRINT_PDF", pdf.toUtf8());
            klik(m->CmdCetak);
            qunsetenv("VANDREL_PRINT_PDF");
            printer.emplace();
            QProcess p;
            p.start("pdftotext", {"-layout", pdf, "-"});
            // Waits up to thirty seconds for pdftotext. The text is only searched for fragments,
            // because a layout conversion does not give exact lines.
            ASSERT_TRUE(p.waitForFinished(30000));
            const QString teks = QString::fromUtf8(p.readAllStandardOutput());
            // 72000 grouped with "." and ",-".
            EXPECT_TRUE(teks.contains("72.000,-")) << teks.toStdString();
            EXPECT_TRUE(teks.contains("Sari")) << teks.toStdString();
            EXPECT_TRUE(teks.contains("P0002")) << teks.toStdString();
            EXPECT_TRUE(teks.contains("PDAM Tirta Jalan")) << teks.toStdString();
        }
    }
    EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
    // Closing the meter entry and flushing the deletes removes it from the registry, which the
    // next check confirms.
    m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DaftarLayar::cari("CcMeterInputAdd"), nullptr);
}

void Jalan::periksaDaftarTagihan() {
    klikRibbon("MasterTagihan");
    auto* f = qobject_cast<billing::CcMasterTagihan*>(daftar("CcMasterTagihan"));
    ASSERT_NE(f, nullptr);
    // Refreshed by the meter entry after every save: the five bills.
    EXPECT_EQ(kolomModel(f, 1), QStringList({"202408P0001", "202408P0002", "202408P0003", "202408P0004",
                                             "202408P0005"}));
    // Column 6 holds the total; the header check makes sure the sums below read the right column.
    const int kolomTotal = 6;
    EXPECT_EQ(f->model->headerData(kolomTotal, Qt::Horizontal).toString(), "Total");

    struct Kasus {
        // The four filter values are set in this order into the four boxes below. SEMUA means no
        // restriction.
        QStringList filter;  // TahunBulan, Status, PelangganKode, WilayahKode
        QStringList faktur;
        qint64 total;
    };
    const std::vector<Kasus> kasus{
        // The month: 91000 + 72000 + 13500 + 172000 + 31000 = 379500.
        {{"202408", "SEMUA", "SEMUA", "SEMUA"},
         {"202408P0001", "202408P0002", "202408P0003", "202408P0004", "202408P0005"}, 379500},
        // Region W02: 13500 + 172000 = 185500.
        {{"202408", "Belum Lunas", "SEMUA", "W02"}, {"202408P0003", "202408P0004"}, 185500},
        {{"SEMUA", "SEMUA", "P0005", "SEMUA"}, {"202408P0005"}, 31000},
        {{"202407", "SEMUA", "SEMUA", "SEMUA"}, QStringList(10, QString()), 0},
        {{"SEMUA", "Lunas", "SEMUA", "SEMUA"}, QStringList(10, QString()), 0},
    };
    // An empty result shows ten blank rows, and toLongLong of an empty string is 0, so empty cases
    // sum to 0.
    for (const Kasus& k : kasus) {
        masters::KotakPilihan* kotak[] = {f->TxtTahunBulan, f->TxtStatus, f->TxtPelangganKode, f->TxtWilayahKode};
        for (int i = 0; i < 4; ++i) kotak[i]->setEditText(k.filter[i]);
        klik(f->CmdRefresh);
        EXPECT_EQ(kolomModel(f, 1), k.faktur) << k.filter.join('|').toStdString();
        qint64 jumlah = 0;
        for (const QString& t : kolomModel(f, kolomTotal)) jumlah += t.toLongLong();
        EXPECT_EQ(jumlah, k.total) << k.filter.join('|').toStdString();
    }

    // The search spans the columns and ignores the boxes.
    f->TxtCari->setFocus();
    f->TxtCari->selectAll();
    // The search text matches only P0004's address, so a single bill remains even though the
    // filter boxes would allow all five.
    QTest::keyClicks(f->TxtCari, "Gang Buntu");
    QTest::keyClick(f->TxtCari, Qt::Key_Return);
    EXPECT_EQ(kolomModel(f, 1), QStringList{"202408P0004"});

    // The month's workbook, read back.
    f->TxtTahunBulan->setEditText("202408");
    f->TxtStatus->setEditText("SEMUA");
    f->TxtPelangganKode->setEditText("SEMUA");
    f->TxtWilayahKode->setEditText("SEMUA");
    klik(f->CmdRefresh);
    shell->dibuka.clear();
    klik(f->CmdEksport);
    ASSERT_EQ(shell->dibuka.size(), 1);
    const IsiXlsx x = bacaXlsx(shell->dibuka.first());
    ASSERT_TRUE(x.ok);
    // Finds the header in row 1 and returns its column letters. The key must end in '1' with a
    // non-digit before it, so "C1" gives "C" while "C11" or "C21" are skipped.
    auto kolomXlsx = [&x](const QString& nama) {
        for (auto it = x.nilai.begin(); it != x.nilai.end(); ++it)
            if (it.value() == nama && it.key().endsWith('1') && !it.key()[it.key().size() - 2].isDigit())
                return it.key().left(it.key().size() - 1);
        return QString();
    };
    const QString cFaktur = kolomXlsx("Faktur"), cTotal = kolomXlsx("Total"), cVolume = kolomXlsx("Volume");
    ASSERT_FALSE(cFaktur.isEmpty());
    ASSERT_FALSE(cTotal.isEmpty());
    double jumlah = 0, volume = 0;
    // Data starts in row 2, with bill r in row r + 2.
    for (int r = 0; r < int(kLangganan().size()); ++r) {
        const QString baris = QString::number(r + 2);
        EXPECT_EQ(x.nilai.value(cFaktur + baris), "202408" + kLangganan()[r].kode);
        EXPECT_EQ(x.nilai.value(cTotal + baris), kLangganan()[r].total);
        jumlah += x.nilai.value(cTotal + baris).toDouble();
        volume += x.nilai.value(cVolume + baris).toDouble();
    }
    // Five bills fill rows 2 to 6, so row 7 must be empty.
    EXPECT_FALSE(x.nilai.contains(cFaktur + "7"));
    EXPECT_EQ(jumlah, 379500.0);
    EXPECT_EQ(volume, 132.5);  // 45 + 20 + 7.5 + 40 + 20
    // The cells hold plain values, not formulas.
    EXPECT_FALSE(x.adaRumus);
}

// Pays three of the August bills after moving the clock, so that each bill is two months late. The
// callback runs once before the first save, as in inputMeter.
void Jalan::bayarTagihan(const std::function<void()>& sebelumSimpanPertama) {
    // Two months later: 20 October 2024, two months after August.
    jam->set(QDateTime(QDate(2024, 10, 20), QTime(11, 0)));
    klikRibbon("PembayaranTagihan");
    auto* reg = qobject_cast<payment::CcPembayaranTagihan*>(daftar("CcPembayaranTagihan"));
    ASSERT_NE(reg, nullptr);
    klik(reg->CmdTambah);
    auto* b = qobject_cast<payment::CcTagihanBayar*>(DaftarLayar::cari(payment::CcPembayaranTagihan::kLayarBayar));
    ASSERT_NE(b, nullptr);
    // The payment date defaults to the clock's date.
    EXPECT_EQ(b->TxtTanggalPembayaran->date(), QDate(2024, 10, 20));

    struct Bayar {
        QString kode, denda, dendaSatuan, rekening, total, bayar, kembali;
    };
    const std::vector<Bayar> kasus{
        // 2 months x 2500 = 5000; 91000 + 5000 = 96000; 100000 - 96000 = 4000.
        {"P0001", "5000", "2500", "91000", "96000", "100000", "4000"},
        // 2 x 5000 = 10000; 72000 + 10000 = 82000; paid exactly: 0.
        {"P0002", "10000", "5000", "72000", "82000", "82000", "0"},
        // 2 x 5000 = 10000; 172000 + 10000 = 182000; 200000 - 182000 = 18000.
        {"P0004", "10000", "5000", "172000", "182000", "200000", "18000"},
    };
    for (std::size_t i = 0; i < kasus.size(); ++i) {
        const Bayar& k = kasus[i];
        SCOPED_TRACE(k.kode.toStdString());
        if (i > 0) klik(b->CmdBaru);
        ketik(b->TxtPelangganKode, k.kode);
        // Typing a customer code selects that customer's unpaid bill and fills in the late months,
        // fine and totals.
        EXPECT_EQ(b->TxtTagihanKode->currentText(), "202408" + k.kode);
        EXPECT_EQ(b->TxtTerlambat->text(), "2");
        EXPECT_EQ(b->TxtDendaSatuan->text(), k.dendaSatuan);
        EXPECT_EQ(b->TxtDenda->text(), k.denda);
        EXPECT_EQ(b->TxtTotalRekening->text(), k.rekening);
        EXPECT_EQ(b->TxtTotal->text(), k.total);
        ketik(b->TxtPembayaran, k.bayar);
        // The change is the payment minus the total, worked out as the payment is typed.
        EXPECT_EQ(b->TxtKembali->text(), k.kembali);
        if (i == 0 && sebelumSimpanPertama) {
            ASSERT_NO_FATAL_FAILURE(sebelumSimpanPertama());
        }
        pesan->clear();
        klik(b->CmdSimpan);
        EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
        EXPECT_EQ(b->TxtStatus->text(), "Lunas");
        const QString kunci = "202408" + k.kode;
        // The bill itself records the payment: status, fine, totals, amounts and a date stored
        // with a zero time.
        EXPECT_EQ(satu("SELECT Status || '|' || Terlambat || '|' || DendaSatuan || '|' || Denda || '|' || "
                       "TotalRekening || '|' || Total || '|' || Pembayaran || '|' || Kembali || '|' || "
                       "TanggalPembayaran FROM MasterTagihan WHERE Faktur = ?",
                       {kunci}),
                  QStringList({"Lunas", "2", k.dendaSatuan, k.denda, k.rekening, k.total, k.bayar, k.kembali,
                               "2024-10-20 00:00:00"})
                      .join('|'));
        // The payment row mirrors the bill, but its Denda holds the fine per month and TotalDenda
        // the full fine. For P0001 these are 2500 and 5000.
        EXPECT_EQ(satu("SELECT MasterPelangganKode || '|' || TagihanKode || '|' || Tanggal || '|' || TotalRekening "
                       "|| '|' || Denda || '|' || Terlambat || '|' || TotalDenda || '|' || TotalTagihan || '|' || "
                       "Pembayaran || '|' || Kembali FROM PembayaranTagihan WHERE Faktur = ?",
                       {kunci}),
                  QStringList({k.kode, kunci, "2024-10-20 00:00:00", k.rekening, k.dendaSatuan, "2", k.denda,
                               k.total, k.bayar, k.kembali})
                      .join('|'));
        if (i == 0) {
            // The payment receipt: months late and fine from the screen, the
            // rest from the paid bill.
            klik(b->CmdCetak);
            // Only non-empty is required here, since other prints may already be in the recorder;
            // the last document is the one compared.
            ASSERT_FALSE(printer->dokumen().empty());
            const QString garis(40, '-'), kosong(7, ' ');
            const QStringList harap{
                "PDAM Tirta Jalan", "Jl. Air 1", "Kota Uji", kosong, "NOTA PEMBAYARAN TAGIHAN", kosong,
                "Bulan    : AGUSTUS 2024", garis, "No. Rek  : P0001", "Nama     : Budi", "Alamat   : Jl. Mawar 5",
                "Gol.     : G1 (Rumah)", garis, "Meter    : 1200 - 1245  (Volume: 45)",
                "Level 1  : 10 x 1000 =  10000 ", "Level 2  : 10 x 1500 =  15000 ",
                "Level 3  : 10 x 2000 =  20000 ", "Level 4  : 10 x 2500 =  25000 ",
                "Level 5  : 5 x 3000 =  15000 ", "Level 6  :", "Beban    :  5000 ", "Sbgn     :  1000 ",
                "Trlbt    : 2 bulan", "Denda    :  5000 ", garis, "TOTAL   : 96.000,-", "Sembilan Puluh Enam Ribu",
                garis, "T.Bayar  : 20-10-2024", "Bayar    : 100.000,-", "Kembali  : 4.000,-", "Status   : Lunas",
                garis, "Terima kasih"};
            EXPECT_EQ(printer->barisTerakhir(), harap) << printer->barisTerakhir().join('\n').toStdString();
        }
    }
    // P0003 and P0005 stay unpaid.
    EXPECT_EQ(satu("SELECT group_concat(PelangganKode, ',') FROM MasterTagihan WHERE Status = 'Belum Lunas'"),
              "P0003,P0005");
    b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Checks the payments register after bayarTagihan. Its totals use comma grouping, unlike the dot
// grouping on receipts.
void Jalan::periksaDaftarBayar() {
    klikRibbon("PembayaranTagihan");
    auto* reg = qobject_cast<payment::CcPembayaranTagihan*>(daftar("CcPembayaranTagihan"));
    ASSERT_NE(reg, nullptr);
    // Refreshed by the payment screen after each save.
    EXPECT_EQ(kolomModel(reg, 1), QStringList({"202408P0001", "202408P0002", "202408P0004"}));
    // 91000 + 72000 + 172000 = 335000; 5000 + 10000 + 10000 = 25000;
    // 96000 + 82000 + 182000 = 360000.
    EXPECT_EQ(reg->total[0]->text(), "335,000");
    EXPECT_EQ(reg->total[1]->text(), "25,000");
    EXPECT_EQ(reg->total[2]->text(), "360,000");
    EXPECT_EQ(reg->l[0]->text(), "TotalRekening");

    shell->dibuka.clear();
    // The register export puts its header in row 7 and data from row 8. Its date column uses
    // month/day/year.
    klik(reg->CmdEksportLV1);
    ASSERT_EQ(shell->dibuka.size(), 1);
    const IsiXlsx x = bacaXlsx(shell->dibuka.first());
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.nilai.value("A7"), "Faktur");
    EXPECT_EQ(x.nilai.value("A8"), "202408P0001");
    EXPECT_EQ(x.nilai.value("A9"), "202408P0002");
    EXPECT_EQ(x.nilai.value("A10"), "202408P0004");
    EXPECT_FALSE(x.nilai.contains("A11"));
    EXPECT_EQ(x.nilai.value("B8"), "10/20/2024");
    QStringList baris8;
    // Columns C to K of the first data row are only searched for the amounts, so their order is
    // not fixed.
    for (char c = 'C'; c <= 'K'; ++c) baris8 << x.nilai.value(QString(QChar(c)) + "8");
    EXPECT_TRUE(baris8.contains("96000")) << baris8.join('|').toStdString();
    EXPECT_TRUE(baris8.contains("100000")) << baris8.join('|').toStdString();
    EXPECT_TRUE(baris8.contains("4000")) << baris8.join('|').toStdString();
}

// Deletes every payment through the admin delete dialog, then checks that the bills keep their
// paid status. The callback gets the open dialog just before the delete.
void Jalan::kosongkanPembayaran(const std::function<void(FfDbHapus*)>& sebelumHapus) {
    klikRibbon("pengaturan");
    auto* hub = qobject_cast<FfPengaturan*>(DaftarLayar::cari("FfPengaturan"));
    ASSERT_NE(hub, nullptr);
    klik(hub->CmdHapusData());
    QPointer<FfDbHapus> h = FfDbHapus::aktif();
    ASSERT_TRUE(h);
    // Counts rows into the button captions, which is where the "(3 data)" text comes from.
    h->HitungJumlah();
    EXPECT_EQ(h->CmdTabel("PembayaranTagihan")->caption(), "Hapus Seluruh Data PembayaranTagihan  (3 data)");
    if (sebelumHapus) {
        ASSERT_NO_FATAL_FAILURE(sebelumHapus(h));
    }
    pesan->clear();
    // Yes is answered in advance to the delete question. The second message is the completion
    // notice.
    pesan->jawab(PesanJawab::Yes);
    klik(h->CmdTabel("PembayaranTagihan"));
    ASSERT_EQ(pesan->shown().size(), 2u) << pesan->texts().join('|').toStdString();
    EXPECT_TRUE(pesan->shown()[0].teks.contains("PembayaranTagihan sebanyak 3 record ?"));
    EXPECT_EQ(pesan->last().teks, "Proses hapus tabel PembayaranTagihan sebanyak 3 record telah berhasil dilaksanakan!");
    EXPECT_EQ(satu("SELECT count(*) FROM PembayaranTagihan"), "0");
    // Only the payment table is emptied; all five bills remain.
    EXPECT_EQ(satu("SELECT count(*) FROM MasterTagihan"), "5");
    klik(h->CmdClose());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The payments register follows at its next fill: blank rows, zero totals.
    klikRibbon("PembayaranTagihan");
    auto* reg = qobject_cast<payment::CcPembayaranTagihan*>(daftar("CcPembayaranTagihan"));
    ASSERT_NE(reg, nullptr);
    // The register is already open, so it needs an explicit refresh to show the emptied table.
    klik(reg->CmdRefresh);
    ASSERT_TRUE(test::TungguIsi(*reg));
    // Unlike the other lists, an empty register shows no blank rows.
    EXPECT_EQ(reg->model->rowCount(), 0);
    EXPECT_EQ(reg->total[0]->text(), "0");
    EXPECT_EQ(reg->total[2]->text(), "0");

    // The bills keep their payment: the register lists the three paid ones
    // with their fines. 96000 + 82000 + 182000 = 360000.
    klikRibbon("MasterTagihan");
    auto* f = qobject_cast<billing::CcMasterTagihan*>(daftar("CcMasterTagihan"));
    ASSERT_NE(f, nullptr);
    // The Lunas filter shows that the three bills still carry their paid status and totals after
    // the payments are gone.
    f->TxtTahunBulan->setEditText("202408");
    f->TxtStatus->setEditText("Lunas");
    f->TxtPelangganKode->setEditText("SEMUA");
    f->TxtWilayahKode->setEditText("SEMUA");
    klik(f->CmdRefresh);
    EXPECT_EQ(kolomModel(f, 1), QStringList({"202408P0001", "202408P0002", "202408P0004"}));
    EXPECT_EQ(kolomModel(f, 6), QStringList({"96000", "82000", "182000"}));
}

// Bills a second month for P0003 and pays its older bill. This relies on kosongkanPembayaran
// having emptied the payments register.
void Jalan::bulanKedua() {
    // September's reading of P0003, entered on 20 October: 20 - 7.5 = 12.5;
    // 10 < 12.5 <= 20: 10, 2.5 -> 10*1000 + 2.5*1500 = 10000 + 3750 = 13750;
    // + 5000 + 1000 = 19750.
    klikRibbon("inputmeter");
    auto* m = qobject_cast<billing::CcMeterInputAdd*>(DaftarLayar::cari("CcMeterInputAdd"));
    ASSERT_NE(m, nullptr);
    // The clock now stands in October, so the entry opens on that month. Setting the bill date
    // moves the title and the bill key to September.
    EXPECT_EQ(m->TxtJudul->text(), "OKTOBER 2024");
    m->TxtBulanTagihan->setDate(QDate(2024, 9, 15));
    EXPECT_EQ(m->TxtJudul->text(), "SEPTEMBER 2024");
    klik(m->CmdPelangganCari);
    QPointer<masters::FormPilihPelanggan> p = m->pemilih();
    ASSERT_TRUE(p);
    ketik(p->TxtCari, "Joko");
    QTest::keyClick(p->TxtCari, Qt::Key_Return);
    ASSERT_EQ(p->model->rowCount(), 1);
    p->LV1->setFocus();
    p->LV1->selectRow(0);
    QTest::keyClick(p->LV1, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m->TxtPelangganKode->text(), "P0003");
    EXPECT_EQ(m->TxtMeterLama->text(), "7.5");
    ketik(m->TxtMeterBaru, "20");
    pesan->clear();
    klik(m->CmdSimpan);
    EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
    // The new bill key carries the September prefix. Its levels split 12.5 as 10 and 2.5, as the
    // comment above works out.
    EXPECT_EQ(satu("SELECT BulanTagihan || '|' || Volume || '|' || Meter1 || '|' || Meter2 || '|' || Total2 || '|' || "
                   "Rekening || '|' || Total FROM MasterTagihan WHERE Faktur = '202409P0003'"),
              "9/15/2024|12.5|10|2.5|3750|13750|19750");
    EXPECT_EQ(satu("SELECT Meter FROM MasterPelanggan WHERE Kode = 'P0003'"), "20");
    m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // P0003 now owes two bills; the screen offers the last, the cashier
    // takes the older one.
    klikRibbon("PembayaranTagihan");
    auto* reg = qobject_cast<payment::CcPembayaranTagihan*>(daftar("CcPembayaranTagihan"));
    ASSERT_NE(reg, nullptr);
    klik(reg->CmdTambah);
    auto* b = qobject_cast<payment::CcTagihanBayar*>(DaftarLayar::cari(payment::CcPembayaranTagihan::kLayarBayar));
    ASSERT_NE(b, nullptr);
    ketik(b->TxtPelangganKode, "P0003");
    // Both unpaid bills are offered, with the older one at index 0 and the newest one selected.
    ASSERT_EQ(b->TxtTagihanKode->count(), 2);
    EXPECT_EQ(b->TxtTagihanKode->itemText(0), "202408P0003");
    EXPECT_EQ(b->TxtTagihanKode->currentText(), "202409P0003");
    // September: 1 month x 2500; 19750 + 2500 = 22250.
    EXPECT_EQ(b->TxtTerlambat->text(), "1");
    EXPECT_EQ(b->TxtTotal->text(), "22250");
    b->TxtTagihanKode->setFocus();
    // Key_Up moves to the previous bill, and the late months, fine and totals are worked out again
    // for it.
    QTest::keyClick(b->TxtTagihanKode, Qt::Key_Up);
    EXPECT_EQ(b->TxtTagihanKode->currentText(), "202408P0003");
    // August: 2 x 2500 = 5000; 13500 + 5000 = 18500; 20000 - 18500 = 1500.
    EXPECT_EQ(b->TxtTerlambat->text(), "2");
    EXPECT_EQ(b->TxtDenda->text(), "5000");
    EXPECT_EQ(b->TxtTotalRekening->text(), "13500");
    EXPECT_EQ(b->TxtTotal->text(), "18500");
    ketik(b->TxtPembayaran, "20000");
    EXPECT_EQ(b->TxtKembali->text(), "1500");
    pesan->clear();
    klik(b->CmdSimpan);
    EXPECT_TRUE(pesan->shown().empty()) << pesan->texts().join('|').toStdString();
    // ORDER BY fixes which of P0003's two bills comes first, so the check lands on the August one.
    EXPECT_EQ(satu("SELECT Faktur || '|' || Status || '|' || Total FROM MasterTagihan WHERE PelangganKode = 'P0003' "
                   "ORDER BY Faktur"),
              "202408P0003|Lunas|18500");
    // Paying the older bill leaves the September bill unpaid.
    EXPECT_EQ(satu("SELECT Status FROM MasterTagihan WHERE Faktur = '202409P0003'"), "Belum Lunas");
    b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The register, emptied before, lists this one payment and its totals.
    EXPECT_EQ(kolomModel(reg, 1), QStringList{"202408P0003"});
    EXPECT_EQ(reg->total[0]->text(), "13,500");
    EXPECT_EQ(reg->total[1]->text(), "5,000");
    EXPECT_EQ(reg->total[2]->text(), "18,500");
}

// Changes the password through its screen and checks that the next start accepts only the new one.
// The new password contains a single quote, and it must still work at the next login.
void Jalan::gantiPasswordDanMasukLagi() {
    klikRibbon("rubahpassword");
    auto* pw = qobject_cast<FfRubahPassword*>(DaftarLayar::cari("FfRubahPassword"));
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(pw->TxtNama()->currentText(), "Admin");
    ketik(pw->TxtPasswordLama(), "Rahasia1");
    ketik(pw->TxtPasswordBaru1(), "Baru'2");
    ketik(pw->TxtPasswordBaru2(), "Baru'2");
    pesan->clear();
    klik(pw->CmdRubah());
    // The success message is compared with its padding, as the login message is.
    EXPECT_EQ(pesan->texts(), QStringList{"  Password berhasil dirubah          "});

    // The next start takes the new password only.
    FrmUtama::aktif()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FrmUtama::aktif(), nullptr);
    MulaiProgram();
    FrmLogin* l = FrmLogin::aktif();
    ASSERT_NE(l, nullptr);
    // Each attempt clears messages and retypes both fields, so a failed try leaves nothing behind
    // for the next one.
    auto masuk = [&](const QString& sandi) {
        pesan->clear();
        l->TxtNama()->setEditText("Admin");
        l->TxtPassword()->clear();
        QTest::keyClicks(l->TxtPassword(), sandi);
        QTest::keyClick(l->TxtPassword(), Qt::Key_Return);
    };
    masuk("Rahasia1");
    ASSERT_EQ(FrmUtama::aktif(), nullptr);
    EXPECT_EQ(pesan->texts(), QStringList{"         Kombinasi Nama dan Password Salah        "});
    masuk("Baru'2");
    ASSERT_NE(FrmUtama::aktif(), nullptr);
    // A good login shows no message at all.
    EXPECT_TRUE(pesan->shown().empty());
    EXPECT_EQ(G::UserAktif, "Admin");
}

// ------------------------------------------------------------ faults

void Jalan::tagihanBelumAda(int i) {
    const Langganan& c = kLangganan()[i];
    EXPECT_EQ(satu("SELECT count(*) FROM MasterTagihan WHERE PelangganKode = ?", {c.kode}), "0");
    EXPECT_EQ(satu("SELECT Meter FROM MasterPelanggan WHERE Kode = ?", {c.kode}), c.meter);
}

// ifnull turns a missing payment into "-". With no payment rows at all, this confirms that a
// failed payment left the bill unpaid and wrote nothing to the payments table.
void Jalan::tagihanBelumLunas(const QString& kode, const QString& total) {
    EXPECT_EQ(satu("SELECT Status || '|' || Total || '|' || ifnull(Pembayaran, '-') FROM MasterTagihan WHERE "
                   "PelangganKode = ?",
                   {kode}),
              "Belum Lunas|" + total + "|-");
    EXPECT_EQ(satu("SELECT count(*) FROM PembayaranTagihan"), "0");
}

}  // namespace vandrel::test
