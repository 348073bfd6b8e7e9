#pragma once
// The letterhead editor "Instansi": five letterhead lines and five footer
// lines, saved in the letterhead row of Pengaturan. A window owned by the
// main window that leaves it usable; one at a time.
#include <QWidget>

class QLineEdit;

namespace vandrel {

class GlossButton;

class FfPengaturanHeader : public QWidget {
    Q_OBJECT
public:
    explicit FfPengaturanHeader(QWidget* pemilik = nullptr);
    ~FfPengaturanHeader() override;

    // Opens the editor (or brings the open one forward), owned by the main
    // window.
    static FfPengaturanHeader* buka();
    static FfPengaturanHeader* aktif();

    // Puts Header1..Header5 and Footer1..Footer5 into the ten boxes.
    void isiDariGlobal();
    // "Simpan": stores the lines, reloads the globals and closes; a write
    // the database refuses is reported and the editor stays open.
    void simpan();

    // Boxes 1..5 are the letterhead lines (TxtHeader01..05), 11..15 the
    // footer lines (TxtHeader11..15).
    QLineEdit* TxtHeader(int nomor) const;
    GlossButton* CmdSimpanEdit() const { return cmdSimpanEdit_; }
    GlossButton* CmdKeluar() const { return cmdKeluar_; }

signals:
    void tersimpan();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void muat();

    QLineEdit* baris_[10];
    GlossButton* cmdSimpanEdit_;
    GlossButton* cmdKeluar_;
};

}  // namespace vandrel
