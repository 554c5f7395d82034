#include "app/folder_path.h"

#include "app/strings.h"
#include "app/text.h"

bool IsPathSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsDotName(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

bool IsInstallationMarkerName(const wchar_t* name) {
    return AsciiEqualNoCase(name, UNINSTALLER_FILE_NAME) || AsciiEqualNoCase(name, LANGUAGE_FILE_NAME) ||
           AsciiEqualNoCase(name, RECORD_FILE_NAME);
}

static bool IsDriveAbsolute(const wchar_t* p) {
    return ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')) && p[1] == L':' && IsPathSeparator(p[2]);
}

// server\share..., both names there; a server "?" or "." is a device prefix.
static bool IsShareAbsolute(const wchar_t* p) {
    if (!p[0] || IsPathSeparator(p[0]) || ((p[0] == L'?' || p[0] == L'.') && IsPathSeparator(p[1]))) return false;
    while (*p && !IsPathSeparator(*p)) ++p;
    return *p && p[1] && !IsPathSeparator(p[1]);
}

bool IsFullyQualifiedPath(const wchar_t* path) {
    if (!path) return false;
    if (IsDriveAbsolute(path)) return true;
    if (!IsPathSeparator(path[0]) || !IsPathSeparator(path[1])) return false;
    const wchar_t* rest = path + 2;
    if ((rest[0] == L'?' || rest[0] == L'.') && IsPathSeparator(rest[1])) {
        const wchar_t* behind = rest + 2;
        if (IsDriveAbsolute(behind)) return true;
        return rest[0] == L'?' && AsciiEqualNoCaseN(behind, L"UNC", 3) && IsPathSeparator(behind[3]) &&
               IsShareAbsolute(behind + 4);
    }
    return IsShareAbsolute(rest);
}

size_t FolderLengthWithoutSeparator(const wchar_t* folder) {
    size_t n = TextLength(folder);
    if (n > 0 && IsPathSeparator(folder[n - 1])) --n;
    return n;
}

bool IsSameFolder(const wchar_t* a, const wchar_t* b) {
    size_t n = FolderLengthWithoutSeparator(a);
    return n == FolderLengthWithoutSeparator(b) && AsciiEqualNoCaseN(a, b, n);
}

// folderLength must leave out a trailing separator. With C:\App and 6, C:\App\x.exe has a
// separator at index 6 and matches; C:\Apple\x.exe has an l there and does not.
bool IsPathInsideFolder(const wchar_t* image, const wchar_t* folder, size_t folderLength) {
    // A shorter image fails the comparison at its terminator, so image[n] is in range.
    return AsciiEqualNoCaseN(image, folder, folderLength) && IsPathSeparator(image[folderLength]);
}
