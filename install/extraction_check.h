// When an extraction by the Shell counts as complete. Pure: no <windows.h>.
//
// The Shell copies in the background and tells nothing when it is done, so
// the destination is polled: every top-level entry of the archive's root
// must exist there, and each one that is a file there must have the size the
// archive gives for it. Not judged: the inside of top-level folders (one
// that already existed counts at once), and a file that already had the
// archive's size.
#pragma once

#include <cstddef>
#include <cstdint>

// The name of an archive item from its path: the last component, after the
// last "\" or "/", trailing separators ignored. False when there is none or
// it does not fit out. The path is used because the display name may hide
// the extension.
bool TopLevelName(const wchar_t* itemPath, wchar_t* out, size_t capacity);
template <size_t N>
bool TopLevelName(const wchar_t* itemPath, wchar_t (&out)[N]) {
    return TopLevelName(itemPath, out, N);
}

// True when a volume with freeBytes left cannot take needed bytes more
// (with a margin for the file system's own): only then does a failed write
// say that the disk is full.
bool DiskLooksFull(uint64_t freeBytes, uint64_t needed);

// What the destination holds under one of the archive's top-level names.
struct DestinationEntry {
    bool exists;
    bool isDirectory;
    uint64_t size;
};

// The archive item reports its size as a 32-bit count, so sizes are compared
// in their low 32 bits.
bool TopLevelEntryArrived(const DestinationEntry& found, uint32_t archiveSize);
