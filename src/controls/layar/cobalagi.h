#pragma once
// CobaLagi: work on the interface thread that meets another copy's lock on
// the file tries again from the event loop instead of sleeping on it.
//
// Each try runs under a db::TungguSingkat, so a statement that meets the
// lock gives up within a few milliseconds. When a try failed on the lock,
// the work is tried again at a later turn of the event loop (a short timer),
// until a try gets through, the overall limit passes (db::batasTungguKunci()
// counted from the first try, as long as a call used to wait; the rule is
// db::JamCoba's) or batal() is called.
// While the work will be tried again, diulang() is true inside the try: the
// work then keeps quiet about its failure (no message, nothing shown as
// empty). The first try begun once the limit has passed is the last one:
// there diulang() is false, and the work reports its failure as it always
// did ("dikunci").
//
//     CobaLagi cari([this] { tampilkan(); return false; });   // in the screen
//     cari.mulai();   // on every change of the code box
//
// Without widgets: the screens show the waiting themselves (JendelaTunggu).
#include "platform/db.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace vandrel {

class CobaLagi : public QObject {
    Q_OBJECT
public:
    // How the work ended.
    enum class Akhir {
        Menunggu,  // not ended: a try failed on the lock and the next one is due
        Selesai,   // a try got through (or failed for another reason than the lock)
        Batal,     // given up by batal(): nothing more is tried
        Habis,     // the limit passed with the file still locked
    };
    Q_ENUM(Akhir)

    // `coba`: one try of the whole work; true when it succeeded, so that it
    // is not tried again whatever it met on the way (a save that committed).
    // A false is tried again only when the try met another copy's lock.
    explicit CobaLagi(std::function<bool()> coba, QObject* induk = nullptr);
    ~CobaLagi() override;

    // Tries at once (anew: a try still due is dropped and the limit counts
    // from now). True when the work ended on this try; false when it waits
    // for the next one.
    bool mulai();
    // Gives up a work that waits: no try more, selesai(Batal).
    void batal();
    Akhir akhir() const { return akhir_; }
    bool menunggu() const { return akhir_ == Akhir::Menunggu; }

    // Time between two tries, and the overall limit (ms); by default
    // db::JamCoba's rule: jedaMs(), and db::batasTungguKunci().
    void setJeda(int ms) { jedaMs_ = ms; }
    void setBatas(int ms) { jam_.setBatas(ms); }

    // Inside a try: true while a failure on the lock met so far will be
    // tried again (the limit not reached, not given up), so the work keeps
    // quiet about it. False outside any try.
    static bool diulang();

signals:
    // The work ended (never emitted for a work that ended inside mulai()).
    void selesai(vandrel::CobaLagi::Akhir akhir);

private:
    // One try; true when it ended the work.
    bool cobaSekali();
    void akhiri(Akhir a);

    std::function<bool()> coba_;
    QTimer timer_;
    db::JamCoba jam_;  // counted from the first try of the running work
    int jedaMs_ = -1;  // -1: jam_'s rule
    bool terakhir_ = false;  // the try running is the last one
    Akhir akhir_ = Akhir::Selesai;
};

}  // namespace vandrel
