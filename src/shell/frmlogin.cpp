/*
 * Builds the frameless login window and keeps a pointer to the one that is open in a
 * function-local static. The constructor lays out the widgets, wires their signals and then runs
 * muat(). muat() applies the theme, runs the regional and connection steps and calls
 * TampilkanUserName(). That read may find an empty user table, in which case the login is skipped
 * and the main window shown instead. CekNamaDanPassword() stores the matched user's name, code and
 * row in the session globals, shows the main window and closes the login. closeEvent lets only
 * closes made by code through.
 */
#include "shell/frmlogin.h"

#include "controls/widgets/glossbutton.h"
#include "controls/layar/jendelatunggu.h"
#include "controls/layar/kitlayar.h"
#include "controls/widgets/warna.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "core/regional.h"
#include "platform/pesan.h"
#include "platform/langkah.h"
#include "shell/akhiri.h"
#include "shell/backup.h"
#include "shell/daftarlayar.h"
#include "shell/frmutama.h"
#include "shell/jendela.h"
#include "shell/sesi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace vandrel {

namespace G = ModVariableGlobal;

namespace {
// A function-local static, so it starts as nullptr before first use. The constructor sets it; the
// destructor, buka, closeEvent and a successful check clear it only while it still points at their
// own window.
FrmLogin*& loginAktif() {
    static FrmLogin* l = nullptr;
    return l;
}

// The padding spaces are part of the message as shown.
const QString kIsikanUsername = QStringLiteral("        Isikan Username Anda         ");
const QString kKombinasiSalah = QStringLiteral("         Kombinasi Nama dan Password Salah        ");

}  // namespace

FrmLogin::FrmLogin(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login User"));
    // close() deletes the window, so every close path must leave loginAktif() no longer pointing
    // at it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 236);
    // Registered before muat() runs, so code reached during the load (the main window's load hides
    // FrmLogin::aktif()) already finds this window.
    loginAktif() = this;

    picture1_ = new QFrame(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    picture1_->setAutoFillBackground(true);
    picture1_->setGeometry(0, 0, 400, 48);
    lblJudul_ = new QLabel(QStringLiteral("Login User"), picture1_);
    lblJudul_->setTextFormat(Qt::PlainText);
    QFont fJudul(QStringLiteral("Arial"));
    fJudul.setStyleHint(QFont::SansSerif);
    fJudul.setPointSize(13);
    fJudul.setBold(true);
    lblJudul_->setFont(fJudul);
    lblJudul_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblJudul_->setGeometry(20, 0, 360, 48);

    picture2_ = new QFrame(this);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture2_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    picture2_->setAutoFillBackground(true);
    picture2_->setGeometry(0, 226, 400, 10);

    auto* lblNama = new QLabel(QStringLiteral("User Name"), this);
    lblNama->setTextFormat(Qt::PlainText);
    lblNama->setGeometry(28, 74, 100, 24);
    txtNama_ = new QComboBox(this);
    txtNama_->setObjectName(QStringLiteral("TxtNama"));
    txtNama_->setEditable(true);
    // Enter in the editable box does not add the typed name to the list.
    txtNama_->setInsertPolicy(QComboBox::NoInsert);
    // The name tested is the name typed: no completion turns "ad" into a
    // listed "admin".
    txtNama_->setCompleter(nullptr);
    txtNama_->setGeometry(130, 72, 240, 28);

    auto* lblPassword = new QLabel(QStringLiteral("Password"), this);
    lblPassword->setTextFormat(Qt::PlainText);
    lblPassword->setGeometry(28, 116, 100, 24);
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("TxtPassword"));
    KotakSandi(txtPassword_);
    txtPassword_->setGeometry(130, 114, 240, 28);

    cmdLogin_ = BuatTombol(this, QStringLiteral("CmdLogin"), QStringLiteral("Login"));
    cmdLogin_->setGeometry(130, 166, 112, 34);
    cmdBatal_ = BuatTombol(this, QStringLiteral("CmdBatal"), QStringLiteral("Keluar"));
    cmdBatal_->setGeometry(258, 166, 112, 34);

    setTabOrder(txtNama_, txtPassword_);
    setTabOrder(txtPassword_, cmdLogin_);
    setTabOrder(cmdLogin_, cmdBatal_);

    // Picking a name from the list moves straight on to the password.
    connect(txtNama_, &QComboBox::activated, this, [this](int) { txtPassword_->setFocus(); });
    // Enter in the password box and the Login button run the same check.
    connect(txtPassword_, &QLineEdit::returnPressed, this, &FrmLogin::CekNamaDanPassword);
    connect(cmdLogin_, &GlossButton::Click, this, &FrmLogin::CekNamaDanPassword);
    connect(cmdBatal_, &GlossButton::Click, this, &FrmLogin::keluar);

    // Runs last, once the panels, buttons and name box it themes and fills exist.
    muat();
}

FrmLogin::~FrmLogin() {
    if (loginAktif() == this) loginAktif() = nullptr;
}

FrmLogin* FrmLogin::aktif() { return loginAktif(); }

FrmLogin* FrmLogin::buka() {
    // The old window is unregistered and closed (which deletes it) before the new one registers
    // itself in its constructor.
    if (auto* lama = loginAktif()) {
        loginAktif() = nullptr;
        lama->close();
    }
    auto* login = new FrmLogin;
    // A skipped login has already shown the main window from its constructor; the unseen window is
    // deleted from the event loop and nullptr tells the caller.
    if (login->dilewati()) {
        login->deleteLater();
        return nullptr;
    }
    TengahkanJendela(login);
    login->show();
    login->raise();
    login->activateWindow();
    return login;
}

void FrmLogin::muat() {
    const QColor tema = keQColor(WarnaTemaAktif());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, tema);
    setPalette(pal);
    setAutoFillBackground(true);
    QPalette palPanel = picture1_->palette();
    palPanel.setColor(QPalette::Window, tema);
    picture1_->setPalette(palPanel);
    picture2_->setPalette(palPanel);
    cmdLogin_->setColorButtonUp(dariQColor(tema));
    cmdBatal_->setColorButtonUp(dariQColor(tema));
    // The regional check and the connection run before the names are read.
    LangkahLewati("CekRegionalSetting", [] { CekRegionalSetting(); });
    LangkahLewati("Koneksi", [] { return Koneksi(); }, AlasanKoneksiGagal);
    TampilkanUserName();
}

bool FrmLogin::TampilkanUserName() {
    // While another copy keeps the file the names are read again from the
    // event loop, the box keeping what it shows and nothing said; past the
    // limit a failed read keeps the login without names, as any failed read.
    if (!nama_)
        nama_ = new CobaLagi([this] {
            const auto nama = BacaNamaPengguna();
            if (CobaLagi::diulang()) return false;
            tampilkanNama(nama);
            return true;
        }, this);
    (void)nama_->mulai();
    // False only once the login has been skipped; a read still waiting to be retried gives true.
    return !dilewati_;
}

bool FrmLogin::menungguNama() const { return nama_ && nama_->menunggu(); }

void FrmLogin::tampilkanNama(const std::optional<QStringList>& nama) {
    // Only a table that was read and holds no rows lets everybody in; a
    // table that cannot be read keeps the login, and nobody gets past it.
    if (nama && nama->isEmpty()) {
        // No user is active, and LoginDilewati marks that the session began without a login.
        G::UserAktif.clear();
        KodeUserAktif().clear();
        BarisUserAktif() = 0;
        LoginDilewati() = true;
        dilewati_ = true;
        hide();
        FrmUtama::tampilkan();
        return;
    }
    LoginDilewati() = false;
    // A name typed while the names were read again stays in the box.
    const QString diketik = txtNama_->currentText();
    // clear() also empties the edit text, which is why the typed name is taken first.
    txtNama_->clear();
    if (nama) {
        txtNama_->addItems(*nama);
        // For example, names {"admin", "kasir"} select index 1 and show "kasir", unless "ad" had
        // been typed, which stays.
        txtNama_->setCurrentIndex(nama->size() - 1);
        txtNama_->setEditText(diketik.isEmpty() ? nama->last() : diketik);
    }
}

void FrmLogin::CekNamaDanPassword() {
    const QString diketik = txtNama_->currentText();
    // A name of spaces only is refused, but the untrimmed text is what CocokLogin receives.
    if (diketik.trimmed().isEmpty()) {
        Pesan::tampil(kIsikanUsername);
        return;
    }
    // Read behind the wait window while another copy keeps the file (a user
    // found ends the wait); given up there, nobody is let in and the locked
    // file is said, never a wrong password.
    std::optional<BarisPengguna> baris;
    // A false return means the wait was given up. The lambda ends the wait only when a row
    // matches.
    if (!BacaMenungguSampai(this, G::KoneksiDb(), kTeksTakTerbaca, [&] {
            baris = CocokLogin(diketik, txtPassword_->text());
            return baris.has_value();
        }))
        return;
    // The read finished but no row matched the name and password.
    if (!baris) {
        Pesan::tampil(kKombinasiSalah);
        txtPassword_->setFocus();
        return;
    }
    // The session is filled in before the main window is shown, so a main window built now reads
    // this user's rights.
    G::UserAktif = baris->nama;
    KodeUserAktif() = baris->kode;
    BarisUserAktif() = baris->baris;
    LoginDilewati() = false;
    FrmUtama* utama = FrmUtama::tampilkan();
    utama->setEnabled(true);
    DaftarLayar::fokusDesktop();
    if (loginAktif() == this) loginAktif() = nullptr;
    close();
}

void FrmLogin::keluar() {
    // The backup program is started before AkhiriProgram(0) ends the program.
    JalankanProgramBackup(QString::fromLatin1(kBackupSaatKeluar));
    AkhiriProgram(0);
}

void FrmLogin::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The name box already holds the last listed name, so the cursor starts in the password.
    txtPassword_->setFocus();
}

void FrmLogin::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Coming back to the window also returns the cursor to the password.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) txtPassword_->setFocus();
}

void FrmLogin::closeEvent(QCloseEvent* e) {
    // No close box: only "Login" and "Keluar" leave the window.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    if (loginAktif() == this) loginAktif() = nullptr;
    QWidget::closeEvent(e);
}

}  // namespace vandrel
