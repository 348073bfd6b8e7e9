/*
 * Paints the desktop behind the screens and places the title label, a small two-square picture and
 * a clock label over it. The constructor builds these parts, then reads the title, loads the
 * wallpaper, sets the clock, starts a half-second timer and lays everything out.
 * HitungTataLetakDesktop only computes rectangles. AturTataLetak applies them, and runs again on
 * every resize and after each new title. The title is read through CobaLagi, keeping the previous
 * JudulAktif while a retry is pending. judulBerubah passes each shown title to whoever listens.
 */
#include "shell/frmmuka.h"
#include "controls/layar/cobalagi.h"
#include "core/global.h"
#include "platform/twips.h"

#include "core/format.h"
#include "platform/apppaths.h"
#include "platform/jam.h"
#include "shell/judul.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace vandrel {

namespace {

// The clock's distance from the top, converted to pixels by px().
constexpr int kJamTopTwips = 240;

// A white square and, over its lower right part, an orange one of the same
// size with a thin black outline, offset by 30 % of the size.
class Kotak : public QWidget {
public:
    explicit Kotak(QWidget* parent) : QWidget(parent) {
        // Clicks pass through the picture to the desktop under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override {
        // With s = 24 and g = 7 the widget is 32 x 32; the extra pixel holds the outline's right
        // and bottom edge.
        const int s = sisi(), g = geser();
        return {s + g + 1, s + g + 1};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int s = sisi(), g = geser();
        // The white square is filled first, so the orange one drawn after covers their overlap.
        p.fillRect(QRect(0, 0, s, s), Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(231, 120, 23));
        p.drawRect(QRect(g, g, s, s));
    }

private:
    static int sisi() { return 24; }
    static int geser() { return 7; }
};

}  // namespace

TataLetakDesktop HitungTataLetakDesktop(QSize desktop, QSize jam, QSize judul, QSize kotak) {
    const double w = desktop.width(), h = desktop.height();
    TataLetakDesktop t;
    // The clock's right edge meets the desktop's right edge.
    t.jam = QRect(QPoint(desktop.width() - jam.width(), px(kJamTopTwips)), jam);
    t.wallpaper = QRect(QPoint(0, 0), desktop);
    // Example: a 1200 x 800 desktop and a 240 x 30 title give left = round((1200 - (200 + 240)) /
    // 2) = 380 and top = round(770 / 2) = 385. A 32 x 32 picture then goes to (364, 384).
    const int judulKiri = static_cast<int>(std::lround((w - (w / 6 + judul.width())) / 2));
    const int judulAtas = static_cast<int>(std::lround((h - judul.height()) / 2));
    t.judul = QRect(QPoint(judulKiri, judulAtas), judul);
    const int kotakAtas = static_cast<int>(std::lround((h - kotak.height()) / 2));
    const int kotakKiri = judulKiri - kotak.width() / 2;
    t.kotak = QRect(QPoint(kotakKiri, kotakAtas), kotak);
    return t;
}

QColor FrmMuka::warnaLatar() { return QColor(142, 176, 218); }

FrmMuka::FrmMuka(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmMuka"));
    setWindowTitle(QStringLiteral("FrmMuka"));
    // paintEvent covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    imgKotak_ = new Kotak(this);
    imgKotak_->setObjectName(QStringLiteral("imgKotak"));

    txtJudul_ = new QLabel(QStringLiteral("SOFTWARE"), this);
    txtJudul_->setObjectName(QStringLiteral("TxtJudul"));
    txtJudul_->setTextFormat(Qt::PlainText);
    QFont fJudul(QStringLiteral("Arial"));
    fJudul.setStyleHint(QFont::SansSerif);
    fJudul.setPointSizeF(14.5);
    fJudul.setBold(true);
    txtJudul_->setFont(fJudul);
    // Sized to its text; the picture stands half over its left edge.
    txtJudul_->setAttribute(Qt::WA_TranslucentBackground);
    txtJudul_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    lblJam_ = new QLabel(this);
    lblJam_->setObjectName(QStringLiteral("LblLihatSekarang"));
    lblJam_->setTextFormat(Qt::PlainText);
    QFont fJam(QStringLiteral("MS Sans Serif"));
    fJam.setStyleHint(QFont::SansSerif);
    fJam.setPointSize(13);
    lblJam_->setFont(fJam);
    lblJam_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblJam_->setVisible(false);

    timerJam_ = new QTimer(this);
    timerJam_->setObjectName(QStringLiteral("TimerJam"));
    // Refreshing twice a second keeps the shown time at most half a second behind.
    timerJam_->setInterval(500);
    connect(timerJam_, &QTimer::timeout, this, &FrmMuka::AturPenampilanJam);

    // Load.
    MenampilkanTitleBar();
    AturBackground();
    AturPenampilanJam();
    timerJam_->start();
    AturTataLetak();
}

void FrmMuka::MenampilkanTitleBar() { BacaJudulIni(); }

void FrmMuka::BacaJudulIni() {
    // The title row: while another copy keeps the file it is read again
    // from the event loop, the title shown (and JudulAktif) staying
    // meanwhile; past the limit a failed read gives the title without it,
    // as any failed read.
    if (!judul_)
        judul_ = new CobaLagi([this] {
            // JudulAktif is put back when the read is to be retried, so a pending read leaves the
            // previous value.
            const QString lama = ModVariableGlobal::JudulAktif;
            const QString judul = BacaJudul();
            if (CobaLagi::diulang()) {
                ModVariableGlobal::JudulAktif = lama;
                return false;
            }
            tampilkanJudul(judul);
            return true;
        }, this);
    (void)judul_->mulai();
}

void FrmMuka::tampilkanJudul(const QString& judul) {
    txtJudul_->setText(judul);
    // Resized to the new text first, since the layout centres the title by its width.
    txtJudul_->adjustSize();
    AturTataLetak();
    emit judulBerubah(judul);
}

void FrmMuka::AturBackground() {
    QPixmap p;
    // A file that fails to load leaves a null pixmap, and paintEvent then shows only the plain
    // colour.
    if (p.load(AppPaths::file(QStringLiteral("wallpaper.jpg")))) wallpaper_ = p;
    else wallpaper_ = QPixmap();
    update();
}

void FrmMuka::AturPenampilanJam() {
    lblJam_->setText(FormatHariTanggal(Jam::sekarang()));
    lblJam_->adjustSize();
    lblJam_->setVisible(true);
    tempatkanJam();
}

void FrmMuka::tempatkanJam() {
    // Example: a desktop 1200 wide with a 180-pixel label puts it at x = 1020.
    lblJam_->move(width() - lblJam_->width(), px(kJamTopTwips));
}

void FrmMuka::AturTataLetak() {
    const auto t = HitungTataLetakDesktop(size(), lblJam_->size(), txtJudul_->size(), imgKotak_->size());
    lblJam_->setGeometry(t.jam);
    // Both are moved while hidden and then shown. The title is raised above the picture it half
    // covers, and the clock is raised above both.
    txtJudul_->hide();
    imgKotak_->hide();
    txtJudul_->setGeometry(t.judul);
    imgKotak_->setGeometry(t.kotak);
    imgKotak_->show();
    txtJudul_->show();
    txtJudul_->raise();
    lblJam_->raise();
}

void FrmMuka::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    AturTataLetak();
}

void FrmMuka::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), warnaLatar());
    if (!wallpaper_.isNull()) {
        // The wallpaper is stretched over the whole window, whatever its proportions, and smoothed
        // while scaled.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), wallpaper_);
    }
}

}  // namespace vandrel
