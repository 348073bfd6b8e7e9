#include "masters/families/kotakpilihan.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vandrel::masters {

KotakPilihan::KotakPilihan(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
}

void KotakPilihan::gantiIsi(const QStringList& entri, const QString& teks) {
    const QSignalBlocker b1(this);
    const QSignalBlocker b2(lineEdit());
    clear();
    addItems(entri);
    setCurrentIndex(findText(teks, Qt::MatchExactly | Qt::MatchCaseSensitive));
    lineEdit()->setText(teks);
}

void KotakPilihan::focusInEvent(QFocusEvent* e) {
    if (e->reason() == Qt::ActiveWindowFocusReason)
        emit fokusKembali();
    else if (e->reason() != Qt::PopupFocusReason)
        emit fokusMasuk();
    QComboBox::focusInEvent(e);
}

}  // namespace vandrel::masters
