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
// How it works:
//   - the customer is looked up at every change of the code box through one
//     prepared statement (billing::CariPelanggan); the class at every change
//     of the class code shown (and a click on it);
//   - a 100 ms timer calls only the pure computation (billing::HitungLimaLevel)
//     for display, and writes only the labels whose text changed;
//   - "SIMPAN" and Enter in the reading box compute from the inputs as they
//     are at that moment, never from what the last tick showed; the save is
//     one operation (billing::SimpanBacaan: the bill and the customer's meter
//     written together or not at all); only after it committed is the screen
//     locked, the bills register refreshed and the focus put on "CETAK"; a
//     refused or failed save leaves the screen unlocked with everything as
//     typed and says why;
//   - "CETAK" prints the two-part receipt of the saved bill through the
//     printer seam (cetak::Cetak), read from the saved row.
//
// The bills register contract. After each saved bill the screen asks the
// finder set with setPencariLayar() for the open screen named
// "CcMasterTagihan"; when there is one, it calls that widget's invokable
// TagihanTersimpan(kunci) through Qt's meta-object system, so that only the
// new row is read, or, when the widget has none, its invokable IsiLV1()
// (QMetaObject::invokeMethod(w, "IsiLV1")), which refills the whole list.
// The register declares
//     Q_INVOKABLE void IsiLV1();
// A register that is not open is not opened.
// The program sets the finder where it installs its screens (app/layar.cpp)
// to the screen table's DaftarLayar::cari; without a finder nothing is
// refreshed.
#include "billing/hitung.h"
#include "billing/simpan.h"
#include "masters/families/formpilihpelanggan.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimer;

namespace vandrel {
class CaptionPanel;
class GlossButton;
}  // namespace vandrel

namespace vandrel::billing {

class CcMeterInputAdd : public QWidget {
    Q_OBJECT
public:
    explicit CcMeterInputAdd(QWidget* pemilik = nullptr);
    ~CcMeterInputAdd() override;

    // The open screen of a name, or nullptr (set once by the program).
    static void setPencariLayar(std::function<QWidget*(const QString&)> cari);

    // The screen's operations.
    void DisableISIAN();
    void EnableISIAN();
    void Header() {}
    void TampilkanDataPelanggan();
    void TampilkanGolongan();
    void AturHitunganMeter();
    void TentukanBulanTagihan();
    void BersihkanIsian();
    // Prints the receipt of the current key when the print option is 1.
    void CetakStruk();
    // The single-copy receipt of the current key.
    void CetakStrukKECIL();
    // The two-part receipt of the current key.
    void CetakStrukKECIL2COPY();
    // The two-part receipt of the bill whose Kode is `kunci`.
    void Cetak(const QString& kunci);

    // The buttons' actions.
    HasilSimpan Simpan();
    void Baru();
    void CetakKlik();
    void BukaPemilih();

    // The bill key of what the screen shows.
    QString kunci() const;
    // The picker while it is open.
    masters::FormPilihPelanggan* pemilih() const { return pemilih_; }

    // Controls.
    QLabel* TxtJudul = nullptr;
    QLabel* ImageBackJudul = nullptr;
    CaptionPanel* CaptionPanel1 = nullptr;
    CaptionPanel* CaptionPanel2 = nullptr;
    CaptionPanel* CaptionPanel3 = nullptr;
    CaptionPanel* CaptionPanel4 = nullptr;
    QDateEdit* TxtTanggalMeter = nullptr;
    QDateEdit* TxtBulanTagihan = nullptr;
    QLineEdit* TxtPelangganKode = nullptr;
    GlossButton* CmdPelangganCari = nullptr;
    QLabel* TxtPelangganNama = nullptr;
    QLabel* TxtPelangganAlamat = nullptr;
    QLabel* TxtPelangganWilayah = nullptr;
    QLabel* TxtPelangganWilayahNama = nullptr;
    QLabel* TxtPelangganGolongan = nullptr;
    QLabel* TxtPelangganGolonganNama = nullptr;
    QLabel* TxtMeterLama = nullptr;
    QLineEdit* TxtMeterBaru = nullptr;
    QLabel* TxtVolume = nullptr;
    std::array<QLabel*, 5> TxtGolonganMeter{};
    std::array<QLabel*, 5> TxtMeter{};
    std::array<QLabel*, 5> TxtHarga{};
    std::array<QLabel*, 5> TxtTotalLevel{};  // TxtTotal1..TxtTotal5
    QLabel* TxtBeban = nullptr;
    QLabel* TxtSumbangan = nullptr;
    QLabel* TxtTotal = nullptr;
    GlossButton* CmdSimpan = nullptr;
    GlossButton* CmdCetak = nullptr;
    QComboBox* TxtFontSize = nullptr;
    GlossButton* CmdBaru = nullptr;
    QTimer* TimerHitunganMeter = nullptr;
    QCheckBox* OpsiCetak = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buatKontrol();
    void tataLetak();
    InputHitung inputSekarang() const;
    void aturGolongan(const QString& kode);
    void segarkanDaftarTagihan();
    void enterKode();
    void enterMeter();

    CariPelanggan cari_;
    QPointer<masters::FormPilihPelanggan> pemilih_;
    InputHitung terakhir_;  // the inputs of the last tick
    bool adaTerakhir_ = false;
    bool sudahTengah_ = false;
};

// The picker of this screen: the family's standard member.
masters::FormPilihPelanggan* BukaCcMeterInputAddPelanggan(CcMeterInputAdd* layar);

}  // namespace vandrel::billing
