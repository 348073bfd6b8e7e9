#pragma once
#include <QString>
#include <QStringList>

namespace vandrel {

// What the program asks of the desktop: open a file with its program, start
// another program (argument list, never a shell), start this program anew.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool bukaFile(const QString& path);
    // Starts `program` detached, in a session of its own, with `args` as they
    // are (posix_spawn: no shell, no copy of this process); a name without a
    // folder is looked up in PATH. False when it could not be started.
    // `minimized` is a wish the desktop may ignore.
    virtual bool jalankan(const QString& program, const QStringList& args = {},
                          bool minimized = false);
    // Starts a new instance of this program; the caller then ends this one.
    virtual bool mulaiUlang();

    static Shell& instance();
    // Tests put a recorder in place; nullptr restores the real one.
    static void setInstance(Shell* shell);
};

// Opens a file the program has just written with the desktop's program;
// when the desktop has none for it, says in a message where the file was
// written. Returns whether it was opened.
bool BukaFileAtauTunjukkan(const QString& path);

}  // namespace vandrel
