/*
 * Adds or edits one row of a list screen's table. The form builds one caption and one box per
 * described box (a line, a choice box or a multi-line memo), plus the code buttons "Auto" and "-",
 * "Simpan" and "Keluar". The layout and the save button are set only by bukaTambah or bukaUbah, so
 * one of them runs before the form is used. A save gathers every box's text into a
 * PermintaanSimpan and saves it through simpanBarisDaftar behind the wait window. A failure is
 * reported by its status; on success the owning FormDaftar shows the success label, puts the saved
 * row in its list, and the form closes.
 */
#include "masters/families/formisian.h"

#include "controls/widgets/glossbutton.h"
#include "controls/layar/jendelatunggu.h"
#include "controls/layar/kitlayar.h"
#include "core/angka.h"
#include "core/fileteks.h"
#include "core/format.h"
#include "masters/families/datadaftar.h"
#include "masters/families/formdaftar.h"
#include "masters/families/inti.h"
#include "masters/families/kotakpilihan.h"
#include "platform/pesan.h"

#include <cerrno>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>

namespace vandrel::masters {

namespace {

// Heights of the boxes in the default layout, in twips.
int tinggiKotak(JenisKotak j) {
    // Choice boxes are 360 twips high and multi-line boxes 630; line boxes, and any kind not
    // listed, fall through to 315.
    switch (j) {
    case JenisKotak::Pilihan: return 360;
    case JenisKotak::BanyakBaris: return 630;  // two lines
    case JenisKotak::Baris: break;
    }
    return 315;
}

// Lowercases the caption, then uppercases each letter that opens the text or follows whitespace:
// "DATA PELANGGAN" becomes "Data Pelanggan". Any other non-space character clears the flag, so
// "a-b" gives "A-b".
QString hurufJudul(const QString& judul) {
    QString s = judul.toLower();
    bool awal = true;
    for (QChar& c : s) {
        if (c.isLetter() && awal) c = c.toUpper();
        awal = c.isSpace();
    }
    return s;
}

// A message with one OK button and an optional icon.
void pesan(const QString& teks, PesanIkon ikon = PesanIkon::None) {
    Pesan::tampil(teks, PesanTombol::Ok, QString(), ikon);
}

// A box of several lines that holds at most `maks` characters: typing at
// the limit adds nothing, and a paste takes what still fits (a huge paste
// never reaches the box whole).
class KotakMemo : public QPlainTextEdit {
public:
    KotakMemo(int maks, QWidget* induk) : QPlainTextEdit(induk), maks_(maks) {}
    int maks() const { return maks_; }
    // Lines break between words; a text with a word of thousands of
    // characters breaks anywhere instead, which lays it out in a blink
    // where looking for word ends takes half a second.
    void aturBungkus(const QString& t) {
        // Finds the longest run of non-space characters; only a run over 1000 switches the box to
        // breaking anywhere.
        int run = 0, terpanjang = 0;
        for (QChar c : t) {
            run = c.isSpace() ? 0 : run + 1;
            terpanjang = std::max(terpanjang, run);
        }
        setWordWrapMode(terpanjang > 1000 ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

protected:
    // The characters still allowed: the limit minus the current length, plus the selection that
    // the insert replaces. characterCount includes the final paragraph separator, hence the -1.
    // Example: maks 10, text "abcdefgh" (characterCount 9) with "cd" selected gives 10 - 8 + 2 =
    // 4.
    int ruang() const {
        return maks_ - (document()->characterCount() - 1) + static_cast<int>(textCursor().selectedText().size());
    }
    void insertFromMimeData(const QMimeData* m) override {
        if (!m->hasText()) return;
        QString t = m->text();
        // max(0, …) keeps the cut at zero when the box already holds more than the limit and
        // ruang() is negative.
        if (t.size() > ruang()) t.truncate(std::max(0, ruang()));
        // A paste over 1000 characters checks the wrap mode again on the text as it will be,
        // before the insert lays it out.
        if (t.size() > 1000) aturBungkus(toPlainText() + t);
        textCursor().insertText(t);
        ensureCursorVisible();
    }
    void keyPressEvent(QKeyEvent* e) override {
        const QString t = e->text();
        // Only keys that add text count: a printable character, Return or Enter. Ctrl combinations
        // and deleting keys always pass, even at the limit.
        const bool menambah = !t.isEmpty() && (t[0].isPrint() || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
        if (menambah && !(e->modifiers() & Qt::ControlModifier) && ruang() < t.size()) return;
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    int maks_;
};

}  // namespace

FormIsian::FormIsian(AnggotaIsian anggota, FormDaftar* daftar, QWidget* pemilik)
    : QWidget(pemilik, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      a_(std::move(anggota)),
      daftar_(daftar) {
    // Closing the form deletes it, so holders keep it in a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Named after the list's member (for example "…Input"); without a list the name is empty.
    setObjectName(daftar ? daftar->anggota().nama + QStringLiteral("Input") : QString());
    // Load: caption, theme colour, button faces, a fresh connection.
    setWindowTitle(hurufJudul(a_.judul));
    const QColor tema = warnaTema();
    AturLatar(this, tema);

    for (const KotakIsian& k : a_.kotak) {
        Kotak x;
        x.label = new QLabel(k.label, this);
        // The caption is named "Lbl" plus the box name without its first three characters:
        // "TxtNama" gives "LblNama".
        x.label->setObjectName(QStringLiteral("Lbl") + k.kotak.mid(3));
        x.label->setTextFormat(Qt::PlainText);
        switch (k.jenis) {
        case JenisKotak::Baris: x.widget = x.baris = new QLineEdit(this); break;
        case JenisKotak::Pilihan:
            x.widget = x.pilihan = new KotakPilihan(this);
            // The choice box's own line edit serves as its line, so kotak(), kotakKolom() and
            // teks() treat it like a line box.
            x.baris = x.pilihan->lineEdit();
            break;
        case JenisKotak::BanyakBaris:
            // Only a positive panjangMaks gets a KotakMemo that enforces the limit; otherwise the
            // box is a plain QPlainTextEdit with no limit.
            x.widget = x.banyak = k.panjangMaks > 0 ? new KotakMemo(k.panjangMaks, this) : new QPlainTextEdit(this);
            // Tab moves on to the next box; Enter starts a new line.
            x.banyak->setTabChangesFocus(true);
            break;
        }
        x.widget->setObjectName(k.kotak);
        kotak_.push_back(x);
    }
    auto tombol = [this](const QString& nama, const QString& teks) {
        return BuatTombol(this, nama, teks);
    };
    CmdAutoPlus = tombol(QStringLiteral("CmdAutoPlus"), QStringLiteral("Auto"));
    CmdAutoMin = tombol(QStringLiteral("CmdAutoMin"), QStringLiteral("-"));
    CmdSimpan = tombol(QStringLiteral("CmdSimpan"), QStringLiteral("Simpan"));
    CmdSimpanEdit = tombol(QStringLiteral("CmdSimpanEdit"), QStringLiteral("Simpan"));
    CmdKeluar = tombol(QStringLiteral("CmdKeluar"), QStringLiteral("Keluar"));
    const Warna w = dariQColor(tema);
    for (GlossButton* b : {CmdSimpan, CmdSimpanEdit, CmdKeluar, CmdAutoPlus, CmdAutoMin})
        b->setColorButtonUp(w);
    // Only one save button is shown at a time; bukaTambah and bukaUbah swap them, and both share
    // one geometry.
    CmdSimpanEdit->hide();
    // Tab runs through the boxes, then to the save button and "Keluar"; the
    // code buttons come last.
    QWidget* sebelum = kotak_.empty() ? nullptr : kotak_.back().widget;
    // Chains the tab order from the last box through the buttons in this order.
    for (QWidget* w : std::initializer_list<QWidget*>{CmdSimpan, CmdSimpanEdit, CmdKeluar,
                                                       CmdAutoPlus, CmdAutoMin}) {
        if (sebelum) setTabOrder(sebelum, w);
        sebelum = w;
    }

    connect(CmdAutoPlus, &GlossButton::Click, this, [this] { AutoPlus(); });
    connect(CmdAutoMin, &GlossButton::Click, this, [this] { AutoMin(); });
    connect(CmdSimpan, &GlossButton::Click, this, [this] { Simpan(); });
    connect(CmdSimpanEdit, &GlossButton::Click, this, [this] { SimpanEdit(); });
    connect(CmdKeluar, &GlossButton::Click, this, [this] { close(); });
    // Set up only when some box edits the key column.
    if (QLineEdit* kode = kotakKolom(a_.kolomKunci)) {
        // Every change of the code box keeps its first three characters as
        // the prefix of the automatic code.
        connect(kode, &QLineEdit::textChanged, this, [this](const QString& t) {
            // The prefix is stored only when the member names a counter; a failed store is logged
            // with errno's reason and does not stop typing.
            if (!a_.kunciCounter.isEmpty() && !SimpanIni(a_.kunciCounter, t.left(3)))
                qWarning("Awalan kode otomatis tidak dapat disimpan ke %s: %s", qUtf8Printable(a_.kunciCounter),
                         qUtf8Printable(AlasanFileGagal(errno)));
        });
    }
    koneksi();
}

FormIsian::~FormIsian() = default;

// Each row moves y down by jarak plus the box's height beyond 315. Example: jarak 420 and a
// multi-line box gives 420 + 315 = 735. The buttons sit 120 below the last row, and the form is
// fixed at kiriKotak + lebarKotak + 1400 wide and y + 375 + 360 high.
void FormIsian::tataLetak() {
    // One row per box: caption at 120, box at kiriKotak; "Auto" and "-"
    // beside the code box; the buttons under the last row.
    int y = 240;
    const TataIsian& t = a_.tata;
    const int kiriKotak = t.kiriKotak, lebarKotak = t.lebarKotak, tinggi = 315;
    for (std::size_t i = 0; i < kotak_.size(); ++i) {
        const int h = tinggiKotak(a_.kotak[i].jenis);
        kotak_[i].label->setGeometry(px(120), px(y), px(t.lebarLabel), px(tinggi));
        kotak_[i].widget->setGeometry(px(kiriKotak), px(y), px(lebarKotak), px(h));
        // "Auto" and "-" go beside the box of the key column only.
        if (a_.kotak[i].kolom == a_.kolomKunci) {
            CmdAutoPlus->setGeometry(px(kiriKotak + lebarKotak + 60), px(y), px(735), px(tinggi));
            CmdAutoMin->setGeometry(px(kiriKotak + lebarKotak + 855), px(y), px(375), px(tinggi));
        }
        y += t.jarak + (h - tinggi);
    }
    y += 120;
    CmdSimpan->setGeometry(px(kiriKotak), px(y), px(1095), px(375));
    CmdSimpanEdit->setGeometry(CmdSimpan->geometry());
    CmdKeluar->setGeometry(px(kiriKotak + 1215), px(y), px(1095), px(375));
    setFixedSize(px(kiriKotak + lebarKotak + 1400), px(y + 375 + 360));
}

// Add mode: there is no original key, so the save inserts a row and the list is told the old key
// is empty.
void FormIsian::bukaTambah() {
    ubah_ = false;
    kunciAsal_.clear();
    CmdSimpan->show();
    CmdSimpanEdit->hide();
    tataLetak();
}

// Edit mode: kunciAsal_ is the row's key at opening. The save finds the row by it, and the list
// uses it to select the row under its new key.
void FormIsian::bukaUbah(const QString& kunci) {
    ubah_ = true;
    kunciAsal_ = kunci;
    CmdSimpan->hide();
    CmdSimpanEdit->show();
    tataLetak();
}

// When a multi-line box still shows exactly what setTeks put there, the full stored text is
// returned instead of the shortened one shown. An untouched long value is then not cut by the
// save.
QString FormIsian::Kotak::teks() const {
    if (!banyak) return baris->text();
    const QString t = banyak->toPlainText();
    return t == tampilDiberi ? diberi : t;
}

void FormIsian::Kotak::setTeks(const QString& t) const {
    if (!banyak) {
        baris->setText(t);
        return;
    }
    // A longer stored text is shown as far as the box holds.
    auto* memo = dynamic_cast<KotakMemo*>(banyak);
    const int maks = memo ? memo->maks() : -1;
    terpotong = maks >= 0 && t.size() > maks;
    const QString tampil = terpotong ? t.left(maks) : t;
    if (memo) memo->aturBungkus(tampil);
    banyak->setPlainText(tampil);
    diberi = t;
    // Read back from the box itself, so the comparison in teks() matches exactly what the box
    // returns while it is untouched.
    tampilDiberi = banyak->toPlainText();
}

// False only for a multi-line box that shows a cut text and whose document is not marked modified.
bool FormIsian::Kotak::tulisTeks() const {
    return !(banyak && terpotong && !banyak->document()->isModified());
}

// kotak_ is filled in the same order as a_.kotak, so the index of a description is the index of
// its box. The first match wins.
const FormIsian::Kotak* FormIsian::cari(const QString& namaKotak) const {
    for (std::size_t i = 0; i < a_.kotak.size(); ++i)
        if (a_.kotak[i].kotak == namaKotak) return &kotak_[i];
    return nullptr;
}

const FormIsian::Kotak* FormIsian::cariKolom(const QString& kolom) const {
    for (std::size_t i = 0; i < a_.kotak.size(); ++i)
        if (a_.kotak[i].kolom == kolom) return &kotak_[i];
    return nullptr;
}

QLineEdit* FormIsian::kotak(const QString& namaKotak) const {
    const Kotak* k = cari(namaKotak);
    return k ? k->baris : nullptr;
}

QLineEdit* FormIsian::kotakKolom(const QString& kolom) const {
    const Kotak* k = cariKolom(kolom);
    return k ? k->baris : nullptr;
}

QWidget* FormIsian::widgetKotak(const QString& namaKotak) const {
    const Kotak* k = cari(namaKotak);
    return k ? k->widget : nullptr;
}

KotakPilihan* FormIsian::pilihan(const QString& namaKotak) const {
    const Kotak* k = cari(namaKotak);
    return k ? k->pilihan : nullptr;
}

QPlainTextEdit* FormIsian::banyakBaris(const QString& namaKotak) const {
    const Kotak* k = cari(namaKotak);
    return k ? k->banyak : nullptr;
}

QLabel* FormIsian::label(const QString& namaKotak) const {
    const Kotak* k = cari(namaKotak);
    return k ? k->label : nullptr;
}

QStringList FormIsian::kolomKotak() const {
    QStringList k;
    for (const KotakIsian& x : a_.kotak) k << x.kolom;
    return k;
}

QString FormIsian::teks(const QString& kolom) const {
    const Kotak* k = cariKolom(kolom);
    return k ? k->teks() : QString();
}

void FormIsian::setTeks(const QString& kolom, const QString& teks) {
    if (const Kotak* k = cariKolom(kolom)) k->setTeks(teks);
}

// Reads the text by the number rule and returns it with thousands separators.
QString FormIsian::Uang(const QString& strSumber) { return FormatRibuan(bacaAngka(strSumber)); }

void FormIsian::AutoPlus() { autoKode(true); }
void FormIsian::AutoMin() { autoKode(false); }

// Does nothing without a key box or a counter name.
void FormIsian::autoKode(bool plus) {
    QLineEdit* kode = kotakKolom(a_.kolomKunci);
    if (!kode || a_.kunciCounter.isEmpty()) return;
    // The prefix is read before the counter moves.
    const QString prefix = BacaIni(a_.kunciCounter);
    // An empty number means the counter could not be read or moved; the code box stays as it is.
    const QString n = plus ? tambahNomorUrut(a_.kunciCounter) : kurangiNomorUrut(a_.kunciCounter);
    if (n.isEmpty()) {
        pesan(QStringLiteral("Nomor urut tidak dapat diambil dari database."),
              PesanIkon::Exclamation);
        return;
    }
    kode->setText(susunKode(prefix, n));
}

bool FormIsian::Simpan() { return simpanBaris(false); }
bool FormIsian::SimpanEdit() { return simpanBaris(true); }

// Each box gives its column, text, limit and number flag. It is written only when its description
// allows and tulisTeks() agrees.
bool FormIsian::simpanBaris(bool ubah) {
    PermintaanSimpan p;
    p.tabel = a_.tabel;
    p.kolomKunci = a_.kolomKunci;
    p.ubah = ubah;
    p.kunciAsal = kunciAsal_;
    for (std::size_t i = 0; i < a_.kotak.size(); ++i) {
        const KotakIsian& k = a_.kotak[i];
        IsianKolom isian{k.kolom, kotak_[i].teks(), k.panjangMaks, k.tulis && kotak_[i].tulisTeks()};
        isian.angka = k.angka;
        p.isian.push_back(isian);
    }
    // The required boxes by their columns, in the order they are tested.
    for (const WajibIsian& w : a_.wajib)
        for (const KotakIsian& k : a_.kotak)
            if (k.kotak == w.kotak) p.wajib << k.kolom;
    lengkapiPermintaan(p);

    // Tried again behind a wait window while another copy keeps the file.
    HasilSimpanBaris h;
    (void)SimpanMenunggu(this, [&] {
        h = simpanBarisDaftar(*conn(), p);
        return h.status == StatusSimpanBaris::Tersimpan;
    });
    auto fokus = [this](const QString& kolom) {
        if (const Kotak* k = cariKolom(kolom)) k->widget->setFocus();
    };
    switch (h.status) {
    case StatusSimpanBaris::Tersimpan: break;
    // The first required entry whose box edits the reported column gives its message and takes the
    // focus. When none matches, the save fails with no message.
    case StatusSimpanBaris::Kosong:
        for (const WajibIsian& w : a_.wajib) {
            const Kotak* k = cari(w.kotak);
            if (k && k == cariKolom(h.kolom)) {
                pesan(w.pesan);
                k->widget->setFocus();
                break;
            }
        }
        return false;
    case StatusSimpanBaris::TerlaluPanjang:
        pesan(QStringLiteral("Isian ") + h.kolom + QStringLiteral(" terlalu panjang (paling banyak ") +
                  QString::number(h.panjangMaks) + QStringLiteral(" karakter)."),
              PesanIkon::Exclamation);
        fokus(h.kolom);
        return false;
    case StatusSimpanBaris::BukanAngka:
        pesan(QStringLiteral("Isian ") + h.kolom +
                  QStringLiteral(" harus berupa angka, misalnya 1500 atau 12.5 (titik sebagai tanda desimal)."),
              PesanIkon::Exclamation);
        fokus(h.kolom);
        return false;
    case StatusSimpanBaris::KodeDipakai:
        pesan(QStringLiteral("Kode ") + teks(a_.kolomKunci) +
                  QStringLiteral(" sudah dipakai. Gunakan kode yang lain."),
              PesanIkon::Exclamation);
        fokus(a_.kolomKunci);
        return false;
    // The edited row is gone, so the form stays open with its texts.
    case StatusSimpanBaris::BarisHilang:
        pesan(QStringLiteral("Data tidak tersimpan.\r\nData dengan kode ") + kunciAsal_ +
                  QStringLiteral(" tidak ditemukan lagi (mungkin telah dihapus)."),
              PesanIkon::Exclamation);
        return false;
    case StatusSimpanBaris::Gagal:
        pesan(QStringLiteral("Data tidak tersimpan.\r\n") + h.alasan, PesanIkon::Exclamation);
        return false;
    }

    // On success the list is told the old key (empty for an add) and the new rowid before the form
    // closes and is deleted.
    if (daftar_) {
        daftar_->tampilInformasi(ubah ? QStringLiteral("Sukses update data")
                                      : QStringLiteral("Sukses tambah data"));
        daftar_->perbaruiBaris(ubah ? kunciAsal_ : QString(), h.rowid);
    }
    close();
    return true;
}

// Whenever this form becomes the active window, the list's success label is hidden.
void FormIsian::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && daftar_)
        daftar_->sembunyikanInformasi();
}

}  // namespace vandrel::masters
