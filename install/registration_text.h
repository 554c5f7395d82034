// Values of the uninstall key that are plain arithmetic and formatting.
// Pure: no <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>

// "%04d%02d%02d": eight digits for years 0-9999. out holds at least 9 characters.
void FormatInstallDate(int year, int month, int day, wchar_t* out, size_t capacity);
template <size_t N>
void FormatInstallDate(int year, int month, int day, wchar_t (&out)[N]) {
    FormatInstallDate(year, month, day, out, N);
}

// EstimatedSize: the byte total in KiB, rounded down, low 32 bits.
uint32_t EstimatedSizeKiB(uint64_t bytes);

// The program a Run value starts: the text between its first pair of double
// quotes, or the whole text when it does not begin with one. False (out
// empty) when that is empty or does not fit.
bool RunValueProgram(const wchar_t* data, wchar_t* out, size_t capacity);
template <size_t N>
bool RunValueProgram(const wchar_t* data, wchar_t (&out)[N]) {
    return RunValueProgram(data, out, N);
}

// True when a removal of folder may delete an uninstall key whose
// InstallLocation is location (empty when the value is missing): the key
// names folder, or names no folder at all (a half-written key, which is
// never taken for an installation). A key naming another folder is another
// copy's registration.
bool UninstallKeyBelongsTo(const wchar_t* location, const wchar_t* folder);
