/*
 * Draws a caption panel into an off-screen surface_. PaintPanel rebuilds the whole image from the
 * property fields, and paintEvent only copies it to the screen. One constructor reads a saved
 * design and the other, through createNew, starts from ambient defaults. Both run siapkan first.
 * siapLukis_ keeps PaintPanel idle until properties are in place. The theme colours dark_, light_
 * and border_ are derived by ApplyTheme from m_ThemeColor and feed Styles 1 and 4. The other
 * styles draw with the frame, fill and text-box colours. Each setter stores its value, usually
 * emits propertyChanged through ubah, and repaints.
 */
#include "controls/widgets/captionpanel.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace vandrel {

namespace {
// These defaults serve both readProperties and writeProperties, so the reader and writer agree on
// them.
constexpr Warna kColorFromBawaan = 0x9E9EFF;
constexpr Warna kColorToBawaan = 0xF0F0FF;

// A Warna holds red in its low byte, green in the next and blue in the third. For example,
// 0x336699 gives red 0x99, green 0x66 and blue 0x33. Bits above the third byte are ignored.
int merah(Warna w) { return static_cast<int>(w & 0xFF); }
int hijau(Warna w) { return static_cast<int>((w >> 8) & 0xFF); }
int biru(Warna w) { return static_cast<int>((w >> 16) & 0xFF); }

// A rectangle given by its left, top and right, bottom edges, the latter two
// excluded.
QRect dariTepi(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }
}  // namespace

// siapkan sets fixed defaults and the blue theme colours before readProperties runs.
// readProperties ends by painting.
CaptionPanel::CaptionPanel(QWidget* parent, const PropertyBag& design, const ControlHost* host)
    : QWidget(parent), host_(host ? host : &ControlHost::standar()) {
    siapkan();
    readProperties(design);
}

// The private tag keeps this constructor reachable only through createNew.
CaptionPanel::CaptionPanel(BaruTag, QWidget* parent, const ControlHost* host)
    : QWidget(parent), host_(host ? host : &ControlHost::standar()) {
    siapkan();
    initProperties();
}

CaptionPanel* CaptionPanel::createNew(QWidget* parent, const ControlHost* host) {
    return new CaptionPanel(BaruTag{}, parent, host);
}

// This runs while siapLukis_ is still false, so the ApplyTheme call paints nothing. It still
// leaves dark_, light_ and border_ holding theme 0's colours before any property is read.
void CaptionPanel::siapkan() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    font_ = host_->ambientFont(this);
    m_IconSize = 16;
    m_ThemeColor = 0;
    ApplyTheme();
    m_TextBoxHeight = 22;
    m_Alignment = 2;
    m_IconAlignment = 0;
}

// ColorFrom and ColorTo are not set here and keep their member values of 0. Nothing is painted;
// the first image comes with the next resize or property write.
void CaptionPanel::initProperties() {
    m_Caption = host_->displayName(this);
    m_BackColor = host_->ambientBackColor(this);
    m_FillColor = m_BackColor;
    m_RoundedCorner = true;
    m_RoundedCornerTxtBox = false;
    m_Style = 1;
    m_ThemeColor = 0;
    m_TextColor = 0;
    m_FrameColor = 0;
    m_TextBoxColor = 0xFFFFFF;
    m_TextBoxHeight = 22;
    SetTextFlags();
    aturLatar();
    siapLukis_ = true;
}

// ThemeColor, ColorFrom, ColorTo and FrameColor are all read before ApplyTheme runs, so theme 5
// picks up the saved colours. SetTextFlags uses the Alignment read above.
void CaptionPanel::readProperties(const PropertyBag& d) {
    const Warna latar = host_->ambientBackColor(this);
    m_FrameColor = d.baca(QStringLiteral("FrameColor"), varianWarna(0)).toUInt();
    m_BackColor = d.baca(QStringLiteral("BackColor"), varianWarna(latar)).toUInt();
    m_FillColor = d.baca(QStringLiteral("FillColor"), varianWarna(latar)).toUInt();
    m_TextBoxColor = d.baca(QStringLiteral("TextBoxColor"), varianWarna(0xFFFFFF)).toUInt();
    m_Style = d.baca(QStringLiteral("Style"), 1).toInt();
    m_RoundedCorner = d.baca(QStringLiteral("RoundedCorner"), true).toBool();
    m_RoundedCornerTxtBox = d.baca(QStringLiteral("RoundedCornerTxtBox"), false).toBool();
    m_Caption = d.baca(QStringLiteral("Caption"), host_->displayName(this)).toString();
    m_TextBoxHeight = d.baca(QStringLiteral("TextBoxHeight"), 22).toInt();
    m_TextColor = d.baca(QStringLiteral("TextColor"), varianWarna(0)).toUInt();
    m_Alignment = d.baca(QStringLiteral("Alignment"), 2).toInt();
    m_IconAlignment = d.baca(QStringLiteral("IconAlignment"), 0).toInt();
    font_ = d.baca(QStringLiteral("Font"), host_->ambientFont(this)).value<QFont>();
    m_Picture = d.baca(QStringLiteral("Picture"), QPixmap()).value<QPixmap>();
    // The value passes through qint16, so it is cut to 16 bits. For example, 40000 becomes -25536.
    m_IconSize = static_cast<qint16>(d.baca(QStringLiteral("IconSize"), 16).toInt());
    m_ThemeColor = d.baca(QStringLiteral("ThemeColor"), 0).toInt();
    m_ColorFrom = d.baca(QStringLiteral("ColorFrom"), varianWarna(kColorFromBawaan)).toUInt();
    m_ColorTo = d.baca(QStringLiteral("ColorTo"), varianWarna(kColorToBawaan)).toUInt();
    aturLatar();
    SetTextFlags();
    CopyFont(font_);
    ApplyTheme();
    siapLukis_ = true;
    PaintPanel();
}

// Each value is paired with the same default that readProperties uses, so a written design reads
// back to the same fields.
void CaptionPanel::writeProperties(PropertyBag& d) const {
    const Warna latar = host_->ambientBackColor(this);
    d.tulis(QStringLiteral("FrameColor"), varianWarna(m_FrameColor), varianWarna(0));
    d.tulis(QStringLiteral("BackColor"), varianWarna(m_BackColor), varianWarna(latar));
    d.tulis(QStringLiteral("FillColor"), varianWarna(m_FillColor), varianWarna(latar));
    d.tulis(QStringLiteral("TextBoxColor"), varianWarna(m_TextBoxColor), varianWarna(0xFFFFFF));
    d.tulis(QStringLiteral("Style"), m_Style, 1);
    d.tulis(QStringLiteral("RoundedCorner"), m_RoundedCorner, true);
    d.tulis(QStringLiteral("RoundedCornerTxtBox"), m_RoundedCornerTxtBox, false);
    d.tulis(QStringLiteral("Caption"), m_Caption, host_->displayName(this));
    d.tulis(QStringLiteral("TextBoxHeight"), m_TextBoxHeight, 22);
    d.tulis(QStringLiteral("TextColor"), varianWarna(m_TextColor), varianWarna(0));
    d.tulis(QStringLiteral("Alignment"), m_Alignment, 2);
    d.tulis(QStringLiteral("IconAlignment"), m_IconAlignment, 0);
    d.tulis(QStringLiteral("Font"), font_, host_->ambientFont(this));
    // A null picture removes the key, and reading it back then gives the null default.
    if (m_Picture.isNull())
        d.hapus(QStringLiteral("Picture"));
    else
        d.tulis(QStringLiteral("Picture"), m_Picture, QVariant());
    d.tulis(QStringLiteral("IconSize"), m_IconSize, 16);
    d.tulis(QStringLiteral("ThemeColor"), m_ThemeColor, 0);
    d.tulis(QStringLiteral("ColorFrom"), varianWarna(m_ColorFrom), varianWarna(kColorFromBawaan));
    d.tulis(QStringLiteral("ColorTo"), varianWarna(m_ColorTo), varianWarna(kColorToBawaan));
}

// ------------------------------------------------------------ properties

void CaptionPanel::setFrameColor(Warna warna) {
    m_FrameColor = warna;
    // Only theme 5 takes FrameColor as its border. The fixed themes keep their own border colour.
    if (m_ThemeColor == 5) border_ = warna;
    ubah("FrameColor");
    PaintPanel();
}

void CaptionPanel::setFillColor(Warna warna) {
    m_FillColor = warna;
    ubah("FillColor");
    PaintPanel();
}

void CaptionPanel::setRoundedCornerTxtBox(bool on) {
    m_RoundedCornerTxtBox = on;
    ubah("RoundedCornerTxtBox");
    PaintPanel();
}

void CaptionPanel::setRoundedCorner(bool on) {
    m_RoundedCorner = on;
    ubah("RoundedCorner");
    PaintPanel();
}

void CaptionPanel::setCaption(const QString& caption) {
    m_Caption = caption;
    PaintPanel();
}

// textFlags_ is rebuilt before the paint because PaintPanel draws the caption with it.
void CaptionPanel::setAlignment(int alignment) {
    m_Alignment = alignment;
    SetTextFlags();
    ubah("Alignment");
    PaintPanel();
}

// Only "Style" is reported. Fields that the preset overwrites change without their own
// notifications.
void CaptionPanel::setPanelStyle(int style) {
    m_Style = style;
    ubah("Style");
    ApplyStylePreset();
    PaintPanel();
}

void CaptionPanel::setTextBoxHeight(int height) {
    m_TextBoxHeight = height;
    ubah("TextBoxHeight");
    PaintPanel();
}

void CaptionPanel::setTextColor(Warna warna) {
    m_TextColor = warna;
    ubah("TextColor");
    PaintPanel();
}

void CaptionPanel::setTextBoxColor(Warna warna) {
    m_TextBoxColor = warna;
    ubah("TextBoxColor");
    PaintPanel();
}

// aturLatar runs first so the widget palette and the painted surface get the same background.
void CaptionPanel::setBackColor(Warna warna) {
    m_BackColor = warna;
    aturLatar();
    ubah("BackColor");
    PaintPanel();
}

// CopyFont merges only some attributes into font_ rather than replacing the object.
void CaptionPanel::setCaptionFont(const QFont& f) {
    CopyFont(f);
    ubah("Font");
    PaintPanel();
}

void CaptionPanel::setPicture(const QPixmap& picture) {
    m_Picture = picture;
    ubah("Picture");
    PaintPanel();
}

void CaptionPanel::setIconSize(int size) {
    m_IconSize = static_cast<qint16>(size);
    ubah("IconSize");
    PaintPanel();
}

void CaptionPanel::setIconAlignment(int alignment) {
    m_IconAlignment = alignment;
    ubah("IconAlignment");
    PaintPanel();
}

// Setting the current theme does nothing: there is no repaint and no signal. Otherwise the signal
// follows the paint.
void CaptionPanel::setThemeColor(int theme) {
    if (theme == m_ThemeColor) return;
    m_ThemeColor = theme;
    ApplyTheme();
    PaintPanel();
    ubah("ThemeColor");
}

// dark_ takes the colour in every theme, not only in theme 5, until the next ApplyTheme replaces
// it. setColorTo does the same for light_.
void CaptionPanel::setColorFrom(Warna warna) {
    m_ColorFrom = warna;
    ubah("ColorFrom");
    dark_ = warna;
    PaintPanel();
}

void CaptionPanel::setColorTo(Warna warna) {
    m_ColorTo = warna;
    ubah("ColorTo");
    light_ = warna;
    PaintPanel();
}

// ----------------------------------------------------------------- helpers

void CaptionPanel::aturLatar() {
    // The background is also the surface's, so that controls inside that
    // paint the holding screen's background take it.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, keQColor(m_BackColor));
    setPalette(pal);
}

// Alignment 0 gives left, 1 gives right and any other value gives centred. The text is always a
// single line, vertically centred, with & shown as a mnemonic underline.
void CaptionPanel::SetTextFlags() {
    int rata = Qt::AlignHCenter;
    if (m_Alignment == 0) rata = Qt::AlignLeft;
    else if (m_Alignment == 1) rata = Qt::AlignRight;
    textFlags_ = Qt::TextSingleLine | Qt::AlignVCenter | Qt::TextShowMnemonic | rata;
}

// Only bold, italic, family and size are copied. Point size wins over pixel size. When neither is
// positive, font_ keeps its size.
void CaptionPanel::CopyFont(const QFont& f) {
    font_.setBold(f.bold());
    font_.setItalic(f.italic());
    font_.setFamily(f.family());
    if (f.pointSizeF() > 0)
        font_.setPointSizeF(f.pointSizeF());
    else if (f.pixelSize() > 0)
        font_.setPixelSize(f.pixelSize());
}

// Theme 1 has no case of its own and takes the default colours, as does any number other than 0
// and 2 to 5.
void CaptionPanel::ApplyTheme() {
    switch (m_ThemeColor) {
    case 0: dark_ = warnaRGB(129, 169, 226); light_ = warnaRGB(221, 236, 254); border_ = warnaRGB(0, 0, 128); break;
    case 2: dark_ = warnaRGB(181, 197, 143); light_ = warnaRGB(247, 249, 225); border_ = warnaRGB(63, 93, 56); break;
    case 3: dark_ = warnaRGB(194, 194, 171); light_ = warnaRGB(248, 248, 242); border_ = warnaRGB(145, 145, 115); break;
    case 4: dark_ = warnaRGB(217, 172, 1); light_ = warnaRGB(255, 239, 165); border_ = warnaRGB(117, 91, 30); break;
    case 5: dark_ = m_ColorFrom; light_ = m_ColorTo; border_ = m_FrameColor; break;
    default: dark_ = warnaRGB(153, 151, 180); light_ = warnaRGB(244, 244, 251); border_ = warnaRGB(75, 75, 111); break;
    }
}

// Each known style overwrites a set of fields. Styles 0 and 2 to 4 also reset text-box height and
// alignment, so SetTextFlags must follow. An unknown style returns before it.
void CaptionPanel::ApplyStylePreset() {
    switch (m_Style) {
    case 0:
        m_TextColor = 0xCF3603;
        m_FrameColor = warnaRGB(195, 195, 195);
        m_TextBoxColor = 0xFFFFFF;
        m_TextBoxHeight = 22;
        m_Alignment = 0;
        m_FillColor = host_->ambientBackColor(this);
        break;
    case 2:
        m_TextColor = 0;
        m_FrameColor = 0x6A6A6A;
        m_TextBoxColor = 0xB0EFF0;
        m_TextBoxHeight = 22;
        m_Alignment = 2;
        m_RoundedCornerTxtBox = true;
        break;
    case 3:
        m_TextColor = 0;
        m_FrameColor = 0;
        m_TextBoxColor = 0xB0EFF0;
        m_TextBoxHeight = 22;
        m_Alignment = 2;
        m_RoundedCorner = true;
        m_FillColor = 0xE0FFFF;
        break;
    case 1:
    case 4:
        m_TextColor = 0;
        m_FrameColor = 0;
        m_TextBoxColor = 0xFFFFFF;
        m_TextBoxHeight = 22;
        m_Alignment = 2;
        m_ThemeColor = 0;  // the theme colours stay as they were
        break;
    default: return;  // nothing changes, not even the text flags
    }
    SetTextFlags();
}

// Each channel is the average of the two inputs, rounded by bulat. For example, reds of 10 and 20
// give 15.
Warna CaptionPanel::MixColors(Warna c1, Warna c2) {
    return warnaRGB(bulat((merah(c1) + merah(c2)) / 2.0), bulat((hijau(c1) + hijau(c2)) / 2.0),
                    bulat((biru(c1) + biru(c2)) / 2.0));
}

// The colour is masked to its low 24 bits before drawing, as in DrawBox, persegiBulat and
// PaintPanel.
void CaptionPanel::DrawLine(int x1, int y1, int x2, int y2, Warna warna) {
    surface_.garis(x1, y1, x2, y2, warna & 0xFFFFFF);
}

void CaptionPanel::DrawBox(int x, int y, int w, int h, Warna warna) { surface_.bingkai(x, y, w, h, warna & 0xFFFFFF); }

// The gradient draws h + 1 rows, from y to y + h, with the last row equal to bawah. For example, a
// top red of 100, a bottom red of 200 and h = 4 give a step of 25 and rows 100, 125, 150, 175 and
// 200. A negative h draws nothing.
void CaptionPanel::DrawGradient(Warna atas, Warna bawah, int x1, int y, int x2, int h) {
    if (h < 0) return;
    // The step in single precision, as the band was always computed; a band
    // of height 0 is one row of the top colour.
    const float sr = h == 0 ? 0.0f : static_cast<float>(merah(bawah) - merah(atas)) / static_cast<float>(h);
    const float sg = h == 0 ? 0.0f : static_cast<float>(hijau(bawah) - hijau(atas)) / static_cast<float>(h);
    const float sb = h == 0 ? 0.0f : static_cast<float>(biru(bawah) - biru(atas)) / static_cast<float>(h);
    for (int i = 0; i <= h; ++i) {
        const float fi = static_cast<float>(i);
        const Warna w = warnaRGB(bulat(static_cast<float>(merah(atas)) + sr * fi),
                                 bulat(static_cast<float>(hijau(atas)) + sg * fi),
                                 bulat(static_cast<float>(biru(atas)) + sb * fi));
        surface_.garis(x1, y + i, x2, y + i, w);
    }
}

// The outline is drawn after the gradient so that it covers the gradient's edge rows.
void CaptionPanel::DrawGradientBox(Warna atas, Warna bawah, int y, int w, int h, Warna garis) {
    DrawGradient(atas, bawah, 0, y, w, h);
    DrawBox(0, y, w, h, garis);
}

// Nine dot pairs are drawn 4 pixels apart, with each light dot one pixel below and to the right of
// its dark dot. For example, width 200 and p 6 give x0 = 83 and y0 = 2.
void CaptionPanel::DrawGrip(Warna terang, Warna gelap, int p) {
    const int x0 = bulat((width() - 18 - 16) / 2.0), y0 = bulat((p - 2) / 2.0);
    for (int i = 0; i <= 8; ++i) {
        DrawBox(x0 + 4 * i + 1, y0 + 1, 1, 1, terang);
        DrawBox(x0 + 4 * i, y0, 1, 1, gelap);
    }
}

// Edges are left/top included and right/bottom excluded, and a rectangle narrower or shorter than
// one pixel draws nothing. The rounded path uses radius sudut / 2 and shrinks the rectangle by one
// so the one-pixel pen stays inside it.
void CaptionPanel::persegiBulat(int l, int t, int r, int b, int sudut, Warna pena, Warna isi) {
    if (r - l < 1 || b - t < 1) return;
    if (sudut <= 0) {
        surface_.isiPersegi(l, t, r, b, isi & 0xFFFFFF);
        DrawBox(l, t, r - l - 1, b - t - 1, pena);
        return;
    }
    QPainter p(&surface_.gambar());
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(keQColor(pena & 0xFFFFFF));
    pen.setWidth(1);
    p.setPen(pen);
    p.setBrush(keQColor(isi & 0xFFFFFF));
    p.drawRoundedRect(dariTepi(l, t, r, b).adjusted(0, 0, -1, -1), sudut / 2.0, sudut / 2.0);
}

// ---------------------------------------------------------------- painting

void CaptionPanel::resizeEvent(QResizeEvent* e) {
    // The surface follows the widget's size, so every resize rebuilds the image.
    QWidget::resizeEvent(e);
    PaintPanel();
}

void CaptionPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!surface_.gambar().isNull()) p.drawImage(0, 0, surface_.gambar());
}

// These heights match the bands that PaintPanel draws for each style.
int CaptionPanel::captionBandHeight() const {
    switch (m_Style) {
    case 0: return m_Caption.isEmpty() ? 0 : QFontMetrics(font_).height();
    case 1:
    case 4: return m_TextBoxHeight + 7;
    case 2:
    case 3: return m_TextBoxHeight;
    default: return 0;
    }
}

void CaptionPanel::PaintPanel() {
    if (!siapLukis_) return;
    surface_.ubahUkuran(width(), height());
    // A surface that could not be sized, for example at zero width, has a null image and is not
    // drawn.
    if (surface_.gambar().isNull()) return;
    const int sw = width(), sh = height();
    const int margin = 15, gap = 6;
    surface_.isi(m_BackColor & 0xFFFFFF);

    // The measuring painter is scoped so that it ends before the drawing painter opens on the same
    // image.
    int tw = 0, th = 0;
    {
        QPainter ukur(&surface_.gambar());
        ukur.setFont(font_);
        if (!m_Caption.isEmpty()) {
            tw = ukur.fontMetrics().horizontalAdvance(m_Caption);
            th = ukur.fontMetrics().height();
        }
    }
    // By default the frame starts at half the caption height, so that in Style 0 the frame line
    // runs through the caption. The later styles set their own value.
    frameTop_ = m_Caption.isEmpty() ? 0 : bulat(th / 2.0);
    QRect teks;
    int gambarAtas = 0;
    const int sudut = m_RoundedCorner ? 10 : 0;
    const int tbh = m_TextBoxHeight;
    const int s = m_IconSize;

    switch (m_Style) {
    // A fill-coloured line erases the frame behind the caption. For example, sw 200 and tw 60
    // centred give x 70, a gap from 70 to 136 and text from 73 to 133.
    case 0: {
        persegiBulat(0, frameTop_, sw, sh, sudut, m_FrameColor, m_FillColor);
        if (!m_Caption.isEmpty()) {
            int x;
            if (m_Alignment == 0) x = margin;
            else if (m_Alignment == 1) x = sw - tw - 21;
            else x = bulat((sw - tw) / 2.0);
            DrawLine(x, frameTop_, x + tw + gap, frameTop_, m_FillColor);
            teks = dariTepi(x + 3, 0, x + tw + 3, th);
        }
        break;
    }
    case 1:
    case 4: {
        const Warna body = MixColors(dark_, kWarnaPutih);
        if (m_Style == 1) {
            // With tbh 22 the three gradient boxes start at y 0, 3 and 25, and the picture top is
            // bulat((22 + 6 - 16) / 2), which is 6.
            frameTop_ = bulat(tbh / 2.0);
            persegiBulat(0, frameTop_, sw, sh, sudut, border_, body);
            DrawGradientBox(light_, dark_, 0, sw - 1, 3, border_);
            DrawGradientBox(light_, dark_, 3, sw - 1, tbh, border_);
            DrawGradientBox(light_, dark_, tbh + 3, sw - 1, 3, border_);
            teks = dariTepi(6, 4, sw - 6, tbh + 2);
            gambarAtas = bulat((tbh + 6 - s) / 2.0);
        } else {
            // Style 4 draws a 6-row header with a grip, then a black line under the caption at tbh
            // + 6. With tbh 22 and size 16, the picture top is 9.
            frameTop_ = 0;
            persegiBulat(0, 0, sw, sh, sudut, kWarnaHitam, body);
            DrawGradientBox(kWarnaPutih, dark_, 0, sw - 1, 6, kWarnaHitam);
            DrawGrip(kWarnaPutih, MixColors(kWarnaHitam, dark_), 6);
            DrawLine(0, tbh + 6, sw - 1, tbh + 6, kWarnaHitam);
            teks = dariTepi(6, 8, sw - 6, tbh + 6);
            gambarAtas = bulat((tbh - s) / 2.0) + 6;
        }
        // The body gradient starts below the band and leaves the bottom fifth. For example, sh 200
        // and tbh 22 give h = 200 - 29 - 40 = 131.
        DrawGradient(MixColors(light_, kWarnaPutih), MixColors(dark_, kWarnaPutih), 1, tbh + 7, sw - 1,
                     bulat(sh - (tbh + 7) - 0.2 * sh));
        break;
    }
    case 2:
    case 3: {
        // The frame starts halfway down the caption box. In Style 2, when RoundedCornerTxtBox is
        // on, the corner is the full box height, so the box ends are round.
        frameTop_ = bulat(tbh / 2.0);
        persegiBulat(0, frameTop_, sw, sh, sudut, m_FrameColor, m_FillColor);
        if (m_Style == 2) {
            persegiBulat(15, 0, sw - 15, tbh, m_RoundedCornerTxtBox ? tbh : 0, m_FrameColor, m_TextBoxColor);
            teks = dariTepi(24, 0, sw - 24, tbh - 1);
        } else {
            persegiBulat(0, 0, sw, tbh, m_RoundedCornerTxtBox ? 10 : 0, m_FrameColor, m_TextBoxColor);
            teks = dariTepi(6, 0, sw - 6, tbh - 1);
        }
        gambarAtas = bulat((tbh - s) / 2.0);
        break;
    }
    default: break;
    }

    // Style 0 never shows the picture. Unknown styles leave teks an empty QRect.
    const bool adaGambar = !m_Picture.isNull() && m_Style != 0;
    int gambarKiri = 0;
    if (adaGambar) {
        // For a centred caption, both sides shrink by s + gap (22 with the defaults) so the
        // caption stays centred while clearing the icon. Any IconAlignment other than 0 or 1
        // leaves the icon at x 0 and the text untouched.
        const bool tengah = m_Alignment != 0 && m_Alignment != 1;
        if (m_IconAlignment == 0) {
            gambarKiri = m_Style == 2 ? 27 : 6;
            teks.setLeft(teks.left() + s + gap);
            if (tengah) teks.setRight(teks.right() - (s + gap));
        } else if (m_IconAlignment == 1) {
            gambarKiri = m_Style == 2 ? sw - 27 - s : sw - 6 - s;
            teks.setRight(teks.right() - (s + gap));
            if (tengah) teks.setLeft(teks.left() + s + gap);
        }
    }
    textRect_ = teks;

    QPainter p(&surface_.gambar());
    // A default QRect is not valid, so unknown styles draw no caption. The clip keeps long
    // captions inside their box.
    if (!m_Caption.isEmpty() && teks.isValid()) {
        p.save();
        p.setFont(font_);
        p.setPen(keQColor(m_TextColor & 0xFFFFFF));
        p.setClipRect(teks);
        p.drawText(teks, textFlags_, m_Caption);
        p.restore();
    }
    if (adaGambar) {
        // Styles 4 and 1 keep the icon below their top bands. In the other styles a negative top,
        // which happens when the icon is taller than the box, becomes 3.
        if (m_Style == 4) gambarAtas = std::max(gambarAtas, 8);
        else if (m_Style == 1) gambarAtas = std::max(gambarAtas, 5);
        else if (gambarAtas < 0) gambarAtas = 3;
        p.drawPixmap(QRect(gambarKiri, gambarAtas, s, s), m_Picture);
    }
    // The position is recorded even when no picture is drawn.
    picturePos_ = QPoint(gambarKiri, gambarAtas);
    p.end();
    // update only schedules paintEvent, which copies the finished image to the screen.
    update();
}

}  // namespace vandrel
