#pragma once
// The user editor: a user's name, password and 21 rights. Opened by the
// settings screen in add mode or in edit mode; while it is open the main
// window takes no input (window modality). The stored password is never
// shown: in edit mode an empty password box keeps it.
#include "controls/layar/cobalagi.h"
#include "shell/admin/logikaadmin.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace vandrel {

class GlossButton;

class AaUserInput : public QWidget {
    Q_OBJECT
public:
    // Builds the dialog and runs its load; `pemilik` is the main window.
    explicit AaUserInput(QWidget* pemilik = nullptr);
    ~AaUserInput() override;

    // Add mode: "Simpan" adds a row. Edit mode: "Simpan" rewrites the row
    // that IsiUser loaded.
    void setModeTambah();
    void setModeEdit();
    bool modeEdit() const;

    // Fills the boxes from the row `baris` (its rowid); the edit then
    // rewrites that row. A row that is not found leaves every box as it was.
    void IsiUser(qint64 baris);

    // Shows the dialog centred over its owner, blocking `pembuka` until it closes.
    void tampilkan(QWidget* pembuka = nullptr);

    // The commands: save in add mode, save in edit mode, close.
    void simpanBaru();
    void simpanEdit();

    QLineEdit* TxtNama() const { return txtNama_; }
    QLineEdit* TxtPassword() const { return txtPassword_; }
    QLineEdit* TxtKode() const { return txtKode_; }
    // The check box of a right column (one of DaftarHak()).
    QCheckBox* KotakHak(const QString& kolom) const { return kotak_.value(kolom); }
    QGroupBox* Frame(const QString& tabel) const { return frame_.value(tabel); }
    GlossButton* CmdSimpan() const { return cmdSimpan_; }
    GlossButton* CmdSimpanEdit() const { return cmdSimpanEdit_; }
    GlossButton* CmdKeluar() const { return cmdKeluar_; }

signals:
    // A row was written (the settings screen refills its list).
    void tersimpan();

private:
    void muat();
    admin::DataUser dariKotak() const;
    bool periksaIsian();
    // Says why a save wrote nothing; `akhir`: how its wait for another
    // copy's lock ended.
    void laporGagal(admin::HasilSimpan h, CobaLagi::Akhir akhir);

    QLineEdit* txtNama_;
    QLineEdit* txtPassword_;
    QLineEdit* txtKode_;
    QHash<QString, QCheckBox*> kotak_;
    QHash<QString, QGroupBox*> frame_;
    GlossButton* cmdSimpan_;
    GlossButton* cmdSimpanEdit_;
    GlossButton* cmdKeluar_;
    qint64 barisDimuat_ = 0;  // the row IsiUser loaded
};

}  // namespace vandrel
