#include <gtest/gtest.h>

#include <shlobj.h>

#include <chrono>

#include "remove/removal.h"
#include "tests/remove/removal_support.h"

namespace {

// The files of the installation these tests close programs of.
const RecordEntry RECORDED[] = {
    {RECORD_FILE, L"kavro.exe"},     {RECORD_FILE, L"stubborn.exe"}, {RECORD_FOLDER, L"bin"},
    {RECORD_FILE, L"bin\\tool.exe"}, {RECORD_FILE, L"tool.exe"},     {RECORD_FILE, L"uninstall.exe"},
};
InstallRecord Recorded() {
    InstallRecord record = {};
    record.entries = RECORDED;
    record.count = sizeof RECORDED / sizeof RECORDED[0];
    return record;
}

template <typename Call>
long long MillisecondsOf(Call call) {
    auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(CloseRunningInstances, ClosesOrEndsTheRecordedProgramsAndSparesEveryOther) {
    ScratchFolder dir(L"kavro-close");
    const std::wstring folder = dir.Child(L"KAVRO");
    const std::wstring sibling = dir.Child(L"KAVRO2");
    struct {
        std::wstring path;
        const wchar_t* arguments;
    } programs[] = {
        {folder + L"\\kavro.exe", L""},                  // closes on WM_CLOSE
        {folder + L"\\stubborn.exe", L"--stubborn"},     // has a window, ignores WM_CLOSE
        {folder + L"\\bin\\tool.exe", L"--windowless"},  // no window, in a subfolder
        {sibling + L"\\kavro.exe", L""},                 // a folder whose name begins like ours
        {sibling + L"\\tool.exe", L"--windowless"},
        {folder + L"\\notes.exe", L""},                  // the user's own program in the folder, with a window
        {folder + L"\\bin\\mine.exe", L"--windowless"},  // and one in a subfolder of the package's
    };
    const int count = sizeof programs / sizeof programs[0];
    RunningProgram running[count];
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(PlaceFakeProduct(programs[i].path));
        ASSERT_TRUE(running[i].Start(programs[i].path, programs[i].arguments))
            << Narrow(programs[i].path) << " error " << running[i].startError;
    }
    for (int i : {0, 1, 3, 5}) ASSERT_TRUE(WaitUntil([&] { return running[i].HasWindow(); }, 60000)) << i;
    for (int i : {2, 4, 6}) ASSERT_TRUE(WaitUntil([&] { return running[i].ImageKnown(); }, 60000)) << i;

    // A grace period no loaded machine outlasts: the program that closes on
    // the request must have done so before the second pass.
    const DWORD grace = 10000;
    long long ms = MillisecondsOf([&] { CloseRunningInstances(folder.c_str(), Recorded(), grace); });
    EXPECT_GE(ms, grace);

    // Ended from outside, a process finishes its exit in its own time: its
    // code is waited for, not read at once.
    EXPECT_EQ(running[0].ExitCode(30000), 7) << "closed itself on WM_CLOSE, not ended";
    EXPECT_EQ(running[1].ExitCode(30000), 0) << "ended after the grace period";
    EXPECT_EQ(running[2].ExitCode(30000), 0) << "windowless, in a subfolder: ended";
    EXPECT_TRUE(running[3].Running());
    EXPECT_TRUE(running[4].Running());
    // Neither was asked to close nor ended: the user's unsaved work is theirs.
    EXPECT_TRUE(running[5].Running()) << "the user's program in the folder was closed";
    EXPECT_TRUE(running[6].Running()) << "the user's program in bin was ended";
}

TEST(CloseRunningInstances, SampleProductClosesOnTheCloseRequest) {
    const std::wstring sample = TestProgramFolder() + L"\\sample_kavro.exe";
    if (!Exists(sample)) GTEST_SKIP() << "no sample product in this build";
    ScratchFolder dir(L"kavro-close");
    const std::wstring product = dir.Child(L"KAVRO") + L"\\kavro.exe";
    CreateDirectoryW(dir.Child(L"KAVRO").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(sample.c_str(), product.c_str(), FALSE));
    RunningProgram running;
    ASSERT_TRUE(running.Start(product)) << "error " << running.startError;
    // Its own window, not just any of its windows: one made before it (the
    // input method's) would take the request and close nothing.
    const DWORD pid = running.info.dwProcessId;
    ASSERT_TRUE(WaitUntil(
        [&] {
            HWND w = FindWindowW(L"KavroProductWnd", nullptr);
            DWORD owner = 0;
            if (w) GetWindowThreadProcessId(w, &owner);
            return owner == pid;
        },
        30000));

    // The request the first pass posts, and nothing after it: the product
    // must end of itself (how soon is the machine's load, not the product's).
    EnumWindows(PostCloseToProcessWindows, static_cast<LPARAM>(running.info.dwProcessId));
    EXPECT_EQ(running.ExitCode(30000), 0) << "did not close on WM_CLOSE";

    // The product writes its data folders when it starts.
    for (int csidl : {CSIDL_APPDATA, CSIDL_LOCAL_APPDATA}) {
        wchar_t folder[MAX_PATH];
        SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder);
        DeleteTree((std::wstring(folder) + L"\\KAVRO").c_str());
    }
}

TEST(CloseRunningInstances, FolderGivenWithTrailingSeparatorStillMatches) {
    ScratchFolder dir(L"kavro-close");
    const std::wstring folder = dir.Child(L"KAVRO");
    RunningProgram tool;
    ASSERT_TRUE(PlaceFakeProduct(folder + L"\\tool.exe"));
    ASSERT_TRUE(tool.Start(folder + L"\\tool.exe", L"--windowless")) << "error " << tool.startError;
    ASSERT_TRUE(WaitUntil([&] { return tool.ImageKnown(); }, 60000));
    CloseRunningInstances((folder + L"\\").c_str(), Recorded());
    EXPECT_EQ(tool.ExitCode(30000), 0);
}

TEST(CloseRunningInstances, CallerInsideTheFolderSurvives) {
    ScratchFolder dir(L"kavro-close");
    const std::wstring folder = dir.Child(L"KAVRO");
    RunningProgram tool, closer;
    // The caller closes the package's programs: kavro.exe is one.
    ASSERT_TRUE(PlaceFakeProduct(folder + L"\\kavro.exe"));
    ASSERT_TRUE(PlaceFakeProduct(folder + L"\\uninstall.exe"));
    ASSERT_TRUE(tool.Start(folder + L"\\kavro.exe", L"--windowless")) << "error " << tool.startError;
    ASSERT_TRUE(WaitUntil([&] { return tool.ImageKnown(); }, 60000));
    ASSERT_TRUE(closer.Start(folder + L"\\uninstall.exe", L"--close-own-folder")) << "error " << closer.startError;
    EXPECT_EQ(closer.ExitCode(60000), 5) << "the caller ran to its end";
    EXPECT_EQ(tool.ExitCode(30000), 0);
}

TEST(CloseRunningInstances, ShortFolderReturnsAtOnceAnyOtherWaitsTheGracePeriod) {
    // With an endless grace period only the early return can come back.
    for (const wchar_t* folder : {L"", L"C", L"C:", L"C:\\"}) {
        SCOPED_TRACE(Narrow(folder));
        EXPECT_TRUE(ReturnsWithin([folder] { CloseRunningInstances(folder, Recorded(), INFINITE); }, 20000));
    }
    // The fixed grace period is spent even when nothing matched.
    long long ms = MillisecondsOf([] { CloseRunningInstances(L"C:\\no-such-kavro-folder", Recorded()); });
    EXPECT_GE(ms, 1200);
}

}  // namespace
