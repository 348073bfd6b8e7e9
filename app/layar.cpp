#include "layar.h"

#include "billing/ccmastertagihan.h"
#include "billing/ccmeterinput.h"
#include "billing/ccmeterinputadd.h"
#include "controls/layar/jendelatunggu.h"
#include "controls/layar/pascaption.h"
#include "controls/ribbon/daftargambar.h"
#include "import/formimport.h"
#include "masters/customers/admasterpelanggan.h"
#include "masters/families/formdaftar.h"
#include "masters/families/layarbernama.h"
#include "masters/regions/wilayah.h"
#include "payment/cctagihanbayar.h"
#include "masters/tariffs/golongan.h"
#include "payment/ccpembayarantagihan.h"
#include "shell/admin/layaradmin.h"
#include "shell/daftarlayar.h"
#include "shell/pasang.h"
#include "shell/tombolribbon.h"
#include "core/global.h"
#include "core/hakuser.h"
#include "platform/pesan.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QTimer>

namespace vandrel {

void DaftarSemuaLayar() {
    // Every window of the program carries the water-meter picture.
    QApplication::setWindowIcon(QIcon(RibbonGambar::ikon(47)));
    // Captions wider than their box with this platform's fonts grow or are
    // cut short with a tooltip, on every window as it shows.
    PasangPasCaption();
    PasangLayarShell();
    DaftarLayarAdmin();
    DaftarLayar::daftar("AbMasterWilayah",
                        [](QWidget* induk) { return masters::BuatAbMasterWilayah(induk); });
    DaftarLayar::daftar("AbMasterGolongan",
                        [](QWidget* induk) { return masters::BuatAbMasterGolongan(induk); });
    DaftarLayar::daftar("AdMasterPelanggan",
                        [](QWidget* induk) { return pelanggan::BuatAdMasterPelanggan(induk); });
    DaftarLayar::daftar("CcMasterTagihan",
                        [](QWidget* induk) { return billing::BuatCcMasterTagihan(induk); });
    // The meter entry: a window owned by the main window; after each saved
    // bill it refreshes the bills register found in the screen table.
    DaftarLayar::daftar("CcMeterInputAdd",
                        [](QWidget* induk) { return new billing::CcMeterInputAdd(induk); },
                        DaftarLayar::Jenis::Milik);
    // The payments register; its add button opens the payment screen by name.
    DaftarLayar::daftar("CcPembayaranTagihan",
                        [](QWidget* induk) { return new payment::CcPembayaranTagihan(induk); });
    payment::CcPembayaranTagihan::setPembukaLayar([](const QString& nama) { return DaftarLayar::buka(nama); });
    // The payment screen: a window owned by the main window, opened by the
    // payments register's add button; it refreshes that register after each
    // payment.
    DaftarLayar::daftar(payment::kNamaLayarBayar,
                        [](QWidget* induk) { return new payment::CcTagihanBayar(induk); },
                        DaftarLayar::Jenis::Milik);
    // The one finder of a screen by name (masters/families/layarbernama.h):
    // the open screen as it is, else the screen opened through the table.
    // Entry screens refresh their register through it after each save; a
    // register that is closed is opened first, then filled once.
    masters::setPencariLayar([](const QString& nama) {
        if (QWidget* w = DaftarLayar::cari(nama)) return w;
        return DaftarLayar::buka(nama);
    });
    // A refresh by name (the payment screen's, after each payment) loads a
    // closed register without showing it.
    masters::setPemuatLayar([](const QString& nama) { return DaftarLayar::muat(nama); });
    // The three-level meter entry: no ribbon button opens it; it is opened
    // by name (vandrel --layar CcMeterInput).
    DaftarLayar::daftar("CcMeterInput",
                        [](QWidget* induk) { return new billing::CcMeterInput(induk); },
                        DaftarLayar::Jenis::Milik);
    // The import screens; after an import the member's list, when open, fills again.
    for (const import::LayarImport* l : import::SemuaLayarImport())
        DaftarLayar::daftar(l->nama, [l](QWidget* induk) { return import::BuatLayarImport(*l, induk); });
    import::FormImport::setPenutupLayar([](QWidget* layar) { DaftarLayar::tutup(layar); });
    // The list screens' import buttons bring their import screen forward.
    masters::FormDaftar::setPembukaLayar([](const QString& nama) { DaftarLayar::buka(nama); });
}

namespace {

// Why a screen named on the command line does not open: on the error
// stream and to the user.
void tolakLayar(const QString& nama, const QString& alasan) {
    qWarning("--layar %s ditolak: %s", qPrintable(nama), qPrintable(alasan));
    Pesan::tampil(alasan, PesanTombol::Ok, QString(), PesanIkon::Exclamation);
}

// Opens a screen named on the command line only where the ribbon would let
// the logged-in user reach it; elsewhere the refusal of a missing right. A
// name no screen has is said to be unknown.
void BukaLayarDenganHak(const QString& nama) {
    if (!DaftarLayar::terdaftar(nama)) {
        tolakLayar(nama, QStringLiteral("Layar ") + nama + QStringLiteral(" tidak dikenal."));
        return;
    }
    // The rights: while another copy keeps the file they are read again
    // behind the wait window; given up (said there), nothing opens.
    HakAktif hak;
    if (!BacaMenunggu(DaftarLayar::utama(), ModVariableGlobal::KoneksiDb(), kTeksTakTerbaca,
                      [&hak] { hak = BacaHakUserAktif(); }))
        return;
    const JalanLayar jalan = PeriksaJalanLayar(nama, hak);
    if (!jalan.boleh) {
        tolakLayar(nama, jalan.kurang.isEmpty()
                             ? QStringLiteral("Layar ") + nama + QStringLiteral(" tidak dapat dibuka dari menu.")
                             : QStringLiteral("Anda tidak mempunyai hak akses ") + jalan.kurang + QStringLiteral("."));
        return;
    }
    DaftarLayar::buka(nama);
}

// Waits for the main window's first show, then opens the screen once.
class PembukaAwal : public QObject {
public:
    PembukaAwal(const QString& nama, QObject* induk) : QObject(induk), nama_(nama) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && o == DaftarLayar::utama()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [nama = nama_] { BukaLayarDenganHak(nama); });
            deleteLater();
        }
        return false;
    }

private:
    QString nama_;
};

}  // namespace

void BukaLayarSetelahUtama(const QString& nama) {
    if (nama.trimmed().isEmpty() || !qApp) return;
    qApp->installEventFilter(new PembukaAwal(nama.trimmed(), qApp));
}

}  // namespace vandrel
