#include "cetak.h"

#include "apppaths.h"
#include "jam.h"
#include "pesan.h"
#include "shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace vandrel::cetak {

// ---------------------------------------------------------------- the model

namespace {
// A position this little right of a column still counts as at it.
constexpr double kToleransi = 1e-6;
}  // namespace

TataBaris::TataBaris(const Metrik& metrik, double tinggiHalaman)
    : metrik_(metrik), tinggiHalaman_(tinggiHalaman) {}

void TataBaris::barisBaru() {
    const double tinggi = metrik_.tinggiBaris(gaya_);
    x_ = 0;
    y_ += tinggi;
    ++baris_;
    if (y_ + tinggi > tinggiHalaman_ + kToleransi) {
        ++halaman_;
        baris_ = 1;
        y_ = 0;
    }
}

void TataBaris::aturUkuran(double pt) {
    if (std::isfinite(pt) && pt > 0) gaya_.ukuran = pt;
}

std::optional<Penempatan> TataBaris::terapkan(const Langkah& l) {
    using J = Langkah::Jenis;
    switch (l.jenis) {
    case J::Font: gaya_.font = l.teks; return std::nullopt;
    case J::Ukuran: aturUkuran(l.angka); return std::nullopt;
    case J::Tebal: gaya_.tebal = l.nyala; return std::nullopt;
    case J::Miring: gaya_.miring = l.nyala; return std::nullopt;
    case J::GarisBawah: gaya_.garisBawah = l.nyala; return std::nullopt;
    case J::Warna: gaya_.warna = l.warna; return std::nullopt;
    case J::Baris: barisBaru(); return std::nullopt;
    case J::HalamanBaru:
        ++halaman_;
        baris_ = 1;
        x_ = y_ = 0;
        return std::nullopt;
    case J::Item: break;
    }
    const double kolomX = (std::max(l.kolom, 1) - 1) * metrik_.lebarRata(gaya_);
    if (x_ > kolomX + kToleransi) barisBaru();
    x_ = kolomX;
    if (l.teks.isEmpty()) return std::nullopt;
    Penempatan p{halaman_, baris_, l.kolom, x_, y_, l.teks, gaya_};
    x_ += metrik_.lebarTeks(gaya_, l.teks);
    return p;
}

std::vector<Penempatan> tataLetak(const Dokumen& dok, const Metrik& metrik, double tinggiHalaman) {
    TataBaris tata(metrik, tinggiHalaman);
    std::vector<Penempatan> hasil;
    for (const Langkah& l : dok)
        if (auto p = tata.terapkan(l)) hasil.push_back(std::move(*p));
    return hasil;
}

// ------------------------------------------------------------ the printers

void pasangFontPengganti() {
    static const bool sekali = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        // The screens' faces: Tahoma's captions fit their buttons in the
        // narrower Liberation Sans (the wider default face overflows them);
        // titles in "Arial Black" ask for the black weight themselves.
        QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)sekali;
}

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

Pencetak*& terpasang() {
    static Pencetak* p = nullptr;
    return p;
}

}  // namespace

bool Cetak(const Dokumen& dok, const QString& judul) {
    if (Pencetak* p = terpasang()) return p->cetak(dok, judul);
    PencetakSistem sistem;
    return sistem.cetak(dok, judul);
}

void setPencetak(Pencetak* p) { terpasang() = p; }

}  // namespace vandrel::cetak
