#include "billing/ccmeterinput.h"

#include "billing/struk.h"
#include "controls/layar/cobalagi.h"
#include "controls/layar/kitlayar.h"
#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "masters/families/inti.h"
#include "masters/families/modelbaris.h"
#include "platform/pesan.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QResizeEvent>
#include <QScreen>
#include <QTableView>
#include <algorithm>

namespace vandrel::billing {

namespace {

const JenisMeter kTigaLevel{3, &HitungTigaLevel, &SimpanBacaanTigaLevel, "CcMeterInputPelanggan"};

// The list: NO and KODE hidden (width 0), then the shown columns (twips).
const std::array<int, 13> kLebarKolom = {0, 0, 1200, 1500, 1500, 800, 800, 800, 800, 1300, 1300, 1300, 1500};

// Design places (twips) of what the resize moves.
constexpr int kKiriLV1 = 5760;
constexpr int kLebarFrameTotal = 3015;

}  // namespace

CcMeterInput::CcMeterInput(QWidget* pemilik)
    : MeterInputBersama(pemilik,
                        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                            Qt::WindowCloseButtonHint,
                        kTigaLevel) {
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
    muat();
}

CcMeterInput::~CcMeterInput() = default;

void CcMeterInput::buatKontrol() {
    ImageBack = label(this, QStringLiteral("ImageBack"));
    ImageBack->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #eef4ff, stop:1 #c8e2ff);"));
    buatJudul();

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

    buatIsian();

    OpsiCetak = new QCheckBox(QStringLiteral("Cetak Tagihan"), CaptionPanel1);
    OpsiCetak->setObjectName(QStringLiteral("OpsiCetak"));
    CmdSimpan = BuatTombol(CaptionPanel1, QStringLiteral("CmdSimpan"), QStringLiteral("SIMPAN -->"));

    sambung();
    connect(OpsiCetak, &QCheckBox::clicked, this, [](bool v) { tulisOpsiCetak(v); });
}

void CcMeterInput::buatDaftar() {
    model_ = new masters::ModelBaris(this);
    model_->setWarna(QColor(239, 242, 255), QColor(239, 242, 255));
    LV1 = BuatDaftarBaris(this, model_, font(), px(255));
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
        // Below the panel's band (7 pixels without a caption).
        const int y = 120 + i * 255 + (i >= 3 ? 45 : 0);
        at(label(FrameTotal, QString(), QString::fromLatin1(total[i].first)), 120, y, 1500, 255);
        QLabel* nilai = label(FrameTotal, QString::fromLatin1(nama[i]), QStringLiteral("0"));
        nilai->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        at(nilai, 1620, y, 1275, 255);
        *total[i].second = nilai;
    }
    auto* garis = new QFrame(FrameTotal);
    garis->setFrameShape(QFrame::HLine);
    at(garis, 120, 120 + 3 * 255, 2775, 45);
}

void CcMeterInput::tataLetak() {
    at(ImageBack, 0, 0, 15950, 10380);
    tataLetakJudul(15950);

    at(CaptionPanel1, 120, 600, 5535, 9135);
    baris(CaptionPanel1, QStringLiteral("TGL INPUT"), 180, 960);
    at(TxtTanggalMeter, 1080, 120, 1680, 360);
    at(label(CaptionPanel1, QString(), QStringLiteral("BULAN")), 3000, 180, 840, 300);
    at(TxtBulanTagihan, 3840, 120, 1575, 360);

    // Inside the entry panel: PELANGGAN, METERAN, TARIF (three level rows).
    tataLetakPelanggan({120, 600, 5295, 2895}, 5220);
    // METERAN is low: its three rows stand below the caption band (435
    // twips), the two read-only values a little lower than a box.
    tataLetakMeter({120, 3600, 5295, 1455}, 2760, {{{435, 435, 270}, {780, 720, 420}, {1140, 1140, 270}}});
    tataLetakTarif({120, 5160, 5295, 3255}, {"M1 <=", "M2 <=", "M3  >"}, 750, 360, 1950, 2760);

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
    // Read again from the event loop while another copy keeps the file: the
    // rows shown stay meanwhile, and nothing is said until it gives up.
    if (!muat_) muat_ = new CobaLagi([this] { return muatDaftar(); }, this);
    (void)muat_->mulai();
}

bool CcMeterInput::membacaDaftar() const { return muat_ && muat_->menunggu(); }

bool CcMeterInput::muatDaftar() {
    const QDate bulan = TxtBulanTagihan->date();
    const auto d = BacaDaftarBulan(*masters::conn(), bulan);
    if (!d) {
        if (CobaLagi::diulang()) return false;
        // The rows shown stay; a failed read is never shown as an empty month.
        Pesan::tampil(QStringLiteral("Daftar tagihan bulan ini tidak bisa dibaca:\n") + masters::conn()->error(),
                      PesanTombol::Ok, QString());
        return true;
    }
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
    return true;
}

void CcMeterInput::gantiBulan() {
    TentukanBulanTagihan();
    // The picker's change, click and leaving all land here, and each reads
    // the month's list again: a bill saved meanwhile elsewhere shows up.
    IsiLV1();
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

void CcMeterInput::setelahTersimpan() {
    CetakStruk();
    BersihkanIsian();
}

void CcMeterInput::BersihkanIsian() {
    // The month's list takes the new bill; the bills register is left as it
    // is (its next fill shows the bill).
    IsiLV1();
    TxtMeterBaru->setText(QString());
    TxtPelangganKode->setText(QString());
    TxtPelangganKode->setFocus();
    Pesan::tampil(QStringLiteral("Data berhasil disimpan, silakan lanjutkan"), PesanTombol::Ok, QString(),
                  PesanIkon::Information);
}

// ------------------------------------------------------------ printing

void CcMeterInput::Cetak(const QString& k) { cetakTagihan(k, &StrukTagihanTigaLevel); }

void CcMeterInput::CetakStrukKECIL() {
    cetakTagihan(kunci(), [](const DataStruk& d) { return StrukTagihanKecil(d, true); });
}

void CcMeterInput::CetakUlang() {
    // No row selected: there is no bill to print.
    const QModelIndexList pilih = LV1->selectionModel()->selectedRows();
    if (pilih.isEmpty()) return;
    const QString k = model_->teks(pilih.first().row(), 1);
    if (k.isEmpty()) return;
    Cetak(k);
}

}  // namespace vandrel::billing
