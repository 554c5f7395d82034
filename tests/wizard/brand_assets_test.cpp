#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/state.h"
#include "app/strings.h"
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

uint32_t BigEndian(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

TEST_F(BrandAssets, IconGroupHoldsNine32BitPngImagesThatLoadAtTheirSizes) {
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colors, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    static const unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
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
        EXPECT_EQ(e.planes, 1);
        int size = e.width ? e.width : 256;
        sizes.push_back(size);
        // A PNG file of 8-bit RGBA at the entry's size (IHDR comes first).
        std::vector<unsigned char> image = Resource(e.id, RT_ICON);
        ASSERT_GE(image.size(), 33u) << size;
        EXPECT_EQ(memcmp(image.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE), 0) << size << " px is no PNG";
        EXPECT_EQ(memcmp(&image[12], "IHDR", 4), 0) << size;
        EXPECT_EQ(BigEndian(&image[16]), static_cast<uint32_t>(size));
        EXPECT_EQ(BigEndian(&image[20]), static_cast<uint32_t>(size));
        EXPECT_EQ(image[24], 8) << size;  // bits a channel
        EXPECT_EQ(image[25], 6) << size;  // RGBA

        // The system decodes it: the tile's rounded corner is clear, its
        // middle opaque.
        HICON icon = static_cast<HICON>(
            LoadImageW(g_state.ui.instance, MAKEINTRESOURCEW(102), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr) << size;
        GpBitmap* bitmap = nullptr;
        ASSERT_EQ(GdipCreateBitmapFromHICON(icon, &bitmap), Ok) << size;
        UINT w = 0, h = 0;
        GdipGetImageWidth(bitmap, &w);
        GdipGetImageHeight(bitmap, &h);
        EXPECT_EQ(w, static_cast<UINT>(size));
        EXPECT_EQ(h, static_cast<UINT>(size));
        ARGB corner = 0, middle = 0;
        GdipBitmapGetPixel(bitmap, 0, 0, &corner);
        GdipBitmapGetPixel(bitmap, size / 2, size / 8, &middle);
        EXPECT_LT(corner >> 24, 0x10u) << size;
        EXPECT_EQ(middle >> 24, 0xFFu) << size;
        GdipDisposeImage(bitmap);
        DestroyIcon(icon);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 128, 256}));
}

// Every text of both languages, and what a typed folder name is likely to
// hold, has its glyph in the embedded font: the font is cut at build time.
TEST_F(BrandAssets, FontHoldsTheGlyphsOfEveryTextAndOfTypedNames) {
    std::vector<unsigned char> font = Resource(105, RT_RCDATA);
    ASSERT_FALSE(font.empty());
    DWORD installed = 0;
    HANDLE handle = AddFontMemResourceEx(font.data(), static_cast<DWORD>(font.size()), nullptr, &installed);
    ASSERT_NE(handle, nullptr);
    HFONT gdiFont = CreateFontW(15, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, FF_SWISS | DEFAULT_PITCH, L"Inter");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, gdiFont);
    ASSERT_EQ(GetFontData(dc, 0, 0, nullptr, 0), font.size());  // the embedded font, not a fallback

    // The one character of the texts that Inter never had: the license's
    // rule, which the edit's font fallback draws.
    const wchar_t NOT_IN_INTER = L'\u2500';
    auto missing = [&](const wchar_t* text) {
        std::wstring lost;
        int length = static_cast<int>(wcslen(text));
        std::vector<WORD> glyphs(length + 1);
        GetGlyphIndicesW(dc, text, length, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
        for (int i = 0; i < length; ++i)
            if (glyphs[i] == 0xFFFF && text[i] != NOT_IN_INTER && text[i] >= L' ') lost += text[i];
        return lost;
    };
    for (int id = 0; id < STRING_COUNT; ++id) {
        for (int language = 0; language < 2; ++language) {
            if (!UiStrings[id][language]) continue;
            EXPECT_EQ(missing(UiStrings[id][language]), L"") << id << " " << language;
        }
    }
    const wchar_t* typed[] = {
        L"C:\\Program Files\\Zażółć gęślą jaźń ŻÓŁĆ",  // Polish
        L"D:\\Ærø Façade Ðåß ÿ ¿¡ «»",                 // Latin-1
        L"Œuvre Ŋ ĳ ſ Ŧ",                              // Latin Extended-A
        L"ƒ ǅ Ǻǻ Ș ț ɏ",                               // Latin Extended-B
        L"‰ ‹› „“ † ‡ • ⁄ ‐",                          // general punctuation
    };
    for (const wchar_t* text : typed) EXPECT_EQ(missing(text), L"") << text;

    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(gdiFont);
    RemoveFontMemResourceEx(handle);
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
