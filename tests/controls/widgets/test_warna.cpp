/*
 * Tests the colour helpers: rounding halves to even, clamping to a range, blending two colours by
 * a percentage that is clamped in place, and splitting plain or system colours into channels,
 * where a system colour is read from the application palette.
 */
#include "controls/widgets/warna.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace vandrel;

TEST(Warna, RoundsHalvesToEven) {
    const struct { double in; int out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {12.5, 12}, {2.4, 2}, {2.6, 3}, {-0.6, -1},
    };
    // Halves go to the even neighbour on either sign (-2.5 gives -2, 12.5 gives 12), while other
    // values go to the nearest integer.
    for (const auto& c : cases) EXPECT_EQ(bulat(c.in), c.out) << c.in;
}

TEST(Warna, ClampLong) {
    EXPECT_EQ(ClampLong(150, -100, 100), 100);
    EXPECT_EQ(ClampLong(-250, -100, 100), -100);
    EXPECT_EQ(ClampLong(8, 1, 26), 8);
    EXPECT_EQ(ClampLong(0, 1, 26), 1);
}

TEST(Warna, BlendTruncatesTowardsZeroAndClamps) {
    const struct { Warna a, b; int p; Warna out; int clamped; } cases[] = {
        {0x000000, 0xFFFFFF, 50, 0x7F7F7F, 50},   // 127 in each channel
        {0xFFFFFF, 0x000000, 50, 0x808080, 50},   // 128 in each channel
        {0x102030, 0xA0B0C0, 150, 0xA0B0C0, 100}, // above 100 gives Color2
        {0x102030, 0xA0B0C0, -5, 0x102030, 0},    // below 0 gives Color1
        {0x000000, warnaRGB(80, 153, 233), 50, warnaRGB(40, 76, 116), 50},
        {warnaRGB(80, 153, 233), 0x000000, 50, warnaRGB(40, 77, 117), 50},
        {0xE99950, 0xFFFFFF, 0, 0xE99950, 0},
    };
    for (const auto& c : cases) {
        // A copy is passed because BlendColors takes the percentage by reference and writes back
        // its clamped value, which is checked next (150 becomes 100).
        int p = c.p;
        EXPECT_EQ(BlendColors(c.a, c.b, p), c.out) << std::hex << c.a << " " << c.b << " " << std::dec << c.p;
        EXPECT_EQ(p, c.clamped);
    }
    // The Style 6 border: black towards the face at 50 halves each channel.
    EXPECT_EQ(blend(0x000000, warnaRGB(80, 153, 233), 50), warnaRGB(40, 76, 116));
}

TEST(Warna, SplitsPlainAndSystemColours) {
    int r, g, b;
    GetRGB(r, g, b, warnaRGB(150, 176, 200));
    EXPECT_EQ(r, 150);
    EXPECT_EQ(g, 176);
    EXPECT_EQ(b, 200);
    // A system colour gives the palette's current value.
    QPalette pal = QGuiApplication::palette();
    // The old palette is kept so that the global change is undone below, since a failing EXPECT
    // does not leave the test.
    const QPalette lama = pal;
    pal.setColor(QPalette::Active, QPalette::Button, QColor(11, 22, 33));
    QGuiApplication::setPalette(pal);
    GetRGB(r, g, b, 0x8000000Fu);  // button face
    EXPECT_EQ(r, 11);
    EXPECT_EQ(g, 22);
    EXPECT_EQ(b, 33);
    QGuiApplication::setPalette(lama);
    // What cannot be translated is black.
    for (Warna w : {0x80000063u, 0x01000005u, 0xFF000000u}) {
        GetRGB(r, g, b, w);
        EXPECT_EQ(r + g + b, 0) << std::hex << w;
    }
}
