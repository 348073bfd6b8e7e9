#pragma once
// The change of password: any account, by its name and old password. A
// child window of the main window, for every user.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vandrel {

class CaptionPanel;
class CobaLagi;
class GlossButton;

class FfRubahPassword : public QWidget {
    Q_OBJECT
public:
    explicit FfRubahPassword(QWidget* parent = nullptr);
    ~FfRubahPassword() override;

    // Refills the name list and puts the logged-in user's name back.
    void TampilkanUserName();
    // Whether the names wait to be read again (another copy keeps the file).
    bool menungguNama() const;
    // "Rubah": checks the name and the old password, then the two new
    // entries, and stores the new password.
    void CekPasswordLamaApakahBenar();
    // What happens each time the screen becomes the active child window.
    void aktifkan();
    void batal();   // "Batal"
    void keluar();  // "Keluar"

    QLabel* TxtJudul() const { return txtJudul_; }
    QLabel* LblNama() const { return lblNama_; }
    QComboBox* TxtNama() const { return txtNama_; }
    QLineEdit* TxtPasswordLama() const { return txtLama_; }
    QLineEdit* TxtPasswordBaru1() const { return txtBaru1_; }
    QLineEdit* TxtPasswordBaru2() const { return txtBaru2_; }
    GlossButton* CmdRubah() const { return cmdRubah_; }
    GlossButton* CmdBatal() const { return cmdBatal_; }
    GlossButton* CmdKeluar() const { return cmdKeluar_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void muat();

    QLabel* txtJudul_;
    CaptionPanel* panel_;
    QLabel* lblNama_;
    QComboBox* txtNama_;
    QLineEdit* txtLama_;
    QLineEdit* txtBaru1_;
    QLineEdit* txtBaru2_;
    GlossButton* cmdRubah_;
    GlossButton* cmdBatal_;
    GlossButton* cmdKeluar_;
    bool terpasang_ = false;  // activation of the holding child window followed
    CobaLagi* nama_ = nullptr;  // the names' read, tried again while the file is locked
    bool namaDiulang_ = false;  // the names' read is being tried again
};

}  // namespace vandrel
