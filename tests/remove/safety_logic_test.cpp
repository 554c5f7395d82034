/*
 * Checks the rules that decide, from text and facts alone, which folders a removal or an
 * installation may touch and which running programs count as the package's own. Nearly every test
 * is a table of inputs with the expected answer, run through one function; no folder or registry
 * entry is set up. The functions differ in how they read a path: some compare a spelling against
 * given folders, some rewrite it or name its root, others judge only its form. A spelling can
 * therefore be accepted by one test and refused by another, and a changed rule has to be checked
 * against each table it appears in.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/text.h"
#include "remove/safety_logic.h"

namespace {

std::string Narrow(const wchar_t* s) {
    // Some tables hold a null path as a case of its own; the loop below would dereference it.
    if (!s) return "(null)";
    std::string out;
    for (; *s; ++s) out += (*s < 128) ? static_cast<char>(*s) : '?';
    return out;
}

// The shell folders as Wine reports them, in the order of the refused list.
const wchar_t* const kRefused[] = {
    L"C:\\users\\me\\AppData\\Local",
    L"C:\\users\\me\\AppData\\Roaming",
    L"C:\\users\\me",
    L"C:\\Program Files",
    L"C:\\Program Files (x86)",
    L"C:\\windows",
    L"C:\\windows\\system32",
    L"C:\\Program Files\\Common Files",
};
// Lies inside the first folder of the refused list, and a folder inside a refused one is allowed.
// The Temp rows are therefore refused through this argument alone, not through the list.
const wchar_t kTemp[] = L"C:\\users\\me\\AppData\\Local\\Temp\\";

TEST(IsRefusedFolder, RefusesShortPathsShellFoldersAndTheTemporaryFolderOnly) {
    struct Case {
        const wchar_t* path;
        bool refused;
    } cases[] = {
        {nullptr, true},
        {L"", true},
        {L"C:", true},
        {L"C:\\", true},
        {L"C:/", true},
        {L"C:\\\\", true},  // a drive root with its separator doubled is still the root
        {L"C:\\a", false},
        {L"C:\\a\\", false},
        // Every shell folder, in other letter case and with one trailing separator.
        {L"c:\\users\\me\\appdata\\local", true},
        {L"C:\\USERS\\ME\\APPDATA\\ROAMING", true},
        {L"C:\\users\\me\\", true},
        {L"c:\\program files", true},
        {L"C:\\Program Files\\", true},
        {L"C:\\Program Files/", true},
        {L"C:\\PROGRAM FILES (X86)", true},
        {L"C:\\Windows", true},
        {L"C:\\Windows\\", true},
        {L"C:\\Windows\\System32", true},
        {L"C:\\Program Files\\Common Files", true},
        // The temporary folder is fetched with its separator and matches without it.
        {L"C:\\users\\me\\AppData\\Local\\Temp", true},
        {L"C:\\users\\me\\AppData\\Local\\TEMP\\", true},
        // Only equality counts: folders inside refused ones are allowed.
        {L"C:\\Program Files\\KAVRO", false},
        {L"C:\\users\\me\\AppData\\Local\\KAVRO", false},
        {L"C:\\users\\me\\AppData\\Local\\Temp\\KAVRO", false},
        // A folder that holds a refused one goes with it: refused too.
        {L"C:\\users\\me\\AppData", true},
        {L"C:\\users", true},
        {L"C:\\USERS\\", true},
        {L"C:\\users\\me\\AppData\\LocalX", false},
        {L"C:\\users\\m", false},
        // Other spellings of a refused folder or of a drive root.
        {L"C:\\Windows\\\\", true},
        {L"C:/Windows", true},
        {L"C:\\Windows.", true},
        {L"C:\\Program Files ", true},
        {L"\\\\?\\C:\\Windows", true},
        {L"C:\\\\\\", true},
        {L"C:\\users\\me\\AppData\\Local\\Temp\\\\", true},
        // A "." or ".." segment: never how an installation folder is written.
        {L"C:\\Apps\\.\\KAVRO", true},
        {L"C:\\Apps\\..\\KAVRO", true},
        // Names that merely look alike stay allowed.
        {L"C:\\Windows..\\KAVRO", false},
        {L"C:\\Apps\\KAVRO.", false},
        {L"C:\\Apps\\...\\KAVRO", false},
        {L"\\\\server\\share\\KAVRO", false},
        {L"C:\\Windowsx", false},
        {L"D:\\Windows", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        // 8 is the length of kRefused and has to follow it. With 7 the last entry would go unseen,
        // and C:\Program Files\Common Files would pass as a mere subfolder of Program Files.
        EXPECT_EQ(IsRefusedFolder(c.path, kRefused, 8, kTemp), c.refused);
    }
}

TEST(IsRefusedFolder, PassesOverFoldersThatCouldNotBeFetched) {
    // The known folder stands between two nulls, so it is found only if a null is passed over and
    // not taken for the end of the list. The count of 3 includes the nulls.
    const wchar_t* const partial[] = {nullptr, L"C:\\windows", nullptr};
    EXPECT_TRUE(IsRefusedFolder(L"C:\\Windows", partial, 3, nullptr));
    // Refused in the test above, allowed here: the answer comes from the list handed in, not from
    // names known to the function.
    EXPECT_FALSE(IsRefusedFolder(L"C:\\Program Files", partial, 3, nullptr));
    // No temporary folder, or an empty one: the test is left out.
    EXPECT_FALSE(IsRefusedFolder(L"C:\\users\\me\\AppData\\Local\\Temp", partial, 3, nullptr));
    EXPECT_FALSE(IsRefusedFolder(L"C:\\users\\me\\AppData\\Local\\Temp", partial, 3, L""));
    // The temporary folder's closing separator may be a slash as well; C:\tmp/ is compared as
    // C:\tmp.
    EXPECT_TRUE(IsRefusedFolder(L"C:\\tmp", partial, 3, L"C:\\tmp/"));
}

// The rewriting goes segment by segment. In C:\Apps\x\..\..\..\KAVRO the first ".." takes back x,
// the second Apps, and the third finds nothing left and stays at the root, which gives C:\KAVRO.
// Trailing dots go from a middle segment too, but trailing blanks only from the last one. A
// segment of three dots is kept in the middle and vanishes at the end. The drive letter keeps its
// case.
TEST(ResolveDrivePath, SpellsAFolderTheWayTheSystemResolvesIt) {
    struct Case {
        const wchar_t* path;
        const wchar_t* resolved;
    } cases[] = {
        {L"C:\\Apps\\KAVRO", L"C:\\Apps\\KAVRO"},
        {L"C:/Apps//KAVRO/", L"C:\\Apps\\KAVRO"},
        {L"C:", L"C:\\"},
        {L"c:\\\\", L"c:\\"},
        {L"C:\\Apps\\.\\KAVRO\\.", L"C:\\Apps\\KAVRO"},
        {L"C:\\Apps\\x\\..\\..\\..\\KAVRO", L"C:\\KAVRO"},
        {L"C:\\Windows\\system32\\..", L"C:\\Windows"},
        {L"C:\\Apps.\\KAVRO. . ", L"C:\\Apps\\KAVRO"},
        {L"C:\\Apps \\KAVRO", L"C:\\Apps \\KAVRO"},  // a blank ends only the last segment
        {L"C:\\...\\KAVRO", L"C:\\...\\KAVRO"},
        {L"C:\\Apps\\...", L"C:\\Apps"},
        {L"\\\\?\\D:\\KAVRO", L"D:\\KAVRO"},
        {L"\\\\.\\D:\\KAVRO", L"D:\\KAVRO"},
        {L"\\??\\D:\\KAVRO", L"D:\\KAVRO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        // Filled beforehand, so that a call which reports success without writing fails the
        // comparison.
        wchar_t out[PATH_CAPACITY] = L"junk";
        // An ASSERT leaves the whole test, so the rows after a failing one are not run.
        ASSERT_TRUE(ResolveDrivePath(c.path, out, PATH_CAPACITY));
        EXPECT_EQ(std::wstring(out), c.resolved);
    }
    // None of these names a place on a drive by itself: C:KAVRO depends on the drive's current
    // folder, \KAVRO on the current drive, a share has no drive letter, and 1 is not a letter.
    for (const wchar_t* path : {L"", L"KAVRO", L"1:\\KAVRO", L"C:KAVRO", L"\\\\server\\share", L"\\KAVRO"}) {
        SCOPED_TRACE(Narrow(path));
        wchar_t out[PATH_CAPACITY] = L"junk";
        EXPECT_FALSE(ResolveDrivePath(path, out, PATH_CAPACITY));
        EXPECT_STREQ(out, L"");
    }
    // The capacity counts the terminator. C:\KAVRO has 8 characters and needs 9 places, so it
    // fails and is not cut short; C:\KAVR has 7 and fits exactly. The buffer starts uninitialized,
    // so the failing call must have ended the string before it is compared.
    wchar_t small[8];
    EXPECT_FALSE(ResolveDrivePath(L"C:\\KAVRO", small, 8));
    EXPECT_STREQ(small, L"");
    EXPECT_TRUE(ResolveDrivePath(L"C:\\KAVR", small, 8));
}

TEST(IsFolderAtOrUnder, MatchesTheFolderItselfAndEverythingBeneath) {
    // The first root is a textual beginning of the second. A comparison that stopped at the root's
    // length would put the (x86) folder under Program Files.
    const wchar_t* const roots[] = {L"C:\\Program Files", L"C:\\Program Files (x86)"};
    struct Case {
        const wchar_t* folder;
        bool firstOnly;
        bool both;
    } cases[] = {
        {L"C:\\Program Files", true, true},
        {L"C:\\Program Files\\KAVRO", true, true},
        {L"C:\\Program Files/KAVRO", true, true},
        {L"c:\\PROGRAM FILES\\kavro\\bin", true, true},
        {L"C:\\Program Files\\", true, true},
        {L"C:\\Program FilesKAVRO", false, false},
        {L"C:\\Program File", false, false},
        {L"D:\\Apps\\KAVRO", false, false},
        {L"D:\\Program Files\\KAVRO", false, false},
        // The (x86) folder: its character after "C:\Program Files" is a blank.
        {L"C:\\Program Files (x86)\\KAVRO", false, true},
        {L"C:\\Program Files (x86)", false, true},
        {L"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.folder));
        // The count limits the search. With 1, C:\Program Files (x86)\KAVRO lies under no root;
        // with 2 the second root takes it in.
        EXPECT_EQ(IsFolderAtOrUnder(c.folder, roots, 1), c.firstOnly);
        EXPECT_EQ(IsFolderAtOrUnder(c.folder, roots, 2), c.both);
    }
    const wchar_t* const unknown[] = {L"", nullptr};
    EXPECT_FALSE(IsFolderAtOrUnder(L"C:\\Program Files\\KAVRO", unknown, 2));
}

TEST(IsPathInsideFolder, MatchesImagesInTheFolderAndItsSubfoldersOnly) {
    const wchar_t folder[] = L"C:\\Apps\\KAVRO";
    struct Case {
        const wchar_t* image;
        bool inside;
    } cases[] = {
        {L"C:\\Apps\\KAVRO\\kavro.exe", true},
        {L"c:\\apps\\kavro\\bin\\tool.exe", true},
        {L"C:\\Apps\\KAVRO/kavro.exe", true},
        {L"C:\\Apps\\KAVRO2\\kavro.exe", false},
        {L"C:\\Apps\\KAVRO.exe", false},
        {L"C:\\Apps\\KAVRO", false},
        {L"C:\\Apps", false},
        {L"D:\\Apps\\KAVRO\\kavro.exe", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.image));
        EXPECT_EQ(IsPathInsideFolder(c.image, folder, FolderLengthWithoutSeparator(folder)), c.inside);
    }
    // A folder given with a trailing separator matches the same images.
    const wchar_t withSeparator[] = L"C:\\Apps\\KAVRO\\";
    EXPECT_EQ(FolderLengthWithoutSeparator(withSeparator), 13u);
    // The folder text has 14 characters but 13 are passed, so its own trailing separator stays out
    // of the comparison and the image's character at index 13 decides, as it does for the folder
    // written without one.
    EXPECT_TRUE(IsPathInsideFolder(L"C:\\Apps\\KAVRO\\kavro.exe", withSeparator, 13));
    EXPECT_FALSE(IsPathInsideFolder(L"C:\\Apps\\KAVRO2\\kavro.exe", withSeparator, 13));
}

// Just one trailing separator is dropped; a doubled one makes the folders differ. The last row is
// the capital and small form of one Polish letter, which a comparison by language rules would call
// equal.
TEST(IsSameFolder, IgnoresAsciiCaseAndOneTrailingSeparator) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"C:\\Apps\\KAVRO", L"C:\\Apps\\KAVRO", true},
        {L"c:\\apps\\kavro", L"C:\\APPS\\KAVRO\\", true},
        {L"C:\\Apps\\KAVRO/", L"C:\\Apps\\KAVRO", true},
        {L"C:\\Apps\\KAVRO", L"C:\\Apps\\KAVRO2", false},
        {L"C:\\Apps\\KAVRO\\\\", L"C:\\Apps\\KAVRO", false},
        {L"C:\\Apps\\KAVRO", L"", false},
        // Only ASCII letters fold.
        {L"C:\\Apps\\\u0141", L"C:\\Apps\\\u0142", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.a) + " / " + Narrow(c.b));
        EXPECT_EQ(IsSameFolder(c.a, c.b), c.same);
        // Asked again with the sides exchanged, since the separator must be dropped from whichever
        // argument has it.
        EXPECT_EQ(IsSameFolder(c.b, c.a), c.same);
    }
}

// A listing passes over these two only: a file named "..." or ".x" is an
// item like any other, and a walk that skipped it would keep it unseen.
TEST(IsDotName, OnlyTheFolderAndItsParent) {
    struct Case {
        const wchar_t* name;
        bool dot;
    } cases[] = {
        {L".", true}, {L"..", true}, {L"...", false}, {L".x", false}, {L"..x", false}, {L"x.", false}, {L"", false},
    };
    // The whole name has to match: "..x" begins like the parent's name and is still an item.
    for (const Case& c : cases) EXPECT_EQ(IsDotName(c.name), c.dot) << Narrow(c.name);
}

// The root comes back in one spelling, with backslashes and a closing separator even where the
// path had none: //server/share gives \\server\share\. The drive letter's case is kept. A server
// without a share has no root, and the "?" of \\?\C:\x is not taken for a server name.
TEST(PathRoot, DriveOrShareAFolderLiesOn) {
    struct Case {
        const wchar_t* path;
        const wchar_t* root;  // null: none
    } cases[] = {
        {L"Q:\\Apps\\KAVRO", L"Q:\\"},
        {L"c:/x", L"c:\\"},
        {L"\\\\server\\share\\KAVRO", L"\\\\server\\share\\"},
        {L"//server/share", L"\\\\server\\share\\"},
        {L"\\\\server", nullptr},
        {L"\\\\server\\", nullptr},
        {L"\\\\?\\C:\\x", nullptr},
        {L"KAVRO", nullptr},
        {L"C:", nullptr},
        {L"", nullptr},
    };
    for (const Case& c : cases) {
        wchar_t out[64] = L"x";
        EXPECT_EQ(PathRoot(c.path, out, 64), c.root != nullptr) << Narrow(c.path);
        EXPECT_STREQ(out, c.root ? c.root : L"") << Narrow(c.path);
    }
}

// The paths the long spelling may resolve: each names its own drive or
// share. Any other would be taken from a current folder.
TEST(IsFullyQualifiedPath, OnlyAPathThatNamesItsDriveOrShare) {
    struct Case {
        const wchar_t* path;
        bool full;
    } cases[] = {
        {L"C:\\", true},
        {L"c:/Apps", true},
        {L"C:\\Apps\\..\\..", true},
        {L"\\\\server\\share", true},
        {L"//server/share/KAVRO", true},
        {L"\\\\?\\C:\\Apps", true},
        {L"\\\\?\\UNC\\server\\share\\KAVRO", true},
        {L"\\\\.\\C:\\Apps", true},
        {L"C:", false},
        {L"C:Apps", false},
        {L"\\Apps", false},
        {L"/", false},
        {L"Apps\\KAVRO", false},
        {L"", false},
        {nullptr, false},
        {L"\\\\server", false},
        {L"\\\\server\\", false},
        {L"\\\\\\share", false},
        {L"\\\\?\\C:Apps", false},
        {L"\\\\?\\Volume{1b3b}\\KAVRO", false},
        {L"\\\\?\\UNC\\server", false},
        {L"\\\\.\\pipe\\KAVRO", false},
        {L"\\\\.\\UNC\\server\\share", false},
        {L"\\??\\C:\\Apps", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsFullyQualifiedPath(c.path), c.full) << Narrow(c.path);
}

// Never installed into, however spelled: a root, anything without a root of
// its own, a device path, and the Windows folder with all it holds.
TEST(IsNeverInstalledInto, RootsDriveRelativeAndDevicePathsAndTheWindowsFolder) {
    // Dots are resolved before the folder is judged: C:\Apps\..\windows\system32\KAVRO counts as
    // inside the Windows folder, and \\server\share\KAVRO\.. as the root of the share. Device
    // prefixes are refused for their form, even where the folder behind them, such as
    // C:\Apps\KAVRO, would be accepted when written plainly.
    const wchar_t windows[] = L"C:\\windows";
    struct Case {
        const wchar_t* folder;
        bool never;
    } cases[] = {
        {L"C:\\Apps\\KAVRO", false},
        {L"C:\\Program Files\\KAVRO", false},
        {L"\\\\server\\share\\KAVRO", false},
        {L"C:\\windowsKAVRO", false},
        {L"D:\\Windows\\KAVRO", false},
        {L"C:\\", true},
        {L"C:", true},
        {L"C:/.", true},
        {L"C:\\Apps\\..", true},
        {L"C:KAVRO", true},
        {L"\\KAVRO", true},
        {L"KAVRO", true},
        {L"", true},
        {nullptr, true},
        {L"\\\\server\\share", true},
        {L"\\\\server\\share\\", true},
        {L"\\\\server\\share\\.", true},
        {L"\\\\server\\share\\KAVRO\\..", true},
        {L"\\\\?\\C:\\Apps\\KAVRO", true},
        {L"\\\\.\\C:\\Apps\\KAVRO", true},
        {L"\\??\\C:\\Apps\\KAVRO", true},
        {L"C:\\windows", true},
        {L"C:\\Windows\\KAVRO", true},
        {L"c:/WINDOWS/Temp/KAVRO", true},
        {L"C:\\windows.\\KAVRO", true},
        {L"C:\\Apps\\..\\windows\\system32\\KAVRO", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNeverInstalledInto(c.folder, windows), c.never) << Narrow(c.folder);
        // The same Windows folder in other letter case and with a trailing separator must change
        // no answer, C:\windowsKAVRO staying allowed included.
        EXPECT_EQ(IsNeverInstalledInto(c.folder, L"c:\\WINDOWS\\"), c.never) << Narrow(c.folder);
    }
    // The Windows folder unknown: only the forms count.
    EXPECT_FALSE(IsNeverInstalledInto(L"C:\\Windows\\KAVRO", nullptr));
    EXPECT_FALSE(IsNeverInstalledInto(L"C:\\Windows\\KAVRO", L""));
    // A root is refused by its form and needs no Windows folder to compare with.
    EXPECT_TRUE(IsNeverInstalledInto(L"C:\\", nullptr));
}

// Several facts can speak at once, and the rows fix which one wins. Unnamed or refused goes before
// the rest: a refused folder on a gone drive is LOCATION_REGISTRATION_ONLY, not
// LOCATION_UNREACHABLE. A missing folder then depends on its root, being installable if the drive
// is there. An existing one must be a listable folder that others do not control before the
// installed fact decides between LOCATION_INSTALLABLE and LOCATION_NOT_INSTALLED.
TEST(JudgeRegisteredLocation, InstallsOnlyIntoAFolderThatHoldsAnInstallation) {
    // named, refused, exists, folder, listable, installed, rootExists, othersControl
    struct Case {
        const char* what;
        // Filled by position with eight bools in the order named above. Reordering the fields of
        // LocationFacts would still compile and quietly give the rows another meaning.
        LocationFacts facts;
        LocationWorth worth;
    } cases[] = {
        {"the installation's folder", {true, false, true, true, true, true, true, false}, LOCATION_INSTALLABLE},
        {"an ordinary folder: no record, no older build's layout",
         {true, false, true, true, true, false, true, false},
         LOCATION_NOT_INSTALLED},
        {"a folder deleted, its drive there",
         {true, false, false, false, false, false, true, false},
         LOCATION_INSTALLABLE},
        {"drive or share gone", {true, false, false, false, false, false, false, false}, LOCATION_UNREACHABLE},
        {"too long, not text, or empty",
         {false, false, false, false, false, false, false, false},
         LOCATION_REGISTRATION_ONLY},
        {"unnamed, whatever is there", {false, false, true, true, true, true, true, false}, LOCATION_REGISTRATION_ONLY},
        {"a refused folder (Documents, C:\\Windows, C:\\)",
         {true, true, true, true, true, true, true, false},
         LOCATION_REGISTRATION_ONLY},
        {"a refused folder on a gone drive",
         {true, true, false, false, false, false, false, false},
         LOCATION_REGISTRATION_ONLY},
        {"a file", {true, false, true, false, false, false, true, false}, LOCATION_REGISTRATION_ONLY},
        {"an unreadable folder", {true, false, true, true, false, false, true, false}, LOCATION_REGISTRATION_ONLY},
        {"a folder a standard user could change, seen elevated",
         {true, false, true, true, true, true, true, true},
         LOCATION_REGISTRATION_ONLY},
    };
    // The row's description is the only thing in the message that tells which case failed.
    for (const Case& c : cases) EXPECT_EQ(JudgeRegisteredLocation(c.facts), c.worth) << c.what;
}

// Only a program whose image is a recorded file is closed: one of the
// user's anywhere in the folder, in a recorded folder too, is not.
TEST(IsRecordedImage, OnlyARecordedFileOfTheFolderIsClosed) {
    // Names are relative to the installation folder. What follows the folder in the image's path
    // must equal a file entry as a whole, apart from letter case and the kind of separator:
    // bin/kavro-helper.exe matches, while kavro.exe.bak and sub\kavro.exe do not. The entry for
    // bin stands only for the folder, not for what lies in it.
    const RecordEntry entries[] = {
        {RECORD_FILE, L"kavro.exe"},
        {RECORD_FOLDER, L"bin"},
        {RECORD_FILE, L"bin\\kavro-helper.exe"},
    };
    InstallRecord record = {};
    // The record refers to the array and does not own it, so entries must outlive it.
    record.entries = entries;
    record.count = 3;
    const wchar_t folder[] = L"C:\\Apps\\KAVRO\\";
    // The folder is written with its separator, 14 characters; 13 ends at the O of KAVRO, so the
    // part compared with the record starts after the separator at index 13.
    const size_t n = 13;  // without the trailing separator
    struct {
        const wchar_t* image;
        bool closed;
    } cases[] = {
        {L"C:\\Apps\\KAVRO\\kavro.exe", true},
        {L"c:\\apps\\kavro\\KAVRO.EXE", true},
        {L"C:\\Apps\\KAVRO\\bin\\kavro-helper.exe", true},
        {L"C:\\Apps\\KAVRO/bin/kavro-helper.exe", true},
        {L"C:\\Apps\\KAVRO\\notepad.exe", false},       // the user's program in the folder
        {L"C:\\Apps\\KAVRO\\bin\\notepad.exe", false},  // in a recorded folder
        {L"C:\\Apps\\KAVRO\\bin", false},               // a folder's name is no file's
        {L"C:\\Apps\\KAVRO\\kavro.exe.bak", false},
        {L"C:\\Apps\\KAVRO\\sub\\kavro.exe", false},
        {L"C:\\Apps\\KAVRO2\\kavro.exe", false},  // a sibling whose name begins like ours
        {L"C:\\Apps\\kavro.exe", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRecordedImage(c.image, folder, n, record), c.closed) << Narrow(c.image);
    // An image path that is not there matches nothing.
    EXPECT_FALSE(IsRecordedImage(nullptr, folder, n, record));
    InstallRecord empty = {};
    // A record without entries makes no image the package's own, not even kavro.exe in the right
    // folder.
    EXPECT_FALSE(IsRecordedImage(L"C:\\Apps\\KAVRO\\kavro.exe", folder, n, empty));
}

}  // namespace
