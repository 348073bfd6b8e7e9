#pragma once
// Helpers shared by every test: a temporary program folder, scripted message
// boxes and file dialogs, a recording shell, a fixed clock and the text of a
// printed PDF. Without widgets: the operations' tests use it too.
#include "platform/dialogfile.h"
#include "platform/pesan.h"
#include "platform/shell.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <vector>

namespace vandrel::test {

// Points the program folder at a fresh temporary folder for its lifetime.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Answers message boxes from a queue (the default button when the queue is
// empty, as if the user pressed Enter) and records what was shown.
class ScriptedPesan {
public:
    ScriptedPesan();
    ~ScriptedPesan();
    void jawab(PesanJawab j) { answers_.push_back(j); }
    const std::vector<PesanPermintaan>& shown() const { return shown_; }
    QStringList texts() const;
    const PesanPermintaan& last() const { return shown_.back(); }
    void clear() { shown_.clear(); }

private:
    std::deque<PesanJawab> answers_;
    std::vector<PesanPermintaan> shown_;
};

// Records what the program asks of the desktop and starts nothing.
class RecordingShell : public Shell {
public:
    RecordingShell();
    ~RecordingShell() override;
    bool bukaFile(const QString& path) override;
    bool jalankan(const QString& program, const QStringList& args, bool minimized) override;
    bool mulaiUlang() override;

    QStringList dibuka;      // files opened
    QStringList dijalankan;  // programs started, in order
    int ulang = 0;           // restarts asked for
    bool hasil = true;       // what each call returns
};

// Fixes the clock for its lifetime.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& t);
    ~FixedClock();
    void set(const QDateTime& t) { t_ = t; }

private:
    QDateTime t_;
};

// Answers file dialogs from a queue (empty: cancelled) and records them.
class ScriptedFileDialog {
public:
    ScriptedFileDialog();
    ~ScriptedFileDialog();
    void jawab(const QString& path) { answers_.push_back(path); }
    const std::vector<DialogFilePermintaan>& shown() const { return shown_; }

private:
    std::deque<QString> answers_;
    std::vector<DialogFilePermintaan> shown_;
};

// The text of a PDF file as pdftotext lays it out; empty (and a failure
// reported) when the tool does not finish.
QString teksPdf(const QString& pdf);

// Collects the warnings written to the error stream while it lives (the
// messages still reach the earlier handler).
class TangkapPeringatan {
public:
    TangkapPeringatan();
    ~TangkapPeringatan();
    TangkapPeringatan(const TangkapPeringatan&) = delete;
    TangkapPeringatan& operator=(const TangkapPeringatan&) = delete;
    QStringList teks() const { return teks_; }

private:
    QStringList teks_;
    TangkapPeringatan* sebelumnya_ = nullptr;
};

// A copy of the database file at `path` beside it (path + ".ganti"), opened
// with `sandi` and changed by the statements `ubah`: its path, empty (with
// the failure reported) when a step fails.
QString salinanDiubah(const QString& path, const QString& sandi, const QStringList& ubah);
// Another file put in place of the database file at `path`, as a backup put
// back with mv: salinanDiubah renamed over it. False (with the failure
// reported) when a step fails.
bool gantiDenganSalinan(const QString& path, const QString& sandi, const QStringList& ubah);

// The process-wide lock wait (db::setBatasTungguKunci) and waiting hook
// (db::setPenungguKunci) a test sets, put back as they were when it ends,
// also when a failing assertion ends the test early: no hook is left
// pointing at a finished test's locals. Declare it after the locals its hook
// uses.
//
//     test::TungguKunciUji tunggu(30, [&](bool menunggu) { jejak << menunggu; });
class TungguKunciUji {
public:
    // Sets the wait (ms); the hook stays as it is.
    explicit TungguKunciUji(int batasMs);
    // Sets the wait and the hook.
    TungguKunciUji(int batasMs, std::function<void(bool)> penunggu);
    ~TungguKunciUji();
    TungguKunciUji(const TungguKunciUji&) = delete;
    TungguKunciUji& operator=(const TungguKunciUji&) = delete;
    // Sets them again while it lives.
    void setBatas(int batasMs);
    void setPenunggu(std::function<void(bool)> penunggu);

private:
    int batasLama_;
    std::function<void(bool)> penungguLama_;
};

}  // namespace vandrel::test
