#pragma once
// RibbonBar: the main window's navigation bar. A strip of tabs; under it the
// categories of the current tab; inside them big picture buttons with a
// caption under the picture.
//
// How the host builds it (in this order):
//
//   auto* rb = new RibbonBar(this);
//   rb->setTheme(1);                              // 0 BLACK, 1 BLUE, 2 SILVER
//   QPixmap latar = rb->LoadBackground();         // the theme's background picture
//   QColor warna = rb->BackColor();               // the theme's background colour
//   static const DaftarGambar gambar = RibbonGambar::daftarUtama();
//   rb->setImageList(&gambar);                    // before AddButton; kept, not copied
//   rb->setButtonCenter(false);
//   rb->AddTab("1", "MENU");                      // the first tab is the current tab
//   rb->AddCat("1", "1", "MASTER", false);        // category "1" under tab "1"
//   rb->AddButton("MasterWilayah", "1", "  WILAYAH ", 44);
//   rb->Refresh();                                // lays everything out
//   connect(rb, &RibbonBar::ButtonClick, this, &FrmUtama::bukaLayar);
//
// Failures reach the caller as RibbonError (ribbonerror.h): a 32nd tab or
// category or a 92nd button (number 9); a button picture that the image
// list does not have (35600; no image list: 91); a theme picture or
// LoadBackground that cannot be loaded (source "<program>.cLoadResPicture";
// a temporary file that cannot be made: the system's error code OR 10000).
// Lengths in the model are twips, 15 to a pixel.
#include "controls/ribbon/daftargambar.h"
#include "controls/ribbon/ribbonerror.h"
#include "controls/ribbon/ribbonmodel.h"
#include "controls/ribbon/ribbontema.h"
#include "platform/propertybag.h"

#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <map>
#include <optional>
#include <tuple>

namespace vandrel {

class RibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit RibbonBar(QWidget* parent = nullptr);

    // Lays the control out anew: the resize step, the tab strip (tab 0 gets
    // the current-tab look), then the categories and buttons of the current
    // tab. May be called again at any time.
    void Refresh();

    // Appends a tab; CR-LF in the caption becomes one blank. The first tab
    // added becomes the current tab. At most 31 tabs. Always returns false.
    bool AddTab(const QString& zID, const QString& zCaption);
    // Appends a category to the tab whose identifier is zTab; zDlgButton
    // shows a small dialog launcher. At most 31 categories. Returns false.
    bool AddCat(const QString& zID, const QString& zTab, const QString& zCaption, bool zDlgButton = false);
    // Appends a big button to category zSubCat with picture zPicture of the
    // image list (numbered from 1). A CR-LF in the caption gives two lines;
    // the tooltip (the caption when empty) gets blanks for CR-LF. zMore
    // shows a small arrow under the caption. At most 91 buttons. When the
    // picture cannot be taken the button stays without picture and the
    // error is thrown. Returns false.
    bool AddButton(const QString& zID, const QString& zSubCat, const QString& zCaption, int zPicture,
                   bool zMore = false, const QString& zToolTip = QString());

    // The theme: 0 "BLACK", 1 "BLUE", 2 "SILVER"; other values become 0.
    // Writing sets the colours and loads the theme's pictures (no new
    // layout: parts made by an earlier Refresh keep their old look until
    // the next one). Throws when a picture fails; what was set stays.
    int Theme() const { return model_.mTheme; }
    void setTheme(int New_Theme);

    // The button layout switch: picture and caption centred vertically in
    // the button. Takes a truth value, a number or the text of either;
    // anything else throws (number 13) and changes nothing.
    bool ButtonCenter() const { return model_.mButtonCenter; }
    void setButtonCenter(const QVariant& New_BC);

    // A new picture: picture 141 of the current theme (499 x 157; 1 x 1 for
    // SILVER). Throws when it cannot be made.
    QPixmap LoadBackground() const;

    // The resize step: the control's height becomes the bar's height less
    // 390 twips (116 pixels).
    void Resize();

    // The image list from which AddButton takes pictures; not copied.
    void setImageList(const DaftarGambar* zImageList) { model_.mImageList = zImageList; }

    // The colours that the theme set: the control's background and text.
    QColor BackColor() const { return ribbon::warnaOle(model_.backColor); }
    QColor ForeColor() const { return ribbon::warnaOle(model_.foreColor); }

    // The host's saved design: "Theme" and "ButtonCenter" are read back
    // (without applying the theme); "BackColor" and "ForeColor" are only
    // written.
    void bacaProperti(const PropertyBag& bag);
    void simpanProperti(PropertyBag& bag) const;

    // For tests and tools: the model, the caption measurer (twips) and where
    // the pictures and their temporary files come from.
    const ribbon::ModelRibbon& model() const { return model_; }
    void setUkurTeks(ribbon::UkurTeks ukur);
    void setSumberGambar(const ribbon::SumberGambar& s) { sumber_ = s; }
    const ribbon::SumberGambar& sumberGambar() const { return sumber_; }

    QSize sizeHint() const override;

signals:
    // A tab was clicked (after it became the current tab and its
    // categories were laid out).
    void TabClick(const QString& ID, const QString& Caption);
    // A category's dialog launcher was clicked: the category's identifier
    // and caption.
    void CatClick(const QString& ID, const QString& Caption);
    // A big button was clicked: its identifier and its caption as shown.
    void ButtonClick(const QString& ID, const QString& Caption);
    // A saved property ("Theme", "ButtonCenter") changed.
    void PropertyChanged(const QString& nama);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct Tekan {
        ribbon::Bag bag;
        int indeks;
        Qt::MouseButton tombol;
    };
    const ribbon::Elemen* diBawah(const QPointF& posPiksel) const;
    static std::optional<bool> keBoolean(const QVariant& v);
    // A stretched picture at the size of its box (kept until the bar's
    // layout changes): drawn at every paint, stretching it anew cost more
    // than the rest of a hover's redraw.
    QPixmap regangan(const QPixmap& gambar, const QSize& ukuran) const;

    ribbon::ModelRibbon model_;
    ribbon::SumberGambar sumber_;
    std::optional<Tekan> tekan_;
    mutable std::map<std::tuple<qint64, int, int>, QPixmap> regangan_;
};

}  // namespace vandrel
