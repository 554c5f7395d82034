#include "wizard/layout.h"

#include <algorithm>
#include <cmath>

PixelRect LicenseEditRect(int width, int height) { return {30, 102, width - 60, height - 170}; }
PixelRect FolderEditRect(int width, int) { return {36, 165, width - 172, 18}; }
PixelRect LanguageListRect(int width, int height) { return {30, 128, width - 60, height - 196}; }

void LayoutNavRects(int right, int bottom, int captionWidth, PixelRect* next, PixelRect* back) {
    int w = captionWidth + 44;
    if (w < 132) w = 132;
    *next = {right - w - 18, bottom - 54, w, 36};
    *back = {right - w - 158, bottom - 54, 132, 36};
}

static bool InTitleBand(int y) { return y >= 0 && y <= TITLE_HEIGHT - 1; }

bool IsCaptionPoint(int x, int y, int width) { return InTitleBand(y) && x < width - TITLE_BUTTONS_WIDTH; }

TitleButton TitleButtonAt(int x, int y, int width) {
    if (!InTitleBand(y)) return TITLE_NONE;
    if (x >= width - 46) return TITLE_CLOSE;
    if (x >= width - 92) return TITLE_MINIMIZE;
    return TITLE_NONE;
}

bool InBrowseZone(int x, int y, int width) {
    return x >= width - 130 && x <= width - 30 && y >= 157 && y <= 189;
}

static bool InRow(int x, int y, int top) { return x >= 30 && x <= 360 && y >= top && y <= top + 27; }

OptionRow OptionsRowAt(int x, int y) {
    if (InRow(x, y, 229)) return ROW_DESKTOP_ICON;
    if (InRow(x, y, 264)) return ROW_START_MENU;
    if (InRow(x, y, 299)) return ROW_STARTUP;
    return ROW_NONE;
}

bool InLaunchNowZone(int x, int y) { return InRow(x, y, 261); }

OptionRow PointerRow(WizardPage page, bool installSucceeded, int x, int y) {
    if (page == PAGE_OPTIONS) return OptionsRowAt(x, y);
    if (page == PAGE_FINISHED && installSucceeded && InLaunchNowZone(x, y)) return ROW_LAUNCH_NOW;
    return ROW_NONE;
}

bool PointerOverBrowse(WizardPage page, int x, int y, int width) {
    return page == PAGE_OPTIONS && InBrowseZone(x, y, width);
}

float ProgressSegmentX(double phase, float trackLength, float segmentLength) {
    float f = static_cast<float>((std::sin(phase * 2.2) + 1.0) * 0.5);
    return f * (trackLength - segmentLength) + 30.0f;
}

float CornerDiameter(float width, float height, float radius) {
    return 2.0f * std::min(std::min(width, height) * 0.5f, std::max(0.0f, radius));
}
