/*
 * Builds the settings screen as five captioned panels: users, letterhead, database location,
 * emptying and repair, and version. muat then fills them from the globals and the database. Each
 * command first checks the Pengaturan right with CekHakPengaturan. Adding or editing a user opens
 * a single AaUserInput, tracked in editorUser_, and its tersimpan signal refills the list.
 * Deleting goes through HapusData with a callback that calls HapusUser. The letterhead editor, the
 * table-emptying window and the database-location screen are separate windows opened from here.
 */
#include "shell/admin/ffpengaturan.h"

#include "core/global.h"
#include "core/hapusdata.h"
#include "core/skema.h"
#include "platform/pesan.h"
#include "shell/admin/aauserinput.h"
#include "shell/admin/bantuanlayar.h"
#include "shell/admin/ffdbhapus.h"
#include "shell/admin/ffpengaturanheader.h"
#include "shell/admin/logikaadmin.h"
#include "shell/daftarlayar.h"
#include "shell/frmlokasidatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QTreeWidget>

namespace vandrel {

namespace G = ModVariableGlobal;
using namespace admin;

namespace {
// Plain text, so values from the globals or the database are never read as rich text.
QLabel* label(QWidget* induk, const QString& nama, const QRect& tempat) {
    auto* l = new QLabel(induk);
    l->setObjectName(nama);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(tempat);
    return l;
}
}  // namespace

FfPengaturan::FfPengaturan(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FfPengaturan"));
    setWindowTitle(QStringLiteral("Pengaturan"));
    const Warna tema = WarnaTemaAktif();

    txtJudul_ = label(this, QStringLiteral("TxtJudul"), QRect(16, 8, 600, 36));
    QFont fJudul = txtJudul_->font();
    fJudul.setPointSize(18);
    fJudul.setBold(true);
    txtJudul_->setFont(fJudul);

    // Users and their rights.
    frame_[1] = BuatPanel(this, QStringLiteral("Frame2"), QStringLiteral("Hak Akses Pengguna"),
                          QRect(16, 56, 420, 330), tema);
    // Column 0 holds a running number and is hidden. Column 1 shows the code and carries the rowid
    // under UserRole. Column 2 shows the name and carries the stored code under UserRole.
    lv1_ = new QTreeWidget(frame_[1]);
    lv1_->setObjectName(QStringLiteral("LV1"));
    lv1_->setGeometry(12, 36, 396, 236);
    lv1_->setRootIsDecorated(false);
    lv1_->setUniformRowHeights(true);
    // Single selection, so barisTerpilih always has at most one row to read.
    lv1_->setSelectionMode(QAbstractItemView::SingleSelection);
    lv1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv1_->header()->setStretchLastSection(false);
    cmdUserTambah_ = BuatTombol(frame_[1], QStringLiteral("CmdUserTambah"), QStringLiteral("Tambah"),
                                QRect(12, 282, 96, 34), tema);
    cmdUserUbah_ = BuatTombol(frame_[1], QStringLiteral("CmdUserUbah"), QStringLiteral("Ubah"),
                              QRect(116, 282, 96, 34), tema);
    cmdUserHapus_ = BuatTombol(frame_[1], QStringLiteral("CmdUserHapus"), QStringLiteral("Hapus"),
                               QRect(220, 282, 96, 34), tema);

    // Letterhead.
    frame_[0] = BuatPanel(this, QStringLiteral("Frame1"), QStringLiteral("Pengaturan Header"),
                          QRect(452, 56, 440, 160), tema);
    // arg(i + 1) names the labels TxtHeader01 to TxtHeader03, and they are filled by LihatHeader.
    for (int i = 0; i < 3; ++i)
        txtHeader_[i] = label(frame_[0], QStringLiteral("TxtHeader0%1").arg(i + 1),
                              QRect(12, 36 + 24 * i, 416, 22));
    cmdHeaderUbah_ = BuatTombol(frame_[0], QStringLiteral("CmdHeaderUbah"), QStringLiteral("Ubah"),
                                QRect(12, 114, 96, 34), tema);

    // Database location.
    frame_[2] = BuatPanel(this, QStringLiteral("Frame3"), QStringLiteral("Lokasi Database"),
                          QRect(452, 226, 440, 110), tema);
    txtLD_ = label(frame_[2], QStringLiteral("TxtLD"), QRect(12, 36, 416, 22));
    txtLD_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdLD_ = BuatTombol(frame_[2], QStringLiteral("CmdLD"), QStringLiteral("Lokasi Database"),
                        QRect(12, 64, 150, 34), tema);

    // Emptying tables and the schema repair.
    frame_[3] = BuatPanel(this, QStringLiteral("Frame4"), QStringLiteral("Hapus Data"),
                          QRect(16, 396, 420, 90), tema);
    cmdHapusData_ = BuatTombol(frame_[3], QStringLiteral("CmdHapusData"), QStringLiteral("Hapus Data"),
                               QRect(12, 42, 150, 34), tema);
    cmdRepairTable_ = BuatTombol(frame_[3], QStringLiteral("CmdRepairTable"),
                                 QStringLiteral("Repair Table"), QRect(172, 42, 150, 34), tema);

    // Version.
    frame_[4] = BuatPanel(this, QStringLiteral("Frame5"), QStringLiteral("Versi Software"),
                          QRect(452, 346, 440, 140), tema);
    txtV1_ = label(frame_[4], QStringLiteral("TxtV1"), QRect(12, 40, 416, 34));
    QFont fV = txtV1_->font();
    fV.setPointSize(16);
    fV.setBold(true);
    txtV1_->setFont(fV);
    txtV2_ = label(frame_[4], QStringLiteral("TxtV2"), QRect(12, 84, 416, 22));

    // Placed at the origin here. resizeEvent moves it with LetakkanTombolTutup.
    cmdKeluar_ = BuatTombol(this, QStringLiteral("CmdKeluar"), QStringLiteral("Tutup"),
                            QRect(0, 0, 96, 40), tema);

    connect(cmdUserTambah_, &GlossButton::Click, this, &FfPengaturan::tambahUser);
    connect(cmdUserUbah_, &GlossButton::Click, this, &FfPengaturan::ubahUser);
    // A double-click opens the editor in edit mode, just as Ubah does.
    connect(lv1_, &QTreeWidget::itemDoubleClicked, this, [this] { ubahUser(); });
    connect(cmdUserHapus_, &GlossButton::Click, this, &FfPengaturan::hapusUser);
    connect(cmdHeaderUbah_, &GlossButton::Click, this, &FfPengaturan::ubahHeader);
    connect(cmdLD_, &GlossButton::Click, this, &FfPengaturan::lokasiDatabase);
    connect(cmdHapusData_, &GlossButton::Click, this, &FfPengaturan::hapusData);
    connect(cmdRepairTable_, &GlossButton::Click, this, &FfPengaturan::repairTable);
    connect(cmdKeluar_, &GlossButton::Click, this, &FfPengaturan::tutup);

    resize(910, 560);
    muat();
}

// The editor is owned by the main window, not by this screen, so it is closed here explicitly when
// the screen goes.
FfPengaturan::~FfPengaturan() {
    if (editorUser_) editorUser_->close();
}

void FfPengaturan::muat() {
    JudulKolom();
    // The title reads "PENGATURAN".
    txtJudul_->setText(QStringLiteral("Pengaturan").toUpper());
    const Warna tema = WarnaTemaAktif();
    AturLatar(this, tema);
    LihatHeader();
    IsiLV1();
    txtLD_->setText(G::LokasiDatabase);
    txtV1_->setText(G::NamaProgram);
    txtV2_->setText(QStringLiteral("Versi :  ") + G::LabelVersi);
    // Each panel gets the same theme colour at both ends of its gradient. The version panel also
    // takes it as back and fill colour.
    for (CaptionPanel* p : frame_) {
        p->setColorFrom(tema);
        p->setColorTo(tema);
    }
    frame_[4]->setBackColor(tema);
    frame_[4]->setFillColor(tema);
    cmdKeluar_->setColorButtonUp(tema);
}

void FfPengaturan::JudulKolom() {
    lv1_->setColumnCount(3);
    lv1_->setHeaderLabels({QStringLiteral("NO"), QStringLiteral("Kode"), QStringLiteral("Nama")});
    // Zero width and hidden: the running number stays out of view.
    lv1_->setColumnWidth(0, 0);
    lv1_->setColumnHidden(0, true);
    // Integer division gives widths of 100 and 166 pixels.
    lv1_->setColumnWidth(1, 1500 / 15);
    lv1_->setColumnWidth(2, 2500 / 15);
}

void FfPengaturan::IsiLV1() {
    lv1_->clear();
    const auto daftar = DaftarUser(G::KoneksiDb());
    // The list was cleared first, so a failed read leaves it empty.
    if (!daftar) return;
    int n = 0;
    for (const auto& u : *daftar) {
        auto* item = new QTreeWidgetItem(lv1_);
        // Numbers run from 1 in the order DaftarUser returns the users.
        item->setText(0, QString::number(++n));
        item->setText(1, u.kode);
        // The row is found by its identity, whatever its code and name.
        item->setData(1, Qt::UserRole, u.baris);
        // The stored code is kept so hapusUser can pass it to HapusUser, which deletes only while
        // the row still holds that user.
        item->setData(2, Qt::UserRole, u.kodeTersimpan);
        item->setText(2, u.nama);
    }
}

void FfPengaturan::LihatHeader() {
    txtHeader_[0]->setText(G::Header1);
    txtHeader_[1]->setText(G::Header2);
    txtHeader_[2]->setText(G::Header3);
}

qint64 FfPengaturan::barisTerpilih() const {
    const QTreeWidgetItem* item = lv1_->currentItem();
    // Gives 0 when there is no current item or the current item is not selected. hapusUser treats
    // 0 as nothing selected.
    if (!item || !item->isSelected()) return 0;
    return item->data(1, Qt::UserRole).toLongLong();
}

void FfPengaturan::bukaEditorUser(bool modeEdit) {
    if (!CekHakPengaturan()) return;
    // One editor at a time. A second Tambah or Ubah brings the open one forward, whatever its
    // mode.
    if (editorUser_) {
        editorUser_->raise();
        editorUser_->activateWindow();
        return;
    }
    // Owned by the main window, so it is parented there rather than to this screen. The destructor
    // closes it.
    auto* editor = new AaUserInput(JendelaPemilik());
    editorUser_ = editor;
    connect(editor, &AaUserInput::tersimpan, this, &FfPengaturan::IsiLV1);
    if (modeEdit) {
        editor->setModeEdit();
        // With nothing selected, barisTerpilih gives 0 and that is the row requested.
        editor->IsiUser(barisTerpilih());
    } else {
        editor->setModeTambah();
    }
    // tampilkan blocks this screen until the editor closes.
    editor->tampilkan(this);
}

void FfPengaturan::tambahUser() { bukaEditorUser(false); }

void FfPengaturan::ubahUser() { bukaEditorUser(true); }

void FfPengaturan::hapusUser() {
    if (!CekHakPengaturan()) return;
    const qint64 baris = barisTerpilih();
    // 0 means no selected row, and then nothing is asked or deleted.
    if (baris == 0) return;
    // The last holder of the Pengaturan right is refused before anything is
    // asked (the delete checks again as it writes).
    const auto tanpa = HapusMenyisakanTanpaPengaturan(G::KoneksiDb(), baris);
    // value_or(false): when the check cannot be read, the delete goes on and relies on HapusUser's
    // own check as it writes.
    if (tanpa.value_or(false)) {
        Pesan::tampil(PesanHapusTanpaPengaturan(), PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    }
    // The row goes through the user operation, which keeps a holder of the
    // Pengaturan right, and only while it still holds the user listed: a
    // row deleted and filled again meanwhile by another copy stays.
    const QVariant kode = lv1_->currentItem()->data(2, Qt::UserRole);
    bool hilang = false;
    // Given to HapusData with a connection and the rowid. It returns true only for Tersimpan, and
    // sets hilang when the row was not found, so the list can be read again.
    const auto hapus = [kode, &hilang](db::Conn& c, const QVariant& rowid) {
        const HasilSimpan h = HapusUser(c, rowid.toLongLong(), kode);
        hilang = h == HasilSimpan::TidakDitemukan;
        if (hilang)
            Pesan::tampil(PesanHapusUserTidakDitemukan(), PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        else if (h == HasilSimpan::TanpaPengaturan)
            Pesan::tampil(PesanHapusTanpaPengaturan(), PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        else if (h == HasilSimpan::Gagal)
            LaporTidakTerhapus(c.error());
        return h == HasilSimpan::Tersimpan;
    };
    // On success only the selected item is removed from the list. When the row had vanished, the
    // whole list is read again.
    if (HapusData(QStringLiteral("MasterUser"), QString::number(baris), 2, QStringLiteral("rowid"), hapus))
        delete lv1_->currentItem();
    else if (hilang)
        IsiLV1();  // the list shows the users as they are now
}

void FfPengaturan::ubahHeader() {
    if (!CekHakPengaturan()) return;
    FfPengaturanHeader* editor = FfPengaturanHeader::buka();
    editor->isiDariGlobal();
    // UniqueConnection, so repeated clicks on Ubah never connect LihatHeader to the same editor
    // more than once.
    connect(editor, &FfPengaturanHeader::tersimpan, this, &FfPengaturan::LihatHeader,
            Qt::UniqueConnection);
}

AaUserInput* FfPengaturan::editorUser() const { return editorUser_.data(); }

FfPengaturanHeader* FfPengaturan::editorHeader() const { return FfPengaturanHeader::aktif(); }

FfDbHapus* FfPengaturan::jendelaHapus() const { return FfDbHapus::aktif(); }

void FfPengaturan::lokasiDatabase() {
    if (!CekHakPengaturan()) return;
    // The location screen closes the main window, and this screen with it:
    // open it once this click has finished.
    QTimer::singleShot(0, qApp, [] { FrmLokasiDatabase::buka(); });
}

void FfPengaturan::hapusData() {
    if (!CekHakPengaturan()) return;
    FfDbHapus::buka();
}

void FfPengaturan::repairTable() {
    if (!CekHakPengaturan()) return;
    // The wait cursor covers both steps, which run on this thread, and is restored after the
    // second.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The repair shows nothing, as before; what it could not do is written.
    if (!PerbaikiSemuaTabel()) qWarning("Repair Table: tabel utama tidak seluruhnya dapat diperbaiki.");
    // Runs even when the first step failed. Each failure is only logged.
    if (!BuatKolum()) qWarning("Repair Table: tabel Pengaturan tidak dapat diperbaiki.");
    QApplication::restoreOverrideCursor();
}

// TutupLayar closes the screen through the registry under this name, or closes the widget alone.
void FfPengaturan::tutup() { TutupLayar(this, QStringLiteral("FfPengaturan")); }

void FfPengaturan::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The close button is placed again on every resize.
    LetakkanTombolTutup(cmdKeluar_, this);
}

}  // namespace vandrel
