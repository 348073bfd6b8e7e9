#pragma once
// The ribbon's model: its three tables (tabs, categories, buttons) and the
// parts it is drawn from. Every length is in twips (15 to a pixel), measured
// from the control's top-left corner. The layouts (ribbonlayout.h) and the
// theme (ribbontema.h) are plain functions over this model, so its geometry
// can be checked without drawing anything.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vandrel {
class DaftarGambar;
}

namespace vandrel::ribbon {

// Every kind of part. The bar pieces exist once; the others are arrays of
// elements indexed from 0, where element 0 is the template from which the
// layouts copy the others.
enum class Bag : int {
    Barra2, BarraLeft, BarraRight,
    TabMouse, Tab_caption, Tab_left, Tab_center, Tab_right,
    Tab_left_over, Tab_center_over, Tab_right_over,
    CatMouse, Cat_Caption, Cat_Left_off, Cat_Center_off, Cat_Right_off,
    Cat_Left_on, Cat_Center_on, Cat_Right_on, Cat_Dlg, Cat_Dlg_on, Cat_Dlg_over,
    ButMouse, Button_Icon, Button_Caption, Button_left, Button_center, Button_right,
    Button_left_over, Button_center_over, Button_right_over, Glip_off, Glip_on,
    Jumlah
};
constexpr int JumlahBag = int(Bag::Jumlah);

enum class FontBag { Tidak, Verdana10, Verdana7 };

// What a kind of part is, fixed by its design.
struct SifatBag {
    bool label = false;          // a text label (else a picture or a hit area)
    bool regang = true;          // a picture stretched to the part
    bool ikutGambar = false;     // the part takes its picture's size
    bool terimaPointer = false;  // the part takes pointer events
    FontBag font = FontBag::Tidak;
    bool barisTengah = false;    // lines centred within the label
};
SifatBag sifat(Bag b);

// One element of a part.
struct Elemen {
    Bag bag = Bag::Barra2;
    int indeks = 0;
    QRectF r;  // twips
    bool tampil = false;
    QPixmap gambar;
    QString teks;
    QString tag;
    QString tooltip;
    QColor warna = Qt::black;  // caption colour
    quint64 z = 0;             // stacking order: higher lies in front
};

// The parts of one control with their stacking order.
class Bagian {
public:
    Bagian();  // the design: the bar pieces and element 0 of every array, hidden

    Elemen* cari(Bag b, int i);
    const Elemen* cari(Bag b, int i) const;
    // A new element i as a copy of element 0 (hidden, in front of all).
    // An element that already exists is returned as it is.
    Elemen& buat(Bag b, int i);
    // Removes element i (never element 0); a missing element is passed over.
    void hancurkan(Bag b, int i);
    int tertinggi(Bag b) const;  // highest element index
    int jumlah(Bag b) const;
    bool tampil(Bag b, int i) const;  // false for a missing element
    void setTampil(Bag b, int i, bool v);
    void keDepan(Bag b, int i);  // brings the element in front of all

    // Every element, from back to front.
    std::vector<const Elemen*> urutan() const;
    // The frontmost shown element under the point that takes pointer events.
    const Elemen* kenaPointer(QPointF twips) const;

private:
    std::array<std::map<int, Elemen>, JumlahBag> e_;
    quint64 zBerikut_ = 1;
};

constexpr int MaksTab = 31;
constexpr int MaksCat = 31;
constexpr int MaksBut = 91;

// The three append-only tables.
struct Tabel {
    int TabCount = 0;
    int CatCount = 0;
    int ButCount = 0;
    QString CurrentTab;
    std::array<QString, MaksTab> TabID, TabCaption;
    std::array<QString, MaksCat> CatID, CatTab, CatCaption;
    std::array<bool, MaksCat> CatDlgButton{};
    std::array<QString, MaksBut> ButID, ButSubCat, ButCaption, ButToolTip;
    std::array<QPixmap, MaksBut> ButPicture;
    std::array<bool, MaksBut> ButMore{};
};

// Measures a caption: its size in twips in the given font, one line per line
// of the text.
using UkurTeks = std::function<QSizeF(const QString& teks, const QFont& font)>;
UkurTeks ukurDenganFont();  // measures with the font's own metrics

struct ModelRibbon {
    ModelRibbon();

    Tabel tabel;
    Bagian bagian;

    int mTheme = 0;               // stored theme number (restored values may lie outside 0..2)
    bool mButtonCenter = false;   // button layout switch
    const DaftarGambar* mImageList = nullptr;
    std::optional<QColor> TabForeColor;         // nothing until a theme is applied (reads black)
    std::optional<QColor> CurrentTabForeColor;
    quint32 backColor = 0x464646;  // the control's surface, 0x00BBGGRR
    quint32 foreColor = 0xFFFFFF;  // the control's text colour
    double tinggi = 0;             // the control's height in twips

    QFont fontBesar;  // Verdana 10 pt: tab and category captions
    QFont fontKecil;  // Verdana 7 pt: button captions
    UkurTeks ukur;

    // Adding to the tables; each throws RibbonError and returns false
    // (the result is never set).
    bool AddTab(const QString& zID, const QString& zCaption);
    bool AddCat(const QString& zID, const QString& zTab, const QString& zCaption, bool zDlgButton);
    bool AddButton(const QString& zID, const QString& zSubCat, const QString& zCaption, int zPicture,
                   bool zMore = false, const QString& zToolTip = QString());

    // The resize step: the control's height becomes that of Barra2 less 390.
    void Resize();

    // Gives a label its text; the label sizes itself to the text.
    void setTeks(Elemen& e, const QString& teks) const;
    // Gives a picture part its picture; parts that follow their picture's
    // size take it (15 twips to a pixel).
    static void setGambar(Elemen& e, const QPixmap& gambar);
    QFont font(Bag b) const;
};

// A platform colour value: 0x00BBGGRR, or 0x80000000 plus the index of one of
// the system's colours (8 is the window text colour).
QColor warnaOle(quint32 nilai);
constexpr quint32 oleDariRgb(int r, int g, int b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

// Every CR-LF pair replaced by one blank.
QString gantiCrLf(const QString& s);

}  // namespace vandrel::ribbon
