#include "billing/ccmeterinput.h"

#include "billing/ccmastertagihan.h"
#include "billing/struk.h"
#include "controls/layar/kitlayar.h"
#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "core/angka.h"
#include "core/global.h"
#include "masters/families/inti.h"
#include "masters/families/modelbaris.h"
#include "platform/cetak.h"
#include "platform/jam.h"
#include "platform/pesan.h"
#include "platform/registry.h"
#include "platform/twips.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QResizeEvent>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace vandrel::billing {

namespace {

std::function<QWidget*(const QString&)>& pencariLayar() {
    static std::function<QWidget*(const QString&)> f;
    return f;
}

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
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    d->setLocale(en);
    d->setDisplayFormat(format);
    d->setCalendarPopup(true);
    d->calendarWidget()->setLocale(en);
    return d;
}

void at(QWidget* w, int x, int y, int lebar, int tinggi) {
    w->setGeometry(px(x), px(y), px(lebar), px(tinggi));
}

void baris(QWidget* panel, const QString& teks, int y, int lebar = 1080) {
    at(label(panel, QString(), teks), 120, y, lebar, 300);
}

const QString kKunciOpsi = QStringLiteral("OpsiCetak\\Opsi");
constexpr char kNamaDaftar[] = "CcMasterTagihan";

// The list: NO and KODE hidden (width 0), then the shown columns (twips).
const std::array<int, 13> kLebarKolom = {0, 0, 1200, 1500, 1500, 800, 800, 800, 800, 1300, 1300, 1300, 1500};

// Design places (twips) of what the resize moves.
constexpr int kKiriLV1 = 5760;
constexpr int kLebarFrameTotal = 3015;

}  // namespace

void CcMeterInput::setPencariLayar(std::function<QWidget*(const QString&)> cari) {
    pencariLayar() = std::move(cari);
}

CcMeterInput::CcMeterInput(QWidget* pemilik)
    : QWidget(pemilik, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("CcMeterInput"));
    setWindowTitle(QStringLiteral("INPUT METER"));
    resize(px(15950), px(10380));
    // Restored from maximised, it stands centred on the screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    setWindowState(Qt::WindowMaximized);
    buatKontrol();
    buatDaftar();
    tataLetak();

    // Load.
    OpsiCetak->setChecked(Registry::baca(kKunciOpsi, QStringLiteral("Opsi"), QStringLiteral("0"))
                              .trimmed()
                              .toInt() == 1);
    Header();
    const QDate hariIni = Jam::hariIni();
    TxtTanggalMeter->setDate(hariIni);
    {
        const QSignalBlocker diam(TxtBulanTagihan);
        TxtBulanTagihan->setDate(hariIni);
    }
    masters::koneksi();
    TentukanBulanTagihan();
    IsiLV1();
    TimerHitunganMeter->start();
    TxtPelangganKode->setFocus();
}

CcMeterInput::~CcMeterInput() = default;

void CcMeterInput::buatKontrol() {
    ImageBack = label(this, QStringLiteral("ImageBack"));
    ImageBack->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #eef4ff, stop:1 #c8e2ff);"));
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

    auto panel = [](QWidget* induk, const char* nama, const QString& caption) {
        auto* p = new CaptionPanel(induk);
        p->setObjectName(QString::fromLatin1(nama));
        p->setCaption(caption);
        return p;
    };
    CaptionPanel1 = panel(this, "CaptionPanel1", QString());
    CaptionPanel1->setTextBoxHeight(0);
    CaptionPanel2 = panel(CaptionPanel1, "CaptionPanel2", QStringLiteral("PELANGGAN"));
    CaptionPanel3 = panel(CaptionPanel1, "CaptionPanel3", QStringLiteral("METERAN"));
    CaptionPanel4 = panel(CaptionPanel1, "CaptionPanel4", QStringLiteral("TARIF"));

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
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k + 1);
        TxtGolonganMeter[k] = label(CaptionPanel4, QStringLiteral("TxtGolonganMeter") + n, nol);
        TxtMeter[k] = label(CaptionPanel4, QStringLiteral("TxtMeter") + n, nol);
        TxtHarga[k] = label(CaptionPanel4, QStringLiteral("TxtHarga") + n, nol);
        TxtTotalLevel[k] = label(CaptionPanel4, QStringLiteral("TxtTotal") + n, nol);
        for (QLabel* l : {TxtMeter[k], TxtHarga[k], TxtTotalLevel[k]})
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    TxtBeban = label(CaptionPanel4, QStringLiteral("TxtBeban"), nol);
    TxtSumbangan = label(CaptionPanel4, QStringLiteral("TxtSumbangan"), nol);
    TxtTotal = label(CaptionPanel4, QStringLiteral("TxtTotal"), nol);
    for (QLabel* l : {TxtBeban, TxtSumbangan, TxtTotal}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont ft = TxtTotal->font();
    ft.setBold(true);
    TxtTotal->setFont(ft);

    OpsiCetak = new QCheckBox(QStringLiteral("Cetak Tagihan"), CaptionPanel1);
    OpsiCetak->setObjectName(QStringLiteral("OpsiCetak"));
    CmdSimpan = BuatTombol(CaptionPanel1, QStringLiteral("CmdSimpan"), QStringLiteral("SIMPAN -->"));

    TimerHitunganMeter = new QTimer(this);
    TimerHitunganMeter->setObjectName(QStringLiteral("TimerHitunganMeter"));
    TimerHitunganMeter->setInterval(100);

    setTabOrder(TxtPelangganKode, TxtMeterBaru);
    setTabOrder(TxtMeterBaru, CmdSimpan);

    connect(CmdSimpan, &GlossButton::Click, this, [this] { Simpan(); });
    connect(CmdPelangganCari, &GlossButton::Click, this, [this] { BukaPemilih(); });
    connect(OpsiCetak, &QCheckBox::clicked, this, [this](bool v) {
        Registry::tulis(kKunciOpsi, QStringLiteral("Opsi"), v ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(TxtBulanTagihan, &QDateEdit::dateChanged, this, [this] { gantiBulan(); });
    connect(TxtPelangganKode, &QLineEdit::textChanged, this, [this] { TampilkanDataPelanggan(); });
    connect(TimerHitunganMeter, &QTimer::timeout, this, [this] { AturHitunganMeter(); });
    for (QObject* o : {static_cast<QObject*>(TxtBulanTagihan), static_cast<QObject*>(TxtPelangganKode),
                       static_cast<QObject*>(TxtMeterBaru), static_cast<QObject*>(TxtPelangganGolongan)})
        o->installEventFilter(this);
}

void CcMeterInput::buatDaftar() {
    model_ = new masters::ModelBaris(this);
    model_->setWarna(QColor(239, 242, 255), QColor(239, 242, 255));
    LV1 = new QTableView(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setModel(model_);
    LV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV1->setSelectionMode(QAbstractItemView::SingleSelection);
    LV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV1->verticalHeader()->hide();
    LV1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LV1->verticalHeader()->setDefaultSectionSize(px(255));
    LV1->setStyleSheet(QStringLiteral("QTableView { background: rgb(239,242,255); }"));

    CmdCetakUlang = BuatTombol(this, QStringLiteral("CmdCetakUlang"), QStringLiteral("Cetak Ulang"));
    connect(CmdCetakUlang, &GlossButton::Click, this, [this] { CetakUlang(); });

    FrameTotal = new CaptionPanel(this);
    FrameTotal->setObjectName(QStringLiteral("FrameTotal"));
    FrameTotal->setCaption(QString());
    FrameTotal->setTextBoxHeight(0);
    const std::array<std::pair<const char*, QLabel**>, 5> total = {{
        {"Total Rekening Air", &TxtTotalRekening},
        {"Total Beban", &TxtTotalBeban},
        {"Total Sumbangan", &TxtTotalSumbangan},
        {"TOTAL NOMINAL", &TxtTotalNominal},
        {"TOTAL VOLUME", &TxtTotalVolume},
    }};
    const std::array<const char*, 5> nama = {"TxtTotalRekening", "TxtTotalBeban", "TxtTotalSumbangan",
                                             "TxtTotalNominal", "TxtTotalVolume"};
    for (int i = 0; i < 5; ++i) {
        const int y = 60 + i * 270 + (i >= 3 ? 60 : 0);
        at(label(FrameTotal, QString(), QString::fromLatin1(total[i].first)), 120, y, 1500, 255);
        QLabel* nilai = label(FrameTotal, QString::fromLatin1(nama[i]), QStringLiteral("0"));
        nilai->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        at(nilai, 1620, y, 1275, 255);
        *total[i].second = nilai;
    }
    auto* garis = new QFrame(FrameTotal);
    garis->setFrameShape(QFrame::HLine);
    at(garis, 120, 60 + 3 * 270, 2775, 45);
}

void CcMeterInput::tataLetak() {
    at(ImageBack, 0, 0, 15950, 10380);
    at(ImageBackJudul, 0, 0, 15950, 600);
    at(TxtJudul, 0, 0, 15950, 600);

    at(CaptionPanel1, 120, 600, 5535, 9135);
    baris(CaptionPanel1, QStringLiteral("TGL INPUT"), 180, 960);
    at(TxtTanggalMeter, 1080, 120, 1680, 360);
    at(label(CaptionPanel1, QString(), QStringLiteral("BULAN")), 3000, 180, 840, 300);
    at(TxtBulanTagihan, 3840, 120, 1575, 360);

    // PELANGGAN.
    at(CaptionPanel2, 120, 600, 5295, 2895);
    baris(CaptionPanel2, QStringLiteral("No Rek"), 480);
    at(TxtPelangganKode, 1260, 420, 2880, 420);
    at(CmdPelangganCari, 4200, 420, 495, 420);
    baris(CaptionPanel2, QStringLiteral("Nama"), 960);
    at(TxtPelangganNama, 1260, 960, 3960, 300);
    baris(CaptionPanel2, QStringLiteral("Alamat"), 1320);
    at(TxtPelangganAlamat, 1260, 1320, 3960, 300);
    baris(CaptionPanel2, QStringLiteral("Wilayah"), 1680);
    at(TxtPelangganWilayah, 1260, 1680, 1080, 300);
    at(TxtPelangganWilayahNama, 2400, 1680, 2820, 300);
    baris(CaptionPanel2, QStringLiteral("Golongan"), 2040);
    at(TxtPelangganGolongan, 1260, 2040, 1080, 300);
    at(TxtPelangganGolonganNama, 2400, 2040, 2820, 300);

    // METERAN.
    at(CaptionPanel3, 120, 3600, 5295, 1455);
    baris(CaptionPanel3, QStringLiteral("METER LAMA"), 360, 2160);
    at(TxtMeterLama, 2400, 300, 2760, 300);
    baris(CaptionPanel3, QStringLiteral("METER SEKARANG"), 720, 2160);
    at(TxtMeterBaru, 2400, 660, 2760, 420);
    baris(CaptionPanel3, QStringLiteral("VOLUME"), 1110, 2160);
    at(TxtVolume, 2400, 1110, 2760, 300);

    // TARIF: three level rows.
    at(CaptionPanel4, 120, 5160, 5295, 3255);
    const int kolom[4] = {120, 1920, 2880, 3960};
    const char* kepala[4] = {"LEVEL", "METER", "HARGA", "TOTAL"};
    for (int i = 0; i < 4; ++i)
        at(label(CaptionPanel4, QString(), QString::fromLatin1(kepala[i])), kolom[i], 420, 960, 300);
    const char* level[3] = {"M1 <=", "M2 <=", "M3  >"};
    for (int k = 0; k < 3; ++k) {
        const int y = 750 + k * 360;
        at(label(CaptionPanel4, QString(), QString::fromLatin1(level[k])), 120, y, 660, 300);
        at(TxtGolonganMeter[k], 780, y, 1020, 300);
        at(TxtMeter[k], 1800, y, 960, 300);
        at(TxtHarga[k], 2760, y, 1080, 300);
        at(TxtTotalLevel[k], 3840, y, 1320, 300);
    }
    at(label(CaptionPanel4, QString(), QStringLiteral("BEBAN (BIAYA BERLANGGANAN) :")), 120, 1950, 3600, 300);
    at(TxtBeban, 3840, 1950, 1320, 300);
    at(label(CaptionPanel4, QString(), QStringLiteral("SUMBANGAN :")), 120, 2310, 3600, 300);
    at(TxtSumbangan, 3840, 2310, 1320, 300);
    auto* garis = new QFrame(CaptionPanel4);
    garis->setFrameShape(QFrame::HLine);
    at(garis, 120, 2670, 5040, 30);
    auto* lTotal = label(CaptionPanel4, QString(), QStringLiteral("TOTAL"));
    lTotal->setFont(TxtTotal->font());
    at(lTotal, 120, 2760, 1200, 330);
    at(TxtTotal, 3840, 2760, 1320, 330);

    at(OpsiCetak, 120, 8640, 1455, 255);
    at(CmdSimpan, 3840, 8520, 1335, 495);

    at(LV1, kKiriLV1, 600, 9855, 7215);
    at(CmdCetakUlang, kKiriLV1, 7920, 1095, 255);
    at(FrameTotal, 12600, 7920, kLebarFrameTotal, 1455);
}

void CcMeterInput::Header() {
    model_->setJudul({QStringLiteral("NO"), QStringLiteral("KODE"), QStringLiteral("NO REK"), QStringLiteral("NAMA"),
                      QStringLiteral("ALAMAT"), QStringLiteral("GOL"), QStringLiteral("LAMA"), QStringLiteral("BARU"),
                      QStringLiteral("VOL"), QStringLiteral("REKENING"), QStringLiteral("BEBAN"),
                      QStringLiteral("SUMBANGAN"), QStringLiteral("TOTAL")},
                     true);
    for (int c = 0; c < static_cast<int>(kLebarKolom.size()); ++c) {
        LV1->setColumnHidden(c, kLebarKolom[c] == 0);
        if (kLebarKolom[c] > 0) LV1->setColumnWidth(c, px(kLebarKolom[c]));
    }
}

// ------------------------------------------------------------ the month's list

void CcMeterInput::IsiLV1() {
    ++jumlahMuat_;
    const QDate bulan = TxtBulanTagihan->date();
    const auto d = BacaDaftarBulan(*masters::conn(), bulan);
    if (!d) {
        // The rows shown stay; a failed read is never shown as an empty month.
        Pesan::tampil(QStringLiteral("Daftar tagihan bulan ini tidak bisa dibaca:\n") + masters::conn()->error(),
                      PesanTombol::Ok, QString());
        return;
    }
    bulanDimuat_ = TahunBulan(bulan);
    masters::BlokBaris blok(12);
    for (const BarisBulan& b : d->baris) {
        blok.mulaiBaris(b.nomor);
        for (int c = 1; c <= 12; ++c) blok.tambahSel(b.teks(c));
    }
    model_->setBlok(std::move(blok));
    TxtTotalRekening->setText(d->totalRekening);
    TxtTotalBeban->setText(d->totalBeban);
    TxtTotalSumbangan->setText(d->totalSumbangan);
    TxtTotalNominal->setText(d->totalNominal);
    TxtTotalVolume->setText(d->totalVolume);
}

void CcMeterInput::gantiBulan() {
    TentukanBulanTagihan();
    // The picker's change, click and leaving all land here: the list is read
    // again only when the month it shows is no longer the chosen one.
    if (TahunBulan(TxtBulanTagihan->date()) != bulanDimuat_) IsiLV1();
}

void CcMeterInput::TentukanBulanTagihan() {
    TxtJudul->setGeometry(0, TxtJudul->y(), width(), TxtJudul->height());
    tulis(TxtJudul, JudulBulan(TxtBulanTagihan->date()));
}

void CcMeterInput::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = width();
    ImageBack->setGeometry(0, 0, w, height());
    ImageBackJudul->setGeometry(ImageBackJudul->x(), ImageBackJudul->y(), w, ImageBackJudul->height());
    TxtJudul->setGeometry(TxtJudul->x(), TxtJudul->y(), w, TxtJudul->height());
    // The list ends 500 twips short of the right edge; a window narrower than
    // that gives it no width rather than a negative one.
    const int kiri = px(kKiriLV1);
    const int lebar = std::max(0, w - (kiri + px(500)));
    LV1->setGeometry(kiri, LV1->y(), lebar, LV1->height());
    // The totals panel stays right-aligned under the list, never left of it.
    const int kiriFrame = std::max(kiri, kiri + lebar - FrameTotal->width());
    FrameTotal->move(kiriFrame, FrameTotal->y());
}

// ------------------------------------------------------------ lookups

void CcMeterInput::TampilkanDataPelanggan() {
    ModVariableGlobal::SQL = QStringLiteral("SELECT * FROM MasterPelanggan WHERE Kode = ?");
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

void CcMeterInput::aturGolongan(const QString& kode) {
    if (TxtPelangganGolongan->text() == kode) return;
    TxtPelangganGolongan->setText(kode);
    TampilkanGolongan();
}

void CcMeterInput::TampilkanGolongan() {
    ModVariableGlobal::SQL = QStringLiteral("SELECT * FROM MasterGolongan WHERE Kode = ?");
    const auto t = BacaTarif(*masters::conn(), TxtPelangganGolongan->text());
    const Tarif kosong;
    const Tarif& g = t ? *t : kosong;
    TxtPelangganGolonganNama->setText(g.nama);
    // The third row shows the class's own third bound.
    for (int k = 0; k < 3; ++k) TxtGolonganMeter[k]->setText(g.batas[k]);
    for (int k = 0; k < 3; ++k) TxtHarga[k]->setText(g.harga[k]);
    TxtBeban->setText(g.beban);
    TxtSumbangan->setText(g.sumbangan);
}

// ------------------------------------------------------------ computation

InputHitung CcMeterInput::inputSekarang() const {
    InputHitung in;
    in.meterLama = TxtMeterLama->text();
    in.meterBaru = TxtMeterBaru->text();
    for (int k = 0; k < 3; ++k) {
        in.tarif.batas[k] = TxtGolonganMeter[k]->text();
        in.tarif.harga[k] = TxtHarga[k]->text();
    }
    in.tarif.beban = TxtBeban->text();
    in.tarif.sumbangan = TxtSumbangan->text();
    return in;
}

void CcMeterInput::AturHitunganMeter() {
    const InputHitung in = inputSekarang();
    if (adaTerakhir_ && in.meterLama == terakhir_.meterLama && in.meterBaru == terakhir_.meterBaru &&
        in.tarif.batas == terakhir_.tarif.batas && in.tarif.harga == terakhir_.tarif.harga &&
        in.tarif.beban == terakhir_.tarif.beban && in.tarif.sumbangan == terakhir_.tarif.sumbangan)
        return;
    terakhir_ = in;
    adaTerakhir_ = true;
    const HasilHitung h = HitungTigaLevel(in);
    tulis(TxtVolume, h.volume);
    for (int k = 0; k < 3; ++k) tulis(TxtMeter[k], h.meter[k]);
    for (int k = 0; k < 3; ++k) tulis(TxtTotalLevel[k], h.total[k]);
    tulis(TxtTotal, h.totalTagihan);
}

// ------------------------------------------------------------ keys

void CcMeterInput::enterKode() {
    if (TxtPelangganNama->text().trimmed().size() > 1) TxtMeterBaru->setFocus();
}

void CcMeterInput::enterMeter() {
    const QString volume = HitungTigaLevel(inputSekarang()).volume;
    if (bacaAngka(volume) < 0) {
        Pesan::tampil(QStringLiteral("Volume tidak boleh negatif  "), PesanTombol::Ok, QString());
        TxtMeterBaru->setFocus();
        return;
    }
    if (bacaAngka(TxtMeterBaru->text()) > 0) CmdSimpan->setFocus();
}

bool CcMeterInput::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if (o == TxtBulanTagihan && (t == QEvent::FocusOut || t == QEvent::MouseButtonPress)) {
        gantiBulan();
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

HasilSimpan CcMeterInput::Simpan() {
    InputSimpan in;
    in.tanggalMeter = TxtTanggalMeter->date();
    in.bulanTagihan = TxtBulanTagihan->date();
    in.pelangganKode = TxtPelangganKode->text();
    in.meterLama = TxtMeterLama->text();
    in.meterBaru = TxtMeterBaru->text();
    // One operation: the bill and the customer's meter, or nothing.
    HasilSimpan h = SimpanBacaanTigaLevel(*masters::conn(), in);
    switch (h.status) {
    case StatusSimpan::Tersimpan:
        CetakStruk();
        BersihkanIsian();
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
        Pesan::tampil(h.pesan, PesanTombol::Ok, QString());
        break;
    }
    return h;
}

void CcMeterInput::BersihkanIsian() {
    IsiLV1();
    segarkanDaftarTagihan();
    TxtMeterBaru->setText(QString());
    TxtPelangganKode->setText(QString());
    TxtPelangganKode->setFocus();
    Pesan::tampil(QStringLiteral("Data berhasil disimpan, silakan lanjutkan"), PesanTombol::Ok, QString(),
                  PesanIkon::Information);
}

void CcMeterInput::segarkanDaftarTagihan() {
    if (!pencariLayar()) return;
    SegarkanSetelahSimpan(pencariLayar()(QString::fromLatin1(kNamaDaftar)), kunci());
}

// ------------------------------------------------------------ printing

QString CcMeterInput::kunci() const {
    return KunciTagihan(TxtBulanTagihan->date(), TxtPelangganKode->text());
}

void CcMeterInput::CetakStruk() {
    if (OpsiCetak->isChecked()) CetakStrukKECIL2COPY();
}

void CcMeterInput::CetakStrukKECIL2COPY() { Cetak(kunci()); }

void CcMeterInput::Cetak(const QString& k) {
    const DataStruk d = BacaDataStruk(*masters::conn(), k);
    cetak::Cetak(StrukTagihanTigaLevel(d), QStringLiteral("Tagihan ") + k);
}

void CcMeterInput::CetakStrukKECIL() {
    const QString k = kunci();
    const DataStruk d = BacaDataStruk(*masters::conn(), k);
    cetak::Cetak(StrukTagihanKecil(d, true), QStringLiteral("Tagihan ") + k);
}

void CcMeterInput::CetakUlang() {
    // No row selected: there is no bill to print.
    const QModelIndexList pilih = LV1->selectionModel()->selectedRows();
    if (pilih.isEmpty()) return;
    const QString k = model_->teks(pilih.first().row(), 1);
    if (k.isEmpty()) return;
    Cetak(k);
}

// ------------------------------------------------------------ picker

void CcMeterInput::BukaPemilih() {
    if (pemilih_) return;
    masters::AnggotaPilih a = masters::AnggotaPilihBaku();
    a.nama = QStringLiteral("CcMeterInputPelanggan");
    pemilih_ = masters::FormPilihPelanggan::buka(std::move(a), {this, TxtPelangganKode, TxtMeterBaru, {}});
}

}  // namespace vandrel::billing
