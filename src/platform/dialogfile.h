#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace vandrel {

// Open and save file dialogs, one seam for every screen.
struct DialogFilePermintaan {
    bool simpan = false;  // false: open a file; true: save one
    QString judul;
    QString folderAwal;
    QString filter;       // Qt form: "MDB Files (*.mdb);;All Files (*)"
    QString namaAwal;     // the file name the dialog starts with
};

class DialogFile {
public:
    using Handler = std::function<QString(const DialogFilePermintaan&)>;
    // The chosen path, or empty when cancelled.
    static QString pilih(QWidget* parent, const DialogFilePermintaan& p);
    static void setHandler(Handler h);
    // The real dialogs. They need widgets, so the screens' side of the
    // platform puts them here when the program starts (seamlayar.cpp);
    // without them every dialog is cancelled.
    using Asli = QString (*)(QWidget* parent, const DialogFilePermintaan& p);
    static void setAsli(Asli a);
};

}  // namespace vandrel
