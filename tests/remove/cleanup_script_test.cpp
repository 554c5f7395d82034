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
// The uninstaller's hold on the script ends with it, which here is once the
// script is let run.
CleanupScriptResult StartMarkedScript(CleanupScriptFile* file) {
    MarkCleanupPending(false);
    CleanupScriptProcess script;
    CleanupScriptResult started = StartCleanupScript(*file, &script);
    ReleaseCleanupMarker();
    ResumeCleanupScript(&script);
    CloseHandle(file->held);
    file->held = nullptr;
    return started;
}

// The uninstaller's three steps at once, for tests that show no message
// between them: prepared, started and running. *file says where it went.
CleanupScriptResult WriteCleanupScript(const wchar_t* folder, CleanupScriptFile* file) {
    CleanupScriptResult prepared = PrepareCleanupScript(folder, true, file);
    if (prepared != CLEANUP_WRITTEN) return prepared;
    return StartMarkedScript(file);
}
CleanupScriptResult WriteCleanupScript(const wchar_t* folder) {
    CleanupScriptFile file;
    return WriteCleanupScript(folder, &file);
}

bool ScriptRunning() {
    return !peek::ProcessesWhoseCommandLineHolds(L"kavro_cleanup.bat").empty();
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
    auto attributes = [&](const char* name) {
        return "set \"_a=-\"\r\nfor %%A in (\"" + folder + "\\" + name + "\") do set \"_a=-%%~aA\"\r\n";
    };
    const std::string plain = "\"%_a:d=%%_a:l=%\"==\"%_a%%_a%\"";
    return "@echo off\r\n"
           "set _n=0\r\n"
           ":del\r\n" +
           attributes("uninstall.exe") + "if not " + plain + " goto finish\r\n" + "del /f /q \"" + folder +
           "\\uninstall.exe\" >nul 2>&1\r\n"
           "if not exist \"" +
           folder +
           "\\uninstall.exe\" goto gone\r\n"
           "set /a _n+=1\r\n"
           "if %_n% lss " +
           std::to_string(REMOVAL_ATTEMPTS) + " ( \"" + system +
           "\\ping.exe\" 127.0.0.1 -n 2 >nul & goto del )\r\n"
           "goto finish\r\n"
           ":gone\r\n" +
           attributes("install-record.txt") + "if " + plain + " del /f /q \"" + folder +
           "\\install-record.txt\" >nul 2>&1\r\n" + attributes("install-lang.txt") + "if " + plain + " del /f /q \"" +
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
        for (const std::wstring& script : CleanupScriptsInTemp()) {
            DeleteFileW(script.c_str());
            RemoveDirectoryW(script.substr(0, script.find_last_of(L'\\')).c_str());
        }
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            SetStringValue(hive, UNINSTALL_KEY_PATH, L"DisplayName", PRODUCT_NAME);
    }
    void TearDown() override {
        for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) DeleteKeyTree(hive, UNINSTALL_KEY_PATH);
    }
    // The script deletes itself and then its private folder as its last
    // step; its process, which holds the pending-cleanup mark, ends after
    // that. Only then is it done.
    bool WaitForScriptEnd(int limitMs) {
        if (!WaitUntil([] { return CleanupScriptsInTemp().empty(); }, limitMs)) return false;
        EXPECT_TRUE(WaitUntil([] { return !ScriptRunning(); }, limitMs)) << "the script's process did not end";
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

    CleanupScriptFile file;
    ASSERT_EQ(WriteCleanupScript(folder.c_str(), &file), CLEANUP_STARTED);
    // The loop lasts about a second an attempt, so the file can be read meanwhile: written
    // whole, in the OEM code page, without a terminating zero, in a new folder of the
    // temporary folder's.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring scriptFolder = file.folder;
    EXPECT_EQ(scriptFolder.compare(0, wcslen(temp) + 6, std::wstring(temp) + L"kavro-"), 0);
    EXPECT_EQ(std::wstring(file.path), scriptFolder + L"\\kavro_cleanup.bat");
    std::string bytes = ReadBytes(file.path);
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
    EXPECT_EQ(script[0].commandLine, L"\"" + std::wstring(system) + L"\\cmd.exe\" /d /c \"call \"" +
                                         std::wstring(file.path) + L"\" & rmdir \"" + scriptFolder + L"\"\"");
    EXPECT_EQ(script[0].currentFolder, temp);
    // The running script holds the mark a later setup waits on.
    EXPECT_FALSE(WaitForPendingCleanup(0)) << "no cleanup is marked while the script runs";

    // REMOVAL_ATTEMPTS attempts about a second apart; a loaded machine stretches each one.
    EXPECT_TRUE(WaitForScriptEnd(110000));
    EXPECT_FALSE(Exists(scriptFolder)) << "the script's folder was left";
    EXPECT_TRUE(Exists(folder + L"\\uninstall.exe"));
    EXPECT_TRUE(Exists(folder + L"\\install-record.txt"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER));
    CloseHandle(held);
}

// Until the uninstaller ends, nobody may write to its script (or put
// another file in its place): it can only be read, as the interpreter does.
TEST_F(CleanupScriptTest, TheScriptIsHeldAgainstWritingUntilTheUninstallerLetsGo) {
    CleanupScriptFile file;
    ASSERT_EQ(PrepareCleanupScript(L"C:\\Apps\\KAVRO", true, &file), CLEANUP_WRITTEN);
    const std::wstring path = file.path;
    const DWORD all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    for (DWORD access : {DWORD(GENERIC_WRITE), DWORD(FILE_APPEND_DATA), DWORD(DELETE)}) {
        HANDLE writer = CreateFileW(path.c_str(), access, all, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "opened with access " << std::hex << access;
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    }
    HANDLE replaced = CreateFileW(path.c_str(), GENERIC_WRITE, all, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(replaced, INVALID_HANDLE_VALUE) << "replaced";
    if (replaced != INVALID_HANDLE_VALUE) CloseHandle(replaced);
    EXPECT_FALSE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(MoveFileW(path.c_str(), (path + L".old").c_str()));
    EXPECT_EQ(ReadBytes(path), ExpectedBytes("C:\\Apps\\KAVRO")) << "not readable, or changed";

    DiscardCleanupScript(&file);
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(path.substr(0, path.find_last_of(L'\\')))) << "the discarded script's folder was left";
}

// Two uninstalls at once (the second while the first's script still waits
// for its uninstaller's file) each have a script of their own, and both
// finish.
TEST_F(CleanupScriptTest, TwoUninstallsAtOnceEachFinishWithAScriptOfTheirOwn) {
    ScratchFolder dir(L"kavro-script");
    const std::wstring first = dir.Child(L"First\\KAVRO"), second = dir.Child(L"Second\\KAVRO");
    HANDLE running[2];
    int i = 0;
    for (const std::wstring& folder : {first, second}) {
        CreateDirectoryW(folder.substr(0, folder.find_last_of(L'\\')).c_str(), nullptr);
        CreateDirectoryW(folder.c_str(), nullptr);
        PlaceMarkers(folder);
        // As its running uninstaller does, until it ends.
        running[i++] = CreateFileW((folder + L"\\uninstall.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    }
    CleanupScriptFile a, b;
    ASSERT_EQ(WriteCleanupScript(first.c_str(), &a), CLEANUP_STARTED);
    ASSERT_EQ(WriteCleanupScript(second.c_str(), &b), CLEANUP_STARTED);
    EXPECT_STRNE(a.path, b.path) << "both uninstalls share one script";
    for (HANDLE h : running) CloseHandle(h);
    ASSERT_TRUE(WaitForScriptEnd(60000));
    EXPECT_FALSE(Exists(first)) << "the first uninstall did not finish";
    EXPECT_FALSE(Exists(second)) << "the second uninstall did not finish";
}

// A marker's name that holds a folder, or a link to one, is no marker: del
// would empty what it leads to. It stays with everything in it; a folder in
// place of uninstall.exe ends the script before anything else goes.
TEST_F(CleanupScriptTest, AMarkerNameThatIsAFolderStaysWithWhatItHolds) {
    const struct {
        const wchar_t* folderName;  // of the three names, the one that is a folder
        bool rest;                  // the other markers still go
    } cases[] = {{L"install-lang.txt", true}, {L"install-record.txt", true}, {L"uninstall.exe", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.folderName));
        ScratchFolder dir(L"kavro-script");
        const std::wstring folder = dir.Child(L"KAVRO");
        CreateDirectoryW(folder.c_str(), nullptr);
        PlaceMarkers(folder);
        const std::wstring victim = folder + L"\\" + c.folderName;
        DeleteFileW(victim.c_str());
        ASSERT_TRUE(CreateDirectoryW(victim.c_str(), nullptr));
        MakeFile(victim + L"\\precious.txt");

        ASSERT_EQ(WriteCleanupScript(folder.c_str()), CLEANUP_STARTED);
        ASSERT_TRUE(WaitForScriptEnd(60000));
        EXPECT_TRUE(Exists(victim + L"\\precious.txt")) << "emptied through the marker's name";
        for (const wchar_t* name : {L"uninstall.exe", L"install-record.txt", L"install-lang.txt"})
            if (std::wstring(name) != c.folderName) EXPECT_EQ(Exists(folder + L"\\" + name), !c.rest) << Narrow(name);
    }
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

    // A temporary folder of 243 characters leaves no room for the private folder and the script.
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
        EXPECT_TRUE(CleanupScriptsInTemp().empty());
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

    CleanupScriptFile file;
    ASSERT_EQ(PrepareCleanupScript(folder.c_str(), true, &file), CLEANUP_WRITTEN);
    EXPECT_EQ(ReadBytes(file.path), ExpectedBytes(Narrow(shortFolder)));
    ASSERT_EQ(StartMarkedScript(&file), CLEANUP_STARTED);
    ASSERT_TRUE(WaitForScriptEnd(20000));
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE));

    const std::wstring missing = dir.Child(L"\u0141ukasz-missing\\KAVRO");
    EXPECT_EQ(PrepareCleanupScript(missing.c_str(), true, &file), CLEANUP_FILE_NOT_CREATED);
    EXPECT_TRUE(CleanupScriptsInTemp().empty());
}

}  // namespace
