#include "install/descramble.h"

#ifndef KAVRO_PACKAGE_SEED
#error "KAVRO_PACKAGE_SEED comes from the build (install/pure.cmake)"
#endif

// SSE2 is part of every x86-64 processor: no check is needed for it.
#if defined(__SSE2__) || defined(_M_X64)
#define KAVRO_HAVE_SSE2 1
#include <emmintrin.h>
#endif

// KAVRO_DESCRAMBLE_AVX2: the build also compiled descramble_avx2.cpp for
// AVX2 (install/pure.cmake). The host scrambler of the build goes without it.
#ifdef KAVRO_DESCRAMBLE_AVX2
#include <immintrin.h>
#ifdef _MSC_VER
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

const uint32_t PACKAGE_SEED = static_cast<uint32_t>(KAVRO_PACKAGE_SEED);

LcgJump LcgJumpOf(uint64_t steps) {
    // Powers of one affine map commute, so the squares combine in any order.
    LcgJump result = {1u, 0u};
    LcgJump square = {LCG_MULTIPLIER, LCG_INCREMENT};
    while (steps != 0) {
        if (steps & 1u) {
            result.increment = square.multiplier * result.increment + square.increment;
            result.multiplier = square.multiplier * result.multiplier;
        }
        square.increment = square.multiplier * square.increment + square.increment;
        square.multiplier = square.multiplier * square.multiplier;
        steps >>= 1;
    }
    return result;
}

static uint32_t Jumped(LcgJump jump, uint32_t state) {
    return jump.multiplier * state + jump.increment;
}

// The plain loop, from the state before the first byte.
static void DescrambleFrom(unsigned char* bytes, uint32_t length, uint32_t state) {
    for (uint32_t i = 0; i < length; ++i) {
        // Stepped before use: the seed itself never supplies key bits.
        state = state * LCG_MULTIPLIER + LCG_INCREMENT;
        bytes[i] = static_cast<unsigned char>(bytes[i] ^ ((state >> 16) & 0xFFu));
    }
}

// The bytes a block route left over, from the state the plain loop would
// have reached there.
static void DescrambleTail(unsigned char* bytes, uint32_t length, uint32_t done, uint32_t seed) {
    DescrambleFrom(bytes + done, length - done, Jumped(LcgJumpOf(done), seed));
}

// The states of the first `count` bytes: lane j starts with the state of byte j.
static void FirstStates(uint32_t seed, uint32_t* states, int count) {
    uint32_t state = seed;
    for (int j = 0; j < count; ++j) {
        state = state * LCG_MULTIPLIER + LCG_INCREMENT;
        states[j] = state;
    }
}

// Four states in named variables, so that they stay in registers: four
// independent multiplications per four bytes instead of one chain.
static void DescrambleScalarLanes(unsigned char* bytes, uint32_t length, uint32_t seed) {
    uint32_t first[4];
    FirstStates(seed, first, 4);
    uint32_t s0 = first[0], s1 = first[1], s2 = first[2], s3 = first[3];
    const LcgJump step = LcgJumpOf(4);
    uint32_t done = 0;
    for (; length - done >= 4u; done += 4) {
        unsigned char* at = bytes + done;
        at[0] = static_cast<unsigned char>(at[0] ^ (s0 >> 16));
        at[1] = static_cast<unsigned char>(at[1] ^ (s1 >> 16));
        at[2] = static_cast<unsigned char>(at[2] ^ (s2 >> 16));
        at[3] = static_cast<unsigned char>(at[3] ^ (s3 >> 16));
        s0 = Jumped(step, s0);
        s1 = Jumped(step, s1);
        s2 = Jumped(step, s2);
        s3 = Jumped(step, s3);
    }
    DescrambleTail(bytes, length, done, seed);
}

#ifdef KAVRO_HAVE_SSE2
// The low 32 bits of each lane's product with a multiplier held in every
// lane (SSE2 multiplies only lanes 0 and 2, to 64 bits).
static __m128i MultiplyLow(__m128i states, __m128i multiplier) {
    __m128i even = _mm_mul_epu32(states, multiplier);
    __m128i odd = _mm_mul_epu32(_mm_srli_epi64(states, 32), multiplier);
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
}

// Bits 16 to 23 of each state as a signed value, so that the saturating packs
// pass it on unchanged.
static __m128i KeyBits(__m128i states) {
    return _mm_srai_epi32(_mm_slli_epi32(states, 8), 24);
}

static __m128i NextStates(__m128i states, __m128i multiplier, __m128i increment) {
    return _mm_add_epi32(MultiplyLow(states, multiplier), increment);
}

// 16 key bytes from four vectors of states, XORed into the bytes at `at`.
static void XorKeys(unsigned char* at, __m128i s0, __m128i s1, __m128i s2, __m128i s3) {
    __m128i key = _mm_packs_epi16(_mm_packs_epi32(KeyBits(s0), KeyBits(s1)), _mm_packs_epi32(KeyBits(s2), KeyBits(s3)));
    __m128i* where = reinterpret_cast<__m128i*>(at);
    _mm_storeu_si128(where, _mm_xor_si128(_mm_loadu_si128(where), key));
}

static __m128i Lanes(const uint32_t* states) {
    return _mm_setr_epi32(static_cast<int>(states[0]), static_cast<int>(states[1]), static_cast<int>(states[2]),
                          static_cast<int>(states[3]));
}

// 32 bytes a step: lane j of vector i holds the state of byte 4i + j, the
// order the packs put them in. Eight named vectors, so that they stay in
// registers: eight independent chains of multiplications.
static void DescrambleSse2(unsigned char* bytes, uint32_t length, uint32_t seed) {
    uint32_t first[32];
    FirstStates(seed, first, 32);
    __m128i s0 = Lanes(first), s1 = Lanes(first + 4), s2 = Lanes(first + 8), s3 = Lanes(first + 12);
    __m128i s4 = Lanes(first + 16), s5 = Lanes(first + 20), s6 = Lanes(first + 24), s7 = Lanes(first + 28);
    const LcgJump step = LcgJumpOf(32);
    const __m128i m = _mm_set1_epi32(static_cast<int>(step.multiplier));
    const __m128i c = _mm_set1_epi32(static_cast<int>(step.increment));
    uint32_t done = 0;
    for (; length - done >= 32u; done += 32) {
        XorKeys(bytes + done, s0, s1, s2, s3);
        XorKeys(bytes + done + 16, s4, s5, s6, s7);
        s0 = NextStates(s0, m, c);
        s1 = NextStates(s1, m, c);
        s2 = NextStates(s2, m, c);
        s3 = NextStates(s3, m, c);
        s4 = NextStates(s4, m, c);
        s5 = NextStates(s5, m, c);
        s6 = NextStates(s6, m, c);
        s7 = NextStates(s7, m, c);
    }
    DescrambleTail(bytes, length, done, seed);
}
#endif

#ifdef KAVRO_DESCRAMBLE_AVX2
// The processor has AVX2 and the system saves the 256-bit registers.
static bool ProcessorHasAvx2() {
    unsigned int regs[4] = {};  // eax, ebx, ecx, edx
#ifdef _MSC_VER
    int r[4];
    __cpuidex(r, 0, 0);
    if (r[0] < 7) return false;
    __cpuidex(r, 1, 0);
    regs[2] = static_cast<unsigned int>(r[2]);
#else
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid_count(1, 0, regs[0], regs[1], regs[2], regs[3]);
#endif
    const unsigned int OSXSAVE = 1u << 27, AVX = 1u << 28;
    if ((regs[2] & (OSXSAVE | AVX)) != (OSXSAVE | AVX)) return false;
    // XCR0 bits 1 and 2: the system keeps the SSE and AVX register state.
    if ((_xgetbv(0) & 6u) != 6u) return false;
#ifdef _MSC_VER
    __cpuidex(r, 7, 0);
    regs[1] = static_cast<unsigned int>(r[1]);
#else
    __cpuid_count(7, 0, regs[0], regs[1], regs[2], regs[3]);
#endif
    return (regs[1] & (1u << 5)) != 0;  // AVX2
}
#endif

bool DescrambleRouteAvailable(DescrambleRoute route) {
    switch (route) {
    case DESCRAMBLE_REFERENCE:
    case DESCRAMBLE_SCALAR_LANES: return true;
    case DESCRAMBLE_SSE2:
#ifdef KAVRO_HAVE_SSE2
        return true;
#else
        return false;
#endif
    case DESCRAMBLE_AVX2:
#ifdef KAVRO_DESCRAMBLE_AVX2
        return ProcessorHasAvx2();
#else
        return false;
#endif
    default: return false;
    }
}

DescrambleRoute FastestDescrambleRoute() {
    if (DescrambleRouteAvailable(DESCRAMBLE_AVX2)) return DESCRAMBLE_AVX2;
    if (DescrambleRouteAvailable(DESCRAMBLE_SSE2)) return DESCRAMBLE_SSE2;
    return DESCRAMBLE_SCALAR_LANES;
}

const char* DescrambleRouteName(DescrambleRoute route) {
    switch (route) {
    case DESCRAMBLE_REFERENCE: return "reference";
    case DESCRAMBLE_SCALAR_LANES: return "scalar lanes";
    case DESCRAMBLE_SSE2: return "SSE2";
    case DESCRAMBLE_AVX2: return "AVX2";
    default: return "unknown";
    }
}

bool DescrambleByRoute(DescrambleRoute route, unsigned char* bytes, uint32_t length, uint32_t seed) {
    if (!DescrambleRouteAvailable(route)) return false;
    switch (route) {
    case DESCRAMBLE_REFERENCE: DescrambleFrom(bytes, length, seed); break;
    case DESCRAMBLE_SCALAR_LANES: DescrambleScalarLanes(bytes, length, seed); break;
#ifdef KAVRO_HAVE_SSE2
    case DESCRAMBLE_SSE2: DescrambleSse2(bytes, length, seed); break;
#endif
#ifdef KAVRO_DESCRAMBLE_AVX2
    case DESCRAMBLE_AVX2: DescrambleTail(bytes, length, DescrambleAvx2Blocks(bytes, length, seed), seed); break;
#endif
    default: return false;
    }
    return true;
}

void DescrambleWithSeed(unsigned char* bytes, uint32_t length, uint32_t seed) {
    // Short buffers are not worth the set-up of the lanes.
    DescrambleByRoute(length < 256 ? DESCRAMBLE_REFERENCE : FastestDescrambleRoute(), bytes, length, seed);
}

void DescramblePackage(unsigned char* bytes, uint32_t length) {
    DescrambleWithSeed(bytes, length, PACKAGE_SEED);
}

DescrambleStream DescrambleStreamWithSeed(uint32_t seed) {
    return {seed};
}

void DescrambleNext(DescrambleStream* stream, unsigned char* bytes, uint32_t length) {
    // Every route takes the state before its first byte as its seed.
    DescrambleWithSeed(bytes, length, stream->state);
    stream->state = Jumped(LcgJumpOf(length), stream->state);
}
