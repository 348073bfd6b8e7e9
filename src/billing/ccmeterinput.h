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
// What it shares with the five-level entry (lookups, timer, keys, the save
// flow) is MeterInputBersama. Its own part:
//   - "SIMPAN -->" is one operation (billing::SimpanBacaanTigaLevel: the bill
//     with Faktur = Kode = the bill key and the customer's meter set to the
//     new reading together, or nothing); only after it committed: the
//     receipt when the print option is on, the month's list reloaded, the
//     inputs cleared, then "Data berhasil disimpan, silakan lanjutkan"; the
//     bills register is not refreshed (unlike the five-level entry); a
//     refused or failed save says why and leaves the inputs as typed (the
//     customer read again where the file moved under it, see
//     MeterInputBersama);
//   - the month's list (billing::BacaDaftarBulan) is compact rows in a
//     ModelBaris under a QTableView; its totals are summed in 64 bits; each
//     of the billing month's events (a change, a click in it, leaving it)
//     reads it again, so a bill saved elsewhere meanwhile shows up;
//   - "Cetak Ulang" prints the selected bill's three-level receipt from its
//     saved row; with no row selected it does nothing.
#include "billing/meterinputbersama.h"

#include <QDate>
#include <QString>

class QTableView;

namespace vandrel {
class CobaLagi;
}

namespace vandrel::masters {
class ModelBaris;
}

namespace vandrel::billing {

class CcMeterInput : public MeterInputBersama {
    Q_OBJECT
public:
    explicit CcMeterInput(QWidget* pemilik = nullptr);
    ~CcMeterInput() override;

    // Controls of this screen alone.
    QLabel* ImageBack = nullptr;
    QTableView* LV1 = nullptr;
    GlossButton* CmdCetakUlang = nullptr;
    CaptionPanel* FrameTotal = nullptr;
    QLabel* TxtTotalRekening = nullptr;
    QLabel* TxtTotalBeban = nullptr;
    QLabel* TxtTotalSumbangan = nullptr;
    QLabel* TxtTotalNominal = nullptr;
    QLabel* TxtTotalVolume = nullptr;

    // The screen's operations (the shared ones are MeterInputBersama's).
    void Header() override;
    // Reloads the month's list and its totals.
    Q_INVOKABLE void IsiLV1();
    void BersihkanIsian();
    void CetakStrukKECIL();
    void Cetak(const QString& kunci) override;

    // The buttons' actions.
    void CetakUlang();

    masters::ModelBaris* modelLV1() const { return model_; }
    // How many times the month's list was asked for (tests).
    int jumlahMuat() const { return jumlahMuat_; }
    // Whether its read waits for another copy's lock.
    bool membacaDaftar() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void gantiBulan() override;
    void setelahMuat() override { IsiLV1(); }
    void setelahTersimpan() override;

private:
    void buatKontrol();
    void buatDaftar();
    void tataLetak();

    // One read of the month's list; false when it is to be tried again.
    bool muatDaftar();

    masters::ModelBaris* model_ = nullptr;
    CobaLagi* muat_ = nullptr;
    int jumlahMuat_ = 0;
};

}  // namespace vandrel::billing
