/*
 * Routes every file dialog through one static seam. A handler set by tests answers first, then the
 * real dialogs installed at start, and otherwise an empty path stands for a cancelled dialog.
 */
#include "dialogfile.h"

namespace vandrel {

namespace {
DialogFile::Handler& handler() {
    static DialogFile::Handler h;
    return h;
}

DialogFile::Asli& asli() {
    static DialogFile::Asli a = nullptr;
    return a;
}
}  // namespace

QString DialogFile::pilih(QWidget* parent, const DialogFilePermintaan& p) {
    if (handler()) return handler()(p);
    if (asli()) return asli()(parent, p);
    return QString();
}

void DialogFile::setHandler(Handler h) { handler() = std::move(h); }

void DialogFile::setAsli(Asli a) { asli() = a; }

}  // namespace vandrel
