#include "billing/ccmastertagihan.h"

#include "billing/ccmastertagihaninput.h"
#include "billing/datatagihan.h"
#include "billing/kotaktanggal.h"
#include "masters/families/inti.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <initializer_list>

namespace vandrel::billing {

namespace {

masters::AnggotaDaftar anggotaLengkap() {
    masters::AnggotaDaftar a = anggotaCcMasterTagihan();
    a.buatIsian = [](masters::FormDaftar* daftar, QWidget* pemilik) -> masters::FormIsian* {
        return new CcMasterTagihanInput(daftar, pemilik);
    };
    return a;
}

}  // namespace

CcMasterTagihan::CcMasterTagihan(QWidget* parent) : FormDaftar(anggotaLengkap(), parent) {
    // The Kode cell only orders the rows.
    LV1->setColumnHidden(model->columnCount() - 1, true);
    // The column headers stand at the left, as the cells do.
    LV1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The boxes and their captions are set in 10 pt.
    QFont f10(QStringLiteral("MS Sans Serif"));
    f10.setPointSizeF(10);
    auto label = [this, &f10](const QString& nama, const QString& teks, int x) {
        QLabel* l = buatLabelFilter(nama, teks, x);
        l->setFont(f10);
        l->setStyleSheet(QStringLiteral("color: rgb(0,0,255); background: transparent;"));
        return l;
    };
    auto buatKotak = [this, &f10](const QString& nama, int x) {
        masters::KotakPilihan* k = buatKotakFilter(nama, x);
        k->setFont(f10);
        return k;
    };
    LblTahunBulan = label(QStringLiteral("LblTahunBulan"), QStringLiteral("TahunBulan"), 3361);
    TxtTahunBulan = buatKotak(QStringLiteral("TxtTahunBulan"), 3361);
    LblStatus = label(QStringLiteral("LblStatus"), QStringLiteral("Status"), 4800);
    TxtStatus = buatKotak(QStringLiteral("TxtStatus"), 4800);
    LblPelangganKode =
        label(QStringLiteral("LblPelangganKode"), QStringLiteral("PelangganKode"), 6239);
    TxtPelangganKode = buatKotak(QStringLiteral("TxtPelangganKode"), 6239);
    LblWilayahKode = label(QStringLiteral("LblWilayahKode"), QStringLiteral("WilayahKode"), 7678);
    TxtWilayahKode = buatKotak(QStringLiteral("TxtWilayahKode"), 7678);
    // The status box shows "Belum Lunas" whole in the font this machine
    // has for MS Sans Serif: where its design width is too narrow for that
    // it grows by what is missing, and the boxes right of it move along.
    const int tambah = std::max(0, TxtStatus->lebarKotakUntuk(QStringLiteral("Belum Lunas")) - TxtStatus->width());
    TxtStatus->resize(TxtStatus->width() + tambah, TxtStatus->height());
    LblStatus->resize(TxtStatus->width(), LblStatus->height());
    for (QWidget* w : std::initializer_list<QWidget*>{LblPelangganKode, TxtPelangganKode, LblWilayahKode,
                                                     TxtWilayahKode})
        w->move(w->x() + tambah, w->y());
    for (int i = 0; i < 4; ++i) {
        const auto f = static_cast<FilterTagihan>(i);
        connect(kotak(f), &masters::KotakPilihan::fokusMasuk, this, [this, f] { tampilkan(f); });
    }
    // Tab order: the month box, the family's buttons, the other boxes, the
    // list and the search box last.
    {
        QWidget* const urut[] = {TxtTahunBulan, CmdTambah, CmdRubah, CmdHapus, CmdKeluar,
                                 CmdRefresh, CmdEksport, CmdImport, CmdEksportHTML, TxtStatus,
                                 TxtPelangganKode, TxtWilayahKode, LV1, TxtCari};
        for (std::size_t i = 1; i < std::size(urut); ++i) setTabOrder(urut[i - 1], urut[i]);
    }
    TxtInformasi->raise();
}

masters::KotakPilihan* CcMasterTagihan::kotak(FilterTagihan f) const {
    switch (f) {
    case FilterTagihan::TahunBulan: return TxtTahunBulan;
    case FilterTagihan::Status: return TxtStatus;
    case FilterTagihan::PelangganKode: return TxtPelangganKode;
    case FilterTagihan::WilayahKode: break;
    }
    return TxtWilayahKode;
}

void CcMasterTagihan::tampilkan(FilterTagihan f) {
    kotak(f)->isiDari([f] { return isiFilterTagihan(*masters::conn(), f); }, QString::fromLatin1(masters::kSemua));
}

void CcMasterTagihan::TampilkanTahunBulan() { tampilkan(FilterTagihan::TahunBulan); }
void CcMasterTagihan::TampilkanStatus() { tampilkan(FilterTagihan::Status); }
void CcMasterTagihan::TampilkanPelangganKode() { tampilkan(FilterTagihan::PelangganKode); }
void CcMasterTagihan::TampilkanWilayahKode() { tampilkan(FilterTagihan::WilayahKode); }

QStringList CcMasterTagihan::teksFilter() const {
    return {TxtTahunBulan->currentText(), TxtStatus->currentText(),
            TxtPelangganKode->currentText(), TxtWilayahKode->currentText()};
}

void CcMasterTagihan::Tambah() {
    // The bills come from the meter entry; the register stays as it is.
    raise();
    bukaLayar(QStringLiteral("CcMeterInputAdd"));
}

void CcMasterTagihan::TagihanTersimpan(const QString& kunci) {
    // Not waited for while another copy keeps the file: the list is then
    // filled again, waiting for the file from the event loop.
    const db::TungguSingkat singkat;
    const auto rowid =
        masters::conn()->scalar(QStringLiteral("SELECT rowid FROM MasterTagihan WHERE Kode = ?"), {kunci});
    if (!rowid || !rowid->isValid()) {
        IsiLV1();
        return;
    }
    perbaruiBaris(kunci, rowid->toLongLong());
}

void SegarkanSetelahSimpan(QWidget* daftar, const QString& kunci) {
    if (!daftar) return;
    if (daftar->metaObject()->indexOfMethod("TagihanTersimpan(QString)") >= 0)
        QMetaObject::invokeMethod(daftar, "TagihanTersimpan", Qt::DirectConnection, Q_ARG(QString, kunci));
    else
        QMetaObject::invokeMethod(daftar, "IsiLV1", Qt::DirectConnection);
}

QString CcMasterTagihan::syaratTambahan(Kueri k, QVariantList& params) const {
    if (k == Kueri::Cari) return {};
    const KlausaTagihan f = klausaFilterTagihan(teksFilter());
    params << f.nilai;
    return f.teks;
}

QString CcMasterTagihan::tambahanBarisTanggal() const {
    return QStringLiteral("   TahunBulan:") + TxtTahunBulan->currentText();
}

void CcMasterTagihan::salinKeIsian(masters::FormIsian* isian, const db::RecordSet& rs) {
    FormDaftar::salinKeIsian(isian, rs);
    auto* f = qobject_cast<CcMasterTagihanInput*>(isian);
    if (!f) return;
    for (const QString& kolom : {QStringLiteral("TanggalMeter"), QStringLiteral("TanggalPembayaran")}) {
        const int i = rs.indeks(kolom);
        f->kotakTanggal(kolom)->muat(i < 0 ? QVariant() : rs.nilai(0, i));
    }
}

void CcMasterTagihan::tampilPertama() {
    // The month box is the first stop: it has the focus and its entries.
    TxtTahunBulan->setFocus(Qt::OtherFocusReason);
    TampilkanTahunBulan();
}

masters::FormDaftar* BuatCcMasterTagihan(QWidget* induk) { return new CcMasterTagihan(induk); }

}  // namespace vandrel::billing
