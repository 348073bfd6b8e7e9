#include "masters/customers/adinputpelanggan.h"

#include "controls/widgets/glossbutton.h"
#include "core/skema.h"
#include "masters/customers/formkategori.h"
#include "masters/customers/kotakkode.h"
#include "masters/families/formdaftar.h"
#include "masters/families/inti.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vandrel::pelanggan {

using masters::px;

masters::AnggotaIsian anggotaAdMasterPelangganInput() {
    masters::AnggotaIsian a;
    a.tabel = QStringLiteral("MasterPelanggan");
    a.judul = QStringLiteral("PELANGGAN");
    a.kunciCounter = QStringLiteral("MasterPelangganKode");
    for (const QString& k : kKolomPelanggan) a.kotak.push_back({QStringLiteral("Txt") + k, k, k});
    a.wajib = {{QStringLiteral("TxtKode"), QStringLiteral("Isikan Kode")},
               {QStringLiteral("TxtNama"), QStringLiteral("Isikan Nama")}};
    return a;
}

AdMasterPelangganInput::AdMasterPelangganInput(masters::FormDaftar* daftar, QWidget* pemilik)
    : FormIsian(anggotaAdMasterPelangganInput(), daftar, pemilik) {
    // The region and tariff-class boxes: the family's text boxes inside
    // drop-down boxes, so that the save and the edit copy work on them as on
    // any box.
    auto buatKotak = [this](const QString& nama, Master m) {
        auto* k = new KotakKode(this);
        k->setObjectName(nama + QStringLiteral("Daftar"));
        k->pakaiKotak(kotak(nama));
        connect(k->lineEdit(), &QLineEdit::textChanged, this, [this, m] { pilih(m); });
        connect(k, &QComboBox::activated, this, [this, m] { pilih(m); });
        connect(k, &KotakKode::fokusMasuk, this, [this, m] { tampilkan(m); });
        return k;
    };
    TxtWilayah = buatKotak(QStringLiteral("TxtWilayah"), Master::Wilayah);
    TxtGolongan = buatKotak(QStringLiteral("TxtGolongan"), Master::Golongan);

    // The address takes several lines; the family's box behind it holds the
    // same text for the save and the edit copy.
    QLineEdit* alamat = kotak(QStringLiteral("TxtAlamat"));
    alamat->setObjectName(QStringLiteral("TxtAlamatSimpan"));
    alamat->hide();
    TxtAlamat = new QPlainTextEdit(this);
    TxtAlamat->setObjectName(QStringLiteral("TxtAlamat"));
    TxtAlamat->setTabChangesFocus(true);
    connect(TxtAlamat, &QPlainTextEdit::textChanged, this, [this, alamat] {
        if (salinAlamat_) return;
        salinAlamat_ = true;
        alamat->setText(TxtAlamat->toPlainText());
        salinAlamat_ = false;
    });
    connect(alamat, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (salinAlamat_) return;
        salinAlamat_ = true;
        TxtAlamat->setPlainText(t);
        salinAlamat_ = false;
    });

    auto tombolKecil = [this](const QString& nama) {
        auto* b = new GlossButton(this);
        b->setObjectName(nama);
        b->setCaption(QString());
        return b;
    };
    CmdWilayah = tombolKecil(QStringLiteral("CmdWilayah"));
    CmdGolongan = tombolKecil(QStringLiteral("CmdGolongan"));
    connect(CmdWilayah, &GlossButton::Click, this, [this] { bukaKategoriWilayah(); });
    connect(CmdGolongan, &GlossButton::Click, this, [this] { bukaKategoriGolongan(); });

    // Tab order: the nine boxes in table order, then the buttons.
    QList<QWidget*> urutan{kotak(QStringLiteral("TxtKode")), CmdAutoPlus, CmdAutoMin,
                           kotak(QStringLiteral("TxtNama")), TxtAlamat,
                           kotak(QStringLiteral("TxtTelpon")), TxtWilayah, CmdWilayah,
                           kotak(QStringLiteral("TxtWilayahNama")), TxtGolongan, CmdGolongan,
                           kotak(QStringLiteral("TxtGolonganNama")), kotak(QStringLiteral("TxtMeter")),
                           CmdSimpan, CmdSimpanEdit, CmdKeluar};
    for (int i = 1; i < urutan.size(); ++i) setTabOrder(urutan[i - 1], urutan[i]);
}

AdMasterPelangganInput::~AdMasterPelangganInput() {
    if (kategori_) kategori_->close();
}

void AdMasterPelangganInput::tataLetak() {
    const int kiriLabel = 120, kiriKotak = 1560, lebarKotak = 3000, tinggi = 315, jarak = 450;
    int y = 240;
    auto baris = [&](const QString& nama, QWidget* w, int tinggiKotak) {
        if (QLabel* l = label(nama)) l->setGeometry(px(kiriLabel), px(y), px(1380), px(tinggi));
        w->setGeometry(px(kiriKotak), px(y), px(lebarKotak), px(tinggiKotak));
        const int atas = y;
        y += jarak + (tinggiKotak - tinggi);
        return atas;
    };
    const int yKode = baris(QStringLiteral("TxtKode"), kotak(QStringLiteral("TxtKode")), tinggi);
    CmdAutoPlus->setGeometry(px(kiriKotak + lebarKotak + 60), px(yKode), px(735), px(tinggi));
    CmdAutoMin->setGeometry(px(kiriKotak + lebarKotak + 855), px(yKode), px(375), px(tinggi));
    baris(QStringLiteral("TxtNama"), kotak(QStringLiteral("TxtNama")), tinggi);
    baris(QStringLiteral("TxtAlamat"), TxtAlamat, 630);
    baris(QStringLiteral("TxtTelpon"), kotak(QStringLiteral("TxtTelpon")), tinggi);
    const int yW = baris(QStringLiteral("TxtWilayah"), TxtWilayah, tinggi + 45);
    CmdWilayah->setGeometry(px(kiriKotak + lebarKotak + 60), px(yW), px(315), px(tinggi + 45));
    baris(QStringLiteral("TxtWilayahNama"), kotak(QStringLiteral("TxtWilayahNama")), tinggi);
    const int yG = baris(QStringLiteral("TxtGolongan"), TxtGolongan, tinggi + 45);
    CmdGolongan->setGeometry(px(kiriKotak + lebarKotak + 60), px(yG), px(315), px(tinggi + 45));
    baris(QStringLiteral("TxtGolonganNama"), kotak(QStringLiteral("TxtGolonganNama")), tinggi);
    baris(QStringLiteral("TxtMeter"), kotak(QStringLiteral("TxtMeter")), tinggi);
    y += 120;
    CmdSimpan->setGeometry(px(kiriKotak), px(y), px(1095), px(375));
    CmdSimpanEdit->setGeometry(CmdSimpan->geometry());
    CmdKeluar->setGeometry(px(kiriKotak + 1215), px(y), px(1095), px(375));
    setFixedSize(px(kiriKotak + lebarKotak + 1400), px(y + 375 + 360));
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
    KotakKode* k = m == Master::Wilayah ? TxtWilayah : TxtGolongan;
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
    PastikanKolom(*masters::conn(), namaTabelKategori(t), QStringLiteral("Kode"));
    kategori_ = new FormKategori(t, this);
    kategori_->tampilkan();
    return kategori_;
}

}  // namespace vandrel::pelanggan
