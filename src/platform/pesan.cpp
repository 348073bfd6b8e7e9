#include "pesan.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace vandrel {

namespace {
Pesan::Handler& handler() {
    static Pesan::Handler h;
    return h;
}

std::vector<PesanJawab> tombolList(PesanTombol t) {
    switch (t) {
    case PesanTombol::Ok: return {PesanJawab::Ok};
    case PesanTombol::OkCancel: return {PesanJawab::Ok, PesanJawab::Cancel};
    case PesanTombol::YesNo: return {PesanJawab::Yes, PesanJawab::No};
    case PesanTombol::YesNoCancel: return {PesanJawab::Yes, PesanJawab::No, PesanJawab::Cancel};
    case PesanTombol::RetryCancel: return {PesanJawab::Retry, PesanJawab::Cancel};
    case PesanTombol::AbortRetryIgnore:
        return {PesanJawab::Abort, PesanJawab::Retry, PesanJawab::Ignore};
    }
    return {PesanJawab::Ok};
}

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
    const auto list = tombolList(p.tombol);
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
}  // namespace

PesanJawab Pesan::jawabanDefault(const PesanPermintaan& p) {
    const auto list = tombolList(p.tombol);
    const int i = p.tombolDefault - 1;
    if (i >= 0 && i < static_cast<int>(list.size())) return list[static_cast<size_t>(i)];
    return list.front();
}

PesanJawab Pesan::tampil(const PesanPermintaan& p) {
    if (handler()) return handler()(p);
    return kotakAsli(p);
}

PesanJawab Pesan::tampil(const QString& teks, PesanTombol tombol, const QString& judul,
                         PesanIkon ikon, int tombolDefault) {
    PesanPermintaan p;
    p.teks = teks;
    p.judul = judul;
    p.tombol = tombol;
    p.ikon = ikon;
    p.tombolDefault = tombolDefault;
    return tampil(p);
}

void Pesan::setHandler(Handler h) { handler() = std::move(h); }

}  // namespace vandrel
