// Text edits of the Path environment value: the entry walk, adding a folder
// and removing it. Pure: no <windows.h>; the registry side is environment_path.cpp.
#pragma once

#include <cstddef>

// Walks the entries of a ";"-separated text. Start with *position = 0; each
// call yields the next entry (start index and length, possibly empty) and
// returns false when none is left. An empty text has no entries; a single
// trailing separator does not open an empty last entry.
bool NextPathEntry(const wchar_t* text, size_t* position, size_t* start, size_t* length);

// True when folder can stand as one entry of the value: not empty and
// without the separator ';' (which would split it into several entries
// that no later removal matches).
bool IsPathEntryText(const wchar_t* folder);

// An entry equals the folder when the lengths match and the characters are
// equal ignoring the case of A-Z only. Entries are never trimmed or expanded.
bool PathEntryMatches(const wchar_t* entry, size_t length, const wchar_t* folder);
bool PathHasEntry(const wchar_t* text, const wchar_t* folder);

// Characters (terminator included) that AppendPathEntry may write.
size_t PathAppendCapacity(const wchar_t* text, const wchar_t* folder);
// out = text, then ";" unless text is empty or already ends with ";", then folder.
void AppendPathEntry(const wchar_t* text, const wchar_t* folder, wchar_t* out);

// out (room for the length of text plus the terminator) receives text without
// any entry matching folder and without empty entries, single separators
// between the rest. Returns true when at least one entry matched; only then
// is the result meant to be written back.
bool RemovePathEntries(const wchar_t* text, const wchar_t* folder, wchar_t* out);

// What a query of the value's size (no data asked for) came to.
enum PathQueryStatus { PATH_QUERY_OK, PATH_QUERY_MISSING, PATH_QUERY_FAILED };
// How an edit treats the value it found.
enum PathReadDecision {
    PATH_READ_VALUE,    // a text value with data: read it and edit it
    PATH_READ_EMPTY,    // no value, or one of 0 bytes: edit an empty text
    PATH_READ_ABANDON,  // a value that cannot be read, or not text: leave it exactly as it is
};
// Only "no such value" and a size of 0 stand for an empty value; a failed
// query must never be taken for one, or the edit would write the folder
// alone over the whole value. Only REG_SZ and REG_EXPAND_SZ (isText) are
// edited; a value of any other type is never rewritten.
PathReadDecision DecidePathRead(PathQueryStatus status, bool isText, unsigned long size);
