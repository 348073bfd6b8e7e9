#pragma once
#include <QString>

namespace vandrel {

// Where the program keeps the files that live "beside the program":
// database.ini, Judul.ini, wallpaper.jpg and the ini, htm, template and xls
// folders. Never the current folder.
class AppPaths {
public:
    // VANDREL_HOME when set; else the executable's folder when writable;
    // else ~/.local/share/vandrel (created).
    static QString programFolder();
    // A file directly in the program folder.
    static QString file(const QString& name);
    // A sub-folder of the program folder, created when missing.
    static QString folder(const QString& name);
    // Tests point the program folder somewhere else; empty clears it.
    static void setOverride(const QString& folder);
};

}  // namespace vandrel
