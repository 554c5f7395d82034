#include <gtest/gtest.h>
#include <windows.h>

#include "app/single_setup.h"

namespace {

// A process of its own that lasts about two seconds.
PROCESS_INFORMATION StartBriefProcess() {
    wchar_t command[] = L"cmd.exe /c ping 127.0.0.1 -n 3 >nul";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    EXPECT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &process));
    return process;
}

// The mark lives exactly as long as a holder: the uninstaller while it
// writes the script, then the script's process alone.
TEST(CleanupMarker, LastsUntilTheScriptsProcessEnds) {
    // An earlier test's script may still be ending: the test needs none
    // left, however soon it goes.
    ASSERT_TRUE(WaitForPendingCleanup(CLEANUP_WAIT_MS)) << "a cleanup marked before the test did not end";
    for (bool machineWide : {false, true}) {
        SCOPED_TRACE(machineWide ? "machine" : "session");
        MarkCleanupPending(machineWide);
        EXPECT_FALSE(WaitForPendingCleanup(300));
        PROCESS_INFORMATION script = StartBriefProcess();
        HandOverCleanupMarker(script.hProcess);
        ReleaseCleanupMarker();
        EXPECT_FALSE(WaitForPendingCleanup(0)) << "the script's process dropped the mark";
        EXPECT_TRUE(WaitForPendingCleanup(30000));
        // The wait ended because the holder did, not before.
        EXPECT_EQ(WaitForSingleObject(script.hProcess, 0), WAIT_OBJECT_0);
        CloseHandle(script.hThread);
        CloseHandle(script.hProcess);
    }
    // Marked without a script: the mark goes with the uninstaller's own hold.
    MarkCleanupPending(false);
    ReleaseCleanupMarker();
    EXPECT_TRUE(WaitForPendingCleanup(0));
}

}  // namespace
