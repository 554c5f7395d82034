#include "app/private_folder.h"

#include <sddl.h>
#include <ntsecapi.h>

#include "app/elevation.h"
#include "app/folder_path.h"
#include "app/private_folder_logic.h"

const PrivateFolderCalls& SystemPrivateFolderCalls() {
    static const PrivateFolderCalls calls = {CreateDirectoryW};
    return calls;
}

bool ProcessTempFolder(wchar_t (&out)[PATH_CAPACITY]) {
    typedef DWORD(WINAPI * TempPathCall)(DWORD, LPWSTR);
    // Looked up: older systems lack it, and the program must still start there.
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    TempPathCall tempPath2 =
        kernel ? reinterpret_cast<TempPathCall>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetTempPath2W")))
               : nullptr;
    DWORD n = tempPath2 ? tempPath2(PATH_CAPACITY, out) : GetTempPathW(PATH_CAPACITY, out);
    if (n > 0 && n < PATH_CAPACITY) return true;
    out[0] = 0;
    return false;
}

// A new name's unique part: random where the system gives it, so that
// nobody can take the names in advance, else the time.
static unsigned long long UniqueValue(int attempt) {
    unsigned long long value = 0;
    if (RtlGenRandom(&value, sizeof value)) return value;
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    return static_cast<unsigned long long>(counter.QuadPart) * 31u + static_cast<unsigned>(attempt);
}

bool CreatePrivateFolder(wchar_t* out, size_t capacity, const PrivateFolderCalls& calls) {
    if (capacity > 0) out[0] = 0;
    wchar_t temp[PATH_CAPACITY];
    if (!ProcessTempFolder(temp)) return false;
    SECURITY_ATTRIBUTES attributes = {};
    attributes.nLength = sizeof attributes;
    const wchar_t* security = PrivateFolderSecurity(IsProcessElevated());
    // An elevated run never makes its folder without the list.
    if (security && !ConvertStringSecurityDescriptorToSecurityDescriptorW(security, SDDL_REVISION_1,
                                                                          &attributes.lpSecurityDescriptor, nullptr))
        return false;
    bool made = false;
    for (int attempt = 0; attempt < PRIVATE_FOLDER_ATTEMPTS && !made; ++attempt) {
        if (!PrivateFolderPath(temp, GetCurrentProcessId(), UniqueValue(attempt), out, capacity)) break;
        made = calls.createDirectory(out, security ? &attributes : nullptr) != FALSE;
        // Only a name that is taken is worth another; any other failure stays.
        if (!made && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    if (attributes.lpSecurityDescriptor) LocalFree(attributes.lpSecurityDescriptor);
    if (!made && capacity > 0) out[0] = 0;
    return made;
}

bool CreatePrivateFolder(wchar_t* out, size_t capacity) {
    return CreatePrivateFolder(out, capacity, SystemPrivateFolderCalls());
}

HANDLE CreatePrivateFile(const wchar_t* folder, const wchar_t* name, DWORD access, DWORD share, DWORD flags,
                         wchar_t (&path)[PATH_CAPACITY]) {
    if (!BuildText(path, {folder, L"\\", name})) return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileW(path, access, share, nullptr, CREATE_NEW, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) path[0] = 0;
    return file;
}

// The file's identity: its volume and its index there.
struct FileIdentity {
    DWORD volume, high, low;
};
static bool IdentityOf(HANDLE file, FileIdentity* id) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return false;
    *id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

HANDLE HoldForReading(HANDLE writer, const wchar_t* path) {
    FileIdentity wrote = {};
    bool known = IdentityOf(writer, &wrote);
    if (!CloseHandle(writer) || !known) return INVALID_HANDLE_VALUE;
    HANDLE reader = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (reader == INVALID_HANDLE_VALUE) return reader;
    FileIdentity held = {};
    if (IdentityOf(reader, &held) && held.volume == wrote.volume && held.high == wrote.high && held.low == wrote.low)
        return reader;
    CloseHandle(reader);
    return INVALID_HANDLE_VALUE;
}

bool RemovePrivateFolder(const wchar_t* folder) {
    DWORD attributes = GetFileAttributesW(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    // A link in the folder's place is no folder of this run's: nothing goes through it.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    wchar_t pattern[PATH_CAPACITY];
    if (!BuildText(pattern, {folder, L"\\*"})) return false;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            wchar_t path[PATH_CAPACITY];
            if (IsDotName(found.cFileName) || !BuildText(path, {folder, L"\\", found.cFileName})) continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Removes an empty folder or a link as itself, never what lies below.
                RemoveDirectoryW(path);
                continue;
            }
            if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryW(folder) != FALSE;
}
