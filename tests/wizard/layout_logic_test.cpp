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

TEST(HitZones, CaptionIsTheTitleBandLeftOfTheButtons) {
    EXPECT_TRUE(IsCaptionPoint(0, 0, 800));
    EXPECT_TRUE(IsCaptionPoint(707, 31, 800));
    EXPECT_FALSE(IsCaptionPoint(708, 10, 800));
    EXPECT_FALSE(IsCaptionPoint(100, 32, 800));
    EXPECT_FALSE(IsCaptionPoint(100, -1, 800));
}

TEST(HitZones, TitleButtons) {
    EXPECT_EQ(TitleButtonAt(707, 5, 800), TITLE_NONE);
    EXPECT_EQ(TitleButtonAt(708, 5, 800), TITLE_MINIMIZE);
    EXPECT_EQ(TitleButtonAt(753, 31, 800), TITLE_MINIMIZE);
    EXPECT_EQ(TitleButtonAt(754, 0, 800), TITLE_CLOSE);
    EXPECT_EQ(TitleButtonAt(799, 31, 800), TITLE_CLOSE);
    EXPECT_EQ(TitleButtonAt(799, 32, 800), TITLE_NONE);
    EXPECT_EQ(TitleButtonAt(760, -1, 800), TITLE_NONE);
}

TEST(HitZones, RowsReachX360AndNotBeyond) {
    struct Case { int x, y; OptionRow row; };
    const Case cases[] = {
        {30, 229, ROW_DESKTOP_ICON}, {360, 256, ROW_DESKTOP_ICON}, {361, 240, ROW_NONE}, {29, 240, ROW_NONE},
        {100, 257, ROW_NONE},        {100, 264, ROW_START_MENU},   {100, 291, ROW_START_MENU},
        {100, 299, ROW_STARTUP},     {360, 326, ROW_STARTUP},      {100, 327, ROW_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(OptionsRowAt(c.x, c.y), c.row) << c.x << "," << c.y;
    EXPECT_TRUE(InLaunchNowZone(360, 261));
    EXPECT_TRUE(InLaunchNowZone(30, 288));
    EXPECT_FALSE(InLaunchNowZone(361, 270));
    EXPECT_FALSE(InLaunchNowZone(100, 289));
}

TEST(HitZones, RowsAndBrowseBelongToTheirPages) {
    EXPECT_EQ(PointerRow(PAGE_OPTIONS, false, 100, 240), ROW_DESKTOP_ICON);
    EXPECT_EQ(PointerRow(PAGE_FINISHED, true, 100, 270), ROW_LAUNCH_NOW);
    EXPECT_EQ(PointerRow(PAGE_FINISHED, false, 100, 270), ROW_NONE);
    EXPECT_EQ(PointerRow(PAGE_LICENSE, false, 100, 240), ROW_NONE);
    EXPECT_EQ(PointerRow(PAGE_FINISHED, true, 100, 240), ROW_NONE);
    EXPECT_TRUE(PointerOverBrowse(PAGE_OPTIONS, 670, 157, 800));
    EXPECT_TRUE(PointerOverBrowse(PAGE_OPTIONS, 770, 189, 800));
    EXPECT_FALSE(PointerOverBrowse(PAGE_OPTIONS, 669, 170, 800));
    EXPECT_FALSE(PointerOverBrowse(PAGE_OPTIONS, 771, 170, 800));
    EXPECT_FALSE(PointerOverBrowse(PAGE_OPTIONS, 700, 190, 800));
    EXPECT_FALSE(PointerOverBrowse(PAGE_FINISHED, 700, 170, 800));
}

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

TEST(Geometry, CornerDiameterIsClampedToTheShorterSide) {
    EXPECT_FLOAT_EQ(CornerDiameter(100, 6, 10), 6.0f);
    EXPECT_FLOAT_EQ(CornerDiameter(100, 32, 10), 20.0f);
    EXPECT_FLOAT_EQ(CornerDiameter(100, 32, -4), 0.0f);
}

}  // namespace
