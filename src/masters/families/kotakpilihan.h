#pragma once
// KotakPilihan: a drop-down box whose text can also be typed. Typed text
// stays exactly as typed (no completion, nothing added to the list); it
// reports when the user moves into it (by mouse or keyboard), before its list
// opens, so that the list can be rebuilt first.
#include <QComboBox>

namespace vandrel::masters {

class KotakPilihan : public QComboBox {
    Q_OBJECT
public:
    explicit KotakPilihan(QWidget* parent = nullptr);

    // Replaces the entries, then puts `teks` in the box. The box's own change
    // signals stay quiet meanwhile.
    void gantiIsi(const QStringList& entri, const QString& teks);

signals:
    // The user moved the focus into the box (not the return from its own
    // drop-down list).
    void fokusMasuk();
    // The box got the focus back as its window became active again (another
    // screen, or an owned window closing).
    void fokusKembali();

protected:
    void focusInEvent(QFocusEvent* e) override;
};

}  // namespace vandrel::masters
