#include "masters/families/formdaftar.h"
#include "platform/twips.h"

#include "controls/widgets/glossbutton.h"
#include "controls/layar/cobalagi.h"
#include "controls/layar/jendelatunggu.h"
#include "controls/layar/kitlayar.h"
#include "core/angka.h"
#include "core/fileteks.h"
#include "core/format.h"
#include "core/hakuser.h"
#include "core/hapusdata.h"
#include "masters/families/eksport.h"
#include "masters/families/formisian.h"
#include "masters/families/inti.h"
#include "masters/families/kotakpilihan.h"
#include "platform/apppaths.h"
#include "platform/jam.h"
#include "platform/pesan.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vandrel::masters {

namespace {

std::function<void(const QString&)>& pembukaLayar() {
    static std::function<void(const QString&)> f;
    return f;
}

const QString kCari = QStringLiteral("Cari...");


}  // namespace


// ---------------------------------------------------------------- model

void ModelDaftar::setBaris(const std::vector<QStringList>& baris) {
    const int n = std::max(0, static_cast<int>(columnCount()) - 1);
    BlokBaris b(n);
    for (const QStringList& x : baris) {
        b.mulaiBaris(x.value(0).toInt());
        for (int c = 0; c < n; ++c) b.tambahSel(x.value(c + 1));
    }
    setBlok(std::move(b));
}

std::vector<QStringList> ModelDaftar::baris() const {
    std::vector<QStringList> out;
    out.reserve(static_cast<std::size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r) {
        QStringList x;
        for (int c = 0; c < columnCount(); ++c) x << teks(r, c);
        out.push_back(std::move(x));
    }
    return out;
}

// ------------------------------------------------------- pure functions

TataLetakDaftar hitungTataLetak(double H, double W) {
    TataLetakDaftar t;
    t.atasTombol = H - 1000;
    t.kiriKeluar = W - 1600;
    t.tinggiLV = H - 2000;
    t.lebarLV = W - 500;
    t.lebarCari = W / 3 - 1000;
    t.kiriCari = (W - t.lebarCari) / 2;
    constexpr double kKiriLV = 120, kLebarEksport = 1335, kLebarFrameTotal = 3130;
    t.kiriEksport = kKiriLV + t.lebarLV - kLebarEksport;
    t.kiriFrameTotal = t.kiriEksport - kLebarFrameTotal;
    return t;
}

qint64 jumlahKolom(const std::vector<QStringList>& baris, int kolom) {
    BlokBaris b(1);
    for (const QStringList& x : baris) {
        b.mulaiBaris(0);
        b.tambahSel(x.value(kolom));
    }
    return b.jumlahKolom(0);
}

// ----------------------------------------------------------- the screen

void FormDaftar::setPembukaLayar(std::function<void(const QString&)> buka) {
    pembukaLayar() = std::move(buka);
}

void FormDaftar::bukaLayar(const QString& nama) {
    if (pembukaLayar()) pembukaLayar()(nama);
}

FormDaftar::FormDaftar(AnggotaDaftar anggota, QWidget* parent)
    : QWidget(parent), a_(std::move(anggota)) {
    setObjectName(a_.nama);
    // The list window has no caption of its own: the screen's title is the
    // red title inside it.
    const QColor latar(142, 176, 218);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, latar);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(px(12000), px(8000));

    auto tombol = [this](const QString& nama, const QString& teks, int x, int y, int w, int h) {
        auto* b = BuatTombol(this, nama, teks);
        b->setGeometry(px(x), px(y), px(w), px(h));
        return b;
    };

    TxtJudul = new QLabel(this);
    TxtJudul->setObjectName(QStringLiteral("TxtJudul"));
    TxtJudul->setFont(HurufArialBlack(14.5));
    TxtJudul->setStyleSheet(QStringLiteral("color: rgb(192,0,0); background: transparent;"));
    TxtJudul->move(px(120), px(240));

    CmdRefresh = tombol(QStringLiteral("CmdRefresh"), QStringLiteral("Refresh"), 2160, 240, 975, 375);

    model = new ModelDaftar(this);
    QFont fl(QStringLiteral("Arial"));
    fl.setPointSizeF(10);
    LV1 = BuatDaftarBaris(this, model, fl, 22);
    LV1->setCornerButtonEnabled(false);
    LV1->move(px(120), px(840));
    LV1->viewport()->installEventFilter(this);

    CmdTambah = tombol(QStringLiteral("CmdTambah"), QStringLiteral("Tambah"), 240, 0, 735, 375);
    CmdRubah = tombol(QStringLiteral("CmdRubah"), QStringLiteral("Ubah"), 1080, 0, 735, 375);
    CmdHapus = tombol(QStringLiteral("CmdHapus"), QStringLiteral("Hapus"), 1920, 0, 735, 375);

    TxtCari = new QLineEdit(kCari, this);
    TxtCari->setObjectName(QStringLiteral("TxtCari"));
    TxtCari->setToolTip(
        QStringLiteral("Pencarian, ketikkan kata yang dicari lalu ENTER di kotak ini"));
    TxtCari->setFont(fl);
    TxtCari->setStyleSheet(QStringLiteral("background: white;"));
    TxtCari->resize(TxtCari->width(), px(360));
    TxtCari->installEventFilter(this);

    CmdKeluar = tombol(QStringLiteral("CmdKeluar"), QStringLiteral("Tutup"), 0, 0, 1095, 375);
    CmdEksport = tombol(QStringLiteral("CmdEksport"), QStringLiteral("Eksport ke Excel"), 0, 60,
                        1335, 200);
    CmdImport = tombol(QStringLiteral("CmdImport"), QStringLiteral("Import dari Excel"), 0, 300,
                       1335, 200);
    CmdEksportHTML = tombol(QStringLiteral("CmdEksportHTML"), QStringLiteral("Eksport ke HTML"),
                            0, 560, 1335, 195);

    {
        // The three small buttons above the list carry a small caption.
        QFont kecil = CmdEksport->captionFont();
        kecil.setPointSizeF(7);
        for (GlossButton* b : {CmdEksport, CmdImport, CmdEksportHTML}) b->setCaptionFont(kecil);
    }

    FrameTotal = new QFrame(this);
    FrameTotal->setObjectName(QStringLiteral("FrameTotal"));
    FrameTotal->setGeometry(0, 0, px(3130), px(970));
    FrameTotal->setAutoFillBackground(true);
    {
        // The panel takes the screen's background colour.
        QPalette fp = FrameTotal->palette();
        fp.setColor(QPalette::Window, latar);
        FrameTotal->setPalette(fp);
    }
    for (int i = 0; i < 5; ++i) {
        l[i] = new QLabel(FrameTotal);
        l[i]->setObjectName(QStringLiteral("l%1").arg(i));
        l[i]->setGeometry(px(60), px(30 + i * 180), px(1400), px(180));
        total[i] = new QLabel(FrameTotal);
        total[i]->setObjectName(QStringLiteral("total%1").arg(i));
        total[i]->setGeometry(px(1500), px(30 + i * 180), px(1560), px(180));
        total[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The totals panel reaches below the list's top edge: the list stays in
    // front so its headers are never covered.
    LV1->raise();

    TxtInformasi = new LabelSukses(this);
    TxtInformasi->setText(QStringLiteral("   "));
    TxtInformasi->setObjectName(QStringLiteral("TxtInformasi"));
    QFont fi(QStringLiteral("Arial"));
    fi.setPointSizeF(8.5);
    TxtInformasi->setFont(fi);
    TxtInformasi->setStyleSheet(
        QStringLiteral("background: rgb(255,255,192); color: rgb(255,128,0);"));
    TxtInformasi->move(px(3360), 0);

    TimerLoad = new QTimer(this);
    TimerLoad->setObjectName(QStringLiteral("TimerLoad"));
    TimerLoad->setSingleShot(true);
    TimerLoad->setInterval(20);
    TimerInformasi = TxtInformasi->timer();

    connect(TimerLoad, &QTimer::timeout, this, [this] { IsiLV1(); });
    connect(CmdRefresh, &GlossButton::Click, this, [this] { IsiLV1(); });
    connect(CmdTambah, &GlossButton::Click, this, [this] { Tambah(); });
    connect(CmdRubah, &GlossButton::Click, this, [this] {
        if (model->rowCount() > 0) FormIndukEdit();
    });
    connect(CmdHapus, &GlossButton::Click, this, [this] { Hapus(); });
    connect(CmdImport, &GlossButton::Click, this, [this] { Import(); });
    connect(CmdEksport, &GlossButton::Click, this, [this] { Eksport(); });
    connect(CmdEksportHTML, &GlossButton::Click, this, [this] { EksportHTML(); });
    connect(CmdKeluar, &GlossButton::Click, this, [this] { Tutup(); });
    connect(TxtCari, &QLineEdit::returnPressed, this, [this] { Pencarian(); });
    connect(LV1, &QAbstractItemView::doubleClicked, this, [this] {
        if (!CmdRubah->isHidden() && model->rowCount() > 0) FormIndukEdit();
    });
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parent))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { isiTeksCari(); });

    // The rows of a fill arrive in steps: the record and the scroll position
    // kept across a refill are taken as the list reaches them, unless the
    // user has moved on meanwhile.
    isi_ = std::make_unique<IsiDaftar>(a_, *model, [] { return conn(); });
    connect(&isi_->irisan(), &IrisanIsi::isiSelesai, this,
            [this](bool ok, const QString& alasan) { isiSelesai(ok, alasan); });
    {
        IsiDaftar::Kait& k = isi_->kait;
        k.syaratIrisan = [this](QString& s, QVariantList& p) { syaratIrisan(s, p); };
        k.syaratBaris = [this](QString& s, QVariantList& p) { syaratBaris(s, p); };
        k.barisLuar = [this](const QString& s, const QVariantList& p) { return barisLuarIrisan(s, p); };
        k.sebelumGanti = [this] { sebelumAmbil(); };
        k.setelahGanti = [this] { setelahAmbil(); };
        k.menunggu = [this](bool ya) { tampilMenunggu(ya); };
        k.gagal = [this](const QString& alasan) { laporGagalBaca(alasan); };
    }
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int dari, int sampai) { cariKunciTunggu(dari, sampai); });
    connect(LV1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!memilih_) kunciTunggu_.clear();
    });
    QScrollBar* gulir = LV1->verticalScrollBar();
    connect(gulir, &QAbstractSlider::actionTriggered, this, [this] { gulirTunggu_ = -1; });
    connect(gulir, &QAbstractSlider::rangeChanged, this, [this, gulir](int, int maks) {
        if (gulirTunggu_ < 0 || (maks < gulirTunggu_ && model->mengisi())) return;
        const int ke = std::min(gulirTunggu_, maks);
        gulirTunggu_ = -1;
        gulir->setValue(ke);
    });

    // Load sequence.
    TxtJudul->setText(a_.judul.toUpper());
    TxtJudul->adjustSize();
    koneksi();
    HakAkses();
    Header();
    for (GlossButton* b : {CmdTambah, CmdRubah, CmdHapus, CmdKeluar, CmdRefresh})
        b->setColorButtonUp(dariQColor(latar));
    SetWarnaLV1();
    aturTataLetak();
    TimerLoad->start();
}

FormDaftar::~FormDaftar() {
    if (isian_) isian_->close();
    // The list and its scroll bar go after this part of the screen: what
    // they tell on the way must not reach it.
    isi_->kait = {};
    isi_->hentikan();
    disconnect(model, nullptr, this, nullptr);
    disconnect(LV1->selectionModel(), nullptr, this, nullptr);
    disconnect(LV1->verticalScrollBar(), nullptr, this, nullptr);
}

void FormDaftar::HakAkses() {
    // The logged-in user's row, found by its Kode; a skipped login (no users
    // when the session began) shows every button; a user without a row, or a
    // table that cannot be read, gets no rights. While another copy keeps
    // the file the read is tried again from the event loop, and until it
    // gets through no button that needs a right shows.
    if (!hak_)
        hak_ = new CobaLagi([this] {
            const HakAktif h = BacaHakUserAktif();
            const bool lagi = CobaLagi::diulang();
            terapkanHak(lagi ? HakAktif{} : h);
            return !lagi;
        }, this);
    (void)hak_->mulai();
}

bool FormDaftar::menungguHak() const { return hak_ && hak_->menunggu(); }

void FormDaftar::terapkanHak(const HakAktif& h) {
    auto hak = [&](const QString& kolom) { return kolom.isEmpty() || h.boleh(kolom); };
    const bool tambah = hak(a_.hakTambah);
    CmdTambah->setVisible(tambah);
    CmdRubah->setVisible(hak(a_.hakUbah));
    CmdHapus->setVisible(hak(a_.hakHapus));
    // The import adds rows: it needs the add right.
    CmdImport->setVisible(tambah && !a_.layarImport.isEmpty());
}

void FormDaftar::Header() {
    model->ModelBaris::setJudul(judulDaftar(a_), adaKolomNomor(a_));
    int i = 0;
    for (const KolomDaftar& k : a_.kolom) {
        if (!k.tampil) continue;
        if (!k.sql.isEmpty()) model->setTampil(model->selDariKolom(i), k.bentuk);
        LV1->setColumnWidth(i++, px(k.lebarTwip));
    }
}

bool FormDaftar::mulaiIsi(JenisIsi jenis, const QVariantList& params, const QString& syarat,
                         const QString& kunciPilih, bool ulang) {
    // A refill keeps where the user was: the selected record and the scroll
    // position (taken again once the list reaches it; while a fill runs,
    // those it still waits for).
    // A fill asked for by the end of the last one (perluIsiUlang) keeps
    // what that one still waited for.
    const int gulir = (isi_->mengisi() || isi_->perluIsiUlang()) && gulirTunggu_ >= 0
                          ? gulirTunggu_
                          : LV1->verticalScrollBar()->value();
    menungguPersiapan_ = false;  // a search drops a fill waiting to start
    isiTampil_ = false;
    // Set before the first rows arrive (they come inside mulai()).
    kunciTunggu_ = kunciPilih.toUtf8();
    gulirTunggu_ = gulir > 0 ? gulir : -1;
    QString alasan;
    if (isi_->mulai(jenis, params, syarat, &alasan, ulang) != IsiDaftar::Mulai::Gagal) {
        if (jenis == JenisIsi::Isi && isi_->mengisi())
            for (QLabel* t : total) t->clear();  // shown again once every row is in
        return true;
    }
    kunciTunggu_.clear();
    gulirTunggu_ = -1;
    Pesan::tampil(kTeksTakTerbaca + alasan,
                  PesanTombol::Ok, QString(), PesanIkon::Exclamation);
    return false;
}

void FormDaftar::tampilMenunggu(bool ya) {
    if (ya) {
        // Shown until the wait ends, not for the label's usual 2 seconds.
        tampilInformasi(kTeksMenunggu);
        TimerInformasi->stop();
        // A search keeps the fill's totals.
        if (menungguPersiapan_ || isi_->jenis() == JenisIsi::Isi)
            for (QLabel* t : total) t->clear();
    } else if (TxtInformasi->text() == kTeksMenunggu) {
        sembunyikanInformasi();
    }
}

void FormDaftar::laporGagalBaca(const QString& alasan) {
    // The fill never began: the rows shown are those of the last one, and
    // so are their totals.
    ++isiSelesaiKe_;
    kunciTunggu_.clear();
    gulirTunggu_ = -1;
    Pesan::tampil(kTeksTakTerbaca + alasan,
                  PesanTombol::Ok, QString(), PesanIkon::Exclamation);
    KalkulasiTotal();
    emit daftarSiap();
}

void FormDaftar::sebelumAmbil() {
    pilihAmbil_ = kunciDijaga();
    memilih_ = true;
}

void FormDaftar::setelahAmbil() {
    memilih_ = false;
    if (pilihAmbil_.isEmpty()) return;
    const int r = model->blok().cari(selKunci(a_), pilihAmbil_.toUtf8());
    if (r >= 0 || kunciTunggu_.isEmpty()) pilihBaris(r);
}

void FormDaftar::isiSelesai(bool ok, const QString& alasan) {
    if (ok && isi_->perluIsiUlang()) {
        // The rows read are not the file: read again, keeping the record
        // and the scroll position still waited for. Its end tells (in
        // slices: the window answers meanwhile).
        const QString pilih = kunciTunggu_.isEmpty() ? kunciTerpilih() : QString::fromUtf8(kunciTunggu_);
        const quint64 ke = isiSelesaiKe_;
        if (isi_->jenis() == JenisIsi::Isi)
            isiUlang(pilih, true);
        else
            (void)mulaiIsi(JenisIsi::Cari, isi_->params(), isi_->syarat(), pilih, true);  // a failure is shown
        if (sedangMengisi() || isiSelesaiKe_ != ke) return;
        // It could not start: the rows read stay.
    }
    ++isiSelesaiKe_;
    isi_->lupakanIsiUlang();
    kunciTunggu_.clear();
    if (!ok) {
        // The rows read stay, the totals blank: no part of a list is
        // summed as if it were the file's.
        Pesan::tampil(kTeksTakTerbaca + alasan,
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
    }
    if (isi_->jenis() == JenisIsi::Isi) {
        if (ok) {
            isiTampil_ = true;
            syaratTampil_ = isi_->syarat();
            paramTampil_ = isi_->params();
            tandaTampil_ = isi_->tanda();
        }
        model->setWarna(warnaBaris1(), warnaBaris2());
        if (ok) {
            WarnaKosong();
            KalkulasiTotal();
        }
    }
    emit daftarSiap();
}

void FormDaftar::isiUlang(const QString& kunciPilih, bool ulang) {
    // A fill asked for before the first tick makes that tick's fill needless.
    TimerLoad->stop();
    menungguPersiapan_ = false;
    // What a member reads for its condition does not sleep on another
    // copy's lock either: such a read tells nothing and is read again.
    db::TungguSingkat singkat;
    if (!siapMengisi()) {
        // The fill under way was of the old condition; the rows it brought
        // stay until the new fill's come, the totals go with them.
        isi_->hentikan();
        for (QLabel* t : total) t->clear();
        menungguPersiapan_ = true;
        kunciPersiapan_ = kunciPilih;
        ulangPersiapan_ = ulang;
        return;
    }
    QVariantList params;
    const QString syarat = syaratTambahan(Kueri::Isi, params);
    mulaiIsi(JenisIsi::Isi, params, syarat, kunciPilih, ulang);
}

void FormDaftar::persiapanSelesai() {
    if (menungguPersiapan_) isiUlang(kunciPersiapan_, ulangPersiapan_);
}

void FormDaftar::persiapanGagal(const QString& alasan) {
    if (!menungguPersiapan_) return;
    menungguPersiapan_ = false;
    tampilMenunggu(false);
    laporGagalBaca(alasan);
}

QString FormDaftar::kunciDijaga() const {
    // While a fill runs, the record to keep is the one it is still waiting
    // for; while one waits to start, the one it was asked to keep.
    if (menungguPersiapan_) return kunciPersiapan_;
    return isi_->mengisi() && !kunciTunggu_.isEmpty() ? QString::fromUtf8(kunciTunggu_)
                                                      : kunciTerpilih();
}

void FormDaftar::IsiLV1() { isiUlang(kunciDijaga()); }

void FormDaftar::Pencarian() {
    QVariantList params{TxtCari->text()};
    const QString syarat = syaratTambahan(Kueri::Cari, params);
    mulaiIsi(JenisIsi::Cari, params, syarat, kunciDijaga());
}

bool FormDaftar::sedangMengisi() const { return menungguPersiapan_ || isi_->mengisi(); }

bool FormDaftar::tuntaskanIsi() {
    // A waiting fill starts once the member's read is done; a fill's end
    // may start another (isiSelesai), read to its end too.
    while (sedangMengisi()) {
        if (menungguPersiapan_) tuntaskanPersiapan();
        if (!isi_->tuntaskan()) return false;
    }
    return true;
}

void FormDaftar::cariKunciTunggu(int dari, int sampai) {
    const int k = selKunci(a_);
    if (kunciTunggu_.isEmpty() || k < 0) return;
    const BlokBaris& b = model->blok();
    for (int r = dari; r <= sampai; ++r) {
        if (b.sel(r, k) == QByteArrayView(kunciTunggu_)) {
            kunciTunggu_.clear();
            pilihBaris(r);
            return;
        }
    }
}

void FormDaftar::pilihBaris(int row) {
    // Selected where it stands: the view does not scroll to it.
    memilih_ = true;
    const bool gulir = LV1->hasAutoScroll();
    LV1->setAutoScroll(false);
    if (row < 0)
        LV1->selectionModel()->clear();
    else
        LV1->selectionModel()->setCurrentIndex(
            model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    LV1->setAutoScroll(gulir);
    memilih_ = false;
}

void FormDaftar::perbaruiBaris(const QString& kunciLama, qint64 rowid) {
    // Right after a save another copy may keep the file: a read here gives
    // up at once, and the list is filled again instead, which waits for
    // the file from the event loop.
    const db::TungguSingkat singkat;
    const int urut = selUrut(a_), kunci = selKunci(a_);
    // The record to keep selected: the saved one under its new key when it
    // was the selected one.
    QString pilih = kunciDijaga();
    if (!pilih.isEmpty() && pilih == kunciLama) {
        const auto baru = conn()->scalar(QStringLiteral("SELECT ") + db::kutipNama(a_.kolomKunci) +
                                             QStringLiteral(" FROM ") + db::kutipNama(a_.tabel) +
                                             QStringLiteral(" WHERE rowid = ?"),
                                         {rowid});
        if (baru && !baru->isNull()) pilih = baru->toString();
    }
    QVariantList params;
    const QString syarat = syaratTambahan(Kueri::Isi, params);
    // One row is enough only when the list is a whole fill (shown, or
    // running: its rows read so far) under the same filters, every cell
    // comes from the listed row itself (no subquery into a table the save
    // may also have written), and the file changed since only by the save
    // itself.
    const bool mengisi = model->mengisi();
    const bool isi = mengisi ? isi_->jenis() == JenisIsi::Isi : isiTampil_;
    db::Tanda& tanda = mengisi ? isi_->tanda() : tandaTampil_;
    const BlokBaris& b = model->blok();
    bool dariBarisnya = true;
    for (const KolomDaftar& k : selDaftar(a_))
        if (k.sql.contains(QLatin1String("select"), Qt::CaseInsensitive)) dariBarisnya = false;
    const bool kosong = b.kosong() || b.nomor(0) == 0;  // blank rows: the fill is cheap anyway
    if (!isi || syarat != (mengisi ? isi_->syarat() : syaratTampil_) ||
        params != (mengisi ? isi_->params() : paramTampil_) || urut < 0 || kunci < 0 || kosong || !dariBarisnya ||
        !conn()->hanyaTransaksiTerakhirSejak(tanda)) {
        isiUlang(pilih);
        return;
    }
    BlokBaris baru(b.jumlahSel());
    QString syaratBarisnya = syarat;
    syaratBaris(syaratBarisnya, params);
    params << rowid;
    QString alasan;
    if (!bacaDaftar(*conn(), sqlBarisIsi(a_, syaratBarisnya), params, baru, &alasan, bentukBaca(a_))) {
        isiUlang(pilih);
        return;
    }
    tanda = conn()->tanda();
    const int lama = kunciLama.isEmpty() ? -1 : b.cari(kunci, kunciLama.toUtf8());
    memilih_ = true;
    model->gantiBaris(lama, baru, urut, urut == kunci ? -1 : kunci, rowid);
    memilih_ = false;
    const int r = pilih.isEmpty() ? -1 : model->blok().cari(kunci, pilih.toUtf8());
    // A record the fill has not shown yet is selected when it comes.
    if (mengisi && !pilih.isEmpty() && (r < 0 || r >= model->rowCount())) kunciTunggu_ = pilih.toUtf8();
    pilihBaris(r < model->rowCount() ? r : -1);
    if (mengisi) return;  // the fill's end shows the totals
    WarnaKosong();
    KalkulasiTotal();
}

void FormDaftar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (sudahTampil_) return;
    sudahTampil_ = true;
    tampilPertama();
}

void FormDaftar::SetWarnaLV1() {
    if (model->rowCount() == 0) model->tambahKosong(1);
    model->setWarna(warnaBaris1(), warnaBaris2());
}

void FormDaftar::WarnaKosong() {
    if (model->rowCount() == 0) model->tambahKosong(a_.barisKosong);
}

QString FormDaftar::fungsiKalkulasiTotal(int kolom) const {
    return tulisAngka(static_cast<long long>(model->jumlahKolom(model->selDariKolom(kolom))));
}

QString FormDaftar::fungsiKalkulasiTotalUang(int kolom) const {
    return FormatRibuan(
        static_cast<double>(model->jumlahKolom(model->selDariKolom(kolom))));
}

int FormDaftar::barisTerpilih() const {
    const QModelIndexList pilih = LV1->selectionModel()->selectedRows();
    return pilih.isEmpty() ? -1 : pilih.first().row();
}

QString FormDaftar::kunciTerpilih() const {
    const int k = selKunci(a_);
    return model->blok().teks(barisTerpilih(), k < 0 ? 0 : k);
}

FormIsian* FormDaftar::isian() const { return isian_.data(); }

bool FormDaftar::isianTerbuka() const { return isian_ && isian_->isVisible(); }

void FormDaftar::bukaIsian(FormIsian* f) {
    isian_ = f;
    BukaMilik(f, this);
}

void FormDaftar::Tambah() {
    if (!a_.buatIsian || isianTerbuka()) return;
    FormIsian* f = a_.buatIsian(this, window());
    f->bukaTambah();
    bukaIsian(f);
}

void FormDaftar::salinKeIsian(FormIsian* isian, const db::RecordSet& rs) {
    for (const QString& kolom : isian->kolomKotak()) {
        const int i = rs.indeks(kolom);
        if (i < 0) continue;
        const QVariant v = rs.nilai(0, i);
        if (v.isNull()) continue;
        isian->setTeks(kolom, v.toString());
    }
}

bool FormDaftar::bacaMenunggu(db::Conn& c, const std::function<bool()>& baca) {
    // Read behind the wait window while another copy keeps the file.
    bool ok = false;
    QString alasan;
    (void)SimpanMenunggu(this, [&] {
        ok = baca();
        if (!ok) alasan = c.error();
        return ok;
    });
    if (!ok)
        Pesan::tampil(kTeksTakTerbaca + alasan, PesanTombol::Ok,
                      QString(), PesanIkon::Exclamation);
    return ok;
}

std::optional<db::RecordSet> FormDaftar::bacaBarisMasihAda(const QString& kunci) {
    const std::shared_ptr<db::Conn> c = conn();
    HasilBacaBaris baca;
    if (!bacaMenunggu(*c, [&] {
            baca = bacaBarisDaftar(*c, a_.tabel, a_.kolomKunci, kunci);
            return baca.ok;
        }))
        return std::nullopt;
    if (baca.baris.kosong()) {
        Pesan::tampil(QStringLiteral("Data dengan kode ") + kunci +
                          QStringLiteral(" tidak ditemukan lagi.\r\nSilakan klik Refresh."),
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return std::nullopt;
    }
    return std::move(baca.baris);
}

void FormDaftar::FormIndukEdit() {
    if (model->rowCount() == 0 || !a_.buatIsian || isianTerbuka()) return;
    const QString kunci = kunciTerpilih();
    if (barisTerpilih() < 0 || kunci.trimmed().isEmpty()) return;
    // A record another program removed is said gone: the form never opens
    // on empty boxes that a save would write as a row.
    const std::optional<db::RecordSet> rs = bacaBarisMasihAda(kunci);
    if (!rs) return;
    FormIsian* f = a_.buatIsian(this, window());
    salinKeIsian(f, *rs);
    f->bukaUbah(kunci);
    bukaIsian(f);
}

void FormDaftar::Hapus() {
    const int r = barisTerpilih();
    if (r < 0) return;
    const QString kunci = kunciTerpilih();
    // A record another program removed is said gone rather than asked
    // about. A blank row asks the question without values and deletes
    // nothing.
    if (!kunci.trimmed().isEmpty() && !bacaBarisMasihAda(kunci)) return;
    // The row the question lists is read, and the row goes, behind the wait
    // window while another copy keeps the file.
    const CaraBaca baca = [this](db::Conn& c, const std::function<bool()>& coba) { return bacaMenunggu(c, coba); };
    const CaraHapus hapus = [&](db::Conn& c, const QVariant& rowid) {
        HasilHapusBaris h;
        (void)SimpanMenunggu(this, [&] {
            h = HapusBarisData(c, a_.tabel, a_.kolomKunci, rowid, kunci);
            return h.ok;
        });
        if (!h.ok) LaporTidakTerhapus(h.alasan);
        return h.terhapus;
    };
    if (setelahCekHapus) setelahCekHapus();
    if (!hapusData(a_.tabel, kunci, a_.jumlahKolomHapus, a_.kolomKunci, hapus, baca)) return;
    tampilInformasi(QStringLiteral("Data telah dihapus"));
    // No row is selected afterwards: the next "Ubah" or "Hapus" acts only on
    // a row the user picks.
    pilihBaris(-1);
    model->hapusBaris(r);
}

void FormDaftar::Import() {
    if (CmdImport->isHidden() || a_.layarImport.isEmpty()) return;
    if (pembukaLayar()) pembukaLayar()(a_.layarImport);
}

void FormDaftar::Tutup() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void FormDaftar::tampilInformasi(const QString& teks) { TxtInformasi->tampil(teks); }

void FormDaftar::sembunyikanInformasi() { TxtInformasi->sembunyikan(); }

void FormDaftar::tickInformasi() { TxtInformasi->sembunyikan(); }

void FormDaftar::Eksport() {
    QVariantList params;
    const QString syarat = syaratTambahan(Kueri::Eksport, params);
    const QString path =
        namaFileBaru(AppPaths::folder(QStringLiteral("xls")), a_.tabel,
                     Jam::sekarang().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                     QStringLiteral(".xlsx"));
    // Long exports show their progress and can be cancelled.
    const qint64 total = jumlahEksport(*conn(), a_, syarat, params);
    QProgressDialog kemajuan(QStringLiteral("Eksport ke Excel..."), QStringLiteral("Batal"), 0,
                             static_cast<int>(std::max<qint64>(total, 0)), this);
    kemajuan.setWindowModality(Qt::WindowModal);
    kemajuan.setMinimumDuration(500);
    const HasilEksport h =
        eksportDaftar(*conn(), a_, syarat, params, path, [&kemajuan](qint64 baris) {
            kemajuan.setValue(static_cast<int>(baris));
            return !kemajuan.wasCanceled();
        });
    kemajuan.reset();
    laporEksport(h, path);
}

void FormDaftar::laporEksport(const HasilEksport& h, const QString& path) {
    QString teks;
    switch (h.status) {
    case StatusEksport::Batal: return;
    case StatusEksport::Tertulis:
        fileTerakhir_ = path;
        BukaFile(path);
        if (h.terpotong > 0)
            Pesan::tampil(pesanSelTerpotong(h.terpotong), PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    case StatusEksport::GagalBaca:
        teks = kTeksTakTerbaca + h.alasan;
        break;
    case StatusEksport::GagalBuat:
        teks = QStringLiteral("File Excel tidak dapat dibuat:\r\n") + path + QStringLiteral("\r\n") + h.alasan;
        break;
    case StatusEksport::GagalTulis:
        teks = QStringLiteral("File Excel tidak dapat ditulis:\r\n") + path +
               QStringLiteral("\r\n") + h.alasan;
        break;
    }
    Pesan::tampil(teks, PesanTombol::Ok, QString(), PesanIkon::Exclamation);
}

QString FormDaftar::barisTanggalHTML() const { return FormatHariTanggal(Jam::sekarang()) + tambahanBarisTanggal(); }

void FormDaftar::EksportHTML() {
    // The page writes what the list shows once every row is in.
    if (!tuntaskanIsi()) return;
    // The cells of the columns the list shows, written row by row (an empty
    // list's blank rows are no data: none is written).
    std::vector<int> sel;
    for (int c = model->adaNomor() ? 1 : 0; c < model->columnCount(); ++c)
        if (!LV1->isColumnHidden(c)) sel.push_back(model->selDariKolom(c));
    const BlokBaris& blok = model->blok();
    int r = 0;
    auto berikut = [&](QStringList& b) {
        while (r < blok.jumlah() && blok.pengisi(r)) ++r;
        if (r >= blok.jumlah()) return false;
        for (int c : sel) b << blok.teks(r, c);
        ++r;
        return true;
    };
    const QString path =
        QDir(AppPaths::folder(QStringLiteral("htm"))).filePath(a_.namaHTML + QStringLiteral(".htm"));
    QString alasan;
    if (!tulisHalamanHTML(path, header(1), header(2), header(3), a_.namaHTML, barisTanggalHTML(), berikut,
                          &alasan, blokHTML())) {
        Pesan::tampil(QStringLiteral("File HTML tidak dapat ditulis:\r\n") + path +
                          QStringLiteral("\r\n") + alasan,
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    }
    fileTerakhir_ = path;
    BukaFile(path);
}

void FormDaftar::aturTataLetak() {
    const QSize luar = UkuranLuar(this);
    const TataLetakDaftar t = hitungTataLetak(luar.height() * kTwipsPerPixel, luar.width() * kTwipsPerPixel);
    const int atas = px(t.atasTombol);
    for (GlossButton* b : {CmdTambah, CmdRubah, CmdHapus, CmdKeluar}) b->move(b->x(), atas);
    CmdKeluar->move(px(t.kiriKeluar), atas);
    // Sizes a control cannot take (negative) are skipped.
    if (t.tinggiLV >= 0) LV1->resize(LV1->width(), px(t.tinggiLV));
    if (t.lebarLV >= 0) LV1->resize(px(t.lebarLV), LV1->height());
    TxtCari->move(TxtCari->x(), atas);
    if (t.lebarCari >= 0) TxtCari->resize(px(t.lebarCari), TxtCari->height());
    TxtCari->move(px((luar.width() * kTwipsPerPixel - TxtCari->width() * kTwipsPerPixel) / 2), atas);
    const int kiriEksport = LV1->x() + LV1->width() - CmdEksport->width();
    CmdEksport->move(kiriEksport, CmdEksport->y());
    CmdImport->move(kiriEksport, CmdImport->y());
    CmdEksportHTML->move(kiriEksport, CmdEksportHTML->y());
    FrameTotal->move(kiriEksport - FrameTotal->width(), FrameTotal->y());
    tataLetakTambahan();
}

void FormDaftar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    aturTataLetak();
}

void FormDaftar::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() &&
        !qobject_cast<QMdiSubWindow*>(parentWidget()))
        isiTeksCari();
}

void FormDaftar::isiTeksCari() {
    // A box that already has the focus (a click straight into it) stays empty.
    if (!TxtCari->hasFocus()) TxtCari->setText(kCari);
}

bool FormDaftar::eventFilter(QObject* o, QEvent* e) {
    if (o == TxtCari && e->type() == QEvent::FocusIn && TxtCari->text() == kCari)
        TxtCari->clear();
    if (o == LV1->viewport() && e->type() == QEvent::Paint)
        lukisPita(static_cast<QPaintEvent*>(e)->rect());
    return QWidget::eventFilter(o, e);
}

void FormDaftar::lukisPita(const QRect& daerah) {
    // Once striped, the whole list lies on the stripes' bands, one row high
    // and in step with the rows (the first colour first): under the last
    // row and beside the last column as much as behind the rows, which
    // stripe themselves on top.
    const QColor w1 = model->warna1(), w2 = model->warna2();
    if (!w1.isValid() || !w2.isValid()) return;
    const int tinggi = std::max(1, LV1->verticalHeader()->defaultSectionSize());
    const int awal = model->rowCount() > 0 ? LV1->rowViewportPosition(0) : 0;
    QPainter p(LV1->viewport());
    qint64 i = (daerah.top() - awal) / tinggi;
    if (daerah.top() < awal) i = 0;
    for (int y = awal + static_cast<int>(i) * tinggi; y <= daerah.bottom(); y += tinggi, ++i)
        p.fillRect(QRect(daerah.left(), y, daerah.width(), tinggi), i % 2 == 0 ? w1 : w2);
}

KotakPilihan* FormDaftar::buatKotakFilter(const QString& nama, int kiri) {
    auto* k = new KotakPilihan(this);
    k->setObjectName(nama);
    k->setGeometry(px(kiri), px(360), px(1335), px(360));
    const QColor latar = palette().color(QPalette::Window);
    QPalette p = k->palette();
    p.setColor(QPalette::Base, latar);
    p.setColor(QPalette::Button, latar);
    k->setPalette(p);
    k->gantiIsi(entriFilter(std::nullopt), QString::fromLatin1(kSemua));
    // A choice from the list (mouse or arrow keys) refills the list; typing
    // alone waits for the next fill.
    connect(k, &KotakPilihan::dipilih, this, [this] { IsiLV1(); });
    return k;
}

QLabel* FormDaftar::buatLabelFilter(const QString& nama, const QString& teks, int kiri) {
    auto* l = new QLabel(teks, this);
    l->setObjectName(nama);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(px(kiri), px(120), px(1335), px(255));
    return l;
}

}  // namespace vandrel::masters
