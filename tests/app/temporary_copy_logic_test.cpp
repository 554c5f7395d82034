#include <gtest/gtest.h>

#include <string>

#include "app/private_folder_logic.h"
#include "app/temporary_copy.h"

namespace {

TEST(TemporaryCopyPath, JoinsItsFolderAndTheNameWithOneSeparator) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* path;  // nullptr: no path
    } cases[] = {
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\", L"C:\\Users\\ann\\AppData\\Local\\Temp\\KavroSetup.exe"},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp", L"C:\\Users\\ann\\AppData\\Local\\Temp\\KavroSetup.exe"},
        {L"D:/tmp/", L"D:/tmp/KavroSetup.exe"},
        {L"", nullptr},
        {L"\\", nullptr},
    };
    for (const Case& c : cases) {
        wchar_t out[64] = L"stale";
        bool ok = TemporaryCopyPath(c.folder, out);
        EXPECT_EQ(ok, c.path != nullptr) << testing::PrintToString(std::wstring(c.folder));
        EXPECT_EQ(std::wstring(out), c.path ? c.path : L"") << testing::PrintToString(std::wstring(c.folder));
    }
}

TEST(TemporaryCopyPath, APathThatDoesNotFitIsNone) {
    // sizeof of the narrow literal counts its 19 characters and the terminator, so this array has
    // 20 wide elements, an exact fit.
    wchar_t exact[sizeof "C:\\T\\KavroSetup.exe"];
    EXPECT_TRUE(TemporaryCopyPath(L"C:\\T\\", exact));
    // With 19 elements the characters fit but the terminator does not, which must count as not
    // fitting.
    wchar_t tooSmall[sizeof "C:\\T\\KavroSetup.exe" - 1] = L"stale";
    EXPECT_FALSE(TemporaryCopyPath(L"C:\\T\\", tooSmall));
    EXPECT_STREQ(tooSmall, L"");
}

// The names CreatePrivateFolder gives, and nothing else that a user or
// another program may have put into the temporary folder.
TEST(IsPrivateFolderName, TheNamesPrivateFoldersAreMadeWith) {
    wchar_t made[80];
    ASSERT_TRUE(PrivateFolderPath(L"C:\\T", 0x1f2u, 0x0123456789abcdefull, made));
    EXPECT_TRUE(IsPrivateFolderName(made + 5)) << testing::PrintToString(std::wstring(made));
    ASSERT_TRUE(PrivateFolderPath(L"C:\\T", 0xffffffffu, ~0ull, made));
    EXPECT_TRUE(IsPrivateFolderName(made + 5)) << testing::PrintToString(std::wstring(made));
    struct Case {
        const wchar_t* name;
        bool matches;
    } cases[] = {
        {L"kavro-000001f2-0123456789abcdef", true},
        {L"KAVRO-000001F2-0123456789ABCDEF", true},
        {L"kavro-000001f2-0123456789abcde", false},
        {L"kavro-000001f2-0123456789abcdef0", false},
        {L"kavro-000001f2_0123456789abcdef", false},
        {L"kavro-000001fg-0123456789abcdef", false},
        {L"kavro-00001f2-00123456789abcdef", false},
        {L"kavro-000001f2-0123456789abcdef.exe", false},
        {L"KavroSetup.exe", false},
        {L"kavro-", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPrivateFolderName(c.name), c.matches) << testing::PrintToString(std::wstring(c.name));
}

TEST(IsTemporaryCopyPath, OnlyTheCopysNameDirectlyInAPrivateFolderOfTheTemporaryFolder) {
    const wchar_t* temp = L"C:\\Users\\ann\\AppData\\Local\\Temp\\";
    struct Case {
        const wchar_t* path;
        bool copy;
    } cases[] = {
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\kavro-000001f2-0123456789abcdef\\KavroSetup.exe", true},
        {L"c:\\users\\ANN\\appdata\\local\\temp\\KAVRO-000001F2-0123456789ABCDEF\\kavrosetup.EXE", true},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp/kavro-000001f2-0123456789abcdef/KavroSetup.exe", true},
        // Where the copy lay before it had a folder of its own, which any
        // program of the user could replace.
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\KavroSetup.exe", false},
        // The installation's own programs, a download, a copy elsewhere.
        {L"C:\\Program Files\\KAVRO\\uninstall.exe", false},
        {L"C:\\Users\\ann\\Downloads\\KavroSetup.exe", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\sub\\KavroSetup.exe", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\kavro-000001f2-0123456789abcdef\\sub\\KavroSetup.exe", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp2\\kavro-000001f2-0123456789abcdef\\KavroSetup.exe", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\x\\kavro-000001f2-0123456789abcdef\\KavroSetup.exe", false},
        // Names that only begin or end like the copy's or its folder's.
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\kavro-000001f2-0123456789abcdef\\KavroSetup.exe.old", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\kavro-000001f2-0123456789abcdef\\OldKavroSetup.exe", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\kavro-000001f2-0123456789abcdefX\\KavroSetup.exe", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\kavro-000001f2-0123456789abcdef\\", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\kavro-000001f2-0123456789abcdef", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTemporaryCopyPath(c.path, temp), c.copy) << testing::PrintToString(std::wstring(c.path));
        // The folder's trailing separator changes nothing.
        EXPECT_EQ(IsTemporaryCopyPath(c.path, L"C:\\Users\\ann\\AppData\\Local\\Temp"), c.copy)
            << testing::PrintToString(std::wstring(c.path));
    }
    // No temporary folder: nothing is the copy.
    EXPECT_FALSE(IsTemporaryCopyPath(L"\\kavro-000001f2-0123456789abcdef\\KavroSetup.exe", L""));
}

TEST(DeletesFoundCopy, OnlyAFreePlainFileThatIsNotThisProgram) {
    struct Case {
        bool selfIsCopy;
        FoundCopy found;
        bool held;
        bool deletes;
    } cases[] = {
        {false, FOUND_FILE, false, true},  // alone in its folder, left by an earlier run
        {false, FOUND_FILE, true, false},  // another setup runs from it
        {true, FOUND_FILE, false, false},  // this program's own file
        {true, FOUND_FILE, true, false},    {false, FOUND_NOTHING, false, false}, {false, FOUND_NOTHING, true, false},
        {false, FOUND_OTHER, false, false},  // a folder or a link of its name, or more than the copy
        {true, FOUND_OTHER, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeletesFoundCopy(c.selfIsCopy, c.found, c.held), c.deletes)
            << c.selfIsCopy << " " << c.found << " " << c.held;
}

}  // namespace
