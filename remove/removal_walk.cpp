// The removal's own walk: deletes what a record names, or a whole tree,
// on long-form paths, links removed as links and never followed. The Shell's
// delete is not used: it follows links, stops at 260 characters, and has
// emptied the caller's current folder instead of a tree too deep for it.
#include <windows.h>

#include "app/folder_path.h"
#include "app/strings.h"
#include "app/text.h"
#include "remove/removal.h"
#include "remove/walk_logic.h"

static_assert(WALK_ATTRIBUTE_READONLY == FILE_ATTRIBUTE_READONLY, "attribute value");
static_assert(WALK_ATTRIBUTE_DIRECTORY == FILE_ATTRIBUTE_DIRECTORY, "attribute value");
static_assert(WALK_ATTRIBUTE_REPARSE_POINT == FILE_ATTRIBUTE_REPARSE_POINT, "attribute value");
static_assert(WALK_NO_ATTRIBUTES == INVALID_FILE_ATTRIBUTES, "attribute value");

// Folders below this depth stay: the walk recurses once per level.
static const int MAX_TREE_DEPTH = 1000;

// A long-form path buffer of WALK_PATH_CAPACITY characters, or null.
static wchar_t* NewWalkPath() {
    return static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, WALK_PATH_CAPACITY * sizeof(wchar_t)));
}

static void FreeBlock(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}

static DWORD AttributesOf(const wchar_t* path) {
    return GetFileAttributesW(path);
}

static void DeleteFileItem(const wchar_t* path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    DeleteFileW(path);
}

// A link to a folder is a folder entry of its own; removing it leaves its target.
static void RemoveLink(const wchar_t* path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryW(path);
    else DeleteFileW(path);
}

// path (a long-form path in a WALK_PATH_CAPACITY buffer) and all below it.
static void DeleteTreeAt(wchar_t* path, int depth) {
    DWORD attributes = AttributesOf(path);
    switch (TreeItemAction(attributes)) {
    case WALK_DELETE_FILE: DeleteFileItem(path, attributes); return;
    case WALK_REMOVE_LINK: RemoveLink(path, attributes); return;
    case WALK_DESCEND: break;
    default: return;
    }
    if (depth >= MAX_TREE_DEPTH) return;
    size_t length = TextLength(path);
    if (length + 3 > WALK_PATH_CAPACITY) return;
    path[length] = L'\\';
    path[length + 1] = L'*';
    path[length + 2] = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(path, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const wchar_t* name = found.cFileName;
            if (IsDotName(name)) continue;
            path[length + 1] = 0;
            if (!BuildText(path + length + 1, WALK_PATH_CAPACITY - length - 1, {name})) continue;
            DeleteTreeAt(path, depth + 1);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    path[length] = 0;
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    RemoveDirectoryW(path);
}

void DeleteTree(const wchar_t* path) {
    if (!path || !path[0]) return;
    wchar_t* walk = NewWalkPath();
    if (walk && ExtendedPath(path, nullptr, walk, WALK_PATH_CAPACITY)) DeleteTreeAt(walk, 0);
    FreeBlock(walk);
}

// True when a folder between folder and its entry relative is a link or no
// folder: the entry is then not inside the installation.
static bool IsInsideLink(const wchar_t* folder, const wchar_t* relative, wchar_t* path) {
    wchar_t partial[PATH_CAPACITY * 4];
    size_t n = 0;
    for (const wchar_t* p = relative; *p; ++p) {
        if (*p == L'\\') {
            partial[n] = 0;
            if (!ExtendedPath(folder, partial, path, WALK_PATH_CAPACITY)) return true;
            DWORD attributes = AttributesOf(path);
            if (attributes != INVALID_FILE_ATTRIBUTES && !IsPlainFolder(attributes)) return true;
        }
        if (n + 1 >= sizeof partial / sizeof partial[0]) return true;
        partial[n++] = *p;
    }
    return false;
}

// True when the long form of keep was made into kept.
static bool KeepPath(const wchar_t* keep, wchar_t* kept) {
    return keep && kept && ExtendedPath(keep, nullptr, kept, WALK_PATH_CAPACITY);
}

// Deletes one recorded entry (path, a long-form buffer, is scratch); false
// when a file or link of ours is still there afterwards. A folder that
// still holds the user's files stays, and does not count.
static bool DeleteRecordedEntry(const wchar_t* folder, const RecordEntry& entry, const wchar_t* kept, wchar_t* path) {
    bool inside = IsInsideLink(folder, entry.path, path);
    if (!ExtendedPath(folder, entry.path, path, WALK_PATH_CAPACITY)) return true;
    if (kept && AsciiEqualNoCase(path, kept)) return true;
    DWORD attributes = AttributesOf(path);
    WalkAction action = RecordedItemAction(entry.kind, attributes, inside);
    switch (action) {
    case WALK_DELETE_FILE: DeleteFileItem(path, attributes); break;
    case WALK_REMOVE_LINK: RemoveLink(path, attributes); break;
    case WALK_REMOVE_FOLDER: RemoveDirectoryW(path); return true;
    default: return true;
    }
    return AttributesOf(path) == INVALID_FILE_ATTRIBUTES;
}

bool DeleteRecordedItems(const wchar_t* folder, const InstallRecord& record, bool withMarkers, const wchar_t* keep) {
    wchar_t* path = NewWalkPath();
    wchar_t* keptBuffer = keep ? NewWalkPath() : nullptr;
    auto* order = static_cast<size_t*>(HeapAlloc(GetProcessHeap(), 0, (record.count + 1) * sizeof(size_t)));
    const wchar_t* kept = KeepPath(keep, keptBuffer) ? keptBuffer : nullptr;
    bool allGone = path && order && (!keep || kept);
    if (allGone) {
        size_t count = RemovalOrder(record.entries, record.count, withMarkers, order);
        for (size_t i = 0; i < count; ++i)
            if (!DeleteRecordedEntry(folder, record.entries[order[i]], kept, path)) allGone = false;
    }
    FreeBlock(order);
    FreeBlock(keptBuffer);
    FreeBlock(path);
    return allGone;
}

// True when path opens for deletion beside every handle others hold: one
// opened without FILE_SHARE_DELETE (an editor, a viewer, a running
// program) refuses it.
static bool HeldAgainstDeletion(const wchar_t* path) {
    HANDLE file = CreateFileW(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool RecordedFilesHeld(const wchar_t* folder, const InstallRecord& record, const wchar_t* keep) {
    wchar_t* path = NewWalkPath();
    wchar_t* keptBuffer = keep ? NewWalkPath() : nullptr;
    const wchar_t* kept = KeepPath(keep, keptBuffer) ? keptBuffer : nullptr;
    bool held = false;
    for (size_t i = 0; path && i < record.count && !held; ++i) {
        const RecordEntry& entry = record.entries[i];
        if (entry.kind != RECORD_FILE || IsInsideLink(folder, entry.path, path)) continue;
        if (!ExtendedPath(folder, entry.path, path, WALK_PATH_CAPACITY)) continue;
        if (kept && AsciiEqualNoCase(path, kept)) continue;
        held = HeldAgainstDeletion(path);
    }
    FreeBlock(keptBuffer);
    FreeBlock(path);
    return held;
}

bool FolderHoldsOtherItems(const wchar_t* folder, const wchar_t* keep) {
    wchar_t* path = NewWalkPath();
    wchar_t* keptBuffer = keep ? NewWalkPath() : nullptr;
    const wchar_t* kept = KeepPath(keep, keptBuffer) ? keptBuffer : nullptr;
    // What cannot be looked at counts as held.
    bool others = true;
    if (path && ExtendedPath(folder, L"*", path, WALK_PATH_CAPACITY)) {
        size_t length = TextLength(path) - 1;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileExW(path, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        others = search == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND &&
                 GetLastError() != ERROR_PATH_NOT_FOUND;
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const wchar_t* name = found.cFileName;
                if (IsDotName(name)) continue;
                if (IsInstallationMarkerName(name) && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
                path[length] = 0;
                if (kept && BuildText(path + length, WALK_PATH_CAPACITY - length, {name}) &&
                    AsciiEqualNoCase(path, kept))
                    continue;
                others = true;
            } while (!others && FindNextFileW(search, &found));
            FindClose(search);
        }
    }
    FreeBlock(keptBuffer);
    FreeBlock(path);
    return others;
}

bool RemoveEmptyFolder(const wchar_t* folder) {
    wchar_t* path = NewWalkPath();
    bool gone = false;
    if (path && ExtendedPath(folder, nullptr, path, WALK_PATH_CAPACITY)) {
        RemoveDirectoryW(path);
        gone = AttributesOf(path) == INVALID_FILE_ATTRIBUTES;
    }
    FreeBlock(path);
    return gone;
}
