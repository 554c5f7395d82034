/*
 * Checks the rules for walking an installation or a data tree during removal, using attribute
 * values and path strings in place of real files. RecordedItemAction decides about an entry named
 * in the record, TreeItemAction about an item met in a tree that goes whole, and ExtendedPath
 * spells the long form of a path. Both deciders remove a link itself and do not follow it, so that
 * nothing outside the tree is deleted.
 */
#include <gtest/gtest.h>

#include <string>

#include "remove/walk_logic.h"

namespace {

const unsigned long FILE_ = 0x20;  // an archive file
const unsigned long READONLY_FILE = FILE_ | WALK_ATTRIBUTE_READONLY;
const unsigned long FOLDER = WALK_ATTRIBUTE_DIRECTORY;
// A directory with a reparse point is a junction or a symbolic link to a folder. It carries the
// directory bit as well, so a test of that bit alone would take it for a real folder.
const unsigned long FOLDER_LINK = WALK_ATTRIBUTE_DIRECTORY | WALK_ATTRIBUTE_REPARSE_POINT;
const unsigned long FILE_LINK = FILE_ | WALK_ATTRIBUTE_REPARSE_POINT;
const unsigned long MISSING = WALK_NO_ATTRIBUTES;

// The rows fix an order of precedence. A missing item needs nothing, even inside a link; next,
// anything inside a link is kept, a link included; then a link is removed as a link; last, an item
// whose kind differs from the record is kept as the user's own.
TEST(RemovalWalk, ARecordedEntryGoesOnlyAsWhatTheInstallationMadeAndNeverThroughALink) {
    struct Case {
        RecordEntryKind kind;
        unsigned long attributes;
        bool insideLink;
        WalkAction action;
    } cases[] = {
        {RECORD_FILE, FILE_, false, WALK_DELETE_FILE},
        {RECORD_FILE, READONLY_FILE, false, WALK_DELETE_FILE},
        {RECORD_FILE, MISSING, false, WALK_NOTHING},
        // The user replaced a file by a folder of their own, or by a link.
        {RECORD_FILE, FOLDER, false, WALK_KEEP},
        {RECORD_FILE, FOLDER_LINK, false, WALK_REMOVE_LINK},
        {RECORD_FILE, FILE_LINK, false, WALK_REMOVE_LINK},
        {RECORD_FOLDER, FOLDER, false, WALK_REMOVE_FOLDER},
        {RECORD_FOLDER, FOLDER_LINK, false, WALK_REMOVE_LINK},
        {RECORD_FOLDER, FILE_, false, WALK_KEEP},
        {RECORD_FOLDER, MISSING, false, WALK_NOTHING},
        // A folder above it is a link now: the path leads out of the installation.
        {RECORD_FILE, FILE_, true, WALK_KEEP},
        {RECORD_FILE, FILE_LINK, true, WALK_KEEP},
        {RECORD_FOLDER, FOLDER, true, WALK_KEEP},
        {RECORD_FILE, MISSING, true, WALK_NOTHING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", attributes " << std::hex << c.attributes
                                        << ", inside a link " << c.insideLink);
        EXPECT_EQ(RecordedItemAction(c.kind, c.attributes, c.insideLink), c.action);
    }
}

TEST(RemovalWalk, AWholeTreeIsEnteredButItsLinksAreRemovedAsLinks) {
    EXPECT_EQ(TreeItemAction(FILE_), WALK_DELETE_FILE);
    EXPECT_EQ(TreeItemAction(READONLY_FILE), WALK_DELETE_FILE);
    // Unlike a recorded folder, which is removed without being entered, a folder of a whole tree
    // is entered so that its contents go too. The read-only bit changes nothing.
    EXPECT_EQ(TreeItemAction(FOLDER), WALK_DESCEND);
    EXPECT_EQ(TreeItemAction(FOLDER | WALK_ATTRIBUTE_READONLY), WALK_DESCEND);
    EXPECT_EQ(TreeItemAction(FOLDER_LINK), WALK_REMOVE_LINK);
    EXPECT_EQ(TreeItemAction(FILE_LINK), WALK_REMOVE_LINK);
    EXPECT_EQ(TreeItemAction(MISSING), WALK_NOTHING);
    EXPECT_TRUE(IsPlainFolder(FOLDER));
    for (unsigned long a : {FOLDER_LINK, FILE_, FILE_LINK, MISSING}) EXPECT_FALSE(IsPlainFolder(a)) << a;
}

// Gives a refusal as a text that no accepted path can equal, so one table column can hold both
// kinds of result. A refusal must also leave the buffer empty.
std::wstring Extended(const wchar_t* folder, const wchar_t* relative) {
    wchar_t out[WALK_PATH_CAPACITY];
    if (!ExtendedPath(folder, relative, out, WALK_PATH_CAPACITY)) {
        EXPECT_STREQ(out, L"");
        return L"(refused)";
    }
    return out;
}

// The long form takes every name literally: it must be spelled exactly
// as the system would resolve the path, or refused.
TEST(RemovalWalk, LongFormSpellsDriveAndSharePathsAndRefusesWhatItWouldMisread) {
    // Slashes become backslashes, and doubled or trailing separators are dropped, except the one
    // that makes a drive root: c:/Apps//KAVRO/ becomes \\?\c:\Apps\KAVRO. A null relative part
    // means the same as an empty one, and a prefix already present is not added twice. Refused are
    // dot parts and paths that depend on a current folder or drive, such as C:Apps.
    struct Case {
        const wchar_t* folder;
        const wchar_t* relative;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\Program Files\\KAVRO", L"bin\\kavro-helper.exe",
         L"\\\\?\\C:\\Program Files\\KAVRO\\bin\\kavro-helper.exe"},
        {L"C:\\Program Files\\KAVRO\\", nullptr, L"\\\\?\\C:\\Program Files\\KAVRO"},
        {L"c:/Apps//KAVRO/", L"", L"\\\\?\\c:\\Apps\\KAVRO"},
        {L"C:\\", L"x", L"\\\\?\\C:\\x"},
        {L"C:\\", nullptr, L"\\\\?\\C:\\"},
        {L"\\\\server\\share\\KAVRO", L"a", L"\\\\?\\UNC\\server\\share\\KAVRO\\a"},
        {L"\\\\?\\C:\\Apps\\KAVRO", L"a", L"\\\\?\\C:\\Apps\\KAVRO\\a"},
        {L"\\\\?\\UNC\\server\\share", L"a", L"\\\\?\\UNC\\server\\share\\a"},
        {L"C:\\Apps\\KAVRO", L"*", L"\\\\?\\C:\\Apps\\KAVRO\\*"},
        {L"C:\\Apps\\..\\Windows", L"a", L"(refused)"},
        {L"C:\\Apps\\KAVRO", L"..\\x", L"(refused)"},
        {L"C:\\Apps\\.\\KAVRO", nullptr, L"(refused)"},
        {L"Apps\\KAVRO", nullptr, L"(refused)"},
        {L"\\Apps\\KAVRO", nullptr, L"(refused)"},
        {L"C:Apps", nullptr, L"(refused)"},
        {L"", nullptr, L"(refused)"},
        {nullptr, nullptr, L"(refused)"},
    };
    for (const Case& c : cases) {
        // One row passes a null folder, and a std::wstring must not be built from null, so the
        // trace shows a substitute. The call below still gets the null.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder ? c.folder : L"(null)")));
        EXPECT_EQ(Extended(c.folder, c.relative), c.expected);
    }
}

TEST(RemovalWalk, LongFormReachesPastTheOldLimitButNotPastItsOwn) {
    // Grows from 13 characters in steps of 7 to exactly 1000, far beyond MAX_PATH.
    std::wstring deep = L"C:\\Apps\\KAVRO";
    while (deep.size() < 1000) deep += L"\\folder";
    EXPECT_EQ(Extended(deep.c_str(), L"x.txt"), L"\\\\?\\" + deep + L"\\x.txt");
    // The result would need 19 characters and the terminator. It is refused outright, not cut
    // short, because a truncated path could name a different item.
    wchar_t small[16];
    EXPECT_FALSE(ExtendedPath(L"C:\\Apps\\KAVRO", L"x", small, 16));
    EXPECT_STREQ(small, L"");
    EXPECT_TRUE(ExtendedPath(L"C:\\a", L"b", small, 11));  // \\?\C:\a\b and the terminator
}

}  // namespace
