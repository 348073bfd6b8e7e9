/*
 * Installs test doubles into process-wide hooks of the platform layer and clears or restores them
 * in destructors, so each object's lifetime bounds its effect. ScriptedPesan and
 * ScriptedFileDialog answer from first-in-first-out queues and record every request.
 * RecordingShell and FixedClock register themselves as the shell instance and the clock source.
 * TangkapPeringatan chains nested captures through a static pointer and installs one Qt message
 * handler for the outermost capture, while TungguKunciUji saves and restores the database lock
 * wait and hook. Free helpers read a PDF through pdftotext, make an altered copy of a database
 * file, rename it over the original, and wait on the event loop up to a cap.
 */
#include "testsupport.h"
#include "tunggu.h"

#include "platform/apppaths.h"
#include "platform/db.h"
#include "platform/jam.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace vandrel::test {

// The override lasts as long as dir_. The destructor resets it to an empty path before the member
// itself is destroyed.
TempHome::TempHome() { AppPaths::setOverride(dir_.path()); }
TempHome::~TempHome() { AppPaths::setOverride(QString()); }

ScriptedPesan::ScriptedPesan() {
    // The handler captures this, so the object must outlive every message box shown while it is
    // set; the destructor clears it.
    Pesan::setHandler([this](const PesanPermintaan& p) {
        shown_.push_back(p);
        if (answers_.empty()) return Pesan::jawabanDefault(p);
        // Answers are used front first. After jawab(A) and jawab(B), the first box gets A, the
        // second gets B, and a third gets the default answer. Every box is recorded whether or not
        // it was answered.
        const auto j = answers_.front();
        answers_.pop_front();
        return j;
    });
}
ScriptedPesan::~ScriptedPesan() { Pesan::setHandler({}); }

QStringList ScriptedPesan::texts() const {
    QStringList out;
    for (const auto& p : shown_) out << p.teks;
    return out;
}

RecordingShell::RecordingShell() { Shell::setInstance(this); }
RecordingShell::~RecordingShell() { Shell::setInstance(nullptr); }
// All three overrides record their call and return the one shared hasil flag, so setting hasil to
// false makes every shell call report failure.
bool RecordingShell::bukaFile(const QString& path) {
    dibuka << path;
    return hasil;
}
bool RecordingShell::jalankan(const QString& program, const QStringList&, bool) {
    dijalankan << program;
    return hasil;
}
bool RecordingShell::mulaiUlang() {
    ++ulang;
    return hasil;
}

FixedClock::FixedClock(const QDateTime& t) : t_(t) {
    // The source reads t_ at each call instead of a copy taken here, so set() changes what later
    // reads of the clock return.
    Jam::setSumber([this] { return t_; });
}
FixedClock::~FixedClock() { Jam::setSumber({}); }

ScriptedFileDialog::ScriptedFileDialog() {
    DialogFile::setHandler([this](const DialogFilePermintaan& p) {
        shown_.push_back(p);
        // With no answer queued, the dialog counts as cancelled and returns an empty path.
        if (answers_.empty()) return QString();
        const QString a = answers_.front();
        answers_.pop_front();
        return a;
    });
}
ScriptedFileDialog::~ScriptedFileDialog() { DialogFile::setHandler({}); }

QString teksPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Output is read only once the process has ended; a run longer than 30 seconds counts as
    // failed.
    if (!p.waitForFinished(30000)) {
        ADD_FAILURE() << "pdftotext did not finish";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {
// Function-local statics hold the innermost live capture and the handler that was in place before
// the outermost capture was made.
TangkapPeringatan*& penangkapAktif() {
    static TangkapPeringatan* t = nullptr;
    return t;
}
QtMessageHandler& handlerLama() {
    static QtMessageHandler h = nullptr;
    return h;
}
}  // namespace

// Nested captures form a stack in which each remembers the one active before it. Only the
// outermost capture installs the Qt handler and keeps the handler it replaced.
TangkapPeringatan::TangkapPeringatan() : sebelumnya_(penangkapAktif()) {
    penangkapAktif() = this;
    if (!sebelumnya_) {
        handlerLama() = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& k, const QString& m) {
            if (t == QtWarningMsg)
                if (TangkapPeringatan* p = penangkapAktif()) p->teks_ << m;
            if (handlerLama()) handlerLama()(t, k, m);
        });
    }
}

TangkapPeringatan::~TangkapPeringatan() {
    // Captures must end in reverse order of creation for the stack to unwind correctly. The
    // outermost capture puts the saved handler back.
    penangkapAktif() = sebelumnya_;
    if (!sebelumnya_) qInstallMessageHandler(handlerLama());
}

QString salinanDiubah(const QString& path, const QString& sandi, const QStringList& ubah) {
    // Any earlier copy is removed first, because QFile::copy does not overwrite an existing file.
    const QString salinan = path + QStringLiteral(".ganti");
    QFile::remove(salinan);
    if (!QFile::copy(path, salinan)) {
        ADD_FAILURE() << "no copy of " << path.toStdString();
        return {};
    }
    db::Conn c;
    // Stops at the first step that fails: the remaining statements are not run and an empty path
    // is returned.
    if (!c.buka(salinan, sandi)) {
        ADD_FAILURE() << c.error().toStdString();
        return {};
    }
    for (const QString& sql : ubah)
        if (!c.exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << c.error().toStdString();
            return {};
        }
    return salinan;
}

bool gantiDenganSalinan(const QString& path, const QString& sandi, const QStringList& ubah) {
    const QString salinan = salinanDiubah(path, sandi, ubah);
    if (salinan.isEmpty()) return false;
    // Renames the altered copy onto the original path, so the database file is replaced as a whole
    // rather than rewritten in place.
    if (::rename(QFile::encodeName(salinan).constData(), QFile::encodeName(path).constData()) != 0) {
        ADD_FAILURE() << "no rename over " << path.toStdString();
        return false;
    }
    return true;
}

// Both the previous wait and the previous hook are read before anything is changed, so the
// destructor can put both back.
TungguKunciUji::TungguKunciUji(int batasMs)
    : batasLama_(db::batasTungguKunci()), penungguLama_(db::penungguKunci()) {
    db::setBatasTungguKunci(batasMs);
}

TungguKunciUji::TungguKunciUji(int batasMs, std::function<void(bool)> penunggu) : TungguKunciUji(batasMs) {
    db::setPenungguKunci(std::move(penunggu));
}

TungguKunciUji::~TungguKunciUji() {
    // Runs at scope end, including when a failed assertion returns early, and restores the hook
    // and wait saved at construction.
    db::setPenungguKunci(std::move(penungguLama_));
    db::setBatasTungguKunci(batasLama_);
}

void TungguKunciUji::setBatas(int batasMs) { db::setBatasTungguKunci(batasMs); }

void TungguKunciUji::setPenunggu(std::function<void(bool)> penunggu) { db::setPenungguKunci(std::move(penunggu)); }

bool Tunggu(const std::function<bool()>& selesai, const char* apa) {
    // qWaitFor processes events until the predicate holds or the cap passes. The message gives the
    // cap in seconds: 60000 ms reads as 60 s.
    if (QTest::qWaitFor(selesai, kBatasTungguMs)) return true;
    ADD_FAILURE() << "Still not over after " << kBatasTungguMs / 1000 << " s (hung?): " << apa;
    return false;
}

}  // namespace vandrel::test
