#pragma once
// The database-location screen: the user picks the database file, the
// program tests a connection to it, and on success stores the path in
// "database.ini" and starts a new login. Opening it ends the current work:
// the main window (with every screen in it) and the login close.
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace vandrel {

class CaptionPanel;
class GlossButton;

class FrmLokasiDatabase : public QWidget {
    Q_OBJECT
public:
    explicit FrmLokasiDatabase(QWidget* parent = nullptr);
    ~FrmLokasiDatabase() override;

    // Shows the screen centred and runs its load (closing the main window
    // and the login). The settings screen and the start-up call this.
    static FrmLokasiDatabase* buka();
    static FrmLokasiDatabase* aktif();

    // Tests the connection to LokasiDatabase; on failure shows "Koneksi
    // Gagal", restarts the program and ends this one (returns false).
    [[nodiscard]] bool TesKon();
    void cari();    // "Browse"
    void ok();      // "Ok"
    void batal();   // "Cancel"

    QLineEdit* TxtLokasi() const { return txtLokasi_; }
    GlossButton* CmdCari() const { return cmdCari_; }
    GlossButton* CmdOK() const { return cmdOK_; }
    GlossButton* CmdKeluar() const { return cmdKeluar_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void muat();

    CaptionPanel* frames1_;
    QLineEdit* txtLokasi_;
    GlossButton* cmdCari_;
    GlossButton* cmdOK_;
    GlossButton* cmdKeluar_;
    QString namaFileDialog_;  // the dialog's file name, kept between uses
    bool bolehTutup_ = false;
};

// Shows "Koneksi Gagal", starts the program anew and ends this one.
void KoneksiGagal();

// What "Ok" says when "database.ini" (`file`) cannot be written, and why.
QString PesanLokasiTidakTersimpan(const QString& file, const QString& alasan);

}  // namespace vandrel
