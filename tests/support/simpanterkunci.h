#pragma once
// A screen's save pressed while another copy keeps the file locked (see
// TahanKunci): what the screen did while it waited, as the operator would
// see it. Header only: a test that uses it links the screens' kit.
#include "controls/layar/jendelatunggu.h"
#include "controls/widgets/glossbutton.h"
#include "tahankunci.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace vandrel::test {

// Longer than the lock wait the screens had (5 s): an old-style wait on the
// lock would hold the window that long.
inline constexpr int kTahanKunciMs = 5200;
// The lock wait a test sets while the file stays locked longer than the
// old 5 s (db::setBatasTungguKunci through TungguKunciUji).
inline constexpr int kBatasTungguUjiMs = 30000;

// The wait window shown now, if any.
inline JendelaTunggu* JendelaTungguTampil() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<JendelaTunggu*>(w); j && j->isVisible()) return j;
    return nullptr;
}

// How the wait is ended: the lock let go once it was held kTahanKunciMs,
// "Batal" pressed, or nothing done (the wait's own limit ends it).
enum class AkhirTunggu { Lepas, Batal, Batas };
// Its name in a test's name.
inline std::string namaAkhir(AkhirTunggu a) {
    return a == AkhirTunggu::Lepas ? "TheLockGoes" : a == AkhirTunggu::Batal ? "Batal" : "TheLimit";
}
inline void PrintTo(AkhirTunggu a, std::ostream* os) { *os << namaAkhir(a); }

struct HasilTunggu {
    bool tampak = false;   // the wait window showed with its text
    bool dilepas = false;  // the lock was let go while the save waited
    bool batal = false;    // "Batal" was pressed
    qint64 celahMs = 0;    // the longest the event loop went without a turn
    // The same up to the turn before the last one the wait window showed:
    // the try that ended the wait (a login checking the password), and what
    // the work does after it (opening the main window), not counted.
    qint64 celahTungguMs = 0;
    // celahTungguMs counted from the wait window's first showing: a save's
    // own slow step before its first try (a password hashed once, before
    // the transaction that is tried again) not counted.
    qint64 celahSejakTampilMs = 0;
};

// Runs `simpan` (a press of the save button) while `kunci` holds the lock,
// ending the wait as `akhir` says.
inline HasilTunggu SimpanSaatTerkunci(TahanKunci& kunci, AkhirTunggu akhir, const std::function<void()>& simpan) {
    HasilTunggu h;
    QElapsedTimer ditahan;
    ditahan.start();
    qint64 celahSebelum = 0, sejakTampilSebelum = 0;
    std::unique_ptr<CelahLoop> sejakTampil;
    CelahLoop celah([&] {
        JendelaTunggu* j = JendelaTungguTampil();
        if (!j) return;
        if (!sejakTampil) sejakTampil = std::make_unique<CelahLoop>();
        // The gap this turn ends may be the last try's: counted only once
        // the wait goes on after it.
        h.celahTungguMs = celahSebelum;
        celahSebelum = celah.terbesarMs();
        h.celahSejakTampilMs = sejakTampilSebelum;
        sejakTampilSebelum = sejakTampil->terbesarMs();
        h.tampak = h.tampak || j->LblTunggu->text() == kTeksMenungguKunci;
        if (akhir == AkhirTunggu::Lepas && !h.dilepas && ditahan.elapsed() >= kTahanKunciMs) {
            // The test waits here for the other connection to let go: that
            // time is the test's, not the window's.
            kunci.lepas();
            celah.lewati();
            sejakTampil->lewati();
            h.dilepas = true;
        } else if (akhir == AkhirTunggu::Batal && !h.batal) {
            h.batal = true;
            QTest::mouseClick(j->CmdBatal, Qt::LeftButton);
        }
    });
    simpan();
    h.celahMs = celah.terbesarMs();
    return h;
}

}  // namespace vandrel::test
