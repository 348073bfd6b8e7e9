// Pictures of every screen, for looking at them: a starter database with a
// few rows in a temporary program folder, the real start-up, then each
// screen of the ribbon opened in turn and saved.
//
//   QT_QPA_PLATFORM=offscreen vandrel_tangkap OUT_FOLDER
//
// writes utama.png, one picture per screen (and its entry form), the
// settings screen's own windows (pengguna.png, instansi.png, hapusdata.png),
// login.png (one user) and lokasi.png (no database.ini).
//
//   xvfb-run -a -s "-screen 0 1366x768x24" vandrel_tangkap --layar OUT.png
//
// runs the program on a display and saves the whole screen after three
// seconds.
#include "core/global.h"
#include "core/sandi.h"
#include "core/startup.h"
#include "layar.h"
#include "platform/cetak.h"
#include "masters/families/formdaftar.h"
#include "platform/apppaths.h"
#include "shell/admin/aauserinput.h"
#include "shell/admin/ffdbhapus.h"
#include "shell/admin/ffpengaturan.h"
#include "shell/admin/ffpengaturanheader.h"
#include "shell/daftarlayar.h"
#include "shell/frmlogin.h"
#include "shell/frmlokasidatabase.h"
#include "shell/frmutama.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace vandrel;
namespace G = vandrel::ModVariableGlobal;

namespace {
void tunggu(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void simpan(QWidget* w, const QString& path) {
    const bool ok = w && w->grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
}

void isiContoh() {
    auto& c = *G::Conn;
    c.exec("INSERT INTO MasterWilayah (Kode, Nama) VALUES ('W01','Kebon Jeruk'),"
           "('W02','Tanjung Duren'),('W03','Palmerah')");
    c.exec("INSERT INTO MasterGolongan (Kode, Nama, Meter1, Harga1, Meter2, Harga2, Meter3,"
           " Harga3, Meter4, Harga4, Meter5, Harga5, Beban, Denda, Sumbangan) VALUES"
           " ('G1','Rumah Tangga A','10','2500','20','3500','30','4500','40','5500','~','6500',"
           "'5000','10000','2000'),"
           " ('G2','Niaga Kecil','10','4000','20','5000','30','6000','40','7000','~','8000',"
           "'7500','15000','2500')");
    c.exec("INSERT INTO MasterPelanggan (Kode, Nama, Alamat, Telpon, Wilayah, WilayahNama,"
           " Golongan, GolonganNama, Meter) VALUES"
           " ('PLG0001','Budi Santoso','Jl. Kenanga 12','0812-555-010','W01','Kebon Jeruk','G1',"
           "'Rumah Tangga A','1250'),"
           " ('PLG0002','Siti Rahma','Jl. Melati 3','0813-555-220','W02','Tanjung Duren','G2',"
           "'Niaga Kecil','870')");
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
                           "FfPengaturan", "FfRubahPassword"};
    for (const char* nama : layar) {
        QWidget* w = DaftarLayar::buka(nama);
        tunggu(400);
        simpan(u, QDir(keluar).filePath(QString(nama) + ".png"));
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
    delete u;

    // The login, one user.
    G::Conn->exec("INSERT INTO MasterUser (Kode, Nama, Password) VALUES (?, ?, ?)",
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
