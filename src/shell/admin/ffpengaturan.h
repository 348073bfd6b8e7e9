#pragma once
// The settings screen: the users with their rights, the letterhead, the
// database location, the schema repair, the emptying of whole tables and the
// version. A child window of the main window, for users with the Pengaturan
// right; each of its actions checks that right again.
#include <QPointer>
#include <QWidget>

class QLabel;
class QTreeWidget;

namespace vandrel {

class CaptionPanel;
class GlossButton;

class AaUserInput;
class FfPengaturanHeader;
class FfDbHapus;

class FfPengaturan : public QWidget {
    Q_OBJECT
public:
    // Builds the screen and runs its load.
    explicit FfPengaturan(QWidget* parent = nullptr);
    ~FfPengaturan() override;

    // The three column headers of the user list.
    void JudulKolom();
    // Refills the user list from MasterUser.
    void IsiLV1();
    // Shows Header1 to Header3.
    void LihatHeader();

    // The commands.
    void tambahUser();     // "Tambah"
    void ubahUser();       // "Ubah" and a double click on the list
    void hapusUser();      // "Hapus"
    void ubahHeader();     // "Ubah" of the letterhead
    void lokasiDatabase(); // "Lokasi Database"
    void hapusData();      // "Hapus Data"
    void repairTable();    // "Repair Table"
    void tutup();          // "Tutup"

    // The windows the commands opened and that are still open.
    AaUserInput* editorUser() const;
    FfPengaturanHeader* editorHeader() const;
    FfDbHapus* jendelaHapus() const;

    QLabel* TxtJudul() const { return txtJudul_; }
    QTreeWidget* LV1() const { return lv1_; }
    QLabel* TxtHeader(int i) const { return txtHeader_[i - 1]; }  // 1..3
    QLabel* TxtLD() const { return txtLD_; }
    QLabel* TxtV1() const { return txtV1_; }
    QLabel* TxtV2() const { return txtV2_; }
    GlossButton* CmdUserTambah() const { return cmdUserTambah_; }
    GlossButton* CmdUserUbah() const { return cmdUserUbah_; }
    GlossButton* CmdUserHapus() const { return cmdUserHapus_; }
    GlossButton* CmdHeaderUbah() const { return cmdHeaderUbah_; }
    GlossButton* CmdLD() const { return cmdLD_; }
    GlossButton* CmdHapusData() const { return cmdHapusData_; }
    GlossButton* CmdRepairTable() const { return cmdRepairTable_; }
    GlossButton* CmdKeluar() const { return cmdKeluar_; }
    CaptionPanel* Frame(int i) const { return frame_[i - 1]; }  // 1..5

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void muat();
    qint64 barisTerpilih() const;  // the rowid of the selected user; 0 for none
    void bukaEditorUser(bool modeEdit);

    QLabel* txtJudul_;
    CaptionPanel* frame_[5];
    QTreeWidget* lv1_;
    QLabel* txtHeader_[3];
    QLabel* txtLD_;
    QLabel* txtV1_;
    QLabel* txtV2_;
    GlossButton* cmdUserTambah_;
    GlossButton* cmdUserUbah_;
    GlossButton* cmdUserHapus_;
    GlossButton* cmdHeaderUbah_;
    GlossButton* cmdLD_;
    GlossButton* cmdHapusData_;
    GlossButton* cmdRepairTable_;
    GlossButton* cmdKeluar_;
    QPointer<AaUserInput> editorUser_;
};

}  // namespace vandrel
