#include <gtest/gtest.h>

#include <vector>

#include "app/image_headers.h"

namespace {

// Headers of a small image: the DOS header naming NT headers at 0x80, the
// signature, a file header and an optional header of the given magic.
std::vector<unsigned char> Headers(unsigned magic) {
    std::vector<unsigned char> bytes(0x200, 0);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3C] = 0x80;
    bytes[0x3D] = bytes[0x3E] = bytes[0x3F] = 0;
    bytes[0x80] = 'P';
    bytes[0x81] = 'E';
    bytes[0x82] = bytes[0x83] = 0;
    bytes[0x98] = static_cast<unsigned char>(magic);
    bytes[0x99] = static_cast<unsigned char>(magic >> 8);
    return bytes;
}

const size_t OPTIONAL_AT = 0x98;

TEST(SameImageHeaders, EqualHeadersMatchAndTheLoadersImageBaseIsPassedOver) {
    struct Case {
        unsigned magic;
        size_t baseAt, baseSize;
    } cases[] = {{0x20B, OPTIONAL_AT + 24, 8}, {0x10B, OPTIONAL_AT + 28, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magic);
        std::vector<unsigned char> file = Headers(c.magic), loaded = file;
        EXPECT_TRUE(SameImageHeaders(file.data(), loaded.data(), file.size()));
        // The image placed elsewhere: its base rewritten in memory.
        for (size_t i = 0; i < c.baseSize; ++i) loaded[c.baseAt + i] ^= 0x5A;
        EXPECT_TRUE(SameImageHeaders(file.data(), loaded.data(), file.size()));
        // Any other byte differs: another program (its entry point, its
        // time stamp, a section) or a file cut short.
        for (size_t at :
             {size_t{0x02}, size_t{0x84}, OPTIONAL_AT + 16, c.baseAt - 1, c.baseAt + c.baseSize, file.size() - 1}) {
            std::vector<unsigned char> other = loaded;
            other[at] ^= 1;
            EXPECT_FALSE(SameImageHeaders(file.data(), other.data(), file.size())) << "a change at " << at;
        }
    }
}

TEST(SameImageHeaders, WhatIsNoImageNeverMatches) {
    std::vector<unsigned char> good = Headers(0x20B);
    struct Case {
        const char* what;
        size_t at;
        unsigned char value;
    } cases[] = {
        {"no MZ", 0, 'X'},
        {"NT headers beyond the size", 0x3D, 0x02},
        {"no PE signature", 0x81, 'X'},
        {"an unknown optional header", OPTIONAL_AT, 0x0C},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(SameImageHeaders(bad.data(), bad.data(), bad.size())) << c.what;
    }
    // Too short for the NT headers it names.
    EXPECT_FALSE(SameImageHeaders(good.data(), good.data(), 0x80 + 4 + 20 + 16));
    EXPECT_FALSE(SameImageHeaders(good.data(), good.data(), 0x3C));
    EXPECT_TRUE(SameImageHeaders(good.data(), good.data(), 0x80 + 4 + 20 + 32));
}

}  // namespace
