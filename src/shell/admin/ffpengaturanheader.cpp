/*
 * Builds a fixed-size dialog of ten line edits, five for the letterhead and five for the footer,
 * and saves them through SimpanKopSurat in logikaadmin. A file-local QPointer remembers the one
 * open editor: buka opens it or brings it forward, aktif returns it, and closeEvent releases it.
 * The boxes start empty until isiDariGlobal copies the ten globals in. Saving checks the
 * Pengaturan right again and retries the write behind a wait window while the database is locked.
 * On success it reloads the globals, emits tersimpan and closes; on failure it shows a message and
 * stays open.
 */
#include "shell/admin/ffpengaturanheader.h"

#include "controls/layar/jendelatunggu.h"
#include "controls/widgets/glossbutton.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "core/pengaturan.h"
#include "core/skema.h"
#include "platform/langkah.h"
#include "platform/pesan.h"
#include "shell/admin/bantuanlayar.h"
#include "shell/admin/logikaadmin.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace vandrel {

namespace G = ModVariableGlobal;
using namespace admin;

namespace {
// A function-local static QPointer clears itself when the editor is deleted on close, so aktif
// returns nullptr once no editor is open.
QPointer<FfPengaturanHeader>& terbuka() {
    static QPointer<FfPengaturanHeader> w;
    return w;
}
// The order must match baris_: indices 0..4 are Header1..5 and 5..9 are Footer1..5, and both
// isiDariGlobal and simpan rely on this pairing.
QString* const kGlobal[10] = {&G::Header1, &G::Header2, &G::Header3, &G::Header4, &G::Header5,
                              &G::Footer1, &G::Footer2, &G::Footer3, &G::Footer4, &G::Footer5};
}  // namespace

FfPengaturanHeader::FfPengaturanHeader(QWidget* pemilik) : QWidget(pemilik, Qt::Dialog) {
    setObjectName(QStringLiteral("FfPengaturanHeader"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(560, 360);
    for (int i = 0; i < 10; ++i) {
        const bool header = i < 5;
        // Worked through: i = 0 gives TxtHeader01, i = 4 gives TxtHeader05, i = 5 gives
        // TxtHeader11 and i = 9 gives TxtHeader15.
        const int nomor = header ? i + 1 : i + 6;  // 1..5, 11..15
        // Footers sit 12 pixels lower to leave a gap: i = 4 gives y = 126, while i = 5 gives 14 +
        // 140 + 12 = 166.
        const int y = 14 + 28 * i + (header ? 0 : 12);
        auto* l = new QLabel(header ? QStringLiteral("Header %1").arg(i + 1)
                                    : QStringLiteral("Footer %1").arg(i - 4),
                             this);
        l->setGeometry(14, y + 2, 70, 22);
        baris_[i] = new QLineEdit(this);
        baris_[i]->setObjectName(QStringLiteral("TxtHeader%1").arg(nomor, 2, 10, QLatin1Char('0')));
        baris_[i]->setGeometry(90, y, 456, 24);
        baris_[i]->setMaxLength(kPanjangTeks);
    }
    const Warna tema = WarnaTemaAktif();
    cmdSimpanEdit_ = BuatTombol(this, QStringLiteral("CmdSimpanEdit"), QStringLiteral("Simpan"),
                                QRect(310, 310, 112, 38), tema);
    cmdKeluar_ = BuatTombol(this, QStringLiteral("CmdKeluar"), QStringLiteral("Keluar"),
                            QRect(434, 310, 112, 38), tema);
    connect(cmdSimpanEdit_, &GlossButton::Click, this, &FfPengaturanHeader::simpan);
    connect(cmdKeluar_, &GlossButton::Click, this, &QWidget::close);
    muat();
}

FfPengaturanHeader::~FfPengaturanHeader() = default;

FfPengaturanHeader* FfPengaturanHeader::buka() { return BukaSatuJendela(terbuka(), JendelaPemilik()); }

FfPengaturanHeader* FfPengaturanHeader::aktif() { return terbuka(); }

void FfPengaturanHeader::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    LepasJendela(terbuka(), this);
}

void FfPengaturanHeader::muat() {
    setWindowTitle(QStringLiteral("Instansi"));
    LangkahLewati("Koneksi", [] { return Koneksi(); }, AlasanKoneksiGagal);
    const Warna tema = WarnaTemaAktif();
    AturLatar(this, tema);
    cmdSimpanEdit_->setColorButtonUp(tema);
    cmdKeluar_->setColorButtonUp(tema);
}

QLineEdit* FfPengaturanHeader::TxtHeader(int nomor) const {
    if (nomor >= 1 && nomor <= 5) return baris_[nomor - 1];
    // Box 11 maps to baris_[5], the first footer line; numbers 6..10 or anything outside both
    // ranges give nullptr.
    if (nomor >= 11 && nomor <= 15) return baris_[nomor - 6];
    return nullptr;
}

void FfPengaturanHeader::isiDariGlobal() {
    for (int i = 0; i < 10; ++i) baris_[i]->setText(*kGlobal[i]);
}

void FfPengaturanHeader::simpan() {
    // The right is checked again when saving, even though the screen that opens this editor was
    // already gated by it.
    if (!CekHakPengaturan()) return;
    std::array<QString, kJumlahBarisKop> isi;
    // Only the first ten entries are filled, in the same order as kGlobal; SimpanKopSurat reads
    // indices 0..4 as letterhead lines and 5..9 as footer lines.
    for (int i = 0; i < 10; ++i) isi[i] = baris_[i]->text();
    // While another copy keeps the file the whole save is tried again behind
    // the wait window; given up, nothing is written and the lock is named.
    bool ditulis = false;
    // The lambda stores each try's result in ditulis, so success is judged by the last try. akhir
    // is used only to explain a give-up in the message.
    const CobaLagi::Akhir akhir = SimpanMenunggu(this, [&] { return ditulis = SimpanKopSurat(G::KoneksiDb(), isi); });
    if (!ditulis) {
        Pesan::tampil(QStringLiteral("Header gagal disimpan.") + AlasanMenyerah(akhir, G::KoneksiDb()),
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    }
    // The globals are reloaded before tersimpan is emitted, so a receiver already sees the saved
    // lines.
    BacaPengaturanHeader();
    emit tersimpan();
    close();
}

}  // namespace vandrel
