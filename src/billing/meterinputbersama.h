#pragma once
// MeterInputBersama: what the two meter entry screens share, the five-level
// CcMeterInputAdd and the three-level CcMeterInput.
//
// Both take one customer's reading for one billing month. The common part
// holds the controls both have (the title, the two dates, the customer, the
// readings, the tariff levels, "SIMPAN", the print option and the 100 ms
// timer) and how they behave:
//   - the customer is looked up at every change of the code box through one
//     prepared statement (billing::CariPelanggan); the class at every change
//     of the class code shown (and a click on it);
//   - the timer calls only the pure computation of the screen's kind for
//     display, and writes only the labels whose text changed;
//   - Enter in the code box moves on once a customer is shown; Enter in the
//     reading box and "SIMPAN" compute from the inputs as they are at that
//     moment, never from what the last tick showed;
//   - the save is one operation (the bill and the customer's meter written
//     together or not at all) that stores the customer and prices with the
//     class as the labels show them, so the saved bill is the bill shown; what follows a committed save is the screen's
//     own (setelahTersimpan); a refused or failed save says why and leaves
//     what was typed, and the customer and class are read again and shown
//     as the file holds them (the display recomputed) before the operator
//     saves again whenever the refusal may come from what the file holds
//     (the meter, the class or its values changed, the customer or class
//     gone or there again, the file failing or another put in its place);
//   - a look-up that cannot read the file (gone, damaged, locked) shows no
//     customer and says why once for each code typed while it keeps failing
//     for that reason, not at every key;
//   - a look-up or a save that meets another copy's lock does not wait on
//     it: the look-up is done again when the lock goes (CobaLagi), the save
//     tries its whole transaction again behind a wait window with "Batal"
//     (SimpanMenunggu), and says "dikunci" only once given up;
//   - receipts are read from the saved row (the bill key the screen shows),
//     behind the save's wait window while another copy keeps the file.
//
// A screen makes its panels, calls buatJudul() and buatIsian() to fill them,
// makes "SIMPAN" and the print option, calls sambung(), lays itself out
// (tataLetakPelanggan, tataLetakMeter, tataLetakTarif help) and ends its
// constructor with muat().
#include "billing/hitung.h"
#include "billing/simpan.h"
#include "billing/struk.h"
#include "masters/families/formpilihpelanggan.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimer;

namespace vandrel {
class CaptionPanel;
class CobaLagi;
class GlossButton;
}  // namespace vandrel

namespace vandrel::billing {

// What tells the two kinds of meter entry apart.
struct JenisMeter {
    int level = 5;  // tariff levels shown
    HasilHitung (*hitung)(const InputHitung&) = nullptr;
    HasilSimpan (*simpan)(db::Conn&, const InputSimpan&) = nullptr;
    const char* namaPemilih = "";  // object name of the screen's customer picker
};

class MeterInputBersama : public QWidget {
    Q_OBJECT
public:
    ~MeterInputBersama() override;

    // The screen's operations.
    virtual void Header() {}
    void TampilkanDataPelanggan();
    void TampilkanGolongan();
    void AturHitunganMeter();
    void TentukanBulanTagihan();
    // Prints the receipt of the current key when the print option is on.
    void CetakStruk();
    // The screen's receipt of the current key.
    void CetakStrukKECIL2COPY();
    // The screen's receipt of the bill whose Kode is `kunci`.
    virtual void Cetak(const QString& kunci) = 0;

    // The buttons' actions.
    HasilSimpan Simpan();
    void BukaPemilih();

    // The bill key of what the screen shows.
    QString kunci() const;
    // The picker while it is open.
    masters::FormPilihPelanggan* pemilih() const { return pemilih_; }

    // Controls.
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
    // One per level: TxtGolonganMeter1.., TxtMeter1.., TxtHarga1.., TxtTotal1..
    std::vector<QLabel*> TxtGolonganMeter;
    std::vector<QLabel*> TxtMeter;
    std::vector<QLabel*> TxtHarga;
    std::vector<QLabel*> TxtTotalLevel;
    QLabel* TxtBeban = nullptr;
    QLabel* TxtSumbangan = nullptr;
    QLabel* TxtTotal = nullptr;
    GlossButton* CmdSimpan = nullptr;
    QCheckBox* OpsiCetak = nullptr;
    QTimer* TimerHitunganMeter = nullptr;

    // A meter entry's picker: the family's standard member under `nama`,
    // writing the code box and then focusing the reading box.
    static masters::FormPilihPelanggan* BukaPemilihMeter(MeterInputBersama* layar, const QString& nama);

protected:
    MeterInputBersama(QWidget* pemilik, Qt::WindowFlags jendela, const JenisMeter& jenis);

    // The title and its picture behind, across the top.
    void buatJudul();
    // The inputs and labels inside the four panels (the screen made them)
    // and the timer.
    void buatIsian();
    // Tab order code -> reading -> "SIMPAN", the signals and the keys; after
    // "SIMPAN" is made.
    void sambung();
    // The load: print option, Header, today's dates, a new connection, the
    // title, setelahMuat(), the timer running, the focus in the code box.
    void muat();

    // Layout helpers (twips).
    static QLabel* label(QWidget* induk, const QString& nama, const QString& teks = {});
    static void at(QWidget* w, int x, int y, int lebar, int tinggi);
    // A caption at the left of a panel's row.
    static void baris(QWidget* panel, const QString& teks, int y, int lebar = 1080);
    // The title and its picture across the top, `lebar` wide.
    void tataLetakJudul(int lebar);
    // The panels in place (`panel` in twips) and their rows.
    // Customers: the labels end at `kanan`.
    void tataLetakPelanggan(const QRect& panel, int kanan);
    // Readings: three rows, each {caption y, box y, box height}.
    void tataLetakMeter(const QRect& panel, int lebar, const std::array<std::array<int, 3>, 3>& baris);
    // Tariff: the level table from `yLevel`, one row each `langkah`; the
    // fixed charges from `yBeban`, the total at `yTotal`.
    void tataLetakTarif(const QRect& panel, std::initializer_list<const char*> level, int yLevel, int langkah,
                        int yBeban, int yTotal);
    // Prints a receipt of the saved bill whose Kode is `kunci`, read behind
    // the wait window while another copy keeps the file (given up there:
    // nothing printed, the locked file said).
    void cetakTagihan(const QString& kunci, const std::function<cetak::Dokumen(const DataStruk&)>& struk);
    // Keeps the print option for the next opening.
    static void tulisOpsiCetak(bool nyala);

    // The billing month changed (picker change, click, leaving it).
    virtual void gantiBulan() { TentukanBulanTagihan(); }
    virtual void setelahMuat() {}
    // What follows a committed save.
    virtual void setelahTersimpan() = 0;

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    InputHitung inputSekarang() const;
    // The customer and the class as the labels show them.
    InputSimpan::Tampilan tampilan() const;
    // The labels of the customer of the code box; `golonganUlang`: the class
    // read again even when its code is the one shown. The reason when the
    // look-up could not read the file, else empty; no customer is shown
    // then, or what was shown stays (`tetapBilaGagal`: a read again of the
    // same code, which the failure tells nothing new of).
    QString tampilkanPelanggan(bool golonganUlang, bool tetapBilaGagal = false);
    // `ulang`: read even when `kode` is the code shown.
    void aturGolongan(const QString& kode, bool ulang = false);
    // The customer and class read again from the file, the display
    // recomputed, the focus in the reading box. The reason when the read
    // failed (what was shown stays), else empty.
    QString bacaUlangPelanggan();
    // Keeps why the look-up of the code now in the box failed (empty: it
    // did not), to say it once for that code.
    void ingatGagalBaca(const QString& alasan);
    // What a refused save shows: its message, and how the read again went.
    QString pesanTolak(const HasilSimpan& h);
    void enterKode();
    void enterMeter();
    // One look-up of the code box (TampilkanDataPelanggan tries it again
    // while another copy keeps the file locked).
    void cariKode();

    JenisMeter jenis_;
    CariPelanggan cari_;
    CobaLagi* cariKode_ = nullptr;
    QPointer<masters::FormPilihPelanggan> pemilih_;
    InputHitung terakhir_;  // the inputs of the last tick
    bool adaTerakhir_ = false;
    QString alamat_;  // the shown customer's address as stored
    QLineEdit* teksBulan_ = nullptr;  // the billing month's text inside its box
    bool adaPelanggan_ = false;  // the labels show a customer found by the code
    bool adaGolongan_ = false;   // the tariff labels show a class found by its code
    bool namaDariGolongan_ = false;  // the class name shown is the class's own Nama
    quint64 nomorBuka_ = 0;          // the open of the file the customer shown was read from
    // Why the last look-up of the code could not read the file; empty when
    // it could. Said once for each code typed while it stays the same.
    QString gagalBaca_;
    QString gagalKode_;  // the code (trimmed) of that look-up
};

}  // namespace vandrel::billing
