#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app/elevation.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/registration.h"
#include "install/shortcuts.h"
#include "remove/previous_removal.h"
#include "remove/removal.h"
#include "tests/remove/removal_support.h"

namespace {

const wchar_t MACHINE_ENVIRONMENT[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const int SHORTCUT_FOLDERS[] = {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, CSIDL_COMMON_DESKTOPDIRECTORY,
                                CSIDL_DESKTOPDIRECTORY};

std::wstring ShortcutPath(int csidl) {
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder);
    return std::wstring(folder) + L"\\KAVRO.lnk";
}

bool ValueExists(HKEY hive, const wchar_t* key, const wchar_t* name) {
    return RegGetValueW(hive, key, name, RRF_RT_ANY | RRF_NOEXPAND, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// A string value as read: its text, or why there is none. The status is
// ERROR_FILE_NOT_FOUND when the value or its key is missing, and any other
// error when the read failed, which says nothing of what is stored.
struct StoredString {
    LONG status = ERROR_SUCCESS;
    std::wstring text;
    bool present() const { return status == ERROR_SUCCESS; }
    bool missing() const { return status == ERROR_FILE_NOT_FOUND; }
};

StoredString ReadStored(HKEY hive, const wchar_t* key, const wchar_t* name) {
    const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    StoredString value;
    DWORD size = 0;
    value.status = RegGetValueW(hive, key, name, flags, nullptr, nullptr, &size);
    // Another writer may make the value longer between the two reads.
    while (value.status == ERROR_SUCCESS || value.status == ERROR_MORE_DATA) {
        std::vector<wchar_t> data(size / sizeof(wchar_t) + 1);
        size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        value.status = RegGetValueW(hive, key, name, flags, nullptr, data.data(), &size);
        if (value.status == ERROR_SUCCESS) {
            value.text = data.data();
            break;
        }
    }
    return value;
}

// For comparisons only: the text, or words that say why there is none.
std::wstring ReadString(HKEY hive, const wchar_t* key, const wchar_t* name) {
    StoredString value = ReadStored(hive, key, name);
    if (value.present()) return value.text;
    if (value.missing()) return L"(missing)";
    return L"(unreadable: error " + std::to_wstring(value.status) + L")";
}

// A registered installation's traces outside its folder, put in place and
// inspected; the machine Path is restored afterwards.
class PreviousRemovalTest : public ::testing::Test {
protected:
    StoredString machinePath, userPath;
    std::wstring localData;
    void SetUp() override {
        wchar_t local[MAX_PATH];
        SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local);
        localData = std::wstring(local) + L"\\KAVRO";
        // The cases write both Paths and the tear-down puts back what was
        // read here: a value that could not be read cannot be put back.
        machinePath = ReadStored(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path");
        userPath = ReadStored(HKEY_CURRENT_USER, L"Environment", L"Path");
        ASSERT_TRUE(machinePath.present()) << "the machine Path: error " << machinePath.status;
        ASSERT_TRUE(userPath.present() || userPath.missing()) << "the user Path: error " << userPath.status;
    }
    void TearDown() override {
        if (machinePath.present())
            SetStringValue(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path", machinePath.text, REG_EXPAND_SZ);
        if (userPath.missing()) {
            HKEY key;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Environment", 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
                RegDeleteValueW(key, L"Path");
                RegCloseKey(key);
            }
        } else if (userPath.present()) {
            SetStringValue(HKEY_CURRENT_USER, L"Environment", L"Path", userPath.text, REG_EXPAND_SZ);
        }
        // Entry points a case expected kept must not reach the next test.
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            DeleteKeyTree(hive, UNINSTALL_KEY_PATH);
            RegDeleteKeyValueW(hive, RUN_KEY_PATH, PRODUCT_NAME);
        }
        for (int csidl : SHORTCUT_FOLDERS) DeleteFileW(ShortcutPath(csidl).c_str());
        RemoveDirectoryW((localData + L"\\").c_str());
        DeleteFileW((localData + L"\\settings.ini").c_str());
        RemoveDirectoryW(localData.c_str());
    }
    // The registration, shortcuts and Run values of an installation in
    // location; entryPoints names the folder the shortcuts and Run values
    // point into (another copy's, when it differs).
    void Register(const std::wstring& location, const std::wstring& entryPoints = L"") {
        const std::wstring target = (entryPoints.empty() ? location : entryPoints) + L"\\kavro.exe";
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            SetStringValue(hive, UNINSTALL_KEY_PATH, L"InstallLocation", location);
            SetStringValue(hive, RUN_KEY_PATH, PRODUCT_NAME, L"\"" + target + L"\"");
        }
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        for (int csidl : SHORTCUT_FOLDERS) {
            std::wstring link = ShortcutPath(csidl);
            std::wstring folder = link.substr(0, link.find_last_of(L'\\'));
            SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
            CreateShortcut(link.c_str(), target.c_str(), location.c_str());
        }
        CoUninitialize();
        SetStringValue(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path", machinePath.text + L";" + location,
                       REG_EXPAND_SZ);
        SetStringValue(HKEY_CURRENT_USER, L"Environment", L"Path", L"C:\\tools;" + location, REG_EXPAND_SZ);
        SHCreateDirectoryExW(nullptr, localData.c_str(), nullptr);
        CloseHandle(
            CreateFileW((localData + L"\\settings.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
    void ExpectRegistrationGone() {
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            HKEY key;
            EXPECT_NE(RegOpenKeyExW(hive, UNINSTALL_KEY_PATH, 0, KEY_READ, &key), ERROR_SUCCESS);
            EXPECT_FALSE(ValueExists(hive, RUN_KEY_PATH, PRODUCT_NAME));
        }
        for (int csidl : SHORTCUT_FOLDERS) EXPECT_FALSE(Exists(ShortcutPath(csidl))) << csidl;
    }
    void ExpectEntryPointsKept() {
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            EXPECT_TRUE(ValueExists(hive, RUN_KEY_PATH, PRODUCT_NAME));
        for (int csidl : SHORTCUT_FOLDERS) EXPECT_TRUE(Exists(ShortcutPath(csidl))) << csidl;
    }
    void ExpectKeysKept() {
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            EXPECT_TRUE(ValueExists(hive, UNINSTALL_KEY_PATH, L"InstallLocation"));
    }
};

// How long a worker's join may take before the test fails.
const DWORD WORKER_END_MS = 60000;

// Runs the worker on its thread, as the page flow does, and returns the
// wParam of its message, or -1 when none came within limitMs. It returns
// only once the worker has ended: the worker edits the Path and the keys
// that the tear-down puts back.
int RunWorker(const std::wstring& location, int limitMs, LPARAM* kept = nullptr) {
    g_state = InstallerState();
    lstrcpynW(g_state.model.previousLocation, location.c_str(), PATH_CAPACITY);
    g_state.ui.mainWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, PreviousRemovalWorker, nullptr, 0, nullptr);
    if (!thread) {
        ADD_FAILURE() << "the worker's thread was not created";
        DestroyWindow(g_state.ui.mainWindow);
        return -1;
    }
    int result = -1;
    WaitUntil(
        [&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == MSG_PREVIOUS_REMOVED && message.hwnd == g_state.ui.mainWindow) {
                    if (kept) *kept = message.lParam;
                    else EXPECT_EQ(message.lParam, 0);
                    result = static_cast<int>(message.wParam);
                }
            }
            return result != -1;
        },
        limitMs);
    if (result == -1) ADD_FAILURE() << "no message from the worker within " << limitMs << " ms";
    if (WaitForSingleObject(thread, WORKER_END_MS) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the worker still runs " << WORKER_END_MS << " ms later";
        // Its edits would race the tear-down's restore.
        WaitForSingleObject(thread, INFINITE);
    }
    CloseHandle(thread);
    DestroyWindow(g_state.ui.mainWindow);
    return result;
}

TEST_F(PreviousRemovalTest, MissingFolderRemovesTheRegistrationAndSucceeds) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"gone");
    Register(location);
    EXPECT_TRUE(RemovePreviousInstallation(location.c_str()));
    ExpectRegistrationGone();
    // The Path is left alone on this road.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"Environment", L"Path"), L"C:\\tools;" + location);
    EXPECT_TRUE(RemovePreviousInstallation(nullptr));
    EXPECT_TRUE(RemovePreviousInstallation(L""));
}

// An uninstall key without InstallLocation names no folder: the shortcuts
// and Run values of the product's main program go with it, wherever they
// point; the Path is left alone.
TEST_F(PreviousRemovalTest, KeyWithoutLocationTakesTheProductsShortcutsAndRunValues) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"somewhere");
    Register(location);
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        ASSERT_EQ(RegDeleteKeyValueW(hive, UNINSTALL_KEY_PATH, L"InstallLocation"), ERROR_SUCCESS);
    EXPECT_TRUE(RemovePreviousInstallation(L""));
    ExpectRegistrationGone();
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"Environment", L"Path"), L"C:\\tools;" + location);
}

TEST_F(PreviousRemovalTest, FolderWithoutTheProductKeepsItsFilesAndTheWorkerReportsSuccess) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"foreign");
    CreateDirectoryW(location.c_str(), nullptr);
    ASSERT_TRUE(PlaceFakeProduct(location + L"\\other.exe"));
    Register(location);
    EXPECT_EQ(RunWorker(location, 60000), 1);
    EXPECT_TRUE(Exists(location + L"\\other.exe"));
    ExpectRegistrationGone();
}

// A registered folder holding a kavro.exe that no installation of ours put
// there (no language file beside it) keeps every file; the Previous version
// page's worker removes only the registration.
TEST_F(PreviousRemovalTest, LoneMainProgramBesideUserFilesKeepsEverything) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"Downloads");
    ASSERT_TRUE(PlaceFakeProduct(location + L"\\kavro.exe"));
    ASSERT_TRUE(dir.WriteFile(L"Downloads\\thesis.docx", "my thesis"));
    Register(location);
    EXPECT_EQ(RunWorker(location, 60000), 1);
    EXPECT_TRUE(Exists(location + L"\\kavro.exe"));
    EXPECT_TRUE(Exists(location + L"\\thesis.docx"));
    ExpectRegistrationGone();
}

TEST_F(PreviousRemovalTest, RefusedFolderIsNotTouchedEvenWithTheProductInIt) {
    wchar_t programFiles[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles);
    const std::wstring location = std::wstring(programFiles) + L"\\";
    const std::wstring product = location + L"kavro.exe";
    ASSERT_TRUE(PlaceFakeInstallation(programFiles));
    Register(std::wstring(programFiles));
    bool removed = RemovePreviousInstallation(location.c_str());
    bool kept = Exists(product);
    for (const wchar_t* name : {L"kavro.exe", L"install-lang.txt", L"install-record.txt"})
        DeleteFileW((location + name).c_str());
    EXPECT_TRUE(removed);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(Exists(location + L"Common Files"));
    ExpectRegistrationGone();
}

// The record says the installation added the machine Path's entry: that
// one goes; the user's own entry of the same folder stays.
TEST_F(PreviousRemovalTest, InstalledCopyIsClosedAndRemovedWithThePathEntryItAddedButNotItsData) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"KAVRO");
    ASSERT_TRUE(PlaceFakeInstallation(location, "folder bin\r\nfile bin\\tool.exe\r\n", "machine"));
    ASSERT_TRUE(PlaceFakeProduct(location + L"\\bin\\tool.exe"));
    Register(location);
    RunningProgram product;
    ASSERT_TRUE(product.Start(location + L"\\kavro.exe")) << "error " << product.startError;
    ASSERT_TRUE(WaitUntil([&] { return product.HasWindow(); }, 60000));

    EXPECT_TRUE(RemovePreviousInstallation(location.c_str()));
    // Closed on the request (7) or, on a machine too loaded to answer within
    // the grace period, ended (0): gone before the deletion either way. That
    // the request comes first is CloseRunningInstances' own test.
    long code = product.ExitCode(30000);
    EXPECT_TRUE(code == 7 || code == 0) << code;
    EXPECT_FALSE(Exists(location));
    ExpectRegistrationGone();
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path"), machinePath.text);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"Environment", L"Path"), L"C:\\tools;" + location);
    EXPECT_TRUE(Exists(localData + L"\\settings.ini"));
}

// An entry the user had before the installation (the record says none was
// added) stays in both hives, however often it is listed.
TEST_F(PreviousRemovalTest, PathEntriesTheInstallationDidNotAddStay) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"KAVRO");
    ASSERT_TRUE(PlaceFakeInstallation(location, "", "none"));
    Register(location);
    const std::wstring twice = machinePath.text + L";" + location + L";" + location;
    SetStringValue(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path", twice, REG_EXPAND_SZ);
    EXPECT_TRUE(RemovePreviousInstallation(location.c_str()));
    EXPECT_FALSE(Exists(location));
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path"), twice);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"Environment", L"Path"), L"C:\\tools;" + location);
    ExpectRegistrationGone();
}

// What the user keeps in the installation folder (a save file, a plugin in
// a folder of the product's, a folder of their own) is still there after
// the removal, and the worker says so; read-only files of the installation
// go as well.
TEST_F(PreviousRemovalTest, FilesTheInstallationDidNotMakeStayAndAreReported) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"KAVRO");
    ASSERT_TRUE(PlaceFakeInstallation(location, "folder bin\r\nfile bin\\tool.exe\r\nfile readme.txt\r\n"));
    ASSERT_TRUE(PlaceFakeProduct(location + L"\\bin\\tool.exe"));
    ASSERT_TRUE(dir.WriteFile(L"KAVRO\\readme.txt", "readme"));
    ASSERT_TRUE(SetFileAttributesW((location + L"\\readme.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(dir.WriteFile(L"KAVRO\\save.dat", "my game"));
    ASSERT_TRUE(dir.WriteFile(L"KAVRO\\bin\\plugin.dll", "my plugin"));
    CreateDirectoryW((location + L"\\mods").c_str(), nullptr);
    ASSERT_TRUE(dir.WriteFile(L"KAVRO\\mods\\mod.txt", "my mod"));
    Register(location);
    LPARAM kept = 0;
    EXPECT_EQ(RunWorker(location, 60000, &kept), 1);
    EXPECT_EQ(kept, PREVIOUS_FILES_KEPT | PREVIOUS_FOLDER_CREATED);
    for (const wchar_t* gone :
         {L"\\kavro.exe", L"\\bin\\tool.exe", L"\\readme.txt", L"\\install-lang.txt", L"\\install-record.txt"})
        EXPECT_FALSE(Exists(location + gone)) << Narrow(gone);
    for (const wchar_t* stays : {L"\\save.dat", L"\\bin\\plugin.dll", L"\\mods\\mod.txt"})
        EXPECT_TRUE(Exists(location + stays)) << Narrow(stays);
    ExpectRegistrationGone();

    // With nothing of the user's in it, a folder the installation made goes
    // and nothing is reported; one it did not make stays, empty.
    const std::wstring own = dir.Child(L"Own");
    ASSERT_TRUE(PlaceFakeInstallation(own));
    Register(own);
    EXPECT_EQ(RunWorker(own, 60000, &kept), 1);
    EXPECT_EQ(kept, PREVIOUS_FOLDER_CREATED);
    EXPECT_FALSE(Exists(own));
    const std::wstring chosen = dir.Child(L"Chosen");
    ASSERT_TRUE(PlaceRecordlessInstallation(chosen));
    ASSERT_TRUE(WriteFakeRecord(chosen, "file kavro.exe\r\nfile install-lang.txt\r\n", "none", false));
    Register(chosen);
    EXPECT_EQ(RunWorker(chosen, 60000, &kept), 1);
    EXPECT_EQ(kept, 0);
    EXPECT_TRUE(Exists(chosen));
    EXPECT_FALSE(Exists(chosen + L"\\kavro.exe"));
}

// Another vendor's folder, registered as ours by one value, with a planted
// kavro.exe and language file: no record vouches for it, so only the
// package's own names go, never the vendor's files.
TEST_F(PreviousRemovalTest, ForeignFolderWithoutARecordLosesOnlyThePackagesNames) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"Vendor");
    ASSERT_TRUE(PlaceRecordlessInstallation(location));
    ASSERT_TRUE(dir.WriteFile(L"Vendor\\vendor.dll", "theirs"));
    ASSERT_TRUE(dir.WriteFile(L"Vendor\\config.ini", "theirs"));
    Register(location);
    EXPECT_TRUE(RemovePreviousInstallation(location.c_str()));
    EXPECT_FALSE(Exists(location + L"\\kavro.exe"));
    EXPECT_FALSE(Exists(location + L"\\install-lang.txt"));
    EXPECT_TRUE(Exists(location + L"\\vendor.dll"));
    EXPECT_TRUE(Exists(location + L"\\config.ini"));
    ExpectRegistrationGone();
}

TEST_F(PreviousRemovalTest, FileLockedForTheWholeLoopFailsAndKeepsTheKeys) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"KAVRO");
    // The held file sorts before the markers: they still go last.
    ASSERT_TRUE(PlaceFakeInstallation(location, "file data.bin\r\n"));
    ASSERT_TRUE(PlaceFakeProduct(location + L"\\uninstall.exe"));
    Register(location);
    HANDLE held = CreateFileW((location + L"\\data.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The close request's grace period, then every attempt and the pause after it.
    const int LOOP_MS = static_cast<int>(CLOSE_GRACE_MS + REMOVAL_ATTEMPTS * REMOVAL_RETRY_MS);
    auto start = std::chrono::steady_clock::now();
    int result = RunWorker(location, LOOP_MS + 60000);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    CloseHandle(held);
    EXPECT_EQ(result, 0);
    EXPECT_GE(ms, LOOP_MS);
    EXPECT_TRUE(Exists(location + L"\\data.bin"));
    ExpectKeysKept();
    for (int csidl : SHORTCUT_FOLDERS) EXPECT_FALSE(Exists(ShortcutPath(csidl))) << csidl;
    // What marks the folder as ours is kept for last, so once the file is
    // free the next removal still removes the folder whole.
    EXPECT_FALSE(Exists(location + L"\\kavro.exe"));
    EXPECT_TRUE(Exists(location + L"\\uninstall.exe"));
    EXPECT_TRUE(Exists(location + L"\\install-lang.txt"));
    EXPECT_TRUE(Exists(location + L"\\install-record.txt"));
    EXPECT_TRUE(RemovePreviousInstallation(location.c_str()));
    EXPECT_FALSE(Exists(location));
    ExpectRegistrationGone();
}

// An older build's removal that met a held file took kavro.exe but left
// uninstall.exe and the language file, and no record: the next removal,
// once the file is free, removes the package's names and the Path entry in
// each hive whose registration names the folder, instead of dropping the
// registration alone. An elevated run reads no registration from HKCU,
// which any program of the user can write: the user's entry stays then.
TEST_F(PreviousRemovalTest, RegisteredFolderOfAnOlderBuildThatLostItsProgramIsStillRemoved) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"KAVRO");
    ASSERT_TRUE(PlaceRecordlessInstallation(location));
    ASSERT_TRUE(DeleteFileW((location + L"\\kavro.exe").c_str()));
    ASSERT_TRUE(PlaceFakeProduct(location + L"\\uninstall.exe"));
    ASSERT_TRUE(dir.WriteFile(L"KAVRO\\readme.txt", "readme"));
    Register(location);
    EXPECT_TRUE(RemovePreviousInstallation(location.c_str()));
    EXPECT_FALSE(Exists(location));
    ExpectRegistrationGone();
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path"), machinePath.text);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"Environment", L"Path"),
              IsProcessElevated() ? L"C:\\tools;" + location : L"C:\\tools");
}

// Without a record to trust (an older build kept none; this one's was cut
// short after its first entry) the package's names go, not only those a cut
// record lists, and the user's files stay. The Path entry goes only in the
// hive of the registration, here the machine's: the same folder in the
// user's own Path is the user's entry.
TEST_F(PreviousRemovalTest, WithoutAWholeRecordThePackagesNamesAndTheRegisteredHivesPathEntryGo) {
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "a record cut short" : "no record");
        ScratchFolder dir(L"kavro-previous");
        const std::wstring location = dir.Child(L"KAVRO");
        ASSERT_TRUE(PlaceRecordlessInstallation(location));
        ASSERT_TRUE(dir.WriteFile(L"KAVRO\\readme.txt", "readme"));
        ASSERT_TRUE(dir.WriteFile(L"KAVRO\\notes.txt", "mine"));
        if (cut) {
            ASSERT_TRUE(WriteBytesTo(location + L"\\install-record.txt",
                                     "KAVRO install record 2\r\nfolder-created no\r\npath none\r\nfile kavro.exe\r\n"));
        }
        Register(location);
        DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
        EXPECT_TRUE(RemovePreviousInstallation(location.c_str()));
        for (const wchar_t* name : {L"kavro.exe", L"readme.txt", L"install-lang.txt", L"install-record.txt"})
            EXPECT_FALSE(Exists(location + L"\\" + name)) << Narrow(name);
        EXPECT_TRUE(Exists(location + L"\\notes.txt"));
        ExpectRegistrationGone();
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path"), machinePath.text);
        EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"Environment", L"Path"), L"C:\\tools;" + location);
    }
}

// Registered here, but the shortcuts and Run values are another copy's: they
// stay, and so does a key that names another folder.
TEST_F(PreviousRemovalTest, EntryPointsAndKeysOfAnotherFolderStay) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"Backup\\KAVRO");
    const std::wstring real = dir.Child(L"Real\\KAVRO");
    ASSERT_TRUE(PlaceFakeInstallation(location));
    Register(location, real);
    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation", real);
    EXPECT_TRUE(RemovePreviousInstallation(location.c_str()));
    EXPECT_FALSE(Exists(location));
    ExpectEntryPointsKept();
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation"), real);
    HKEY key;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, 0, KEY_READ, &key), ERROR_SUCCESS)
        << "the key of the removed folder stays";
}

// A half-written key (no InstallLocation) under HKCU does not hide the real
// per-machine installation: the per-machine wizard's road reads HKLM alone,
// finds its folder and removes it whole, the half key with it.
TEST_F(PreviousRemovalTest, HalfWrittenUserKeyBesideAMachineInstallation) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring location = dir.Child(L"KAVRO");
    ASSERT_TRUE(PlaceFakeInstallation(location));
    Register(location);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    RegDeleteValueW(key, L"InstallLocation");
    RegCloseKey(key);
    wchar_t found[PATH_CAPACITY];
    ASSERT_TRUE(FindInstalledLocation(true, found));
    EXPECT_EQ(std::wstring(found), location);
    EXPECT_TRUE(RemovePreviousInstallation(found));
    EXPECT_FALSE(Exists(location));
    ExpectRegistrationGone();
}

// The registered folder's drive is not there (an unplugged disk, a share
// gone): the registration goes with what points into the folder, the Path
// stays as on every registration-only road, and the removal goes on.
TEST_F(PreviousRemovalTest, FolderOnAnUnavailableDriveLosesOnlyItsRegistration) {
    const std::wstring location = L"Q:\\Apps\\KAVRO";
    ASSERT_EQ(GetFileAttributesW(L"Q:\\"), INVALID_FILE_ATTRIBUTES) << "drive Q: is mapped in this prefix";
    Register(location);
    EXPECT_EQ(RegisteredLocationWorth(location.c_str()), LOCATION_UNREACHABLE);
    EXPECT_EQ(RunWorker(location, WORKER_END_MS), 1);
    ExpectRegistrationGone();
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"Environment", L"Path"), L"C:\\tools;" + location);
}

// What the system shows of a registered location decides its worth; the
// pure judgement is tested natively, this the facts it is given.
TEST_F(PreviousRemovalTest, RegisteredLocationWorthAsTheSystemShowsIt) {
    ScratchFolder dir(L"kavro-previous");
    const std::wstring file = dir.Child(L"a-file");
    CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const std::wstring installed = dir.Child(L"KAVRO");
    ASSERT_TRUE(PlaceFakeInstallation(installed));
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    struct Case {
        std::wstring location;
        LocationWorth worth;
    } cases[] = {
        {installed, LOCATION_INSTALLABLE},
        // An ordinary folder of the user's, holding no installation.
        {dir.path(), LOCATION_NOT_INSTALLED},
        {dir.Child(L"deleted"), LOCATION_INSTALLABLE},
        {L"Q:\\Apps\\KAVRO", LOCATION_UNREACHABLE},
        {L"\\\\kavro-no-such-server\\share\\KAVRO", LOCATION_UNREACHABLE},
        {L"", LOCATION_REGISTRATION_ONLY},
        {file, LOCATION_REGISTRATION_ONLY},
        {windows, LOCATION_REGISTRATION_ONLY},
        {L"C:\\", LOCATION_REGISTRATION_ONLY},
        // Where the Options page refuses to install, --upgrade installs neither.
        {std::wstring(windows) + L"\\KAVRO", LOCATION_REGISTRATION_ONLY},
        {std::wstring(windows) + L"\\Temp\\KAVRO", LOCATION_REGISTRATION_ONLY},
        {L"\\\\kavro-no-such-server\\share", LOCATION_REGISTRATION_ONLY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegisteredLocationWorth(c.location.c_str()), c.worth)
            << std::string(c.location.begin(), c.location.end());
}

}  // namespace
