#include "install/folder_proof_file.h"

#include <windows.h>

#include "app/elevation.h"
#include "app/folder_path.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/install_record_file.h"
#include "install/package_contents.h"

static const DWORD CHUNK = 64 * 1024;

static HANDLE OpenForReading(const wchar_t* path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// True when the file's bytes hash to sha256.
static bool HashIs(const wchar_t* path, const char* sha256) {
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    auto* buffer = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, CHUNK));
    bool read = buffer != nullptr;
    Sha256 hash;
    Sha256Begin(&hash);
    DWORD n = 0;
    while (read && (read = ReadFile(file, buffer, CHUNK, &n, nullptr) != FALSE) && n) Sha256Add(&hash, buffer, n);
    if (buffer) HeapFree(GetProcessHeap(), 0, buffer);
    CloseHandle(file);
    if (!read) return false;
    char hex[65];
    Sha256End(&hash, hex);
    for (int i = 0; i < 65; ++i)
        if (hex[i] != sha256[i]) return false;
    return true;
}

// True when both files hold the same bytes.
static bool SameBytes(const wchar_t* a, const wchar_t* b) {
    HANDLE first = OpenForReading(a);
    if (first == INVALID_HANDLE_VALUE) return false;
    HANDLE second = OpenForReading(b);
    if (second == INVALID_HANDLE_VALUE) {
        CloseHandle(first);
        return false;
    }
    auto* buffer = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, 2 * CHUNK));
    bool same = buffer != nullptr;
    while (same) {
        DWORD n = 0, m = 0;
        if (!ReadFile(first, buffer, CHUNK, &n, nullptr) || !ReadFile(second, buffer + CHUNK, CHUNK, &m, nullptr) ||
            n != m) {
            same = false;
            break;
        }
        if (!n) break;
        for (DWORD i = 0; i < n && same; ++i) same = buffer[i] == buffer[CHUNK + i];
    }
    if (buffer) HeapFree(GetProcessHeap(), 0, buffer);
    CloseHandle(second);
    CloseHandle(first);
    return same;
}

// True when the file holds exactly a language code as the installation writes it.
static bool IsWrittenLanguageFile(const wchar_t* path) {
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    char bytes[16];
    DWORD n = 0;
    bool read = ReadFile(file, bytes, sizeof bytes, &n, nullptr) != FALSE;
    CloseHandle(file);
    if (!read) return false;
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_POLISH}) {
        const wchar_t* code = UiTextFor(STR_LANGUAGE_CODE, language);
        DWORD length = static_cast<DWORD>(TextLength(code));
        bool equal = n == length;
        for (DWORD i = 0; equal && i < n; ++i) equal = bytes[i] == static_cast<char>(code[i]);
        if (equal) return true;
    }
    return false;
}

struct ProofWalk {
    const wchar_t* root;
    FolderFacts facts;
    bool recordMadeFolder;        // the record (facts.record) says its installation made the folder
    wchar_t self[PATH_CAPACITY];  // this program, empty when unknown
};

// A file at the folder's top that the installation writes beside the package.
static bool IsMarkerLeftover(ProofWalk* walk, const wchar_t* name, const wchar_t* full) {
    if (AsciiEqualNoCase(name, LANGUAGE_FILE_NAME)) return IsWrittenLanguageFile(full);
    if (AsciiEqualNoCase(name, UNINSTALLER_FILE_NAME)) return walk->self[0] && SameBytes(full, walk->self);
    if (AsciiEqualNoCase(name, RECORD_FILE_NAME)) return walk->facts.record && walk->recordMadeFolder;
    return false;
}

static void JudgeEntries(ProofWalk* walk, const wchar_t* relative) {
    wchar_t folder[PATH_CAPACITY];
    wchar_t pattern[PATH_CAPACITY];
    bool top = !relative[0];
    if (!(top ? BuildText(folder, {walk->root}) : BuildText(folder, {walk->root, L"\\", relative})) ||
        !BuildText(pattern, {folder, L"\\*"})) {
        walk->facts.listed = false;
        return;
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) walk->facts.listed = false;
        return;
    }
    do {
        const wchar_t* name = found.cFileName;
        if (IsDotName(name)) continue;
        ++walk->facts.entries;
        wchar_t path[PATH_CAPACITY];
        wchar_t full[PATH_CAPACITY];
        if (!(top ? BuildText(path, {name}) : BuildText(path, {relative, L"\\", name})) ||
            !BuildText(full, {folder, L"\\", name})) {
            ++walk->facts.foreign;
            continue;
        }
        FoundEntry entry = {path, FOUND_ENTRY_FILE,
                            (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow};
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) entry.kind = FOUND_ENTRY_OTHER;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) entry.kind = FOUND_ENTRY_FOLDER;
        bool leftover = false;
        if (entry.kind == FOUND_ENTRY_FOLDER) {
            leftover = IsPackageFolder(path, PACKAGE_ENTRIES, PACKAGE_ENTRY_COUNT);
            if (leftover) JudgeEntries(walk, path);
        } else if (entry.kind == FOUND_ENTRY_FILE) {
            const PackageFile* file = PackageFileFor(entry, PACKAGE_FILES, PACKAGE_FILE_COUNT);
            leftover = file ? HashIs(full, file->sha256) : top && IsMarkerLeftover(walk, name, full);
        }
        if (!leftover) ++walk->facts.foreign;
        // One entry of the user's decides: the rest need not be read.
        if (walk->facts.foreign) break;
    } while (FindNextFileW(search, &found));
    if (walk->facts.foreign) {
        FindClose(search);
        return;
    }
    if (GetLastError() != ERROR_NO_MORE_FILES) walk->facts.listed = false;
    FindClose(search);
}

FolderOwnership FolderOwnershipOf(const wchar_t* folder) {
    ProofWalk walk = {};
    walk.root = folder;
    DWORD attributes = GetFileAttributesW(folder);
    walk.facts.exists = attributes != INVALID_FILE_ATTRIBUTES;
    walk.facts.folder = walk.facts.exists && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (walk.facts.folder) {
        walk.facts.listed = true;
        LoadedRecord record;
        if (LoadInstallRecord(folder, &record)) {
            walk.facts.record = true;
            walk.recordMadeFolder = record.record.folderCreated;
            FreeInstallRecord(&record);
        }
        if (!OwnProgramPath(walk.self)) walk.self[0] = 0;
        JudgeEntries(&walk, L"");
    }
    return JudgeFolderOwnership(walk.facts);
}
