#pragma once
// AdMasterPelangganInput: the entry form of one customer (MasterPelanggan).
// An entry form of the family with nine boxes in table order; the region and
// tariff-class codes are drop-down boxes whose typed or chosen code fills in
// the name box from MasterWilayah / MasterGolongan, the address takes several
// lines, and two small buttons open the code editors of
// MasterPelangganWilayah and MasterPelangganGolongan.
#include "masters/customers/datapelanggan.h"
#include "masters/customers/formkategori.h"
#include "masters/families/formisian.h"
#include "masters/families/kotakpilihan.h"

#include <QPointer>

class QPlainTextEdit;

namespace vandrel::pelanggan {

masters::AnggotaIsian anggotaAdMasterPelangganInput();

class AdMasterPelangganInput : public masters::FormIsian {
    Q_OBJECT
public:
    AdMasterPelangganInput(masters::FormDaftar* daftar, QWidget* pemilik);
    ~AdMasterPelangganInput() override;

    // The name of the code in TxtWilayah into TxtWilayahNama (left as it is
    // when no region has that code); the same for the tariff class.
    void PilihWilayah();
    void PilihGolongan();
    // Rebuild the drop-down list from the master table's codes, keeping the
    // box's text (and looking its name up again).
    void TampilkanWilayah();
    void TampilkanGolongan();

    // Open the code editor on MasterPelangganWilayah / MasterPelangganGolongan
    // (the table is made when missing); the form is disabled until it closes.
    FormKategori* bukaKategoriWilayah();
    FormKategori* bukaKategoriGolongan();
    FormKategori* kategori() const { return kategori_; }

    // The family's boxes of these kinds.
    masters::KotakPilihan* TxtWilayah = nullptr;
    masters::KotakPilihan* TxtGolongan = nullptr;
    QPlainTextEdit* TxtAlamat = nullptr;
    GlossButton* CmdWilayah = nullptr;
    GlossButton* CmdGolongan = nullptr;

protected:
    void tataLetak() override;

private:
    void pilih(Master m);
    void tampilkan(Master m);
    FormKategori* bukaKategori(bool wilayah);

    PencariNama cariWilayah_{Master::Wilayah};
    PencariNama cariGolongan_{Master::Golongan};
    QPointer<FormKategori> kategori_;
};

}  // namespace vandrel::pelanggan
