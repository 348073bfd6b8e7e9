/*
 * Shows a form where a name is picked or typed, then the old password and the new one twice.
 * "Rubah" runs PeriksaGantiPassword inside a read that waits and retries, and only a passing check
 * goes on to TulisGantiPassword inside a retried save. The outcome is reported in a message. The
 * name list is filled through a CobaLagi that is created once and started again on each
 * activation. The first show hooks activation to the holding QMdiSubWindow. "Batal" and a
 * successful change hand focus back to the desktop; "Keluar" closes the screen through TutupLayar.
 */
#include "shell/admin/ffrubahpassword.h"

#include "controls/layar/jendelatunggu.h"
#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "platform/langkah.h"
#include "platform/pesan.h"
#include "shell/admin/bantuanlayar.h"
#include "shell/admin/logikaadmin.h"
#include "shell/daftarlayar.h"
#include "shell/jendela.h"
#include "shell/sesi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QResizeEvent>

namespace vandrel {

namespace G = ModVariableGlobal;
using namespace admin;

namespace {
// Puts a label at x 16 and the box at x 140 on the same row; the three callers step y by 32 (98,
// 130, 162).
QLineEdit* kotakPassword(QWidget* induk, const QString& nama, const QString& label, int y) {
    auto* l = new QLabel(label, induk);
    l->setGeometry(16, y + 2, 120, 22);
    auto* t = new QLineEdit(induk);
    t->setObjectName(nama);
    KotakSandi(t);
    t->setGeometry(140, y, 230, 24);
    return t;
}
}  // namespace

FfRubahPassword::FfRubahPassword(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FfRubahPassword"));
    setWindowTitle(QStringLiteral("Ubah Password"));
    const Warna tema = WarnaTemaAktif();

    txtJudul_ = new QLabel(this);
    txtJudul_->setObjectName(QStringLiteral("TxtJudul"));
    txtJudul_->setGeometry(16, 8, 600, 36);
    QFont f = txtJudul_->font();
    f.setPointSize(18);
    f.setBold(true);
    txtJudul_->setFont(f);

    panel_ = BuatPanel(this, QStringLiteral("Frame1"), QStringLiteral("RUBAH PASSWORD"),
                       QRect(16, 56, 392, 260), tema);
    lblNama_ = new QLabel(panel_);
    lblNama_->setObjectName(QStringLiteral("LblNama"));
    // Plain text keeps a user name containing markup-like characters from being rendered as rich
    // text.
    lblNama_->setTextFormat(Qt::PlainText);
    lblNama_->setGeometry(16, 34, 360, 22);
    auto* lNama = new QLabel(QStringLiteral("Nama"), panel_);
    lNama->setGeometry(16, 66, 120, 22);
    txtNama_ = new QComboBox(panel_);
    txtNama_->setObjectName(QStringLiteral("TxtNama"));
    txtNama_->setEditable(true);
    // With NoInsert, a typed name that is confirmed with Enter is not added to the list, which is
    // rebuilt only from the database.
    txtNama_->setInsertPolicy(QComboBox::NoInsert);
    // The name is compared as typed, letter case included: no completion
    // turns a typed text into a listed name.
    txtNama_->setCompleter(nullptr);
    txtNama_->setGeometry(140, 64, 230, 24);
    txtLama_ = kotakPassword(panel_, QStringLiteral("TxtPasswordLama"), QStringLiteral("Password Lama"), 98);
    txtBaru1_ = kotakPassword(panel_, QStringLiteral("TxtPasswordBaru1"), QStringLiteral("Password Baru"), 130);
    txtBaru2_ = kotakPassword(panel_, QStringLiteral("TxtPasswordBaru2"), QStringLiteral("Password Baru"), 162);
    cmdRubah_ = BuatTombol(panel_, QStringLiteral("CmdRubah"), QStringLiteral("Rubah"),
                           QRect(140, 204, 108, 38), tema);
    cmdBatal_ = BuatTombol(panel_, QStringLiteral("CmdBatal"), QStringLiteral("Batal"),
                           QRect(262, 204, 108, 38), tema);
    cmdKeluar_ = BuatTombol(this, QStringLiteral("CmdKeluar"), QStringLiteral("Keluar"),
                            QRect(0, 0, 96, 40), tema);

    connect(cmdRubah_, &GlossButton::Click, this, &FfRubahPassword::CekPasswordLamaApakahBenar);
    connect(cmdBatal_, &GlossButton::Click, this, &FfRubahPassword::batal);
    connect(cmdKeluar_, &GlossButton::Click, this, &FfRubahPassword::keluar);

    resize(800, 500);
    // muat runs last because it colours the panel and buttons built above.
    muat();
}

FfRubahPassword::~FfRubahPassword() = default;

void FfRubahPassword::muat() {
    txtJudul_->setText(QStringLiteral("Ubah Password").toUpper());
    const Warna tema = WarnaTemaAktif();
    AturLatar(this, tema);
    panel_->setColorFrom(tema);
    panel_->setColorTo(tema);
    LangkahLewati("Koneksi", [] { return Koneksi(); }, AlasanKoneksiGagal);
    // Until the names are read on activation, the box and the label both show the logged-in user.
    txtNama_->setEditText(G::UserAktif);
    lblNama_->setText(G::UserAktif);
}

void FfRubahPassword::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The guard makes the connection happen once; without it, every show would add another
    // connection and aktifkan would run several times per activation.
    if (terpasang_) return;
    terpasang_ = true;
    // Inside the main window: follow the activation of the holding child
    // window. Alone (no main window): the first showing is the activation.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates lama, Qt::WindowStates baru) {
                    // Only the change from inactive to active counts, so for example maximising an
                    // already active window does not refocus or reread the names.
                    if ((baru & Qt::WindowActive) && !(lama & Qt::WindowActive)) aktifkan();
                });
        // If the sub-window is already active on the first show, that change has already passed,
        // so activation is run directly.
        if (sub->isActiveWindow() && sub->windowState() & Qt::WindowActive) aktifkan();
    } else {
        aktifkan();
    }
}

void FfRubahPassword::aktifkan() {
    txtLama_->setFocus();
    TampilkanUserName();
}

void FfRubahPassword::TampilkanUserName() {
    // While another copy keeps the file the names are read again from the
    // event loop; a name typed while they were read again stays in the box.
    if (!nama_)
        nama_ = new CobaLagi([this] {
            const auto nama = BacaNamaPengguna();
            // A try during which diulang() holds returns false before touching the box, so only a
            // try that returns true rebuilds the list.
            if (CobaLagi::diulang()) return false;
            // If the first start failed and the read is being repeated, the text typed meanwhile
            // is kept; otherwise the box is reset to the logged-in user. For example, if "budi" is
            // typed during a lock, the fresh list appears with "budi" still in the box.
            const QString teks = namaDiulang_ ? txtNama_->currentText() : G::UserAktif;
            // clear() also empties the edit text, which is why the text was saved in teks first.
            txtNama_->clear();
            if (nama) txtNama_->addItems(*nama);
            txtNama_->setEditText(teks);
            return true;
        }, this);
    // The flag is reset before each start, so a start that succeeds at once uses G::UserAktif, and
    // only a failed start marks later tries as repeats.
    namaDiulang_ = false;
    if (!nama_->mulai()) namaDiulang_ = true;
}

// Gives false before the first activation, when no reader exists yet.
bool FfRubahPassword::menungguNama() const { return nama_ && nama_->menunggu(); }

void FfRubahPassword::CekPasswordLamaApakahBenar() {
    // The check reads the accounts, then the checked change is written; while
    // another copy keeps the file each is tried again behind the wait window.
    // A try of the check that meets the lock fails at its read, before the
    // slow password check, and the write does not check again.
    db::Conn& c = G::KoneksiDb();
    // The entries are copied once, so every retried try checks the same texts even if the boxes
    // change while waiting.
    const QString nama = txtNama_->currentText(), lama = txtLama_->text();
    const QString baru1 = txtBaru1_->text(), baru2 = txtBaru2_->text();
    CekGantiPassword cek;
    // When the read is given up, the method returns without a message of its own and without
    // writing.
    if (!BacaMenunggu(this, c, kTeksTakTerbaca, [&] { cek = PeriksaGantiPassword(c, nama, lama, baru1, baru2); }))
        return;
    // h starts from the check's result. Only Berhasil goes on to the write, whose last try may
    // replace it with TidakBisa.
    HasilGantiPassword h = cek.hasil;
    // akhir stays Selesai when no write was tried, so a TidakBisa coming from the check itself is
    // explained with that value.
    CobaLagi::Akhir akhir = CobaLagi::Akhir::Selesai;
    if (h == HasilGantiPassword::Berhasil)
        akhir = SimpanMenunggu(this, [&] { return (h = TulisGantiPassword(c, cek)) == HasilGantiPassword::Berhasil; });
    switch (h) {
    // Besides a wrong password, this also covers a name typed with a different letter case from
    // the stored one, which PeriksaGantiPassword rejects at this step.
    case HasilGantiPassword::LamaSalah:
        Pesan::tampil(QStringLiteral(" Password Lama Salah !!!          "), PesanTombol::Ok,
                      QStringLiteral("GAGAL"), PesanIkon::Exclamation);
        txtLama_->setFocus();
        return;
    case HasilGantiPassword::BaruBeda:
        Pesan::tampil(QStringLiteral("     Password baru harus diketik dua kali yang sama      "));
        return;
    case HasilGantiPassword::TidakBisa:
        Pesan::tampil(QStringLiteral("Eksekusi tidak dapat dijalankan..") + AlasanMenyerah(akhir, c));
        return;
    case HasilGantiPassword::Berhasil:
        break;
    }
    Pesan::tampil(QStringLiteral("  Password berhasil dirubah          "), PesanTombol::Ok, QString(),
                  PesanIkon::Information);
    // The password boxes are cleared only after success; each failure path above returns with them
    // intact so the user can correct them.
    txtLama_->clear();
    txtBaru1_->clear();
    txtBaru2_->clear();
    DaftarLayar::fokusDesktop();
}

void FfRubahPassword::batal() { DaftarLayar::fokusDesktop(); }

// The name passed here is the one under which layaradmin registers this screen.
void FfRubahPassword::keluar() { TutupLayar(this, QStringLiteral("FfRubahPassword")); }

void FfRubahPassword::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // On each resize, the Keluar button is placed again relative to the new size.
    LetakkanTombolTutup(cmdKeluar_, this);
}

}  // namespace vandrel
