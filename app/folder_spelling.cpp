#include "app/folder_spelling.h"

#include <windows.h>

#include "app/folder_path.h"

// True when full, the full path of path, lies on the same root: the same
// drive, a share again, or behind the same device prefix.
static bool KeepsItsRoot(const wchar_t* path, const wchar_t* full) {
    if (!IsFullyQualifiedPath(full)) return false;
    if (!IsPathSeparator(path[0])) return AsciiEqualNoCaseN(full, path, 1) && full[1] == L':';
    bool device = (path[2] == L'?' || path[2] == L'.') && IsPathSeparator(path[3]);
    bool fullDevice = (full[2] == L'?' || full[2] == L'.') && IsPathSeparator(full[3]);
    return IsPathSeparator(full[0]) && device == fullDevice && (!device || full[2] == path[2]);
}

bool LongFullSpelling(const wchar_t* path, wchar_t (&out)[PATH_CAPACITY]) {
    out[0] = 0;
    if (!IsFullyQualifiedPath(path)) return false;
    wchar_t full[PATH_CAPACITY];
    DWORD n = GetFullPathNameW(path, PATH_CAPACITY, full, nullptr);
    if (n == 0 || n >= PATH_CAPACITY || !KeepsItsRoot(path, full)) return false;
    // The longest part that exists takes its long form; what follows it
    // (a folder still to be made) is appended as it is.
    size_t cut = TextLength(full);
    for (;;) {
        wchar_t head[PATH_CAPACITY];
        for (size_t i = 0; i < cut; ++i) head[i] = full[i];
        head[cut] = 0;
        wchar_t longHead[PATH_CAPACITY];
        n = GetLongPathNameW(head, longHead, PATH_CAPACITY);
        if (n > 0 && n < PATH_CAPACITY) {
            bool ok = BuildText(out, {longHead, full + cut});
            if (!ok) out[0] = 0;
            return ok;
        }
        while (cut > 0 && !IsPathSeparator(full[cut - 1])) --cut;
        if (cut <= 3) break;  // down to the root, which is spelled as given
        --cut;
    }
    return BuildText(out, {full});
}
