/*
 * Checks that DecimalText writes an unsigned number in full, or reports failure and leaves an
 * empty string when the digits and terminator exceed the capacity.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/text.h"

namespace {

TEST(DecimalText, WritesEveryDigitOrNothingWhenItDoesNotFit) {
    struct Case {
        unsigned value;
        size_t capacity;
        bool fits;
        const wchar_t* text;
    } cases[] = {
        {0, 2, true, L"0"},
        {7, 2, true, L"7"},
        {40, 3, true, L"40"},
        {1000, 5, true, L"1000"},
        {4294967295u, 11, true, L"4294967295"},
        // The terminator needs its place too.
        {40, 2, false, L""},
        {0, 1, false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " into " + std::to_string(c.capacity));
        // Larger than any capacity passed, and prefilled so that a failed call must clear it.
        wchar_t out[16] = L"junk";
        EXPECT_EQ(DecimalText(c.value, out, c.capacity), c.fits);
        EXPECT_STREQ(out, c.text);
    }
}

}  // namespace
