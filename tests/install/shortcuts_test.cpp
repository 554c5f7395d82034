#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/strings.h"
#include "app/text.h"
#include "tests/install/install_test_support.h"
#include "install/shortcuts.h"

using namespace install_test;

namespace {

// A folder search promises no order on every file system, so either of a.exe and b.exe is
// accepted. uninstall.exe is passed over whatever the case of its letters, and a folder with no
// other program gives false.
TEST(FindMainExecutable, PrefersKavroExeAsStoredThenTheFirstOtherProgram) {
    struct Case {
        std::vector<std::wstring> files;
        bool found;
        std::vector<std::wstring> acceptable;
    } cases[] = {
        {{L"Kavro.exe", L"tool.exe"}, true, {L"Kavro.exe"}},
        {{L"uninstall.exe", L"a.exe", L"b.exe"}, true, {L"a.exe", L"b.exe"}},
        {{L"UNINSTALL.EXE", L"tool.exe", L"notes.txt"}, true, {L"tool.exe"}},
        {{L"uninstall.exe"}, false, {}},
        {{L"notes.txt"}, false, {}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        std::wstring listing;
        for (const std::wstring& f : c.files) {
            dir.WriteFile(f, "x");
            listing += f + L" ";
        }
        SCOPED_TRACE(std::string(listing.begin(), listing.end()));
        wchar_t name[PATH_CAPACITY] = L"untouched";
        EXPECT_EQ(FindMainExecutable(dir.path().c_str(), name), c.found);
        if (c.found) {
            // This comparison heeds case: where Kavro.exe is stored, an answer of kavro.exe would
            // fail.
            bool acceptable = false;
            for (const std::wstring& a : c.acceptable) acceptable = acceptable || a == name;
            EXPECT_TRUE(acceptable) << std::wstring(name).size();
        }
    }
    // A directory named like the program counts as well: no attribute is examined.
    ScratchFolder dir;
    CreateDirectoryW(dir.Child(L"kavro.exe").c_str(), nullptr);
    wchar_t name[PATH_CAPACITY];
    EXPECT_TRUE(FindMainExecutable(dir.path().c_str(), name));
    EXPECT_STREQ(name, L"kavro.exe");
}

TEST(Shortcuts, CreatedLinkReadsBackAndOnlyTheLinksIntoTheFolderAreDeleted) {
    // Shell links are COM objects, so COM has to stay initialised while the test creates, reads
    // and deletes them.
    Apartment apartment;
    DeleteAllShortcutFiles();
    ScratchFolder dir;
    dir.WriteFile(L"kavro.exe", "MZ");
    std::wstring target = dir.Child(L"kavro.exe");
    for (const std::wstring& link : AllShortcutFiles()) {
        SCOPED_TRACE(std::string(link.begin(), link.end()));
        CreateShortcut(link.c_str(), target.c_str(), dir.path().c_str());
        LinkFields fields = ReadShortcut(link);
        EXPECT_EQ(fields.target, target);
        EXPECT_EQ(fields.workingFolder, dir.path());
        // The product's own icon: the first one in the program it starts.
        EXPECT_EQ(fields.icon, target);
        EXPECT_EQ(fields.iconIndex, 0);
        EXPECT_EQ(fields.description, L"KAVRO");
    }
    // Replaced, not refused, when it exists: the first now names another copy.
    std::wstring first = AllShortcutFiles()[0];
    ScratchFolder elsewhere;
    elsewhere.WriteFile(L"kavro.exe", "MZ");
    CreateShortcut(first.c_str(), elsewhere.Child(L"kavro.exe").c_str(), elsewhere.path().c_str());
    EXPECT_EQ(ShortcutTarget(first), elsewhere.Child(L"kavro.exe"));
    // A file that is no link cannot be read, and stays.
    std::wstring unreadable = AllShortcutFiles()[1];
    // CREATE_ALWAYS empties the link made above, so that only the ten bytes of text remain under
    // its name.
    HANDLE file = CreateFileW(unreadable.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "not a link", 10, &written, nullptr);
    CloseHandle(file);

    DeleteShortcutsInto(dir.path().c_str());
    EXPECT_TRUE(Exists(first));
    EXPECT_TRUE(Exists(unreadable));
    // Index 0 now leads to the other copy and index 1 is unreadable, so the links that still led
    // into dir start at 2.
    for (size_t i = 2; i < AllShortcutFiles().size(); ++i) EXPECT_FALSE(Exists(AllShortcutFiles()[i]));
    DeleteShortcutsInto(dir.path().c_str());  // nothing of its own left: passes over
    EXPECT_TRUE(Exists(first));
    // The first link goes once its own folder is named, so it was its target that kept it before.
    // The unreadable file outlasts this call too and has to be deleted by hand.
    DeleteShortcutsInto(elsewhere.path().c_str());
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(unreadable));
    DeleteFileW(unreadable.c_str());
}

// A folder named outside the ANSI code page: each link is recognised by its
// real target. Under Wine GetPath (also with SLGP_RAWPATH) gives that target
// as C:\...\Zazólc\kavro.exe, the ID list (SHGetPathFromIDListW and
// SHGetPathFromIDListEx alike) as C:\...\Zażółć\kavro.exe; so the folder
// the ANSI spelling names, which may be another copy's, takes none of them.
TEST(Shortcuts, LinksIntoAFolderNamedOutsideTheAnsiCodePageAreRecognisedByTheirRealTarget) {
    Apartment apartment;
    DeleteAllShortcutFiles();
    ScratchFolder dir;
    const std::wstring folder = dir.Child(L"Za\u017c\u00f3\u0142\u0107");
    const std::wstring ansiSpelling = dir.Child(L"Zaz\u00f3lc");
    for (const std::wstring& copy : {folder, ansiSpelling}) {
        ASSERT_TRUE(CreateDirectoryW(copy.c_str(), nullptr));
        ASSERT_TRUE(dir.WriteFile(copy.substr(dir.path().size() + 1) + L"\\kavro.exe", "MZ"));
    }
    std::wstring target = folder + L"\\kavro.exe";
    for (const std::wstring& link : AllShortcutFiles()) CreateShortcut(link.c_str(), target.c_str(), folder.c_str());
    DeleteShortcutsInto(ansiSpelling.c_str());
    for (const std::wstring& link : AllShortcutFiles())
        EXPECT_TRUE(Exists(link)) << std::string(link.begin(), link.end());
    DeleteShortcutsInto(folder.c_str());
    for (const std::wstring& link : AllShortcutFiles())
        EXPECT_FALSE(Exists(link)) << std::string(link.begin(), link.end());
    DeleteAllShortcutFiles();
}

TEST(Shortcuts, LinkPathIsTheProductNameInTheShellFolder) {
    wchar_t link[PATH_CAPACITY];
    ASSERT_TRUE(ShortcutFilePath(CSIDL_COMMON_DESKTOPDIRECTORY, link));
    EXPECT_EQ(std::wstring(link), ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\KAVRO.lnk");
}

TEST(Autostart, RunValueIsTheQuotedTargetUnderHkcuAndRemovalPerHive) {
    HKEY key;
    // AddAutostart fails without a Run key, so the key is created first; the call also succeeds if
    // it already exists.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    const wchar_t target[] = L"C:\\Program Files\\KAVRO\\kavro.exe";
    ASSERT_TRUE(AddAutostart(target));
    RawValue v = ReadRaw(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO");
    EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ));
    // The quotes keep the space in Program Files from splitting the command line.
    EXPECT_EQ(v.Text(), L"\"C:\\Program Files\\KAVRO\\kavro.exe\"");
    // The path has 32 characters and the quotes add 2, so the value takes (34 + 1) * 2 = 70 bytes.
    EXPECT_EQ(v.data.size(), (v.Text().size() + 1) * sizeof(wchar_t));
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, RUN_KEY_PATH, L"KAVRO").exists);

    // Only a value whose program lies inside the folder goes, and only in the hive asked for.
    RemoveAutostartInto(HKEY_LOCAL_MACHINE, L"C:\\Program Files\\KAVRO");  // only HKCU holds it
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO").exists);
    // The two paths agree up to KAVRO and part at the next character, a backslash against a 2, so
    // the value stays.
    RemoveAutostartInto(HKEY_CURRENT_USER, L"C:\\Program Files\\KAVRO2");  // another copy's folder
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO").exists);
    // The program is the part between the quotes, so the argument after it does not matter, nor
    // does the separator at the end of the folder below.
    SetStringValue(HKEY_LOCAL_MACHINE, RUN_KEY_PATH, L"KAVRO", L"\"C:\\Program Files\\KAVRO\\kavro.exe\" /min");
    RemoveAutostartInto(HKEY_LOCAL_MACHINE, L"C:\\Program Files\\KAVRO\\");
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, RUN_KEY_PATH, L"KAVRO").exists);
    // The folder is matched without regard to case, as Windows treats paths.
    RemoveAutostartInto(HKEY_CURRENT_USER, L"c:\\program files\\kavro");
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO").exists);
    RemoveAutostartInto(HKEY_CURRENT_USER, L"C:\\Program Files\\KAVRO");  // already gone: passes over
}

// A missing Run key makes the call fail, and the key is still absent afterwards.
TEST(Autostart, MissingRunKeyIsNotCreated) {
    KeyAside aside(HKEY_CURRENT_USER, RUN_KEY_PATH);
    EXPECT_FALSE(AddAutostart(L"C:\\KAVRO\\kavro.exe"));
    HKEY key;
    // The open is expected to fail, so there is no handle to close.
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_READ, &key), ERROR_SUCCESS);
}

}  // namespace
