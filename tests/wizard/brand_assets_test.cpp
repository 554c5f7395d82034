/*
 * Holds the embedded pictures, icon and font to fixed formats and checks how the wizard's code
 * loads and converts them, using the resources of the running test program. The fixture gives each
 * test a cleared g_state and its own GDI+ session, so GDI+ objects must be released before the
 * test body ends. Resource() reads raw bytes without the loaders under test, which gives the icon
 * and font tests something independent to compare with.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <cstring>
#include <vector>

#include "app/state.h"
#include "wizard/brand_assets.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

class BrandAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The font code keeps its collection and family in g_state, so it is reset before each
        // test: objects left from an earlier one would belong to a GDI+ session already shut down.
        g_state = InstallerState();
        g_state.ui.instance = GetModuleHandleW(nullptr);
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    }
    void TearDown() override { GdiplusShutdown(token_); }
    ULONG_PTR token_ = 0;
};

// Copies a resource out of the running program, or returns an empty vector when there is none of
// that id and type; callers check for that before using the bytes.
std::vector<unsigned char> Resource(int id, LPCWSTR type) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
    if (!found) return {};
    const unsigned char* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    return std::vector<unsigned char>(bytes, bytes + SizeofResource(nullptr, found));
}

TEST_F(BrandAssets, PicturesLoadFromTheirResourcesWithTheAgreedFormats) {
    GpImage* picture = LoadImageResource(g_state.ui.instance, 101);
    GpImage* wordmark = LoadImageResource(g_state.ui.instance, 104);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(wordmark, nullptr);
    UINT w = 0, h = 0;
    GUID format;
    GdipGetImageWidth(picture, &w);
    GdipGetImageHeight(picture, &h);
    GdipGetImageRawFormat(picture, &format);
    EXPECT_EQ(w, 800u);
    EXPECT_EQ(h, 520u);
    // The raw format is that of the encoded file, so a picture of the right size saved in another
    // format still fails.
    EXPECT_TRUE(IsEqualGUID(format, ImageFormatJPEG));
    GdipGetImageWidth(wordmark, &w);
    GdipGetImageHeight(wordmark, &h);
    GdipGetImageRawFormat(wordmark, &format);
    PixelFormat pixels = 0;
    GdipGetImagePixelFormat(wordmark, &pixels);
    EXPECT_EQ(w, 300u);
    EXPECT_EQ(h, 75u);
    EXPECT_TRUE(IsEqualGUID(format, ImageFormatPNG));
    EXPECT_EQ(pixels, PixelFormat32bppARGB);
    GdipDisposeImage(picture);
    GdipDisposeImage(wordmark);

    EXPECT_EQ(LoadImageResource(g_state.ui.instance, 4242), nullptr);  // missing
    EXPECT_EQ(LoadImageResource(g_state.ui.instance, 105), nullptr);   // not a picture
}

TEST_F(BrandAssets, IconGroupHoldsNineUncompressed32BitImages) {
#pragma pack(push, 2)
    // Without the packing the struct would be 16 bytes, not the 14 of a stored entry, and copying
    // the ninth, at offset 118, would read past the end of the 132-byte group.
    struct GroupEntry {
        BYTE width, height, colors, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    std::vector<unsigned char> group = Resource(102, RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u);
    WORD count = 0;
    memcpy(&count, &group[4], 2);
    ASSERT_EQ(count, 9);
    ASSERT_EQ(group.size(), 6u + 14u * count);
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        GroupEntry e;
        memcpy(&e, &group[6 + 14 * i], sizeof e);
        EXPECT_EQ(e.bitCount, 32);
        // A byte cannot hold 256, so the directory stores that width as 0.
        sizes.push_back(e.width ? e.width : 256);
        std::vector<unsigned char> image = Resource(e.id, RT_ICON);
        ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header;
        memcpy(&header, image.data(), sizeof header);
        EXPECT_EQ(header.biSize, 40u) << "image " << i << " is not a bitmap (PNG?)";
        EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
        EXPECT_EQ(header.biBitCount, 32);
        EXPECT_EQ(header.biWidth, sizes.back());
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 128, 256}));
}

TEST_F(BrandAssets, FontIsRegisteredWithGdiAndGdiPlusAsInter) {
    // Wine lets GDI see GDI+'s private fonts, so GDI's own registration is
    // checked on its own first: the resource must be a font GDI accepts.
    std::vector<unsigned char> font = Resource(105, RT_RCDATA);
    ASSERT_FALSE(font.empty());
    DWORD installed = 0;
    HANDLE handle = AddFontMemResourceEx(font.data(), static_cast<DWORD>(font.size()), nullptr, &installed);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(installed, 1u);
    // Taken out again so that this registration cannot make the later GDI checks pass in place of
    // LoadBrandFont's own.
    RemoveFontMemResourceEx(handle);

    LoadBrandFont(g_state.ui.instance);
    ASSERT_NE(g_state.brand.fontData, nullptr);
    EXPECT_EQ(memcmp(g_state.brand.fontData, font.data(), font.size()), 0);
    ASSERT_NE(g_state.brand.fontCollection, nullptr);
    INT families = 0;
    GdipGetFontCollectionFamilyCount(g_state.brand.fontCollection, &families);
    EXPECT_EQ(families, 1);

    GpFontFamily* family = GetBrandFontFamily();
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(GetBrandFontFamily(), family);  // made once
    wchar_t name[LF_FACESIZE] = {};
    GdipGetFamilyName(family, name, LANG_NEUTRAL);
    EXPECT_STREQ(name, L"Inter");

    // A GDI font of that face is the embedded file itself, not a fallback.
    HFONT gdiFont = CreateFontW(15, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, FF_SWISS | DEFAULT_PITCH, L"Inter");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, gdiFont);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_STREQ(face, L"Inter");
    // Table 0 with no buffer asks for the size of the whole font file, so a substitute of another
    // length is told apart even if it reports the same face name.
    EXPECT_EQ(GetFontData(dc, 0, 0, nullptr, 0), font.size());
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(gdiFont);
    GdipDeleteFontFamily(family);
    GdipDeletePrivateFontCollection(&g_state.brand.fontCollection);
}

// Relies on SetUp leaving fontCollection null; the failed call must not store a family either.
TEST_F(BrandAssets, WithoutAFontCollectionThereIsNoFamily) {
    EXPECT_EQ(GetBrandFontFamily(), nullptr);
    EXPECT_EQ(g_state.brand.fontFamily, nullptr);
}

ARGB PixelAt(GpBitmap* bitmap, int x, int y) {
    ARGB color = 0;
    GdipBitmapGetPixel(bitmap, x, y, &color);
    return color;
}

// The largest colour channel becomes alpha and the colour is scaled up to match: 0xFF804000 has
// 128 as its largest, so alpha is 0x80, red is 128 * 255 / 128 = 0xFF and green is 64 * 255 / 128
// = 127.5, cut to 0x7F. A largest channel of 6 gives a fully clear pixel, 7 does not.
TEST_F(BrandAssets, BrightnessToAlphaMakesANewBitmapAndLeavesTheSource) {
    const ARGB in[] = {0xFF060606, 0xFF070000, 0xFF804000, 0xFFFFFFFF, 0x000000C8, 0x80FF00FF};
    const ARGB want[] = {0x00000000, 0x07FF0000, 0x80FF7F00, 0xFFFFFFFF, 0xC80000FF, 0xFFFF00FF};
    const int n = sizeof in / sizeof in[0];
    GpBitmap* source = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(n, 2, 0, PixelFormat32bppARGB, nullptr, &source), Ok);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < 2; ++y) GdipBitmapSetPixel(source, x, y, in[x]);
    GpBitmap* result = BrightnessToAlpha(source);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result, source);
    UINT w = 0, h = 0;
    GdipGetImageWidth(result, &w);
    GdipGetImageHeight(result, &h);
    EXPECT_EQ(w, static_cast<UINT>(n));
    EXPECT_EQ(h, 2u);
    for (int x = 0; x < n; ++x) {
        // Row 1 is read rather than row 0, so a conversion that stops after the first row or steps
        // wrongly between rows fails.
        EXPECT_EQ(PixelAt(result, x, 1), want[x]) << x;
        EXPECT_EQ(PixelAt(source, x, 1), in[x]) << x;
    }
    GdipDisposeImage(result);
    GdipDisposeImage(source);
}

}  // namespace
