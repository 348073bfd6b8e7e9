#pragma once
// The desktop: a child window of the main window that fills its client area
// behind every screen, with the wallpaper, the title beside a small
// decorative picture, and the clock in the top right corner.
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;
class QTimer;

namespace vandrel {

class CobaLagi;

// Where the desktop's parts go for a desktop of W x H pixels (twips / 15).
struct TataLetakDesktop {
    QRect jam;        // the clock: flush right, 240 twips from the top
    QRect wallpaper;  // the whole window
    QRect judul;      // the title: W / 12 left of centre, vertically centred
    QRect kotak;      // the decorative picture: centred on the title's left edge
};
TataLetakDesktop HitungTataLetakDesktop(QSize desktop, QSize jam, QSize judul, QSize kotak);

class FrmMuka : public QWidget {
    Q_OBJECT
public:
    explicit FrmMuka(QWidget* parent = nullptr);

    void MenampilkanTitleBar();
    // The title rule: into the title label, JudulAktif and (through
    // judulBerubah) the main window's caption; while another copy keeps
    // the file, once the title row is read.
    void BacaJudulIni();
    // Loads "wallpaper.jpg" from the program folder; a missing or broken
    // file leaves the plain background.
    void AturBackground();
    // The clock's text and place.
    void AturPenampilanJam();
    void AturTataLetak();

    QLabel* TxtJudul() const { return txtJudul_; }
    QLabel* LblLihatSekarang() const { return lblJam_; }
    QWidget* imgKotak() const { return imgKotak_; }
    QTimer* TimerJam() const { return timerJam_; }
    const QPixmap& wallpaper() const { return wallpaper_; }

    static QColor warnaLatar();

signals:
    void judulBerubah(const QString& judul);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void tempatkanJam();
    void tampilkanJudul(const QString& judul);

    QLabel* txtJudul_;
    QLabel* lblJam_;
    QWidget* imgKotak_;
    QTimer* timerJam_;
    QPixmap wallpaper_;
    CobaLagi* judul_ = nullptr;  // the title's read, tried again while the file is locked
};

}  // namespace vandrel
