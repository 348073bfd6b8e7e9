#include "controls/layar/jendelatunggu.h"

#include "controls/layar/kitlayar.h"
#include "platform/pesan.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace vandrel {

JendelaTunggu::JendelaTunggu(QWidget* pemilik)
    : QWidget(pemilik, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("JendelaTunggu"));
    setWindowTitle(QStringLiteral("Menunggu"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(px(5400), px(1500));
    LblTunggu = new QLabel(kTeksMenungguKunci, this);
    LblTunggu->setObjectName(QStringLiteral("LblTunggu"));
    LblTunggu->setTextFormat(Qt::PlainText);
    LblTunggu->setWordWrap(true);
    LblTunggu->setGeometry(px(120), px(120), px(5160), px(600));
    CmdBatal = BuatTombol(this, QStringLiteral("CmdBatal"), QStringLiteral("Batal"));
    CmdBatal->setGeometry(px(2040), px(840), px(1335), px(495));
    connect(CmdBatal, &GlossButton::Click, this, &JendelaTunggu::batal);
}

JendelaTunggu::~JendelaTunggu() = default;

void JendelaTunggu::closeEvent(QCloseEvent* e) {
    // Closed by the operator (or with every window at the program's end):
    // the save is given up. The save itself removes the window when it ends.
    emit batal();
    QWidget::closeEvent(e);
}

void JendelaTunggu::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        emit batal();
        return;
    }
    QWidget::keyPressEvent(e);
}

CobaLagi::Akhir SimpanMenunggu(QWidget* layar, std::function<bool()> coba) {
    CobaLagi simpan(std::move(coba));
    if (simpan.mulai()) return simpan.akhir();
    QPointer<JendelaTunggu> jendela = new JendelaTunggu(layar);
    QEventLoop tunggu;
    QObject::connect(&simpan, &CobaLagi::selesai, &tunggu, &QEventLoop::quit);
    QObject::connect(jendela, &JendelaTunggu::batal, &simpan, &CobaLagi::batal);
    // A screen gone meanwhile takes its save along: nothing more is tried.
    if (layar) QObject::connect(layar, &QObject::destroyed, &simpan, &CobaLagi::batal);
    TengahkanDiAtasPemilik(jendela);
    TampilDiDepan(jendela);
    tunggu.exec();
    // The program ending meanwhile ends the loop too: the save is given up.
    simpan.batal();
    delete jendela.data();
    return simpan.akhir();
}

QString AlasanMenyerah(CobaLagi::Akhir akhir, db::Conn& conn) {
    return akhir == CobaLagi::Akhir::Selesai ? QString() : QStringLiteral("\n\n") + conn.error();
}

bool BacaMenunggu(QWidget* layar, db::Conn& conn, const QString& pesanGagal, const std::function<void()>& baca) {
    // Each try reads it all again; one that met no lock ends the wait.
    return BacaMenungguSampai(layar, conn, pesanGagal, [&] {
        baca();
        return false;
    });
}

bool BacaMenungguSampai(QWidget* layar, db::Conn& conn, const QString& pesanGagal, const std::function<bool()>& baca) {
    if (SimpanMenunggu(layar, baca) == CobaLagi::Akhir::Selesai) return true;
    Pesan::tampil(pesanGagal + conn.error(), PesanTombol::Ok, QString(), PesanIkon::Exclamation);
    return false;
}

}  // namespace vandrel
