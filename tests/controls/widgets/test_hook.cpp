#include "controls/widgets/hook.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {
const QEvent::Type kEventUji = static_cast<QEvent::Type>(QEvent::User + 7);
const int kPesanUji = kPesanLain + kEventUji;

// A window that notes its own handling of the test event in the shared log.
class Jendela : public QWidget {
public:
    explicit Jendela(QStringList* log) : log_(log) {}
    std::function<void()> saatUji;

protected:
    bool event(QEvent* e) override {
        if (e->type() == kEventUji) {
            *log_ << QStringLiteral("window");
            // A copy, for a step that deletes this window.
            if (saatUji) {
                const std::function<void()> f = saatUji;
                f();
            }
            return true;
        }
        return QWidget::event(e);
    }

private:
    QStringList* log_;
};

class Pencatat : public HookHandler {
public:
    explicit Pencatat(QStringList* log) : log_(log) {}
    bool tangani = false;
    void onHookedMessage(bool before, bool& handled, qintptr& result, QWidget*, int message, qintptr,
                         qintptr, qintptr&) override {
        if (message != kPesanUji) return;
        *log_ << QStringLiteral("%1 %2").arg(before ? "before" : "after").arg(result);
        if (before && tangani) handled = true;
    }

private:
    QStringList* log_;
};

void kirimUji(QWidget* w) {
    QEvent e(kEventUji);
    QCoreApplication::sendEvent(w, &e);
}

void hapusTertunda() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
}  // namespace

// One window with its hook, a handler that notes the test message, and
// scripted warning boxes.
class WindowHookTest : public ::testing::Test {
protected:
    ScriptedPesan pesan;
    QStringList log;
    Jendela w{&log};
    Pencatat p{&log};
    WindowHook hook{"GlossButton", &p};
};

TEST_F(WindowHookTest, BeforeAndAfterTheWindowsOwnHandling) {
    ASSERT_TRUE(hook.hk_Subclass(&w));
    hook.hk_WatchMsg(&w, kPesanUji, 3);
    kirimUji(&w);
    EXPECT_EQ(log, (QStringList{"before 0", "window", "after 1"}));
    log.clear();
    // A message in no table reaches only the window.
    hook.hk_UnwatchMsg(&w, kPesanUji, 3);
    kirimUji(&w);
    EXPECT_EQ(log, (QStringList{"window"}));
    log.clear();
    // Every message; a before call that handles it keeps it from the window.
    hook.hk_WatchMsg(&w, ALL_MESSAGES, 1);
    p.tangani = true;
    kirimUji(&w);
    EXPECT_EQ(log, (QStringList{"before 0"}));
    EXPECT_TRUE(pesan.shown().empty());
}

TEST_F(WindowHookTest, TableOverflowReuseAndRemoval) {
    ASSERT_TRUE(hook.hk_Subclass(&w));
    const HookBlock* blok = hook.blok(&w);
    ASSERT_NE(blok, nullptr);

    // Below the limit: a message already there changes nothing, a freed
    // entry is used again before the count grows.
    for (int m : {100, 101, 102}) hook.hk_WatchMsg(&w, m, 2);
    hook.hk_WatchMsg(&w, 101, 2);
    EXPECT_EQ(blok->after.count, 3);
    hook.hk_UnwatchMsg(&w, 101, 2);
    EXPECT_EQ(blok->after.count, 3);
    EXPECT_EQ(blok->after.entry[2], 0);
    hook.hk_WatchMsg(&w, 200, 2);
    EXPECT_EQ(blok->after.count, 3);
    EXPECT_EQ(blok->after.entry[2], 200);
    EXPECT_EQ(blok->before.count, 0);
    EXPECT_TRUE(pesan.shown().empty());

    // Up to 32 entries; then every add reports the overflow and changes nothing.
    for (int m = 300; blok->after.count < MSG_ENTRIES; ++m) hook.hk_WatchMsg(&w, m, 2);
    EXPECT_TRUE(pesan.shown().empty());
    const auto penuh = blok->after.entry;
    const QString luap =
        "Message table overflow. Either increase the value of Const MSG_ENTRIES or use ALL_MESSAGES "
        "instead of specific message values.";
    hook.hk_WatchMsg(&w, 999, 2);    // a new message
    hook.hk_WatchMsg(&w, 200, 2);    // one the table holds
    hook.hk_UnwatchMsg(&w, 100, 2);  // free an entry...
    hook.hk_WatchMsg(&w, 998, 2);    // ...which is not reused at 32
    ASSERT_EQ(pesan.shown().size(), 3u);
    for (const auto& s : pesan.shown()) {
        EXPECT_EQ(s.teks, luap);
        EXPECT_EQ(s.judul, "Error in GlossButton.zAddMsg");
        EXPECT_EQ(s.ikon, PesanIkon::Exclamation);
        EXPECT_EQ(s.tombol, PesanTombol::Ok);
    }
    EXPECT_EQ(blok->after.count, MSG_ENTRIES);
    EXPECT_EQ(blok->after.entry[1], 0);
    for (int i = 2; i <= MSG_ENTRIES; ++i) EXPECT_EQ(blok->after.entry[i], penuh[i]);
    // ALL_MESSAGES still fits.
    hook.hk_WatchMsg(&w, ALL_MESSAGES, 2);
    EXPECT_EQ(blok->after.count, ALL_MESSAGES);
}

TEST_F(WindowHookTest, ErrorReports) {
    TempHome home;
    Jendela& a = w;
    Jendela b(&log);
    {
        WindowHook hook("GlossButton", &p);  // a hook of its own, gone at the end of the block
        hook.hk_WatchMsg(&a, 15, 1);
        hook.hk_UnSubclass(&a);
        EXPECT_FALSE(hook.hk_Subclass(nullptr));
        ASSERT_TRUE(hook.hk_Subclass(&a));
        EXPECT_FALSE(hook.hk_Subclass(&a));
        hook.hk_WatchMsg(&b, 15, 1);
        hook.hk_UnwatchMsg(&a, kPesanMouseKeluar, 2);
    }
    const std::vector<std::pair<QString, QString>> harap{
        {"Error in GlossButton.hk_MapWindow", "Subclassing hasn't been started."},
        {"Error in GlossButton.hk_UnSubclass", "Window handle isn't subclassed."},
        {"Error in GlossButton.hk_Subclass", "Invalid window handle."},
        {"Error in GlossButton.hk_Subclass", "Window handle is already subclassed."},
        {"Error in GlossButton.hk_MapWindow", "Window handle isn't subclassed."},
        {"Error in GlossButton.zDelMsg", "Message &H2A3 not found in table."},
    };
    ASSERT_EQ(pesan.shown().size(), harap.size());
    for (size_t i = 0; i < harap.size(); ++i) {
        EXPECT_EQ(pesan.shown()[i].judul, harap[i].first);
        EXPECT_EQ(pesan.shown()[i].teks, harap[i].second);
    }
    // The same reports are in the program folder's event log.
    QFile f(home.file("event.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString isi = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(isi.contains("ERROR GlossButton.zDelMsg: Message &H2A3 not found in table\n"));
    EXPECT_TRUE(isi.contains("ERROR GlossButton.hk_Subclass: Invalid window handle\n"));
    EXPECT_EQ(isi.count('\n'), 6);

    // Without a handler: reported, and the watch requests find no hook.
    pesan.clear();
    WindowHook tanpa("GlossButton", nullptr);
    EXPECT_FALSE(tanpa.hk_Subclass(&a));
    tanpa.hk_WatchMsg(&a, 512, 2);
    ASSERT_EQ(pesan.shown().size(), 2u);
    EXPECT_EQ(pesan.shown()[0].teks, "Callback method not found.");
    EXPECT_EQ(pesan.shown()[1].teks, "Subclassing hasn't been started.");
}

TEST_F(WindowHookTest, RemovalWaitsForTheNextMessage) {
    ASSERT_TRUE(hook.hk_Subclass(&w));
    hook.hk_WatchMsg(&w, kPesanUji, 3);
    QPointer<HookBlock> blok = const_cast<HookBlock*>(hook.blok(&w));
    hook.hk_UnSubclass(&w);
    EXPECT_EQ(hook.blok(&w), nullptr);
    ASSERT_TRUE(blok);
    EXPECT_TRUE(blok->removal);
    EXPECT_EQ(blok->before.count, 0);
    EXPECT_EQ(blok->after.count, 0);
    hapusTertunda();
    EXPECT_TRUE(blok);  // still the window's hook until its next message
    // The next message gets the window's own handling and no after call;
    // then the hook is gone.
    kirimUji(&w);
    EXPECT_EQ(log, (QStringList{"window"}));
    hapusTertunda();
    EXPECT_FALSE(blok);
    // A new hook of the same window is possible again.
    EXPECT_TRUE(hook.hk_Subclass(&w));
    EXPECT_TRUE(pesan.shown().empty());
}

TEST_F(WindowHookTest, RemovalInsideTheWindowsOwnHandlingWaitsForTheOutermostCall) {
    ASSERT_TRUE(hook.hk_Subclass(&w));
    hook.hk_WatchMsg(&w, kPesanUji, 3);
    QPointer<HookBlock> blok = const_cast<HookBlock*>(hook.blok(&w));
    int tingkat = 0;
    bool masihAda = false;
    w.saatUji = [&] {
        if (++tingkat > 1) return;
        hook.hk_StopAll();
        kirimUji(&w);  // a message sent from inside the window's own handling
        hapusTertunda();
        masihAda = blok && blok->nesting == 1;
    };
    kirimUji(&w);
    EXPECT_TRUE(masihAda);
    // The outer message was hooked from the start: its before call ran; the
    // nested one found the tables empty.
    EXPECT_EQ(log, (QStringList{"before 0", "window", "window"}));
    hapusTertunda();
    EXPECT_FALSE(blok);
    EXPECT_FALSE(hook.started());
}

TEST(WindowHook, LeaveNoticeOnlyWhenAskedFor) {
    QWidget w;
    QEvent leave(QEvent::Leave);
    EXPECT_EQ(nomorPesan(&w, &leave), kPesanLain + QEvent::Leave);
    mintaPemberitahuanKeluar(&w);
    EXPECT_EQ(nomorPesan(&w, &leave), kPesanMouseKeluar);
    EXPECT_EQ(nomorPesan(&w, &leave), kPesanLain + QEvent::Leave);
    QMouseEvent gerak(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    EXPECT_EQ(nomorPesan(&w, &gerak), kPesanGerakMouse);
}

// ------------------------------------------- what a handler may delete

namespace {
// A handler that runs a step at its before or after call of the test message.
class Pelaku : public HookHandler {
public:
    explicit Pelaku(QStringList* log) : log_(log) {}
    std::function<void()> sebelum, sesudah;
    void onHookedMessage(bool before, bool&, qintptr& result, QWidget*, int message, qintptr, qintptr,
                         qintptr&) override {
        if (message != kPesanUji) return;
        *log_ << QStringLiteral("%1 %2").arg(before ? "before" : "after").arg(result);
        if (before && sebelum) sebelum();
        if (!before && sesudah) sesudah();
    }

private:
    QStringList* log_;
};
}  // namespace

TEST(WindowHookDeletion, WindowDeletedWhileItsMessageIsDispatched) {
    // Deleted by the before call, by its own handling, or by the after call:
    // the dispatch stops where the window went, and the hook takes no stale
    // entry for it.
    enum Tahap { Sebelum, Sendiri, Sesudah };
    const struct { Tahap tahap; QStringList log; } cases[] = {
        {Sebelum, {"before 0"}},
        {Sendiri, {"before 0", "window"}},
        {Sesudah, {"before 0", "window", "after 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tahap);
        ScriptedPesan pesan;
        QStringList log;
        Pelaku p(&log);
        WindowHook hook("GlossButton", &p);
        QPointer<Jendela> w = new Jendela(&log);
        QPointer<HookBlock> blok;
        ASSERT_TRUE(hook.hk_Subclass(w));
        hook.hk_WatchMsg(w, kPesanUji, 3);
        blok = const_cast<HookBlock*>(hook.blok(w));
        auto hapus = [&] { delete w.data(); };
        if (c.tahap == Sebelum) p.sebelum = hapus;
        if (c.tahap == Sendiri) w->saatUji = hapus;
        if (c.tahap == Sesudah) p.sesudah = hapus;
        kirimUji(w);
        EXPECT_FALSE(w);
        EXPECT_FALSE(blok);
        EXPECT_EQ(log, c.log);
        hapusTertunda();
        // A new window (perhaps at the same address) can be hooked again.
        Jendela baru(&log);
        EXPECT_TRUE(hook.hk_Subclass(&baru));
        hook.hk_StopAll();
        EXPECT_TRUE(pesan.shown().empty());
    }
}

TEST(WindowHookDeletion, HookDeletedByTheBeforeCall) {
    // The hook's owner goes in the before call: the window still gets its own
    // handling, there is no after call, and the window's hook goes after it.
    ScriptedPesan pesan;
    QStringList log;
    Pelaku p(&log);
    Jendela w(&log);
    auto* hook = new WindowHook("GlossButton", &p);
    ASSERT_TRUE(hook->hk_Subclass(&w));
    hook->hk_WatchMsg(&w, kPesanUji, 3);
    QPointer<HookBlock> blok = const_cast<HookBlock*>(hook->blok(&w));
    p.sebelum = [&] {
        delete hook;
        hook = nullptr;
    };
    kirimUji(&w);
    EXPECT_EQ(log, (QStringList{"before 0", "window"}));
    hapusTertunda();
    EXPECT_FALSE(blok);
    log.clear();
    kirimUji(&w);
    EXPECT_EQ(log, (QStringList{"window"}));
    EXPECT_TRUE(pesan.shown().empty());
}

TEST(WindowHookDeletion, WindowDeletedInsideANestedMessage) {
    // The window goes in a message sent from inside its own handling of
    // another one: both calls come back without touching it.
    ScriptedPesan pesan;
    QStringList log;
    Pelaku p(&log);
    WindowHook hook("GlossButton", &p);
    QPointer<Jendela> w = new Jendela(&log);
    ASSERT_TRUE(hook.hk_Subclass(w));
    hook.hk_WatchMsg(w, kPesanUji, 3);
    int tingkat = 0;
    w->saatUji = [&] {
        if (++tingkat == 1)
            kirimUji(w);
        else
            delete w.data();
    };
    kirimUji(w);
    EXPECT_FALSE(w);
    EXPECT_EQ(log, (QStringList{"before 0", "window", "before 0", "window"}));
    EXPECT_EQ(hook.blok(w), nullptr);
    EXPECT_TRUE(pesan.shown().empty());
}
