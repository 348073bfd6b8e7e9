#include "shell/frmutama.h"

#include "controls/layar/cobalagi.h"
#include "controls/ribbon/ribbonbar.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "core/pengaturan.h"
#include "core/regional.h"
#include "shell/sesi.h"
#include "shell/backup.h"
#include "shell/frmlogin.h"
#include "shell/frmmuka.h"
#include "shell/judul.h"
#include "platform/pesan.h"
#include "platform/langkah.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace vandrel {

namespace G = ModVariableGlobal;

namespace {
FrmUtama*& utamaAktif() {
    static FrmUtama* u = nullptr;
    return u;
}

QMdiSubWindow* subWindowDari(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* s = qobject_cast<QMdiSubWindow*>(p)) return s;
    return nullptr;
}
}  // namespace

FrmUtama::FrmUtama(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmUtama"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("-"));
    utamaAktif() = this;
    DaftarLayar::setTuan(this);

    auto* pusat = new QWidget(this);
    auto* susun = new QVBoxLayout(pusat);
    susun->setContentsMargins(0, 0, 0, 0);
    susun->setSpacing(0);
    ribbon_ = new RibbonBar(pusat);
    ribbon_->setObjectName(QStringLiteral("RibbonBar1"));
    area_ = new QMdiArea(pusat);
    area_->setObjectName(QStringLiteral("MdiArea"));
    // Screens open maximised and stay so; bringing the desktop forward must
    // not restore them.
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    area_->viewport()->installEventFilter(this);
    susun->addWidget(ribbon_);
    susun->addWidget(area_, 1);
    setCentralWidget(pusat);
    connect(ribbon_, &RibbonBar::ButtonClick, this, &FrmUtama::tombolDiklik);
    connect(area_, &QMdiArea::subWindowActivated, this, &FrmUtama::subAktif);

    resize(1024, 700);
    muat();
}

FrmUtama::~FrmUtama() {
    // The screens go with the base class, after this object has ceased to be
    // a FrmUtama: their handlers must not reach it then.
    menutup_ = true;
    for (QMdiSubWindow* sub : findChildren<QMdiSubWindow*>()) disconnect(sub, nullptr, this, nullptr);
    disconnect(area_, nullptr, this, nullptr);
    if (utamaAktif() == this) utamaAktif() = nullptr;
    if (DaftarLayar::tuan() == this) DaftarLayar::setTuan(nullptr);
}

FrmUtama* FrmUtama::aktif() { return utamaAktif(); }

FrmUtama* FrmUtama::tampilkan() {
    FrmUtama* u = utamaAktif();
    if (!u) {
        u = new FrmUtama;
        // Fills the screen even where no window manager maximises it.
        if (const QScreen* layar = QGuiApplication::primaryScreen()) u->setGeometry(layar->availableGeometry());
    }
    u->setEnabled(true);
    u->showMaximized();
    u->raise();
    u->activateWindow();
    return u;
}

void FrmUtama::muat() {
    // Each step stands alone: one that fails is passed over (its reason
    // written to the error stream).
    // The letterhead: while another copy keeps the file it is read again
    // from the event loop, the lines held meanwhile staying (as a failed
    // read leaves them).
    LangkahLewati("BacaPengaturanHeader", [this] {
        (void)(new CobaLagi([] {
            BacaPengaturanHeader();
            return false;
        }, this))->mulai();
    });
    LangkahLewati("Koneksi", [] { return Koneksi(); }, AlasanKoneksiGagal);
    LangkahLewati("PaksaRegionalInggris", [] { PaksaRegionalInggris(); });
    LangkahLewati("bangunRibbon", [this] { bangunRibbon(); });
    if (auto* login = FrmLogin::aktif()) login->hide();
    bukaDesktop();
    BacaJudulIni();
}

void FrmUtama::bangunRibbon() {
    // Each step stands alone: one that fails (a theme picture that cannot be
    // loaded, say) is passed over, its reason written to the error stream,
    // and the ribbon is still built.
    auto langkah = [](auto&& f) { LangkahLewati("ribbon", f); };
    langkah([&] { ribbon_->setTheme(G::TemaRibbon); });
    langkah([&] {
        const QPixmap latar = ribbon_->LoadBackground();
        if (!latar.isNull()) area_->setBackground(QBrush(latar));
    });
    langkah([&] {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, ribbon_->BackColor());
        setPalette(pal);
    });
    static const DaftarGambar gambar = RibbonGambar::daftarUtama();
    langkah([&] { ribbon_->setImageList(&gambar); });
    langkah([&] { ribbon_->setButtonCenter(false); });
    for (const auto& t : TabRibbonUtama()) langkah([&] { ribbon_->AddTab(t.id, t.caption); });
    for (const auto& k : KategoriRibbonUtama())
        langkah([&] { ribbon_->AddCat(k.id, k.tab, k.caption, false); });
    // The user's rights: while another copy keeps the file they are read
    // again from the event loop, and the ribbon shows no button until they
    // are read (none that needs a right shows without it). Past the limit a
    // read that failed gives no rights, as any failed read.
    hak_ = new CobaLagi([this] {
        const HakAktif h = BacaHakUserAktif();
        if (CobaLagi::diulang()) return false;
        pasangTombol(h);
        return true;
    }, this);
    if (!hak_->mulai()) langkah([&] { ribbon_->Refresh(); });
}

void FrmUtama::pasangTombol(const HakAktif& hak) {
    auto langkah = [](auto&& f) { LangkahLewati("ribbon", f); };
    tombol_ = RencanaTombolRibbon(hak);
    for (const auto& b : tombol_)
        langkah([&] { ribbon_->AddButton(b.id, b.kategori, b.caption, b.gambar); });
    langkah([&] { ribbon_->Refresh(); });
}

bool FrmUtama::menungguHak() const { return hak_ && hak_->menunggu(); }

void FrmUtama::bukaDesktop() {
    if (mukaSub_) {
        fokusDesktop();
        return;
    }
    mukaSub_ = new QMdiSubWindow(area_, Qt::FramelessWindowHint);
    mukaSub_->setObjectName(QStringLiteral("FrmMukaWindow"));
    muka_ = new FrmMuka(mukaSub_);
    connect(muka_, &FrmMuka::judulBerubah, this, [this](const QString& j) { setWindowTitle(j); });
    mukaSub_->setWidget(muka_);
    mukaSub_->installEventFilter(this);
    area_->addSubWindow(mukaSub_);
    mukaSub_->setGeometry(area_->viewport()->rect());
    mukaSub_->show();
    fokusDesktop();
}

void FrmUtama::BacaJudulIni() {
    // The desktop reads the title (again from the event loop while another
    // copy keeps the file) and tells it through judulBerubah.
    if (muka_) muka_->BacaJudulIni();
    else setWindowTitle(BacaJudul());
}

QString FrmUtama::BacaJudulDB(const QString&) { return vandrel::BacaJudulDB(); }

void FrmUtama::tombolDiklik(const QString& id, const QString&) {
    for (const QString& layar : LayarTombolRibbon(id)) bukaLayar(layar);
}

QWidget* FrmUtama::cariLayar(const QString& nama) {
    auto it = layar_.find(nama);
    if (it == layar_.end()) return nullptr;
    if (it->isNull()) {
        layar_.erase(it);
        return nullptr;
    }
    return it->data();
}

QWidget* FrmUtama::bukaLayar(const QString& nama) {
    QWidget* w = muatLayar(nama);
    if (!w) return nullptr;
    if (auto* sub = subWindowDari(w)) {
        // A screen loaded unseen (a register refreshed by name) shows now.
        if (!sub->isVisible() || sub->isMinimized()) sub->showMaximized();
        area_->setActiveSubWindow(sub);
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    return w;
}

QWidget* FrmUtama::muatLayar(const QString& nama) {
    if (QWidget* ada = cariLayar(nama)) return ada;
    const auto pabrik = DaftarLayar::pabrik(nama);
    if (!pabrik) return nullptr;

    const bool milik = DaftarLayar::jenis(nama) == DaftarLayar::Jenis::Milik;
    QMdiSubWindow* sub = nullptr;
    if (!milik) {
        sub = new QMdiSubWindow(area_);
        sub->setObjectName(nama);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    QWidget* w = nullptr;
    // A screen that fails to build does not open, and the user is told why.
    // A factory that gives nothing has said its own reason (a right refused).
    try {
        w = pabrik(milik ? static_cast<QWidget*>(this) : sub);
    } catch (const std::exception& e) {
        layarGagal(nama, QString::fromLocal8Bit(e.what()));
        w = nullptr;
    } catch (...) {
        layarGagal(nama, QString());
        w = nullptr;
    }
    if (!w) {
        delete sub;
        return nullptr;
    }

    if (milik) {
        if (w->parentWidget() != this) w->setParent(this, w->windowFlags());
        if (!w->isWindow()) w->setWindowFlags(w->windowFlags() | Qt::Dialog);
        w->setAttribute(Qt::WA_DeleteOnClose);
        layar_.insert(nama, w);
        return w;
    }
    sub->setWidget(w);
    if (!w->windowIcon().isNull()) sub->setWindowIcon(w->windowIcon());
    area_->addSubWindow(sub);
    sub->hide();
    layar_.insert(nama, w);
    w->installEventFilter(this);
    connect(sub, &QObject::destroyed, this, [this] {
        if (!menutup_) fokusDesktop();
    });
    return w;
}

void FrmUtama::layarGagal(const QString& nama, const QString& alasan) {
    qWarning("Layar %s tidak dapat dibuka: %s", qPrintable(nama),
             alasan.isEmpty() ? "sebab tidak diketahui" : qPrintable(alasan));
    Pesan::tampil(QStringLiteral("Layar ") + nama + QStringLiteral(" tidak dapat dibuka.") +
                      (alasan.isEmpty() ? QString() : QStringLiteral("\r\n") + alasan),
                  PesanTombol::Ok, QString(), PesanIkon::Exclamation);
}

void FrmUtama::subAktif(QMdiSubWindow* sub) {
    if (!sub || sub == depan_) return;
    // A screen blocked by the entry form it opened (its content disabled
    // while a window-modal form holds the main window) stays in front: the
    // window coming back under a click on its ribbon or its desktop hands
    // the activation to the next child window, which is put back behind.
    QWidget* isi = depan_ ? depan_->widget() : nullptr;
    if (isi && !isi->isEnabled() && depan_->isVisible() && QApplication::activeModalWidget() && !menutup_) {
        // Once the window has settled its focus: the blocked screen in front
        // again, and the form that blocks it active, as it was.
        QTimer::singleShot(0, this, [this, tetap = depan_] {
            if (!tetap || menutup_) return;
            area_->setActiveSubWindow(tetap);
            if (QWidget* blokir = QApplication::activeModalWidget()) blokir->activateWindow();
        });
        return;
    }
    depan_ = sub;
}

void FrmUtama::tutupLayar(QWidget* layar) {
    if (!layar) return;
    if (auto* sub = subWindowDari(layar)) {
        if (sub == mukaSub_) return;
        sub->close();
    } else {
        layar->window()->close();
    }
    fokusDesktop();
}

void FrmUtama::fokusDesktop() {
    if (!mukaSub_ || menutup_) return;
    area_->setActiveSubWindow(mukaSub_);
    mukaSub_->raise();
    muka_->setFocus();
}

bool FrmUtama::eventFilter(QObject* o, QEvent* e) {
    if (o == area_->viewport() && e->type() == QEvent::Resize) {
        if (mukaSub_) mukaSub_->setGeometry(area_->viewport()->rect());
    } else if (o == mukaSub_) {
        // The desktop lives as long as the main window.
        if (e->type() == QEvent::Close && !menutup_) {
            e->ignore();
            return true;
        }
        if (e->type() == QEvent::WindowStateChange && !mukaSub_->isMinimized() && !mukaSub_->isMaximized())
            QTimer::singleShot(0, this, [this] {
                if (mukaSub_) mukaSub_->setGeometry(area_->viewport()->rect());
            });
    } else if (e->type() == QEvent::Close && o->isWidgetType()) {
        // A screen that closes itself closes its child window with it.
        auto* w = static_cast<QWidget*>(o);
        if (auto* sub = subWindowDari(w); sub && sub != mukaSub_ && !menutup_)
            QTimer::singleShot(0, sub, [sub, w = QPointer<QWidget>(w)] {
                if (sub->isVisible() && (!w || !w->isVisible())) sub->close();
            });
    }
    return QMainWindow::eventFilter(o, e);
}

void FrmUtama::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        if (auto* login = FrmLogin::aktif()) login->close();
}

void FrmUtama::closeEvent(QCloseEvent* e) {
    menutup_ = true;
    area_->closeAllSubWindows();
    for (auto it = layar_.begin(); it != layar_.end(); ++it)
        if (!it->isNull() && (*it)->isWindow()) (*it)->close();
    JalankanProgramBackup(QString::fromLatin1(kBackupSaatTutup));
    e->accept();
    if (utamaAktif() == this) utamaAktif() = nullptr;
    if (DaftarLayar::tuan() == this) DaftarLayar::setTuan(nullptr);
}

}  // namespace vandrel
