/*
 * Records list fills for an outside probe, appending tab-separated lines to the file named by
 * VANDREL_PETA_DAFTAR. PasangPetaDaftar installs one Pemantau as an application-wide event filter.
 * The first time each FormDaftar shows, Pemantau keeps it and writes a "siap" line whenever that
 * list's daftarSiap fires. SIGUSR2, routed into the event loop, calls tulisIsi, which writes one
 * "isi" line per list still alive and then "akhir". BatalPetaDaftar removes the signal routing and
 * deletes the monitor.
 */
#include "petadaftar.h"

#include "masters/families/formdaftar.h"
#include "shell/petalayar.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <vector>

namespace vandrel {

namespace {

using masters::FormDaftar;

// Tabs and line breaks become spaces, so a caption or total can never split a field or a record
// line.
QByteArray bersih(QString s) {
    for (const char c : {'\t', '\n', '\r'}) s.replace(QLatin1Char(c), QLatin1Char(' '));
    return s.toUtf8();
}

// Only rows with a nonzero number count; for example, numbers 1, 2, 0, 3, 0 give 3.
int jumlahBaris(const masters::BlokBaris& b) {
    int n = 0;
    for (int r = 0; r < b.jumlah(); ++r)
        if (b.nomor(r) != 0) ++n;
    return n;
}

void tambahkan(const QString& path, const QByteArray& teks) {
    QFile f(path);
    // Opening in append mode on each call keeps earlier lines; a failed or short write only warns
    // and loses that text.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(teks) != teks.size())
        qWarning("Peta daftar tidak dapat ditulis ke %s", qPrintable(path));
}

// The five totals' texts, each after a tab.
QByteArray teksTotal(const FormDaftar& d) {
    QByteArray b;
    // A missing label still adds its tab with an empty field, so the five totals keep their
    // positions.
    for (const QLabel* t : d.total) b += '\t' + (t ? bersih(t->text()) : QByteArray());
    return b;
}

QByteArray barisSiap(const FormDaftar& d) {
    const double ms = std::chrono::duration<double, std::milli>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
    return "siap\t" + QByteArray::number(ms, 'f', 3) + '\t' + bersih(d.objectName()) + '\t' +
           QByteArray::number(jumlahBaris(d.model->blok())) + teksTotal(d) + '\n';
}

QByteArray barisIsi(const FormDaftar& d) {
    const masters::ModelDaftar& m = *d.model;
    const masters::BlokBaris& blok = m.blok();
    QByteArray b = "isi\t" + bersih(d.objectName()) + '\t' + QByteArray::number(jumlahBaris(blok)) + '\t' +
                   (d.sedangMengisi() ? "1" : "0") + teksTotal(d);
    // With a number column, column 0 gets no digest.
    for (int c = m.adaNomor() ? 1 : 0; c < m.columnCount(); ++c) {
        // Cells are read through the model's mapping from view column to stored cell, not by the
        // column index itself.
        const int sel = m.selDariKolom(c);
        RingkasanKolom r;
        for (int row = 0; row < blok.jumlah(); ++row) {
            if (blok.nomor(row) == 0) continue;
            const QByteArrayView v = blok.sel(row, sel);
            r.tambah(std::string_view(v.data(), static_cast<std::size_t>(v.size())));
        }
        b += '\t' + bersih(m.headerData(c, Qt::Horizontal).toString()) + '=' + QByteArray::number(r.h, 16);
    }
    return b + '\n';
}

// Every list screen as it shows: its fills' ends are recorded.
class Pemantau : public QObject {
public:
    explicit Pemantau(QString path) : QObject(qApp), path_(std::move(path)) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* d = qobject_cast<FormDaftar*>(o);
                d && std::find(daftar_.begin(), daftar_.end(), d) == daftar_.end()) {
                daftar_.emplace_back(d);
                connect(d, &FormDaftar::daftarSiap, this, [this, d] { tambahkan(path_, barisSiap(*d)); });
            }
        // Returning false lets every event still reach its target.
        return false;
    }

    void tulisIsi() {
        QByteArray teks;
        // A destroyed list's QPointer is null, so closed screens are skipped.
        for (const QPointer<FormDaftar>& d : daftar_)
            if (d) teks += barisIsi(*d);
        tambahkan(path_, teks + "akhir\n");
    }

private:
    QString path_;
    std::vector<QPointer<FormDaftar>> daftar_;
};

QPointer<Pemantau> gPemantau;

}  // namespace

bool PasangPetaDaftar() {
    const QString path = qEnvironmentVariable("VANDREL_PETA_DAFTAR");
    // At most one monitor: while one lives, a second call returns false.
    if (path.isEmpty() || !qApp || gPemantau) return false;
    auto* p = new Pemantau(path);
    // If SIGUSR2 cannot be routed into the loop, the monitor is deleted before it is installed.
    if (!PasangSinyalKeLoop(SIGUSR2, [p] { p->tulisIsi(); })) {
        delete p;
        return false;
    }
    qApp->installEventFilter(p);
    gPemantau = p;
    return true;
}

void BatalPetaDaftar() {
    if (!gPemantau) return;
    BatalSinyalKeLoop(SIGUSR2);
    // Deleting the filter object takes it off qApp and nulls gPemantau, so a later
    // PasangPetaDaftar can install again.
    delete gPemantau.data();
}

}  // namespace vandrel
