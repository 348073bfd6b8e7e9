// The screens' side of the platform seams: the real message box, the file
// dialogs and the printer. They need widgets and the printing module, so they
// live apart from the seams themselves (pesan.h, dialogfile.h, cetak.h), which
// the operations use without widgets; every program that links this library
// gets them in place before main() runs (the link option in CMakeLists.txt
// keeps this file in the program).
#include "apppaths.h"
#include "cetak.h"
#include "db.h"
#include "dialogfile.h"
#include "jam.h"
#include "judulsistem.h"
#include "pesan.h"
#include "shell.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace vandrel {

namespace {

// ------------------------------------------------------------ the message box

QMessageBox::StandardButton keQt(PesanJawab j) {
    switch (j) {
    case PesanJawab::Ok: return QMessageBox::Ok;
    case PesanJawab::Cancel: return QMessageBox::Cancel;
    case PesanJawab::Abort: return QMessageBox::Abort;
    case PesanJawab::Retry: return QMessageBox::Retry;
    case PesanJawab::Ignore: return QMessageBox::Ignore;
    case PesanJawab::Yes: return QMessageBox::Yes;
    case PesanJawab::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

PesanJawab kotakAsli(const PesanPermintaan& p) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Pesan::jawabanDefault(p);
    QMessageBox box(QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setText(p.teks);
    box.setWindowTitle(p.judul.isEmpty() ? QStringLiteral(" ") : p.judul);
    switch (p.ikon) {
    case PesanIkon::None: box.setIcon(QMessageBox::NoIcon); break;
    case PesanIkon::Critical: box.setIcon(QMessageBox::Critical); break;
    case PesanIkon::Question: box.setIcon(QMessageBox::Question); break;
    case PesanIkon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case PesanIkon::Information: box.setIcon(QMessageBox::Information); break;
    }
    const auto list = Pesan::jawabanTombol(p.tombol);
    QMessageBox::StandardButtons buttons;
    for (auto j : list) buttons |= keQt(j);
    box.setStandardButtons(buttons);
    box.setDefaultButton(keQt(Pesan::jawabanDefault(p)));
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (auto j : list)
        if (keQt(j) == clicked) return j;
    // Closed with Escape or the title bar: Cancel where offered, else the default.
    for (auto j : list)
        if (j == PesanJawab::Cancel) return j;
    return p.tombol == PesanTombol::YesNo ? PesanJawab::No : Pesan::jawabanDefault(p);
}

// ------------------------------------------------------------ the file dialogs

QString dialogAsli(QWidget* parent, const DialogFilePermintaan& p) {
    QString awal = p.folderAwal;
    if (!p.namaAwal.isEmpty()) awal = awal.isEmpty() ? p.namaAwal : awal + '/' + p.namaAwal;
    if (p.simpan) return QFileDialog::getSaveFileName(parent, p.judul, awal, p.filter);
    return QFileDialog::getOpenFileName(parent, p.judul, awal, p.filter, nullptr,
                                        QFileDialog::ReadOnly);
}

}  // namespace

// ------------------------------------------------------------ the printer

namespace cetak {
namespace {

QFont fontDari(const Gaya& g) {
    QFont f(g.font);
    f.setPointSizeF(g.ukuran);
    f.setBold(g.tebal);
    f.setItalic(g.miring);
    f.setUnderline(g.garisBawah);
    return f;
}

// Sizes measured on the device the document is drawn on.
class MetrikPerangkat : public Metrik {
public:
    explicit MetrikPerangkat(QPaintDevice* dev) : dev_(dev) {}
    double lebarRata(const Gaya& g) const override { return ukur(g).averageCharWidth(); }
    double tinggiBaris(const Gaya& g) const override { return ukur(g).lineSpacing(); }
    double lebarTeks(const Gaya& g, const QString& t) const override {
        return ukur(g).horizontalAdvance(t);
    }

private:
    QFontMetricsF ukur(const Gaya& g) const { return QFontMetricsF(fontDari(g), dev_); }
    QPaintDevice* dev_;
};

// Draws the document on a printer set up by the caller; false when the
// printer (or its output file) cannot be opened.
bool gambar(QPrinter& printer, const Dokumen& dok) {
    pasangFontPengganti();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    MetrikPerangkat metrik(&printer);
    const double tinggi = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    int halaman = 1;
    for (const Penempatan& p : tataLetak(dok, metrik, tinggi)) {
        for (; halaman < p.halaman; ++halaman)
            if (!printer.newPage()) return painter.end(), false;
        const QFont f = fontDari(p.gaya);
        painter.setFont(f);
        painter.setPen(p.gaya.warna);
        painter.drawText(QPointF(p.x, p.y + QFontMetricsF(f, &printer).ascent()), p.teks);
    }
    return painter.end();
}

bool keFilePdf(const Dokumen& dok, const QString& judul, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(judul);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    if (gambar(printer, dok) && QFileInfo(path).size() > 0) return true;
    QFile::remove(path);
    return false;
}

QString namaFileAman(const QString& judul) {
    QString nama;
    for (const QChar c : judul.trimmed())
        nama += (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : QChar(u'_');
    return nama.isEmpty() ? QStringLiteral("cetak") : nama.left(60);
}

QString filePdfBaru(const QString& judul) {
    const QString dasar = QDir(AppPaths::folder(QStringLiteral("pdf")))
                              .filePath(namaFileAman(judul) + u'-' +
                                        Jam::sekarang().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString path = dasar + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n) path = dasar + u'-' + QString::number(n) + ".pdf";
    return path;
}

bool gagal(const QString& teks) {
    Pesan::tampil(teks, PesanTombol::Ok, QStringLiteral("Cetak"), PesanIkon::Exclamation);
    return false;
}

class PencetakSistem : public Pencetak {
public:
    bool cetak(const Dokumen& dok, const QString& judul) override {
        const QString tujuan = qEnvironmentVariable("VANDREL_PRINT_PDF");
        if (!tujuan.isEmpty()) {
            if (keFilePdf(dok, judul, tujuan)) return true;
            return gagal(QStringLiteral("Dokumen tidak dapat ditulis ke file PDF:\n%1").arg(tujuan));
        }
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            QPrinter printer(info, QPrinter::HighResolution);
            printer.setDocName(judul);
            if (gambar(printer, dok)) return true;
            return gagal(QStringLiteral("Printer \"%1\" gagal mencetak dokumen.").arg(info.printerName()));
        }
        const QString path = filePdfBaru(judul);
        if (!keFilePdf(dok, judul, path))
            return gagal(QStringLiteral("Tidak ada printer, dan file PDF tidak dapat ditulis:\n%1")
                             .arg(path));
        BukaFileAtauTunjukkan(path);
        return true;
    }
};

}  // namespace
}  // namespace cetak

// ------------------------------------------------------------ window titles

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* nama) {
    const xcb_intern_atom_cookie_t k = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nama)), nama);
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, k, nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Writes the title into both title properties of the window's X11 window,
// the one that window managers read today (_NET_WM_NAME, UTF-8) and the old
// one (WM_NAME), as Qt does: a title Qt would have filled in stays as given.
void tulisJudulX11(QWindow* jendela, const QString& judul) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !jendela->handle()) return;
    const auto w = static_cast<xcb_window_t>(jendela->winId());
    static const xcb_atom_t namaNet = atom(c, "_NET_WM_NAME");
    static const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const QByteArray u = judul.toUtf8();
    if (namaNet != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, namaNet, utf8, 8, static_cast<uint32_t>(u.size()),
                            u.constData());
    const QByteArray l = judul.toLatin1();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(l.size()), l.constData());
    xcb_flush(c);
}

}  // namespace

namespace {
bool pasang() {
    JudulSistem::setPenulis(tulisJudulX11);
    Pesan::setKotakAsli(kotakAsli);
    DialogFile::setAsli(dialogAsli);
    static cetak::PencetakSistem pencetak;
    cetak::setPencetakSistem(&pencetak);
    // While a call waits for another copy's lock the pointer says so.
    db::setPenungguKunci([](bool menunggu) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        if (menunggu)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    return true;
}
}  // namespace

}  // namespace vandrel

// Named in the link option that keeps this file in every program linking the
// library; initialising it puts the real seams in place.
extern "C" const bool vandrel_seam_layar_terpasang = vandrel::pasang();
