#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "app/state.h"
#include "app/strings.h"
#include "setup/setup.h"
#include "tests/support/scratch.h"

namespace {

std::wstring ProgramFiles() {
    wchar_t pf[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, pf);
    return pf;
}

class PrepareUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
        DeleteKeyTree(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH);
        g_state = InstallerState();
        wcscpy(g_state.installFolder, L"C:\\proposed\\at\\creation");
    }
    void TearDown() override {
        DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
        DeleteKeyTree(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH);
    }
};

TEST_F(PrepareUpgradeTest, NoInstalledCopyProposesProgramFilesWhateverTheScope) {
    for (bool perMachine : {false, true}) {
        g_state.perMachine = perMachine;
        PrepareUpgrade();
        EXPECT_EQ(std::wstring(g_state.installFolder), ProgramFiles() + L"\\KAVRO");
        EXPECT_EQ(g_state.language, LANGUAGE_ENGLISH);
    }
}

TEST_F(PrepareUpgradeTest, KeyWithoutInstallLocationCountsAsNoCopy) {
    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"DisplayName", L"KAVRO");
    PrepareUpgrade();
    EXPECT_EQ(std::wstring(g_state.installFolder), ProgramFiles() + L"\\KAVRO");
}

TEST_F(PrepareUpgradeTest, InstalledCopyGivesItsFolderAndLanguage) {
    ScratchFolder dir;
    dir.WriteFile(L"install-lang.txt", "pl");
    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation", dir.path());
    PrepareUpgrade();
    EXPECT_EQ(std::wstring(g_state.installFolder), dir.path());
    EXPECT_EQ(std::wstring(g_state.previousLocation), dir.path());
    EXPECT_EQ(g_state.language, LANGUAGE_POLISH);
}

// A half-written HKCU key (no location) does not hide the HKLM installation:
// the upgrade goes to the folder that is really installed.
TEST_F(PrepareUpgradeTest, HalfWrittenHkcuKeyDoesNotHideTheMachineLocation) {
    ScratchFolder dir;
    SetStringValue(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"DisplayName", L"KAVRO");
    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation", dir.path());
    PrepareUpgrade();
    EXPECT_EQ(std::wstring(g_state.installFolder), dir.path());
    EXPECT_EQ(std::wstring(g_state.previousLocation), dir.path());
}

TEST_F(PrepareUpgradeTest, MissingLanguageFileKeepsEnglish) {
    ScratchFolder dir;
    SetStringValue(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"InstallLocation", dir.path());
    PrepareUpgrade();
    EXPECT_EQ(std::wstring(g_state.installFolder), dir.path());
    EXPECT_EQ(g_state.language, LANGUAGE_ENGLISH);
}

}  // namespace
