#pragma once
// KotakPilihan: a drop-down box whose text can also be typed. Typed text
// stays exactly as typed (no completion, nothing added to the list); it
// reports when the user moves into it (by mouse or keyboard), before its list
// opens, so that the list can be rebuilt first; and it reports a choice
// (dipilih) only when the user chooses an entry, never for typing: leaving
// the box or pressing Enter with a typed text that matches an entry is no
// choice (QComboBox reports those as activated too). Its drop-down list is
// as wide as its longest entry where the box is narrower. A chosen entry,
// and a text the screen puts in the box while the user is elsewhere, show
// from their first letter (not scrolled to their end).
#include <QComboBox>
#include <functional>

namespace vandrel::masters {

class KotakPilihan : public QComboBox {
    Q_OBJECT
public:
    explicit KotakPilihan(QWidget* parent = nullptr);

    // Replaces the entries, then puts `teks` in the box. The box's own change
    // signals stay quiet meanwhile.
    void gantiIsi(const QStringList& entri, const QString& teks);
    // gantiIsi with the entries `baca` reads, the box's own let go before
    // the read: their memory then holds the new ones (a year's customer
    // codes are a megabyte, taken anew from the system otherwise). For a
    // read done at once, nothing drawn meanwhile.
    void isiDari(const std::function<QStringList()>& baca, const QString& teks);
    // Puts `teks` in the box, the entries kept; its signals stay quiet.
    void gantiTeks(const QString& teks);
    // The width the drop-down list needs to show every entry whole.
    int lebarDaftar() const;
    // The width the box needs to show `teks` whole in its text area, in its
    // font and style.
    int lebarKotakUntuk(const QString& teks) const;
    // The width of the box's text area: what its text line shows of a text.
    int lebarRuangTeks() const;
    void showPopup() override;

signals:
    // The user moved the focus into the box (not the return from its own
    // drop-down list).
    void fokusMasuk();
    // The box got the focus back as its window became active again (another
    // screen, or an owned window closing).
    void fokusKembali();
    // The user chose entry `indeks`: in the drop-down list (mouse or keys) or
    // with the arrow keys in the box.
    void dipilih(int indeks);
    // The user is about to see or step through the entries: the drop-down
    // list opens, or an arrow key or the wheel moves the choice. Entries
    // still being read are best put in now.
    void entriDiperlukan();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void keAwal();
    bool ketikanSelesai_ = false;  // leaving the box or Enter is being handled
};

}  // namespace vandrel::masters
