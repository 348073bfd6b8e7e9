#pragma once
// CcTagihanBayar: the payment screen ("PEMBAYARAN TAGIHAN"), where the
// cashier settles one unpaid bill of one customer and prints its receipt.
//
// The screen is a modeless window owned by the main window (the screen
// table's Jenis::Milik); the payments register opens it by name from its
// add button. The cashier types the customer code or picks the customer
// ("..."), the screen lists that customer's unpaid bills and chooses the
// last one, shows the months late, the fine and the amount due; the cashier
// types the amount paid and sees the change and the amount in words.
// "Simpan" settles the bill, "Cetak" prints the receipt, "Baru" starts the
// next payment, "Close" closes the screen.
//
// How it works:
//   - every change of the code box looks the customer up and reads the
//     customer's unpaid bills (payment::BacaPelanggan, DaftarTagihanBelumLunas:
//     bound values, indexed); every change of the bill box chooses the bill
//     among them. Only a bill of that list can be paid: any other code
//     (a paid bill, another customer's, none) clears the amounts;
//   - a 100 ms timer calls only the pure computation (payment::HitungTagihan,
//     today from the Jam clock) for display, writing only the boxes whose
//     text changed; a save computes afresh;
//   - a customer, bills or fine that cannot be read (the file gone, damaged,
//     locked) is said with the connection's reason, never shown as none;
//     for the customer, once the typing of the code pauses or on Enter (the
//     keys typed meanwhile stay in the box). A code no customer has is said
//     so at "Simpan";
//   - "Simpan" checks what the screen shows (customer, amount due, amount
//     paid) and then runs the settle operation with the amounts shown
//     (payment::BayarTagihan: the bill and the payment row written together
//     or not at all, or nothing when the file gives other amounts or
//     another class for the customer than the screen shows; a short
//     payment is refused there, after that comparison). Only after it
//     committed is the screen locked, the payments register refreshed by
//     name ("CcPembayaranTagihan", see masters/families/layarbernama.h) and
//     the focus put on "Cetak"; a refused or failed save says why and leaves
//     the screen in entry with everything as typed. After every refusal of
//     the operation (changed values, a bill no longer unpaid, a failure
//     that may say that the file was replaced and is read anew) the
//     customer, the bills and the fine are read again and shown, the bill
//     (while it is still unpaid) and the amount paid kept;
//   - a look-up or a save that meets another copy's lock does not wait on
//     it: the look-up is done again when the lock goes (CobaLagi), the save
//     tries its whole transaction again behind a wait window with "Batal"
//     (SimpanMenunggu), and says "dikunci" only once given up;
//   - "Cetak" prints the receipt of the saved bill through the printer seam
//     (payment::BuatStruk, cetak::Cetak), its months late and fine as saved;
//     its rows read behind the same wait window while another copy keeps
//     the file, and none printed when that wait is given up.
#include "masters/families/formpilihpelanggan.h"
#include "payment/bayartagihan.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace vandrel {
class CaptionPanel;
class CobaLagi;
class GlossButton;
}  // namespace vandrel

namespace vandrel::payment {

// The register refreshed after each payment.
inline const QString kNamaDaftarBayar = QStringLiteral("CcPembayaranTagihan");
inline const QString kNamaLayarBayar = QStringLiteral("CcTagihanBayar");
inline const QString kPesanTagihanTakTerbaca =
    QStringLiteral("Data tagihan pelanggan tidak dapat dibaca:\n");
inline const QString kPesanPelangganTakTerbaca = QStringLiteral("Data pelanggan tidak dapat dibaca:\n");
inline const QString kPesanDendaTakTerbaca = QStringLiteral("Denda golongan tidak dapat dibaca:\n");
// Said after a refusal once the screen has read its data again.
inline const QString kPesanDibacaUlang =
    QStringLiteral(" Data pelanggan dan tagihan sekarang dibaca ulang dari file; periksa lalu simpan lagi.");

class CcTagihanBayar : public QWidget {
    Q_OBJECT
public:
    explicit CcTagihanBayar(QWidget* pemilik = nullptr);
    ~CcTagihanBayar() override;

    // Sets the payment date to today and brings the screen forward, as the
    // payments register's add button does (also for a screen already open:
    // the register calls it after opening the screen by name).
    Q_INVOKABLE void akakakaka();

    // The screen's operations.
    void BersihkanIsian();
    void TampilkanDataPelanggan();
    void BersihkanTagihan();
    // Reads the customer's unpaid bills into the bill box, the last one
    // chosen. False when they cannot be read: the reason is said and the
    // box and the bills kept stay as they were.
    [[nodiscard]] bool IsiTagihanKode();
    // Chooses the bill whose code the bill box holds. `pesan`: a customer
    // without unpaid bills is told so.
    void PilihTagihanKlik(bool pesan = true);
    void DisableISIAN();
    void EnableISIAN();
    // Prints the receipt of the saved bill.
    void CetakStrukKECIL();

    // The buttons' actions. Simpan returns the settle result (Ditolak with
    // the message when one of the screen's checks failed).
    HasilBayar Simpan();
    void Baru();
    void CetakKlik();
    void BukaPemilih();
    // One tick of the display timer (also run at once after each change).
    void Hitung();
    // The payment date label, as the second timer keeps it.
    void TampilkanTanggal();

    // The bill chosen among the customer's unpaid bills (none: no bill).
    const std::optional<TagihanTerbuka>& tagihan() const { return tagihan_; }
    // The picker while it is open.
    masters::FormPilihPelanggan* pemilih() const { return pemilih_; }

    // Controls.
    QLabel* TxtHeader = nullptr;
    CaptionPanel* PanelPelanggan = nullptr;
    CaptionPanel* PanelTagihan = nullptr;
    CaptionPanel* PanelStatus = nullptr;
    QLineEdit* TxtPelangganKode = nullptr;
    GlossButton* CmdPelangganKode = nullptr;
    QLineEdit* TxtPelangganNama = nullptr;
    QPlainTextEdit* TxtPelangganAlamat = nullptr;
    QLineEdit* TxtPelangganGolongan = nullptr;
    QLineEdit* TxtPelangganGolonganNama = nullptr;
    QComboBox* TxtTagihanKode = nullptr;
    QLineEdit* TxtBulan = nullptr;
    QLineEdit* TxtTotalRekening = nullptr;
    QLineEdit* TxtTerlambat = nullptr;
    QLineEdit* TxtDendaSatuan = nullptr;
    QLineEdit* TxtDenda = nullptr;
    QLineEdit* TxtTotal = nullptr;
    QPlainTextEdit* LblTotal = nullptr;
    QLineEdit* TxtPembayaran = nullptr;
    QLineEdit* TxtKembali = nullptr;
    QDateEdit* TxtTanggalPembayaran = nullptr;
    QLineEdit* LblTanggalPembayaran = nullptr;
    QLabel* TxtStatus = nullptr;
    QComboBox* TxtFontSize = nullptr;
    GlossButton* CmdSimpan = nullptr;
    GlossButton* CmdCetak = nullptr;
    GlossButton* CmdBaru = nullptr;
    GlossButton* CmdClose = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    // Runs out when the typing of the code pauses (kJedaKetikMs).
    QTimer* TimerJedaKetik = nullptr;
    static constexpr int kJedaKetikMs = 400;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buatKontrol();
    void tataLetak();
    void tulisHasil(const HasilHitungBayar& h);
    void kosongkanJumlah(bool termasukBayar);
    bool pelangganDimuat() const;
    void tekanEnter(QObject* o);
    void tampilkanTolakan(const HasilBayar& h);
    // Reads and shows the customer of the code box, its unpaid bills and the
    // class's fine. `ulang` (a read again after a save): the bill chosen
    // stays chosen while it is unpaid, a customer without unpaid bills is
    // not told so, and a customer that cannot be read leaves the screen as
    // it was, unsaid. False when a read failed.
    bool muatPelanggan(bool ulang);
    // The customer, bills and fine read again and shown, the amount paid
    // kept and focused; false when a read failed.
    bool bacaUlang();
    // The unpaid bills into the bill box, `pilih` chosen when among them,
    // else the last (see IsiTagihanKode).
    bool isiTagihan(const QString& pilih);
    void kosongkanPelanggan();
    // Enables or disables the entry's boxes and buttons ("Cetak" aside).
    void aturIsian(bool aktif);
    // Keeps `pesan` (why the code's look-up failed; empty: none) to be said
    // when the typing pauses or on Enter.
    void tundaPesan(const QString& pesan);
    void tampilkanPesanTertunda();

    std::vector<TagihanTerbuka> daftar_;     // the customer's unpaid bills
    std::optional<TagihanTerbuka> tagihan_;  // the one chosen
    qint64 rowidLunas_ = 0;                  // the bill saved (paid state)
    BarisPembayaran lunas_;                  // the payment saved (paid state)
    QPointer<masters::FormPilihPelanggan> pemilih_;
    // The look-up of the typed code, tried again while another copy keeps
    // the file locked.
    CobaLagi* cariKode_ = nullptr;
    bool isiDiam_ = false;  // the bill box is being filled or cleared by the screen
    quint64 nomorBuka_ = 0;  // the open of the file the customer shown was read from
    QString pesanTertunda_;  // see tundaPesan
    bool kodeTidakAda_ = false;  // the last look-up found no customer with the code typed
};

// The picker of this screen: the family's member "CcTagihanBayarPelanggan",
// whose pick goes to the code box and then the amount-paid box. It cannot be
// picked from again while a pick is running (the screen may be showing its
// "Lunas" message), and it holds the screen by a guarded pointer.
masters::FormPilihPelanggan* BukaCcTagihanBayarPelanggan(CcTagihanBayar* layar);

}  // namespace vandrel::payment
