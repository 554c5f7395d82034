#include "remove/safety_logic.h"

#include "app/text.h"

static bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

const wchar_t* WithoutDevicePrefix(const wchar_t* path) {
    if (IsPathSeparator(path[0]) && (IsPathSeparator(path[1]) || path[1] == L'?') &&
        (path[2] == L'?' || path[2] == L'.') && IsPathSeparator(path[3]))
        return path + 4;
    return path;
}

static bool IsDotSegment(const wchar_t* start, size_t length) {
    return (length == 1 && start[0] == L'.') || (length == 2 && start[0] == L'.' && start[1] == L'.');
}

// True when a segment of path is "." or "..": no installation folder is
// written so, and the folder it names is only known once resolved.
static bool HasDotSegment(const wchar_t* path) {
    const wchar_t* at = WithoutDevicePrefix(path);
    while (*at) {
        while (IsPathSeparator(*at)) ++at;
        const wchar_t* start = at;
        while (*at && !IsPathSeparator(*at)) ++at;
        if (IsDotSegment(start, static_cast<size_t>(at - start))) return true;
    }
    return false;
}

bool ResolveDrivePath(const wchar_t* path, wchar_t* out, size_t capacity) {
    if (capacity < 4) {
        if (capacity) out[0] = 0;
        return false;
    }
    out[0] = 0;
    const wchar_t* p = WithoutDevicePrefix(path);
    if (!IsDriveLetter(p[0]) || p[1] != L':' || (p[2] != 0 && !IsPathSeparator(p[2]))) return false;
    out[0] = p[0];
    out[1] = L':';
    out[2] = L'\\';
    size_t used = 3;  // "X:\", then each segment followed by '\'
    const wchar_t* at = p + 2;
    while (*at) {
        while (IsPathSeparator(*at)) ++at;
        if (!*at) break;
        const wchar_t* start = at;
        while (*at && !IsPathSeparator(*at)) ++at;
        size_t length = static_cast<size_t>(at - start);
        if (IsDotSegment(start, length)) {
            // ".." goes up one segment, never above the root.
            if (length == 2 && used > 3) {
                --used;
                while (out[used - 1] != L'\\') --used;
            }
            continue;
        }
        // Trailing periods name the same folder; at the very end, blanks too.
        bool last = *at == 0;
        size_t kept = length;
        while (kept > 0 && (start[kept - 1] == L'.' || (last && start[kept - 1] == L' '))) --kept;
        if (kept == 0 && !last) kept = length;  // "..." inside a path is a name of its own
        if (kept == 0) continue;
        if (used + kept + 1 > capacity) {
            out[0] = 0;
            return false;
        }
        for (size_t i = 0; i < kept; ++i) out[used++] = start[i];
        out[used++] = L'\\';
    }
    if (used > 3) --used;  // no separator after the last segment
    out[used] = 0;
    return true;
}

// The resolved spelling of folder into out, or folder as it is when it is
// not drive-absolute.
static const wchar_t* Spelling(const wchar_t* folder, wchar_t* out, size_t capacity) {
    return ResolveDrivePath(folder, out, capacity) ? out : folder;
}

static const size_t SPELLING_CAPACITY = 1024;

static bool NamesSameFolder(const wchar_t* path, const wchar_t* resolvedPath, const wchar_t* folder) {
    if (IsSameFolder(path, folder)) return true;
    wchar_t resolvedFolder[SPELLING_CAPACITY];
    return AsciiEqualNoCase(resolvedPath, Spelling(folder, resolvedFolder, SPELLING_CAPACITY));
}

// True when the folder (as resolved) holds folder somewhere beneath it.
static bool HoldsFolder(const wchar_t* resolvedPath, const wchar_t* folder) {
    wchar_t resolvedFolder[SPELLING_CAPACITY];
    const wchar_t* inner = Spelling(folder, resolvedFolder, SPELLING_CAPACITY);
    size_t n = FolderLengthWithoutSeparator(resolvedPath);
    return n > 0 && AsciiEqualNoCaseN(inner, resolvedPath, n) && IsPathSeparator(inner[n]) && inner[n + 1] != 0 &&
           !IsPathSeparator(inner[n + 1]);
}

// The folder itself, or a folder that holds it (deleting C:\Users would take
// every profile with it).
static bool NamesOrHolds(const wchar_t* path, const wchar_t* spelling, const wchar_t* folder) {
    return NamesSameFolder(path, spelling, folder) || HoldsFolder(spelling, folder);
}

bool IsRefusedFolder(const wchar_t* path, const wchar_t* const* refusedFolders, size_t count,
                     const wchar_t* tempFolder) {
    if (!path) return true;
    // Bare drives and drive roots: "C:" and "C:\" have 2 and 3 characters.
    if (FolderLengthWithoutSeparator(path) < 4 || HasDotSegment(path)) return true;
    wchar_t resolved[SPELLING_CAPACITY];
    const wchar_t* spelling = Spelling(path, resolved, SPELLING_CAPACITY);
    if (spelling == resolved && TextLength(resolved) <= 3) return true;  // a drive root spelled otherwise
    for (size_t i = 0; i < count; ++i) {
        if (refusedFolders[i] && NamesOrHolds(path, spelling, refusedFolders[i])) return true;
    }
    return tempFolder && tempFolder[0] && NamesOrHolds(path, spelling, tempFolder);
}

bool IsFolderAtOrUnder(const wchar_t* folder, const wchar_t* const* roots, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const wchar_t* root = roots[i];
        if (!root || !root[0]) continue;
        size_t n = TextLength(root);
        if (AsciiEqualNoCaseN(folder, root, n) && (folder[n] == 0 || IsPathSeparator(folder[n]))) return true;
    }
    return false;
}

bool PathRoot(const wchar_t* path, wchar_t* out, size_t capacity) {
    if (capacity) out[0] = 0;
    if (!path) return false;
    size_t end = 0;
    if (IsDriveLetter(path[0]) && path[1] == L':' && IsPathSeparator(path[2])) {
        end = 3;
    } else if (IsPathSeparator(path[0]) && IsPathSeparator(path[1]) && path[2] && !IsPathSeparator(path[2]) &&
               path[2] != L'?' && path[2] != L'.') {
        size_t i = 2;
        while (path[i] && !IsPathSeparator(path[i])) ++i;  // server
        if (!path[i] || !path[i + 1] || IsPathSeparator(path[i + 1])) return false;
        ++i;
        while (path[i] && !IsPathSeparator(path[i])) ++i;  // share
        end = i + 1;
    } else {
        return false;
    }
    if (end + 1 > capacity) return false;
    // The share's own separator may be missing ("\\\\server\\share"): written here.
    for (size_t i = 0; i + 1 < end; ++i) out[i] = IsPathSeparator(path[i]) ? L'\\' : path[i];
    out[end - 1] = L'\\';
    out[end] = 0;
    return true;
}

bool IsNeverInstalledInto(const wchar_t* folder, const wchar_t* windowsFolder) {
    if (!folder || WithoutDevicePrefix(folder) != folder) return true;
    wchar_t resolved[SPELLING_CAPACITY];
    const wchar_t* spelling = folder;
    if (ResolveDrivePath(folder, resolved, SPELLING_CAPACITY)) {
        if (TextLength(resolved) <= 3) return true;  // "C:\"
        spelling = resolved;
    } else {
        wchar_t root[SPELLING_CAPACITY];
        if (!IsPathSeparator(folder[0]) || !PathRoot(folder, root, SPELLING_CAPACITY) || HasDotSegment(folder))
            return true;
        // The separator after the share, or the end: a name must follow.
        bool below = false;
        for (const wchar_t* p = folder + TextLength(root) - 1; *p; ++p)
            if (!IsPathSeparator(*p)) below = true;
        if (!below) return true;
    }
    if (!windowsFolder || !windowsFolder[0]) return false;
    wchar_t windowsResolved[SPELLING_CAPACITY];
    const wchar_t* windows = Spelling(windowsFolder, windowsResolved, SPELLING_CAPACITY);
    return IsFolderAtOrUnder(spelling, &windows, 1);
}

LocationWorth JudgeRegisteredLocation(const LocationFacts& facts) {
    if (!facts.named || facts.refused || facts.othersControl) return LOCATION_REGISTRATION_ONLY;
    if (!facts.exists) return facts.rootExists ? LOCATION_INSTALLABLE : LOCATION_UNREACHABLE;
    if (!facts.folder || !facts.listable) return LOCATION_REGISTRATION_ONLY;
    return facts.installed ? LOCATION_INSTALLABLE : LOCATION_NOT_INSTALLED;
}

// The same character of a path: ASCII case ignored, either separator.
static bool SamePathCharacter(wchar_t a, wchar_t b) {
    if (IsPathSeparator(a) && IsPathSeparator(b)) return true;
    if (a >= L'A' && a <= L'Z') a = static_cast<wchar_t>(a - L'A' + L'a');
    if (b >= L'A' && b <= L'Z') b = static_cast<wchar_t>(b - L'A' + L'a');
    return a == b;
}

static bool SamePathText(const wchar_t* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b)
        if (!SamePathCharacter(*a, *b)) return false;
    return *a == *b;
}

bool IsRecordedImage(const wchar_t* image, const wchar_t* folder, size_t folderLength, const InstallRecord& record) {
    if (!image || !folder || folderLength == 0 || !IsPathInsideFolder(image, folder, folderLength)) return false;
    const wchar_t* relative = image + folderLength + 1;
    for (size_t i = 0; i < record.count; ++i)
        if (record.entries[i].kind == RECORD_FILE && SamePathText(relative, record.entries[i].path)) return true;
    return false;
}
