/*
 * Checks the path logic for the setup's copy in the temporary folder: building its path,
 * recognising it, and deciding whether a found copy is deleted. The functions are given plain
 * strings and flags, so the tables describe folders and files that need not exist. A path that
 * cannot be built must give false and an empty buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/temporary_copy.h"

namespace {

// A separator is added only if the folder lacks one, and a final '/' counts as one. An empty
// folder or a lone separator yields no path.
TEST(TemporaryCopyPath, JoinsTheFolderAndTheNameWithOneSeparator) {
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
        // Filled beforehand, so that a refusal that leaves the buffer untouched fails the
        // comparison with the empty string.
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

// The comparison ignores case and takes '/' for '\', but the folder must match whole: Temp2 and a
// subfolder of Temp are both rejected.
TEST(IsTemporaryCopyPath, OnlyTheCopysNameDirectlyInTheTemporaryFolder) {
    const wchar_t* temp = L"C:\\Users\\ann\\AppData\\Local\\Temp\\";
    struct Case {
        const wchar_t* path;
        bool copy;
    } cases[] = {
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\KavroSetup.exe", true},
        {L"c:\\users\\ANN\\appdata\\local\\temp\\kavrosetup.EXE", true},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp/KavroSetup.exe", true},
        // The installation's own programs, a download, a copy elsewhere.
        {L"C:\\Program Files\\KAVRO\\uninstall.exe", false},
        {L"C:\\Users\\ann\\Downloads\\KavroSetup.exe", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\sub\\KavroSetup.exe", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp2\\KavroSetup.exe", false},
        {L"C:\\Users\\ann\\AppData\\Local\\KavroSetup.exe", false},
        // Names that only begin or end like the copy's.
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\KavroSetup.exe.old", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\OldKavroSetup.exe", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp\\KavroSetup", false},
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
    EXPECT_FALSE(IsTemporaryCopyPath(L"\\KavroSetup.exe", L""));
}

// Of the listed combinations only one deletes: a plain file, not held, while this program is not
// itself the copy. Any one of the other conditions is enough to keep it.
TEST(DeletesFoundCopy, OnlyAFreePlainFileThatIsNotThisProgram) {
    struct Case {
        bool selfIsCopy;
        FoundCopy found;
        bool held;
        bool deletes;
    } cases[] = {
        {false, FOUND_FILE, false, true},  // left by an earlier run
        {false, FOUND_FILE, true, false},  // another setup runs from it
        {true, FOUND_FILE, false, false},  // this program's own file
        {true, FOUND_FILE, true, false},    {false, FOUND_NOTHING, false, false},
        {false, FOUND_OTHER, false, false},  // a folder or a link: not a copy
        {true, FOUND_OTHER, false, false},
    };
    // The three inputs are printed on failure, since the rows carry no name.
    for (const Case& c : cases)
        EXPECT_EQ(DeletesFoundCopy(c.selfIsCopy, c.found, c.held), c.deletes)
            << c.selfIsCopy << " " << c.found << " " << c.held;
}

}  // namespace
