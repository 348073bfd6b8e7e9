#include "masters/customers/admasterpelanggan.h"

#include "controls/widgets/glossbutton.h"
#include "masters/customers/adinputpelanggan.h"
#include "masters/customers/datapelanggan.h"
#include "masters/families/inti.h"

#include <QLabel>
#include <QLineEdit>

namespace vandrel::pelanggan {

using vandrel::px;

masters::AnggotaDaftar anggotaAdMasterPelanggan() {
    masters::AnggotaDaftar a;
    a.nama = QStringLiteral("AdMasterPelanggan");
    a.tabel = QStringLiteral("MasterPelanggan");
    a.judul = QStringLiteral("PELANGGAN");
    // The nine columns of the table, in table order.
    const int lebar[] = {1800, 3000, 4000, 1800, 1200, 2000, 1200, 2000, 1800};
    a.kolom = {masters::kolomNomor()};
    for (qsizetype i = 0; i < kKolomPelanggan.size(); ++i)
        a.kolom.push_back(masters::kolomTabel(kKolomPelanggan.at(i), lebar[i]));
    a.hakTambah = QStringLiteral("MasterPelangganA");
    a.hakUbah = QStringLiteral("MasterPelangganB");
    a.hakHapus = QStringLiteral("MasterPelangganC");
    a.layarImport = QStringLiteral("AdMasterPelangganImport");
    a.namaHTML = QStringLiteral("MasterPelanggan");
    a.buatIsian = [](masters::FormDaftar* daftar, QWidget* pemilik) -> masters::FormIsian* {
        return new AdMasterPelangganInput(daftar, pemilik);
    };
    return a;
}

AdMasterPelanggan::AdMasterPelanggan(QWidget* parent)
    : FormDaftar(anggotaAdMasterPelanggan(), parent) {
    // The filters read MasterPelanggan by region and by tariff class.
    pastikanIndeks(*masters::conn());

    LblWilayah = buatLabelFilter(QStringLiteral("LblWilayah"), QStringLiteral("Wilayah"), 3361);
    TxtWilayah = buatKotakFilter(QStringLiteral("TxtWilayah"), 3361);
    LblGolongan = buatLabelFilter(QStringLiteral("LblGolongan"), QStringLiteral("Golongan"), 4800);
    TxtGolongan = buatKotakFilter(QStringLiteral("TxtGolongan"), 4800);
    connect(TxtWilayah, &masters::KotakPilihan::fokusMasuk, this, [this] { TampilkanWilayah(); });
    connect(TxtGolongan, &masters::KotakPilihan::fokusMasuk, this, [this] { TampilkanGolongan(); });
    // Back from another screen or an owned window: the lists are read afresh
    // (a region may have been added meanwhile), the choice is kept.
    for (masters::KotakPilihan* k : {TxtWilayah, TxtGolongan})
        connect(k, &masters::KotakPilihan::fokusKembali, this, [this, k] {
            const QString teks = k->currentText();
            k->gantiIsi(isiFilter(*masters::conn(), k == TxtWilayah ? KolomFilter::Wilayah
                                                                    : KolomFilter::Golongan),
                        teks);
        });
    setTabOrder(TxtWilayah, TxtGolongan);
    setTabOrder(TxtGolongan, CmdRefresh);
    TxtInformasi->raise();
}

void AdMasterPelanggan::TampilkanWilayah() {
    TxtWilayah->gantiIsi(isiFilter(*masters::conn(), KolomFilter::Wilayah), QString::fromLatin1(masters::kSemua));
}

void AdMasterPelanggan::TampilkanGolongan() {
    TxtGolongan->gantiIsi(isiFilter(*masters::conn(), KolomFilter::Golongan),
                          QString::fromLatin1(masters::kSemua));
}

QString AdMasterPelanggan::syaratTambahan(Kueri k, QVariantList& params) const {
    // A search covers every customer whatever the boxes show.
    if (k == Kueri::Cari) return {};
    const Klausa f = klausaFilter(TxtWilayah->currentText(), TxtGolongan->currentText());
    params << f.nilai;
    return f.teks;
}

QString AdMasterPelanggan::tambahanBarisTanggal() const {
    return QStringLiteral("   Wilayah:") + TxtWilayah->currentText() + QStringLiteral("   Golongan:") +
           TxtGolongan->currentText();
}

void AdMasterPelanggan::tampilPertama() {
    // The region box is the first stop of the screen: it has the focus and
    // its list is ready before the first fill.
    TxtWilayah->setFocus(Qt::OtherFocusReason);
    TampilkanWilayah();
}

masters::FormDaftar* BuatAdMasterPelanggan(QWidget* induk) { return new AdMasterPelanggan(induk); }

}  // namespace vandrel::pelanggan
