#pragma once
// The one table of the program's screens, opened or brought forward by name.
//
// A screen registers a factory under its name once (usually from the install
// function of its library, before the main window opens):
//
//     DaftarLayar::daftar("AbMasterWilayah",
//                         [](QWidget* induk) { return new AbMasterWilayah(induk); });
//
// Two kinds of screen:
//   - Jenis::Anak (the default): a child window of the main window. The main
//     window wraps the widget in a QMdiSubWindow, opens it maximised and keeps
//     one instance; a second `buka` brings that instance forward. The
//     factory's `induk` is the QMdiSubWindow that will hold it.
//   - Jenis::Milik: a modeless top-level window owned by the main window (it
//     stays in front of it), one instance; the factory's `induk` is the main
//     window, and the widget gets the Qt::Dialog window flag when it has no
//     window flag of its own.
//
// The widget's windowTitle becomes the window caption. Closing a child window
// (its own close(), DaftarLayar::tutup, or the close box) deletes it and gives
// the focus back to the desktop. A name nobody registered opens nothing.
//
// Disabling the main window (setEnabled(false)) disables the windows it owns
// too; an owned window that must stay usable while the main window is
// disabled enables itself afterwards (setEnabled(true) on a window works
// under a disabled owner).
//
// Everything here acts on the main window that is currently open; without one
// `buka` returns nullptr and nothing happens.
#include <QString>
#include <functional>

class QWidget;

namespace vandrel {

class DaftarLayar {
public:
    enum class Jenis { Anak, Milik };
    using Pabrik = std::function<QWidget*(QWidget* induk)>;

    // Registers (or replaces) the factory of a screen.
    static void daftar(const QString& nama, Pabrik pabrik, Jenis jenis = Jenis::Anak);
    // Forgets a screen's factory (tests).
    static void hapus(const QString& nama);
    static bool terdaftar(const QString& nama);
    static Jenis jenis(const QString& nama);

    // Opens the screen or brings its open instance forward; returns the
    // screen's widget (the factory's result), or nullptr when the name is not
    // registered, the factory gave nothing, or no main window is open.
    static QWidget* buka(const QString& nama);
    // The screen's widget when it is open, else nullptr. Opens nothing.
    static QWidget* cari(const QString& nama);
    // The screen's widget, loaded without being shown when it is not open
    // (an open one stays as it is); the next `buka` shows it.
    static QWidget* muat(const QString& nama);
    // Closes the screen `layar` (any widget inside it) and gives the focus to
    // the desktop.
    static void tutup(QWidget* layar);
    // Brings the desktop forward (screens call it as they close).
    static void fokusDesktop();
    // The open main window (owner of entry forms and pickers), or nullptr.
    static QWidget* utama();

    // --- for the main window only ---
    struct Tuan {
        virtual ~Tuan() = default;
        virtual QWidget* bukaLayar(const QString& nama) = 0;
        virtual QWidget* cariLayar(const QString& nama) = 0;
        virtual QWidget* muatLayar(const QString& nama) = 0;
        virtual void tutupLayar(QWidget* layar) = 0;
        virtual void fokusDesktop() = 0;
        virtual QWidget* jendela() = 0;
    };
    static void setTuan(Tuan* tuan);
    static Tuan* tuan();
    // The factory of a name (empty function when not registered).
    static Pabrik pabrik(const QString& nama);
};

}  // namespace vandrel
