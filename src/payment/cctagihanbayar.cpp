#include "payment/cctagihanbayar.h"

#include "controls/layar/jendelatunggu.h"
#include "controls/layar/kitlayar.h"
#include "controls/layar/pemilihtanggal.h"
#include "core/angka.h"
#include "core/skema.h"
#include "masters/customers/datapelanggan.h"
#include "masters/families/formpilihpelanggan.h"
#include "masters/families/inti.h"
#include "masters/families/layarbernama.h"
#include "payment/struk.h"
#include "platform/cetak.h"
#include "platform/jam.h"
#include "platform/pesan.h"
#include "platform/twips.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace vandrel::payment {

namespace {

const QColor kLatar(200, 226, 255);
// The boxes the cashier types into hold Text(250) values.
constexpr int kPanjangIsian = kPanjangTeks;

void tulis(QLineEdit* e, const QString& t) {
    if (e->text() != t) e->setText(t);
}

void tulis(QPlainTextEdit* e, const QString& t) {
    if (e->toPlainText() != t) e->setPlainText(t);
}

void warnai(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

QLineEdit* kotak(QWidget* induk, const QString& nama, bool isian) {
    auto* e = new QLineEdit(induk);
    e->setObjectName(nama);
    e->setReadOnly(!isian);
    warnai(e, isian ? QColor(Qt::white) : kLatar);
    if (isian) e->setMaxLength(kPanjangIsian);
    return e;
}

QPlainTextEdit* kotakBaris(QWidget* induk, const QString& nama) {
    auto* e = new QPlainTextEdit(induk);
    e->setObjectName(nama);
    e->setReadOnly(true);
    e->setTabChangesFocus(true);
    warnai(e, kLatar);
    return e;
}

QLabel* label(QWidget* induk, const QString& teks) {
    auto* l = new QLabel(teks, induk);
    l->setTextFormat(Qt::PlainText);
    return l;
}

bool enter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// The picker member: the family's pick, once at a time. The pick writes the
// code into the payment screen, which may show its "Lunas" message while the
// picker is still open; meanwhile a second pick is refused, and a close does
// not delete the window under the running pick.
class PemilihBayar : public masters::FormPilihPelanggan {
public:
    using FormPilihPelanggan::FormPilihPelanggan;

    void Pilih() override {
        if (sedang_) return;
        sedang_ = true;
        setAttribute(Qt::WA_DeleteOnClose, false);
        FormPilihPelanggan::Pilih();
        sedang_ = false;
        if (isVisible()) setAttribute(Qt::WA_DeleteOnClose, true);
        else deleteLater();
    }

private:
    bool sedang_ = false;
};

}  // namespace

CcTagihanBayar::CcTagihanBayar(QWidget* pemilik)
    : QWidget(pemilik, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(kNamaLayarBayar);
    setWindowTitle(QStringLiteral("PEMBAYARAN TAGIHAN"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kLatar);
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(px(14190), px(7640));
    TengahkanSaatTampilPertama(this);
    // A look-up is done again whenever it met another copy's lock.
    cariKode_ = new CobaLagi([this] {
        (void)muatPelanggan(false);
        return false;
    }, this);
    buatKontrol();
    tataLetak();
    // The opener's date: today (the register opens the screen this way).
    TxtTanggalPembayaran->setDate(Jam::hariIni());
    TampilkanTanggal();
    Timer1->start();
    Timer2->start();
    TxtPelangganKode->setFocus();
}

CcTagihanBayar::~CcTagihanBayar() = default;

void CcTagihanBayar::buatKontrol() {
    TxtHeader = label(this, QStringLiteral("PEMBAYARAN TAGIHAN"));
    TxtHeader->setObjectName(QStringLiteral("TxtHeader"));
    const QFont fh = HurufArialBlack(16);
    TxtHeader->setFont(fh);

    // The panels are placed in tataLetak.
    const Warna tema = WarnaTemaAktif();
    PanelPelanggan = BuatPanel(this, QStringLiteral("CaptionPanel1"), QStringLiteral("PELANGGAN"), {}, tema);
    PanelTagihan = BuatPanel(this, QStringLiteral("CaptionPanel2"), QStringLiteral("TAGIHAN"), {}, tema);
    PanelStatus = BuatPanel(this, QStringLiteral("CaptionPanel3"), QString(), {}, tema);

    TxtPelangganKode = kotak(PanelPelanggan, QStringLiteral("TxtPelangganKode"), true);
    CmdPelangganKode = BuatTombol(PanelPelanggan, QStringLiteral("CmdPelangganKode"), QStringLiteral("..."));
    CmdPelangganKode->setFocusPolicy(Qt::NoFocus);
    TxtPelangganNama = kotak(PanelPelanggan, QStringLiteral("TxtPelangganNama"), false);
    TxtPelangganAlamat = kotakBaris(PanelPelanggan, QStringLiteral("TxtPelangganAlamat"));
    TxtPelangganGolongan = kotak(PanelPelanggan, QStringLiteral("TxtPelangganGolongan"), false);
    TxtPelangganGolonganNama = kotak(PanelPelanggan, QStringLiteral("TxtPelangganGolonganNama"), false);

    TxtTagihanKode = new QComboBox(PanelTagihan);
    TxtTagihanKode->setObjectName(QStringLiteral("TxtTagihanKode"));
    TxtTagihanKode->setEditable(true);
    TxtTagihanKode->setInsertPolicy(QComboBox::NoInsert);
    TxtTagihanKode->setCompleter(nullptr);  // a typed code stays as typed
    TxtTagihanKode->lineEdit()->setMaxLength(kPanjangIsian);
    warnai(TxtTagihanKode->lineEdit(), Qt::white);
    TxtBulan = kotak(PanelTagihan, QStringLiteral("TxtBulan"), false);
    TxtTotalRekening = kotak(PanelTagihan, QStringLiteral("TxtTotalRekening"), false);
    TxtTerlambat = kotak(PanelTagihan, QStringLiteral("TxtTerlambat"), false);
    TxtDendaSatuan = kotak(PanelTagihan, QStringLiteral("TxtDendaSatuan"), false);
    TxtDenda = kotak(PanelTagihan, QStringLiteral("TxtDenda"), false);
    TxtTotal = kotak(PanelTagihan, QStringLiteral("TxtTotal"), false);
    LblTotal = kotakBaris(PanelTagihan, QStringLiteral("LblTotal"));
    TxtPembayaran = kotak(PanelTagihan, QStringLiteral("TxtPembayaran"), true);
    TxtKembali = kotak(PanelTagihan, QStringLiteral("TxtKembali"), false);
    for (QLineEdit* e : {TxtTotalRekening, TxtTerlambat, TxtDendaSatuan, TxtDenda, TxtTotal, TxtPembayaran, TxtKembali})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont fb = TxtTotal->font();
    fb.setBold(true);
    for (QWidget* w : {static_cast<QWidget*>(TxtTotal), static_cast<QWidget*>(TxtPembayaran),
                       static_cast<QWidget*>(TxtKembali)})
        w->setFont(fb);

    TxtTanggalPembayaran = new PemilihTanggal(PanelStatus);
    TxtTanggalPembayaran->setObjectName(QStringLiteral("TxtTanggalPembayaran"));
    LblTanggalPembayaran = kotak(PanelStatus, QStringLiteral("LblTanggalPembayaran"), false);
    // The date text stands over the date box: a press on it takes the keys
    // (which change nothing there) rather than leaving them to another box.
    LblTanggalPembayaran->setFocusPolicy(Qt::ClickFocus);
    TxtStatus = label(PanelStatus, QStringLiteral("STATUS"));
    TxtStatus->setObjectName(QStringLiteral("TxtStatus"));
    TxtStatus->setFont(fh);

    CmdSimpan = BuatTombol(this, QStringLiteral("CmdSimpan"), QStringLiteral("Simpan"));
    CmdCetak = BuatTombol(this, QStringLiteral("CmdCetak"), QStringLiteral("Cetak"));
    AktifkanTombol(CmdCetak, false);
    TxtFontSize = new QComboBox(this);
    TxtFontSize->setObjectName(QStringLiteral("TxtFontSize"));
    TxtFontSize->setEditable(true);
    TxtFontSize->setInsertPolicy(QComboBox::NoInsert);
    TxtFontSize->setCompleter(nullptr);  // "1" typed stays 1, not a listed "10"
    TxtFontSize->addItems({QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")});
    TxtFontSize->setEditText(QStringLiteral("7"));
    warnai(TxtFontSize->lineEdit(), kLatar);
    CmdBaru = BuatTombol(this, QStringLiteral("CmdBaru"), QStringLiteral("Baru"));
    CmdClose = BuatTombol(this, QStringLiteral("CmdClose"), QStringLiteral("Close"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);
    TimerJedaKetik = new QTimer(this);
    TimerJedaKetik->setObjectName(QStringLiteral("TimerJedaKetik"));
    TimerJedaKetik->setSingleShot(true);
    TimerJedaKetik->setInterval(kJedaKetikMs);

    setTabOrder(TxtPelangganKode, TxtTagihanKode);
    setTabOrder(TxtTagihanKode, TxtPembayaran);
    setTabOrder(TxtPembayaran, CmdSimpan);
    setTabOrder(CmdSimpan, CmdCetak);
    setTabOrder(CmdCetak, CmdBaru);

    connect(TxtPelangganKode, &QLineEdit::textChanged, this, [this] { TampilkanDataPelanggan(); });
    connect(TxtTagihanKode, &QComboBox::currentTextChanged, this, [this] {
        if (!isiDiam_) PilihTagihanKlik();
    });
    connect(TxtPembayaran, &QLineEdit::textChanged, this, [this] { Hitung(); });
    connect(TxtTanggalPembayaran, &QDateEdit::dateChanged, this, [this] { TampilkanTanggal(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Hitung(); });
    connect(Timer2, &QTimer::timeout, this, [this] { TampilkanTanggal(); });
    connect(TimerJedaKetik, &QTimer::timeout, this, [this] { tampilkanPesanTertunda(); });
    connect(CmdPelangganKode, &GlossButton::Click, this, [this] { BukaPemilih(); });
    // Simpan says its own result on the screen.
    connect(CmdSimpan, &GlossButton::Click, this, [this] { (void)Simpan(); });
    connect(CmdCetak, &GlossButton::Click, this, [this] { CetakKlik(); });
    connect(CmdBaru, &GlossButton::Click, this, [this] { Baru(); });
    connect(CmdClose, &GlossButton::Click, this, [this] { close(); });
    for (QObject* o : {static_cast<QObject*>(TxtPelangganKode), static_cast<QObject*>(TxtTagihanKode),
                       static_cast<QObject*>(TxtTagihanKode->lineEdit()), static_cast<QObject*>(TxtPembayaran)})
        o->installEventFilter(this);
}

void CcTagihanBayar::tataLetak() {
    auto at = [](QWidget* w, int x, int y, int lebar, int tinggi) {
        w->setGeometry(px(x), px(y), px(lebar), px(tinggi));
    };
    auto teks = [&at](QWidget* induk, const QString& t, int x, int y, int lebar) {
        at(label(induk, t), x, y, lebar, 300);
    };
    at(TxtHeader, 120, 60, 6600, 540);

    // PELANGGAN (left).
    at(PanelPelanggan, 120, 660, 6600, 6060);
    teks(PanelPelanggan, QStringLiteral("No Rekening :"), 120, 480, 1620);
    // The first rows of the panels stand below their caption bands (435
    // twips).
    at(TxtPelangganKode, 1800, 450, 3600, 420);
    at(CmdPelangganKode, 5460, 450, 495, 420);
    teks(PanelPelanggan, QStringLiteral("Nama Pelanggan :"), 120, 1020, 1620);
    at(TxtPelangganNama, 1800, 960, 4620, 360);
    teks(PanelPelanggan, QStringLiteral("Alamat Pelanggan :"), 120, 1440, 1620);
    at(TxtPelangganAlamat, 1800, 1380, 4620, 1080);
    teks(PanelPelanggan, QStringLiteral("Golongan :"), 120, 2580, 1620);
    at(TxtPelangganGolongan, 1800, 2520, 1200, 360);
    at(TxtPelangganGolonganNama, 3060, 2520, 3360, 360);

    // Payment date and status (right, top).
    at(PanelStatus, 6840, 120, 7230, 1020);
    teks(PanelStatus, QStringLiteral("Tgl Pembayaran :"), 120, 540, 1620);
    at(TxtTanggalPembayaran, 1800, 480, 2400, 360);
    at(LblTanggalPembayaran, 1800, 480, 2040, 360);
    at(TxtStatus, 4440, 450, 2700, 510);

    // TAGIHAN (right).
    at(PanelTagihan, 6840, 1260, 7230, 5460);
    const int kiri = 120, isi = 2040, lebarLabel = 1860;
    teks(PanelTagihan, QStringLiteral("Kode Tagihan :"), kiri, 480, lebarLabel);
    at(TxtTagihanKode, isi, 450, 3000, 360);
    teks(PanelTagihan, QStringLiteral("Bulan Tagihan :"), kiri, 960, lebarLabel);
    at(TxtBulan, isi, 900, 3000, 360);
    teks(PanelTagihan, QStringLiteral("Total Rekening :"), kiri, 1440, lebarLabel);
    at(TxtTotalRekening, isi, 1380, 3000, 360);
    teks(PanelTagihan, QStringLiteral("Denda :"), kiri, 1920, lebarLabel);
    at(TxtTerlambat, isi, 1860, 600, 360);
    teks(PanelTagihan, QStringLiteral("bulan x"), 2700, 1920, 720);
    at(TxtDendaSatuan, 3420, 1860, 1200, 360);
    teks(PanelTagihan, QStringLiteral("="), 4680, 1920, 180);
    at(TxtDenda, 4920, 1860, 2100, 360);
    teks(PanelTagihan, QStringLiteral("Total Tagihan :"), kiri, 2400, lebarLabel);
    at(TxtTotal, isi, 2340, 3000, 360);
    at(LblTotal, isi, 2760, 4980, 720);
    teks(PanelTagihan, QStringLiteral("Pembayaran :"), kiri, 3660, lebarLabel);
    at(TxtPembayaran, isi, 3600, 3000, 420);
    teks(PanelTagihan, QStringLiteral("Kembali :"), kiri, 4200, lebarLabel);
    at(TxtKembali, isi, 4140, 3000, 420);

    // The buttons along the bottom.
    at(CmdSimpan, 120, 6960, 1335, 495);
    at(CmdCetak, 1575, 6960, 1335, 495);
    at(TxtFontSize, 3030, 7020, 855, 375);
    at(CmdBaru, 4005, 6960, 1335, 495);
    at(CmdClose, 5460, 6960, 1335, 495);
}

void CcTagihanBayar::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (e->isAccepted() && parentWidget()) parentWidget()->setEnabled(true);
}

void CcTagihanBayar::akakakaka() {
    TxtTanggalPembayaran->setDate(Jam::hariIni());
    TampilDiDepan(this);
}

// ------------------------------------------------------------ states

void CcTagihanBayar::aturIsian(bool aktif) {
    // The entry: the customer, the bill, the amounts and the save.
    for (QWidget* w : std::initializer_list<QWidget*>{
             TxtPelangganKode, TxtPelangganNama, TxtPelangganAlamat, TxtPelangganGolongan,
             TxtPelangganGolonganNama, TxtTagihanKode, TxtBulan, TxtTerlambat, TxtDendaSatuan, TxtDenda,
             TxtTotalRekening, TxtTotal, LblTotal, TxtPembayaran, TxtKembali})
        w->setEnabled(aktif);
    AktifkanTombol(CmdPelangganKode, aktif);
    AktifkanTombol(CmdSimpan, aktif);
}

void CcTagihanBayar::DisableISIAN() {
    TxtStatus->setText(QStringLiteral("Lunas"));
    aturIsian(false);
    AktifkanTombol(CmdCetak, true);
    CmdCetak->setFocus();
}

void CcTagihanBayar::EnableISIAN() {
    TxtStatus->setText(QStringLiteral("STATUS"));
    aturIsian(true);
    AktifkanTombol(CmdCetak, false);
    TxtPelangganKode->setFocus();
}

void CcTagihanBayar::BersihkanIsian() {
    isiDiam_ = true;
    TxtTagihanKode->setEditText(QString());
    isiDiam_ = false;
    tagihan_.reset();
    for (QLineEdit* e : {TxtBulan, TxtTotalRekening, TxtTotal, TxtPembayaran, TxtTerlambat, TxtDendaSatuan, TxtDenda})
        e->clear();
}

void CcTagihanBayar::BersihkanTagihan() {
    isiDiam_ = true;
    TxtTagihanKode->clear();
    TxtTagihanKode->setEditText(QString());
    isiDiam_ = false;
    daftar_.clear();
    tagihan_.reset();
    TxtBulan->clear();
    kosongkanJumlah(true);
}

void CcTagihanBayar::kosongkanJumlah(bool termasukBayar) {
    for (QLineEdit* e : {TxtTotalRekening, TxtTerlambat, TxtDendaSatuan, TxtDenda, TxtTotal, TxtKembali}) e->clear();
    LblTotal->clear();
    if (termasukBayar) TxtPembayaran->clear();
}

void CcTagihanBayar::tundaPesan(const QString& pesan) {
    pesanTertunda_ = pesan;
    if (pesan.isEmpty()) TimerJedaKetik->stop();
    else TimerJedaKetik->start();
}

void CcTagihanBayar::tampilkanPesanTertunda() {
    const QString pesan = pesanTertunda_;
    tundaPesan(QString());
    if (!pesan.isEmpty()) Pesan::tampil(pesan, PesanTombol::Ok, QString(), PesanIkon::Exclamation);
}

void CcTagihanBayar::Baru() {
    TxtPelangganKode->clear();
    BersihkanIsian();
    rowidLunas_ = 0;
    lunas_ = {};
    EnableISIAN();
    TxtPelangganKode->setFocus();
}

// ------------------------------------------------------------ lookups

bool CcTagihanBayar::pelangganDimuat() const { return TxtPelangganNama->text().trimmed().size() >= 2; }

void CcTagihanBayar::TampilkanDataPelanggan() { (void)cariKode_->mulai(); }

void CcTagihanBayar::kosongkanPelanggan() {
    for (QLineEdit* e : {TxtPelangganNama, TxtPelangganGolongan, TxtPelangganGolonganNama}) e->clear();
    TxtPelangganAlamat->clear();
    BersihkanTagihan();
}

bool CcTagihanBayar::muatPelanggan(bool ulang) {
    db::Conn& c = *masters::conn();
    bool gagal = false;
    const QString kode = TxtPelangganKode->text();
    const auto p = BacaPelanggan(c, kode, &gagal);
    kodeTidakAda_ = false;
    if (gagal) {
        // Locked by another copy: looked up again when the lock goes.
        if (ulang || CobaLagi::diulang()) return false;
        // A code that cannot be looked up shows no customer, and says why
        // (an empty box asks for none) once the typing pauses or on Enter:
        // a message box up at the first key would take the next ones.
        kosongkanPelanggan();
        tundaPesan(kode.trimmed().isEmpty() ? QString() : kPesanPelangganTakTerbaca + c.error());
        return false;
    }
    tundaPesan(QString());
    if (!p) {
        kosongkanPelanggan();
        kodeTidakAda_ = !kode.trimmed().isEmpty();
        return true;
    }
    // The bills are read before the customer is shown: a list that cannot
    // be read leaves the screen as it was before the lookup.
    if (!isiTagihan(ulang ? TxtTagihanKode->currentText() : QString())) return false;
    tulis(TxtPelangganNama, p->nama);
    tulis(TxtPelangganAlamat, p->alamat);
    tulis(TxtPelangganGolongan, p->golongan);
    tulis(TxtPelangganGolonganNama, p->golonganNama);
    nomorBuka_ = c.nomorBuka();
    PilihTagihanKlik(!ulang);
    TxtPembayaran->setFocus();
    return true;
}

bool CcTagihanBayar::bacaUlang() {
    // A file still locked by another copy is not waited for here.
    const db::TungguSingkat singkat;
    const QString bayar = TxtPembayaran->text();
    const bool ok = muatPelanggan(true);
    tulis(TxtPembayaran, bayar);
    Hitung();
    TxtPembayaran->setFocus();
    return ok;
}

bool CcTagihanBayar::IsiTagihanKode() { return isiTagihan(QString()); }

bool CcTagihanBayar::isiTagihan(const QString& pilih) {
    db::Conn& c = *masters::conn();
    auto d = DaftarTagihanBelumLunas(c, TxtPelangganKode->text());
    if (!d) {
        // Locked by another copy: read again when the lock goes.
        if (CobaLagi::diulang()) return false;
        // A list that cannot be read is no list: the reason is said, and
        // neither "no bills" nor an empty list is shown for it.
        Pesan::tampil(kPesanTagihanTakTerbaca + c.error(), PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return false;
    }
    isiDiam_ = true;
    TxtTagihanKode->clear();
    tagihan_.reset();
    daftar_ = std::move(*d);
    QStringList kode;
    for (const TagihanTerbuka& t : daftar_) kode << t.kode;
    TxtTagihanKode->addItems(kode);
    // The last bill returned is the one chosen, unless `pilih` is among them.
    const qsizetype dipilih = kode.lastIndexOf(pilih);
    const int i = static_cast<int>(dipilih >= 0 && !pilih.isEmpty() ? dipilih : kode.size() - 1);
    TxtTagihanKode->setCurrentIndex(i);
    TxtTagihanKode->setEditText(i < 0 ? QString() : kode.at(i));
    isiDiam_ = false;
    return true;
}

void CcTagihanBayar::PilihTagihanKlik(bool pesan) {
    const QString kode = TxtTagihanKode->currentText();
    tagihan_.reset();
    // Only a bill among the customer's unpaid bills can be chosen.
    for (const TagihanTerbuka& t : daftar_)
        if (t.kode == kode) tagihan_ = t;
    if (tagihan_ && !tagihan_->tagihanBulan().trimmed().isEmpty()) {
        tulis(TxtBulan, tagihan_->tagihanBulan());
        db::Conn& c = *masters::conn();
        const auto denda = DendaGolongan(c, TxtPelangganGolongan->text());
        if (!denda) {
            // No amount due without the fine: the save asks for a bill.
            tagihan_.reset();
            kosongkanJumlah(false);
            if (!CobaLagi::diulang())
                Pesan::tampil(kPesanDendaTakTerbaca + c.error(), PesanTombol::Ok, QString(), PesanIkon::Exclamation);
            return;
        }
        tulis(TxtDendaSatuan, *denda);
        Hitung();
        return;
    }
    // A bill of the list whose month is empty counts as no bill: the box
    // empty or the month empty, the customer is told there is nothing to pay.
    const bool tanpaBulan = tagihan_.has_value();
    tagihan_.reset();
    TxtBulan->clear();
    if (!kode.trimmed().isEmpty() && !tanpaBulan) {
        // A code that is not one of the customer's unpaid bills: no amounts,
        // so the save asks for a bill; what was paid stays.
        kosongkanJumlah(false);
        return;
    }
    kosongkanJumlah(true);
    if (!pesan) return;
    const Pelanggan c{TxtPelangganKode->text(), TxtPelangganNama->text(), TxtPelangganAlamat->toPlainText(),
                      TxtPelangganGolongan->text(), TxtPelangganGolonganNama->text()};
    Pesan::tampil(PesanTanpaTagihan(TxtPelangganKode->text(), c), PesanTombol::Ok, kJudulTanpaTagihan);
}

// ------------------------------------------------------------ computation

void CcTagihanBayar::Hitung() {
    // Paid: the boxes show what the save wrote.
    if (!CmdSimpan->isEnabled()) return;
    if (tagihan_) {
        tulisHasil(HitungTagihan(*tagihan_, TxtDendaSatuan->text(), TxtPembayaran->text(), Jam::hariIni()));
        return;
    }
    tulis(TxtKembali, tulisAngka(bacaAngka(TxtPembayaran->text()) - bacaAngka(TxtTotal->text())));
}

void CcTagihanBayar::tulisHasil(const HasilHitungBayar& h) {
    tulis(TxtTotalRekening, h.totalRekening);
    tulis(TxtTerlambat, h.terlambat);
    tulis(TxtDendaSatuan, h.dendaSatuan);
    tulis(TxtDenda, h.denda);
    if (TxtTotal->text() != h.total) {
        TxtTotal->setText(h.total);
        tulis(LblTotal, h.terbilang);
    }
    tulis(TxtKembali, h.kembali);
}

void CcTagihanBayar::TampilkanTanggal() {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    tulis(LblTanggalPembayaran, en.toString(TxtTanggalPembayaran->date(), QStringLiteral("dd-MMM-yyyy")));
}

// ------------------------------------------------------------ keys

void CcTagihanBayar::tekanEnter(QObject* o) {
    // The code typed: a look-up that failed says why now.
    if (o == TxtPelangganKode) tampilkanPesanTertunda();
    if (!pelangganDimuat()) return;
    if (o == TxtPelangganKode) TxtTagihanKode->setFocus();
    else if (o == TxtTagihanKode || o == TxtTagihanKode->lineEdit()) TxtPembayaran->setFocus();
    else if (o == TxtPembayaran && bacaAngka(TxtPembayaran->text()) > 0) CmdSimpan->setFocus();
}

bool CcTagihanBayar::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && enter(static_cast<QKeyEvent*>(e))) {
        tekanEnter(o);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// ------------------------------------------------------------ save

HasilBayar CcTagihanBayar::Simpan() {
    auto tolak = [](const QString& pesan, QWidget* fokus) {
        Pesan::tampil(pesan, PesanTombol::Ok, QString());
        fokus->setFocus();
        HasilBayar h;
        h.pesan = pesan;
        return h;
    };
    // The boxes as they are now, not as the last tick left them.
    Hitung();
    if (!pelangganDimuat()) {
        // Why no customer is shown: the look-up failed, no customer has the
        // code, or none was typed.
        const QString gagal = pesanTertunda_;
        tundaPesan(QString());
        return tolak(!gagal.isEmpty()   ? gagal
                     : kodeTidakAda_ ? pelanggan::PesanPelangganTidakAda(TxtPelangganKode->text())
                                     : kPesanTanpaPelanggan,
                     TxtPelangganKode);
    }
    if (!(bacaAngka(TxtTotal->text()) > 0)) return tolak(kPesanTanpaTagihan, TxtTagihanKode);
    // An amount no number holds leaves a change of 0 - due: it is said for
    // what it is before the change is looked at.
    if (!PembayaranWajar(TxtPembayaran->text())) return tolak(kPesanBayarTakWajar, TxtPembayaran);

    // The operation reads the bill and the fine again, refuses them when
    // they are not what the screen shows, then a short payment, and
    // computes afresh.
    PermintaanBayar p{TxtPelangganKode->text(), TxtTagihanKode->currentText(), TxtPembayaran->text(), Jam::hariIni()};
    p.tampil = TampilanBayar{TxtTotalRekening->text(), TxtDendaSatuan->text(), TxtTerlambat->text(),
                             TxtPelangganGolongan->text(), TxtPelangganGolonganNama->text(), nomorBuka_};
    // Tried again behind a wait window while another copy keeps the file.
    HasilBayar h;
    (void)SimpanMenunggu(this, [&] {
        h = BayarTagihan(*masters::conn(), p);
        return h.status == StatusBayar::Lunas;
    });
    if (h.status != StatusBayar::Lunas) {
        tampilkanTolakan(h);
        return h;
    }
    tulisHasil(h.hitung);
    rowidLunas_ = h.tagihanRowid;
    lunas_ = h.baris;
    DisableISIAN();
    masters::segarkanLayar(kNamaDaftarBayar);
    return h;
}

void CcTagihanBayar::tampilkanTolakan(const HasilBayar& h) {
    // Nothing was written: the screen stays in entry with what was typed,
    // and shows the customer, the unpaid bills and the fine as the file
    // holds them now (a read that fails leaves the screen as it was), so
    // that the next save writes what is then shown.
    const bool dibaca = bacaUlang();
    switch (h.status) {
    case StatusBayar::Berubah:
        Pesan::tampil(dibaca ? h.pesan + kPesanDibacaUlang : h.pesan, PesanTombol::Ok, QString());
        TxtPembayaran->setFocus();
        return;
    case StatusBayar::Gagal:
        // A save refused because another file was put in place says that
        // the data is read from the new file now: it is.
        Pesan::tampil(h.pesan, PesanTombol::Ok, QString(), PesanIkon::Critical);
        return;
    default:
        break;
    }
    Pesan::tampil(h.pesan, PesanTombol::Ok, QString());
    if (h.isian == IsianTolak::Pelanggan) TxtPelangganKode->setFocus();
    else if (h.isian == IsianTolak::Pembayaran) TxtPembayaran->setFocus();
    else TxtTagihanKode->setFocus();
}

// ------------------------------------------------------------ printing

void CcTagihanBayar::CetakKlik() {
    if (!CmdCetak->isEnabled()) return;
    CetakStrukKECIL();
    CmdBaru->setFocus();
}

void CcTagihanBayar::CetakStrukKECIL() {
    db::Conn& c = *masters::conn();
    DataStruk d;
    // Read behind the wait window while another copy keeps the file; given
    // up there, nothing is printed and the locked file is said.
    if (!BacaMenunggu(this, c, kPesanTagihanTakTerbaca, [&] {
            d.kop = BacaKopStruk(c);
            d.tagihan = rowidLunas_ ? BacaTagihanStruk(c, rowidLunas_)
                                    : BacaTagihanStrukKode(c, TxtTagihanKode->currentText());
        }))
        return;
    d.ukuranFont = TxtFontSize->currentText();
    // The months late, the fine and the customer's class as the payment
    // saved them.
    d.terlambat = rowidLunas_ ? lunas_.terlambat : TxtTerlambat->text();
    d.denda = rowidLunas_ ? lunas_.totalDenda : TxtDenda->text();
    if (rowidLunas_) {
        d.golongan = lunas_.masterPelangganGolonganKode;
        d.golonganNama = lunas_.masterPelangganGolonganNama;
    }
    cetak::Cetak(BuatStruk(d), QStringLiteral("Nota ") + TxtTagihanKode->currentText().trimmed());
}

// ------------------------------------------------------------ picker

void CcTagihanBayar::BukaPemilih() {
    // One picker at a time, also while a pick is still running.
    if (pemilih_ || !CmdPelangganKode->isEnabled()) return;
    pemilih_ = BukaCcTagihanBayarPelanggan(this);
}

masters::FormPilihPelanggan* BukaCcTagihanBayarPelanggan(CcTagihanBayar* layar) {
    masters::AnggotaPilih a = masters::AnggotaPilihBaku();
    a.nama = QStringLiteral("CcTagihanBayarPelanggan");
    a.labelCari = QStringLiteral("Cari");
    masters::TargetPilih t{layar, layar->TxtPelangganKode, layar->TxtPembayaran, {}};
    auto* f = new PemilihBayar(std::move(a), std::move(t));
    return masters::FormPilihPelanggan::buka(f);
}

}  // namespace vandrel::payment
