// The import screens on a real database file: workbooks made here, the file
// dialog, messages and the desktop scripted.
#include "bantu.h"
#include "batashang.h"
#include "bukubantu.h"
#include "simpanterkunci.h"
#include "tunggu.h"
#include "controls/widgets/glossbutton.h"
#include "core/excel.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "import/formimport.h"
#include "import/kaitimpor.h"
#include "masters/families/formdaftar.h"
#include "masters/regions/wilayah.h"
#include "platform/akhirkerja.h"
#include "platform/apppaths.h"
#include "platform/bukukerja.h"
#include "platform/twips.h"
#include "testsupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <thread>

using namespace vandrel;
using namespace vandrel::import;
namespace G = vandrel::ModVariableGlobal;

namespace {

const QString kSelesai = QStringLiteral("Import sudah dilakukan    ");

struct ImportLayar : ::testing::Test {
    test::DbMaster db;
    test::ScriptedPesan pesan;
    test::ScriptedFileDialog dialog;
    test::RecordingShell shell;

    ~ImportLayar() override {
        G::KoneksiExcel.reset();
        G::LokasiFileExcel.clear();
    }

    std::unique_ptr<FormImport> buka(const LayarImport& l) {
        auto f = std::make_unique<FormImport>(l);
        f->show();
        return f;
    }
    // A workbook of text cells, the first row its header.
    QString buku(const QString& nama, const std::vector<QStringList>& baris, const QString& lembar = "Data") {
        const QString p = db.home.file(nama);
        EXPECT_TRUE(test::tulisXlsxTeks(p, lembar, baris));
        return p;
    }
    void pilihFile(FormImport& f, const QString& path) {
        dialog.jawab(path);
        QTest::mouseClick(f.CmdCari, Qt::LeftButton);
    }
    void pilihLembar(FormImport& f, const QString& nama) {
        const int i = f.cmbSheets->findText(nama);
        ASSERT_GE(i, 0);
        f.cmbSheets->setCurrentIndex(i);
        emit f.cmbSheets->activated(i);
    }
    // The regions screen with a workbook of `baris` (text cells, a header
    // first) chosen and its sheet picked.
    std::unique_ptr<FormImport> bukaWilayah(const std::vector<QStringList>& baris) {
        auto f = buka(LayarImportWilayah());
        pilihFile(*f, buku("w.xlsx", baris));
        pilihLembar(*f, "Data");
        return f;
    }
    // Clicks PROSES with its question answered Yes, and returns at once.
    void tekanProses(FormImport& f) {
        pesan.clear();
        pesan.jawab(PesanJawab::Yes);
        QTest::mouseClick(f.CmdProses, Qt::LeftButton);
    }
    // Clicks PROSES (its question answered before) and lets the window run
    // until the import beside it has told its end.
    void proses(FormImport& f) {
        QTest::mouseClick(f.CmdProses, Qt::LeftButton);
        EXPECT_TRUE(test::Tunggu([&] { return !f.mengimpor(); }, "the import"));
    }
    // Chooses the workbook, picks its sheet and imports, answering Yes.
    void impor(FormImport& f, const QString& path) {
        pilihFile(f, path);
        pilihLembar(f, QStringLiteral("Data"));
        pesan.jawab(PesanJawab::Yes);
        proses(f);
    }
    QString isi(const QString& sql, const QVariantList& p = {}) { return db.kolom(sql, p).join(QLatin1Char('|')); }
};

QStringList sel(const ModelPratinjau& m, int row) {
    QStringList s;
    for (int c = 0; c < m.columnCount(); ++c) s << m.teks(row, c);
    return s;
}

// Key in position 1, text in the member's last position (every member's last
// column is plain text).
struct Kasus {
    const LayarImport* layar;
    QString kolomAkhir;   // table column of the last position
};

std::vector<Kasus> semua() {
    return {{&LayarImportWilayah(), "Nama"},
            {&LayarImportGolongan(), "Keterangan"},
            {&LayarImportPelanggan(), "Meter"},
            {&LayarImportTagihan(), "WilayahNama"}};
}

struct TiapAnggota : ImportLayar, ::testing::WithParamInterface<int> {
    Kasus k() const { return semua()[static_cast<std::size_t>(GetParam())]; }
    const Anggota& a() const { return *k().layar->anggota; }
    // A row with the key and the last cell, under the member's sheet names.
    std::vector<QStringList> baris(const QString& kode, const QString& akhir) const {
        QStringList judul = a().kolomLembar(), r;
        for (int i = 0; i < judul.size(); ++i) r << QString();
        r.first() = kode;
        r.last() = akhir;
        return {judul, r};
    }
};

std::string namaKasus(const ::testing::TestParamInfo<int>& i) {
    return semua()[static_cast<std::size_t>(i.param)].layar->nama.toStdString();
}

}  // namespace

TEST_P(TiapAnggota, OpensWithItsTitleAndColumns) {
    auto f = buka(*k().layar);
    EXPECT_EQ(f->TxtJudul->text(), a().judul.toUpper());
    const auto& m = f->pratinjau();
    ASSERT_EQ(m.columnCount(), a().judulKolom().size() + 1);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "NO");
    EXPECT_EQ(m.headerData(m.columnCount() - 1, Qt::Horizontal).toString(), a().judulKolom().last());
    EXPECT_EQ(f->LV1->columnWidth(0), 0);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(f->TxtMode->currentText(), "normal");
}

TEST_P(TiapAnggota, PreviewsItsColumnsInAnyOrderAndAMissingOneBlank) {
    auto f = buka(*k().layar);
    // Columns reversed, the second left out, an extra one, names in capitals.
    QStringList judul = a().kolomLembar(), r1, r2;
    judul.removeAt(1);
    std::reverse(judul.begin(), judul.end());
    judul << "Lain";
    for (const QString& j : judul) {
        r1 << (j == "Lain" ? "x" : j + "-1");
        r2 << (j == "Lain" ? "y" : j + "-2");
    }
    for (QString& j : judul) j = j.toUpper();
    pilihFile(*f, buku("b.xlsx", {judul, r1, r2}));
    EXPECT_EQ(f->txtExcelFile->text(), db.home.file("b.xlsx"));
    ASSERT_EQ(f->cmbSheets->count(), 1);
    pilihLembar(*f, "Data");
    const auto& m = f->pratinjau();
    ASSERT_EQ(m.rowCount(), 2);
    QStringList harap{"2"};
    for (int i = 0; i < a().kolomLembar().size(); ++i) harap << (i == 1 ? QString() : a().kolomLembar()[i] + "-2");
    EXPECT_EQ(sel(m, 1), harap);
}

TEST_P(TiapAnggota, ImportsAddsThenUpdates) {
    auto f = buka(*k().layar);
    const QString tabel = a().tabel, akhir = k().kolomAkhir;
    impor(*f, buku("1.xlsx", baris("K1", "pertama")));
    EXPECT_EQ(pesan.last().teks, kSelesai);
    EXPECT_EQ(pesan.last().judul, "Status Import");
    EXPECT_EQ(isi("SELECT " + akhir + " FROM " + tabel + " WHERE Kode = 'K1'"), "pertama");
    // The same code again, with the mode typed in other letters: updated.
    f->TxtMode->setEditText(" update colom 1 based ");
    impor(*f, buku("2.xlsx", baris("k1", "kedua")));
    EXPECT_EQ(pesan.last().teks, kSelesai);
    EXPECT_EQ(isi("SELECT count(*) || ':' || " + akhir + " FROM " + tabel), "1:kedua");
}

TEST_P(TiapAnggota, ATemplateNothingOpensSaysWhereItWasWritten) {
    auto f = buka(*k().layar);
    shell.hasil = false;
    QTest::mouseClick(f->CmdTemplate, Qt::LeftButton);
    ASSERT_EQ(shell.dibuka.size(), 1);
    EXPECT_TRUE(QFile::exists(shell.dibuka.first()));
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_TRUE(pesan.last().teks.endsWith("File telah ditulis di:\r\n" +
                                           QDir::toNativeSeparators(shell.dibuka.first())))
        << pesan.last().teks.toStdString();
}

TEST_P(TiapAnggota, TemplateIsWrittenOpenedAndReadsBack) {
    auto f = buka(*k().layar);
    QTest::mouseClick(f->CmdTemplate, Qt::LeftButton);
    ASSERT_EQ(shell.dibuka.size(), 1);
    const QString path = shell.dibuka.first();
    EXPECT_TRUE(path.startsWith(db.home.file("xls/")));
    EXPECT_TRUE(path.endsWith(".xlsx"));
    // Chosen on the screen, the template lists its sheet and previews nothing.
    pilihFile(*f, path);
    ASSERT_EQ(f->cmbSheets->count(), 1);
    QString e;
    auto b = bukukerja::BukuKerja::buka(path, &test::tulisAngkaUji, &e);
    ASSERT_TRUE(b) << e.toStdString();
    auto t = b->baca(b->lembar().first(), {}, &e);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kolom, a().judulKolom());
    EXPECT_EQ(t->jumlahBaris(), 0);
    pilihLembar(*f, f->cmbSheets->itemText(0));
    EXPECT_EQ(f->pratinjau().rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layar, TiapAnggota, ::testing::Range(0, 4), namaKasus);

TEST_F(ImportLayar, AnsweringNoWritesNothingAndShowsNothingMore) {
    auto f = bukaWilayah({{"Kode", "Nama"}, {"W1", "Satu"}});
    ASSERT_EQ(f->pratinjau().rowCount(), 1);
    pesan.clear();
    pesan.jawab(PesanJawab::No);
    QTest::mouseClick(f->CmdProses, Qt::LeftButton);
    EXPECT_FALSE(f->mengimpor());
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, "Apakah anda yakin akan melakukan proses import data ?  ");
    EXPECT_EQ(pesan.last().judul, "Konfirmasi");
    EXPECT_EQ(pesan.last().tombol, PesanTombol::YesNo);
    EXPECT_EQ(pesan.last().tombolDefault, 2);
    EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), "0");
}

TEST_F(ImportLayar, ABadRowListsItsReasonAndNothingIsWritten) {
    auto f = buka(LayarImportPelanggan());
    impor(*f, buku("p.xlsx", {{"Kode", "Nama"}, {"P1", "Baik"}, {"", "Tanpa kode"}}));
    EXPECT_EQ(pesan.last().judul, "Status Import");
    EXPECT_EQ(pesan.last().ikon, PesanIkon::Critical);
    // The bad row is numbered as the spreadsheet shows it.
    EXPECT_TRUE(pesan.last().teks.contains("Baris 3, kolom Kode: kosong")) << pesan.last().teks.toStdString();
    EXPECT_EQ(isi("SELECT count(*) FROM MasterPelanggan"), "0");
}

TEST_F(ImportLayar, AnEmptyPreviewImportsNothingAndSaysDone) {
    auto f = buka(LayarImportWilayah());
    pesan.jawab(PesanJawab::Yes);
    proses(*f);
    EXPECT_EQ(pesan.last().teks, kSelesai);
    EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), "0");
}

TEST_F(ImportLayar, AnUnknownModeIsRefusedBeforeWriting) {
    auto f = buka(LayarImportWilayah());
    f->TxtMode->setEditText("sembarang");
    impor(*f, buku("w.xlsx", {{"Kode", "Nama"}, {"W1", "Satu"}}));
    EXPECT_TRUE(pesan.last().teks.startsWith("Mode import")) << pesan.last().teks.toStdString();
    EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), "0");
}

TEST_F(ImportLayar, AHostileFileShowsTheReadersMessageAndChangesNothing) {
    auto f = bukaWilayah({{"Kode", "Nama"}, {"W1", "Satu"}});
    const QString rusak = db.home.file("rusak.xlsx");
    QFile berkas(rusak);
    ASSERT_TRUE(berkas.open(QIODevice::WriteOnly));
    berkas.write("PK\x03\x04 bukan zip yang utuh");
    berkas.close();
    pesan.clear();
    pilihFile(*f, rusak);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_FALSE(pesan.last().teks.isEmpty());
    EXPECT_EQ(pesan.last().ikon, PesanIkon::Critical);
    EXPECT_EQ(f->cmbSheets->count(), 1);
    EXPECT_EQ(f->pratinjau().rowCount(), 1);
    // A name left from the first workbook now previews nothing, silently.
    pilihLembar(*f, "Data");
    EXPECT_EQ(f->pratinjau().rowCount(), 0);
    EXPECT_EQ(pesan.shown().size(), 1u);
}

TEST_F(ImportLayar, AnXlsThatCrashesTheXlsLibraryGetsTheDamagedFileMessageAndChangesNothing) {
    auto f = buka(LayarImportWilayah());
    impor(*f, buku("w.xlsx", {{"Kode", "Nama"}, {"W1", "Satu"}}));
    const QString p = db.home.file("merusak.xls");
    ASSERT_TRUE(QFile::copy(test::xlsMerusakFreexl(), p));
    pesan.clear();
    pilihFile(*f, p);
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, bukukerja::pesanRusak());
    EXPECT_EQ(pesan.last().ikon, PesanIkon::Critical);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(isi("SELECT Kode || ':' || Nama FROM MasterWilayah"), "W1:Satu");
}

TEST_F(ImportLayar, SheetsInWorkbookOrderAddedAfterEarlierOnes) {
    auto f = buka(LayarImportWilayah());
    const QString p = db.home.file("tiga.xlsx");
    ASSERT_TRUE(test::tulisZip(p, test::paketXlsx({{"Zeta", ""}, {"Alpha", ""}, {"Mid", ""}})));
    pilihFile(*f, p);
    pilihFile(*f, p);
    QStringList nama;
    for (int i = 0; i < f->cmbSheets->count(); ++i) nama << f->cmbSheets->itemText(i);
    EXPECT_EQ(nama, (QStringList{"Zeta", "Alpha", "Mid", "Zeta", "Alpha", "Mid"}));
    EXPECT_EQ(f->cmbSheets->currentIndex(), -1);
    EXPECT_EQ(dialog.shown().back().filter, "Excel file (*.xls *.xlsx)");
}

TEST_F(ImportLayar, NoFileChosenAsksForOne) {
    auto f = buka(LayarImportTagihan());
    QTest::mouseClick(f->CmdCari, Qt::LeftButton);  // cancelled
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, "Please specify Excel source file");
    EXPECT_EQ(pesan.last().judul, "Error occured");
    // A later cancel keeps the file chosen before.
    const QString p = buku("w.xlsx", {{"Faktur"}, {"F1"}});
    pilihFile(*f, p);
    QTest::mouseClick(f->CmdCari, Qt::LeftButton);
    EXPECT_EQ(f->txtExcelFile->text(), p);
    EXPECT_EQ(f->cmbSheets->count(), 2);
}

TEST_F(ImportLayar, AnImportLeavesTheOpenListAsItWasUntilItIsFilledAgain) {
    auto daftar = test::bukaDaftar(masters::BuatAbMasterWilayah());
    const QString sebelum = daftar->LV1->model()->index(0, 1).data().toString();
    auto f = buka(LayarImportWilayah());
    impor(*f, buku("w.xlsx", {{"Kode", "Nama"}, {"W7", "Tujuh"}}));
    ASSERT_EQ(pesan.last().teks, kSelesai);
    EXPECT_EQ(isi("SELECT Kode FROM MasterWilayah"), "W7");
    EXPECT_EQ(daftar->LV1->model()->index(0, 1).data().toString(), sebelum);
    QMetaObject::invokeMethod(daftar.get(), "IsiLV1", Qt::DirectConnection);
    ASSERT_TRUE(test::TungguIsi(*daftar));
    EXPECT_EQ(daftar->LV1->model()->index(0, 1).data().toString(), "W7");
}

TEST_F(ImportLayar, TheFirstFileDialogOpensInTheTemplatesFolder) {
    auto f = buka(LayarImportWilayah());
    const QString p = buku("w.xlsx", {{"Kode", "Nama"}, {"W1", "Satu"}});
    pilihFile(*f, p);
    ASSERT_EQ(dialog.shown().size(), 1u);
    EXPECT_EQ(dialog.shown()[0].folderAwal, AppPaths::folder(QStringLiteral("xls")));
    // Later ones start from the file chosen.
    pilihFile(*f, p);
    EXPECT_EQ(dialog.shown()[1].namaAwal, p);
}

TEST_F(ImportLayar, TheFirstStepLabelKeepsItsDesignSize) {
    for (const LayarImport* l : {&LayarImportWilayah(), &LayarImportGolongan()}) {
        auto f = buka(*l);
        auto* label6 = f->findChild<QLabel*>(QStringLiteral("Label6"));
        ASSERT_TRUE(label6);
        EXPECT_EQ(label6->text(), l->langkah1);
        EXPECT_EQ(label6->geometry(), QRect(px(8640), px(1080), px(l->lebarLangkah1), px(l->tinggiLangkah1)));
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("Label10"))->text(), "5. Klik Proses untuk memulai Import data.");
    }
}

TEST_F(ImportLayar, ReadingASheetCanBeStoppedAndLeavesThePreviewAsItWas) {
    auto f = bukaWilayah({{"Kode", "Nama"}, {"W1", "Satu"}});
    ASSERT_EQ(f->pratinjau().rowCount(), 1);
    // An .xls whose reader lists the sheet "Lambat", then sends its header
    // and nothing more for half a minute.
    const QString xls = db.home.file("lambat.xls");
    ASSERT_TRUE(test::tulisXls(xls, QStringLiteral("Lambat"), {{0, 0, "Kode"}}));
    const QString skrip = db.home.file("pembaca");
    QFile sk(skrip);
    ASSERT_TRUE(sk.open(QIODevice::WriteOnly));
    sk.write("#!/bin/sh\n"
             "if [ $# -eq 4 ]; then printf 'VXL1\\000\\001\\000\\000\\000\\006\\000\\000\\000Lambat\\356'; exit 0; fi\n"
             "printf 'VXL1\\000\\002\\000\\000\\000\\001\\000\\003\\004\\000\\000\\000Kode'\n"
             "exec sleep 30\n");
    sk.close();
    sk.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("VANDREL_XLS_HELPER", QFile::encodeName(skrip));
    pilihFile(*f, xls);
    ASSERT_GE(f->cmbSheets->findText("Lambat"), 0);
    // "Batal" is pressed as soon as the progress shows.
    bool ditekan = false;
    QTimer tekan;
    QObject::connect(&tekan, &QTimer::timeout, [&] {
        for (auto* d : f->findChildren<QProgressDialog*>())
            if (d->isVisible() && !ditekan) {
                // The screen neither closes nor starts anything else meanwhile.
                EXPECT_FALSE(f->close());
                QTest::mouseClick(f->CmdCari, Qt::LeftButton);
                auto* batal = d->findChild<QPushButton*>();
                ASSERT_TRUE(batal);
                EXPECT_EQ(batal->text(), "Batal");
                QTest::mouseClick(batal, Qt::LeftButton);
                ditekan = true;
            }
    });
    tekan.start(20);
    pesan.clear();
    QElapsedTimer jam;
    jam.start();
    pilihLembar(*f, "Lambat");
    tekan.stop();
    qunsetenv("VANDREL_XLS_HELPER");
    EXPECT_TRUE(ditekan);
    EXPECT_EQ(dialog.shown().size(), 2u);  // the click on "Cari" did nothing
    EXPECT_LT(jam.elapsed(), 20000);  // not the helper's half minute
    EXPECT_EQ(f->pratinjau().rowCount(), 1);
    EXPECT_EQ(f->pratinjau().teks(0, 1), "W1");
    EXPECT_TRUE(pesan.shown().empty());
    // The workbook handed to the reading is the screen's again.
    ASSERT_TRUE(G::KoneksiExcel);
    EXPECT_EQ(G::KoneksiExcel->lembar(), QStringList{"Lambat"});
    // The sheet box names the sheet previewed again, and PROSES imports it.
    EXPECT_EQ(f->cmbSheets->currentText(), "Data");
    pesan.jawab(PesanJawab::Yes);
    proses(*f);
    EXPECT_EQ(pesan.last().teks, kSelesai);
    EXPECT_EQ(isi("SELECT Kode || ':' || Nama FROM MasterWilayah"), "W1:Satu");
}

TEST_F(ImportLayar, AStoppedFirstReadingLeavesTheSheetBoxEmptyAsThePreview) {
    auto f = buka(LayarImportWilayah());
    const QString xls = db.home.file("lambat.xls");
    ASSERT_TRUE(test::tulisXls(xls, QStringLiteral("Lambat"), {{0, 0, "Kode"}}));
    pilihFile(*f, xls);
    bool ditekan = false;
    QTimer tekan;
    QObject::connect(&tekan, &QTimer::timeout, [&] {
        for (auto* d : f->findChildren<QProgressDialog*>())
            if (d->isVisible() && !ditekan) {
                QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton);
                ditekan = true;
            }
    });
    tekan.start(20);
    const QString skrip = db.home.file("pembaca");
    QFile sk(skrip);
    ASSERT_TRUE(sk.open(QIODevice::WriteOnly));
    sk.write("#!/bin/sh\nexec sleep 30\n");
    sk.close();
    sk.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("VANDREL_XLS_HELPER", QFile::encodeName(skrip));
    pilihLembar(*f, "Lambat");
    tekan.stop();
    qunsetenv("VANDREL_XLS_HELPER");
    EXPECT_TRUE(ditekan);
    EXPECT_EQ(f->cmbSheets->currentIndex(), -1);
    EXPECT_EQ(f->pratinjau().rowCount(), 0);
}

TEST_F(ImportLayar, ACellLongerThanItsColumnIsRefusedAsTheSheetIsRead) {
    auto f = buka(LayarImportTagihan());
    pilihFile(*f, buku("t.xlsx", {{"Faktur", "Status"}, {"F1", "Lunas"}, {"F2", QString(300, QChar(0x20AC))}}));
    pilihLembar(*f, "Data");
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, bukukerja::pesanSelLebih(3, "Status", 250));
    EXPECT_EQ(f->pratinjau().rowCount(), 0);
}
TEST_F(ImportLayar, AFailedReconnectKeepsTheOpenConnection) {
    const auto lama = G::Conn;
    G::LokasiDatabase = db.home.file("tidak-ada.db");
    auto f = buka(LayarImportGolongan());
    EXPECT_EQ(G::Conn, lama);
    EXPECT_TRUE(G::Conn->terbuka());
    G::LokasiDatabase = db.path;
}

TEST_F(ImportLayar, OnlyTheTariffClassScreenTakesTheRibbonColour) {
    G::TemaRibbon = 1;
    auto g = buka(LayarImportGolongan());
    auto w = buka(LayarImportWilayah());
    EXPECT_EQ(g->palette().color(QPalette::Window), QColor(142, 176, 218));
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(g->CmdTemplate->caption(), "Buat Template");
    EXPECT_EQ(w->CmdTemplate->caption(), "Buat Tempate");
}

TEST_F(ImportLayar, ResizingMovesTheListAndTheBottomButtons) {
    auto f = buka(LayarImportPelanggan());
    f->resize(1000, 600);
    QApplication::processEvents();
    const QSize luar = f->frameGeometry().size();
    const double H = luar.height() * 15.0, W = luar.width() * 15.0;
    EXPECT_EQ(f->LV1->height(), px(H - 3500));
    EXPECT_EQ(f->LV1->width(), px(W - 1100));
    EXPECT_EQ(f->CmdKeluar->pos(), QPoint(px(W - 1600), px(H - 1000)));
    EXPECT_EQ(f->CmdProses->y(), px(H - 1000));
    EXPECT_EQ(f->TxtMode->y(), f->CmdKeluar->y());
    // Too small for the list: it keeps its height.
    const int tinggi = f->LV1->height();
    f->resize(1000, 100);
    EXPECT_EQ(f->LV1->height(), tinggi);
}

TEST_F(ImportLayar, ASheetThatCannotBeReadSaysWhyAndPreviewsNothing) {
    auto f = buka(LayarImportWilayah());
    const QString p = db.home.file("lembar.xlsx");
    ASSERT_TRUE(test::tulisZip(p, test::paketXlsx({{"Data", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Kode"}})));
    pilihFile(*f, p);
    ASSERT_EQ(f->cmbSheets->count(), 1);
    ASSERT_TRUE(pesan.shown().empty());
    pilihLembar(*f, "Data");
    ASSERT_EQ(pesan.shown().size(), 1u);
    EXPECT_EQ(pesan.last().teks, bukukerja::pesanRusak());
    EXPECT_EQ(f->pratinjau().rowCount(), 0);
    // Importing then writes nothing.
    pesan.jawab(PesanJawab::Yes);
    proses(*f);
    EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), "0");
}

TEST_F(ImportLayar, KeluarClosesThroughTheScreenTable) {
    QWidget* ditutup = nullptr;
    FormImport::setPenutupLayar([&](QWidget* w) { ditutup = w; });
    auto f = buka(LayarImportWilayah());
    QTest::mouseClick(f->CmdKeluar, Qt::LeftButton);
    EXPECT_EQ(ditutup, f.get());
    FormImport::setPenutupLayar({});
    QTest::mouseClick(f->CmdKeluar, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ImportLayar, AnXlsWorkbookImportsAsWell) {
    auto f = buka(LayarImportWilayah());
    const QString p = db.home.file("w.xls");
    ASSERT_TRUE(test::tulisXls(p, "Data", {{0, 0, "Nama"}, {0, 1, "Kode"}, {1, 0, "Satu"}, {1, 1, "", 7, true}}));
    impor(*f, p);
    EXPECT_EQ(sel(f->pratinjau(), 0), (QStringList{"1", "7", "Satu"}));
    EXPECT_EQ(pesan.last().teks, kSelesai);
    EXPECT_EQ(isi("SELECT Kode || ':' || Nama FROM MasterWilayah"), "7:Satu");
}

TEST_F(ImportLayar, HostileWorkbooksLeaveTheTableUnchanged) {
    ASSERT_TRUE(db.conn()->exec("INSERT INTO MasterTagihan (Faktur, Kode, Total) VALUES ('F1', 'F1', '100')"));
    const QString awal = isi("SELECT Faktur || ':' || Kode || ':' || Total FROM MasterTagihan");
    using B = test::Berbahaya;
    const std::pair<B, test::UkuranBerbahaya> kasus[] = {
        {B::StringBersama, {131000, 1}}, {B::StringBersama, {32000, 1}}, {B::BarisLuar, {32000, 3}},
        {B::SelKosong, {0, 20}},         {B::BarisTerbuka, {0, 100}}};
    int n = 0;
    for (const auto& [jenis, ukuran] : kasus) {
        const QString p = db.home.file(QStringLiteral("bahaya%1.xlsx").arg(n++));
        ASSERT_TRUE(test::tulisBerbahaya(p, jenis, ukuran));
        auto f = buka(LayarImportTagihan());
        pesan.clear();
        pilihFile(*f, p);
        if (f->cmbSheets->findText("Data") < 0) {
            // Refused on opening: the reader's message, nothing to import.
            ASSERT_EQ(pesan.shown().size(), 1u) << n;
            EXPECT_EQ(pesan.last().teks, bukukerja::pesanSelPanjang()) << n;
        } else {
            pilihLembar(*f, "Data");
            pesan.jawab(PesanJawab::Yes);
            proses(*f);
        }
        EXPECT_EQ(f->pratinjau().rowCount(), 0) << n;
        EXPECT_EQ(isi("SELECT Faktur || ':' || Kode || ':' || Total FROM MasterTagihan"), awal) << n;
    }
}

namespace {

// Another program's connection to the test's file, which keeps the file's
// write lock until it lets go.
struct KunciLain {
    db::Conn c;
    explicit KunciLain(const QString& path) {
        EXPECT_TRUE(c.buka(path, BacaKunciDatabase(KunciPercobaan(1, path)).value_or(QString())))
            << c.error().toStdString();
        EXPECT_TRUE(c.exec(QStringLiteral("BEGIN IMMEDIATE"))) << c.error().toStdString();
    }
    void lepas() {
        if (c.dalamTransaksi()) {
            EXPECT_TRUE(c.exec(QStringLiteral("ROLLBACK")));
        }
    }
    ~KunciLain() { lepas(); }
};

const PesanPermintaan* statusImport(const test::ScriptedPesan& p) {
    for (const auto& m : p.shown())
        if (m.judul == QStringLiteral("Status Import")) return &m;
    return nullptr;
}

}  // namespace

// PROSES returns to the window at once: the import writes beside it (here
// it first waits for another program's lock), the window's timers run
// meanwhile, and "Status Import" comes when the import has ended.
TEST_F(ImportLayar, TheWindowKeepsAnsweringWhileTheImportWrites) {
    // The import waits for the lock as long as the test holds it.
    test::TungguKunciUji tunggu(test::kBatasTungguMs);
    auto f = bukaWilayah({{"Kode", "Nama"}, {"W1", "Satu"}, {"W2", "Dua"}});
    KunciLain lain(db.path);
    int detak = 0;
    bool dilepas = false;
    QTimer jam;
    QObject::connect(&jam, &QTimer::timeout, [&] {
        // Still writing while the window answers; then the lock is let go.
        if (++detak == 5) {
            EXPECT_EQ(statusImport(pesan), nullptr);
            lain.lepas();
            dilepas = true;
        }
    });
    jam.start(20);
    tekanProses(*f);
    EXPECT_EQ(statusImport(pesan), nullptr);
    EXPECT_TRUE(test::Tunggu([&] { return statusImport(pesan) != nullptr; }, "the import's status"));
    jam.stop();
    EXPECT_TRUE(dilepas);
    ASSERT_TRUE(statusImport(pesan));
    EXPECT_EQ(statusImport(pesan)->teks, kSelesai);
    EXPECT_EQ(isi("SELECT Kode || ':' || Nama FROM MasterWilayah ORDER BY Kode"), "W1:Satu|W2:Dua");
}

// "Batal" on the import's progress stops it: nothing is written and the
// screen says so.
TEST_F(ImportLayar, BatalStopsTheImportAndNothingIsWritten) {
    ASSERT_TRUE(db.conn()->exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W1', 'Lama')"));
    // The import waits for the lock until Batal is pressed.
    test::TungguKunciUji tunggu(test::kBatasTungguMs);
    auto f = bukaWilayah({{"Kode", "Nama"}, {"W1", "Baru"}, {"W2", "Dua"}});
    KunciLain lain(db.path);
    bool ditekan = false;
    QTimer jam;
    QObject::connect(&jam, &QTimer::timeout, [&] {
        auto* d = f->findChild<QProgressDialog*>(QStringLiteral("progresImport"));
        if (ditekan || !d || !d->isVisible()) return;
        auto* batal = d->findChild<QPushButton*>();
        ASSERT_TRUE(batal);
        EXPECT_EQ(batal->text(), "Batal");
        // The screen neither closes nor starts anything else meanwhile.
        EXPECT_FALSE(f->close());
        QTest::mouseClick(f->CmdCari, Qt::LeftButton);
        QTest::mouseClick(batal, Qt::LeftButton);
        ditekan = true;
        lain.lepas();
    });
    jam.start(20);
    pesan.clear();
    pesan.jawab(PesanJawab::Yes);
    const auto dialogSebelum = dialog.shown().size();
    QTest::mouseClick(f->CmdProses, Qt::LeftButton);
    EXPECT_TRUE(test::Tunggu([&] { return statusImport(pesan) != nullptr; }, "the import's status"));
    jam.stop();
    EXPECT_TRUE(ditekan);
    EXPECT_EQ(dialog.shown().size(), dialogSebelum);
    ASSERT_TRUE(statusImport(pesan));
    EXPECT_EQ(statusImport(pesan)->teks, "Import dibatalkan: tidak ada data yang disimpan.");
    EXPECT_EQ(isi("SELECT Kode || ':' || Nama FROM MasterWilayah ORDER BY Kode"), "W1:Lama");
}

// A file another program keeps locked past the wait: the import's failure
// reaches the screen with its reason, and nothing is written.
TEST_F(ImportLayar, ALockedFileIsToldWithItsReason) {
    test::TungguKunciUji batas(200);
    auto f = bukaWilayah({{"Kode", "Nama"}, {"W1", "Satu"}});
    KunciLain lain(db.path);
    tekanProses(*f);
    EXPECT_TRUE(test::Tunggu([&] { return statusImport(pesan) != nullptr; }, "the import's status"));
    ASSERT_TRUE(statusImport(pesan));
    const QString teks = statusImport(pesan)->teks;
    EXPECT_TRUE(teks.startsWith("Database tidak dapat ditulis:\r\n")) << teks.toStdString();
    EXPECT_TRUE(teks.contains("dikunci")) << teks.toStdString();
    EXPECT_EQ(statusImport(pesan)->ikon, PesanIkon::Critical);
    lain.lepas();
    EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), "0");
}

// The screen destroyed while its import runs (the program ending) stops
// the import and waits for it: nothing is written, nothing is shown.
TEST_F(ImportLayar, AScreenGoneWhileItsImportRunsLeavesNothingWritten) {
    test::TungguKunciUji batas(300);
    auto f = bukaWilayah({{"Kode", "Nama"}, {"W1", "Satu"}});
    KunciLain lain(db.path);
    tekanProses(*f);
    EXPECT_TRUE(f->mengimpor());
    EXPECT_FALSE(f->close());
    f.reset();
    lain.lepas();
    // The import has ended: whatever it posted is queued by now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(statusImport(pesan), nullptr);
    EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), "0");
}

// A long sheet is handed to the preview at once: its first rows show, the
// others follow while the window runs, every cell read from the table.
TEST_F(ImportLayar, ALongSheetIsPreviewedInSlices) {
    auto f = buka(LayarImportWilayah());
    std::vector<QStringList> baris{{"Kode", "Nama"}};
    const int n = 6000;
    for (int i = 1; i <= n; ++i) baris.push_back({QStringLiteral("W%1").arg(i), QStringLiteral("Nama %1").arg(i)});
    pilihFile(*f, buku("w.xlsx", baris));
    pilihLembar(*f, "Data");
    const auto& m = f->pratinjau();
    EXPECT_GT(m.rowCount(), 0);
    EXPECT_LT(m.rowCount(), n);
    ASSERT_TRUE(test::TungguIsi(m));
    EXPECT_EQ(m.rowCount(), n);
    EXPECT_EQ(sel(m, n - 1), (QStringList{QString::number(n), QStringLiteral("W%1").arg(n), QStringLiteral("Nama %1").arg(n)}));
    EXPECT_EQ(f->LV1->model()->index(n - 1, 2).data().toString(), QStringLiteral("Nama %1").arg(n));
    // PROSES imports every row, whatever the preview has shown yet.
    pilihLembar(*f, "Data");
    pesan.jawab(PesanJawab::Yes);
    proses(*f);
    EXPECT_EQ(pesan.last().teks, kSelesai);
    EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), QString::number(n));
}

// A number cell that holds no number, or one too large for its column, is a
// bad row named by its row and column (never a 0 in its place); nothing is
// written.
TEST_F(ImportLayar, ANumberCellThatIsNoNumberIsABadRow) {
    const QString nol40 = QString(39, QLatin1Char('0'));
    const struct {
        const char* sel;
        QString alasan;
        QString pratinjau;  // the cell as the preview shows it
    } kasus[] = {
        {"NaN", "angka \"NaN\" tidak dapat dibaca", "NaN"},
        {"inf", "angka \"inf\" tidak dapat dibaca", "inf"},
        {"-Infinity", "angka \"-Infinity\" tidak dapat dibaca", "-Infinity"},
        {"1e309", "angka \"1e309\" terlalu besar", "1e309"},
        {"1e308", "angka \"1" + nol40 + QChar(0x2026) + "\" terlalu besar", "1" + QString(308, QLatin1Char('0'))},
    };
    auto f = buka(LayarImportTagihan());
    const int kolomTotal = static_cast<int>(AnggotaTagihan().kolomLembar().indexOf("Total")) + 1;
    int i = 0;
    for (const auto& k : kasus) {
        SCOPED_TRACE(k.sel);
        const QString p = db.home.file(QStringLiteral("angka%1.xlsx").arg(i++));
        const std::string xml = std::string("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Faktur</t></is></c>"
                                            "<c r=\"B1\" t=\"inlineStr\"><is><t>Total</t></is></c></row>"
                                            "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>F1</t></is></c>"
                                            "<c r=\"B2\"><v>") + k.sel + "</v></c></row>";
        ASSERT_TRUE(test::tulisZip(p, test::paketXlsx({{"Data", xml}})));
        pesan.clear();
        impor(*f, p);
        EXPECT_EQ(f->pratinjau().teks(0, kolomTotal), k.pratinjau);
        ASSERT_FALSE(pesan.shown().empty());
        EXPECT_TRUE(pesan.last().teks.contains("Baris 2, kolom Total: " + k.alasan)) << pesan.last().teks.toStdString();
        EXPECT_EQ(pesan.last().ikon, PesanIkon::Critical);
        EXPECT_EQ(isi("SELECT count(*) FROM MasterTagihan"), "0");
    }
    // The same from an .xls workbook, whose numbers come as binary values.
    const QString xls = db.home.file("angka.xls");
    ASSERT_TRUE(test::tulisXls(xls, "Data",
                               {{0, 0, "Faktur"}, {0, 1, "Total"}, {0, 2, "Beban"}, {1, 0, "F1"},
                                {1, 1, "", std::numeric_limits<double>::quiet_NaN(), true}, {1, 2, "", 1e308, true}}));
    pesan.clear();
    impor(*f, xls);
    ASSERT_FALSE(pesan.shown().empty());
    EXPECT_TRUE(pesan.last().teks.contains("Baris 2, kolom Total: angka \"NaN\" tidak dapat dibaca"))
        << pesan.last().teks.toStdString();
    EXPECT_TRUE(pesan.last().teks.contains("Baris 2, kolom Beban: angka \"1" + nol40 + QChar(0x2026) + "\" terlalu besar"))
        << pesan.last().teks.toStdString();
    EXPECT_EQ(isi("SELECT count(*) FROM MasterTagihan"), "0");
}

namespace {

// The tests' hooks on the screen, taken away at the end of each test.
struct Kait {
    KaitImpor k;
    ~Kait() { KaitImpor::pasang({}); }
    void mulai(std::function<void(PelariImpor&)> f) {
        k.mulai = std::move(f);
        KaitImpor::pasang(k);
    }
    void detak(std::function<void(FormImport&)> f) {
        k.detak = std::move(f);
        KaitImpor::pasang(k);
    }
    void baca(std::function<void(const std::atomic<bool>&)> f) {
        k.baca = std::move(f);
        KaitImpor::pasang(k);
    }
};

// A regions sheet of `n` new rows (a header first): enough, from
// kBarisTambahMassal on, to make the lookup indexes again after the writes.
std::vector<QStringList> barisWilayah(int n) {
    std::vector<QStringList> b{{"Kode", "Nama"}};
    for (int i = 1; i <= n; ++i) b.push_back({QStringLiteral("W%1").arg(i), QStringLiteral("Nama %1").arg(i)});
    return b;
}

}  // namespace

// The import ends while a tick of its progress holds the window: the worker
// is let go and waited for inside the tick, so that its end runs inside the
// dialog's setValue (which runs the window's events). Nothing is deleted
// under it: the dialog's setValue goes on (under AddressSanitizer, a use of
// freed memory fails the test), the end is told once, and the dialog goes
// afterwards.
TEST_F(ImportLayar, TheImportsEndInsideAProgressTickDeletesNothingInUse) {
    Kait kait;
    auto f = bukaWilayah({{"Kode", "Nama"}, {"W1", "Satu"}, {"W2", "Dua"}});
    kait.mulai([](PelariImpor& p) { p.setJeda(PelariImpor::Fase::Memeriksa); });
    int ditahan = 0, selesai = 0, selesaiDalamDetak = 0;
    bool dalamDetak = false;
    QObject::connect(f.get(), &FormImport::imporSelesai, [&] {
        ++selesai;
        if (dalamDetak) ++selesaiDalamDetak;
    });
    kait.detak([&](FormImport& form) {
        auto* d = form.findChild<QProgressDialog*>(QStringLiteral("progresImport"));
        if (ditahan || !d || !d->isVisible() || !form.pelari()) return;
        ++ditahan;
        ASSERT_TRUE(form.pelari()->tungguJeda());
        form.pelari()->lanjutkan();
        form.pelari()->tunggu();
        // The tick goes on to set the bar's value with the end queued.
        dalamDetak = true;
        QTimer::singleShot(0, [&] { dalamDetak = false; });
    });
    tekanProses(*f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return selesai > 0 && !dalamDetak; }, 30000));
    EXPECT_EQ(ditahan, 1);
    EXPECT_EQ(selesai, 1);
    EXPECT_EQ(selesaiDalamDetak, 1);
    ASSERT_TRUE(statusImport(pesan));
    EXPECT_EQ(statusImport(pesan)->teks, kSelesai);
    EXPECT_FALSE(f->mengimpor());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f->findChild<QProgressDialog*>(QStringLiteral("progresImport")); }, 30000));
    EXPECT_EQ(isi("SELECT Kode || ':' || Nama FROM MasterWilayah ORDER BY Kode"), "W1:Satu|W2:Dua");
}

// The program ends (the screen destroyed) in each phase of an import: the
// import stops and the file is as before, or wholly imported once the
// commit has begun; no transaction is left open in it.
TEST_F(ImportLayar, TheProgramEndingInAnyPhaseLeavesTheFileWhole) {
    Kait kait;
    const int n = kBarisTambahMassal + 1000;
    const QString path = buku("banyak.xlsx", barisWilayah(n));
    const struct {
        PelariImpor::Fase fase;
        int tersimpan;
    } kasus[] = {{PelariImpor::Fase::Membuka, 0},
                 {PelariImpor::Fase::Memeriksa, 0},
                 {PelariImpor::Fase::Menulis, 0},
                 {PelariImpor::Fase::MembuatIndeks, 0},
                 {PelariImpor::Fase::Menyimpan, n}};
    for (const auto& k : kasus) {
        SCOPED_TRACE(static_cast<int>(k.fase));
        ASSERT_TRUE(db.conn()->exec("DELETE FROM MasterWilayah"));
        auto f = buka(LayarImportWilayah());
        pilihFile(*f, path);
        pilihLembar(*f, "Data");
        kait.mulai([&](PelariImpor& p) { p.setJeda(k.fase); });
        tekanProses(*f);
        ASSERT_TRUE(f->mengimpor());
        ASSERT_TRUE(f->pelari()->tungguJeda());
        f.reset();
        EXPECT_EQ(statusImport(pesan), nullptr);
        EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), QString::number(k.tersimpan));
        EXPECT_FALSE(QFile::exists(db.path + "-journal"));
    }
}

// Batal while the lookup indexes are made again after a large add: the
// CREATE INDEX running when it comes is ended, nothing is written, and the
// screen says the import was stopped.
TEST_F(ImportLayar, BatalDuringTheIndexRebuildEndsIt) {
    Kait kait;
    auto f = bukaWilayah(barisWilayah(kBarisTambahMassal + 1000));
    kait.mulai([](PelariImpor& p) { p.setJeda(PelariImpor::Fase::MembuatIndeks); });
    QPointer<PelariImpor> pelari;
    tekanProses(*f);
    pelari = f->pelari();
    ASSERT_TRUE(pelari);
    ASSERT_TRUE(pelari->tungguJeda());
    auto* d = f->findChild<QProgressDialog*>(QStringLiteral("progresImport"));
    ASSERT_TRUE(d);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 30000));
    auto* batal = d->findChild<QPushButton*>();
    ASSERT_TRUE(batal);
    bool dihentikan = false;
    QObject::connect(pelari, &PelariImpor::berakhir, [&] { dihentikan = pelari->langkahDihentikan(); });
    QTest::mouseClick(batal, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusImport(pesan) != nullptr; }, 30000));
    EXPECT_TRUE(dihentikan);
    ASSERT_TRUE(statusImport(pesan));
    EXPECT_EQ(statusImport(pesan)->teks, "Import dibatalkan: tidak ada data yang disimpan.");
    EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), "0");
}

// Batal keeps the import's dialog shown, saying so, until the import has
// ended: the window stays taken while the rollback runs. The screen hears
// of the end from the event loop, so right after the click the import is
// still running as far as it knows.
TEST_F(ImportLayar, BatalKeepsTheDialogShownUntilTheImportEnds) {
    Kait kait;
    auto f = bukaWilayah({{"Kode", "Nama"}, {"W1", "Satu"}});
    kait.mulai([](PelariImpor& p) { p.setJeda(PelariImpor::Fase::Memeriksa); });
    tekanProses(*f);
    ASSERT_TRUE(f->pelari());
    ASSERT_TRUE(f->pelari()->tungguJeda());
    QPointer<QProgressDialog> d = f->findChild<QProgressDialog*>(QStringLiteral("progresImport"));
    ASSERT_TRUE(d);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 30000));
    const QString membatalkan = QStringLiteral("Membatalkan import ...");
    int tampak = 0, hilang = 0;  // ticks after Batal, until the end
    kait.detak([&](FormImport& form) {
        if (!d || !form.pelari() || !form.pelari()->dibatalkan()) return;
        ++(d->isVisible() && d->labelText() == membatalkan ? tampak : hilang);
    });
    QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_TRUE(f->mengimpor());
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->labelText(), membatalkan);
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusImport(pesan) != nullptr; }, 30000));
    EXPECT_EQ(hilang, 0);
    ASSERT_TRUE(statusImport(pesan));
    EXPECT_EQ(statusImport(pesan)->teks, "Import dibatalkan: tidak ada data yang disimpan.");
    EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), "0");
}

// A close of the import's dialog from its title bar is Batal: the dialog
// stays shown, saying so, and keeps the window taken until the import has
// ended. Closed by a close event sent to it, and by its window's close, the
// way the window manager's comes. The screen hears of the end only from the
// event loop: right after the close the import still runs as far as it
// knows, and every tick until the end finds the dialog shown.
TEST_F(ImportLayar, ClosingTheImportsDialogIsBatalAndKeepsItShownUntilTheEnd) {
    Kait kait;
    auto f = bukaWilayah({{"Kode", "Nama"}, {"W1", "Satu"}});
    const struct {
        const char* nama;
        void (*tutup)(QProgressDialog&);
    } kasus[] = {{"close event", [](QProgressDialog& d) { d.close(); }},
                 {"window's close", [](QProgressDialog& d) { d.windowHandle()->close(); }}};
    const QString membatalkan = QStringLiteral("Membatalkan import ...");
    for (const auto& k : kasus) {
        SCOPED_TRACE(k.nama);
        kait.mulai([](PelariImpor& p) { p.setJeda(PelariImpor::Fase::Memeriksa); });
        tekanProses(*f);
        ASSERT_TRUE(f->pelari());
        ASSERT_TRUE(f->pelari()->tungguJeda());
        QPointer<QProgressDialog> d = f->findChild<QProgressDialog*>(QStringLiteral("progresImport"));
        ASSERT_TRUE(d);
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 30000));
        ASSERT_TRUE(d->windowHandle());
        int tampak = 0, hilang = 0;  // ticks after Batal, until the end
        kait.detak([&](FormImport& form) {
            if (!d || !form.pelari() || !form.pelari()->dibatalkan()) return;
            const bool ditahan = d->isVisible() && d->labelText() == membatalkan && QApplication::activeModalWidget() == d;
            ++(ditahan ? tampak : hilang);
        });
        k.tutup(*d);
        ASSERT_TRUE(f->pelari());
        EXPECT_TRUE(f->pelari()->dibatalkan());
        EXPECT_TRUE(f->mengimpor());
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->labelText(), membatalkan);
        EXPECT_EQ(QApplication::activeModalWidget(), d.data());
        EXPECT_TRUE(QTest::qWaitFor([&] { return statusImport(pesan) != nullptr; }, 30000));
        kait.detak({});
        EXPECT_EQ(hilang, 0);
        ASSERT_TRUE(statusImport(pesan));
        EXPECT_EQ(statusImport(pesan)->teks, "Import dibatalkan: tidak ada data yang disimpan.");
        EXPECT_FALSE(f->mengimpor());
        EXPECT_EQ(isi("SELECT count(*) FROM MasterWilayah"), "0");
    }
}

namespace {

// Where a process of its own calls exit() (the display gone): the reading
// of the sheet, or a phase of the import; the rows of its sheet (a bulk
// add, for the indexes to be made again; else enough for the checking to
// go on after the first thousand); and whether the worker, stopped at the
// phase, is let go on before exit() (with the next stop set as it goes, so
// that a slow test thread cannot let it reach the commit), or is held there
// (inside the running statement that makes an index again).
const struct {
    const char* nama;
    PelariImpor::Fase fase;  // Menunggu: the reading
    int baris;
    bool dilepas;
    std::optional<PelariImpor::Fase> berikut;
} kFaseAkhir[] = {{"baca", PelariImpor::Fase::Menunggu, 1500, false, std::nullopt},
                  {"Memeriksa", PelariImpor::Fase::Memeriksa, 10000, true, PelariImpor::Fase::Menulis},
                  {"Menulis", PelariImpor::Fase::Menulis, kBarisTambahMassal + 1, true, PelariImpor::Fase::MembuatIndeks},
                  {"MembuatIndeks", PelariImpor::Fase::MembuatIndeks, kBarisTambahMassal + 1, false, std::nullopt},
                  {"Menyimpan", PelariImpor::Fase::Menyimpan, 1500, true, std::nullopt}};

// A bills sheet of `n` rows whose two date cells are all distinct (payment
// dates with a time of day, as a real export has them).
std::vector<QStringList> barisTanggal(int n) {
    std::vector<QStringList> baris{{AnggotaTagihan().kolomLembar().first(), "TanggalMeter", "TanggalPembayaran"}};
    const QDateTime awal(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < n; ++i)
        baris.push_back({QStringLiteral("F%1").arg(i), awal.addSecs(i * 61).toString("yyyy-MM-dd HH:mm:ss"),
                         awal.addSecs(i * 67).toString("M/d/yyyy h:mm:ss AP")});
    return baris;
}

}  // namespace

// One process of ImportAkhir.ExitInEveryPhaseEndsCleanly (below), which runs it with
// the phase, the program folder, the file and the workbook in its
// environment: the bills screen reads the workbook and imports it, and
// exit(3) is called from the interface thread once the work stands in the
// phase, while it goes on there. Skipped when run on its own.
TEST(ImportAkhirAnak, ExitInAPhase) {
    const QByteArray fase = qgetenv("VANDREL_ANAK_FASE");
    if (fase.isEmpty()) GTEST_SKIP() << "a process of ImportAkhir.ExitInEveryPhaseEndsCleanly";
    AppPaths::setOverride(qEnvironmentVariable("VANDREL_ANAK_HOME"));
    G::LokasiDatabase = qEnvironmentVariable("VANDREL_ANAK_DB");
    ASSERT_TRUE(Koneksi());
    test::ScriptedPesan pesan;
    test::ScriptedFileDialog dialog;
    Kait kait;
    FormImport f(LayarImportTagihan());
    f.show();
    dialog.jawab(qEnvironmentVariable("VANDREL_ANAK_XLSX"));
    QTest::mouseClick(f.CmdCari, Qt::LeftButton);
    if (fase == "baca") {
        // Told from the reading's thread as it reads; exit() then comes
        // from the screen's loop while the reading goes on.
        kait.baca([sekali = std::make_shared<std::atomic<bool>>(false)](const std::atomic<bool>&) {
            if (!sekali->exchange(true))
                QMetaObject::invokeMethod(qApp, [] { std::exit(3); }, Qt::QueuedConnection);
        });
    }
    const int i = f.cmbSheets->findText(QStringLiteral("Data"));
    ASSERT_GE(i, 0);
    f.cmbSheets->setCurrentIndex(i);
    emit f.cmbSheets->activated(i);
    ASSERT_NE(fase, "baca") << "the reading ended before exit()";
    const auto* jenis = std::find_if(std::begin(kFaseAkhir), std::end(kFaseAkhir), [&](const auto& k) { return fase == k.nama; });
    ASSERT_NE(jenis, std::end(kFaseAkhir));
    const PelariImpor::Fase jeda = jenis->fase;
    kait.mulai([jeda](PelariImpor& p) { p.setJeda(jeda); });
    pesan.jawab(PesanJawab::Yes);
    QTest::mouseClick(f.CmdProses, Qt::LeftButton);
    PelariImpor* p = f.pelari();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->tungguJeda());
    if (jenis->dilepas) p->lanjutkan(jenis->berikut);
    // Checking: a thousand rows checked (every date pattern in use), and
    // more to go.
    while (jeda == PelariImpor::Fase::Memeriksa && p->fase() == jeda && p->progres().selesai < 1000)
        std::this_thread::yield();
    std::exit(3);
}

// exit() during each part of an import of bills whose date cells are all
// distinct (reading the sheet, checking, writing, making the indexes again,
// the commit), twenty times each, each in a process of its own (a few at
// once, each on a copy of the file): every process ends with the code
// exit() gave (no crash, no hang: the cap is one only a hang reaches),
// leaves no transaction open in its file, and the file is whole with every
// row (the commit had begun) or none. One test per part, so that each
// stays well within a test's time on a busy machine.
struct ImportAkhir : ImportLayar, ::testing::WithParamInterface<int> {};

TEST_P(ImportAkhir, ExitInEveryPhaseEndsCleanly) {
    constexpr int kSekaligus = 4;
    const auto sandi = BacaKunciDatabase(KunciPercobaan(1, db.path));
    ASSERT_TRUE(sandi);
    QStringList file;
    for (int j = 0; j < kSekaligus; ++j) {
        file << db.home.file(QStringLiteral("salinan%1.accdb").arg(j));
        ASSERT_TRUE(QFile::copy(db.path, file.back()));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VANDREL_ANAK_HOME", db.home.path());
    {
        const auto& k = kFaseAkhir[GetParam()];
        const int n = k.fase == PelariImpor::Fase::Menyimpan ? k.baris : 0;  // rows kept
        env.insert("VANDREL_ANAK_FASE", k.nama);
        env.insert("VANDREL_ANAK_XLSX", buku(QStringLiteral("tagihan%1.xlsx").arg(k.baris), barisTanggal(k.baris)));
        for (int kali = 0; kali < 20; kali += kSekaligus) {
            std::vector<std::unique_ptr<QProcess>> anak;
            for (const QString& f : file) {
                env.insert("VANDREL_ANAK_DB", f);
                anak.push_back(std::make_unique<QProcess>());
                anak.back()->setProcessEnvironment(env);
                anak.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                anak.back()->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ImportAkhirAnak.ExitInAPhase"});
            }
            for (int j = 0; j < kSekaligus; ++j) {
                SCOPED_TRACE(std::string(k.nama) + " #" + std::to_string(kali + j));
                QProcess& a = *anak[static_cast<std::size_t>(j)];
                const bool selesai = a.waitForFinished(60000);
                if (!selesai) a.kill(), a.waitForFinished(60000);
                EXPECT_TRUE(selesai) << "hung";
                EXPECT_EQ(a.exitStatus(), QProcess::NormalExit) << "crashed";
                EXPECT_EQ(a.exitCode(), 3) << a.readAllStandardOutput().toStdString();
                EXPECT_FALSE(QFile::exists(file[j] + "-journal"));
                db::Conn c;
                ASSERT_TRUE(c.buka(file[j], *sandi)) << c.error().toStdString();
                EXPECT_EQ(c.scalar("PRAGMA integrity_check").value_or(QVariant()).toString(), "ok");
                EXPECT_EQ(c.scalar("SELECT count(*) FROM MasterTagihan").value_or(-1).toInt(), n);
                ASSERT_TRUE(c.exec("DELETE FROM MasterTagihan"));
            }
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bagian, ImportAkhir, ::testing::Range(0, static_cast<int>(std::size(kFaseAkhir))),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kFaseAkhir[i.param].nama); });

// The program told to end while a sheet is read (its event loops told to
// quit, the reading's nested one among them): the reading is stopped
// before the screen waits for it, and the preview stays as it was.
TEST_F(ImportLayar, TheProgramEndingWhileASheetIsReadStopsTheReading) {
    Kait kait;
    // The program is told to end, and goes on for the next tests: the main
    // loop run once more forgets that every loop is to quit.
    struct LanjutSesudahnya {
        ~LanjutSesudahnya() {
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
    } lanjut;
    auto f = buka(LayarImportWilayah());
    pilihFile(*f, buku("baca.xlsx", barisWilayah(3000)));
    std::atomic<bool> membaca{false}, dilepas{false};
    kait.baca([&](const std::atomic<bool>& batal) {
        if (membaca.exchange(true)) return;
        // Held until the reading is told to stop; the bound only ends a
        // failing test.
        QDeadlineTimer batas(60000);
        while (!batal.load() && !batas.hasExpired()) QThread::msleep(1);
        dilepas = batal.load();
    });
    QTimer akhir;
    QObject::connect(&akhir, &QTimer::timeout, [&] {
        if (membaca.load()) QCoreApplication::exit(0);
    });
    akhir.start(5);
    pilihLembar(*f, "Data");
    akhir.stop();
    EXPECT_TRUE(membaca.load());
    EXPECT_TRUE(dilepas.load());
    EXPECT_EQ(f->pratinjau().rowCount(), 0);
    EXPECT_FALSE(f->mengimpor());
}

// The program's end the instant after a sheet's reading starts, again and
// again: from the screen's loop right after the start, and a millisecond
// after it. It never hangs (not even while the reading's new thread is still
// being marked as the reading's), and the reading, held at its first rows
// until it is told to stop, ends stopped before the end returns: the
// preview stays as it was.
TEST_F(ImportLayar, TheEndRightAfterAReadingStartsStopsIt) {
    Kait kait;
    auto f = buka(LayarImportWilayah());
    pilihFile(*f, buku("baca.xlsx", barisWilayah(300)));
    std::atomic<int> ditahan{0}, dilepas{0};
    kait.baca([&](const std::atomic<bool>& batal) {
        // Held at its first rows until the stop; the bound only ends a
        // failing test.
        ++ditahan;
        QDeadlineTimer batas(test::kBatasTungguMs);
        while (!batal.load() && !batas.hasExpired()) std::this_thread::yield();
        if (batal.load()) ++dilepas;
    });
    for (const int ms : {0, 1}) {
        SCOPED_TRACE(ms);
        for (int i = 0; i < 200; ++i) {
            ditahan = dilepas = 0;
            int berakhir = 0;
            QTimer::singleShot(ms, [&] {
                const test::BatasHang batas("the end right after a reading's start");
                akhir::hentikanSemua();
                ++berakhir;
            });
            pilihLembar(*f, "Data");
            ASSERT_EQ(berakhir, 1) << "#" << i;
            // Stopped at its first rows at the latest.
            ASSERT_LE(ditahan.load(), 1) << "#" << i;
            ASSERT_EQ(dilepas.load(), ditahan.load()) << "#" << i;
            ASSERT_EQ(f->pratinjau().rowCount(), 0) << "#" << i;
            ASSERT_EQ(f->cmbSheets->currentIndex(), -1) << "#" << i;
            ASSERT_TRUE(G::KoneksiExcel) << "#" << i;
        }
    }
    EXPECT_TRUE(pesan.shown().empty());
}

// A close of the reading's dialog from its title bar is its Batal: the
// reading is told to stop, and the dialog stays shown, saying so, until the
// reading has ended (held here until the test lets it go). Closed by a close
// event sent to it, and by its window's close, the way the window manager's
// comes. The preview stays as it was.
TEST_F(ImportLayar, ClosingTheReadingsDialogIsBatalAndKeepsItShownUntilTheEnd) {
    Kait kait;
    auto f = buka(LayarImportWilayah());
    pilihFile(*f, buku("baca.xlsx", barisWilayah(3000)));
    const struct {
        const char* nama;
        void (*tutup)(QProgressDialog&);
    } kasus[] = {{"close event", [](QProgressDialog& d) { d.close(); }},
                 {"window's close", [](QProgressDialog& d) { d.windowHandle()->close(); }}};
    for (const auto& k : kasus) {
        SCOPED_TRACE(k.nama);
        std::atomic<bool> membaca{false}, melihatBatal{false}, lepas{false};
        kait.baca([&](const std::atomic<bool>& batal) {
            if (membaca.exchange(true)) return;
            // Held until told to stop, then until the test lets it go; the
            // bound only ends a failing test.
            QDeadlineTimer batas(test::kBatasTungguMs);
            while (!batal.load() && !batas.hasExpired()) std::this_thread::yield();
            melihatBatal = batal.load();
            while (!lepas.load() && !batas.hasExpired()) std::this_thread::yield();
        });
        bool ditutup = false;
        QTimer tutup;
        QObject::connect(&tutup, &QTimer::timeout, [&] {
            auto* d = f->findChild<QProgressDialog*>(QStringLiteral("progresBaca"));
            if (ditutup || !membaca.load() || !d || !d->isVisible() || !d->windowHandle()) return;
            ditutup = true;
            k.tutup(*d);
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(test::Tunggu([&] { return melihatBatal.load(); }, "the reading told to stop"));
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->labelText().toStdString(), "Membatalkan pembacaan ...");
            EXPECT_EQ(QApplication::activeModalWidget(), d);
            lepas = true;
        });
        tutup.start(20);
        pilihLembar(*f, "Data");
        tutup.stop();
        lepas = true;
        EXPECT_TRUE(ditutup);
        EXPECT_TRUE(melihatBatal.load());
        EXPECT_EQ(f->findChild<QProgressDialog*>(QStringLiteral("progresBaca")), nullptr);
        EXPECT_EQ(f->pratinjau().rowCount(), 0);
        EXPECT_EQ(f->cmbSheets->currentIndex(), -1);
        EXPECT_TRUE(pesan.shown().empty());
    }
}

// The regions screen used from its opening to PROSES while another copy
// keeps the file locked longer than the old wait, its reconnect opening the
// file anew (the connection held is not the one it opened last): the window
// answers throughout, the preview keeps the sheet's rows and nothing is said
// but the question; once the lock goes the import writes the sheet once.
TEST_F(ImportLayar, AnImportUnderAnotherCopysLockWritesTheSheetOnceTheLockGoes) {
    ASSERT_TRUE(db.conn()->exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W1', 'Lama')"));
    const QString path = buku("w.xlsx", {{"Kode", "Nama"}, {"W1", "Baru"}, {"W2", "Dua"}});
    const QString sandi = BacaKunciDatabase(KunciPercobaan(1, db.path)).value_or(QString());
    // The screen opened once before: what the process's first screen sets
    // up (its styles and faces) is not what the gaps below measure.
    buka(LayarImportWilayah()).reset();
    G::Conn = std::make_shared<db::Conn>();
    ASSERT_TRUE(G::Conn->buka(db.path, sandi)) << G::Conn->error().toStdString();
    test::TungguKunciUji tunggu(test::kBatasTungguUjiMs);
    test::TahanKunci kunci(db.path, sandi);
    ASSERT_TRUE(kunci.ok()) << kunci.error().toStdString();
    pesan.clear();
    pesan.jawab(PesanJawab::Yes);
    std::unique_ptr<FormImport> f;
    bool dilepas = false, tetap = true;
    QStringList terucap;
    test::CelahLoop celah([&] {
        if (dilepas) return;
        if (f && f->pratinjau().rowCount() > 0)
            tetap = tetap && sel(f->pratinjau(), 1) == QStringList({"2", "W2", "Dua"});
        for (const auto& m : pesan.shown())
            if (m.judul != QStringLiteral("Konfirmasi")) terucap << m.teks;
        if (celah.lamaMs() < test::kTahanKunciMs) return;
        kunci.lepas();
        celah.lewati();  // the test's own wait for the other connection
        dilepas = true;
    });
    f = buka(LayarImportWilayah());
    pilihFile(*f, path);
    f->cmbSheets->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->cmbSheets, Qt::Key_Down);
    ASSERT_EQ(f->pratinjau().rowCount(), 2);
    QTest::mouseClick(f->CmdProses, Qt::LeftButton);
    ASSERT_TRUE(test::Tunggu([&] { return statusImport(pesan) != nullptr; }, "the import's status"));
    EXPECT_TRUE(dilepas);
    EXPECT_TRUE(tetap);
    EXPECT_TRUE(terucap.isEmpty()) << terucap.join('|').toStdString();
    EXPECT_LT(celah.terbesarMs(), test::CelahLoop::kBatasMs);
    EXPECT_EQ(statusImport(pesan)->teks, kSelesai);
    EXPECT_EQ(isi("SELECT Kode || ':' || Nama FROM MasterWilayah ORDER BY Kode"), "W1:Baru|W2:Dua");
}
