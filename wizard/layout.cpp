/*
 * Computes the wizard's rectangles, hit tests and progress position from the passed sizes alone.
 * The rectangles are in client coordinates, so those of drawn elements include the title band.
 */
#include "wizard/layout.h"

#include <algorithm>
#include <cmath>

PixelRect LicenseEditRect(int width, int height) {
    return {30, 102, width - 60, height - 170};
}
PixelRect FolderEditRect(int width, int) {
    return {36, 165, width - 172, 18};
}
PixelRect LanguageListRect(int width, int height) {
    return {30, 128, width - 60, height - 196};
}

// A caption 100 wide gives w = 144: Next starts at right - 162 and Back spans right - 302 to right
// - 170.
void LayoutNavRects(int right, int bottom, int captionWidth, PixelRect* next, PixelRect* back) {
    int w = captionWidth + 44;
    if (w < 132) w = 132;
    *next = {right - w - 18, bottom - 54, w, 36};
    *back = {right - w - 158, bottom - 54, 132, 36};
}

static bool InTitleBand(int y) {
    return y >= 0 && y <= TITLE_HEIGHT - 1;
}

bool IsCaptionPoint(int x, int y, int width) {
    return InTitleBand(y) && x < width - TITLE_BUTTONS_WIDTH;
}

// The zone starts 3 rows above the box: boxTop 100 gives client y 129.
PixelRect OptionRowRect(int boxTop) {
    return {30, boxTop + TITLE_HEIGHT - 3, 331, 28};
}
PixelRect BrowseRect(int width) {
    return {width - 130, 157, 101, 33};
}
PixelRect TitleButtonRect(TitleButton button, int width) {
    return {button == TITLE_CLOSE ? width - 46 : width - TITLE_BUTTONS_WIDTH, 0, 46, TITLE_HEIGHT};
}

bool InRect(const PixelRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

float ProgressSegmentX(double phase, float trackLength, float segmentLength) {
    // Maps the sine's -1..1 to 0..1, so phase 0 puts the segment mid-track.
    float f = static_cast<float>((std::sin(phase * 2.2) + 1.0) * 0.5);
    return f * (trackLength - segmentLength) + 30.0f;
}

float CornerDiameter(float width, float height, float radius) {
    return 2.0f * std::min(std::min(width, height) * 0.5f, std::max(0.0f, radius));
}
