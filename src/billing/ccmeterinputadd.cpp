/*
 * Five-level meter entry as a fixed-size dialog built on MeterInputBersama, with the kLimaLevel
 * pricing and save. The constructor builds the controls, places them, and then loads, in that
 * order. SIMPAN's enabled state marks whether the current reading is saved. setelahTersimpan locks
 * the inputs, recalculates, and refreshes the bills register if it is open. CETAK prints only
 * while SIMPAN is locked. BARU unlocks the inputs and clears them for the next customer.
 */
#include "billing/ccmeterinputadd.h"

#include "billing/ccmastertagihan.h"
#include "billing/struk.h"
#include "controls/layar/kitlayar.h"
#include "masters/families/layarbernama.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace vandrel::billing {

namespace {

// The name the register is found under; it must match the screen name the bills register is
// registered with.
constexpr char kNamaDaftar[] = "CcMasterTagihan";
constexpr char kNamaPemilih[] = "CcMeterInputAddPelanggan";

// Five levels, the five-level pricing and save, and the picker name that
// BukaCcMeterInputAddPelanggan also opens.
const JenisMeter kLimaLevel{5, &HitungLimaLevel, &SimpanBacaan, kNamaPemilih};

}  // namespace

// Only forwards to masters::setPencariLayar, which supplies how masters::cariLayar finds the
// register in segarkanDaftarTagihan.
void CcMeterInputAdd::setPencariLayar(std::function<QWidget*(const QString&)> cari) {
    masters::setPencariLayar(std::move(cari));
}

CcMeterInputAdd::CcMeterInputAdd(QWidget* pemilik)
    : MeterInputBersama(pemilik,
                        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint,
                        kLimaLevel) {
    setObjectName(QStringLiteral("CcMeterInputAdd"));
    setWindowTitle(QStringLiteral("INPUT METER"));
    AturLatar(this, QColor(200, 226, 255));
    setFixedSize(px(11190), px(6860));
    TengahkanSaatTampilPertama(this);  // centred on the screen
    buatKontrol();
    tataLetak();
    muat();
}

CcMeterInputAdd::~CcMeterInputAdd() = default;

void CcMeterInputAdd::buatKontrol() {
    buatJudul();

    // The panels; tataLetak() places them.
    const Warna latar = warnaRGB(200, 226, 255);
    CaptionPanel1 = BuatPanel(this, QStringLiteral("CaptionPanel1"), QString(), {}, latar);
    // A height of 0 leaves this date panel without a caption band.
    CaptionPanel1->setTextBoxHeight(0);
    CaptionPanel2 = BuatPanel(this, QStringLiteral("CaptionPanel2"), QStringLiteral("PELANGGAN"), {}, latar);
    CaptionPanel3 = BuatPanel(this, QStringLiteral("CaptionPanel3"), QStringLiteral("METERAN"), {}, latar);
    CaptionPanel4 = BuatPanel(this, QStringLiteral("CaptionPanel4"), QStringLiteral("TARIF"), {}, latar);
    buatIsian();

    CmdSimpan = BuatTombol(this, QStringLiteral("CmdSimpan"), QStringLiteral("SIMPAN"));
    CmdCetak = BuatTombol(this, QStringLiteral("CmdCetak"), QStringLiteral("CETAK"));
    // The receipt's size comes from this box's text when printing; it starts at "7", and a typed
    // size is not added to the list.
    TxtFontSize = new QComboBox(this);
    TxtFontSize->setObjectName(QStringLiteral("TxtFontSize"));
    TxtFontSize->setEditable(true);
    TxtFontSize->setInsertPolicy(QComboBox::NoInsert);
    TxtFontSize->setCompleter(nullptr);  // "1" typed stays 1, not a listed "10"
    const QString satu(QChar(0x0001));
    TxtFontSize->addItems({satu, satu, satu, satu, satu, QStringLiteral("10"), QStringLiteral("11"),
                           QStringLiteral("12")});
    TxtFontSize->setEditText(QStringLiteral("7"));
    CmdBaru = BuatTombol(this, QStringLiteral("CmdBaru"), QStringLiteral("BARU"));

    // Created but hidden; this dialog prints through CETAK instead.
    OpsiCetak = new QCheckBox(QStringLiteral("Cetak Tagihan"), this);
    OpsiCetak->setObjectName(QStringLiteral("OpsiCetak"));
    OpsiCetak->hide();

    sambung();
    // The tab order is set after sambung, so it runs SIMPAN, CETAK, size, BARU.
    setTabOrder(CmdSimpan, CmdCetak);
    setTabOrder(CmdCetak, TxtFontSize);
    setTabOrder(TxtFontSize, CmdBaru);

    connect(CmdBaru, &GlossButton::Click, this, [this] { Baru(); });
    connect(CmdCetak, &GlossButton::Click, this, [this] { CetakKlik(); });
}

void CcMeterInputAdd::tataLetak() {
    tataLetakJudul(11190);
    // PELANGGAN (left, top) above METERAN.
    tataLetakPelanggan({120, 720, 5520, 2460}, 5400);
    tataLetakMeter({120, 3300, 5520, 2160}, 2880, {{{480, 450, 420}, {1020, 960, 480}, {1620, 1560, 420}}});

    // The two dates (right, top).
    at(CaptionPanel1, 5760, 720, 5310, 1020);
    baris(CaptionPanel1, QStringLiteral("TGL INPUT"), 180, 1200);
    at(TxtTanggalMeter, 1440, 120, 3600, 360);
    baris(CaptionPanel1, QStringLiteral("BULAN"), 600, 1200);
    at(TxtBulanTagihan, 1440, 540, 3600, 360);

    // TARIF (right, below).
    tataLetakTarif({5760, 1860, 5310, 3600}, {"M1 <=", "M2 <=", "M3  <=", "M4 <=", "M5  >"}, 720, 330, 2460, 3180);

    // The buttons, left to right.
    at(CmdSimpan, 5760, 5640, 1335, 495);
    at(CmdCetak, 7215, 5640, 1335, 495);
    at(TxtFontSize, 8670, 5700, 855, 375);
    at(CmdBaru, 9645, 5640, 1335, 495);
}

// ------------------------------------------------------------ states

void CcMeterInputAdd::DisableISIAN() {
    // Locking SIMPAN here is what lets CetakKlik print.
    TxtPelangganKode->setEnabled(false);
    AktifkanTombol(CmdPelangganCari, false);
    TxtMeterBaru->setEnabled(false);
    TxtTanggalMeter->setEnabled(false);
    TxtBulanTagihan->setEnabled(false);
    AktifkanTombol(CmdSimpan, false);
}

void CcMeterInputAdd::EnableISIAN() {
    TxtPelangganKode->setEnabled(true);
    AktifkanTombol(CmdPelangganCari, true);
    TxtMeterBaru->setEnabled(true);
    TxtTanggalMeter->setEnabled(true);
    TxtBulanTagihan->setEnabled(true);
    AktifkanTombol(CmdSimpan, true);
}

// The dates and the billing month are kept, so the next customer is entered in the same month.
void CcMeterInputAdd::BersihkanIsian() {
    TxtMeterBaru->setText(QString());
    TxtPelangganKode->setText(QString());
    TxtPelangganKode->setFocus();
}

void CcMeterInputAdd::Baru() {
    EnableISIAN();
    BersihkanIsian();
}

// ------------------------------------------------------------ save

void CcMeterInputAdd::setelahTersimpan() {
    // Locking first makes CETAK usable at once, and the focus is then moved to it.
    DisableISIAN();
    AturHitunganMeter();
    segarkanDaftarTagihan();
    CmdCetak->setFocus();
}

void CcMeterInputAdd::segarkanDaftarTagihan() {
    // cariLayar gives nullptr when no register is open. SegarkanSetelahSimpan then refreshes
    // nothing.
    SegarkanSetelahSimpan(masters::cariLayar(QString::fromLatin1(kNamaDaftar)), kunci());
}

// ------------------------------------------------------------ printing

void CcMeterInputAdd::CetakKlik() {
    // Prints only after a save (SIMPAN locked), each press again.
    if (CmdSimpan->isEnabled()) return;
    CetakStrukKECIL2COPY();
    CmdBaru->setFocus();
}

void CcMeterInputAdd::Cetak(const QString& k) {
    // The size is read when printing, so a size changed after the save still applies.
    const QString ukuran = TxtFontSize->currentText();
    cetakTagihan(k, [&ukuran](const DataStruk& d) { return StrukTagihan(d, ukuran); });
}

void CcMeterInputAdd::CetakStrukKECIL() {
    cetakTagihan(kunci(), [](const DataStruk& d) { return StrukTagihanKecil(d); });
}

// ------------------------------------------------------------ picker

masters::FormPilihPelanggan* BukaCcMeterInputAddPelanggan(CcMeterInputAdd* layar) {
    // The same name as in kLimaLevel, so that both open the same picker.
    return MeterInputBersama::BukaPemilihMeter(layar, QString::fromLatin1(kNamaPemilih));
}

}  // namespace vandrel::billing
