#include "layar.h"

#include "billing/ccmastertagihan.h"
#include "controls/ribbon/daftargambar.h"
#include "import/formimport.h"
#include "masters/customers/admasterpelanggan.h"
#include "masters/families/formdaftar.h"
#include "masters/regions/wilayah.h"
#include "masters/tariffs/golongan.h"
#include "shell/admin/layaradmin.h"
#include "shell/daftarlayar.h"
#include "shell/pasang.h"

#include <QApplication>
#include <QIcon>

namespace vandrel {

void DaftarSemuaLayar() {
    // Every window of the program carries the water-meter picture.
    QApplication::setWindowIcon(QIcon(RibbonGambar::ikon(47)));
    PasangLayarShell();
    DaftarLayarAdmin();
    DaftarLayar::daftar("AbMasterWilayah",
                        [](QWidget* induk) { return masters::BuatAbMasterWilayah(induk); });
    DaftarLayar::daftar("AbMasterGolongan",
                        [](QWidget* induk) { return masters::BuatAbMasterGolongan(induk); });
    DaftarLayar::daftar("AdMasterPelanggan",
                        [](QWidget* induk) { return pelanggan::BuatAdMasterPelanggan(induk); });
    DaftarLayar::daftar("CcMasterTagihan",
                        [](QWidget* induk) { return billing::BuatCcMasterTagihan(induk); });
    // The import screens; after an import the member's list, when open, fills again.
    for (const impor::LayarImport* l : impor::SemuaLayarImport())
        DaftarLayar::daftar(l->nama, [l](QWidget* induk) { return impor::BuatLayarImport(*l, induk); });
    impor::FormImport::setPencariLayar([](const QString& nama) { return DaftarLayar::cari(nama); });
    impor::FormImport::setPenutupLayar([](QWidget* layar) { DaftarLayar::tutup(layar); });
    // The list screens' import buttons bring their import screen forward.
    masters::FormDaftar::setPembukaLayar([](const QString& nama) { DaftarLayar::buka(nama); });
}

}  // namespace vandrel
