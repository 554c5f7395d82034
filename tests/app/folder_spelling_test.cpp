#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/folder_spelling.h"
#include "tests/support/scratch.h"

namespace {

std::string Narrow(const wchar_t* s) {
    std::string out;
    for (; *s; ++s) out += (*s < 128) ? static_cast<char>(*s) : '?';
    return out;
}

// The long spelling never takes a folder from a current folder: with one
// set (a scratch folder named long, as Downloads is), a path that does not
// name its own drive or share gives nothing. One that does is spelled full
// and long, whatever the current folder.
TEST(LongFullSpelling, OnlyAPathThatNamesItsRootAndNeverTheCurrentFolder) {
    ScratchFolder dir(L"kavro-spelling");
    const std::wstring current = dir.Child(L"A long current folder");
    ASSERT_TRUE(CreateDirectoryW(current.c_str(), nullptr));
    wchar_t shortCurrent[MAX_PATH];
    DWORD n = GetShortPathNameW(current.c_str(), shortCurrent, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    ASSERT_NE(std::wstring(shortCurrent), current) << "no short name to spell long";
    wchar_t saved[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, saved), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));

    for (const wchar_t* path : {L"C:", L"c:", L"C:KAVRO", L"C:..", L"\\", L"\\KAVRO", L"KAVRO", L".", L"..\\KAVRO", L"",
                                L"\\\\?\\C:KAVRO", L"\\??\\C:\\KAVRO", L"\\\\server"}) {
        wchar_t out[PATH_CAPACITY] = L"x";
        EXPECT_FALSE(LongFullSpelling(path, out)) << Narrow(path) << " gave " << Narrow(out);
        EXPECT_STREQ(out, L"") << Narrow(path);
    }
    wchar_t none[PATH_CAPACITY];
    EXPECT_FALSE(LongFullSpelling(nullptr, none));
    struct Case {
        std::wstring path, spelled;
    } cases[] = {
        {L"C:\\", L"C:\\"},
        {L"C:\\Apps\\..", L"C:\\"},
        {std::wstring(shortCurrent) + L"\\KAVRO", current + L"\\KAVRO"},
        {std::wstring(shortCurrent) + L"/x/../KAVRO", current + L"\\KAVRO"},
    };
    for (const Case& c : cases) {
        wchar_t out[PATH_CAPACITY];
        EXPECT_TRUE(LongFullSpelling(c.path.c_str(), out)) << Narrow(c.path.c_str());
        EXPECT_EQ(std::wstring(out), c.spelled) << Narrow(c.path.c_str());
    }
    SetCurrentDirectoryW(saved);
}

}  // namespace
