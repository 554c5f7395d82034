#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/own_image.h"
#include "app/strings.h"
#include "app/text.h"
#include "tests/install/install_test_support.h"
#include "install/registration.h"

using namespace install_test;

namespace {

class Registration : public ::testing::Test {
protected:
    void SetUp() override {
        HoldOwnImage();  // as the setup program does at its start
        Clean();
    }
    void TearDown() override { Clean(); }
    static void Clean() {
        DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
        DeleteKeyTree(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH);
    }
    static bool KeyExists(HKEY hive) {
        HKEY key;
        if (RegOpenKeyExW(hive, UNINSTALL_KEY_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
};

// The expected InstallDate: the local date rather than UTC, with month and day padded by zeros to
// eight digits.
std::wstring Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t text[16];
    wsprintfW(text, L"%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
    return text;
}

TEST_F(Registration, WritesTheTwelveValuesUnderTheHiveOfTheInstallation) {
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        SCOPED_TRACE(hive == HKEY_LOCAL_MACHINE ? "per machine" : "per user");
        // Without this the HKLM key of the first round would still exist in the second and fail
        // the check that the other hive holds none.
        Clean();
        ScratchFolder dir;
        dir.WriteFile(L"kavro.exe", std::string(3000, 'k'));
        CreateDirectoryW(dir.Child(L"bin").c_str(), nullptr);
        dir.WriteFile(L"bin\\helper.exe", std::string(2100, 'h'));
        dir.WriteFile(L"install-lang.txt", "pl");
        ASSERT_TRUE(CopyUninstaller(dir.path().c_str()));
        ASSERT_TRUE(RegisterUninstaller(hive, dir.path().c_str()));

        std::wstring uninstaller = dir.Child(L"uninstall.exe");
        EXPECT_EQ(ReadBytes(uninstaller), ReadBytes(OwnPath()));
        HKEY other = hive == HKEY_LOCAL_MACHINE ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        EXPECT_FALSE(KeyExists(other));

        // The three files written above, install-lang.txt giving the 2, plus the uninstaller's
        // copy. EstimatedSize is in units of 1,024 bytes, rounded down: a program of 1,000,000
        // bytes would make 1,005,102 in total, stored as 981.
        unsigned long long total = 3000 + 2100 + 2 + ReadBytes(OwnPath()).size();
        // REG_SZ rows are compared by text and REG_DWORD rows by number; the field that does not
        // apply is only a filler.
        struct Expected {
            const wchar_t* name;
            DWORD type;
            std::wstring text;
            DWORD number;
        } values[] = {
            {L"DisplayName", REG_SZ, L"KAVRO", 0},
            {L"DisplayVersion", REG_SZ, L"1.0.0", 0},
            {L"Publisher", REG_SZ, L"KAVRO P.S.A.", 0},
            {L"DisplayIcon", REG_SZ, uninstaller + L",0", 0},
            {L"InstallLocation", REG_SZ, dir.path(), 0},
            {L"UninstallString", REG_SZ, L"\"" + uninstaller + L"\" --uninstall", 0},
            {L"QuietUninstallString", REG_SZ, L"\"" + uninstaller + L"\" --uninstall --silent", 0},
            {L"URLInfoAbout", REG_SZ, PRODUCT_URL, 0},
            {L"NoModify", REG_DWORD, L"", 1},
            {L"NoRepair", REG_DWORD, L"", 1},
            {L"EstimatedSize", REG_DWORD, L"", static_cast<DWORD>(total >> 10)},
            {L"InstallDate", REG_SZ, Today(), 0},
        };
        for (const Expected& e : values) {
            SCOPED_TRACE(e.name);
            RawValue v = ReadRaw(hive, UNINSTALL_KEY_PATH, e.name);
            ASSERT_TRUE(v.exists);
            EXPECT_EQ(v.type, e.type);
            if (e.type == REG_SZ) {
                EXPECT_EQ(v.Text(), e.text);
                // For KAVRO that is (5 + 1) * 2 = 12 bytes.
                EXPECT_EQ(v.data.size(), (e.text.size() + 1) * sizeof(wchar_t));  // with the terminator
            } else {
                EXPECT_EQ(v.Number(), e.number);
            }
        }
        HKEY key;
        ASSERT_EQ(RegOpenKeyExW(hive, UNINSTALL_KEY_PATH, 0, KEY_READ, &key), ERROR_SUCCESS);
        // The table finds values that are missing or wrong; the count also catches one written in
        // addition.
        DWORD count = 0;
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(key);
        EXPECT_EQ(count, 12u);
    }
}

// Registering writes into the existing key instead of deleting it first: DisplayVersion changes
// from 0.9 to 1.0.0 while the foreign Comments value stays.
TEST_F(Registration, AgainIntoTheSameFolderReplacesTheCopyAndKeepsOtherValues) {
    ScratchFolder dir;
    dir.WriteFile(L"uninstall.exe", "old uninstaller");
    SetStringValue(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"Comments", L"kept");
    SetStringValue(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"DisplayVersion", L"0.9");
    ASSERT_TRUE(CopyUninstaller(dir.path().c_str()));
    ASSERT_TRUE(RegisterUninstaller(HKEY_CURRENT_USER, dir.path().c_str()));
    EXPECT_EQ(ReadBytes(dir.Child(L"uninstall.exe")), ReadBytes(OwnPath()));
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"Comments").Text(), L"kept");
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"DisplayVersion").Text(), L"1.0.0");
}

TEST_F(Registration, FailedCopiesLeaveNoUninstallerBehind) {
    ScratchFolder dir;
    // A folder that does not exist, and an uninstall.exe held open without sharing.
    EXPECT_FALSE(CopyUninstaller(dir.Child(L"missing").c_str()));
    // The failed copy must not create the folder either.
    EXPECT_FALSE(Exists(dir.Child(L"missing")));
    dir.WriteFile(L"uninstall.exe", "running");
    // Share mode 0 refuses other opens while this handle exists, so the copy cannot overwrite the
    // file. The handle is closed before the content is read below, as that read would be refused
    // too.
    HANDLE held = CreateFileW(dir.Child(L"uninstall.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CopyUninstaller(dir.path().c_str()));
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(dir.Child(L"uninstall.exe")), "running");  // another's file, not a partial copy
    // An uninstaller path of 260 characters does not fit.
    std::wstring longFolder = dir.path() + L"\\" + std::wstring(260 - 14 - dir.path().size() - 1, L'x');
    // The 14 are the backslash and uninstall.exe. The folder alone has 246 characters, so the
    // file's path reaches 260, one more than MAX_PATH holds beside the terminator.
    ASSERT_EQ(longFolder.size() + 14, 260u);
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + longFolder).c_str(), nullptr));
    EXPECT_FALSE(CopyUninstaller(longFolder.c_str()));
    // The same folder is refused here as well, and no key remains that would name an uninstaller
    // which could not be copied.
    EXPECT_FALSE(RegisterUninstaller(HKEY_CURRENT_USER, longFolder.c_str()));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER));
}

TEST_F(Registration, FolderSizeCountsEveryFileBelow) {
    ScratchFolder dir;
    // An empty folder and a missing one both give 0, so the result alone does not tell them apart.
    EXPECT_EQ(ComputeFolderSize(dir.path().c_str()), 0u);
    EXPECT_EQ(ComputeFolderSize(dir.Child(L"missing").c_str()), 0u);
    dir.WriteFile(L"a.bin", std::string(1023, 'a'));
    CreateDirectoryW(dir.Child(L"sub").c_str(), nullptr);
    CreateDirectoryW(dir.Child(L"sub\\deeper").c_str(), nullptr);
    dir.WriteFile(L"sub\\deeper\\b.bin", std::string(5000, 'b'));
    dir.WriteFile(L"sub\\.hidden", "x");
    SetFileAttributesW(dir.Child(L"sub\\.hidden").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // Exact bytes, neither disk clusters nor kilobytes: 1023 + 5000 + 1 = 6024. The 5000 lie two
    // levels down and the last byte is in a hidden system file, so neither depth nor attributes
    // exclude a file.
    EXPECT_EQ(ComputeFolderSize(dir.path().c_str()), 1023u + 5000u + 1u);
}

// Each scope reads its own hive alone: an elevated, per-machine run never
// takes a location from HKCU, which any program of the user can write.
TEST_F(Registration, FindInstalledLocationReadsOnlyTheHiveOfTheScope) {
    const bool MACHINE = true, USER = false;
    wchar_t location[PATH_CAPACITY];
    for (bool scope : {MACHINE, USER}) {
        EXPECT_FALSE(FindInstalledLocation(scope, location));
        EXPECT_STREQ(location, L"");
    }

    SetStringValue(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"InstallLocation", L"C:\\KavroUser\\KAVRO");
    EXPECT_FALSE(FindInstalledLocation(MACHINE, location));
    EXPECT_STREQ(location, L"");
    EXPECT_TRUE(FindInstalledLocation(USER, location));
    EXPECT_STREQ(location, L"C:\\KavroUser\\KAVRO");

    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation", L"C:\\Program Files\\KAVRO");
    EXPECT_TRUE(FindInstalledLocation(MACHINE, location));
    EXPECT_STREQ(location, L"C:\\Program Files\\KAVRO");
    EXPECT_TRUE(FindInstalledLocation(USER, location));
    EXPECT_STREQ(location, L"C:\\KavroUser\\KAVRO");

    // A half-written key (no InstallLocation) is found, without a location,
    // and does not send the scope to the other hive.
    DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
    SetStringValue(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"DisplayName", L"KAVRO");
    EXPECT_TRUE(FindInstalledLocation(USER, location));
    EXPECT_STREQ(location, L"");

    std::wstring longest = L"C:\\" + std::wstring(255, L'p');  // 518 bytes with the terminator
    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation", longest);
    EXPECT_TRUE(FindInstalledLocation(MACHINE, location));
    EXPECT_EQ(std::wstring(location), longest);
    // Too long to be read counts as none.
    SetStringValue(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation", longest + L"p");
    EXPECT_TRUE(FindInstalledLocation(MACHINE, location));
    EXPECT_STREQ(location, L"");
}

// Only a full path given as text is a location: an expandable one is
// expanded, and anything else counts as none, so that the key is taken for
// a registration without a folder.
TEST_F(Registration, FindInstalledLocationTakesOnlyFullPathsGivenAsText) {
    wchar_t drive[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableW(L"SystemDrive", drive, MAX_PATH), 0u);
    const DWORD number = 1;
    const std::wstring tooLong = L"C:\\" + std::wstring(4997, L'x');
    // Short as stored, longer than any path once expanded.
    ASSERT_TRUE(SetEnvironmentVariableW(L"KAVRO_LONG_FOLDER", (L"C:\\" + std::wstring(300, L'y')).c_str()));
    struct Case {
        const char* what;
        DWORD type;
        std::wstring text;
        std::wstring found;
    } cases[] = {
        {"expandable", REG_EXPAND_SZ, L"%SystemDrive%\\Apps\\KAVRO", std::wstring(drive) + L"\\Apps\\KAVRO"},
        {"expandable, unknown variable", REG_EXPAND_SZ, L"%KAVRO_NO_SUCH%\\KAVRO", L""},
        {"expandable, too long once expanded", REG_EXPAND_SZ, L"%KAVRO_LONG_FOLDER%\\KAVRO", L""},
        {"plain text", REG_SZ, L"C:\\Apps\\KAVRO", L"C:\\Apps\\KAVRO"},
        {"a share", REG_SZ, L"\\\\server\\share\\KAVRO", L"\\\\server\\share\\KAVRO"},
        {"5,000 characters", REG_SZ, tooLong, L""},
        {"relative", REG_SZ, L"Apps\\KAVRO", L""},
        {"drive-relative", REG_SZ, L"C:Apps", L""},
        {"a number", REG_DWORD, L"", L""},
        {"several texts", REG_MULTI_SZ, L"C:\\Apps\\KAVRO", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
        HKEY key;
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        if (c.type == REG_DWORD)
            RegSetValueExW(key, L"InstallLocation", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                           sizeof number);
        else
            RegSetValueExW(key, L"InstallLocation", 0, c.type, reinterpret_cast<const BYTE*>(c.text.c_str()),
                           static_cast<DWORD>((c.text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        wchar_t location[PATH_CAPACITY];
        EXPECT_TRUE(FindInstalledLocation(false, location));
        EXPECT_EQ(std::wstring(location), c.found);
    }
}

TEST_F(Registration, OnlyTheKeysThatNameTheFolderOrNoneGoWithIt) {
    ScratchFolder dir, other;
    const std::wstring sub = std::wstring(UNINSTALL_KEY_PATH) + L"\\Sub";
    struct Case {
        const char* name;
        const wchar_t* machineLocation;  // nullptr: no key; L"": a key without InstallLocation
        const wchar_t* userLocation;
        bool machineGoes, userGoes;
    } cases[] = {
        {"both hives name it", L"dir", L"dir", true, true},
        {"only HKCU holds a key", nullptr, L"dir", false, true},
        {"HKLM's names another copy", L"other", L"dir", false, true},
        {"a half-written key names no folder", L"", L"other", true, false},
        {"neither names it", L"other", L"other", false, false},
        {"no key at all", nullptr, nullptr, false, false},
    };
    auto folderOf = [&](const wchar_t* which) {
        return std::wstring(which) == L"dir" ? dir.path() : std::wstring(which) == L"other" ? other.path() : L"";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        const wchar_t* locations[] = {c.machineLocation, c.userLocation};
        HKEY hives[] = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};
        for (int i = 0; i < 2; ++i) {
            if (!locations[i]) continue;
            // With a subkey: the key goes with everything under it.
            SetStringValue(hives[i], sub.c_str(), L"x", L"y");
            if (locations[i][0])
                SetStringValue(hives[i], UNINSTALL_KEY_PATH, L"InstallLocation", folderOf(locations[i]));
        }
        DeleteUninstallKeysOf(dir.path().c_str());
        EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE), c.machineLocation && !c.machineGoes);
        EXPECT_EQ(KeyExists(HKEY_CURRENT_USER), c.userLocation && !c.userGoes);
    }
    // A key written by the installation itself goes with its folder, also spelled with a separator.
    Clean();
    ASSERT_TRUE(RegisterUninstaller(HKEY_CURRENT_USER, dir.path().c_str()));
    DeleteUninstallKeysOf((dir.path() + L"\\").c_str());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER));
    wchar_t location[PATH_CAPACITY];
    EXPECT_FALSE(FindInstalledLocation(false, location));
}

}  // namespace
