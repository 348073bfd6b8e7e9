#include "billing/ccmeterinputadd.h"

#include "billing/ccmastertagihan.h"
#include "billing/struk.h"
#include "controls/layar/kitlayar.h"
#include "core/angka.h"
#include "core/global.h"
#include "masters/families/formpilihpelanggan.h"
#include "masters/families/inti.h"
#include "masters/families/layarbernama.h"
#include "platform/cetak.h"
#include "platform/jam.h"
#include "platform/pesan.h"
#include "platform/registry.h"
#include "platform/twips.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QTimer>

namespace vandrel::billing {

namespace {

bool sama(const InputHitung& a, const InputHitung& b) {
    return a.meterLama == b.meterLama && a.meterBaru == b.meterBaru && a.tarif.batas == b.tarif.batas &&
           a.tarif.harga == b.tarif.harga && a.tarif.beban == b.tarif.beban &&
           a.tarif.sumbangan == b.tarif.sumbangan;
}

// A label's text, written only when it changes.
void tulis(QLabel* l, const QString& t) {
    if (l->text() != t) l->setText(t);
}

QLabel* label(QWidget* induk, const QString& nama, const QString& teks = {}) {
    auto* l = new QLabel(teks, induk);
    if (!nama.isEmpty()) l->setObjectName(nama);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLineEdit* kotakTebal(QWidget* induk, const QString& nama) {
    auto* e = new QLineEdit(induk);
    e->setObjectName(nama);
    QFont f = e->font();
    f.setBold(true);
    f.setPointSizeF(13);
    e->setFont(f);
    return e;
}

QDateEdit* tanggal(QWidget* induk, const QString& nama, const QString& format) {
    auto* d = new QDateEdit(induk);
    d->setObjectName(nama);
    // English (United States) month names whatever the desktop's locale.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    d->setLocale(en);
    d->setDisplayFormat(format);
    d->setCalendarPopup(true);
    d->calendarWidget()->setLocale(en);
    return d;
}

constexpr char kNamaDaftar[] = "CcMasterTagihan";

}  // namespace

void CcMeterInputAdd::setPencariLayar(std::function<QWidget*(const QString&)> cari) {
    masters::setPencariLayar(std::move(cari));
}

CcMeterInputAdd::CcMeterInputAdd(QWidget* pemilik)
    : QWidget(pemilik, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("CcMeterInputAdd"));
    setWindowTitle(QStringLiteral("INPUT METER"));
    AturLatar(this, QColor(200, 226, 255));
    setFixedSize(px(11190), px(6860));
    buatKontrol();
    tataLetak();

    // Load.
    OpsiCetak->setChecked(Registry::baca(QStringLiteral("OpsiCetak\\Opsi"), QStringLiteral("Opsi"),
                                         QStringLiteral("0"))
                              .trimmed()
                              .toInt() == 1);
    Header();
    const QDate hariIni = Jam::hariIni();
    TxtTanggalMeter->setDate(hariIni);
    TxtBulanTagihan->setDate(hariIni);
    masters::koneksi();
    TentukanBulanTagihan();
    TimerHitunganMeter->start();
    TxtPelangganKode->setFocus();
}

CcMeterInputAdd::~CcMeterInputAdd() = default;

void CcMeterInputAdd::buatKontrol() {
    ImageBackJudul = label(this, QStringLiteral("ImageBackJudul"));
    ImageBackJudul->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #a8ccf0);"));
    TxtJudul = label(this, QStringLiteral("TxtJudul"), QStringLiteral("-------------------"));
    QFont fj(QStringLiteral("Arial Black"));
    fj.setPointSizeF(18);
    fj.setBold(true);
    TxtJudul->setFont(fj);
    TxtJudul->setAlignment(Qt::AlignCenter);
    TxtJudul->setStyleSheet(QStringLiteral("color: rgb(0,0,255); background: transparent;"));

    // The panels; tataLetak() places them.
    const Warna latar = warnaRGB(200, 226, 255);
    CaptionPanel1 = BuatPanel(this, QStringLiteral("CaptionPanel1"), QString(), {}, latar);
    CaptionPanel1->setTextBoxHeight(0);
    CaptionPanel2 = BuatPanel(this, QStringLiteral("CaptionPanel2"), QStringLiteral("PELANGGAN"), {}, latar);
    CaptionPanel3 = BuatPanel(this, QStringLiteral("CaptionPanel3"), QStringLiteral("METERAN"), {}, latar);
    CaptionPanel4 = BuatPanel(this, QStringLiteral("CaptionPanel4"), QStringLiteral("TARIF"), {}, latar);

    TxtTanggalMeter = tanggal(CaptionPanel1, QStringLiteral("TxtTanggalMeter"), QStringLiteral("dd/MM/yyyy"));
    TxtBulanTagihan = tanggal(CaptionPanel1, QStringLiteral("TxtBulanTagihan"), QStringLiteral("MMMM-yyyy"));

    TxtPelangganKode = kotakTebal(CaptionPanel2, QStringLiteral("TxtPelangganKode"));
    CmdPelangganCari = BuatTombol(CaptionPanel2, QStringLiteral("CmdPelangganCari"), QStringLiteral("..."));
    TxtPelangganNama = label(CaptionPanel2, QStringLiteral("TxtPelangganNama"));
    TxtPelangganAlamat = label(CaptionPanel2, QStringLiteral("TxtPelangganAlamat"));
    TxtPelangganWilayah = label(CaptionPanel2, QStringLiteral("TxtPelangganWilayah"));
    TxtPelangganWilayahNama = label(CaptionPanel2, QStringLiteral("TxtPelangganWilayahNama"));
    TxtPelangganGolongan = label(CaptionPanel2, QStringLiteral("TxtPelangganGolongan"));
    TxtPelangganGolonganNama = label(CaptionPanel2, QStringLiteral("TxtPelangganGolonganNama"));

    TxtMeterLama = label(CaptionPanel3, QStringLiteral("TxtMeterLama"));
    TxtMeterBaru = kotakTebal(CaptionPanel3, QStringLiteral("TxtMeterBaru"));
    TxtVolume = label(CaptionPanel3, QStringLiteral("TxtVolume"));

    const QString nol = QStringLiteral("0");
    for (int k = 0; k < 5; ++k) {
        const QString n = QString::number(k + 1);
        TxtGolonganMeter[k] = label(CaptionPanel4, QStringLiteral("TxtGolonganMeter") + n, nol);
        TxtMeter[k] = label(CaptionPanel4, QStringLiteral("TxtMeter") + n, nol);
        TxtHarga[k] = label(CaptionPanel4, QStringLiteral("TxtHarga") + n, nol);
        TxtTotalLevel[k] = label(CaptionPanel4, QStringLiteral("TxtTotal") + n, nol);
        for (QLabel* l : {TxtMeter[k], TxtHarga[k], TxtTotalLevel[k]}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    TxtBeban = label(CaptionPanel4, QStringLiteral("TxtBeban"), nol);
    TxtSumbangan = label(CaptionPanel4, QStringLiteral("TxtSumbangan"), nol);
    TxtTotal = label(CaptionPanel4, QStringLiteral("TxtTotal"), nol);
    for (QLabel* l : {TxtBeban, TxtSumbangan, TxtTotal}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont ft = TxtTotal->font();
    ft.setBold(true);
    TxtTotal->setFont(ft);

    CmdSimpan = BuatTombol(this, QStringLiteral("CmdSimpan"), QStringLiteral("SIMPAN"));
    CmdCetak = BuatTombol(this, QStringLiteral("CmdCetak"), QStringLiteral("CETAK"));
    TxtFontSize = new QComboBox(this);
    TxtFontSize->setObjectName(QStringLiteral("TxtFontSize"));
    TxtFontSize->setEditable(true);
    TxtFontSize->setInsertPolicy(QComboBox::NoInsert);
    const QString satu(QChar(0x0001));
    TxtFontSize->addItems({satu, satu, satu, satu, satu, QStringLiteral("10"), QStringLiteral("11"),
                           QStringLiteral("12")});
    TxtFontSize->setEditText(QStringLiteral("7"));
    CmdBaru = BuatTombol(this, QStringLiteral("CmdBaru"), QStringLiteral("BARU"));

    TimerHitunganMeter = new QTimer(this);
    TimerHitunganMeter->setObjectName(QStringLiteral("TimerHitunganMeter"));
    TimerHitunganMeter->setInterval(100);
    OpsiCetak = new QCheckBox(QStringLiteral("Cetak Tagihan"), this);
    OpsiCetak->setObjectName(QStringLiteral("OpsiCetak"));
    OpsiCetak->hide();

    setTabOrder(TxtPelangganKode, TxtMeterBaru);
    setTabOrder(TxtMeterBaru, CmdSimpan);
    setTabOrder(CmdSimpan, CmdCetak);
    setTabOrder(CmdCetak, TxtFontSize);
    setTabOrder(TxtFontSize, CmdBaru);

    connect(CmdBaru, &GlossButton::Click, this, [this] { Baru(); });
    connect(CmdSimpan, &GlossButton::Click, this, [this] { Simpan(); });
    connect(CmdCetak, &GlossButton::Click, this, [this] { CetakKlik(); });
    connect(CmdPelangganCari, &GlossButton::Click, this, [this] { BukaPemilih(); });
    connect(TxtBulanTagihan, &QDateEdit::dateChanged, this, [this] { TentukanBulanTagihan(); });
    connect(TxtPelangganKode, &QLineEdit::textChanged, this, [this] { TampilkanDataPelanggan(); });
    connect(TimerHitunganMeter, &QTimer::timeout, this, [this] { AturHitunganMeter(); });
    for (QObject* o : {static_cast<QObject*>(TxtBulanTagihan), static_cast<QObject*>(TxtPelangganKode),
                       static_cast<QObject*>(TxtMeterBaru), static_cast<QObject*>(TxtPelangganGolongan)})
        o->installEventFilter(this);
}

void CcMeterInputAdd::tataLetak() {
    auto at = [](QWidget* w, int x, int y, int lebar, int tinggi) {
        w->setGeometry(px(x), px(y), px(lebar), px(tinggi));
    };
    at(ImageBackJudul, 0, 0, 11190, 600);
    at(TxtJudul, 0, 0, 11190, 600);

    // PELANGGAN (left, top).
    at(CaptionPanel2, 120, 720, 5520, 2460);
    auto baris = [&at](QWidget* panel, const QString& teks, int y, int lebar = 1080) {
        at(label(panel, QString(), teks), 120, y, lebar, 300);
    };
    baris(CaptionPanel2, QStringLiteral("No Rek"), 480);
    at(TxtPelangganKode, 1260, 420, 2880, 420);
    at(CmdPelangganCari, 4200, 420, 495, 420);
    baris(CaptionPanel2, QStringLiteral("Nama"), 960);
    at(TxtPelangganNama, 1260, 960, 4140, 300);
    baris(CaptionPanel2, QStringLiteral("Alamat"), 1320);
    at(TxtPelangganAlamat, 1260, 1320, 4140, 300);
    baris(CaptionPanel2, QStringLiteral("Wilayah"), 1680);
    at(TxtPelangganWilayah, 1260, 1680, 1080, 300);
    at(TxtPelangganWilayahNama, 2400, 1680, 3000, 300);
    baris(CaptionPanel2, QStringLiteral("Golongan"), 2040);
    at(TxtPelangganGolongan, 1260, 2040, 1080, 300);
    at(TxtPelangganGolonganNama, 2400, 2040, 3000, 300);

    // METERAN (left, below).
    at(CaptionPanel3, 120, 3300, 5520, 2160);
    baris(CaptionPanel3, QStringLiteral("METER LAMA"), 480, 2160);
    at(TxtMeterLama, 2400, 420, 2880, 420);
    baris(CaptionPanel3, QStringLiteral("METER SEKARANG"), 1020, 2160);
    at(TxtMeterBaru, 2400, 960, 2880, 480);
    baris(CaptionPanel3, QStringLiteral("VOLUME"), 1620, 2160);
    at(TxtVolume, 2400, 1560, 2880, 420);

    // The two dates (right, top).
    at(CaptionPanel1, 5760, 720, 5310, 1020);
    baris(CaptionPanel1, QStringLiteral("TGL INPUT"), 180, 1200);
    at(TxtTanggalMeter, 1440, 120, 3600, 360);
    baris(CaptionPanel1, QStringLiteral("BULAN"), 600, 1200);
    at(TxtBulanTagihan, 1440, 540, 3600, 360);

    // TARIF (right, below).
    at(CaptionPanel4, 5760, 1860, 5310, 3600);
    const int kolom[4] = {120, 1920, 2880, 3960};
    const char* kepala[4] = {"LEVEL", "METER", "HARGA", "TOTAL"};
    for (int i = 0; i < 4; ++i) at(label(CaptionPanel4, QString(), QString::fromLatin1(kepala[i])), kolom[i], 420, 960, 300);
    const char* level[5] = {"M1 <=", "M2 <=", "M3  <=", "M4 <=", "M5  >"};
    for (int k = 0; k < 5; ++k) {
        const int y = 720 + k * 330;
        at(label(CaptionPanel4, QString(), QString::fromLatin1(level[k])), 120, y, 660, 300);
        at(TxtGolonganMeter[k], 780, y, 1020, 300);
        at(TxtMeter[k], 1800, y, 960, 300);
        at(TxtHarga[k], 2760, y, 1080, 300);
        at(TxtTotalLevel[k], 3840, y, 1320, 300);
    }
    at(label(CaptionPanel4, QString(), QStringLiteral("BEBAN (BIAYA BERLANGGANAN) :")), 120, 2460, 3600, 300);
    at(TxtBeban, 3840, 2460, 1320, 300);
    at(label(CaptionPanel4, QString(), QStringLiteral("SUMBANGAN :")), 120, 2790, 3600, 300);
    at(TxtSumbangan, 3840, 2790, 1320, 300);
    auto* garis = new QFrame(CaptionPanel4);
    garis->setFrameShape(QFrame::HLine);
    at(garis, 120, 3120, 5040, 30);
    auto* lTotal = label(CaptionPanel4, QString(), QStringLiteral("TOTAL"));
    lTotal->setFont(TxtTotal->font());
    at(lTotal, 120, 3180, 1200, 330);
    at(TxtTotal, 3840, 3180, 1320, 330);

    // The buttons, left to right.
    at(CmdSimpan, 5760, 5640, 1335, 495);
    at(CmdCetak, 7215, 5640, 1335, 495);
    at(TxtFontSize, 8670, 5700, 855, 375);
    at(CmdBaru, 9645, 5640, 1335, 495);
}

void CcMeterInputAdd::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (sudahTengah_) return;
    sudahTengah_ = true;
    TengahkanJendela(this);  // centred on the screen
}

// ------------------------------------------------------------ states

void CcMeterInputAdd::DisableISIAN() {
    TxtPelangganKode->setEnabled(false);
    CmdPelangganCari->setEnabled(false);
    TxtMeterBaru->setEnabled(false);
    TxtTanggalMeter->setEnabled(false);
    TxtBulanTagihan->setEnabled(false);
    CmdSimpan->setEnabled(false);
}

void CcMeterInputAdd::EnableISIAN() {
    TxtPelangganKode->setEnabled(true);
    CmdPelangganCari->setEnabled(true);
    TxtMeterBaru->setEnabled(true);
    TxtTanggalMeter->setEnabled(true);
    TxtBulanTagihan->setEnabled(true);
    CmdSimpan->setEnabled(true);
}

void CcMeterInputAdd::BersihkanIsian() {
    TxtMeterBaru->setText(QString());
    TxtPelangganKode->setText(QString());
    TxtPelangganKode->setFocus();
}

void CcMeterInputAdd::Baru() {
    EnableISIAN();
    BersihkanIsian();
}

// ------------------------------------------------------------ lookups

void CcMeterInputAdd::TentukanBulanTagihan() {
    TxtJudul->setGeometry(0, TxtJudul->y(), width(), TxtJudul->height());
    tulis(TxtJudul, JudulBulan(TxtBulanTagihan->date()));
}

void CcMeterInputAdd::TampilkanDataPelanggan() {
    ModVariableGlobal::SQL = QStringLiteral("SELECT * FROM MasterPelanggan WHERE Kode = ?");
    // A failed lookup shows as no customer.
    const auto p = cari_.baca(masters::conn(), TxtPelangganKode->text());
    const Pelanggan kosong;
    const Pelanggan& c = p ? *p : kosong;
    TxtPelangganNama->setText(c.nama);
    TxtPelangganAlamat->setText(c.alamat);
    TxtPelangganWilayah->setText(c.wilayah);
    TxtPelangganWilayahNama->setText(c.wilayahNama);
    aturGolongan(c.golongan);
    TxtPelangganGolonganNama->setText(c.golonganNama);
    TxtMeterLama->setText(p ? c.meter : QString());
}

void CcMeterInputAdd::aturGolongan(const QString& kode) {
    // The class follows every change of the class code shown.
    if (TxtPelangganGolongan->text() == kode) return;
    TxtPelangganGolongan->setText(kode);
    TampilkanGolongan();
}

void CcMeterInputAdd::TampilkanGolongan() {
    ModVariableGlobal::SQL = QStringLiteral("SELECT * FROM MasterGolongan WHERE Kode = ?");
    const auto t = BacaTarif(*masters::conn(), TxtPelangganGolongan->text());
    const Tarif kosong;
    const Tarif& g = t ? *t : kosong;
    TxtPelangganGolonganNama->setText(g.nama);
    for (int k = 0; k < 5; ++k) TxtGolonganMeter[k]->setText(g.batas[k]);
    for (int k = 0; k < 5; ++k) TxtHarga[k]->setText(g.harga[k]);
    TxtBeban->setText(g.beban);
    TxtSumbangan->setText(g.sumbangan);
}

// ------------------------------------------------------------ computation

InputHitung CcMeterInputAdd::inputSekarang() const {
    InputHitung in;
    in.meterLama = TxtMeterLama->text();
    in.meterBaru = TxtMeterBaru->text();
    for (int k = 0; k < 5; ++k) {
        in.tarif.batas[k] = TxtGolonganMeter[k]->text();
        in.tarif.harga[k] = TxtHarga[k]->text();
    }
    in.tarif.beban = TxtBeban->text();
    in.tarif.sumbangan = TxtSumbangan->text();
    return in;
}

void CcMeterInputAdd::AturHitunganMeter() {
    const InputHitung in = inputSekarang();
    if (adaTerakhir_ && sama(in, terakhir_)) return;
    terakhir_ = in;
    adaTerakhir_ = true;
    const HasilHitung h = HitungLimaLevel(in);
    tulis(TxtVolume, h.volume);
    for (int k = 0; k < 5; ++k) tulis(TxtMeter[k], h.meter[k]);
    for (int k = 0; k < 5; ++k) tulis(TxtTotalLevel[k], h.total[k]);
    tulis(TxtTotal, h.totalTagihan);
}

// ------------------------------------------------------------ keys

void CcMeterInputAdd::enterKode() {
    if (TxtPelangganNama->text().trimmed().size() > 1) TxtMeterBaru->setFocus();
}

void CcMeterInputAdd::enterMeter() {
    // The volume of the inputs as they are now, not as the last tick showed.
    const QString volume = HitungLimaLevel(inputSekarang()).volume;
    if (bacaAngka(volume) < 0) {
        Pesan::tampil(QStringLiteral("Volume tidak boleh negatif  "), PesanTombol::Ok, QString());
        TxtMeterBaru->setFocus();
        return;
    }
    if (bacaAngka(TxtMeterBaru->text()) > 0) CmdSimpan->setFocus();
}

bool CcMeterInputAdd::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if (o == TxtBulanTagihan && (t == QEvent::FocusOut || t == QEvent::MouseButtonPress)) {
        TentukanBulanTagihan();
    } else if (o == TxtPelangganGolongan && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)) {
        TampilkanGolongan();
    } else if (t == QEvent::KeyPress && (o == TxtPelangganKode || o == TxtMeterBaru)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == TxtPelangganKode) enterKode();
            else enterMeter();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ------------------------------------------------------------ save

HasilSimpan CcMeterInputAdd::Simpan() {
    InputSimpan in;
    in.tanggalMeter = TxtTanggalMeter->date();
    in.bulanTagihan = TxtBulanTagihan->date();
    in.pelangganKode = TxtPelangganKode->text();
    in.meterLama = TxtMeterLama->text();
    in.meterBaru = TxtMeterBaru->text();
    // The operation computes afresh from these inputs and the stored class.
    HasilSimpan h = SimpanBacaan(*masters::conn(), in);
    switch (h.status) {
    case StatusSimpan::Tersimpan:
        DisableISIAN();
        AturHitunganMeter();
        segarkanDaftarTagihan();
        CmdCetak->setFocus();
        break;
    case StatusSimpan::VolumeNegatif:
        Pesan::tampil(h.pesan, PesanTombol::Ok, h.judul);
        TxtMeterBaru->setFocus();
        break;
    case StatusSimpan::SudahAda:
        Pesan::tampil(h.pesan, PesanTombol::Ok, QString());
        TxtMeterBaru->setText(QString());
        TxtPelangganKode->setText(QString());
        TxtPelangganKode->setFocus();
        break;
    default:
        // Refused or failed: nothing was written; everything stays as typed.
        Pesan::tampil(h.pesan, PesanTombol::Ok, QString());
        break;
    }
    return h;
}

void CcMeterInputAdd::segarkanDaftarTagihan() {
    SegarkanSetelahSimpan(masters::cariLayar(QString::fromLatin1(kNamaDaftar)), kunci());
}

// ------------------------------------------------------------ printing

QString CcMeterInputAdd::kunci() const {
    return KunciTagihan(TxtBulanTagihan->date(), TxtPelangganKode->text());
}

void CcMeterInputAdd::CetakKlik() {
    // Prints only after a save (SIMPAN locked), each press again.
    if (CmdSimpan->isEnabled()) return;
    CetakStrukKECIL2COPY();
    CmdBaru->setFocus();
}

void CcMeterInputAdd::CetakStruk() {
    if (OpsiCetak->isChecked()) CetakStrukKECIL2COPY();
}

void CcMeterInputAdd::CetakStrukKECIL2COPY() { Cetak(kunci()); }

void CcMeterInputAdd::Cetak(const QString& k) {
    const DataStruk d = BacaDataStruk(*masters::conn(), k);
    cetak::Cetak(StrukTagihan(d, TxtFontSize->currentText()), QStringLiteral("Tagihan ") + k);
}

void CcMeterInputAdd::CetakStrukKECIL() {
    const QString k = kunci();
    const DataStruk d = BacaDataStruk(*masters::conn(), k);
    cetak::Cetak(StrukTagihanKecil(d), QStringLiteral("Tagihan ") + k);
}

// ------------------------------------------------------------ picker

void CcMeterInputAdd::BukaPemilih() {
    if (pemilih_) return;
    pemilih_ = BukaCcMeterInputAddPelanggan(this);
}

masters::FormPilihPelanggan* BukaCcMeterInputAddPelanggan(CcMeterInputAdd* layar) {
    masters::AnggotaPilih a = masters::AnggotaPilihBaku();
    a.nama = QStringLiteral("CcMeterInputAddPelanggan");
    return masters::FormPilihPelanggan::buka(std::move(a), {layar, layar->TxtPelangganKode, layar->TxtMeterBaru, {}});
}

}  // namespace vandrel::billing
