#pragma once
// FormPilihPelanggan: the customer picker. A small window that lists the
// customers, narrows the list by a keyword and hands the chosen customer's
// code to the screen that opened it (the target). It does not load the
// customer for the target: it writes the code into the target's code box,
// and the target's own change handler of that box looks the customer up.
//
// Every picker is a FormPilihPelanggan configured by two descriptions:
//
//   AnggotaPilih  what the member is: its object name and caption, the columns of its
//                 list (header, width in twips, the customer column, how the
//                 cell shows it), the columns the search joins, whether the
//                 window takes the theme colour, whether it blocks its target
//                 while open;
//   TargetPilih   where the pick goes: the target window, its code box, the
//                 box that takes the focus after a pick, and the window that
//                 is enabled again when the picker closes (the target when
//                 left empty).
//
// Adding a member: write a function that returns its AnggotaPilih (start
// from AnggotaPilihBaku() and change only what differs), and have the target
// screen open it with
//
//     FormPilihPelanggan::buka(AnggotaSaya(), {this, TxtPelangganKode, TxtBayar});
//
// buka() makes the window owned by the target, blocks the target when the
// member says so, fills the list and shows it. For example:
//   - the payment screen's picker: AnggotaPilihBaku() with nama
//     "CcTagihanBayarPelanggan", target {the payment screen,
//     its TxtPelangganKode, its TxtPembayaran};
//   - the payment record form's search picker: nama "CcPembayaranTagihanCari",
//     judul "MasterPelanggan", columns Kode 1800, Nama, Alamat, GolonganKode
//     (column Golongan), GolonganNama 2500 each, all BentukSel::Apa, search
//     over Kode, Nama, Alamat, Golongan, GolonganNama, warnaTema = true,
//     blokirTarget = true, target {the record form, TxtMasterPelangganKode,
//     TxtMasterPelangganKode}: the record form is disabled while the picker
//     is open and enabled again as it closes. A member that needs more
// (another pick action, say) derives from FormPilihPelanggan and overrides
// the virtual Pilih(); a member whose list reads another table sets `tabel`
// (fixed names only).
//
// Behaviour shared by every member:
//   - load: fresh connection, every customer listed (one reset of a compact
//     model under a QTableView, rows numbered in a hidden first column), the
//     first row selected; the focus goes to the search box whenever the
//     window becomes active;
//   - a read (the load, a search) that meets another copy's lock is tried
//     again from the event loop (CobaLagi): the rows shown stay meanwhile
//     and nothing is said; a new read asked for meanwhile replaces it, and
//     closing the window ends it. A read that fails otherwise (or past the
//     limit) leaves the rows as they were;
//   - search (Enter in the search box): the characters ' [ ] \ ; , . / are
//     removed from the text as typed (blanks kept), and the rows whose joined
//     searched columns (a missing value counts as empty) are LIKE
//     '%' || text || '%' are listed, the text bound as a value; once read,
//     the focus goes to the list when it found something, else back to the
//     box;
//   - pick (the "Pilih" button, Enter or a double click in the list): the
//     target is enabled, its code box emptied and then given the selected
//     row's code (so the target looks the customer up even when it already
//     showed it), the picker closes and the focus goes to the target's next
//     box. Without a selected row the code box stays empty;
//   - keys, wherever the focus is in the picker and without taking the key
//     from the focused control: K with exactly Ctrl or exactly Alt closes it
//     ("Keluar"); P with exactly Ctrl or exactly Alt moves the focus to the
//     list (no pick); Esc with any modifiers closes it;
//   - closing in any way enables the window named in TargetPilih again;
//   - while a blocking picker is open its target is disabled and cannot be
//     closed; nothing else is blocked (the main window, its ribbon and the
//     other screens stay usable); the picker holds the target by a guarded
//     pointer and never touches it after it is gone.
#include "masters/families/modelbaris.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QTableView;

namespace vandrel {
class CobaLagi;
class GlossButton;
}

namespace vandrel::masters {

// How a cell shows its column.
enum class BentukSel {
    Apa,      // as stored
    Trim,     // blanks removed from both ends
    Angka,    // the leading number as plain number text (empty when missing)
};

struct KolomPilih {
    QString judul;   // "Kode"
    int lebar = 0;   // twips
    QString kolom;   // the customer table's column (a fixed name)
    BentukSel bentuk = BentukSel::Apa;
};

struct AnggotaPilih {
    QString nama;  // object name: "CcMeterInputAddPelanggan"
    QString judul;  // window caption (none by default)
    QString tabel = QStringLiteral("MasterPelanggan");
    // The list's columns after the hidden "NO"; the first is the code that
    // a pick hands over.
    std::vector<KolomPilih> kolom;
    // Joined in this order for the search.
    QStringList kolomCari;
    bool warnaTema = false;     // background from WarnaTema instead of white
    bool blokirTarget = true;   // the target is disabled while the picker is open
    QString labelCari;          // caption left of the search box (none by default)
};

// The meter entry's picker: Kode, Nama, Alamat (trimmed), Wilayah, Gol.
// (as stored), Meter (number); search over Kode, Nama, Alamat, Golongan;
// white, blocking.
AnggotaPilih AnggotaPilihBaku();

struct TargetPilih {
    QPointer<QWidget> layar;       // the target screen (owner of the picker)
    QPointer<QLineEdit> kotakKode;  // the code box a pick writes
    QPointer<QWidget> fokus;       // the box that takes the focus after a pick
    QPointer<QWidget> diaktifkan;  // enabled when the picker closes (empty: layar)
};

// Removes ' [ ] \ ; , . / from a search text; nothing else changes.
QString BersihkanKataCari(const QString& teks);

class FormPilihPelanggan : public QWidget {
    Q_OBJECT
public:
    FormPilihPelanggan(AnggotaPilih anggota, TargetPilih target);
    ~FormPilihPelanggan() override;

    // Makes the picker, blocks the target (when the member says so), fills
    // the list and shows it; the window deletes itself when closed.
    static FormPilihPelanggan* buka(AnggotaPilih anggota, TargetPilih target);
    // The same for a member's own picker made with `new` (a derived class).
    static FormPilihPelanggan* buka(FormPilihPelanggan* f);

    const AnggotaPilih& anggota() const { return a_; }
    const TargetPilih& target() const { return t_; }

    // The family's operations.
    void Header();
    void IsiLV1();
    void LakukanPencarian();
    virtual void Pilih();
    // The code of the selected row; empty without one.
    QString kodeTerpilih() const;
    // Whether the list's read waits for another copy's lock.
    bool membaca() const;

    QTableView* LV1 = nullptr;
    ModelBaris* model = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LblCari = nullptr;  // only when the member names one
    QLineEdit* TxtCari = nullptr;
    GlossButton* CmdPilih = nullptr;
    GlossButton* CmdKeluar = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Reads the list (every customer, or those matching `kata`), again
    // from the event loop while another copy keeps the file.
    void mulaiBaca(std::optional<QString> kata);
    // One try of that read (see CobaLagi); a search's end moves the focus.
    bool bacaDaftar();
    // The rows into the list; false when the read failed (the list stays).
    bool isi(const QString* kata);
    bool tombolJendela(QKeyEvent* k);
    void lepasTarget();

    AnggotaPilih a_;
    TargetPilih t_;
    bool terblokir_ = false;
    CobaLagi* baca_ = nullptr;
    std::optional<QString> kata_;  // the search of the read asked for last (none: every customer)
};

}  // namespace vandrel::masters
