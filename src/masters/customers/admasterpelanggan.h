#pragma once
// AdMasterPelanggan: the customer list. A list screen of the family with two
// filter boxes above the list, one for the region code and one for the
// tariff-class code. "SEMUA" (in any case, blanks around it allowed) switches
// a filter off. A box rebuilds its list from the codes that customers carry
// each time the user moves into it (and then reads "SEMUA" again); choosing
// an entry refills the list under both boxes. The fill, a save in the entry
// form and the spreadsheet export apply the boxes' texts; the search ignores
// them; the HTML page names them in its date line.
//
// The main window registers it under its name:
//     DaftarLayar::daftar("AdMasterPelanggan", [](QWidget* induk) {
//         return pelanggan::BuatAdMasterPelanggan(induk);
//     });
#include "masters/families/formdaftar.h"
#include "masters/families/kotakpilihan.h"

class QLabel;

namespace vandrel::pelanggan {

masters::AnggotaDaftar anggotaAdMasterPelanggan();

class AdMasterPelanggan : public masters::FormDaftar {
    Q_OBJECT
public:
    explicit AdMasterPelanggan(QWidget* parent = nullptr);

    // Refill a filter box's list: "SEMUA", then the codes customers carry;
    // the box then reads "SEMUA". The list itself is not refilled.
    void TampilkanWilayah();
    void TampilkanGolongan();

    QLabel* LblWilayah = nullptr;
    QLabel* LblGolongan = nullptr;
    masters::KotakPilihan* TxtWilayah = nullptr;
    masters::KotakPilihan* TxtGolongan = nullptr;

protected:
    QString syaratTambahan(Kueri k, QVariantList& params) const override;
    QString tambahanBarisTanggal() const override;
    void tampilPertama() override;

private:
};

// The customer list screen, ready to be placed in the main window.
masters::FormDaftar* BuatAdMasterPelanggan(QWidget* induk = nullptr);

}  // namespace vandrel::pelanggan
