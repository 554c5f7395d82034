/*
 * Pins down the brightness-to-opacity arithmetic on single pixels and on a two-pixel row, using
 * plain bytes in blue, green, red, alpha order and no GDI+.
 */
#include <gtest/gtest.h>

#include "wizard/brightness.h"

namespace {

struct Bgra {
    uint8_t b, g, r, a;
};

Bgra Convert(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    uint8_t in[4] = {b, g, r, a}, out[4] = {1, 2, 3, 4};
    BrightnessToAlphaPixel(in, out);
    return {out[0], out[1], out[2], out[3]};
}

TEST(BrightnessToAlpha, BrightnessBecomesOpacity) {
    struct Case {
        uint8_t r, g, b, a;
        Bgra want;
    };
    // The largest channel becomes alpha and scales the others, rounding down: in the last case
    // 0xEE is 238, so green is 173 * 255 / 238 = 185.36, kept as 185.
    const Case cases[] = {
        {6, 6, 6, 255, {0, 0, 0, 0}},
        {0, 0, 0, 255, {0, 0, 0, 0}},
        {7, 0, 0, 255, {0, 0, 255, 7}},
        {128, 64, 0, 255, {0, 127, 255, 128}},
        {255, 255, 255, 255, {255, 255, 255, 255}},
        {0, 0, 200, 0, {255, 0, 0, 200}},  // source alpha plays no part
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
    // The second pixel has alpha 0 yet must come out opaque, since its channels are 255.
    uint8_t in[8] = {0, 0, 7, 9, 255, 255, 255, 0}, out[8] = {};
    BrightnessToAlphaRow(in, out, 2);
    const uint8_t want[8] = {0, 0, 255, 7, 255, 255, 255, 255};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], want[i]) << i;
}

}  // namespace
