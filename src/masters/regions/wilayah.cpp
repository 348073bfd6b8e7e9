/*
 * Describes the region master as two member records that the shared list and entry-form families
 * consume. anggotaAbMasterWilayah gives the list its table, its columns and a factory that builds
 * a plain FormIsian from anggotaAbMasterWilayahInput whenever an entry form is wanted.
 * BuatAbMasterWilayah hands that list record to a new FormDaftar.
 */
#include "masters/regions/wilayah.h"

namespace vandrel::masters {

AnggotaIsian anggotaAbMasterWilayahInput() {
    AnggotaIsian a;
    a.tabel = QStringLiteral("MasterWilayah");
    a.judul = QStringLiteral("WILAYAH");
    a.kunciCounter = QStringLiteral("MasterWilayahKode");
    a.kotak = {{QStringLiteral("TxtKode"), QStringLiteral("Kode"), QStringLiteral("Kode")},
               {QStringLiteral("TxtNama"), QStringLiteral("Nama"), QStringLiteral("Nama")}};
    // Each pair names a box and the text that goes with it when the box must be filled; both boxes
    // here are listed.
    a.wajib = {{QStringLiteral("TxtKode"), QStringLiteral("Isikan Kode")},
               {QStringLiteral("TxtNama"), QStringLiteral("Isikan Nama")}};
    return a;
}

AnggotaDaftar anggotaAbMasterWilayah() {
    AnggotaDaftar a;
    a.nama = QStringLiteral("AbMasterWilayah");
    a.tabel = QStringLiteral("MasterWilayah");
    a.judul = QStringLiteral("WILAYAH");
    a.kolom = {kolomNomor(), kolomTabel(QStringLiteral("Kode")),
               kolomTabel(QStringLiteral("Nama"))};
    a.hakTambah = QStringLiteral("MasterWilayahA");
    a.hakUbah = QStringLiteral("MasterWilayahB");
    a.hakHapus = QStringLiteral("MasterWilayahC");
    a.layarImport = QStringLiteral("AbMasterWilayahImport");
    a.namaHTML = QStringLiteral("MasterWilayah");
    a.buatIsian = [](FormDaftar* daftar, QWidget* pemilik) {
        return new FormIsian(anggotaAbMasterWilayahInput(), daftar, pemilik);
    };
    return a;
}

FormDaftar* BuatAbMasterWilayah(QWidget* induk) {
    return new FormDaftar(anggotaAbMasterWilayah(), induk);
}

}  // namespace vandrel::masters
