#pragma once
// CcMasterTagihanInput: the bill edit form. A member of the entry-form
// family that edits 46 columns of one bill, as typed (nothing recomputed),
// in three columns of boxes; the two dates are KotakTanggal boxes (a bill
// without a date keeps no date). The bill is found and written by its
// Faktur; Kode is never written; a Faktur another bill has is refused with a
// message and the form stays open as typed, as for any refused save. The
// family's "Auto" and "-" would overwrite the Faktur: they are hidden here.
#include "masters/families/formisian.h"

#include <QVariant>

namespace vandrel::billing {

class KotakTanggal;

masters::AnggotaIsian anggotaCcMasterTagihanInput();

class CcMasterTagihanInput : public masters::FormIsian {
    Q_OBJECT
public:
    CcMasterTagihanInput(masters::FormDaftar* daftar, QWidget* pemilik);

    // The date box of "TanggalMeter" / "TanggalPembayaran"; nullptr else.
    KotakTanggal* kotakTanggal(const QString& kolom) const;

    KotakTanggal* TxtTanggalMeter = nullptr;
    KotakTanggal* TxtTanggalPembayaran = nullptr;

protected:
    void tataLetak() override;
    void lengkapiPermintaan(masters::PermintaanSimpan& p) const override;
};

}  // namespace vandrel::billing
