// The silent uninstaller in this process, given the path it would run from:
// which folders it refuses, what --removedata takes, and whose data.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "app/ids.h"
#include "app/single_setup.h"
#include "app/single_setup_logic.h"
#include "app/strings.h"
#include "remove/removal.h"
#include "remove/uninstaller.h"
#include "remove/uninstaller_logic.h"
#include "tests/remove/removal_support.h"

namespace {

const wchar_t PROFILE_LIST[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
const wchar_t OTHER_PROFILE[] = L"S-1-5-21-kavro-uninstaller";

std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

void PlaceFile(const std::wstring& path) {
    SHCreateDirectoryExW(nullptr, path.substr(0, path.find_last_of(L'\\')).c_str(), nullptr);
    CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

bool KeyExists(HKEY hive) {
    HKEY key;
    if (RegOpenKeyExW(hive, UNINSTALL_KEY_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool RunValueExists() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    bool found = RegQueryValueExW(key, PRODUCT_NAME, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

class UninstallerTest : public ::testing::Test {
protected:
    const std::wstring ownRoaming = ShellFolder(CSIDL_APPDATA) + L"\\KAVRO\\settings.ini";
    const std::wstring ownLocal = ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\KAVRO\\cache.bin";
    ScratchFolder others{L"kavro-other-profile"};
    std::wstring otherRoaming, otherLocal;

    void SetUp() override {
        Clean();
        // A second user, with data of the product, in the profile list.
        otherRoaming = others.path() + L"\\AppData\\Roaming\\KAVRO\\settings.ini";
        otherLocal = others.path() + L"\\AppData\\Local\\KAVRO\\cache.bin";
        SetStringValue(HKEY_LOCAL_MACHINE, (std::wstring(PROFILE_LIST) + L"\\" + OTHER_PROFILE).c_str(),
                       L"ProfileImagePath", others.path(), REG_EXPAND_SZ);
        for (const std::wstring& file : {ownRoaming, ownLocal, otherRoaming, otherLocal}) PlaceFile(file);
    }
    void TearDown() override { Clean(); }
    void Clean() {
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) DeleteKeyTree(hive, UNINSTALL_KEY_PATH);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, RUN_KEY_PATH, PRODUCT_NAME);
        DeleteKeyTree(HKEY_LOCAL_MACHINE, (std::wstring(PROFILE_LIST) + L"\\" + OTHER_PROFILE).c_str());
        ShellDelete(ShellFolder(CSIDL_APPDATA) + L"\\KAVRO");
        ShellDelete(ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\KAVRO");
        for (const std::wstring& script : CleanupScriptsInTemp()) {
            DeleteFileW(script.c_str());
            RemoveDirectoryW(script.substr(0, script.find_last_of(L'\\')).c_str());
        }
    }
    // What an installation in folder leaves: its program and language file,
    // both uninstall keys naming it and the run value.
    static void Installed(const std::wstring& folder, bool withProduct = true) {
        PlaceFile(folder + L"\\uninstall.exe");
        if (withProduct) {
            PlaceFile(folder + L"\\kavro.exe");
            PlaceFile(folder + L"\\install-lang.txt");
        }
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            SetStringValue(hive, UNINSTALL_KEY_PATH, L"InstallLocation", folder);
        SetStringValue(HKEY_CURRENT_USER, RUN_KEY_PATH, PRODUCT_NAME, L"\"" + folder + L"\\kavro.exe\"");
    }
    // The record of what Installed placed, the record itself included.
    static bool RecordInstalledFiles(const std::wstring& folder) {
        return WriteFakeRecord(
            folder, "file kavro.exe\r\nfile uninstall.exe\r\nfile install-lang.txt\r\nfile install-record.txt\r\n");
    }
    // The process's exit code.
    static int Uninstall(const std::wstring& folder, bool removeData) {
        return RunUninstaller((folder + L"\\uninstall.exe").c_str(), true, false, removeData);
    }
    // The cleanup script removes the folder and the keys, then itself; its
    // process, which holds the pending-cleanup mark, ends after that. Only
    // then is it done: a script still running would meet the next one.
    static bool ScriptEnded() {
        if (!WaitUntil([] { return CleanupScriptsInTemp().empty(); }, 60000)) return false;
        bool unmarked = WaitForPendingCleanup(CLEANUP_WAIT_MS);
        EXPECT_TRUE(unmarked) << "the script deleted itself, but a cleanup is still marked";
        return unmarked;
    }
};

// The road leaves the script suspended, the uninstaller's own hold on the
// mark already gone: the script's process alone holds it, before the first
// of its lines runs, so that no setup can begin in between.
TEST_F(UninstallerTest, TheScriptHoldsTheMarkFromBeforeItRuns) {
    ASSERT_TRUE(WaitForPendingCleanup(CLEANUP_WAIT_MS)) << "a cleanup marked before the test did not end";
    ScratchFolder dir(L"kavro-uninstall");
    const std::wstring folder = dir.Child(L"KAVRO");
    Installed(folder);
    ASSERT_TRUE(RecordInstalledFiles(folder));
    const std::wstring program = folder + L"\\uninstall.exe";
    for (bool allUsers : {false, true}) {
        SCOPED_TRACE(allUsers ? "per machine" : "per user");
        RemovalRun run = {};
        run.folder = folder.c_str();
        run.keep = program.c_str();
        run.registered = true;
        run.allUsers = allUsers;
        ASSERT_TRUE(RunRemoval(ROAD_UNINSTALL, &run));
        ASSERT_EQ(run.scriptResult, CLEANUP_STARTED);
        EXPECT_FALSE(WaitForPendingCleanup(0)) << "the started script holds no mark";
        ResumeCleanupScript(&run.script);
        ReleaseCleanupScript(&run.scriptFile);
        ASSERT_TRUE(ScriptEnded());
        Installed(folder);
        ASSERT_TRUE(RecordInstalledFiles(folder));
    }
}

// A file of the installation held open stops the uninstall before the
// script is written to run: it ends as a failure, with a message for the
// user (the silent uninstall's exit code alone would say nothing to one who
// watches), the installation still registered.
TEST_F(UninstallerTest, AHeldFileStopsTheUninstallWithAMessage) {
    ScratchFolder dir(L"kavro-uninstall");
    const std::wstring folder = dir.Child(L"KAVRO");
    Installed(folder);
    PlaceFile(folder + L"\\zz-data.bin");
    ASSERT_TRUE(WriteFakeRecord(folder,
                                "file kavro.exe\r\nfile zz-data.bin\r\nfile uninstall.exe\r\n"
                                "file install-lang.txt\r\nfile install-record.txt\r\n"));
    HANDLE held = CreateFileW((folder + L"\\zz-data.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::wstring program = folder + L"\\uninstall.exe";
    RemovalRun run = {};
    run.folder = folder.c_str();
    run.keep = program.c_str();
    run.registered = true;
    EXPECT_FALSE(RunRemoval(ROAD_UNINSTALL, &run));
    CloseHandle(held);
    EXPECT_EQ(run.script.thread, nullptr) << "a script was started";
    EXPECT_TRUE(CleanupScriptsInTemp().empty()) << "the script was left written";
    wchar_t text[1024];
    ASSERT_TRUE(FormatUninstallOutcome(run.scriptResult, run.kept, folder.c_str(), text)) << "nothing said";
    EXPECT_STRNE(text, L"");
    EXPECT_STRNE(text, CleanupOutcomeText(CLEANUP_STARTED)) << "a stopped uninstall said it was done";
    EXPECT_EQ(ExitCodeFor(UninstallOutcomeFor(run.scriptResult)), 1603);
    // Held to the end, the markers stay with it: the next uninstall, once the
    // file is free, still finds the installation.
    for (const wchar_t* marker : {L"\\uninstall.exe", L"\\install-lang.txt", L"\\install-record.txt"})
        EXPECT_TRUE(Exists(folder + marker)) << Narrow(marker);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER));
}

// Holds a setup mutex on a thread of its own, as another setup would.
class OtherSetup {
public:
    explicit OtherSetup(SetupScope scope) : scope_(scope) {
        held_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Hold, this, 0, nullptr);
    }
    ~OtherSetup() {
        SetEvent(done_);
        WaitForSingleObject(thread_, INFINITE);
        for (HANDLE h : {thread_, held_, done_}) CloseHandle(h);
    }
    bool Holds() const { return WaitForSingleObject(held_, 30000) == WAIT_OBJECT_0; }

private:
    static DWORD WINAPI Hold(LPVOID self) {
        OtherSetup* me = static_cast<OtherSetup*>(self);
        HANDLE mutex = CreateMutexW(nullptr, FALSE, GuardName(me->scope_));
        WaitForSingleObject(mutex, INFINITE);
        SetEvent(me->held_);
        WaitForSingleObject(me->done_, INFINITE);
        ReleaseMutex(mutex);
        CloseHandle(mutex);
        return 0;
    }
    SetupScope scope_;
    HANDLE held_, done_, thread_;
};

// Another setup at work, with its window or without one: the uninstaller
// removes nothing and says so with ERROR_INSTALL_ALREADY_RUNNING, which a
// deployment tool reads as "try again later", never as success.
TEST_F(UninstallerTest, MeetingAnotherSetupEndsWith1618AndRemovesNothing) {
    ScratchFolder dir(L"kavro-uninstall");
    const std::wstring folder = dir.Child(L"KAVRO");
    Installed(folder);
    ASSERT_TRUE(RecordInstalledFiles(folder));
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = WIZARD_CLASS_NAME;
    RegisterClassW(&wc);
    for (bool withWindow : {true, false}) {
        SCOPED_TRACE(withWindow ? "its window open" : "without a window");
        OtherSetup other(SCOPE_SESSION);
        ASSERT_TRUE(other.Holds());
        HWND window = withWindow ? CreateWindowExW(0, WIZARD_CLASS_NAME, L"another setup", WS_POPUP, 0, 0, 10, 10,
                                                   nullptr, nullptr, wc.hInstance, nullptr)
                                 : nullptr;
        EXPECT_EQ(Uninstall(folder, true), 1618);
        if (window) DestroyWindow(window);
        EXPECT_TRUE(CleanupScriptsInTemp().empty()) << "a cleanup script was written";
        EXPECT_TRUE(Exists(folder + L"\\kavro.exe"));
        EXPECT_TRUE(Exists(ownRoaming)) << "the data went";
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER));
    }
    UnregisterClassW(WIZARD_CLASS_NAME, wc.hInstance);
}

TEST_F(UninstallerTest, RefusedFolderOrOneWithoutTheProductLosesNothing) {
    // A system folder that happens to hold a kavro.exe, an unregistered one
    // without it, and each registered as the installation as well.
    const std::wstring shared = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    ScratchFolder dir(L"kavro-uninstall");
    const std::wstring empty = dir.Child(L"KAVRO");
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "registered" : "not registered");
        Installed(shared);
        Installed(empty, false);
        if (!registered) {
            for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) DeleteKeyTree(hive, UNINSTALL_KEY_PATH);
        } else {
            for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
                SetStringValue(hive, UNINSTALL_KEY_PATH, L"InstallLocation", shared);
        }
        EXPECT_EQ(Uninstall(shared, true), 1603) << "a refused folder reported as removed";
        EXPECT_TRUE(CleanupScriptsInTemp().empty()) << "a cleanup script for the shared desktop";
        EXPECT_TRUE(Exists(shared + L"\\kavro.exe"));
        EXPECT_EQ(KeyExists(HKEY_CURRENT_USER), registered);
        EXPECT_TRUE(RunValueExists());
        EXPECT_TRUE(Exists(ownRoaming) && Exists(otherRoaming)) << "data went with a refused folder";
        DeleteFileW((shared + L"\\kavro.exe").c_str());
        DeleteFileW((shared + L"\\install-lang.txt").c_str());
        DeleteFileW((shared + L"\\uninstall.exe").c_str());

        if (registered) {
            for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
                SetStringValue(hive, UNINSTALL_KEY_PATH, L"InstallLocation", empty);
        }
        // Registered, its registration is what is removed; else it is refused.
        EXPECT_EQ(Uninstall(empty, true), registered ? 0 : 1603);
        EXPECT_TRUE(CleanupScriptsInTemp().empty()) << "a cleanup script for a folder without kavro.exe";
        EXPECT_TRUE(Exists(empty + L"\\uninstall.exe"));
        EXPECT_TRUE(Exists(ownRoaming) && Exists(ownLocal)) << "data went with a folder without the product";
        // Registered there, the registration alone goes.
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER) || KeyExists(HKEY_LOCAL_MACHINE));
        EXPECT_EQ(RunValueExists(), !registered);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, RUN_KEY_PATH, PRODUCT_NAME);
    }
}

TEST_F(UninstallerTest, OutsideProgramFilesRemoveDataTakesTheCurrentUsersDataOnly) {
    ScratchFolder dir(L"kavro-uninstall");
    const std::wstring folder = dir.Child(L"KAVRO");
    Installed(folder);
    EXPECT_EQ(Uninstall(folder, false), 0);
    ASSERT_TRUE(ScriptEnded());
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER) || KeyExists(HKEY_LOCAL_MACHINE) || RunValueExists());
    EXPECT_TRUE(Exists(ownRoaming) && Exists(ownLocal)) << "data went without --removedata";

    Installed(folder);
    Uninstall(folder, true);
    ASSERT_TRUE(ScriptEnded());
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(Exists(ownRoaming) || Exists(ownLocal));
    EXPECT_TRUE(Exists(otherRoaming) && Exists(otherLocal)) << "another user's data went";
}

TEST_F(UninstallerTest, UnderProgramFilesRemoveDataTakesEveryUsersData) {
    const std::wstring folder = ShellFolder(CSIDL_PROGRAM_FILES) + L"\\KAVRO uninstaller test";
    Installed(folder);
    Uninstall(folder, true);
    ASSERT_TRUE(ScriptEnded());
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(Exists(ownRoaming) || Exists(ownLocal));
    EXPECT_FALSE(Exists(otherRoaming) || Exists(otherLocal)) << "another user's data stayed";
    ShellDelete(folder);
}

// A tree below path deeper than the old 260-character limit, made through
// the long form; its deepest file's path.
std::wstring MakeDeepTree(const std::wstring& path) {
    std::wstring deep = L"\\\\?\\" + path;
    CreateDirectoryW(deep.c_str(), nullptr);
    while (deep.size() < 400) {
        deep += L"\\a-rather-long-folder-name";
        CreateDirectoryW(deep.c_str(), nullptr);
    }
    deep += L"\\deep.txt";
    CloseHandle(CreateFileW(deep.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    return deep;
}

// The current folder is a canary: the Shell's delete under Wine empties
// the caller's current folder when it meets a tree deeper than it can
// take. The record names what goes; the user's files, a user's tree deeper
// than 260 characters and the folder stay; the language file was deleted
// by the user and is not needed; a read-only file of the installation goes
// too; the application data goes whole, however deep.
TEST_F(UninstallerTest, TheRecordDecidesWhatGoesAndNothingElseIsTouched) {
    ScratchFolder dir(L"kavro-uninstall");
    ScratchFolder canary(L"kavro-canary");
    ASSERT_TRUE(canary.WriteFile(L"canary.txt", "still here"));
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(canary.path().c_str()));

    const std::wstring folder = dir.Child(L"KAVRO");
    Installed(folder);
    PlaceFile(folder + L"\\bin\\kavro-helper.exe");
    ASSERT_TRUE(WriteFakeRecord(folder,
                                "file kavro.exe\r\nfolder bin\r\nfile bin\\kavro-helper.exe\r\n"
                                "file uninstall.exe\r\nfile install-lang.txt\r\nfile install-record.txt\r\n"));
    ASSERT_TRUE(DeleteFileW((folder + L"\\install-lang.txt").c_str()));
    ASSERT_TRUE(SetFileAttributesW((folder + L"\\kavro.exe").c_str(), FILE_ATTRIBUTE_READONLY));
    PlaceFile(folder + L"\\save.dat");
    const std::wstring userTree = MakeDeepTree(folder + L"\\saves");
    const std::wstring dataTree = MakeDeepTree(ShellFolder(CSIDL_APPDATA) + L"\\KAVRO\\cache");
    PlaceFile(ShellFolder(CSIDL_APPDATA) + L"\\KAVRO\\readonly.ini");
    SetFileAttributesW((ShellFolder(CSIDL_APPDATA) + L"\\KAVRO\\readonly.ini").c_str(), FILE_ATTRIBUTE_READONLY);

    Uninstall(folder, true);
    ASSERT_TRUE(ScriptEnded());
    SetCurrentDirectoryW(before);
    for (const wchar_t* gone : {L"\\kavro.exe", L"\\bin", L"\\uninstall.exe", L"\\install-record.txt"})
        EXPECT_FALSE(Exists(folder + gone)) << Narrow(gone);
    EXPECT_TRUE(Exists(folder + L"\\save.dat"));
    EXPECT_NE(GetFileAttributesW(userTree.c_str()), INVALID_FILE_ATTRIBUTES) << "the user's deep tree went";
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER) || KeyExists(HKEY_LOCAL_MACHINE) || RunValueExists());
    EXPECT_EQ(GetFileAttributesW(dataTree.c_str()), INVALID_FILE_ATTRIBUTES) << "the data's deep tree stayed";
    EXPECT_FALSE(Exists(ShellFolder(CSIDL_APPDATA) + L"\\KAVRO"));
    EXPECT_TRUE(Exists(canary.path() + L"\\canary.txt")) << "the current folder was emptied";
    // The scratch folder goes through the Shell, which must not meet the deep tree.
    DeleteTree(folder.c_str());
    EXPECT_FALSE(Exists(folder));
}

// Started from inside the installation under another name, the uninstaller
// does not count its own running file as one left by a held file: the
// uninstall goes through, and only that file (which no installation made)
// stays with the folder.
TEST_F(UninstallerTest, StartedUnderAnotherNameFromInsideTheFolderStillUninstalls) {
    ScratchFolder dir(L"kavro-uninstall");
    const std::wstring folder = dir.Child(L"KAVRO");
    Installed(folder);
    ASSERT_TRUE(RecordInstalledFiles(folder));
    const std::wstring renamed = folder + L"\\uninstall (copy).exe";
    PlaceFile(renamed);
    EXPECT_EQ(RunUninstaller(renamed.c_str(), true, false, false), 0);
    ASSERT_TRUE(ScriptEnded());
    EXPECT_TRUE(Exists(renamed));
    for (const wchar_t* gone : {L"\\kavro.exe", L"\\uninstall.exe", L"\\install-lang.txt", L"\\install-record.txt"})
        EXPECT_FALSE(Exists(folder + gone)) << Narrow(gone);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER) || KeyExists(HKEY_LOCAL_MACHINE) || RunValueExists());
}

}  // namespace
