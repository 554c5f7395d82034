/*
 * Runs AppendProductFolder on a writable copy of each path and checks the resulting text and, at
 * the length limit, the returned answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "wizard/folder_name.h"

namespace {

std::wstring Picked(const std::wstring& path, size_t capacity = 260, bool* ok = nullptr) {
    wchar_t buffer[600] = {};
    for (size_t i = 0; i < path.size(); ++i) buffer[i] = path[i];
    bool fits = AppendProductFolder(buffer, capacity);
    if (ok) *ok = fits;
    return buffer;
}

// The last component is compared whole and without regard to case, so MyKAVRO still gets the
// folder. After a trailing backslash that component is empty, so the name is added even to a path
// ending in KAVRO\.
TEST(PickedFolder, GetsTheProductFolderUnlessItEndsInIt) {
    EXPECT_EQ(Picked(L"D:\\"), L"D:\\KAVRO");
    EXPECT_EQ(Picked(L"C:\\Apps"), L"C:\\Apps\\KAVRO");
    EXPECT_EQ(Picked(L"C:\\Apps\\kavro"), L"C:\\Apps\\kavro");
    EXPECT_EQ(Picked(L"C:\\Apps\\KAVRO"), L"C:\\Apps\\KAVRO");
    EXPECT_EQ(Picked(L"C:\\MyKAVRO"), L"C:\\MyKAVRO\\KAVRO");
    EXPECT_EQ(Picked(L"C:\\Apps\\KAVRO\\"), L"C:\\Apps\\KAVRO\\KAVRO");
}

TEST(PickedFolder, TooLongIsLeftUnchangedAndRefused) {
    bool ok = true;
    // The capacity of 260 includes the terminator, so 256 + 6 = 262 is refused while 259 just
    // fits.
    std::wstring base = L"C:\\" + std::wstring(253, L'a');  // 256 characters
    EXPECT_EQ(Picked(base, 260, &ok), base);
    EXPECT_FALSE(ok);
    std::wstring fits = L"C:\\" + std::wstring(250, L'a');  // 253 + 6 = 259
    EXPECT_EQ(Picked(fits, 260, &ok), fits + L"\\KAVRO");
    EXPECT_TRUE(ok);
    std::wstring slash = L"C:\\" + std::wstring(250, L'a') + L"\\";  // 254 + 5 = 259
    EXPECT_EQ(Picked(slash, 260, &ok), slash + L"KAVRO");
    EXPECT_TRUE(ok);
}

}  // namespace
