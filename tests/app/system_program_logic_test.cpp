#include <gtest/gtest.h>

#include <string>

#include "app/system_program.h"

namespace {

// The program the wizard starts the product through is the Windows folder's
// own: a bare name would be looked for in the current folder and the Path
// first, both of which a standard user may control.
TEST(SystemProgramPath, TheWindowsFoldersProgramByItsFullPathOnly) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* path;  // nullptr: none
    } cases[] = {
        {L"C:\\Windows", L"C:\\Windows\\explorer.exe"},
        {L"C:\\Windows\\", L"C:\\Windows\\explorer.exe"},
        {L"d:\\WINNT", L"d:\\WINNT\\explorer.exe"},
        {L"C:\\", L"C:\\explorer.exe"},
        // Nothing that a search or the current folder would complete.
        {L"", nullptr},
        {L"Windows", nullptr},
        {L"C:Windows", nullptr},
        {L"\\Windows", nullptr},
        {L"\\\\server\\share\\Windows", nullptr},
        {L"1:\\Windows", nullptr},
    };
    for (const Case& c : cases) {
        wchar_t out[64] = L"stale";
        EXPECT_EQ(SystemProgramPath(c.folder, L"explorer.exe", out), c.path != nullptr)
            << testing::PrintToString(std::wstring(c.folder));
        EXPECT_EQ(std::wstring(out), c.path ? c.path : L"") << testing::PrintToString(std::wstring(c.folder));
    }
    wchar_t tooSmall[sizeof "C:\\Windows\\explorer.exe" - 1] = L"stale";
    EXPECT_FALSE(SystemProgramPath(L"C:\\Windows", L"explorer.exe", tooSmall));
    EXPECT_STREQ(tooSmall, L"");
}

}  // namespace
