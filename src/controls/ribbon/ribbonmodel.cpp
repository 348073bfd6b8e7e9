/*
 * Builds the ribbon's parts from a design table and keeps the three tables of tabs, categories and
 * buttons. Bagian holds one map per kind of part, keyed by element index, and gives every element
 * a stacking number from a shared counter; hit testing and drawing order both read that number.
 * ModelRibbon places the bar, picks the fonts and the text measurer, and sizes labels and pictures
 * as they are given text or images. The Add functions fill the fixed-size tables in call order.
 * warnaOle turns platform colour values into Qt colours.
 */
#include "controls/ribbon/ribbonmodel.h"

#include "controls/ribbon/daftargambar.h"
#include "controls/ribbon/ribbonerror.h"
#include "platform/twips.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace vandrel::ribbon {

// Defaults apply to every kind not listed, such as Tab_left, Button_center or Button_Icon: a
// stretched picture that takes no pointer events and has no text.
SifatBag sifat(Bag b) {
    SifatBag s;
    switch (b) {
    case Bag::Barra2:
    case Bag::BarraRight:
        s.terimaPointer = true;
        break;
    case Bag::BarraLeft:
        s.terimaPointer = true;
        s.regang = false;
        break;
    case Bag::TabMouse:
    case Bag::CatMouse:
    case Bag::ButMouse:
        s.terimaPointer = true;
        break;
    case Bag::Tab_caption:
    case Bag::Cat_Caption:
        s.label = true;
        s.font = FontBag::Verdana10;
        break;
    case Bag::Button_Caption:
        s.label = true;
        s.font = FontBag::Verdana7;
        s.barisTengah = true;
        break;
    case Bag::Cat_Dlg:
    case Bag::Cat_Dlg_on:
    case Bag::Cat_Dlg_over:
        s.regang = false;
        s.ikutGambar = true;
        s.terimaPointer = true;
        break;
    case Bag::Button_left:
    case Bag::Button_right:
    case Bag::Button_left_over:
    case Bag::Button_right_over:
    case Bag::Glip_off:
    case Bag::Glip_on:
        s.regang = false;
        s.ikutGambar = true;
        break;
    default:
        break;
    }
    return s;
}

namespace {

// Design sizes and places of the single parts and of every element 0.
struct Rancangan {
    Bag bag;
    QRectF r;
};

// Each entry becomes element 0 of its part, as {left, top, width, height} in twips. Table order
// sets the first stacking numbers, so later entries lie in front of earlier ones. Labels start at
// zero size until setTeks measures them.
const Rancangan kRancangan[] = {
    {Bag::Barra2, {0, 0, 30720, 2130}},
    {Bag::BarraLeft, {0, 0, 165, 2130}},
    {Bag::BarraRight, {480, 0, 165, 2130}},
    {Bag::Tab_left, {90, 0, 150, 360}},
    {Bag::Tab_center, {240, 0, 270, 360}},
    {Bag::Tab_right, {510, 0, 150, 360}},
    {Bag::Tab_left_over, {90, 0, 150, 360}},
    {Bag::Tab_center_over, {240, 0, 270, 360}},
    {Bag::Tab_right_over, {510, 0, 150, 360}},
    {Bag::Tab_caption, {240, 60, 0, 0}},
    {Bag::TabMouse, {90, 0, 570, 360}},
    {Bag::Cat_Left_off, {120, 360, 60, 1335}},
    {Bag::Cat_Center_off, {180, 360, 75, 1335}},
    {Bag::Cat_Right_off, {255, 360, 75, 1335}},
    {Bag::Cat_Left_on, {120, 360, 60, 1335}},
    {Bag::Cat_Center_on, {180, 360, 60, 1335}},
    {Bag::Cat_Right_on, {255, 360, 75, 1335}},
    {Bag::Cat_Caption, {180, 1400, 0, 0}},
    {Bag::CatMouse, {120, 360, 210, 1350}},
    {Bag::Cat_Dlg, {120, 1425, 225, 210}},
    {Bag::Cat_Dlg_on, {120, 1425, 225, 210}},
    {Bag::Cat_Dlg_over, {120, 1425, 225, 210}},
    {Bag::Button_left, {0, 1800, 45, 990}},
    {Bag::Button_center, {45, 1800, 735, 990}},
    {Bag::Button_right, {780, 1800, 45, 990}},
    {Bag::Button_left_over, {0, 1800, 45, 990}},
    {Bag::Button_center_over, {45, 1800, 735, 990}},
    {Bag::Button_right_over, {780, 1800, 45, 990}},
    {Bag::Button_Icon, {105, 1890, 615, 495}},
    {Bag::Button_Caption, {105, 2385, 0, 0}},
    {Bag::Glip_off, {375, 2600, 75, 60}},
    {Bag::Glip_on, {375, 2600, 75, 60}},
    {Bag::ButMouse, {0, 1800, 825, 990}},
};

}  // namespace

// Stacking numbers run from 1 in table order. Only the three bar pieces start shown.
Bagian::Bagian() {
    for (const auto& d : kRancangan) {
        Elemen e;
        e.bag = d.bag;
        e.indeks = 0;
        e.r = d.r;
        e.tampil = d.bag == Bag::Barra2 || d.bag == Bag::BarraLeft || d.bag == Bag::BarraRight;
        e.z = zBerikut_++;
        e_[int(d.bag)].emplace(0, e);
    }
}

Elemen* Bagian::cari(Bag b, int i) {
    auto& m = e_[int(b)];
    auto it = m.find(i);
    return it == m.end() ? nullptr : &it->second;
}

const Elemen* Bagian::cari(Bag b, int i) const {
    const auto& m = e_[int(b)];
    auto it = m.find(i);
    return it == m.end() ? nullptr : &it->second;
}

// The copy takes element 0's rectangle, picture, text and colour. Element 0 exists for every kind
// because the design table lists them all and hancurkan never removes index 0, so m.at(0) finds
// it. The fresh stacking number puts the new element in front of every existing one.
Elemen& Bagian::buat(Bag b, int i) {
    auto& m = e_[int(b)];
    if (auto it = m.find(i); it != m.end()) return it->second;
    Elemen e = m.at(0);
    e.indeks = i;
    e.tampil = false;
    e.z = zBerikut_++;
    return m.emplace(i, e).first->second;
}

// Index 0 and negative indices are ignored. Erasing a key that is absent changes nothing.
void Bagian::hancurkan(Bag b, int i) {
    if (i > 0) e_[int(b)].erase(i);
}

// The map is ordered by key, so rbegin is the highest index. Because element 0 always remains, a
// kind from the design answers at least 0.
int Bagian::tertinggi(Bag b) const {
    const auto& m = e_[int(b)];
    return m.empty() ? -1 : m.rbegin()->first;
}

int Bagian::jumlah(Bag b) const { return int(e_[int(b)].size()); }

bool Bagian::tampil(Bag b, int i) const {
    const Elemen* e = cari(b, i);
    return e && e->tampil;
}

void Bagian::setTampil(Bag b, int i, bool v) {
    if (Elemen* e = cari(b, i)) e->tampil = v;
}

// The counter only grows, so the element ends up in front of all others, including ones created
// later by buat.
void Bagian::keDepan(Bag b, int i) {
    if (Elemen* e = cari(b, i)) e->z = zBerikut_++;
}

// Every stacking number is unique, so the order is fully determined. The pointers stay valid until
// their element is destroyed.
std::vector<const Elemen*> Bagian::urutan() const {
    std::vector<const Elemen*> semua;
    for (const auto& m : e_)
        for (const auto& [i, e] : m) semua.push_back(&e);
    std::sort(semua.begin(), semua.end(), [](const Elemen* a, const Elemen* b) { return a->z < b->z; });
    return semua;
}

// Rectangles are half-open. For TabMouse at {90, 0, 570, 360}, x = 659 hits and x = 660 misses. Of
// the overlapping shown parts that take pointer events, the one with the highest stacking number
// wins.
const Elemen* Bagian::kenaPointer(QPointF t) const {
    const Elemen* depan = nullptr;
    for (const auto& m : e_)
        for (const auto& [i, e] : m) {
            if (!e.tampil || !sifat(e.bag).terimaPointer) continue;
            const QRectF& r = e.r;
            if (t.x() < r.left() || t.x() >= r.right() || t.y() < r.top() || t.y() >= r.bottom()) continue;
            if (!depan || e.z > depan->z) depan = &e;
        }
    return depan;
}

// ---------------------------------------------------------------------------

UkurTeks ukurDenganFont() {
    // CR-LF becomes LF before splitting. Width is the widest line rounded up to whole pixels;
    // height is the line count times the rounded-up line height, both times 15. An empty text
    // splits into one empty line, so it gets zero width but one line of height. For example, with
    // a line height of 15.6 px, "A\r\nB" is 2 × 16 × 15 = 480 twips high.
    return [](const QString& teks, const QFont& font) {
        const QFontMetricsF fm(font);
        const QStringList baris = QString(teks).replace(QLatin1String("\r\n"), QLatin1String("\n")).split('\n');
        double lebar = 0;
        for (const QString& b : baris) lebar = std::max(lebar, std::ceil(fm.horizontalAdvance(b)));
        return QSizeF(lebar * kTwipsPerPixel, double(baris.size()) * std::ceil(fm.height()) * kTwipsPerPixel);
    };
}

namespace {
QFont verdana(int pikselTinggi) {
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(pikselTinggi);  // 10 pt and 7 pt at 96 dots per inch, whole pixels
    f.setStyleHint(QFont::SansSerif);
    return f;
}
}  // namespace

// ukur is declared after bagian and the fonts and is set in the initialiser list, so setTeks below
// can use it. tinggi takes Barra2's design height of 2130 before any resize.
ModelRibbon::ModelRibbon() : fontBesar(verdana(13)), fontKecil(verdana(9)), ukur(ukurDenganFont()) {
    // Creation: the bar starts 390 above the control and spans 30720.
    Elemen& barra = *bagian.cari(Bag::Barra2, 0);
    barra.r.moveTop(-390);
    bagian.cari(Bag::BarraLeft, 0)->r.moveTop(barra.r.top());
    bagian.cari(Bag::BarraRight, 0)->r.moveTop(barra.r.top());
    tinggi = barra.r.height();
    barra.r.setWidth(30720);
    // The labels size themselves to their (empty) text from the start.
    for (Bag b : {Bag::Tab_caption, Bag::Cat_Caption, Bag::Button_Caption}) setTeks(*bagian.cari(b, 0), QString());
}

// Parts without a design font get a default QFont.
QFont ModelRibbon::font(Bag b) const {
    switch (sifat(b).font) {
    case FontBag::Verdana10: return fontBesar;
    case FontBag::Verdana7: return fontKecil;
    default: return QFont();
    }
}

// Only labels change size, and their top-left corner stays where it is. If ukur is empty, the text
// is stored but the size is kept.
void ModelRibbon::setTeks(Elemen& e, const QString& teks) const {
    e.teks = teks;
    if (sifat(e.bag).label && ukur) e.r.setSize(ukur(teks, font(e.bag)));
}

// A null picture leaves the size unchanged. A 15 × 14 pixel picture becomes 225 × 210 twips, which
// is the Cat_Dlg design size.
void ModelRibbon::setGambar(Elemen& e, const QPixmap& gambar) {
    e.gambar = gambar;
    if (sifat(e.bag).ikutGambar && !gambar.isNull()) e.r.setSize(QSizeF(gambar.width() * kTwipsPerPixel, gambar.height() * kTwipsPerPixel));
}

// With the design height of 2130, tinggi becomes 1740.
void ModelRibbon::Resize() { tinggi = bagian.cari(Bag::Barra2, 0)->r.height() - 390; }

// A lone CR or a lone LF is left as it is.
QString gantiCrLf(const QString& s) { return QString(s).replace(QLatin1String("\r\n"), QLatin1String(" ")); }

namespace {
[[noreturn]] void tabelPenuh(const char* tabel) {
    throw RibbonError(ErrIndeksDiLuar, sumberError(QStringLiteral(".RibbonBar")),
                      QStringLiteral("Indeks di luar jangkauan: tabel %1 sudah penuh").arg(QLatin1String(tabel)));
}
}  // namespace

// The 32nd tab throws. The first tab added becomes CurrentTab while CurrentTab is still empty.
// Duplicate IDs are not checked.
bool ModelRibbon::AddTab(const QString& zID, const QString& zCaption) {
    const int k = tabel.TabCount;
    if (k >= MaksTab) tabelPenuh("tab");
    tabel.TabID[k] = zID;
    tabel.TabCaption[k] = gantiCrLf(zCaption);
    tabel.TabCount = k + 1;
    if (tabel.CurrentTab.isEmpty()) tabel.CurrentTab = zID;
    return false;
}

bool ModelRibbon::AddCat(const QString& zID, const QString& zTab, const QString& zCaption, bool zDlgButton) {
    const int k = tabel.CatCount;
    if (k >= MaksCat) tabelPenuh("kategori");
    tabel.CatID[k] = zID;
    tabel.CatTab[k] = zTab;
    tabel.CatCaption[k] = gantiCrLf(zCaption);
    tabel.CatDlgButton[k] = zDlgButton;
    tabel.CatCount = k + 1;
    return false;
}

// The tooltip falls back to the caption and has its CR-LF pairs replaced by blanks. The caption
// keeps its line breaks so the button label can show several lines.
bool ModelRibbon::AddButton(const QString& zID, const QString& zSubCat, const QString& zCaption, int zPicture,
                            bool zMore, const QString& zToolTip) {
    const int k = tabel.ButCount;
    if (k >= MaksBut) tabelPenuh("tombol");
    tabel.ButCount = k + 1;
    tabel.ButID[k] = zID;
    tabel.ButSubCat[k] = zSubCat;
    tabel.ButCaption[k] = zCaption;
    tabel.ButToolTip[k] = gantiCrLf(zToolTip.isEmpty() ? zCaption : zToolTip);
    if (!mImageList)
        throw RibbonError(ErrObjekKosong, sumberError(QStringLiteral(".RibbonBar")),
                          QStringLiteral("Daftar gambar belum diberikan kepada ribbon"));
    tabel.ButPicture[k] = mImageList->item(zPicture);
    tabel.ButMore[k] = zMore;
    return false;
}

// With the high bit set, the low byte picks a system colour. The palette comes from the running
// GUI application, or is a default palette if none exists, and unknown indices read as window
// text. Otherwise the bytes are read as red, green, blue from the low end: 0x464646 gives (70, 70,
// 70) and 0x0000FF gives pure red.
QColor warnaOle(quint32 nilai) {
    if (nilai & 0x80000000u) {
        const QPalette pal = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
        switch (nilai & 0xFFu) {
        case 5: return pal.color(QPalette::Base);          // window background
        case 8: return pal.color(QPalette::WindowText);    // window text
        case 15: return pal.color(QPalette::Button);       // button face
        case 18: return pal.color(QPalette::ButtonText);   // button text
        default: return pal.color(QPalette::WindowText);
        }
    }
    return QColor(int(nilai & 0xFF), int((nilai >> 8) & 0xFF), int((nilai >> 16) & 0xFF));
}

}  // namespace vandrel::ribbon
