/*
 * Builds and lays out the bill edit form over MasterTagihan. anggotaCcMasterTagihanInput turns
 * every bill column except the two dates into a family entry box, keyed by Faktur. The constructor
 * adds the two dates itself as KotakTanggal boxes with labels. tataLetak then finds each column's
 * box and label by object name and places them in three columns. lengkapiPermintaan adds the dates
 * to each save request, because the family's member list never held them.
 */
#include "billing/ccmastertagihaninput.h"

#include "billing/datatagihan.h"
#include "billing/kotaktanggal.h"
#include "controls/widgets/glossbutton.h"
#include "masters/families/datadaftar.h"
#include "masters/families/formdaftar.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>

namespace vandrel::billing {

namespace {
// Boxes per column of the window: 21 left, 19 middle, 6 right.
constexpr int kBarisKiri = 21, kBarisTengah = 19;
// Widths, heights and offsets are in twips; px converts them to pixels when placing.
constexpr int kLebarLabel = 1700, kLebarKotak = 2050, kLebarKolom = 4000;
constexpr int kAtas = 240, kJarak = 360, kTinggi = 315;
}  // namespace

// Faktur's box is named "txtFaktur" with a lowercase t, while every other column's box is "Txt"
// plus the column. tataLetak must look boxes up by the same rule.
masters::AnggotaIsian anggotaCcMasterTagihanInput() {
    masters::AnggotaIsian a;
    a.tabel = QStringLiteral("MasterTagihan");
    a.judul = QStringLiteral("TAGIHAN");
    a.kolomKunci = QStringLiteral("Faktur");  // no counter: no automatic code
    for (const QString& kolom : kKolomTagihan) {
        // Date columns are skipped here; the constructor builds their boxes, and
        // lengkapiPermintaan writes them.
        if (kolomTanggalTagihan(kolom)) continue;
        masters::KotakIsian k;
        k.kotak = kolom == QLatin1String("Faktur") ? QStringLiteral("txtFaktur")
                                                  : QStringLiteral("Txt") + kolom;
        k.kolom = kolom;
        k.label = kolom;
        if (kolom == QLatin1String("Keterangan")) {
            k.jenis = masters::JenisKotak::BanyakBaris;
            k.panjangMaks = masters::KotakIsian::kMemo;
        }
        a.kotak.push_back(k);
    }
    return a;
}

CcMasterTagihanInput::CcMasterTagihanInput(masters::FormDaftar* daftar, QWidget* pemilik)
    : FormIsian(anggotaCcMasterTagihanInput(), daftar, pemilik) {
    // The label is not stored anywhere. tataLetak finds it again by the object name "Lbl" plus the
    // column, so the two names must stay in step.
    auto tanggal = [this](const QString& kolom) {
        auto* k = new KotakTanggal(this);
        k->setObjectName(QStringLiteral("Txt") + kolom);
        k->cermin->setObjectName(QStringLiteral("InfoTxt") + kolom);
        auto* l = new QLabel(kolom, this);
        l->setObjectName(QStringLiteral("Lbl") + kolom);
        l->setTextFormat(Qt::PlainText);
        return k;
    };
    TxtTanggalMeter = tanggal(QStringLiteral("TanggalMeter"));
    TxtTanggalPembayaran = tanggal(QStringLiteral("TanggalPembayaran"));
    // The automatic code would replace the bill's Faktur.
    CmdAutoPlus->hide();
    CmdAutoMin->hide();
}

KotakTanggal* CcMasterTagihanInput::kotakTanggal(const QString& kolom) const {
    if (kolom == QLatin1String("TanggalMeter")) return TxtTanggalMeter;
    if (kolom == QLatin1String("TanggalPembayaran")) return TxtTanggalPembayaran;
    return nullptr;
}

// The window's height follows the lowest box placed, tracked in bawah.
void CcMasterTagihanInput::tataLetak() {
    // The 46 columns in order, top to bottom: left, middle, right.
    int i = 0;
    int bawah = 0;
    for (const QString& kolom : kKolomTagihan) {
        // Example: i = 25 falls in the middle column (21 ≤ 25 < 40) at row 4, so x = 4120 and y =
        // 240 + 4·360 = 1680.
        const int kol = i < kBarisKiri ? 0 : i < kBarisKiri + kBarisTengah ? 1 : 2;
        const int baris = kol == 0 ? i : kol == 1 ? i - kBarisKiri : i - kBarisKiri - kBarisTengah;
        const int x = 120 + kol * kLebarKolom;
        int y = kAtas + baris * kJarak;
        // Keterangan is two rows high: the boxes below it move down.
        if (kol == 1 && baris > 16) y += kJarak;
        const bool banyak = kolom == QLatin1String("Keterangan");
        const int h = banyak ? kTinggi + kJarak : kTinggi;
        // Date boxes are not family boxes, so their labels are found by name; for every other
        // column the family supplies both label and box.
        QWidget* w = kotakTanggal(kolom);
        QLabel* l = w ? findChild<QLabel*>(QStringLiteral("Lbl") + kolom)
                      : label(kolom == QLatin1String("Faktur") ? QStringLiteral("txtFaktur")
                                                               : QStringLiteral("Txt") + kolom);
        if (!w)
            w = widgetKotak(kolom == QLatin1String("Faktur") ? QStringLiteral("txtFaktur")
                                                             : QStringLiteral("Txt") + kolom);
        if (l) l->setGeometry(px(x), px(y), px(kLebarLabel), px(kTinggi));
        if (w) w->setGeometry(px(x + kLebarLabel + 60), px(y), px(kLebarKotak), px(h));
        bawah = std::max(bawah, y + h);
        ++i;
    }
    // The buttons sit in the right column, below its six boxes: y = 240 + 6·360 + 120 = 2520.
    const int xTombol = 120 + 2 * kLebarKolom + kLebarLabel + 60;
    const int yTombol = kAtas + 6 * kJarak + 120;
    CmdSimpan->setGeometry(px(xTombol), px(yTombol), px(1000), px(375));
    // CmdSimpanEdit takes the same place as CmdSimpan.
    CmdSimpanEdit->setGeometry(CmdSimpan->geometry());
    CmdKeluar->setGeometry(px(xTombol + 1050), px(yTombol), px(1000), px(375));
    // Width = 120 + 3·4000 + 240 = 12360 twips.
    setFixedSize(px(120 + 3 * kLebarKolom + 240), px(bawah + 480));
}

void CcMasterTagihanInput::lengkapiPermintaan(masters::PermintaanSimpan& p) const {
    // panjangMaks 0 and kosongNull are set on both dates, so that an empty date box saves the bill
    // without a date.
    for (const KotakTanggal* k : {TxtTanggalMeter, TxtTanggalPembayaran}) {
        masters::IsianKolom i;
        i.kolom = k == TxtTanggalMeter ? QStringLiteral("TanggalMeter")
                                       : QStringLiteral("TanggalPembayaran");
        i.teks = k->teksSimpan();
        i.panjangMaks = 0;
        i.kosongNull = true;
        p.isian.push_back(i);
    }
}

}  // namespace vandrel::billing
