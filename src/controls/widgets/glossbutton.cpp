/*
 * Draws a glossy push button into an off-screen surface and copies that surface to the screen on
 * each paint. Its properties go in and out of a PropertyBag, and each setter emits propertyChanged
 * and then calls Redraw. Redraw picks a fill routine from m_Style and then lays the picture and
 * caption on top. For styles 2 to 7, UpdateRegion cuts a rounded window mask, keeps per-row inner
 * spans for the border pass, and sets the cornerRadius_ that later drawing uses. Mouse, Enter-key
 * and hooked hover messages move the drawn state between Normal, Focused, Hot, Pressed and
 * CheckedState, and they check that the button still exists after each signal.
 */
#include "controls/widgets/glossbutton.h"

#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vandrel {

namespace {
// Fallback colours used by initProperties and by readProperties and writeProperties when a key is
// absent; kMukaNonaktif replaces the face colour while the button is disabled.
constexpr Warna kMukaBawaan = 0xE99950;
constexpr Warna kHoverBawaan = 0xFFC090;
constexpr Warna kTerangBawaan = 0xFFEDB0;
constexpr Warna kSorotBawaan = 0x00FF00;
constexpr Warna kMukaNonaktif = 0xB0C0C0;

// One preset for setColorScheme, holding the four face colours in setter order.
struct Skema {
    Warna up, hover, down, bright;
};
// Indexed by scheme - 1, so schemes 1 to 6 map to entries 0 to 5.
constexpr Skema kSkema[6] = {
    {0xD06720, 0xE99950, 0xA06710, 0xFFEDB0}, {0xD09060, 0xE06000, 0xA98050, 0xFFFAFA},
    {0x800000, 0xA00000, 0xF00000, 0xFF0000}, {0x000080, 0x0000A0, 0x0000F0, 0x0000FF},
    {0x008000, 0x00A000, 0x00C000, 0x00FF00}, {0x008080, 0x00A0A0, 0x00C0C0, 0x00FFFF},
};

// Maps the single button that changed to the host's code: left 1, right 2, middle 4, any other
// button 0.
int tombolMouse(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Builds a bit set of all held buttons, so left and right held together give 3.
int tombolDitahan(Qt::MouseButtons b) {
    int n = 0;
    if (b & Qt::LeftButton) n |= 1;
    if (b & Qt::RightButton) n |= 2;
    if (b & Qt::MiddleButton) n |= 4;
    return n;
}

// Shift, Control and Alt become bits 1, 2 and 4, so Shift+Alt gives 5.
int tombolShift(Qt::KeyboardModifiers m) {
    int n = 0;
    if (m & Qt::ShiftModifier) n |= 1;
    if (m & Qt::ControlModifier) n |= 2;
    if (m & Qt::AltModifier) n |= 4;
    return n;
}

// Treats both the main Return key and the keypad Enter as Enter.
bool tombolEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// Whether (x, y) lies in the rounded-rectangle region (l, t)-(r, b), right
// and bottom edges excluded, with corner ellipses 2 * c wide and high.
bool dalamPersegiBulat(int x, int y, int l, int t, int r, int b, int c) {
    // Swapping lets the corners be given in either order.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (x < l || x >= r || y < t || y >= b) return false;
    // The corner radius is capped at half the side, so a narrow box gets an ellipse end rather
    // than overlapping corners.
    const double rx = std::min<double>(c, (r - l) / 2.0);
    const double ry = std::min<double>(c, (b - t) / 2.0);
    if (rx <= 0 || ry <= 0) return true;
    // Tests the pixel centre: for l = t = 0, r = b = 10, c = 4, pixel (0, 0) gives dx = dy =
    // -0.875 and a sum of 1.53, so it is outside, while pixel (1, 1) gives 0.78 and is inside.
    const double px = x + 0.5, py = y + 0.5;
    double cx, cy;
    // A pixel level with the straight part of either side is inside without the ellipse test.
    if (px < l + rx) cx = l + rx;
    else if (px > r - rx) cx = r - rx;
    else return true;
    if (py < t + ry) cy = t + ry;
    else if (py > b - ry) cy = b - ry;
    else return true;
    // Normalised distance from the nearest corner centre; the pixel is inside when it lies on or
    // within the unit circle.
    const double dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}
}  // namespace

// ---------------------------------------------------------------- creation

GlossButton::GlossButton(QWidget* parent, const PropertyBag& design, const ControlHost* host)
    : QWidget(parent), host_(host ? host : &ControlHost::standar()),
      hook_(QStringLiteral("GlossButton"), this) {
    // This path builds from a saved design; the BaruTag path below builds a fresh button with
    // defaults instead.
    siapkan();
    readProperties(design);
}

GlossButton::GlossButton(BaruTag, QWidget* parent, const ControlHost* host)
    : QWidget(parent), host_(host ? host : &ControlHost::standar()),
      hook_(QStringLiteral("GlossButton"), this) {
    siapkan();
    initProperties();
}

// The only shown way to reach the BaruTag constructor, for a button placed new rather than loaded.
GlossButton* GlossButton::createNew(QWidget* parent, const ControlHost* host) {
    return new GlossButton(BaruTag{}, parent, host);
}

GlossButton::~GlossButton() {
    // Stops the hooks before the spans are dropped, so no later hooked message should reach a
    // half-destroyed button.
    hook_.hk_StopAll();
    inner_.clear();
    adaInner_ = false;
}

void GlossButton::siapkan() {
    // loading_ makes changeEvent ignore the FontChange that the setFont below raises.
    loading_ = true;
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The surface image covers the whole widget, so Qt need not clear the background before
    // paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QWidget::setFont(QFont(QStringLiteral("Tahoma"), 9));
    loading_ = false;
    // Sizes the surface early; Redraw and resizeEvent resize it again later.
    surface_.ubahUkuran(width(), height());
}

void GlossButton::ubah(const char* nama) { emit propertyChanged(QString::fromLatin1(nama)); }

// Colours and Enabled are set only outside user mode; the caption always comes from the host, and
// drawing_ turns on Redraw from here on.
void GlossButton::initProperties() {
    if (!host_->userMode()) {
        m_ColorButtonUp = kMukaBawaan;
        m_ColorButtonDown = kMukaBawaan;
        m_ColorButtonHover = kHoverBawaan;
        m_ColorBright = kTerangBawaan;
        m_Enabled = true;
    }
    m_Caption = host_->displayName(this);
    drawing_ = true;
}

void GlossButton::readProperties(const PropertyBag& d) {
    // loading_ stays true for the whole read, so the Font write does not emit a Font change or
    // redraw through changeEvent.
    loading_ = true;
    m_Enabled = d.baca(QStringLiteral("Enabled"), true).toBool();
    QWidget::setFont(d.baca(QStringLiteral("Font"), host_->ambientFont(this)).value<QFont>());
    m_Caption = d.baca(QStringLiteral("Caption"), QStringLiteral("GlossButton")).toString();
    m_CaptionHighLite = d.baca(QStringLiteral("CaptionHighLite"), false).toBool();
    m_CaptionHighLiteColor = d.baca(QStringLiteral("CaptionHighLiteColor"), varianWarna(kSorotBawaan)).toUInt();
    m_IconHighLite = d.baca(QStringLiteral("IconHighLite"), false).toBool();
    m_IconHighLiteColor = d.baca(QStringLiteral("IconHighLiteColor"), varianWarna(kSorotBawaan)).toUInt();
    m_ForeColor = d.baca(QStringLiteral("ForeColor"), varianWarna(0)).toUInt();
    m_Picture = d.baca(QStringLiteral("Picture"), QPixmap()).value<QPixmap>();
    m_PictureAlignment = d.baca(QStringLiteral("PictureAlignment"), 0).toInt();
    m_Style = d.baca(QStringLiteral("Style"), 0).toInt();
    // Without a saved value, Checked keeps its current state.
    m_Checked = d.baca(QStringLiteral("Checked"), m_Checked).toBool();
    m_ColorButtonHover = d.baca(QStringLiteral("ColorButtonHover"), varianWarna(kHoverBawaan)).toUInt();
    m_ColorButtonUp = d.baca(QStringLiteral("ColorButtonUp"), varianWarna(kMukaBawaan)).toUInt();
    m_ColorButtonDown = d.baca(QStringLiteral("ColorButtonDown"), varianWarna(kMukaBawaan)).toUInt();
    m_ColorBright = d.baca(QStringLiteral("ColorBright"), varianWarna(kTerangBawaan)).toUInt();
    m_BorderBrightness = d.baca(QStringLiteral("BorderBrightness"), 0).toInt();
    m_DisplayHand = d.baca(QStringLiteral("DisplayHand"), false).toBool();
    m_ColorScheme = d.baca(QStringLiteral("ColorScheme"), 0).toInt();
    loading_ = false;

    // The cursor is applied only here; a later setDisplayHand changes only the stored flag.
    setCursor(m_DisplayHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Hover tracking is installed only in user mode, so hover colours appear only at run time.
    if (host_->userMode()) mulaiLacakHover();
    drawing_ = true;
}

void GlossButton::writeProperties(PropertyBag& d) const {
    // Each call passes the value and then a default; the first group uses the same defaults
    // readProperties falls back on.
    d.tulis(QStringLiteral("Enabled"), m_Enabled, true);
    d.tulis(QStringLiteral("Font"), font(), host_->ambientFont(this));
    d.tulis(QStringLiteral("Caption"), m_Caption, QStringLiteral("GlossButton"));
    d.tulis(QStringLiteral("IconHighLite"), m_IconHighLite, false);
    d.tulis(QStringLiteral("IconHighLiteColor"), varianWarna(m_IconHighLiteColor), varianWarna(kSorotBawaan));
    d.tulis(QStringLiteral("CaptionHighLite"), m_CaptionHighLite, false);
    d.tulis(QStringLiteral("CaptionHighLiteColor"), varianWarna(m_CaptionHighLiteColor), varianWarna(kSorotBawaan));
    d.tulis(QStringLiteral("ForeColor"), varianWarna(m_ForeColor), varianWarna(0));
    // A null picture removes the key instead of writing an empty one.
    if (m_Picture.isNull())
        d.hapus(QStringLiteral("Picture"));
    else
        d.tulis(QStringLiteral("Picture"), m_Picture, QVariant());
    d.tulis(QStringLiteral("PictureAlignment"), m_PictureAlignment, 0);
    d.tulis(QStringLiteral("Style"), m_Style, 0);
    d.tulis(QStringLiteral("Checked"), m_Checked, QVariant());
    d.tulis(QStringLiteral("ColorButtonHover"), varianWarna(m_ColorButtonHover), QVariant());
    d.tulis(QStringLiteral("ColorButtonUp"), varianWarna(m_ColorButtonUp), QVariant());
    d.tulis(QStringLiteral("ColorButtonDown"), varianWarna(m_ColorButtonDown), QVariant());
    d.tulis(QStringLiteral("BorderBrightness"), m_BorderBrightness, QVariant());
    d.tulis(QStringLiteral("ColorBright"), varianWarna(m_ColorBright), QVariant());
    d.tulis(QStringLiteral("DisplayHand"), m_DisplayHand, QVariant());
    d.tulis(QStringLiteral("ColorScheme"), m_ColorScheme, QVariant());
}

// -------------------------------------------------------------- properties

void GlossButton::setCaption(const QString& caption) {
    // Redraw(Normal) becomes CheckedState inside Redraw when the button is checked.
    m_Caption = caption;
    ubah("Caption");
    Redraw(Normal);
}

void GlossButton::setElideCaption(bool on) {
    // Returns early when the value is unchanged, so no redraw is done for a repeat.
    if (elide_ == on) return;
    elide_ = on;
    Redraw(Normal);
}

// Measures the text as drawn, with the "&" markers removed.
int GlossButton::lebarCaption(const QFontMetrics& fm, const QString& caption) {
    return fm.horizontalAdvance(teksCaption(caption));
}

// Removes each single "&" and keeps the character after it: "&Save && Exit&" becomes "Save &
// Exit", and the final lone "&" is dropped because the loop stops there.
QString GlossButton::teksCaption(const QString& caption) {
    QString t;
    t.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size()) break;
        t += caption[i];
    }
    return t;
}

QString GlossButton::captionTampil() const {
    // The width test uses the marker-free text, but the elided string is built from the raw
    // caption with its markers.
    if (!elide_) return m_Caption;
    const QFontMetrics fm(font());
    // Leaves one pixel at each side; a widget 1 pixel wide or less gives 0 room.
    const int ruang = std::max(0, width() - 2);
    if (lebarCaption(fm, m_Caption) <= ruang) return m_Caption;
    return fm.elidedText(m_Caption, Qt::ElideRight, ruang, kBentukCaption);
}

void GlossButton::setEnabled(bool enabled) {
    m_Enabled = enabled;
    ubah("Enabled");
    Redraw(Normal);
}

// The four face colours: a write leaves a preset scheme for own colours.
void GlossButton::tulisWarnaMuka(Warna& member, Warna warna, const char* nama) {
    // Any direct write of a face colour clears the preset number, so a saved scheme never
    // disagrees with its colours.
    member = warna;
    if (m_ColorScheme != 0) {
        m_ColorScheme = 0;
        ubah("ColorScheme");
    }
    ubah(nama);
    Redraw(Normal);
}

void GlossButton::setColorButtonUp(Warna warna) { tulisWarnaMuka(m_ColorButtonUp, warna, "ColorButtonUp"); }

void GlossButton::setColorButtonHover(Warna warna) { tulisWarnaMuka(m_ColorButtonHover, warna, "ColorButtonHover"); }

void GlossButton::setColorButtonDown(Warna warna) { tulisWarnaMuka(m_ColorButtonDown, warna, "ColorButtonDown"); }

void GlossButton::setColorBright(Warna warna) { tulisWarnaMuka(m_ColorBright, warna, "ColorBright"); }

void GlossButton::setColorScheme(int scheme) {
    // Numbers outside 1 to 6 load no colours but are still stored.
    if (scheme >= 1 && scheme <= 6) {
        const Skema& s = kSkema[scheme - 1];
        // Each setter resets m_ColorScheme to 0, so the scheme must be assigned after these four
        // calls and not before.
        setColorButtonUp(s.up);
        setColorButtonHover(s.hover);
        setColorButtonDown(s.down);
        setColorBright(s.bright);
    }
    m_ColorScheme = scheme;
    ubah("ColorScheme");
    Redraw(Normal);
}

void GlossButton::setBorderBrightness(int value) {
    // Keeps the value within -100 to 100, so 150 is stored as 100 and -250 as -100.
    m_BorderBrightness = ClampLong(value, -100, 100);
    ubah("BorderBrightness");
    Redraw(Normal);
}

void GlossButton::setForeColor(Warna warna) {
    m_ForeColor = warna;
    ubah("ForeColor");
    Redraw(Normal);
}

void GlossButton::setCaptionFont(const QFont& f) {
    // Guards the setFont so changeEvent does not emit Font a second time; the emit below is the
    // one signal.
    loading_ = true;
    QWidget::setFont(f);
    loading_ = false;
    ubah("Font");
    Redraw(Normal);
}

void GlossButton::setButtonStyle(int style) {
    // UpdateRegion must run before Redraw, because the style sets both the mask and the
    // cornerRadius_ that the round painters read.
    if (style == m_Style) return;
    m_Style = style;
    ubah("Style");
    UpdateRegion();
    Redraw(Normal);
}

void GlossButton::setChecked(bool checked) {
    m_Checked = checked;
    // Redraws before announcing the change, with the hover state kept when unchecking.
    Redraw(checked ? CheckedState : (hot_ ? Hot : Normal));
    ubah("Checked");
}

void GlossButton::setPicture(const QPixmap& picture) {
    m_Picture = picture;
    ubah("Picture");
    Redraw(Normal);
}

void GlossButton::setPictureAlignment(int alignment) {
    if (alignment == m_PictureAlignment) return;
    m_PictureAlignment = alignment;
    ubah("PictureAlignment");
    Redraw(Normal);
}

// Only stores the flag; the cursor is set from it in readProperties.
void GlossButton::setDisplayHand(bool hand) { m_DisplayHand = hand; }

// The four highlight setters only store and announce; the new look appears at the next Hot redraw.
void GlossButton::setIconHighLite(bool on) {
    m_IconHighLite = on;
    ubah("IconHighLite");
}

void GlossButton::setIconHighLiteColor(Warna warna) {
    m_IconHighLiteColor = warna;
    ubah("IconHighLiteColor");
}

void GlossButton::setCaptionHighLite(bool on) {
    m_CaptionHighLite = on;
    ubah("CaptionHighLite");
}

void GlossButton::setCaptionHighLiteColor(Warna warna) {
    m_CaptionHighLiteColor = warna;
    ubah("CaptionHighLiteColor");
}

// ------------------------------------------------------------ host events

void GlossButton::resizeEvent(QResizeEvent* e) {
    // The surface, mask and inner spans all follow the new size, in that order, before the redraw.
    QWidget::resizeEvent(e);
    surface_.ubahUkuran(width(), height());
    UpdateRegion();
    Redraw(Normal);
}

void GlossButton::showEvent(QShowEvent* e) {
    // The region is rebuilt on show as well, so the mask matches the size once the widget is
    // visible.
    QWidget::showEvent(e);
    UpdateRegion();
    Redraw(Normal);
}

void GlossButton::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A font set straight on the widget counts as a write of Font.
    if (e->type() == QEvent::FontChange && !loading_ && drawing_) {
        // A handler of the Font signal may delete the button, so the redraw runs only if it still
        // exists.
        const QPointer<GlossButton> ada(this);
        ubah("Font");
        if (ada) Redraw(Normal);
    }
}

void GlossButton::paintEvent(QPaintEvent*) {
    // Only copies the surface; the look itself is built in Redraw.
    QPainter p(this);
    if (!surface_.gambar().isNull()) p.drawImage(0, 0, surface_.gambar());
    // The keyboard focus shows as a dotted frame inside the edge.
    if (hasFocus() && width() > 8 && height() > 8) {
        p.setPen(QPen(keQColor(m_ForeColor), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

// A handler of any event raised from here on may close the screen or delete
// the button (a "Keluar" button deletes its window in its Click): each path
// checks that the button is still there before it goes on.
bool GlossButton::hostMouseDown(int button, int shift, float x, float y) {
    // Any press counts as focus for the later release redraw.
    const QPointer<GlossButton> ada(this);
    focus_ = true;
    Redraw(Pressed);
    // The redraw emits visualStateDrawn, which may already delete the button.
    if (!ada) return false;
    emit MouseDown(button, shift, x, y);
    // Returns false when a MouseDown handler deleted the button.
    return !ada.isNull();
}

bool GlossButton::hostMouseUp(int button, int shift, float x, float y) {
    const QPointer<GlossButton> ada(this);
    // A checked button keeps its checked look on release, so no redraw is done there.
    if (!m_Checked) {
        // Hover wins over focus; when neither holds, the Pressed look stays until another event
        // redraws.
        if (hot_)
            Redraw(Hot);
        else if (focus_)
            Redraw(Focused);
        if (!ada) return false;
    }
    emit MouseUp(button, shift, x, y);
    return !ada.isNull();
}

void GlossButton::mousePressEvent(QMouseEvent* e) {
    // Presses are taken even when disabled, so they do not pass to the parent.
    e->accept();
    // leftDown_ is recorded before the Enabled test, so it tracks the button state whether or not
    // the button reacts.
    if (e->button() == Qt::LeftButton) leftDown_ = true;
    if (!m_Enabled) return;
    hostMouseDown(tombolMouse(e->button()), tombolShift(e->modifiers()),
                  static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
}

void GlossButton::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (!m_Enabled) return;
    const int button = tombolDitahan(e->buttons());
    const float x = static_cast<float>(e->position().x());
    const float y = static_cast<float>(e->position().y());
    // Only a drag with just the left button held can clear the hover; the right and bottom edges
    // count as inside.
    const bool keluar = button == 1 && (x < 0 || x > width() || y < 0 || y > height());
    if (keluar) hot_ = false;
    const QPointer<GlossButton> ada(this);
    emit MouseMove(button, tombolShift(e->modifiers()), x, y);
    // Redraws after MouseMove so a handler that deletes the button is seen first.
    if (keluar && ada) Redraw(Normal);
}

void GlossButton::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    // The host's click: a left press and release, both on the button.
    const bool klik = e->button() == Qt::LeftButton && leftDown_ &&
                      rect().contains(e->position().toPoint());
    // leftDown_ is cleared after klik has read it and before the Enabled test, so a disabled
    // release still ends the press.
    if (e->button() == Qt::LeftButton) leftDown_ = false;
    if (!m_Enabled) return;
    // Click is not raised when a MouseUp handler deleted the button.
    if (!hostMouseUp(tombolMouse(e->button()), tombolShift(e->modifiers()),
                     static_cast<float>(e->position().x()), static_cast<float>(e->position().y())))
        return;
    if (klik) emit Click();
}

void GlossButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // A right or middle double click acts as a single press.
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    // The second press of a double click: no press of its own, so its
    // release raises no second Click.
    e->accept();
    // Clearing leftDown_ makes the release that follows fail the klik test in mouseReleaseEvent.
    leftDown_ = false;
    if (!m_Enabled) return;
    const QPointer<GlossButton> ada(this);
    Redraw(Pressed);
    if (ada) emit DblClick();
}

void GlossButton::keyPressEvent(QKeyEvent* e) {
    // Keys other than Enter go to QWidget, which handles focus moves and similar keys.
    if (!tombolEnter(e)) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    if (!m_Enabled) return;
    enterDown_ = true;
    // Enter acts as a left press at (0, 0) with no modifiers; auto-repeat presses are not
    // filtered, so each repeat calls this again.
    hostMouseDown(1, 0, 0, 0);
}

void GlossButton::keyReleaseEvent(QKeyEvent* e) {
    if (!tombolEnter(e)) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    e->accept();
    // Auto-repeat releases are skipped, so only the real release can click.
    if (e->isAutoRepeat()) return;
    // Enter clicks only when its press was seen here too: an Enter pressed in
    // another box that moved the focus here must not click on its release.
    const bool terlihat = enterDown_;
    enterDown_ = false;
    if (!m_Enabled) return;
    // The MouseUp runs even when the press was not seen; only the Click depends on it.
    if (hostMouseUp(1, 0, 0, 0) && terlihat) emit Click();
}

void GlossButton::focusInEvent(QFocusEvent* e) {
    // Focused is drawn only when no stronger look (checked, hovered) applies.
    QWidget::focusInEvent(e);
    focus_ = true;
    if (m_Enabled && !m_Checked && !hot_) Redraw(Focused);
    // Repaints the widget so the dotted focus frame in paintEvent appears.
    update();
}

void GlossButton::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    // Clearing enterDown_ stops an Enter pressed here and released elsewhere from clicking when
    // focus comes back.
    focus_ = false;
    enterDown_ = false;
    if (m_Enabled && !m_Checked) Redraw(Normal);
    update();
}

// ----------------------------------------------------------- hover tracking

void GlossButton::mulaiLacakHover() {
    if (hooked_) return;  // the design is read once per window
    // Leave tracking needs one of the two exported functions, taken from either of the two
    // libraries named here; when neither is found, hover tracking stays off.
    trackingAvailable_ = true;
    leaveInUser32_ = HasExportedFunction(QStringLiteral("TrackMouseEvent"), QStringLiteral("User32"));
    if (!leaveInUser32_ &&
        !HasExportedFunction(QStringLiteral("_TrackMouseEvent"), QStringLiteral("Comctl32"))) {
        trackingAvailable_ = false;
        return;
    }
    hooked_ = true;
    // After subclassing, the three watched messages arrive in onHookedMessage.
    hook_.hk_Subclass(this, 0);
    hook_.hk_WatchMsg(this, kPesanGambar, 1);
    hook_.hk_WatchMsg(this, kPesanGerakMouse, 2);
    hook_.hk_WatchMsg(this, kPesanMouseKeluar, 2);
}

void GlossButton::TrackMouseLeave() {
    // Without either function, no leave notice is requested and hot_ is cleared only by a left
    // drag that leaves the button.
    if (!trackingAvailable_) return;
    mintaPemberitahuanKeluar(this);
}

void GlossButton::onHookedMessage(bool, bool&, qintptr&, QWidget*, int message, qintptr wParam,
                                  qintptr lParam, qintptr&) {
    // Once hot_ is set, further moves are ignored until the leave message clears it.
    if (message == kPesanGerakMouse) {
        if (wParam == 1 || hot_) return;
        // The low and high 16 bits are read as signed, so a pointer above the widget gives a
        // negative y.
        const int x = static_cast<qint16>(lParam & 0xFFFF);
        const int y = static_cast<qint16>((lParam >> 16) & 0xFFFF);
        // Strict tests leave out the first row and column and the far edges.
        if (0 < x && x < width() && 0 < y && y < height()) {
            hot_ = true;
            // Requests the leave notice before emitting, so the request is made even if a handler
            // deletes the button.
            TrackMouseLeave();
            const QPointer<GlossButton> ada(this);
            emit MouseEnter();
            if (ada) Redraw(Hot);
        }
    } else if (message == kPesanMouseKeluar) {
        hot_ = false;
        const QPointer<GlossButton> ada(this);
        emit MouseLeave();
        // A checked button keeps its look when the pointer leaves.
        if (ada && !m_Checked) Redraw(focus_ ? Focused : Normal);
    }
}

// ----------------------------------------------------------------- shape

bool GlossButton::IsInsideShape(int x, int y, int left, int top, int width, int height, int radius) {
    // Coordinates are made relative to (left, top); outside the corner squares the test is a plain
    // strict box test.
    const int lx = x - left, ly = y - top, wd = width, ht = height, r = radius;
    // A corner pixel passes when its distance from the corner centre row is strictly below the
    // rounded half chord: with r = 5 and x = 1, dx = -4 gives sqrt(9) = 3, so rows with |y - 5| <
    // 3 pass.
    auto sudut = [r](int dx, int yy) {
        const int q = r * r - dx * dx;
        return q >= 0 && std::abs(yy - r) < bulat(std::sqrt(static_cast<double>(q)));
    };
    if (r < lx && lx + r < wd && r < ly && ly + r < ht) return true;
    // The bottom corners shift y by 2 * r - height so the same top-corner test serves them.
    if (lx < r && ly <= r) return sudut(lx - r, ly);
    if (lx + r > wd && ly <= r) return sudut(lx + r - wd, ly);
    if (lx < r && ly + r >= ht) return sudut(lx - r, ly + 2 * r - ht);
    if (lx + r > wd && ly + r >= ht) return sudut(lx + r - wd, ly + 2 * r - ht);
    return 0 < lx && lx < wd && 0 < ly && ly < ht;
}

std::vector<std::pair<int, int>> GlossButton::CreateShapeRegion(int left, int top, int width, int height,
                                                                int radius, QRegion* region) {
    // Stores the radius as a side effect; later drawing and the caption margin read cornerRadius_.
    cornerRadius_ = std::max(radius, 1);
    const int r = cornerRadius_;
    const int kanan = left + width, bawah = top + height;
    // Holds one span per absolute row from 0, not from top, so rows above top stay {0, 0};
    // insideInnerRegion indexes it by y.
    std::vector<std::pair<int, int>> rentang(static_cast<size_t>(std::max(bawah, 0)), {0, 0});
    // A shape with no right or bottom extent yields an empty region and all-zero spans.
    if (kanan <= 0 || bawah <= 0) {
        if (region) *region = QRegion();
        return rentang;
    }
    // Only the left half is tested; the right edge comes from mirroring.
    const int tengah = kanan / 2;
    QRegion hasil;
    int awalBlok = 0;
    std::pair<int, int> rentangBlok{0, 0};
    // Closes a block of rows that share one span as a single rectangle, so a button with long
    // straight sides yields few rectangles.
    auto tutupBlok = [&](int y) {
        if (region && rentangBlok.first < rentangBlok.second && y > awalBlok)
            hasil += QRect(rentangBlok.first, awalBlok, rentangBlok.second - rentangBlok.first, y - awalBlok);
    };
    for (int y = 0; y < bawah; ++y) {
        // The failing pixels of the left half run from x = 0 to k; they are
        // cut together with their mirror image.
        int k = -1;
        for (int x = 0; x <= tengah; ++x)
            if (!IsInsideShape(x, y, left, top, width, height, r)) k = x;
        std::pair<int, int> s{0, 0};
        if (k < tengah) {
            s.first = k + 1;
            // For left = 0, width = 10 and k = 1, the span is x from 2 up to but not including 9.
            s.second = std::min(kanan, 2 * left + width - k);
            // A crossed span is stored empty.
            if (s.second < s.first) s = {0, 0};
        }
        rentang[static_cast<size_t>(y)] = s;
        if (s != rentangBlok) {
            tutupBlok(y);
            awalBlok = y;
            rentangBlok = s;
        }
    }
    // Closes the last open block at the bottom row.
    tutupBlok(bawah);
    if (region) *region = hasil;
    return rentang;
}

bool GlossButton::insideInnerRegion(int x, int y) const {
    // With no spans (styles 0, 1, or a button not yet sized) every pixel counts as outside.
    if (!adaInner_ || y < 0 || y >= static_cast<int>(inner_.size())) return false;
    const auto& s = inner_[static_cast<size_t>(y)];
    return x >= s.first && x < s.second;
}

void GlossButton::UpdateRegion() {
    // Old spans are dropped first, so a failing or flat style leaves no stale inner region.
    inner_.clear();
    adaInner_ = false;
    const int sw = width(), sh = height();
    // Styles without their own case reuse the radius left by the last CreateShapeRegion.
    int r = cornerRadius_;
    switch (m_Style) {
    case 3: r = 12; break;
    // For a 90 by 30 button, style 6 asks ClampLong for 10 within 1 to 30, and styles 2, 4 and 5
    // ask for 16 within 1 to 45.
    case 6: r = ClampLong(sh / 3, 1, sw / 3); break;
    case 7: r = ClampLong(sh / 4 + 1, 1, sw / 4); break;
    case 2:
    case 4:
    case 5: r = ClampLong(sh / 2 + 1, 1, sw / 2); break;
    default: break;
    }
    if (m_Style >= 2 && m_Style <= 7) {
        QRegion bentuk;
        CreateShapeRegion(0, 0, sw, sh, r, &bentuk);
        // An empty shape clears the mask, so the widget is not masked to nothing.
        if (bentuk.isEmpty())
            clearMask();
        else
            setMask(bentuk);
        // The inner spans come from a shape inset by one pixel, so the ring between the two shapes
        // is what DrawRoundBody paints as border.
        inner_ = CreateShapeRegion(1, 1, sw - 2, sh - 2, r, nullptr);
        adaInner_ = true;
    } else {
        clearMask();
    }
}

// --------------------------------------------------------------- painting

Warna GlossButton::warnaMuka(int vState) const {
    // Focused and Normal both use the up colour.
    switch (vState) {
    case Pressed: return m_ColorButtonDown;
    case Hot: return m_ColorButtonHover;
    case CheckedState: return m_ColorButtonDown;
    default: return m_ColorButtonUp;
    }
}

void GlossButton::Redraw(int vState) {
    // Checked overrides any state the caller asks for.
    if (m_Checked) vState = CheckedState;
    // Before properties are loaded or set up, nothing is drawn.
    if (!drawing_) return;
    surface_.ubahUkuran(width(), height());
    if (surface_.gambar().isNull()) return;
    lastState_ = vState;
    // The white fill is the base for styles whose painter leaves pixels untouched, and for style
    // numbers with no painter.
    surface_.isi(kWarnaPutih);
    switch (m_Style) {
    case 0: DrawStyle0(vState); break;
    case 1: DrawStyle1(vState); break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7: DrawStyleRound(vState); break;
    case 6: DrawStyle6(vState); break;
    default: break;
    }
    // Picture and caption are drawn last, over any style.
    DrawIconWCaption(vState);
    emit visualStateDrawn(vState);
}

bool GlossButton::latarLayar(Warna& warna) const {
    const QWidget* layar = parentWidget();
    // With no parent widget the background stays the white fill.
    if (!layar) return false;
    warna = dariQColor(layar->palette().color(QPalette::Window));
    return true;
}

// Each channel is a + f * (b - a): with a = 255, b = 236 and f = 0.5 the channel is 245.5 before
// bulat.
void GlossButton::garisBand(int row, int xAwal, int w1, const int awal[3], const int akhir[3], double f) {
    int c[3];
    for (int k = 0; k < 3; ++k) c[k] = bulat(f * akhir[k] + awal[k] - f * awal[k]);
    surface_.garis(xAwal, row, w1, row, warnaRGB(c[0], c[1], c[2]));
}

// w1 and h1 are the last column and row; p marks the pixels beside each corner, d the corner
// diagonals and e the four straight edges.
void GlossButton::outline(int w1, int h1, Warna p, Warna d, Warna e) {
    Permukaan& s = surface_;
    s.titik(1, 0, p);
    s.titik(0, 1, p);
    s.garis(0, 2, 2, 0, d);
    s.garis(2, 0, w1 - 2, 0, e);
    s.titik(w1 - 1, 0, p);
    s.titik(w1, 1, p);
    s.garis(w1 - 2, 0, w1, 2, d);
    s.garis(w1, 2, w1, h1 - 2, e);
    s.titik(w1, h1 - 1, p);
    s.titik(w1 - 1, h1, p);
    s.garis(w1, h1 - 2, w1 - 2, h1, d);
    s.garis(w1 - 2, h1, 2, h1, e);
    s.titik(1, h1, p);
    s.titik(0, h1 - 1, p);
    s.garis(2, h1, 0, h1 - 2, d);
    s.garis(0, h1 - 2, 0, 2, e);
}

namespace {
// i / n, with an empty band (n = 0) taken as the start colour.
double pecahan(int i, int n) { return n == 0 ? 0.0 : static_cast<double>(i) / n; }
}  // namespace

void GlossButton::DrawStyle0(int vState) {
    // Paints the parent's background first and then overwrites it with the gradients.
    const int w1 = width() - 1, h1 = height() - 1;
    Warna latar;
    if (latarLayar(latar)) surface_.kotak(0, 0, w1, h1, latar);
    if (vState == Pressed) {
        // The pressed look has three bands: rows 1 to 4, rows 4 to h1 - 4, and the last rows from
        // h1 - 4 down.
        const int a1[] = {209, 204, 193}, b1[] = {229, 228, 221};
        const int a2[] = {229, 228, 221}, b2[] = {226, 226, 218};
        const int a3[] = {226, 226, 218}, b3[] = {242, 241, 238};
        for (int i = 0; i <= 3; ++i) garisBand(i + 1, 0, w1, a1, b1, i / 3.0);
        for (int i = 4; i <= h1 - 4; ++i) garisBand(i, 0, w1, a2, b2, pecahan(i, h1 - 6));
        for (int i = 0; i <= 4; ++i) garisBand(h1 - 4 + i, 0, w1, a3, b3, i / 3.0);
    } else {
        const int aa[] = {255, 255, 255}, ba[] = {236, 235, 230};
        const int ab[] = {236, 235, 230}, bb[] = {214, 208, 197};
        // The middle band starts at column 1 and the bottom band at column 0.
        for (int i = 0; i <= h1 - 3; ++i) garisBand(i, 1, w1, aa, ba, pecahan(i, h1 - 3));
        for (int i = 0; i <= 3; ++i) garisBand(h1 - 4 + i, 0, w1, ab, bb, i / 3.0);
    }
    // Focused and Hot add a coloured frame: two top rows, side strips three pixels wide with their
    // own gradient, and two bottom rows.
    if (vState == Focused || vState == Hot) {
        const bool fokus = vState == Focused;
        const Warna baris1 = fokus ? warnaRGB(206, 231, 255) : warnaRGB(255, 240, 202);
        const Warna baris2 = fokus ? warnaRGB(188, 212, 246) : warnaRGB(253, 216, 137);
        const Warna bawah2 = fokus ? warnaRGB(137, 173, 228) : warnaRGB(248, 178, 48);
        const Warna bawah1 = fokus ? warnaRGB(105, 130, 238) : warnaRGB(229, 151, 0);
        const int fa[] = {188, 212, 246}, fb[] = {137, 173, 228};
        const int ha[] = {253, 216, 137}, hb[] = {248, 178, 48};
        surface_.garis(0, 1, w1, 1, baris1);
        surface_.garis(0, 2, w1, 2, baris2);
        for (int i = 3; i <= h1 - 3; ++i) {
            // The side strip fraction runs over the whole height h1, not just the strip.
            const double f = pecahan(i, h1);
            int c[3];
            for (int k = 0; k < 3; ++k) {
                const int a = fokus ? fa[k] : ha[k], b = fokus ? fb[k] : hb[k];
                c[k] = bulat(f * b + a - f * a);
            }
            const Warna w = warnaRGB(c[0], c[1], c[2]);
            surface_.garis(0, i, 3, i, w);
            surface_.garis(w1 - 2, i, w1, i, w);
        }
        surface_.garis(0, h1 - 2, w1, h1 - 2, bawah2);
        surface_.garis(0, h1 - 1, w1, h1 - 1, bawah1);
    }
    // The outline is the same in every state.
    outline(w1, h1, warnaRGB(122, 149, 168), warnaRGB(37, 87, 131), 0x743C00);
}

void GlossButton::DrawStyle1(int vState) {
    const int w1 = width() - 1, h1 = height() - 1;
    Warna latar;
    if (latarLayar(latar)) surface_.kotak(0, 0, w1, h1, latar);
    // Only Pressed, Hot and CheckedState draw a body; Normal and Focused leave just the parent
    // background.
    if (vState == Pressed || vState == Hot) {
        const bool tekan = vState == Pressed;
        const int p1a[] = {220, 218, 209}, p1b[] = {231, 230, 224};
        const int p2a[] = {231, 230, 224}, p2b[] = {225, 224, 216};
        const int p3a[] = {225, 224, 216}, p3b[] = {235, 234, 229};
        const int h1a[] = {254, 254, 253}, h1b[] = {252, 252, 249};
        const int h2a[] = {252, 252, 249}, h2b[] = {238, 237, 229};
        const int h3a[] = {238, 237, 229}, h3b[] = {215, 210, 198};
        for (int i = 0; i <= 3; ++i) garisBand(i + 1, 0, w1, tekan ? p1a : h1a, tekan ? p1b : h1b, i / 3.0);
        for (int i = 4; i <= h1 - 4; ++i)
            garisBand(i, 0, w1, tekan ? p2a : h2a, tekan ? p2b : h2b, pecahan(i, h1 - 6));
        for (int i = 0; i <= 3; ++i)
            garisBand(h1 - 4 + i, 0, w1, tekan ? p3a : h3a, tekan ? p3b : h3b, i / 3.0);
        if (tekan)
            outline(w1, h1, warnaRGB(215, 215, 204), warnaRGB(179, 179, 168), warnaRGB(157, 157, 146));
        else
            outline(w1, h1, warnaRGB(232, 232, 221), warnaRGB(216, 216, 205), warnaRGB(206, 206, 195));
    } else if (vState == CheckedState) {
        // The checked look is a plain white face inside its outline.
        surface_.kotak(1, 1, w1 - 1, h1 - 1, kWarnaPutih);
        outline(w1, h1, warnaRGB(203, 213, 214), warnaRGB(152, 175, 190), warnaRGB(122, 152, 175));
    }
}

void GlossButton::DrawStyleRound(int vState) {
    // The radius is the one UpdateRegion stored, so the shape must be rebuilt before drawing after
    // a size or style change.
    const int w = width(), h = height(), r = cornerRadius_;
    // ShineBase, ShineStep, ShineLeft, ShineTop, ShineCorner, ShineBottom,
    // ShineRight, GlowWidth, GlowHeight, GlowX, GlowY, GlowStep.
    int s[12] = {};
    switch (m_Style) {
    case 2:
        s[1] = 50; s[2] = r / 2; s[3] = 1; s[4] = r / 2; s[5] = bulat(1.1 * r); s[6] = w + 2 * r;
        s[7] = 300; s[8] = 60; s[9] = bulat(w / 2.0); s[10] = h; s[11] = 120;
        break;
    case 3:
        s[1] = 70; s[2] = r / 3; s[3] = 0; s[4] = 10; s[5] = 12; s[6] = w + 2 * r;
        // Guards against dividing by a zero height; for h = 20 the glow height is 65 percent, and
        // from h = 35 up it stays at 80.
        s[7] = 200; s[8] = h == 0 ? 80 : std::min(100 - 700 / h, 80); s[9] = bulat(w / 2.0); s[10] = h;
        s[11] = 130;
        break;
    case 4:
        s[1] = 70; s[2] = r / 3 - 1; s[3] = 0; s[4] = r / 2; s[5] = r; s[6] = w + 2 * r;
        s[7] = 200; s[8] = 70; s[9] = bulat(w / 2.0); s[10] = h; s[11] = 130;
        break;
    case 5:
        s[1] = 40; s[2] = -1 - r / 2; s[3] = -r; s[4] = r; s[5] = r + 1; s[6] = w + 2 * r;
        s[7] = 60; s[8] = 60; s[9] = bulat(w / 2.0); s[10] = h; s[11] = 130;
        break;
    default:  // 7
        s[1] = 50; s[2] = bulat(r / 2.0); s[3] = 2; s[4] = bulat(r / 2.0); s[5] = r + 1; s[6] = w - r;
        s[7] = 60; s[8] = 60; s[9] = bulat(w / 2.0); s[10] = bulat(h / 2.0); s[11] = 100;
        break;
    }
    DrawRoundBody(w, h, warnaMuka(vState), s);
}

void GlossButton::DrawRoundBody(int w, int h, Warna face, const int s[12]) {
    // Keeps the per-row division by r below from dividing by zero.
    if (cornerRadius_ < 1) cornerRadius_ = 1;
    const int r = cornerRadius_;
    Warna light = m_ColorBright;
    // A disabled button ignores the colour properties and uses the fixed disabled face.
    if (!m_Enabled) {
        face = kMukaNonaktif;
        light = kWarnaPutih;
    }
    // A positive brightness passes its amount to blend with white; a negative one passes its
    // magnitude with black.
    const Warna border = m_BorderBrightness >= 0 ? blend(face, kWarnaPutih, m_BorderBrightness)
                                                 : blend(face, kWarnaHitam, -m_BorderBrightness);
    surface_.isiPersegi(0, 0, w, h, face);
    DrawGlow(w, h, s, face, light);
    // Each row is scanned from the left to the centre: pixels outside the inner spans get the
    // border at x and at its mirror w - x.
    for (int y = 0; y <= h; ++y) {
        for (int x = 0; x <= w / 2; ++x) {
            if (!insideInnerRegion(x, y)) {
                surface_.titik(x, y, border);
                surface_.titik(w - x, y, border);
            } else if (dalamPersegiBulat(x, y, s[2], s[3], s[6], s[5], s[4])) {
                surface_.garis(x, y, w - x + 1, y, blend(kWarnaPutih, face, s[0] + s[1] * y / r));
                break;
            }
        }
    }
}

void GlossButton::DrawGlow(int w, int h, const int s[12], Warna face, Warna light) {
    // The glow half sizes are percentages of the button size, so style 2 on a 100 by 30 button
    // gives hw = 300 and hh = 18.
    const int hw = bulat(w * s[7] / 100.0), hh = bulat(h * s[8] / 100.0);
    if (hw <= 0 || hh <= 0) return;  // nothing to glow
    int l = s[9] - hw, t = s[10] - hh, r = s[9] + hw, b = s[10] + hh;
    double sx = 1, sy = 1;
    // The longer axis steps faster, so the ellipses keep their shape as they shrink: hw = 60 and
    // hh = 20 step 3 pixels across and 1 down.
    if (hw > hh)
        sx = static_cast<double>(hw) / hh;
    else
        sy = static_cast<double>(hh) / hw;
    const int dx = std::max(1, bulat(sx)), dy = std::max(1, bulat(sy));
    // Paints straight into the surface image, so Redraw's later caption pass lands on top.
    QPainter p(&surface_.gambar());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    Warna kuas = face;
    int i = 1;
    // The loop stops once either axis closes, and each ring after the first takes a colour from
    // blend with an amount that grows with i.
    while (l < r && t < b) {
        p.setBrush(keQColor(kuas));
        p.drawEllipse(QRect(l, t, r - l, b - t));
        l += dx;
        r -= dx;
        t += dy;
        b -= dy;
        ++i;
        kuas = blend(face, light, bulat(s[11] * i / static_cast<double>(hh)));
    }
}

void GlossButton::DrawStyle6(int vState) { DrawStyle6Body(width() - 1, height() - 1, warnaMuka(vState)); }

void GlossButton::DrawStyle6Body(int w1, int h1, Warna face) {
    const int r = std::max(cornerRadius_, 1);
    // A fixed border from blend of black and the face, not BorderBrightness.
    const Warna border = blend(kWarnaHitam, face, 50);
    Warna atas = kWarnaPutih;
    for (int y = 0; y <= h1; ++y) {
        // Updated only in the first r rows; below them it keeps the last value.
        if (y < r) atas = blend(kWarnaPutih, face, y * 30 / r);
        // v is 100 at the top and bottom rows and 0 at the middle: with h1 = 20, rows 0, 10 and 15
        // give 100, 0 and 50.
        const int v = h1 == 0 ? 100 : std::abs((2 * y - h1) * 100 / h1);
        const Warna tepi = blend(face, m_ColorBright, v);
        for (int x = 0; x <= w1 / 2; ++x) {
            // Pixels inside the shape inset by one take the body colour; pixels only inside the
            // full shape form the border ring; the rest stay as Redraw left them.
            if (IsInsideShape(x, y, 1, 1, w1 - 2, h1 - 2, r)) {
                // A pixel takes the top shine only between two offset copies of a smaller rounded
                // shape, giving a thin band near the top.
                const bool a = IsInsideShape(x, y, 4, 2, w1 - r, 2 * r - 1, (2 * r) / 3);
                const bool b = IsInsideShape(x, y, 4, r / 2, w1 - r, 2 * r - 1, (2 * r) / 3);
                const Warna c = (a && !b) ? atas : tepi;
                surface_.titik(x, y, c);
                surface_.titik(w1 - x, y, c);
            } else if (IsInsideShape(x, y, 0, 0, w1, h1, r)) {
                surface_.titik(x, y, border);
                surface_.titik(w1 - x, y, border);
            }
        }
    }
}

void GlossButton::DrawIconWCaption(int vState) {
    // Guards against a zero-size widget whose surface has no image.
    if (surface_.gambar().isNull()) return;
    const int sw = width(), sh = height();
    QPainter p(&surface_.gambar());
    p.setFont(font());
    const QFontMetrics fm = p.fontMetrics();
    const QString caption = captionTampil();
    int pw = 0, ph = 0, tw = 0, th = 0;
    if (!m_Picture.isNull()) {
        // Uses the device-independent size so a high-density pixmap is placed by its logical size.
        const QSize uk = m_Picture.deviceIndependentSize().toSize();
        pw = uk.width();
        ph = uk.height();
    }
    if (!caption.isEmpty()) {
        tw = lebarCaption(fm, caption);
        th = fm.height();
    }
    // The side margin for alignments 2 and 3 is the corner radius, or 8 when it is 0.
    const int m = cornerRadius_ == 0 ? 8 : cornerRadius_;
    int px = 0, py = 0, cx = 0, cy = 0;
    // Alignment 0 puts the picture above the caption: a 100 by 40 button with a 16 by 16 picture
    // and a 40 by 14 caption puts the picture at (43, 6) and the caption at (30, 21).
    switch (m_PictureAlignment) {
    case 0:
        px = (sw - pw) / 2 + 1;
        py = (sh - (ph + th)) / 2 + 1;
        cx = std::abs(sw / 2 - tw / 2);
        cy = std::abs(sh / 2 + ph / 2 - th / 2);
        break;
    // Alignment 1 moves the caption above the picture; alignments 2 and 3 pin the picture to a
    // side and centre the caption on the whole button.
    case 1:
        px = (sw - pw) / 2;
        py = (sh - (ph - th)) / 2 + 1;
        cx = std::abs(sw / 2 - tw / 2);
        cy = std::abs(sh / 2 - (ph + th) / 2);
        break;
    case 2:
        px = m;
        py = (sh - ph) / 2 + 1;
        cx = std::abs(sw / 2 - tw / 2);
        cy = std::abs(sh / 2 - th / 2);
        break;
    case 3:
        px = sw - m - pw;
        py = (sh - ph) / 2 + 1;
        cx = std::abs(sw / 2 - tw / 2);
        cy = std::abs(sh / 2 - th / 2);
        break;
    // Any other alignment leaves picture and caption at (0, 0).
    default: break;
    }
    // Pressed moves picture and caption one pixel down and right.
    if (vState == Pressed) {
        ++px;
        ++py;
        ++cx;
        ++cy;
    }
    if (!caption.isEmpty()) {
        // An "&" marks the next letter, drawn underlined ("&&" draws one "&").
        const int flags = Qt::AlignLeft | Qt::AlignTop | kBentukCaption;
        // The box gets one widest-character width of room past the measured text, and at least one
        // pixel of width.
        const QRect kotakTeks(cx, cy, std::max(tw, 1) + fm.maxWidth(), th);
        if (m_Enabled) {
            // The highlight colour is used only while hovered and only when CaptionHighLite is on.
            const Warna warna = (vState == Hot && m_CaptionHighLite) ? m_CaptionHighLiteColor : m_ForeColor;
            p.setPen(keQColor(warna));
            p.drawText(kotakTeks, flags, caption);
        } else {
            // The embossed disabled look: a light copy one pixel down and
            // right, the shadow on top.
            p.setPen(palette().color(QPalette::Light));
            p.drawText(kotakTeks.translated(1, 1), flags, caption);
            p.setPen(palette().color(QPalette::Dark));
            p.drawText(kotakTeks, flags, caption);
        }
    }
    if (!m_Picture.isNull()) {
        QPixmap gambar = m_Picture;
        if (!m_Enabled) {
            QStyleOption opt;
            opt.initFrom(this);
            // The current widget style makes the disabled picture from the original pixmap.
            gambar = QWidget::style()->generatedIconPixmap(QIcon::Disabled, m_Picture, &opt);
        } else if (vState == Hot && m_IconHighLite) {
            QImage bentuk = m_Picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter warnai(&bentuk);
            // SourceIn paints the highlight colour only where the picture has alpha, so the icon
            // keeps its outline in one solid colour.
            warnai.setCompositionMode(QPainter::CompositionMode_SourceIn);
            warnai.fillRect(bentuk.rect(), keQColor(m_IconHighLiteColor));
            warnai.end();
            gambar = QPixmap::fromImage(bentuk);
        }
        p.drawPixmap(px, py, gambar);
    }
    // The painter is ended before update(), so the next paintEvent copies a finished image.
    p.end();
    update();
}

}  // namespace vandrel
