#include "masters/customers/kotakkode.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vandrel::pelanggan {

KotakKode::KotakKode(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
}

void KotakKode::pakaiKotak(QLineEdit* teks) {
    setLineEdit(teks);
    // A new text field brings its own completion; typed codes stay as typed.
    setCompleter(nullptr);
}

void KotakKode::gantiIsi(const QStringList& entri, const QString& teks) {
    {
        const QSignalBlocker b1(this);
        const QSignalBlocker b2(lineEdit());
        clear();
        addItems(entri);
        const int i = findText(teks, Qt::MatchExactly | Qt::MatchCaseSensitive);
        setCurrentIndex(i);
        lineEdit()->setText(teks);
    }
}

void KotakKode::focusInEvent(QFocusEvent* e) {
    const bool dariLuar =
        e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
    if (dariLuar) emit fokusMasuk();
    QComboBox::focusInEvent(e);
}

}  // namespace vandrel::pelanggan
