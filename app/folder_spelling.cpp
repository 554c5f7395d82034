#include "app/folder_spelling.h"

#include <windows.h>

#include "app/folder_path.h"

bool LongFullSpelling(const wchar_t* path, wchar_t (&out)[PATH_CAPACITY]) {
    out[0] = 0;
    if (!path || !path[0]) return false;
    wchar_t full[PATH_CAPACITY];
    DWORD n = GetFullPathNameW(path, PATH_CAPACITY, full, nullptr);
    if (n == 0 || n >= PATH_CAPACITY) return false;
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
