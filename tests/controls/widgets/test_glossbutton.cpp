/*
 * Exercises GlossButton through its properties, its saved design, its mouse and key events and its
 * hover tracking. Each test builds a button, attaches a Rekam recorder and compares the recorded
 * log against an expected sequence. The log holds property notices ("prop Name"), repaints ("draw
 * N" with the visual state) and raised events. Event tests run in the Layar window so that real
 * focus and mouse input reach the button, while property tests use a bare, unshown button. The
 * TestHost's run flag picks between design mode and user mode, which changes the defaults and
 * whether hover is tracked.
 */
#include "widgettest.h"

#include "controls/widgets/glossbutton.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace vandrel;
using namespace vandrel::test;

namespace {
// A shown, active window holding one button of the given size.
struct Layar {
    // Focus ends on the line edit, so every test begins with the button unfocused; FocusInAndOut
    // relies on this to see the focused repaint when the button takes the focus. The line edit
    // sits below the button's rows, so clicks on one never land on the other.
    explicit Layar(const PropertyBag& design = {}, QSize ukuran = QSize(80, 25)) {
        w.resize(300, 200);
        b = new GlossButton(&w, design, &host);
        b->setGeometry(QRect(QPoint(20, 20), ukuran));
        lain = new QLineEdit(&w);
        lain->setGeometry(20, 100, 100, 24);
        w.show();
        w.activateWindow();
        // Mouse and key tests need an active window; a failure here is reported as non-fatal and
        // the fixture still completes.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        lain->setFocus();
    }
    // Declared before w, so it is destroyed after the window and the child button that was built
    // against it; members are destroyed in reverse order.
    TestHost host;
    QWidget w;
    // Both widgets are children of w, which deletes them; the raw pointers are valid only while
    // the Layar lives.
    GlossButton* b = nullptr;
    QLineEdit* lain = nullptr;
};
}  // namespace

// ------------------------------------------------------------- properties

TEST(GlossButton, EmptyDesignLoadsTheDefaults) {
    // No parent and an empty PropertyBag, so every value comes from the defaults; the caption font
    // is taken from the host rather than being a fixed font.
    TestHost host;
    GlossButton b(nullptr, {}, &host);
    EXPECT_TRUE(b.isEnabled());
    EXPECT_EQ(b.caption(), "GlossButton");
    EXPECT_EQ(b.colorButtonUp(), 0xE99950u);
    EXPECT_EQ(b.colorButtonDown(), 0xE99950u);
    EXPECT_EQ(b.colorButtonHover(), 0xFFC090u);
    EXPECT_EQ(b.colorBright(), 0xFFEDB0u);
    EXPECT_EQ(b.captionHighLiteColor(), 0x00FF00u);
    EXPECT_EQ(b.iconHighLiteColor(), 0x00FF00u);
    EXPECT_FALSE(b.captionHighLite());
    EXPECT_FALSE(b.iconHighLite());
    EXPECT_EQ(b.foreColor(), 0u);
    EXPECT_TRUE(b.picture().isNull());
    EXPECT_EQ(b.pictureAlignment(), 0);
    EXPECT_EQ(b.buttonStyle(), 0);
    EXPECT_FALSE(b.isChecked());
    EXPECT_EQ(b.borderBrightness(), 0);
    EXPECT_FALSE(b.displayHand());
    EXPECT_EQ(b.colorScheme(), 0);
    EXPECT_EQ(b.captionFont(), host.font);
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
}

TEST(GlossButton, NewButtonTakesItsNameAndDesignModeColours) {
    TestHost host;
    host.run = false;
    // createNew returns a button with no parent, so the unique_ptr owns and deletes it. With run
    // false the new button gets the four preset colours, the caption "CmdSimpan" and no hover
    // tracking.
    std::unique_ptr<GlossButton> rancang(GlossButton::createNew(nullptr, &host));
    EXPECT_EQ(rancang->caption(), "CmdSimpan");
    EXPECT_TRUE(rancang->isEnabled());
    EXPECT_EQ(rancang->colorButtonUp(), 0xE99950u);
    EXPECT_EQ(rancang->colorButtonDown(), 0xE99950u);
    EXPECT_EQ(rancang->colorButtonHover(), 0xFFC090u);
    EXPECT_EQ(rancang->colorBright(), 0xFFEDB0u);
    EXPECT_FALSE(rancang->hoverTracking());
    // In user mode the colours stay 0 and the button disabled.
    host.run = true;
    std::unique_ptr<GlossButton> jalan(GlossButton::createNew(nullptr, &host));
    EXPECT_EQ(jalan->caption(), "CmdSimpan");
    EXPECT_FALSE(jalan->isEnabled());
    EXPECT_EQ(jalan->colorButtonUp(), 0u);
    EXPECT_EQ(jalan->colorBright(), 0u);
}

TEST(GlossButton, ColourSchemePresets) {
    // Each row pairs a scheme number with the four colours its preset writes.
    const struct { int scheme; Warna up, hover, down, bright; } cases[] = {
        {1, 0xD06720, 0xE99950, 0xA06710, 0xFFEDB0}, {2, 0xD09060, 0xE06000, 0xA98050, 0xFFFAFA},
        {3, 0x800000, 0xA00000, 0xF00000, 0xFF0000}, {4, 0x000080, 0x0000A0, 0x0000F0, 0x0000FF},
        {5, 0x008000, 0x00A000, 0x00C000, 0x00FF00}, {6, 0x008080, 0x00A0A0, 0x00C0C0, 0x00FFFF},
    };
    for (const auto& c : cases) {
        GlossButton b;
        b.setColorScheme(c.scheme);
        EXPECT_EQ(b.colorScheme(), c.scheme);
        EXPECT_EQ(b.colorButtonUp(), c.up) << c.scheme;
        EXPECT_EQ(b.colorButtonHover(), c.hover) << c.scheme;
        EXPECT_EQ(b.colorButtonDown(), c.down) << c.scheme;
        EXPECT_EQ(b.colorBright(), c.bright) << c.scheme;
        // The recorder starts after the preset is applied, so only the effects of the manual
        // colour write are logged.
        Rekam r(&b);
        // Writing any colour by hand drops the scheme back to 0: the scheme's notice comes first,
        // then the colour's own notice, and a single repaint covers both.
        b.setColorButtonUp(0x010203);
        EXPECT_EQ(b.colorScheme(), 0);
        EXPECT_EQ(r.take(), (QStringList{"prop ColorScheme", "prop ColorButtonUp", "draw 0"}));
    }
    // 7 and 0 are stored and leave the colours as they were.
    for (int scheme : {7, 0, -3}) {
        GlossButton b;
        b.setColorButtonUp(0x112233);
        Rekam r(&b);
        b.setColorScheme(scheme);
        EXPECT_EQ(b.colorScheme(), scheme);
        EXPECT_EQ(b.colorButtonUp(), 0x112233u);
        EXPECT_EQ(r.take(), (QStringList{"prop ColorScheme", "draw 0"}));
    }
}

TEST(GlossButton, SchemeWritesEachColourThroughItsOwnProperty) {
    GlossButton b;
    Rekam r(&b);
    // Each of the four colours goes through its own setter, so each logs a notice and a repaint.
    // No ColorScheme entry appears between them, and the scheme's own notice comes last: five
    // repaints for one call.
    b.setColorScheme(3);
    EXPECT_EQ(r.take(), (QStringList{"prop ColorButtonUp", "draw 0", "prop ColorButtonHover", "draw 0",
                                     "prop ColorButtonDown", "draw 0", "prop ColorBright", "draw 0",
                                     "prop ColorScheme", "draw 0"}));
}

TEST(GlossButton, BorderBrightnessIsClamped) {
    // The range is -100..100: 150 becomes 100 and -250 becomes -100, while the limits themselves
    // and values inside pass unchanged.
    const struct { int in, out; } cases[] = {{150, 100}, {-250, -100}, {100, 100}, {-100, -100}, {37, 37}};
    for (const auto& c : cases) {
        GlossButton b;
        b.setBorderBrightness(c.in);
        EXPECT_EQ(b.borderBrightness(), c.out) << c.in;
    }
    // A saved value outside the range loads unclamped.
    GlossButton geladak(nullptr, PropertyBag({{"BorderBrightness", 150}}));
    EXPECT_EQ(geladak.borderBrightness(), 150);
}

TEST(GlossButton, PropertyWritesNotifyAndRepaint) {
    // Each case names a setter call and the exact log it must produce on a fresh 80x25 button.
    const struct {
        const char* nama;
        std::function<void(GlossButton&)> tulis;
        QStringList log;
    } cases[] = {
        {"Enabled", [](GlossButton& b) { b.setEnabled(false); }, {"prop Enabled", "draw 0"}},
        {"Caption", [](GlossButton& b) { b.setCaption("Simpan"); }, {"prop Caption", "draw 0"}},
        {"Caption same", [](GlossButton& b) { b.setCaption("GlossButton"); }, {"prop Caption", "draw 0"}},
        {"ForeColor", [](GlossButton& b) { b.setForeColor(0xFF); }, {"prop ForeColor", "draw 0"}},
        {"Picture", [](GlossButton& b) { b.setPicture(QPixmap(4, 4)); }, {"prop Picture", "draw 0"}},
        {"Style", [](GlossButton& b) { b.setButtonStyle(6); }, {"prop Style", "draw 0"}},
        {"Style same", [](GlossButton& b) { b.setButtonStyle(0); }, {}},
        {"PictureAlignment", [](GlossButton& b) { b.setPictureAlignment(2); }, {"prop PictureAlignment", "draw 0"}},
        {"PictureAlignment same", [](GlossButton& b) { b.setPictureAlignment(0); }, {}},
        {"Font", [](GlossButton& b) { b.setCaptionFont(QFont("DejaVu Serif", 12)); }, {"prop Font", "draw 0"}},
        {"Checked on", [](GlossButton& b) { b.setChecked(true); }, {"draw 4", "prop Checked"}},
        {"Checked off", [](GlossButton& b) { b.setChecked(false); }, {"draw 0", "prop Checked"}},
        {"IconHighLite", [](GlossButton& b) { b.setIconHighLite(true); }, {"prop IconHighLite"}},
        {"IconHighLiteColor", [](GlossButton& b) { b.setIconHighLiteColor(1); }, {"prop IconHighLiteColor"}},
        {"CaptionHighLite", [](GlossButton& b) { b.setCaptionHighLite(true); }, {"prop CaptionHighLite"}},
        {"CaptionHighLiteColor", [](GlossButton& b) { b.setCaptionHighLiteColor(1); }, {"prop CaptionHighLiteColor"}},
        {"ColorBright", [](GlossButton& b) { b.setColorBright(1); }, {"prop ColorBright", "draw 0"}},
        {"BorderBrightness", [](GlossButton& b) { b.setBorderBrightness(5); }, {"prop BorderBrightness", "draw 0"}},
        {"DisplayHand", [](GlossButton& b) { b.setDisplayHand(true); }, {}},
    };
    // Setting the same Caption still notifies and repaints, while an unchanged Style or
    // PictureAlignment logs nothing. Checked repaints first (state 4 when on, 0 when off) and
    // notifies after. The four highlight properties notify without repainting, and DisplayHand
    // logs nothing at all.
    for (const auto& c : cases) {
        GlossButton b;
        b.resize(80, 25);
        // Attached after the resize, so only the setter's effects are logged.
        Rekam r(&b);
        c.tulis(b);
        EXPECT_EQ(r.take(), c.log) << c.nama;
    }
}

TEST(GlossButton, DisplayHandTakesEffectWhenTheDesignIsRead) {
    GlossButton b;
    b.setDisplayHand(true);
    EXPECT_TRUE(b.displayHand());
    // setDisplayHand only stores the flag; the pointing-hand cursor is applied when a design is
    // read, as the reloaded copy shows.
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
    PropertyBag bag;
    b.writeProperties(bag);
    GlossButton lagi(nullptr, bag);
    EXPECT_EQ(lagi.cursor().shape(), Qt::PointingHandCursor);
}

// ----------------------------------------------------------- saved design

TEST(GlossButton, SavedDesignKeepsOnlyWhatDiffersFromTheDefaults) {
    // A default button writes exactly these eight keys. Properties such as Caption, ForeColor or
    // Picture that still hold their defaults are left out of the bag.
    TestHost host;
    GlossButton b(nullptr, {}, &host);
    PropertyBag bag;
    b.writeProperties(bag);
    // Keys without a default are always stored; the rest equal their defaults.
    QStringList kunci = bag.nilai().keys();
    kunci.sort();
    QStringList harap{"BorderBrightness", "Checked", "ColorBright", "ColorButtonDown",
                      "ColorButtonHover", "ColorButtonUp", "ColorScheme", "DisplayHand"};
    harap.sort();
    EXPECT_EQ(kunci, harap);
}

TEST(GlossButton, SavedDesignRoundTrip) {
    TestHost host;
    GlossButton b(nullptr, {}, &host);
    // Every property is moved off its default, so each one must survive writeProperties followed
    // by construction from the saved bag.
    QPixmap gambar(8, 6);
    gambar.fill(Qt::red);
    b.setCaption("&Pilih");
    b.setEnabled(false);
    b.setCaptionFont(QFont("DejaVu Serif", 11));
    b.setIconHighLite(true);
    b.setIconHighLiteColor(0x0000FF);
    b.setCaptionHighLite(true);
    b.setCaptionHighLiteColor(0x00FFFF);
    b.setForeColor(0x123456);
    b.setPicture(gambar);
    b.setPictureAlignment(3);
    b.setButtonStyle(6);
    b.setChecked(true);
    // After reloading, the four colours must be scheme 2's preset values, since only the scheme
    // and colours were saved.
    b.setColorScheme(2);
    b.setBorderBrightness(-40);
    b.setDisplayHand(true);
    PropertyBag bag;
    b.writeProperties(bag);
    // The caption is stored with its ampersand intact, not as the text that is drawn.
    EXPECT_EQ(bag.baca("Caption", {}).toString(), "&Pilih");
    GlossButton c(nullptr, bag, &host);
    EXPECT_EQ(c.caption(), "&Pilih");
    EXPECT_FALSE(c.isEnabled());
    EXPECT_EQ(c.captionFont().family(), "DejaVu Serif");
    EXPECT_TRUE(c.iconHighLite());
    EXPECT_EQ(c.iconHighLiteColor(), 0x0000FFu);
    EXPECT_TRUE(c.captionHighLite());
    EXPECT_EQ(c.captionHighLiteColor(), 0x00FFFFu);
    EXPECT_EQ(c.foreColor(), 0x123456u);
    EXPECT_EQ(c.picture().size(), QSize(8, 6));
    EXPECT_EQ(c.pictureAlignment(), 3);
    EXPECT_EQ(c.buttonStyle(), 6);
    EXPECT_TRUE(c.isChecked());
    EXPECT_EQ(c.colorScheme(), 2);
    EXPECT_EQ(c.colorButtonUp(), 0xD09060u);
    EXPECT_EQ(c.colorButtonHover(), 0xE06000u);
    EXPECT_EQ(c.colorButtonDown(), 0xA98050u);
    EXPECT_EQ(c.colorBright(), 0xFFFAFAu);
    EXPECT_EQ(c.borderBrightness(), -40);
    EXPECT_TRUE(c.displayHand());
    // Saving the reloaded button yields the same key set, so a load and save cycle neither adds
    // nor drops keys.
    PropertyBag lagi;
    c.writeProperties(lagi);
    EXPECT_EQ(lagi.nilai().keys(), bag.nilai().keys());
}

TEST(GlossButton, ReadingTheDesignHasNoSideEffects) {
    GlossButton b;
    b.resize(80, 25);
    Rekam r(&b);
    // A saved scheme with its own colours: the preset is not re-applied, the
    // brightness is not clamped, nothing is notified or drawn.
    b.readProperties(PropertyBag({{"ColorScheme", 3}, {"ColorButtonUp", 0x010203u},
                                  {"BorderBrightness", -300}, {"Caption", "Cetak"}}));
    EXPECT_EQ(r.take(), QStringList());
    EXPECT_EQ(b.colorScheme(), 3);
    EXPECT_EQ(b.colorButtonUp(), 0x010203u);
    // Hover keeps the default 0xFFC090 rather than scheme 3's 0xA00000, which shows the preset was
    // not applied on read.
    EXPECT_EQ(b.colorButtonHover(), 0xFFC090u);
    EXPECT_EQ(b.borderBrightness(), -300);
    EXPECT_EQ(b.caption(), "Cetak");
}

// ----------------------------------------------------------------- events

TEST(GlossButtonEvents, ClickRaisesDownUpAndClick) {
    // Only the tail of the log is compared, because the click also moves the focus and that may
    // add repaints first. The tail is: pressed look, MouseDown (button 1, shift 0, the point),
    // focused look on release, MouseUp, then Click.
    Layar l;
    Rekam r(l.b);
    QTest::mouseClick(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    const QStringList log = r.take();
    // The mouse press takes the focus from the line edit, and the button's own focus flag follows
    // it.
    EXPECT_TRUE(l.b->hasFocus());
    EXPECT_TRUE(l.b->hasFocusFlag());
    const QStringList harap{"draw 1", "MouseDown 1 0 10 12", "draw 2", "MouseUp 1 0 10 12", "Click"};
    ASSERT_GE(log.size(), harap.size());
    EXPECT_EQ(log.mid(log.size() - harap.size()), harap) << log.join(" | ").toStdString();
}

TEST(GlossButtonEvents, RightButtonRaisesNoClick) {
    Layar l;
    Rekam r(l.b);
    QTest::mouseClick(l.b, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 12));
    const QStringList log = r.take();
    // Right button with Shift reads as button 2 and shift 1 in both events; only the left button
    // clicks.
    EXPECT_TRUE(log.contains("MouseDown 2 1 10 12"));
    EXPECT_TRUE(log.contains("MouseUp 2 1 10 12"));
    EXPECT_FALSE(log.contains("Click"));
}

TEST(GlossButtonEvents, DoubleClickRaisesOneClickAndDblClick) {
    Layar l;
    Rekam r(l.b);
    QTest::mouseClick(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseDClick(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    const QStringList log = r.take();
    // The double-click press raises DblClick instead of a second MouseDown, so the log holds one
    // MouseDown but two MouseUps, and only the first release raises Click.
    EXPECT_EQ(log.count("Click"), 1);
    EXPECT_EQ(log.count("DblClick"), 1);
    EXPECT_EQ(log.count("MouseDown 1 0 10 10"), 1);
    EXPECT_EQ(log.count("MouseUp 1 0 10 10"), 2);
    // After the double-click the button still draws pressed and then focused, and the log ends
    // with its MouseUp.
    const QStringList ekor{"draw 1", "DblClick", "draw 2", "MouseUp 1 0 10 10"};
    EXPECT_EQ(log.mid(log.size() - ekor.size()), ekor) << log.join(" | ").toStdString();
}

TEST(GlossButtonEvents, EnterPressAndReleaseClick) {
    Layar l;
    l.b->setFocus();
    ASSERT_TRUE(l.b->hasFocus());
    Rekam r(l.b);
    // Return acts as a left press at 0,0 on key down, and as a release plus Click on key up, with
    // the same pressed and focused looks as the mouse.
    QTest::keyPress(l.b, Qt::Key_Return);
    EXPECT_EQ(r.take(), (QStringList{"draw 1", "MouseDown 1 0 0 0"}));
    QTest::keyRelease(l.b, Qt::Key_Return);
    EXPECT_EQ(r.take(), (QStringList{"draw 2", "MouseUp 1 0 0 0", "Click"}));
    // The keypad's Enter too.
    QTest::keyClick(l.b, Qt::Key_Enter);
    EXPECT_TRUE(r.take().contains("Click"));
}

TEST(GlossButtonEvents, SpaceAndOtherKeysDoNothing) {
    Layar l;
    l.b->setFocus();
    Rekam r(l.b);
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_A, Qt::Key_Escape, Qt::Key_Tab}) {
        // Tab is listed but skipped, so only Space, A and Escape reach the button, and none of
        // them logs anything.
        if (k == Qt::Key_Tab) continue;
        QTest::keyClick(l.b, k);
    }
    EXPECT_EQ(r.take(), QStringList());
}

TEST(GlossButtonEvents, EnterReleaseWithoutItsPressDoesNotClick) {
    // Enter pressed in a box whose handler moves the focus to the button:
    // the release of that same key must not press the button.
    Layar l;
    // The line edit's returnPressed handler moves the focus, so the button sees the key release
    // without having seen its press.
    QObject::connect(l.lain, &QLineEdit::returnPressed, l.b, [&] { l.b->setFocus(); });
    Rekam r(l.b);
    QTest::keyPress(l.lain, Qt::Key_Return);
    ASSERT_TRUE(l.b->hasFocus());
    QTest::keyRelease(l.b, Qt::Key_Return);
    EXPECT_FALSE(r.take().contains("Click"));
    // A full press and release on the button still clicks.
    QTest::keyClick(l.b, Qt::Key_Return);
    EXPECT_TRUE(r.take().contains("Click"));
}

TEST(GlossButtonEvents, DisabledButtonRaisesNothingButTakesTheFocus) {
    Layar l;
    l.b->setEnabled(false);
    Rekam r(l.b);
    // Clicks, a double-click and Return all go to the disabled button; the log may hold other
    // entries, but none may be an event or a repaint.
    QTest::mouseClick(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseDClick(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // A disabled button still takes the focus and sets its focus flag.
    EXPECT_TRUE(l.b->hasFocus());
    EXPECT_TRUE(l.b->hasFocusFlag());
    QTest::keyClick(l.b, Qt::Key_Return);
    const QStringList log = r.take();
    for (const QString& e : log) {
        EXPECT_FALSE(e.startsWith("Click") || e.startsWith("DblClick") || e.startsWith("Mouse") ||
                     e.startsWith("draw"))
            << e.toStdString();
    }
}

TEST(GlossButtonEvents, DragOutDrawsNormalThenFocusedAndDoesNotClick) {
    Layar l;
    // The press comes before the recorder, so only the drag is logged. Moving within 0..79, 0..24
    // keeps the pressed look and draws nothing. At x -3, or at y 26 past the 25-pixel height, each
    // move draws the normal look. Releasing outside draws the focused look, since the press gave
    // focus, and raises MouseUp at -3,12 but no Click.
    QTest::mousePress(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    Rekam r(l.b);
    kirimGerak(l.b, QPointF(40, 12), Qt::LeftButton);
    EXPECT_EQ(r.take(), (QStringList{"MouseMove 1 0"}));
    kirimGerak(l.b, QPointF(-3, 12), Qt::LeftButton);
    EXPECT_EQ(r.take(), (QStringList{"MouseMove 1 0", "draw 0"}));
    kirimGerak(l.b, QPointF(10, 26), Qt::LeftButton);
    EXPECT_EQ(r.take(), (QStringList{"MouseMove 1 0", "draw 0"}));
    QTest::mouseRelease(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(-3, 12));
    EXPECT_EQ(r.take(), (QStringList{"draw 2", "MouseUp 1 0 -3 12"}));
}

TEST(GlossButtonEvents, FocusInAndOut) {
    Layar l;
    Rekam r(l.b);
    // Focus in draws the focused look (2), and focus out draws the normal one (0).
    l.b->setFocus();
    EXPECT_EQ(r.take(), (QStringList{"draw 2"}));
    l.lain->setFocus();
    EXPECT_EQ(r.take(), (QStringList{"draw 0"}));
    EXPECT_FALSE(l.b->hasFocusFlag());
    // A disabled button follows the focus but draws nothing.
    l.b->setEnabled(false);
    // Discards what the disable itself logged.
    r.take();
    l.b->setFocus();
    EXPECT_TRUE(l.b->hasFocusFlag());
    l.lain->setFocus();
    EXPECT_FALSE(l.b->hasFocusFlag());
    EXPECT_EQ(r.take(), QStringList());
}

TEST(GlossButtonEvents, CheckedShowsOnlyTheCheckedLook) {
    Layar l;
    l.b->setChecked(true);
    Rekam r(l.b);
    // A click, two focus changes and a hover all repaint, but a checked button only ever draws
    // state 4.
    QTest::mouseClick(l.b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    l.lain->setFocus();
    l.b->setFocus();
    kirimGerak(l.b, QPointF(10, 10));
    for (const QString& e : r.take())
        if (e.startsWith("draw")) {
            EXPECT_EQ(e, "draw 4");
        }
    // Unchecking under the pointer draws the hot look.
    ASSERT_TRUE(l.b->isHot());
    // The last move left the button hot, so unchecking repaints in state 3 before the Checked
    // notice.
    l.b->setChecked(false);
    EXPECT_EQ(r.take(), (QStringList{"draw 3", "prop Checked"}));
}

// ------------------------------------------------------------------ hover

TEST(GlossButtonHover, EnterAndLeave) {
    Layar l;
    // Hover tracking must be on in user mode, or the enter and leave checks below would prove
    // nothing.
    ASSERT_TRUE(l.b->hoverTracking());
    Rekam r(l.b);
    // The first move with no button down logs MouseMove 0 0, then MouseEnter and a hot repaint;
    // later moves inside log only the move.
    kirimGerak(l.b, QPointF(10, 10));
    EXPECT_TRUE(l.b->isHot());
    EXPECT_EQ(r.take(), (QStringList{"MouseMove 0 0", "MouseEnter", "draw 3"}));
    // The hot look of Style 0: its warm frame rows.
    EXPECT_EQ(l.b->surface().warnaDi(40, 1), warnaRGB(255, 240, 202));
    EXPECT_EQ(l.b->surface().warnaDi(40, 23), warnaRGB(229, 151, 0));
    kirimGerak(l.b, QPointF(12, 10));
    EXPECT_EQ(r.take(), (QStringList{"MouseMove 0 0"}));
    // The button drops its hot state, logs MouseLeave and repaints in the normal look.
    kirimKeluar(l.b);
    EXPECT_FALSE(l.b->isHot());
    EXPECT_EQ(r.take(), (QStringList{"MouseLeave", "draw 0"}));
    // Only one leave notice is asked for each time the button turns hot.
    kirimKeluar(l.b);
    EXPECT_EQ(r.take(), QStringList());
    // Leaving a focused button draws the focused look.
    l.b->setFocus();
    kirimGerak(l.b, QPointF(10, 10));
    r.take();
    kirimKeluar(l.b);
    EXPECT_EQ(r.take(), (QStringList{"MouseLeave", "draw 2"}));
    // Leaving a checked button draws nothing.
    l.b->setChecked(true);
    kirimGerak(l.b, QPointF(10, 10));
    r.take();
    kirimKeluar(l.b);
    EXPECT_EQ(r.take(), (QStringList{"MouseLeave"}));
}

TEST(GlossButtonHover, EdgesAndLeftDragDoNotMakeItHot) {
    // Column 0 and row 0 never make the button hot, while 79.5 and 24.5, still inside the 80x25
    // widget, do. A plain left-button drag does not turn it hot, but the same drag with Shift
    // does, and so does a right-button drag.
    const struct { QPointF pos; Qt::MouseButtons buttons; Qt::KeyboardModifiers mods; bool hot; } cases[] = {
        {{0, 10}, Qt::NoButton, Qt::NoModifier, false},
        {{10, 0}, Qt::NoButton, Qt::NoModifier, false},
        {{79.5, 10}, Qt::NoButton, Qt::NoModifier, true},
        {{10, 24.5}, Qt::NoButton, Qt::NoModifier, true},
        {{1, 1}, Qt::NoButton, Qt::NoModifier, true},
        {{10, 10}, Qt::LeftButton, Qt::NoModifier, false},
        {{10, 10}, Qt::LeftButton, Qt::ShiftModifier, true},
        {{10, 10}, Qt::RightButton, Qt::NoModifier, true},
    };
    for (const auto& c : cases) {
        // A fresh Layar per case, so one case's hot state cannot carry over to the next.
        Layar l;
        kirimGerak(l.b, c.pos, c.buttons, c.mods);
        EXPECT_EQ(l.b->isHot(), c.hot) << c.pos.x() << "," << c.pos.y() << " " << int(c.buttons);
    }
    // The move at the client width or height itself (outside Qt's widget):
    // straight to the handler.
    Layar l;
    bool h = false;
    qintptr res = 0, uv = 0;
    // The packed position holds y in the high 16 bits and x in the low 16 bits. (10 << 16) | 80 is
    // x 80, y 10, one past the last column; the next is y 25, one past the last row. The last puts
    // 0xFFFF in the y half, and none may make the button hot.
    l.b->onHookedMessage(false, h, res, l.b, kPesanGerakMouse, 0, (10 << 16) | 80, uv);
    EXPECT_FALSE(l.b->isHot());
    l.b->onHookedMessage(false, h, res, l.b, kPesanGerakMouse, 0, (25 << 16) | 10, uv);
    EXPECT_FALSE(l.b->isHot());
    l.b->onHookedMessage(false, h, res, l.b, kPesanGerakMouse, 0, (0xFFFF << 16) | 10, uv);
    EXPECT_FALSE(l.b->isHot());
}

TEST(GlossButtonHover, FallbackServiceAndNone) {
    // With the first tracking service off, the button falls back to the second and still tracks.
    // With both off it tracks nothing and never starts its hook, so neither enter nor leave is
    // raised.
    setExportedFunction("TrackMouseEvent", "User32", false);
    {
        Layar l;
        EXPECT_TRUE(l.b->hoverTracking());
        kirimGerak(l.b, QPointF(10, 10));
        EXPECT_TRUE(l.b->isHot());
    }
    setExportedFunction("_TrackMouseEvent", "Comctl32", false);
    {
        Layar l;
        Rekam r(l.b);
        EXPECT_FALSE(l.b->hoverTracking());
        EXPECT_FALSE(l.b->hook().started());
        kirimGerak(l.b, QPointF(10, 10));
        kirimKeluar(l.b);
        EXPECT_FALSE(l.b->isHot());
        EXPECT_FALSE(r.log.contains("MouseEnter"));
        EXPECT_FALSE(r.log.contains("MouseLeave"));
    }
    // Both services are restored for later tests; the assertions above are non-fatal, so this is
    // reached even when they fail.
    setExportedFunction("TrackMouseEvent", "User32", true);
    setExportedFunction("_TrackMouseEvent", "Comctl32", true);
}

TEST(GlossButtonHover, DesignModeDoesNotTrack) {
    TestHost host;
    host.run = false;
    // In design mode neither hover tracking nor the hook is started.
    GlossButton b(nullptr, {}, &host);
    EXPECT_FALSE(b.hoverTracking());
    EXPECT_FALSE(b.hook().started());
}
