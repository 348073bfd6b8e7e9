/*
 * Holds one process-wide teller in a function-local static; tulis passes the window and title only
 * when both exist.
 */
#include "judulsistem.h"

#include <QString>
#include <QWindow>

namespace vandrel::JudulSistem {

namespace {
Penulis& penulis() {
    static Penulis p;
    return p;
}
}  // namespace

void setPenulis(Penulis p) { penulis() = std::move(p); }

void tulis(QWindow* jendela, const QString& judul) {
    if (jendela && penulis()) penulis()(jendela, judul);
}

}  // namespace vandrel::JudulSistem
