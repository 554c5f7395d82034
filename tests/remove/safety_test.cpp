/*
 * Asks the running Windows for its real folders and checks three judgements about a folder:
 * whether it must be refused as an install location, whether it lies under Program Files, and
 * whether it holds an installation. The last test joins two of them: a refused folder does not
 * count as an installation even with a record in it. Two tests change state outside a scratch
 * folder, one the process's current folder and one the shared desktop, and each puts it back at
 * its end.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "remove/removal.h"
#include "tests/remove/removal_support.h"

namespace {

std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    // EXPECT and not ASSERT: ASSERT returns without a value, so it compiles only in a void
    // function. After a failure the caller therefore goes on with whatever the buffer holds, which
    // starts as an empty string.
    EXPECT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) << csidl;
    return path;
}

std::wstring Lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(towlower(c));
    return s;
}

TEST(IsUnsafeInstallDirectory, RefusesTheShellFoldersAndTheTemporaryFolderAsTheSystemReportsThem) {
    std::vector<std::wstring> folders;
    for (int csidl : {CSIDL_LOCAL_APPDATA, CSIDL_APPDATA, CSIDL_PROFILE, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86,
                      CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROGRAM_FILES_COMMON,
                      // The user's own folders, and the public Documents.
                      CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_MYPICTURES, CSIDL_MYMUSIC, CSIDL_MYVIDEO,
                      CSIDL_FAVORITES, CSIDL_STARTMENU, CSIDL_PROGRAMS, CSIDL_STARTUP, CSIDL_COMMON_DOCUMENTS})
        folders.push_back(ShellFolder(csidl));
    // The user's Programs folder, where other vendors' per-user programs live.
    folders.push_back(ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs");
    // The Shell allocates this string and the caller frees it with CoTaskMemFree. push_back has
    // copied the text into a std::wstring by then, so the list does not depend on the freed
    // memory.
    wchar_t* downloads = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &downloads)));
    folders.push_back(downloads);
    CoTaskMemFree(downloads);
    // The match is on the folder itself, in any case and with or without a trailing backslash, not
    // on what lies below it: C:\Windows is refused, C:\Windows\KAVRO is not. That is why the
    // Programs folder needs an entry of its own although its parent is in the list too.
    for (const std::wstring& folder : folders) {
        SCOPED_TRACE(Narrow(folder));
        EXPECT_TRUE(IsUnsafeInstallDirectory(folder.c_str()));
        EXPECT_TRUE(IsUnsafeInstallDirectory(Lower(folder).c_str()));
        EXPECT_TRUE(IsUnsafeInstallDirectory((folder + L"\\").c_str()));
        EXPECT_FALSE(IsUnsafeInstallDirectory((folder + L"\\KAVRO").c_str()));
    }
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring t = temp;
    // GetTempPathW ends its result with a backslash. The two checks below rely on that: one passes
    // the path as it is, the other cuts exactly that one character off.
    ASSERT_EQ(t.back(), L'\\');
    EXPECT_TRUE(IsUnsafeInstallDirectory(t.c_str()));
    EXPECT_TRUE(IsUnsafeInstallDirectory(t.substr(0, t.size() - 1).c_str()));
    EXPECT_FALSE(IsUnsafeInstallDirectory((t + L"KAVRO").c_str()));

    EXPECT_TRUE(IsUnsafeInstallDirectory(nullptr));
    // No path, an empty one, a bare drive and a drive root are refused, with either separator. One
    // folder below the root, even with a name of one letter, is enough to be accepted.
    for (const wchar_t* p : {L"", L"C:", L"C:\\", L"D:/"}) EXPECT_TRUE(IsUnsafeInstallDirectory(p)) << Narrow(p);
    EXPECT_FALSE(IsUnsafeInstallDirectory(L"C:\\a"));
    // A location read from the registry may carry a separator.
    EXPECT_TRUE(IsUnsafeInstallDirectory(L"C:\\Windows\\"));
    EXPECT_TRUE(IsUnsafeInstallDirectory(L"c:\\windows"));
}

TEST(IsUnsafeInstallDirectory, JudgesTheFolderTheSystemWouldOpen) {
    // A relative location is taken from the current folder.
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    std::wstring windows = ShellFolder(CSIDL_WINDOWS);
    ASSERT_TRUE(SetCurrentDirectoryW(windows.substr(0, 3).c_str()));
    // Both answers are stored and checked only after the current folder is restored, since a
    // relative path is judged by the folder that is current during the call.
    bool relativeWindows = IsUnsafeInstallDirectory(windows.substr(3).c_str());
    bool relativeOther = IsUnsafeInstallDirectory(L"kavro-no-such-folder");
    SetCurrentDirectoryW(saved);
    EXPECT_TRUE(relativeWindows);
    EXPECT_FALSE(relativeOther);

    // A short name stands for the long one.
    std::wstring pf = ShellFolder(CSIDL_PROGRAM_FILES);
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(pf.c_str(), shortName, MAX_PATH), 0u);
    // On a volume without short names GetShortPathNameW succeeds and returns the long path. The
    // check below would then pass without testing anything, so the test fails here instead.
    ASSERT_STRNE(shortName, pf.c_str()) << "no short names to test with";
    EXPECT_TRUE(IsUnsafeInstallDirectory(shortName)) << Narrow(shortName);
    EXPECT_FALSE(IsUnsafeInstallDirectory((std::wstring(shortName) + L"\\KAVRO").c_str()));

    // Other spellings of the same folder.
    for (const std::wstring& alias :
         {windows + L"\\.", windows + L"\\system32\\..", windows + L".", L"\\\\?\\" + windows})
        EXPECT_TRUE(IsUnsafeInstallDirectory(alias.c_str())) << Narrow(alias);
}

// Program Files itself counts as under it, and so does the x86 folder. Case does not matter, and a
// slash separates as well as a backslash.
TEST(IsUnderProgramFiles, TellsProgramFilesFoldersApart) {
    std::wstring pf = ShellFolder(CSIDL_PROGRAM_FILES);
    std::wstring x86 = ShellFolder(CSIDL_PROGRAM_FILESX86);
    EXPECT_TRUE(IsUnderProgramFiles(pf.c_str()));
    EXPECT_TRUE(IsUnderProgramFiles((pf + L"\\KAVRO").c_str()));
    EXPECT_TRUE(IsUnderProgramFiles((pf + L"/KAVRO").c_str()));
    EXPECT_TRUE(IsUnderProgramFiles(Lower(pf + L"\\KAVRO").c_str()));
    EXPECT_TRUE(IsUnderProgramFiles((x86 + L"\\KAVRO").c_str()));
    // No separator here: C:\Program FilesKAVRO is a neighbour whose name merely begins the same
    // way. A plain prefix comparison would take it for a subfolder.
    EXPECT_FALSE(IsUnderProgramFiles((pf + L"KAVRO").c_str()));
    EXPECT_FALSE(IsUnderProgramFiles(L"D:\\Apps\\KAVRO"));
    EXPECT_FALSE(IsUnderProgramFiles((ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\KAVRO").c_str()));
}

// The one test of "this folder holds an installation", by what the folder
// holds: a record always; without one, only for the registered folder, the
// language file beside kavro.exe or uninstall.exe (an older build's). An
// unregistered folder holding those two files is a download folder or a
// copy, never an installation to delete from.
TEST(HoldsInstallation, ARecordOrForTheRegisteredFolderAnOlderBuildsFiles) {
    // The last two columns are the expected answers for the same folder, first asked as
    // unregistered, then as registered. They differ only in the rows that pair the language file
    // with one of the two programs.
    const struct {
        const char* name;
        std::vector<const wchar_t*> files;
        bool record;
        bool unregistered, registered;
    } cases[] = {
        {"record", {L"kavro.exe"}, true, true, true},
        {"record alone", {}, true, true, true},
        {"language file and uninstall.exe", {L"uninstall.exe", L"install-lang.txt"}, false, false, true},
        {"language file and kavro.exe", {L"kavro.exe", L"install-lang.txt"}, false, false, true},
        {"kavro.exe and uninstall.exe", {L"kavro.exe", L"uninstall.exe"}, false, false, false},
        {"kavro.exe alone", {L"kavro.exe"}, false, false, false},
        {"uninstall.exe alone", {L"uninstall.exe"}, false, false, false},
        {"language file alone", {L"install-lang.txt"}, false, false, false},
        {"nothing", {}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, because a file left over from an earlier row would change the
        // answer for a later one.
        ScratchFolder dir(L"kavro-holds");
        for (const wchar_t* file : c.files) ASSERT_TRUE(WriteBytesTo(dir.Child(file), "x"));
        // Braced: ASSERT_TRUE is an if with an else of its own.
        if (c.record) {
            ASSERT_TRUE(WriteFakeRecord(dir.path(), "file kavro.exe\r\n"));
        }
        EXPECT_EQ(HoldsInstallation(dir.path().c_str(), false), c.unregistered) << "not registered";
        EXPECT_EQ(HoldsInstallation(dir.path().c_str(), true), c.registered) << "registered";
    }
    ScratchFolder dir(L"kavro-holds");
    EXPECT_FALSE(HoldsInstallation(dir.Child(L"missing").c_str(), true)) << "a folder that is not there";
    // The file has the record's name but not its format, so it proves nothing, and kavro.exe alone
    // is not enough either.
    ASSERT_TRUE(WriteBytesTo(dir.Child(L"install-record.txt"), "not a record\r\n"));
    ASSERT_TRUE(WriteBytesTo(dir.Child(L"kavro.exe"), "x"));
    EXPECT_FALSE(HoldsInstallation(dir.path().c_str(), false)) << "a record of another format";
}

// A refused folder never holds one, whatever it holds.
TEST(HoldsInstallation, NeverARefusedFolder) {
    // A record is enough even for an unregistered folder, as the table above shows, so a false
    // answer here can only come from the refusal. This is the real desktop shared by all users:
    // the checks in between are EXPECTs, so a failed one still reaches the DeleteFileW at the end.
    const std::wstring shared = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    ASSERT_TRUE(WriteFakeRecord(shared, "file kavro.exe\r\n"));
    EXPECT_FALSE(HoldsInstallation(shared.c_str(), false));
    EXPECT_FALSE(HoldsInstallation(shared.c_str(), true));
    DeleteFileW((shared + L"\\install-record.txt").c_str());
}

}  // namespace
