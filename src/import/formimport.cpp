#include "import/formimport.h"

#include "import/kaitimpor.h"

#include "controls/layar/kitlayar.h"
#include "controls/ribbon/ribbonbar.h"
#include "core/excel.h"
#include "core/global.h"
#include "masters/families/inti.h"
#include "platform/akhirkerja.h"
#include "platform/apppaths.h"
#include "platform/dialogfile.h"
#include "platform/pesan.h"
#include "platform/langkah.h"
#include "platform/shell.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTableView>
#include <atomic>
#include <functional>

namespace vandrel::import {

namespace G = ModVariableGlobal;

namespace {

LayarImport layar(const char* nama, const Anggota& a) {
    LayarImport l;
    l.nama = QString::fromLatin1(nama);
    l.anggota = &a;
    return l;
}

std::function<void(QWidget*)>& penutupLayar() {
    static std::function<void(QWidget*)> f;
    return f;
}

// The progress of work beside the screen (a sheet being read, an import).
// Batal (the button, Escape, the title bar's close) asks the work to stop
// and leaves the dialog shown, saying so (the dialog's own cancel would hide
// it); nor does a full bar hide it: the window stays taken until the work
// has ended, and the screen hides the dialog then.
class ProgresKerja : public QProgressDialog {
public:
    // `batal` asks the work to stop; false when there is none to stop.
    ProgresKerja(const QString& label, const QString& membatalkan, std::function<bool()> batal, QWidget* induk)
        : QProgressDialog(label, QStringLiteral("Batal"), 0, 1000, induk) {
        setWindowModality(Qt::WindowModal);
        setAutoClose(false);
        setAutoReset(false);
        QObject::disconnect(this, &QProgressDialog::canceled, this, nullptr);
        connect(this, &QProgressDialog::canceled, this, [this, membatalkan, batal = std::move(batal)] {
            if (batal()) setLabelText(membatalkan);
        });
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        emit canceled();
    }
};

QRect tempat(int kiri, int atas, int lebar, int tinggi) {
    return {px(kiri), px(atas), px(lebar), px(tinggi)};
}

QLabel* label(QWidget* induk, const QString& teks, const QFont& font, const QColor& warna) {
    auto* l = new QLabel(teks, induk);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, warna);
    l->setPalette(p);
    l->adjustSize();
    return l;
}

QFont huruf(const char* nama, double pt) {
    QFont f(QString::fromLatin1(nama));
    f.setPointSizeF(pt);
    return f;
}

// A red rule of the title.
QFrame* garis(QWidget* induk, int y) {
    auto* g = new QFrame(induk);
    g->setGeometry(px(8640), px(y), px(11520 - 8640), 1);
    AturLatar(g, QColor(255, 0, 0));
    return g;
}

}  // namespace

const LayarImport& LayarImportWilayah() {
    static const LayarImport l = layar("AbMasterWilayahImport", AnggotaWilayah());
    return l;
}

const LayarImport& LayarImportGolongan() {
    static const LayarImport l = [] {
        LayarImport g = layar("AbMASTERGOLONGANImport", AnggotaGolongan());
        g.captionTemplate = QStringLiteral("Buat Template");
        g.langkah1 = QStringLiteral("1. Buat dan simpanlah template file Excel untuk di copy paste data anda "
                                    "dengan format *.xls");
        g.lebarLangkah1 = 8110;
        g.tinggiLangkah1 = 200;
        g.lebarKlien = 19120;
        g.latarRibbon = true;
        return g;
    }();
    return l;
}

const LayarImport& LayarImportPelanggan() {
    static const LayarImport l = layar("AdMasterPelangganImport", AnggotaPelanggan());
    return l;
}

const LayarImport& LayarImportTagihan() {
    static const LayarImport l = layar("CcMasterTagihanImport", AnggotaTagihan());
    return l;
}

std::vector<const LayarImport*> SemuaLayarImport() {
    return {&LayarImportPelanggan(), &LayarImportWilayah(), &LayarImportGolongan(), &LayarImportTagihan()};
}

// ------------------------------------------------------------------ preview

ModelPratinjau::ModelPratinjau(QObject* parent) : QAbstractTableModel(parent), irisan_(new QTimer(this)) {
    irisan_->setInterval(0);
    connect(irisan_, &QTimer::timeout, this, &ModelPratinjau::irisan);
}

void ModelPratinjau::setKolom(const QStringList& judul) {
    beginResetModel();
    irisan_->stop();
    judul_ = QStringList{QStringLiteral("NO")} + judul;
    tabel_.reset();
    tampil_ = 0;
    endResetModel();
}

void ModelPratinjau::isi(std::shared_ptr<const bukukerja::Tabel> t) {
    beginResetModel();
    irisan_->stop();
    tabel_ = std::move(t);
    // The first rows at once: as many as a window shows, and more.
    langkah_ = 1024;
    tampil_ = tabel_ ? std::min(tabel_->jumlahBaris(), langkah_) : 0;
    endResetModel();
    if (mengisi())
        irisan_->start();
    else
        emit isiSelesai();
}

bool ModelPratinjau::mengisi() const { return tabel_ && tampil_ < tabel_->jumlahBaris(); }

// Announces the next rows; the number a slice announces is doubled or
// halved so that a slice takes about kIrisanMs (the views lay the rows out
// as they are announced).
void ModelPratinjau::irisan() {
    if (!mengisi()) {
        irisan_->stop();
        return;
    }
    QElapsedTimer jam;
    jam.start();
    const int n = std::min(langkah_, tabel_->jumlahBaris() - tampil_);
    beginInsertRows({}, tampil_, tampil_ + n - 1);
    tampil_ += n;
    endInsertRows();
    const qint64 ms = jam.elapsed();
    if (ms * 2 < kIrisanMs && langkah_ < (1 << 24))
        langkah_ *= 2;
    else if (ms > kIrisanMs && langkah_ > 64)
        langkah_ /= 2;
    if (!mengisi()) {
        irisan_->stop();
        emit isiSelesai();
    }
}

QString ModelPratinjau::teks(int row, int col) const {
    if (row < 0 || row >= tampil_ || col < 0 || col >= judul_.size()) return {};
    if (col == 0) return QString::number(row + 1);
    if (col - 1 >= tabel_->jumlahKolom()) return {};
    return tabel_->sel(row, col - 1);
}

int ModelPratinjau::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : tampil_; }

int ModelPratinjau::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(judul_.size());
}

QVariant ModelPratinjau::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return teks(index.row(), index.column());
}

QVariant ModelPratinjau::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < judul_.size())
        return judul_.at(section);
    return {};
}

// ------------------------------------------------------------------- screen

void FormImport::setPenutupLayar(std::function<void(QWidget*)> tutup) { penutupLayar() = std::move(tutup); }

FormImport::FormImport(const LayarImport& l, QWidget* parent)
    : QWidget(parent), l_(l), model_(new ModelPratinjau(this)) {
    setObjectName(l_.nama);
    setWindowTitle(l_.nama);
    bangun();
    // Loading: title, a fresh connection, the preview columns, the buttons'
    // colour.
    TxtJudul->setText(l_.anggota->judul.toUpper());
    TxtJudul->adjustSize();
    masters::koneksi();
    Header();
    for (GlossButton* b : {CmdTemplate, CmdCari, CmdProses, CmdKeluar}) b->setColorButtonUp(WarnaTemaAktif());
    resize(px(l_.lebarKlien), px(4090));
}

FormImport::~FormImport() {
    // The program ends while the import runs: it stops and rolls back (the
    // runner waits for it) before anything it uses goes.
    if (pelari_) {
        delete pelari_.data();
        QApplication::restoreOverrideCursor();
    }
}

void FormImport::bangun() {
    AturLatar(this, QColor(Qt::white));
    if (l_.latarRibbon) {
        // The tariff-class screen takes the ribbon theme's picture and colour.
        RibbonBar rb;
        LangkahLewati("tema ribbon", [&rb] { rb.setTheme(G::TemaRibbon); });
        LangkahLewati("gambar ribbon", [&] { latar_ = rb.LoadBackground(); });
        AturLatar(this, rb.BackColor());
    }
    const Warna tema = WarnaTemaAktif();
    CmdTemplate = BuatTombol(this, QStringLiteral("CmdTemplate"), l_.captionTemplate, tempat(720, 360, 1575, 375), tema);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(tempat(720, 960, 5205, 615));
    txtExcelFile = new QLineEdit(Frame1);
    txtExcelFile->setObjectName(QStringLiteral("txtExcelFile"));
    txtExcelFile->setGeometry(tempat(120, 120, 2715, 405));
    CmdCari = BuatTombol(Frame1, QStringLiteral("CmdCari"), QStringLiteral("Cari File Excel (*.xls)"),
                         tempat(2880, 120, 2175, 375), tema);
    cmbSheets = new QComboBox(this);
    cmbSheets->setObjectName(QStringLiteral("cmbSheets"));
    cmbSheets->move(px(720), px(1680));
    cmbSheets->resize(px(5235), cmbSheets->sizeHint().height());
    LV1 = BuatDaftarBaris(this, model_, font(), px(255));
    LV1->setGeometry(tempat(720, 2325, 10095, 330));
    CmdProses = BuatTombol(this, QStringLiteral("CmdProses"), QStringLiteral("------ PROSES --->>"),
                           tempat(720, 3000, 2415, 375), tema);
    TxtMode = new QComboBox(this);
    TxtMode->setObjectName(QStringLiteral("TxtMode"));
    TxtMode->setEditable(true);
    TxtMode->setCompleter(nullptr);  // a typed mode stays as typed
    TxtMode->addItems(DaftarMode());
    TxtMode->setEditText(QStringLiteral("normal"));
    TxtMode->setGeometry(tempat(3720, 3000, 2655, 315));
    CmdKeluar = BuatTombol(this, QStringLiteral("CmdKeluar"), QStringLiteral("Keluar"), tempat(6000, 3360, 1095, 375), tema);

    const QFont angka = HurufArialBlack(22);
    const int atasAngka[] = {195, 960, 1560, 2280, 2880};
    for (int i = 0; i < 5; ++i) {
        QLabel* a = label(this, QString::number(i + 1), angka, QColor(0, 0, 255));
        a->move(px(240), px(atasAngka[i]));
        if (i == 4) Txt4 = a;
    }
    TxtJudul = label(this, QString(), HurufArialBlack(14.5), QColor(192, 0, 0));
    TxtJudul->setObjectName(QStringLiteral("TxtJudul"));
    TxtJudul->move(px(8640), px(240));
    garis(this, 240);
    garis(this, 600);
    const QFont teks = huruf("Verdana", 8.5);
    label(this, QStringLiteral("PROSES IMPORT DATA EXCEL:"), teks, QColor(0, 0, 255))->move(px(8640), px(840));
    const QString langkah[] = {l_.langkah1,
                               QStringLiteral("2. Buka file excel anda yang sudah ada data yang akan diimport"),
                               QStringLiteral("3. Pilih Sheet yang berisi data anda"),
                               QStringLiteral("4. Pastikan semua data berada pada field atau urutan yang benar"),
                               QStringLiteral("5. Klik Proses untuk memulai Import data.")};
    for (int i = 0; i < 5; ++i) {
        QLabel* l = label(this, langkah[i], teks, QColor(0, 0, 255));
        l->setObjectName(QStringLiteral("Label%1").arg(6 + i));
        l->move(px(8640), px(1080 + 240 * i));
    }
    // The first step's label keeps its design size; a text it cannot show
    // whole is shown in its tooltip.
    QLabel* label6 = findChild<QLabel*>(QStringLiteral("Label6"));
    label6->resize(px(l_.lebarLangkah1), px(l_.tinggiLangkah1));
    if (label6->sizeHint().width() > label6->width()) label6->setToolTip(l_.langkah1);

    connect(CmdTemplate, &GlossButton::Click, this, &FormImport::TEMPLATE);
    connect(CmdCari, &GlossButton::Click, this, &FormImport::CariFile);
    connect(cmbSheets, &QComboBox::activated, this, [this](int) { ShowExcelFields(); });
    connect(CmdProses, &GlossButton::Click, this, &FormImport::IMPORT);
    connect(CmdKeluar, &GlossButton::Click, this, &FormImport::Keluar);
}

void FormImport::Header() {
    model_->setKolom(l_.anggota->judulKolom());
    // The row number stays out of sight until the user widens it.
    LV1->setColumnWidth(0, 0);
}

void FormImport::TEMPLATE() {
    if (sibuk()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString e;
    const QString path = BuatTemplate(*l_.anggota, &e);
    QApplication::restoreOverrideCursor();
    if (path.isEmpty()) {
        Pesan::tampil(e, PesanTombol::Ok, QString(), PesanIkon::Critical);
        return;
    }
    BukaFileAtauTunjukkan(path);
}

void FormImport::CariFile() {
    if (sibuk()) return;
    DialogFilePermintaan p;
    p.filter = QStringLiteral("Excel file (*.xls *.xlsx)");
    // The first choice starts where the templates are written.
    if (fileTerakhir_.isEmpty()) p.folderAwal = AppPaths::folder(QStringLiteral("xls"));
    p.namaAwal = fileTerakhir_;
    const QString pilihan = DialogFile::pilih(this, p);
    // A cancel keeps the file chosen before on this screen.
    if (!pilihan.isEmpty()) fileTerakhir_ = pilihan;
    txtExcelFile->setText(fileTerakhir_);
    if (Sambung()) TampilkanSheet();
}

bool FormImport::Sambung() {
    if (txtExcelFile->text().trimmed().isEmpty()) {
        Pesan::tampil(QStringLiteral("Please specify Excel source file"), PesanTombol::Ok,
                      QStringLiteral("Error occured"));
        return false;
    }
    G::LokasiFileExcel = txtExcelFile->text();
    if (BukaKoneksiExcel(G::LokasiFileExcel) != 0) {
        Pesan::tampil(PesanKoneksiExcel(), PesanTombol::Ok, QString(), PesanIkon::Critical);
        return false;
    }
    return true;
}

void FormImport::TampilkanSheet() {
    if (!G::KoneksiExcel) return;
    // Names are added after those of a workbook chosen before; nothing is
    // picked until the user picks a sheet.
    const int terpilih = cmbSheets->currentIndex();
    cmbSheets->addItems(G::KoneksiExcel->lembar());
    cmbSheets->setCurrentIndex(terpilih);
}

LembarExcel FormImport::bacaLembar(const QString& sql) {
    // The reading runs beside the screen, which shows its progress and stays
    // responsive; "Batal" stops it (its dialog stays until the reading has
    // ended, as the import's does). The connected workbook is handed to it
    // for the reading (KoneksiExcel is empty meanwhile) and taken back with
    // the table and the message: it shares nothing else with the screen but
    // the progress and the stop. It touches only those (on this frame, which
    // outlives it), the columns copied here, the workbook's readers (libzip,
    // pugixml, FreeXL) and Qt's text types; the program's end stops it and
    // waits for it before any of them is torn down.
    std::atomic<qint64> selesai{0}, jumlah{0};
    std::atomic<bool> batal{false}, dibaca{false};
    ProgresKerja progres(QStringLiteral("Membaca lembar kerja ..."), QStringLiteral("Membatalkan pembacaan ..."),
                         [&batal] {
                             batal = true;
                             return true;
                         },
                         this);
    progres.setObjectName(QStringLiteral("progresBaca"));
    // At its start value, so that it shows after the minimum duration even
    // while the reading is still waiting for its first rows.
    progres.setValue(0);
    progres.setMinimumDuration(300);
    LembarExcel hasil;
    std::shared_ptr<bukukerja::BukuKerja> buku = std::move(G::KoneksiExcel);  // leaves it empty
    const QStringList kolom = l_.anggota->kolomLembar();
    const std::vector<int> panjang = l_.anggota->panjangLembar();
    bukukerja::BukuKerja* punya = buku.get();
    const auto kait = KaitImpor::aktif().baca;
    QEventLoop tunggu;
    QTimer detak;
    connect(&detak, &QTimer::timeout, &progres, [&] {
        const qint64 n = jumlah.load();
        if (n > 0 && !batal.load()) progres.setValue(static_cast<int>(selesai.load() * 1000 / n));
    });
    detak.start(50);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    membaca_ = true;
    // exit() (the display gone) while the reading runs, from this loop: the
    // reading is stopped and waited for before the program's teardown. Made
    // after everything the reading uses, so that it is waited for and taken
    // off the program's end before any of it goes.
    akhir::UtasKerja kerja([&batal] { batal = true; });
    kerja.mulai([&hasil, &selesai, &jumlah, &batal, &dibaca, &tunggu, punya, sql, kolom, panjang, kait] {
        hasil = BacaLembarExcel(punya, sql, kolom, [&](qint64 s, qint64 n) {
            selesai = s;
            jumlah = n;
            if (kait) kait(batal);
            return !batal.load();
        }, panjang);
        dibaca = true;
        QMetaObject::invokeMethod(&tunggu, &QEventLoop::quit, Qt::QueuedConnection);
    });
    tunggu.exec();
    // Left before the reading's end: the program is ending (its event loops
    // were told to quit). The reading stops first.
    if (!dibaca.load()) batal = true;
    kerja.selesai();
    // Back to the screen, unless another workbook took its place meanwhile.
    if (!G::KoneksiExcel) G::KoneksiExcel = std::move(buku);
    membaca_ = false;
    QApplication::restoreOverrideCursor();
    progres.hide();
    dibatalkan_ = batal.load();
    return hasil;
}

void FormImport::ShowExcelFields() {
    if (sibuk()) return;
    const QString nama = cmbSheets->currentText();
    // A name left from another workbook empties the preview silently.
    const bool adaLembar = G::KoneksiExcel && G::KoneksiExcel->lembar().contains(nama, Qt::CaseInsensitive);
    LembarExcel t;
    if (adaLembar) t = bacaLembar(QStringLiteral("Select * From [") + nama + QLatin1Char(']'));
    // A reading the user stopped changes nothing: the box names the sheet
    // previewed again.
    if (adaLembar && dibatalkan_) {
        cmbSheets->setCurrentIndex(indeksPratinjau_);
        return;
    }
    // The table read is the preview's: it is shown as it is, not copied.
    tabel_.reset();
    if (t.tabel) tabel_ = std::make_shared<const bukukerja::Tabel>(std::move(*t.tabel));
    indeksPratinjau_ = tabel_ ? cmbSheets->currentIndex() : -1;
    if (tabel_) {
        model_->isi(tabel_);
        return;
    }
    model_->setKolom(l_.anggota->judulKolom());
    // A sheet of the open workbook that cannot be read says why.
    if (adaLembar) Pesan::tampil(t.pesan, PesanTombol::Ok, QString(), PesanIkon::Critical);
}

void FormImport::IMPORT() {
    if (sibuk()) return;
    if (Pesan::tampil(QStringLiteral("Apakah anda yakin akan melakukan proses import data ?  "), PesanTombol::YesNo,
                      QStringLiteral("Konfirmasi"), PesanIkon::Question, 2) != PesanJawab::Yes)
        return;
    std::shared_ptr<const bukukerja::Tabel> baris = tabel_;
    if (!baris) {
        auto kosong = std::make_shared<bukukerja::Tabel>();
        kosong->kolom = l_.anggota->kolomLembar();
        baris = std::move(kosong);
    }
    // The writing runs on a connection of its own to the same file, opened
    // on its thread with the key of the screen's; the screen's connection is
    // not touched there. Without an open connection the import meets an
    // unopened one, and says so as the screen's would.
    const auto conn = masters::conn();
    std::shared_ptr<const db::KunciBuka> kunci = conn ? conn->kunciBuka() : nullptr;
    pelari_ = new PelariImpor({kunci, l_.anggota, TxtMode->currentText(), baris}, this);
    // Shown at once: the window takes no other work (no other screen reads
    // the file on its own connection) while the import writes. The dialog
    // and its timer are deleted only from the event loop (deleteLater): a
    // tick's setValue runs the window's events, the import's end among them.
    // Batal leaves the dialog shown, saying so, until the rollback has ended.
    progres_ = new ProgresKerja(QStringLiteral("Import data ..."), QStringLiteral("Membatalkan import ..."),
                                [this] {
                                    if (!pelari_) return false;
                                    pelari_->batalkan();
                                    return true;
                                },
                                this);
    progres_->setObjectName(QStringLiteral("progresImport"));
    progres_->setMinimumDuration(0);
    progres_->setValue(0);
    auto* detak = new QTimer(progres_);
    detak->setObjectName(QStringLiteral("detakImpor"));
    connect(detak, &QTimer::timeout, this, &FormImport::detakImpor);
    detak->start(50);
    connect(pelari_, &PelariImpor::berakhir, this, &FormImport::selesaiImpor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (const auto kait = KaitImpor::aktif().mulai) kait(*pelari_);
    pelari_->mulai();
}

void FormImport::detakImpor() {
    if (const auto kait = KaitImpor::aktif().detak) kait(*this);
    // Ended meanwhile (the end ran inside the hook): nothing more to show.
    if (!pelari_ || !progres_ || pelari_->dibatalkan()) return;
    const auto p = pelari_->progres();
    if (p.jumlah > 0) progres_->setValue(static_cast<int>(static_cast<qint64>(p.selesai) * 1000 / p.jumlah));
}

void FormImport::selesaiImpor() {
    if (!pelari_) return;
    const HasilImpor h = pelari_->hasil();
    // Perhaps inside the runner's signal and a tick's setValue: both go
    // from the event loop.
    pelari_->deleteLater();
    pelari_ = nullptr;
    if (progres_) {
        if (auto* detak = progres_->findChild<QTimer*>(QStringLiteral("detakImpor"))) detak->stop();
        progres_->hide();
        progres_->deleteLater();
        progres_ = nullptr;
    }
    QApplication::restoreOverrideCursor();
    // The list screen is not told: it shows the rows when it is next filled.
    Pesan::tampil(h.teks(), PesanTombol::Ok, QStringLiteral("Status Import"),
                  h.ok || h.dibatalkan ? PesanIkon::Information : PesanIkon::Critical);
    emit imporSelesai();
}

void FormImport::Keluar() {
    if (sibuk()) return;
    if (penutupLayar()) {
        penutupLayar()(this);
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

void FormImport::closeEvent(QCloseEvent* e) {
    // The reading or the import in progress works for this screen: it stays
    // until then.
    if (sibuk()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void FormImport::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    aturTataLetak();
}

void FormImport::aturTataLetak() {
    const QSize luar = UkuranLuar(this);
    const double H = luar.height() * kTwipsPerPixel, W = luar.width() * kTwipsPerPixel;
    // A size the control cannot take leaves it as it was.
    if (H - 3500 >= 0) LV1->resize(LV1->width(), px(H - 3500));
    if (W - 1100 >= 0) LV1->resize(px(W - 1100), LV1->height());
    if (H - 1000 >= 0) CmdKeluar->move(px(W - 1600), px(H - 1000));
    if (H - 1100 >= 0) Txt4->move(Txt4->x(), px(H - 1100));
    if (H - 1000 >= 0) CmdProses->move(CmdProses->x(), px(H - 1000));
    TxtMode->move(TxtMode->x(), CmdKeluar->y());
}

void FormImport::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (latar_.isNull()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, latar_);
}

QWidget* BuatLayarImport(const LayarImport& l, QWidget* induk) { return new FormImport(l, induk); }

}  // namespace vandrel::import
