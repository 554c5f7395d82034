#include "install/descramble.h"

#ifndef KAVRO_PACKAGE_SEED
#error "KAVRO_PACKAGE_SEED comes from the build (install/pure.cmake)"
#endif

const uint32_t PACKAGE_SEED = static_cast<uint32_t>(KAVRO_PACKAGE_SEED);

void DescrambleWithSeed(unsigned char* bytes, uint32_t length, uint32_t seed) {
    uint32_t state = seed;
    for (uint32_t i = 0; i < length; ++i) {
        // Stepped before use: the seed itself never supplies key bits.
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<unsigned char>(bytes[i] ^ ((state >> 16) & 0xFFu));
    }
}

void DescramblePackage(unsigned char* bytes, uint32_t length) {
    DescrambleWithSeed(bytes, length, PACKAGE_SEED);
}
