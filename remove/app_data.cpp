/*
 * Deletes the product's data folders, either for the current user or for the profiles registered
 * on the machine. The current user's folders come from the shell, while other profiles are found
 * through the registry's profile list and assume the standard AppData layout below the profile
 * folder. Both routes end in DeleteProductFolderIn, and a profile that cannot be read is skipped
 * without stopping the rest.
 */
#include <windows.h>
#include <shlobj.h>

#include "app/strings.h"
#include "app/text.h"
#include "remove/removal.h"

static const wchar_t PROFILE_LIST_KEY[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// The parts are joined as they are, so subfolder has to bring the separators on both sides.
static void DeleteProductFolderIn(const wchar_t* parent, const wchar_t* subfolder) {
    wchar_t path[PATH_CAPACITY];
    if (BuildText(path, {parent, subfolder, PRODUCT_NAME})) DeleteTree(path);
}

static void RemoveCurrentUserData() {
    const int folders[] = {CSIDL_APPDATA, CSIDL_LOCAL_APPDATA};
    for (int id : folders) {
        wchar_t folder[PATH_CAPACITY];
        if (SUCCEEDED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, folder)))
            DeleteProductFolderIn(folder, L"\\");
    }
}

static void RemoveProfileData(HKEY profiles, const wchar_t* name) {
    HKEY profile = nullptr;
    if (RegOpenKeyExW(profiles, name, 0, KEY_READ, &profile) != ERROR_SUCCESS) return;
    wchar_t value[PATH_CAPACITY];
    DWORD bytes = sizeof value - sizeof value[0];
    if (RegQueryValueExW(profile, L"ProfileImagePath", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes) ==
        ERROR_SUCCESS) {
        value[bytes / 2] = 0;  // bytes leaves room for this terminator
        wchar_t folder[PATH_CAPACITY];
        // The stored path may contain variables such as %SystemDrive%. The returned count includes
        // the terminator, so n equal to PATH_CAPACITY still fits and a larger one means the result
        // did not.
        DWORD n = ExpandEnvironmentStringsW(value, folder, PATH_CAPACITY);
        if (n > 0 && n <= PATH_CAPACITY) {
            DeleteProductFolderIn(folder, L"\\AppData\\Roaming\\");
            DeleteProductFolderIn(folder, L"\\AppData\\Local\\");
        }
    }
    RegCloseKey(profile);
}

static void RemoveAllUsersData() {
    HKEY profiles = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, PROFILE_LIST_KEY, 0, KEY_READ, &profiles) != ERROR_SUCCESS) return;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // RegEnumKeyExW overwrites length with the name's length, so it is set again for each
        // profile.
        DWORD length = 256;
        if (RegEnumKeyExW(profiles, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        RemoveProfileData(profiles, name);
    }
    RegCloseKey(profiles);
}

void RemoveAppData(bool allUsers) {
    if (allUsers) RemoveAllUsersData();
    else RemoveCurrentUserData();
}
