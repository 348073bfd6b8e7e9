// Draws the ribbon's pictures: for each of the three themes (BLACK, BLUE,
// SILVER) the pieces numbered 101 to 141, and the main window's button icons
// numbered 1 to 49. The output is committed and compiled into the program;
// run this again only when a picture is to change:
//
//   ribbon_art <folder>      writes <folder>/<THEME>/<id>.png and <folder>/ikon/<n>.png
//
// Nothing here draws text, so the output does not depend on installed fonts.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// The output root from the command line, and the number of images that could not be written; main
// returns 1 when this count is nonzero.
QString gOut;
int gFailures = 0;

// Every image starts fully transparent, so any pixel a drawing leaves untouched stays transparent
// in the PNG.
QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void save(const QImage& img, const QString& sub, int id) {
    // Creates the theme or ikon subfolder at each save; mkpath also succeeds when the folder
    // already exists.
    QDir().mkpath(gOut + "/" + sub);
    const QString path = QString("%1/%2/%3.png").arg(gOut, sub).arg(id);
    // The image is converted from premultiplied to straight ARGB before saving. A write that fails
    // is reported and counted, and the run goes on.
    if (!img.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++gFailures;
    }
}

// A full-height strip w columns wide starting at column x. It cuts a whole frame, tab or button
// face into its left, middle and right pieces.
QImage slice(const QImage& img, int x, int w) { return img.copy(x, 0, w, img.height()); }

// Colour a at row y0 and b at row y1, in painter coordinates. Rows outside that span take the
// nearer end colour.
QLinearGradient vgrad(qreal y0, qreal y1, const QColor& a, const QColor& b) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// ---------------------------------------------------------------------------
// Theme pieces

struct Palette {
    // The theme name serves as the output subfolder, and background compares it to pick the
    // one-pixel SILVER case.
    const char* name;
    QColor strip1, strip2;                  // band behind the tabs
    QColor body1, body2, bodyLine;          // body of the bar
    QColor frame1, frame2, frameLine;       // category frame at rest
    QColor band1, band2;                    // caption band at rest
    QColor frameOn1, frameOn2, frameOnLine; // category frame under the pointer
    QColor bandOn1, bandOn2;
    QColor tab1, tab2, tabLine;             // current tab
    QColor over1, over2, overLine;          // tab under the pointer
    QColor launcher, launcherOn;            // dialog launcher strokes
    QColor glyph, glyphOn;                  // small arrow under a caption
    QColor bg1, bg2, wave;                  // background picture
};

// The initialiser is positional: the colours follow Palette's field order exactly, so adding or
// reordering a field shifts every colour after it in all three themes.
const Palette kBlack{
    "BLACK",
    QColor(72, 72, 72), QColor(46, 46, 46),
    QColor(214, 216, 219), QColor(186, 189, 194), QColor(120, 122, 126),
    QColor(246, 247, 248), QColor(221, 223, 226), QColor(150, 152, 157),
    QColor(112, 112, 114), QColor(76, 76, 78),
    QColor(255, 255, 255), QColor(234, 236, 239), QColor(125, 128, 134),
    QColor(132, 132, 134), QColor(92, 92, 94),
    QColor(248, 249, 250), QColor(214, 216, 219), QColor(110, 110, 112),
    QColor(112, 112, 112), QColor(82, 82, 82), QColor(150, 150, 150),
    QColor(235, 235, 235), QColor(255, 255, 255),
    QColor(70, 70, 70), QColor(20, 20, 20),
    QColor(92, 92, 96), QColor(48, 48, 52), QColor(255, 255, 255, 28),
};

const Palette kBlue{
    "BLUE",
    QColor(200, 224, 255), QColor(186, 212, 247),
    QColor(219, 231, 245), QColor(197, 216, 240), QColor(141, 178, 227),
    QColor(228, 238, 250), QColor(203, 222, 244), QColor(146, 181, 226),
    QColor(196, 218, 242), QColor(176, 204, 236),
    QColor(240, 247, 255), QColor(214, 231, 250), QColor(110, 155, 220),
    QColor(208, 229, 250), QColor(186, 214, 245),
    QColor(252, 253, 255), QColor(219, 231, 245), QColor(141, 178, 227),
    QColor(232, 242, 255), QColor(208, 226, 250), QColor(160, 192, 234),
    QColor(80, 120, 190), QColor(40, 80, 160),
    QColor(62, 106, 184), QColor(21, 66, 139),
    QColor(176, 206, 240), QColor(120, 162, 216), QColor(255, 255, 255, 46),
};

// SILVER's wave colour is fully transparent and its two background colours are equal; background
// draws only a single pixel of bg1 for it anyway.
const Palette kSilver{
    "SILVER",
    QColor(222, 226, 234), QColor(206, 211, 221),
    QColor(236, 238, 242), QColor(214, 218, 225), QColor(168, 174, 184),
    QColor(246, 247, 249), QColor(225, 228, 233), QColor(172, 178, 188),
    QColor(214, 218, 225), QColor(198, 203, 211),
    QColor(255, 255, 255), QColor(236, 238, 242), QColor(140, 148, 162),
    QColor(226, 230, 236), QColor(208, 213, 221),
    QColor(252, 252, 253), QColor(236, 238, 242), QColor(168, 174, 184),
    QColor(240, 242, 246), QColor(224, 228, 234), QColor(176, 182, 192),
    QColor(110, 116, 126), QColor(70, 76, 86),
    QColor(70, 70, 70), QColor(20, 20, 20),
    QColor(208, 212, 221), QColor(208, 212, 221), QColor(0, 0, 0, 0),
};

// Rows of the 142-pixel bar: the control shows rows 26 to 141; the tabs
// take the control's first 24 rows, so the body begins at row 50.
constexpr int kBarHeight = 142;
// The body starts where the 26 rows the control hides and the 24 tab rows end: 26 + 24 = 50.
constexpr int kBodyTop = 50;

// Rows 0 to 25, above the part the control shows, are solid strip1. Rows 26 to 49, behind the
// tabs, fade from strip1 to strip2.
void paintStrip(QPainter& p, int w, const Palette& c) {
    p.fillRect(QRectF(0, 0, w, 26), c.strip1);
    p.fillRect(QRectF(0, 26, w, kBodyTop - 26), vgrad(26, kBodyTop, c.strip1, c.strip2));
}

QImage bar(const Palette& c) {  // 101
    QImage img = canvas(11, kBarHeight);
    QPainter p(&img);
    paintStrip(p, 11, c);
    p.fillRect(QRectF(0, kBodyTop, 11, kBarHeight - kBodyTop),
               vgrad(kBodyTop, kBarHeight, c.body1, c.body2));
    // Drawn after the gradient, the line replaces the body's first row, row 50.
    p.fillRect(QRectF(0, kBodyTop, 11, 1), c.bodyLine);
    return img;
}

QImage barEnd(const Palette& c, bool left) {  // 102, 103
    QImage img = canvas(7, kBarHeight);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintStrip(p, 7, c);
    // The body rows are filled with strip2 first, so the pixels outside the rounded corners show
    // strip colour instead of transparency.
    p.fillRect(QRectF(0, kBodyTop, 7, kBarHeight - kBodyTop), c.strip2);
    // Only part of a rounded rectangle falls on the 7-column canvas. The left end shows x 0.5 to 7
    // of a rectangle reaching 20.5, keeping its left corners; the right end's rectangle runs from
    // -14.5 to 6.5, keeping its right corners. A height of 120 from row 50.5 runs past row 142, so
    // no bottom corners appear. The half-pixel offsets centre the 1-pixel outline on pixel rows
    // and columns.
    const QRectF body = left ? QRectF(0.5, kBodyTop + 0.5, 20, 120) : QRectF(-14.5, kBodyTop + 0.5, 21, 120);
    QPainterPath path;
    path.addRoundedRect(body, 4, 4);
    p.fillPath(path, vgrad(kBodyTop, kBarHeight, c.body1, c.body2));
    p.setPen(QPen(c.bodyLine, 1));
    p.drawPath(path);
    if (!left) {
        // The right end stands under the first category; only the bar's last
        // rows show below it, and those stay plain.
        p.setRenderHint(QPainter::Antialiasing, false);
        // Repaints rows 136 to 141 with the same body gradient and no antialiasing, covering the
        // outline there. Because the gradient spans rows 50 to 142, the colours match the body
        // above.
        p.fillRect(QRectF(0, kBarHeight - 6, 7, 6), vgrad(kBodyTop, kBarHeight, c.body1, c.body2));
    }
    return img;
}

// A whole category frame, later cut into its left, middle and right pieces.
QImage frame(const Palette& c, bool on) {
    // Rows 0 to 66 take the frame gradient and rows 67 to 88 the caption band gradient.
    const int w = 40, h = 89, band = 67;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // A width of w - 2 puts the outline at x 0.5 to 38.5, so column 39 gets no fill.
    outline.addRoundedRect(QRectF(0.5, 0.5, w - 2, h - 1), 3, 3);
    // Clipping keeps both gradients inside the rounded corners. It is switched off before the
    // strokes so the outline is drawn whole.
    p.setClipPath(outline);
    p.fillRect(QRectF(0, 0, w, band), vgrad(0, band, on ? c.frameOn1 : c.frame1, on ? c.frameOn2 : c.frame2));
    p.fillRect(QRectF(0, band, w, h - band), vgrad(band, h, on ? c.bandOn1 : c.band1, on ? c.bandOn2 : c.band2));
    p.setClipping(false);
    // A white highlight one pixel inside the outline, stronger on a lit frame (alpha 170) than at
    // rest (110).
    p.setPen(QPen(QColor(255, 255, 255, on ? 170 : 110), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 4, h - 3), 2, 2);
    p.setPen(QPen(on ? c.frameOnLine : c.frameLine, 1));
    // The separator sits on row 66.5, so its 1-pixel pen fills row 66 exactly, the last row of the
    // frame gradient.
    p.drawLine(QPointF(1, band - 0.5), QPointF(w - 2, band - 0.5));
    p.drawPath(outline);
    return img;
}

QImage tab(const Palette& c, int middle, bool over) {
    // The tab is two 10-column ends around a middle: middle 18 gives 38 columns and middle 37
    // gives 57, which matches the cuts in writeTheme.
    const int w = 10 + middle + 10, h = 24;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The path starts and ends at row h + 1, below the canvas. The sides therefore run off the
    // bottom, and only the sides and the top, with its two rounded corners of 7-pixel diameter,
    // are stroked.
    path.moveTo(1.5, h + 1);
    path.lineTo(1.5, 5);
    path.arcTo(QRectF(1.5, 1.5, 7, 7), 180, -90);
    path.lineTo(w - 5, 1.5);
    path.arcTo(QRectF(w - 8.5, 1.5, 7, 7), 90, -90);
    path.lineTo(w - 1.5, h + 1);
    p.fillPath(path, vgrad(1, h, over ? c.over1 : c.tab1, over ? c.over2 : c.tab2));
    p.setPen(QPen(over ? c.overLine : c.tabLine, 1));
    p.drawPath(path);
    // A highlight just under the top edge: alpha 150 on the current tab and 60 on the tab under
    // the pointer.
    p.setPen(QPen(QColor(255, 255, 255, over ? 60 : 150), 1));
    p.drawLine(QPointF(4, 2.5), QPointF(w - 4, 2.5));
    return img;
}

// The dialog launcher sits on the caption band of its category.
QImage launcher(const Palette& c, int look) {  // 0 rest, 1 category lit, 2 itself lit
    // look 0 uses the resting band colours, looks 1 and 2 the lit ones. Look 2 also paints its own
    // yellow box and switches the stroke to dark grey.
    QImage img = canvas(15, 14);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor b1 = look == 0 ? c.band1 : c.bandOn1;
    const QColor b2 = look == 0 ? c.band2 : c.bandOn2;
    // The gradient runs from row -4 to 18, beyond the 14 rows of the tile, so only its middle span
    // falls on the tile.
    p.fillRect(img.rect(), vgrad(-4, 18, b1, b2));
    QColor stroke = look == 0 ? c.launcher : c.launcherOn;
    if (look == 2) {
        QPainterPath box;
        box.addRoundedRect(QRectF(0.5, 0.5, 14, 13), 2, 2);
        p.fillPath(box, vgrad(0, 14, QColor(255, 243, 196), QColor(255, 206, 100)));
        p.setPen(QPen(QColor(194, 161, 95), 1));
        p.drawPath(box);
        stroke = QColor(60, 60, 60);
    }
    p.setPen(QPen(stroke, 1.2));
    // Two strokes make an open corner at top left, and a diagonal leads to the filled triangular
    // head at bottom right.
    p.drawLine(QPointF(3.5, 3.5), QPointF(9, 3.5));
    p.drawLine(QPointF(3.5, 3.5), QPointF(3.5, 9));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    QPainterPath head;
    head.moveTo(11.5, 11.5);
    head.lineTo(11.5, 7);
    head.lineTo(7, 11.5);
    head.closeSubpath();
    p.fillPath(head, stroke);
    return img;
}

QImage glyph(const QColor& col) {  // 5 x 4 arrow pointing down, rest transparent
    QImage img = canvas(5, 4);
    // Rows 0, 1 and 2 hold 5, 3 and 1 pixels centred on column 2, and row 3 stays transparent.
    for (int x = 0; x < 5; ++x) img.setPixelColor(x, 0, col);
    for (int x = 1; x < 4; ++x) img.setPixelColor(x, 1, col);
    img.setPixelColor(2, 2, col);
    return img;
}

// A whole big button face (hover or pressed), cut into three pieces.
QImage buttonFace(bool pressed) {
    // At 55 columns, the cuts in writeTheme at 0, 3 and 52 cover the face exactly: 3 + 49 + 3 =
    // 55.
    const int w = 55, h = 66;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    QLinearGradient g(0, 0, 0, h);
    // Stops at 0.45 and 0.46 make an almost hard step near mid-height between the upper and lower
    // shades.
    if (pressed) {
        g.setColorAt(0, QColor(248, 214, 160));
        g.setColorAt(0.45, QColor(246, 184, 110));
        g.setColorAt(0.46, QColor(243, 160, 70));
        g.setColorAt(1, QColor(250, 206, 130));
    } else {
        g.setColorAt(0, QColor(255, 252, 234));
        g.setColorAt(0.45, QColor(255, 236, 176));
        g.setColorAt(0.46, QColor(255, 218, 112));
        g.setColorAt(1, QColor(255, 238, 170));
    }
    p.fillPath(outline, g);
    p.setPen(QPen(QColor(255, 255, 255, pressed ? 70 : 160), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 2, 2);
    p.setPen(QPen(pressed ? QColor(194, 150, 80) : QColor(219, 196, 130), 1));
    p.drawPath(outline);
    return img;
}

QImage background(const Palette& c) {  // 141
    // SILVER gets a single pixel of bg1 instead of the painted picture; the case is chosen by
    // comparing the palette's name.
    if (QString(c.name) == "SILVER") {
        QImage img = canvas(1, 1);
        img.setPixelColor(0, 0, c.bg1);
        return img;
    }
    const int w = 499, h = 157;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, c.bg1);
    g.setColorAt(1, c.bg2);
    p.fillRect(img.rect(), g);
    // Soft waves, a nod to water.
    for (int i = 0; i < 5; ++i) {
        // Five waves 24 rows apart at y 40, 64, 88, 112 and 136. Their pen widths fall from 6 to 2
        // and their swing above and below the line from 14 to 6.
        QPainterPath wave;
        const qreal y = 40 + i * 24;
        wave.moveTo(-10, y);
        // Six 100-wide segments starting at x -10 reach x 590, past the 499-column width, so each
        // wave crosses the whole picture.
        for (int k = 0; k < 6; ++k) {
            const qreal x0 = -10 + k * 100;
            wave.cubicTo(x0 + 30, y - 14 + i * 2, x0 + 60, y + 14 - i * 2, x0 + 100, y);
        }
        p.setPen(QPen(c.wave, 6 - i));
        p.drawPath(wave);
    }
    // A white glow centred at 80% across and 20% down, with a radius of h, fading from alpha 40 to
    // nothing.
    QRadialGradient glow(w * 0.8, h * 0.2, h);
    glow.setColorAt(0, QColor(255, 255, 255, 40));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), glow);
    return img;
}

QImage spare(const Palette& c, int w, int h) {  // 104 to 117: kept in the set, not loaded
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    p.fillPath(path, vgrad(0, h, c.frame1, c.frame2));
    p.setPen(QPen(c.frameLine, 1));
    p.drawPath(path);
    return img;
}

// Each theme writes every id from 101 to 141 exactly once into the folder named after it.
void writeTheme(const Palette& c) {
    const QString t = c.name;
    save(bar(c), t, 101);
    save(barEnd(c, true), t, 102);
    save(barEnd(c, false), t, 103);
    for (int i = 0; i < 6; ++i) save(spare(c, 40, 23), t, 104 + i);
    for (int i = 0; i < 3; ++i) save(spare(c, 49, 45), t, 110 + i);
    const int narrow[5] = {13, 15, 17, 20, 22};
    for (int i = 0; i < 5; ++i) save(spare(c, narrow[i], 26), t, 113 + i);
    save(launcher(c, 0), t, 118);
    save(launcher(c, 1), t, 119);
    save(launcher(c, 2), t, 120);
    const QImage rest = frame(c, false), lit = frame(c, true);
    // The frame is cut into 4 columns on the left, a strip from column 18 and 5 columns from
    // column 35. The lit middle strip is 4 columns wide where the resting one is 5.
    save(slice(rest, 0, 4), t, 121);
    save(slice(rest, 18, 5), t, 122);
    save(slice(rest, 35, 5), t, 123);
    save(slice(lit, 0, 4), t, 124);
    save(slice(lit, 18, 4), t, 125);
    save(slice(lit, 35, 5), t, 126);
    // The current tab has an 18-column middle and the tab under the pointer a 37-column one. Each
    // is cut into its 10-column ends and middle, so the wider tab's right end starts at 10 + 37 =
    // 47.
    const QImage cur = tab(c, 18, false), over = tab(c, 37, true);
    save(slice(cur, 0, 10), t, 127);
    save(slice(cur, 10, 18), t, 128);
    save(slice(cur, 28, 10), t, 129);
    save(slice(over, 0, 10), t, 130);
    save(slice(over, 10, 37), t, 131);
    save(slice(over, 47, 10), t, 132);
    save(glyph(c.glyph), t, 133);
    save(glyph(c.glyphOn), t, 134);
    // Both faces are cut the same way, with 3-column ends and a 49-column middle; ids 135 to 137
    // are the pressed face and 138 to 140 the hover face.
    const QImage pressed = buttonFace(true), hover = buttonFace(false);
    save(slice(pressed, 0, 3), t, 135);
    save(slice(pressed, 3, 49), t, 136);
    save(slice(pressed, 52, 3), t, 137);
    save(slice(hover, 0, 3), t, 138);
    save(slice(hover, 3, 49), t, 139);
    save(slice(hover, 52, 3), t, 140);
    save(background(c), t, 141);
}

// ---------------------------------------------------------------------------
// Button icons, 41 x 33 (the size at which the ribbon shows them), drawn at
// four times that size and scaled down smoothly.

constexpr int kIconW = 41, kIconH = 33, kScale = 4;

// Drawing functions work in 41 x 33 icon units on a 164 x 132 canvas through a scale of 4; the
// smooth downscale then gives the final size.
QImage icon(const std::function<void(QPainter&)>& draw) {
    QImage big = canvas(kIconW * kScale, kIconH * kScale);
    {
        // The painter lives in its own scope, so all painting has ended before big is scaled.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kScale, kScale);
        draw(p);
    }
    return big.scaled(kIconW, kIconH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QLinearGradient grad(qreal x0, qreal y0, qreal x1, qreal y1, const QColor& a, const QColor& b) {
    QLinearGradient g(x0, y0, x1, y1);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// Leaves the pen off and the brush translucent black. Each icon therefore sets its own pen and
// brush before drawing the next shape.
void shadow(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(r);
}

// A teardrop with its point at (cx, top) and a round base of radius r centred 2.2r lower. drop(10,
// 3, 3.6), for example, has its base centre at y 10.92 and its lowest point at 14.52.
QPainterPath drop(qreal cx, qreal top, qreal r) {
    QPainterPath d;
    const qreal cy = top + r * 2.2;
    d.moveTo(cx, top);
    d.cubicTo(cx + r * 0.3, top + r * 0.9, cx + r, cy - r * 0.8, cx + r, cy);
    d.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), 0, -180);
    d.cubicTo(cx - r, cy - r * 0.8, cx - r * 0.3, top + r * 0.9, cx, top);
    return d;
}

void padlock(QPainter& p) {  // 1: password
    shadow(p, QRectF(9, 28.5, 23, 3.5));
    QPainterPath shackle;
    shackle.moveTo(14.5, 16);
    shackle.lineTo(14.5, 10);
    shackle.arcTo(QRectF(14.5, 3.5, 12, 13), 180, -180);
    shackle.lineTo(26.5, 16);
    p.setBrush(Qt::NoBrush);
    // The shackle is stroked twice on the same path, first wide and dark and then thin and light,
    // so it reads as an outlined bar.
    p.setPen(QPen(QColor(96, 102, 114), 3.6, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    p.setPen(QPen(QColor(200, 206, 216), 1.4, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    QPainterPath body;
    body.addRoundedRect(QRectF(10, 14.5, 21, 15), 2.5, 2.5);
    p.setPen(QPen(QColor(150, 100, 20), 1));
    p.setBrush(grad(0, 14.5, 0, 29.5, QColor(255, 222, 110), QColor(214, 150, 30)));
    p.drawPath(body);
    p.setPen(QPen(QColor(255, 245, 200, 180), 0.8));
    p.drawLine(QPointF(12, 16.2), QPointF(29, 16.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(88, 56, 10));
    p.drawEllipse(QPointF(20.5, 20.5), 2.2, 2.2);
    QPainterPath slot;
    slot.moveTo(19.5, 21.5);
    slot.lineTo(21.5, 21.5);
    slot.lineTo(22.2, 26);
    slot.lineTo(18.8, 26);
    slot.closeSubpath();
    p.drawPath(slot);
}

void gear(QPainter& p) {  // 20: settings
    shadow(p, QRectF(9, 28.5, 23, 3.5));
    const QPointF c(20.5, 15.5);
    const int teeth = 10;
    QPainterPath g;
    // Each of the 10 teeth adds four points: two on the radius-10 root circle at ±0.30 of a
    // tooth's angle and two on the radius-13.2 tip at ±0.16. All of them join into one closed
    // outline.
    for (int k = 0; k < teeth; ++k) {
        const qreal a0 = (k * 2 * M_PI) / teeth;
        const qreal step = 2 * M_PI / teeth;
        const qreal pts[4][2] = {{a0 - step * 0.30, 10.0}, {a0 - step * 0.16, 13.2},
                                 {a0 + step * 0.16, 13.2}, {a0 + step * 0.30, 10.0}};
        for (int j = 0; j < 4; ++j) {
            const QPointF q(c.x() + pts[j][1] * qCos(pts[j][0]), c.y() + pts[j][1] * qSin(pts[j][0]));
            if (k == 0 && j == 0)
                g.moveTo(q);
            else
                g.lineTo(q);
        }
    }
    g.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 4.2, 4.2);
    // The hole is cut out of the path itself, so nothing is filled inside it.
    g = g.subtracted(hole);
    p.setPen(QPen(QColor(44, 70, 112), 1));
    p.setBrush(grad(0, 2, 0, 29, QColor(150, 180, 222), QColor(60, 94, 148)));
    p.drawPath(g);
    p.setPen(QPen(QColor(255, 255, 255, 120), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 7.5, 7.5);
}

void mapPin(QPainter& p) {  // 44: regions
    shadow(p, QRectF(5, 28.5, 31, 3.5));
    const qreal xs[4] = {5.5, 15.5, 25.5, 35.5};
    for (int i = 0; i < 3; ++i) {
        QPainterPath panel;
        // Panels alternate their slant: on even panels the top edge rises from y 9.5 to 6.5, and
        // on odd ones it falls back, which gives a folded look.
        const qreal t0 = i % 2 == 0 ? 9.5 : 6.5, t1 = i % 2 == 0 ? 6.5 : 9.5;
        panel.moveTo(xs[i], t0);
        panel.lineTo(xs[i + 1], t1);
        panel.lineTo(xs[i + 1], t1 + 20);
        panel.lineTo(xs[i], t0 + 20);
        panel.closeSubpath();
        p.setPen(QPen(QColor(96, 132, 84), 0.9));
        p.setBrush(i % 2 == 0 ? QColor(206, 232, 186) : QColor(178, 212, 158));
        p.drawPath(panel);
    }
    QPainterPath river;
    river.moveTo(6, 22);
    river.cubicTo(14, 17, 20, 27, 35, 19);
    p.setPen(QPen(QColor(70, 140, 220), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(river);
    QPainterPath pin;
    pin.moveTo(24, 22);
    pin.cubicTo(22, 17.5, 18.5, 15, 18.5, 10.5);
    pin.arcTo(QRectF(18.5, 5, 11, 11), 180, -180);
    pin.cubicTo(29.5, 15, 26, 17.5, 24, 22);
    p.setPen(QPen(QColor(140, 24, 24), 0.9));
    p.setBrush(grad(18, 5, 30, 22, QColor(246, 96, 80), QColor(176, 30, 30)));
    p.drawPath(pin);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 10.5), 2.1, 2.1);
}

void levels(QPainter& p) {  // 45: tariff classes
    shadow(p, QRectF(5, 28.5, 31, 3.5));
    const QColor tops[4] = {QColor(170, 214, 246), QColor(120, 184, 236), QColor(70, 146, 218), QColor(36, 104, 188)};
    for (int i = 0; i < 4; ++i) {
        // Bar heights grow by 5.5 from 7 (7, 12.5, 18, 23.5), every bar ends at row 29, and each
        // bar stands 7.5 units right of the one before.
        const qreal h = 7 + i * 5.5;
        const QRectF r(6.5 + i * 7.5, 29 - h, 6, h);
        p.setPen(QPen(tops[i].darker(140), 0.8));
        p.setBrush(grad(r.left(), 0, r.right(), 0, tops[i].lighter(115), tops[i]));
        p.drawRoundedRect(r, 1, 1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(grad(0, 3, 0, 13, QColor(150, 210, 255), QColor(40, 120, 210)));
    p.drawPath(drop(10, 3, 3.6));
    p.setPen(QPen(QColor(60, 70, 84), 1.2));
    p.drawLine(QPointF(4.5, 29.5), QPointF(37, 29.5));
}

// A head and shoulders scaled by s around column cx: the head is centred 4.5s below top, and the
// shoulders run from 10.5s down to 20s.
void person(QPainter& p, qreal cx, qreal top, qreal s, const QColor& a, const QColor& b) {
    p.setPen(QPen(b.darker(150), 0.9));
    p.setBrush(grad(0, top, 0, top + 10 * s, a, b));
    p.drawEllipse(QPointF(cx, top + 4.5 * s), 4.4 * s, 4.6 * s);
    QPainterPath body;
    const qreal y = top + 10.5 * s;
    body.moveTo(cx - 9 * s, top + 20 * s);
    body.lineTo(cx - 9 * s, y + 5 * s);
    body.cubicTo(cx - 9 * s, y, cx - 5 * s, y - 0.5 * s, cx, y - 0.5 * s);
    body.cubicTo(cx + 5 * s, y - 0.5 * s, cx + 9 * s, y, cx + 9 * s, y + 5 * s);
    body.lineTo(cx + 9 * s, top + 20 * s);
    body.closeSubpath();
    p.setBrush(grad(0, y, 0, top + 20 * s, a, b));
    p.drawPath(body);
}

void customers(QPainter& p) {  // 46: customers
    shadow(p, QRectF(5, 28.5, 31, 3.5));
    person(p, 26.5, 4, 1.0, QColor(150, 214, 130), QColor(62, 150, 64));
    // The second, slightly larger figure is drawn last, so it overlaps the first.
    person(p, 15.5, 7.5, 1.08, QColor(130, 180, 240), QColor(36, 96, 182));
}

void meter(QPainter& p) {  // 47: meter entry
    shadow(p, QRectF(6, 28.5, 29, 3.5));
    p.setPen(QPen(QColor(90, 96, 106), 0.9));
    p.setBrush(grad(0, 12, 0, 21, QColor(210, 214, 222), QColor(130, 136, 148)));
    p.drawRect(QRectF(1.5, 12.5, 9, 8));
    p.drawRect(QRectF(30.5, 12.5, 9, 8));
    const QPointF c(20.5, 16.5);
    p.setPen(QPen(QColor(20, 60, 130), 1));
    p.setBrush(grad(0, 3, 0, 30, QColor(96, 160, 232), QColor(22, 74, 156)));
    p.drawEllipse(c, 12.5, 12.5);
    p.setBrush(grad(0, 6, 0, 27, QColor(255, 255, 255), QColor(222, 230, 240)));
    p.setPen(QPen(QColor(40, 80, 140), 0.7));
    p.drawEllipse(c, 9.5, 9.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 44, 52));
    p.drawRoundedRect(QRectF(14.5, 10, 12, 4.6), 0.8, 0.8);
    p.setBrush(QColor(235, 240, 245));
    for (int i = 0; i < 4; ++i) p.drawRect(QRectF(15.6 + i * 2.8, 10.9, 1.6, 2.8));
    p.setPen(QPen(QColor(120, 130, 146), 0.7));
    for (int k = 0; k < 9; ++k) {
        // Nine ticks 30 degrees apart, from 150 to 390 degrees, form a 240-degree scale centred 2
        // units below the dial's centre.
        const qreal a = qDegreesToRadians(150.0 + k * 30.0);
        p.drawLine(QPointF(c.x() + 7.6 * qCos(a), c.y() + 2 + 7.6 * qSin(a)),
                   QPointF(c.x() + 8.8 * qCos(a), c.y() + 2 + 8.8 * qSin(a)));
    }
    p.setPen(QPen(QColor(210, 40, 40), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x(), c.y() + 2), QPointF(c.x() + 5.2, c.y() + 6.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QPointF(c.x(), c.y() + 2), 1.4, 1.4);
}

void bill(QPainter& p) {  // 48: bills
    shadow(p, QRectF(9, 28.5, 24, 3.5));
    QPainterPath page;
    page.moveTo(9.5, 2.5);
    page.lineTo(25.5, 2.5);
    page.lineTo(31.5, 8.5);
    page.lineTo(31.5, 30.5);
    page.lineTo(9.5, 30.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(108, 118, 134), 0.9));
    p.setBrush(grad(0, 2, 0, 31, QColor(255, 255, 255), QColor(226, 232, 240)));
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(25.5, 2.5);
    fold.lineTo(25.5, 8.5);
    fold.lineTo(31.5, 8.5);
    p.setBrush(QColor(200, 208, 220));
    p.drawPath(fold);
    p.setPen(QPen(QColor(150, 160, 176), 1.1));
    const qreal ys[4] = {9, 13, 17, 21};
    const qreal ends[4] = {22, 27, 25, 27};
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(13, ys[i]), QPointF(ends[i], ys[i]));
    p.setPen(Qt::NoPen);
    p.setBrush(grad(0, 24, 0, 28, QColor(90, 150, 230), QColor(36, 96, 190)));
    p.drawRoundedRect(QRectF(18, 24, 10, 3.6), 0.8, 0.8);
    p.setBrush(grad(0, 22, 0, 31, QColor(150, 210, 255), QColor(40, 120, 210)));
    p.drawPath(drop(13.5, 22.5, 2.6));
}

void payment(QPainter& p) {  // 49: payments
    shadow(p, QRectF(4, 28.5, 33, 3.5));
    p.save();
    // The note is drawn in a moved and rotated frame; save and restore keep that transform from
    // reaching the coins.
    p.translate(17, 15);
    p.rotate(-8);
    QRectF note(-13, -8, 26, 15);
    p.setPen(QPen(QColor(36, 96, 48), 0.9));
    p.setBrush(grad(0, -8, 0, 7, QColor(150, 210, 138), QColor(62, 142, 72)));
    p.drawRoundedRect(note, 1.2, 1.2);
    p.setPen(QPen(QColor(220, 245, 210, 200), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(note.adjusted(1.8, 1.8, -1.8, -1.8), 0.8, 0.8);
    p.setBrush(QColor(214, 240, 200));
    p.setPen(QPen(QColor(50, 110, 60), 0.7));
    p.drawEllipse(QPointF(0, -0.5), 3.6, 3.6);
    p.restore();
    for (int i = 0; i < 3; ++i) {
        // Each coin sits 3.2 units above the one before and is drawn over it, so the last coin is
        // the top of the stack.
        const QRectF coin(22.5, 24 - i * 3.2, 13, 5.6);
        p.setPen(QPen(QColor(150, 100, 20), 0.8));
        p.setBrush(grad(0, coin.top(), 0, coin.bottom(), QColor(255, 226, 120), QColor(214, 150, 30)));
        p.drawEllipse(coin);
    }
    p.setPen(QPen(QColor(255, 246, 200, 200), 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(24.5, 18.3, 9, 3));
}

void generic(QPainter& p) {  // the numbers that no button uses
    shadow(p, QRectF(9, 28.5, 23, 3.5));
    p.setPen(QPen(QColor(130, 150, 176), 0.9));
    p.setBrush(grad(0, 4, 0, 29, QColor(246, 249, 253), QColor(208, 220, 236)));
    p.drawRoundedRect(QRectF(8.5, 4.5, 24, 24), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(grad(0, 8, 0, 25, QColor(150, 210, 255), QColor(40, 120, 210)));
    p.drawPath(drop(20.5, 8, 5.2));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(18.6, 18.5), 1.4, 2.2);
}

void writeIcons() {
    for (int n = 1; n <= 49; ++n) {
        // Every number from 1 to 49 gets a file; numbers without a case get the generic drop icon.
        std::function<void(QPainter&)> draw = generic;
        switch (n) {
        case 1: draw = padlock; break;
        case 20: draw = gear; break;
        case 44: draw = mapPin; break;
        case 45: draw = levels; break;
        case 46: draw = customers; break;
        case 47: draw = meter; break;
        case 48: draw = bill; break;
        case 49: draw = payment; break;
        default: break;
        }
        save(icon(draw), "ikon", n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ribbon_art <output folder>\n");
        return 2;
    }
    // Decodes the folder argument with the local 8-bit encoding.
    gOut = QString::fromLocal8Bit(argv[1]);
    writeTheme(kBlack);
    writeTheme(kBlue);
    writeTheme(kSilver);
    writeIcons();
    // The exit code is 2 for wrong usage, 1 when any image could not be saved, and 0 otherwise.
    return gFailures == 0 ? 0 : 1;
}
