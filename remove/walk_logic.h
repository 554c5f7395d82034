// The decisions of the removal's own walk over files and folders: what it
// does with each item it meets, and the \\?\ spelling that lets it reach
// paths of any length. Pure: no <windows.h>; the walk is removal_walk.cpp.
#pragma once

#include <cstddef>

#include "install/install_record.h"

// The attribute bits the walk reads, as the system defines them.
const unsigned long WALK_ATTRIBUTE_READONLY = 0x1;
const unsigned long WALK_ATTRIBUTE_DIRECTORY = 0x10;
const unsigned long WALK_ATTRIBUTE_REPARSE_POINT = 0x400;
const unsigned long WALK_NO_ATTRIBUTES = 0xFFFFFFFF;  // nothing there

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
