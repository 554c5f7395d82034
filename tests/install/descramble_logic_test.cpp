// The fast routes of the descrambler against the plain loop: every length
// up to a few hundred bytes at every alignment, and one 64 MB buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "install/descramble.h"

namespace {

const DescrambleRoute FAST_ROUTES[] = {DESCRAMBLE_SCALAR_LANES, DESCRAMBLE_SSE2, DESCRAMBLE_AVX2};
const uint32_t SEEDS[] = {0x5EED4B41u, 0u, 1u, 0xFFFFFFFFu, 0x80000000u};

// Deterministic filler, independent of the routine under test.
std::vector<unsigned char> Noise(size_t size, uint32_t salt) {
    std::vector<unsigned char> bytes(size);
    uint64_t x = 0x9E3779B97F4A7C15ull ^ salt;
    for (size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        bytes[i] = static_cast<unsigned char>(x >> 24);
    }
    return bytes;
}

uint32_t Stepped(uint32_t state, uint64_t steps) {
    for (uint64_t i = 0; i < steps; ++i) state = state * LCG_MULTIPLIER + LCG_INCREMENT;
    return state;
}

}  // namespace

TEST(DescramblerJump, EqualsSteppingOneByOne) {
    const uint64_t steps[] = {0, 1, 2, 3, 7, 8, 9, 16, 31, 32, 33, 63, 64, 65, 1000, 65537, (1u << 24) + 5};
    for (uint64_t k : steps) {
        LcgJump jump = LcgJumpOf(k);
        for (uint32_t seed : SEEDS) {
            EXPECT_EQ(jump.multiplier * seed + jump.increment, Stepped(seed, k)) << "k=" << k << " seed=" << seed;
        }
    }
    // The generator has the full period 2^32: that jump is the identity.
    LcgJump period = LcgJumpOf(uint64_t(1) << 32);
    EXPECT_EQ(period.multiplier, 1u);
    EXPECT_EQ(period.increment, 0u);
}

TEST(DescramblerRoutes, ReferenceAndScalarLanesAlwaysThere) {
    EXPECT_TRUE(DescrambleRouteAvailable(DESCRAMBLE_REFERENCE));
    EXPECT_TRUE(DescrambleRouteAvailable(DESCRAMBLE_SCALAR_LANES));
#if defined(__x86_64__) || defined(_M_X64)
    EXPECT_TRUE(DescrambleRouteAvailable(DESCRAMBLE_SSE2));  // part of every x86-64 processor
#endif
    EXPECT_TRUE(DescrambleRouteAvailable(FastestDescrambleRoute()));
    EXPECT_FALSE(DescrambleRouteAvailable(DESCRAMBLE_ROUTE_COUNT));
    unsigned char byte = 0x55;
    EXPECT_FALSE(DescrambleByRoute(DESCRAMBLE_ROUTE_COUNT, &byte, 1, 1u));
    EXPECT_EQ(byte, 0x55);  // an unknown route touches nothing
    std::printf("[ routes   ] fastest here: %s\n", DescrambleRouteName(FastestDescrambleRoute()));
}

// Each length 0..300 at each of 64 start offsets, between guard bytes that
// must stay as they were.
TEST(DescramblerRoutes, EveryShortLengthAtEveryAlignmentMatchesTheReference) {
    const size_t GUARD = 80, MAX_LENGTH = 300, OFFSETS = 64;
    const std::vector<unsigned char> original = Noise(GUARD + OFFSETS + MAX_LENGTH + GUARD, 7);
    for (DescrambleRoute route : FAST_ROUTES) {
        if (!DescrambleRouteAvailable(route)) {
            std::printf("[ skipped  ] %s: not on this processor\n", DescrambleRouteName(route));
            continue;
        }
        for (uint32_t seed : SEEDS) {
            for (size_t offset = 0; offset < OFFSETS; ++offset) {
                for (uint32_t length = 0; length <= MAX_LENGTH; ++length) {
                    std::vector<unsigned char> expected = original, got = original;
                    DescrambleByRoute(DESCRAMBLE_REFERENCE, expected.data() + GUARD + offset, length, seed);
                    ASSERT_TRUE(DescrambleByRoute(route, got.data() + GUARD + offset, length, seed));
                    ASSERT_EQ(got, expected) << DescrambleRouteName(route) << " length " << length << " offset "
                                             << offset << " seed " << seed;
                }
            }
        }
    }
}

// A buffer longer than the key bytes' own period (2^24: bits 16 to 23 depend
// only on the state's low 24 bits), through every route and the public call.
TEST(DescramblerRoutes, SixtyFourMegabytesMatchTheReference) {
    const uint32_t SIZE = 64u << 20;
    const std::vector<unsigned char> original = Noise(SIZE, 11);
    std::vector<unsigned char> expected = original;
    DescrambleByRoute(DESCRAMBLE_REFERENCE, expected.data(), SIZE, PACKAGE_SEED);
    ASSERT_NE(expected, original);
    for (DescrambleRoute route : FAST_ROUTES) {
        if (!DescrambleRouteAvailable(route)) continue;
        std::vector<unsigned char> got = original;
        ASSERT_TRUE(DescrambleByRoute(route, got.data(), SIZE, PACKAGE_SEED));
        EXPECT_TRUE(got == expected) << DescrambleRouteName(route);
    }
    // The call the setup program makes, at an odd start and length; twice restores.
    std::vector<unsigned char> got(original.begin() + 3, original.end());
    std::vector<unsigned char> want = got;
    const uint32_t length = static_cast<uint32_t>(got.size()) - 5;
    DescrambleByRoute(DESCRAMBLE_REFERENCE, want.data(), length, PACKAGE_SEED);
    DescramblePackage(got.data(), length);
    EXPECT_TRUE(got == want);
    DescramblePackage(got.data(), length);
    EXPECT_TRUE(std::memcmp(got.data(), original.data() + 3, got.size()) == 0);
}

// DescrambleWithSeed changes route at 256 bytes: both sides of the step agree.
TEST(DescramblerRoutes, PublicCallAroundTheRouteThreshold) {
    for (uint32_t length : {0u, 1u, 63u, 64u, 255u, 256u, 257u, 319u, 320u, 4097u}) {
        std::vector<unsigned char> expected = Noise(length, length), got = expected;
        DescrambleByRoute(DESCRAMBLE_REFERENCE, expected.data(), length, 0x12345678u);
        DescrambleWithSeed(got.data(), length, 0x12345678u);
        EXPECT_EQ(got, expected) << "length " << length;
    }
}

// The package is descrambled a piece at a time: pieces of any length, most
// of them neither multiples of 4 nor of 32 (the lanes' widths), and long
// enough to take the fast routes, give the whole-buffer bytes.
TEST(DescramblerStream, PiecesOfAnyLengthGiveTheWholeBuffersBytes) {
    const size_t SIZE = 3 * 65536 + 77;
    const uint32_t pieceSets[][6] = {{1, 3, 5, 31, 33, 63},
                                     {257, 1001, 4099, 97, 2, 65},
                                     {65536 + 13, 300, 7, 40000, 1, 129},
                                     {4096, 32, 64, 4, 8, 256}};
    for (uint32_t seed : SEEDS) {
        std::vector<unsigned char> whole = Noise(SIZE, seed);
        const std::vector<unsigned char> plain = whole;
        DescrambleByRoute(DESCRAMBLE_REFERENCE, whole.data(), static_cast<uint32_t>(SIZE), seed);
        for (const auto& pieces : pieceSets) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", pieces from " << pieces[0]);
            std::vector<unsigned char> bytes = plain;
            DescrambleStream stream = DescrambleStreamWithSeed(seed);
            size_t done = 0;
            for (int i = 0; done < SIZE; i = (i + 1) % 6) {
                uint32_t length = static_cast<uint32_t>(std::min<size_t>(pieces[i], SIZE - done));
                DescrambleNext(&stream, bytes.data() + done, length);
                done += length;
            }
            ASSERT_TRUE(bytes == whole);
        }
    }
}
