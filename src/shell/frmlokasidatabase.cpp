/*
 * Shows a fixed-size screen where the user types or browses for the database path, tests a
 * connection to it and stores it. buka() reuses the open screen or creates one, shows it centred,
 * and then runs muat(). muat() closes the main window and the login, reads the stored location
 * into the box and applies the theme. ok() tests the connection, saves "database.ini", opens a new
 * login and only then allows its own close. Any close without bolehTutup_ set is ignored.
 * KoneksiGagal shows the reason, starts the program anew and ends this one.
 */
#include "shell/frmlokasidatabase.h"

#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "controls/layar/kitlayar.h"
#include "controls/widgets/warna.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "platform/apppaths.h"
#include "platform/dialogfile.h"
#include "platform/pesan.h"
#include "platform/langkah.h"
#include "platform/shell.h"
#include "shell/akhiri.h"
#include "shell/frmlogin.h"
#include "shell/frmutama.h"
#include "shell/jendela.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace vandrel {

namespace G = ModVariableGlobal;

namespace {
// The same function-local static pattern as the other shell windows: set in the constructor,
// cleared on close and destruction only while it points at this screen.
FrmLokasiDatabase*& lokasiAktif() {
    static FrmLokasiDatabase* f = nullptr;
    return f;
}

// Shown as Label2, above the italic English text in Label3.
const QString kTeksIndonesia = QStringLiteral(
    "Software ini menggunakan file database Access sebagai media penyimpanan datanya. File database "
    "bisa berupa file database Access 2003 ke bawah dengan ekstensi *.mdb atau file database access "
    "2007 ke atas dengan ekstensi *.accdb. Lokasi database bisa anda tentukan di dalam komputer ini "
    "sendiri atau di drive atau folder di jaringan yang di sharing secara penuh (boleh baca dan "
    "modifikasi).");
const QString kTeksInggris = QStringLiteral(
    "This software uses the Access database file as a data storage medium. Database files can be a "
    "file under the Access 2003 database with the extension *. Mdb database or file access 2007 to "
    "the top with the extension *. Accdb. You can specify the database location within the computer "
    "itself or on the drive or folder on the network in sharing in full (may read and modify).");

// Plain text, wrapped and top-left aligned. The transparent background lets the caption panel's
// colours show through.
QLabel* label(const QString& teks, QWidget* parent, const QRect& r) {
    auto* l = new QLabel(teks, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(r);
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    return l;
}

GlossButton* tombol(const QString& nama, const QString& caption, QWidget* parent, const QRect& r) {
    auto* b = BuatTombol(parent, nama, caption);
    b->setGeometry(r);
    return b;
}
}  // namespace

// The message comes first; after it is dismissed the program is started anew through Shell and
// then this one is ended with code 0.
void KoneksiGagal() {
    // The connection's own reason follows the fixed text.
    Pesan::tampil(QStringLiteral("Lokasi database yang anda pilih tidak bisa diakses, koneksi gagal !") +
                      QString(9, QLatin1Char(' ')) + QStringLiteral("\r\n\r\n") + AlasanKoneksiGagal(),
                  PesanTombol::Ok, QStringLiteral("Koneksi Gagal"), PesanIkon::Exclamation);
    Shell::instance().mulaiUlang();
    AkhiriProgram(0);
}

FrmLokasiDatabase::FrmLokasiDatabase(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmLokasiDatabase"));
    setWindowTitle(QStringLiteral("Select Database Location"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(560, 372);
    QPalette pal = palette();
    // This fixed colour stays behind the panel; muat() themes the panel and the buttons only.
    pal.setColor(QPalette::Window, QColor(142, 176, 218));
    setPalette(pal);
    setAutoFillBackground(true);
    // Registered so that buka() reuses this screen instead of making a second one.
    lokasiAktif() = this;

    frames1_ = new CaptionPanel(this);
    frames1_->setObjectName(QStringLiteral("Frames1"));
    frames1_->setCaption(QStringLiteral("Lokasi Database"));
    frames1_->setThemeColor(5);  // its own gradient, from the theme colour
    frames1_->setGeometry(10, 10, 540, 352);

    auto* label1 = label(QStringLiteral("Database location"), frames1_, QRect(18, 34, 500, 22));
    label1->setObjectName(QStringLiteral("Label1"));
    QFont f1 = label1->font();
    f1.setBold(true);
    // One step larger than the default font, e.g. 8 pt becomes 10 pt.
    f1.setPointSize(f1.pointSize() + 2);
    label1->setFont(f1);
    label(kTeksIndonesia, frames1_, QRect(18, 62, 504, 92))->setObjectName(QStringLiteral("Label2"));
    auto* label3 = label(kTeksInggris, frames1_, QRect(18, 158, 504, 92));
    label3->setObjectName(QStringLiteral("Label3"));
    QFont f3 = label3->font();
    f3.setItalic(true);
    label3->setFont(f3);

    txtLokasi_ = new QLineEdit(frames1_);
    txtLokasi_->setObjectName(QStringLiteral("TxtLokasi"));
    txtLokasi_->setGeometry(18, 262, 396, 30);
    cmdCari_ = tombol(QStringLiteral("CmdCari"), QStringLiteral("Browse"), frames1_, QRect(424, 260, 98, 34));
    cmdOK_ = tombol(QStringLiteral("CmdOK"), QStringLiteral("Ok"), frames1_, QRect(316, 304, 98, 34));
    cmdKeluar_ = tombol(QStringLiteral("CmdKeluar"), QStringLiteral("Cancel"), frames1_, QRect(424, 304, 98, 34));

    setTabOrder(txtLokasi_, cmdCari_);
    setTabOrder(cmdCari_, cmdOK_);
    setTabOrder(cmdOK_, cmdKeluar_);

    connect(cmdCari_, &GlossButton::Click, this, &FrmLokasiDatabase::cari);
    connect(cmdOK_, &GlossButton::Click, this, &FrmLokasiDatabase::ok);
    connect(cmdKeluar_, &GlossButton::Click, this, &FrmLokasiDatabase::batal);
}

FrmLokasiDatabase::~FrmLokasiDatabase() {
    if (lokasiAktif() == this) lokasiAktif() = nullptr;
}

FrmLokasiDatabase* FrmLokasiDatabase::aktif() { return lokasiAktif(); }

FrmLokasiDatabase* FrmLokasiDatabase::buka() {
    // An open screen is recentred, shown and loaded again, so its box is refilled from the stored
    // location.
    FrmLokasiDatabase* f = lokasiAktif();
    if (!f) f = new FrmLokasiDatabase;
    TengahkanJendela(f);
    // Shown before the other windows close, so that the program does not
    // end with its last window.
    f->show();
    f->raise();
    f->activateWindow();
    // The load runs after show(), because it closes the main window and the login.
    f->muat();
    return f;
}

void FrmLokasiDatabase::muat() {
    if (auto* utama = FrmUtama::aktif()) utama->close();
    if (auto* login = FrmLogin::aktif()) login->close();
    // Fills G::LokasiDatabase, which goes into the box next.
    LangkahLewati("BacaLokasiDatabase", [] { BacaLokasiDatabase(); });
    txtLokasi_->setText(G::LokasiDatabase);
    const Warna tema = WarnaTemaAktif();
    frames1_->setColorFrom(tema);
    frames1_->setColorTo(tema);
    frames1_->setBackColor(tema);
    // All three buttons take the same theme colour as the panel.
    for (GlossButton* b : {cmdCari_, cmdOK_, cmdKeluar_}) b->setColorButtonUp(tema);
}

void FrmLokasiDatabase::cari() {
    DialogFilePermintaan p;
    p.judul = QStringLiteral("Lokasi File Database");
    p.filter = QStringLiteral("Database Files (*.db *.mdb *.accdb);;All Files (*)");
    p.folderAwal = AppPaths::programFolder();
    // The dialog opens in the program folder and proposes the last file chosen.
    p.namaAwal = namaFileDialog_;
    const QString dipilih = DialogFile::pilih(this, p);
    // A cancelled dialog keeps its last file name (empty at the first use),
    // and that goes into the box all the same.
    if (!dipilih.isEmpty()) namaFileDialog_ = dipilih;
    txtLokasi_->setText(namaFileDialog_);
}

bool FrmLokasiDatabase::TesKon() {
    bool berhasil = false;
    // berhasil starts false, so a step that never sets it counts as a failed connection.
    LangkahLewati("Koneksi", [&berhasil] { berhasil = Koneksi(); });
    if (!berhasil) KoneksiGagal();
    return berhasil;
}

void FrmLokasiDatabase::ok() {
    if (txtLokasi_->text().isEmpty()) {
        Pesan::tampil(QStringLiteral("Please select the database location"));
        txtLokasi_->setFocus();
        return;
    }
    // Stored before the test, which connects to G::LokasiDatabase.
    G::LokasiDatabase = txtLokasi_->text().trimmed();
    if (!TesKon()) return;
    // A second connection after TesKon passed; a failure here ends the same way through
    // KoneksiGagal.
    if (!Koneksi()) {
        KoneksiGagal();
        return;
    }
    // The path is kept before the screen goes: a "database.ini" that cannot
    // be written would make the next start open the previous database, so
    // the screen says so and stays open.
    QString alasan;
    if (!SimpanLokasiDatabase(&alasan)) {
        Pesan::tampil(PesanLokasiTidakTersimpan(FileLokasiDatabase(), alasan), PesanTombol::Ok,
                      QStringLiteral("Lokasi Database"), PesanIkon::Exclamation);
        return;
    }
    // The new login opens while this screen is still visible, so a window always stays. It returns
    // nullptr when the login is skipped and the main window shown.
    FrmLogin::buka();
    // Set just before close(), which closeEvent would otherwise refuse.
    bolehTutup_ = true;
    close();
}

QString PesanLokasiTidakTersimpan(const QString& file, const QString& alasan) {
    // The result is three lines: the fixed text, the file path, then the reason.
    return QStringLiteral("Lokasi database tidak dapat disimpan ke file\r\n") + file + QStringLiteral("\r\n") +
           alasan;
}

void FrmLokasiDatabase::batal() {
    // The screen closes, and then the program ends with code 0.
    bolehTutup_ = true;
    close();
    AkhiriProgram(0);
}

void FrmLokasiDatabase::closeEvent(QCloseEvent* e) {
    // Only "Ok" and "Cancel" leave the screen.
    if (!bolehTutup_) {
        e->ignore();
        return;
    }
    if (lokasiAktif() == this) lokasiAktif() = nullptr;
    QWidget::closeEvent(e);
}

}  // namespace vandrel
