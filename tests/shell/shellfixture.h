/*
 * Each shell test gets fresh fakes and reset globals in SetUp, and TearDown drops its windows, end
 * hook and connection before the fakes that back them. Helpers write the database file and
 * database.ini, open the test's own connection through the program's Koneksi, add user rows and
 * read the ribbon's captions. Tests that loop over cases call TearDown then SetUp themselves, so
 * each case starts fresh.
 */
#pragma once
// A program folder with a real keyed database, scripted message boxes, file
// dialogs and desktop, and the program's end observed instead of happening.
#include "controls/ribbon/ribbonbar.h"
#include "core/global.h"
#include "core/koneksi.h"
#include "core/sandi.h"
#include "core/startup.h"
#include "shell/akhiri.h"
#include "shell/frmlogin.h"
#include "shell/frmlokasidatabase.h"
#include "shell/frmmuka.h"
#include "shell/frmutama.h"
#include "shell/sesi.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMap>
#include <gtest/gtest.h>
#include <memory>

namespace vandrel::test {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        home = std::make_unique<TempHome>();
        pesan = std::make_unique<ScriptedPesan>();
        shell = std::make_unique<RecordingShell>();
        dialog = std::make_unique<ScriptedFileDialog>();
        IsiVariabelGlobal();
        // The user, location and title are emptied, Conn becomes a new connection and the
        // login-skip flag is cleared, so nothing from the previous test or case leaks in.
        ModVariableGlobal::UserAktif.clear();
        ModVariableGlobal::LokasiDatabase.clear();
        ModVariableGlobal::JudulAktif.clear();
        ModVariableGlobal::Conn = std::make_shared<db::Conn>();
        KodeUserAktif().clear();
        BarisUserAktif() = 0;
        LoginDilewati() = false;
        // Each code given to the end hook is appended to berakhir instead of ending the process,
        // so one end leaves {0}.
        SetAkhiriHook([this](int kode) { berakhir.push_back(kode); });
        qApp->installEventFilter(&pengamat);
        // pengamat is a member that lives across a SetUp called again in a loop, so its Show
        // counts must be cleared here.
        pengamat.tampil.clear();
    }

    void TearDown() override {
        qApp->removeEventFilter(&pengamat);
        // The three known screens are deleted first, then every other top-level window is queued
        // and the deferred deletes are run at once, so no window outlives the test.
        delete FrmUtama::aktif();
        delete FrmLogin::aktif();
        delete FrmLokasiDatabase::aktif();
        for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetAkhiriHook({});
        ModVariableGlobal::Conn = std::make_shared<db::Conn>();
        // The fakes go in the reverse of their making, home last, once the windows and the global
        // connection are gone.
        dialog.reset();
        shell.reset();
        pesan.reset();
        home.reset();
    }

    QString pathDb() const { return home->file("vandrel.db"); }

    void buatDatabase(const QString& path = QString()) {
        QString e;
        ASSERT_TRUE(BuatDatabaseBaru(path.isEmpty() ? pathDb() : path, &e)) << e.toStdString();
    }
    void tulisDatabaseIni(const QString& isi = QString()) {
        QFile f(home->file("database.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A null isi writes pathDb(); an empty but non-null isi writes only the line end.
        f.write((isi.isNull() ? pathDb() : isi).toUtf8() + "\r\n");
    }
    QByteArray bacaDatabaseIni() const {
        QFile f(home->file("database.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A connection of the test's own on the database file.
    db::Conn& sambung() {
        ModVariableGlobal::LokasiDatabase = pathDb();
        EXPECT_TRUE(Koneksi());
        return *ModVariableGlobal::Conn;
    }

    // A user row; `hak` maps right columns to their stored text; the
    // password is stored as an argon2id hash unless `tersimpan` is given.
    void tambahUser(const QString& kode, const QString& nama, const QString& password,
                    const QMap<QString, QString>& hak = {}, const QString* tersimpan = nullptr) {
        db::Conn& c = sambung();
        QString kolom = "Kode, Nama, Password";
        QString tanya = "?, ?, ?";
        // A given tersimpan is stored as it is, even when empty, in place of a hash.
        QVariantList nilai{kode, nama, tersimpan ? *tersimpan : hashPassword(password)};
        for (auto it = hak.begin(); it != hak.end(); ++it) {
            // Column names are put into the SQL text itself, so each key must pass namaAman; the
            // values are bound. For example, {"Pengaturan", "1"} gives "Kode, Nama, Password,
            // Pengaturan" and "?, ?, ?, ?".
            ASSERT_TRUE(db::namaAman(it.key()));
            kolom += ", " + it.key();
            tanya += ", ?";
            nilai << it.value();
        }
        ASSERT_TRUE(c.exec("INSERT INTO MasterUser (" + kolom + ") VALUES (" + tanya + ")", nilai)) << c.error().toStdString();
    }

    // Captions of the main window's ribbon buttons, in order.
    static QStringList captionRibbon(const FrmUtama* u) {
        QStringList out;
        const auto& t = u->RibbonBar1()->model().tabel;
        for (int i = 0; i < t.ButCount; ++i) out << t.ButCaption[i];
        return out;
    }

    struct Pengamat : QObject {
        QHash<QString, int> tampil;  // Show events per object name
        bool eventFilter(QObject* o, QEvent* e) override {
            // Only Show events of windows count, keyed by object name; returning false lets every
            // event through.
            if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                ++tampil[o->objectName()];
            return false;
        }
    };

    std::unique_ptr<TempHome> home;
    std::unique_ptr<ScriptedPesan> pesan;
    std::unique_ptr<RecordingShell> shell;
    std::unique_ptr<ScriptedFileDialog> dialog;
    std::vector<int> berakhir;
    Pengamat pengamat;
};

}  // namespace vandrel::test
