// Renders the main window's ribbon (tabs "MENU" and " > ", categories
// "MASTER", "TRANSAKSI" and "PENGATURAN", the eight screen buttons) in each
// theme to PNG, in a few pointer states, for looking at the pictures:
//
//   ribbon_shot <folder>     writes ribbon-BLACK.png, ribbon-BLUE.png,
//                            ribbon-SILVER.png and ikon.png into <folder>
//
// Runs without a display (the offscreen platform is chosen when none is set).
#include "controls/ribbon/daftargambar.h"
#include "controls/ribbon/ribbonbar.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

using namespace vandrel;
using ribbon::Bag;

namespace {

// Builds ribbon bars off screen, fills them with fixed tabs, categories and buttons, drives them
// with synthetic mouse events and grabs a picture after each step. Element positions come from the
// bar's model, so the events land wherever the layout placed each element. tema() stacks one
// theme's pictures into a single image, lembarIkon() lays selected icons side by side, and main()
// saves one file per theme plus the icon sheet while counting failed saves. Each bar lives in its
// own block, so it is destroyed before the next one is built.
const DaftarGambar& gambarUtama() {
    // Built once on first call and kept for the program's life, so the address handed to
    // setImageList stays valid for every bar.
    static const DaftarGambar d = RibbonGambar::daftarUtama();
    return d;
}

void isiUtama(RibbonBar& rb, int tema) {
    rb.setTheme(tema);
    rb.setImageList(&gambarUtama());
    rb.setButtonCenter(false);
    rb.AddTab("1", "MENU");
    rb.AddTab("2", " > ");
    rb.AddCat("1", "1", "MASTER", false);
    rb.AddCat("2", "1", "TRANSAKSI", false);
    rb.AddCat("3", "2", "PENGATURAN", false);
    rb.AddButton("rubahpassword", "3", "PASSWORD", 1);
    rb.AddButton("MasterWilayah", "1", "  WILAYAH ", 44);
    rb.AddButton("MasterGolongan", "1", " GOLONGAN ", 45);
    rb.AddButton("MasterPelanggan", "1", " PELANGGAN ", 46);
    rb.AddButton("inputmeter", "2", "INPUT METER", 47);
    rb.AddButton("MasterTagihan", "2", "  TAGIHAN  ", 48);
    rb.AddButton("PembayaranTagihan", "2", "  PEMBAYARAN  ", 49);
    rb.AddButton("pengaturan", "3", "PENGATURAN", 20);
}

QPointF tengahPiksel(const RibbonBar& rb, Bag bag, int i) {
    const ribbon::Elemen* e = rb.model().bagian.cari(bag, i);
    // Model rectangles are divided by 15 to get widget coordinates, so a rectangle centred at
    // (1500, 600) gives (100, 40). When no element is found the origin is returned, and the event
    // then goes to the top-left corner.
    return e ? e->r.center() / 15.0 : QPointF();
}

int elemenTombol(const RibbonBar& rb, const QString& id) {
    const auto& p = rb.model().bagian;
    // Checks button indices from 1 up to the highest and returns the first whose tag matches. A
    // result of 0 means there was no match.
    for (int k = 1; k <= p.tertinggi(Bag::ButMouse); ++k)
        if (p.cari(Bag::ButMouse, k) && p.cari(Bag::ButMouse, k)->tag == id) return k;
    return 0;
}

void kirim(RibbonBar& rb, QEvent::Type jenis, QPointF pos, Qt::MouseButton tombol = Qt::NoButton) {
    // Only a press reports the button as held. Moves and releases carry no held buttons, as Qt
    // reports after a release.
    const Qt::MouseButtons tombolTekan = jenis == QEvent::MouseButtonPress ? Qt::MouseButtons(tombol) : Qt::NoButton;
    QMouseEvent ev(jenis, pos, rb.mapToGlobal(pos), tombol, tombolTekan, Qt::NoModifier);
    QApplication::sendEvent(&rb, &ev);
}

QImage potret(RibbonBar& rb) { return rb.grab().toImage(); }

// Stacks images top to bottom with a 6-pixel gap after each, as wide as the widest one. For
// example, 760x90 and 760x120 give 760x222.
QImage tumpuk(const QList<QImage>& gambar, const QColor& latar) {
    int w = 0, h = 0;
    for (const QImage& g : gambar) {
        w = std::max(w, g.width());
        h += g.height() + 6;
    }
    QImage hasil(w, h, QImage::Format_ARGB32);
    hasil.fill(latar);
    QPainter p(&hasil);
    int y = 0;
    for (const QImage& g : gambar) {
        p.drawImage(0, y, g);
        y += g.height() + 6;
    }
    return hasil;
}

QImage tema(int nomor) {
    QList<QImage> daftar;
    {
        RibbonBar rb;
        isiUtama(rb, nomor);
        // The height is left to the bar and only the width is fixed, so every theme's pictures
        // line up.
        rb.resize(760, rb.height());
        rb.show();
        rb.Refresh();
        daftar << potret(rb);
        kirim(rb, QEvent::MouseMove, tengahPiksel(rb, Bag::ButMouse, elemenTombol(rb, "inputmeter")));
        daftar << potret(rb);
        kirim(rb, QEvent::MouseMove, tengahPiksel(rb, Bag::TabMouse, 1));
        daftar << potret(rb);
        const QPointF tab = tengahPiksel(rb, Bag::TabMouse, 1);
        kirim(rb, QEvent::MouseButtonPress, tab, Qt::LeftButton);
        kirim(rb, QEvent::MouseButtonRelease, tab, Qt::LeftButton);
        // The button's position is read after the tab click, from the model as it stands at that
        // point.
        const QPointF tombol = tengahPiksel(rb, Bag::ButMouse, elemenTombol(rb, "pengaturan"));
        kirim(rb, QEvent::MouseMove, tombol);
        // The press has no matching release, so the picture shows the held state.
        kirim(rb, QEvent::MouseButtonPress, tombol, Qt::LeftButton);
        daftar << potret(rb);

        // The main window's background: the theme's colour under its picture.
        QImage latar(760, 90, QImage::Format_ARGB32);
        latar.fill(rb.BackColor());
        QPainter p(&latar);
        p.drawPixmap(0, 0, rb.LoadBackground());
        daftar << latar;
    }
    {
        // A category with a dialog launcher and a button with the small arrow.
        RibbonBar rb;
        rb.setTheme(nomor);
        rb.setImageList(&gambarUtama());
        rb.AddTab("a", "CONTOH");
        rb.AddCat("x", "a", "DENGAN PELUNCUR", true);
        rb.AddCat("y", "a", "LAIN", false);
        rb.AddButton("b1", "x", "TAGIHAN", 48, true);
        rb.AddButton("b2", "x", "DUA\r\nBARIS", 49, true);
        rb.AddButton("b3", "y", "METER", 47);
        rb.resize(760, rb.height());
        rb.show();
        rb.Refresh();
        kirim(rb, QEvent::MouseMove, tengahPiksel(rb, Bag::ButMouse, 1));
        daftar << potret(rb);
        // Moves to the launcher element first and then to the Cat_Dlg_on element before the
        // picture is taken.
        kirim(rb, QEvent::MouseMove, tengahPiksel(rb, Bag::Cat_Dlg, 0));
        kirim(rb, QEvent::MouseMove, tengahPiksel(rb, Bag::Cat_Dlg_on, 0));
        daftar << potret(rb);
    }
    return tumpuk(daftar, Qt::white);
}

QImage lembarIkon() {
    // Icons are drawn at three times 41 by 33 pixels with 8 pixels between them, so nine icons
    // give a 1179 by 107 sheet.
    const int skala = 3, w = 41 * skala, h = 33 * skala;
    const int nomor[] = {1, 20, 44, 45, 46, 47, 48, 49, 2};
    QImage hasil(int(std::size(nomor)) * (w + 8), h + 8, QImage::Format_ARGB32);
    hasil.fill(Qt::white);
    QPainter p(&hasil);
    int x = 4;
    for (int n : nomor) {
        p.drawPixmap(QRect(x, 4, w, h), RibbonGambar::ikon(n));
        x += w + 8;
    }
    return hasil;
}

}  // namespace

int main(int argc, char** argv) {
    // The platform must be chosen before QApplication is built, because it is read at
    // construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ribbon_shot <folder>\n");
        return 2;
    }
    const QDir keluar(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(keluar.path());
    int gagal = 0;
    try {
        // Themes 0 to 2 are named for the file by jenisTema. A failed save is counted and the
        // other saves still run, while a RibbonError stops everything with exit code 1.
        for (int t = 0; t <= 2; ++t) {
            const QString path = keluar.filePath(QStringLiteral("ribbon-%1.png").arg(ribbon::jenisTema(t)));
            if (!tema(t).save(path)) ++gagal;
        }
        if (!lembarIkon().save(keluar.filePath(QStringLiteral("ikon.png")))) ++gagal;
    } catch (const RibbonError& e) {
        std::fprintf(stderr, "%d %s: %s\n", e.nomor(), qPrintable(e.sumber()), qPrintable(e.keterangan()));
        return 1;
    }
    return gagal == 0 ? 0 : 1;
}
