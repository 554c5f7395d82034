#include "app/system_program.h"

#include "app/folder_path.h"
#include "app/text.h"

bool SystemProgramPath(const wchar_t* windowsFolder, const wchar_t* program, wchar_t* out, size_t capacity) {
    if (capacity > 0) out[0] = 0;
    wchar_t drive = AsciiLower(windowsFolder[0]);
    if (drive < L'a' || drive > L'z' || windowsFolder[1] != L':' || !IsPathSeparator(windowsFolder[2])) return false;
    if (!program[0]) return false;
    size_t length = FolderLengthWithoutSeparator(windowsFolder);
    const wchar_t* separator = length == TextLength(windowsFolder) ? L"\\" : L"";
    return BuildText(out, capacity, {windowsFolder, separator, program});
}
