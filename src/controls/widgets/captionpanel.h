#pragma once
// CaptionPanel: the owner-drawn panel that groups a screen's fields under a
// caption. It holds other widgets as its children and raises no events.
//
// Typical use on a screen:
//     auto* panel = new CaptionPanel(this);          // the saved design's defaults
//     panel->setCaption("PELANGGAN");
//     panel->setGeometry(...);
//     panel->setBackColor(warnaTema);                // colour values, see warna.h
//     new QLineEdit(panel);                          // fields inside the panel
//
// Styles: 0 caption set into the frame line; 1 gradient caption band in a
// colour theme (the default); 2 caption box; 3 full-width caption box; 4
// header with a grip. Themes (ThemeColor, Styles 1 and 4): 0 blue, 2 olive, 3
// grey-green, 4 gold, 5 own colours ColorFrom / ColorTo / FrameColor, any
// other value lavender. A panel reads its saved design from the PropertyBag
// given to the constructor; a missing value reads as its default. Property
// writes repaint at once and (but Caption) report the property's name
// through propertyChanged().
#include "controls/widgets/host.h"
#include "controls/widgets/permukaan.h"
#include "controls/widgets/warna.h"
#include "platform/propertybag.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

namespace vandrel {

class CaptionPanel : public QWidget {
    Q_OBJECT
public:
    explicit CaptionPanel(QWidget* parent = nullptr, const PropertyBag& design = {},
                          const ControlHost* host = nullptr);
    // A panel newly placed on a screen, without saved settings.
    static CaptionPanel* createNew(QWidget* parent = nullptr, const ControlHost* host = nullptr);

    void readProperties(const PropertyBag& design);
    void writeProperties(PropertyBag& design) const;
    void initProperties();

    Warna frameColor() const { return m_FrameColor; }
    void setFrameColor(Warna warna);
    Warna fillColor() const { return m_FillColor; }
    void setFillColor(Warna warna);
    bool roundedCornerTxtBox() const { return m_RoundedCornerTxtBox; }
    void setRoundedCornerTxtBox(bool on);
    bool roundedCorner() const { return m_RoundedCorner; }
    void setRoundedCorner(bool on);
    QString caption() const { return m_Caption; }
    void setCaption(const QString& caption);
    int alignment() const { return m_Alignment; }  // 0 left, 1 right, other centred
    void setAlignment(int alignment);
    // Drawing style 0..4 (named apart from QWidget::style()).
    int panelStyle() const { return m_Style; }
    void setPanelStyle(int style);
    int textBoxHeight() const { return m_TextBoxHeight; }
    void setTextBoxHeight(int height);
    Warna textColor() const { return m_TextColor; }
    void setTextColor(Warna warna);
    Warna textBoxColor() const { return m_TextBoxColor; }
    void setTextBoxColor(Warna warna);
    Warna backColor() const { return m_BackColor; }
    void setBackColor(Warna warna);
    // The caption font: the panel's own font object (not the widget font, so
    // that the fields inside keep theirs).
    QFont captionFont() const { return font_; }
    void setCaptionFont(const QFont& f);
    QPixmap picture() const { return m_Picture; }
    void setPicture(const QPixmap& picture);
    int iconSize() const { return m_IconSize; }
    void setIconSize(int size);
    int iconAlignment() const { return m_IconAlignment; }  // 0 left of caption, 1 right, other at the edge
    void setIconAlignment(int alignment);
    int themeColor() const { return m_ThemeColor; }
    void setThemeColor(int theme);
    Warna colorFrom() const { return m_ColorFrom; }
    void setColorFrom(Warna warna);
    Warna colorTo() const { return m_ColorTo; }
    void setColorTo(Warna warna);

    // The theme colours in use, and what the last paint worked out (tests).
    Warna darkColor() const { return dark_; }
    Warna lightColor() const { return light_; }
    Warna borderColor() const { return border_; }
    QRect textRect() const { return textRect_; }
    QPoint picturePos() const { return picturePos_; }
    int frameTop() const { return frameTop_; }
    // The rows at the top that the caption band takes, which the fields
    // inside keep clear of: the three bands of Style 1 and the header of
    // Style 4 (TextBoxHeight + 7), the caption box of Styles 2 and 3
    // (TextBoxHeight), the caption of Style 0 (its font's height; none
    // without a caption); none in any other style.
    int captionBandHeight() const;
    int textFlags() const { return textFlags_; }
    QImage image() const { return surface_.gambar(); }
    const Permukaan& surface() const { return surface_; }

    static Warna MixColors(Warna c1, Warna c2);
    void PaintPanel();

signals:
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct BaruTag {};
    CaptionPanel(BaruTag, QWidget* parent, const ControlHost* host);
    void siapkan();
    void ubah(const char* nama) { emit propertyChanged(QString::fromLatin1(nama)); }
    void SetTextFlags();
    void CopyFont(const QFont& f);
    void ApplyTheme();
    void ApplyStylePreset();
    void aturLatar();
    void persegiBulat(int l, int t, int r, int b, int sudut, Warna pena, Warna isi);
    void DrawLine(int x1, int y1, int x2, int y2, Warna warna);
    void DrawBox(int x, int y, int w, int h, Warna warna);
    void DrawGradient(Warna atas, Warna bawah, int x1, int y, int x2, int h);
    void DrawGradientBox(Warna atas, Warna bawah, int y, int w, int h, Warna garis);
    void DrawGrip(Warna terang, Warna gelap, int p);

    const ControlHost* host_;
    Warna m_FrameColor = 0;
    Warna m_FillColor = 0;
    bool m_RoundedCornerTxtBox = false;
    bool m_RoundedCorner = false;
    QString m_Caption;
    int m_Alignment = 2;
    int m_Style = 0;
    int m_TextBoxHeight = 22;
    Warna m_TextColor = 0;
    Warna m_TextBoxColor = 0;
    Warna m_BackColor = 0;
    QPixmap m_Picture;
    int m_IconSize = 16;
    int m_IconAlignment = 0;
    int m_ThemeColor = 0;
    Warna m_ColorFrom = 0;
    Warna m_ColorTo = 0;

    QFont font_;
    Warna dark_ = 0, light_ = 0, border_ = 0;
    int textFlags_ = 0;
    QRect textRect_;
    QPoint picturePos_;
    int frameTop_ = 0;
    bool siapLukis_ = false;
    Permukaan surface_;
};

}  // namespace vandrel
