// The logo's pixel conversion: a pixel's brightness becomes its opacity.
// Pure, on 32-bit pixels in memory order blue, green, red, alpha.
#pragma once

#include <cstddef>
#include <cstdint>

// One pixel: m = max(r, g, b); m <= 6 gives all zero, otherwise each colour
// is scaled by 255 / m (rounded down) and alpha is m. Source alpha is unused.
void BrightnessToAlphaPixel(const uint8_t* source, uint8_t* result);
void BrightnessToAlphaRow(const uint8_t* source, uint8_t* result, size_t width);
