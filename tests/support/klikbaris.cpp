/*
 * Clicks a list row where a user would, at the centre of the row's first cell that has a visible
 * rectangle.
 */
#include "klikbaris.h"

#include <QAbstractItemView>
#include <QTest>

namespace vandrel::test {

bool KlikBaris(QAbstractItemView* daftar, int baris) {
    const QAbstractItemModel* m = daftar ? daftar->model() : nullptr;
    // A null view, a missing model or a row out of range returns false before any click.
    if (!m || baris < 0 || baris >= m->rowCount()) return false;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QModelIndex i = m->index(baris, c);
        daftar->scrollTo(i);
        const QRect r = daftar->visualRect(i);
        // A hidden or zero-width column gives an empty rectangle, so the next column is tried. If
        // no column has a visible rectangle, the result is false.
        if (r.width() <= 0 || r.height() <= 0) continue;
        QTest::mouseClick(daftar->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        return true;
    }
    return false;
}

}  // namespace vandrel::test
