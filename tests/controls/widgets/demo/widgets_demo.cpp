// Draws every command-button style in each visual state, and every panel
// style and theme, into PNG files in the folder given on the command line,
// so that a person can look at them.
//
//   widgets_demo OUT_FOLDER
//
// Writes buttons.png (rows: styles 0..8; columns: normal, pressed, focused,
// hot, checked, disabled), panels.png (styles 0..4 and themes of Style 1) and
// one file per button style and state (button-S-N.png).
#include "controls/widgets/captionpanel.h"
#include "controls/widgets/glossbutton.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <cstdio>

using namespace vandrel;

namespace {
QPixmap ikon() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(40, 140, 60));
    g.setPen(Qt::NoPen);
    g.drawEllipse(1, 1, 14, 14);
    return p;
}
}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is chosen only when the variable is unset, and it has to be set
    // before QApplication is built, so the demo runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Exit code 2 means no output folder was given; 1 means the folder or an image could not be
    // written.
    if (argc < 2) {
        std::fprintf(stderr, "pemakaian: widgets_demo FOLDER_KELUARAN\n");
        return 2;
    }
    const QDir keluar(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(keluar.path())) {
        std::fprintf(stderr, "folder tidak dapat dibuat: %s\n", argv[1]);
        return 1;
    }
    const Warna tema = warnaRGB(150, 176, 200);
    const QSize ukuran(110, 28);
    const int kolom = 6, baris = 9, jarak = 8;
    // With 6 columns, 9 rows, 110x28 buttons and gaps of 8, the sheet is 8 + 6 × 118 = 716 by 8 +
    // 9 × 36 = 332 pixels.
    QImage lembar(jarak + kolom * (ukuran.width() + jarak), jarak + baris * (ukuran.height() + jarak),
                  QImage::Format_RGB32);
    lembar.fill(keQColor(tema));
    QWidget layar;
    QPalette pal = layar.palette();
    pal.setColor(QPalette::Window, keQColor(tema));
    layar.setPalette(pal);
    // Shown (offscreen), so that size changes reach the controls at once.
    layar.resize(800, 600);
    layar.show();
    // Every save result is collected with &=, so one failing file does not stop the others from
    // being written.
    bool semua = true;
    for (int style = 0; style <= 8; ++style) {
        for (int k = 0; k < kolom; ++k) {
            GlossButton b(&layar);
            b.setCaptionFont(QFont(QStringLiteral("Tahoma"), 9));
            b.setCaption(k == 5 ? QStringLiteral("Nonaktif") : QStringLiteral("&Simpan %1").arg(style));
            // Only styles 2 and 6 get the picture; the others get a null one.
            b.setPicture(style == 2 || style == 6 ? ikon() : QPixmap());
            b.setPictureAlignment(2);
            b.setColorButtonUp(tema);
            b.setButtonStyle(style);
            b.show();
            b.resize(ukuran);
            if (k == 5) b.setEnabled(false);
            if (k == 4) b.setChecked(true);
            // Columns 0 to 4 are passed to Redraw as the state number, and column 4 is also
            // checked; the disabled column is drawn with state 0.
            b.Redraw(k == 5 ? 0 : k);
            // What the screen shows: the face inside the window shape.
            QImage muka = b.image();
            // An empty mask is taken to mean the whole face rectangle, so all of it is copied;
            // otherwise pixels outside the shape keep the sheet's colour.
            const QRegion bentuk = b.mask().isEmpty() ? QRegion(muka.rect()) : b.mask();
            QPainter g(&lembar);
            g.setClipRegion(bentuk.translated(jarak + k * (ukuran.width() + jarak),
                                              jarak + style * (ukuran.height() + jarak)));
            g.drawImage(jarak + k * (ukuran.width() + jarak), jarak + style * (ukuran.height() + jarak), muka);
            // The disabled column is only placed in the sheet and is not saved as a file of its
            // own.
            if (k < 5)
                semua &= muka.save(keluar.filePath(QStringLiteral("button-%1-%2.png").arg(style).arg(k)));
        }
    }
    semua &= lembar.save(keluar.filePath(QStringLiteral("buttons.png")));

    struct Contoh {
        int style, theme;
        const char* judul;
    };
    // Ten panels, five per row on a two-row sheet; theme 5 gets its own colours below, and style 0
    // gets no picture.
    const Contoh contoh[] = {
        {0, 0, "Style 0"}, {1, 0, "Style 1 tema 0"}, {2, 0, "Style 2"}, {3, 0, "Style 3"},
        {4, 0, "Style 4"}, {1, 2, "Style 1 tema 2"}, {1, 3, "Style 1 tema 3"}, {1, 4, "Style 1 tema 4"},
        {1, 5, "Style 1 tema 5"}, {1, 1, "Style 1 tema lain"},
    };
    const QSize pu(220, 120);
    // The sheet is 8 + 5 × 228 = 1148 by 8 + 2 × 128 = 264 pixels.
    QImage panel(jarak + 5 * (pu.width() + jarak), jarak + 2 * (pu.height() + jarak), QImage::Format_RGB32);
    panel.fill(keQColor(tema));
    int i = 0;
    for (const auto& c : contoh) {
        CaptionPanel p(&layar);
        p.show();
        p.resize(pu);
        p.setBackColor(tema);
        p.setFillColor(tema);
        p.setCaptionFont(QFont(QStringLiteral("Tahoma"), 9, QFont::Bold));
        p.setPanelStyle(c.style);
        p.setThemeColor(c.theme);
        if (c.theme == 5) {
            p.setColorFrom(warnaRGB(120, 160, 120));
            p.setColorTo(warnaRGB(230, 250, 230));
            p.setFrameColor(warnaRGB(40, 90, 40));
        }
        p.setCaption(QString::fromLatin1(c.judul));
        if (c.style != 0) p.setPicture(ikon());
        QPainter g(&panel);
        g.drawImage(jarak + (i % 5) * (pu.width() + jarak), jarak + (i / 5) * (pu.height() + jarak), p.image());
        semua &= p.image().save(keluar.filePath(QStringLiteral("panel-%1.png").arg(i)));
        ++i;
    }
    semua &= panel.save(keluar.filePath(QStringLiteral("panels.png")));
    if (!semua) {
        std::fprintf(stderr, "gambar tidak dapat disimpan di %s\n", argv[1]);
        return 1;
    }
    // On success, the absolute output folder is the only text written to stdout.
    std::printf("%s\n", qPrintable(keluar.absolutePath()));
    return 0;
}
