#include "app/temporary_copy_files.h"

#include <windows.h>

#include "app/elevation.h"
#include "app/folder_path.h"
#include "app/folder_spelling.h"
#include "app/own_image.h"
#include "app/private_folder.h"
#include "app/temporary_copy.h"

bool CopiesTemporaryFolder(wchar_t (&out)[PATH_CAPACITY]) {
    wchar_t temp[PATH_CAPACITY];
    // A path whose long spelling does not fit is taken as the system gives it.
    if (!ProcessTempFolder(temp)) return false;
    if (!LongFullSpelling(temp, out)) BuildText(out, {temp});
    out[FolderLengthWithoutSeparator(out)] = 0;
    return out[0] != 0;
}

bool MakeTemporaryCopy(wchar_t (&folder)[PATH_CAPACITY], wchar_t (&copy)[PATH_CAPACITY]) {
    copy[0] = 0;
    if (!CreatePrivateFolder(folder)) return false;
    if (TemporaryCopyPath(folder, copy) && CopyOwnImage(copy)) return true;
    RemovePrivateFolder(folder);
    folder[0] = copy[0] = 0;
    return false;
}

static bool IsPlainEntry(DWORD attributes, bool folder) {
    bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return attributes != INVALID_FILE_ATTRIBUTES && isFolder == folder && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

static bool IsPlainEntry(HANDLE opened, bool folder) {
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileInformationByHandle(opened, &information) && IsPlainEntry(information.dwFileAttributes, folder);
}

// What the opened private folder holds, listed through its handle: the
// copy alone, nothing, or anything else.
static FoundCopy WhatFolderHolds(HANDLE folder) {
    // Large enough for a listing of a few entries; a folder with more holds
    // more than the copy anyway.
    alignas(8) unsigned char listing[8192];
    int entries = 0;
    bool copy = false;
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(folder, kind, listing, sizeof listing)) {
        kind = FileIdBothDirectoryInfo;
        for (size_t at = 0;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(listing + at);
            wchar_t name[PATH_CAPACITY];
            size_t length = entry->FileNameLength / sizeof(wchar_t);
            if (length >= PATH_CAPACITY) return FOUND_OTHER;
            for (size_t i = 0; i < length; ++i) name[i] = entry->FileName[i];
            name[length] = 0;
            if (!IsDotName(name)) {
                ++entries;
                copy = AsciiEqualNoCase(name, TEMPORARY_COPY_NAME) && IsPlainEntry(entry->FileAttributes, false);
            }
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
        if (entries > 1) return FOUND_OTHER;
    }
    if (GetLastError() != ERROR_NO_MORE_FILES) return FOUND_OTHER;
    if (entries == 0) return FOUND_NOTHING;
    return entries == 1 && copy ? FOUND_FILE : FOUND_OTHER;
}

// True when the file is there and a running program holds it, so that it
// cannot be written.
static bool CopyIsRunning(const wchar_t* copy) {
    HANDLE file = CreateFileW(copy, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Deletes opened once it is closed; false when the system refuses (a folder
// that is not empty).
static bool DeleteOnClose(HANDLE opened) {
    FILE_DISPOSITION_INFO dispose = {TRUE};
    return SetFileInformationByHandle(opened, FileDispositionInfo, &dispose, sizeof dispose) != FALSE;
}

static void RemoveStaleCopyIn(const wchar_t* folder, bool selfIsCopy) {
    wchar_t copy[PATH_CAPACITY];
    if (!TemporaryCopyPath(folder, copy)) return;
    // Held while it is judged, its own deletion shared with nobody: it can be
    // neither renamed nor replaced by a link meanwhile. Not a link itself.
    HANDLE opened =
        CreateFileW(folder, DELETE | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return;  // in use, or another account's
    FoundCopy found = IsPlainEntry(opened, true) ? WhatFolderHolds(opened) : FOUND_OTHER;
    bool held = found == FOUND_FILE && CopyIsRunning(copy);
    if (DeletesFoundCopy(selfIsCopy, found, held)) {
        HANDLE file = CreateFileW(copy, DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        bool deleted = file != INVALID_HANDLE_VALUE && IsPlainEntry(file, false) && DeleteOnClose(file);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        if (deleted) DeleteOnClose(opened);  // gone only when nothing else came meanwhile
    }
    CloseHandle(opened);
}

void RemoveStaleCopies() {
    wchar_t temp[PATH_CAPACITY];
    if (!CopiesTemporaryFolder(temp)) return;
    wchar_t started[PATH_CAPACITY], self[PATH_CAPACITY] = {};
    if (OwnProgramPath(started) && !LongFullSpelling(started, self)) BuildText(self, {started});
    wchar_t pattern[PATH_CAPACITY];
    if (!BuildText(pattern, {temp, L"\\kavro-*"})) return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        wchar_t folder[PATH_CAPACITY], copy[PATH_CAPACITY];
        // Never a link in a private folder's place: nothing is reached through it.
        if (!IsPrivateFolderName(found.cFileName) || !IsPlainEntry(found.dwFileAttributes, true) ||
            !BuildText(folder, {temp, L"\\", found.cFileName}) || !TemporaryCopyPath(folder, copy))
            continue;
        RemoveStaleCopyIn(folder, self[0] && AsciiEqualNoCase(self, copy));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
