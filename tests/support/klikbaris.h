#pragma once
// A press on a row of a list where a user would press: the middle of the
// row's first visible cell, scrolled into view first.
class QAbstractItemView;

namespace vandrel::test {

// A left press and release on row `baris` of the list; false when the list
// has no such row or no visible cell in it.
bool KlikBaris(QAbstractItemView* daftar, int baris);

}  // namespace vandrel::test
