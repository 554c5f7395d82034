#include "remove/safety_logic.h"

#include "app/text.h"

static bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

size_t FolderLengthWithoutSeparator(const wchar_t* folder) {
    size_t n = TextLength(folder);
    if (n > 0 && IsSeparator(folder[n - 1])) --n;
    return n;
}

bool IsSameFolder(const wchar_t* a, const wchar_t* b) {
    size_t n = FolderLengthWithoutSeparator(a);
    return n == FolderLengthWithoutSeparator(b) && AsciiEqualNoCaseN(a, b, n);
}

bool IsRefusedFolder(const wchar_t* path, const wchar_t* const* refusedFolders, size_t count,
                     const wchar_t* tempFolder) {
    if (!path) return true;
    // Bare drives and drive roots: "C:" and "C:\" have 2 and 3 characters.
    if (FolderLengthWithoutSeparator(path) < 4) return true;
    for (size_t i = 0; i < count; ++i) {
        if (refusedFolders[i] && IsSameFolder(path, refusedFolders[i])) return true;
    }
    return tempFolder && tempFolder[0] && IsSameFolder(path, tempFolder);
}

bool IsFolderAtOrUnder(const wchar_t* folder, const wchar_t* const* roots, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const wchar_t* root = roots[i];
        if (!root || !root[0]) continue;
        size_t n = TextLength(root);
        if (AsciiEqualNoCaseN(folder, root, n) && (folder[n] == 0 || IsSeparator(folder[n]))) return true;
    }
    return false;
}

bool IsPathInsideFolder(const wchar_t* image, const wchar_t* folder, size_t folderLength) {
    // A shorter image fails the comparison at its terminator, so image[n] is in range.
    return AsciiEqualNoCaseN(image, folder, folderLength) && IsSeparator(image[folderLength]);
}
