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
    // Wine starts every process with the full token; kavro_lowlaunch starts
    // the probe with the linked, limited one.
    EXPECT_EQ(ExitCodeOf(probe), 1);
    EXPECT_EQ(ExitCodeOf(L"\"" + folder + L"\\..\\..\\support\\kavro_lowlaunch.exe\" " + probe), 0);
}

}  // namespace
