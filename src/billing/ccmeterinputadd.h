#pragma once
// CcMeterInputAdd: the meter entry screen ("INPUT METER"), where a
// customer's monthly reading becomes that month's bill.
//
// The screen is a modeless window owned by the main window (the screen
// table's Jenis::Milik). The user sets the billing month and the reading
// date, types or picks the customer code (the picker CcMeterInputAddPelanggan),
// sees the customer, the tariff class and the old reading, types the new
// reading and sees the bill priced over five levels; "SIMPAN" saves it,
// "CETAK" prints its receipt, "BARU" clears the screen for the next customer.
//
// What it shares with the three-level entry (lookups, timer, keys, the save
// flow) is MeterInputBersama. Its own part:
//   - the computation is billing::HitungLimaLevel and the save
//     billing::SimpanBacaan; only after the save committed is the screen
//     locked, the bills register refreshed and the focus put on "CETAK";
//   - "CETAK" prints the two-part receipt of the saved bill through the
//     printer seam (cetak::Cetak), read from the saved row, in the font size
//     of the box beside it.
//
// The bills register contract. After each saved bill the screen asks the
// finder set with setPencariLayar() for the screen named
// "CcMasterTagihan"; when it gives one, the screen calls that widget's invokable
// TagihanTersimpan(kunci) through Qt's meta-object system (the register
// then shows what a full refill shows, reading only the new row where that
// gives the same rows), or, when the widget has none, its invokable IsiLV1()
// (QMetaObject::invokeMethod(w, "IsiLV1")), which refills the whole list.
// The register declares
//     Q_INVOKABLE void IsiLV1();
// The program sets the finder where it installs its screens (app/layar.cpp):
// it opens the register first when it is closed, and the register, not yet
// filled, then fills once. Without a finder nothing is refreshed.
#include "billing/meterinputbersama.h"

#include <QString>
#include <functional>

class QComboBox;

namespace vandrel::billing {

class CcMeterInputAdd : public MeterInputBersama {
    Q_OBJECT
public:
    explicit CcMeterInputAdd(QWidget* pemilik = nullptr);
    ~CcMeterInputAdd() override;

    // The open screen of a name, or nullptr (set once by the program).
    static void setPencariLayar(std::function<QWidget*(const QString&)> cari);

    // The screen's operations (the shared ones are MeterInputBersama's).
    void DisableISIAN();
    void EnableISIAN();
    void BersihkanIsian();
    // The single-copy receipt of the current key.
    void CetakStrukKECIL();
    // The two-part receipt of the bill whose Kode is `kunci`.
    void Cetak(const QString& kunci) override;

    // The buttons' actions.
    void Baru();
    void CetakKlik();

    // Controls of this screen alone.
    GlossButton* CmdCetak = nullptr;
    QComboBox* TxtFontSize = nullptr;
    GlossButton* CmdBaru = nullptr;

protected:
    void setelahTersimpan() override;

private:
    void buatKontrol();
    void tataLetak();
    void segarkanDaftarTagihan();
};

// The picker of this screen: the family's standard member.
masters::FormPilihPelanggan* BukaCcMeterInputAddPelanggan(CcMeterInputAdd* layar);

}  // namespace vandrel::billing
