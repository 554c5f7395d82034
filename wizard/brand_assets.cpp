/*
 * Copies the embedded font out of the resources and registers it with both GDI and GDI+, and
 * decodes embedded pictures through a memory stream. Font, collection, family and wordmark are
 * kept in g_state.brand, so the font has to be loaded before a family lookup can succeed. GDI+
 * must already be started when the collection, family and image calls run.
 */
#include "wizard/brand_assets.h"

#include <objbase.h>

#include <cstdlib>
#include <cstring>

#include "app/state.h"
#include "wizard/brightness.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

static const int IDR_WORDMARK = 104;
static const int IDR_FONT = 105;

// The bytes of an RCDATA resource, or null.
static const void* ResourceBytes(HINSTANCE instance, int id, DWORD* size) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(instance, found);
    if (!loaded) return nullptr;
    *size = SizeofResource(instance, found);
    // The pointer leads into the loaded module's own data, so there is nothing to free, and
    // callers copy the bytes before handing them on.
    const void* data = LockResource(loaded);
    // An empty resource counts as a missing one, so callers never allocate zero bytes.
    if (!data || *size == 0) return nullptr;
    return data;
}

void LoadBrandFont(HINSTANCE instance) {
    DWORD size = 0;
    const void* bytes = ResourceBytes(instance, IDR_FONT, &size);
    if (!bytes) return;
    void* copy = malloc(size);
    if (!copy) return;
    memcpy(copy, bytes, size);
    g_state.brand.fontData = copy;  // GDI and GDI+ read it for the life of the process

    DWORD installed = 0;
    // This makes the font known to GDI within this process. GDI+ does not look there, which is why
    // the same bytes also go into a private collection below.
    AddFontMemResourceEx(copy, size, nullptr, &installed);

    GpFontCollection* collection = nullptr;
    if (GdipNewPrivateFontCollection(&collection) != Ok || !collection) return;
    // Stored before the font is added, so a non-null collection does not prove that it holds a
    // font; a failed add shows up later as a failed family lookup.
    g_state.brand.fontCollection = collection;
    GdipPrivateAddMemoryFont(collection, copy, static_cast<INT>(size));
}

GpFontFamily* GetBrandFontFamily() {
    // The cached family is shared by all callers, so none of them may delete it.
    if (g_state.brand.fontFamily) return g_state.brand.fontFamily;
    if (!g_state.brand.fontCollection) return nullptr;
    // A failed creation leaves no object with the flat interface; the next
    // paint then tries again.
    GpFontFamily* family = nullptr;
    if (GdipCreateFontFamilyFromName(L"Inter", g_state.brand.fontCollection, &family) != Ok) family = nullptr;
    g_state.brand.fontFamily = family;
    return family;
}

// Returns a new image that the caller owns, or null when the resource is missing or cannot be
// decoded.
GpImage* LoadImageResource(HINSTANCE instance, int resourceId) {
    DWORD size = 0;
    const void* bytes = ResourceBytes(instance, resourceId, &size);
    if (!bytes) return nullptr;
    // CreateStreamOnHGlobal needs a movable GlobalAlloc block, so the resource bytes cannot be
    // used in place.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return nullptr;
    void* target = GlobalLock(block);
    if (!target) {
        GlobalFree(block);
        return nullptr;
    }
    memcpy(target, bytes, size);
    GlobalUnlock(block);

    IStream* stream = nullptr;
    // TRUE hands the block to the stream, which frees it on the last release. Only the failure
    // path here still has to free it.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        GlobalFree(block);
        return nullptr;
    }
    GpImage* image = nullptr;
    GpStatus status = GdipLoadImageFromStream(stream, &image);
    stream->Release();  // the image keeps its own reference while it needs one
    if (status != Ok) {
        if (image) GdipDisposeImage(image);
        return nullptr;
    }
    return image;
}

GpImage* WordmarkImage() {
    // Only the Welcome page draws it: decoding it (and loading the codecs)
    // at start would delay the first page for nothing.
    if (!g_state.brand.wordmarkTried) {
        g_state.brand.wordmarkTried = true;
        g_state.brand.wordmarkImage = LoadImageResource(g_state.ui.instance, IDR_WORDMARK);
    }
    return g_state.brand.wordmarkImage;
}

// Makes a new bitmap of the source's size that the caller owns; the source is only read.
GpBitmap* BrightnessToAlpha(GpBitmap* source) {
    UINT width = 0, height = 0;
    GdipGetImageWidth(source, &width);
    GdipGetImageHeight(source, &height);
    GpBitmap* result = nullptr;
    if (GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0, PixelFormat32bppARGB, nullptr,
                                  &result) != Ok ||
        !result)
        return nullptr;

    GpRect area(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    BitmapData in = {}, out = {};
    // Asking for 32bppARGB makes GDI+ convert other source formats, so the row function can count
    // on four bytes per pixel.
    if (GdipBitmapLockBits(source, &area, ImageLockModeRead, PixelFormat32bppARGB, &in) != Ok) return result;
    if (GdipBitmapLockBits(result, &area, ImageLockModeWrite, PixelFormat32bppARGB, &out) != Ok) {
        GdipBitmapUnlockBits(source, &in);
        return result;
    }
    for (UINT y = 0; y < height; ++y) {
        // Rows are Stride bytes apart, and Stride is negative for bottom-up bitmaps. The signed
        // cast keeps the product from being computed as unsigned.
        const uint8_t* from = static_cast<const uint8_t*>(in.Scan0) + static_cast<ptrdiff_t>(y) * in.Stride;
        uint8_t* to = static_cast<uint8_t*>(out.Scan0) + static_cast<ptrdiff_t>(y) * out.Stride;
        BrightnessToAlphaRow(from, to, width);
    }
    GdipBitmapUnlockBits(source, &in);
    GdipBitmapUnlockBits(result, &out);
    return result;
}
