/*
 * Tests the pixel conversion and the product folder rule as plain functions on byte and character
 * buffers, with no window or GDI+. Convert and Picked wrap calls that write through pointers, so
 * that cases can be given and compared as values.
 */
#include <gtest/gtest.h>

#include <string>

#include "wizard/brightness.h"
#include "wizard/folder_name.h"

namespace {

struct Bgra { uint8_t b, g, r, a; };

Bgra Convert(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // Bytes go in with blue first although the arguments start with red; out is pre-filled so that
    // a byte left unwritten shows up.
    uint8_t in[4] = {b, g, r, a}, out[4] = {1, 2, 3, 4};
    BrightnessToAlphaPixel(in, out);
    return {out[0], out[1], out[2], out[3]};
}

TEST(BrightnessToAlpha, BrightnessBecomesOpacity) {
    struct Case { uint8_t r, g, b, a; Bgra want; };
    // Scaling is by the largest channel: {0, 0, 200} gives blue 200 * 255 / 200 = 255 and alpha
    // 200, while a largest value of 6 or less gives four zeros.
    const Case cases[] = {
        {6, 6, 6, 255, {0, 0, 0, 0}},
        {0, 0, 0, 255, {0, 0, 0, 0}},
        {7, 0, 0, 255, {0, 0, 255, 7}},
        {128, 64, 0, 255, {0, 127, 255, 128}},
        {255, 255, 255, 255, {255, 255, 255, 255}},
        {0, 0, 200, 0, {255, 0, 0, 200}},         // source alpha plays no part
        {0x00, 0xAD, 0xEE, 255, {255, 185, 0, 0xEE}},
    };
    for (const Case& c : cases) {
        Bgra got = Convert(c.r, c.g, c.b, c.a);
        EXPECT_EQ(got.b, c.want.b);
        EXPECT_EQ(got.g, c.want.g);
        EXPECT_EQ(got.r, c.want.r);
        EXPECT_EQ(got.a, c.want.a);
    }
}

TEST(BrightnessToAlpha, RowConvertsEveryPixelInPlaceOrder) {
    uint8_t in[8] = {0, 0, 7, 9, 255, 255, 255, 0}, out[8] = {};
    BrightnessToAlphaRow(in, out, 2);
    const uint8_t want[8] = {0, 0, 255, 7, 255, 255, 255, 255};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], want[i]) << i;
}

std::wstring Picked(const std::wstring& path, size_t capacity = 260, bool* ok = nullptr) {
    // The zero filling terminates the copied path, which must stay under 600 characters.
    wchar_t buffer[600] = {};
    for (size_t i = 0; i < path.size(); ++i) buffer[i] = path[i];
    bool fits = AppendProductFolder(buffer, capacity);
    if (ok) *ok = fits;
    return buffer;
}

TEST(PickedFolder, GetsTheProductFolderUnlessItEndsInIt) {
    EXPECT_EQ(Picked(L"D:\\"), L"D:\\KAVRO");
    EXPECT_EQ(Picked(L"C:\\Apps"), L"C:\\Apps\\KAVRO");
    EXPECT_EQ(Picked(L"C:\\Apps\\kavro"), L"C:\\Apps\\kavro");
    EXPECT_EQ(Picked(L"C:\\Apps\\KAVRO"), L"C:\\Apps\\KAVRO");
    EXPECT_EQ(Picked(L"C:\\MyKAVRO"), L"C:\\MyKAVRO\\KAVRO");
    EXPECT_EQ(Picked(L"C:\\Apps\\KAVRO\\"), L"C:\\Apps\\KAVRO\\KAVRO");
}

TEST(PickedFolder, TooLongIsLeftUnchangedAndRefused) {
    bool ok = true;
    // Adding 6 for the backslash and name makes 262, over the 259 that a capacity of 260 leaves
    // beside the terminator.
    std::wstring base = L"C:\\" + std::wstring(253, L'a');  // 256 characters
    EXPECT_EQ(Picked(base, 260, &ok), base);
    EXPECT_FALSE(ok);
    std::wstring fits = L"C:\\" + std::wstring(250, L'a');  // 253 + 6 = 259
    EXPECT_EQ(Picked(fits, 260, &ok), fits + L"\\KAVRO");
    EXPECT_TRUE(ok);
    std::wstring slash = L"C:\\" + std::wstring(250, L'a') + L"\\";  // 254 + 5 = 259
    EXPECT_EQ(Picked(slash, 260, &ok), slash + L"KAVRO");
    EXPECT_TRUE(ok);
}

}  // namespace
