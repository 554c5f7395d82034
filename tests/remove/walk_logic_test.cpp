/*
 * Checks the pure decisions behind a removal walk: what to do with an entry, given its attributes,
 * its ID and its path, without touching a disk. The attribute masks and item IDs are made up in
 * the tests, so links, swapped entries and file systems without IDs need no real files. One group
 * of tests covers choosing an action and confirming it against the opened item, the other covers
 * taking paths apart and spelling them in the long form. Small helpers turn the out-parameters of
 * the path functions into one string or list, with a marker in parentheses for a refusal, so that
 * a row of a table can state the whole outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "remove/walk_logic.h"

namespace {

const unsigned long FILE_ = 0x20;  // an archive file
const unsigned long READONLY_FILE = FILE_ | WALK_ATTRIBUTE_READONLY;
const unsigned long FOLDER = WALK_ATTRIBUTE_DIRECTORY;
// A link to a folder carries the directory bit as well, so code that tested that bit alone would
// take it for a folder and walk into its target. The reparse bit has to be looked at first.
const unsigned long FOLDER_LINK = WALK_ATTRIBUTE_DIRECTORY | WALK_ATTRIBUTE_REPARSE_POINT;
const unsigned long FILE_LINK = FILE_ | WALK_ATTRIBUTE_REPARSE_POINT;
const unsigned long MISSING = WALK_NO_ATTRIBUTES;

// The rows fix an order of precedence. A missing entry gives WALK_NOTHING even inside a link;
// after that, being inside a link keeps the entry, even one that is itself a link; only then do
// link and kind count. A recorded file found as a link is removed as a link, whereas a plain
// folder in its place is kept.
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
        // The rows share one assertion, so the trace is what tells which of them failed. The
        // attributes are printed in hex because they are bit masks.
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", attributes " << std::hex << c.attributes
                                        << ", inside a link " << c.insideLink);
        EXPECT_EQ(RecordedItemAction(c.kind, c.attributes, c.insideLink), c.action);
    }
}

// No record is consulted here, so the attributes alone decide. A plain folder is answered with
// WALK_DESCEND, not WALK_REMOVE_FOLDER as for a recorded one, and the read-only bit changes
// neither answer.
TEST(RemovalWalk, AWholeTreeIsEnteredButItsLinksAreRemovedAsLinks) {
    EXPECT_EQ(TreeItemAction(FILE_), WALK_DELETE_FILE);
    EXPECT_EQ(TreeItemAction(READONLY_FILE), WALK_DELETE_FILE);
    EXPECT_EQ(TreeItemAction(FOLDER), WALK_DESCEND);
    EXPECT_EQ(TreeItemAction(FOLDER | WALK_ATTRIBUTE_READONLY), WALK_DESCEND);
    EXPECT_EQ(TreeItemAction(FOLDER_LINK), WALK_REMOVE_LINK);
    EXPECT_EQ(TreeItemAction(FILE_LINK), WALK_REMOVE_LINK);
    EXPECT_EQ(TreeItemAction(MISSING), WALK_NOTHING);
    EXPECT_TRUE(IsPlainFolder(FOLDER));
    for (unsigned long a : {FOLDER_LINK, FILE_, FILE_LINK, MISSING}) EXPECT_FALSE(IsPlainFolder(a)) << a;
}

// What a handle reports is acted on only when it is the item the listing
// showed: a name swapped for another item in between, or a link the system
// followed (its target is a plain folder), is left alone.
TEST(RemovalWalk, AnOpenedItemIsActedOnOnlyWhenItIsTheOneListed) {
    // Each item is an attribute mask followed by an ID. The IDs 7, 8 and 9 are arbitrary; what
    // matters is which items below share one.
    const WalkItem file{FILE_, 7}, folder{FOLDER, 8}, link{FOLDER_LINK, 9};
    // Zero and all ones both stand for "no ID", so neither may be compared as if it were a real
    // one.
    const WalkItem noId{FILE_, 0}, noIdAllOnes{FILE_, ~0ull};
    const WalkItem readOnly{READONLY_FILE, 7}, otherFile{FILE_, 70}, otherFolder{FOLDER, 80}, followed{FOLDER, 9};
    // These two and the unknown item repeat the ID of the item they are set against, so a
    // comparison of IDs alone would accept them. The attributes have to give them away.
    const WalkItem linkInFoldersPlace{FOLDER_LINK, 8}, folderInFilesPlace{FOLDER, 7}, unknown{MISSING, 7};
    const WalkItem folderWithoutId{FOLDER, 0};
    struct Case {
        const char* what;
        WalkAction planned;
        WalkItem listed;
        // Null when the item could not be opened. A planned deletion or descent then turns into
        // WALK_KEEP.
        const WalkItem* opened;
        WalkAction action;
    } cases[] = {
        {"the file listed", WALK_DELETE_FILE, file, &file, WALK_DELETE_FILE},
        {"read-only now: the same file", WALK_DELETE_FILE, file, &readOnly, WALK_DELETE_FILE},
        {"the folder listed", WALK_DESCEND, folder, &folder, WALK_DESCEND},
        {"the link listed", WALK_REMOVE_LINK, link, &link, WALK_REMOVE_LINK},
        {"another file by that name", WALK_DELETE_FILE, file, &otherFile, WALK_KEEP},
        {"another folder by that name", WALK_DESCEND, folder, &otherFolder, WALK_KEEP},
        // The system followed the link: the same ID, but no reparse point.
        {"a followed link", WALK_REMOVE_LINK, link, &followed, WALK_KEEP},
        {"a link put in the folder's place", WALK_DESCEND, folder, &linkInFoldersPlace, WALK_KEEP},
        {"a folder in the file's place", WALK_DELETE_FILE, file, &folderInFilesPlace, WALK_KEEP},
        {"not opened", WALK_DELETE_FILE, file, nullptr, WALK_KEEP},
        {"opened, nothing known", WALK_DELETE_FILE, file, &unknown, WALK_KEEP},
        // A file system without file IDs: the kind alone decides.
        {"no ID listed", WALK_DELETE_FILE, noId, &file, WALK_DELETE_FILE},
        {"no ID opened", WALK_DELETE_FILE, file, &noIdAllOnes, WALK_DELETE_FILE},
        {"no ID, another kind", WALK_DELETE_FILE, noId, &folderWithoutId, WALK_KEEP},
        // Plans that need no handle stand.
        {"kept", WALK_KEEP, file, nullptr, WALK_KEEP},
        {"nothing there", WALK_NOTHING, file, nullptr, WALK_NOTHING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConfirmedAction(c.planned, c.listed, c.opened), c.action);
    }
    // Only a plain folder, opened as listed, leads the walk of a recorded path on.
    EXPECT_TRUE(LeadsInto(folder, &folder));
    EXPECT_FALSE(LeadsInto(folder, nullptr));
    EXPECT_FALSE(LeadsInto(folder, &otherFolder));
    // The link is opened as itself and matches its listing, yet it may not be walked through: a
    // match is necessary but not enough, the item must be a plain folder too.
    EXPECT_FALSE(LeadsInto(link, &link));
    EXPECT_FALSE(LeadsInto(link, &followed));
    EXPECT_FALSE(LeadsInto(file, &file));
}

TEST(RemovalWalk, ReadOnlyIsTheOnlyAttributeCleared) {
    EXPECT_EQ(WritableAttributes(READONLY_FILE), FILE_);
    // With the read-only bit gone nothing is left of the mask, and the answer is then the normal
    // attribute instead of zero.
    EXPECT_EQ(WritableAttributes(WALK_ATTRIBUTE_READONLY), WALK_ATTRIBUTE_NORMAL);
    // 0x27 loses only its lowest bit and becomes 0x26; the other three bits have to survive.
    EXPECT_EQ(WritableAttributes(0x1 | 0x2 | 0x4 | 0x20), 0x2ul | 0x4 | 0x20);
    // What no program may set (folder, reparse point) is not asked for.
    EXPECT_EQ(WritableAttributes(FOLDER | WALK_ATTRIBUTE_READONLY), WALK_ATTRIBUTE_NORMAL);
    EXPECT_EQ(WritableAttributes(FILE_LINK | WALK_ATTRIBUTE_READONLY), FILE_);
}

// Collects the names in the order the walk meets them. The position carries the state from one
// call to the next and must start at zero; each name is a range within the path, not a terminated
// string, so it is copied by its length.
std::vector<std::wstring> Names(const wchar_t* path) {
    std::vector<std::wstring> names;
    size_t position = 0, start = 0, length = 0;
    while (NextRecordedName(path, &position, &start, &length)) names.emplace_back(path + start, length);
    return names;
}

// A recorded path is walked name by name from the folder's handle; one that
// would climb out of it, or name the folder itself, is not walked at all.
TEST(RemovalWalk, ARecordedPathIsWalkedNameByNameAndNeverUpward) {
    EXPECT_EQ(Names(L"bin\\tools\\kavro-helper.exe"),
              (std::vector<std::wstring>{L"bin", L"tools", L"kavro-helper.exe"}));
    // Leading, doubled and trailing separators yield no empty names, and a slash separates like a
    // backslash.
    EXPECT_EQ(Names(L"\\bin//x\\"), (std::vector<std::wstring>{L"bin", L"x"}));
    EXPECT_TRUE(Names(L"").empty());
    // Dots are refused only when they make up a whole name "." or "..". Names such as "...",
    // ".hidden" and "..x" are ordinary.
    for (const wchar_t* path : {L"kavro.exe", L"bin\\kavro-helper.exe", L"a b\\.hidden", L"...", L"bin\\..x"})
        EXPECT_TRUE(IsWalkablePath(path)) << testing::PrintToString(std::wstring(path));
    for (const wchar_t* path : {L"", L"\\", L"..", L".", L"bin\\..", L"bin\\.\\x", L"..\\kavro.exe"})
        EXPECT_FALSE(IsWalkablePath(path)) << testing::PrintToString(std::wstring(path));
    EXPECT_FALSE(IsWalkablePath(nullptr));
    EXPECT_TRUE(SameRelativePath(L"Uninstall.EXE", L"uninstall.exe"));
    EXPECT_TRUE(SameRelativePath(L"bin\\x.exe", L"bin//x.exe"));
    EXPECT_FALSE(SameRelativePath(L"bin\\x.exe", L"x.exe"));
    // A folder and an entry below it are different paths, and so are two names of which one is the
    // start of the other: a comparison has to reach the end of both.
    EXPECT_FALSE(SameRelativePath(L"bin", L"bin\\x.exe"));
    EXPECT_FALSE(SameRelativePath(L"uninstall.exe", L"uninstall.ex"));
}

// Gives the kept item's path below the folder, or "(outside)" on a refusal. It also checks that a
// refusal leaves an empty string in the buffer, not part of a name.
std::wstring Kept(const wchar_t* folder, const wchar_t* keep) {
    wchar_t out[64];
    if (!KeptItemName(folder, keep, out, 64)) {
        EXPECT_STREQ(out, L"");
        return L"(outside)";
    }
    return out;
}

// Shows both results at once: the length of the parent and the offset where the last name begins,
// joined by a bar. A separator between them that belongs to neither part drops out of the result.
std::wstring Split(const wchar_t* folder) {
    size_t parent = 0, name = 0;
    if (!SplitFolder(folder, &parent, &name)) return L"(refused)";
    return std::wstring(folder, parent) + L"|" + (folder + name);
}

// The folder is opened from its parent, its last name checked there; the
// running uninstaller's file is kept by its name below the folder.
TEST(RemovalWalk, AFolderIsOpenedFromItsParentAndWhatStaysIsNamedBelowIt) {
    EXPECT_EQ(Kept(L"C:\\Apps\\KAVRO", L"c:\\apps\\kavro\\uninstall.exe"), L"uninstall.exe");
    EXPECT_EQ(Kept(L"C:\\Apps\\KAVRO\\", L"C:/Apps//KAVRO/bin/x.exe"), L"bin\\x.exe");
    // The long-form prefix may be on one of the two paths only, so they have to be compared
    // without it.
    EXPECT_EQ(Kept(L"\\\\?\\C:\\Apps\\KAVRO", L"C:\\Apps\\KAVRO\\x.exe"), L"x.exe");
    EXPECT_EQ(Kept(L"C:\\", L"C:\\x.exe"), L"x.exe");
    EXPECT_EQ(Kept(L"\\\\server\\share\\KAVRO", L"\\\\?\\UNC\\server\\share\\KAVRO\\x.exe"), L"x.exe");
    // KAVRO2 begins with the same letters as the folder, so a match must end at a separator. The
    // folder itself and its parent are not below it either, and a path with ".." is refused
    // instead of resolved.
    for (const wchar_t* outside : {L"C:\\Apps\\KAVRO2\\uninstall.exe", L"C:\\Apps\\KAVRO", L"C:\\Apps\\KAVRO\\",
                                   L"C:\\Apps", L"D:\\Apps\\KAVRO\\x.exe", L"C:\\Apps\\KAVRO\\..\\x.exe", L"x.exe"})
        EXPECT_EQ(Kept(L"C:\\Apps\\KAVRO", outside), L"(outside)") << testing::PrintToString(std::wstring(outside));
    EXPECT_EQ(Kept(L"C:\\A", (L"C:\\A\\" + std::wstring(70, L'x')).c_str()), L"(outside)");  // does not fit

    EXPECT_EQ(Split(L"\\\\?\\C:\\Program Files\\KAVRO"), L"\\\\?\\C:\\Program Files|KAVRO");
    // Directly below a drive the parent keeps its backslash, since the root is only named with it;
    // deeper down, as in the row above, the backslash is dropped. A share's root follows the same
    // rule.
    EXPECT_EQ(Split(L"\\\\?\\C:\\KAVRO"), L"\\\\?\\C:\\|KAVRO");
    EXPECT_EQ(Split(L"\\\\?\\UNC\\server\\share\\KAVRO"), L"\\\\?\\UNC\\server\\share\\|KAVRO");
    EXPECT_EQ(Split(L"\\\\?\\UNC\\server\\share\\apps\\KAVRO"), L"\\\\?\\UNC\\server\\share\\apps|KAVRO");
    // Roots have no parent to open them from. The other rows are refused for their form: no
    // long-form prefix, a trailing separator, an empty server name, or nothing at all.
    for (const wchar_t* root : {L"\\\\?\\C:\\", L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server", L"C:\\Apps\\KAVRO",
                                L"\\\\?\\C:\\Apps\\", L"\\\\?\\UNC\\\\share\\x", L""})
        EXPECT_EQ(Split(root), L"(refused)") << testing::PrintToString(std::wstring(root));
}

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
        // One row passes a null folder, from which no std::wstring can be built, so the trace puts
        // a text in its place.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder ? c.folder : L"(null)")));
        EXPECT_EQ(Extended(c.folder, c.relative), c.expected);
    }
}

TEST(RemovalWalk, LongFormReachesPastTheOldLimitButNotPastItsOwn) {
    std::wstring deep = L"C:\\Apps\\KAVRO";
    while (deep.size() < 1000) deep += L"\\folder";
    // The folder grows from 13 characters by 7 at a time to exactly 1000. With the 4 of the prefix
    // and the 6 of "\x.txt" the result has 1010, far beyond MAX_PATH.
    EXPECT_EQ(Extended(deep.c_str(), L"x.txt"), L"\\\\?\\" + deep + L"\\x.txt");
    wchar_t small[16];
    // The result would need 19 characters and a terminator, 20 in all, so 16 are too few. It must
    // be refused whole, because a shortened path could name another item.
    EXPECT_FALSE(ExtendedPath(L"C:\\Apps\\KAVRO", L"x", small, 16));
    EXPECT_STREQ(small, L"");
    EXPECT_TRUE(ExtendedPath(L"C:\\a", L"b", small, 11));  // \\?\C:\a\b and the terminator
}

}  // namespace
