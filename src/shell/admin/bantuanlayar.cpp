#include "shell/admin/bantuanlayar.h"

#include "controls/layar/jendelatunggu.h"
#include "core/global.h"
#include "core/hakuser.h"
#include "platform/pesan.h"
#include "shell/daftarlayar.h"

#include <QWidget>

namespace vandrel::admin {

namespace G = ModVariableGlobal;

bool CekHakPengaturan() {
    // While another copy keeps the file the rights are read again from the
    // event loop behind the wait window; given up, nothing opens.
    HakAktif hak;
    if (!BacaMenunggu(JendelaPemilik(), G::KoneksiDb(), kTeksTakTerbaca, [&hak] { hak = BacaHakUserAktif(); }))
        return false;
    if (hak.boleh(QStringLiteral("Pengaturan"))) return true;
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
