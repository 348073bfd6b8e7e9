#pragma once
// What the window system is told a top-level window's title is. Qt tells it
// the program's name in place of an empty title; a window whose title must
// show empty has the empty title told here directly (controls/layar/kitlayar.h:
// JagaJudulKosong). The program's teller (seamlayar.cpp) writes the title
// properties of an X11 window; with no teller set (tests, other window
// systems) nothing more is told than Qt tells.
#include <functional>

class QString;
class QWindow;

namespace vandrel::JudulSistem {

using Penulis = std::function<void(QWindow* jendela, const QString& judul)>;

// Replaces the teller (an empty one tells nothing).
void setPenulis(Penulis penulis);
// Tells the window system that `jendela`'s title is `judul`.
void tulis(QWindow* jendela, const QString& judul);

}  // namespace vandrel::JudulSistem
