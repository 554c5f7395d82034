#include <windows.h>
#include <shlobj.h>

#include "app/folder_spelling.h"
#include "app/strings.h"
#include "app/text.h"
#include "remove/removal.h"
#include "remove/safety_logic.h"

// Folders that must never be removed as a whole, in the order they are tried.
// CSIDL_COMMON_APPDATA and CSIDL_COMMON_DESKTOPDIRECTORY are shared folders
// that ordinary users can write into: a planted kavro.exe there must not
// make C:\ProgramData or C:\Users\Public (and, holding them, C:\Users) look
// like an installation. The user's own folders follow: a folder typed as
// Documents or Desktop holds the user's files, not only ours.
static const int REFUSED_FOLDERS[] = {
    CSIDL_LOCAL_APPDATA,    CSIDL_APPDATA,
    CSIDL_PROFILE,          CSIDL_PROGRAM_FILES,
    CSIDL_PROGRAM_FILESX86, CSIDL_WINDOWS,
    CSIDL_SYSTEM,           CSIDL_PROGRAM_FILES_COMMON,
    CSIDL_COMMON_APPDATA,   CSIDL_COMMON_DESKTOPDIRECTORY,
    CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL,
    CSIDL_MYPICTURES,       CSIDL_MYMUSIC,
    CSIDL_MYVIDEO,          CSIDL_FAVORITES,
    CSIDL_STARTMENU,        CSIDL_PROGRAMS,
    CSIDL_STARTUP,          CSIDL_COMMON_DOCUMENTS,
};
// The user's folders that have no CSIDL: Downloads and OneDrive.
static const GUID REFUSED_KNOWN_FOLDERS[] = {
    {0x374DE290, 0x123F, 0x4565, {0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B}},
    {0xA52BBA46, 0xE9E1, 0x435F, {0xB3, 0xD9, 0x28, 0xDA, 0xA6, 0x48, 0xC0, 0xF6}},
};
static const int PROGRAM_FILES_FOLDERS[] = {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86};

static const size_t CSIDL_COUNT = sizeof REFUSED_FOLDERS / sizeof REFUSED_FOLDERS[0];
static const size_t KNOWN_COUNT = sizeof REFUSED_KNOWN_FOLDERS / sizeof REFUSED_KNOWN_FOLDERS[0];

// Fetches each folder into its row of buffers; a failed fetch leaves null.
static void FetchFolders(const int* ids, size_t count, wchar_t (*buffers)[PATH_CAPACITY], const wchar_t** folders) {
    for (size_t i = 0; i < count; ++i) {
        folders[i] = nullptr;
        if (SUCCEEDED(SHGetFolderPathW(nullptr, ids[i], nullptr, SHGFP_TYPE_CURRENT, buffers[i])))
            folders[i] = buffers[i];
    }
}

// The same for known folders; one that is not set up (no OneDrive) is null.
static void FetchKnownFolders(const GUID* ids, size_t count, wchar_t (*buffers)[PATH_CAPACITY],
                              const wchar_t** folders) {
    for (size_t i = 0; i < count; ++i) {
        folders[i] = nullptr;
        wchar_t* path = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(ids[i], 0, nullptr, &path)) && path && BuildText(buffers[i], {path}))
            folders[i] = buffers[i];
        CoTaskMemFree(path);
    }
}

// The user's own Programs folder, where per-user installations of many
// vendors go side by side: a folder inside it is fine, the folder itself
// is never one installation's. Null when it cannot be spelled.
static const wchar_t* FetchUserPrograms(wchar_t (&buffer)[PATH_CAPACITY]) {
    wchar_t local[PATH_CAPACITY];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local))) return nullptr;
    return BuildText(buffer, {local, L"\\Programs"}) ? buffer : nullptr;
}

bool IsUnsafeInstallDirectory(const wchar_t* path) {
    if (!path) return true;
    const size_t count = CSIDL_COUNT + KNOWN_COUNT + 1;
    wchar_t buffers[count][PATH_CAPACITY];
    const wchar_t* folders[count];
    FetchFolders(REFUSED_FOLDERS, CSIDL_COUNT, buffers, folders);
    FetchKnownFolders(REFUSED_KNOWN_FOLDERS, KNOWN_COUNT, buffers + CSIDL_COUNT, folders + CSIDL_COUNT);
    folders[count - 1] = FetchUserPrograms(buffers[count - 1]);
    wchar_t tempBuffer[PATH_CAPACITY];
    DWORD n = GetTempPathW(PATH_CAPACITY, tempBuffer);
    const wchar_t* temp = (n > 0 && n < PATH_CAPACITY) ? tempBuffer : nullptr;
    if (IsRefusedFolder(path, folders, count, temp)) return true;
    // The folder the system opens for the path: a relative path is taken
    // from the current folder, and a short (8.3) name stands for the long one.
    wchar_t full[PATH_CAPACITY];
    n = GetFullPathNameW(path, PATH_CAPACITY, full, nullptr);
    if (n == 0 || n >= PATH_CAPACITY) return true;
    if (IsRefusedFolder(full, folders, count, temp)) return true;
    wchar_t longPath[PATH_CAPACITY];
    n = GetLongPathNameW(full, longPath, PATH_CAPACITY);
    return n > 0 && (n >= PATH_CAPACITY || IsRefusedFolder(longPath, folders, count, temp));
}

bool IsNoPlaceToInstall(const wchar_t* folder) {
    wchar_t windows[PATH_CAPACITY];
    wchar_t windowsLong[PATH_CAPACITY];
    const wchar_t* windowsFolder = nullptr;
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_WINDOWS, nullptr, SHGFP_TYPE_CURRENT, windows)))
        windowsFolder = LongFullSpelling(windows, windowsLong) ? windowsLong : windows;
    if (IsNeverInstalledInto(folder, windowsFolder)) return true;
    wchar_t spelled[PATH_CAPACITY];
    return LongFullSpelling(folder, spelled) && IsNeverInstalledInto(spelled, windowsFolder);
}

bool IsUnderProgramFiles(const wchar_t* folder) {
    if (!folder) return false;
    const size_t count = sizeof PROGRAM_FILES_FOLDERS / sizeof PROGRAM_FILES_FOLDERS[0];
    wchar_t buffers[count][PATH_CAPACITY];
    const wchar_t* folders[count];
    FetchFolders(PROGRAM_FILES_FOLDERS, count, buffers, folders);
    return IsFolderAtOrUnder(folder, folders, count);
}

bool PathExists(const wchar_t* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

static bool HoldsFile(const wchar_t* folder, const wchar_t* name) {
    wchar_t probe[PATH_CAPACITY];
    if (!BuildText(probe, {folder, L"\\", name})) return false;
    DWORD attributes = GetFileAttributesW(probe);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What an older build left that kept no record: the language file beside
// the product's main program or, once a held file stopped its removal half
// way, beside uninstall.exe.
static bool HoldsRecordlessInstallation(const wchar_t* folder) {
    return HoldsFile(folder, LANGUAGE_FILE_NAME) &&
           (HoldsFile(folder, MAIN_EXE_NAME) || HoldsFile(folder, UNINSTALLER_FILE_NAME));
}

static bool MayHoldInstallation(const wchar_t* folder) {
    return folder && folder[0] && PathExists(folder) && !IsUnsafeInstallDirectory(folder);
}

bool ReadInstallationRecord(const wchar_t* folder, bool registered, LoadedRecord* out) {
    *out = {};
    if (!MayHoldInstallation(folder)) return false;
    if (LoadInstallRecord(folder, out)) return true;
    // Only the registration vouches for a folder without a record; even
    // then only the package's own names are taken from it.
    return registered && HoldsRecordlessInstallation(folder) && LegacyInstallRecord(out);
}

bool HoldsInstallation(const wchar_t* folder, bool registered) {
    LoadedRecord record;
    bool holds = ReadInstallationRecord(folder, registered, &record);
    FreeInstallRecord(&record);
    return holds;
}
