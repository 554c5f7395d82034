#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "app/elevation.h"
#include "app/setup.h"
#include "app/state.h"
#include "app/strings.h"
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

// Starts commandLine and gives its exit code, or -1.
long ExitCodeOf(std::wstring commandLine) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(info.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<long>(code);
}

TEST(IsProcessElevated, AnswersForTheFullAndForTheLimitedToken) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder = self;
    folder.erase(folder.find_last_of(L'\\'));
    const std::wstring probe = L"\"" + folder + L"\\app_elevation_probe.exe\"";
    // Wine starts every process with the full token; kavro_lowlaunch starts
    // the probe with the linked, limited one.
    EXPECT_EQ(ExitCodeOf(probe), 1);
    EXPECT_EQ(ExitCodeOf(L"\"" + folder + L"\\..\\..\\support\\kavro_lowlaunch.exe\" " + probe), 0);
}

}  // namespace
