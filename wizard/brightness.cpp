/*
 * Scales each pixel's colours up to full brightness and moves the brightness itself into alpha,
 * pixel by pixel along a row.
 */
#include "wizard/brightness.h"

void BrightnessToAlphaPixel(const uint8_t* source, uint8_t* result) {
    unsigned b = source[0], g = source[1], r = source[2];
    unsigned m = r > g ? r : g;
    if (b > m) m = b;
    // Leaving early here also keeps zero out of the divisions below.
    if (m <= 6) {
        result[0] = result[1] = result[2] = result[3] = 0;
        return;
    }
    // Blue 50, green 100, red 200 gives m = 200 and the result 63, 127, 255 with alpha 200.
    result[0] = static_cast<uint8_t>(b * 255 / m);
    result[1] = static_cast<uint8_t>(g * 255 / m);
    result[2] = static_cast<uint8_t>(r * 255 / m);
    result[3] = static_cast<uint8_t>(m);
}

void BrightnessToAlphaRow(const uint8_t* source, uint8_t* result, size_t width) {
    for (size_t x = 0; x < width; ++x) BrightnessToAlphaPixel(source + 4 * x, result + 4 * x);
}
