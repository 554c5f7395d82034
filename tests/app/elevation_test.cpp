#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/elevation.h"

namespace {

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
    const std::wstring launcher = L"\"" + folder + L"\\..\\..\\support\\kavro_lowlaunch.exe\" ";
    // Wine 8 starts this test with the full token, Wine 10 with the limited
    // one: kavro_lowlaunch gives the probe the one asked for under both, and
    // also where the launcher itself starts with the other token.
    EXPECT_EQ(ExitCodeOf(launcher + L"--full " + probe), 1);
    EXPECT_EQ(ExitCodeOf(launcher + probe), 0);
    EXPECT_EQ(ExitCodeOf(launcher + L"--full " + launcher + probe), 0);
    EXPECT_EQ(ExitCodeOf(launcher + launcher + L"--full " + probe), 1);
    EXPECT_EQ(ExitCodeOf(launcher + launcher + probe), 0);
}

}  // namespace
