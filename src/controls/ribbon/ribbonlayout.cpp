/*
 * Lays out the ribbon's parts in twips and switches which of them show as the pointer moves,
 * presses and clicks. Each part is a numbered set of elements in the model's Bagian, and new
 * elements are made from element 0, so what is set on element 0 carries over to them. DrawTabs
 * places the tab row; DrawCats places the current tab's categories and calls DrawButtons for each,
 * widening a category to fit its buttons. GerakPointer and TekanButton only change what shows;
 * KlikTab also recolours the tab captions and lays out the categories again.
 */
#include "controls/ribbon/ribbonlayout.h"

#include <initializer_list>

namespace vandrel::ribbon {

namespace {

// Positions and distances in twips: first lefts, tops, the launcher's inset and lift, the buttons'
// and icon's drops, and the gap between buttons.
constexpr double kTabKiriPertama = 90;
constexpr double kTabCaptionTop = 60;
constexpr double kBadanTop = 360;
constexpr double kCatCaptionTop = 1400;
constexpr double kCatKiriPertama = 120;
constexpr double kDlgMasuk = 15;
constexpr double kDlgAngkat = 60;
constexpr double kTombolTurun = 60;
constexpr double kIkonTurun = 90;
constexpr double kCelah = 30;

// Each of these three lists holds the parts of one tab, category or button; they are destroyed
// above index 0 before a layout and made again for each element.
constexpr Bag kBagTab[] = {Bag::Tab_caption, Bag::Tab_left, Bag::Tab_center, Bag::Tab_right,
                           Bag::Tab_left_over, Bag::Tab_center_over, Bag::Tab_right_over, Bag::TabMouse};

constexpr Bag kBagCat[] = {Bag::Cat_Left_off, Bag::Cat_Left_on, Bag::Cat_Right_off, Bag::Cat_Right_on,
                           Bag::Cat_Center_off, Bag::Cat_Center_on, Bag::Cat_Caption, Bag::CatMouse,
                           Bag::Cat_Dlg, Bag::Cat_Dlg_on, Bag::Cat_Dlg_over};

constexpr Bag kBagTombol[] = {Bag::Button_left, Bag::Button_center, Bag::Button_right,
                              Bag::Button_left_over, Bag::Button_center_over, Bag::Button_right_over,
                              Bag::Button_Caption, Bag::Button_Icon, Bag::Glip_on, Bag::Glip_off,
                              Bag::ButMouse};

// Element i of part b; the layouts make every element they use before they
// touch it, so a missing one is a slip of the layout itself.
Elemen& el(ModelRibbon& m, Bag b, int i) { return m.bagian.buat(b, i); }

void tampilkan(ModelRibbon& m, std::initializer_list<Bag> bags, int i, bool v) {
    for (Bag b : bags) m.bagian.setTampil(b, i, v);
}

// Called in list order, so the last part listed ends frontmost; callers list the hit area last so
// the pointer finds it first.
void keDepan(ModelRibbon& m, std::initializer_list<Bag> bags, int i) {
    for (Bag b : bags) m.bagian.keDepan(b, i);
}

// Element i of a row of three-piece elements (tabs, categories): made from
// element 0 with all its parts, its left edge where element i - 1's right
// edge ends (pieces of one width, so the elements touch), or at `pertama`.
template <std::size_t N>
void mulaiElemen(ModelRibbon& m, const Bag (&bags)[N], int i, Bag kiri, Bag kanan, double pertama) {
    // Example: if element i − 1's right piece starts at 900 and right pieces are 45 wide, element
    // i's left piece starts at 945.
    if (i > 0) {
        for (Bag b : bags) m.bagian.buat(b, i);
        el(m, kiri, i).r.moveLeft(el(m, kanan, i - 1).r.left() + el(m, kanan, i).r.width());
    } else {
        el(m, kiri, 0).r.moveLeft(pertama);
    }
}

// A look laid exactly over the three pieces of element i: the same lefts
// and the middle piece's width.
void tutupi(ModelRibbon& m, int i, Bag kiri, Bag tengah, Bag kanan, Bag kiriAtas, Bag tengahAtas, Bag kananAtas) {
    Elemen& t = el(m, tengahAtas, i);
    t.r.setWidth(el(m, tengah, i).r.width());
    t.r.moveLeft(el(m, tengah, i).r.left());
    el(m, kiriAtas, i).r.moveLeft(el(m, kiri, i).r.left());
    el(m, kananAtas, i).r.moveLeft(el(m, kanan, i).r.left());
}

}  // namespace

void DrawTabs(ModelRibbon& m) {
    Bagian& p = m.bagian;
    const Tabel& t = m.tabel;
    // Tabs above 0 are destroyed first so that mulaiElemen makes them fresh from element 0;
    // element 0 itself is kept and only moved.
    for (int i = 1; i <= t.TabCount - 1; ++i)
        for (Bag b : kBagTab) p.hancurkan(b, i);

    const QColor warnaTab = m.TabForeColor.value_or(QColor(Qt::black));
    const QColor warnaKini = m.CurrentTabForeColor.value_or(QColor(Qt::black));
    for (int i = 0; i < t.TabCount; ++i) {
        mulaiElemen(m, kBagTab, i, Bag::Tab_left, Bag::Tab_right, kTabKiriPertama);
        Elemen& kiri = el(m, Bag::Tab_left, i);
        Elemen& tengah = el(m, Bag::Tab_center, i);
        Elemen& kanan = el(m, Bag::Tab_right, i);
        Elemen& caption = el(m, Bag::Tab_caption, i);
        Elemen& mouse = el(m, Bag::TabMouse, i);

        mouse.r.moveLeft(kiri.r.left());
        caption.r.moveTop(kTabCaptionTop);
        for (Bag b : {Bag::Tab_center, Bag::Tab_left, Bag::Tab_right, Bag::Tab_center_over, Bag::Tab_left_over,
                      Bag::Tab_right_over, Bag::TabMouse})
            el(m, b, i).r.moveTop(0);
        m.setTeks(caption, t.TabCaption[i]);
        // The middle piece takes the caption's width as setTeks left it, and the three pieces then
        // follow one another: a left piece at 90, 45 wide, and a 600-wide caption give a middle at
        // 135 and a right piece at 735.
        tengah.r.setWidth(caption.r.width());
        tengah.r.moveLeft(kiri.r.left() + kiri.r.width());
        caption.r.moveLeft(tengah.r.left());
        kanan.r.moveLeft(tengah.r.left() + tengah.r.width());
        tutupi(m, i, Bag::Tab_left, Bag::Tab_center, Bag::Tab_right, Bag::Tab_left_over, Bag::Tab_center_over,
               Bag::Tab_right_over);
        mouse.r.setWidth(kiri.r.width() + kanan.r.width() + tengah.r.width());
        caption.warna = warnaTab;
        caption.tampil = true;
        // Only tab 0 is given shown pieces and the current-tab colour here, whatever CurrentTab
        // holds.
        if (i == 0) {
            tampilkan(m, {Bag::Tab_center, Bag::Tab_left, Bag::Tab_right}, 0, true);
            caption.warna = warnaKini;
        }
        mouse.tampil = true;
        // Tab i's parts come forward in this order, its hit area frontmost.
        keDepan(m, {Bag::Tab_center, Bag::Tab_left, Bag::Tab_right, Bag::Tab_center_over, Bag::Tab_left_over,
                    Bag::Tab_right_over, Bag::Tab_caption, Bag::TabMouse},
                i);
    }
}

void DrawCats(ModelRibbon& m) {
    Bagian& p = m.bagian;
    const Tabel& t = m.tabel;

    // Tops are set on element 0 only; the categories made from it take them over, and DrawButtons
    // reads Cat_Left_off 0's top, so this must come before the loop.
    for (Bag b : {Bag::Cat_Center_off, Bag::Cat_Center_on, Bag::Cat_Left_off, Bag::Cat_Left_on, Bag::Cat_Right_off,
                  Bag::Cat_Right_on, Bag::CatMouse})
        el(m, b, 0).r.moveTop(kBadanTop);
    el(m, Bag::Cat_Caption, 0).r.moveTop(kCatCaptionTop);

    // The current tab's categories in table order; an empty CurrentTab selects none and an empty
    // CatTab never matches.
    std::vector<int> dipilih;
    if (!t.CurrentTab.isEmpty())
        for (int k = 0; k < t.CatCount; ++k)
            if (!t.CatTab[k].isEmpty() && t.CatTab[k] == t.CurrentTab) dipilih.push_back(k);

    // Every category and button element above index 0 goes, so the layout starts again from
    // element 0 alone.
    for (int i = 1, n = p.tertinggi(Bag::CatMouse); i <= n; ++i)
        for (Bag b : kBagCat) p.hancurkan(b, i);
    for (int i = 1, n = p.tertinggi(Bag::Button_center); i <= n; ++i)
        for (Bag b : kBagTombol) p.hancurkan(b, i);

    // Element 0 of the buttons and categories is hidden, so a tab without categories shows none.
    tampilkan(m, {Bag::Button_left, Bag::Button_center, Bag::Button_right, Bag::Button_Caption, Bag::Button_Icon,
                  Bag::ButMouse},
              0, false);
    for (Bag b : kBagCat) p.setTampil(b, 0, false);

    for (int i = 0; i < int(dipilih.size()); ++i) {
        const int k = dipilih[i];
        mulaiElemen(m, kBagCat, i, Bag::Cat_Left_off, Bag::Cat_Right_off, kCatKiriPertama);
        Elemen& kiri = el(m, Bag::Cat_Left_off, i);
        Elemen& tengah = el(m, Bag::Cat_Center_off, i);
        Elemen& kanan = el(m, Bag::Cat_Right_off, i);
        Elemen& caption = el(m, Bag::Cat_Caption, i);
        Elemen& mouse = el(m, Bag::CatMouse, i);
        Elemen& dlg = el(m, Bag::Cat_Dlg, i);

        mouse.r.moveLeft(kiri.r.left());
        m.setTeks(caption, t.CatCaption[k]);
        caption.tag = t.CatID[k];
        tengah.r.moveLeft(kiri.r.left() + kiri.r.width());
        // The buttons start at the middle piece's left; their total width comes back.
        const double lebarTombol = DrawButtons(m, t.CatID[k], tengah.r.left(), i);

        // The middle piece is as wide as caption plus launcher, or as the buttons when wider, with
        // the caption then centred: a 600 caption over 1500 of buttons sits 450 in. With no
        // buttons the total is −30, so the caption wins.
        double lebar = caption.r.width() + (t.CatDlgButton[k] ? dlg.r.width() : 0);
        if (lebar < lebarTombol) {
            lebar = lebarTombol;
            caption.r.moveLeft(tengah.r.left() + (lebar - caption.r.width()) / 2);
        } else {
            caption.r.moveLeft(tengah.r.left());
        }
        tengah.r.setWidth(lebar);
        kanan.r.moveLeft(tengah.r.left() + lebar);

        tutupi(m, i, Bag::Cat_Left_off, Bag::Cat_Center_off, Bag::Cat_Right_off, Bag::Cat_Left_on,
               Bag::Cat_Center_on, Bag::Cat_Right_on);
        mouse.r.setWidth(kiri.r.width() + kanan.r.width() + tengah.r.width());

        tampilkan(m, {Bag::Cat_Caption, Bag::Cat_Center_off, Bag::Cat_Left_off, Bag::Cat_Right_off, Bag::CatMouse},
                  i, true);
        keDepan(m, {Bag::Cat_Center_off, Bag::Cat_Left_off, Bag::Cat_Right_off, Bag::Cat_Center_on,
                    Bag::Cat_Left_on, Bag::Cat_Right_on, Bag::Cat_Caption, Bag::CatMouse},
                i);

        // The launcher's right edge lies kDlgMasuk past the right piece's left, its bottom
        // kDlgAngkat above the right piece's bottom.
        const QPointF posDlg(kanan.r.left() - dlg.r.width() + kDlgMasuk,
                             kanan.r.top() + kanan.r.height() - (dlg.r.height() + kDlgAngkat));
        for (Bag b : {Bag::Cat_Dlg, Bag::Cat_Dlg_on, Bag::Cat_Dlg_over}) el(m, b, i).r.moveTopLeft(posDlg);
        tampilkan(m, {Bag::Cat_Dlg_on, Bag::Cat_Dlg_over}, i, false);
        dlg.tampil = t.CatDlgButton[k];
        keDepan(m, {Bag::Cat_Dlg, Bag::Cat_Dlg_on, Bag::Cat_Dlg_over}, i);
    }

    // The buttons lie above every category, each element with its looks
    // behind its icon, caption, glyphs and, frontmost, its hit area.
    for (int k = 0, n = p.tertinggi(Bag::ButMouse); k <= n; ++k) {
        for (Bag b : {Bag::Button_left, Bag::Button_right, Bag::Button_center, Bag::Button_left_over,
                      Bag::Button_right_over, Bag::Button_center_over}) {
            p.setTampil(b, k, false);
            p.keDepan(b, k);
        }
        keDepan(m, {Bag::Button_Icon, Bag::Button_Caption, Bag::Glip_off, Bag::Glip_on, Bag::ButMouse}, k);
    }
}

double DrawButtons(ModelRibbon& m, const QString& zCatID, double zLeft, int zCatIndex) {
    Bagian& p = m.bagian;
    const Tabel& t = m.tabel;
    double total = 0;

    std::vector<int> dipilih;
    for (int r = 0; r < t.ButCount; ++r)
        if (t.ButSubCat[r] == zCatID) dipilih.push_back(r);

    // New elements follow those that earlier categories of this layout made, so button indices run
    // on across categories.
    const int pertama = p.tertinggi(Bag::ButMouse) + 1;
    // Button tops hang from category element 0's top, which DrawCats set: 360 + 60 = 420.
    const double atasFrame = el(m, Bag::Cat_Left_off, 0).r.top();
    for (int j = 0; j < int(dipilih.size()); ++j) {
        const int r = dipilih[j];
        const int k = pertama + j;
        for (Bag b : kBagTombol) p.buat(b, k);
        Elemen& mouse = el(m, Bag::ButMouse, k);
        Elemen& c = el(m, Bag::Button_center, k);
        Elemen& ikon = el(m, Bag::Button_Icon, k);
        Elemen& cap = el(m, Bag::Button_Caption, k);
        Elemen& kiri = el(m, Bag::Button_left, k);
        Elemen& kanan = el(m, Bag::Button_right, k);
        Elemen& glipOff = el(m, Bag::Glip_off, k);
        Elemen& glipOn = el(m, Bag::Glip_on, k);
        Elemen& cOver = el(m, Bag::Button_center_over, k);

        // The hit area carries the button identifier for ButtonClick; the middle piece carries the
        // category's position among the shown categories as text, which GerakPointer reads to
        // light that category.
        mouse.tag = t.ButID[r];
        c.tag = QString::number(zCatIndex);

        mouse.r.moveTop(atasFrame + kTombolTurun);
        for (Bag b : {Bag::Button_left, Bag::Button_center, Bag::Button_right, Bag::Button_left_over,
                      Bag::Button_center_over, Bag::Button_right_over})
            el(m, b, k).r.moveTop(mouse.r.top());

        double kiriBaris = zLeft;
        // Each later button starts kCelah past the previous hit area's right edge: one at 135 that
        // is 900 wide puts the next at 1065.
        if (j > 0) {
            const Elemen& sebelum = el(m, Bag::ButMouse, k - 1);
            kiriBaris = sebelum.r.left() + sebelum.r.width() + kCelah;
        }
        for (Bag b : {Bag::ButMouse, Bag::Button_left, Bag::Button_left_over}) el(m, b, k).r.moveLeft(kiriBaris);
        c.r.moveLeft(kiriBaris + kiri.r.width());
        cOver.r.moveLeft(c.r.left());

        m.setTeks(cap, t.ButCaption[r]);
        ModelRibbon::setGambar(ikon, t.ButPicture[r]);

        double atasIkon;
        // Centred: the room left in the middle piece is split above and below, less half a caption
        // height with a glyph. A 1200 piece, 480 icon and 240 caption leave 480: the icon drops
        // 240, or 180 with the glyph.
        if (m.mButtonCenter) {
            const double bebas = c.r.height() - (ikon.r.height() + cap.r.height());
            atasIkon = t.ButMore[r] ? c.r.top() + (bebas - cap.r.height() / 2) / 2 : c.r.top() + bebas / 2;
        } else {
            atasIkon = c.r.top() + kIkonTurun;
        }
        ikon.r.moveTop(atasIkon);
        cap.r.moveTop(atasIkon + ikon.r.height());
        glipOff.r.moveTop(cap.r.top() + cap.r.height() + (cap.r.height() - glipOff.r.height()) / 2);
        glipOn.r.moveTop(glipOff.r.top());

        double isi;
        // The wider of caption and icon sets the content width and the other is centred on it: a
        // 700 caption over a 480 icon puts the icon 110 in.
        if (cap.r.width() > ikon.r.width()) {
            cap.r.moveLeft(c.r.left());
            ikon.r.moveLeft(cap.r.left() + (cap.r.width() - ikon.r.width()) / 2);
            isi = cap.r.width();
        } else {
            ikon.r.moveLeft(c.r.left());
            cap.r.moveLeft(ikon.r.left() + (ikon.r.width() - cap.r.width()) / 2);
            isi = ikon.r.width();
        }
        glipOff.r.moveLeft(cap.r.left() + (cap.r.width() - glipOn.r.width()) / 2);
        glipOn.r.moveLeft(glipOff.r.left());

        c.r.setWidth(isi);
        cOver.r.setWidth(isi);
        kanan.r.moveLeft(c.r.left() + isi);
        el(m, Bag::Button_right_over, k).r.moveLeft(c.r.left() + isi);
        mouse.r.setWidth(kiri.r.width() + isi + kanan.r.width());
        mouse.tooltip = t.ButToolTip[r];

        ikon.tampil = true;
        cap.tampil = true;
        mouse.tampil = true;
        // Only buttons with zMore show the plain glyph; the lit one waits for the hover.
        if (t.ButMore[r]) {
            glipOff.tampil = true;
            p.keDepan(Bag::Glip_off, k);
            p.keDepan(Bag::Glip_on, k);
        }
        total += mouse.r.width() + kCelah;
    }
    // Each button adds its width and a gap, and one gap comes off: 900 and 700 give 1630; no
    // buttons give −30.
    return total - kCelah;
}

void HoverTab(ModelRibbon& m, int zIndex) {
    Bagian& p = m.bagian;
    for (int j = 0, n = p.tertinggi(Bag::TabMouse); j <= n; ++j) {
        if (j == zIndex) continue;
        if (p.tampil(Bag::Tab_center_over, j))
            tampilkan(m, {Bag::Tab_center_over, Bag::Tab_left_over, Bag::Tab_right_over}, j, false);
    }
    // The hovered tab gets the hover look only when it is not the current tab, whose plain pieces
    // show; −1 only puts out the others.
    if (zIndex != -1 && !p.tampil(Bag::Tab_center, zIndex))
        tampilkan(m, {Bag::Tab_center_over, Bag::Tab_left_over, Bag::Tab_right_over}, zIndex, true);
}

void HoverCat(ModelRibbon& m, int zIndex) {
    Bagian& p = m.bagian;
    for (int j = 0, n = p.tertinggi(Bag::CatMouse); j <= n; ++j) {
        if (j == zIndex) continue;
        if (p.tampil(Bag::Cat_Center_on, j)) {
            tampilkan(m, {Bag::Cat_Center_on, Bag::Cat_Left_on, Bag::Cat_Right_on}, j, false);
            if (p.tampil(Bag::Cat_Dlg, j)) tampilkan(m, {Bag::Cat_Dlg_on, Bag::Cat_Dlg_over}, j, false);
        }
    }
    // The hovered category gets its lit look and, when its launcher shows, the launcher's lit look
    // without the over look, which only GerakPointer shows for a pointer on the lit launcher.
    if (zIndex != -1) {
        tampilkan(m, {Bag::Cat_Center_on, Bag::Cat_Left_on, Bag::Cat_Right_on}, zIndex, true);
        if (p.tampil(Bag::Cat_Dlg, zIndex)) {
            p.setTampil(Bag::Cat_Dlg_on, zIndex, true);
            p.setTampil(Bag::Cat_Dlg_over, zIndex, false);
        }
    }
}

void HoverButton(ModelRibbon& m, int zIndex) {
    Bagian& p = m.bagian;
    for (int j = 0, n = p.tertinggi(Bag::ButMouse); j <= n; ++j) {
        if (j == zIndex) continue;
        if (p.tampil(Bag::Button_center, j)) {
            tampilkan(m, {Bag::Button_left, Bag::Button_right, Bag::Button_center}, j, false);
            if (p.tampil(Bag::Glip_off, j)) p.setTampil(Bag::Glip_on, j, false);
        }
    }
    // A button already lit is left as it is; lighting shows the plain pieces, which DrawCats hid,
    // and the lit glyph when the glyph shows.
    if (zIndex != -1 && !p.tampil(Bag::Button_left, zIndex)) {
        tampilkan(m, {Bag::Button_left, Bag::Button_center, Bag::Button_right}, zIndex, true);
        if (p.tampil(Bag::Glip_off, zIndex)) p.setTampil(Bag::Glip_on, zIndex, true);
    }
}

void GerakPointer(ModelRibbon& m, const Elemen* e) {
    if (!e) return;
    const int i = e->indeks;
    switch (e->bag) {
    case Bag::Barra2:
    case Bag::BarraLeft:
    case Bag::BarraRight:
        HoverTab(m, -1);
        HoverCat(m, -1);
        HoverButton(m, -1);
        break;
    case Bag::TabMouse:
        HoverTab(m, i);
        HoverCat(m, -1);
        HoverButton(m, -1);
        break;
    case Bag::CatMouse:
    case Bag::Cat_Dlg:
        HoverTab(m, -1);
        HoverCat(m, i);
        HoverButton(m, -1);
        break;
    case Bag::Cat_Dlg_on:
        HoverTab(m, -1);
        HoverCat(m, i);
        HoverButton(m, -1);
        m.bagian.setTampil(Bag::Cat_Dlg_over, i, true);
        break;
    case Bag::ButMouse: {
        // A button also lights its category, whose position DrawButtons put in the middle piece's
        // tag; a missing piece or unreadable tag lights none.
        bool ok = false;
        const Elemen* c = m.bagian.cari(Bag::Button_center, i);
        const int kategori = c ? c->tag.toInt(&ok) : -1;
        HoverTab(m, -1);
        HoverCat(m, ok ? kategori : -1);
        HoverButton(m, i);
        break;
    }
    default:  // the launcher's lit look keeps its light while the pointer rests on it
        break;
    }
}

void KlikTab(ModelRibbon& m, int i) {
    Bagian& p = m.bagian;
    HoverTab(m, -1);
    const QColor warnaTab = m.TabForeColor.value_or(QColor(Qt::black));
    const QColor warnaKini = m.CurrentTabForeColor.value_or(QColor(Qt::black));
    for (int j = 0, n = p.tertinggi(Bag::TabMouse); j <= n; ++j) {
        const bool kini = j == i;
        tampilkan(m, {Bag::Tab_center, Bag::Tab_left, Bag::Tab_right}, j, kini);
        if (Elemen* cap = p.cari(Bag::Tab_caption, j)) cap->warna = kini ? warnaKini : warnaTab;
    }
    // An i outside the table still strips every tab's current look but leaves CurrentTab, so
    // DrawCats lays out the old tab's categories.
    if (i >= 0 && i < m.tabel.TabCount) m.tabel.CurrentTab = m.tabel.TabID[i];
    DrawCats(m);
}

void TekanButton(ModelRibbon& m, int i, bool tekan) {
    tampilkan(m, {Bag::Button_left_over, Bag::Button_center_over, Bag::Button_right_over}, i, tekan);
}

}  // namespace vandrel::ribbon
