#include <windows.h>
#include <shlobj.h>

#include "app/strings.h"
#include "app/text.h"
#include "remove/removal.h"

static const wchar_t PROFILE_LIST_KEY[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// The product's folder at below (names each ended by '\', or none) in the
// folder parent. Each name of below is opened from the one before it and
// only as a plain folder: in a profile, AppData and its folders are the
// user's own, and a link there leaves the data where it is.
static void DeleteProductFolderIn(const wchar_t* parent, const wchar_t* below, const WalkProgress* progress) {
    wchar_t path[PATH_CAPACITY];
    wchar_t relative[PATH_CAPACITY];
    if (BuildText(path, {parent, L"\\", below, PRODUCT_NAME}) && BuildText(relative, {below, PRODUCT_NAME}))
        DeleteTreeBelow(parent, relative, progress);
}

static void RemoveCurrentUserData(const WalkProgress* progress) {
    const int folders[] = {CSIDL_APPDATA, CSIDL_LOCAL_APPDATA};
    for (int id : folders) {
        wchar_t folder[PATH_CAPACITY];
        if (SUCCEEDED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, folder)))
            DeleteProductFolderIn(folder, L"", progress);
    }
}

static void RemoveProfileData(HKEY profiles, const wchar_t* name, const WalkProgress* progress) {
    HKEY profile = nullptr;
    if (RegOpenKeyExW(profiles, name, 0, KEY_READ, &profile) != ERROR_SUCCESS) return;
    wchar_t value[PATH_CAPACITY];
    DWORD bytes = sizeof value - sizeof value[0];
    if (RegQueryValueExW(profile, L"ProfileImagePath", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes) ==
        ERROR_SUCCESS) {
        value[bytes / 2] = 0;  // bytes leaves room for this terminator
        wchar_t folder[PATH_CAPACITY];
        DWORD n = ExpandEnvironmentStringsW(value, folder, PATH_CAPACITY);
        if (n > 0 && n <= PATH_CAPACITY) {
            DeleteProductFolderIn(folder, L"AppData\\Roaming\\", progress);
            DeleteProductFolderIn(folder, L"AppData\\Local\\", progress);
        }
    }
    RegCloseKey(profile);
}

static void RemoveAllUsersData(const WalkProgress* progress) {
    HKEY profiles = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, PROFILE_LIST_KEY, 0, KEY_READ, &profiles) != ERROR_SUCCESS) return;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(profiles, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        RemoveProfileData(profiles, name, progress);
    }
    RegCloseKey(profiles);
}

void RemoveAppData(bool allUsers, const WalkProgress* progress) {
    if (allUsers) RemoveAllUsersData(progress);
    else RemoveCurrentUserData(progress);
}
