/*
 * Registers the two administration screens with DaftarLayar by name, each with a factory. The
 * settings factory checks the Pengaturan right and returns nullptr without building the screen.
 */
#include "shell/admin/layaradmin.h"

#include "shell/admin/bantuanlayar.h"
#include "shell/admin/ffpengaturan.h"
#include "shell/admin/ffrubahpassword.h"
#include "shell/daftarlayar.h"

namespace vandrel {

QWidget* BuatFfPengaturan(QWidget* induk) {
    if (!admin::CekHakPengaturan()) return nullptr;
    return new FfPengaturan(induk);
}

QWidget* BuatFfRubahPassword(QWidget* induk) { return new FfRubahPassword(induk); }

void DaftarLayarAdmin() {
    DaftarLayar::daftar(QStringLiteral("FfPengaturan"), &BuatFfPengaturan);
    DaftarLayar::daftar(QStringLiteral("FfRubahPassword"), &BuatFfRubahPassword);
}

}  // namespace vandrel
