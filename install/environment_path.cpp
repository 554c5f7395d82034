/*
 * Edits and inspects the registry's Path value, machine-wide or for the user. AddToPath and
 * RemoveFromPath open the key, read the text through ReadPathValue, let the path_edit functions
 * build the new text in a second block, and write it back with the type that was read. A null text
 * ends each operation before any write, so a Path that could not be read is not replaced.
 * PathEntryIn stops after the reading. The broadcast comes last, because other programs reread the
 * registry when it reaches them.
 */
#include "install/environment_path.h"

#include "app/text.h"
#include "install/path_edit.h"

static const wchar_t MACHINE_ENVIRONMENT_KEY[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
static const wchar_t USER_ENVIRONMENT_KEY[] = L"Environment";

// Both rights are asked for at once, so a process that may not write the machine key gets null
// here, and PathEntryIn then answers PATH_ENTRY_UNREADABLE although it only reads.
static HKEY OpenEnvironmentKey(HKEY hive) {
    const wchar_t* path = hive == HKEY_LOCAL_MACHINE ? MACHINE_ENVIRONMENT_KEY : USER_ENVIRONMENT_KEY;
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, path, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

static wchar_t* AllocateText(size_t characters) {
    return static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, characters * sizeof(wchar_t)));
}

static void FreeText(wchar_t* text) {
    if (text) HeapFree(GetProcessHeap(), 0, text);
}

static bool IsTextType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// Only ERROR_FILE_NOT_FOUND means that there is no value. Taking another failure for a missing
// value would let AddToPath write a Path holding nothing but its own folder.
static PathQueryStatus QueryStatus(LONG status) {
    if (status == ERROR_SUCCESS) return PATH_QUERY_OK;
    return status == ERROR_FILE_NOT_FOUND ? PATH_QUERY_MISSING : PATH_QUERY_FAILED;
}

wchar_t* ReadPathValue(HKEY key, DWORD* type) {
    DWORD valueType = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExW(key, L"Path", nullptr, &valueType, nullptr, &size);
    PathReadDecision decision = DecidePathRead(QueryStatus(status), IsTextType(valueType), size);
    if (decision == PATH_READ_ABANDON) return nullptr;
    if (decision == PATH_READ_VALUE) {
        // Two bytes more than the value leave room for a terminator: 10 bytes read into a block of
        // 12 put it at text[5], bytes 10 and 11.
        BYTE* data = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, size + 2));
        if (!data) return nullptr;
        // Passes the room in and takes the bytes stored out. A value that has outgrown size makes
        // the call fail, so no shortened text is returned.
        DWORD read = size;
        // The value may have changed since the size query: its type is judged again.
        if (RegQueryValueExW(key, L"Path", nullptr, &valueType, data, &read) != ERROR_SUCCESS ||
            !IsTextType(valueType)) {
            HeapFree(GetProcessHeap(), 0, data);
            return nullptr;
        }
        // The stored text may lack its terminator; read <= size keeps this in the block.
        wchar_t* text = reinterpret_cast<wchar_t*>(data);
        text[read / 2] = 0;
        *type = valueType;
        return text;
    }
    // An allocated block even for one character, so that callers release it like a value that was
    // read.
    wchar_t* empty = AllocateText(1);
    if (!empty) return nullptr;
    empty[0] = 0;
    *type = status == ERROR_SUCCESS ? valueType : REG_EXPAND_SZ;
    return empty;
}

static LONG WritePathValue(HKEY key, const wchar_t* text, DWORD typeRead) {
    // Keeping REG_EXPAND_SZ matters: as REG_SZ, entries such as %SystemRoot% would no longer be
    // expanded.
    DWORD type = IsTextType(typeRead) ? typeRead : REG_EXPAND_SZ;
    return RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>((TextLength(text) + 1) * sizeof(wchar_t)));
}

void BroadcastEnvironmentChange() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG,
                        3000, &result);
}

bool AddToPath(HKEY hive, const wchar_t* folder) {
    // A folder named with ';' cannot be one entry; leave the value alone.
    if (!IsPathEntryText(folder)) return false;
    HKEY key = OpenEnvironmentKey(hive);
    if (!key) return false;
    DWORD type = 0;
    wchar_t* text = ReadPathValue(key, &type);
    if (!text) {
        RegCloseKey(key);
        return false;
    }
    if (PathHasEntry(text, folder)) {
        FreeText(text);
        RegCloseKey(key);
        return true;
    }
    wchar_t* updated = AllocateText(PathAppendCapacity(text, folder));
    if (!updated) {
        FreeText(text);
        RegCloseKey(key);
        return false;
    }
    AppendPathEntry(text, folder, updated);
    bool written = WritePathValue(key, updated, type) == ERROR_SUCCESS;
    FreeText(updated);
    FreeText(text);
    RegCloseKey(key);
    // Windows are told only of a change that reached the registry.
    if (!written) return false;
    BroadcastEnvironmentChange();
    return true;
}

void RemoveFromPath(HKEY hive, const wchar_t* folder) {
    HKEY key = OpenEnvironmentKey(hive);
    if (!key) return;
    DWORD type = 0;
    wchar_t* text = ReadPathValue(key, &type);
    if (!text) {
        RegCloseKey(key);
        return;
    }
    // Removing never lengthens the text.
    wchar_t* updated = AllocateText(TextLength(text) + 1);
    if (updated) {
        if (RemovePathEntries(text, folder, updated)) {
            WritePathValue(key, updated, type);
            // Announced whether or not the write succeeded.
            BroadcastEnvironmentChange();
        }
        FreeText(updated);
    }
    FreeText(text);
    RegCloseKey(key);
}

PathEntryState PathEntryIn(HKEY hive, const wchar_t* folder) {
    HKEY key = OpenEnvironmentKey(hive);
    if (!key) return PATH_ENTRY_UNREADABLE;
    DWORD type = 0;
    wchar_t* text = ReadPathValue(key, &type);
    // The text is a copy of its own, so the key is no longer needed.
    RegCloseKey(key);
    if (!text) return PATH_ENTRY_UNREADABLE;
    PathEntryState state = PathHasEntry(text, folder) ? PATH_ENTRY_PRESENT : PATH_ENTRY_ABSENT;
    FreeText(text);
    return state;
}
