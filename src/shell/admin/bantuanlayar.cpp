#include "shell/admin/bantuanlayar.h"

#include "core/hakuser.h"
#include "platform/pesan.h"
#include "shell/daftarlayar.h"

#include <QWidget>

namespace vandrel::admin {

bool CekHakPengaturan() {
    if (BacaHakUserAktif().boleh(QStringLiteral("Pengaturan"))) return true;
    Pesan::tampil(QStringLiteral("Anda tidak mempunyai hak akses Pengaturan."), PesanTombol::Ok,
                  QString(), PesanIkon::Exclamation);
    return false;
}

QWidget* JendelaPemilik() { return DaftarLayar::utama(); }

void TutupLayar(QWidget* layar, const QString& nama) {
    DaftarLayar::fokusDesktop();
    if (DaftarLayar::cari(nama) == layar)
        DaftarLayar::tutup(layar);
    else
        layar->close();
}

}  // namespace vandrel::admin
