/*
 * Checks the wizard's layout, hit-test, progress and corner arithmetic as plain functions, with
 * expected pixels for a window 800 wide.
 */
#include <gtest/gtest.h>

#include "wizard/layout.h"

namespace {

void ExpectRect(const PixelRect& r, int x, int y, int w, int h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

TEST(Layout, ChildControlsAt800By552) {
    ExpectRect(LicenseEditRect(800, 552), 30, 102, 740, 382);
    ExpectRect(FolderEditRect(800, 552), 36, 165, 628, 18);
    ExpectRect(LanguageListRect(800, 552), 30, 128, 740, 356);
}

// The width is the caption plus 44, but at least 132: 88 gives just 132 and 150 gives 194. The
// right edge stays at 782, so next starts at 782 - 194 = 588 and back at 588 - 8 - 132 = 448.
TEST(Layout, NextHasAMinimumWidthAndGrowsWithItsCaptionPushingBackLeft) {
    PixelRect next, back;
    LayoutNavRects(800, 552, 87, &next, &back);
    ExpectRect(next, 650, 498, 132, 36);
    ExpectRect(back, 510, 498, 132, 36);
    LayoutNavRects(800, 552, 88, &next, &back);
    ExpectRect(next, 650, 498, 132, 36);
    LayoutNavRects(800, 552, 150, &next, &back);
    ExpectRect(next, 588, 498, 194, 36);
    ExpectRect(back, 448, 498, 132, 36);
    EXPECT_EQ(back.x + back.width + 8, next.x);
}

// The rightmost 92 pixels are kept for the buttons, 800 - 92 = 708, and the band covers y from 0
// to 31.
TEST(HitZones, CaptionIsTheTitleBandLeftOfTheButtons) {
    EXPECT_TRUE(IsCaptionPoint(0, 0, 800));
    EXPECT_TRUE(IsCaptionPoint(707, 31, 800));
    EXPECT_FALSE(IsCaptionPoint(708, 10, 800));
    EXPECT_FALSE(IsCaptionPoint(100, 32, 800));
    EXPECT_FALSE(IsCaptionPoint(100, -1, 800));
}

// The segment is 207.2 wide, so its left edge can travel 532.8, from 30 to 562.8, and is midway at
// phase 0.
TEST(Progress, SegmentSwingsInsideTheTrack) {
    const float L = 740.0f, s = L * 0.28f;
    EXPECT_FLOAT_EQ(ProgressSegmentX(0.0, L, s), 30.0f + (L - s) * 0.5f);
    double lo = 1e9, hi = -1e9;
    for (double phase = 0; phase < 10; phase += ANIMATION_STEP) {
        float x = ProgressSegmentX(phase, L, s);
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
    }
    EXPECT_NEAR(lo, 30.0, 0.05);
    EXPECT_NEAR(hi, 562.8, 0.05);
    EXPECT_LE(hi, 30.0 + L - s + 1e-3);
}

// The diameter is twice the radius, kept between 0 and the shorter side: radius 10 gives 20, but 6
// when the height is 6.
TEST(Geometry, CornerDiameterIsClampedToTheShorterSide) {
    EXPECT_FLOAT_EQ(CornerDiameter(100, 6, 10), 6.0f);
    EXPECT_FLOAT_EQ(CornerDiameter(100, 32, 10), 20.0f);
    EXPECT_FLOAT_EQ(CornerDiameter(100, 32, -4), 0.0f);
}

}  // namespace
