#include "wizard/brand_assets.h"

#include "app/state.h"

void LoadBrandFont(HINSTANCE) {}

Gdiplus::GpFontFamily* GetBrandFontFamily() {
    return g_state.fontFamily;
}

Gdiplus::GpImage* LoadImageResource(HINSTANCE, int) {
    return nullptr;
}

Gdiplus::GpBitmap* BrightnessToAlpha(Gdiplus::GpBitmap*) {
    return nullptr;
}
