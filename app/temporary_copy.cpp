#include "app/temporary_copy.h"

#include "app/folder_path.h"
#include "app/text.h"

const wchar_t TEMPORARY_COPY_NAME[] = L"KavroSetup.exe";

bool TemporaryCopyPath(const wchar_t* folder, wchar_t* out, size_t capacity) {
    if (capacity > 0) out[0] = 0;
    size_t length = FolderLengthWithoutSeparator(folder);
    if (length == 0) return false;
    const wchar_t* separator = length == TextLength(folder) ? L"\\" : L"";
    return BuildText(out, capacity, {folder, separator, TEMPORARY_COPY_NAME});
}

static bool IsHexDigit(wchar_t c) {
    c = AsciiLower(c);
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f');
}

// A private folder's name: "kavro-", 8 digits, "-", 16 digits.
static const size_t PRIVATE_NAME_LENGTH = 6 + 8 + 1 + 16;

// True when text begins with a private folder's name.
static bool IsPrivateFolderNameN(const wchar_t* text) {
    if (!AsciiEqualNoCaseN(text, L"kavro-", 6)) return false;
    for (size_t i = 6; i < PRIVATE_NAME_LENGTH; ++i) {
        bool dash = i == 6 + 8;
        if (dash ? text[i] != L'-' : !IsHexDigit(text[i])) return false;
    }
    return true;
}

bool IsPrivateFolderName(const wchar_t* name) {
    return IsPrivateFolderNameN(name) && name[PRIVATE_NAME_LENGTH] == 0;
}

bool IsTemporaryCopyPath(const wchar_t* path, const wchar_t* tempFolder) {
    size_t length = FolderLengthWithoutSeparator(tempFolder);
    if (length == 0 || !IsPathInsideFolder(path, tempFolder, length)) return false;
    const wchar_t* inside = path + length + 1;
    return IsPrivateFolderNameN(inside) && IsPathSeparator(inside[PRIVATE_NAME_LENGTH]) &&
           AsciiEqualNoCase(inside + PRIVATE_NAME_LENGTH + 1, TEMPORARY_COPY_NAME);
}

bool DeletesFoundCopy(bool selfIsCopy, FoundCopy found, bool held) {
    return !selfIsCopy && found == FOUND_FILE && !held;
}
