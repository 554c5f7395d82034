#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/single_setup.h"
#include "app/strings.h"
#include "app/text.h"
#include "remove/cleanup_script_logic.h"
#include "remove/removal.h"
#include "tests/remove/removal_support.h"
#include "tests/support/process_peek.h"

namespace {

// Started and running as the uninstaller starts it: marked as a pending
// cleanup, a mark that then lasts exactly as long as the script's process.
CleanupScriptResult StartMarkedScript(const wchar_t* scriptPath) {
    MarkCleanupPending(false);
    CleanupScriptProcess script;
    CleanupScriptResult started = StartCleanupScript(scriptPath, &script);
    ReleaseCleanupMarker();
    ResumeCleanupScript(&script);
    return started;
}

// The uninstaller's three steps at once, for tests that show no message
// between them: prepared, started and running.
CleanupScriptResult WriteCleanupScript(const wchar_t* folder) {
    wchar_t scriptPath[PATH_CAPACITY];
    CleanupScriptResult prepared = PrepareCleanupScript(folder, true, scriptPath);
    if (prepared != CLEANUP_WRITTEN) return prepared;
    return StartMarkedScript(scriptPath);
}

bool ScriptRunning() {
    return !peek::ProcessesWhoseCommandLineHolds(L"kavro_cleanup.bat").empty();
}

std::wstring ScriptPath() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"kavro_cleanup.bat";
}

bool KeyExists(HKEY hive) {
    HKEY key;
    if (RegOpenKeyExW(hive, UNINSTALL_KEY_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::string ReadBytes(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "(missing)";
    std::string bytes(8192, '\0');
    DWORD n = 0;
    ReadFile(f, &bytes[0], 8192, &n, nullptr);
    CloseHandle(f);
    bytes.resize(n);
    return bytes;
}

std::string SystemFolder() {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    return Narrow(system);
}

// The script for a folder of plain ASCII characters, byte for byte.
std::string ExpectedBytes(const std::string& folder) {
    const std::string system = SystemFolder();
    return "@echo off\r\n"
           "set _n=0\r\n"
           ":del\r\n"
           "del /f /q \"" +
           folder +
           "\\uninstall.exe\" >nul 2>&1\r\n"
           "if not exist \"" +
           folder +
           "\\uninstall.exe\" goto gone\r\n"
           "set /a _n+=1\r\n"
           "if %_n% lss " +
           std::to_string(REMOVAL_ATTEMPTS) + " ( \"" + system +
           "\\ping.exe\" 127.0.0.1 -n 2 >nul & goto del )\r\n"
           "goto finish\r\n"
           ":gone\r\n"
           "del /f /q \"" +
           folder +
           "\\install-record.txt\" >nul 2>&1\r\n"
           "del /f /q \"" +
           folder +
           "\\install-lang.txt\" >nul 2>&1\r\n"
           "rmdir \"" +
           folder +
           "\" >nul 2>&1\r\n"
           "\"" +
           system +
           "\\reg.exe\" delete \"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVRO\" /f >nul 2>&1\r\n"
           "\"" +
           system +
           "\\reg.exe\" delete \"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVRO\" /f >nul 2>&1\r\n"
           ":finish\r\n"
           "del /f /q \"%~f0\" >nul 2>&1\r\n";
}

void MakeFile(const std::wstring& path) {
    CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

// What the uninstaller leaves for the script: its own file and the two marker files.
void PlaceMarkers(const std::wstring& folder) {
    for (const wchar_t* name : {L"\\uninstall.exe", L"\\install-record.txt", L"\\install-lang.txt"})
        MakeFile(folder + name);
}

class CleanupScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A script of an earlier case or test would delete this case's
        // script file as its last step, and be counted with this case's.
        ASSERT_TRUE(WaitForPendingCleanup(CLEANUP_WAIT_MS)) << "an earlier cleanup is still marked";
        ASSERT_TRUE(WaitUntil([] { return !ScriptRunning(); }, 60000)) << "an earlier cleanup script still runs";
        DeleteFileW(ScriptPath().c_str());
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            SetStringValue(hive, UNINSTALL_KEY_PATH, L"DisplayName", PRODUCT_NAME);
    }
    void TearDown() override {
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) DeleteKeyTree(hive, UNINSTALL_KEY_PATH);
    }
    // The script deletes itself as its last step; its process, which holds
    // the pending-cleanup mark, ends after that. Only then is it done.
    bool WaitForScriptEnd(int limitMs) {
        if (!WaitUntil([] { return !Exists(ScriptPath()); }, limitMs)) return false;
        bool unmarked = WaitForPendingCleanup(CLEANUP_WAIT_MS);
        EXPECT_TRUE(unmarked) << "the script deleted itself, but a cleanup is still marked";
        return unmarked;
    }
};

TEST_F(CleanupScriptTest, RemovesTheMarkersTheFolderThenBothKeysThenItself) {
    ScratchFolder dir(L"kavro-script");
    // Blanks, '!', '%' and a letter outside ASCII; a sibling whose name is
    // a prefix of it, and one whose name is what delayed expansion would
    // make of it.
    const std::wstring folder = dir.Child(L"KAVRO 100% test! \u00e9");
    const std::wstring sibling = dir.Child(L"KAVRO 100");
    const std::wstring misread = dir.Child(L"KAVRO 100% test \u00e9");
    for (const std::wstring& f : {folder, sibling, misread}) CreateDirectoryW(f.c_str(), nullptr);
    PlaceMarkers(folder);
    MakeFile(sibling + L"\\keep.txt");
    MakeFile(misread + L"\\keep.txt");

    ASSERT_EQ(WriteCleanupScript(folder.c_str()), CLEANUP_STARTED);
    ASSERT_TRUE(WaitForScriptEnd(20000));
    EXPECT_FALSE(Exists(folder));
    EXPECT_TRUE(Exists(sibling + L"\\keep.txt"));
    EXPECT_TRUE(Exists(misread + L"\\keep.txt"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER));
}

// The script takes only its three files: what the user keeps in the folder
// stays, and so does the folder, while the uninstall is complete.
TEST_F(CleanupScriptTest, WhatTheUserKeepsInTheFolderStaysWithTheFolder) {
    ScratchFolder dir(L"kavro-script");
    const std::wstring folder = dir.Child(L"KAVRO");
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\saves").c_str(), nullptr);
    PlaceMarkers(folder);
    MakeFile(folder + L"\\saves\\game1.sav");

    ASSERT_EQ(WriteCleanupScript(folder.c_str()), CLEANUP_STARTED);
    ASSERT_TRUE(WaitForScriptEnd(20000));
    EXPECT_TRUE(Exists(folder + L"\\saves\\game1.sav"));
    for (const wchar_t* name : {L"\\uninstall.exe", L"\\install-record.txt", L"\\install-lang.txt"})
        EXPECT_FALSE(Exists(folder + name)) << Narrow(name);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER));
}

TEST_F(CleanupScriptTest, FolderHeldForTheWholeLoopKeepsTheKeysAndTheScriptStillGoes) {
    ScratchFolder dir(L"kavro-script");
    const std::wstring folder = dir.Child(L"KAVRO");
    CreateDirectoryW(folder.c_str(), nullptr);
    PlaceMarkers(folder);
    HANDLE held =
        CreateFileW((folder + L"\\uninstall.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The script of an earlier uninstall, longer than the new one.
    HANDLE old = CreateFileW(ScriptPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::string junk(5000, 'x');
    DWORD n = 0;
    WriteFile(old, junk.data(), static_cast<DWORD>(junk.size()), &n, nullptr);
    CloseHandle(old);

    ASSERT_EQ(WriteCleanupScript(folder.c_str()), CLEANUP_STARTED);
    // The loop lasts about a second an attempt, so the file can be read meanwhile: it was
    // replaced whole, in the OEM code page, without a terminating zero.
    std::string bytes = ReadBytes(ScriptPath());
    EXPECT_EQ(bytes, ExpectedBytes(Narrow(folder)));

    // The interpreter runs the script from the temporary folder: a current
    // folder inside the installation would keep it from being removed on
    // Windows (Wine lets a folder in use go, so only the start shows it).
    std::vector<peek::Seen> script;
    ASSERT_TRUE(WaitUntil(
        [&] { return !(script = peek::ProcessesWhoseCommandLineHolds(L"kavro_cleanup.bat")).empty(); }, 20000));
    ASSERT_EQ(script.size(), 1u);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(script[0].commandLine, L"\"" + std::wstring(system) + L"\\cmd.exe\" /c \"" + ScriptPath() + L"\"");
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    EXPECT_EQ(script[0].currentFolder, temp);
    // The running script holds the mark a later setup waits on.
    EXPECT_FALSE(WaitForPendingCleanup(0)) << "no cleanup is marked while the script runs";

    // REMOVAL_ATTEMPTS attempts about a second apart; a loaded machine stretches each one.
    EXPECT_TRUE(WaitForScriptEnd(110000));
    EXPECT_TRUE(Exists(folder + L"\\uninstall.exe"));
    EXPECT_TRUE(Exists(folder + L"\\install-record.txt"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER));
    CloseHandle(held);
}

// Restores an environment variable at the end of a scope.
struct SavedVariable {
    const wchar_t* name;
    wchar_t value[4096];
    bool present;
    explicit SavedVariable(const wchar_t* n) : name(n) { present = GetEnvironmentVariableW(name, value, 4096) > 0; }
    ~SavedVariable() { SetEnvironmentVariableW(name, present ? value : nullptr); }
};

TEST_F(CleanupScriptTest, UnusableTemporaryFolderWritesAndStartsNothing) {
    SavedVariable tmp(L"TMP"), temp(L"TEMP");
    SetEnvironmentVariableW(L"TMP", L"C:\\no-such-kavro-temp");
    SetEnvironmentVariableW(L"TEMP", L"C:\\no-such-kavro-temp");
    EXPECT_EQ(WriteCleanupScript(L"C:\\Apps\\KAVRO"), CLEANUP_FILE_NOT_CREATED);

    // A temporary folder of 243 characters leaves no room for the script's name.
    std::wstring deep = L"C:\\" + std::wstring(239, L't');
    SetEnvironmentVariableW(L"TMP", deep.c_str());
    SetEnvironmentVariableW(L"TEMP", deep.c_str());
    wchar_t reported[MAX_PATH];
    ASSERT_EQ(GetTempPathW(MAX_PATH, reported), 243u);
    EXPECT_EQ(WriteCleanupScript(L"C:\\Apps\\KAVRO"), CLEANUP_PATH_TOO_LONG);
}

TEST_F(CleanupScriptTest, FolderTheOemCodePageCannotSpellWritesAndStartsNothing) {
    // Best fit would turn the fullwidth quotation marks into '"', ending the
    // quoted folder and running "calc" with the uninstaller's rights.
    const wchar_t* const folders[] = {L"C:\\Apps\\x\uFF02&calc&\uFF02\\KAVRO", L"C:\\Apps\\100\uFF05\\KAVRO",
                                      L"C:\\Apps\\\u4E2D\\KAVRO"};
    for (const wchar_t* folder : folders) {
        EXPECT_EQ(WriteCleanupScript(folder), CLEANUP_FILE_NOT_CREATED);
        EXPECT_FALSE(Exists(ScriptPath()));
    }
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER));
}

// A profile named in letters the OEM code page (437 under Wine) lacks: the
// script names the folder by its short form and removes it. Without a short
// name (the folder does not exist) nothing is written.
TEST_F(CleanupScriptTest, FolderTheOemCodePageCannotSpellIsNamedByItsShortForm) {
    ASSERT_EQ(GetOEMCP(), 437u);
    ScratchFolder dir(L"kavro-script");
    const std::wstring folder = dir.Child(L"\u0141ukasz \u015awi\u0105tek") + L"\\KAVRO";
    CreateDirectoryW(dir.Child(L"\u0141ukasz \u015awi\u0105tek").c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    PlaceMarkers(folder);
    wchar_t shortFolder[MAX_PATH];
    DWORD n = GetShortPathNameW(folder.c_str(), shortFolder, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    ASSERT_NE(std::wstring(shortFolder), folder);

    wchar_t scriptPath[PATH_CAPACITY];
    ASSERT_EQ(PrepareCleanupScript(folder.c_str(), true, scriptPath), CLEANUP_WRITTEN);
    EXPECT_EQ(ReadBytes(ScriptPath()), ExpectedBytes(Narrow(shortFolder)));
    ASSERT_EQ(StartMarkedScript(scriptPath), CLEANUP_STARTED);
    ASSERT_TRUE(WaitForScriptEnd(20000));
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE));

    const std::wstring missing = dir.Child(L"\u0141ukasz-missing\\KAVRO");
    EXPECT_EQ(PrepareCleanupScript(missing.c_str(), true, scriptPath), CLEANUP_FILE_NOT_CREATED);
    EXPECT_FALSE(Exists(ScriptPath()));
}

}  // namespace
