/*
 * Answers the extraction poll's questions from plain values, without touching the disk: the name
 * to look for, whether that entry has arrived, and whether space ran out.
 */
#include "install/extraction_check.h"

static bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool TopLevelName(const wchar_t* itemPath, wchar_t* out, size_t capacity) {
    size_t end = 0;
    while (itemPath[end]) ++end;
    while (end > 0 && IsSeparator(itemPath[end - 1])) --end;
    // In "a.zip\bin\" end has stopped at 9 and start stops at 6, which leaves "bin".
    size_t start = end;
    while (start > 0 && !IsSeparator(itemPath[start - 1])) --start;
    size_t length = end - start;
    // The extra one is the terminator's place.
    if (length == 0 || length + 1 > capacity) {
        if (capacity > 0) out[0] = 0;
        return false;
    }
    for (size_t i = 0; i < length; ++i) out[i] = itemPath[start + i];
    out[length] = 0;
    return true;
}

bool TopLevelEntryArrived(const DestinationEntry& found, uint32_t archiveSize) {
    if (!found.exists) return false;
    if (found.isDirectory) return true;
    return static_cast<uint32_t>(found.size) == archiveSize;
}

bool DiskLooksFull(uint64_t freeBytes, uint64_t needed) {
    const uint64_t margin = 1024 * 1024;
    return freeBytes < needed + margin;
}
