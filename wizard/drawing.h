// Drawing primitives shared by the page painting and the owner draw.
#pragma once

#include <windows.h>
#include <gdiplus.h>

typedef Gdiplus::GpGraphics GpCanvas;

void AddRoundedRect(Gdiplus::GpPath* path, float x, float y, float width, float height, float radius);
void AddRightRoundedRect(Gdiplus::GpPath* path, float x, float y, float width, float height, float radius);
// The rule under a page title.
void DrawPageRule(GpCanvas* graphics, int width);
void DrawCheckRow(GpCanvas* graphics, float x, float y, bool checked, bool hovered, const wchar_t* label);
void DrawFocusRing(GpCanvas* graphics, float x, float y, float width, float height, float radius);

// Small helpers over the flat interface.
void FillRectColor(GpCanvas* graphics, Gdiplus::ARGB color, float x, float y, float width, float height);
void FillPathColor(GpCanvas* graphics, Gdiplus::GpPath* path, Gdiplus::ARGB color);
void DrawPathColor(GpCanvas* graphics, Gdiplus::GpPath* path, Gdiplus::ARGB color, float width);
// A font of the brand family in pixels; null when there is no family.
Gdiplus::GpFont* CreateBrandFont(float pixels, int style);
void DrawTextAt(GpCanvas* graphics, const wchar_t* text, Gdiplus::GpFont* font, Gdiplus::GpBrush* brush, float x,
                float y, float width = 0, float height = 0, Gdiplus::GpStringFormat* format = nullptr);
