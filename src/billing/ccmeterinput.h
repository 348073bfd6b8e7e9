#pragma once
// CcMeterInput: the three-level meter entry screen ("INPUT METER").
//
// The older member of the meter entry screens: the same reading for one
// customer and one billing month, priced over three levels of the tariff
// class (billing::HitungTigaLevel), and beside the entry a list of every bill
// of the billing month with five column totals, a reprint button and the
// print option "Cetak Tagihan".
//
// A sizable top-level window (the screen table's Jenis::Milik), opened
// maximised. Nothing in the ribbon opens it; the screen table knows it as
// "CcMeterInput" (`vandrel --layar CcMeterInput`).
//
// How it works:
//   - the customer is looked up at every change of the code box, the class
//     at every change of the class code shown; a 100 ms timer computes only
//     for display;
//   - "SIMPAN -->" is one operation (billing::SimpanBacaanTigaLevel: the bill
//     with Faktur = Kode = the bill key and the customer's meter advanced
//     together, or nothing); only after it committed: the receipt when the
//     print option is on, the month's list reloaded, the inputs cleared, the
//     bills register refreshed by name, then "Data berhasil disimpan,
//     silakan lanjutkan"; a refused or failed save says why and leaves
//     everything as typed;
//   - the month's list (billing::BacaDaftarBulan) is compact rows in a
//     ModelBaris under a QTableView; its totals are summed in 64 bits; a
//     change of the billing month reloads it once;
//   - "Cetak Ulang" prints the selected bill's three-level receipt from its
//     saved row; with no row selected it does nothing.
//
// The bills register is found through the finder set with setPencariLayar()
// (the program sets it to the screen table's DaftarLayar::cari); when
// "CcMasterTagihan" is open it takes the saved bill (its invokable
// TagihanTersimpan(kunci), else IsiLV1(); see billing::SegarkanSetelahSimpan).
#include "billing/hitung.h"
#include "billing/simpan.h"
#include "masters/families/formpilihpelanggan.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace vandrel {
class CaptionPanel;
class GlossButton;
}  // namespace vandrel

namespace vandrel::masters {
class ModelBaris;
}

namespace vandrel::billing {

class CcMeterInput : public QWidget {
    Q_OBJECT
public:
    explicit CcMeterInput(QWidget* pemilik = nullptr);
    ~CcMeterInput() override;

    // The open screen of a name, or nullptr (set once by the program).
    static void setPencariLayar(std::function<QWidget*(const QString&)> cari);

    // The screen's operations.
    void Header();
    // Reloads the month's list and its totals.
    Q_INVOKABLE void IsiLV1();
    void TampilkanDataPelanggan();
    void TampilkanGolongan();
    void AturHitunganMeter();
    void TentukanBulanTagihan();
    void BersihkanIsian();
    void CetakStruk();
    void CetakStrukKECIL();
    void CetakStrukKECIL2COPY();
    void Cetak(const QString& kunci);

    // The buttons' actions.
    HasilSimpan Simpan();
    void CetakUlang();
    void BukaPemilih();

    QString kunci() const;
    masters::FormPilihPelanggan* pemilih() const { return pemilih_; }
    masters::ModelBaris* modelLV1() const { return model_; }
    // How many times the month's list was read (tests).
    int jumlahMuat() const { return jumlahMuat_; }

    // Controls.
    QLabel* ImageBack = nullptr;
    QLabel* ImageBackJudul = nullptr;
    QLabel* TxtJudul = nullptr;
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
    std::array<QLabel*, 3> TxtGolonganMeter{};
    std::array<QLabel*, 3> TxtMeter{};
    std::array<QLabel*, 3> TxtHarga{};
    std::array<QLabel*, 3> TxtTotalLevel{};  // TxtTotal1..TxtTotal3
    QLabel* TxtBeban = nullptr;
    QLabel* TxtSumbangan = nullptr;
    QLabel* TxtTotal = nullptr;
    QCheckBox* OpsiCetak = nullptr;
    GlossButton* CmdSimpan = nullptr;
    QTableView* LV1 = nullptr;
    GlossButton* CmdCetakUlang = nullptr;
    CaptionPanel* FrameTotal = nullptr;
    QLabel* TxtTotalRekening = nullptr;
    QLabel* TxtTotalBeban = nullptr;
    QLabel* TxtTotalSumbangan = nullptr;
    QLabel* TxtTotalNominal = nullptr;
    QLabel* TxtTotalVolume = nullptr;
    QTimer* TimerHitunganMeter = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buatKontrol();
    void buatDaftar();
    void tataLetak();
    void gantiBulan();
    InputHitung inputSekarang() const;
    void aturGolongan(const QString& kode);
    void segarkanDaftarTagihan();
    void enterKode();
    void enterMeter();

    CariPelanggan cari_;
    QPointer<masters::FormPilihPelanggan> pemilih_;
    masters::ModelBaris* model_ = nullptr;
    QString bulanDimuat_;  // TahunBulan of the list shown
    int jumlahMuat_ = 0;
    InputHitung terakhir_;
    bool adaTerakhir_ = false;
};

}  // namespace vandrel::billing
