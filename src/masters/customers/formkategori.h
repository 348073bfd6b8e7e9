#pragma once
// FormKategori: the small editor of a one-column code table (column Kode).
// It lists the table's codes, adds the code typed into its box (Enter or "+")
// and deletes the selected row ("-", after a question). The table is one of a
// fixed list; the window's caption shows its name.
//
//   auto* ed = new FormKategori(TabelKategori::MasterPelangganWilayah, opener);
//   ed->tampilkan();        // shows it owned by `opener` and disables `opener`
//   // closing the editor enables `opener` again
//
// The editor works on the shared connection at each step and never opens one
// of its own.
#include "platform/db.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QTreeWidget;

namespace vandrel {

class GlossButton;

// The one-column tables that an editor may work on.
enum class TabelKategori { MasterPelangganWilayah, MasterPelangganGolongan };

QString namaTabelKategori(TabelKategori t);
// The table whose name is the text without blanks around it; nullopt for a
// text that names none of them.
std::optional<TabelKategori> tabelKategoriDariNama(const QString& nama);

class FormKategori : public QWidget {
    Q_OBJECT
public:
    // Where the editor finds the shared connection at each step (nullptr: none).
    using SumberKoneksi = std::function<db::Conn*()>;

    // tabel nullopt: an editor that names no table; its list stays empty and
    // its actions change nothing. opener: the window it belongs to, disabled
    // while the editor is open. sumber: the shared connection by default.
    explicit FormKategori(std::optional<TabelKategori> tabel, QWidget* opener,
                          SumberKoneksi sumber = {});
    ~FormKategori() override;

    // Shows the editor (not modal for the rest of the program) and disables
    // its opener until it closes.
    void tampilkan();

    // Refills the list from the table, in stored order.
    void IsiLV1();

    std::optional<TabelKategori> tabel() const { return tabel_; }

    // For screens and tests.
    QTreeWidget* LV1() const { return lv1_; }
    QLineEdit* TxtKode() const { return txtKode_; }
    GlossButton* CmdTambah() const { return cmdTambah_; }
    GlossButton* CmdHapus() const { return cmdHapus_; }
    // The codes listed, in list order.
    QStringList kodeTampil() const;

    // Add (the "+" button or Enter in the box) and delete ("-").
    void tambah();
    void hapus();

signals:
    void ditutup();

protected:
    // Deletes the selected row; a member may match its row otherwise. True
    // when the write succeeded.
    virtual bool hapusBaris(db::Conn& conn, const QString& tabel, qint64 rowid, const QString& kode);

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    db::Conn* koneksi() const;

    std::optional<TabelKategori> tabel_;
    QPointer<QWidget> opener_;
    SumberKoneksi sumber_;
    QTreeWidget* lv1_ = nullptr;
    QLineEdit* txtKode_ = nullptr;
    GlossButton* cmdTambah_ = nullptr;
    GlossButton* cmdHapus_ = nullptr;
};

}  // namespace vandrel
