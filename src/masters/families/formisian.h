#pragma once
// FormIsian: the entry form that a list screen (FormDaftar) opens to add one
// row or to change one. Every entry form is a FormIsian configured by a
// description of its member, `AnggotaIsian`; members with more than a column
// of boxes lay out their own controls and add their own reactions.
//
// The member description (values of the region form in brackets):
//
//   tabel         the table written ["MasterWilayah"]
//   judul         the upper-case title word; the caption is its proper case
//                 ["WILAYAH" -> "Wilayah"]
//   kunciCounter  names the prefix file in "ini" and the counter row in
//                 Pengaturan of the automatic code ["MasterWilayahKode"]
//   kolomKunci    the key column; its box is the code box [Kode]
//   kotak         boxes in tab order: box name, column, caption, whether a
//                 save writes the column, the kind of box (a line, an
//                 editable drop-down, several lines) and the most characters
//                 its column takes (250 for Text(250), none for Memo)
//                 [TxtKode/Kode/"Kode", TxtNama/Nama/"Nama"; lines of 250]
//   wajib         required boxes in the order they are tested, each with its
//                 message ["TxtKode" "Isikan Kode", "TxtNama" "Isikan Nama"]
//   tata          where the default layout puts captions and boxes
//
// Behaviour shared by every member:
//   - the form is owned by the main window and blocks it while open
//     (window modality); closing it in any way unblocks it;
//   - becoming active hides the list's success label;
//   - every change of the code box keeps its first three characters as the
//     prefix of the automatic code; "Auto" / "-" step the counter and put
//     prefix + the counter padded to four digits into the code box;
//   - "Simpan" hands the boxes to simpanBarisDaftar (datadaftar.h), which
//     tests the required boxes in order ("Isikan …", focus, stop),
//     refuses a text longer than its column takes, a box of a number
//     holding a text that is not one (angka.h), a code already used by
//     another row and (in edit mode) a row that is gone, each with a clear
//     message and the form left open as typed; a written row shows
//     "Sukses tambah data" / "Sukses update data" on the list, updates the
//     list (FormDaftar::perbaruiBaris) and closes the form.
#include "core/skema.h"
#include "platform/bukukerja.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vandrel {
class GlossButton;
}

namespace vandrel::masters {

class FormDaftar;
class KotakPilihan;
struct PermintaanSimpan;

enum class JenisKotak {
    Baris,        // a one-line text box
    Pilihan,      // a drop-down box whose text can also be typed (KotakPilihan)
    BanyakBaris,  // a text box of several lines; line breaks are kept
};

struct KotakIsian {
    static constexpr int kTeks = kPanjangTeks;  // a Text(250) column
    // A Memo column: as much as the import takes for a cell.
    static constexpr int kMemo = bukukerja::kKarakterSelMaks;

    QString kotak;   // "TxtKode"
    QString kolom;   // "Kode"
    QString label;   // "Kode"
    bool tulis = true;
    JenisKotak jenis = JenisKotak::Baris;
    int panjangMaks = kTeks;  // most characters a save takes (and a box of several lines holds)
    bool angka = false;       // an amount or a meter position: a save takes a number or a blank
};

struct WajibIsian {
    QString kotak;
    QString pesan;
};

// The default layout, in twips: one row per box, the caption at 120 and the
// box at `kiriKotak`; rows start `jarak` apart, and a box taller than a line
// (a drop-down, several lines) moves the rows below it down by the extra.
struct TataIsian {
    int lebarLabel = 1150;
    int kiriKotak = 1320;
    int lebarKotak = 3000;
    int jarak = 480;
};

struct AnggotaIsian {
    QString tabel;
    QString judul;
    QString kunciCounter;
    QString kolomKunci = QStringLiteral("Kode");
    std::vector<KotakIsian> kotak;
    std::vector<WajibIsian> wajib;
    TataIsian tata;
};

class FormIsian : public QWidget {
    Q_OBJECT
public:
    // `daftar`: the list screen it works for; `pemilik`: the window it
    // belongs to and blocks (the main window).
    FormIsian(AnggotaIsian anggota, FormDaftar* daftar, QWidget* pemilik);
    ~FormIsian() override;

    const AnggotaIsian& anggota() const { return a_; }

    // Add mode: "Simpan" adds a row.
    void bukaTambah();
    // Edit mode: "Simpan" writes into the row whose key is `kunci`.
    void bukaUbah(const QString& kunci);
    bool modeUbah() const { return ubah_; }
    QString kunciAsal() const { return kunciAsal_; }

    // Boxes by box name ("TxtKode") or by column ("Kode"); nullptr when none.
    // kotak(): the text line of a line box or of a drop-down box (nullptr
    // for a box of several lines); widgetKotak(): the box as it sits on the
    // form, whatever its kind; pilihan() and banyakBaris(): the box of that
    // kind.
    QLineEdit* kotak(const QString& namaKotak) const;
    QLineEdit* kotakKolom(const QString& kolom) const;
    QWidget* widgetKotak(const QString& namaKotak) const;
    KotakPilihan* pilihan(const QString& namaKotak) const;
    QPlainTextEdit* banyakBaris(const QString& namaKotak) const;
    QLabel* label(const QString& namaKotak) const;
    QStringList kolomKotak() const;
    // The text of the box of a column, of any kind.
    QString teks(const QString& kolom) const;
    void setTeks(const QString& kolom, const QString& teks);

    // "Auto" and "-".
    void AutoPlus();
    void AutoMin();
    // The two saves; true when the row was written (the form then closes).
    bool Simpan();
    bool SimpanEdit();

    // The amount text of an echo label: the leading number of the text,
    // whole, grouped with ",": "1234567" gives "1,234,567".
    static QString Uang(const QString& strSumber);

    GlossButton* CmdSimpan = nullptr;
    GlossButton* CmdSimpanEdit = nullptr;
    GlossButton* CmdKeluar = nullptr;
    GlossButton* CmdAutoPlus = nullptr;
    GlossButton* CmdAutoMin = nullptr;

protected:
    // Places the controls; the default puts one caption and box per row
    // (TataIsian) with "Auto" and "-" beside the code box and the buttons
    // below. Members with their own design override it (positions in twips,
    // see px()).
    virtual void tataLetak();
    // What a member saves beyond its text boxes (e.g. dates): added to the
    // request before it is written.
    virtual void lengkapiPermintaan(PermintaanSimpan& /*p*/) const {}
    void changeEvent(QEvent* e) override;

    FormDaftar* daftar() const { return daftar_; }

private:
    // One box of the form: its caption and the widget of its kind.
    struct Kotak {
        QLabel* label = nullptr;
        QWidget* widget = nullptr;         // what is placed and focused
        QLineEdit* baris = nullptr;        // line and drop-down boxes
        KotakPilihan* pilihan = nullptr;   // drop-down boxes
        QPlainTextEdit* banyak = nullptr;  // boxes of several lines
        // A box of several lines shows its text with its line breaks made
        // plain ("\r\n" becomes one break); while the user has changed
        // nothing, teks() gives back exactly the text it was given.
        mutable QString diberi, tampilDiberi;
        // A stored text longer than the box holds was shown cut: an
        // unchanged box then leaves the stored text as it is.
        mutable bool terpotong = false;
        bool tulisTeks() const;
        QString teks() const;
        void setTeks(const QString& t) const;
    };

    [[nodiscard]] bool simpanBaris(bool ubah);
    void autoKode(bool plus);
    const Kotak* cari(const QString& namaKotak) const;
    const Kotak* cariKolom(const QString& kolom) const;

    AnggotaIsian a_;
    QPointer<FormDaftar> daftar_;
    std::vector<Kotak> kotak_;
    bool ubah_ = false;
    QString kunciAsal_;
};

}  // namespace vandrel::masters
