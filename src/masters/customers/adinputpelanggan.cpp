#include "masters/customers/adinputpelanggan.h"

#include "controls/widgets/glossbutton.h"
#include "controls/layar/kitlayar.h"
#include "core/skema.h"
#include "masters/customers/formkategori.h"
#include "masters/families/formdaftar.h"
#include "masters/families/inti.h"
#include "masters/families/kotakpilihan.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <utility>

namespace vandrel::pelanggan {

using vandrel::px;

masters::AnggotaIsian anggotaAdMasterPelangganInput() {
    using masters::JenisKotak;
    using masters::KotakIsian;
    masters::AnggotaIsian a;
    a.tabel = QStringLiteral("MasterPelanggan");
    a.judul = QStringLiteral("PELANGGAN");
    a.kunciCounter = QStringLiteral("MasterPelangganKode");
    for (const QString& k : kKolomPelanggan) {
        KotakIsian kotak{QStringLiteral("Txt") + k, k, k};
        if (k == QLatin1String("Alamat")) {
            // The address: several lines, a Memo column without a limit.
            kotak.jenis = JenisKotak::BanyakBaris;
            kotak.panjangMaks = KotakIsian::kMemo;
        } else if (k == QLatin1String("Wilayah") || k == QLatin1String("Golongan")) {
            kotak.jenis = JenisKotak::Pilihan;
        } else if (k == QLatin1String("Meter")) {
            kotak.angka = true;  // the running meter position
        }
        a.kotak.push_back(kotak);
    }
    a.wajib = {{QStringLiteral("TxtKode"), QStringLiteral("Isikan Kode")},
               {QStringLiteral("TxtNama"), QStringLiteral("Isikan Nama")}};
    a.tata.lebarLabel = 1380;
    a.tata.kiriKotak = 1560;
    a.tata.jarak = 450;
    return a;
}

AdMasterPelangganInput::AdMasterPelangganInput(masters::FormDaftar* daftar, QWidget* pemilik)
    : FormIsian(anggotaAdMasterPelangganInput(), daftar, pemilik),
      TxtWilayah(pilihan(QStringLiteral("TxtWilayah"))),
      TxtGolongan(pilihan(QStringLiteral("TxtGolongan"))),
      TxtAlamat(banyakBaris(QStringLiteral("TxtAlamat"))) {
    // A code typed or chosen fills in its name (leaving the box looks nothing
    // up again); moving into the box rebuilds its list first.
    for (const auto& [k, m] : {std::pair{TxtWilayah, Master::Wilayah},
                               std::pair{TxtGolongan, Master::Golongan}}) {
        connect(k->lineEdit(), &QLineEdit::textChanged, this, [this, m] { pilih(m); });
        connect(k, &masters::KotakPilihan::dipilih, this, [this, m] { pilih(m); });
        connect(k, &masters::KotakPilihan::fokusMasuk, this, [this, m] { tampilkan(m); });
    }

    auto tombolKecil = [this](const QString& nama) {
        return BuatTombol(this, nama, QString());
    };
    CmdWilayah = tombolKecil(QStringLiteral("CmdWilayah"));
    CmdGolongan = tombolKecil(QStringLiteral("CmdGolongan"));
    connect(CmdWilayah, &GlossButton::Click, this, [this] { bukaKategoriWilayah(); });
    connect(CmdGolongan, &GlossButton::Click, this, [this] { bukaKategoriGolongan(); });

    // Tab order: the boxes in table order, "Auto" and "-" after the code box
    // and each small button after its drop-down box, then the buttons.
    setTabOrder(kotak(QStringLiteral("TxtKode")), CmdAutoPlus);
    setTabOrder(CmdAutoPlus, CmdAutoMin);
    setTabOrder(TxtWilayah, CmdWilayah);
    setTabOrder(TxtGolongan, CmdGolongan);
}

AdMasterPelangganInput::~AdMasterPelangganInput() {
    if (kategori_) kategori_->close();
}

void AdMasterPelangganInput::tataLetak() {
    FormIsian::tataLetak();
    // The small buttons beside the two drop-down boxes.
    for (const auto& [b, k] : {std::pair{CmdWilayah, TxtWilayah}, std::pair{CmdGolongan, TxtGolongan}}) {
        const QRect g = k->geometry();
        b->setGeometry(g.x() + g.width() + px(60), g.y(), px(315), g.height());
    }
}

void AdMasterPelangganInput::PilihWilayah() { pilih(Master::Wilayah); }
void AdMasterPelangganInput::PilihGolongan() { pilih(Master::Golongan); }
void AdMasterPelangganInput::TampilkanWilayah() { tampilkan(Master::Wilayah); }
void AdMasterPelangganInput::TampilkanGolongan() { tampilkan(Master::Golongan); }

void AdMasterPelangganInput::pilih(Master m) {
    const bool w = m == Master::Wilayah;
    const QString kode = (w ? TxtWilayah : TxtGolongan)->currentText();
    const auto nama = (w ? cariWilayah_ : cariGolongan_).cari(masters::conn(), kode);
    if (nama)
        kotak(w ? QStringLiteral("TxtWilayahNama") : QStringLiteral("TxtGolonganNama"))->setText(*nama);
}

void AdMasterPelangganInput::tampilkan(Master m) {
    masters::KotakPilihan* k = m == Master::Wilayah ? TxtWilayah : TxtGolongan;
    const QString teks = k->currentText();
    k->gantiIsi(daftarKodeMaster(*masters::conn(), m).value_or(QStringList()), teks);
    // Setting the text back looks its name up again.
    pilih(m);
}

FormKategori* AdMasterPelangganInput::bukaKategoriWilayah() { return bukaKategori(true); }
FormKategori* AdMasterPelangganInput::bukaKategoriGolongan() { return bukaKategori(false); }

FormKategori* AdMasterPelangganInput::bukaKategori(bool wilayah) {
    if (kategori_) return kategori_;
    const TabelKategori t =
        wilayah ? TabelKategori::MasterPelangganWilayah : TabelKategori::MasterPelangganGolongan;
    // The code table is made (with its one column) when it is missing, on the
    // shared connection as it is.
    // A table that cannot be made leaves the form to say what it cannot read.
    if (!PastikanKolom(*masters::conn(), namaTabelKategori(t), QStringLiteral("Kode")))
        qWarning("Tabel %s tidak dapat dibuat: %s", qUtf8Printable(namaTabelKategori(t)),
                 qUtf8Printable(masters::conn()->error()));
    kategori_ = new FormKategori(t, this);
    kategori_->tampilkan();
    return kategori_;
}

}  // namespace vandrel::pelanggan
