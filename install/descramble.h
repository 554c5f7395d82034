// The package's scrambling: XOR with a 32-bit linear congruential keystream.
// Pure: no <windows.h>. Also built into the host tool that scrambles the
// product's ZIP archive at build time, so both sides share one routine.
#pragma once

#include <cstdint>

// The build's package seed (KAVRO_PACKAGE_SEED), the keystream's start state.
extern const uint32_t PACKAGE_SEED;

// In place, with the package seed. The keystream does not depend on the
// data, so the same call also scrambles.
void DescramblePackage(unsigned char* bytes, uint32_t length);
// The same with an explicit seed.
void DescrambleWithSeed(unsigned char* bytes, uint32_t length, uint32_t seed);
