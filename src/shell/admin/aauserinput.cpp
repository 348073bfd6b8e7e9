/*
 * Builds the user editor: name and password boxes, a hidden code box, a red-banded Pengaturan
 * check box, and five group boxes of four check boxes each (21 check boxes in all). Every check
 * box is filed in kotak_ under its column name, so rights are read and written by the names
 * DaftarHak() gives. The mode is set by which of two overlapping Simpan buttons is visible.
 * IsiUser loads a row and keeps its rowid in barisDimuat_, which simpanEdit rewrites, while
 * simpanBaru inserts. Both saves check the settings right and the fields, hash the password, write
 * through SimpanMenunggu, and on success emit tersimpan and close.
 */
#include "shell/admin/aauserinput.h"

#include "controls/layar/jendelatunggu.h"
#include "controls/widgets/glossbutton.h"
#include "core/global.h"
#include "core/hakuser.h"
#include "core/koneksi.h"
#include "core/sandi.h"
#include "core/skema.h"
#include "platform/langkah.h"
#include "platform/pesan.h"
#include "shell/admin/bantuanlayar.h"
#include "shell/jendela.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace vandrel {

namespace G = ModVariableGlobal;
using namespace admin;

namespace {

// One group box per table: tabel names the box and the columns of its four check boxes, caption
// labels the first of them, and tempat places the box in the dialog.
struct FrameTabel {
    const char* tabel;
    const char* caption;  // caption of the screen right's box
    QRect tempat;
};
const FrameTabel kFrame[] = {
    {"MasterTagihan", "MasterTagihan", QRect(10, 80, 168, 124)},
    {"MasterPelanggan", "MasterPelanggan", QRect(186, 80, 168, 124)},
    {"MasterWilayah", "MasterWilayah", QRect(362, 80, 168, 124)},
    {"MasterGolongan", "MasterGolongan", QRect(10, 212, 168, 124)},
    {"PembayaranTagihan", "PembayaranTagihan / Input Meter", QRect(186, 212, 344, 124)},
};
}  // namespace

AaUserInput::AaUserInput(QWidget* pemilik) : QWidget(pemilik, Qt::Dialog) {
    setObjectName(QStringLiteral("AaUserInput"));
    setWindowTitle(QStringLiteral("Pengguna"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Integer division gives a fixed size of 541 by 396 pixels.
    setFixedSize(8120 / 15, 5940 / 15);

    auto* lNama = new QLabel(QStringLiteral("Nama"), this);
    lNama->setGeometry(12, 14, 64, 22);
    txtNama_ = new QLineEdit(this);
    txtNama_->setObjectName(QStringLiteral("TxtNama"));
    txtNama_->setGeometry(80, 12, 210, 24);
    txtNama_->setMaxLength(kPanjangTeks);

    auto* lPassword = new QLabel(QStringLiteral("Password"), this);
    lPassword->setGeometry(12, 46, 64, 22);
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("TxtPassword"));
    txtPassword_->setGeometry(80, 44, 210, 24);
    KotakSandi(txtPassword_);

    // Never shown. In add mode simpanBaru fills it from the name when it is empty. In edit mode
    // IsiUser fills it from the loaded row.
    txtKode_ = new QLineEdit(this);
    txtKode_->setObjectName(QStringLiteral("TxtKode"));
    txtKode_->setMaxLength(kPanjangTeks);
    txtKode_->hide();

    auto* pengaturan = new QCheckBox(QStringLiteral("Pengaturan"), this);
    pengaturan->setObjectName(QStringLiteral("Pengaturan"));
    pengaturan->setGeometry(310, 12, 220, 26);
    // The band behind the box and its caption is light red (a button's
    // background would be its face colour).
    pengaturan->setBackgroundRole(QPalette::Window);
    pengaturan->setAutoFillBackground(true);
    QPalette merah = pengaturan->palette();
    merah.setColor(QPalette::Window, QColor(255, 192, 192));
    pengaturan->setPalette(merah);
    // Filed under its own column name, so the DaftarHak lookups in IsiUser and dariKotak find it
    // just like the boxes inside the frames.
    kotak_.insert(QStringLiteral("Pengaturan"), pengaturan);

    for (const auto& f : kFrame) {
        const QString tabel = QString::fromLatin1(f.tabel);
        auto* frame = new QGroupBox(tabel, this);
        frame->setObjectName(QStringLiteral("Frame") + tabel);
        frame->setGeometry(f.tempat);
        frame_.insert(tabel, frame);
        // For MasterTagihan the keys are MasterTagihan, MasterTagihanA, MasterTagihanB and
        // MasterTagihanC, and they pair by index with the captions below.
        const QString kolom[4] = {tabel, tabel + QLatin1Char('A'), tabel + QLatin1Char('B'),
                                  tabel + QLatin1Char('C')};
        const QString caption[4] = {QString::fromLatin1(f.caption), QStringLiteral("Tambah"),
                                    QStringLiteral("Ubah"), QStringLiteral("Hapus")};
        for (int i = 0; i < 4; ++i) {
            auto* k = new QCheckBox(caption[i], frame);
            k->setObjectName(kolom[i]);
            // Stacked 24 px apart from y=22 (22, 46, 70, 94), each as wide as its frame less 16,
            // e.g. 152 in a 168-wide frame.
            k->setGeometry(10, 22 + 24 * i, f.tempat.width() - 16, 22);
            kotak_.insert(kolom[i], k);
        }
    }

    const Warna tema = WarnaTemaAktif();
    // Both Simpan buttons share one rectangle, and only one of them is visible at a time.
    // setModeTambah and setModeEdit swap them.
    cmdSimpan_ = BuatTombol(this, QStringLiteral("CmdSimpan"), QStringLiteral("Simpan"),
                            QRect(298, 346, 112, 38), tema);
    cmdSimpanEdit_ = BuatTombol(this, QStringLiteral("CmdSimpanEdit"), QStringLiteral("Simpan"),
                                QRect(298, 346, 112, 38), tema);
    cmdKeluar_ = BuatTombol(this, QStringLiteral("CmdKeluar"), QStringLiteral("Keluar"),
                            QRect(418, 346, 112, 38), tema);
    connect(cmdSimpan_, &GlossButton::Click, this, &AaUserInput::simpanBaru);
    connect(cmdSimpanEdit_, &GlossButton::Click, this, &AaUserInput::simpanEdit);
    connect(cmdKeluar_, &GlossButton::Click, this, &QWidget::close);

    // Add mode is the default. A caller that wants edit mode switches to it before IsiUser.
    setModeTambah();
    muat();
}

AaUserInput::~AaUserInput() = default;

void AaUserInput::muat() {
    LangkahLewati("Koneksi", [] { return Koneksi(); }, AlasanKoneksiGagal);
    const Warna tema = WarnaTemaAktif();
    AturLatar(this, tema);
    cmdSimpan_->setColorButtonUp(tema);
    cmdSimpanEdit_->setColorButtonUp(tema);
    cmdKeluar_->setColorButtonUp(tema);
    for (QGroupBox* f : frame_) AturLatar(f, tema);
}

void AaUserInput::setModeTambah() {
    cmdSimpan_->setVisible(true);
    cmdSimpanEdit_->setVisible(false);
    txtPassword_->setPlaceholderText(QString());
}

void AaUserInput::setModeEdit() {
    cmdSimpan_->setVisible(false);
    cmdSimpanEdit_->setVisible(true);
    txtPassword_->setPlaceholderText(QStringLiteral("(kosongkan bila tidak diganti)"));
}

// isVisibleTo tells whether the button would show once the dialog is shown, so the mode reads
// correctly before tampilkan.
bool AaUserInput::modeEdit() const { return !cmdSimpan_->isVisibleTo(this); }

void AaUserInput::IsiUser(qint64 baris) {
    // When no row is read, every box and barisDimuat_ keep what they held.
    const auto d = BacaUser(G::KoneksiDb(), baris);
    if (!d) return;
    barisDimuat_ = baris;
    txtKode_->setText(d->kode);
    txtNama_->setText(d->nama);
    // The stored password stays where it is; an empty box keeps it.
    txtPassword_->clear();
    const QStringList& hak = DaftarHak();
    // Right i of the row sets the check box whose column name is DaftarHak()[i]. dariKotak reads
    // them back in the same order.
    for (int i = 0; i < kJumlahHak; ++i) kotak_.value(hak[i])->setChecked(d->hak[i]);
}

void AaUserInput::tampilkan(QWidget* pembuka) {
    BukaMilik(this, pembuka);
    txtNama_->setFocus();
}

DataUser AaUserInput::dariKotak() const {
    DataUser d;
    // The code is trimmed, but the name is kept as typed.
    d.kode = txtKode_->text().trimmed();
    d.nama = txtNama_->text();
    const QStringList& hak = DaftarHak();
    for (int i = 0; i < kJumlahHak; ++i) d.hak[i] = kotak_.value(hak[i])->isChecked();
    return d;
}

bool AaUserInput::periksaIsian() {
    // This checks the raw text. simpanBaru clears a code of blanks beforehand, so there it counts
    // as empty.
    if (txtKode_->text().isEmpty()) {
        Pesan::tampil(QStringLiteral("Isikan Kode"));
        txtKode_->setFocus();  // hidden: the focus stays where it was
        return false;
    }
    if (txtNama_->text().isEmpty()) {
        Pesan::tampil(QStringLiteral("Isikan Nama"));
        txtNama_->setFocus();
        return false;
    }
    return true;
}

void AaUserInput::laporGagal(HasilSimpan h, CobaLagi::Akhir akhir) {
    // The message follows the result. A result other than TidakDitemukan, TanpaPengaturan or
    // Kembar gets the generic text, followed by AlasanMenyerah's reason for how the wait ended.
    Pesan::tampil(h == HasilSimpan::TidakDitemukan
                      ? QStringLiteral("Data pengguna tidak ditemukan, tidak ada yang disimpan.")
                  : h == HasilSimpan::TanpaPengaturan ? PesanTanpaPengaturan()
                  : h == HasilSimpan::Kembar
                      ? QStringLiteral("Nama atau kode pengguna sudah dipakai pengguna lain, "
                                       "tidak ada yang disimpan.")
                      : QStringLiteral("Data pengguna gagal disimpan.") + AlasanMenyerah(akhir, G::KoneksiDb()),
                  PesanTombol::Ok, QString(), PesanIkon::Exclamation);
}

void AaUserInput::simpanBaru() {
    if (!CekHakPengaturan()) return;
    // Set only when the code is empty after trimming and the name has non-blank text. For example,
    // a code "" and the name "budi" give the code "budi".
    const bool dariNama = txtKode_->text().trimmed().isEmpty() && !txtNama_->text().trimmed().isEmpty();
    if (dariNama) txtKode_->setText(txtNama_->text());
    // A name of blanks only leaves the code of blanks: it counts as empty.
    if (txtKode_->text().trimmed().isEmpty()) txtKode_->clear();
    if (!periksaIsian()) return;
    // The password is hashed once, before the save, even when the box is empty. The lambda below
    // captures the hash rather than reading the widgets.
    const QString hash = hashPassword(txtPassword_->text());
    const DataUser data = dariKotak();
    // Starts as a failure, so if the lambda never ran, the failure path is taken.
    HasilSimpan h = HasilSimpan::Gagal;
    // The lambda keeps the latest result in h and reports success as true. akhir tells laporGagal
    // how the wait ended.
    const CobaLagi::Akhir akhir = SimpanMenunggu(this, [&] {
        h = TambahUserDenganHash(G::KoneksiDb(), data, hash);
        return h == HasilSimpan::Tersimpan;
    });
    if (h != HasilSimpan::Tersimpan) {
        // The hidden code follows the name again at the next try.
        if (dariNama) txtKode_->clear();
        laporGagal(h, akhir);
        return;
    }
    // Sent before close(), which under WA_DeleteOnClose leads to the dialog's deletion.
    emit tersimpan();
    close();
}

void AaUserInput::simpanEdit() {
    if (!CekHakPengaturan()) return;
    if (!periksaIsian()) return;
    // Left empty when the password box is empty, which keeps the stored password.
    std::optional<QString> hash;
    if (!txtPassword_->text().isEmpty()) hash = hashPassword(txtPassword_->text());
    const DataUser data = dariKotak();
    HasilSimpan h = HasilSimpan::Gagal;
    const CobaLagi::Akhir akhir = SimpanMenunggu(this, [&] {
        // Rewrites barisDimuat_, the row IsiUser loaded, which stays 0 if no row was loaded.
        h = UbahUserDenganHash(G::KoneksiDb(), barisDimuat_, data, hash);
        return h == HasilSimpan::Tersimpan;
    });
    if (h != HasilSimpan::Tersimpan) {
        laporGagal(h, akhir);
        return;
    }
    emit tersimpan();
    close();
}

}  // namespace vandrel
