/*
 * Runs the payment record form, which shows one payment in one box per column, rewrites it and
 * prints it. The constructor lays out the controls in twips, wires them, loads the stored print
 * settings and leaves an empty, unlocked form with the HTML print off. tampilkanRekam fills the
 * boxes and sets kunci_, the Faktur that SimpanEdit rewrites. A successful save locks the boxes,
 * moves kunci_ to the returned key and emits tersimpan with the old and new keys. Each change to
 * the customer code starts a retried look-up that fills the four detail boxes, and a 100 ms timer
 * mirrors the picker's date into a read-only text box.
 */
#include "payment/ccpembayarantagihaninput.h"

#include "controls/layar/cobalagi.h"
#include "controls/layar/jendelatunggu.h"
#include "controls/layar/kitlayar.h"
#include "controls/layar/pemilihtanggal.h"
#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"
#include "core/global.h"
#include "masters/customers/datapelanggan.h"
#include "masters/families/inti.h"
#include "masters/families/kotakpilihan.h"
#include "payment/cetakrekam.h"
#include "platform/cetak.h"
#include "platform/jam.h"
#include "platform/pesan.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <vector>

namespace vandrel::payment {

namespace G = ModVariableGlobal;

namespace {
// Every warning in the form goes through here, with an Ok button and the exclamation icon.
void peringatan(const QString& teks) {
    Pesan::tampil(teks, PesanTombol::Ok, QString(), PesanIkon::Exclamation);
}
}  // namespace

// Each kolom entry gives a field, a width and a caption. The search list names the GolonganKode
// column by its caption "Golongan", not by its field.
masters::AnggotaPilih AnggotaPembayaranTagihanCari() {
    masters::AnggotaPilih a;
    a.nama = QStringLiteral("CcPembayaranTagihanCari");
    a.judul = QStringLiteral("MasterPelanggan");
    a.tabel = QStringLiteral("MasterPelanggan");
    a.kolom = {{QStringLiteral("Kode"), 1800, QStringLiteral("Kode")},
               {QStringLiteral("Nama"), 2500, QStringLiteral("Nama")},
               {QStringLiteral("Alamat"), 2500, QStringLiteral("Alamat")},
               {QStringLiteral("GolonganKode"), 2500, QStringLiteral("Golongan")},
               {QStringLiteral("GolonganNama"), 2500, QStringLiteral("GolonganNama")}};
    a.kolomCari = {QStringLiteral("Kode"), QStringLiteral("Nama"), QStringLiteral("Alamat"),
                   QStringLiteral("Golongan"), QStringLiteral("GolonganNama")};
    a.warnaTema = true;
    a.blokirTarget = true;
    return a;
}

CcPembayaranTagihanInput::CcPembayaranTagihanInput(QWidget* pemilik) : QWidget(pemilik, Qt::Dialog) {
    setObjectName(QStringLiteral("CcPembayaranTagihanInput"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PEMBAYARAN"));
    // The print controls below the design's client area are shown: the
    // window is as tall as they need.
    setFixedSize(px(12780), px(7000));
    // The theme colour is also converted to Warna for the controls that take that type.
    const QColor latar = warnaTema();
    const Warna wl = dariQColor(latar);
    AturLatar(this, latar);

    // The customer panel's own design: the caption set into a light grey
    // frame line at the left; it takes the form's colour at load.
    QFont hurufPanel(QStringLiteral("Arial Narrow"));
    hurufPanel.setPointSizeF(8.5);
    const PropertyBag desainPanel(QVariantMap{
        {QStringLiteral("FrameColor"), warnaRGB(195, 195, 195)},
        {QStringLiteral("Style"), 0},
        {QStringLiteral("RoundedCornerTxtBox"), true},
        {QStringLiteral("Caption"), QStringLiteral("MasterPelanggan")},
        {QStringLiteral("TextColor"), warnaRGB(128, 128, 128)},
        {QStringLiteral("Alignment"), 0},
        {QStringLiteral("Font"), hurufPanel},
        {QStringLiteral("ColorFrom"), Warna(0)},
        {QStringLiteral("ColorTo"), Warna(0)}});
    // The panel is filled with the form's colour right after it is built, because its design
    // leaves both gradient colours at 0.
    FrameMasterPelanggan = BuatPanel(this, QStringLiteral("FrameMasterPelanggan"), desainPanel,
                                     QRect(px(100), px(100), px(4215), px(2295)));
    FrameMasterPelanggan->setBackColor(wl);
    FrameMasterPelanggan->setFillColor(wl);
    auto kotakBaru = [](QWidget* induk, int x, int y, int w, int h) {
        auto* e = new QLineEdit(induk);
        e->setGeometry(px(x), px(y), px(w), px(h));
        return e;
    };
    const auto& kolom = KolomPembayaran();
    for (int i = 0; i < 5; ++i) {
        // Box 0 (the code) sits at y 285 and is 2055 wide, so it ends at 2295, short of the "..."
        // button at 2400. Boxes 1 to 4 sit at 720, 1080, 1440 and 1800 and are 3735 wide.
        const int y = i == 0 ? 285 : 720 + 360 * (i - 1);
        kotak[i] = kotakBaru(FrameMasterPelanggan, 240, y, i == 0 ? 2055 : 3735, i == 0 ? 360 : 330);
        kotak[i]->setObjectName(QStringLiteral("Txt") + QLatin1String(kolom[i]));
        // Only the four looked-up boxes take the form's background. The code box, which the user
        // types into, keeps its own.
        if (i > 0) AturLatarKotak(kotak[i], latar);
    }
    TxtMasterPelangganKode = kotak[0];
    CmdMasterPelangganCari = BuatTombol(FrameMasterPelanggan, QStringLiteral("CmdMasterPelangganCari"),
                                        QStringLiteral("..."),
                                        QRect(px(2400), px(285), px(495), px(375)), Warna(0xE99950));

    for (int i = kKolomFaktur; i < kJumlahKolomBayar; ++i) {
        const int y = i == kKolomFaktur ? 411 : 820 + 411 * (i - kKolomTanggal) + (i > kKolomTanggal ? 2 : 0);
        auto* lbl = new QLabel(QLatin1String(kolom[i]), this);
        lbl->setGeometry(px(4800), px(y), px(1400), px(360));
        // Tanggal gets a label but no box, so its kotak slot stays null; the date picker stands in
        // that place.
        if (i == kKolomTanggal) continue;
        kotak[i] = kotakBaru(this, 6240, i == kKolomFaktur ? 411 : 1233 + 411 * (i - kKolomTanggal - 1), 5535, 360);
        // The Faktur box alone is named with a lowercase "txt".
        kotak[i]->setObjectName((i == kKolomFaktur ? QStringLiteral("txt") : QStringLiteral("Txt")) +
                                QLatin1String(kolom[i]));
        lbl->move(lbl->x(), kotak[i]->y());
    }
    txtFaktur = kotak[kKolomFaktur];
    txtTanggal = new PemilihTanggalJam(this, QStringLiteral("dd-MMM-yyyy"));
    txtTanggal->setObjectName(QStringLiteral("txtTanggal"));
    txtTanggal->setGeometry(px(6240), px(820), px(3140), px(380));
    // A picker starts on today, so a payment without a date shows and saves
    // today's date (at midnight) rather than the box's own first date.
    txtTanggal->setDate(Jam::hariIni());
    // The read-only date text is created after the picker, so it stacks above it. Being 2655 wide
    // against the picker's 3140, it leaves the picker's right 485 twips, including its button,
    // uncovered.
    InfotxtTanggal = kotakBaru(this, 6240, 822, 2655, 360);
    InfotxtTanggal->setObjectName(QStringLiteral("InfotxtTanggal"));
    InfotxtTanggal->setReadOnly(true);
    AturLatarKotak(InfotxtTanggal, latar);

    auto tombol = [&](const QString& nama, const QString& teks, int x, int y, int w, int h) {
        return BuatTombol(this, nama, teks, QRect(px(x), px(y), px(w), px(h)), wl);
    };
    CmdAutoPlus = tombol(QStringLiteral("CmdAutoPlus"), QStringLiteral("Auto"), 10560, 120, 500, 230);
    CmdAutoMin = tombol(QStringLiteral("CmdAutoMin"), QStringLiteral("-"), 11160, 120, 260, 230);
    CmdSimpanEdit = tombol(QStringLiteral("CmdSimpanEdit"), QStringLiteral("Update"), 6240, 5040, 1220, 380);
    CmdClose = tombol(QStringLiteral("CmdClose"), QStringLiteral("Tutup"), 11040, 5160, 740, 380);
    CmdBaru = tombol(QStringLiteral("CmdBaru"), QStringLiteral("Baru"), 5280, 6480, 740, 380);
    CmdCetak = tombol(QStringLiteral("CmdCetak"), QStringLiteral("Cetak"), 2640, 6000, 740, 380);
    CmdCetakHTML = tombol(QStringLiteral("CmdCetakHTML"), QStringLiteral("Cetak"), 2640, 6480, 740, 380);
    // "Auto" and "-" never take focus, so a click on them leaves the cursor where it was.
    CmdAutoPlus->setFocusPolicy(Qt::NoFocus);
    CmdAutoMin->setFocusPolicy(Qt::NoFocus);
    // The print settings: only a choice from the list is stored; a typed
    // text prints as typed and is neither stored nor added to the list.
    auto* cetakPilih = new masters::KotakPilihan(this);
    TxtCetak = cetakPilih;
    TxtCetak->setObjectName(QStringLiteral("TxtCetak"));
    TxtCetak->addItem(QStringLiteral("KECIL"));
    // Wide enough to show its entry whole beside its drop-down button; the
    // font size box stands after it.
    TxtCetak->setGeometry(px(3600), px(6000), px(1100), px(360));
    auto* fontPilih = new masters::KotakPilihan(this);
    TxtFontSize = fontPilih;
    TxtFontSize->setObjectName(QStringLiteral("TxtFontSize"));
    TxtFontSize->addItems({"5", "6", "7", "8", "9", "10", "11", "12", "14", "18", "22"});
    TxtFontSize->setGeometry(px(4760), px(6000), px(700), px(360));
    AturLatarKotak(TxtCetak, latar);
    AturLatarKotak(TxtFontSize, latar);
    TimerTanggal = new QTimer(this);
    TimerTanggal->setObjectName(QStringLiteral("TimerTanggal"));
    // Each tick calls TampilkanTanggal, which writes only when the text differs, so an idle tick
    // changes nothing.
    TimerTanggal->setInterval(100);

    // Tab order; "Auto" and "-" are outside it.
    {
        std::vector<QWidget*> urut = {TxtMasterPelangganKode, CmdMasterPelangganCari, kotak[1], kotak[2],
                                      kotak[3], kotak[4], TxtCetak, CmdCetak, CmdClose, txtTanggal,
                                      InfotxtTanggal, txtFaktur};
        // The column boxes after Tanggal are appended in column order, after the Faktur box.
        for (int i = kKolomTanggal + 1; i < kJumlahKolomBayar; ++i) urut.push_back(kotak[i]);
        urut.insert(urut.end(), {TxtFontSize, CmdSimpanEdit, CmdCetakHTML, CmdBaru});
        // Chaining each neighbouring pair gives one continuous tab sequence, from the code box
        // through to Baru.
        for (std::size_t i = 1; i < urut.size(); ++i) setTabOrder(urut[i - 1], urut[i]);
    }

    // Every edit of the code, typed, picked or set by tampilkanRekam, starts a look-up.
    connect(TxtMasterPelangganKode, &QLineEdit::textChanged, this, [this] { TampilkanMasterPelanggan(); });
    connect(txtTanggal, &QDateTimeEdit::dateTimeChanged, this, [this] { TampilkanTanggal(); });
    connect(TimerTanggal, &QTimer::timeout, this, [this] { TampilkanTanggal(); });
    connect(CmdMasterPelangganCari, &GlossButton::Click, this, [this] { CariPelanggan(); });
    connect(CmdAutoPlus, &GlossButton::Click, this, [this] { AutoNomor(true); });
    connect(CmdAutoMin, &GlossButton::Click, this, [this] { AutoNomor(false); });
    connect(CmdSimpanEdit, &GlossButton::Click, this, [this] { SimpanEdit(); });
    connect(CmdClose, &GlossButton::Click, this, [this] { close(); });
    connect(CmdBaru, &GlossButton::Click, this, [this] { TransaksiBaru(); });
    connect(CmdCetak, &GlossButton::Click, this, [this] { Cetak(); });
    connect(CmdCetakHTML, &GlossButton::Click, this, [this] { CetakHTML(); });
    // dipilih fires only for a choice from the list. A failed store is only logged, and the chosen
    // size is still printed.
    connect(fontPilih, &masters::KotakPilihan::dipilih, this,
            [this] {
                if (!SimpanUkuranFontRekam(TxtFontSize->currentText()))
                    qWarning("Ukuran font cetak tidak dapat disimpan.");
            });
    connect(cetakPilih, &masters::KotakPilihan::dipilih, this, [this] {
        if (!SimpanJenisCetakRekam(TxtCetak->currentText())) qWarning("Jenis cetak tidak dapat disimpan.");
    });

    // Load: the stored print settings, then an empty, unlocked form.
    TampilkanSetting();
    BersihkanIsian();
    TransaksiBaru();
    // TransaksiBaru switches the text print off but leaves the HTML print as it is, so the HTML
    // print is switched off here.
    AktifkanTombol(CmdCetakHTML, false);
    TampilkanTanggal();
    TimerTanggal->start();
}

CcPembayaranTagihanInput::~CcPembayaranTagihanInput() {
    // The picker is its own window and would outlive the form otherwise. The QPointer is null once
    // the picker is gone.
    if (cari_) cari_->close();
}

void CcPembayaranTagihanInput::tampilkanRekam(const QString& faktur, const RekamBayar& r) {
    kunci_ = faktur;
    for (int i = kKolomFaktur; i < kJumlahKolomBayar; ++i)
        if (kotak[i] && r.teks[i]) kotak[i]->setText(*r.teks[i]);
    // An invalid stored date leaves the picker on its current date, which is today after
    // construction.
    if (r.tanggal.isValid()) txtTanggal->setDateTime(r.tanggal);
    // The code first (its lookup fills the customer boxes), then the copies
    // stored with the payment where they hold a value.
    if (r.teks[0]) TxtMasterPelangganKode->setText(*r.teks[0]);
    for (int i = 1; i < 5; ++i)
        if (r.teks[i]) kotak[i]->setText(*r.teks[i]);
}

RekamBayar CcPembayaranTagihanInput::rekamDariKotak() const {
    RekamBayar r;
    for (int i = 0; i < kJumlahKolomBayar; ++i)
        if (kotak[i]) r.teks[i] = kotak[i]->text();
    r.tanggal = txtTanggal->dateTime();
    return r;
}

void CcPembayaranTagihanInput::TampilkanMasterPelanggan() {
    // The code as typed last: a look-up still waiting for the file is
    // replaced by this one.
    if (!lihatPelanggan_) lihatPelanggan_ = new CobaLagi([this] { return tampilkanPelanggan(); }, this);
    (void)lihatPelanggan_->mulai();
}

bool CcPembayaranTagihanInput::menampilkan() const { return lihatPelanggan_ && lihatPelanggan_->menunggu(); }

bool CcPembayaranTagihanInput::tampilkanPelanggan() {
    const auto h = pelanggan::BacaPelangganKode(*masters::conn(), TxtMasterPelangganKode->text());
    // Returning false leaves the look-up to CobaLagi to retry.
    if (h.gagal) return false;  // the boxes keep what they held
    // When no customer has the code, a default-constructed DataPelanggan fills the four boxes.
    const pelanggan::DataPelanggan d = h.pelanggan.value_or(pelanggan::DataPelanggan{});
    const QString nilai[] = {d.nama, d.alamat, d.golongan, d.golonganNama};
    for (int i = 1; i < 5; ++i) kotak[i]->setText(nilai[i - 1]);
    return true;
}

void CcPembayaranTagihanInput::fokusKolom(int kolom) {
    // Tanggal has no box, so its check message focuses the picker.
    if (kolom == kKolomTanggal)
        txtTanggal->setFocus();
    else if (kotak[kolom])
        kotak[kolom]->setFocus();
}

void CcPembayaranTagihanInput::SimpanEdit() {
    const RekamBayar r = rekamDariKotak();
    // A failed check names both the message and the column to focus, and nothing is written.
    if (const auto k = PeriksaRekamBayar(r)) {
        Pesan::tampil(k->pesan, PesanTombol::Ok, QString());
        fokusKolom(k->kolom);
        return;
    }
    // Tried again behind a wait window while another copy keeps the file.
    HasilRekam h;
    (void)SimpanMenunggu(this, [&] {
        h = UbahRekamBayar(*masters::conn(), kunci_, r);
        return h.status == StatusRekam::Tersimpan;
    });
    if (h.status != StatusRekam::Tersimpan) {
        // Nothing was written: the form stays in editing.
        peringatan(h.pesan);
        return;
    }
    // The old key is kept for the signal, because the rewrite may have changed the Faktur and
    // h.kunci is the key from now on.
    const QString lama = kunci_;
    kunci_ = h.kunci;
    DisableISIAN();
    emit tersimpan(lama, kunci_);
}

void CcPembayaranTagihanInput::aturIsian(bool aktif) {
    // The null Tanggal slot is skipped.
    for (QLineEdit* e : kotak)
        if (e) e->setEnabled(aktif);
    txtTanggal->setEnabled(aktif);
    for (GlossButton* b : {CmdAutoPlus, CmdAutoMin, CmdMasterPelangganCari}) AktifkanTombol(b, aktif);
}

void CcPembayaranTagihanInput::DisableISIAN() {
    aturIsian(false);
    AktifkanTombol(CmdCetak, true);
    // After a save, both prints work from what was written.
    AktifkanTombol(CmdCetakHTML, true);
}

void CcPembayaranTagihanInput::EnableISIAN() { aturIsian(true); }

void CcPembayaranTagihanInput::BersihkanIsian() {
    for (QLineEdit* e : kotak)
        if (e) e->clear();
}

void CcPembayaranTagihanInput::TransaksiBaru() {
    BersihkanIsian();
    EnableISIAN();
    // kunci_ is left unchanged here.
    AktifkanTombol(CmdCetak, false);
}

void CcPembayaranTagihanInput::AutoNomor(bool naik) {
    // naik is true for "Auto" and false for "-". A nullopt means the counter could not be changed,
    // and the Faktur box is left as it was.
    const auto n = NomorBayarOtomatis(naik, Jam::sekarang());
    if (!n) {
        peringatan(QStringLiteral("Nomor otomatis tidak dapat dibuat: penghitung di database tidak dapat diubah."));
        return;
    }
    txtFaktur->setText(*n);
}

void CcPembayaranTagihanInput::CariPelanggan() {
    if (cari_) {
        // Already open: brought forward, never built a second time.
        TampilDiDepan(cari_);
        return;
    }
    // Both target boxes are the code box, so a pick writes the code there and its textChanged
    // starts the look-up.
    cari_ = masters::FormPilihPelanggan::buka(AnggotaPembayaranTagihanCari(),
                                              {this, TxtMasterPelangganKode, TxtMasterPelangganKode, {}});
}

void CcPembayaranTagihanInput::Cetak() {
    DataCetakRekam d;
    // The print takes what the boxes hold now, saved or not.
    d.rekam = rekamDariKotak();
    d.ukuranFont = TxtFontSize->currentText();
    d.kop = {G::Header1, G::Header2, G::Header3};
    d.kaki = {G::Footer1, G::Footer2, G::Footer3};
    const cetak::Dokumen doc = DokumenCetakRekam(TxtCetak->currentText(), d);
    // An empty document prints nothing and gives no message.
    if (!doc.empty() && !cetak::Cetak(doc, QStringLiteral("PembayaranTagihan")))
        peringatan(QStringLiteral("Pembayaran tidak dapat dicetak: printer tidak dapat dipakai."));
    // Focus moves to Baru after printing, whatever the outcome.
    CmdBaru->setFocus();
}

void CcPembayaranTagihanInput::CetakHTML() {
    db::Conn& c = *masters::conn();
    std::optional<RekamBayar> r;
    // Read behind the wait window while another copy keeps the file; given
    // up there, nothing is printed and the locked file is said.
    if (!BacaMenunggu(this, c, kTeksTakTerbaca, [&] { r = BacaRekamCetakHTML(c, txtFaktur->text()); }))
        return;
    const HasilCetakHTML h = CetakHTMLRekam(r, {G::Header1, G::Header2, G::Header3, G::Header4, G::Header5});
    if (!h.ok) peringatan(h.pesan);
}

void CcPembayaranTagihanInput::TampilkanTanggal() {
    const QString t =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(txtTanggal->date(), QStringLiteral("dd-MMM-yyyy"));
    if (InfotxtTanggal->text() != t) InfotxtTanggal->setText(t);
}

void CcPembayaranTagihanInput::TampilkanSetting() {
    const SettingCetakRekam s = BacaSettingCetakRekam();
    // setEditText lets a stored value show even when it is not one of the listed items.
    TxtFontSize->setEditText(s.ukuranFont);
    TxtCetak->setEditText(s.jenis);
}

}  // namespace vandrel::payment
