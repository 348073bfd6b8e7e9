#pragma once
// CcPembayaranTagihanInput: the payment record form. Shows one payment with a
// box per column, rewrites the row ("Update") through UbahRekamBayar, gives
// it an automatic "PEM-" number, fills the customer boxes from the code (typed
// or picked in CcPembayaranTagihanCari) and prints it (HTML template or text
// print by kind). A refused rewrite says why and the form stays in editing;
// a successful one locks the boxes and enables both prints.
#include "masters/families/formpilihpelanggan.h"
#include "payment/rekambayar.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QTimer;

namespace vandrel {
class CobaLagi;
class GlossButton;
class CaptionPanel;
}  // namespace vandrel

namespace vandrel::payment {

// The customer search picker of the record form: MasterPelanggan, columns
// Kode 1800, Nama, Alamat, GolonganKode (Golongan), GolonganNama 2500 each,
// as stored; search over the five; theme colour; blocks the record form
// while open.
masters::AnggotaPilih AnggotaPembayaranTagihanCari();

class CcPembayaranTagihanInput : public QWidget {
    Q_OBJECT
public:
    explicit CcPembayaranTagihanInput(QWidget* pemilik = nullptr);
    ~CcPembayaranTagihanInput() override;

    // Puts the payment read for `faktur` into the boxes; later rewrites look
    // for that Faktur (then for the Faktur of the last successful rewrite).
    void tampilkanRekam(const QString& faktur, const RekamBayar& r);
    QString kunci() const { return kunci_; }

    void SimpanEdit();  // "Update"
    // The typed customer's details into their boxes; while another copy
    // keeps the file, once the look-up gets through (the boxes keep what
    // they hold meanwhile: menampilkan()).
    void TampilkanMasterPelanggan();
    bool menampilkan() const;
    void DisableISIAN();
    void EnableISIAN();
    void BersihkanIsian();
    void TransaksiBaru();
    void AutoNomor(bool naik);
    void CariPelanggan();
    void Cetak();
    void CetakHTML();
    void TampilkanSetting();
    // The picker's date in InfotxtTanggal ("19-Sep-2023"): what "Update" saves.
    void TampilkanTanggal();

    // What the boxes hold, as a payment.
    RekamBayar rekamDariKotak() const;
    masters::FormPilihPelanggan* pencari() const { return cari_.data(); }

    // Boxes in the table's column order (the Tanggal slot is null).
    std::array<QLineEdit*, kJumlahKolomBayar> kotak{};
    QLineEdit* TxtMasterPelangganKode = nullptr;
    QLineEdit* txtFaktur = nullptr;
    QDateTimeEdit* txtTanggal = nullptr;
    QLineEdit* InfotxtTanggal = nullptr;
    CaptionPanel* FrameMasterPelanggan = nullptr;
    GlossButton* CmdMasterPelangganCari = nullptr;
    GlossButton* CmdAutoPlus = nullptr;
    GlossButton* CmdAutoMin = nullptr;
    GlossButton* CmdSimpanEdit = nullptr;
    GlossButton* CmdClose = nullptr;
    GlossButton* CmdBaru = nullptr;
    GlossButton* CmdCetak = nullptr;
    GlossButton* CmdCetakHTML = nullptr;
    QComboBox* TxtCetak = nullptr;
    QComboBox* TxtFontSize = nullptr;
    QTimer* TimerTanggal = nullptr;  // 100 ms, mirrors the picker's date

signals:
    // "Update" rewrote the payment whose Faktur was `fakturLama`; it is now
    // the payment `faktur`.
    void tersimpan(const QString& fakturLama, const QString& faktur);

private:
    void aturIsian(bool aktif);
    void fokusKolom(int kolom);
    // One try of TampilkanMasterPelanggan(): false when the look-up failed.
    bool tampilkanPelanggan();

    QString kunci_;
    QPointer<masters::FormPilihPelanggan> cari_;
    CobaLagi* lihatPelanggan_ = nullptr;  // the look-up, tried again while the file is locked
};

}  // namespace vandrel::payment
