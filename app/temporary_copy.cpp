/*
 * Builds and recognises the path of the setup's copy in the temporary folder, and decides whether
 * a file found there is deleted.
 */
#include "app/temporary_copy.h"

#include "app/folder_path.h"
#include "app/text.h"

const wchar_t TEMPORARY_COPY_NAME[] = L"KavroSetup.exe";

bool TemporaryCopyPath(const wchar_t* tempFolder, wchar_t* out, size_t capacity) {
    if (capacity > 0) out[0] = 0;
    size_t length = FolderLengthWithoutSeparator(tempFolder);
    if (length == 0) return false;
    // A length equal to the whole text means no trailing separator: "C:\T" gets one added, "C:\T\"
    // does not.
    const wchar_t* separator = length == TextLength(tempFolder) ? L"\\" : L"";
    return BuildText(out, capacity, {tempFolder, separator, TEMPORARY_COPY_NAME});
}

bool IsTemporaryCopyPath(const wchar_t* path, const wchar_t* tempFolder) {
    size_t length = FolderLengthWithoutSeparator(tempFolder);
    // The offset skips the folder and one separator; the whole rest must match, so a file in a
    // subfolder does not.
    return length > 0 && IsPathInsideFolder(path, tempFolder, length) &&
           AsciiEqualNoCase(path + length + 1, TEMPORARY_COPY_NAME);
}

bool DeletesFoundCopy(bool selfIsCopy, FoundCopy found, bool held) {
    return !selfIsCopy && found == FOUND_FILE && !held;
}
