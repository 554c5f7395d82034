// The removal's own walk: deletes what a record names, or a whole tree, by
// handle. A folder is opened once and checked; everything below it is
// listed through its handle, opened relative to it without following a
// reparse point, checked to be the item listed, and deleted through that
// very handle. A link is removed as itself and never entered, so that a
// folder swapped for a link while the walk runs deletes nothing where the
// link points. The Shell's delete is not used: it follows links, stops at
// 260 characters, and has emptied the caller's current folder instead of a
// tree too deep for it.
#include <windows.h>
#include <winternl.h>

#include "app/folder_path.h"
#include "app/text.h"
#include "remove/removal.h"
#include "remove/walk_logic.h"

static_assert(WALK_ATTRIBUTE_READONLY == FILE_ATTRIBUTE_READONLY, "attribute value");
static_assert(WALK_ATTRIBUTE_DIRECTORY == FILE_ATTRIBUTE_DIRECTORY, "attribute value");
static_assert(WALK_ATTRIBUTE_NORMAL == FILE_ATTRIBUTE_NORMAL, "attribute value");
static_assert(WALK_ATTRIBUTE_REPARSE_POINT == FILE_ATTRIBUTE_REPARSE_POINT, "attribute value");
static_assert(WALK_NO_ATTRIBUTES == INVALID_FILE_ATTRIBUTES, "attribute value");

// Folders below this depth stay: the walk recurses once per level.
static const int MAX_TREE_DEPTH = 1000;
// One batch of a folder's listing; every level of the walk holds its own.
static const DWORD LISTING_BYTES = 8192;

// The native calls that open a name relative to a folder's handle and list
// one name of a folder, which Win32 does not offer. The system's own values:
static const ULONG NT_FILE_OPEN = 1;                                     // FILE_OPEN: open, never create
static const ULONG NT_DIRECTORY_FILE = 0x1;                              // FILE_DIRECTORY_FILE
static const ULONG NT_SYNCHRONOUS_IO = 0x20;                             // FILE_SYNCHRONOUS_IO_NONALERT
static const ULONG NT_OPEN_REPARSE_POINT = 0x200000;                     // FILE_OPEN_REPARSE_POINT
static const ULONG NT_ID_BOTH_DIRECTORY_INFORMATION = 37;                // FileIdBothDirectoryInformation
static const LONG NT_BUFFER_OVERFLOW = static_cast<LONG>(0x80000005);    // the fixed part was filled
static const LONG NT_NO_MORE_FILES = static_cast<LONG>(0x80000006);      // nothing (more) listed
static const LONG NT_NO_SUCH_FILE = static_cast<LONG>(0xC000000F);       // no entry of that name
static const LONG NT_ACCESS_DENIED = static_cast<LONG>(0xC0000022);      // STATUS_ACCESS_DENIED
static const LONG NT_SHARING_VIOLATION = static_cast<LONG>(0xC0000043);  // held without FILE_SHARE_DELETE

typedef LONG(NTAPI* NtCreateFileCall)(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*, IO_STATUS_BLOCK*, LARGE_INTEGER*, ULONG,
                                      ULONG, ULONG, ULONG, void*, ULONG);
typedef LONG(NTAPI* NtQueryDirectoryFileCall)(HANDLE, HANDLE, void*, void*, IO_STATUS_BLOCK*, void*, ULONG, ULONG,
                                              BOOLEAN, UNICODE_STRING*, BOOLEAN);

// What one walk works with.
struct Walk {
    NtCreateFileCall createFile;
    NtQueryDirectoryFileCall queryDirectory;
    const WalkProgress* progress;  // null: nobody is told
};

// False when the system lacks the native calls (no Windows does).
static bool StartWalk(Walk* walk, const WalkProgress* progress) {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return false;
    walk->createFile =
        reinterpret_cast<NtCreateFileCall>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtCreateFile")));
    walk->queryDirectory = reinterpret_cast<NtQueryDirectoryFileCall>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryDirectoryFile")));
    walk->progress = progress;
    return walk->createFile && walk->queryDirectory;
}

static void* Allocate(size_t bytes) {
    return HeapAlloc(GetProcessHeap(), 0, bytes);
}

static void FreeBlock(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}

// Opens name (length characters; none: parent itself, anew) in the folder
// parent, a reparse point as itself: the handle is what the name is now,
// wherever a link points. Null when it does not open, the cause in *status.
static HANDLE OpenBelow(const Walk& walk, HANDLE parent, const wchar_t* name, size_t length, ACCESS_MASK access,
                        ULONG options, LONG* status = nullptr) {
    if (status) *status = NT_NO_SUCH_FILE;
    if (length > 0x7FFF) return nullptr;
    UNICODE_STRING objectName;
    objectName.Buffer = const_cast<wchar_t*>(name);
    objectName.Length = objectName.MaximumLength = static_cast<USHORT>(length * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes = {};
    attributes.Length = sizeof attributes;
    attributes.RootDirectory = parent;
    attributes.ObjectName = &objectName;
    attributes.Attributes = OBJ_CASE_INSENSITIVE;
    IO_STATUS_BLOCK io = {};
    HANDLE handle = nullptr;
    LONG result = walk.createFile(&handle, access | SYNCHRONIZE, &attributes, &io, nullptr, 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NT_FILE_OPEN,
                                  options | NT_SYNCHRONOUS_IO | NT_OPEN_REPARSE_POINT, nullptr, 0);
    if (status) *status = result;
    return result >= 0 ? handle : nullptr;
}

// What the item behind handle is.
static bool ItemOf(HANDLE handle, WalkItem* item) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return false;
    item->attributes = info.dwFileAttributes;
    item->id = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

static WalkItem ListedItemOf(const FILE_ID_BOTH_DIR_INFO& entry) {
    return {entry.FileAttributes, static_cast<unsigned long long>(entry.FileId.QuadPart)};
}

enum Listing { LISTED, NOT_LISTED, LISTING_FAILED };

// The entry name (length characters) of folder as the folder's listing
// shows it, what a link itself is there included.
static Listing ListOne(const Walk& walk, HANDLE folder, const wchar_t* name, size_t length, WalkItem* item) {
    // A handle takes the name it lists from its first query only: each
    // query goes through a handle of its own.
    HANDLE listing = OpenBelow(walk, folder, L"", 0, FILE_LIST_DIRECTORY, NT_DIRECTORY_FILE);
    if (!listing) return LISTING_FAILED;
    union {
        FILE_ID_BOTH_DIR_INFO entry;
        BYTE bytes[sizeof(FILE_ID_BOTH_DIR_INFO) + 512 * sizeof(wchar_t)];
    } buffer;
    UNICODE_STRING mask;
    mask.Buffer = const_cast<wchar_t*>(name);
    mask.Length = mask.MaximumLength = static_cast<USHORT>(length * sizeof(wchar_t));
    IO_STATUS_BLOCK io = {};
    LONG status = length > 0 && length <= 0x7FFF
                      ? walk.queryDirectory(listing, nullptr, nullptr, nullptr, &io, &buffer, sizeof buffer,
                                            NT_ID_BOTH_DIRECTORY_INFORMATION, TRUE, &mask, TRUE)
                      : NT_NO_SUCH_FILE;
    CloseHandle(listing);
    if (status >= 0 || status == NT_BUFFER_OVERFLOW) {
        *item = ListedItemOf(buffer.entry);
        return LISTED;
    }
    return status == NT_NO_SUCH_FILE || status == NT_NO_MORE_FILES ? NOT_LISTED : LISTING_FAILED;
}

// Deletes the item handle names: it goes once handle is closed. With
// attributes read-only, that is cleared first, through the same handle.
static bool DeleteOpened(HANDLE handle, unsigned long attributes) {
    if (attributes != WALK_NO_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        FILE_BASIC_INFO basic = {};  // times left as they are
        basic.FileAttributes = WritableAttributes(attributes);
        SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// Opens longPath (ExtendedPath's spelling), a folder the system names (a
// shell folder, a profile, the parent of one the walk opens), following
// what leads there.
static HANDLE OpenNamedFolder(const wchar_t* longPath) {
    HANDLE folder = CreateFileW(longPath, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return nullptr;
    WalkItem item;
    if (ItemOf(folder, &item) && (item.attributes & FILE_ATTRIBUTE_DIRECTORY)) return folder;
    CloseHandle(folder);
    return nullptr;
}

// A long-form path split into its parent, in a buffer of its own, and its
// last name; the block is the caller's to free.
struct SplitPath {
    wchar_t* block;  // the whole path, then the parent
    const wchar_t* parent;
    const wchar_t* name;
};
static bool SplitLongPath(const wchar_t* path, SplitPath* out) {
    *out = {};
    out->block = static_cast<wchar_t*>(Allocate(2 * WALK_PATH_CAPACITY * sizeof(wchar_t)));
    if (!out->block || !ExtendedPath(path, nullptr, out->block, WALK_PATH_CAPACITY)) return false;
    size_t parentLength = 0, nameOffset = 0;
    if (!SplitFolder(out->block, &parentLength, &nameOffset)) return false;
    wchar_t* parent = out->block + WALK_PATH_CAPACITY;
    for (size_t i = 0; i < parentLength; ++i) parent[i] = out->block[i];
    parent[parentLength] = 0;
    out->parent = parent;
    out->name = out->block + nameOffset;
    return true;
}

enum Reach { REACHED, REACH_MISSING, REACH_OUTSIDE };

// The folder that holds the last name of relative below folder, reached
// name by name, each a plain folder opened as listed; *name and *length
// give that last name. A name on the way that is missing leaves nothing to
// reach; one that is not a plain folder leads out of folder. *parent is
// folder itself or a handle for the caller to close.
static Reach ReachParent(const Walk& walk, HANDLE folder, const wchar_t* relative, HANDLE* parent, const wchar_t** name,
                         size_t* length) {
    *parent = folder;
    if (!IsWalkablePath(relative)) return REACH_OUTSIDE;
    size_t position = 0, start = 0, n = 0;
    NextRecordedName(relative, &position, &start, &n);
    for (;;) {
        size_t next = position, nextStart = 0, nextLength = 0;
        if (!NextRecordedName(relative, &next, &nextStart, &nextLength)) break;
        WalkItem listed;
        Listing listing = ListOne(walk, *parent, relative + start, n, &listed);
        Reach stop = listing == NOT_LISTED ? REACH_MISSING : REACH_OUTSIDE;
        HANDLE below = nullptr;
        WalkItem opened;
        if (listing == LISTED && IsPlainFolder(listed.attributes))
            below = OpenBelow(walk, *parent, relative + start, n,
                              FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES, NT_DIRECTORY_FILE);
        bool onward = below && ItemOf(below, &opened) && LeadsInto(listed, &opened);
        if (*parent != folder) CloseHandle(*parent);
        *parent = folder;
        if (!onward) {
            if (below) CloseHandle(below);
            return stop;
        }
        *parent = below;
        position = next;
        start = nextStart;
        n = nextLength;
    }
    *name = relative + start;
    *length = n;
    return REACHED;
}

static void CloseReached(HANDLE parent, HANDLE folder) {
    if (parent && parent != folder) CloseHandle(parent);
}

static void DeleteTreeEntry(const Walk& walk, HANDLE parent, const wchar_t* name, size_t length, const WalkItem& listed,
                            int depth);

// Everything in folder (opened for listing, at depth below the tree's top),
// as its listing gives it.
static void DeleteFolderContents(const Walk& walk, HANDLE folder, int depth) {
    BYTE* buffer = static_cast<BYTE*>(Allocate(LISTING_BYTES));
    if (!buffer) return;
    FILE_INFO_BY_HANDLE_CLASS query = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(folder, query, buffer, LISTING_BYTES)) {
        query = FileIdBothDirectoryInfo;
        for (BYTE* at = buffer;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            size_t length = entry->FileNameLength / sizeof(wchar_t);
            if (!IsDotEntry(entry->FileName, length)) {
                if (walk.progress) walk.progress->entry(walk.progress->context, entry->FileName, length, depth);
                DeleteTreeEntry(walk, folder, entry->FileName, length, ListedItemOf(*entry), depth + 1);
            }
            if (!entry->NextEntryOffset) break;
            at += entry->NextEntryOffset;
        }
    }
    FreeBlock(buffer);
}

// One item of a tree that goes whole, listed in parent as listed: a file or
// a link is deleted, a folder emptied first, unless what opens under its
// name is not what was listed.
static void DeleteTreeEntry(const Walk& walk, HANDLE parent, const wchar_t* name, size_t length, const WalkItem& listed,
                            int depth) {
    WalkAction planned = TreeItemAction(listed.attributes);
    if (planned == WALK_NOTHING || planned == WALK_KEEP) return;
    bool descend = planned == WALK_DESCEND;
    if (descend && depth >= MAX_TREE_DEPTH) return;
    ACCESS_MASK access = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
    if (descend) access |= FILE_LIST_DIRECTORY | FILE_TRAVERSE;
    HANDLE item = OpenBelow(walk, parent, name, length, access, descend ? NT_DIRECTORY_FILE : 0);
    if (!item) return;
    WalkItem opened;
    WalkAction action = ConfirmedAction(planned, listed, ItemOf(item, &opened) ? &opened : nullptr);
    if (action == WALK_DESCEND) DeleteFolderContents(walk, item, depth);
    if (action == WALK_DESCEND || action == WALK_DELETE_FILE || action == WALK_REMOVE_LINK)
        DeleteOpened(item, opened.attributes);
    CloseHandle(item);
}

// The item at relative below the folder longBase (ExtendedPath's spelling),
// and everything in it.
static void DeleteTreeFrom(const wchar_t* longBase, const wchar_t* relative, const WalkProgress* progress) {
    Walk walk;
    HANDLE folder = StartWalk(&walk, progress) ? OpenNamedFolder(longBase) : nullptr;
    if (!folder) return;
    HANDLE parent = nullptr;
    const wchar_t* name = nullptr;
    size_t length = 0;
    WalkItem listed;
    if (ReachParent(walk, folder, relative, &parent, &name, &length) == REACHED &&
        ListOne(walk, parent, name, length, &listed) == LISTED)
        DeleteTreeEntry(walk, parent, name, length, listed, 0);
    CloseReached(parent, folder);
    CloseHandle(folder);
}

void DeleteTreeBelow(const wchar_t* base, const wchar_t* relative, const WalkProgress* progress) {
    wchar_t* longBase = static_cast<wchar_t*>(Allocate(WALK_PATH_CAPACITY * sizeof(wchar_t)));
    if (longBase && base && ExtendedPath(base, nullptr, longBase, WALK_PATH_CAPACITY))
        DeleteTreeFrom(longBase, relative, progress);
    FreeBlock(longBase);
}

void DeleteTree(const wchar_t* path, const WalkProgress* progress) {
    SplitPath split = {};
    if (path && path[0] && SplitLongPath(path, &split)) DeleteTreeFrom(split.parent, split.name, progress);
    FreeBlock(split.block);
}

HANDLE OpenRemovalFolder(const wchar_t* folder) {
    Walk walk;
    SplitPath split = {};
    // The parent is taken as the system names it: nothing in it is removed.
    HANDLE parent =
        folder && StartWalk(&walk, nullptr) && SplitLongPath(folder, &split) ? OpenNamedFolder(split.parent) : nullptr;
    HANDLE opened = nullptr;
    WalkItem listed, item;
    size_t length = parent ? TextLength(split.name) : 0;
    if (parent && ListOne(walk, parent, split.name, length, &listed) == LISTED && IsPlainFolder(listed.attributes)) {
        // Without the right to delete the folder itself (a process that
        // hands the removal to its elevated copy), it is still opened to be
        // looked at; what lies in it is opened with rights of its own.
        const ACCESS_MASK access = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
        LONG status = 0;
        opened = OpenBelow(walk, parent, split.name, length, access | DELETE, NT_DIRECTORY_FILE, &status);
        if (!opened && status == NT_ACCESS_DENIED)
            opened = OpenBelow(walk, parent, split.name, length, access, NT_DIRECTORY_FILE);
        if (opened && !(ItemOf(opened, &item) && LeadsInto(listed, &item))) {
            CloseHandle(opened);
            opened = nullptr;
        }
    }
    if (parent) CloseHandle(parent);
    FreeBlock(split.block);
    return opened;
}

void CloseRemovalFolder(HANDLE folder) {
    if (folder) CloseHandle(folder);
}

// Deletes one recorded entry of folder; false when a file or link of ours
// is still there afterwards. A folder that still holds the user's files
// stays, and does not count; neither does what lies beyond a link.
static bool DeleteRecordedEntry(const Walk& walk, HANDLE folder, const RecordEntry& entry, const wchar_t* kept) {
    if (kept && SameRelativePath(entry.path, kept)) return true;
    HANDLE parent = nullptr;
    const wchar_t* name = nullptr;
    size_t length = 0;
    if (ReachParent(walk, folder, entry.path, &parent, &name, &length) != REACHED) {
        CloseReached(parent, folder);
        return true;
    }
    WalkItem listed;
    Listing listing = ListOne(walk, parent, name, length, &listed);
    bool gone = listing != LISTING_FAILED || entry.kind == RECORD_FOLDER;
    WalkAction planned = listing == LISTED ? RecordedItemAction(entry.kind, listed.attributes, false) : WALK_NOTHING;
    if (planned == WALK_DELETE_FILE || planned == WALK_REMOVE_LINK || planned == WALK_REMOVE_FOLDER) {
        HANDLE item = OpenBelow(walk, parent, name, length, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0);
        WalkItem opened;
        WalkAction action = ConfirmedAction(planned, listed, item && ItemOf(item, &opened) ? &opened : nullptr);
        // A recorded folder goes only once empty, its attributes as they are.
        if (action == WALK_REMOVE_FOLDER) DeleteOpened(item, WALK_NO_ATTRIBUTES);
        if (action == WALK_DELETE_FILE || action == WALK_REMOVE_LINK) DeleteOpened(item, opened.attributes);
        if (item) CloseHandle(item);
        if (planned != WALK_REMOVE_FOLDER) gone = ListOne(walk, parent, name, length, &listed) == NOT_LISTED;
    }
    CloseReached(parent, folder);
    return gone;
}

bool DeleteRecordedItems(HANDLE folder, const InstallRecord& record, bool withMarkers, const wchar_t* keep) {
    Walk walk;
    auto* order = static_cast<size_t*>(Allocate((record.count + 1) * sizeof(size_t)));
    bool allGone = folder && order && StartWalk(&walk, nullptr);
    if (allGone) {
        size_t count = RemovalOrder(record.entries, record.count, withMarkers, order);
        for (size_t i = 0; i < count; ++i)
            if (!DeleteRecordedEntry(walk, folder, record.entries[order[i]], keep)) allGone = false;
    }
    FreeBlock(order);
    return allGone;
}

bool RecordedFilesHeld(HANDLE folder, const InstallRecord& record, const wchar_t* keep) {
    Walk walk;
    if (!folder || !StartWalk(&walk, nullptr)) return false;
    bool held = false;
    for (size_t i = 0; i < record.count && !held; ++i) {
        const RecordEntry& entry = record.entries[i];
        if (entry.kind != RECORD_FILE || (keep && SameRelativePath(entry.path, keep))) continue;
        HANDLE parent = nullptr;
        const wchar_t* name = nullptr;
        size_t length = 0;
        if (ReachParent(walk, folder, entry.path, &parent, &name, &length) == REACHED) {
            // One opened without FILE_SHARE_DELETE (an editor, a viewer, a
            // running program) refuses the open for deletion.
            LONG status = 0;
            HANDLE item = OpenBelow(walk, parent, name, length, DELETE, 0, &status);
            if (item) CloseHandle(item);
            held = status == NT_SHARING_VIOLATION;
        }
        CloseReached(parent, folder);
    }
    return held;
}

bool FolderHoldsOtherItems(HANDLE folder, const wchar_t* keep) {
    Walk walk;
    // What cannot be looked at counts as held.
    HANDLE listing = folder && StartWalk(&walk, nullptr)
                         ? OpenBelow(walk, folder, L"", 0, FILE_LIST_DIRECTORY, NT_DIRECTORY_FILE)
                         : nullptr;
    BYTE* buffer = listing ? static_cast<BYTE*>(Allocate(LISTING_BYTES)) : nullptr;
    if (!buffer) {
        if (listing) CloseHandle(listing);
        return true;
    }
    bool others = false;
    FILE_INFO_BY_HANDLE_CLASS query = FileIdBothDirectoryRestartInfo;
    while (!others && GetFileInformationByHandleEx(listing, query, buffer, LISTING_BYTES)) {
        query = FileIdBothDirectoryInfo;
        for (BYTE* at = buffer; !others;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            size_t length = entry->FileNameLength / sizeof(wchar_t);
            wchar_t name[PATH_CAPACITY];
            bool named = length < PATH_CAPACITY;
            for (size_t i = 0; named && i < length; ++i) name[i] = entry->FileName[i];
            if (named) name[length] = 0;
            bool marker =
                named && IsInstallationMarkerName(name) && !(entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
            bool kept = named && keep && SameRelativePath(name, keep);
            if (!IsDotEntry(entry->FileName, length) && !marker && !kept) others = true;
            if (!entry->NextEntryOffset) break;
            at += entry->NextEntryOffset;
        }
    }
    if (!others && GetLastError() != ERROR_NO_MORE_FILES && GetLastError() != ERROR_FILE_NOT_FOUND) others = true;
    FreeBlock(buffer);
    CloseHandle(listing);
    return others;
}

bool RemoveEmptyFolder(HANDLE folder) {
    return folder && DeleteOpened(folder, WALK_NO_ATTRIBUTES);
}
