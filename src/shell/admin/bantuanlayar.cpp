#include "shell/admin/bantuanlayar.h"
#include "controls/widgets/tombollayar.h"

#include "platform/pesan.h"
#include "shell/daftarlayar.h"
#include "shell/sesi.h"

#include <QWidget>

namespace vandrel::admin {

void AturLatar(QWidget* w, Warna warna) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, keQColor(warna));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

GlossButton* BuatTombol(QWidget* induk, const QString& nama, const QString& caption,
                        const QRect& tempat, Warna warna) {
    auto* b = BuatTombolLayar(induk, nama, caption);
    b->setColorButtonUp(warna);
    b->setGeometry(tempat);
    return b;
}

CaptionPanel* BuatPanel(QWidget* induk, const QString& nama, const QString& caption,
                        const QRect& tempat, Warna warna) {
    auto* p = new CaptionPanel(induk);
    p->setObjectName(nama);
    p->setCaption(caption);
    p->setColorFrom(warna);
    p->setColorTo(warna);
    p->setGeometry(tempat);
    return p;
}

bool CekHakPengaturan() {
    if (BacaHakPenggunaAktif().boleh(QStringLiteral("Pengaturan"))) return true;
    Pesan::tampil(QStringLiteral("Anda tidak mempunyai hak akses Pengaturan."), PesanTombol::Ok,
                  QString(), PesanIkon::Exclamation);
    return false;
}

QWidget* JendelaPemilik() { return DaftarLayar::utama(); }

void TampilDiDepan(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

void LetakkanTombolTutup(GlossButton* tombol, const QWidget* layar) {
    tombol->move(layar->width() - 1600 / 15, layar->height() - 1000 / 15);
}

void TutupLayar(QWidget* layar, const QString& nama) {
    DaftarLayar::fokusDesktop();
    if (DaftarLayar::cari(nama) == layar)
        DaftarLayar::tutup(layar);
    else
        layar->close();
}

}  // namespace vandrel::admin
