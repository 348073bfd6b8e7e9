/*
 * Builds the picker window, reads the rows of the member's table into a ModelBaris and hands the
 * selected code to the target. A read is always started through mulaiBaca, which stores the
 * keyword in kata_ and runs bacaDaftar through one CobaLagi; bacaDaftar reads kata_ at the moment
 * it runs and calls isi, which builds the SQL and swaps the model's rows in only after the whole
 * read succeeds. buka() calls koneksi() before the first read. The event filter serves two roles:
 * it handles keys for the picker's own controls and refuses Close on a blocked target; closeEvent
 * cancels any waiting read and releases the target.
 */
#include "masters/families/formpilihpelanggan.h"

#include "controls/widgets/glossbutton.h"
#include "controls/layar/cobalagi.h"
#include "controls/layar/kitlayar.h"
#include "core/angka.h"
#include "core/global.h"
#include "masters/families/inti.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace vandrel::masters {

namespace {

// The number form of a stored Meter text, without a QString when the text
// is already plain digits.
void tambahAngka(BlokBaris& b, const char* p, int n) {
    // A null pointer becomes an empty cell without any parsing.
    if (!p) {
        b.tambahSel(nullptr, 0);
        return;
    }
    // Only 1 to 15 digits, with no leading zero unless it is the single digit, are copied as
    // bytes: "1234" goes straight in, while "0042" or "12.5" go through bacaAngka and tulisAngka.
    bool polos = n > 0 && n <= 15 && (n == 1 || p[0] != '0');
    for (int i = 0; polos && i < n; ++i) polos = p[i] >= '0' && p[i] <= '9';
    if (polos) b.tambahSel(p, n);
    else b.tambahSel(tulisAngka(bacaAngka(QString::fromUtf8(p, n))));
}

// Only ASCII spaces are removed, by moving two offsets instead of copying: "  ab " gives offset 2,
// length 2. Tabs stay.
void tambahTrim(BlokBaris& b, const char* p, int n) {
    if (!p) {
        b.tambahSel(nullptr, 0);
        return;
    }
    int awal = 0, akhir = n;
    while (awal < akhir && p[awal] == ' ') ++awal;
    while (akhir > awal && p[akhir - 1] == ' ') --akhir;
    b.tambahSel(p + awal, akhir - awal);
}

// Both the main Return key and the keypad Enter count.
bool tombolEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

}  // namespace

AnggotaPilih AnggotaPilihBaku() {
    AnggotaPilih a;
    a.nama = QStringLiteral("CcMeterInputAddPelanggan");
    a.kolom = {{QStringLiteral("Kode"), 1800, QStringLiteral("Kode"), BentukSel::Trim},
               {QStringLiteral("Nama"), 3000, QStringLiteral("Nama"), BentukSel::Trim},
               {QStringLiteral("Alamat"), 3500, QStringLiteral("Alamat"), BentukSel::Trim},
               {QStringLiteral("Wilayah"), 1000, QStringLiteral("Wilayah"), BentukSel::Apa},
               {QStringLiteral("Gol."), 1500, QStringLiteral("Golongan"), BentukSel::Apa},
               {QStringLiteral("Meter"), 1500, QStringLiteral("Meter"), BentukSel::Angka}};
    a.kolomCari = {QStringLiteral("Kode"), QStringLiteral("Nama"), QStringLiteral("Alamat"),
                   QStringLiteral("Golongan")};
    return a;
}

QString BersihkanKataCari(const QString& teks) {
    QString s = teks;
    for (QChar c : {u'\'', u'[', u']', u'\\', u';', u',', u'.', u'/'}) s.remove(c);
    return s;
}

// Qt::Dialog with target.layar as parent makes the picker a separate window owned by the target.
FormPilihPelanggan::FormPilihPelanggan(AnggotaPilih anggota, TargetPilih target)
    : QWidget(target.layar, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      a_(std::move(anggota)),
      t_(std::move(target)) {
    setObjectName(a_.nama);
    // Every close deletes the picker, so the pointer buka() returns must not be used after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(a_.judul);
    JagaJudulKosong(this);
    AturLatar(this, a_.warnaTema ? warnaTema() : QColor(255, 255, 255));
    setFixedSize(px(13200), px(5710));

    model = new ModelBaris(this);
    QFont fl(QStringLiteral("MS Sans Serif"));
    fl.setPointSizeF(10);
    LV1 = BuatDaftarBaris(this, model, fl, 20);
    LV1->setShowGrid(false);
    LV1->setGeometry(px(120), px(120), px(12855), px(4935));

    Label2 = new QLabel(QStringLiteral("Masukkan kata kunci pencarian lalu tekan [ENTER]"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    QFont f8(QStringLiteral("MS Sans Serif"));
    f8.setPointSizeF(7.5);
    Label2->setFont(f8);
    Label2->setGeometry(px(120), px(5280), px(3975), px(255));

    TxtCari = new QLineEdit(this);
    TxtCari->setObjectName(QStringLiteral("TxtCari"));
    QFont fc(QStringLiteral("MS Sans Serif"));
    fc.setPointSizeF(12);
    TxtCari->setFont(fc);
    TxtCari->setStyleSheet(QStringLiteral("background: white;"));
    TxtCari->setGeometry(px(4080), px(5160), px(4815), px(420));
    // Without a labelCari the box keeps its full width from 4080 to 8895 twips; with one, it
    // starts at 4620 and still ends at 8895.
    if (!a_.labelCari.isEmpty()) {
        // The caption takes the left end of the box's place; the box keeps
        // its right edge and the hint stays whole.
        LblCari = new QLabel(a_.labelCari, this);
        LblCari->setObjectName(QStringLiteral("LblCari"));
        LblCari->setTextFormat(Qt::PlainText);
        LblCari->setFont(f8);
        LblCari->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LblCari->setGeometry(px(4080), px(5160), px(480), px(420));
        TxtCari->setGeometry(px(4620), px(5160), px(4275), px(420));
    }

    CmdPilih = BuatTombol(this, QStringLiteral("CmdPilih"), QStringLiteral("&Pilih, Enter Atau Dobel Klik"));
    CmdPilih->setGeometry(px(9120), px(5160), px(2415), px(375));
    CmdKeluar = BuatTombol(this, QStringLiteral("CmdKeluar"), QStringLiteral("Keluar (Esc)"));
    CmdKeluar->setGeometry(px(11760), px(5160), px(1215), px(375));
    if (a_.warnaTema)
        for (GlossButton* b : {CmdPilih, CmdKeluar}) b->setColorButtonUp(WarnaTemaAktif());

    setTabOrder(TxtCari, CmdPilih);
    setTabOrder(CmdPilih, CmdKeluar);
    setTabOrder(CmdKeluar, LV1);

    connect(CmdPilih, &GlossButton::Click, this, [this] { Pilih(); });
    connect(CmdKeluar, &GlossButton::Click, this, [this] { close(); });
    connect(LV1, &QAbstractItemView::doubleClicked, this, [this] { Pilih(); });
    // Key preview: the window sees every key before the focused control.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(LV1), static_cast<QWidget*>(TxtCari),
                       static_cast<QWidget*>(CmdPilih), static_cast<QWidget*>(CmdKeluar)})
        w->installEventFilter(this);
    // Runs after the model exists, because it sets the model's headers and the view's column
    // widths.
    Header();
}

FormPilihPelanggan::~FormPilihPelanggan() = default;

FormPilihPelanggan* FormPilihPelanggan::buka(AnggotaPilih anggota, TargetPilih target) {
    return buka(new FormPilihPelanggan(std::move(anggota), std::move(target)));
}

FormPilihPelanggan* FormPilihPelanggan::buka(FormPilihPelanggan* f) {
    koneksi();
    f->IsiLV1();
    // Blocking needs both the member's flag and a live target; otherwise the picker is only
    // centred over its owner and shown in front.
    if (f->a_.blokirTarget && f->t_.layar) {
        // Centred over the target, the target alone disabled until the
        // picker goes (the main window and its ribbon stay usable); and the
        // target refuses to close meanwhile.
        f->t_.layar->installEventFilter(f);
        // Set before BukaMilik so that a close of the target is refused from the moment it is
        // blocked.
        f->terblokir_ = true;
        BukaMilik(f, f->t_.layar, CaraBlokir::Pembuka);
    } else {
        TengahkanDiAtasPemilik(f);
        TampilDiDepan(f);
    }
    f->TxtCari->setFocus();
    return f;
}

void FormPilihPelanggan::Header() {
    QStringList judul{QStringLiteral("NO")};
    for (const KolomPilih& k : a_.kolom) judul << k.judul;
    model->setJudul(judul, true);
    // Column 0 holds the row number given by mulaiBaris and is hidden, so the member's widths
    // apply from column 1.
    LV1->setColumnHidden(0, true);
    for (int i = 0; i < static_cast<int>(a_.kolom.size()); ++i)
        LV1->setColumnWidth(i + 1, px(a_.kolom[static_cast<std::size_t>(i)].lebar));
}

void FormPilihPelanggan::IsiLV1() { mulaiBaca(std::nullopt); }

// A text that is empty after cleaning still adds the WHERE clause, and '%' || '' || '%' then
// matches every row.
void FormPilihPelanggan::LakukanPencarian() { mulaiBaca(BersihkanKataCari(TxtCari->text())); }

void FormPilihPelanggan::mulaiBaca(std::optional<QString> kata) {
    // The newest read asked for replaces one that still waits.
    kata_ = std::move(kata);
    // The reader is made once and reused; a later request only replaces kata_, so a waiting retry
    // reads the newest keyword.
    if (!baca_) baca_ = new CobaLagi([this] { return bacaDaftar(); }, this);
    (void)baca_->mulai();
}

bool FormPilihPelanggan::membaca() const { return baca_ && baca_->menunggu(); }

bool FormPilihPelanggan::bacaDaftar() {
    const bool ok = isi(kata_ ? &*kata_ : nullptr);
    // While it is tried again the rows shown stay and the focus stays put.
    if (!ok && CobaLagi::diulang()) return false;
    // Only a search moves the focus; the initial load (no keyword) leaves it where changeEvent and
    // buka put it.
    if (kata_) {
        if (model->rowCount() > 0) LV1->setFocus();
        else TxtCari->setFocus();
    }
    return ok;
}

bool FormPilihPelanggan::isi(const QString* kata) {
    QStringList kolom, cari;
    for (const KolomPilih& k : a_.kolom) kolom << db::kutipNama(k.kolom);
    // ifnull keeps a NULL column from turning the whole joined text NULL, which would hide the row
    // from every search.
    for (const QString& k : a_.kolomCari) cari << QStringLiteral("ifnull(%1,'')").arg(db::kutipNama(k));
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(kolom.join(u','), db::kutipNama(a_.tabel));
    // Example: with kolomCari Kode and Nama, the clause is WHERE ifnull("Kode",'') ||
    // ifnull("Nama",'') LIKE '%' || ? || '%'. Because the columns are joined, a match can span the
    // boundary between two columns.
    if (kata) sql += QStringLiteral(" WHERE %1 LIKE '%' || ? || '%'").arg(cari.join(QStringLiteral(" || ")));
    ModVariableGlobal::SQL = sql;

    db::Stmt st = conn()->prepare(sql);
    if (!st.ok() || (kata && !st.bind(1, *kata))) return false;  // the list stays as it was
    const int n = static_cast<int>(a_.kolom.size());
    // Rows are collected apart from the model, so a failure part way through leaves the list
    // exactly as it was.
    BlokBaris b(n);
    while (st.next()) {
        // Row numbers start at 1 and go into the hidden NO column.
        b.mulaiBaris(b.jumlah() + 1);
        for (int c = 0; c < n; ++c) {
            int len = 0;
            const char* p = st.teksMentah(c, &len);
            switch (a_.kolom[static_cast<std::size_t>(c)].bentuk) {
            case BentukSel::Apa: b.tambahSel(p, len); break;
            case BentukSel::Trim: tambahTrim(b, p, len); break;
            case BentukSel::Angka: tambahAngka(b, p, len); break;
            }
        }
    }
    // A step failure that ended the loop is caught here, before the rows replace the list.
    if (st.failed()) return false;
    model->setBlok(std::move(b));
    if (model->rowCount() > 0) LV1->selectRow(0);
    return true;
}

QString FormPilihPelanggan::kodeTerpilih() const {
    // Column 1 is the first visible column, the code; column 0 is the hidden number.
    const QModelIndexList sel = LV1->selectionModel()->selectedRows();
    if (sel.isEmpty()) return {};
    return model->teks(sel.first().row(), 1);
}

void FormPilihPelanggan::Pilih() {
    const QString kode = kodeTerpilih();
    // Checked separately because kode is also empty when the selected row's code cell is empty.
    const bool adaBaris = !LV1->selectionModel()->selectedRows().isEmpty();
    // The target is enabled both before and after close(), because closeEvent enables diaktifkan,
    // which may be a different window.
    if (t_.layar) t_.layar->setEnabled(true);
    if (t_.kotakKode) {
        t_.kotakKode->setText(QString());
        if (adaBaris) t_.kotakKode->setText(kode);
    }
    // With WA_DeleteOnClose the deletion is deferred to the event loop, so t_ is still usable
    // below.
    close();
    if (t_.layar) {
        t_.layar->setEnabled(true);
        t_.layar->activateWindow();
    }
    if (t_.fokus) t_.fokus->setFocus();
}

void FormPilihPelanggan::lepasTarget() {
    // After the filter is removed and terblokir_ is cleared, the target can close again.
    if (t_.layar) t_.layar->removeEventFilter(this);
    terblokir_ = false;
    QWidget* w = t_.diaktifkan ? t_.diaktifkan.data() : t_.layar.data();
    if (w) w->setEnabled(true);
}

void FormPilihPelanggan::closeEvent(QCloseEvent* e) {
    // Cancelling stops a waiting retry from reading into a window that is going away.
    if (baca_) baca_->batal();  // a closed picker reads nothing more
    lepasTarget();
    QWidget::closeEvent(e);
}

void FormPilihPelanggan::changeEvent(QEvent* e) {
    // Each time the window becomes active the focus goes to the search box.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) TxtCari->setFocus();
    QWidget::changeEvent(e);
}

bool FormPilihPelanggan::tombolJendela(QKeyEvent* k) {
    // The keypad modifier is ignored. satu is true only for Ctrl alone or Alt alone, so Ctrl+Alt+K
    // does nothing.
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    const bool satu = m == Qt::ControlModifier || m == Qt::AltModifier;
    if (k->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (k->key() == Qt::Key_K && satu) {
        close();
        return true;
    }
    // P only moves the focus; eventFilter still passes the press on to the control.
    if (k->key() == Qt::Key_P && satu) {
        LV1->setFocus();
        return true;
    }
    return false;
}

bool FormPilihPelanggan::eventFilter(QObject* o, QEvent* e) {
    // On the target only Close is intercepted, and only while it is blocked; all its other events
    // pass through.
    if (o == t_.layar.data() && o != this) {
        // The blocked target refuses to close.
        if (e->type() == QEvent::Close && terblokir_) {
            e->ignore();
            return true;
        }
        return false;
    }
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // One look per key press: at the focused control (or the window when
    // nothing has the focus), before the control acts.
    QWidget* fokus = focusWidget();
    // The filter is installed on the window and on four controls, so one press can reach several
    // filters as it propagates; only the filter on the focused widget acts on it.
    if (o != (fokus ? static_cast<QObject*>(fokus) : static_cast<QObject*>(this))) return false;
    if (tombolJendela(k)) {
        // Esc, Ctrl+K and Alt+K close the window; the key is not the
        // control's any more.
        if (k->key() != Qt::Key_P) return true;
    }
    // Enter with no modifier (a keypad one aside) searches from the box and picks from the list.
    // On the buttons it passes through to the control.
    if (tombolEnter(k) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (o == TxtCari) {
            LakukanPencarian();
            return true;
        }
        if (o == LV1) {
            Pilih();
            return true;
        }
    }
    return false;
}

}  // namespace vandrel::masters
