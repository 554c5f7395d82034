// The decisions of the removal's own walk over files and folders: what it
// does with each item it meets, whether what it opened is what it listed,
// the names of a recorded path, and the \\?\ spelling of the folders it
// opens by path. Pure: no <windows.h>; the walk is removal_walk.cpp.
#pragma once

#include <cstddef>

#include "install/install_record.h"

// The attribute bits the walk reads, as the system defines them.
const unsigned long WALK_ATTRIBUTE_READONLY = 0x1;
const unsigned long WALK_ATTRIBUTE_DIRECTORY = 0x10;
const unsigned long WALK_ATTRIBUTE_NORMAL = 0x80;
const unsigned long WALK_ATTRIBUTE_REPARSE_POINT = 0x400;
const unsigned long WALK_NO_ATTRIBUTES = 0xFFFFFFFF;  // nothing there
// The attributes a program may set on an item (read-only, hidden, system,
// archive, normal, temporary, offline, not indexed).
const unsigned long WALK_SETTABLE_ATTRIBUTES = 0x31A7;

enum WalkAction {
    WALK_NOTHING,        // nothing there: already gone
    WALK_DELETE_FILE,    // a file: its read-only attribute cleared, then deleted
    WALK_REMOVE_LINK,    // a link or junction: the link itself goes, never what it points at
    WALK_REMOVE_FOLDER,  // a folder of the record: removed only when empty
    WALK_DESCEND,        // a folder of a tree deleted whole: its items first, then itself
    WALK_KEEP,           // not what the record made: left as it is
};

// What the walk does with a recorded entry of kind whose item has
// attributes (WALK_NO_ATTRIBUTES when missing); insideLink is true when a
// folder between the installation folder and the item is a link or not a
// folder at all, so that reaching the item would leave the installation.
WalkAction RecordedItemAction(RecordEntryKind kind, unsigned long attributes, bool insideLink);

// What the walk does with an item of a tree that goes whole (the product's
// application data): links are removed as links, folders entered.
WalkAction TreeItemAction(unsigned long attributes);

// True when an item with these attributes lets the walk go through it to
// items below: a real folder, not a link.
bool IsPlainFolder(unsigned long attributes);

// An item as the walk sees it: in its folder's listing, or through the
// handle it opened.
struct WalkItem {
    unsigned long attributes;
    unsigned long long id;  // the file system's file ID; 0 or all ones where it gives none
};

// True when opened (what a handle reports) is the item listed: the same
// kind (folder or not, reparse point or not) and, where the file system
// gives file IDs, the same ID. A name swapped between the listing and the
// open, or a link the system followed, is not.
bool IsListedItem(const WalkItem& listed, const WalkItem& opened);

// What the walk does once it has opened (null: could not open) the item it
// listed and planned to act on as planned (TreeItemAction or
// RecordedItemAction of the listed attributes): the plan when the handle is
// that item, WALK_KEEP when it is not. A plan that needs no handle stands.
WalkAction ConfirmedAction(WalkAction planned, const WalkItem& listed, const WalkItem* opened);

// True when the walk may go on below an item of a recorded path that is
// not its last: listed as a plain folder, and opened as that same folder.
bool LeadsInto(const WalkItem& listed, const WalkItem* opened);

// The attributes that leave an item as it is but no longer read-only: the
// system refuses to delete a read-only item.
unsigned long WritableAttributes(unsigned long attributes);

// True for the "." and ".." entries a listing gives (name is not terminated).
bool IsDotEntry(const wchar_t* name, size_t length);

// True when path (relative, as a record holds it) names at least one item
// and no "." or "..": the walk then stays where the record says.
bool IsWalkablePath(const wchar_t* path);

// The next name of a relative path from *position on: its start and length,
// *position moved past it and the separators after it. False at the end.
bool NextRecordedName(const wchar_t* path, size_t* position, size_t* start, size_t* length);

// True when a and b are the same relative path: the same names, ASCII case
// ignored, '\' or '/' between them, repeated separators one.
bool SameRelativePath(const wchar_t* a, const wchar_t* b);

// The name below folder of keep (both full paths, spelled as ExtendedPath
// takes them), into out: the item a removal of folder keeps, named relative
// to the folder it opened. False, out empty, when keep does not lie inside
// folder or either cannot be spelled in the long form.
bool KeptItemName(const wchar_t* folder, const wchar_t* keep, wchar_t* out, size_t capacity);

// Where folder (a long-form path, ExtendedPath's) splits into its parent
// and its last name: the parent is its first *parentLength characters, the
// name begins at *nameOffset. The parent keeps its separator only when it is
// the root of a drive ("\\?\C:\") or of a share ("\\?\UNC\server\share\"),
// as opening it needs. False when folder is itself a root or not long-form.
bool SplitFolder(const wchar_t* folder, size_t* parentLength, size_t* nameOffset);

// folder (a full drive or UNC path, either separator) followed by '\' and
// relative (null or empty for the folder itself), spelled for the system's
// long-path form: "\\?\C:\…" or "\\?\UNC\server\share\…", '/' written '\',
// repeated separators one, a trailing one dropped. False, out empty, when
// folder is not a full path, holds a "." or ".." name (the long form would
// take it literally) or the result does not fit.
bool ExtendedPath(const wchar_t* folder, const wchar_t* relative, wchar_t* out, size_t capacity);

// Characters of the longest path the walk builds, terminator included: the
// system's limit for the long form.
const size_t WALK_PATH_CAPACITY = 32768;
