#pragma once
// The login window: a user of MasterUser picks a name, types the password
// and reaches the main window. With no users at all the login is skipped.
#include <QStringList>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QFrame;

namespace vandrel {

class CobaLagi;
class GlossButton;

class FrmLogin : public QWidget {
    Q_OBJECT
public:
    // Creates the window and runs its load (which may skip the login and
    // open the main window; the window is then not shown). Use buka().
    explicit FrmLogin(QWidget* parent = nullptr);
    ~FrmLogin() override;

    // Closes an open login and opens it anew: shown centred, or skipped.
    // Returns the login window when it is shown, nullptr when skipped.
    static FrmLogin* buka();
    // The open login window, or nullptr.
    static FrmLogin* aktif();

    // Fills the name list; with no users, skips the login: UserAktif empty,
    // main window opened. Returns false when the login was skipped. While
    // another copy keeps the file, once the names are read.
    bool TampilkanUserName();
    // Whether the names are still to be read again (another copy keeps the
    // file): the box shows what it showed meanwhile.
    bool menungguNama() const;
    // Checks name and password: lets the user in or tells what was wrong.
    void CekNamaDanPassword();
    // "Keluar": starts the backup programs D and E and ends the program.
    void keluar();

    bool dilewati() const { return dilewati_; }

    QComboBox* TxtNama() const { return txtNama_; }
    QLineEdit* TxtPassword() const { return txtPassword_; }
    GlossButton* CmdLogin() const { return cmdLogin_; }
    GlossButton* CmdBatal() const { return cmdBatal_; }

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void muat();
    // The names read (no value: the table could not be read) into the box,
    // or the login skipped when there are none.
    void tampilkanNama(const std::optional<QStringList>& nama);

    QComboBox* txtNama_;
    QLineEdit* txtPassword_;
    GlossButton* cmdLogin_;
    GlossButton* cmdBatal_;
    QFrame* picture1_;
    QFrame* picture2_;
    QLabel* lblJudul_;
    bool dilewati_ = false;
    CobaLagi* nama_ = nullptr;  // the names' read, tried again while the file is locked
};

}  // namespace vandrel
