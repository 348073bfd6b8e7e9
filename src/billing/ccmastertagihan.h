#pragma once
// CcMasterTagihan: the bills register. A list screen of the family over
// MasterTagihan with four filter boxes (TahunBulan, Status, PelangganKode,
// WilayahKode) after the customer list's pattern: "SEMUA" (any case, blanks
// around it) switches a box off; moving into a box refills its entries and
// sets it to "SEMUA" without refilling the list; choosing an entry refills
// the list under all four boxes; typed text waits for the next fill. The
// search ignores the boxes (and finds bills without a Kode). A bill is
// known by its Faktur: the edit form and the delete take the selected row's
// Faktur. "Tambah" opens the meter entry "CcMeterInputAdd" by name.
//
// IsiLV1 is invokable by name: the meter entry refreshes the register
// through the screen table after each saved bill, with TagihanTersimpan when
// the register has it (it shows what a full refill shows, reading only the
// new row where that provably gives the same rows), else with IsiLV1. The
// main window registers
// it under its name:
//     DaftarLayar::daftar("CcMasterTagihan", [](QWidget* induk) {
//         return billing::BuatCcMasterTagihan(induk);
//     });
#include "masters/families/formdaftar.h"
#include "masters/families/kotakpilihan.h"

class QLabel;

namespace vandrel::billing {

enum class FilterTagihan;

class CcMasterTagihan : public masters::FormDaftar {
    Q_OBJECT
public:
    explicit CcMasterTagihan(QWidget* parent = nullptr);

    void TampilkanTahunBulan();
    void TampilkanStatus();
    void TampilkanPelangganKode();
    void TampilkanWilayahKode();

    void Tambah() override;

    // After the bill `kunci` (its Faktur and Kode) was saved: the list shows
    // what a full refill shows (FormDaftar::perbaruiBaris: only that row is
    // read again when the list is its fill under the same boxes and nothing
    // but the save wrote to the file since, else the list is filled anew).
    Q_INVOKABLE void TagihanTersimpan(const QString& kunci);

    // The four boxes' texts in their order.
    QStringList teksFilter() const;

    QLabel* LblTahunBulan = nullptr;
    QLabel* LblStatus = nullptr;
    QLabel* LblPelangganKode = nullptr;
    QLabel* LblWilayahKode = nullptr;
    masters::KotakPilihan* TxtTahunBulan = nullptr;
    masters::KotakPilihan* TxtStatus = nullptr;
    masters::KotakPilihan* TxtPelangganKode = nullptr;
    masters::KotakPilihan* TxtWilayahKode = nullptr;

protected:
    QString syaratTambahan(Kueri k, QVariantList& params) const override;
    QString tambahanBarisTanggal() const override;
    void salinKeIsian(masters::FormIsian* isian, const db::RecordSet& rs) override;
    void tampilPertama() override;

private:
    void tampilkan(FilterTagihan f);
    masters::KotakPilihan* kotak(FilterTagihan f) const;
};

masters::FormDaftar* BuatCcMasterTagihan(QWidget* induk = nullptr);

// The meter entry's refresh of the open register `daftar` (nullptr: none)
// after the bill `kunci` was saved: its TagihanTersimpan when it has one,
// else its IsiLV1.
void SegarkanSetelahSimpan(QWidget* daftar, const QString& kunci);

}  // namespace vandrel::billing
