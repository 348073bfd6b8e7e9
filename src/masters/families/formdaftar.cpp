#include "masters/families/formdaftar.h"
#include "platform/twips.h"

#include "controls/widgets/glossbutton.h"
#include "controls/layar/kitlayar.h"
#include "core/angka.h"
#include "core/fileteks.h"
#include "core/format.h"
#include "core/hakuser.h"
#include "masters/families/eksport.h"
#include "masters/families/formisian.h"
#include "masters/families/inti.h"
#include "platform/apppaths.h"
#include "platform/jam.h"
#include "platform/pesan.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace vandrel::masters {

namespace {

std::function<void(const QString&)>& pembukaLayar() {
    static std::function<void(const QString&)> f;
    return f;
}

const QString kCari = QStringLiteral("Cari...");

QString daftarKolom(const QStringList& kolom) {
    QStringList q;
    for (const QString& k : kolom) q << db::kutipNama(k);
    return q.join(QStringLiteral(", "));
}

QString syaratKunciIsi(const AnggotaDaftar& a) {
    return db::kutipNama(a.kolomKunci) + QStringLiteral(" <> ''");
}

QString urutan(const AnggotaDaftar& a) {
    return QStringLiteral(" ORDER BY ") + db::kutipNama(a.urutan);
}

}  // namespace


// ---------------------------------------------------------------- model

ModelDaftar::ModelDaftar(QObject* parent) : QAbstractTableModel(parent) {}

void ModelDaftar::setJudul(const QStringList& judul) {
    beginResetModel();
    judul_ = judul;
    endResetModel();
}

void ModelDaftar::setWarna(const QColor& warna1, const QColor& warna2) {
    warna1_ = warna1;
    warna2_ = warna2;
    if (!baris_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

void ModelDaftar::setBaris(std::vector<QStringList> baris) {
    beginResetModel();
    baris_ = std::move(baris);
    endResetModel();
}

void ModelDaftar::tambahKosong(int n) {
    if (n <= 0) return;
    const int awal = rowCount();
    beginInsertRows({}, awal, awal + n - 1);
    for (int i = 0; i < n; ++i) baris_.emplace_back();
    endInsertRows();
}

void ModelDaftar::hapusBaris(int row) {
    if (row < 0 || row >= rowCount()) return;
    beginRemoveRows({}, row, row);
    baris_.erase(baris_.begin() + row);
    endRemoveRows();
}

QString ModelDaftar::teks(int row, int col) const {
    if (row < 0 || row >= rowCount() || col < 0) return {};
    const QStringList& b = baris_[static_cast<std::size_t>(row)];
    return col < b.size() ? b.at(col) : QString();
}

int ModelDaftar::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(baris_.size());
}

int ModelDaftar::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(judul_.size());
}

QVariant ModelDaftar::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return teks(index.row(), index.column());
    case Qt::BackgroundRole: {
        const QColor& c = index.row() % 2 == 0 ? warna1_ : warna2_;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant ModelDaftar::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < judul_.size())
        return judul_.at(section);
    return {};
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

QString sqlIsi(const AnggotaDaftar& a, const QString& syaratTambahan) {
    return QStringLiteral("SELECT ") + daftarKolom(a.kolomSel) + QStringLiteral(" FROM ") +
           db::kutipNama(a.tabel) + QStringLiteral(" WHERE ") + syaratKunciIsi(a) +
           syaratTambahan + urutan(a);
}

QString sqlPencarian(const AnggotaDaftar& a, const QString& syaratTambahan) {
    QStringList gabung;
    for (const QString& k : a.kolomCari)
        gabung << QStringLiteral("ifnull(") + db::kutipNama(k) + QStringLiteral(", '')");
    return QStringLiteral("SELECT ") + daftarKolom(a.kolomSel) + QStringLiteral(" FROM ") +
           db::kutipNama(a.tabel) + QStringLiteral(" WHERE (") +
           gabung.join(QStringLiteral(" || ")) + QStringLiteral(") LIKE '%' || ? || '%'") +
           syaratTambahan + urutan(a);
}

QString sqlEksport(const AnggotaDaftar& a, const QString& syaratTambahan) {
    QStringList kolom;
    for (const KolomEksport& k : a.kolomEksport) kolom << k.nama;
    return QStringLiteral("SELECT ") + daftarKolom(kolom) + QStringLiteral(" FROM ") +
           db::kutipNama(a.tabel) + QStringLiteral(" WHERE ") + syaratKunciIsi(a) +
           syaratTambahan + urutan(a);
}

qint64 jumlahKolom(const std::vector<QStringList>& baris, int kolom) {
    qint64 jumlah = 0;
    for (const QStringList& b : baris) {
        const double x = (kolom >= 0 && kolom < b.size()) ? bacaAngka(b.at(kolom)) : 0.0;
        // nearbyint rounds halves to the even neighbour under the default
        // rounding mode.
        const double t = std::nearbyint(static_cast<double>(jumlah) + x);
        if (!std::isfinite(t)) continue;
        if (t >= 9.2e18)
            jumlah = std::numeric_limits<qint64>::max();
        else if (t <= -9.2e18)
            jumlah = std::numeric_limits<qint64>::min();
        else
            jumlah = static_cast<qint64>(t);
    }
    return jumlah;
}

// ----------------------------------------------------------- the screen

void FormDaftar::setPembukaLayar(std::function<void(const QString&)> buka) {
    pembukaLayar() = std::move(buka);
}

FormDaftar::FormDaftar(AnggotaDaftar anggota, QWidget* parent)
    : QWidget(parent), a_(std::move(anggota)) {
    setObjectName(a_.nama);
    setWindowTitle(a_.judul.left(1).toUpper() + a_.judul.mid(1).toLower());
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
    QFont fj(QStringLiteral("Arial Black"));
    fj.setPointSizeF(14.5);
    TxtJudul->setFont(fj);
    TxtJudul->setStyleSheet(QStringLiteral("color: rgb(192,0,0); background: transparent;"));
    TxtJudul->move(px(120), px(240));

    CmdRefresh = tombol(QStringLiteral("CmdRefresh"), QStringLiteral("Refresh"), 2160, 240, 975, 375);

    model = new ModelDaftar(this);
    LV1 = new QTableView(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setModel(model);
    QFont fl(QStringLiteral("Arial"));
    fl.setPointSizeF(10);
    LV1->setFont(fl);
    LV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV1->setSelectionMode(QAbstractItemView::SingleSelection);
    LV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV1->setWordWrap(false);
    LV1->setCornerButtonEnabled(false);
    LV1->verticalHeader()->hide();
    LV1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LV1->verticalHeader()->setMinimumSectionSize(1);
    LV1->verticalHeader()->setDefaultSectionSize(22);
    LV1->horizontalHeader()->setHighlightSections(false);
    LV1->move(px(120), px(840));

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
}

void FormDaftar::HakAkses() {
    // The logged-in user's row, found by its Kode; a skipped login (no users
    // when the session began) shows every button; a user without a row, or a
    // table that cannot be read, gets no rights.
    const HakAktif h = BacaHakUserAktif();
    auto hak = [&](const QString& kolom) { return kolom.isEmpty() || h.boleh(kolom); };
    const bool tambah = hak(a_.hakTambah);
    CmdTambah->setVisible(tambah);
    CmdRubah->setVisible(hak(a_.hakUbah));
    CmdHapus->setVisible(hak(a_.hakHapus));
    // The import adds rows: it needs the add right.
    CmdImport->setVisible(tambah && !a_.layarImport.isEmpty());
}

void FormDaftar::Header() {
    QStringList judul;
    for (const KolomDaftar& k : a_.kolom) judul << k.judul;
    model->setJudul(judul);
    for (int i = 0; i < static_cast<int>(a_.kolom.size()); ++i)
        LV1->setColumnWidth(i, px(a_.kolom[static_cast<std::size_t>(i)].lebarTwip));
}

void FormDaftar::isiDari(const QString& sql, const QVariantList& params) {
    std::vector<QStringList> baris;
    db::Stmt st = conn()->prepare(sql);
    if (st.ok() && st.bindSemua(params)) {
        const int n = st.columnCount();
        while (st.next()) {
            QStringList b;
            b.reserve(n + 1);
            b.append(QString::number(baris.size() + 1));
            for (int i = 0; i < n; ++i) {
                const QVariant v = st.value(i);
                b.append(v.isNull() ? QString() : v.toString());
            }
            baris.push_back(std::move(b));
        }
    }
    model->setBaris(std::move(baris));
}

void FormDaftar::IsiLV1() {
    QVariantList params;
    const QString syarat = syaratTambahan(Kueri::Isi, params);
    isiDari(sqlIsi(a_, syarat), params);
    model->setWarna(warnaBaris1(), warnaBaris2());
    WarnaKosong();
    KalkulasiTotal();
}

void FormDaftar::Pencarian() {
    QVariantList params{TxtCari->text()};
    const QString syarat = syaratTambahan(Kueri::Cari, params);
    isiDari(sqlPencarian(a_, syarat), params);
}

void FormDaftar::SetWarnaLV1() {
    if (model->rowCount() == 0) model->tambahKosong(1);
    model->setWarna(warnaBaris1(), warnaBaris2());
}

void FormDaftar::WarnaKosong() {
    if (model->rowCount() == 0) model->tambahKosong(10);
}

QString FormDaftar::fungsiKalkulasiTotal(int kolom) const {
    return tulisAngka(static_cast<long long>(jumlahKolom(model->baris(), kolom)));
}

QString FormDaftar::fungsiKalkulasiTotalUang(int kolom) const {
    return FormatRibuan(static_cast<double>(jumlahKolom(model->baris(), kolom)));
}

int FormDaftar::barisTerpilih() const {
    const QModelIndexList pilih = LV1->selectionModel()->selectedRows();
    return pilih.isEmpty() ? -1 : pilih.first().row();
}

QString FormDaftar::kunciTerpilih() const { return model->teks(barisTerpilih(), 1); }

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

void FormDaftar::FormIndukEdit() {
    if (model->rowCount() == 0 || !a_.buatIsian || isianTerbuka()) return;
    const QString kunci = kunciTerpilih();
    if (barisTerpilih() < 0 || kunci.trimmed().isEmpty()) return;
    bool ok = false;
    const db::RecordSet rs = conn()->query(QStringLiteral("SELECT * FROM ") +
                                               db::kutipNama(a_.tabel) + QStringLiteral(" WHERE ") +
                                               db::kutipNama(a_.kolomKunci) +
                                               QStringLiteral(" = ?"),
                                           {kunci}, &ok);
    if (!ok) {
        Pesan::tampil(QStringLiteral("Data tidak dapat dibaca dari database.\r\n") +
                          conn()->error(),
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    }
    if (rs.kosong()) {
        Pesan::tampil(QStringLiteral("Data dengan kode ") + kunci +
                          QStringLiteral(" tidak ditemukan lagi.\r\nSilakan klik Refresh."),
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    }
    FormIsian* f = a_.buatIsian(this, window());
    salinKeIsian(f, rs);
    f->bukaUbah(kunci);
    bukaIsian(f);
}

void FormDaftar::Hapus() {
    const int r = barisTerpilih();
    if (r < 0) return;
    const QString kunci = model->teks(r, 1);
    // Blank rows (and rows without a key) hold nothing to delete.
    if (kunci.isEmpty()) return;
    if (!hapusData(a_.tabel, kunci, a_.jumlahKolomHapus, a_.kolomKunci)) return;
    tampilInformasi(QStringLiteral("Data telah dihapus"));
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
    QStringList judul;
    std::vector<bool> angka;
    for (const KolomEksport& k : a_.kolomEksport) {
        judul << k.nama;
        angka.push_back(k.angka);
    }
    db::Stmt st = conn()->prepare(sqlEksport(a_, syarat));
    if (!st.ok() || !st.bindSemua(params)) {
        Pesan::tampil(QStringLiteral("Data tidak dapat dibaca dari database.\r\n") + st.error(),
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    }
    const QString path =
        namaFileBaru(AppPaths::folder(QStringLiteral("xls")), a_.tabel,
                     Jam::sekarang().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                     QStringLiteral(".xlsx"));
    PenulisXlsx w(path);
    if (!w.ok()) {
        Pesan::tampil(QStringLiteral("File Excel tidak dapat dibuat:\r\n") + path,
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    }
    w.header(judul, angka);
    const int n = static_cast<int>(judul.size());
    while (st.next()) {
        for (int c = 0; c < n; ++c) {
            const QVariant v = st.value(c);
            if (!v.isNull()) w.sel(c, v.toString());
        }
        w.barisBerikut();
    }
    if (st.failed()) {
        w.tutup();
        QFile::remove(path);
        Pesan::tampil(QStringLiteral("Data tidak dapat dibaca dari database.\r\n") + st.error(),
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    }
    if (!w.tutup()) {
        QFile::remove(path);
        Pesan::tampil(QStringLiteral("File Excel tidak dapat ditulis:\r\n") + path +
                          QStringLiteral("\r\n") + w.error(),
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    }
    fileTerakhir_ = path;
    BukaFile(path);
}

void FormDaftar::EksportHTML() {
    std::vector<QStringList> baris;
    baris.reserve(model->baris().size());
    for (const QStringList& b : model->baris()) baris.push_back(b.mid(1));
    const QString page = halamanHTML(header(1), header(2), header(3), a_.namaHTML,
                                     FormatHariTanggal(Jam::sekarang()) + tambahanBarisTanggal(),
                                     baris);
    const QString path =
        QDir(AppPaths::folder(QStringLiteral("htm"))).filePath(a_.namaHTML + QStringLiteral(".htm"));
    if (!SimpanFileTeks(path, page)) {
        Pesan::tampil(QStringLiteral("File HTML tidak dapat ditulis:\r\n") + path,
                      PesanTombol::Ok, QString(), PesanIkon::Exclamation);
        return;
    }
    fileTerakhir_ = path;
    BukaFile(path);
}

void FormDaftar::aturTataLetak() {
    const QSize luar = UkuranLuar(this);
    const TataLetakDaftar t = hitungTataLetak(luar.height() * 15.0, luar.width() * 15.0);
    const int atas = px(t.atasTombol);
    for (GlossButton* b : {CmdTambah, CmdRubah, CmdHapus, CmdKeluar}) b->move(b->x(), atas);
    CmdKeluar->move(px(t.kiriKeluar), atas);
    // Sizes a control cannot take (negative) are skipped.
    if (t.tinggiLV >= 0) LV1->resize(LV1->width(), px(t.tinggiLV));
    if (t.lebarLV >= 0) LV1->resize(px(t.lebarLV), LV1->height());
    TxtCari->move(TxtCari->x(), atas);
    if (t.lebarCari >= 0) TxtCari->resize(px(t.lebarCari), TxtCari->height());
    TxtCari->move(px((luar.width() * 15.0 - TxtCari->width() * 15.0) / 2), atas);
    const int kiriEksport = LV1->x() + LV1->width() - CmdEksport->width();
    CmdEksport->move(kiriEksport, CmdEksport->y());
    CmdImport->move(kiriEksport, CmdImport->y());
    CmdEksportHTML->move(kiriEksport, CmdEksportHTML->y());
    FrameTotal->move(kiriEksport - FrameTotal->width(), FrameTotal->y());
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
    return QWidget::eventFilter(o, e);
}

}  // namespace vandrel::masters
