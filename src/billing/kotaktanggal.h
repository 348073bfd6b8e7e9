#pragma once
// KotakTanggal: a date box that may hold no date. A date picker with a
// drop-down calendar and, laid over it, a read-only mirror that shows the
// date as "dd-MMM-yyyy" with English month abbreviations (empty when the
// box holds no date); the picker's drop-down button stays uncovered. Delete
// or Backspace in the mirror empties the box.
//
// The box keeps the stored text it was loaded with: a box the user did not
// change gives that text back unchanged (time of day included); a changed
// date is written through db::tulisTanggalWaktu, keeping the stored time
// of day; an emptied box gives the empty text (written as no value).
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QWidget>

class QDateEdit;
class QLineEdit;

namespace vandrel::billing {

class KotakTanggal : public QWidget {
    Q_OBJECT
public:
    explicit KotakTanggal(QWidget* parent = nullptr);

    // Loads a stored value (Null: no date).
    void muat(const QVariant& tersimpan);
    // The user's choice of a date / of no date.
    void pilih(const QDate& tanggal);
    void kosongkan();

    bool kosong() const { return kosong_; }
    QDate tanggal() const;
    // The text a save writes (empty: no value).
    QString teksSimpan() const;

    // The mirror's text for a date: "15-Jan-2024"; empty for none.
    static QString teksCermin(const QDate& tanggal);

    QDateEdit* picker = nullptr;
    QLineEdit* cermin = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tampilCermin();

    QString asli_;
    QTime jamAsli_;
    bool kosong_ = true;
    bool diubah_ = false;
    bool memuat_ = false;
};

}  // namespace vandrel::billing
