#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "app/state.h"
#include "app/strings.h"
#include "install/install_record_file.h"
#include "setup/setup.h"
#include "tests/support/scratch.h"

namespace {

std::wstring ProgramFiles() {
    wchar_t pf[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, pf);
    return pf;
}

// An installation's record in folder, as the install worker writes it: what
// makes a registered folder one to install into again.
void Record(const std::wstring& folder) {
    ASSERT_TRUE(WriteInstallRecord(folder.c_str(), true, RECORD_PATH_NONE));
}

class PrepareUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both hives are cleared, since a location left in either one could be taken for an
        // installed copy.
        DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
        DeleteKeyTree(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH);
        g_state = InstallerState();
        // A folder that no test expects: if PrepareUpgrade left installFolder alone, the
        // comparisons would fail.
        wcscpy(g_state.model.installFolder, L"C:\\proposed\\at\\creation");
    }
    void TearDown() override {
        DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
        DeleteKeyTree(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH);
    }
};

TEST_F(PrepareUpgradeTest, NoInstalledCopyProposesProgramFilesWhateverTheScope) {
    for (bool perMachine : {false, true}) {
        g_state.model.perMachine = perMachine;
        PrepareUpgrade();
        EXPECT_EQ(std::wstring(g_state.model.installFolder), ProgramFiles() + L"\\KAVRO");
        EXPECT_EQ(g_state.model.language, LANGUAGE_ENGLISH);
    }
}

// No location names no folder: the new version installs at once, nothing is
// removed before it and the Finished page says nothing of a removal.
TEST_F(PrepareUpgradeTest, KeyWithoutInstallLocationCountsAsNoCopy) {
    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"DisplayName", L"KAVRO");
    PrepareUpgrade();
    EXPECT_EQ(std::wstring(g_state.model.installFolder), ProgramFiles() + L"\\KAVRO");
    EXPECT_FALSE(g_state.model.previousRegistrationOnly);
    EXPECT_FALSE(g_state.model.previousUnreachable);
}

TEST_F(PrepareUpgradeTest, InstalledCopyGivesItsFolderAndLanguage) {
    ScratchFolder dir;
    dir.WriteFile(L"install-lang.txt", "pl");
    Record(dir.path());
    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation", dir.path());
    g_state.model.perMachine = true;
    PrepareUpgrade();
    EXPECT_EQ(std::wstring(g_state.model.installFolder), dir.path());
    EXPECT_EQ(std::wstring(g_state.model.previousLocation), dir.path());
    EXPECT_EQ(g_state.model.language, LANGUAGE_POLISH);
}

// A per-machine upgrade reads HKLM alone: a half-written HKCU key does not
// hide its installation, and an installation registered only under HKCU
// (which any program of the user can write), with a record that lists the
// user's own file, is neither offered for removal nor upgraded: the
// upgrade goes into Program Files, and nothing is marked to be removed.
TEST_F(PrepareUpgradeTest, PerMachineUpgradeReadsHklmAlone) {
    ScratchFolder dir, users;
    Record(dir.path());
    SetStringValue(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"DisplayName", L"KAVRO");
    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation", dir.path());
    g_state.model.perMachine = true;
    PrepareUpgrade();
    EXPECT_EQ(std::wstring(g_state.model.installFolder), dir.path());
    EXPECT_EQ(std::wstring(g_state.model.previousLocation), dir.path());

    DeleteKeyTree(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH);
    users.WriteFile(L"thesis.docx", "my thesis");
    users.WriteFile(L"kavro.exe", "x");
    users.WriteFile(L"install-lang.txt", "pl");
    users.WriteFile(L"install-record.txt",
                    "KAVRO install record 1\r\nfolder-created yes\r\npath none\r\n"
                    "file thesis.docx\r\nfile kavro.exe\r\n");
    SetStringValue(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"InstallLocation", users.path());
    g_state = InstallerState();
    g_state.model.perMachine = true;
    PrepareUpgrade();
    EXPECT_EQ(std::wstring(g_state.model.installFolder), ProgramFiles() + L"\\KAVRO");
    EXPECT_STREQ(g_state.model.previousLocation, L"");
    EXPECT_FALSE(g_state.model.previousRegistrationOnly);
    EXPECT_EQ(g_state.model.language, LANGUAGE_ENGLISH);
}

TEST_F(PrepareUpgradeTest, MissingLanguageFileKeepsEnglish) {
    ScratchFolder dir;
    Record(dir.path());
    SetStringValue(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"InstallLocation", dir.path());
    PrepareUpgrade();
    EXPECT_EQ(std::wstring(g_state.model.installFolder), dir.path());
    EXPECT_EQ(g_state.model.language, LANGUAGE_ENGLISH);
}

std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, 0, path);
    return path;
}

// A registered location that is no folder to install into is never the
// upgrade's folder: the scope's proposed folder is, and only the
// registration is marked to go.
TEST_F(PrepareUpgradeTest, LocationThatIsNoInstallationFolderGivesTheScopesFolder) {
    ScratchFolder dir;
    dir.WriteFile(L"a-file", "x");
    const std::wstring documents = ShellFolder(CSIDL_PERSONAL);
    CreateDirectoryW(documents.c_str(), nullptr);
    HANDLE portable =
        CreateFileW((documents + L"\\kavro.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(portable);
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    ASSERT_EQ(GetFileAttributesW(L"Q:\\"), INVALID_FILE_ATTRIBUTES) << "drive Q: is mapped in this prefix";
    struct Case {
        std::wstring location;
        bool unreachable, notInstalled;
    } cases[] = {
        {documents, false, false},
        {windows, false, false},
        {L"C:\\", false, false},
        {ProgramFiles(), false, false},
        {dir.path() + L"\\a-file", false, false},
        // An ordinary folder of the user's: no record, no older build's layout.
        {dir.path(), false, true},
        {L"Q:\\Apps\\KAVRO", true, false},
    };
    for (const Case& c : cases) {
        for (bool perMachine : {false, true}) {
            SCOPED_TRACE(std::string(c.location.begin(), c.location.end()) +
                         (perMachine ? " per machine" : " per user"));
            g_state = InstallerState();
            g_state.model.perMachine = perMachine;
            DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
            DeleteKeyTree(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH);
            SetStringValue(perMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"InstallLocation",
                           c.location);
            PrepareUpgrade();
            std::wstring proposed =
                perMachine ? ProgramFiles() + L"\\KAVRO" : ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\KAVRO";
            EXPECT_EQ(std::wstring(g_state.model.installFolder), proposed);
            EXPECT_TRUE(g_state.model.previousRegistrationOnly);
            EXPECT_EQ(g_state.model.previousUnreachable, c.unreachable);
            EXPECT_EQ(g_state.model.previousNotInstalled, c.notInstalled);
        }
    }
    DeleteFileW((documents + L"\\kavro.exe").c_str());
}

// An expandable location is the folder it expands to.
TEST_F(PrepareUpgradeTest, ExpandableLocationIsUpgradedInPlace) {
    ScratchFolder dir;
    wchar_t drive[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableW(L"SystemDrive", drive, MAX_PATH), 0u);
    std::wstring folder = dir.path();
    Record(folder);
    ASSERT_EQ(folder.compare(0, 2, drive), 0);
    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation", L"%SystemDrive%" + folder.substr(2),
                   REG_EXPAND_SZ);
    g_state.model.perMachine = true;
    PrepareUpgrade();
    EXPECT_EQ(std::wstring(g_state.model.installFolder), folder);
    EXPECT_FALSE(g_state.model.previousRegistrationOnly);
}

}  // namespace
