#include "install/registration.h"

#include "app/strings.h"
#include "app/text.h"

bool FindInstalledLocation(wchar_t* location, size_t capacity) {
    location[0] = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    wchar_t value[260];
    DWORD bytes = 518;
    if (RegQueryValueExW(key, L"InstallLocation", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes) ==
        ERROR_SUCCESS) {
        value[bytes / 2] = 0;  // bytes <= 518, so the index is at most 259
        BuildText(location, capacity, {value});
    }
    RegCloseKey(key);
    return true;
}
