/*
 * Edits a ";"-separated list as plain text in buffers the caller supplies. NextPathEntry is the
 * one walk behind both searching and removing, and PathEntryMatches the one comparison, so an
 * entry that PathHasEntry finds is one that RemovePathEntries takes out. DecidePathRead settles
 * whether a value found may be edited at all.
 */
#include "install/path_edit.h"

#include "app/text.h"

// For "a;;b" the calls yield start 0 length 1, start 2 length 0, then start 3 length 1, and the
// fourth returns false.
bool NextPathEntry(const wchar_t* text, size_t* position, size_t* start, size_t* length) {
    // A live position always points at a character: the walk ends at the
    // terminator, which also covers the empty text and a trailing ";".
    size_t at = *position;
    if (text[at] == 0) return false;
    size_t end = at;
    while (text[end] != 0 && text[end] != L';') ++end;
    *start = at;
    *length = end - at;
    *position = text[end] == L';' ? end + 1 : end;
    return true;
}

bool PathEntryMatches(const wchar_t* entry, size_t length, const wchar_t* folder) {
    // The lengths are compared first because entry is not terminated at length: it runs on into
    // the rest of the value.
    return TextLength(folder) == length && AsciiEqualNoCaseN(entry, folder, length);
}

bool PathHasEntry(const wchar_t* text, const wchar_t* folder) {
    size_t position = 0, start = 0, length = 0;
    while (NextPathEntry(text, &position, &start, &length))
        if (PathEntryMatches(text + start, length, folder)) return true;
    return false;
}

size_t PathAppendCapacity(const wchar_t* text, const wchar_t* folder) {
    return TextLength(text) + 1 + TextLength(folder) + 1;
}

void AppendPathEntry(const wchar_t* text, const wchar_t* folder, wchar_t* out) {
    size_t used = 0;
    for (const wchar_t* p = text; *p; ++p) out[used++] = *p;
    if (used > 0 && out[used - 1] != L';') out[used++] = L';';
    for (const wchar_t* p = folder; *p; ++p) out[used++] = *p;
    out[used] = 0;
}

bool RemovePathEntries(const wchar_t* text, const wchar_t* folder, wchar_t* out) {
    bool matched = false;
    size_t used = 0;
    size_t position = 0, start = 0, length = 0;
    while (NextPathEntry(text, &position, &start, &length)) {
        if (PathEntryMatches(text + start, length, folder)) {
            matched = true;
            continue;
        }
        if (length == 0) continue;
        // Put before every kept entry but the first, so "X;A;;Y" without "A" becomes "X;Y" and out
        // never outgrows text.
        if (used > 0) out[used++] = L';';
        for (size_t i = 0; i < length; ++i) out[used++] = text[start + i];
    }
    out[used] = 0;
    return matched;
}

bool IsPathEntryText(const wchar_t* folder) {
    if (!folder || !folder[0]) return false;
    for (const wchar_t* p = folder; *p; ++p)
        if (*p == L';') return false;
    return true;
}

PathReadDecision DecidePathRead(PathQueryStatus status, bool isText, unsigned long size) {
    if (status == PATH_QUERY_MISSING) return PATH_READ_EMPTY;
    if (status != PATH_QUERY_OK || !isText) return PATH_READ_ABANDON;
    return size == 0 ? PATH_READ_EMPTY : PATH_READ_VALUE;
}
