/*
 * Builds the tariff-class list and its entry form on top of the shared families.
 * anggotaAbMasterGolonganInput turns each column into a box named "Txt" plus the column, marks the
 * number boxes and lists the first twelve as required. AbMasterGolonganInput adds one echo label
 * per money box, fed by textChanged. It keeps the level captions in step with the bounds through
 * AturCaption, which runs at construction, on a 500 ms timer, after layout and when the window
 * becomes active. The list record's factory builds AbMasterGolonganInput rather than a plain
 * FormIsian.
 */
#include "masters/tariffs/golongan.h"

#include "controls/widgets/glossbutton.h"
#include "core/angka.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace vandrel::masters {

namespace {

// The boxes whose amount is echoed beside them.
const QStringList& kotakUang() {
    // Built once on first call; the constructor makes the echo labels in this order.
    static const QStringList k = {
        QStringLiteral("TxtHarga1"), QStringLiteral("TxtHarga2"), QStringLiteral("TxtHarga3"),
        QStringLiteral("TxtHarga4"), QStringLiteral("TxtHarga5"), QStringLiteral("TxtHarga6"),
        QStringLiteral("TxtBeban"),  QStringLiteral("TxtDenda"),  QStringLiteral("TxtSumbangan")};
    return k;
}

// The boxes of a number that a user types into: the level bounds (the last
// level runs on without one, "~"), the prices and the three charges. The
// sixth level row takes no keys.
const QStringList& kolomAngkaGolongan() {
    static const QStringList k = {
        QStringLiteral("Meter1"), QStringLiteral("Meter2"), QStringLiteral("Meter3"), QStringLiteral("Meter4"),
        QStringLiteral("Harga1"), QStringLiteral("Harga2"), QStringLiteral("Harga3"), QStringLiteral("Harga4"),
        QStringLiteral("Harga5"), QStringLiteral("Beban"),  QStringLiteral("Denda"),  QStringLiteral("Sumbangan")};
    return k;
}

}  // namespace

// Order matters: the first twelve names, Kode through Harga5, are the required boxes, so inserting
// a column before Harga5 changes which boxes must be filled.
const QStringList& kolomGolongan() {
    static const QStringList k = {
        QStringLiteral("Kode"),   QStringLiteral("Nama"),      QStringLiteral("Meter1"),
        QStringLiteral("Harga1"), QStringLiteral("Meter2"),    QStringLiteral("Harga2"),
        QStringLiteral("Meter3"), QStringLiteral("Harga3"),    QStringLiteral("Meter4"),
        QStringLiteral("Harga4"), QStringLiteral("Meter5"),    QStringLiteral("Harga5"),
        QStringLiteral("Meter6"), QStringLiteral("Harga6"),    QStringLiteral("Beban"),
        QStringLiteral("Denda"),  QStringLiteral("Sumbangan"), QStringLiteral("Keterangan")};
    return k;
}

AnggotaIsian anggotaAbMasterGolonganInput() {
    AnggotaIsian a;
    a.tabel = QStringLiteral("MasterGolongan");
    a.judul = QStringLiteral("GOLONGAN");
    a.kunciCounter = QStringLiteral("MasterGolonganKode");
    for (const QString& k : kolomGolongan()) {
        // Captions of the level rows are set by AturCaption; the sixth row
        // keeps its own.
        QString label = k;
        // Example: "Meter3" gets an empty caption, "Harga6" keeps "Harga6" and "Beban" keeps
        // "Beban".
        if (k.startsWith(QLatin1String("Meter")) || k.startsWith(QLatin1String("Harga")))
            label = k.endsWith(QLatin1Char('6')) ? k : QString();
        KotakIsian kotak{QStringLiteral("Txt") + k, k, label};
        // Meter5, Meter6, Harga6, Kode, Nama and Keterangan are not in the number list, so their
        // boxes are not marked as numbers.
        kotak.angka = kolomAngkaGolongan().contains(k);
        a.kotak.push_back(kotak);
    }
    // mid(0, 12) stops after Harga5, so Meter6, Harga6, Beban, Denda, Sumbangan and Keterangan may
    // be left empty.
    for (const QString& k : kolomGolongan().mid(0, 12))
        a.wajib.push_back({QStringLiteral("Txt") + k, QStringLiteral("Isikan ") + k});
    return a;
}

AbMasterGolonganInput::AbMasterGolonganInput(FormDaftar* daftar, QWidget* pemilik)
    : FormIsian(anggotaAbMasterGolonganInput(), daftar, pemilik) {
    for (int k = 1; k <= 6; ++k)
        kotak(QStringLiteral("TxtMeter%1").arg(k))->setAlignment(Qt::AlignCenter);
    // The sixth level row lies below the visible area: keys never go into
    // it, so Tab runs from the fifth price straight on to "Beban". The
    // list's edit still fills its boxes and the saves still write them.
    for (const QString& nama : {QStringLiteral("TxtMeter6"), QStringLiteral("TxtHarga6")})
        kotak(nama)->setFocusPolicy(Qt::NoFocus);
    for (const QString& nama : kotakUang()) {
        // The label is a child of the form, so the form deletes it. It is also the connection's
        // context, so the lambda stops firing once the label is gone.
        auto* lbl = new QLabel(QStringLiteral(" "), this);
        // Example: "TxtBeban" gives "UangLblBeban"; mid(3) drops the "Txt".
        lbl->setObjectName(QStringLiteral("UangLbl") + nama.mid(3));
        lbl->setTextFormat(Qt::PlainText);
        // The pairs are what labelUang searches and what tataLetak places beside each money box.
        uang_.emplace_back(nama, lbl);
        connect(kotak(nama), &QLineEdit::textChanged, lbl,
                [lbl](const QString& t) { lbl->setText(Uang(t)); });
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Polling every 500 ms refreshes the captions while a bound is typed, without a signal per
    // bound box.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { AturCaption(); });
    AturCaption();
    Timer1->start();
}

QLabel* AbMasterGolonganInput::labelUang(const QString& namaKotak) const {
    // A linear search over the nine pairs. It returns nullptr for a box not in kotakUang;
    // tataLetak only asks for names that are in it.
    for (const auto& [nama, lbl] : uang_)
        if (nama == namaKotak) return lbl;
    return nullptr;
}

void AbMasterGolonganInput::AturCaption() {
    label(QStringLiteral("TxtMeter1"))->setText(QStringLiteral("Meter 1 sampai"));
    for (int k = 2; k <= 5; ++k) {
        // Each level starts one above the previous bound. Example: with 10 in TxtMeter1, the
        // second row reads "Meter 11 sampai".
        const double n = bacaAngka(kotak(QStringLiteral("TxtMeter%1").arg(k - 1))->text()) + 1;
        label(QStringLiteral("TxtMeter%1").arg(k))
            ->setText(QStringLiteral("Meter ") + tulisAngka(n) + QStringLiteral(" sampai"));
    }
    QLineEdit* m5 = kotak(QStringLiteral("TxtMeter5"));
    // Comparing first leaves a box that already reads "~" untouched on every tick.
    if (m5->text() != QLatin1String("~")) m5->setText(QStringLiteral("~"));
    for (int k = 1; k <= 5; ++k)
        label(QStringLiteral("TxtHarga%1").arg(k))->setText(QStringLiteral("Harga Permeter"));
}

void AbMasterGolonganInput::tataLetak() {
    // Positions are given in the form's own units and converted by px. The height defaults to the
    // box height of 315.
    auto letak = [](QWidget* w, int x, int y, int lebar, int tinggi = 315) {
        w->setGeometry(px(x), px(y), px(lebar), px(tinggi));
    };
    letak(label(QStringLiteral("TxtKode")), 120, 240, 1800);
    letak(kotak(QStringLiteral("TxtKode")), 2040, 240, 2000);
    letak(CmdAutoPlus, 4140, 240, 735);
    letak(CmdAutoMin, 4935, 240, 375);
    letak(label(QStringLiteral("TxtNama")), 120, 720, 1800);
    letak(kotak(QStringLiteral("TxtNama")), 2040, 720, 5900);
    // Five level rows; the sixth lies below the visible area.
    for (int k = 1; k <= 6; ++k) {
        // Example: row 3 sits at 1200 + 2 × 480 = 2160. Row 6 goes to 7380, past the fixed height
        // of 6350 set below.
        const int y = k <= 5 ? 1200 + (k - 1) * 480 : 7380;
        letak(label(QStringLiteral("TxtMeter%1").arg(k)), 120, y, 1850);
        letak(kotak(QStringLiteral("TxtMeter%1").arg(k)), 2040, y, 900);
        letak(label(QStringLiteral("TxtHarga%1").arg(k)), 3000, y, 1500);
        letak(kotak(QStringLiteral("TxtHarga%1").arg(k)), 4560, y, 1440);
        letak(labelUang(QStringLiteral("TxtHarga%1").arg(k)), 6090, y, 1950);
    }
    // The charges share the price columns, one row every 480: Beban at 3600, Denda at 4080,
    // Sumbangan at 4560.
    int y = 3600;
    for (const QString& n :
         {QStringLiteral("TxtBeban"), QStringLiteral("TxtDenda"), QStringLiteral("TxtSumbangan")}) {
        letak(label(n), 3000, y, 1500);
        letak(kotak(n), 4560, y, 1440);
        letak(labelUang(n), 6090, y, 1950);
        y += 480;
    }
    letak(label(QStringLiteral("TxtKeterangan")), 120, 5040, 1800);
    letak(kotak(QStringLiteral("TxtKeterangan")), 2040, 5040, 5900);
    letak(CmdSimpan, 2040, 5700, 1095, 375);
    // Both save buttons get the same spot.
    letak(CmdSimpanEdit, 2040, 5700, 1095, 375);
    letak(CmdKeluar, 3255, 5700, 1095, 375);
    setFixedSize(px(8120), px(6350));
    AturCaption();
}

void AbMasterGolonganInput::changeEvent(QEvent* e) {
    // The family handles the event first; coming back to this window then rewrites the captions
    // from the current bounds.
    FormIsian::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) AturCaption();
}

AnggotaDaftar anggotaAbMasterGolongan() {
    AnggotaDaftar a;
    a.nama = QStringLiteral("AbMasterGolongan");
    a.tabel = QStringLiteral("MasterGolongan");
    a.judul = QStringLiteral("GOLONGAN");
    // The list shows the code, the name and the note; the search and the
    // export take every column.
    a.kolom = {kolomNomor()};
    for (const QString& k : kolomGolongan()) {
        KolomDaftar kolom = kolomTabel(k);
        // Only these three columns have tampil set; kolomNomor stays first.
        kolom.tampil = k == QLatin1String("Kode") || k == QLatin1String("Nama") ||
                       k == QLatin1String("Keterangan");
        a.kolom.push_back(kolom);
    }
    a.hakTambah = QStringLiteral("MasterGolonganA");
    a.hakUbah = QStringLiteral("MasterGolonganB");
    a.hakHapus = QStringLiteral("MasterGolonganC");
    a.layarImport = QStringLiteral("AbMASTERGOLONGANImport");
    a.namaHTML = QStringLiteral("MasterGolongan");
    a.buatIsian = [](FormDaftar* daftar, QWidget* pemilik) -> FormIsian* {
        return new AbMasterGolonganInput(daftar, pemilik);
    };
    return a;
}

FormDaftar* BuatAbMasterGolongan(QWidget* induk) {
    return new FormDaftar(anggotaAbMasterGolongan(), induk);
}

}  // namespace vandrel::masters
