#include "masters/families/kotakpilihan.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QWheelEvent>

namespace vandrel::masters {

KotakPilihan::KotakPilihan(QWidget* parent) : QComboBox(parent) {
    // The entries (thousands of customer codes) are replaced in one piece,
    // and neither the box's size nor its list measures them one by one.
    setModel(new QStringListModel(this));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* v = qobject_cast<QListView*>(view())) v->setUniformItemSizes(true);
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (!ketikanSelesai_) emit dipilih(i);
    });
}

void KotakPilihan::gantiIsi(const QStringList& entri, const QString& teks) {
    {
        const QSignalBlocker b1(this);
        const QSignalBlocker b2(lineEdit());
        if (auto* m = qobject_cast<QStringListModel*>(model())) {
            m->setStringList(entri);
        } else {
            clear();
            addItems(entri);
        }
    }
    gantiTeks(teks);
}

void KotakPilihan::gantiTeks(const QString& teks) {
    const QSignalBlocker b1(this);
    const QSignalBlocker b2(lineEdit());
    setCurrentIndex(findText(teks, Qt::MatchExactly | Qt::MatchCaseSensitive));
    lineEdit()->setText(teks);
}

void KotakPilihan::focusOutEvent(QFocusEvent* e) {
    const QScopedValueRollback<bool> ketikan(ketikanSelesai_, true);
    QComboBox::focusOutEvent(e);
}

void KotakPilihan::showPopup() {
    emit entriDiperlukan();
    QComboBox::showPopup();
}

void KotakPilihan::wheelEvent(QWheelEvent* e) {
    emit entriDiperlukan();
    QComboBox::wheelEvent(e);
}

void KotakPilihan::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        emit entriDiperlukan();
        break;
    default: break;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const QScopedValueRollback<bool> ketikan(ketikanSelesai_, enter);
    QComboBox::keyPressEvent(e);
}

void KotakPilihan::focusInEvent(QFocusEvent* e) {
    if (e->reason() == Qt::ActiveWindowFocusReason)
        emit fokusKembali();
    else if (e->reason() != Qt::PopupFocusReason)
        emit fokusMasuk();
    QComboBox::focusInEvent(e);
}

}  // namespace vandrel::masters
