/*
 * Compares folders and paths as text alone, without asking the file system, so a short and a long
 * spelling of one folder do not match.
 */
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
