#pragma once
// Emptying a whole table: one button per table shows its row count; a click
// asks, then deletes every row of that table in one transaction while the
// window caption shows the progress. The pass runs on a worker
// (admin::PelariKosongkan) while the click waits in an event loop that
// leaves out clicks and keys: the window keeps painting, and the click
// returns once the pass has ended and been reported. A window owned by the
// main window that leaves it usable; one at a time.
#include <QString>
#include <QWidget>

class QTimer;

namespace vandrel::db {
class Conn;
}
namespace vandrel::admin {
class PelariKosongkan;
struct HasilKosongkan;
}  // namespace vandrel::admin

namespace vandrel {

class CobaLagi;
class GlossButton;

class FfDbHapus : public QWidget {
    Q_OBJECT
public:
    explicit FfDbHapus(QWidget* pemilik = nullptr);
    ~FfDbHapus() override;

    // Opens the window (or brings the open one forward), owned by the main
    // window.
    static FfDbHapus* buka();
    static FfDbHapus* aktif();

    // The row count of `tabel` as plain decimal text, empty when it cannot
    // be read.
    QString nJumlah(const QString& tabel);
    // Writes the five buttons' captions from the counts; while another copy
    // keeps the file, once they are read (menghitung() meanwhile).
    void HitungJumlah();
    bool menghitung() const;
    // Asks, empties `tabel` and reports.
    void HAPUSDATAMASSAL(const QString& tabel);

    // The first count, 500 ms after the window opened.
    void timerHitungTick();

    // Whether a pass is running (the window then refuses to close).
    bool sibuk() const { return sibuk_; }
    // The running pass's worker: made before the caption "Prosessing.... "
    // is set, started after it (a test sets its stops there); nullptr at
    // rest.
    admin::PelariKosongkan* pelari() const { return pelari_; }

    // The button of one of the five tables.
    GlossButton* CmdTabel(const QString& tabel) const;
    GlossButton* CmdClose() const { return cmdClose_; }
    QTimer* TimerHitung() const { return timerHitung_; }

signals:
    // Every caption the window showed during a pass (tests follow it).
    void captionBerubah(const QString& caption);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void aturCaption(const QString& caption);
    void aturTombol(bool aktif);
    // Runs the pass on its worker, showing its counts, until it has ended.
    admin::HasilKosongkan jalankanPass(db::Conn& conn, const QString& tabel);
    // One try of the counts: false while another copy keeps the file (the
    // captions then stay).
    bool hitungSekali();

    GlossButton* cmd_[5];
    GlossButton* cmdClose_;
    QTimer* timerHitung_;
    bool sibuk_ = false;
    admin::PelariKosongkan* pelari_ = nullptr;
    CobaLagi* hitung_ = nullptr;  // the counts, read again while the file is locked
};

}  // namespace vandrel
