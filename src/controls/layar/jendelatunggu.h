#pragma once
// JendelaTunggu: the small window a save shows while another copy of the
// program keeps the database file locked, saying so, with "Batal" to give
// the save up. SimpanMenunggu runs a save behind it.
#include "controls/layar/cobalagi.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace vandrel {

class GlossButton;

inline const QString kTeksMenungguKunci = QStringLiteral("Menunggu: file database sedang ditulis program lain…");
// What a screen says before the reason when what it had to read could not
// be read (another copy kept the file past the wait, or another failure).
inline const QString kTeksTakTerbaca = QStringLiteral("Data tidak dapat dibaca dari database.\r\n");

class JendelaTunggu : public QWidget {
    Q_OBJECT
public:
    explicit JendelaTunggu(QWidget* pemilik);
    ~JendelaTunggu() override;

    QLabel* LblTunggu = nullptr;
    GlossButton* CmdBatal = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

signals:
    // "Batal", Esc or the window's close button.
    void batal();
};

// Runs a save's whole transaction (`coba`: one try, true when it succeeded;
// see CobaLagi) at once; while a try fails on another copy's lock, shows a
// JendelaTunggu over `layar` (the rest of the program held still, its
// window still drawn) and tries again from the event loop until the file is
// free, the limit passes or the operator gives up. How it ended: Selesai
// (the last try's result stands), Batal or Habis (the last try failed on the
// lock: nothing was written).
CobaLagi::Akhir SimpanMenunggu(QWidget* layar, std::function<bool()> coba);
// What a save's failure text adds when the save was given up on the lock
// (`akhir` Batal or Habis): the connection's reason on a line of its own
// after a blank line. Nothing when it ended otherwise.
QString AlasanMenyerah(CobaLagi::Akhir akhir, db::Conn& conn);

// A read that must be whole before the work goes on (what a receipt prints,
// read after its save), run as SimpanMenunggu runs a save: `baca` reads it
// all, its failures left in what it read. Given up on another copy's lock
// (Batal, or the limit), `pesanGagal` and the connection's reason are said
// and false comes back: nothing of what was read is to be used.
bool BacaMenunggu(QWidget* layar, db::Conn& conn, const QString& pesanGagal, const std::function<void()>& baca);
// As BacaMenunggu, `baca` telling whether what it read stands whatever the
// rest of its try met on the lock (true: a login that found its user, the
// rewrite of the password's older form refused by the lock or not): it is
// then not read again.
bool BacaMenungguSampai(QWidget* layar, db::Conn& conn, const QString& pesanGagal, const std::function<bool()>& baca);

}  // namespace vandrel
