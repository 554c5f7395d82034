// Where a program of Windows itself lies: named by its full path, never by a
// bare name that a search (the current folder, Path, App Paths) could turn
// into another program. Pure: no <windows.h>.
#pragma once

#include <cstddef>

// windowsFolder (the system's Windows folder, with or without a trailing
// separator), then program. False, out empty, unless windowsFolder is a full
// path on a drive ("X:\...") and the whole path fits capacity.
bool SystemProgramPath(const wchar_t* windowsFolder, const wchar_t* program, wchar_t* out, size_t capacity);
template <size_t N>
bool SystemProgramPath(const wchar_t* windowsFolder, const wchar_t* program, wchar_t (&out)[N]) {
    return SystemProgramPath(windowsFolder, program, out, N);
}
