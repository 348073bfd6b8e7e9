#pragma once
// A keyed database file in a temporary program folder with the repaired
// tables, and a small reader of .xlsx files.
#include "platform/db.h"
#include "tahankunci.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <future>
#include <memory>
#include <thread>

namespace vandrel::masters {
class FormDaftar;
}

namespace vandrel::test {

// Shows a list screen and runs its first fill at once (instead of 20 ms
// later), returning once every row is in.
std::unique_ptr<masters::FormDaftar> bukaDaftar(masters::FormDaftar* f);

class DbMaster {
public:
    DbMaster();
    ~DbMaster();
    TempHome home;
    QString path;
    std::shared_ptr<db::Conn> conn() const;

    void wilayah(const QVariant& kode, const QVariant& nama);
    // Values in table order (missing ones stay Null).
    void golongan(const QVariantList& nilai);
    void user(const QString& nama, const QString& a, const QString& b, const QString& c,
              const QString& tabel = QStringLiteral("MasterWilayah"));
    // One column of every row of a query ("<null>" for Null).
    QStringList kolom(const QString& sql, const QVariantList& param = {}) const;
};

// Another copy of the program keeping the file: on a thread of its own, a
// connection to `utama`'s file begins an exclusive transaction and runs
// `tulis`; the constructor returns once it holds the file, and the
// transaction stays until lepas() commits it (the destructor does, too).
class KunciLain {
public:
    KunciLain(const db::Conn& utama, QStringList tulis);
    ~KunciLain();
    KunciLain(const KunciLain&) = delete;
    KunciLain& operator=(const KunciLain&) = delete;
    // Whether the file was locked and every statement ran.
    bool ok() const { return ok_; }
    // Commits and ends the thread.
    void lepas();

private:
    std::promise<void> lepas_;
    std::thread t_;
    bool ok_ = false;
};

// Another copy writing without a pause: on a thread of its own, one commit
// after another (`tulis(c, i)` for the i-th, from 0) every `jedaMs`
// milliseconds, until berhenti() or `batasMs` since the start.
class PenulisTerus {
public:
    PenulisTerus(const db::Conn& utama, std::function<void(db::Conn&, int)> tulis, int jedaMs = 2,
                 int batasMs = 30000);
    ~PenulisTerus();
    PenulisTerus(const PenulisTerus&) = delete;
    PenulisTerus& operator=(const PenulisTerus&) = delete;
    // Stops the writes and ends the thread; the commits made.
    int berhenti();
    int ditulis() const { return ditulis_.load(); }
    // Waits for the next commit, the event loop still (a fill running
    // from it stays where it stands), or the writes' end.
    void tungguBerikut() const;
    // Pauses the writes between two commits (returns once none is under
    // way), and lets them go on.
    void jeda();
    void lanjut();
    // Whether the writes stopped at their time limit, not at berhenti().
    bool habisWaktu() const { return habisWaktu_.load(); }

private:
    std::atomic<bool> henti_{false}, habisWaktu_{false}, jeda_{false}, diam_{false};
    std::atomic<int> ditulis_{0};
    std::thread t_;
};

// What a test reads back of an .xlsx file.
struct IsiXlsx {
    bool ok = false;
    QStringList sheet;                     // sheet names
    QMap<QString, QString> nilai;          // "A1" -> text or number as written
    QMap<QString, QString> jenis;          // "A1" -> "s" (text) or "n" (number)
    QMap<QString, bool> tebal;             // "A1" -> bold
    QMap<QString, QString> warna;          // "A1" -> font colour "FF0000FF"
    QMap<int, double> lebar;               // column (1-based) -> width
    bool adaRumus = false;                 // any <f> element
};
IsiXlsx bacaXlsx(const QString& path);

}  // namespace vandrel::test
