#include <windows.h>
#include <shlobj.h>

#include "remove/removal.h"
#include "remove/safety_logic.h"

// Folders that must never be removed as a whole, in the order they are tried.
// The last two are shared folders that ordinary users can write into: a
// planted kavro.exe there must not make C:\ProgramData or C:\Users\Public
// (and, holding them, C:\Users) look like an installation.
static const int REFUSED_FOLDERS[] = {
    CSIDL_LOCAL_APPDATA,   CSIDL_APPDATA,  CSIDL_PROFILE, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86,
    CSIDL_WINDOWS,         CSIDL_SYSTEM,   CSIDL_PROGRAM_FILES_COMMON,
    CSIDL_COMMON_APPDATA,  CSIDL_COMMON_DESKTOPDIRECTORY,
};
static const int PROGRAM_FILES_FOLDERS[] = {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86};

// Fetches each folder into its row of buffers; a failed fetch leaves null.
static void FetchFolders(const int* ids, size_t count, wchar_t (*buffers)[260], const wchar_t** folders) {
    for (size_t i = 0; i < count; ++i) {
        folders[i] = nullptr;
        if (SUCCEEDED(SHGetFolderPathW(nullptr, ids[i], nullptr, SHGFP_TYPE_CURRENT, buffers[i])))
            folders[i] = buffers[i];
    }
}

bool IsUnsafeInstallDirectory(const wchar_t* path) {
    if (!path) return true;
    const size_t count = sizeof REFUSED_FOLDERS / sizeof REFUSED_FOLDERS[0];
    wchar_t buffers[count][260];
    const wchar_t* folders[count];
    FetchFolders(REFUSED_FOLDERS, count, buffers, folders);
    wchar_t tempBuffer[260];
    DWORD n = GetTempPathW(260, tempBuffer);
    const wchar_t* temp = (n > 0 && n < 260) ? tempBuffer : nullptr;
    if (IsRefusedFolder(path, folders, count, temp)) return true;
    // The folder the system opens for the path: a relative path is taken
    // from the current folder, and a short (8.3) name stands for the long one.
    wchar_t full[260];
    n = GetFullPathNameW(path, 260, full, nullptr);
    if (n == 0 || n >= 260) return true;
    if (IsRefusedFolder(full, folders, count, temp)) return true;
    wchar_t longPath[260];
    n = GetLongPathNameW(full, longPath, 260);
    return n > 0 && (n >= 260 || IsRefusedFolder(longPath, folders, count, temp));
}

bool IsUnderProgramFiles(const wchar_t* folder) {
    if (!folder) return false;
    const size_t count = sizeof PROGRAM_FILES_FOLDERS / sizeof PROGRAM_FILES_FOLDERS[0];
    wchar_t buffers[count][260];
    const wchar_t* folders[count];
    FetchFolders(PROGRAM_FILES_FOLDERS, count, buffers, folders);
    return IsFolderAtOrUnder(folder, folders, count);
}
