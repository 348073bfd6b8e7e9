#include "payment/ccpembayarantagihan.h"

#include "controls/layar/jendelatunggu.h"
#include "controls/layar/kitlayar.h"
#include "controls/layar/pemilihtanggal.h"
#include "controls/widgets/glossbutton.h"
#include "core/fileteks.h"
#include "core/format.h"
#include "core/html.h"
#include "masters/families/eksport.h"
#include "masters/families/inti.h"
#include "payment/ccpembayarantagihaninput.h"
#include "payment/daftarbayar.h"
#include "payment/rekambayar.h"
#include "platform/apppaths.h"
#include "platform/jam.h"
#include "platform/pesan.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace vandrel::payment {

using namespace masters;

namespace {

std::function<QWidget*(const QString&)>& pembuka() {
    static std::function<QWidget*(const QString&)> f;
    return f;
}

// The opening's reads (the date range, the customer codes) go in steps of
// about so many milliseconds.
constexpr int kLangkahMs = 20;
// A register made and not on show still fills after so many milliseconds.
constexpr int kIsiTanpaGambarMs = 500;

// Cells (after the row number) of the three totals.
constexpr int kSelTotalRekening = 4, kSelTotalDenda = 7, kSelTotalTagihan = 8;

const QStringList& judulLV() {
    static const QStringList j = {
        QStringLiteral("Faktur"),        QStringLiteral("Tanggal"),    QStringLiteral("TagihanKode"),
        QStringLiteral("TagihanBulan"),  QStringLiteral("TotalRekening"), QStringLiteral("Denda"),
        QStringLiteral("Terlambat"),     QStringLiteral("TotalDenda"), QStringLiteral("TotalTagihan"),
        QStringLiteral("Pembayaran"),    QStringLiteral("Kembali")};
    return j;
}

// The table workbook: the columns A to N of every payment with a Faktur,
// in Faktur order; Tanggal as a date cell.
AnggotaDaftar anggotaEksportSemua() {
    AnggotaDaftar a;
    a.tabel = QStringLiteral("PembayaranTagihan");
    for (const char* k : {"MasterPelangganKode", "MasterPelangganNama", "MasterPelangganAlamat",
                          "MasterPelangganGolonganKode", "MasterPelangganGolonganNama", "Faktur", "Tanggal",
                          "TagihanKode", "TagihanBulan", "TotalRekening", "Terlambat", "TotalDenda",
                          "TotalTagihan", "Pembayaran"}) {
        KolomDaftar kol = kolomTabel(QString::fromLatin1(k));
        if (kol.judul == QLatin1String("Tanggal")) kol.eksport = JenisEksport::Tanggal;
        a.kolom.push_back(kol);
    }
    a.kolomKunci = a.kolomIsi = a.urutan = QStringLiteral("Faktur");
    return a;
}

QString pathXlsx() {
    return namaFileBaru(AppPaths::folder(QStringLiteral("xls")), QStringLiteral("PembayaranTagihan"),
                        Jam::sekarang().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                        QStringLiteral(".xlsx"));
}

void peringatan(const QString& teks) {
    Pesan::tampil(teks, PesanTombol::Ok, QString(), PesanIkon::Exclamation);
}

// A straight line one pixel thick from (x1, y) to (x2, y), in twips, drawn
// under the controls.
QFrame* garis(QWidget* induk, const QString& nama, const QColor& warna, int x1, int y, int x2) {
    auto* g = new QFrame(induk);
    g->setObjectName(nama);
    AturLatar(g, warna);
    g->setGeometry(px(x1), px(y), px(x2) - px(x1), 1);
    g->lower();
    return g;
}

}  // namespace

AnggotaDaftar AnggotaPembayaranTagihan() {
    AnggotaDaftar a;
    a.nama = QStringLiteral("CcPembayaranTagihan");
    a.tabel = QStringLiteral("PembayaranTagihan");
    a.judul = QStringLiteral("PEMBAYARAN");
    a.kolom.push_back(kolomNomor(800));
    for (const QString& j : judulLV()) {
        KolomDaftar k = kolomTabel(j, 2111);
        if (j == QStringLiteral("Tanggal")) {
            // Read as stored and shown as the short date (kSelTanggal's text).
            k.baca = BacaSel::TanggalPendek;
            k.dicari = false;
        }
        a.kolom.push_back(k);
    }
    a.kolomKunci = QStringLiteral("Faktur");
    a.kolomIsi = QStringLiteral("Faktur");
    a.urutan = QStringLiteral("Faktur");
    a.hakTambah = QStringLiteral("PembayaranTagihanA");
    a.hakUbah = QStringLiteral("PembayaranTagihanB");
    a.hakHapus = QStringLiteral("PembayaranTagihanC");
    a.jumlahKolomHapus = 8;
    a.barisKosong = 0;
    a.namaHTML = QStringLiteral("PembayaranTagihan");
    return a;
}

void CcPembayaranTagihan::setPembukaLayar(std::function<QWidget*(const QString&)> buka) {
    pembuka() = std::move(buka);
}

CcPembayaranTagihan::CcPembayaranTagihan(QWidget* parent)
    : FormDaftar(AnggotaPembayaranTagihan(), parent) {
    // The first fill waits for the screen to be drawn (see paintEvent): the
    // load timer fills a screen that is not on show (isiTanpaGambar).
    TimerLoad->start(kIsiTanpaGambarMs);
    disconnect(TimerLoad, &QTimer::timeout, this, nullptr);
    connect(TimerLoad, &QTimer::timeout, this, [this] { isiTanpaGambar(); });
    model->setKolomJumlah({kSelTotalRekening, kSelTotalDenda, kSelTotalTagihan});
    resize(px(17580), px(7700));
    const QColor latar = warnaTema();
    AturLatar(this, latar);

    Line1 = garis(this, QStringLiteral("Line1"), Qt::red, 120, 240, 2040);
    Line2 = garis(this, QStringLiteral("Line2"), Qt::red, 120, 600, 2040);
    lnBatas = garis(this, QStringLiteral("lnBatas"), Qt::white, 120, 1440, 14640);

    CmdTambah->setCaption(QStringLiteral("Input Transaksi PembayaranTagihan Baru"));
    CmdTambah->setGeometry(px(120), px(960), px(4935), px(375));
    CmdRubah->setGeometry(px(5160), px(960), px(735), px(375));
    CmdHapus->setGeometry(px(6000), px(960), px(615), px(375));
    CmdRefresh->setGeometry(px(6840), px(960), px(975), px(375));
    CmdEksport->hide();
    CmdImport->hide();
    CmdEksportHTML->setCaption(QStringLiteral("Cetak Daftar"));
    CmdEksportHTML->resize(px(2295), px(255));
    CmdEksportAll = BuatTombol(this, QStringLiteral("CmdEksportAll"), QStringLiteral("Eksport Semua"));
    CmdEksportAll->setGeometry(px(16000), px(15), px(2295), px(255));
    CmdEksportLV1 = BuatTombol(this, QStringLiteral("CmdEksportLV1"), QStringLiteral("Eksport Daftar"));
    CmdEksportLV1->setGeometry(px(16000), px(285), px(2295), px(255));
    CmdEksportHTML->move(px(16000), px(555));
    for (GlossButton* b : {CmdTambah, CmdRubah, CmdHapus, CmdKeluar, CmdEksportAll, CmdEksportLV1,
                           CmdEksportHTML, CmdRefresh})
        b->setColorButtonUp(dariQColor(latar));

    // The totals: captions at 8400, values at 11400, one row every 240 twips.
    FrameTotal->setGeometry(px(8400), 0, px(4575), px(1400));
    AturLatar(FrameTotal, latar);
    QFont ft(QStringLiteral("Arial"));
    ft.setPointSizeF(10);
    ft.setBold(true);
    for (int i = 0; i < 5; ++i) {
        l[i]->setGeometry(0, px(120 + 240 * i), px(2895), px(255));
        l[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l[i]->clear();
        total[i]->setGeometry(px(3000), px(120 + 240 * i), px(1575), px(255));
        total[i]->setFont(ft);
        total[i]->clear();
    }

    OpsiFilterTanggal = new QCheckBox(QStringLiteral("Filter Tanggal"), this);
    OpsiFilterTanggal->setObjectName(QStringLiteral("OpsiFilterTanggal"));
    OpsiFilterTanggal->setStyleSheet(QStringLiteral("color: rgb(0,0,192);"));
    OpsiFilterTanggal->setGeometry(px(120), px(1500), px(1455), px(255));
    OpsiFilterTanggal->setChecked(true);
    auto tanggal = [this](const QString& nama, int atas) {
        auto* d = new PemilihTanggal(this, QStringLiteral("dd-MMM-yyyy"));
        d->setObjectName(nama);
        d->setGeometry(px(120), px(atas), px(1815), px(315));
        auto* info = new QLineEdit(this);
        info->setObjectName(QStringLiteral("Info") + nama.mid(3));
        info->setGeometry(px(120), px(atas), px(1500), px(315));
        AturLatarKotak(info, warnaTema());
        info->installEventFilter(this);
        return std::pair{d, info};
    };
    std::tie(TxtTanggal1, InfoTanggal1) = tanggal(QStringLiteral("TxtTanggal1"), 1750);
    std::tie(TxtTanggal2, InfoTanggal2) = tanggal(QStringLiteral("TxtTanggal2"), 2100);
    const FilterTanggal awal = FilterAwal(Jam::hariIni());
    TxtTanggal1->setDate(awal.dari);
    TxtTanggal2->setDate(awal.sampai);
    tampilTanggal();

    auto* lbl = new QLabel(QStringLiteral("MasterPelanggan Kode"), this);
    lbl->setObjectName(QStringLiteral("LblMasterPelangganKode"));
    lbl->setStyleSheet(QStringLiteral("color: rgb(0,0,255); background: transparent;"));
    lbl->setGeometry(px(2280), px(1800), px(1695), px(255));
    QFont f10(QStringLiteral("MS Sans Serif"));
    f10.setPointSizeF(10);
    lbl->setFont(f10);
    // The family's filter box (the screen's colour; an entry chosen from its
    // list refills the list), here in MS Sans Serif 10 pt.
    TxtMasterPelangganKode = buatKotakFilter(QStringLiteral("TxtMasterPelangganKode"), 2280);
    TxtMasterPelangganKode->setGeometry(px(2280), px(2040), px(1575), px(360));
    TxtMasterPelangganKode->setFont(f10);

    LV1->move(px(120), px(2520));
    // The column headers stand at the left, as the cells do.
    LV1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TxtCari->move(px(120), TxtCari->y());
    TxtCari->setFont(f10);

    disconnect(CmdEksportHTML, nullptr, this, nullptr);
    connect(CmdEksportHTML, &GlossButton::Click, this, [this] { EksportHtmlDaftar(); });
    connect(CmdEksportAll, &GlossButton::Click, this, [this] { EksportAll(); });
    connect(CmdEksportLV1, &GlossButton::Click, this, [this] { EksportLV1(); });
    connect(OpsiFilterTanggal, &QCheckBox::toggled, this, [this] { IsiLV1(); });
    for (QDateEdit* d : {TxtTanggal1, TxtTanggal2})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            tampilTanggal();
            IsiLV1();
        });
    // Moving into the box (or coming back to the screen in it) reads its
    // codes afresh; only an entry chosen from its list refills the list.
    for (auto s : {&KotakPilihan::fokusMasuk, &KotakPilihan::fokusKembali})
        connect(TxtMasterPelangganKode, s, this, [this] { TampilkanMasterPelangganKode(); });
    // The codes are read a step at a time while the window answers; the
    // user who opens the box's list meanwhile gets them all first.
    timerKode_ = new QTimer(this);
    timerKode_->setSingleShot(true);
    timerKode_->setInterval(0);
    connect(timerKode_, &QTimer::timeout, this, [this] { langkahKode(kLangkahMs); });
    connect(TxtMasterPelangganKode, &KotakPilihan::entriDiperlukan, this, [this] { langkahKode(0); });
    // A fill's rows and totals come first: the codes wait for its end.
    connect(this, &FormDaftar::daftarSiap, this, [this] {
        if (digambar_ || !isVisible()) mulaiKode();
    });
    // On opening, the date range's rows are read in steps after the screen
    // is drawn; then the first fill; the customer codes once it has every
    // row in (the list the user asked for before the box's entries).
    timerRentang_ = new QTimer(this);
    timerRentang_->setSingleShot(true);
    timerRentang_->setInterval(0);
    connect(timerRentang_, &QTimer::timeout, this, [this] { langkahRentang(kLangkahMs); });

    {
        QWidget* const urut[] = {TxtMasterPelangganKode, CmdTambah, CmdRubah, CmdHapus, CmdKeluar,
                                 CmdEksportLV1, CmdEksportAll, TxtTanggal1, TxtTanggal2, CmdEksportHTML,
                                 OpsiFilterTanggal, InfoTanggal1, InfoTanggal2, CmdRefresh, TxtCari, LV1};
        for (std::size_t i = 1; i < std::size(urut); ++i)
            setTabOrder(urut[i - 1], urut[i]);
    }

    // An empty register shows no blank rows; its list is drawn in bands.
    tataLetakTambahan();
}

CcPembayaranTagihan::~CcPembayaranTagihan() {
    if (rekam_) rekam_->close();
}

QString CcPembayaranTagihan::syaratTambahan(Kueri k, QVariantList& params) const {
    if (k != Kueri::Isi || !OpsiFilterTanggal || !OpsiFilterTanggal->isChecked()) return {};
    params << NilaiTanggal(TxtTanggal1->date(), TxtTanggal2->date());
    // Read along the list's index in Faktur order, the date taken from each
    // entry: the date index gives a range's rows out of that order, and a
    // fill in slices would sort the rest of the range again for each slice.
    // The walk is bounded to the Fakturs the range holds.
    return SyaratTanggal(kolomLewatDaftar(QStringLiteral("Tanggal"))) + batasFaktur(params);
}

namespace {

// The condition bounding the walk to a span of Fakturs, compared under the
// column's NOCASE as the span was.
QString syaratBatasFaktur() {
    const QString faktur = db::kutipNama(QStringLiteral("Faktur"));
    return QStringLiteral(" AND ") + faktur + QStringLiteral(" >= ? AND ") + faktur + QStringLiteral(" <= ?");
}

// The span's bounds as values: a range without payments gets bounds that
// hold nothing ('1' > '0'), so that the walk reads no entry.
QVariantList nilaiBatasFaktur(const std::pair<QVariant, QVariant>& batas) {
    if (batas.first.isNull()) return {QStringLiteral("1"), QStringLiteral("0")};
    return {batas.first, batas.second};
}

}  // namespace

QString CcPembayaranTagihan::batasFaktur(QVariantList& params) const {
    // The span is read before the fill, in steps (siapMengisi); without a
    // read that holds for the file as it is, the walk is not bounded (a
    // save's one-row check then differs from the fill shown, which refills).
    const RentangFaktur* r = rentangBerlaku();
    if (!r) return {};
    rentangFaktur_->segar = false;
    if (!r->batas) return {};
    params << nilaiBatasFaktur(*r->batas);
    return syaratBatasFaktur();
}

bool CcPembayaranTagihan::dibatasiRentang(const QString& syarat, const QVariantList& params) const {
    return rentangFaktur_ && syarat.endsWith(syaratBatasFaktur()) && params.size() == 4 &&
           params.mid(0, 2) == NilaiTanggal(rentangFaktur_->dari, rentangFaktur_->sampai);
}

void CcPembayaranTagihan::syaratBaris(QString& syarat, QVariantList& params) const {
    const QString batas = syaratBatasFaktur();
    if (!syarat.endsWith(batas) || params.size() != 4) return;
    syarat.chop(batas.size());
    params.resize(2);
}

std::vector<qint64> CcPembayaranTagihan::barisLuarIrisan(const QString& syarat, const QVariantList& params) const {
    if (!dibatasiRentang(syarat, params)) return {};
    perluasRentang();
    return rentangFaktur_->batas ? rentangFaktur_->luar : std::vector<qint64>();
}

void CcPembayaranTagihan::syaratIrisan(QString& syarat, QVariantList& params) const {
    // Only a fill bounded by the span of the dates it was read for.
    const QString batas = syaratBatasFaktur();
    if (!dibatasiRentang(syarat, params)) return;
    const bool kini = perluasRentang();
    params.resize(2);
    if (!rentangFaktur_->batas || !kini) {
        // The walk goes on to the index's end: no row ahead is missed.
        syarat.chop(batas.size());
        return;
    }
    params << nilaiBatasFaktur(*rentangFaktur_->batas);
}

const RentangFaktur* CcPembayaranTagihan::rentangBerlaku() const {
    if (!rentangFaktur_ || rentangFaktur_->dari != TxtTanggal1->date() || rentangFaktur_->sampai != TxtTanggal2->date())
        return nullptr;
    perluasRentang();
    return rentangFaktur_->ikut || rentangFaktur_->segar ? &*rentangFaktur_ : nullptr;
}

bool CcPembayaranTagihan::perluasRentang() const { return PerluasRentangFaktur(*conn(), *rentangFaktur_); }

bool CcPembayaranTagihan::siapMengisi() {
    if (!OpsiFilterTanggal->isChecked()) {
        // A read of a range no fill waits for any more.
        if (rentang_) {
            rentang_.reset();
            connRentang_.reset();
            if (digambar_) mulaiKode();
        }
        return true;
    }
    if (rentangBerlaku()) return true;
    // A read of these dates under way goes on; any other starts anew.
    if (!rentang_ || rentangDari_ != TxtTanggal1->date() || rentangSampai_ != TxtTanggal2->date()) mulaiRentang();
    return false;
}

void CcPembayaranTagihan::tuntaskanPersiapan() {
    if (rentang_) langkahRentang(0);
}

void CcPembayaranTagihan::mulaiRentang() {
    connRentang_ = conn();
    rentangDari_ = TxtTanggal1->date();
    rentangSampai_ = TxtTanggal2->date();
    // The file's mark and the log's entry are taken by the first step.
    catatanDibaca_ = false;
    rentang_ = std::make_unique<LangkahRentang>(*connRentang_, rentangDari_, rentangSampai_);
    rentang_->setHariLangkah(hariRentang_);
    kunciRentang_.lupakan();
    timerRentang_->start(0);
}

void CcPembayaranTagihan::KalkulasiTotal() {
    const std::pair<int, const char*> t[3] = {{kSelTotalRekening, "TotalRekening"},
                                              {kSelTotalDenda, "TotalDenda"},
                                              {kSelTotalTagihan, "TotalTagihan"}};
    for (int i = 0; i < 3; ++i) {
        total[i]->setText(FormatRibuan64(model->jumlahKolom(t[i].first)));
        l[i]->setText(QLatin1String(t[i].second));
    }
}

void CcPembayaranTagihan::tampilTanggal() {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    InfoTanggal1->setText(en.toString(TxtTanggal1->date(), QStringLiteral("dd-MMM-yyyy")));
    InfoTanggal2->setText(en.toString(TxtTanggal2->date(), QStringLiteral("dd-MMM-yyyy")));
}

void CcPembayaranTagihan::TampilkanMasterPelangganKode() {
    // The box reads "SEMUA" at once; its entries follow when they are read.
    TxtMasterPelangganKode->gantiTeks(QString::fromLatin1(kSemua));
    if (bacaKode_) return;  // a read under way brings them
    std::shared_ptr<db::Conn> c = conn();
    {
        // Entries read whole since when nothing changed are what a read
        // gives. Under another copy's lock the check tells nothing (a mark
        // not read): the codes are read again, their steps waiting for it.
        db::TungguSingkat singkat;
        if (tandaKode_ && c->tidakBerubahSejak(*tandaKode_)) return;
        tandaKode_ = c->tanda();
    }
    connKode_ = std::move(c);
    kunciKode_.lupakan();
    mulaiBacaKode();
    // Before the screen is first drawn nothing is read: its drawing starts
    // the steps.
    if (digambar_) langkahKode(kLangkahMs);
}

void CcPembayaranTagihan::mulaiBacaKode() {
    bacaKode_ = BacaKodePelangganBayar(*connKode_);
    bacaKode_->setBatasLangkah(batasKode_);
}

void CcPembayaranTagihan::langkahKode(int ms) {
    if (!bacaKode_) return;
    timerKode_->stop();
    // Not while a fill runs (its end starts them again), unless the user
    // opened the box's list.
    if (ms > 0 && sedangMengisi()) return;
    {
        // A step that meets another copy's lock reads nothing: the read
        // begins again at a later turn, until the lock's limit.
        db::TungguSingkat singkat;
        bacaKode_->langkah(ms);
        if (singkat.terkunci() && kunciKode_.lagi()) {
            mulaiBacaKode();
            timerKode_->start(kunciKode_.jedaMs());
            return;
        }
    }
    if (!bacaKode_->selesai()) {
        timerKode_->start(0);
        return;
    }
    kunciKode_.lupakan();
    // A failed read leaves "SEMUA" alone, as the register says nothing.
    if (bacaKode_->gagal()) {
        qWarning("Kode pelanggan pembayaran tidak terbaca: %s", qPrintable(bacaKode_->error()));
        tandaKode_.reset();
    }
    // What the user typed meanwhile stays.
    TxtMasterPelangganKode->gantiIsi(EntriKodePelanggan(*bacaKode_), TxtMasterPelangganKode->currentText());
    bacaKode_.reset();
    connKode_.reset();
}

void CcPembayaranTagihan::paintEvent(QPaintEvent* e) {
    FormDaftar::paintEvent(e);
    if (digambar_) return;
    digambar_ = true;
    // Drawn once: the reads start from the next turn of the event loop, so
    // the screen shows before any of them. A fill asked for meanwhile (a
    // refresh by name) stopped the load timer: only the codes are left,
    // after that fill's range when it is still being read.
    if (!TimerLoad->isActive()) {
        if (!rentang_) mulaiKode();
        return;
    }
    // The opening's fill, its range read first (siapMengisi).
    TimerLoad->start(0);
}

void CcPembayaranTagihan::langkahRentang(int ms) {
    if (!rentang_) return;
    timerRentang_->stop();
    bool terkunci = false;
    {
        // A step from the event loop does not sleep on another copy's lock.
        std::optional<db::TungguSingkat> singkat;
        if (ms > 0) singkat.emplace();
        if (!catatanDibaca_) {
            // Taken before the read: a payment written while it goes on is
            // one the span may have missed, and the log names it.
            tandaRentang_ = connRentang_->tanda();
            catatanRentang_ = db::catatan::terakhirDicatat(*connRentang_, QStringLiteral("PembayaranTagihan"));
            catatanDibaca_ = !(singkat && singkat->terkunci());
        }
        if (catatanDibaca_) rentang_->langkah(ms);
        terkunci = !catatanDibaca_ || rentang_->terkunci();
    }
    if (terkunci && tungguRentang()) return;
    if (!rentang_->selesai()) {
        timerRentang_->start(0);
        return;
    }
    kunciRentang_.lupakan();
    tampilMenunggu(false);
    // A failed read costs the list nothing: its fill walks the whole index.
    if (rentang_->gagal()) qWarning("Rentang tanggal pembayaran tidak terbaca: %s", qPrintable(rentang_->error()));
    // Without the log's entry from before the read, nothing can tell what
    // was written meanwhile: no bound, and the next fill reads again.
    const bool ikut = catatanRentang_ && !rentang_->gagal();
    rentangFaktur_ = RentangFaktur{rentangDari_, rentangSampai_,
                                   ikut ? rentang_->rentangFaktur() : std::nullopt,
                                   catatanRentang_.value_or(db::catatan::Entri{}), tandaRentang_, ikut, true, {}};
    perluasRentang();
    rentang_.reset();
    connRentang_.reset();
    // The fill waiting for it, then the customer codes (after its rows;
    // not before the screen is drawn).
    persiapanSelesai();
    if (digambar_ || !isVisible()) mulaiKode();
}

bool CcPembayaranTagihan::tungguRentang() {
    // Read again at a later turn, the list as it is, until the lock's limit:
    // then the fill waiting for it says the file is locked.
    const bool pertama = !kunciRentang_.berjalan();
    if (!kunciRentang_.lagi()) {
        kunciRentang_.lupakan();
        const QString alasan = rentang_->error().isEmpty() ? connRentang_->error() : rentang_->error();
        rentang_.reset();
        connRentang_.reset();
        persiapanGagal(alasan);
        return true;
    }
    if (pertama) tampilMenunggu(true);
    timerRentang_->start(kunciRentang_.jedaMs());
    return true;
}

void CcPembayaranTagihan::isiTanpaGambar() {
    // On show and not yet drawn: the first paint starts the reads, however
    // late it comes after this tick (a busy machine); the timer stays set,
    // as the opening's fill has not been asked for.
    if (isVisible() && !digambar_) {
        TimerLoad->start(kIsiTanpaGambarMs);
        return;
    }
    IsiLV1();
    // With the range read first, the codes follow its end.
    if (!rentang_) mulaiKode();
}

bool CcPembayaranTagihan::sedangDibuka() const {
    return TimerLoad->isActive() || rentang_ || sedangMengisi() || membacaKode();
}

void CcPembayaranTagihan::mulaiKode() {
    if (bacaKode_) timerKode_->start(0);
}

bool CcPembayaranTagihan::eventFilter(QObject* o, QEvent* e) {
    // The date boxes only show the pickers' dates: typing changes nothing;
    // Tab moves on.
    if ((o == InfoTanggal1 || o == InfoTanggal2) && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        return k != Qt::Key_Tab && k != Qt::Key_Backtab;
    }
    return FormDaftar::eventFilter(o, e);
}

void CcPembayaranTagihan::tataLetakTambahan() {
    if (!OpsiFilterTanggal) return;  // called by the family before this screen is built
    const QSize luar = UkuranLuar(this);
    const double H = luar.height() * kTwipsPerPixel, W = luar.width() * kTwipsPerPixel;
    CmdKeluar->move(px(W - 1600), px(H - 1000));
    for (GlossButton* b : {CmdTambah, CmdRubah, CmdHapus}) b->move(b->x(), px(960));
    if (H - 3600 >= 0) LV1->resize(LV1->width(), px(H - 3600));
    if (W - 600 >= 0) LV1->resize(px(W - 600), LV1->height());
    if (LV1->x() + LV1->width() > lnBatas->x()) lnBatas->resize(LV1->x() + LV1->width() - lnBatas->x(), 1);
    TxtCari->setGeometry(px(120), LV1->y() + LV1->height() + px(100), px(3975), px(360));
    for (GlossButton* b : {CmdEksportAll, CmdEksportLV1, CmdEksportHTML}) b->move(px(W - 2600), b->y());
    FrameTotal->move(px(8400), 0);
}

void CcPembayaranTagihan::tampilPertama() {
    // The customer-code box is the first stop: it takes the focus, which
    // fills its entries; a window not yet active fills them now.
    TxtMasterPelangganKode->setFocus(Qt::OtherFocusReason);
    if (!TxtMasterPelangganKode->hasFocus()) TampilkanMasterPelangganKode();
}

void CcPembayaranTagihan::Tambah() {
    if (!pembuka()) return;
    QWidget* w = pembuka()(kLayarBayar);
    if (!w) return;
    if (auto* d = w->findChild<QDateEdit*>(QStringLiteral("TxtTanggalPembayaran")))
        d->setDate(Jam::hariIni());
}

void CcPembayaranTagihan::FormIndukEdit() {
    if (model->rowCount() == 0 || barisTerpilih() < 0) return;
    if (rekam_) {
        TampilDiDepan(rekam_);
        return;
    }
    const QString faktur = kunciTerpilih();
    if (faktur.trimmed().isEmpty()) return;
    // The payment whole before its form opens: read behind the wait window
    // while another copy keeps the file; given up there, no form opens and
    // the locked file is said.
    std::optional<RekamBayar> r;
    if (!BacaMenunggu(this, *conn(), kTeksTakTerbaca, [&] { r = BacaRekamBayar(*conn(), faktur); })) return;
    if (!r) {
        peringatan(kPesanRekamTidakAda + QStringLiteral("\r\nSilakan klik Refresh."));
        return;
    }
    QWidget* utama = window();
    rekam_ = new CcPembayaranTagihanInput(utama);
    rekam_->tampilkanRekam(faktur, *r);
    // After each rewrite the list shows what a full refill shows, the
    // payment still selected under its new number.
    connect(rekam_, &CcPembayaranTagihanInput::tersimpan, this,
            [this](const QString& lama, const QString& baru) {
                // Not waited for while another copy keeps the file: the
                // list is then filled again, waiting for it from the event
                // loop.
                const db::TungguSingkat singkat;
                const auto baris = conn()->scalar(
                    QStringLiteral("SELECT rowid FROM PembayaranTagihan WHERE Faktur = ? ORDER BY rowid LIMIT 1"),
                    {baru});
                if (baris && baris->isValid() && !baris->isNull()) {
                    perbaruiBaris(lama, baris->toLongLong());
                } else
                    IsiLV1();
            });
    BukaMilik(rekam_, utama);
}

void CcPembayaranTagihan::EksportLV1() {
    if (!tuntaskanIsi()) return;  // every row of the list first
    const QString path = pathXlsx();
    PenulisXlsx w(path);
    const QString awal = QStringLiteral("Mulai Tgl:") + TulisTanggalPendek(TxtTanggal1->date()) +
                         QStringLiteral("  Sampai Tgl:") + TulisTanggalPendek(TxtTanggal2->date());
    w.awalan({header(1), header(2), header(3), QStringLiteral("  "), awal, QStringLiteral("  ")});
    w.header(judulLV());
    const BlokBaris& b = model->blok();
    for (int r = 0; r < b.jumlah(); ++r) {
        if (b.pengisi(r)) continue;
        for (int c = 0; c < b.jumlahSel(); ++c) {
            const QByteArrayView v = b.sel(r, c);
            w.sel(c, QByteArray(v.data(), v.size()), static_cast<int>(v.size()));
        }
        w.barisBerikut();
    }
    // This workbook keeps the spreadsheet's own column widths.
    w.tanpaLebar();
    const bool ok = w.ok() && w.tutup();
    laporEksport({ok ? StatusEksport::Tertulis : StatusEksport::GagalTulis, w.error(), w.selTerpotong()}, path);
}

void CcPembayaranTagihan::EksportAll() {
    const QString path = pathXlsx();
    laporEksport(eksportDaftar(*conn(), anggotaEksportSemua(), {}, {}, path), path);
}

QString CcPembayaranTagihan::barisTanggalHTML() const {
    QString tanggal = QStringLiteral("Tanggal Cetak: ") + FormatHariTanggal(Jam::sekarang()) + QStringLiteral("\r\n");
    if (OpsiFilterTanggal->isChecked())
        tanggal += TxtTanggal1->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" s/d ") +
                   TxtTanggal2->date().toString(QStringLiteral("dd-MM-yyyy"));
    return tanggal;
}

QStringList CcPembayaranTagihan::blokHTML() const {
    // The three totals as the labels show them.
    return {QStringLiteral("TotalRekening:") + total[0]->text() + QStringLiteral("  ") + QStringLiteral("TotalDenda:") +
            total[1]->text() + QStringLiteral("  ") + QStringLiteral("TotalTagihan:") + total[2]->text()};
}

void CcPembayaranTagihan::EksportHtmlDaftar() { EksportHTML(); }

}  // namespace vandrel::payment
