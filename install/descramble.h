// The package's scrambling: XOR with a 32-bit linear congruential keystream.
// Pure: no <windows.h>. Also built into the host tool that scrambles the
// product's ZIP archive at build time, so both sides share one routine.
//
// The keystream does not depend on the data, so it is produced many bytes at
// a time: the state k steps ahead is A_k * state + C_k (mod 2^32), and
// independent lanes, each k bytes apart, give the very bytes of the plain
// loop. The plain loop stays as the reference the fast routes are tested
// against.
#pragma once

#include <cstdint>

// The build's package seed (KAVRO_PACKAGE_SEED), the keystream's start state.
extern const uint32_t PACKAGE_SEED;

// The generator: state = state * LCG_MULTIPLIER + LCG_INCREMENT (mod 2^32),
// stepped before each byte, whose key is bits 16 to 23 of the new state.
const uint32_t LCG_MULTIPLIER = 1103515245u;
const uint32_t LCG_INCREMENT = 12345u;

// In place, with the package seed. The keystream does not depend on the
// data, so the same call also scrambles.
void DescramblePackage(unsigned char* bytes, uint32_t length);
// The same with an explicit seed, by the fastest route this processor has.
void DescrambleWithSeed(unsigned char* bytes, uint32_t length, uint32_t seed);

// The keystream carried across pieces of one buffer: descrambling the
// pieces in order, each with DescrambleNext, gives the bytes one call on the
// whole buffer gives, wherever the pieces begin and end.
struct DescrambleStream {
    uint32_t state;  // the generator's state before the next piece's first byte
};
DescrambleStream DescrambleStreamWithSeed(uint32_t seed);
// In place, by the fastest route; then on past the piece.
void DescrambleNext(DescrambleStream* stream, unsigned char* bytes, uint32_t length);

// k steps of the generator as one affine map: state -> multiplier * state +
// increment (mod 2^32). Derived from LCG_MULTIPLIER and LCG_INCREMENT by
// squaring, so any k costs at most 64 multiplications.
struct LcgJump {
    uint32_t multiplier;
    uint32_t increment;
};
LcgJump LcgJumpOf(uint64_t steps);

// The ways of producing the keystream. Every route gives the same bytes.
enum DescrambleRoute {
    DESCRAMBLE_REFERENCE,     // one byte per step, the plain loop
    DESCRAMBLE_SCALAR_LANES,  // four independent states in plain C++
    DESCRAMBLE_SSE2,          // 16 bytes per step, x86-64 baseline
    DESCRAMBLE_AVX2,          // 64 bytes per step, only where the processor and the system have AVX2
    DESCRAMBLE_ROUTE_COUNT
};

// Whether this build and this processor can take the route.
bool DescrambleRouteAvailable(DescrambleRoute route);
// The route DescrambleWithSeed takes for long buffers.
DescrambleRoute FastestDescrambleRoute();
// Its name for reports: "reference", "scalar lanes", "SSE2", "AVX2".
const char* DescrambleRouteName(DescrambleRoute route);
// Descrambles by the given route; false (nothing touched) when the route is
// not available here.
bool DescrambleByRoute(DescrambleRoute route, unsigned char* bytes, uint32_t length, uint32_t seed);

// Between descramble.cpp and descramble_avx2.cpp, the one file compiled for
// AVX2 (install/pure.cmake), which runs only after the processor check.
// Descrambles the leading multiple of 64 bytes and returns how many it did.
uint32_t DescrambleAvx2Blocks(unsigned char* bytes, uint32_t length, uint32_t seed);
