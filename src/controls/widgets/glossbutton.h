#pragma once
// GlossButton: the owner-drawn command button of every screen.
//
// Typical use on a screen:
//     auto* simpan = new GlossButton(this);          // the saved design's defaults
//     simpan->setCaption("Simpan");
//     simpan->setColorButtonUp(warnaTema);           // face colour at rest
//     simpan->setGeometry(...);                      // place and size, in pixels
//     connect(simpan, &GlossButton::Click, this, &Layar::simpan);
//     simpan->setEnabled(false);                     // the button's own Enabled
// (Screens switch their buttons through the kit's AktifkanTombol, which also
// leaves a disabled button out of the Tab order: controls/layar/kitlayar.h.)
//
// Colours are colour values (see warna.h). A button reads its saved design
// from the PropertyBag given to the constructor; a missing value reads as its
// default (enabled, caption "GlossButton", face 0xE99950, hot face 0xFFC090,
// light colour 0xFFEDB0, Style 0, the holding screen's font). Every property
// write reports the property's name through propertyChanged() (but
// DisplayHand), and most repaint at once.
//
// Enabled is the button's own state, not Qt's: a disabled button draws its
// caption and picture in the disabled look and raises no Click, DblClick or
// mouse events, but it still takes the keyboard focus. setEnabled() and
// isEnabled() hide QWidget's: call them on a GlossButton pointer. (Qt's own
// flag, through a QWidget pointer or a disabled parent window, still switches
// all input off, as for any widget.) The button is clicked
// with the left mouse button, and with Enter (pressed and released on it);
// Space does nothing. Any handler may close the screen or delete the button
// (a "Keluar" button's Click deleting its window): the button then raises
// nothing more for that input.
#include "controls/widgets/hook.h"
#include "controls/widgets/host.h"
#include "controls/widgets/permukaan.h"
#include "controls/widgets/warna.h"
#include "platform/propertybag.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <vector>

namespace vandrel {

class GlossButton : public QWidget, public HookHandler {
    Q_OBJECT
public:
    // Visual states of a repaint request.
    enum VisualState { Normal = 0, Pressed = 1, Focused = 2, Hot = 3, CheckedState = 4 };

    // A button of a screen, loaded from the screen's saved design (an empty
    // bag gives every default). host: the screen's ambient values (the running
    // program when none).
    explicit GlossButton(QWidget* parent = nullptr, const PropertyBag& design = {},
                         const ControlHost* host = nullptr);
    // A button newly placed on a screen, without saved settings.
    static GlossButton* createNew(QWidget* parent = nullptr, const ControlHost* host = nullptr);
    ~GlossButton() override;

    // Saved design.
    void readProperties(const PropertyBag& design);
    void writeProperties(PropertyBag& design) const;
    void initProperties();

    // Properties.
    QString caption() const { return m_Caption; }
    void setCaption(const QString& caption);
    bool isEnabled() const { return m_Enabled; }
    void setEnabled(bool enabled);
    Warna colorButtonUp() const { return m_ColorButtonUp; }
    void setColorButtonUp(Warna warna);
    Warna colorButtonHover() const { return m_ColorButtonHover; }
    void setColorButtonHover(Warna warna);
    Warna colorButtonDown() const { return m_ColorButtonDown; }
    void setColorButtonDown(Warna warna);
    Warna colorBright() const { return m_ColorBright; }
    void setColorBright(Warna warna);
    int colorScheme() const { return m_ColorScheme; }
    void setColorScheme(int scheme);
    int borderBrightness() const { return m_BorderBrightness; }
    void setBorderBrightness(int value);
    Warna foreColor() const { return m_ForeColor; }
    void setForeColor(Warna warna);
    // The caption font (the widget's font; QWidget::setFont does the same).
    QFont captionFont() const { return font(); }
    void setCaptionFont(const QFont& f);
    // Which painter draws the face: 0..7; other values draw no face. (Named
    // apart from QWidget::style(), which is Qt's widget style.)
    int buttonStyle() const { return m_Style; }
    void setButtonStyle(int style);
    bool isChecked() const { return m_Checked; }
    void setChecked(bool checked);
    QPixmap picture() const { return m_Picture; }
    void setPicture(const QPixmap& picture);
    int pictureAlignment() const { return m_PictureAlignment; }  // 0 above, 1 below, 2 left, 3 right
    void setPictureAlignment(int alignment);
    bool displayHand() const { return m_DisplayHand; }
    void setDisplayHand(bool hand);
    bool iconHighLite() const { return m_IconHighLite; }
    void setIconHighLite(bool on);
    Warna iconHighLiteColor() const { return m_IconHighLiteColor; }
    void setIconHighLiteColor(Warna warna);
    // Whether a caption wider than the button is drawn cut short with "…"
    // (off by default: such a caption is clipped at the button's edges). Not
    // part of the saved design.
    bool elideCaption() const { return elide_; }
    void setElideCaption(bool on);
    // The caption as drawn: cut short with "…" when ElideCaption is on and it
    // is wider than the button less its border (a pixel each side).
    QString captionTampil() const;
    // A caption is drawn on one line with its access key: an "&" is not
    // drawn and the letter after it is underlined; "&&" draws one "&".
    static constexpr int kBentukCaption = Qt::TextSingleLine | Qt::TextShowMnemonic;
    // The width a caption takes as drawn in the font.
    static int lebarCaption(const QFontMetrics& fm, const QString& caption);
    // The caption's text as it reads: without its access key's "&".
    static QString teksCaption(const QString& caption);
    bool captionHighLite() const { return m_CaptionHighLite; }
    void setCaptionHighLite(bool on);
    Warna captionHighLiteColor() const { return m_CaptionHighLiteColor; }
    void setCaptionHighLiteColor(Warna warna);

    // Public painting methods.
    void DrawIconWCaption(int vState);
    static Warna BlendColors(Warna color1, Warna color2, int& percentage) {
        return vandrel::BlendColors(color1, color2, percentage);
    }
    static void GetRGB(int& r, int& g, int& b, Warna color) { vandrel::GetRGB(r, g, b, color); }

    // State, for screens and tests.
    bool isHot() const { return hot_; }
    bool hasFocusFlag() const { return focus_; }
    int cornerRadius() const { return cornerRadius_; }
    int lastVisualState() const { return lastState_; }
    bool hoverTracking() const { return trackingAvailable_; }
    const Permukaan& surface() const { return surface_; }
    QImage image() const { return surface_.gambar(); }
    // Whether a pixel lies in the inner region (the shape inset by one pixel).
    bool insideInnerRegion(int x, int y) const;
    WindowHook& hook() { return hook_; }

    // Repaint request with a visual state, and the window-shape rebuild.
    void Redraw(int vState);
    void UpdateRegion();

    // The hooked messages of the button's own window.
    void onHookedMessage(bool before, bool& handled, qintptr& result, QWidget* window, int message,
                         qintptr wParam, qintptr lParam, qintptr& userValue) override;

    // Whether a pixel belongs to the rounded rectangle at (left, top).
    static bool IsInsideShape(int x, int y, int left, int top, int width, int height, int radius);

signals:
    void propertyChanged(const QString& name);
    // Each repaint, with the visual state drawn (after Checked is applied).
    void visualStateDrawn(int vState);
    void Status(const QString& sStatus);  // never raised
    void Click();
    void DblClick();
    void MouseEnter();
    void MouseLeave();
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void MouseDown(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    struct BaruTag {};
    GlossButton(BaruTag, QWidget* parent, const ControlHost* host);
    void siapkan();
    void ubah(const char* nama);
    void tulisWarnaMuka(Warna& member, Warna warna, const char* nama);
    void mulaiLacakHover();
    void TrackMouseLeave();
    // Both return false when a handler deleted the button.
    bool hostMouseDown(int button, int shift, float x, float y);
    bool hostMouseUp(int button, int shift, float x, float y);
    Warna warnaMuka(int vState) const;

    // Painters.
    void DrawStyle0(int vState);
    void DrawStyle1(int vState);
    void DrawStyleRound(int vState);
    void DrawRoundBody(int w, int h, Warna face, const int shape[12]);
    void DrawGlow(int w, int h, const int shape[12], Warna face, Warna light);
    void DrawStyle6(int vState);
    void DrawStyle6Body(int w1, int h1, Warna face);
    void garisBand(int row, int xAwal, int w1, const int awal[3], const int akhir[3], double f);
    void outline(int w1, int h1, Warna p, Warna d, Warna e);
    bool latarLayar(Warna& warna) const;
    // Shape spans: for each row, the first and one-past-last inside column.
    std::vector<std::pair<int, int>> CreateShapeRegion(int left, int top, int width, int height,
                                                       int radius, QRegion* region);

    const ControlHost* host_;
    // Properties.
    bool m_DisplayHand = false;
    bool m_Enabled = false;
    int m_ColorScheme = 0;
    int m_BorderBrightness = 0;
    bool m_IconHighLite = false;
    Warna m_IconHighLiteColor = 0;
    bool m_CaptionHighLite = false;
    Warna m_CaptionHighLiteColor = 0;
    Warna m_ColorBright = 0;
    Warna m_ColorButtonDown = 0;
    Warna m_ColorButtonUp = 0;
    Warna m_ColorButtonHover = 0;
    Warna m_ForeColor = 0;
    QPixmap m_Picture;
    bool m_Checked = false;
    int m_Style = 0;
    int m_PictureAlignment = 0;
    QString m_Caption;
    // Internal state.
    bool hot_ = false;
    bool focus_ = false;
    bool drawing_ = false;
    bool loading_ = false;
    bool elide_ = false;
    bool leftDown_ = false;   // a left press seen, waiting for its release
    bool enterDown_ = false;  // an Enter press seen, waiting for its release
    bool trackingAvailable_ = false;
    bool leaveInUser32_ = false;
    bool hooked_ = false;
    int cornerRadius_ = 0;
    int lastState_ = -1;
    std::vector<std::pair<int, int>> inner_;  // inner region spans by row
    bool adaInner_ = false;
    Permukaan surface_;
    WindowHook hook_;
};

}  // namespace vandrel
