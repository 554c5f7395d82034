// Font and pictures embedded in the resources.
#pragma once

#include <windows.h>
#include <gdiplus.h>

void LoadBrandFont(HINSTANCE instance);
Gdiplus::GpFontFamily* GetBrandFontFamily();
Gdiplus::GpImage* LoadImageResource(HINSTANCE instance, int resourceId);
// The wordmark (resource 104), decoded on the first call; null when it is
// missing or cannot be decoded, and then not tried again.
Gdiplus::GpImage* WordmarkImage();
Gdiplus::GpBitmap* BrightnessToAlpha(Gdiplus::GpBitmap* source);
