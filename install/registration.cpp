#include "install/registration.h"

#include "app/folder_path.h"
#include "app/folder_spelling.h"
#include "app/own_image.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/registration_text.h"

// True for a path that names its drive or share ("X:\\...", "\\\\..."): any
// other text would be taken from whatever the current folder is.
static bool NamesItsRoot(const wchar_t* path) {
    bool separator1 = path[0] == L'\\' || path[0] == L'/';
    bool separator2 = path[1] == L'\\' || path[1] == L'/';
    if (separator1 && separator2) return true;
    bool letter = (path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z');
    return letter && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

// True when hive holds the uninstall key; location then holds its
// InstallLocation, or is empty when that value is missing, too long, not
// text (REG_SZ, or REG_EXPAND_SZ, expanded) or no full path.
static bool ReadInstallLocation(HKEY hive, wchar_t (&location)[PATH_CAPACITY]) {
    location[0] = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, UNINSTALL_KEY_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    wchar_t value[PATH_CAPACITY];
    DWORD bytes = sizeof value - sizeof value[0];
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key, L"InstallLocation", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) ==
            ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        value[bytes / 2] = 0;  // bytes leaves room for this terminator
        wchar_t expanded[PATH_CAPACITY];
        DWORD n = type == REG_EXPAND_SZ ? ExpandEnvironmentStringsW(value, expanded, PATH_CAPACITY) : 0;
        bool whole = type == REG_SZ || (n > 0 && n <= PATH_CAPACITY);
        const wchar_t* path = type == REG_SZ ? value : expanded;
        // Compared with folders spelled long and full, and written so into
        // every later value: a location registered short is the same folder.
        wchar_t spelled[PATH_CAPACITY];
        if (whole && NamesItsRoot(path)) BuildText(location, {LongFullSpelling(path, spelled) ? spelled : path});
    }
    RegCloseKey(key);
    return true;
}

bool FindInstalledLocation(bool perMachine, wchar_t (&location)[PATH_CAPACITY]) {
    return ReadInstallLocation(perMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, location);
}

static void SetText(HKEY key, const wchar_t* name, const wchar_t* text) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>((TextLength(text) + 1) * sizeof(wchar_t)));
}

static void SetNumber(HKEY key, const wchar_t* name, DWORD number) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

bool CopyUninstaller(const wchar_t* installFolder) {
    wchar_t uninstaller[PATH_CAPACITY];
    if (!OwnImageHeld() || !BuildText(uninstaller, {installFolder, L"\\", UNINSTALLER_FILE_NAME})) return false;
    // Made new, never written into whatever file is there: an earlier
    // uninstaller goes first (a folder of that name stays, and fails the copy).
    if (!DeleteFileW(uninstaller) && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    return CopyOwnImage(uninstaller);
}

bool RegisterUninstaller(HKEY hive, const wchar_t* installFolder) {
    wchar_t uninstaller[PATH_CAPACITY];
    if (!BuildText(uninstaller, {installFolder, L"\\", UNINSTALLER_FILE_NAME})) return false;

    HKEY key = nullptr;
    if (RegCreateKeyExW(hive, UNINSTALL_KEY_PATH, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    // The uninstaller path fits PATH_CAPACITY, so none of these can be cut.
    wchar_t icon[268], uninstall[292], quietUninstall[308], date[16];
    BuildText(icon, {uninstaller, L",0"});
    BuildText(uninstall, {L"\"", uninstaller, L"\" --uninstall"});
    BuildText(quietUninstall, {L"\"", uninstaller, L"\" --uninstall --silent"});

    SetText(key, L"DisplayName", PRODUCT_NAME);
    SetText(key, L"DisplayVersion", PRODUCT_VERSION);
    SetText(key, L"Publisher", PUBLISHER_NAME);
    SetText(key, L"DisplayIcon", icon);
    SetText(key, L"InstallLocation", installFolder);
    SetText(key, L"UninstallString", uninstall);
    SetText(key, L"QuietUninstallString", quietUninstall);
    SetText(key, L"URLInfoAbout", PRODUCT_URL);
    SetNumber(key, L"NoModify", 1);
    SetNumber(key, L"NoRepair", 1);
    // Measured now, so the total includes uninstall.exe and the language file.
    SetNumber(key, L"EstimatedSize", EstimatedSizeKiB(ComputeFolderSize(installFolder)));
    SYSTEMTIME now;
    GetLocalTime(&now);
    FormatInstallDate(now.wYear, now.wMonth, now.wDay, date);
    SetText(key, L"InstallDate", date);
    RegCloseKey(key);
    return true;
}

unsigned long long ComputeFolderSize(const wchar_t* folder) {
    wchar_t pattern[PATH_CAPACITY];
    if (!BuildText(pattern, {folder, L"\\*"})) return 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    unsigned long long total = 0;
    do {
        if (IsDotName(found.cFileName)) continue;
        wchar_t child[PATH_CAPACITY];
        // Overlong children are skipped, which also bounds the depth.
        if (!BuildText(child, {folder, L"\\", found.cFileName})) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) total += ComputeFolderSize(child);
        else total += (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) + found.nFileSizeLow;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return total;
}

bool UninstallKeyNamesFolder(HKEY hive, const wchar_t* folder) {
    wchar_t location[PATH_CAPACITY];
    return ReadInstallLocation(hive, location) && UninstallKeyBelongsTo(location, folder);
}

bool UninstallKeyLocates(HKEY hive, const wchar_t* folder) {
    wchar_t location[PATH_CAPACITY];
    return ReadInstallLocation(hive, location) && location[0] && folder && IsSameFolder(location, folder);
}

void DeleteUninstallKeysOf(const wchar_t* folder) {
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        if (UninstallKeyNamesFolder(hive, folder)) RegDeleteTreeW(hive, UNINSTALL_KEY_PATH);
}
