#include "billing/meterinputbersama.h"

#include "billing/struk.h"
#include "controls/layar/jendelatunggu.h"
#include "controls/layar/kitlayar.h"
#include "controls/layar/pemilihtanggal.h"
#include "core/angka.h"
#include "core/global.h"
#include "masters/families/inti.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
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
    auto* d = new PemilihTanggal(induk, format);
    d->setObjectName(nama);
    return d;
}

const QString kKunciOpsi = QStringLiteral("OpsiCetak\\Opsi");

bool bacaOpsiCetak() {
    return Registry::baca(kKunciOpsi, QStringLiteral("Opsi"), QStringLiteral("0")).trimmed().toInt() == 1;
}

}  // namespace

MeterInputBersama::MeterInputBersama(QWidget* pemilik, Qt::WindowFlags jendela, const JenisMeter& jenis)
    : QWidget(pemilik, jendela), jenis_(jenis) {
    // A look-up is done again whenever it met another copy's lock.
    cariKode_ = new CobaLagi([this] {
        cariKode();
        return false;
    }, this);
}

MeterInputBersama::~MeterInputBersama() = default;

// ------------------------------------------------------------ building

QLabel* MeterInputBersama::label(QWidget* induk, const QString& nama, const QString& teks) {
    auto* l = new QLabel(teks, induk);
    if (!nama.isEmpty()) l->setObjectName(nama);
    l->setTextFormat(Qt::PlainText);
    return l;
}

void MeterInputBersama::at(QWidget* w, int x, int y, int lebar, int tinggi) {
    w->setGeometry(px(x), px(y), px(lebar), px(tinggi));
}

void MeterInputBersama::baris(QWidget* panel, const QString& teks, int y, int lebar) {
    at(label(panel, QString(), teks), 120, y, lebar, 300);
}

void MeterInputBersama::buatJudul() {
    ImageBackJudul = label(this, QStringLiteral("ImageBackJudul"));
    ImageBackJudul->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #a8ccf0);"));
    TxtJudul = label(this, QStringLiteral("TxtJudul"), QStringLiteral("-------------------"));
    TxtJudul->setFont(HurufArialBlack(18));
    TxtJudul->setAlignment(Qt::AlignCenter);
    TxtJudul->setStyleSheet(QStringLiteral("color: rgb(0,0,255); background: transparent;"));
}

void MeterInputBersama::buatIsian() {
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
    for (int k = 0; k < jenis_.level; ++k) {
        const QString n = QString::number(k + 1);
        TxtGolonganMeter.push_back(label(CaptionPanel4, QStringLiteral("TxtGolonganMeter") + n, nol));
        TxtMeter.push_back(label(CaptionPanel4, QStringLiteral("TxtMeter") + n, nol));
        TxtHarga.push_back(label(CaptionPanel4, QStringLiteral("TxtHarga") + n, nol));
        TxtTotalLevel.push_back(label(CaptionPanel4, QStringLiteral("TxtTotal") + n, nol));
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

    TimerHitunganMeter = new QTimer(this);
    TimerHitunganMeter->setObjectName(QStringLiteral("TimerHitunganMeter"));
    TimerHitunganMeter->setInterval(100);
}

void MeterInputBersama::sambung() {
    setTabOrder(TxtPelangganKode, TxtMeterBaru);
    setTabOrder(TxtMeterBaru, CmdSimpan);

    // Simpan says its own result on the screen.
    connect(CmdSimpan, &GlossButton::Click, this, [this] { (void)Simpan(); });
    connect(CmdPelangganCari, &GlossButton::Click, this, [this] { BukaPemilih(); });
    connect(TxtBulanTagihan, &QDateEdit::dateChanged, this, [this] { gantiBulan(); });
    connect(TxtPelangganKode, &QLineEdit::textChanged, this, [this] { TampilkanDataPelanggan(); });
    connect(TimerHitunganMeter, &QTimer::timeout, this, [this] { AturHitunganMeter(); });
    for (QObject* o : {static_cast<QObject*>(TxtBulanTagihan), static_cast<QObject*>(TxtPelangganKode),
                       static_cast<QObject*>(TxtMeterBaru), static_cast<QObject*>(TxtPelangganGolongan)})
        o->installEventFilter(this);
    // A press on the month's text reaches the box's own text field.
    teksBulan_ = TxtBulanTagihan->findChild<QLineEdit*>();
    if (teksBulan_) teksBulan_->installEventFilter(this);
}

void MeterInputBersama::tataLetakJudul(int lebar) {
    at(ImageBackJudul, 0, 0, lebar, 600);
    at(TxtJudul, 0, 0, lebar, 600);
}

void MeterInputBersama::tataLetakPelanggan(const QRect& panel, int kanan) {
    at(CaptionPanel2, panel.x(), panel.y(), panel.width(), panel.height());
    baris(CaptionPanel2, QStringLiteral("No Rek"), 480);
    // The first row stands below the panel's caption band (435 twips).
    at(TxtPelangganKode, 1260, 450, 2880, 420);
    at(CmdPelangganCari, 4200, 450, 495, 420);
    baris(CaptionPanel2, QStringLiteral("Nama"), 960);
    at(TxtPelangganNama, 1260, 960, kanan - 1260, 300);
    baris(CaptionPanel2, QStringLiteral("Alamat"), 1320);
    at(TxtPelangganAlamat, 1260, 1320, kanan - 1260, 300);
    baris(CaptionPanel2, QStringLiteral("Wilayah"), 1680);
    at(TxtPelangganWilayah, 1260, 1680, 1080, 300);
    at(TxtPelangganWilayahNama, 2400, 1680, kanan - 2400, 300);
    baris(CaptionPanel2, QStringLiteral("Golongan"), 2040);
    at(TxtPelangganGolongan, 1260, 2040, 1080, 300);
    at(TxtPelangganGolonganNama, 2400, 2040, kanan - 2400, 300);
}

void MeterInputBersama::tataLetakMeter(const QRect& panel, int lebar, const std::array<std::array<int, 3>, 3>& letak) {
    at(CaptionPanel3, panel.x(), panel.y(), panel.width(), panel.height());
    const std::array<std::pair<const char*, QWidget*>, 3> isi = {{
        {"METER LAMA", TxtMeterLama},
        {"METER SEKARANG", TxtMeterBaru},
        {"VOLUME", TxtVolume},
    }};
    for (int i = 0; i < 3; ++i) {
        baris(CaptionPanel3, QString::fromLatin1(isi[i].first), letak[i][0], 2160);
        at(isi[i].second, 2400, letak[i][1], lebar, letak[i][2]);
    }
}

void MeterInputBersama::tataLetakTarif(const QRect& panel, std::initializer_list<const char*> level, int yLevel,
                                       int langkah, int yBeban, int yTotal) {
    at(CaptionPanel4, panel.x(), panel.y(), panel.width(), panel.height());
    const int kolom[4] = {120, 1920, 2880, 3960};
    const char* kepala[4] = {"LEVEL", "METER", "HARGA", "TOTAL"};
    for (int i = 0; i < 4; ++i)
        at(label(CaptionPanel4, QString(), QString::fromLatin1(kepala[i])), kolom[i], 450, 960, 270);
    int k = 0;
    for (const char* teks : level) {
        const int y = yLevel + k * langkah;
        // "M3  <=" needs the whole room left of the bound.
        at(label(CaptionPanel4, QString(), QString::fromLatin1(teks)), 60, y, 720, 300);
        at(TxtGolonganMeter[k], 780, y, 1020, 300);
        at(TxtMeter[k], 1800, y, 960, 300);
        at(TxtHarga[k], 2760, y, 1080, 300);
        at(TxtTotalLevel[k], 3840, y, 1320, 300);
        ++k;
    }
    const int ySumbangan = yBeban + langkah;
    at(label(CaptionPanel4, QString(), QStringLiteral("BEBAN (BIAYA BERLANGGANAN) :")), 120, yBeban, 3600, 300);
    at(TxtBeban, 3840, yBeban, 1320, 300);
    at(label(CaptionPanel4, QString(), QStringLiteral("SUMBANGAN :")), 120, ySumbangan, 3600, 300);
    at(TxtSumbangan, 3840, ySumbangan, 1320, 300);
    auto* garis = new QFrame(CaptionPanel4);
    garis->setFrameShape(QFrame::HLine);
    at(garis, 120, ySumbangan + langkah, 5040, 30);
    auto* lTotal = label(CaptionPanel4, QString(), QStringLiteral("TOTAL"));
    lTotal->setFont(TxtTotal->font());
    at(lTotal, 120, yTotal, 1200, 330);
    at(TxtTotal, 3840, yTotal, 1320, 330);
}

// ------------------------------------------------------------ load

void MeterInputBersama::tulisOpsiCetak(bool nyala) {
    if (!Registry::tulis(kKunciOpsi, QStringLiteral("Opsi"), nyala ? QStringLiteral("1") : QStringLiteral("0")))
        qWarning("Opsi cetak tidak dapat disimpan.");
}

void MeterInputBersama::muat() {
    OpsiCetak->setChecked(bacaOpsiCetak());
    Header();
    const QDate hariIni = Jam::hariIni();
    TxtTanggalMeter->setDate(hariIni);
    {
        // The title (and the month's list) follow once, below.
        const QSignalBlocker diam(TxtBulanTagihan);
        TxtBulanTagihan->setDate(hariIni);
    }
    masters::koneksi();
    TentukanBulanTagihan();
    setelahMuat();
    TimerHitunganMeter->start();
    TxtPelangganKode->setFocus();
}

// ------------------------------------------------------------ lookups

void MeterInputBersama::TentukanBulanTagihan() {
    TxtJudul->setGeometry(0, TxtJudul->y(), width(), TxtJudul->height());
    tulis(TxtJudul, JudulBulan(TxtBulanTagihan->date()));
}

void MeterInputBersama::TampilkanDataPelanggan() { (void)cariKode_->mulai(); }

void MeterInputBersama::cariKode() {
    const QString kode = TxtPelangganKode->text().trimmed();
    const QString alasan = tampilkanPelanggan(false);
    // Locked by another copy: looked up again when the lock goes.
    if (CobaLagi::diulang()) return;
    // The box looks up at every key: a failing file is said once for each
    // code typed, not at every key of it. Again when the reason changes,
    // after a read that went well, and for a code that neither goes on from
    // the last one that failed nor is the start of it (typed over it, or
    // typed anew after the box was emptied, as BARU does: an empty box asks
    // for no customer and says nothing).
    const bool kodeSama = !gagalKode_.isEmpty() && (kode.startsWith(gagalKode_) || gagalKode_.startsWith(kode));
    const bool baru = !alasan.isEmpty() && !kode.isEmpty() && (alasan != gagalBaca_ || !kodeSama);
    ingatGagalBaca(alasan);
    if (baru)
        Pesan::tampil(QStringLiteral("Data pelanggan tidak bisa dibaca:\n") + alasan, PesanTombol::Ok, QString());
}

QString MeterInputBersama::tampilkanPelanggan(bool golonganUlang, bool tetapBilaGagal) {
    bool gagal = false;
    QString alasan;
    const auto p = cari_.baca(masters::conn(), TxtPelangganKode->text(), &gagal, &alasan);
    if (gagal && alasan.isEmpty()) alasan = QStringLiteral("Koneksi database belum dibuka");
    if (gagal && (tetapBilaGagal || CobaLagi::diulang())) return alasan;
    const Pelanggan kosong;
    const Pelanggan& c = p ? *p : kosong;
    TxtPelangganNama->setText(c.nama);
    // An address of several lines shows on the label's one line; the bill
    // keeps it as stored.
    alamat_ = c.alamat;
    TxtPelangganAlamat->setText(QString(c.alamat).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                                    .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                    .replace(QLatin1Char('\r'), QLatin1Char(' ')));
    TxtPelangganWilayah->setText(c.wilayah);
    TxtPelangganWilayahNama->setText(c.wilayahNama);
    aturGolongan(c.golongan, golonganUlang);
    TxtPelangganGolonganNama->setText(c.golonganNama);
    namaDariGolongan_ = false;
    TxtMeterLama->setText(p ? c.meter : QString());
    adaPelanggan_ = p.has_value();
    nomorBuka_ = masters::conn()->nomorBuka();
    return gagal ? alasan : QString();
}

void MeterInputBersama::aturGolongan(const QString& kode, bool ulang) {
    // The class follows every change of the class code shown.
    if (!ulang && TxtPelangganGolongan->text() == kode) return;
    TxtPelangganGolongan->setText(kode);
    TampilkanGolongan();
}

void MeterInputBersama::TampilkanGolongan() {
    const auto t = BacaTarif(*masters::conn(), TxtPelangganGolongan->text());
    if (!t && CobaLagi::diulang()) return;
    const Tarif kosong;
    const Tarif& g = t ? *t : kosong;
    adaGolongan_ = t.has_value();
    TxtPelangganGolonganNama->setText(g.nama);
    namaDariGolongan_ = true;
    // With three levels the third row shows the class's own third bound.
    for (int k = 0; k < jenis_.level; ++k) TxtGolonganMeter[k]->setText(g.batas[k]);
    for (int k = 0; k < jenis_.level; ++k) TxtHarga[k]->setText(g.harga[k]);
    TxtBeban->setText(g.beban);
    TxtSumbangan->setText(g.sumbangan);
}

// ------------------------------------------------------------ computation

InputHitung MeterInputBersama::inputSekarang() const {
    InputHitung in;
    in.meterLama = TxtMeterLama->text();
    in.meterBaru = TxtMeterBaru->text();
    for (int k = 0; k < jenis_.level; ++k) {
        in.tarif.batas[k] = TxtGolonganMeter[k]->text();
        in.tarif.harga[k] = TxtHarga[k]->text();
    }
    in.tarif.beban = TxtBeban->text();
    in.tarif.sumbangan = TxtSumbangan->text();
    return in;
}

InputSimpan::Tampilan MeterInputBersama::tampilan() const {
    InputSimpan::Tampilan t;
    if (adaPelanggan_)
        t.pelanggan = Pelanggan{TxtPelangganKode->text(),        TxtPelangganNama->text(),
                                alamat_,                         TxtPelangganWilayah->text(),
                                TxtPelangganWilayahNama->text(), TxtPelangganGolongan->text(),
                                TxtPelangganGolonganNama->text(), TxtMeterLama->text()};
    if (adaGolongan_) {
        t.tarif = inputSekarang().tarif;
        t.tarif->nama = TxtPelangganGolonganNama->text();
    }
    t.namaDariGolongan = namaDariGolongan_;
    t.nomorBuka = nomorBuka_;
    return t;
}

void MeterInputBersama::AturHitunganMeter() {
    const InputHitung in = inputSekarang();
    if (adaTerakhir_ && sama(in, terakhir_)) return;
    terakhir_ = in;
    adaTerakhir_ = true;
    const HasilHitung h = jenis_.hitung(in);
    tulis(TxtVolume, h.volume);
    for (int k = 0; k < jenis_.level; ++k) tulis(TxtMeter[k], h.meter[k]);
    for (int k = 0; k < jenis_.level; ++k) tulis(TxtTotalLevel[k], h.total[k]);
    tulis(TxtTotal, h.totalTagihan);
}

// ------------------------------------------------------------ keys

void MeterInputBersama::enterKode() {
    if (TxtPelangganNama->text().trimmed().size() > 1) TxtMeterBaru->setFocus();
}

void MeterInputBersama::enterMeter() {
    // The volume of the inputs as they are now, not as the last tick showed.
    const QString volume = jenis_.hitung(inputSekarang()).volume;
    if (bacaAngka(volume) < 0) {
        Pesan::tampil(QStringLiteral("Volume tidak boleh negatif  "), PesanTombol::Ok, QString());
        TxtMeterBaru->setFocus();
        return;
    }
    if (bacaAngka(TxtMeterBaru->text()) > 0) CmdSimpan->setFocus();
}

bool MeterInputBersama::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if ((o == TxtBulanTagihan && t == QEvent::FocusOut) || (o == teksBulan_ && t == QEvent::MouseButtonPress) ||
        (o == TxtBulanTagihan && t == QEvent::MouseButtonPress &&
         TekanTeksTanggal::diTombol(TxtBulanTagihan, static_cast<QMouseEvent*>(e)->position().toPoint()))) {
        // Leaving the box, a press on its text, a press on its drop-down
        // button (a press elsewhere on the box is passed on to its text).
        gantiBulan();
    } else if (o == TxtPelangganGolongan && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)) {
        // Once saved, the locked screen keeps showing the saved bill.
        if (CmdSimpan->isEnabled()) TampilkanGolongan();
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

HasilSimpan MeterInputBersama::Simpan() {
    InputSimpan in;
    in.tanggalMeter = TxtTanggalMeter->date();
    in.bulanTagihan = TxtBulanTagihan->date();
    in.pelangganKode = TxtPelangganKode->text();
    in.meterLama = TxtMeterLama->text();
    in.meterBaru = TxtMeterBaru->text();
    in.tampil = tampilan();
    // One operation: it computes afresh from these inputs and the class as
    // shown, and writes the bill and the customer's meter, or nothing.
    // Tried again behind a wait window while another copy keeps the file.
    HasilSimpan h;
    (void)SimpanMenunggu(this, [&] {
        h = jenis_.simpan(*masters::conn(), in);
        return h.ok();
    });
    switch (h.status) {
    case StatusSimpanTagihan::Tersimpan:
        setelahTersimpan();
        break;
    case StatusSimpanTagihan::VolumeNegatif:
        Pesan::tampil(h.pesan, PesanTombol::Ok, h.judul);
        TxtMeterBaru->setFocus();
        break;
    case StatusSimpanTagihan::SudahAda:
        Pesan::tampil(h.pesan, PesanTombol::Ok, QString());
        TxtMeterBaru->setText(QString());
        TxtPelangganKode->setText(QString());
        TxtPelangganKode->setFocus();
        break;
    default:
        // Refused or failed: nothing was written; what was typed stays.
        Pesan::tampil(pesanTolak(h), PesanTombol::Ok, QString());
        break;
    }
    return h;
}

QString MeterInputBersama::pesanTolak(const HasilSimpan& h) {
    switch (h.status) {
    case StatusSimpanTagihan::MeterBerubah:
    case StatusSimpanTagihan::DataBerubah: {
        // The file holds other values than those shown: the customer and
        // class are shown as the file holds them before the operator saves
        // again.
        const QString alasan = bacaUlangPelanggan();
        return h.pesan + (alasan.isEmpty() ? QStringLiteral(" Data pelanggan sekarang dibaca ulang dari file; periksa "
                                                            "lalu simpan lagi.")
                                           : QStringLiteral(" Data pelanggan tidak bisa dibaca ulang: ") + alasan);
    }
    case StatusSimpanTagihan::PelangganTidakAda:
    case StatusSimpanTagihan::GolonganTidakAda:
    case StatusSimpanTagihan::GagalDatabase: {
        // What is shown may no longer be what the file holds (the customer
        // or class gone, another file put in place of this one, the read
        // failing): shown again as the file holds it now, which is what a
        // refusal saying so promises.
        const QString alasan = bacaUlangPelanggan();
        if (alasan.isEmpty() || h.pesan.contains(alasan)) return h.pesan;
        return h.pesan + QStringLiteral("\nData pelanggan tidak bisa dibaca ulang: ") + alasan;
    }
    default:
        return h.pesan;
    }
}

QString MeterInputBersama::bacaUlangPelanggan() {
    // As a fresh look-up of the code shows it, the class read again even
    // when its code stayed; the typed reading stays, the display follows.
    // A file still locked by another copy is not waited for here.
    const db::TungguSingkat singkat;
    const QString alasan = tampilkanPelanggan(true, true);
    ingatGagalBaca(alasan);
    AturHitunganMeter();
    TxtMeterBaru->setFocus();
    return alasan;
}

void MeterInputBersama::ingatGagalBaca(const QString& alasan) {
    const QString kode = TxtPelangganKode->text().trimmed();
    gagalBaca_ = kode.isEmpty() ? QString() : alasan;
    gagalKode_ = gagalBaca_.isEmpty() ? QString() : kode;
}

// ------------------------------------------------------------ printing

QString MeterInputBersama::kunci() const {
    return KunciTagihan(TxtBulanTagihan->date(), TxtPelangganKode->text());
}

void MeterInputBersama::CetakStruk() {
    if (OpsiCetak->isChecked()) CetakStrukKECIL2COPY();
}

void MeterInputBersama::CetakStrukKECIL2COPY() { Cetak(kunci()); }

void MeterInputBersama::cetakTagihan(const QString& k, const std::function<cetak::Dokumen(const DataStruk&)>& struk) {
    db::Conn& c = *masters::conn();
    DataStruk d;
    if (!BacaMenunggu(this, c, kTeksTakTerbaca,
                      [&] { d = BacaDataStruk(c, k); }))
        return;
    cetak::Cetak(struk(d), QStringLiteral("Tagihan ") + k);
}

// ------------------------------------------------------------ picker

void MeterInputBersama::BukaPemilih() {
    if (pemilih_) return;
    pemilih_ = BukaPemilihMeter(this, QString::fromLatin1(jenis_.namaPemilih));
}

masters::FormPilihPelanggan* MeterInputBersama::BukaPemilihMeter(MeterInputBersama* layar, const QString& nama) {
    masters::AnggotaPilih a = masters::AnggotaPilihBaku();
    a.nama = nama;
    return masters::FormPilihPelanggan::buka(std::move(a), {layar, layar->TxtPelangganKode, layar->TxtMeterBaru, {}});
}

}  // namespace vandrel::billing
