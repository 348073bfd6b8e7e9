#pragma once
// The screens' date box: a date edit with a drop-down calendar, its month and
// day names in English (United States) whatever the desktop's locale.
//
//     auto* d = new PemilihTanggal(this, QStringLiteral("MMMM-yyyy"));
//
// A mouse press in its text only puts the cursor there and so chooses the
// section (day, month or year) that the arrow keys then step; the drop-down
// button opens the calendar. A date typed into it is read as people write
// it (KetikTanggal, below). (Qt's own box, with the calendar turned on,
// takes a press in its text for a press on a step-down arrow and moves the
// date back one unit.) PemilihTanggal is a QDateEdit; PemilihTanggalJam is a
// QDateTimeEdit that also keeps a time of day it was given.
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QString>


namespace vandrel {

// What both boxes do with the mouse, as a filter of the box's own events: a
// press anywhere but on the drop-down button goes to the text, and so do the
// moves and the release that follow it.
class TekanTeksTanggal : public QObject {
    Q_OBJECT
public:
    explicit TekanTeksTanggal(QDateTimeEdit* kotak);

    // Whether `titik` (the box's coordinates) is on the drop-down button.
    static bool diTombol(const QDateTimeEdit* kotak, const QPoint& titik);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QDateTimeEdit* kotak_;
    bool keTeks_ = false;  // the last press went to the text
};

// The typing of a date, as a filter of the box's own events. The keys typed
// into a day, month or year section are read together, as people write a
// date: day and month of one or two digits, a year of four digits (or two:
// this century), parted by "-", "/", ".", "," or blanks or not parted at all
// ("01062024"), the month as a number or by its English or Indonesian name,
// whole or short ("Jun", "Juni", "June", "Agt"). The text fills the sections
// from the one it was typed into, in the box's order; a whole date (day,
// month and year) typed anywhere is that date, read in the box's order and,
// where that names no date, day first. A section filled by its own digits is
// left for the next one, and a separator typed then does not pass over that
// one too.
//
// While typing, the box shows what it has read so far and chooses the
// section the next key goes to. When the typing ends (Tab, Enter, an arrow,
// a press, the focus leaving) the box takes the date the text names; a text
// that names none (an impossible date, a month that is not one, a year of
// three digits) leaves the date the box had before. Backspace keeps what is
// shown and starts the typing again; Esc brings back the date from before.
class KetikTanggal : public QObject {
    Q_OBJECT
public:
    explicit KetikTanggal(QDateTimeEdit* kotak);

    // The month (1 to 12) that `teks` names, compared without regard to
    // case: 0 when it names none. With `awalan` a name that begins with
    // `teks` counts too (the first month in the year's order); numbers count
    // only whole.
    static int bulanDari(const QString& teks, bool awalan);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ketik(QChar huruf);
    void selesai();
    void tampilkan(const QDate& tanggal);
    QDateTimeEdit* kotak_;
    QString ketikan_;  // what was typed since the typing began
    int awal_ = 0;     // the section it began in
    QDate dasar_;      // the date before it
    QDate tampil_;     // the date it last showed
};

// Sets the box's font, from its own size down to 70 % of it, to the largest
// size in which its widest date shows whole.
void PasFontTanggal(QDateTimeEdit* kotak);

class PemilihTanggal : public QDateEdit {
    Q_OBJECT
public:
    explicit PemilihTanggal(QWidget* induk = nullptr, const QString& format = {});

protected:
    void resizeEvent(QResizeEvent* e) override;
};

class PemilihTanggalJam : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit PemilihTanggalJam(QWidget* induk = nullptr, const QString& format = {});

protected:
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace vandrel
