// Font and pictures embedded in the resources.
#pragma once

#include <windows.h>
#include <gdiplus.h>

void LoadBrandFont(HINSTANCE instance);
Gdiplus::GpFontFamily* GetBrandFontFamily();
Gdiplus::GpImage* LoadImageResource(HINSTANCE instance, int resourceId);
Gdiplus::GpBitmap* BrightnessToAlpha(Gdiplus::GpBitmap* source);
