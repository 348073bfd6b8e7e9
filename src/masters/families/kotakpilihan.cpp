#include "masters/families/kotakpilihan.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QWheelEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <algorithm>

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
        if (ketikanSelesai_) return;
        keAwal();
        emit dipilih(i);
    });
    // A text the screen puts in a box the user is not in shows from its
    // first letter too.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!hasFocus() && !lineEdit()->isModified()) keAwal();
    });
}

void KotakPilihan::keAwal() {
    // A box narrower than its text shows the text's end when the cursor
    // stands there, as QLineEdit puts it after every new text.
    lineEdit()->setCursorPosition(0);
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

void KotakPilihan::isiDari(const std::function<QStringList()>& baca, const QString& teks) {
    {
        const QSignalBlocker b1(this);
        const QSignalBlocker b2(lineEdit());
        if (auto* m = qobject_cast<QStringListModel*>(model())) m->setStringList({});
    }
    gantiIsi(baca(), teks);
}

void KotakPilihan::gantiTeks(const QString& teks) {
    const QSignalBlocker b1(this);
    const QSignalBlocker b2(lineEdit());
    setCurrentIndex(findText(teks, Qt::MatchExactly | Qt::MatchCaseSensitive));
    lineEdit()->setText(teks);
    if (!hasFocus()) keAwal();
}

void KotakPilihan::focusOutEvent(QFocusEvent* e) {
    const QScopedValueRollback<bool> ketikan(ketikanSelesai_, true);
    QComboBox::focusOutEvent(e);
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

namespace {
// A text line draws its text this far in from either side of its frame.
constexpr int kMarginTeks = 2;
}  // namespace

int KotakPilihan::lebarRuangTeks() const {
    QStyleOptionComboBox opsi;
    initStyleOption(&opsi);
    const QRect ruang = style()->subControlRect(QStyle::CC_ComboBox, &opsi, QStyle::SC_ComboBoxEditField, this);
    return ruang.width() - 2 * kMarginTeks;
}

int KotakPilihan::lebarKotakUntuk(const QString& teks) const {
    // The cursor stands after the last letter: one pixel more.
    return width() - lebarRuangTeks() + fontMetrics().horizontalAdvance(teks) + 1;
}

int KotakPilihan::lebarDaftar() const {
    // One pass over the texts (thousands of codes): no item is laid out.
    const QFontMetrics fm(view()->font());
    int teks = 0;
    for (const QString& e : static_cast<const QStringListModel*>(model())->stringList())
        teks = std::max(teks, fm.horizontalAdvance(e));
    QStyleOptionViewItem opsi;
    opsi.initFrom(view());
    const int tepi = 2 * (view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &opsi, view()) + 1) +
                     2 * view()->frameWidth() + 2 * fm.averageCharWidth();
    const int gulir = count() > maxVisibleItems() ? view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    return teks + tepi + gulir;
}

void KotakPilihan::showPopup() {
    emit entriDiperlukan();
    view()->setMinimumWidth(std::max(width(), lebarDaftar()));
    QComboBox::showPopup();
}

}  // namespace vandrel::masters
