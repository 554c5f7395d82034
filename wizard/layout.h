// Geometry of the wizard window: child-control rectangles, the push-button
// layout, the rectangles of the drawn elements' pointer zones and the
// progress segment. Pure.
#pragma once

#include "app/ids.h"

struct PixelRect {
    int x, y, width, height;
};

const int TITLE_HEIGHT = 32;
const int FOOTER_HEIGHT = 74;
const int TITLE_BUTTONS_WIDTH = 92;  // minimize and close, 46 each

PixelRect LicenseEditRect(int width, int height);
PixelRect FolderEditRect(int width, int height);
PixelRect LanguageListRect(int width, int height);

// Next grows with its caption (text width + 44, at least 132) and ends 18
// pixels from the right and bottom edges; Back keeps 8 pixels to its left.
void LayoutNavRects(int right, int bottom, int captionWidth, PixelRect* next, PixelRect* back);

// WM_NCHITTEST: the top 32 rows left of the title buttons drag the window.
bool IsCaptionPoint(int x, int y, int width);

// Pointer zones in client coordinates, the right and bottom edges outside:
// the row of a check box drawn at content y boxTop, Browse, and a title
// button.
PixelRect OptionRowRect(int boxTop);
bool InRect(const PixelRect& r, int x, int y);
PixelRect BrowseRect(int width);
PixelRect TitleButtonRect(TitleButton button, int width);

// Left edge of the swinging progress segment for a phase: between 30 and
// 30 + trackLength - segmentLength.
float ProgressSegmentX(double phase, float trackLength, float segmentLength);
const double ANIMATION_STEP = 0.029;

// Corner diameter of a rounded rectangle: 2r, at most the shorter side,
// a negative radius counting as 0.
float CornerDiameter(float width, float height, float radius);
