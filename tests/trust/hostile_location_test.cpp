// A hostile InstallLocation (written by anything that can write the
// uninstall key) never leads to a deletion outside a product folder: each
// refused folder gets a decoy installation ("kavro.exe" and
// "install-lang.txt"), so that only the folder checks stand between it and
// the removal of a previous version.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app/state.h"
#include "app/strings.h"
#include "install/registration.h"
#include "remove/previous_removal.h"
#include "tests/support/scratch.h"

namespace {

// The buffer starts zeroed, so a lookup that writes nothing gives "", which SetUp rejects for a
// folder used as returned.
std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, 0, path);
    return path;
}

std::wstring WindowsFolder() {
    wchar_t path[MAX_PATH] = {};
    GetWindowsDirectoryW(path, MAX_PATH);
    return path;
}

// The shell allocates the path, and it has to be freed whether or not the call succeeds;
// CoTaskMemFree accepts null.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
    CoTaskMemFree(path);
    return result;
}

// "C:\Users\Public\Desktop" gives "C:\Users\Public". Without a backslash find_last_of returns npos
// and the text comes back whole, so "" stays "" and SetUp still notices it.
std::wstring Parent(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'\\'));
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A file that cannot be created is not reported here; it shows up as a failed Exists check after
// the removal.
void Touch(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
}

// Takes type and byte count as they are, so a test can store a value without terminator or with
// half a character. The key is created anew when needed, because each successful removal deletes
// it.
void SetLocation(DWORD type, const void* data, DWORD bytes) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"InstallLocation", 0, type, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(key);
}

void SetLocationText(const std::wstring& text) {
    SetLocation(REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// The third file is no part of the decoy installation: losing it would mean that more than the
// product's own files were deleted.
const wchar_t* const DECOYS[] = {L"\\kavro.exe", L"\\install-lang.txt", L"\\kavro-canary.txt"};

class HostileLocation : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
        DeleteKeyTree(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH);
        folders_ = {WindowsFolder(), L"C:\\", ShellFolder(CSIDL_PROGRAM_FILES), ShellFolder(CSIDL_PROGRAM_FILESX86),
                    ShellFolder(CSIDL_PROFILE), ShellFolder(CSIDL_WINDOWS) + L"\\system32",
                    // Shared folders any user can write into, and what holds them.
                    ShellFolder(CSIDL_COMMON_APPDATA), Parent(ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY)),
                    Parent(ShellFolder(CSIDL_PROFILE)), Parent(ShellFolder(CSIDL_LOCAL_APPDATA))};
        // The user's own folders.
        userFolders_ = {
            ShellFolder(CSIDL_DESKTOPDIRECTORY), ShellFolder(CSIDL_PERSONAL),        KnownFolder(FOLDERID_Downloads),
            ShellFolder(CSIDL_MYPICTURES),       ShellFolder(CSIDL_MYMUSIC),         ShellFolder(CSIDL_MYVIDEO),
            ShellFolder(CSIDL_FAVORITES),        ShellFolder(CSIDL_STARTMENU),       ShellFolder(CSIDL_PROGRAMS),
            ShellFolder(CSIDL_STARTUP),          ShellFolder(CSIDL_COMMON_DOCUMENTS)};
        folders_.insert(folders_.end(), userFolders_.begin(), userFolders_.end());
        for (const std::wstring& f : folders_) {
            ASSERT_FALSE(f.empty());
            CreateDirectoryW(f.c_str(), nullptr);
            for (const wchar_t* name : DECOYS) Touch(f + name);
        }
    }
    void TearDown() override {
        for (const std::wstring& f : folders_)
            for (const wchar_t* name : DECOYS) DeleteFileW((f + name).c_str());
        DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
    }
    // The road of the per-user wizard (HKCU is its hive): the location as
    // read, then the removal.
    void RemoveAsTheWizardDoes(const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(FindInstalledLocation(false, g_state.model.previousLocation));
        EXPECT_TRUE(RemovePreviousInstallation(g_state.model.previousLocation));
        for (const std::wstring& f : folders_) {
            for (const wchar_t* name : DECOYS) EXPECT_TRUE(Exists(f + name)) << std::string(f.begin(), f.end());
        }
        // Only the registration goes.
        HKEY key;
        EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, 0, KEY_READ, &key), ERROR_SUCCESS);
    }
    std::vector<std::wstring> folders_, userFolders_;
};

TEST_F(HostileLocation, RefusedFoldersInAnySpellingKeepEverything) {
    std::wstring windows = WindowsFolder(), pf = ShellFolder(CSIDL_PROGRAM_FILES), profile = ShellFolder(CSIDL_PROFILE);
    std::wstring lowered = profile;
    for (wchar_t& c : lowered) c = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
    // Different texts for the same few folders: pf + "\KAVRO\.." looks like a product folder but
    // resolves to Program Files itself.
    const std::wstring values[] = {
        windows,
        windows + L"\\",
        windows + L"\\.",
        windows + L"\\system32\\..",
        L"C:\\",
        L"C:",
        L"C:\\.",
        L"C:/",
        L"c:\\\\",
        pf,
        pf + L"\\",
        pf + L"\\KAVRO\\..",
        ShellFolder(CSIDL_PROGRAM_FILESX86),
        profile,
        lowered,
        ShellFolder(CSIDL_COMMON_APPDATA),
        Parent(ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY)),
        Parent(profile),
        Parent(ShellFolder(CSIDL_LOCAL_APPDATA)),
        windows + L"\\system32",
        L"\\\\?\\" + windows,
        L"\\\\.\\C:\\",
    };
    std::vector<std::wstring> all(std::begin(values), std::end(values));
    all.insert(all.end(), userFolders_.begin(), userFolders_.end());
    // Decoys are not put back between values, so one lost here is reported again for each later
    // value; the first trace names the cause.
    for (const std::wstring& v : all) {
        SetLocationText(v);
        RemoveAsTheWizardDoes(std::string(v.begin(), v.end()));
    }
}

TEST_F(HostileLocation, OversizedUnterminatedAndBinaryValues) {
    // 600 characters: too long to be read, so there is no location at all.
    std::wstring longValue = WindowsFolder() + L"\\" + std::wstring(600, L'x');
    SetLocationText(longValue);
    RemoveAsTheWizardDoes("600 characters");

    // The Windows folder without its terminator, typed REG_BINARY.
    std::wstring windows = WindowsFolder();
    // "C:\windows" would be stored as 20 bytes, with no zero after them for a reader to stop at.
    SetLocation(REG_BINARY, windows.data(), static_cast<DWORD>(windows.size() * sizeof(wchar_t)));
    RemoveAsTheWizardDoes("unterminated REG_BINARY");

    // An odd byte count: the half character is dropped.
    std::string odd(reinterpret_cast<const char*>(L"C:\\"), 6);
    // Three characters make 6 bytes and the 'Z' a seventh; 7 / 2 leaves the three characters of
    // "C:\".
    odd += 'Z';
    SetLocation(REG_BINARY, odd.data(), static_cast<DWORD>(odd.size()));
    RemoveAsTheWizardDoes("odd byte count");

    // Exactly 259 characters, no terminator: read whole, then judged.
    std::wstring full = L"C:\\" + std::wstring(256, L'y');
    // 3 + 256 = 259 characters, 518 bytes; a terminator added by the reader makes exactly
    // MAX_PATH, 260.
    SetLocation(REG_SZ, full.data(), static_cast<DWORD>(full.size() * sizeof(wchar_t)));
    RemoveAsTheWizardDoes("259 characters without terminator");
}

}  // namespace
