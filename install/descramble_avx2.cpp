// The AVX2 route of the descrambler. This file alone is compiled for AVX2
// (install/pure.cmake), and descramble.cpp calls it only after checking the
// processor, so nothing here runs on a processor without it.
#include "install/descramble.h"

#ifdef KAVRO_DESCRAMBLE_AVX2
#include <immintrin.h>

// 64 bytes a step: two groups of four vectors of eight lanes. Lane j of
// vector i in group g holds the state of byte 32g + 4i + j for j < 4 and of
// byte 32g + 16 + 4i + (j - 4) for the upper four, so that one byte shuffle
// per vector, picking bits 16 to 23 of each lane within each 128-bit half,
// and three ORs give 32 key bytes in order.
uint32_t DescrambleAvx2Blocks(unsigned char* bytes, uint32_t length, uint32_t seed) {
    uint32_t blocks = length / 64;
    if (blocks == 0) return 0;

    uint32_t first[64];
    uint32_t state = seed;
    for (int j = 0; j < 64; ++j) {
        state = state * LCG_MULTIPLIER + LCG_INCREMENT;
        first[j] = state;
    }
    __m256i s[8];
    for (int g = 0; g < 2; ++g) {
        for (int i = 0; i < 4; ++i) {
            const uint32_t* low = first + 32 * g + 4 * i;
            const uint32_t* high = low + 16;
            s[4 * g + i] = _mm256_setr_epi32(
                static_cast<int>(low[0]), static_cast<int>(low[1]), static_cast<int>(low[2]),
                static_cast<int>(low[3]), static_cast<int>(high[0]), static_cast<int>(high[1]),
                static_cast<int>(high[2]), static_cast<int>(high[3]));
        }
    }
    // Byte 2 of dword k of each half goes to byte 4i + k of that half; -1 clears.
    __m256i pick[4];
    for (int i = 0; i < 4; ++i) {
        char m[16];
        for (int b = 0; b < 16; ++b) m[b] = -1;
        for (int k = 0; k < 4; ++k) m[4 * i + k] = static_cast<char>(4 * k + 2);
        __m128i half = _mm_setr_epi8(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11],
                                     m[12], m[13], m[14], m[15]);
        pick[i] = _mm256_broadcastsi128_si256(half);
    }
    const LcgJump step = LcgJumpOf(64);
    const __m256i multiplier = _mm256_set1_epi32(static_cast<int>(step.multiplier));
    const __m256i increment = _mm256_set1_epi32(static_cast<int>(step.increment));

    unsigned char* at = bytes;
    for (uint32_t n = 0; n < blocks; ++n, at += 64) {
        for (int g = 0; g < 2; ++g) {
            __m256i key = _mm256_or_si256(
                _mm256_or_si256(_mm256_shuffle_epi8(s[4 * g], pick[0]), _mm256_shuffle_epi8(s[4 * g + 1], pick[1])),
                _mm256_or_si256(_mm256_shuffle_epi8(s[4 * g + 2], pick[2]),
                                _mm256_shuffle_epi8(s[4 * g + 3], pick[3])));
            __m256i* where = reinterpret_cast<__m256i*>(at + 32 * g);
            _mm256_storeu_si256(where, _mm256_xor_si256(_mm256_loadu_si256(where), key));
        }
        for (int i = 0; i < 8; ++i) s[i] = _mm256_add_epi32(_mm256_mullo_epi32(s[i], multiplier), increment);
    }
    // No AVX-to-SSE transition penalty for the code that follows.
    _mm256_zeroupper();
    return blocks * 64;
}

#else
// Built without AVX2 code generation (the build's host scrambler):
// descramble.cpp then never takes this route.
uint32_t DescrambleAvx2Blocks(unsigned char*, uint32_t, uint32_t) { return 0; }
#endif
