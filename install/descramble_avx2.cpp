// The AVX2 route of the descrambler. This file alone is compiled for AVX2
// (install/pure.cmake), and descramble.cpp calls it only after checking the
// processor, so nothing here runs on a processor without it.
#include "install/descramble.h"

#ifdef KAVRO_DESCRAMBLE_AVX2
#include <immintrin.h>

static __m256i NextStates(__m256i states, __m256i multiplier, __m256i increment) {
    return _mm256_add_epi32(_mm256_mullo_epi32(states, multiplier), increment);
}

// Byte 2 of dword k of each 128-bit half goes to byte 4i + k of that half;
// the other bytes are cleared.
static __m256i PickMask(int i) {
    char m[16];
    for (int b = 0; b < 16; ++b) m[b] = -1;
    for (int k = 0; k < 4; ++k) m[4 * i + k] = static_cast<char>(4 * k + 2);
    return _mm256_broadcastsi128_si256(_mm_setr_epi8(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10],
                                                     m[11], m[12], m[13], m[14], m[15]));
}

// 32 key bytes from four vectors of states, XORed into the bytes at `at`.
static void XorKeys(unsigned char* at, __m256i s0, __m256i s1, __m256i s2, __m256i s3, __m256i p0, __m256i p1,
                    __m256i p2, __m256i p3) {
    __m256i key = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(s0, p0), _mm256_shuffle_epi8(s1, p1)),
                                  _mm256_or_si256(_mm256_shuffle_epi8(s2, p2), _mm256_shuffle_epi8(s3, p3)));
    __m256i* where = reinterpret_cast<__m256i*>(at);
    _mm256_storeu_si256(where, _mm256_xor_si256(_mm256_loadu_si256(where), key));
}

// Lane j of the vector for bytes `low` (j < 4), then of bytes `low + 16`.
static __m256i Lanes(const uint32_t* low) {
    const uint32_t* high = low + 16;
    return _mm256_setr_epi32(static_cast<int>(low[0]), static_cast<int>(low[1]), static_cast<int>(low[2]),
                             static_cast<int>(low[3]), static_cast<int>(high[0]), static_cast<int>(high[1]),
                             static_cast<int>(high[2]), static_cast<int>(high[3]));
}

// 64 bytes a step: two groups of four vectors of eight lanes. Lane j of
// vector i in group g holds the state of byte 32g + 4i + j for j < 4 and of
// byte 32g + 16 + 4i + (j - 4) for the upper four, so that one byte shuffle
// per vector, picking bits 16 to 23 of each lane within each 128-bit half,
// and three ORs give 32 key bytes in order. Eight named vectors, so that
// they stay in registers: eight independent chains of multiplications.
uint32_t DescrambleAvx2Blocks(unsigned char* bytes, uint32_t length, uint32_t seed) {
    uint32_t blocks = length / 64;
    if (blocks == 0) return 0;

    uint32_t first[64];
    uint32_t state = seed;
    for (int j = 0; j < 64; ++j) {
        state = state * LCG_MULTIPLIER + LCG_INCREMENT;
        first[j] = state;
    }
    __m256i s0 = Lanes(first), s1 = Lanes(first + 4), s2 = Lanes(first + 8), s3 = Lanes(first + 12);
    __m256i s4 = Lanes(first + 32), s5 = Lanes(first + 36), s6 = Lanes(first + 40), s7 = Lanes(first + 44);
    const __m256i p0 = PickMask(0), p1 = PickMask(1), p2 = PickMask(2), p3 = PickMask(3);
    const LcgJump step = LcgJumpOf(64);
    const __m256i m = _mm256_set1_epi32(static_cast<int>(step.multiplier));
    const __m256i c = _mm256_set1_epi32(static_cast<int>(step.increment));

    unsigned char* at = bytes;
    for (uint32_t n = 0; n < blocks; ++n, at += 64) {
        XorKeys(at, s0, s1, s2, s3, p0, p1, p2, p3);
        XorKeys(at + 32, s4, s5, s6, s7, p0, p1, p2, p3);
        s0 = NextStates(s0, m, c);
        s1 = NextStates(s1, m, c);
        s2 = NextStates(s2, m, c);
        s3 = NextStates(s3, m, c);
        s4 = NextStates(s4, m, c);
        s5 = NextStates(s5, m, c);
        s6 = NextStates(s6, m, c);
        s7 = NextStates(s7, m, c);
    }
    // No AVX-to-SSE transition penalty for the code that follows.
    _mm256_zeroupper();
    return blocks * 64;
}

#else
// Built without AVX2 code generation (the build's host scrambler):
// descramble.cpp then never takes this route.
uint32_t DescrambleAvx2Blocks(unsigned char*, uint32_t, uint32_t) {
    return 0;
}
#endif
