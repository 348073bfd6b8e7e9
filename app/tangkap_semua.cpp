// Pictures of every screen, for looking at them: a starter database with a
// few rows in a temporary program folder, the real start-up, then each
// screen of the ribbon opened in turn and saved.
//
//   QT_QPA_PLATFORM=offscreen vandrel_tangkap OUT_FOLDER
//
// writes utama.png, one picture per screen (and its entry form), the
// settings screen's own windows (pengguna.png, instansi.png, hapusdata.png),
// the registers and windows the ribbon loop does not reach (bills and
// payments registers with their edit forms, CcMeterInput, the import screens,
// the pickers and code editors), login.png (one user) and lokasi.png (no
// database.ini).
//
//   xvfb-run -a -s "-screen 0 1366x768x24" vandrel_tangkap --layar OUT.png
//
// runs the program on a display and saves the whole screen after three
// seconds.
#include "billing/ccmeterinput.h"
#include "controls/layar/kitlayar.h"
#include "controls/layar/pascaption.h"
#include "billing/ccmeterinputadd.h"
#include "import/formimport.h"
#include "masters/customers/adinputpelanggan.h"
#include "payment/ccpembayarantagihan.h"
#include "payment/ccpembayarantagihaninput.h"
#include "payment/ccpembayarantagihankategori.h"
#include "platform/jam.h"
#include "core/global.h"
#include "core/sandi.h"
#include "core/startup.h"
#include "layar.h"
#include "platform/cetak.h"
#include "masters/families/formdaftar.h"
#include "payment/cctagihanbayar.h"
#include "platform/apppaths.h"
#include "shell/admin/aauserinput.h"
#include "shell/admin/ffdbhapus.h"
#include "shell/admin/ffpengaturan.h"
#include "shell/admin/ffpengaturanheader.h"
#include "shell/daftarlayar.h"
#include "shell/frmlogin.h"
#include "shell/frmlokasidatabase.h"
#include "shell/frmutama.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {
void tunggu(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The text of a box wider than the field it is shown in.
void periksaTeksKotak(QWidget* kotak, const QString& teks) {
    auto* baris = kotak->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!baris || teks.isEmpty()) return;
    const int tw = baris->fontMetrics().horizontalAdvance(teks);
    if (tw > baris->width())
        std::printf("  box %s \"%s\" %d/%d\n", qPrintable(kotak->objectName()), qPrintable(teks), tw,
                    baris->width());
}

// The entries of a drop-down box that its opened list cuts.
void periksaDaftar(QComboBox* kotak) {
    if (kotak->isEditable()) periksaTeksKotak(kotak, kotak->currentText());
    // A box may fill its list when the focus comes in.
    kotak->setFocus(Qt::TabFocusReason);
    kotak->showPopup();
    QAbstractItemView* v = kotak->view();
    const int n = std::min(kotak->count(), 200);
    for (int i = 0; i < n; ++i) {
        const QString teks = kotak->itemText(i);
        const int tw = v->fontMetrics().horizontalAdvance(teks);
        const int ruang = v->visualRect(kotak->model()->index(i, kotak->modelColumn())).width() - 8;
        if (tw > ruang && !teks.trimmed().isEmpty())
            std::printf("  entry %s \"%s\" %d/%d\n", qPrintable(kotak->objectName()), qPrintable(teks), tw, ruang);
    }
    kotak->hidePopup();
}

// Lists the captions of the picture that do not fit their box: "cut" when
// they are clipped, "short" when drawn cut short with "…" (tooltip whole),
// "edge" when only a glyph's blank edge passes the box, "low" when a label is
// lower than its font; "entry" for a drop-down entry its opened list cuts,
// "box" for the text of a date or text box wider than its field, "over" for
// two shown labels with text that lie on each other, "band" for a control
// that lies under a captioned panel's caption band.
void periksaCaption(QWidget* w) {
    std::vector<QLabel*> label;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->window() != w || !c->isVisibleTo(w)) {
            if (c->window() == w && !CaptionPenuh(c).isEmpty() && !CaptionMuat(c))
                std::printf("  cut (hidden) %s \"%s\"\n", qPrintable(c->objectName()), qPrintable(CaptionPenuh(c)));
            continue;
        }
        if (auto* kotak = qobject_cast<QComboBox*>(c)) periksaDaftar(kotak);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(c)) periksaTeksKotak(spin, spin->text());
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->text().trimmed().isEmpty()) label.push_back(l);
        const QString penuh = CaptionPenuh(c);
        if (penuh.isEmpty()) continue;
        const int tw = c->fontMetrics().horizontalAdvance(penuh);
        if (!CaptionMuat(c)) {
            const bool pendek = CaptionTampil(c) != penuh && c->toolTip() == penuh;
            std::printf("  %s %s \"%s\" %d/%d\n", pendek ? "short" : "cut", qPrintable(c->objectName()),
                        qPrintable(penuh), tw, c->width());
        } else if (qobject_cast<QLabel*>(c) && tw > c->width()) {
            std::printf("  edge %s \"%s\" %d/%d\n", qPrintable(c->objectName()), qPrintable(penuh), tw,
                        c->width());
        }
        if (auto* l = qobject_cast<QLabel*>(c); l && l->text().contains(QLatin1Char('\n')) &&
            l->fontMetrics().boundingRect(l->contentsRect(), int(l->alignment()), l->text()).height() >
                l->contentsRect().height())
            std::printf("  low %s \"%s\"\n", qPrintable(c->objectName()), qPrintable(l->text()));
        if (qobject_cast<QLabel*>(c) && c->fontMetrics().height() > c->contentsRect().height())
            std::printf("  low %s \"%s\" %d/%d\n", qPrintable(c->objectName()), qPrintable(penuh),
                        c->fontMetrics().height(), c->height());
    }
    for (const QString& b : KontrolDiBawahPita(w)) std::printf("  band %s\n", qPrintable(b));
    // Where each label draws its text, in the window.
    auto tinta = [w](QLabel* l) {
        const QFontMetrics fm = l->fontMetrics();
        QRect r = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                      QSize(fm.horizontalAdvance(l->text()), fm.height()), l->contentsRect());
        r = r.intersected(l->rect());
        return QRect(l->mapTo(w, r.topLeft()), r.size());
    };
    for (std::size_t i = 0; i < label.size(); ++i)
        for (std::size_t j = i + 1; j < label.size(); ++j)
            if (label[i]->parentWidget() == label[j]->parentWidget())
                if (tinta(label[i]).intersects(tinta(label[j])))
                    std::printf("  over %s \"%s\" / %s \"%s\"\n", qPrintable(label[i]->objectName()),
                                qPrintable(label[i]->text()), qPrintable(label[j]->objectName()),
                                qPrintable(label[j]->text()));
}

void simpan(QWidget* w, const QString& path) {
    const bool ok = w && w->grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    if (ok) periksaCaption(w);
}

// Writes a sample row; one that cannot be written leaves its screens
// without it, which the error stream says with the reason.
void tulisContoh(const QString& sql, const QVariantList& nilai = {}) {
    if (!G::Conn->exec(sql, nilai))
        std::fprintf(stderr, "contoh tidak dapat ditulis: %s\n", qPrintable(G::Conn->error()));
}

void isiContoh() {
    tulisContoh("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W01','Kebon Jeruk'),"
           "('W02','Tanjung Duren'),('W03','Palmerah')");
    tulisContoh("INSERT INTO MasterGolongan (Kode, Nama, Meter1, Harga1, Meter2, Harga2, Meter3,"
           " Harga3, Meter4, Harga4, Meter5, Harga5, Beban, Denda, Sumbangan) VALUES"
           " ('G1','Rumah Tangga A','10','2500','20','3500','30','4500','40','5500','~','6500',"
           "'5000','10000','2000'),"
           " ('G2','Niaga Kecil','10','4000','20','5000','30','6000','40','7000','~','8000',"
           "'7500','15000','2500')");
    tulisContoh("INSERT INTO MasterPelanggan (Kode, Nama, Alamat, Telpon, Wilayah, WilayahNama,"
           " Golongan, GolonganNama, Meter) VALUES"
           " ('PLG0001','Budi Santoso','Jl. Kenanga 12','0812-555-010','W01','Kebon Jeruk','G1',"
           "'Rumah Tangga A','1250'),"
           " ('PLG0002','Siti Rahma','Jl. Melati 3' || char(13, 10) || 'RT 02/RW 01','0813-555-220',"
           "'W02','Tanjung Duren','G2',"
           "'Niaga Kecil','870')");
}
// Saves every visible window but the main one as NAMA.png (the first) and
// NAMA_2.png, ..., then closes them (only closes them without a name).
void simpanJendela(FrmUtama* u, const QString& keluar, const QString& nama = {}) {
    int n = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!nama.isEmpty() && top->isVisible() && top != u && top->window() == top)
            simpan(top, QDir(keluar).filePath(nama + (n++ ? QStringLiteral("_%1").arg(n) : QString()) +
                                              QStringLiteral(".png")));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != u) top->close();
    tunggu(100);
}

// The screens the ribbon loop above does not reach: the bills and payments
// registers with their edit forms, the three-level meter entry, the import
// screens, the customer entry's code picker, the payment screen's picker and
// the payments' one-column editor.
void tangkapLainnya(FrmUtama* u, const QString& keluar) {
    const QString hariIni = Jam::hariIni().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    tulisContoh("INSERT INTO PembayaranTagihan (MasterPelangganKode, MasterPelangganNama, Faktur, Tanggal,"
                  " TagihanKode, TagihanBulan, TotalRekening, TotalTagihan, Pembayaran, Kembali) VALUES"
                  " ('PLG0001', 'Budi Santoso', 'PEM-0001', ?, '202401PLG0001', 'Januari', '57500',"
                  " '57500', '60000', '2500')",
                  {hariIni});
    for (const char* nama : {"CcMasterTagihan", "CcPembayaranTagihan"}) {
        auto* daftar = qobject_cast<masters::FormDaftar*>(DaftarLayar::buka(nama));
        tunggu(600);
        if (daftar) daftar->tampilInformasi(QStringLiteral("Sukses update data"));
        simpan(u, QDir(keluar).filePath(QString(nama) + ".png"));
        if (!daftar) continue;
        daftar->LV1->selectRow(0);
        daftar->FormIndukEdit();
        tunggu(600);
        simpanJendela(u, keluar, QString(nama) + "_isian");
        DaftarLayar::tutup(daftar);
        tunggu(100);
    }
    DaftarLayar::buka("CcMeterInput");
    tunggu(400);
    simpanJendela(u, keluar, QStringLiteral("CcMeterInput"));
    for (const import::LayarImport* l : import::SemuaLayarImport()) {
        QWidget* w = DaftarLayar::buka(l->nama);
        tunggu(300);
        simpan(u, QDir(keluar).filePath(l->nama + ".png"));
        if (w) DaftarLayar::tutup(w);
        tunggu(100);
    }
    if (auto* daftar = qobject_cast<masters::FormDaftar*>(DaftarLayar::buka("AdMasterPelanggan"))) {
        tunggu(600);
        daftar->LV1->selectRow(0);
        daftar->Tambah();
        tunggu(300);
        if (auto* isian = qobject_cast<pelanggan::AdMasterPelangganInput*>(daftar->isian())) {
            isian->bukaKategoriWilayah();
            tunggu(300);
            simpan(isian->kategori(), QDir(keluar).filePath("AdMasterPelangganKategori.png"));
        }
        simpanJendela(u, keluar);
        DaftarLayar::tutup(daftar);
        tunggu(100);
    }
    if (auto* bayar = qobject_cast<payment::CcTagihanBayar*>(DaftarLayar::buka("CcTagihanBayar"))) {
        tunggu(300);
        bayar->BukaPemilih();
        tunggu(300);
        simpan(bayar->pemilih(), QDir(keluar).filePath("CcTagihanBayarPelanggan.png"));
        simpanJendela(u, keluar);
    }
    auto* editor = new payment::CcPembayaranTagihanKategori(u);
    editor->tampilkan();
    tunggu(300);
    simpan(editor, QDir(keluar).filePath("CcPembayaranTagihanKategori.png"));
    delete editor;
    tunggu(100);
}
}  // namespace

bool siapkanDatabase(const QTemporaryDir& tmp) {
    const QString db = tmp.filePath("vandrel.db");
    QString e;
    if (!BuatDatabaseBaru(db, &e)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(e));
        return false;
    }
    QFile ini(QDir(tmp.path()).filePath("database.ini"));
    if (!ini.open(QIODevice::WriteOnly)) return false;
    ini.write(db.toUtf8() + "\r\n");
    return true;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vandrel::cetak::pasangFontPengganti();  // the faces the screens and receipts name
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir tmp;
    AppPaths::setOverride(tmp.path());
    DaftarSemuaLayar();
    if (!siapkanDatabase(tmp)) return 1;

    if (argc > 2 && QByteArray(argv[1]) == "--layar") {
        MulaiProgram();
        isiContoh();
        tunggu(3000);
        QScreen* layar = QGuiApplication::primaryScreen();
        const bool ok = layar && layar->grabWindow(0).save(QString::fromLocal8Bit(argv[2]));
        std::printf("%s %s\n", ok ? "saved" : "FAILED", argv[2]);
        return ok ? 0 : 1;
    }
    const QString keluar = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(keluar);

    MulaiProgram();
    tunggu(300);
    isiContoh();
    FrmUtama* u = FrmUtama::aktif();
    if (!u) return 1;
    u->showNormal();
    u->resize(1366, 740);
    tunggu(300);
    simpan(u, QDir(keluar).filePath("utama.png"));
    const char* layar[] = {"AbMasterWilayah", "AbMasterGolongan", "AdMasterPelanggan",
                           "FfPengaturan", "FfRubahPassword", "CcTagihanBayar"};
    for (const char* nama : layar) {
        QWidget* w = DaftarLayar::buka(nama);
        tunggu(400);
        // A window of its own is taken alone.
        if (auto* daftar = qobject_cast<masters::FormDaftar*>(w))
            daftar->tampilInformasi(QStringLiteral("Sukses tambah data"));
        simpan(w && w->isWindow() ? w : u, QDir(keluar).filePath(QString(nama) + ".png"));
        if (auto* daftar = qobject_cast<masters::FormDaftar*>(w)) {
            daftar->LV1->selectRow(0);
            daftar->Tambah();
            tunggu(600);
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != u && top->window() == top)
                    simpan(top, QDir(keluar).filePath(QString(nama) + "_isian.png"));
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != u) top->close();
            tunggu(100);
        }
        if (auto* bayar = qobject_cast<payment::CcTagihanBayar*>(w)) {
            tulisContoh("INSERT INTO MasterTagihan (Faktur, Kode, PelangganKode, BulanTagihan, Bulan, Tahun,"
                          " Total, Status) VALUES ('202401PLG0001', '202401PLG0001', 'PLG0001', '1/1/2024',"
                          " 'Januari', '2024', '57500', 'Belum Lunas')");
            bayar->TxtPelangganKode->setText("PLG0001");
            bayar->TxtPembayaran->setText("150000");
            tunggu(300);
            simpan(bayar, QDir(keluar).filePath(QString(nama) + "_isian.png"));
        }
        if (auto* hub = qobject_cast<FfPengaturan*>(w)) {
            hub->tambahUser();
            tunggu(300);
            if (AaUserInput* ed = hub->editorUser()) {
                simpan(ed, QDir(keluar).filePath("pengguna.png"));
                ed->close();
            }
            hub->ubahHeader();
            tunggu(300);
            if (FfPengaturanHeader* kop = hub->editorHeader()) {
                simpan(kop, QDir(keluar).filePath("instansi.png"));
                kop->close();
            }
            hub->hapusData();
            tunggu(800);  // the counts come after half a second
            if (FfDbHapus* hapus = hub->jendelaHapus()) {
                simpan(hapus, QDir(keluar).filePath("hapusdata.png"));
                hapus->close();
            }
            tunggu(100);
        }
        if (w) DaftarLayar::tutup(w);
        tunggu(100);
    }
    // The meter entry with a customer and a reading, and its picker.
    if (auto* meter = qobject_cast<billing::CcMeterInputAdd*>(DaftarLayar::buka("CcMeterInputAdd"))) {
        meter->TxtPelangganKode->setText("PLG0002");  // an address of two lines
        meter->TxtMeterBaru->setText("1290");
        tunggu(300);
        simpan(meter, QDir(keluar).filePath("CcMeterInputAdd.png"));
        meter->BukaPemilih();
        tunggu(300);
        simpan(meter->pemilih(), QDir(keluar).filePath("CcMeterInputAddPelanggan.png"));
        if (meter->pemilih()) meter->pemilih()->close();
        tunggu(100);
        meter->close();
        tunggu(100);
    }
    tangkapLainnya(u, keluar);
    delete u;

    // The login, one user.
    tulisContoh("INSERT INTO MasterUser (Kode, Nama, Password) VALUES (?, ?, ?)",
                  {"admin", "Admin", hashPassword("admin")});
    MulaiProgram();
    tunggu(300);
    simpan(FrmLogin::aktif(), QDir(keluar).filePath("login.png"));
    delete FrmLogin::aktif();

    // The database-location screen (no database.ini).
    QFile::remove(QDir(tmp.path()).filePath("database.ini"));
    G::LokasiDatabase.clear();
    MulaiProgram();
    tunggu(300);
    simpan(FrmLokasiDatabase::aktif(), QDir(keluar).filePath("lokasi.png"));
    delete FrmLokasiDatabase::aktif();
    return 0;
}
